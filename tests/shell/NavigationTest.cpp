// The welcome dashboard as a user sees it: the figures after a refresh, the date buttons,
// the refresh timer, the shortcuts with their rights, the help topics and the notes.

#include "fixtures/LogCapture.h"
#include "fixtures/NoSharedMemory.h"
#include "fixtures/Patience.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/ReadAside.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/ShellWindows.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using text::Money;

constexpr qint64 Cash = 10001001;
constexpr qint64 Sales = 40001001;
constexpr qint64 SaleReturns = 40001002;
constexpr qint64 Purchases = 50001002;
constexpr qint64 Capital = 32001001;
const QDate Today{2026, 12, 12}; // the fixture's today
const QDate Day{2026, 12, 10};

// A stand-in for a window that a later part of the program supplies.
QWidget* standIn(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bank = db.addAccount(db.addSubType(110, QStringLiteral("Banks")), QStringLiteral("City Bank"));
        customer = db.addAccount(12001, QStringLiteral("Alpha Traders"));
        supplier = db.addAccount(21001, QStringLiteral("Beta Mills"));

        const qint64 journal = db.addDocument(12, 1, Day.addDays(-10));
        db.addDebit(journal, Cash, Money::units(50000));
        db.addDebit(journal, bank, Money::units(120000));
        db.addDebit(journal, customer, Money::units(30000));
        db.addCredit(journal, supplier, Money::units(80000));
        db.addCredit(journal, Capital, Money::units(120000));

        post(32, Money::cents(2500060), customer, Sales);
        post(35, Money::cents(200040), SaleReturns, customer);
        post(41, Money::units(10000), bank, customer);
        post(22, Money::units(40000), Purchases, supplier);
        post(42, Money::units(15000), supplier, bank);
        post(62, Money::cents(123450), Purchases, Cash);
        // A cancelled sale and another year's sale on the same day never count.
        db.setCancelled(post(32, Money::units(99999), customer, Sales), true);
        fixtures::Document other;
        other.tranType = 32;
        other.docNo = 900;
        other.date = Day;
        other.amount = Money::units(77777);
        other.fyid = 2;
        const qint64 o = db.addDocument(other);
        db.addDebit(o, Cash, Money::units(77777));
        db.addCredit(o, Sales, Money::units(77777));

        // One item at its reorder level, one above it.
        db.addItem(QStringLiteral("LOW"), QStringLiteral("Low Item"), 12, Money::units(100), Money::units(120));
        db.addItem(QStringLiteral("HIGH"), QStringLiteral("High Item"), 12, Money::units(100), Money::units(120));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ReorderLevel = 5 WHERE ItemCode IN ('LOW', 'HIGH')"));
        const qint64 bill = db.addDocument(22, 50, Day);
        db.addStockIn(bill, QStringLiteral("LOW"), 5, Money::units(100));
        db.addStockIn(bill, QStringLiteral("HIGH"), 6, Money::units(100));
    }

    qint64 post(int kind, Money amount, qint64 debit, qint64 credit)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++docNo;
        d.date = Day;
        d.amount = amount;
        const qint64 t = db.addDocument(d);
        db.addDebit(t, debit, amount);
        db.addCredit(t, credit, amount);
        return t;
    }

    // The main window as the login leaves it for `userId`, every shell window registered,
    // with `extra` windows of later parts standing in; the dashboard is loaded with it.
    shell::Navigation* login(int userId, const QStringList& extra = {})
    {
        parent = std::make_unique<shell::Parent>(db.path());
        shell::registerShellWindows(*parent);
        for (const QString& name : extra)
            parent->registerChild(name, [name] { return standIn(name); });
        static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), userId, 1);
        parent->MDIForm_Load();
        parent->show();
        auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
        EXPECT_NE(nav, nullptr);
        return nav;
    }

    static QStringList figures(const shell::Navigation& n)
    {
        QStringList out;
        for (const QLabel* l : {n.SLbl, n.C1Lbl, n.C2Lbl, n.C3Lbl, n.C4Lbl, n.D1Lbl, n.D2Lbl, n.D3Lbl,
                                n.D4Lbl, n.V1Lbl, n.V2Lbl, n.V3Lbl, n.V4Lbl, n.BelowLbl})
            out << l->text();
        return out;
    }

    // A line numbered past the mark of a large book, whose figures are summed aside (an empty
    // line changes no figure).
    void makeLarge()
    {
        const qint64 journal =
            db.conn().scalar(QStringLiteral("SELECT MIN(TranNo) FROM Transactions WHERE TranType = 12")).toLongLong();
        db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (Serial, TranNo, AccCode, Debit) VALUES (500000, ?, ?, 0)"),
                          {journal, Cash});
    }

    QString storedNote(int userId)
    {
        return db.conn().scalar(QStringLiteral("SELECT Notes FROM Users WHERE UserID = ?"), {userId}).toString();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 bank = 0;
    qint64 customer = 0;
    qint64 supplier = 0;
    qint64 docNo = 0;
};

