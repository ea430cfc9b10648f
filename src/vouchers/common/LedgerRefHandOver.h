#pragma once
// Shows a saved document in its entry form: the main window's LedgerRef and LOpen name the
// document, the form is brought up through the window registry (created when closed), and
// its public EditingRecord slot loads it. The same road serves the find forms and, later,
// the reports' drill-downs.

#include <QString>

#include <cstdint>

namespace shell {
class Parent;
}

namespace vouchers {

// False when the entry form is not registered or has no EditingRecord slot.
bool handOverLedgerRef(shell::Parent& parent, const QString& entryForm, std::int32_t tranNo);

} // namespace vouchers
