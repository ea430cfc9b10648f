#include "years/CarryForward.h"

#include "years/StockValuation.h"

#include "db/CarriedLines.h"
#include "db/Database.h"
#include "db/DocumentKinds.h"
#include "db/KeptTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "vouchers/common/LineArithmetic.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"
#include "years/OpeningInvoices.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <vector>

namespace years {

bool ensureProfitAndLossAccount(db::Connection& conn)
{
    return conn.execute(QStringLiteral(
               "INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID, Contact, Address, Branch, AccountTitle, "
               "AccountNo, Phone, Mobile, Fax, EMail, Website, SalesTaxRegnNo, NTN, CreditTerms, Remarks, "
               "CreditLimit, \"Default\") "
               "SELECT 32001001, 'Accumulated Profit & Loss', 320, 32001, '', '', '', '', '', '', '', '', '', '', "
               "'', '', 0, '', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM AccLevel3 WHERE AccCode = 32001001)"))
        > 0;
}

bool holdsOpeningBalances(db::Connection& conn, qint64 openingTranNo, bool stock)
{
    const QString sql = stock ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM StockFlow WHERE TranNo = ?1)")
                              : QStringLiteral("SELECT EXISTS (SELECT 1 FROM SubTransactions WHERE TranNo = ?1) "
                                               "OR EXISTS (SELECT 1 FROM AgingDr WHERE TranNo = ?1) "
                                               "OR EXISTS (SELECT 1 FROM AgingCr WHERE TranNo = ?1)");
    return db::value::toInteger(conn.scalar(sql, {openingTranNo})) != 0;
}

namespace {

// A quantity as the opening stock window's grid shows it: the cartons to its four places with
// the item's unit, and where they are not whole, the pieces as its pieces column shows them, so
// that 2 pieces of a 500-piece carton read "0.0040 Crtns (2.00 Pcs)", never as no stock.
QString shownQuantity(double cartons, double pieces, double packPcs, const QString& unit, int cartonsColumn,
                      int piecesColumn)
{
    QString shown = text::formatNumber(cartons, vouchers::lineColumnFormat(cartonsColumn));
    if (!unit.isEmpty())
        shown += QLatin1Char(' ') + unit;
    const QString piecesFormat = vouchers::lineColumnFormat(piecesColumn);
    const QString loose = text::formatNumber(packPcs > 0 ? std::fabs(std::remainder(pieces, packPcs)) : 0.0,
                                             piecesFormat);
    if (loose != text::formatNumber(0.0, piecesFormat))
        shown += QStringLiteral(" (%1 Pcs)").arg(text::formatNumber(pieces, piecesFormat));
    return shown;
}

// SQL of whether the line `s` or `f` stands as the carry wrote it.
QString carriedLine(bool stock)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM CarriedLines c WHERE c.Stock = %1 AND c.LineId = %2 AND c.Written = %3)")
        .arg(stock ? 1 : 0)
        .arg(stock ? QStringLiteral("f.FlowId") : QStringLiteral("s.Serial"), appdb::carriedSpelling(stock));
}

// Marks every line of the opening entry `openingTranNo` of its kind as carried, as it stands:
// the carry has just written each of them.
void markCarried(db::Connection& conn, qint64 openingTranNo, bool stock)
{
    conn.execute(QStringLiteral("DELETE FROM CarriedLines WHERE Stock = ? AND TranNo = ?"), {stock ? 1 : 0, openingTranNo});
    conn.execute(QStringLiteral("INSERT INTO CarriedLines (Stock, LineId, TranNo, Written) SELECT %1, %2, TranNo, %3 "
                                "FROM %4 WHERE TranNo = ?")
                     .arg(stock ? 1 : 0)
                     .arg(stock ? QStringLiteral("f.FlowId") : QStringLiteral("s.Serial"), appdb::carriedSpelling(stock),
                          stock ? QStringLiteral("StockFlow f") : QStringLiteral("SubTransactions s")),
                 {openingTranNo});
}

} // namespace

OpeningLines openingLines(db::Connection& conn, qint64 openingTranNo, bool stock)
{
    const QString sql = QStringLiteral("SELECT COUNT(*), IFNULL(SUM(NOT %1), 0) FROM %2 WHERE TranNo = ?")
                            .arg(carriedLine(stock),
                                 stock ? QStringLiteral("StockFlow f") : QStringLiteral("SubTransactions s"));
    const db::ResultSet rs = conn.select(sql, {openingTranNo});
    return {int(db::value::toInteger(rs.rows.at(0).at(0))), int(db::value::toInteger(rs.rows.at(0).at(1)))};
}

