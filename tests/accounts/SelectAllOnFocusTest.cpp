// Every entry box of the account windows selects its whole text when the user clicks into
// it, so that typing replaces the old value.

#include "AccountFormFixture.h"

#include "accounts/Employees.h"
#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace accounts;

namespace {

class SelectAllOnFocusTest : public AccountFormTest {
protected:
    // Clicks near the start of `box` while the focus is elsewhere and reports what is then
    // selected against the whole text.
    void expectClickSelectsAll(QWidget* box, QWidget* away, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(box->isVisible());
        away->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(box->hasFocus());
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            if (line->text().isEmpty())
                line->setText(QStringLiteral("Old value"));
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
            QApplication::processEvents();
            EXPECT_TRUE(line->hasFocus());
            EXPECT_EQ(line->selectedText(), line->text());
            return;
        }
        auto* lines = qobject_cast<QPlainTextEdit*>(box);
        ASSERT_NE(lines, nullptr);
        lines->setPlainText(QStringLiteral("Old value"));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, QPoint(4, 6));
        QApplication::processEvents();
        EXPECT_TRUE(lines->hasFocus());
        EXPECT_EQ(lines->textCursor().selectedText(), QStringLiteral("Old value"));
    }

    // The name boxes of a party form, then its visible party-field boxes.
    void expectPartyForm(PartyForm& f, const std::vector<int>& shown)
    {
        showActive(f);
        // The type box first: text put into an account's box makes that panel busy.
        expectClickSelectsAll(f.SubCatCodeTxt, f.L2List, QStringLiteral("SubCatCodeTxt"));
        expectClickSelectsAll(f.AccCodeTxt, f.L3List, QStringLiteral("AccCodeTxt"));
        for (int i : shown)
            expectClickSelectsAll(f.AccBox[std::size_t(i)], f.L3List, QStringLiteral("AccBox %1").arg(i));
    }
};

TEST_F(SelectAllOnFocusTest, AccountMasterNameBoxes)
{
    ModifyAccounts f(*parent);
    showActive(f);
    expectClickSelectsAll(f.CatCodeTxt, f.L1List, QStringLiteral("CatCodeTxt"));
    expectClickSelectsAll(f.SubCatCodeTxt, f.L2List, QStringLiteral("SubCatCodeTxt"));
    expectClickSelectsAll(f.AccCodeTxt, f.L3List, QStringLiteral("AccCodeTxt"));
}

TEST_F(SelectAllOnFocusTest, CustomerAndSupplierBoxes)
{
    const std::vector<int> shown{0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    {
        ModifyCustomers f(*parent);
        expectPartyForm(f, shown);
    }
    ModifySuppliers f(*parent);
    expectPartyForm(f, shown);
}

TEST_F(SelectAllOnFocusTest, BankBoxes)
{
    db.addAccount(db.addSubType(110, QStringLiteral("Current Accounts")), QStringLiteral("ABC (Acc No. 1)"));
    ModifyBanks f(*parent);
    expectPartyForm(f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14});
}

TEST_F(SelectAllOnFocusTest, RegionSectorAndEmployeeBoxes)
{
    db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'Punjab')"));
    db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2Name, Region1ID) VALUES ('Lahore', 2)"));
    {
        Regions f(*parent);
        showActive(f);
        expectClickSelectsAll(f.CatCodeTxt, f.L1List, QStringLiteral("CatCodeTxt"));
        expectClickSelectsAll(f.SubCatCodeTxt, f.L2List, QStringLiteral("SubCatCodeTxt"));
    }
    {
        Sectors f(*parent);
        showActive(f);
        expectClickSelectsAll(f.LocName, f.LocList, QStringLiteral("LocName"));
    }
    Employees f(*parent);
    showActive(f);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10})
        expectClickSelectsAll(f.EmpTxt[std::size_t(i)], f.EmpList, QStringLiteral("EmpTxt %1").arg(i));
}

} // namespace
