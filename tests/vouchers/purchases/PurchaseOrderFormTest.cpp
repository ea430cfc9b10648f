// The purchase order form driven as a user drives it: what a save stores (the vendor in both
// party columns, the lines as stock in, the terms and the purchase invoice number, no ledger
// line or payable), the seven checks in their order, the company's default terms, the find
// form, the print settings and the Tab chain.

#include "PurchaseOrderFixture.h"

#include "fixtures/TabWalk.h"
#include "shell/Navigation.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/LetterheadSettings.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <functional>

namespace {

using namespace vouchers;

class PurchaseOrderForm : public PurchaseOrderTest {
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        if (HasFatalFailure())
            return;
        f = openOrders();
        ASSERT_TRUE(f);
        activate();
    }

    PurchaseOrders* f = nullptr;
};

TEST_F(PurchaseOrderForm, SaveStoresTheOrderAsStockInWithoutLedgerAndKeepsItsBillNumber)
{
    EXPECT_EQ(f->windowTitle(), "Purchase Orders");
    EXPECT_FALSE(f->D1->isVisible());
    EXPECT_TRUE(f->D1Dt->isVisible());
    EXPECT_FALSE(f->LocationList->isVisible());
    EXPECT_TRUE(f->PInvoice->isVisible());
    EXPECT_EQ(f->ConvertBttn3->text(), "Convert Purchase");
    EXPECT_FALSE(f->ConvertBttn4->isVisible());
    EXPECT_TRUE(f->SetBttn->isEnabled());
    EXPECT_EQ(f->TermsDef->text(), "Set as Default Terms && Conditions");
    // A new order starts from the company's terms.
    EXPECT_EQ(f->Conditions->toPlainText(), "Delivery at our godown.");
    EXPECT_EQ(f->DocNo->text(), "1");

    enterWorkedOrder(f);
    // The vendor fills its block and credit days, never the employee.
    EXPECT_EQ(f->PartyNameTxt->text(), "Karachi Traders");
    EXPECT_EQ(f->Terms->text(), "45");
    EXPECT_EQ(f->EmpList->currentText(), "");
    // The worked example's line: the purchase price, scheme and discount of the item.
    EXPECT_EQ(cell(f, 0, CrtnPcsCol), "72");
    EXPECT_EQ(cell(f, 0, BonusPcsCol), "6.0000");
    EXPECT_EQ(cell(f, 0, BonusCol), "0.25");
    EXPECT_EQ(cell(f, 0, QuantityCol), "3.25");
    EXPECT_EQ(cell(f, 0, RateCol), "960");
    EXPECT_EQ(cell(f, 0, GrossAmtCol), "2880.00");
    EXPECT_EQ(cell(f, 0, DiscAmtCol), "72.00");
    EXPECT_EQ(cell(f, 0, ItemValueCol), "2808.00");
    EXPECT_EQ(f->GrTot->text(), "2880.00");
    EXPECT_EQ(f->Disc->text(), "72.00");
    EXPECT_EQ(f->TExc->text(), "2808.00");
    EXPECT_EQ(f->AmtWords->text(), "Rupees two thousand, eight hundred eight and 00/100 only.");
    f->Conditions->setPlainText(QStringLiteral("Half advance.\nBalance on delivery."));
    type(f->PInvoice, QStringLiteral("KT-5"));
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(92), 1);
    const qint64 po = lastOf(92);
    struct Column {
        const char* name;
        QString value;
    };
    const Column columns[] = {
        {"DocNo", "1"},
        {"partycode", QString::number(vendor)},
        {"partycode2", QString::number(vendor)},
        {"Nature", "45"},
        {"DueDate", "2027-01-26"},
        {"EmpID", "0"},
        {"D1", ""},
        {"D1Date", "by Friday"},
        {"D2", ""},
        {"\"Desc\"", "Winter stock"},
        {"text1", "Karachi Traders"},
        {"text2", "4 Bolton Market"},
        {"text8", "Half advance.\nBalance on delivery."},
        {"text9", "KT-5"},
        {"LocationFrom", "1"},
        {"LocationTo", "1"},
        {"tramount", "28080000"},
        {"Balance", "0"},
        {"Tax1", "32500"},
        {"Tax2", "30000"},
        {"AdditionalTax", "2500"},
        {"Cancel", "0"},
        {"WordsAmt", "two thousand, eight hundred eight and 00/100 only."},
    };
    for (const Column& c : columns)
        EXPECT_EQ(column(po, QString::fromLatin1(c.name)), c.value) << c.name;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ? AND StockIn = 3.25 AND "
                                   "StockOut IS NULL AND PackPcs = 24 AND Packing = '24 x 50g' AND Serial = 1"),
                    {po}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {po}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingCr WHERE TranNo = ?"), {po}), 0);
    // The form is new again, with the next serial and the company's terms.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(f->Conditions->toPlainText(), "Delivery at our godown.");
    EXPECT_EQ(f->PInvoice->text(), "");

    // Browsing back shows the order's own terms and bill number, and a second save keeps them.
    f->PrevBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->Conditions->toPlainText(), "Half advance.\nBalance on delivery.");
    EXPECT_EQ(f->PInvoice->text(), "KT-5");
    EXPECT_EQ(f->D1Dt->text(), "by Friday");
    type(f->Desc, QStringLiteral("second save"));
    f->SaveBttn->click();
    EXPECT_EQ(kinds(92), 1);
    EXPECT_EQ(column(po, QStringLiteral("text9")), "KT-5");
    EXPECT_EQ(column(po, QStringLiteral("text8")), "Half advance.\nBalance on delivery.");
    EXPECT_EQ(column(po, QStringLiteral("\"Desc\"")), "second save");
}

