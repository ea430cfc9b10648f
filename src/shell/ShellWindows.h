#pragma once
// The shell's own windows, registered by name with the main window.

namespace shell {

class Parent;

// Registers the shell's dialogs and child windows (company details, users, rights, passwords,
// stock-movement setting, About, the welcome dashboard, help) with `parent`.
void registerShellWindows(Parent& parent);

} // namespace shell
