// Every window of the years folder walked by Tab: the chain follows the screen.

#include "YearsWindowFixture.h"

#include "fixtures/TabWalk.h"
#include "years/ClearTransactions.h"
#include "years/FinancialYears.h"
#include "years/OBInvoices.h"
#include "years/OpeningBalancesInv.h"
#include "years/OpeningFYInv.h"

using yearstest::YearsWindowTest;

namespace {

class YearsKeyboardTest : public YearsWindowTest {};

// Gathers six windows, two opened through the parent and four built directly, then compares each
// one's Tab chain with a list written in screen order. Moving, adding or renaming a control in a
// chain means editing its list here.
TEST_F(YearsKeyboardTest, TabFollowsTheScreenInEveryWindow)
{
    // A Qt child widget is not visible until its ancestors are shown, so the parent goes first.
    parent->show();
    // Cast to its own type because the import dialog below is built on a reference to this form;
    // the null check must come before that dereference.
    auto* stock = qobject_cast<years::OpeningBalancesInv*>(parent->openWindow(QStringLiteral("OpeningBalancesInv")));
    ASSERT_NE(stock, nullptr);
    QWidget* accounts = parent->openWindow(QStringLiteral("OpeningBalancesAcc"));
    ASSERT_NE(accounts, nullptr);
    years::FinancialYears financialYears(*parent);
    years::ClearTransactions clear(*parent);
    years::OpeningFYInv importStock(*parent, *stock);
    std::unique_ptr<years::OpeningInvoicesDialog> invoices(
        years::makeOBInvoices(*parent, {entryOf(11), {0, 12001001, QStringLiteral("Walk-in Customer")}, {}}, nullptr));
    // Holds plain pointers only: the locals above and the fixture's parent must outlive the loop.
    const struct {
        QWidget* window;
        const char* order;
    } cases[] = {
        {&financialYears, "FYList, FYDate0, FYDate1, AddBttn, SaveBttn, CancelBttn"},
        {&clear, "ClearBttn"},
        {&importStock, "FinYearList, ImportBttn"},
        {invoices.get(), "InvoicesGrid, SaveBttn, CancelBttn"},
        // "New Item" and "New Account" are disabled: the master forms are not registered here.
        {stock, "LocationList, SearchBox, FindBttn, Grid, ImportBttn, ImportBal, SaveBttn, CancelBttn, DelBttn, "
                "PrintBill"},
        {accounts, "SearchBox, FindBttn, Grid, PInvoices, PBills, ImportBal, SaveBttn, CancelBttn, DelBttn, PrintBill"},
    };
    for (const auto& c : cases) {
        const fixtures::TabWalk walk = fixtures::walkTabChain(c.window);
        // EXPECT rather than ASSERT, so one window's failure still lets the remaining ones be
        // walked.
        EXPECT_EQ(walk.faultText(), "") << walk.describe();
        EXPECT_EQ(walk.order(), c.order);
    }
}

} // namespace