TEST_F(NavigationTest, LoadShowsTheUserCompanyAndTodayAndLeavesTheFiguresToTheTimer)
{
    db.conn().execute(QStringLiteral("UPDATE businessinfo SET name = 'Voridi Traders'"));
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->windowTitle(), QStringLiteral("Welcome Administrator"));
    EXPECT_EQ(nav->CoTxt->text(), QStringLiteral("Voridi Traders"));
    EXPECT_FALSE(nav->CoTxt->isEnabled());
    EXPECT_EQ(nav->DtLbl->text(), QStringLiteral("December 12, 2026"));
    EXPECT_EQ(nav->PositionDt->date(), Today);
    EXPECT_EQ(nav->PositionDt->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(nav->PositionDt->maximumDate(), QDate(2030, 12, 31));
    EXPECT_EQ(nav->PrevBttn->text(), QStringLiteral("<<"));
    EXPECT_EQ(nav->NextBttn->text(), QStringLiteral(">>"));
    EXPECT_EQ(nav->ReorderBttn->text(), QStringLiteral("Click Here to View"));
    EXPECT_EQ(parent->dashboard()->pos(), QPoint(0, 0));
    EXPECT_TRUE(parent->dashboard()->isVisible());

    // Nothing is computed at load; the timer brings the first refresh.
    EXPECT_EQ(nav->TodayTimer.interval(), 2000);
    EXPECT_TRUE(nav->TodayTimer.isArmed());
    EXPECT_EQ(figures(*nav), (QStringList{"NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL",
                                          "NIL", "NIL", "NIL", "0"}));
    EXPECT_FALSE(parent->InvListRst.isOpen());

    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_FALSE(nav->TodayTimer.isArmed());
    // Today (the 12th) has no documents: balances carried, no movement.
    EXPECT_EQ(figures(*nav), (QStringList{"NIL", "Rs. 163,766", "NIL", "NIL", "Rs. 163,766", "Rs. 43,000", "NIL",
                                          "NIL", "Rs. 43,000", "Rs. 105,000", "NIL", "NIL", "Rs. 105,000",
                                          "1 Items"}));
    // The refresh reloads the shared item list: the delivered service and the two items.
    ASSERT_TRUE(parent->InvListRst.isOpen());
    EXPECT_EQ(parent->InvListRst.count(), 3);
}

TEST_F(NavigationTest, ALargeBooksFiguresAreSummedAsideAndEqualThoseReadAtOnce)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    // What the window's own connection gives for each date, final when the refresh returns.
    const QDate dates[] = {Day, Day.addDays(-1), Today, QDate(2025, 12, 10)};
    std::vector<QStringList> atOnce;
    for (const QDate& d : dates) {
        nav->PositionDt->setDate(d);
        EXPECT_FALSE(nav->figuresPending());
        atOnce.push_back(figures(*nav));
    }
    makeLarge();
    for (size_t i = 0; i < std::size(dates); ++i) {
        const QStringList before = figures(*nav);
        ASSERT_NE(before, atOnce[i]);
        nav->PositionDt->setDate(dates[i]);
        // The refresh returned at once, the figures still to come; the item list is current.
        EXPECT_TRUE(nav->figuresPending());
        EXPECT_EQ(figures(*nav), before);
        EXPECT_TRUE(parent->InvListRst.isOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->figuresPending(); }, fixtures::PatienceMs));
        EXPECT_EQ(figures(*nav), atOnce[i]) << dates[i].toString(Qt::ISODate).toStdString();
    }

    // Refreshes asked for while one is summing: the last one's figures are shown.
    nav->PositionDt->setDate(dates[0]);
    nav->PositionDt->setDate(dates[2]);
    nav->PositionDt->setDate(dates[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->figuresPending(); }, fixtures::PatienceMs));
    EXPECT_EQ(figures(*nav), atOnce[1]);
    EXPECT_EQ(nav->dashboardDate(), dates[1]);
    EXPECT_TRUE(svc.messages().isEmpty());
}

