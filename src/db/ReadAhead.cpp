#include "db/ReadAhead.h"

#include "db/ConversionLinks.h"
#include "db/KeptTotals.h"

namespace appdb {

namespace {

// A date as the save writes it (ISO text), null for none.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// `sql` keyed by the date bound as ?3, as the kept totals key it.
QString keyedByBoundDate(const char* sql)
{
    return appdb::keyedByDate(sql, QStringLiteral("?3"));
}

// The header's place in the index `index` of what its reference column `column` names: the
// serial the value bound as `bound` names, written as the index holds it (namedSerialSql).
QString namedSerialPlace(const QString& index, const QString& column, const QString& bound)
{
    return QStringLiteral("(SELECT TranNo FROM Transactions INDEXED BY Transactions_%1 WHERE (%2) = (%3) AND "
                          "TranType = ?2 AND fyid = ?1 ORDER BY TranNo DESC LIMIT 1), ")
        .arg(index, namedSerialSql(column), namedSerialSql(bound));
}

} // namespace

void readAheadStockLine(db::Connection& conn, const StockLinePlace& place, const QString& itemCode)
{
    // One statement: each subquery seeks where the save's insert or update lands, the end of
    // the item's run of equal keys (a new line's FlowId is the largest), and the kept rows
    // the triggers add to (ItemTotals, ItemParts, ItemToMonth through the year's later
    // months, the running quantities of each stock-movement filter of the year), and the
    // item's pack size they read. Where a kept row may be new, the rows on both sides of its
    // place are read: a row new at the end of a leaf may go to the next one.
    static const QString sql = keyedByBoundDate(
        "SELECT (SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemCode WHERE ItemCode = ?1 AND LocationID = ?2 "
        "ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemDate WHERE ItemCode = ?1 AND LineDate IS ?3 "
        "ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemNewest WHERE ItemCode = ?1 AND LineKind = ?4 "
        "AND LineYear = ?5 AND LineDate IS ?3 ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemParty WHERE ItemCode = ?1 AND LineParty IS ?6 "
        "AND LineKind = ?4 AND LineYear = ?5 AND LineDate IS ?3 ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT Lines FROM ItemTotals WHERE fyid = ?5 AND ItemCode = ?1 AND LocationID = ?2 "
        "AND Month = {month} AND TranType = ?4), "
        "(SELECT Lines FROM ItemParts WHERE fyid = ?5 AND ItemCode = ?1 AND TranType = ?4 AND Part = "
        "{part}), "
        "(SELECT COUNT((SELECT t.Lines FROM ItemToMonth t WHERE t.fyid = y.fyid AND t.Month = y.Month AND "
        "(t.ItemCode, t.TranType) >= (?1, ?4) ORDER BY t.ItemCode, t.TranType LIMIT 1)) + "
        "COUNT((SELECT t.Lines FROM ItemToMonth t WHERE t.fyid = y.fyid AND t.Month = y.Month AND "
        "(t.ItemCode, t.TranType) <= (?1, ?4) ORDER BY t.ItemCode DESC, t.TranType DESC LIMIT 1)) "
        "FROM YearMonths y WHERE y.fyid = ?5 AND y.Month >= {month}), "
        "(SELECT PackPcs FROM StockLevel3 WHERE ItemCode = ?1), "
        "(SELECT COUNT(*) FROM ItemStale WHERE fyid = ?5 AND ItemCode = ?1), "
        "(SELECT COUNT(r.Running) + COUNT(s.ItemCode) + COUNT(m.Most) FROM ItemRunningFilter k "
        "LEFT JOIN ItemRunning r ON r.SetId = k.SetId AND r.ItemCode = ?1 "
        "LEFT JOIN ItemFilterStale s ON s.SetId = k.SetId AND s.ItemCode = ?1 "
        "LEFT JOIN ItemRunningMonth m ON m.SetId = k.SetId AND m.ItemCode = ?1 AND m.Month = substr(?3, 1, 7) "
        "WHERE k.fyid = ?5)");
    conn.select(sql, {itemCode, place.location, dateValue(place.date), place.tranType, place.fyid, place.party});
}

void readAheadDocument(db::Connection& conn, const DocumentPlace& place)
{
    // The header's place in each index of Transactions (a new TranNo is the largest, so the
    // end of its run of equal keys), the ends of the tables and of the indexes by TranNo the
    // document's rows are appended to (the key of what its typed reference names, and what it
    // names by the rule, among them),
    // its month's day-book totals, and the small tables every save reads (the numbering of new
    // rows, the stock-movement filters).
    static const QString header = keyedByBoundDate(
        "SELECT (SELECT MAX(TranNo) FROM Transactions), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_KindNumber WHERE fyid = ?1 AND TranType = ?2 "
        "AND DocNo = ?4 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_Date WHERE TranDate IS ?3 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_Party WHERE partycode = ?5 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_Party2 WHERE partycode2 = ?6 ORDER BY TranNo DESC "
        "LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_PartyKind WHERE partycode2 = ?6 AND TranType = ?2 "
        "AND fyid = ?1 AND Cancel = 0 AND TranDate IS ?3 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_Employee WHERE EmpID = ?7 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_OrderRef WHERE D1 = ?8 COLLATE NOCASE AND "
        "partycode2 = ?6 AND fyid = ?1 AND TranType = ?2 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM Transactions INDEXED BY Transactions_Counted WHERE fyid = ?1 AND Cancel = 0 AND "
        "TranType = ?2 AND TranDate IS ?3 ORDER BY TranNo DESC LIMIT 1), ")
        + namedSerialPlace(QStringLiteral("NamesD2"), QStringLiteral("D2"), QStringLiteral("?9"))
        + namedSerialPlace(QStringLiteral("NamesText9"), QStringLiteral("text9"), QStringLiteral("?10"))
        + namedSerialPlace(QStringLiteral("NamesText10"), QStringLiteral("text10"), QStringLiteral("?11"))
        + keyedByBoundDate(
        "(SELECT MAX(rowid) FROM SubTransactions), "
        "(SELECT TranNo FROM SubTransactions INDEXED BY SubTransactions_TranNo ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT MAX(FlowId) FROM StockFlow), "
        "(SELECT TranNo FROM StockFlow INDEXED BY StockFlow_TranNo ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT Lines FROM DayBookTotals WHERE fyid = ?1 AND Month = {month} AND TranType = ?2 "
        "AND Cancelled = 0), "
        "(SELECT COUNT(seq) FROM sqlite_sequence), (SELECT COUNT(*) FROM ItemRunningFilter), "
        "(SELECT COUNT(*) FROM RunningStore), (SELECT MAX(HolderTranNo) FROM TypedLinks), "
        // The raise of the document's version that the save holds while it writes.
        "(SELECT MAX(TranNo) FROM RaisedVersions), "
        // What the book's triggers read and write naming the new document's order: its links
        // and forgotten references (none yet: the ends), the end of the kept pairs, and the
        // queues they pass through.
        "(SELECT TargetTranNo FROM ConversionLinks INDEXED BY ConversionLinks_Target ORDER BY TargetTranNo DESC "
        "LIMIT 1), (SELECT MAX(HolderTranNo) FROM ForgottenReferences), (SELECT MAX(HolderTranNo) FROM NamePairs), "
        "(SELECT MAX(HolderTranNo) FROM NameStale), (SELECT MAX(rowid) FROM NameFresh), "
        "(SELECT HolderTranNo FROM NameFresh INDEXED BY NameFresh_Pair ORDER BY HolderTranNo DESC LIMIT 1), "
        "(SELECT MAX(rowid) FROM TrackStale), (SELECT MAX(Id) FROM NamingGathered)");
    // The aging rows' places: the ends of the table and of its indexes by document and year,
    // the invoice's or bill's rows by party and number, and its sums among the party's and
    // the year's open ones.
    static const QString receivables = QStringLiteral(
        "SELECT (SELECT MAX(Serial) FROM AgingDr), "
        "(SELECT Serial FROM AgingDr INDEXED BY AgingDr_TranNo ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT Serial FROM AgingDr INDEXED BY AgingDr_Year WHERE FYID = ?1 ORDER BY Serial DESC LIMIT 1), "
        "(SELECT Serial FROM AgingDr INDEXED BY AgingDr_Invoice WHERE PartyCode = ?6 AND DocNo = ?4 AND TranDate IS ?3 "
        "ORDER BY Serial DESC LIMIT 1), "
        "(SELECT Serial FROM AgingDr INDEXED BY AgingDr_Number WHERE DocNo = ?4 AND TranDate IS ?3 ORDER BY Serial DESC "
        "LIMIT 1), "
        "(SELECT MAX(rowid) FROM AgingDrSums), "
        "(SELECT Lines FROM AgingDrSums INDEXED BY AgingDrSums_Invoice WHERE PartyCode = ?6 AND DocNo = ?4 AND "
        "TranDate IS ?3 AND FYID = ?1), "
        "(SELECT COUNT(*) FROM (SELECT 1 FROM AgingDrSums INDEXED BY AgingDrSums_Party WHERE Origins > 0 AND "
        "TrAmount > TotPayment AND FYID = ?1 AND PartyCode = ?6 AND TranDate >= ?3 LIMIT 1)), "
        "(SELECT COUNT(*) FROM (SELECT 1 FROM AgingDrSums INDEXED BY AgingDrSums_Open WHERE Origins > 0 AND "
        "TrAmount > TotPayment AND FYID = ?1 AND TranDate >= ?3 LIMIT 1))");
    static const QString payables = QStringLiteral(
        "SELECT (SELECT MAX(Serial) FROM AgingCr), "
        "(SELECT Serial FROM AgingCr INDEXED BY AgingCr_TranNo ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT Serial FROM AgingCr INDEXED BY AgingCr_Year WHERE FYID = ?1 ORDER BY Serial DESC LIMIT 1), "
        "(SELECT Serial FROM AgingCr INDEXED BY AgingCr_Bill WHERE PartyCode = ?6 AND DocNo = ?4 AND TranDate IS ?3 "
        "ORDER BY Serial DESC LIMIT 1), "
        "(SELECT Serial FROM AgingCr INDEXED BY AgingCr_Number WHERE DocNo = ?4 AND TranType = ?2 AND TranDate IS ?3 "
        "ORDER BY Serial DESC LIMIT 1), "
        "(SELECT Serial FROM AgingCr INDEXED BY AgingCr_BillKind WHERE PartyCode = ?6 AND DocNo = ?4 AND TranType = ?2 "
        "AND TranDate IS ?3 ORDER BY Serial DESC LIMIT 1), "
        "(SELECT MAX(rowid) FROM AgingCrSums), "
        "(SELECT COUNT(*) FROM (SELECT 1 FROM AgingCrSums INDEXED BY AgingCrSums_Bill WHERE PartyCode = ?6 AND "
        "DocNo = ?4 AND TranDate IS ?3 LIMIT 1)), "
        "(SELECT COUNT(*) FROM (SELECT 1 FROM AgingCrSums INDEXED BY AgingCrSums_Party WHERE Origins > 0 AND "
        "TrAmount > TotPayment AND FYID = ?1 AND PartyCode = ?6 AND TranDate >= ?3 LIMIT 1)), "
        "(SELECT COUNT(*) FROM (SELECT 1 FROM AgingCrSums INDEXED BY AgingCrSums_Open WHERE Origins > 0 AND "
        "TrAmount > TotPayment AND FYID = ?1 AND TranDate >= ?3 LIMIT 1))");
    conn.readWalAhead();
    const QVariant date = dateValue(place.date);
    conn.select(header, {place.fyid, place.tranType, date, place.docNo, place.partyCode, place.partyCode2, place.empId,
                         place.d1, place.d2, place.text9, place.text10});
    if (place.aging != AgingSide::None)
        conn.select(place.aging == AgingSide::Receivables ? receivables : payables,
                    {place.fyid, place.tranType, date, place.docNo, place.partyCode, place.partyCode2});
}

void readAheadLedgerLine(db::Connection& conn, const DocumentPlace& place, qint64 accCode)
{
    // The account's end of its lines of the date, and the rows the triggers add to: its
    // totals of the month and kind, of the month, of the part of the month, its last line
    // and widest text, its stale mark, and its running months through the year's end.
    static const QString sql = keyedByBoundDate(
        "SELECT (SELECT TranNo FROM SubTransactions INDEXED BY SubTransactions_AccDate WHERE AccCode = ?4 AND "
        "LineDate IS ?3 ORDER BY TranNo DESC LIMIT 1), "
        "(SELECT TranNo FROM SubTransactions INDEXED BY SubTransactions_AccDate WHERE (AccCode, LineDate) > (?4, ?3) "
        "ORDER BY AccCode, LineDate LIMIT 1), "
        "(SELECT Lines FROM AccTotals WHERE fyid = ?1 AND AccCode = ?4 AND Month = {month} AND "
        "TranType = ?2), "
        "(SELECT Lines FROM AccMonths WHERE fyid = ?1 AND AccCode = ?4 AND Month = {month}), "
        "(SELECT Lines FROM AccParts WHERE fyid = ?1 AND AccCode = ?4 AND Part = {part}), "
        "(SELECT COUNT(*) FROM AccRunning WHERE fyid = ?1 AND AccCode = ?4), "
        "(SELECT COUNT(*) FROM AccWidestDesc WHERE fyid = ?1 AND AccCode = ?4 AND Month = {month}), "
        "(SELECT COUNT(*) FROM AccStale WHERE fyid = ?1 AND AccCode = ?4), "
        "(SELECT COUNT((SELECT t.Lines FROM AccToMonth t WHERE t.fyid = y.fyid AND t.Month = y.Month AND "
        "t.AccCode >= ?4 ORDER BY t.AccCode LIMIT 1)) + COUNT((SELECT t.Lines FROM AccToMonth t WHERE t.fyid = y.fyid "
        "AND t.Month = y.Month AND t.AccCode <= ?4 ORDER BY t.AccCode DESC LIMIT 1)) "
        "FROM YearMonths y WHERE y.fyid = ?1 AND y.Month >= {month})");
    conn.select(sql, {place.fyid, place.tranType, dateValue(place.date), accCode});
}

} // namespace appdb
