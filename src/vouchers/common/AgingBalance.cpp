#include "vouchers/common/AgingBalance.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <numeric>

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

// Above every document kind: a row's TranNo and kind as one figure, TranNo * KindSpan + kind.
constexpr qint64 KindSpan = 256;
static_assert([] {
    for (const appdb::KindInfo& k : appdb::detail::Kinds)
        if (k.tranType < 0 || k.tranType >= KindSpan)
            return false;
    return true;
}());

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

// The other originating rows of the groups of more than one (`shared`, lines of `out`), read
// at once by their identities: each a line of its own with the group's sums, its date that of
// its group (`dateOf`).
void addSharedGroupLines(db::Connection& conn, const AgingQuery& query, const AgingStatement& statement,
                         const std::vector<QByteArray>& dateTexts, const std::vector<std::size_t>& shared,
                         std::vector<AgingBalance>& out, std::vector<int>& dateOf)
{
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
        // The group's date as it is stored.
        params << g.partyCode << g.docNo
               << (dateOf[i] < 0 ? QVariant() : QVariant(QString::fromUtf8(dateTexts[std::size_t(dateOf[i])])))
               << g.vendorInvNo;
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
        const int date = dateOf[shared[s]];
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
            dateOf.push_back(date);
        }
    }
}

} // namespace

namespace {

// The open documents of `query` from each invoice's (bill's) kept sums `k` (AgingDrSums,
// AgingCrSums), a party's by the index of its open ones; `columns` the result columns over `k`,
// with %1 the vendor's invoice number and %2 to %8 after TrAmount, Return, Payment, WHTax,
// AdvAdj, Discount and TotPayment (what the saved settler being edited is taken out by);
// `join` what each is joined to, `where` a further condition on it. The saved settler being
// edited is taken out of the sums it counts in, which may open one its own rows closed: those
// it names come from its rows' sums joined to theirs (UNION ALL), the others from the index.
// Its values are the year (?1) and the party (?2).
// `columns` with its %1 to %8 (those it names) given `values`.
QString filled(QString columns, const std::array<QString, 8>& values)
{
    for (std::size_t i = values.size(); i-- > 0;)
        columns.replace(QLatin1Char('%') + QString::number(i + 1), values[i]);
    return columns;
}

QString keptOpenSql(const AgingQuery& query, const QString& columns, const QString& join, const QString& where)
{
    const bool payables = query.ledger == AgingLedger::Payables;
    const QString kept = payables ? QStringLiteral("AgingCrSums") : QStringLiteral("AgingDrSums");
    const QString inv = payables ? QStringLiteral("k.VendorInvNo") : QStringLiteral("''");
    const QString party = query.partyCode ? QStringLiteral(" AND k.PartyCode = ?2") : QString();
    const QString open = QStringLiteral(" WHERE k.FYID = ?1%1 AND k.Origins > 0 AND k.TrAmount > k.TotPayment").arg(party);
    if (!query.leaving)
        return QStringLiteral("SELECT %1 FROM %2 k%3%4%5")
            .arg(filled(columns, {inv}), kept, join, open, where);
    // A key of the program's own, never typed text.
    const QString leaving = QString::number(query.leaving);
    const QString key = payables ? QStringLiteral("DocNo, TranDate, PartyCode, VendorInvNo")
                                 : QStringLiteral("DocNo, TranDate, PartyCode");
    const QString same = QStringLiteral("l.DocNo = k.DocNo AND l.TranDate IS k.TranDate AND l.PartyCode = k.PartyCode")
        + (payables ? QStringLiteral(" AND l.VendorInvNo IS k.VendorInvNo") : QString());
    // Its rows count only while it stands.
    const QString live = QStringLiteral("EXISTS (SELECT 1 FROM Transactions WHERE TranNo = %1 AND Cancel = 0)").arg(leaving);
    const QString rows = QStringLiteral("FROM %1 l WHERE l.TranNo = %2 AND l.FYID = ?1%3 AND %4")
                             .arg(agingTable(query.ledger), leaving,
                                  query.partyCode ? QStringLiteral(" AND l.PartyCode = ?2") : QString(), live);
    // Its amounts as expressions, as the other arm's are: arms of one affinity are read as one
    // statement, a page of them merged in order from the indexes, not every row sorted.
    const QString none = QStringLiteral(" - 0");
    const QString untouched = QStringLiteral("SELECT %1 FROM %2 k%3%4 AND NOT EXISTS (SELECT 1 %5 AND %6)%7")
                                  .arg(filled(columns, {inv, none, none, none, none, none, none, none}), kept, join,
                                       open, rows, same, where);
    const QString sums = QStringLiteral(
        "(SELECT %1, SUM(TrAmount) AS Tr, SUM(\"Return\") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, "
        "SUM(Discount) AS Disc, SUM(TotPayment) AS Paid FROM %2 WHERE TranNo = %3 AND FYID = ?1%4 AND %5 GROUP BY %1) AS l")
                             .arg(key, agingTable(query.ledger), leaving,
                                  query.partyCode ? QStringLiteral(" AND PartyCode = ?2") : QString(), live);
    const QString touched =
        QStringLiteral("SELECT %1 FROM %2 CROSS JOIN %3 k ON %4 AND k.FYID = ?1%5 WHERE k.Origins > 0 "
                       "AND k.TrAmount - l.Tr > k.TotPayment - l.Paid%6")
            .arg(filled(columns, {inv, QStringLiteral(" - l.Tr"), QStringLiteral(" - l.Ret"), QStringLiteral(" - l.Pay"),
                                  QStringLiteral(" - l.WH"), QStringLiteral(" - l.Adv"), QStringLiteral(" - l.Disc"),
                                  QStringLiteral(" - l.Paid")}),
                 sums, kept, same, join, where);
    return untouched + QStringLiteral(" UNION ALL ") + touched;
}

// As many of `values` as the highest one `sql` names.
QVariantList valuesNamed(const QString& sql, const QVariantList& values)
{
    qsizetype used = 1;
    for (qsizetype i = 2; i <= values.size(); ++i)
        if (sql.contains(QStringLiteral("?%1").arg(i)))
            used = i;
    return values.mid(0, used);
}

} // namespace

