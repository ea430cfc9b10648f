// The fit of the printed chart of accounts.

#include "accounts/AccListLayout.h"
#include "fixtures/LayoutFit.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, and no amount loses a digit.
TEST(AccListFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace accounts;
    const LayoutCase cases[] = {
        {"AccList", accListLayout()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
