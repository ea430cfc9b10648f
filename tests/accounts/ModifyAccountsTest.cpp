// The account master driven as a user drives it: codes, checks, guards, the editing lock,
// the shortcuts of the account panel, the party-form link, Find and the reload on closing.

#include "AccountFormFixture.h"

#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "platform/report/PreviewDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using accounts::ModifyAccounts;

namespace {

class ModifyAccountsTest : public AccountFormTest {
protected:
    std::unique_ptr<ModifyAccounts> open()
    {
        return std::make_unique<ModifyAccounts>(*parent);
    }
    void chooseNature(ModifyAccounts& f, const QString& caption)
    {
        f.FSList->setFocus();
        f.FSList->setCurrentIndex(f.FSList->findText(caption));
    }
};

TEST_F(ModifyAccountsTest, LoadShowsTheChartAndTheLinkFollowsTheMainType)
{
    auto f = open();
    EXPECT_EQ(rows(f->L1List), (QStringList{"Cash", "Banks", "Customers", "Stock in Trade", "Advance Tax", "Suppliers",
                                            "Taxes Deducted", "Reserves", "Sales", "Cost of Sales",
                                            "Selling & Distribution Expenses"}));
    EXPECT_EQ(f->MainCode->text(), "100");
    EXPECT_EQ(f->SubCode->text(), "10001");
    EXPECT_EQ(f->AccCodeTxt->text(), "Cash in Hand");
    EXPECT_FALSE(f->FSList->isEnabled());
    EXPECT_EQ(f->FSList->currentText(), "Current Assets");
    EXPECT_TRUE(f->L3Frame->isEnabled());
    EXPECT_FALSE(f->L1AddMode || f->L2AddMode || f->L3AddMode);

    clickRow(f->L1List, "Customers");
    EXPECT_EQ(f->MainCode->text(), "120");
    EXPECT_EQ(rows(f->L2List), QStringList{"General Customers"});
    EXPECT_EQ(rows(f->L3List), QStringList{"Walk-in Customer"});
    EXPECT_FALSE(f->DetailLbl->isHidden());
    EXPECT_EQ(f->DetailLbl->text(), "Click Here to Record Details of Customers ....");
    clickRow(f->L1List, "Suppliers");
    EXPECT_EQ(f->DetailLbl->text(), "Click Here to Record Details of Suppliers / Vendors ....");
    clickRow(f->L1List, "Banks");
    EXPECT_EQ(f->DetailLbl->text(), "Click Here to Record Details of Bank Accounts ....");
    // Banks come without sub types: nothing to add an account to.
    EXPECT_FALSE(f->L3Frame->isEnabled());
    EXPECT_TRUE(f->SCFrame->isHidden());
    clickRow(f->L1List, "Stock in Trade");
    EXPECT_TRUE(f->DetailLbl->isHidden());
}

TEST_F(ModifyAccountsTest, AddingAMainTypeProposesTheGroupsNextCodeAndSavesIt)
{
    auto f = open();
    f->AddBttn_Click();
    EXPECT_TRUE(f->L1AddMode);
    EXPECT_TRUE(f->FSList->isEnabled());
    EXPECT_FALSE(f->L1List->isEnabled());
    EXPECT_FALSE(f->AddBttn->isEnabled());
    EXPECT_FALSE(f->DelBttn->isEnabled());
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L3Frame->isEnabled());
    EXPECT_EQ(f->MainCode->text(), "");

    chooseNature(*f, "Non-Current Assets");
    EXPECT_EQ(f->MainCode->text(), "141");
    chooseNature(*f, "Administrative Expenses");
    EXPECT_EQ(f->MainCode->text(), "610");
    f->FSList->setEditText("No such component");
    EXPECT_EQ(f->MainCode->text(), "");
    chooseNature(*f, "Non-Current Assets");

    f->SaveBttn_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter main account type to save.");
    EXPECT_TRUE(f->L1AddMode);