// A large book without the WAL (a book on a network share), where a read aside would keep every
// save of the book waiting: its figures are read at once, as a small book's, and nothing reads
// aside.
class NavigationWithoutWalTest : public NavigationTest {
protected:
    void SetUp() override
    {
        fixtures::NoSharedMemory::reopen(db.conn());
        NavigationTest::SetUp();
    }
    fixtures::NoSharedMemory noSharedMemory;
};

TEST_F(NavigationWithoutWalTest, ALargeBooksFiguresAreReadAtOnceAndNoneAside)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    ASSERT_FALSE(parent->KLVXconn.walGranted());
    nav->PositionDt->setDate(Day);
    const QStringList atOnce = figures(*nav);
    nav->PositionDt->setDate(Today);
    ASSERT_NE(figures(*nav), atOnce);
    makeLarge();
    nav->PositionDt->setDate(Day);
    EXPECT_FALSE(nav->figuresPending());
    EXPECT_EQ(db::ReadAsideRun::running(), 0);
    EXPECT_EQ(figures(*nav), atOnce);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, FiguresSummedAsideReadWhatIsSavedAndNeverTheWindowsConnection)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    const QStringList saved = figures(*nav);
    makeLarge();
    // The window's connection is half-way through a save that drops the day's sale return
    // and holds the write lock: what is read aside is the saved book, and it waits for nothing.
    db::Transaction writing(parent->KLVXconn);
    parent->KLVXconn.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranType = 35"));
    nav->PrevBttn_Click();
    nav->NextBttn_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->figuresPending(); }, fixtures::PatienceMs));
    EXPECT_EQ(figures(*nav), saved);
    EXPECT_EQ(saved[0], QStringLiteral("Rs. 23,000"));
    EXPECT_TRUE(parent->KLVXconn.inTransaction());
    writing.rollback();
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, FiguresThatCannotBeReadAsideShowUnavailableAndTheFirstFailureSaysWhy)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    makeLarge();
    db.keptTotalsDamagedOnPurpose();
    db.conn().execute(QStringLiteral("DROP TABLE ItemTotals"));
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->figuresPending(); }, fixtures::PatienceMs));
    EXPECT_EQ(figures(*nav), QStringList(14, QStringLiteral("Unavailable")));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The figures of the day could not be read.\n\nReason: no such table: ItemTotals"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Daily Report"));
    nav->PositionDt->setDate(Day);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->figuresPending(); }, fixtures::PatienceMs));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Unavailable"));
    EXPECT_EQ(svc.messages().size(), 1);
}

TEST_F(NavigationTest, TheProgramClosesWhileFiguresAreSummedAside)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    makeLarge();
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_TRUE(nav->figuresPending());
    parent.reset();
    QCoreApplication::processEvents(); // what the sum found has no window to go to
    EXPECT_TRUE(svc.messages().isEmpty());
}

// A sum aside that would never end on its own (the day's documents made an endless view) is
// stopped when the window closes: closing returns, and the sum says it was stopped, not that
// it failed or finished.
TEST_F(NavigationTest, ClosingStopsASumAlreadyRunningAside)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    makeLarge(); // summed aside, as a large book's figures are
    db.conn().execute(QStringLiteral("ALTER TABLE Transactions RENAME TO TransactionsKept"));
    // Computed from the row, so that no condition on them is known false before reading.
    db.conn().execute(QStringLiteral(
        "CREATE VIEW Transactions AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
        "SELECT -i AS TranNo, -i AS TranType, -i AS tramount, substr('2000-01-01', i - i) AS TranDate, -i AS Cancel, "
        "-i AS fyid FROM n"));
    const auto restore = qScopeGuard([this] {
        db.conn().execute(QStringLiteral("DROP VIEW Transactions"));
        db.conn().execute(QStringLiteral("ALTER TABLE TransactionsKept RENAME TO Transactions"));
    });
    fixtures::LogCapture log;
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    ASSERT_TRUE(nav->figuresPending());
    // Well under way: still summing after a while, as it always would be.
    QTest::qWait(300);
    ASSERT_TRUE(nav->figuresPending());
    parent.reset();
    EXPECT_EQ(log.all("tarvo.shell"),
              QStringList{QStringLiteral("The figures summed aside were stopped as the dashboard closed.")});
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, FiguresThatCannotBeReadShowUnavailableAndTheFirstFailureSaysWhy)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    // The stock totals are gone, as a damaged table would leave them.
    db.keptTotalsDamagedOnPurpose();
    db.conn().execute(QStringLiteral("DROP TABLE ItemTotals"));
    fixtures::LogCapture log;
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_EQ(figures(*nav), QStringList(14, QStringLiteral("Unavailable")));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The figures of the day could not be read.\n\nReason: no such table: ItemTotals"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Daily Report"));
    // Later refreshes fail the same way without saying it again; each failure is logged.
    nav->PositionDt->setDate(Day);
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Unavailable"));
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(log.warnings("tarvo.shell"),
              QStringList(2, QStringLiteral("The figures of the day could not be read. Reason: no such table: ItemTotals")));
}

