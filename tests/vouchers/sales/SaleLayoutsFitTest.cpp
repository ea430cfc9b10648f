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
    std::function<report::Layout()> started;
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

InvoiceLogin widestInvoiceLogin(int layoutCode)
{
    InvoiceLogin login = fixtures::widestLogin<InvoiceLogin>();
    login.invoiceType = layoutCode;
    return login;
}

OrderPrintLogin widestOrderLogin()
{
    OrderPrintLogin login = fixtures::widestLogin<OrderPrintLogin>();
    login.layoutCode = 1;
    return login;
}

report::Layout startedInvoice(InvoiceLayoutKind kind, int layoutCode)
{
    report::Layout l = invoiceLayout(kind);
    initInvoiceLayout(l, kind, widestInvoice(), widestInvoiceLogin(layoutCode));
    return l;
}

// Every layout started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit.
TEST(SaleLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const LayoutCase cases[] = {
        {"Invoice", [] { return startedInvoice(InvoiceLayoutKind::Invoice, 1); }},
        {"Invoice0", [] { return startedInvoice(InvoiceLayoutKind::Invoice0, 2); }},
        {"Invoice01", [] { return startedInvoice(InvoiceLayoutKind::Invoice01, 3); }},
        {"Invoice02", [] { return startedInvoice(InvoiceLayoutKind::Invoice02, 4); }},
        {"Invoice6", [] { return startedInvoice(InvoiceLayoutKind::Invoice6, 6); }},
        {"Invoice60", [] {
             report::Layout l = invoice60Layout();
             initInvoice60Layout(l, widestInvoiceLogin(6));
             return l;
         }},
        {"DeliveryChallan", [] {
             report::Layout l = deliveryChallanLayout();
             initDeliveryChallanLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin());
             return l;
         }},
        {"SaleOrder", [] {
             report::Layout l = saleOrderLayout();
             initSaleOrderLayout(l, fixtures::widestBoxes<OrderPrintBoxes>(), widestOrderLogin());
             return l;
         }},
    };
    // What leaves stock on a sale is never below nought.
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999},
                                       {QStringLiteral("stockout"), 9999999999.99},
                                       {QStringLiteral("cstatus"), QStringLiteral("CANCELLED")},
                                       {QStringLiteral("docno"), fixtures::widestDocNo().toLongLong()}};
    for (const bool logo : {false, true}) {
        const fixtures::WorkingFolderLogo picture(LogoFile, logo);
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (logo ? ", with the logo" : ", without a logo"));
            EXPECT_EQ(fixtures::startedLayoutFitFaults(c.started(), lines).toStdString(), std::string());
        }
    }
}

} // namespace
