#pragma once
// The account reports' windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace reports {

void registerAccountReportWindows(shell::Parent& parent);

} // namespace reports