// The open documents from each invoice's (bill's) kept sums: the columns of agingBalancesQuery,
// a party's read in the list's order by the index of its open ones. Its values are the year
// (?1), the party (?2) and the number named (?3 the serial, ?4 the vendor's invoice number).
AgingStatement keptBalancesQuery(const AgingQuery& query)
{
    const bool payables = query.ledger == AgingLedger::Payables;
    const QString columns = QStringLiteral(
        "k.First, k.DocNo, %1, k.TranDate, k.PartyCode, k.TrAmount%2, k.\"Return\"%3, k.Payment%4, k.WHTax%5, "
        "k.AdvAdj%6, k.Discount%7, k.TotPayment%8, k.Origins");
    // A number typed: its documents only (the column's NOCASE compares a vendor's number).
    QStringList numbers;
    if (query.docNo)
        numbers << QStringLiteral("k.DocNo = ?3");
    if (query.vendorInvNo && payables)
        numbers << QStringLiteral("k.VendorInvNo = ?4");
    const QString named = query.docNo || query.vendorInvNo
        ? QStringLiteral(" AND (%1)").arg(numbers.isEmpty() ? QStringLiteral("0") : numbers.join(QStringLiteral(" OR ")))
        : QString();
    const QString sql = keptOpenSql(query, columns, QString(), named);
    return {sql, valuesNamed(sql, {query.fyid, query.partyCode ? QVariant(*query.partyCode) : QVariant(),
                                   query.docNo ? QVariant(*query.docNo) : QVariant(),
                                   query.vendorInvNo ? QVariant(*query.vendorInvNo) : QVariant()})};
}

namespace {

// documentNumber's text over the kept sums `k`.
QString shownNumber(AgingLedger ledger)
{
    return ledger == AgingLedger::Payables
        ? QStringLiteral("CASE WHEN IFNULL(k.VendorInvNo, '') <> '' THEN k.VendorInvNo ELSE CAST(k.DocNo AS TEXT) END")
        : QStringLiteral("CAST(k.DocNo AS TEXT)");
}

// The kept sums of the open ones with their amounts named, as keptOpenSql takes them.
QString keptAmounts()
{
    return QStringLiteral("k.TrAmount%2 AS TrAmount, k.\"Return\"%3 AS Returned, k.Payment%4 AS Payment, "
                          "k.WHTax%5 AS WHTax, k.AdvAdj%6 AS AdvAdj, k.Discount%7 AS Discount, k.TotPayment%8 AS Settled, "
                          "k.TrAmount%2 - (k.TotPayment%8) AS Balance");
}


AgingQuery listed(AgingQuery query)
{
    query.openOnly = true;
    query.docNo.reset();
    query.vendorInvNo.reset();
    return query;
}

QVariantList yearAndParty(const AgingQuery& query)
{
    return {query.fyid, query.partyCode ? QVariant(*query.partyCode) : QVariant()};
}

} // namespace