    QTest::keyClicks(f->CatCodeTxt, "Fixed Assets");
    f->SaveBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel1 WHERE TypeID = 141 AND Type = 'Fixed Assets' AND NatureID = 11"), 1);
    EXPECT_FALSE(f->L1AddMode);
    EXPECT_EQ(selected(f->L1List), "Fixed Assets");
    EXPECT_TRUE(f->L1List->isEnabled());
    EXPECT_FALSE(f->FSList->isEnabled());
    EXPECT_TRUE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L3Frame->isEnabled()); // no sub type yet
}

TEST_F(ModifyAccountsTest, AFullGroupProposesNoCodeAndSaveIsRefused)
{
    db.conn().execute("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (199, 'Last', 10)");
    auto f = open();
    f->AddBttn_Click();
    chooseNature(*f, "Current Assets");
    EXPECT_EQ(f->MainCode->text(), "");
    QTest::keyClicks(f->CatCodeTxt, "One Too Many");
    f->SaveBttn_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Select correct financial statements component to save or you may have added "
                             "maximum number of account types in the selected component.");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel1"), 12);
    EXPECT_TRUE(f->L1AddMode);

    f->CancelBttn_Click();
    EXPECT_FALSE(f->L1AddMode);
    EXPECT_EQ(f->MainCode->text(), "100");
    EXPECT_TRUE(f->L1List->isEnabled());
    EXPECT_TRUE(f->L2Frame->isEnabled());
}

TEST_F(ModifyAccountsTest, AnEmptyChartAsksForAddFirst)
{
    db.conn().execute("DELETE FROM AccLevel1");
    auto f = open();
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L3Frame->isEnabled());
    f->SaveBttn_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Click on Add Button before adding record.");
    f->DelBttn_Click();
    EXPECT_EQ(lastMessage(), "No Main Account Type: There is no main account type to be deleted.");
}

TEST_F(ModifyAccountsTest, MainTypeDeleteGuards)
{
    db.conn().execute("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (141, 'Fixed Assets', 11)");
    db.addSubType(141, "Vehicles");
    auto f = open();
    clickRow(f->L1List, "Customers");
    f->DelBttn_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: This account type cannot be deleted.");

    clickRow(f->L1List, "Fixed Assets");
    f->DelBttn_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been sub account types present in this main account type. "
                             "Delete them before deleting it.");

    db.conn().execute("DELETE FROM AccLevel2 WHERE TypeID = 141");
    svc.queueAnswer(ui::Button::No);
    f->DelBttn_Click();
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected main account type, Fixed Assets?");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::None);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel1 WHERE TypeID = 141"), 1);
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel1 WHERE TypeID = 141"), 0);
    EXPECT_EQ(f->MainCode->text(), "100");
}

TEST_F(ModifyAccountsTest, EditingANameLocksTheListsUntilCancelOrSave)
{
    auto f = open();
    clickRow(f->L1List, "Sales");
    QTest::keyClicks(f->CatCodeTxt, " Income");
    EXPECT_FALSE(f->L1List->isEnabled());
    EXPECT_FALSE(f->AddBttn->isEnabled());
    EXPECT_FALSE(f->DelBttn->isEnabled());
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L3Frame->isEnabled());
    f->L1List_Click(0); // a pick while locked does not leave the row
    EXPECT_EQ(f->MainCode->text(), "400");
    f->CancelBttn_Click();
    EXPECT_EQ(f->CatCodeTxt->text(), "Sales");
    EXPECT_EQ(f->MainCode->text(), "400");
    EXPECT_TRUE(f->L1List->isEnabled());
    EXPECT_TRUE(f->L3Frame->isEnabled());

    // An account name: the upper panels and Find are off until Save, which runs its checks.
    clickRow(f->L3List, "Discount Earned");
    db.conn().execute("UPDATE AccLevel3 SET \"Default\" = 0 WHERE AccCode = 40001003");
    f->CancelBttn3_Click(); // reread the row
    QTest::keyClicks(f->AccCodeTxt, " Account");
    EXPECT_FALSE(f->L3List->isEnabled());
    EXPECT_FALSE(f->AddBttn3->isEnabled());
    EXPECT_FALSE(f->DelBttn3->isEnabled());
    EXPECT_FALSE(f->FindBttn->isEnabled());
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L1Frame->isEnabled());
    f->SaveBttn3_Click();
    EXPECT_EQ(text("SELECT AccName FROM AccLevel3 WHERE AccCode = 40001003"), "Discount Earned Account");
    EXPECT_TRUE(f->L3List->isEnabled());
    EXPECT_TRUE(f->L1Frame->isEnabled());
    EXPECT_EQ(selected(f->L3List), "Discount Earned Account");
}

