#pragma once
// Every window of the program, registered with the main window by the part it belongs to: what
// the program starts with, and what a check over every window walks.

namespace shell {
class Parent;
}

namespace app {

// Registers every part's windows with `main`, before it loads.
void registerEveryWindow(shell::Parent& main);

} // namespace app