db::PagedQuery keptBalancePages(const AgingQuery& asked)
{
    const AgingQuery query = listed(asked);
    const bool payables = query.ledger == AgingLedger::Payables;
    QStringList kinds;
    for (const int k : originatingKinds(query.ledger))
        kinds << QString::number(k);
    // Each of its originating rows of a live document, by the index of the invoices (bills).
    const QString join =
        QStringLiteral(" CROSS JOIN %1 a ON a.PartyCode = k.PartyCode AND a.DocNo = k.DocNo AND a.TranDate IS k.TranDate "
                       "AND a.FYID = k.FYID%2 AND a.TranType IN (%3) CROSS JOIN Transactions t ON t.TranNo = a.TranNo "
                       "AND t.Cancel = 0")
            .arg(agingTable(query.ledger), payables ? QStringLiteral(" AND a.VendorInvNo IS k.VendorInvNo") : QString(),
                 kinds.join(QStringLiteral(", ")));
    const QString columns = QStringLiteral("a.TranNo AS TranNo, a.TranType AS TranType, k.DocNo AS DocNo, %1 AS VendorInvNo, "
                                           "k.TranDate AS TranDate, k.PartyCode AS PartyCode, ")
        + keptAmounts() + QStringLiteral(", ") + shownNumber(query.ledger) + QStringLiteral(" AS Shown, a.Serial AS Serial");
    db::PagedQuery q;
    q.sql = keptOpenSql(query, columns, join, QString());
    q.params = valuesNamed(q.sql, yearAndParty(query));
    q.keys = {{QStringLiteral("TranDate")}};
    if (payables)
        q.keys.push_back({QStringLiteral("VendorInvNo")});
    q.keys.push_back({QStringLiteral("DocNo")});
    q.keys.push_back({QStringLiteral("TranNo")});
    q.keys.push_back({QStringLiteral("Serial")});
    return q;
}

AgingBalance keptBalanceOfRow(const db::Columns& columns, const std::vector<QVariant>& row)
{
    const auto at = [&](const char* name) -> const QVariant& { return row.at(std::size_t(columns.require(name))); };
    AgingBalance b;
    b.tranNo = db::value::toInteger(at("TranNo"));
    b.tranType = int(db::value::toInteger(at("TranType")));
    b.docNo = db::value::toInteger(at("DocNo"));
    b.vendorInvNo = db::value::toText(at("VendorInvNo"));
    b.tranDate = db::value::toDate(at("TranDate"));
    b.partyCode = db::value::toInteger(at("PartyCode"));
    b.trAmounts = db::value::toMoney(at("TrAmount"));
    b.returned = db::value::toMoney(at("Returned"));
    b.payment = db::value::toMoney(at("Payment"));
    b.whTax = db::value::toMoney(at("WHTax"));
    b.advAdj = db::value::toMoney(at("AdvAdj"));
    b.discount = db::value::toMoney(at("Discount"));
    b.settled = db::value::toMoney(at("Settled"));
    b.balance = b.trAmounts - b.settled;
    return b;
}

AgingStatement keptBalanceCellsQuery(const AgingQuery& asked)
{
    const AgingQuery query = listed(asked);
    const QString sql = keptOpenSql(
        query, QStringLiteral("k.Origins AS Origins, k.DocNo AS DocNo, %1 AS VendorInvNo, k.TranDate AS TranDate, ") + keptAmounts(),
        QString(), QString());
    return {sql, valuesNamed(sql, yearAndParty(query))};
}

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
    // sharing a serial and date) is told by its count and its other rows read after. The first
    // originating row is one figure, its TranNo and kind (below KindSpan), where two would each
    // cost an aggregate over every row of a party with tens of thousands. The groups come in the
    // index's order; agingBalances puts them in the list's, which a sort in SQL would only
    // copy them for first.
    const QString origin = QStringLiteral("a.TranType IN (?2, ?3, ?4)");
    QString sql = QStringLiteral("SELECT MIN(CASE WHEN %1 THEN a.TranNo * %4 + a.TranType END) AS First, "
                                 "a.DocNo AS DocNo, %2 AS InvNo, "
                                 "a.TranDate AS TranDate, a.PartyCode AS PartyCode, SUM(a.TrAmount) AS Tr, "
                                 "SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), SUM(a.AdvAdj), SUM(a.Discount), "
                                 "SUM(a.TotPayment) AS Paid, COUNT(CASE WHEN %1 THEN 1 END) AS Origins FROM %3 a")
                      .arg(origin, invoiceNumber(query.ledger), agingTable(query.ledger))
                      .arg(KindSpan)
        + QStringLiteral(" WHERE ") + countedRows(query)
        + QStringLiteral(" GROUP BY a.PartyCode, a.DocNo, a.TranDate") + (payables ? QStringLiteral(", a.VendorInvNo") : QString())
        + QStringLiteral(" HAVING Origins > 0") + (query.openOnly ? QStringLiteral(" AND Tr - Paid > 0") : QString());
    QVariantList params{query.fyid, kinds.at(0), kinds.at(1), kinds.at(2)};
    if (query.partyCode)
        params << *query.partyCode;
    return {sql, params};
}

