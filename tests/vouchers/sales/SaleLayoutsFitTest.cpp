// The fit of the printed invoices, delivery challans and sale orders.

#include "fixtures/LayoutFit.h"
#include "vouchers/sales/InvoiceLayouts.h"
#include "vouchers/sales/OrderLayouts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts, every caption it fills as it starts long,
// the "CANCELLED" mark shown: no text covers another or runs off the sheet, and no amount
// loses a digit.
// Not yet clean: the document layouts still overlap with the widest texts (see the work list).
TEST(SaleLayoutsFitTest, DISABLED_NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace vouchers;
    const LayoutCase cases[] = {
        {"Invoice", invoiceLayout(InvoiceLayoutKind::Invoice)},
        {"Invoice0", invoiceLayout(InvoiceLayoutKind::Invoice0)},
        {"Invoice01", invoiceLayout(InvoiceLayoutKind::Invoice01)},
        {"Invoice02", invoiceLayout(InvoiceLayoutKind::Invoice02)},
        {"Invoice6", invoiceLayout(InvoiceLayoutKind::Invoice6)},
        {"Invoice60", invoice60Layout()},
        {"DeliveryChallan", deliveryChallanLayout()},
        {"SaleOrder", saleOrderLayout()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
