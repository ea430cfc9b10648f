// "Convert D.C." on the sale invoice form: the checks of the click, the save, the challan
// written one timer tick later and shown in the challan form, the form cleared, and what a
// refusal or a failure leaves behind.

#include "SaleInvoiceFixture.h"

#include "platform/text/Clock.h"
#include "vouchers/common/ConversionRules.h"

#include <functional>

namespace {

using namespace vouchers;

// The key for the challan form in the parent's window list. It serves both to find the open form
// and, in the last test, to register it with nothing behind it.
const QString ChallanWindow = QStringLiteral("DeliveryChallans");

// Opens one invoice form per test and gives the tests a view of both ends of a conversion: the
// challans in the database, the mark on the invoice, and the challan form if one is open. The
// timer is fired by hand, so no test waits for it.
class SaleInvoiceConvert : public SaleInvoiceTest {
protected:
    void SetUp() override
    {
        SaleInvoiceTest::SetUp();
        f = openForm();
        ASSERT_TRUE(f);
        activate();
    }

    // Null while no challan form is open, which the failure test relies on. The other tests expect
    // a form before they read from it.
    EntryForm* challanForm() const { return qobject_cast<EntryForm*>(parent->windows().find(ChallanWindow)); }
    qint64 challans() { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 94")); }
    // The challan number and date noted on the invoice, as in "1/12-12-2026". An invoice without a
    // conversion gives "/", since both columns read as empty text. The invoice must exist, because
    // the first row is taken without a check.
    QString mark(qint64 tranNo)
    {
        const auto rs = db.conn().select(QStringLiteral("SELECT D2, D2Date FROM Transactions WHERE TranNo = ?"), {tranNo});
        return rs.rows.front().at(0).toString() + QLatin1Char('/') + rs.rows.front().at(1).toString();
    }
    // The buttons a save switches off and the end of the conversion switches on again.
    bool buttonsEnabled() const
    {
        // One button left off is enough for false, so a true answer speaks for the whole list.
        for (QPushButton* b : {f->AddBttn, f->SaveBttn, f->CancelBttn, f->DelBttn, f->RetBttn, f->EditBttn,
                               f->ConvertBttn2})
            if (!b->isEnabled())
                return false;
        return true;
    }

    SaleInvoicesSimple* f = nullptr;
};

// Follows one conversion through its two steps: the click saves the invoice and arms the timer,
// and the tick writes the challan, opens it and clears the invoice form. The state between the
// steps is checked on its own.
TEST_F(SaleInvoiceConvert, SaveThenOneTickLaterTheChallanOpensAndTheFormIsCleared)
{
    enterWorkedInvoice(f);
    type(f->D1, QStringLiteral("PO-55"));
    type(f->D1Dt, QStringLiteral("01-12-2026"));
    type(f->Desc, QStringLiteral("Deliver by noon"));
    EXPECT_TRUE(f->ConvertBttn2->isEnabled());
    EXPECT_FALSE(f->ConvertTimerDC.isArmed());
    EXPECT_EQ(f->ConvertTimerDC.interval(), 1000);

    f->ConvertBttn2->click();
    // Saved, and waiting for the tick with the invoice on the screen and its buttons off.
    ASSERT_EQ(invoices(), 1);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // Taken now, because the tick clears the form and the invoice's key is needed later for the
    // mark and for the way back to it.
    const qint64 invoice = f->LastSavedTranNo;
    EXPECT_EQ(f->SaveMode, 4);
    // The invoice is stored before any challan exists, so a conversion that fails later cannot
    // take the invoice with it.
    EXPECT_EQ(challans(), 0);
    EXPECT_TRUE(f->ConvertTimerDC.isArmed());
    EXPECT_EQ(f->DocNo->text(), "1");
    EXPECT_EQ(f->PartyNameTxt->text(), "Retail Mart");
    EXPECT_FALSE(f->SaveBttn->isEnabled());
    EXPECT_FALSE(f->ConvertBttn2->isEnabled());

    // The timer's tick, not the click, converts; once.
    ASSERT_TRUE(f->ConvertTimerDC.fireNow());
    ASSERT_EQ(challans(), 1);
    EXPECT_FALSE(f->ConvertTimerDC.isArmed());
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const auto rs = db.conn().select(QStringLiteral("SELECT TranNo, DocNo, TranDate, DueDate, D1, D1Date, text1, text10, "
                                                    "\"Desc\", tramount, LocationTo FROM Transactions WHERE TranType = 94"));
    const auto& c = rs.rows.front();
    const qint64 challan = c.at(0).toLongLong();
    EXPECT_EQ(c.at(1).toLongLong(), 1);
    // The challan's own dates are stored year first, while D1Date keeps the text of the box, day
    // first.
    EXPECT_EQ(c.at(2).toString(), "2026-12-12");
    // 30 days after 12 December 2026: 19 days to the end of the month and 11 more.
    EXPECT_EQ(c.at(3).toString(), "2027-01-11");
    EXPECT_EQ(c.at(4).toString(), "PO-55");
    EXPECT_EQ(c.at(5).toString(), "01-12-2026");
    EXPECT_EQ(c.at(6).toString(), "Retail Mart");
    EXPECT_EQ(c.at(7).toString(), "1");
    EXPECT_EQ(c.at(8).toString(), "Deliver by noon");
    // The challan carries the invoice's net total of 1620, which is 24 more than its one line's
    // 1596.00.
    EXPECT_EQ(text::Money::fromRaw(c.at(9).toLongLong()), *text::Money::parse(u"1620"));
    EXPECT_EQ(c.at(10).toLongLong(), 1);
    EXPECT_EQ(mark(invoice), "1/12-12-2026");

    // The invoice form is ready for the next invoice, its buttons on again.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_TRUE(f->PartyCodeTxt->text().isEmpty());
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "");
    EXPECT_TRUE(buttonsEnabled());