QStringList typedLines(db::Connection& conn, qint64 openingTranNo, bool stock)
{
    const QString sql =
        stock ? QStringLiteral("SELECT COALESCE(NULLIF(i.ItemName, ''), NULLIF(f.ItemName, ''), f.ItemCode), "
                               "IFNULL(NULLIF(l.LocationName, ''), 'location ' || f.LocationID), IFNULL(f.Unit, ''), "
                               "IFNULL(f.Crtn, 0), IFNULL(f.CrtnPcs, 0), IFNULL(f.Bonus, 0), IFNULL(f.BonusPcs, 0), "
                               "IFNULL(f.PackPcs, 0) FROM StockFlow f "
                               "LEFT JOIN StockLevel3 i ON i.ItemCode = f.ItemCode "
                               "LEFT JOIN StockLocation l ON l.LocationID = f.LocationID "
                               "WHERE f.TranNo = ? AND NOT %1 ORDER BY f.LocationID, f.Serial, f.FlowId")
              : QStringLiteral("SELECT IFNULL(NULLIF(a.AccName, ''), s.AccName), "
                               "IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) "
                               "FROM SubTransactions s LEFT JOIN AccLevel3 a ON a.AccCode = s.AccCode "
                               "WHERE s.TranNo = ? AND NOT %1 ORDER BY s.Serial");
    const db::ResultSet rs = conn.select(sql.arg(carriedLine(stock)), {openingTranNo});
    QStringList named;
    for (const auto& r : rs.rows) {
        if (stock) {
            const QString unit = db::value::toText(r[2]).trimmed();
            const double packPcs = db::value::toReal(r[7]);
            QString line = QStringLiteral("%1 at %2 %3")
                               .arg(db::value::toText(r[0]), db::value::toText(r[1]),
                                    shownQuantity(db::value::toReal(r[3]), db::value::toReal(r[4]), packPcs, unit,
                                                  vouchers::CrtnCol, vouchers::CrtnPcsCol));
            // Free goods, where the line holds any, after what is paid for.
            const double free = db::value::toReal(r[5]);
            const double freePieces = db::value::toReal(r[6]);
            if (free != 0 || freePieces != 0)
                line += QStringLiteral(" and %1 FOC").arg(shownQuantity(free, freePieces, packPcs, unit,
                                                                        vouchers::BonusCol, vouchers::BonusPcsCol));
            named << line;
            continue;
        }
        const text::Money balance = db::value::toMoney(r[1]);
        named << QStringLiteral("%1 %2 %3")
                     .arg(db::value::toText(r[0]), text::formatNumber(balance.abs(), u"#,##0.00"),
                          balance.isNegative() ? QStringLiteral("Cr") : QStringLiteral("Dr"));
    }
    return named;
}

bool yearHasStock(db::Connection& conn, int sourceFyid, const appdb::CountedKinds& invMove)
{
    // An item sold out at a location leaves no stock there, however many lines it has.
    return db::value::toInteger(conn.scalar(
               QStringLiteral("SELECT EXISTS (SELECT 1 FROM ItemTotals INNER JOIN StockLevel3 "
                              "ON StockLevel3.ItemCode = ItemTotals.ItemCode WHERE ItemTotals.fyid = ?%1 "
                              "AND StockLevel3.CatID <> 'Service' GROUP BY ItemTotals.ItemCode, ItemTotals.LocationID "
                              "HAVING SUM(ItemTotals.QtyIn - ItemTotals.QtyOut) <> 0)")
                   .arg(invMove.sql(QStringLiteral("ItemTotals"))),
               {sourceFyid}))
        != 0;
}

