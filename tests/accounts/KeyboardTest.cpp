// The account windows by keyboard alone: every Tab chain follows the screen.

#include "AccountFormFixture.h"

#include "accounts/Employees.h"
#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"
#include "fixtures/TabWalk.h"

#include <functional>
#include <memory>

namespace {

// Opens the account windows of a table in turn, walks the Tab chain of each, and compares the
// order met with the chain written in its row. The table holds factories rather than windows, so a
// window is built when its row comes up and destroyed before the next one is built. The windows
// share the fixture's parent, so what a factory sets on it stays set for the rows after it.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(shell::Parent&)> open;
    // The widgets in the order Tab reaches them, joined by a comma and a space. It is compared as
    // one string, so a widget moved, added or left out fails the row.
    std::string chain;
};

TEST_F(AccountFormTest, EveryAccountWindowsTabChainFollowsTheScreen)
{
    const WindowCase windows[] = {
        {"ModifyAccounts", [](shell::Parent& p) { return std::make_unique<accounts::ModifyAccounts>(p); },
         "L1List, CatCodeTxt, AddBttn, SaveBttn, CancelBttn, DelBttn, PrintBttn0, L2List, SubCatCodeTxt, AddBttn2, "
         "SaveBttn2, CancelBttn2, DelBttn2, PrintBttn1, L3List, AccCodeTxt, AddBttn3, SaveBttn3, CancelBttn3, DelBttn3, "
         "FindBttn, PrintBttn2"},
        {"ModifyCustomers", [](shell::Parent& p) { return std::make_unique<accounts::ModifyCustomers>(p); },
         "L2List, SubCatCodeTxt, AddBttn2, SaveBttn2, CancelBttn2, DelBttn2, PrintBttn1, L3List, AccCodeTxt, AccBox0, "
         "AccBox1, AccBox5, AccBox6, AccBox7, AccBox8, AccBox9, AccBox10, AccBox11, AccBox12, AccBox13, AccBox14, "
         "RegionList1, RegionBttn, RegionList2, SectorList, SectorBttn, EmpList, EmpBttn, AddBttn3, SaveBttn3, "
         "CancelBttn3, DelBttn3, FindBttn, PrintBttn2"},
        {"ModifySuppliers", [](shell::Parent& p) { return std::make_unique<accounts::ModifySuppliers>(p); },
         "L2List, SubCatCodeTxt, AddBttn2, SaveBttn2, CancelBttn2, DelBttn2, PrintBttn1, L3List, AccCodeTxt, AccBox0, "
         "AccBox1, AccBox5, AccBox6, AccBox7, AccBox8, AccBox9, AccBox10, AccBox11, AccBox12, AccBox13, AccBox14, "
         "AddBttn3, SaveBttn3, CancelBttn3, DelBttn3, FindBttn, PrintBttn2"},
        {"ModifyBanks", [](shell::Parent& p) { return std::make_unique<accounts::ModifyBanks>(p); },
         // No bank type yet: the account panel waits, disabled.
         "L2List, SubCatCodeTxt, AddBttn2, SaveBttn2, CancelBttn2, DelBttn2, PrintBttn1"},
        {"Sectors", [](shell::Parent& p) { return std::make_unique<accounts::Sectors>(p); },
         "LocList, LocName, \"Add\", \"Save\", \"Cancel\", \"Delete\""},
        {"Employees", [](shell::Parent& p) { return std::make_unique<accounts::Employees>(p); },
         "EmpList, EmpTxt0, EmpTxt1, EmpTxt2, EmpTxt3, EmpTxt4, EmpTxt5, DoB, EmpDeptt, EmpTxt7, EmpTxt6, JDt, "
         "StatusOpt, EmpTxt9, EmpTxt10, \"Add\", \"Save\", \"Cancel\", \"Delete\""},
        {"Regions", [](shell::Parent& p) { return std::make_unique<accounts::Regions>(p); },
         "L1List, CatCodeTxt, AddBttn, SaveBttn, CancelBttn, DelBttn"},
        {"ChartofAccounts",
         [](shell::Parent& p) {
             // Set before the constructor runs, since the window is handed this same parent. The
             // value stays on the shared parent afterwards; this row is the last, so no later
             // window opens with it.
             p.CAType = 1;
             return std::make_unique<accounts::ChartofAccounts>(p, nullptr);
         },
         "SearchBox, RefBttn, InvGrid"},
    };
    for (const WindowCase& w : windows) {
        std::unique_ptr<QWidget> form = w.open(*parent);
        const fixtures::TabWalk walk = fixtures::walkTabChain(form.get());
        // The fault text and the order are checked apart. Neither check stops the loop, so one
        // failing window does not hide the results of those after it.
        EXPECT_EQ(walk.faultText(), "") << w.name << "\n" << walk.describe();
        EXPECT_EQ(walk.order(), w.chain) << w.name << "\n" << walk.describe();
    }
}

} // namespace