// An item list the book cannot give takes no figure with it; the form that needs the list says
// why (itemList), and the list opens again once the book gives it.
TEST_F(NavigationTest, AnItemListThatCannotBeOpenedLeavesTheFiguresShown)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    const QStringList shown = figures(*nav);
    ASSERT_NE(shown, QStringList(14, QStringLiteral("Unavailable")));
    db.conn().execute(QStringLiteral("ALTER TABLE Brands RENAME TO BrandsGone"));
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_EQ(figures(*nav), shown);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    QString why;
    EXPECT_EQ(parent->itemList(&why), nullptr);
    EXPECT_EQ(why, QStringLiteral("The item list could not be opened, so no item can be chosen. "
                                  "Reason: no such table: Brands"));
    db.conn().execute(QStringLiteral("ALTER TABLE BrandsGone RENAME TO Brands"));
    EXPECT_NE(parent->itemList(&why), nullptr);
}

TEST_F(NavigationTest, FiguresOfAChosenDateAndTheDateButtons)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    EXPECT_EQ(nav->dashboardDate(), Day);
    // Sales net of returns; receipts and payments; suppliers turned round.
    EXPECT_EQ(figures(*nav),
              (QStringList{"Rs. 23,000", "Rs. 170,000", "Rs. 10,000", "Rs. (16,235)", "Rs. 163,766",
                           "Rs. 30,000", "Rs. 25,001", "Rs. (12,000)", "Rs. 43,000", "Rs. 80,000",
                           "Rs. 40,000", "Rs. (15,000)", "Rs. 105,000", "1 Items"}));

    nav->PrevBttn_Click(); // the 9th: only the balances brought in
    EXPECT_EQ(nav->PositionDt->date(), Day.addDays(-1));
    EXPECT_EQ(nav->dashboardDate(), Day.addDays(-1));
    EXPECT_EQ(figures(*nav),
              (QStringList{"NIL", "Rs. 170,000", "NIL", "NIL", "Rs. 170,000", "Rs. 30,000", "NIL", "NIL",
                           "Rs. 30,000", "Rs. 80,000", "NIL", "NIL", "Rs. 80,000", "1 Items"}));
    QTest::mouseClick(nav->NextBttn, Qt::LeftButton);
    QTest::mouseClick(nav->NextBttn, Qt::LeftButton); // the 11th opens where the 10th closed
    EXPECT_EQ(nav->dashboardDate(), Day.addDays(1));
    EXPECT_EQ(nav->C1Lbl->text(), QStringLiteral("Rs. 163,766"));
    EXPECT_EQ(nav->D1Lbl->text(), QStringLiteral("Rs. 43,000"));
    EXPECT_EQ(nav->V1Lbl->text(), QStringLiteral("Rs. 105,000"));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("NIL"));

    // Before every document of the year every balance is NIL.
    nav->PositionDt->setDate(QDate(2026, 7, 1));
    EXPECT_EQ(figures(*nav), (QStringList{"NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL", "NIL",
                                          "NIL", "NIL", "NIL", "1 Items"}));
    EXPECT_EQ(nav->DtLbl->text(), QStringLiteral("December 12, 2026"));
}