TEST_F(ModifyAccountsTest, ADefaultAccountCanBeNeitherSavedNorDeleted)
{
    auto f = open();
    EXPECT_EQ(f->AccCodeTxt->text(), "Cash in Hand");
    EXPECT_TRUE(f->AccDefault->isChecked());
    f->SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: This is a default account. You cannot edit it.");
    QTest::keyClicks(f->AccCodeTxt, "!");
    f->SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: This is a default account. You cannot edit it.");
    EXPECT_EQ(text("SELECT AccName FROM AccLevel3 WHERE AccCode = 10001001"), "Cash in Hand");
    f->CancelBttn3_Click();
    f->DelBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: This is a default account. You cannot delete it.");
}

TEST_F(ModifyAccountsTest, AddingAnAccountWithTheKeysWritesItsDefaults)
{
    auto f = open();
    showActive(*f);
    clickRow(f->L1List, "Sales");
    QTest::keyClick(f->L3List, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(f->L3AddMode);
    EXPECT_EQ(f->AccCode->text(), "40001004");
    EXPECT_EQ(QApplication::focusWidget(), f->AccCodeTxt);
    EXPECT_FALSE(f->L1Frame->isEnabled());
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->FindBttn->isEnabled());
    EXPECT_FALSE(f->AccDefault->isChecked());

    QTest::keyClicks(f->AccCodeTxt, "Scrap Sales");
    // Ctrl+N while adding does nothing: no half-made row is stored.
    QTest::keyClick(f->AccCodeTxt, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(f->AccCode->text(), "40001004");
    EXPECT_EQ(f->AccCodeTxt->text(), "Scrap Sales");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE Level2ID = 40001"), 3);

    QTest::keyClick(f->AccCodeTxt, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f->L3AddMode);
    const auto row = db.conn().select("SELECT AccName, Level1ID, Level2ID, CreditLimit, CreditTerms, EmpID, SectorID, "
                                      "Region1ID, Region2ID, \"Default\", Contact FROM AccLevel3 WHERE AccCode = 40001004");
    ASSERT_EQ(row.rows.size(), 1u);
    const QVariantList expected{"Scrap Sales", 400, 40001, 0, 0, 0, 1, 1, 1, 0, ""};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row.rows[0][std::size_t(i)].toString(), expected[i].toString()) << row.columns[i].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), f->AddBttn3);
    // Enter on the focused Add starts the next account of the same sub type.
    QTest::keyClick(f->AddBttn3, Qt::Key_Return);
    EXPECT_EQ(f->AccCode->text(), "40001005");

    // Esc drops the new account; the first account of the sub type is shown.
    QTest::keyClick(f->AccCodeTxt, Qt::Key_Escape);
    EXPECT_FALSE(f->L3AddMode);
    EXPECT_EQ(f->AccCodeTxt->text(), "Sales");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = 40001005"), 0);
    EXPECT_TRUE(f->L1Frame->isEnabled());
}

TEST_F(ModifyAccountsTest, AccountChecksAndTheMaximumOfASubType)
{
    const int scrap = db.addSubType(400, "Other Income"); // 40002
    db.conn().execute("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (40002999, 'Last', 400, 40002)");
    auto f = open();
    clickRow(f->L1List, "Sales");
    clickRow(f->L2List, "Other Income");
    f->AddBttn3_Click();
    EXPECT_EQ(f->AccCode->text(), "");
    QTest::keyClicks(f->AccCodeTxt, "Too Many");
    f->SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: You have added maximum number of accounts in the selected sub account type.");
    f->CancelBttn3_Click();
    EXPECT_EQ(f->AccCodeTxt->text(), "Last");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE Level2ID = ?", {scrap}), 1);

    db.conn().execute("DELETE FROM AccLevel3 WHERE Level2ID = 40002");
    f->CancelBttn2_Click();
    f->SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Click on Add Button before adding record.");
    f->AddBttn3_Click();
    EXPECT_EQ(f->AccCode->text(), "40002001");
    f->SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter account name to save.");
    f->DelBttn3_Click(); // off while adding
    EXPECT_EQ(svc.messages().size(), 3);
}

