#include "vouchers/common/AgingBalance.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <algorithm>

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

namespace {

// The rows of the year that count: of one party (by its index, which also gives them in their
// groups' order), written by a live document (the few cancelled ones read once, not each row's
// document looked up), the saved settler being edited left out. ?1 the year, ?5 the party.
QString countedRows(const AgingQuery& query)
{
    return QStringLiteral("a.FYID = ?1") + (query.partyCode ? QStringLiteral(" AND a.PartyCode = ?5") : QString())
        + QStringLiteral(" AND a.TranNo NOT IN (SELECT TranNo FROM Transactions WHERE Cancel <> 0)")
        // A key of the program's own, never typed text.
        + (query.leaving ? QStringLiteral(" AND a.TranNo <> %1").arg(query.leaving) : QString());
}

QString agingTable(AgingLedger ledger)
{
    return ledger == AgingLedger::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
}

// Two bills of one vendor with one invoice number and date stay apart: the group is the whole
// identity, serial included.
QString invoiceNumber(AgingLedger ledger)
{
    return ledger == AgingLedger::Payables ? QStringLiteral("a.VendorInvNo") : QStringLiteral("''");
}

} // namespace

AgingStatement agingBalancesQuery(const AgingQuery& query)
{
    const std::vector<int> kinds = originatingKinds(query.ledger);
    if (kinds.empty())
        return {};
    const bool payables = query.ledger == AgingLedger::Payables;
    // One pass over the rows, grouped by the document's identity: its sums, how many rows of it
    // originate a document (an opening or carried row, an invoice or a bill) and the first of
    // them. A settlement matching no originating row forms a group of its own and no line. Each
    // originating row carries its whole group's sums; a group of more than one (two kinds' series
    // sharing a serial and date) is told by its count and its other rows read after.
    const QString origin = QStringLiteral("a.TranType IN (?2, ?3, ?4)");
    QString sql = QStringLiteral("SELECT MIN(CASE WHEN %1 THEN a.TranNo END) AS TranNo, "
                                 "MIN(CASE WHEN %1 THEN a.TranType END) AS TranType, a.DocNo AS DocNo, %2 AS InvNo, "
                                 "a.TranDate AS TranDate, a.PartyCode AS PartyCode, SUM(a.TrAmount) AS Tr, "
                                 "SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), SUM(a.AdvAdj), SUM(a.Discount), "
                                 "SUM(a.TotPayment) AS Paid, COUNT(CASE WHEN %1 THEN 1 END) AS Origins FROM %3 a")
                      .arg(origin, invoiceNumber(query.ledger), agingTable(query.ledger))
        + QStringLiteral(" WHERE ") + countedRows(query)
        + QStringLiteral(" GROUP BY a.PartyCode, a.DocNo, a.TranDate") + (payables ? QStringLiteral(", a.VendorInvNo") : QString())
        + QStringLiteral(" HAVING Origins > 0") + (query.openOnly ? QStringLiteral(" AND Tr - Paid > 0") : QString())
        + QStringLiteral(" ORDER BY TranDate, InvNo, DocNo, TranNo");
    QVariantList params{query.fyid, kinds.at(0), kinds.at(1), kinds.at(2)};
    if (query.partyCode)
        params << *query.partyCode;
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
    std::vector<std::size_t> shared; // the groups of more than one originating row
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
        if (db::value::toInteger(row.at(13)) > 1)
            shared.push_back(out.size());
        out.push_back(b);
    }
    if (shared.empty())
        return out;

    // The other originating rows of those groups, read at once by their identities: each a line
    // of its own with the group's sums, in the list's order.
    const bool payables = query.ledger == AgingLedger::Payables;
    QStringList identities;
    // The statement's values first (?1 to ?5), then the identities'.
    QVariantList params = statement.params;
    if (!query.partyCode)
        params << QVariant(); // ?5, no party
    for (std::size_t i : shared) {
        const AgingBalance& g = out[i];
        const qsizetype at = params.size() + 1;
        identities << QStringLiteral("(%1, ?%2, ?%3, ?%4, ?%5)").arg(identities.size()).arg(at).arg(at + 1).arg(at + 2).arg(at + 3);
        params << g.partyCode << g.docNo << (g.tranDate.isValid() ? QVariant(g.tranDate) : QVariant()) << g.vendorInvNo;
    }
    const QString sql =
        QStringLiteral("WITH n(k, PartyCode, DocNo, TranDate, InvNo) AS (VALUES %1) SELECT n.k, a.TranNo, a.TranType "
                       "FROM n CROSS JOIN %2 a ON a.PartyCode = n.PartyCode AND a.DocNo = n.DocNo "
                       "AND a.TranDate IS n.TranDate%3")
            .arg(identities.join(QStringLiteral(", ")), agingTable(query.ledger),
                 payables ? QStringLiteral(" AND a.VendorInvNo IS n.InvNo") : QString())
        + QStringLiteral(" AND ") + countedRows(query)
        + QStringLiteral(" AND a.TranType IN (?2, ?3, ?4) ORDER BY n.k, a.TranNo");
    std::vector<std::vector<std::pair<qint64, int>>> rows(shared.size());
    for (const auto& r : conn.select(sql, params).rows)
        rows[std::size_t(db::value::toInteger(r.at(0)))].emplace_back(db::value::toInteger(r.at(1)),
                                                                        int(db::value::toInteger(r.at(2))));
    for (std::size_t s = 0; s < shared.size(); ++s) {
        const AgingBalance group = out[shared[s]];
        bool listed = false; // the group's first row is its line already (a document may have written two)
        for (const auto& [tranNo, tranType] : rows[s]) {
            if (tranNo == group.tranNo && !listed) {
                listed = true;
                out[shared[s]].tranType = tranType; // the kind of that row, not the group's lowest
                continue;
            }
            AgingBalance b = group;
            b.tranNo = tranNo;
            b.tranType = tranType;
            out.push_back(b);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const AgingBalance& x, const AgingBalance& y) {
        if (x.tranDate != y.tranDate)
            return x.tranDate < y.tranDate;
        if (const int c = x.vendorInvNo.compare(y.vendorInvNo, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (x.docNo != y.docNo)
            return x.docNo < y.docNo;
        return x.tranNo < y.tranNo;
    });
    return out;
}

} // namespace vouchers