TEST_F(NavigationTest, ADateTypedIntoTheDateBoxShowsThatDay)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    parent->activateWindow();
    QApplication::setActiveWindow(parent.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    // Tab from the "<<" button into the date, as a user does.
    nav->PrevBttn->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(nav->PrevBttn, Qt::Key_Tab);
    ASSERT_TRUE(nav->PositionDt->hasFocus());
    QTest::keyClicks(nav->PositionDt, QStringLiteral("10-Dec-2026"));
    QTest::keyClick(nav->PositionDt, Qt::Key_Return);
    EXPECT_EQ(nav->PositionDt->date(), Day);
    EXPECT_EQ(nav->dashboardDate(), Day);
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. 23,000"));

    QTest::keyClicks(nav->PositionDt, QStringLiteral("15-Jul-2010"));
    QTest::keyClick(nav->PositionDt, Qt::Key_Tab);
    EXPECT_EQ(nav->PositionDt->date(), QDate(2010, 7, 15));
    EXPECT_EQ(nav->dashboardDate(), QDate(2010, 7, 15));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("NIL"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, SalesReturnsBeyondTheSalesShowInParentheses)
{
    fixtures::Document d;
    d.date = Day.addDays(3);
    d.tranType = 32;
    d.docNo = 70;
    d.amount = Money::units(500);
    db.addDocument(d);
    d.tranType = 35;
    d.amount = Money::cents(170075);
    db.addDocument(d);
    d.date = Day.addDays(4);
    d.amount = Money::units(300);
    db.addDocument(d);
    d.tranType = 32;
    db.addDocument(d);

    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day.addDays(3));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. (1,201)"));
    nav->NextBttn_Click(); // returns equal to the sales
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("NIL"));
}

TEST_F(NavigationTest, EndsOfTheDateRangeKeepTheDateAndItsFigures)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(QDate(2000, 1, 1));
    nav->SLbl->setText(QStringLiteral("marker"));
    nav->PrevBttn_Click();
    EXPECT_EQ(nav->PositionDt->date(), QDate(2000, 1, 1));
    EXPECT_EQ(nav->dashboardDate(), QDate(2000, 1, 1));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("marker")); // nothing recomputed, nothing changed

    nav->PositionDt->setDate(QDate(2030, 12, 31));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("NIL"));
    nav->NextBttn_Click();
    EXPECT_EQ(nav->PositionDt->date(), QDate(2030, 12, 31));
    EXPECT_EQ(nav->dashboardDate(), QDate(2030, 12, 31));
}

TEST_F(NavigationTest, ArmingTheTimerTwiceGivesOneRefreshAfterTheHandlerReturns)
{
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. 23,000"));
    ASSERT_TRUE(nav->TodayTimer.fireNow()); // the load's refresh
    QSignalSpy runs(&nav->TodayTimer, &ui::DeferredTimer::ran);

    // A sale saved by another form, which arms the refresh as it closes; so does a second one.
    post(32, Money::units(4321), customer, Sales);
    shell::armDashboardRefresh(*parent);
    shell::armDashboardRefresh(*parent);
    EXPECT_EQ(runs.count(), 0); // deferred, not run inside the arming handler
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. 23,000"));
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_FALSE(nav->TodayTimer.fireNow()); // armed twice, run once
    EXPECT_EQ(runs.count(), 1);
    EXPECT_FALSE(nav->TodayTimer.isArmed());
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. 27,321"));
    EXPECT_EQ(nav->D2Lbl->text(), QStringLiteral("Rs. 29,322"));
}

TEST_F(NavigationTest, WithheldGroupShowsNAWhileTheOthersShowFigures)
{
    for (int id = 2; id <= 5; ++id)
        db.addUser(QStringLiteral("Clerk %1").arg(id));
    db.setRightWithheld(244, 5, true);
    db.setRightWithheld(244, 4, false);
    shell::Navigation* nav = login(5);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    EXPECT_EQ(figures(*nav),
              (QStringList{"Rs. 23,000", "Rs. 170,000", "Rs. 10,000", "Rs. (16,235)", "Rs. 163,766", "N.A.",
                           "N.A.", "N.A.", "N.A.", "Rs. 80,000", "Rs. 40,000", "Rs. (15,000)", "Rs. 105,000",
                           "1 Items"}));
    EXPECT_TRUE(svc.messages().isEmpty()); // no message from the refresh

    // The administrator is never refused, whatever the rows say.
    db.conn().execute(QStringLiteral("UPDATE userrights SET operator1 = 1, operator4 = 1"));
    parent.reset();
    nav = login(1);
    ASSERT_NE(nav, nullptr);
    nav->PositionDt->setDate(Day);
    EXPECT_EQ(nav->D1Lbl->text(), QStringLiteral("Rs. 30,000"));
    EXPECT_EQ(nav->SLbl->text(), QStringLiteral("Rs. 23,000"));
}

