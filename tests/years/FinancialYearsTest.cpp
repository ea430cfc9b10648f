// The financial-years window and the clearing of a year, driven as the administrator does.

#include "YearsWindowFixture.h"

#include "years/ClearTransactions.h"
#include "years/FinancialYears.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using text::Money;
using yearstest::YearsWindowTest;

namespace {

// The tests drive the real window by its buttons, with the fixture's svc recording the message
// boxes and the fixture's db showing what reached the book. A valid save takes two steps, the
// press and then the tick of Timer1, so a test that expects stored data has to fire the timer
// after the click.
class FinancialYearsTest : public YearsWindowTest {
protected:
    // The caller owns the window, which is destroyed when the returned pointer leaves scope. What
    // the window shows was read while it opened, so a test that changes the book must choose
    // whether to do so before or after this call.
    std::unique_ptr<years::FinancialYears> open()
    {
        auto form = std::make_unique<years::FinancialYears>(*parent);
        form->show();
        return form;
    }
    // FYDate[0] is the start and FYDate[1] the end. The start is set first, so for a moment it may
    // lie after the old end; the order of the two dates is judged at the save press, not while
    // they are edited.
    static void setDates(years::FinancialYears& f, const QDate& start, const QDate& end)
    {
        f.FYDate[0]->setDate(start);
        f.FYDate[1]->setDate(end);
    }
    static QStringList listed(const years::FinancialYears& f)
    {
        QStringList out;
        for (int i = 0; i < f.FYList->count(); ++i)
            out << f.FYList->item(i)->text();
        return out;
    }
    // True only when each widget is enabled. A false result for several widgets therefore says
    // just that at least one is disabled; to show that all of them are disabled, call it once per
    // widget, as the save test does.
    static bool enabled(std::initializer_list<QWidget*> ws)
    {
        for (QWidget* w : ws)
            if (!w->isEnabled())
                return false;
        return true;
    }
};

// Follows one new year from Add through the press, which fixes the abbreviation and arms the
// timer, to the tick, which does the writing.
TEST_F(FinancialYearsTest, AddSaveWritesTheYearAndItsEntriesOneTickLater)
{
    auto f = open();
    EXPECT_EQ(listed(*f), QStringList{"2026-27"});
    EXPECT_EQ(f->FID->text(), "1");
    EXPECT_EQ(f->FYDate[0]->date(), QDate(2026, 7, 1));

    QTest::mouseClick(f->AddBttn, Qt::LeftButton);
    EXPECT_TRUE(f->AddMode);
    EXPECT_FALSE(f->FYList->isEnabled());
    EXPECT_FALSE(f->AddBttn->isEnabled());
    EXPECT_EQ(f->FID->text(), "2");
    EXPECT_EQ(f->FYDate[0]->date(), db.today());
    EXPECT_EQ(f->FYDate[1]->date(), db.today());

    setDates(*f, QDate(2027, 7, 1), QDate(2028, 6, 30));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(f->FYAbbreviation->text(), "2027-28");
    // The three buttons are locked between press and tick, so no second save, new year or cancel
    // can come in while the write is pending.
    EXPECT_FALSE(enabled({f->AddBttn}) || enabled({f->SaveBttn}) || enabled({f->CancelBttn}));
    EXPECT_TRUE(f->Timer1.isArmed());
    // Nothing is stored before the tick, and the window refuses to close meanwhile.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear")), 1);
    f->close();
    EXPECT_TRUE(f->isVisible());

    // fireNow runs the pending tick at once, so the test needs no event loop or waiting time.
    ASSERT_TRUE(f->Timer1.fireNow());
    EXPECT_FALSE(f->AddMode);
    EXPECT_TRUE(enabled({f->FYList, f->AddBttn, f->SaveBttn, f->CancelBttn}));
    EXPECT_EQ(listed(*f), (QStringList{"2026-27", "2027-28"}));
    EXPECT_EQ(f->FID->text(), "2");
    EXPECT_EQ(scalar(QStringLiteral("SELECT FinancialYearStart || ' ' || FinancialYearEnd || ' ' || Abbreviation "
                                    "FROM FinancialYear WHERE FYID = 2")).toString(),
              "2027-07-01 2028-06-30 2027-28");
    // The opening entry is dated the day before the year starts and the closing entry its last
    // day: a year from 2027-07-01 to 2028-06-30 gets 2027-06-30 and 2028-06-30.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 2 AND DocNo = 1 AND "
                                   "((TranType = 11 AND TranDate = '2027-06-30') OR "
                                   "(TranType = 51 AND TranDate = '2028-06-30'))")), 2);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(FinancialYearsTest, InvalidDatesAreRefusedAndTheYearStaysPending)
{
    auto f = open();
    QTest::mouseClick(f->AddBttn, Qt::LeftButton);
    // Today as both dates: the end is not after the start.
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages()[0].text, "The ending date should be greater than the beginning date.");
    EXPECT_EQ(svc.messages()[0].title, "Invalid Date");
    EXPECT_EQ(svc.messages()[0].icon, ui::Icon::Information);
    // The dates are checked in the press itself, so a refused year never arms the timer and the
    // buttons need no tick to come back.
    EXPECT_FALSE(f->Timer1.isArmed());
    EXPECT_TRUE(f->AddMode);
    EXPECT_TRUE(enabled({f->SaveBttn, f->CancelBttn}));
    EXPECT_FALSE(f->AddBttn->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear")), 1);
}

