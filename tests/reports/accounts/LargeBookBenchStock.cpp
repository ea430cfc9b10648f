// The inventory balances for the large book's bench, apart because the inventory reports
// have their own BalanceRequest.

#include "LargeBookBenchDisplays.h"
#include "fixtures/BenchTimes.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/inventory/BalanceRules.h"
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryReportWindows.h"
#include "shell/Parent.h"

#include <QDateEdit>

#include <QDate>

// Takes plain values instead of a BalanceRequest, so a caller needs none of the inventory headers.
// The recordset is local and goes on return: only its row count leaves.
int runInventoryBalances(db::Connection& conn, int fyid, const QDate& from, const QDate& to, const appdb::CountedKinds& invMove)
{
    reports::BalanceRequest r;
    r.fyid = fyid;
    r.from = from;
    r.to = to;
    r.invMove = invMove;
    db::Recordset rs;
    reports::runBalances(conn, rs, r);
    return rs.count();
}

// Times the balances twice: through the window's own button, then by runBalances alone with no
// window, added to the result as a part to compare with the whole.
DisplayTimes inventoryBalanceDisplays(shell::Parent& parent)
{
    reports::registerInventoryReportWindows(parent);
    parent.show();
    auto* form = qobject_cast<reports::InventoryBalances*>(
        parent.openWindow(QString::fromLatin1(reports::InventoryBalancesWindow)));
    // The cast gives null for a window of another class as well as for none, so both end here with
    // nothing timed.
    if (!form) {
        DisplayTimes r;
        r.failure = QStringLiteral("The inventory balances window did not open.");
        return r;
    }
    // Read before pressDisplay is handed this date box, so the request below keeps the date the
    // window opened with, whatever the box holds afterwards.
    const QDate proposed = form->BalDt[1]->date();
    DisplayTimes r = pressDisplay(parent, form, form->ViewBttn, form->BalDt[1], [form] { return form->rows().count(); });
    reports::BalanceRequest request;
    request.fyid = parent.FYID;
    request.invMove = parent.InvMove;
    request.from = form->BalDt[0]->date();
    request.to = proposed;
    // The recordset is made inside the lambda, so no call starts with rows left by another.
    r.parts.push_back({QStringLiteral("inventory balances: the balances read and valued"), fixtures::best([&] {
                           db::Recordset rows;
                           reports::runBalances(parent.KLVXconn, rows, request);
                       })});
    form->close();
    return r;
}