namespace {

QDate yearEnd(db::Connection& conn, int fyid)
{
    const QVariant end = conn.scalar(QStringLiteral("SELECT FinancialYearEnd FROM FinancialYear WHERE FYID = ?"), {fyid});
    if (db::value::isNull(end))
        throw db::Error(QStringLiteral("The financial year %1 does not exist.").arg(fyid));
    return db::value::toDate(end);
}

// Open invoices (receivables) or bills (payables) of a year, each once: its rows of live
// documents grouped by its keys, open when the amounts exceed the settlements, and kept when
// the year holds a row of an invoicing kind for it. The opening entry's rows are replaced, not
// added to: an invoice it holds already under the same number, date and party (an import made
// before) keeps its row, and with it what settles it in the new year, and takes its new open
// amount; its other rows, and the rows of invoices no longer open, go. Where documents of the
// new year settle more of one than it now leaves open, nothing is written: PostingRefused
// names each. The open invoices are gathered once and matched, refused, replaced and written
// by whole statements, so a book of thousands of them costs a few index look-ups each rather
// than a round of statements each.
int carryOpenDocuments(db::Connection& conn, bool payables, int sourceFyid, int targetFyid, qint64 openingTranNo)
{
    const QString table = payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
    const QString kinds =
        appdb::kindList(appdb::invoicingKinds(payables ? appdb::KindSide::Purchase : appdb::KindSide::Sale));
    const QString vendorKey = payables ? QStringLiteral("x.VendorInvNo, ") : QString();
    const QString vendorMatch = payables ? QStringLiteral(" AND a.VendorInvNo IS g.VendorInvNo") : QString();
    const QString order = payables ? QStringLiteral("g.TranDate, g.VendorInvNo") : QStringLiteral("g.TranDate, g.DocNo");
    const QString opening = QString::number(int(appdb::YearEntryKind::Opening));

    // The supplier's number compares as the book's column does, in other letters the same.
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.CarriedOpen"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE CarriedOpen (DocNo INTEGER NOT NULL, VendorInvNo TEXT COLLATE NOCASE, "
                                "TranDate TEXT, PartyCode INTEGER NOT NULL, BalAmt INTEGER NOT NULL, Target INTEGER)"));
    // Gathered in the order they are written, so that new rows are numbered as before.
    const int count = conn.execute(
        QStringLiteral(
            "INSERT INTO temp.CarriedOpen (DocNo, VendorInvNo, TranDate, PartyCode, BalAmt) "
            "SELECT g.DocNo, %1, g.TranDate, g.PartyCode, g.BalAmt "
            "FROM (SELECT x.DocNo, %2x.TranDate, x.PartyCode, x.FYID, SUM(x.TrAmount) - SUM(x.TotPayment) AS BalAmt "
            "      FROM Transactions INNER JOIN %3 AS x ON Transactions.TranNo = x.TranNo "
            "      WHERE Transactions.Cancel = 0 AND x.FYID = ? "
            "      GROUP BY x.DocNo, %2x.TranDate, x.PartyCode, x.FYID) AS g "
            "WHERE g.BalAmt > 0 AND EXISTS (SELECT 1 FROM Transactions AS t INNER JOIN %3 AS a ON t.TranNo = a.TranNo "
            "  WHERE t.Cancel = 0 AND a.TranType IN (%4) AND a.FYID = g.FYID AND a.DocNo = g.DocNo "
            "  AND a.TranDate = g.TranDate AND a.PartyCode = g.PartyCode%5) "
            "ORDER BY %6")
            .arg(payables ? QStringLiteral("g.VendorInvNo") : QStringLiteral("NULL"), vendorKey, table, kinds,
                 vendorMatch, order),
        {sourceFyid});

    // Each open invoice's row in the opening entry, the first of them. An opening bill saved
    // in its dialog is numbered 1: it is told by its vendor invoice number and date, so a bill
    // carried again under its own number finds it too, a row under its own number first.
    const QString firstRow = QStringLiteral(
        "(SELECT MIN(a.Serial) FROM %1 AS a WHERE a.PartyCode = CarriedOpen.PartyCode AND a.DocNo = %2%3 "
        "AND a.TranDate = CarriedOpen.TranDate AND a.TranNo = ?1 AND a.FYID = ?2 AND a.TranType = %4)");
    const QString vendorSame = payables ? QStringLiteral(" AND a.VendorInvNo IS CarriedOpen.VendorInvNo") : QString();
    const QString own = firstRow.arg(table, QStringLiteral("CarriedOpen.DocNo"), vendorSame, opening);
    conn.execute(QStringLiteral("UPDATE temp.CarriedOpen SET Target = %1")
                     .arg(payables ? QStringLiteral("COALESCE(%1, %2)")
                                         .arg(own, firstRow.arg(table, QStringLiteral("1"), vendorSame, opening))
                                   : own),
                 {openingTranNo, targetFyid});

    // Every row of the opening entry with what it carries now: the open amounts that found it
    // (two bills may find the one row numbered 1: it takes both), 0 for the others.
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.OpeningNow"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE OpeningNow (Serial INTEGER PRIMARY KEY, DocNo INTEGER, "
                                "VendorInvNo TEXT COLLATE NOCASE, TranDate TEXT, PartyCode INTEGER, NewAmt INTEGER)"));
    conn.execute(QStringLiteral("INSERT INTO temp.OpeningNow SELECT a.Serial, a.DocNo, %2, a.TranDate, a.PartyCode, "
                                "IFNULL((SELECT SUM(c.BalAmt) FROM temp.CarriedOpen AS c WHERE c.Target = a.Serial), 0) "
                                "FROM %1 AS a WHERE a.TranNo = ?")
                     .arg(table, payables ? QStringLiteral("a.VendorInvNo") : QStringLiteral("NULL")),
                 {openingTranNo});

    // What the new year's live documents settle of each opening invoice, against what it now
    // carries: the aging's own open balance may not fall below 0.
    const QString vendorOf = payables ? QStringLiteral(" AND s.VendorInvNo IS o.VendorInvNo") : QString();
    const db::ResultSet over = conn.select(
        QStringLiteral("SELECT o.DocNo, o.VendorInvNo, o.TranDate, o.PartyCode, o.NewAmt, "
                       "(SELECT SUM(s.TotPayment - s.TrAmount) FROM %1 AS s INNER JOIN Transactions AS t "
                       " ON t.TranNo = s.TranNo WHERE s.PartyCode = o.PartyCode AND s.DocNo = o.DocNo "
                       " AND s.TranDate = o.TranDate AND s.FYID = ?1 AND s.TranNo <> ?2 AND t.Cancel = 0%2) AS Settled "
                       "FROM (SELECT DocNo, VendorInvNo, TranDate, PartyCode, SUM(NewAmt) AS NewAmt FROM temp.OpeningNow "
                       "      GROUP BY DocNo, VendorInvNo, TranDate, PartyCode) AS o "
                       "WHERE Settled > o.NewAmt ORDER BY o.PartyCode, o.TranDate, o.DocNo")
            .arg(table, vendorOf),
        {targetFyid, openingTranNo});
    if (!over.rows.empty()) {
        QStringList named;
        for (const auto& r : over.rows) {
            const vouchers::SettledIdentity k = vouchers::settledIdentity(
                payables ? vouchers::AgingLedger::Payables : vouchers::AgingLedger::Receivables, openingTranNo,
                db::value::toInteger(r[0]), db::value::toDate(r[2]), db::value::toInteger(r[3]), targetFyid, r[1]);
            QStringList settlers;
            for (const vouchers::Settlement& by : vouchers::settlementsOf(conn, k))
                settlers << vouchers::documentCaption(by.tranType, by.docNo) + QStringLiteral(" dated ")
                        + text::formatDate(by.tranDate, u"dd-MM-yyyy");
            const QString party = db::value::toText(
                conn.scalar(QStringLiteral("SELECT AccName FROM AccLevel3 WHERE AccCode = ?"), {r[3]}));
            named << QStringLiteral("%1 of %2 dated %3: %4 settled by %5, %6 open at the year's close now.")
                         .arg(openingCaption(k), party, text::formatDate(k.tranDate, u"dd-MM-yyyy"),
                              text::formatNumber(db::value::toMoney(r[5]), u"#,##0.00"),
                              settlers.join(QStringLiteral(", ")),
                              text::formatNumber(db::value::toMoney(r[4]), u"#,##0.00"));
        }
        throw vouchers::PostingRefused(
            QStringLiteral("The balances were not imported: documents of this year settle more of these opening "
                           "%1 than the year imported now leaves open. Change those documents first.\n\n")
                .arg(payables ? QStringLiteral("bills") : QStringLiteral("invoices"))
            + named.join(QLatin1Char('\n')));
    }

    conn.execute(QStringLiteral("DELETE FROM %1 WHERE Serial IN (SELECT Serial FROM temp.OpeningNow WHERE NewAmt = 0)")
                     .arg(table));
    conn.execute(QStringLiteral("UPDATE %1 SET TrAmount = o.NewAmt FROM temp.OpeningNow AS o "
                                "WHERE %1.Serial = o.Serial AND o.NewAmt <> 0")
                     .arg(table));
    conn.execute(QStringLiteral("INSERT INTO %1 (TranNo, DocNo, DocNo2, TranDate, TranDate2, PartyCode, TrAmount, "
                                "FYID%2, TranType, \"Return\", Payment, WHTaxRt, WHTax, AdvAdj, Discount, TotPayment) "
                                "SELECT ?, DocNo, DocNo, TranDate, TranDate, PartyCode, BalAmt, ?%3, %4, 0, 0, 0, 0, 0, "
                                "0, 0 FROM temp.CarriedOpen WHERE Target IS NULL ORDER BY rowid")
                     .arg(table, payables ? QStringLiteral(", VendorInvNo") : QString(),
                          payables ? QStringLiteral(", VendorInvNo") : QString(), opening),
                 {openingTranNo, targetFyid});
    conn.execute(QStringLiteral("DROP TABLE temp.CarriedOpen"));
    conn.execute(QStringLiteral("DROP TABLE temp.OpeningNow"));
    return count;
}

