// The opening balances windows write over nothing another copy saved since they showed the
// lines: a save that meets a change made elsewhere writes nothing, says which lines changed,
// shows the lines not typed in as the book holds them now (changed, removed, added), keeps the
// lines typed in, and the next press writes what is shown. The other copy is a second
// connection on the same book file.

#include "YearsWindowFixture.h"

#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/LineArithmetic.h"
#include "years/AccountOpening.h"
#include "years/OpeningBalancesAcc.h"
#include "years/OpeningBalancesInv.h"
#include "years/OpeningStock.h"

#include <QPushButton>

using text::Money;
using yearstest::YearsWindowTest;

namespace {

// Runs the accounts and inventory opening windows through tables of cases, each pairing a change
// made elsewhere with something typed here. A case stores its starting lines, opens the window so
// that it loads them, types into a cell, changes the book behind the window through db.conn(),
// then presses Save. The readers accBook and invBook give the book as strings, and accShown and
// invShown give the grid in the same format, so the two can be compared directly. The order
// matters: the window must load before the other change, or there is no conflict to meet. Separate
// tests cover Delete and coming back to a window.
enum class Elsewhere { Nothing, Changed, Removed, Added };
enum class Typed { Nothing, SameLine, OtherLine };

// One row of a case table. When words is empty the first press must save, no second press is made,
// and book is then what that first press wrote. In the accounts table "%1" stands for the City
// Stores code, which is known only once SetUp has run.
struct Case {
    Elsewhere elsewhere;
    Typed typed;
    QString words;       // the first press's message; empty: saved at once
    QStringList shown;   // the lines shown after the first press
    QStringList book;    // the book after the second press
};

// Both windows give this same message, so the inventory test uses it too. The %1 takes the
// description of the changed lines.
const char* const AccStop = "Not saved: changed elsewhere meanwhile: %1. Check it and save again.";

class OpeningGuardTest : public YearsWindowTest {
protected:
    // The items go in before the base SetUp and the City Stores account after it. AccTimer is then
    // armed and fired by hand, so no test has to wait for it.
    void SetUp() override
    {
        addItems(); // A1, SV
        fixtures::Item b;
        b.code = QStringLiteral("B2");
        b.name = QStringLiteral("Biscuits");
        db.addItem(b);
        fixtures::Item c;
        c.code = QStringLiteral("C3");
        c.name = QStringLiteral("Candles");
        db.addItem(c);
        YearsWindowTest::SetUp();
        opening = entryOf(11);
        store = db.addAccount(12001, QStringLiteral("City Stores"));
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
    }

    // Reads the book afresh on every call. An amount that is absent reads "-", which keeps it
    // apart from a stored zero: a debit of 5,000 reads "10001001 Dr 5000.00 Cr -".
    QStringList accBook()
    {
        QStringList out;
        for (const years::AccountOpeningLine& l : years::readAccountOpening(db.conn(), opening))
            out << QStringLiteral("%1 Dr %2 Cr %3")
                       .arg(l.accCode)
                       .arg(l.debit ? l.debit->toPlainString() : QStringLiteral("-"),
                            l.credit ? l.credit->toPlainString() : QStringLiteral("-"));
        return out;
    }
    // The lines as the grid shows them.
    static QStringList accShown(years::OpeningBalancesAcc* f)
    {
        const auto* m = f->Lines->Lines;
        // Takes the display text, so the amounts are compared as the user sees them. An empty cell
        // becomes "-" to match accBook.
        const auto cell = [m](int row, int column) {
            const QString t = m->data(m->index(row, column), Qt::DisplayRole).toString();
            return t.isEmpty() ? QStringLiteral("-") : t;
        };
        QStringList out;
        // Blank grid rows are skipped, as the book has no counterpart for them.
        for (int row = 0; row < m->rowCount(); ++row)
            if (!m->line(row).isBlank())
                out << QStringLiteral("%1 Dr %2 Cr %3")
                           .arg(m->line(row).code, cell(row, vouchers::AccAmountCol), cell(row, vouchers::AccCreditCol));
        return out;
    }
    // Reads only location 1, and only the item code and cartons. The order by Serial, then FlowId,
    // is fixed so that lists can be compared line by line.
    QStringList invBook()
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT ItemCode, Crtn FROM StockFlow WHERE TranNo = ? AND "
                                                        "LocationID = 1 ORDER BY Serial, FlowId"),
                                         {opening})
                                 .rows)
            out << r[0].toString() + u' ' + r[1].toString();
        return out;
    }
    // Gives "A1 10" for ten cartons of A1, the same form as invBook, with blank rows left out.
    static QStringList invShown(years::OpeningBalancesInv* f)
    {
        QStringList out;
        for (const vouchers::EntryLine& l : f->Lines->lines())
            if (!l.isBlank())
                out << l.cell[vouchers::ItemCodeCol] + u' ' + l.cell[vouchers::CrtnCol];
        return out;
    }

    // Presses Save and returns the message it gave ("" for none).
    QString press(QPushButton* save)
    {
        // Counted before the click, so a message left from an earlier press is not taken for this
        // one's. If a press gives several messages, the last is returned.
        const qsizetype before = svc.messages().size();
        QTest::mouseClick(save, Qt::LeftButton);
        return svc.messages().size() > before ? svc.messages().last().text : QString();
    }

    // The TranNo of the opening entry that the lines belong to, and below it the account code of
    // City Stores. Both are set in SetUp.
    qint64 opening = 0;
    qint64 store = 0;
};