TEST_F(PurchaseOrderForm, SevenChecksRefuseInTheirOrderAndSaveNothing)
{
    db.addDocument(92, 3, db.today());
    // The same serial on a bill or in another year is no duplicate.
    db.addDocument(22, 4, db.today());
    struct Case {
        const char* name;
        std::function<void()> change; // each breaks its check and the ones after it
        const char* message;
        bool focusDocNo;
    };
    const std::vector<Case> cases = {
        {"serial of another order",
         [this] {
             type(f->DocNo, QStringLiteral("3"));
             f->TrDate->setDate(QDate(2026, 6, 30));
         },
         "This Serial No. already exists. Saving this would create duplicate values.", true},
        {"before the year",
         [this] {
             f->TrDate->setDate(QDate(2026, 6, 30));
             f->DocNo->setText(QStringLiteral("x"));
         },
         "Transaction date cannot be before starting date of financial year.", false},
        {"after the year",
         [this] {
             f->TrDate->setDate(QDate(2027, 7, 1));
             f->DocNo->clear();
         },
         "Transaction date cannot be after ending date of financial year.", false},
        {"serial empty",
         [this] {
             f->DocNo->clear();
             f->PartyCodeTxt->setText(QStringLiteral("99999999"));
         },
         "Serial number must be a numeric figure.", false},
        {"no vendor",
         [this] {
             f->PartyCodeTxt->setText(QStringLiteral("99999999"));
             f->EmpList->setEditText(QStringLiteral("Nobody"));
         },
         "Select a correct vendor.", false},
        {"no such employee",
         [this] {
             f->EmpList->setEditText(QStringLiteral("Nobody"));
             f->Terms->clear();
         },
         "Select a correct employee or leave it blank if you do not want to save an employee reference.", false},
        {"credit days empty", [this] { f->Terms->clear(); }, "Credit days must be a numeric figure.", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        enterWorkedOrder(f);
        k.change();
        f->Desc->setFocus();
        svc.clearRecords();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromLatin1(k.message));
        EXPECT_EQ(kinds(92), 1);
        EXPECT_EQ(QApplication::focusWidget() == f->DocNo, k.focusDocNo);
        // Nothing was taken from the form.
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "COF24");
        EXPECT_TRUE(f->SaveBttn->isEnabled());
    }
    // Credit days "0" and no line at all pass: the header alone is stored, due the same day.
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->Terms, QStringLiteral("0"));
    type(f->DocNo, QStringLiteral("4"));
    svc.clearRecords();
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(92), 2);
    EXPECT_EQ(column(lastOf(92), QStringLiteral("DueDate")), db.today().toString(Qt::ISODate));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {lastOf(92)}), 0);
}