// The values of the carried lines `rows` (ItemCode first, Bal and Cost in `bal` and `cost`),
// grouped by item: each line at the cent, the item's last line taking what is left of the
// item's value of stock, so that the lines of an item add up to its value in the closing stock
// to the cent whatever its locations round to.
std::vector<text::Money> carriedLineValues(const std::vector<std::vector<QVariant>>& rows, int pieces, int pack,
                                           int cost, const std::vector<shell::ItemStockValue>& items)
{
    QHash<QString, text::Money> itemValue;
    for (const shell::ItemStockValue& v : items)
        itemValue.insert(v.itemCode.toUpper(), v.value);
    std::vector<text::Money> out(rows.size());
    text::Money taken;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString code = db::value::toText(rows[i][0]).toUpper();
        const bool last = i + 1 == rows.size() || db::value::toText(rows[i + 1][0]).toUpper() != code;
        out[i] = last ? itemValue.value(code) - taken
                      : shell::stockValue(db::value::toReal(rows[i][pieces]) / db::value::toReal(rows[i][pack]),
                                          db::value::toReal(rows[i][cost]));
        taken = last ? text::Money() : taken + out[i];
    }
    return out;
}

} // namespace

CarryCounts carryAccountBalances(db::Connection& conn, int sourceFyid, int targetFyid, qint64 openingTranNo,
                                 const appdb::CountedKinds& invMove)
{
    db::Transaction tx(conn);
    // The carried stock and profit come from the source year's own closing stock, not from
    // whichever report ran last.
    postClosingStock(conn, sourceFyid, yearEnd(conn, sourceFyid), invMove);

    // The balances replace what the opening entry holds: imported again, they stand once.
    conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?"), {openingTranNo});
    CarryCounts counts;
    counts.lines = conn.execute(
        QStringLiteral(
            "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit, Balance, Status) "
            "SELECT ?, CASE WHEN b.AccCode = ? THEN ? ELSE b.AccCode END, "
            "CASE WHEN b.AccCode = ? THEN 'Opening Inventory' ELSE b.AccName END, '', "
            "CASE WHEN b.Diff >= 0 THEN b.Diff END, CASE WHEN b.Diff < 0 THEN -b.Diff END, 0, '' "
            "FROM (SELECT SubTransactions.AccCode AS AccCode, AccLevel3.AccName AS AccName, "
            "      SUM(IFNULL(SubTransactions.Debit, 0)) - SUM(IFNULL(SubTransactions.Credit, 0)) AS Diff "
            "      FROM Transactions "
            "      INNER JOIN SubTransactions ON Transactions.TranNo = SubTransactions.TranNo "
            "      INNER JOIN AccLevel3 ON AccLevel3.AccCode = SubTransactions.AccCode "
            "      INNER JOIN AccLevel1 ON AccLevel3.Level1ID = AccLevel1.TypeID "
            "      INNER JOIN FSNature ON FSNature.NatureID = AccLevel1.NatureID "
            "      WHERE AccLevel3.Level1ID > 0 AND Transactions.fyid = ? AND Transactions.Cancel = 0 "
            "      AND (FSNature.FSID = 1 OR FSNature.FSID = 2) "
            "      GROUP BY SubTransactions.AccCode, AccLevel3.AccName) AS b "
            "ORDER BY b.AccCode"),
        {openingTranNo, ClosingInventoryAccount, OpeningInventoryAccount, ClosingInventoryAccount, sourceFyid});

    // Income less expenses; no income-statement line at all leaves the credit empty.
    const QVariant profit = conn.scalar(
        QStringLiteral("SELECT SUM(IFNULL(SubTransactions.Credit, 0)) - SUM(IFNULL(SubTransactions.Debit, 0)) "
                       "FROM Transactions "
                       "INNER JOIN SubTransactions ON Transactions.TranNo = SubTransactions.TranNo "
                       "INNER JOIN AccLevel3 ON AccLevel3.AccCode = SubTransactions.AccCode "
                       "INNER JOIN AccLevel1 ON AccLevel1.TypeID = AccLevel3.Level1ID "
                       "INNER JOIN FSNature ON FSNature.NatureID = AccLevel1.NatureID "
                       "INNER JOIN FS ON FS.FSID = FSNature.FSID "
                       "WHERE FS.FSID >= 3 AND Transactions.Cancel = 0 AND Transactions.fyid = ?"),
        {sourceFyid});
    conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Credit, Balance, "
                                "Status) VALUES (?, ?, 'Accumulated Profit & Loss', '', ?, 0, '')"),
                 {openingTranNo, ProfitAndLossAccount, profit});
    ++counts.lines;
    markCarried(conn, openingTranNo, false);

    counts.receivables = carryOpenDocuments(conn, false, sourceFyid, targetFyid, openingTranNo);
    counts.payables = carryOpenDocuments(conn, true, sourceFyid, targetFyid, openingTranNo);
    tx.commit();
    return counts;
}