TEST_F(OpeningGuardTest, AccountsOpeningBalancesSaveOverNothingSavedElsewhereSinceShown)
{
    // The book holds Cash in Hand 5,000.00 Dr and Accumulated Profit & Loss 5,000.00 Cr; the other
    // copy changes Cash in Hand to 207,000.00, removes it, or adds City Stores 700.00 Dr. This copy
    // types 5,500.00 over Cash in Hand's debit, over the other line's credit, or nothing.
    const QString cash = QStringLiteral("10001001 Cash in Hand");
    // Keeps its "%1" until the check on the message fills in the store's code.
    const QString added = QStringLiteral("%1 City Stores added elsewhere");
    // A message compares what the window loaded with what the book holds now, never with what was
    // typed: with 5500 typed over 5000, it still says 5000.00 now reads 207000.00. Where Cash in
    // Hand was removed elsewhere but typed in here, the second press adds it again, so it stands
    // first in shown but last in book.
    const std::vector<Case> cases = {
        {Elsewhere::Nothing, Typed::Nothing, {}, {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5000.00"},
         {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5000.00"}},
        {Elsewhere::Nothing, Typed::SameLine, {}, {"10001001 Dr 5500.00 Cr -", "32001001 Dr - Cr 5000.00"},
         {"10001001 Dr 5500.00 Cr -", "32001001 Dr - Cr 5000.00"}},
        {Elsewhere::Changed, Typed::Nothing, cash + ": Debit 5000.00 now reads 207000.00",
         {"10001001 Dr 207000.00 Cr -", "32001001 Dr - Cr 5000.00"}, {"10001001 Dr 207000.00 Cr -", "32001001 Dr - Cr 5000.00"}},
        {Elsewhere::Changed, Typed::SameLine, cash + ": Debit 5000.00 now reads 207000.00",
         {"10001001 Dr 5500.00 Cr -", "32001001 Dr - Cr 5000.00"}, {"10001001 Dr 5500.00 Cr -", "32001001 Dr - Cr 5000.00"}},
        {Elsewhere::Changed, Typed::OtherLine, cash + ": Debit 5000.00 now reads 207000.00",
         {"10001001 Dr 207000.00 Cr -", "32001001 Dr - Cr 5500.00"}, {"10001001 Dr 207000.00 Cr -", "32001001 Dr - Cr 5500.00"}},
        {Elsewhere::Removed, Typed::Nothing, cash + " removed elsewhere", {"32001001 Dr - Cr 5000.00"},
         {"32001001 Dr - Cr 5000.00"}},
        {Elsewhere::Removed, Typed::SameLine, cash + " removed elsewhere",
         {"10001001 Dr 5500.00 Cr -", "32001001 Dr - Cr 5000.00"}, {"32001001 Dr - Cr 5000.00", "10001001 Dr 5500.00 Cr -"}},
        {Elsewhere::Removed, Typed::OtherLine, cash + " removed elsewhere", {"32001001 Dr - Cr 5500.00"},
         {"32001001 Dr - Cr 5500.00"}},
        {Elsewhere::Added, Typed::Nothing, added,
         {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5000.00", "%1 Dr 700.00 Cr -"},
         {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5000.00", "%1 Dr 700.00 Cr -"}},
        {Elsewhere::Added, Typed::OtherLine, added,
         {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5500.00", "%1 Dr 700.00 Cr -"},
         {"10001001 Dr 5000.00 Cr -", "32001001 Dr - Cr 5500.00", "%1 Dr 700.00 Cr -"}},
    };
    // Works on its own copy of the list, and fills only the strings that hold a "%1", since the
    // others have no place for an argument.
    const auto withStore = [&](QStringList lines) {
        for (QString& l : lines)
            if (l.contains(QStringLiteral("%1")))
                l = l.arg(store);
        return lines;
    };
    // All cases share one book and one main window, so each must leave no lines and no open window
    // behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("elsewhere %1, typed %2").arg(int(c.elsewhere)).arg(int(c.typed)).toStdString());
        // Stored before the window opens, so these are the lines it takes as shown. Cash in Hand
        // comes to stand in row 0 and the other line in row 1, which the typing below relies on.
        years::saveAccountOpening(db.conn(), opening,
                                  {{0, 10001001, QStringLiteral("Cash in Hand"), {}, Money::units(5000), {}},
                                   {0, 32001001, QStringLiteral("Accumulated Profit & Loss"), {}, {}, Money::units(5000)}});
        auto* f = qobject_cast<years::OpeningBalancesAcc*>(parent->openWindow(QStringLiteral("OpeningBalancesAcc")));
        ASSERT_TRUE(f);
        parent->show();
        QApplication::processEvents();
        if (c.typed == Typed::SameLine) {
            ASSERT_TRUE(yearstest::typeCell(f->Grid, f->Lines->Lines, 0, vouchers::AccAmountCol, QStringLiteral("5500")));
        }
        // Typed in the credit column, since this line holds a credit: 5000.00 becomes 5500.00 on
        // the same side.
        if (c.typed == Typed::OtherLine) {
            ASSERT_TRUE(yearstest::typeCell(f->Grid, f->Lines->Lines, 1, vouchers::AccCreditCol, QStringLiteral("5500")));
        }

        // The other copy saves meanwhile.
        std::vector<years::AccountOpeningLine> other = years::readAccountOpening(db.conn(), opening);
        // The change starts from lines just read from the book, so the line left alone is saved
        // back as it was.
        if (c.elsewhere == Elsewhere::Changed)
            other[0].debit = Money::units(207000);
        if (c.elsewhere == Elsewhere::Removed)
            other.erase(other.begin());
        if (c.elsewhere == Elsewhere::Added)
            other.push_back({0, store, QStringLiteral("City Stores"), {}, Money::units(700), {}});
        // Kept only to prove, further down, that the other save really altered the book.
        const QStringList before = accBook();
        years::saveAccountOpening(db.conn(), opening, other);
        const QStringList elsewhere = accBook();

        const QString said = press(f->SaveBttn);
        // The store's code goes into the words first, and the finished words then go into AccStop.
        EXPECT_EQ(said, c.words.isEmpty() ? QString() : QString::fromLatin1(AccStop).arg(c.words.contains(u'%') ? c.words.arg(store) : c.words));
        // After a stopped save the typed cells must still be there, while untyped lines already
        // show the book's new state.
        EXPECT_EQ(accShown(f), withStore(c.shown));
        if (!c.words.isEmpty()) {
            // Nothing written: the book holds the other copy's lines alone.
            EXPECT_EQ(accBook(), elsewhere);
            // Without this, a change elsewhere that did nothing would let the check above pass for
            // no reason.
            EXPECT_NE(accBook(), before);
            // The second press gives no message because the lines shown after the first press now
            // count as seen.
            EXPECT_EQ(press(f->SaveBttn), QString());
        }
        EXPECT_EQ(accBook(), withStore(c.book));
        // Saved, the window shows the book's lines.
        EXPECT_EQ(accShown(f), accBook());
        // Closed so that the next case opens a window that loads its own starting lines.
        ASSERT_TRUE(parent->windows().close(QStringLiteral("OpeningBalancesAcc")));
        years::deleteAccountOpening(db.conn(), opening);
    }
}

TEST_F(OpeningGuardTest, InventoryOpeningBalancesSaveOverNothingSavedElsewhereSinceShown)
{
    // The main store holds A1 10 cartons and B2 5; the other copy changes A1 to 12, removes it,
    // or adds C3 3. This copy types 11 over A1's cartons, 6 over B2's, or nothing.
    const QString a1 = QStringLiteral("A1 Apple juice");
    // Unlike in the accounts window, an A1 removed elsewhere but typed in here comes back in its
    // first place: both shown and book read A1 11, then B2 5.
    const std::vector<Case> cases = {
        {Elsewhere::Nothing, Typed::OtherLine, {}, {"A1 10", "B2 6"}, {"A1 10", "B2 6"}},
        {Elsewhere::Changed, Typed::Nothing, a1 + ": Qty (Crtns) 10 now reads 12", {"A1 12", "B2 5"}, {"A1 12", "B2 5"}},
        {Elsewhere::Changed, Typed::SameLine, a1 + ": Qty (Crtns) 10 now reads 12", {"A1 11", "B2 5"}, {"A1 11", "B2 5"}},
        {Elsewhere::Removed, Typed::OtherLine, a1 + " removed elsewhere", {"B2 6"}, {"B2 6"}},
        {Elsewhere::Removed, Typed::SameLine, a1 + " removed elsewhere", {"A1 11", "B2 5"}, {"A1 11", "B2 5"}},
        {Elsewhere::Added, Typed::Nothing, QStringLiteral("C3 Candles added elsewhere"), {"A1 10", "B2 5", "C3 3"},
         {"A1 10", "B2 5", "C3 3"}},
        {Elsewhere::Added, Typed::SameLine, QStringLiteral("C3 Candles added elsewhere"), {"A1 11", "B2 5", "C3 3"},
         {"A1 11", "B2 5", "C3 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("elsewhere %1, typed %2").arg(int(c.elsewhere)).arg(int(c.typed)).toStdString());
        // Added straight to the book, and again for each case, which is why the case ends by
        // deleting the stock.
        db.addStockIn(opening, QStringLiteral("A1"), 10, Money::units(50));
        db.addStockIn(opening, QStringLiteral("B2"), 5, Money::units(9));
        auto* f = qobject_cast<years::OpeningBalancesInv*>(parent->openWindow(QStringLiteral("OpeningBalancesInv")));
        ASSERT_TRUE(f);
        parent->show();
        QApplication::processEvents();
        // Makes sure that row 0 is A1 and row 1 is B2 before cells are typed by row number.
        ASSERT_EQ(invShown(f), (QStringList{"A1 10", "B2 5"}));
        if (c.typed == Typed::SameLine) {
            ASSERT_TRUE(yearstest::typeCell(f->Grid, f->Lines, 0, vouchers::CrtnCol, QStringLiteral("11")));
        }
        if (c.typed == Typed::OtherLine) {
            ASSERT_TRUE(yearstest::typeCell(f->Grid, f->Lines, 1, vouchers::CrtnCol, QStringLiteral("6")));
        }

        // Both quantity columns are set together, so the row agrees with itself. The message names
        // only the cartons.
        if (c.elsewhere == Elsewhere::Changed)
            db.conn().execute(QStringLiteral("UPDATE StockFlow SET Crtn = 12, StockIn = 12 WHERE TranNo = ? AND ItemCode = 'A1'"),
                              {opening});
        if (c.elsewhere == Elsewhere::Removed)
            db.conn().execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ? AND ItemCode = 'A1'"), {opening});
        if (c.elsewhere == Elsewhere::Added)
            db.addStockIn(opening, QStringLiteral("C3"), 3, Money::units(4));
        // Taken after the other change, so comparing with it after the first press shows that the
        // press wrote nothing.
        const QStringList elsewhere = invBook();

        const QString said = press(f->SaveBttn);
        EXPECT_EQ(said, c.words.isEmpty() ? QString() : QString::fromLatin1(AccStop).arg(c.words));
        EXPECT_EQ(invShown(f), c.shown);
        if (!c.words.isEmpty()) {
            EXPECT_EQ(invBook(), elsewhere);
            // The same press again, now over lines that have been shown, must save without a
            // message.
            EXPECT_EQ(press(f->SaveBttn), QString());
        }
        EXPECT_EQ(invBook(), c.book);
        EXPECT_EQ(invShown(f), invBook());
        ASSERT_TRUE(parent->windows().close(QStringLiteral("OpeningBalancesInv")));
        // Without this the next case would add A1 and B2 a second time.
        years::deleteOpeningStock(db.conn(), opening, 1);
    }
}

// Delete removes only the lines shown: lines another copy saved meanwhile stop it, and are shown.
TEST_F(OpeningGuardTest, ADeleteOfOpeningLinesMeetsLinesSavedElsewhere)
{
    // Opened before the line below is saved, so the window does not show that line when Delete is
    // pressed.
    auto* f = qobject_cast<years::OpeningBalancesAcc*>(parent->openWindow(QStringLiteral("OpeningBalancesAcc")));
    ASSERT_TRUE(f);
    parent->show();
    QApplication::processEvents();
    years::saveAccountOpening(db.conn(), opening, {{0, 10001001, QStringLiteral("Cash in Hand"), {}, Money::units(5000), {}}});
    // Queued before the click, because the question is asked and answered while the click is being
    // handled. Each press uses up one answer, so the second press queues its own.
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, "Not deleted: changed elsewhere meanwhile: 10001001 Cash in Hand added elsewhere. "
                                      "Check it and delete again.");
    // The line is still in the book although the question was answered with Yes, and the grid now
    // shows it.
    EXPECT_EQ(accBook(), QStringList{"10001001 Dr 5000.00 Cr -"});
    EXPECT_EQ(accShown(f), QStringList{"10001001 Dr 5000.00 Cr -"});
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    // This time the line had been shown, so the delete goes through and empties both the book and
    // the grid.
    EXPECT_EQ(accBook(), QStringList());
    EXPECT_EQ(accShown(f), QStringList());
}

} // namespace

namespace {

// Back in the window with nothing typed, lines another copy saved meanwhile are shown at once.
TEST_F(OpeningGuardTest, BackInTheWindowUntypedLinesFollowTheBook)
{
    auto* f = qobject_cast<years::OpeningBalancesAcc*>(parent->openWindow(QStringLiteral("OpeningBalancesAcc")));
    ASSERT_TRUE(f);
    parent->show();
    QApplication::processEvents();
    // Opening the other window takes the user out of the accounts window, which stays open behind
    // it.
    parent->openWindow(QStringLiteral("OpeningBalancesInv"));
    QApplication::processEvents();
    years::saveAccountOpening(db.conn(), opening, {{0, 10001001, QStringLiteral("Cash in Hand"), {}, Money::units(5000), {}}});
    // Brings back the window that is already open: f, taken from the first call, is the one
    // checked below.
    parent->openWindow(QStringLiteral("OpeningBalancesAcc"));
    QApplication::processEvents();
    EXPECT_EQ(accShown(f), QStringList{"10001001 Dr 5000.00 Cr -"});
    // The total must follow the reloaded lines too, not only the grid.
    EXPECT_EQ(f->DTot->text(), "5000.00");
    // Lines taken over from the book must not count as typed, or the window would treat them as
    // the user's unsaved entries.
    EXPECT_FALSE(f->entriesChanged());
}

} // namespace
