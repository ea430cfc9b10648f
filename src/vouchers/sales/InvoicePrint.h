#pragma once
// Printing saved sale invoices: one invoice in the layout chosen in the print settings, and
// the invoices of a range in the roll format, one to a page.

#include "vouchers/common/VoucherPrintRules.h"

#include <QtGlobal>

class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {

// The message when the stored layout code has no layout (titled "Cannot Print").
inline constexpr char NoInvoiceLayoutMessage[] = "No invoice layout is chosen. Choose one in Print Settings.";

// Prints the saved sale invoice `tranNo` on the layout of Parent.InvoiceType, through the
// hand-over (Parent.DocType 32, its lines in Parent.VoucherRst, released when the preview
// closes). With no layout for the code, or no such invoice, it says so titled "Cannot Print"
// and prints nothing. Returns the preview's result, or QDialog::Rejected when nothing was
// shown.
int printSaleInvoice(shell::Parent& parent, qint64 tranNo, QWidget* owner = nullptr);

// Every sale invoice of `range` in the current year on `Invoice60`, by number. Save as PDF
// offers them as "Sales Invoices" with their first and last numbers ("Sales Invoices 12-20").
int printInvoiceRange(shell::Parent& parent, const DocumentRange& range, QWidget* owner = nullptr);

} // namespace vouchers