TEST_F(PurchaseOrderForm, DefaultTermsAreStoredWithoutSavingTheOrder)
{
    enterWorkedOrder(f);
    f->Conditions->setPlainText(QStringLiteral("Prices firm for 30 days; it's final."));
    const qint64 before = allRows();
    svc.clearRecords();
    f->TermsDef->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT termspo FROM businessinfo")).toString(),
              "Prices firm for 30 days; it's final.");
    // The order on screen is not saved and stays as typed.
    EXPECT_EQ(allRows(), before);
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "COF24");

    // Saved orders keep their own terms; the next new order starts from the new default.
    f->Conditions->setPlainText(QStringLiteral("Own terms"));
    f->SaveBttn->click();
    ASSERT_EQ(kinds(92), 1);
    EXPECT_EQ(f->Conditions->toPlainText(), "Prices firm for 30 days; it's final.");
    EXPECT_EQ(column(lastOf(92), QStringLiteral("text8")), "Own terms");

    // A store that fails says why and leaves the default as it was.
    db.conn().execute(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE OF termspo ON businessinfo "
                                     "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    f->Conditions->setPlainText(QStringLiteral("Never stored"));
    svc.clearRecords();
    f->TermsDef->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("read only"))) << lastMessage().toStdString();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT termspo FROM businessinfo")).toString(),
              "Prices firm for 30 days; it's final.");
}

// Find opens the chosen order; Print Settings opens the purchase order's settings, which set
// the login state the printed order reads.
TEST_F(PurchaseOrderForm, FindAndPrintSettingsOpenTheirDialogs)
{
    for (qint64 serial : {1, 2}) {
        fixtures::Document d;
        d.tranType = 92;
        d.docNo = serial;
        d.partyCode = d.partyCode2 = vendor;
        d.text1 = QStringLiteral("Karachi Traders");
        db.addDocument(d);
    }
    svc.setModalHandler([&](QDialog& d) {
        if (auto* find = dynamic_cast<FindForm*>(&d)) {
            d.show();
            EXPECT_EQ(find->windowTitle(), "Find Purchase Orders");
            EXPECT_EQ(find->TranGrid->model()->rowCount(), 2);
            const QModelIndex second = find->TranGrid->model()->index(1, 0);
            find->TranGrid->setCurrentIndex(second);
            emit find->TranGrid->doubleClicked(second);
        } else if (auto* settings = dynamic_cast<LetterheadSettings*>(&d)) {
            d.show();
            EXPECT_EQ(settings->windowTitle(), "Purchase Order Settings");
            settings->HeadCheck->setChecked(true);
            settings->TM->setText(QStringLiteral("2500"));
            settings->SaveBttn->click();
        }
        return int(d.result());
    });
    f->EditBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    f->SetBttn->click();
    EXPECT_EQ(svc.modalsShown(), QStringList({"FindPO", "POSettings"}));
    EXPECT_EQ(parent->POType, 2);
    EXPECT_EQ(parent->POTM, 2500);
    EXPECT_EQ(count(QStringLiteral("SELECT POF * 10000 + POTM FROM businessinfo")), 22500);
}

// A keyboard user meets the boxes the window shows in screen order, the hidden ones never.
TEST_F(PurchaseOrderForm, TabChainFollowsTheScreen)
{
    const fixtures::TabWalk walk = fixtures::walkTabChain(f);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    for (const char* hidden : {"D1", "IncomeCode", "LocationList", "Discount"})
        EXPECT_FALSE(walk.names().contains(QString::fromLatin1(hidden))) << hidden << walk.order();
    for (const char* shown : {"D1Dt", "PInvoice", "Conditions", "TermsDef", "ConvertBttn3", "SetBttn"})
        EXPECT_TRUE(walk.names().contains(QString::fromLatin1(shown))) << shown << walk.order();
}

// Closing drops what was typed without asking, resets the hand-over and, unlike the posting
// forms, leaves the dashboard's refresh alone.
TEST_F(PurchaseOrderForm, ClosingResetsTheHandOverAndLeavesTheDashboard)
{
    shell::registerNavigation(*parent);
    parent->openWindow(QStringLiteral("Navigation"));
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_TRUE(nav);
    nav->TodayTimer.disarm();
    enterWorkedOrder(f);
    parent->LedgerRef = 5;
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes); // what was typed is dropped after the question
    EXPECT_TRUE(parent->windows().close(f->objectName()));
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(parent->LedgerRef, 0);
    EXPECT_FALSE(nav->TodayTimer.isArmed());
    EXPECT_EQ(kinds(92), 0);
}

} // namespace