// The inner block destroys the first window before the second opens, so the id proposed again
// cannot come from state kept in the old window. An id shown by Add is not reserved until the year
// is saved.
TEST_F(FinancialYearsTest, CancelAfterAddStoresNothingAndTheNextAddProposesTheSameId)
{
    {
        auto f = open();
        QTest::mouseClick(f->AddBttn, Qt::LeftButton);
        setDates(*f, QDate(2027, 7, 1), QDate(2028, 6, 30));
        QTest::mouseClick(f->CancelBttn, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), QDialog::Rejected);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 2")), 0);
    auto f = open();
    QTest::mouseClick(f->AddBttn, Qt::LeftButton);
    EXPECT_EQ(f->FID->text(), "2");
}

TEST_F(FinancialYearsTest, EditingAYearsDatesRewritesItsEntries)
{
    const qint64 closing = entryOf(51);
    // The closing entry is moved off the year's end on purpose: finding it at 2027-06-30
    // afterwards proves that the save rewrote it, though only the start was edited.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-12-31' WHERE TranNo = ?"), {closing});
    auto f = open();
    f->FYDate[0]->setDate(QDate(2026, 8, 1)); // typed by the user
    // A changed date locks the list and Add until it is saved, so the edit cannot be lost by
    // moving to another year.
    EXPECT_FALSE(f->FYList->isEnabled());
    EXPECT_FALSE(f->AddBttn->isEnabled());
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    ASSERT_TRUE(f->Timer1.fireNow());
    EXPECT_EQ(listed(*f), QStringList{"2026-27"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT FinancialYearStart FROM FinancialYear WHERE FYID = 1")).toString(),
              "2026-08-01");
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {entryOf(11)}).toString(),
              "2026-07-31");
    // The closing entry's DueDate follows the start, not the end: with the year now starting on
    // 2026-08-01 it becomes 2026-07-31, the same day as the opening entry.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate || ' ' || DueDate FROM Transactions WHERE TranNo = ?"), {closing})
                  .toString(),
              "2027-06-30 2026-07-31");
    // The login state keeps the dates read at login.
    EXPECT_EQ(parent->FYStart, QDate(2026, 7, 1));
}

