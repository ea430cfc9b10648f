#include "vouchers/common/AgingBalance.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace vouchers {

std::vector<int> originatingKinds(AgingLedger ledger)
{
    switch (ledger) {
    case AgingLedger::Receivables:
        return appdb::invoicingKinds(appdb::KindSide::Sale);
    case AgingLedger::Payables:
        return appdb::invoicingKinds(appdb::KindSide::Purchase);
    case AgingLedger::None:
        break;
    }
    return {};
}

AgingStatement agingBalancesQuery(const AgingQuery& query)
{
    const std::vector<int> kinds = originatingKinds(query.ledger);
    if (kinds.empty())
        return {};
    const bool payables = query.ledger == AgingLedger::Payables;
    const QString table = payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
    // Two bills of one vendor with one invoice number and date stay apart: the group is the
    // whole identity, serial included. A settlement matching no originating row forms a group
    // of its own and no line.
    const QString invNo = payables ? QStringLiteral("VendorInvNo") : QStringLiteral("''");
    // Each row carries its group's sums, taken in one pass over the rows read (a window over
    // the group): no second reading of the rows to find each originating row's group, which
    // would cost the party's rows times its groups. A group's sums count its rows whatever
    // their kind, so the originating rows are picked only after. One party's rows alone are
    // read, by the index on PartyCode that also gives them in their groups' order.
    const QString partyFilter = query.partyCode ? QStringLiteral(" AND a.PartyCode = ?5") : QString();
    QString sql =
        QStringLiteral("SELECT TranNo, TranType, DocNo, InvNo, TranDate, PartyCode, Tr, Ret, Pay, WH, Adv, Disc, Paid "
                       "FROM (SELECT a.TranNo, a.TranType, a.DocNo, ") +
        invNo +
        QStringLiteral(" AS InvNo, a.TranDate, a.PartyCode, SUM(a.TrAmount) OVER g AS Tr, SUM(a.\"Return\") OVER g AS Ret, "
                       "SUM(a.Payment) OVER g AS Pay, SUM(a.WHTax) OVER g AS WH, SUM(a.AdvAdj) OVER g AS Adv, "
                       "SUM(a.Discount) OVER g AS Disc, SUM(a.TotPayment) OVER g AS Paid FROM ") +
        table +
        QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE t.Cancel = 0 AND a.FYID = ?1") +
        partyFilter +
        // A key of the program's own, never typed text.
        (query.leaving ? QStringLiteral(" AND a.TranNo <> %1").arg(query.leaving) : QString()) +
        QStringLiteral(" WINDOW g AS (PARTITION BY a.PartyCode, a.DocNo, a.TranDate") +
        (payables ? QStringLiteral(", a.VendorInvNo") : QString()) +
        QStringLiteral(")) WHERE TranType IN (?2, ?3, ?4)");
    db::Params params{query.fyid, kinds.at(0), kinds.at(1), kinds.at(2)};
    if (query.partyCode)
        params << *query.partyCode;
    if (query.openOnly)
        sql += QStringLiteral(" AND Tr - Paid > 0");
    sql += QStringLiteral(" ORDER BY TranDate, InvNo, DocNo, TranNo");
    return {sql, params};
}

std::vector<AgingBalance> agingBalances(db::Connection& conn, const AgingQuery& query)
{
    const AgingStatement statement = agingBalancesQuery(query);
    if (statement.sql.isEmpty())
        return {};
    const db::ResultSet rs = conn.select(statement.sql, statement.params);

    std::vector<AgingBalance> out;
    out.reserve(rs.rows.size());
    for (const auto& row : rs.rows) {
        AgingBalance b;
        b.tranNo = db::value::toInteger(row.at(0));
        b.tranType = int(db::value::toInteger(row.at(1)));
        b.docNo = db::value::toInteger(row.at(2));
        b.vendorInvNo = db::value::toText(row.at(3));
        b.tranDate = db::value::toDate(row.at(4));
        b.partyCode = db::value::toInteger(row.at(5));
        b.trAmounts = db::value::toMoney(row.at(6));
        b.returned = db::value::toMoney(row.at(7));
        b.payment = db::value::toMoney(row.at(8));
        b.whTax = db::value::toMoney(row.at(9));
        b.advAdj = db::value::toMoney(row.at(10));
        b.discount = db::value::toMoney(row.at(11));
        b.settled = db::value::toMoney(row.at(12));
        b.balance = b.trAmounts - b.settled;
        out.push_back(b);
    }
    return out;
}

} // namespace vouchers
