// The fit of the printed purchase order tracking.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/purchases/PurchaseOrdersTracking.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and a landscape one spans its page.
TEST(PurchaseLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"POTrack", POTrack()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