    // The challan form shows the new challan with its line.
    EntryForm* dc = challanForm();
    ASSERT_TRUE(dc);
    // The form shows a stored document and is not entering a new one.
    EXPECT_FALSE(dc->AddMode);
    EXPECT_EQ(dc->TranNo->text(), QString::number(challan));
    EXPECT_EQ(dc->DocNo->text(), "1");
    EXPECT_EQ(dc->PartyCodeTxt->text(), QString::number(customer));
    EXPECT_EQ(dc->PartyNameTxt->text(), "Retail Mart");
    EXPECT_EQ(dc->LocationList->currentText(), "Main Store");
    EXPECT_EQ(cell(dc, 0, ItemCodeCol), "SOAP01");
    EXPECT_EQ(cell(dc, 0, CrtnCol), "3.5");
    // 3.5 cartons at 480 are 1680.00, and 5 percent off, which is 84.00, leaves 1596.00.
    EXPECT_EQ(cell(dc, 0, ItemValueCol), "1596.00");
    EXPECT_EQ(cell(dc, 0, PackingCol), "");
    EXPECT_EQ(cell(dc, 1, ItemCodeCol), "");
    EXPECT_FALSE(parent->LOpen);

    // Back on the invoice, the challan's number and date show in its boxes.
    f->PrevBttn->click();
    EXPECT_EQ(f->TranNo->text(), QString::number(invoice));
    EXPECT_EQ(f->D2->text(), "1");
    EXPECT_EQ(f->D2Dt->text(), "12-12-2026");
}

// A second conversion is allowed after a question. The invoice is saved again in place, while the
// challan is added and not replaced.
TEST_F(SaleInvoiceConvert, ConvertingTheSameInvoiceAgainWritesASecondChallan)
{
    enterWorkedInvoice(f);
    f->ConvertBttn2->click();
    const qint64 invoice = f->LastSavedTranNo;
    ASSERT_TRUE(f->ConvertTimerDC.fireNow());
    f->PrevBttn->click();
    // Makes sure that the second click acts on the converted invoice and not on a new one.
    ASSERT_EQ(f->TranNo->text(), QString::number(invoice));
    // Asked first, naming the challan it made; Yes saves the edit in the conversion's mode.
    svc.clearRecords();
    // The answer must be waiting before the click, because the question is asked while the click
    // is still running.
    svc.queueAnswer(ui::Button::Yes);
    f->ConvertBttn2->click();
    ASSERT_TRUE(f->ConvertTimerDC.fireNow());
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
    EXPECT_EQ(svc.lastMessage().text, "This sale invoice was converted to Delivery Challan No. 1. Convert it again?");
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(challans(), 2);
    // The mark holds the latest challan alone. Number 1 is still in the table, as the count of 2
    // shows, but the invoice no longer names it.
    EXPECT_EQ(mark(invoice), "2/12-12-2026");
    EXPECT_EQ(challanForm()->DocNo->text(), "2");
    f->PrevBttn->click();
    EXPECT_EQ(f->D2->text(), "2");
}

// Each row enters an invoice that would convert and then spoils one thing, so the single message
// must come from that change. Nothing is stored by any of them, which keeps the counts at zero
// throughout.
TEST_F(SaleInvoiceConvert, RefusedClicksSaveNothingAndStartNoTimer)
{
    // The clerk lacks right 90 and nothing else is withheld here. The second row switches to this
    // user after the invoice has been entered.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(90, clerk, true);
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
    };
    // The two year rows move the clock and leave the form alone, so it is today's date at the time
    // of the click that brings the refusal.
    const std::vector<Case> cases = {
        {"cancelled", [this] { f->CancelOption->click(); },
         "Cannot Save: This sale invoice is cancelled. A cancelled sale invoice cannot be converted."},
        {"right 90", [this, clerk] { parent->KLVXUser = std::uint8_t(clerk); },
         "Not Allowed: You do not have access to New Delivery Challans"},
        {"after the year", [] { text::Clock::setFixed(QDateTime(QDate(2027, 7, 1), QTime(8, 0))); },
         "Cannot Save: Transaction date cannot be after ending date of financial year."},
        {"before the year",
         [] { text::Clock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(18, 0))); },
         "Cannot Save: Transaction date cannot be before starting date of financial year."},
        {"a check of the save", [this] { type(f->Terms, QStringLiteral("thirty")); },
         "Cannot Save: Credit days must be a numeric figure."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The row before left its entries on the screen, so the consent to discard them has to be
        // in place before Cancel is clicked.
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        enterWorkedInvoice(f);
        k.change();
        // Comes after the change, so that the one message counted below can come from nothing but
        // the convert click.
        svc.clearRecords();
        f->ConvertBttn2->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), QString::fromLatin1(k.message));
        EXPECT_EQ(invoices(), 0);
        EXPECT_EQ(challans(), 0);
        EXPECT_FALSE(f->ConvertTimerDC.isArmed());
        // The entries stay for the user to put right.
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP01");
        EXPECT_TRUE(buttonsEnabled());
        // User and clock are put back for the next row, which would otherwise be refused for this
        // row's reason.
        parent->KLVXUser = 1;
        text::Clock::setFixed(QDateTime(db.today(), QTime(12, 0)));
    }
}

