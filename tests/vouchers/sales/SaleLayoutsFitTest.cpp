// The fit of the printed invoices, delivery challans and sale orders.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/sales/InvoiceLayouts.h"
#include "vouchers/sales/OrderLayouts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vouchers;

struct LayoutCase {
    const char* name;
    fixtures::StartedLayout started;
};

// The invoice form's boxes at their widest, the invoice cancelled.
InvoiceBoxes widestInvoice()
{
    InvoiceBoxes b = fixtures::widestBoxes<InvoiceBoxes>();
    // Quantities are never below nought; the carton totals show four decimals.
    b.TCtn = QStringLiteral("9999999999.9900");
    b.TCtn2 = QStringLiteral("9999999999.99");
    b.TBonus = b.TCtn;
    b.TBonus2 = b.TCtn2;
    for (QString* total : {&b.GrTot, &b.Disc, &b.TExc})
        *total = fixtures::widestAmountText();
    return b;
}

InvoiceLogin widestInvoiceLogin(int layoutCode, bool bare)
{
    InvoiceLogin login = fixtures::widestLogin<InvoiceLogin>();
    if (bare)
        login = fixtures::bareLetterhead(login);
    login.invoiceType = layoutCode;
    return login;
}

OrderPrintLogin widestOrderLogin(bool bare)
{
    OrderPrintLogin login = fixtures::widestLogin<OrderPrintLogin>();
    if (bare)
        login = fixtures::bareLetterhead(login);
    login.layoutCode = 1;
    return login;
}

report::Layout startedInvoice(InvoiceLayoutKind kind, int layoutCode, bool bare)
{
    report::Layout l = invoiceLayout(kind);
    initInvoiceLayout(l, kind, widestInvoice(), widestInvoiceLogin(layoutCode, bare));
    return l;
}

// Every layout started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit; with a company that has no address, telephone or e-mail, what moves up into
// the letterhead's place moves row by row.
TEST(SaleLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const LayoutCase cases[] = {
        {"Invoice", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice, 1, bare); }},
        {"Invoice0", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice0, 2, bare); }},
        {"Invoice01", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice01, 3, bare); }},
        {"Invoice02", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice02, 4, bare); }},
        {"Invoice6", [](bool bare) { return startedInvoice(InvoiceLayoutKind::Invoice6, 6, bare); }},
        {"Invoice60", [](bool bare) {
             report::Layout l = invoice60Layout();
             initInvoice60Layout(l, widestInvoiceLogin(6, bare));
             return l;
         }},
        {"DeliveryChallan", [](bool bare) {
             report::Layout l = deliveryChallanLayout();
             initDeliveryChallanLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin(bare));
             return l;
         }},
        {"SaleOrder", [](bool bare) {
             report::Layout l = saleOrderLayout();
             initSaleOrderLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin(bare));
             return l;
         }},
    };
    // What leaves stock on a sale is never below nought.
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999},
                                       {QStringLiteral("stockout"), 9999999999.99},
                                       {QStringLiteral("cstatus"), QStringLiteral("CANCELLED")},
                                       {QStringLiteral("docno"), fixtures::widestDocNo().toLongLong()}};
    for (const LayoutCase& c : cases)
        EXPECT_EQ(fixtures::startedLayoutFaults(c.started, lines, LogoFile).toStdString(), std::string()) << c.name;
}

} // namespace
