// The inventory balances for the large book's bench, apart because the inventory reports
// have their own BalanceRequest.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/inventory/BalanceRules.h"

#include <QDate>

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