// The timer is never fired here. Closing the window has to finish the work itself, or the invoice
// would stay saved with no challan. The results are read from the database, the parent and the
// challan form, not from the closed form.
TEST_F(SaleInvoiceConvert, ClosingTheFormCompletesAPendingConversion)
{
    enterWorkedInvoice(f);
    f->ConvertBttn2->click();
    ASSERT_TRUE(f->ConvertTimerDC.isArmed());
    EXPECT_TRUE(parent->windows().close(QString::fromLatin1(SaleInvoiceWindow)));
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(challans(), 1);
    ASSERT_TRUE(challanForm());
    EXPECT_EQ(challanForm()->DocNo->text(), "1");
    EXPECT_EQ(parent->LedgerRef, 0);
}

TEST_F(SaleInvoiceConvert, AFailingConversionWritesNothingAndShowsTheSavedInvoiceAgain)
{
    // The trigger looks up the kind of the document that owns the stock row, so the invoice's own
    // stock rows pass and the challan's fail. The challan's row in Transactions must already be
    // there for this to match. ABORT undoes just the failing statement, so finding no challan
    // afterwards shows that the whole conversion was rolled back.
    db.conn().execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON StockFlow WHEN "
                                     "(SELECT TranType FROM Transactions WHERE TranNo = NEW.TranNo) = 94 "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    enterWorkedInvoice(f);
    f->ConvertBttn2->click();
    const qint64 invoice = f->LastSavedTranNo;
    ASSERT_TRUE(f->ConvertTimerDC.fireNow());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("disk full"))) << lastMessage().toStdString();
    EXPECT_EQ(challans(), 0);
    // The invoice was not marked either, so the next click converts without asking whether to do
    // it again.
    EXPECT_EQ(mark(invoice), "/");
    EXPECT_EQ(challanForm(), nullptr);
    // The saved invoice is on the screen, ready to be converted again.
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->TranNo->text(), QString::number(invoice));
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP01");
    EXPECT_TRUE(buttonsEnabled());

    db.conn().execute(QStringLiteral("DROP TRIGGER fail"));
    svc.clearRecords();
    f->ConvertBttn2->click();
    ASSERT_TRUE(f->ConvertTimerDC.fireNow());
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // The second attempt saves the same invoice over itself, so there is still one.
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(challans(), 1);
    EXPECT_EQ(mark(invoice), "1/12-12-2026");
}

// Without the challan form there is nothing to convert into: the button stays off however
// the form goes on.
class SaleInvoiceWithoutChallans : public SaleInvoiceTest {};

TEST_F(SaleInvoiceWithoutChallans, ConvertStaysOff)
{
    // Registers the challan window with an empty maker, and has to come before the form opens.
    // This is why the test does not use the other class here, whose SetUp has the form open
    // already.
    parent->registerChild(ChallanWindow, {});
    auto* f = openForm();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->ConvertBttn2->isEnabled());
    enterWorkedInvoice(f);
    f->SaveBttn->click();
    EXPECT_EQ(invoices(), 1);
    // A save switches buttons off and on again, which must not turn this one on. Stepping back to
    // a stored invoice below is the other way it might come on.
    EXPECT_FALSE(f->ConvertBttn2->isEnabled());
    f->PrevBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_FALSE(f->ConvertBttn2->isEnabled());
    // A disabled button ignores click, so the handler is called directly to show that it refuses
    // by itself.
    f->ConvertButtonClick();
    EXPECT_EQ(invoices(), 1);
    EXPECT_FALSE(f->ConvertTimerDC.isArmed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 94")), 0);
}

} // namespace