TEST_F(ModifyAccountsTest, AccountDeleteGuardsAndConfirmation)
{
    const qint64 used = db.addAccount(40001, "Export Sales");
    const qint64 spare = db.addAccount(40001, "Spare");
    const qint64 tranNo = db.addDocument(32, 1, db.today());
    db.addCredit(tranNo, used, text::Money::units(100));
    auto f = open();
    clickRow(f->L1List, "Sales");
    clickRow(f->L3List, "Export Sales");
    f->DelBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been ledger entries recorded for the selected account, Export Sales.");

    clickRow(f->L3List, "Spare");
    svc.queueAnswer(ui::Button::No);
    f->DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected account, Spare?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = ?", {spare}), 1);
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn3_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = ?", {spare}), 0);
    EXPECT_EQ(selected(f->L3List), "Sales");
}

TEST_F(ModifyAccountsTest, SubTypesAddSaveMaximumAndDelete)
{
    auto f = open();
    clickRow(f->L1List, "Sales");
    f->AddBttn2_Click();
    EXPECT_TRUE(f->L2AddMode);
    EXPECT_EQ(f->SubCode->text(), "40002");
    EXPECT_FALSE(f->L1Frame->isEnabled());
    EXPECT_FALSE(f->L2List->isEnabled());
    EXPECT_FALSE(f->L3Frame->isEnabled());
    EXPECT_EQ(f->L3List->count(), 0);
    f->SaveBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter sub account type to save.");
    QTest::keyClicks(f->SubCatCodeTxt, "Other Income");
    f->SaveBttn2_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel2 WHERE Level2ID = 40002 AND TypeID = 400 AND L2AccName = 'Other Income'"), 1);
    EXPECT_EQ(selected(f->L2List), "Other Income");
    EXPECT_TRUE(f->L3Frame->isEnabled());
    EXPECT_TRUE(f->L1Frame->isEnabled());

    db.addAccount(40002, "Rent Received");
    f->CancelBttn2_Click();
    f->DelBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been accounts present in this sub account type. Delete them "
                             "before deleting it.");
    db.conn().execute("DELETE FROM AccLevel3 WHERE Level2ID = 40002");
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected sub account type, Other Income?");
    EXPECT_EQ(rows(f->L2List), QStringList{"Sales"});

    db.conn().execute("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (40099, 'Last', 400)");
    f->AddBttn2_Click();
    EXPECT_EQ(f->SubCode->text(), "");
    QTest::keyClicks(f->SubCatCodeTxt, "Too Many");
    f->SaveBttn2_Click();
    EXPECT_EQ(lastMessage(),
              "Cannot Save: You have added maximum number of sub account types in the selected main account type.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel2 WHERE TypeID = 400"), 2);
}

TEST_F(ModifyAccountsTest, SavingACustomerHereKeepsItsPartyDetails)
{
    const qint64 code = db.addAccount(12001, "Bilal Traders");
    db.conn().execute("UPDATE AccLevel3 SET Address = 'Mall Road', CreditLimit = 50000000, CreditTerms = 30, EmpID = 2, "
                      "Region1ID = 1, Region2ID = 1, Branch = 'x' WHERE AccCode = ?",
                      {code});
    auto f = open();
    clickRow(f->L1List, "Customers");
    clickRow(f->L3List, "Bilal Traders");
    QTest::keyClicks(f->AccCodeTxt, " & Co");
    f->SaveBttn3_Click();
    const auto r = db.conn().select("SELECT AccName, Address, CreditLimit, CreditTerms, EmpID, Branch FROM AccLevel3 "
                                    "WHERE AccCode = ?",
                                    {code});
    EXPECT_EQ(r.rows[0][0].toString(), "Bilal Traders & Co");
    EXPECT_EQ(r.rows[0][1].toString(), "Mall Road");
    EXPECT_EQ(r.rows[0][2].toLongLong(), 50000000);
    EXPECT_EQ(r.rows[0][3].toLongLong(), 30);
    EXPECT_EQ(r.rows[0][4].toLongLong(), 2);
    EXPECT_EQ(r.rows[0][5].toString(), "x");
}