std::vector<AgingBalance> agingBalances(db::Connection& conn, const AgingQuery& query)
{
    if (originatingKinds(query.ledger).empty())
        return {};
    // The open ones from the kept sums, not every row of the year.
    const AgingStatement statement = query.openOnly ? keptBalancesQuery(query) : agingBalancesQuery(query);

    std::vector<AgingBalance> out;
    std::vector<std::size_t> shared; // the groups of more than one originating row
    // Each line's date by its text (as the book orders dates), the few dates of a year parsed once.
    std::vector<int> dateOf;
    std::vector<QByteArray> dateTexts;
    std::vector<QDate> dates;
    QHash<QByteArray, int> dateIds;
    {
        // A party's thousands of lines read as stored, not a QVariant a value.
        db::RowReader rows(conn, statement.sql, statement.params);
        int lastDate = -1; // the previous line's: a party's lines come by serial, mostly a day's together
        while (rows.step()) {
            AgingBalance b;
            const qint64 first = rows.integer(0);
            b.tranNo = first / KindSpan;
            b.tranType = int(first % KindSpan);
            b.docNo = rows.integer(1);
            if (!rows.isNull(2))
                b.vendorInvNo = QString::fromUtf8(rows.text(2));
            int date = -1; // none
            if (!rows.isNull(3)) {
                const QByteArrayView text = rows.text(3);
                if (lastDate < 0 || text != QByteArrayView(dateTexts[std::size_t(lastDate)])) {
                    const QByteArray key = text.toByteArray();
                    const auto known = dateIds.constFind(key);
                    if (known != dateIds.cend()) {
                        lastDate = *known;
                    } else {
                        lastDate = int(dateTexts.size());
                        dateIds.insert(key, lastDate);
                        dateTexts.push_back(key);
                        dates.push_back(db::value::toDate(QString::fromUtf8(text)));
                    }
                }
                date = lastDate;
                b.tranDate = dates[std::size_t(date)];
            }
            b.partyCode = rows.integer(4);
            b.trAmounts = rows.money(5);
            b.returned = rows.money(6);
            b.payment = rows.money(7);
            b.whTax = rows.money(8);
            b.advAdj = rows.money(9);
            b.discount = rows.money(10);
            b.settled = rows.money(11);
            b.balance = b.trAmounts - b.settled;
            if (rows.integer(12) > 1)
                shared.push_back(out.size());
            out.push_back(b);
            dateOf.push_back(date);
        }
    }
    if (!shared.empty())
        addSharedGroupLines(conn, query, agingBalancesQuery(query), dateTexts, shared, out, dateOf);

    // The list's order, as the book orders the same values: by the date's text (none first),
    // the vendor's invoice number (its column's NOCASE), the serial, then TranNo; lines that
    // tie keep the groups' order.
    std::vector<int> dateRank(dateTexts.size());
    {
        std::vector<int> byText(dateTexts.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(),
                  [&](int x, int y) { return dateTexts[std::size_t(x)] < dateTexts[std::size_t(y)]; });
        for (std::size_t r = 0; r < byText.size(); ++r)
            dateRank[std::size_t(byText[r])] = int(r);
    }
    const auto rankOf = [&](std::size_t line) { return dateOf[line] < 0 ? -1 : dateRank[std::size_t(dateOf[line])]; };
    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const AgingBalance& x = out[i];
        const AgingBalance& y = out[j];
        if (const int dx = rankOf(i), dy = rankOf(j); dx != dy)
            return dx < dy;
        if (const int c = db::value::compareText(x.vendorInvNo, y.vendorInvNo); c != 0)
            return c < 0;
        if (x.docNo != y.docNo)
            return x.docNo < y.docNo;
        return x.tranNo < y.tranNo;
    });
    std::vector<AgingBalance> sorted;
    sorted.reserve(out.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(out[i]));
    return sorted;
}

} // namespace vouchers
