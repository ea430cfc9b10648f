// The fit of every printed layout of the receivables and payables.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/receivables/ReceivableLayouts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and the page is printed across.
TEST(ReceivableLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"Aging, receivables by ten days", agingLayout(Side::Receivable, AgingGap::TenDays)},
        {"Aging, receivables by thirty days", agingLayout(Side::Receivable, AgingGap::ThirtyDays)},
        {"Aging, payables by ten days", agingLayout(Side::Payable, AgingGap::TenDays)},
        {"Aging, payables by thirty days", agingLayout(Side::Payable, AgingGap::ThirtyDays)},
        {"Invoice activity, receivables", invoiceActivityLayout(Side::Receivable)},
        {"Invoice activity, payables", invoiceActivityLayout(Side::Payable)},
        {"Party activity, receivables", partyActivityLayout(Side::Receivable)},
        {"Party activity, payables", partyActivityLayout(Side::Payable)},
        {"Money documents, receipts", moneyDocumentsLayout(Side::Receivable)},
        {"Money documents, payments", moneyDocumentsLayout(Side::Payable)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        // Landscape, they print across the page: the right margin is the left one.
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
