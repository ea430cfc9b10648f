// The fit of the printed opening balances.

#include "fixtures/LayoutFit.h"
#include "years/AccOBLayout.h"
#include "years/InvOBLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, and no amount loses a digit.
TEST(OpeningLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace years;
    const LayoutCase cases[] = {
        {"AccOB", accOBLayout()},
        {"InvOB", invOBLayout()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