TEST_F(FinancialYearsTest, AFailingWriteSaysCannotSaveAndGivesTheButtonsBack)
{
    // The trigger blocks the entries, not the FinancialYear row, so the count of 1 below shows
    // that a year is not left stored without its entries.
    db.conn().execute(QStringLiteral("CREATE TRIGGER NoYears BEFORE INSERT ON Transactions "
                                     "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    auto f = open();
    QTest::mouseClick(f->AddBttn, Qt::LeftButton);
    setDates(*f, QDate(2027, 7, 1), QDate(2028, 6, 30));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    f->Timer1.fireNow();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages()[0].title, "Cannot Save");
    EXPECT_TRUE(svc.messages()[0].text.contains("the disk is full"));
    EXPECT_FALSE(f->Timer1.isArmed());
    EXPECT_TRUE(enabled({f->SaveBttn, f->CancelBttn}));
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear")), 1);
    // The user can close the window now.
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FinancialYearsTest, TheMenuOpensBothAdministrationWindows)
{
    QStringList shown;
    // The handler stands in for the user and returns Rejected straight away, so each menu click
    // comes back instead of waiting on a modal window.
    svc.setModalHandler([&](QDialog& d) {
        shown << d.windowTitle();
        return int(QDialog::Rejected);
    });
    parent->menuClick(QStringLiteral("Gen"), 90);
    parent->menuClick(QStringLiteral("Gen"), 95);
    EXPECT_EQ(shown, (QStringList{"Financial Years", "Clear Transactions"}));
}

TEST_F(FinancialYearsTest, ClearingAsksFirstAndThenClearsTheYear)
{
    addItems();
    const qint64 opening = entryOf(11);
    db.addDebit(opening, 10001001, Money::units(1000));
    db.addDocument(32, 1, QDate(2026, 8, 10));
    years::ClearTransactions f(*parent);
    f.show();

    // The answer is queued before the click because the question is asked and answered inside it.
    svc.queueAnswer(ui::Button::No);
    QTest::mouseClick(f.ClearBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Confirmation");
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    // Three documents: the year's opening and closing entries and the sale added above. After Yes
    // two remain.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 1")), 3);
    EXPECT_TRUE(f.isVisible());

    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f.ClearBttn, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 1")), 2);
    // The opening entry is made anew under another number, so a TranNo read before clearing must
    // not be used afterwards.
    EXPECT_NE(entryOf(11), opening);
    // Counted over the whole book: the 1,000.00 debit went with the old opening entry, and the two
    // lines left belong to the new closing entry.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")), 2);
}

} // namespace

// A year's dates saved over are the ones shown: another copy's change of them stops the save,
// which writes nothing, shows the book's date where none was typed and keeps the one typed; the
// next press writes what is shown.
TEST_F(FinancialYearsTest, ASaveOverDatesChangedElsewhereWritesNothingAndTheNextPressWritesWhatIsShown)
{
    struct Case {
        bool typedStart;
        QString shown; // the dates shown after the first press
        QString book;  // the year in the book after the second press
    };
    const Case cases[] = {
        {false, "2026-07-01 2027-06-29", "2026-07-01 2027-06-29"},
        {true, "2026-08-01 2027-06-29", "2026-08-01 2027-06-29"},
    };
    const QString year = QStringLiteral("SELECT FinancialYearStart || ' ' || FinancialYearEnd FROM FinancialYear WHERE FYID = 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedStart ? "start typed" : "nothing typed");
        // The previous case leaves its own dates in the book, so each case starts again from the
        // same year.
        db.conn().execute(QStringLiteral("UPDATE FinancialYear SET FinancialYearStart = '2026-07-01', "
                                         "FinancialYearEnd = '2027-06-30' WHERE FYID = 1"));
        auto f = open();
        if (c.typedStart)
            f->FYDate[0]->setDate(QDate(2026, 8, 1));
        // Changed after the window has read 2027-06-30, which is what makes the dates it holds out
        // of date.
        db.conn().execute(QStringLiteral("UPDATE FinancialYear SET FinancialYearEnd = '2027-06-29' WHERE FYID = 1"));
        svc.clearRecords();
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        ASSERT_TRUE(f->Timer1.fireNow());
        // The expected dates are formatted with the field's own locale and display format, so the
        // text matches under any regional setting.
        EXPECT_EQ(svc.lastMessage().text, "Not saved: changed elsewhere meanwhile: Ending Date "
                                          + f->FYDate[1]->locale().toString(QDate(2027, 6, 30), f->FYDate[1]->displayFormat())
                                          + " now reads "
                                          + f->FYDate[1]->locale().toString(QDate(2027, 6, 29), f->FYDate[1]->displayFormat())
                                          + ". Check it and save again.");
        // With the start typed as 2026-08-01 the book still has 2026-07-01: one conflicting date
        // holds back the other as well.
        EXPECT_EQ(scalar(year).toString(), "2026-07-01 2027-06-29");
        EXPECT_EQ(f->FYDate[0]->date().toString(Qt::ISODate) + u' ' + f->FYDate[1]->date().toString(Qt::ISODate), c.shown);
        EXPECT_TRUE(f->SaveBttn->isEnabled());
        svc.clearRecords();
        // The window now compares against the end date it has just shown, 2027-06-29, so this
        // press finds no difference and writes, including the typed start in the second case.
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        ASSERT_TRUE(f->Timer1.fireNow());
        EXPECT_TRUE(svc.messages().isEmpty());
        EXPECT_EQ(scalar(year).toString(), c.book);
    }
}