CarryCounts carryStock(db::Connection& conn, int sourceFyid, qint64 openingTranNo, const appdb::CountedKinds& invMove)
{
    db::Transaction tx(conn);
    // The stock carries at its cost at the source year's end.
    const appdb::TotalsPart cost = shell::itemCostQuery({sourceFyid, QDate(), false, invMove});
    // The quantities come from the kept totals, exact to the piece: each line holds the pieces
    // and the cartons they make, as the opening stock window enters them.
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT StockLevel3.ItemCode, StockLevel3.ItemName, StockLevel3.PromoPPcs, q.LocationID, "
                       "q.Pieces, StockLevel3.Unit, k.Cost, %1 / %4.0 AS PackPcs, StockLevel3.Packing "
                       "FROM StockLevel3 INNER JOIN (SELECT ItemCode, LocationID, SUM(QtyIn - QtyOut) / %4.0 AS Pieces "
                       "FROM ItemTotals WHERE fyid = ?%2 GROUP BY ItemCode, LocationID "
                       "HAVING SUM(QtyIn - QtyOut) <> 0) AS q "
                       "ON StockLevel3.ItemCode = q.ItemCode INNER JOIN (%3) AS k ON k.ItemCode = q.ItemCode "
                       "WHERE StockLevel3.CatID <> 'Service' ORDER BY StockLevel3.ItemCode, q.LocationID")
            .arg(appdb::keptPiecesPerCarton(QStringLiteral("StockLevel3")), invMove.sql(QStringLiteral("ItemTotals")),
                 cost.sql)
            .arg(appdb::QuantityScale),
        db::Params{sourceFyid} + cost.params);
    // The stock replaces what the opening entry holds at every location: imported again, it
    // stands once, and stock the year no longer ends with goes, all of it for a year without
    // stock.
    CarryCounts counts;
    counts.removed = conn.execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ?"), {openingTranNo});
    const std::vector<text::Money> values =
        carriedLineValues(rs.rows, 4, 7, 6, shell::itemStockValues(conn, {sourceFyid, QDate(), false, invMove}));
    for (const auto& r : rs.rows) {
        const double pieces = db::value::toReal(r[4]);
        const double bal = pieces / db::value::toReal(r[7]);
        const double cost = db::value::toReal(r[6]);
        const text::Money rate = text::Money::fromDouble(cost, text::Rounding::HalfAwayFromZero);
        const text::Money value = values[std::size_t(counts.lines)];
        conn.execute(QStringLiteral("INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, "
                                    "StockIn, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, "
                                    "PackPcs, Packing, LocationID) "
                                    "VALUES (?, 0, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, 0, ?, ?, ?)"),
                     {openingTranNo, r[0], r[1], bal, pieces, bal, r[5], QVariant::fromValue(rate),
                      QVariant::fromValue(value), QVariant::fromValue(value), r[2], r[7], r[8], r[3]});
        ++counts.lines;
    }
    markCarried(conn, openingTranNo, true);
    tx.commit();
    return counts;
}

} // namespace years
