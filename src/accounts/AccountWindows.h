#pragma once
// The chart of accounts' windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace accounts {

// Registers the account forms, the party forms and the lists customers name with `parent`.
void registerAccountWindows(shell::Parent& parent);

} // namespace accounts