TEST_F(NavigationTest, StockMovementSettingChangesTheReorderCount)
{
    // A challan takes 3 of HIGH's 6: counted only where challans move stock.
    const qint64 challan = db.addDocument(94, 1, Day);
    db.addStockOut(challan, QStringLiteral("HIGH"), 3, Money::units(100));
    shell::Navigation* nav = login(1);
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(parent->InvMove, appdb::CountedKinds::forSetting(22));
    nav->TodayTimer.fireNow();
    EXPECT_EQ(nav->BelowLbl->text(), QStringLiteral("1 Items"));
    parent->InvMove = appdb::CountedKinds::forSetting(23);
    nav->PrevBttn_Click();
    EXPECT_EQ(nav->BelowLbl->text(), QStringLiteral("2 Items"));
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET Status = 1 WHERE ItemCode = 'LOW'"));
    nav->PrevBttn_Click();
    EXPECT_EQ(nav->BelowLbl->text(), QStringLiteral("1 Items"));
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ReorderLevel = 2 WHERE ItemCode = 'HIGH'"));
    nav->PrevBttn_Click();
    EXPECT_EQ(nav->BelowLbl->text(), QStringLiteral("0 Items"));
}

TEST_F(NavigationTest, ShortcutsOfWindowsNotYetBuiltAreGreyedAndDoNothing)
{
    db.addUser(QStringLiteral("Clerk"));
    shell::Navigation* nav = login(2, {QStringLiteral("SaleInvoicesSimple"), QStringLiteral("AccBalances")});
    ASSERT_NE(nav, nullptr);

    const QMap<int, QString> recordNew{{0, "Purchase"},      {2, "Cash Payment"}, {5, "Delivery Challan"},
                                       {7, "Cash Receipt"},  {8, "Bank Payment"}, {9, "Bank Receipt"},
                                       {10, "Sale Invoice"}};
    const QMap<int, QString> viewRep{{0, "Purchase Report"},   {2, "Vendors' Balances"},  {3, "Sale Report"},
                                     {5, "Customers' Balances"}, {6, "Inventory Ledgers"}, {7, "Inventory Balances"},
                                     {8, "Accounts' Ledgers"},   {10, "Trial Balance"}};
    ASSERT_EQ(nav->RecordNew.keys(), recordNew.keys());
    ASSERT_EQ(nav->ViewRep.keys(), viewRep.keys());
    for (auto it = recordNew.cbegin(); it != recordNew.cend(); ++it) {
        EXPECT_EQ(nav->RecordNew.value(it.key())->text(), it.value());
        EXPECT_EQ(nav->RecordNew.value(it.key())->isEnabled(), it.key() == 10) << it.key();
    }
    for (auto it = viewRep.cbegin(); it != viewRep.cend(); ++it) {
        EXPECT_EQ(nav->ViewRep.value(it.key())->text(), it.value());
        EXPECT_EQ(nav->ViewRep.value(it.key())->isEnabled(), it.key() == 10) << it.key();
    }
    EXPECT_FALSE(nav->ReorderBttn->isEnabled());

    // Even a withheld right is not asked for a window that does not exist yet.
    db.setRightWithheld(57, 2, true);
    nav->RecordNew_Click(0);
    nav->ReorderBttn_Click();
    nav->SearchBox->setText(QStringLiteral("tea"));
    QTest::keyClick(nav->SearchBox, Qt::Key_Return);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(svc.modalsShown().isEmpty());
    EXPECT_EQ(parent->mdiArea()->subWindowList().size(), 1); // the dashboard alone
}

