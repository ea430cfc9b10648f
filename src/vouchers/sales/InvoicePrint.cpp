/*
 * Turns a saved invoice, or a range of them, into a filled layout and passes it to the shared
 * hand-over with a function that builds the query for the item lines. The single print picks its
 * layout by code and reads the header boxes first, so it can stop with a message before any layout
 * is built. The range print has a fixed layout and takes its invoice headers from the query
 * itself.
 */
#include "vouchers/sales/InvoicePrint.h"

#include "platform/db/Connection.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoiceLayouts.h"

#include <QDialog>

#include <exception>

namespace vouchers {

namespace {

const QString CannotPrint = QStringLiteral("Cannot Print");

InvoiceLogin loginOf(const shell::Parent& parent)
{
    InvoiceLogin login;
    login.bizName = parent.BizName;
    login.bizAdd = parent.BizAdd;
    login.bizTel = parent.BizTel;
    login.bizEMail = parent.BizEMail;
    login.currencySymbol = parent.CurrencySymbol;
    login.userName = parent.UName;
    login.invoiceType = parent.InvoiceType;
    login.invoiceTM = parent.InvoiceTM;
    return login;
}

} // namespace

int printSaleInvoice(shell::Parent& parent, qint64 tranNo, QWidget* owner)
{
    const InvoiceLayoutKind kind = invoiceLayoutFor(parent.InvoiceType);
    // Checked before the database is read, and needed because `invoiceLayout` must not be given
    // None.
    if (kind == InvoiceLayoutKind::None) {
        ui::messageBox(QString::fromLatin1(NoInvoiceLayoutMessage), CannotPrint, ui::Icon::Information);
        return QDialog::Rejected;
    }
    std::optional<InvoiceBoxes> boxes;
    try {
        boxes = readInvoiceBoxes(parent.KLVXconn, tranNo, parent.CurrencyName);
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The invoice could not be read for printing."), e), CannotPrint,
                       ui::Icon::Critical);
        return QDialog::Rejected;
    }
    // An empty result means no sale invoice has this number, which is different from the failed
    // read caught above.
    if (!boxes) {
        ui::messageBox(QStringLiteral("Last saved record not found. You may have deleted it or you may not have "
                                      "saved any record yet."),
                       CannotPrint, ui::Icon::Information);
        return QDialog::Rejected;
    }
    report::Layout layout = invoiceLayout(kind);
    initInvoiceLayout(layout, kind, *boxes, loginOf(parent));
    // The number is captured by value, so the function does not depend on this call's variables.
    return voucherPrintHandOver(
        parent, SaleInvoiceKind, [tranNo] { return invoiceLinesQuery(tranNo); }, std::move(layout), owner);
}

int printInvoiceRange(shell::Parent& parent, const DocumentRange& range, QWidget* owner)
{
    report::Layout layout = invoice60Layout();
    initInvoice60Layout(layout, loginOf(parent));
    // One copy of the year serves both the file name and the query, so the two cover the same
    // invoices.
    const int fyid = parent.FYID;
    layout.fileName = rangeFileName(parent.KLVXconn, QStringLiteral("Sales Invoices"), SaleInvoiceKind, range, fyid);
    return voucherPrintHandOver(
        parent, SaleInvoiceKind, [range, fyid] { return invoiceRangeShapeQuery(range, fyid); }, std::move(layout),
        owner);
}

} // namespace vouchers
