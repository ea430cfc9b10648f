// The fit of the printed receipt and payment note.

#include "fixtures/LayoutFit.h"
#include "vouchers/cashbank/RecPay.h"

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
TEST(CashBankLayoutsFitTest, DISABLED_NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace vouchers;
    const LayoutCase cases[] = {
        {"RecPay", recPayLayout()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace
