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

std::vector<AgingBalance> agingBalances(db::Connection& conn, const AgingQuery& query)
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
    // One party's groups hold only that party's rows: its rows alone are read (the index on
    // PartyCode), not the whole year's.
    const QString partyFilter = query.partyCode ? QStringLiteral(" AND a.PartyCode = ?5") : QString();
    const QString sql =
        QStringLiteral("WITH live AS (SELECT a.TranNo, a.DocNo, ") + invNo +
        QStringLiteral(" AS InvNo, a.TranDate, a.PartyCode, a.FYID, a.TranType, a.TrAmount, a.\"Return\" AS Ret, "
                       "a.Payment, a.WHTax, a.AdvAdj, a.Discount, a.TotPayment FROM ") +
        table +
        QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE t.Cancel = 0 AND a.FYID = ?1") +
        partyFilter +
        // A key of the program's own, never typed text.
        (query.leaving ? QStringLiteral(" AND a.TranNo <> %1").arg(query.leaving) : QString()) +
        QStringLiteral("), grp AS (SELECT DocNo, InvNo, TranDate, PartyCode, FYID, SUM(TrAmount) AS Tr, SUM(Ret) AS Ret, "
                       "SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, "
                       "SUM(TotPayment) AS Paid FROM live GROUP BY DocNo, InvNo, TranDate, PartyCode, FYID) "
                       "SELECT o.TranNo, o.TranType, o.DocNo, o.InvNo, o.TranDate, o.PartyCode, g.Tr, g.Ret, g.Pay, "
                       "g.WH, g.Adv, g.Disc, g.Paid FROM live o INNER JOIN grp g ON g.DocNo = o.DocNo "
                       "AND g.InvNo IS o.InvNo AND g.TranDate IS o.TranDate AND g.PartyCode = o.PartyCode "
                       "AND g.FYID = o.FYID WHERE o.TranType IN (?2, ?3, ?4)");
    db::Params params{query.fyid, kinds.at(0), kinds.at(1), kinds.at(2)};
    QString tail;
    if (query.partyCode) {
        tail += QStringLiteral(" AND o.PartyCode = ?5");
        params << *query.partyCode;
    }
    if (query.openOnly)
        tail += QStringLiteral(" AND g.Tr - g.Paid > 0");
    tail += QStringLiteral(" ORDER BY o.TranDate, o.InvNo, o.DocNo, o.TranNo");
    const db::ResultSet rs = conn.select(sql + tail, params);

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