TEST_F(NavigationTest, EachNewDocumentShortcutAsksForItsOwnRightBeforeItsForm)
{
    const struct {
        int index;
        const char* window;
        int right;
        const char* caption;
    } shortcuts[] = {
        {0, "PurchaseBillsSimple", 57, "New Purchases"},
        {2, "CashPayments", 68, "New Petty Payments"},
        {5, "DeliveryChallans", 90, "New Delivery Challans"},
        {7, "CashReceipts", 106, "New Petty Receipts"},
        {8, "BankPayments", 64, "New Vendor Payments"},
        {9, "BankReceipts", 102, "New Customer Receipts"},
        {10, "SaleInvoicesSimple", 93, "New Sale Invoices"},
    };
    db.addUser(QStringLiteral("Clerk"));
    QStringList windows;
    for (const auto& s : shortcuts)
        windows << QString::fromLatin1(s.window);
    shell::Navigation* nav = login(2, windows);
    ASSERT_NE(nav, nullptr);
    for (const auto& s : shortcuts) {
        SCOPED_TRACE(s.window);
        const QString window = QString::fromLatin1(s.window);
        db.setRightWithheld(s.right, 2, true);
        svc.clearRecords();
        nav->RecordNew_Click(s.index);
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to ") + QString::fromLatin1(s.caption));
        EXPECT_EQ(parent->windows().find(window), nullptr);

        db.setRightWithheld(s.right, 2, false);
        nav->RecordNew_Click(s.index);
        EXPECT_EQ(svc.messages().size(), 1);
        EXPECT_NE(parent->windows().find(window), nullptr);
    }
}

TEST_F(NavigationTest, ShortcutsCheckTheRightThenOpenTheWindowOnce)
{
    db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(93, 2, true);
    shell::Navigation* nav = login(2, {QStringLiteral("SaleInvoicesSimple"), QStringLiteral("AccBalances")});
    ASSERT_NE(nav, nullptr);

    QTest::mouseClick(nav->RecordNew.value(10), Qt::LeftButton);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to New Sale Invoices"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);

    // Allowed: the trial balance opens; a second click brings the same window to the front.
    QTest::mouseClick(nav->ViewRep.value(10), Qt::LeftButton);
    QWidget* tb = parent->windows().find(QStringLiteral("AccBalances"));
    ASSERT_NE(tb, nullptr);
    nav->ViewRep_Click(10);
    EXPECT_EQ(parent->windows().find(QStringLiteral("AccBalances")), tb);
    EXPECT_EQ(parent->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(svc.messages().size(), 1);

    // The administrator opens the invoice without any question.
    parent.reset();
    nav = login(1, {QStringLiteral("SaleInvoicesSimple")});
    ASSERT_NE(nav, nullptr);
    nav->RecordNew_Click(10);
    EXPECT_NE(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
    EXPECT_EQ(svc.messages().size(), 1);
}

TEST_F(NavigationTest, ReorderAndSearchOpenTheirWindowsOnceRegistered)
{
    db.addUser(QStringLiteral("Clerk"));
    parent = std::make_unique<shell::Parent>(db.path());
    shell::registerShellWindows(*parent);
    parent->registerChild(QStringLiteral("InvBelowReorder"), [] { return standIn(QStringLiteral("InvBelowReorder")); });
    QString searched;
    parent->registerModal(QStringLiteral("SearchItem"), [&searched, this](QWidget* owner) {
        // The search form reads the box when it loads.
        auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
        searched = nav->SearchBox->text();
        auto* d = new QDialog(owner);
        d->setObjectName(QStringLiteral("SearchItem"));
        return d;
    });
    static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), 2, 1);
    parent->MDIForm_Load();
    parent->show();
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);

    EXPECT_TRUE(nav->ReorderBttn->isEnabled());
    db.setRightWithheld(188, 2, true);
    QTest::mouseClick(nav->ReorderBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Items Below Re-Order Level"));
    EXPECT_EQ(parent->windows().find(QStringLiteral("InvBelowReorder")), nullptr);
    db.setRightWithheld(188, 2, false);
    QTest::mouseClick(nav->ReorderBttn, Qt::LeftButton);
    EXPECT_NE(parent->windows().find(QStringLiteral("InvBelowReorder")), nullptr);

    // Enter in an empty box, and other keys, do nothing; Enter with text opens the search.
    nav->SearchBox->setFocus();
    QTest::keyClick(nav->SearchBox, Qt::Key_Return);
    QTest::keyClicks(nav->SearchBox, QStringLiteral("50%_off"));
    EXPECT_TRUE(svc.modalsShown().isEmpty());
    EXPECT_EQ(nav->SearchBox->text(), QStringLiteral("50%_off"));
    QTest::keyClick(nav->SearchBox, Qt::Key_Enter);
    EXPECT_EQ(svc.modalsShown(), QStringList{QStringLiteral("SearchItem")});
    EXPECT_EQ(searched, QStringLiteral("50%_off"));
}