TEST_F(ModifyAccountsTest, KeysDoNothingWhileTheAccountPanelIsDisabled)
{
    auto f = open();
    clickRow(f->L1List, "Banks");
    ASSERT_FALSE(f->L3Frame->isEnabled());
    QTest::keyClick(f->L1List, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(f->L1List, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(f->L1List, Qt::Key_Escape);
    EXPECT_FALSE(f->L3AddMode);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ModifyAccountsTest, FindMovesAllThreePanelsToTheChosenAccount)
{
    const int trade = db.addSubType(120, "Trade Customers");
    const qint64 code = db.addAccount(trade, "Zeta Stores");
    auto f = open();
    answerFinderWith(code);
    f->FindBttn_Click();
    EXPECT_EQ(finderType, 1);
    EXPECT_EQ(finderRows, count("SELECT COUNT(*) FROM AccLevel3"));
    EXPECT_EQ(f->MainCode->text(), "120");
    EXPECT_EQ(selected(f->L1List), "Customers");
    EXPECT_EQ(selected(f->L2List), "Trade Customers");
    EXPECT_EQ(selected(f->L3List), "Zeta Stores");
    EXPECT_EQ(f->AccCode->text(), QString::number(code));
}

TEST_F(ModifyAccountsTest, ChartButtonsPrintTheirPartOfTheChart)
{
    db.addSubType(120, "Trade Customers");
    QStringList firstLines;
    svc.setModalHandler([&](QDialog& dialog) {
        auto* preview = qobject_cast<report::PreviewDialog*>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview)
            firstLines << preview->document().pageText(0).section('\n', 2, 3);
        return int(QDialog::Accepted);
    });
    auto f = open();
    clickRow(f->L1List, "Customers");
    clickRow(f->L2List, "Trade Customers");
    f->PrintBttn[0]->click();
    f->PrintBttn[1]->click();
    f->PrintBttn[2]->click();
    EXPECT_EQ(firstLines, (QStringList{"100 | Cash\n10001 | Cash", "120 | Customers\n12001 | General Customers",
                                       "120 | Customers\n12002 | Trade Customers"}));
}

TEST_F(ModifyAccountsTest, ClosingRearmsTheAccountListReload)
{
    auto f = open();
    ASSERT_FALSE(parent->AccTimer.isArmed());
    f->reject();
    EXPECT_TRUE(parent->AccTimer.isArmed());
}

TEST_F(ModifyAccountsTest, TheLinkOpensThePartyFormWhichClosesTheMaster)
{
    // The link stands in the account panel, which needs a sub type to be enabled.
    db.addSubType(110, "Current Accounts");
    const std::pair<const char*, const char*> links[] = {
        {"Customers", "Customers"}, {"Suppliers", "Vendors / Suppliers"}, {"Banks", "Bank Accounts"}};
    for (const auto& [mainType, caption] : links) {
        SCOPED_TRACE(mainType);
        parent->AccTimer.disarm();
        bool masterOpenInPartyForm = true;
        QString shownCaption;
        svc.setModalHandler([&](QDialog& dialog) {
            if (auto* master = qobject_cast<ModifyAccounts*>(&dialog)) {
                clickRow(master->L1List, QString::fromUtf8(mainType));
                master->DetailLbl->click();
                return int(QDialog::Rejected);
            }
            if (auto* party = qobject_cast<accounts::PartyForm*>(&dialog)) {
                masterOpenInPartyForm = parent->windows().find("ModifyAccounts") != nullptr;
                shownCaption = party->windowTitle();
                party->reject();
                return int(QDialog::Rejected);
            }
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        });
        parent->windows().openModal("ModifyAccounts");
        EXPECT_EQ(shownCaption, QString::fromUtf8(caption));
        EXPECT_FALSE(masterOpenInPartyForm);
        EXPECT_TRUE(parent->AccTimer.isArmed());
        EXPECT_TRUE(parent->AccTimer.fireNow());
        EXPECT_FALSE(parent->AccTimer.isArmed());
    }
}

} // namespace
