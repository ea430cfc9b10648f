// The balance windows on the large book as a user meets them: the Display key pressed and the
// time until the program is idle again, every deferred work on its own countdown (none fired by
// the bench), the window's data read as it reads it; and the bin-card store's first run after a
// year of entries.

#include "LargeBookBenchDisplays.h"
#include "fixtures/BenchTimes.h"

#include "LargeBookBenchIdle.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/accounts/AccBalances.h"
#include "reports/accounts/AccountReportWindows.h"
#include "reports/accounts/BalanceRules.h"
#include "reports/common/ReportRules.h"
#include "reports/inventory/MultiBinRules.h"
#include "shell/Parent.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"
#include "years/StockValuation.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using fixtures::best;
using fixtures::ms;

constexpr int Presses = 5;

// The deferred work of the main window that a window's opening or Display may arm.
std::vector<ui::DeferredTimer*> mainWork(shell::Parent& parent)
{
    return {&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
}

} // namespace

DisplayTimes pressDisplay(shell::Parent& parent, QWidget* window, QPushButton* display, QDateEdit* to,
                          const std::function<int()>& shownRows, const std::vector<ui::DeferredTimer*>& windowWork)
{
    DisplayTimes r;
    std::vector<ui::DeferredTimer*> work = mainWork(parent);
    work.insert(work.end(), windowWork.begin(), windowWork.end());
    window->activateWindow();
    QApplication::setActiveWindow(window->window());
    // The window's opening work (the cost refresh) runs as it does for a user who opens it and
    // then reaches for the key.
    bench::untilSettled([] {}, work);
    // Enter on the focused Display button, as a user at the keyboard presses it.
    const auto press = [&] {
        display->setFocus();
        QTest::keyClick(display, Qt::Key_Return);
    };
    r.first = bench::untilSettled(press, work).wall;
    if (shownRows() <= 0) {
        r.failure = QStringLiteral("%1 showed no rows after its Display.").arg(window->windowTitle());
        return r;
    }
    std::vector<double> presses;
    for (int i = 0; i < Presses; ++i) {
        to->setDate(to->date().addDays(-1));
        presses.push_back(bench::untilSettled(press, work).wall);
    }
    r.median = bench::median(presses);
    return r;
}

DisplayTimes trialBalanceDisplays(shell::Parent& parent)
{
    reports::registerAccountReportWindows(parent);
    parent.show();
    auto* form = qobject_cast<reports::AccBalances*>(parent.openWindow(QString::fromLatin1(reports::AccBalancesWindow)));
    if (!form) {
        DisplayTimes r;
        r.failure = QStringLiteral("The trial balance window did not open.");
        return r;
    }
    const QDate proposed = form->BalDt[1]->date();
    DisplayTimes r = pressDisplay(parent, form, form->ViewBttn, form->BalDt[1], [form] {
        return form->TrialOpt[0]->isChecked() ? form->DetailRst().count() : form->DetailRst2().count();
    }, {&form->Timer1});
    // What each part of a Display costs alone, at the proposed to-date.
    db::Connection& conn = parent.KLVXconn;
    const int fyid = parent.FYID;
    const QDate from = form->BalDt[0]->date();
    r.parts.push_back({QStringLiteral("trial balance: the closing stock valued"), best([&] {
                           shell::closingStockValue(conn, {fyid, proposed, false, parent.InvMove});
                       })});
    r.parts.push_back({QStringLiteral("trial balance: the closing stock posted"),
                       best([&] { years::postClosingStock(conn, fyid, proposed, parent.InvMove); })});
    const reports::BalanceRequest request = reports::trialBalanceRequest(fyid, from, proposed, form->criteria());
    for (const auto& [what, query] :
         {std::pair{QStringLiteral("trial balance: the six-column query"), reports::sixColumnBalances(request)},
          std::pair{QStringLiteral("trial balance: the two-column query"), reports::twoColumnBalances(request)}})
        r.parts.push_back({what, best([&] { db::Recordset::open(conn, query.sql, query.params); })});
    r.parts.push_back({QStringLiteral("trial balance: both lists from one read"),
                       best([&] { reports::readTrialBalances(conn, request); })});
    form->close();
    return r;
}

BinStoreTimes binStoreAfterAYear(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    BinStoreTimes r;
    // The store brought up to date, as the year's entries kept it while they were written in date
    // order; then a bill dated back to the year's first day with a carton of every item: each
    // item's running quantities from that day on are no longer right.
    reports::BinBalanceRefresh(conn, fyid, invMove);
    {
        db::Transaction t(conn);
        const QVariant first = conn.scalar(QStringLiteral("SELECT MIN(TranDate) FROM Transactions WHERE fyid = ? "
                                                          "AND TranType <> 11"),
                                           {fyid});
        conn.execute(QStringLiteral("INSERT INTO Transactions (DocNo, TranDate, TranType, fyid, Cancel, \"Desc\") "
                                    "VALUES (770001, ?, 22, ?, 0, 'Entered late')"),
                     {first, fyid});
        const qint64 bill = conn.lastInsertId();
        conn.execute(QStringLiteral("INSERT INTO StockFlow (TranNo, Serial, ItemCode, StockIn, Unit, Rate, GrossAmt, "
                                    "ItemValue, LocationID, LineDate) SELECT ?1, ROW_NUMBER() OVER (ORDER BY ItemCode), "
                                    "ItemCode, 1, 'Crtns', 10000, 10000, 10000, 1, ?2 FROM StockLevel3 "
                                    "WHERE CatID <> 'Service'"),
                     {bill, first});
        t.commit();
    }
    r.staleItems = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFilterStale")).toInt()
        + conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemStale WHERE fyid = ?"), {fyid}).toInt();
    QElapsedTimer t;
    t.start();
    r.written = reports::BinBalanceRefresh(conn, fyid, invMove);
    r.first = ms(t);
    r.plain = best([&] {
        conn.forEachRow(QStringLiteral("SELECT f.FlowId, SUM(IFNULL(f.StockIn, 0) - IFNULL(f.StockOut, 0)) OVER "
                                       "(PARTITION BY f.ItemCode ORDER BY Transactions.TranDate, f.FlowId) FROM Transactions "
                                       "JOIN StockFlow f ON f.TranNo = Transactions.TranNo WHERE Transactions.fyid = ? "
                                       "AND Transactions.Cancel = 0")
                            + invMove.sql(QStringLiteral("Transactions")),
                        {fyid}, [](const std::vector<QVariant>&) { return true; });
    });
    return r;
}