TEST_F(NavigationTest, TroubleshootingTopicsShowTheirHelpRow)
{
    db.addUser(QStringLiteral("Clerk"));
    shell::Navigation* nav = login(2);
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->Trouble.keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(nav->Trouble.value(3)->text(),
              QStringLiteral("When I try to print some report, it displays the message \"Report width is larger "
                             "than the paper width.\" What should I do to correct this issue?"));
    EXPECT_EQ(nav->Trouble.value(5)->text(), QStringLiteral("How and when should I take back-up of my data?"));
    QTest::mouseClick(nav->Trouble.value(3), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(parent->HelpID, 4);
    ASSERT_EQ(svc.modalsShown().size(), 1);
    nav->Trouble_Click(0);
    EXPECT_EQ(parent->HelpID, 1);
    EXPECT_EQ(svc.modalsShown().size(), 2);
    EXPECT_TRUE(svc.messages().isEmpty()); // no right is asked
}

TEST_F(NavigationTest, LinksAndTopicsTakeTheFocusByTabAndOpenWithEnter)
{
    db.addUser(QStringLiteral("Clerk"));
    shell::Navigation* nav = login(2, {QStringLiteral("AccBalances")});
    ASSERT_NE(nav, nullptr);
    QApplication::setActiveWindow(parent.get());

    // From the search box, Tab goes on to the first topic, then the next.
    nav->SearchBox->setFocus();
    QTest::keyClick(nav->SearchBox, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), nav->Trouble.value(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), nav->Trouble.value(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(parent->HelpID, 2);
    EXPECT_EQ(svc.modalsShown().size(), 1);

    // Back from the first topic to the last link, the trial balance, which Enter opens.
    nav->Trouble.value(0)->setFocus();
    QTest::keyClick(nav->Trouble.value(0), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), nav->ViewRep.value(10));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(parent->windows().find(QStringLiteral("AccBalances")), nullptr);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, NotesAreEachUsersOwnAndSavedOnlyBySave)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    const int other = db.addUser(QStringLiteral("Other"));
    db.conn().execute(QStringLiteral("UPDATE Users SET Notes = ? WHERE UserID = ?"), {QStringLiteral("call bank"), clerk});
    db.conn().execute(QStringLiteral("UPDATE Users SET Notes = ? WHERE UserID = ?"), {QStringLiteral("theirs"), other});
    shell::Navigation* nav = login(clerk);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->NotesTxt->toPlainText(), QStringLiteral("call bank"));

    nav->NotesTxt->setPlainText(QStringLiteral("call bank\nfollow up Alpha"));
    nav->CancelBttn_Click();
    EXPECT_EQ(nav->NotesTxt->toPlainText(), QStringLiteral("call bank"));
    EXPECT_EQ(storedNote(clerk), QStringLiteral("call bank"));

    nav->NotesTxt->setPlainText(QStringLiteral("pay Beta Mills"));
    QTest::mouseClick(nav->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(storedNote(clerk), QStringLiteral("pay Beta Mills"));
    EXPECT_EQ(storedNote(other), QStringLiteral("theirs"));
    EXPECT_EQ(storedNote(1), QString());
    QTest::mouseClick(nav->CancelBttn, Qt::LeftButton); // Save then Cancel keeps the saved text
    EXPECT_EQ(nav->NotesTxt->toPlainText(), QStringLiteral("pay Beta Mills"));

    // Closing the dashboard drops a change not saved; opening it again shows the stored note.
    nav->NotesTxt->setPlainText(QStringLiteral("unsaved"));
    ASSERT_TRUE(parent->windows().close(QStringLiteral("Navigation")));
    EXPECT_EQ(storedNote(clerk), QStringLiteral("pay Beta Mills"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    nav = qobject_cast<shell::Navigation*>(parent->openWindow(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->NotesTxt->toPlainText(), QStringLiteral("pay Beta Mills"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(NavigationTest, HiddenFromAUserWithoutTheWelcomeRightButStillRefreshing)
{
    db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(2, 2, true);
    shell::Navigation* nav = login(2);
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(parent->dashboard()->isVisible());
    ASSERT_TRUE(nav->TodayTimer.fireNow());
    EXPECT_EQ(nav->BelowLbl->text(), QStringLiteral("1 Items"));
    EXPECT_TRUE(parent->InvListRst.isOpen());
}

} // namespace
