#include "db/KeptTotals.h"

#include "db/KeptTrackings.h"
#include "db/NamingRules.h"

#include "db/CarriedLines.h"
#include "db/ConversionLinks.h"
#include "db/Database.h"
#include "db/SqlScripts.h"
#include "platform/text/PrintedWidth.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace appdb {

namespace {

// `sql` keyed by the date of the document `t`.
QString keyedByTranDate(const char* sql)
{
    return keyedByDate(sql, QStringLiteral("t.TranDate"));
}

// Fresh sums of the lines, grouped as the kept tables are; %1 is a further condition on the
// documents (empty, or one year's).
const QString FreshAccountTotals = keyedByTranDate(
    "SELECT s.AccCode, t.fyid, {month} AS Month, t.TranType, "
    "SUM(IFNULL(s.Debit, 0)), SUM(IFNULL(s.Credit, 0)), COUNT(*) "
    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.Cancel = 0%1 "
    "GROUP BY s.AccCode, t.fyid, Month, t.TranType");
const char* const KeptAccountTotals =
    "SELECT AccCode, fyid, Month, TranType, Debit, Credit, Lines FROM AccTotals";
const QString FreshAccountMonths = keyedByTranDate(
    "SELECT s.AccCode, t.fyid, {month} AS Month, "
    "SUM(IFNULL(s.Debit, 0)), SUM(IFNULL(s.Credit, 0)), COUNT(*) "
    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.Cancel = 0%1 "
    "GROUP BY s.AccCode, t.fyid, Month");
const char* const KeptAccountMonths = "SELECT AccCode, fyid, Month, Debit, Credit, Lines FROM AccMonths";
const QString FreshAccountParts = keyedByTranDate(
    "SELECT s.AccCode, t.fyid, {part} "
    "AS Part, SUM(IFNULL(s.Debit, 0)), SUM(IFNULL(s.Credit, 0)), COUNT(*) "
    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.Cancel = 0%1 "
    "GROUP BY s.AccCode, t.fyid, Part");
const char* const KeptAccountParts = "SELECT AccCode, fyid, Part, Debit, Credit, Lines FROM AccParts";
const QString FreshDayBookTotals = keyedByTranDate(
    "SELECT t.fyid, {month} AS Month, t.TranType, t.Cancel <> 0 AS Cancelled, "
    "SUM(IFNULL(s.Debit, 0)), SUM(IFNULL(s.Credit, 0)), COUNT(*) "
    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE (s.Debit <> 0 OR s.Credit <> 0)%1 "
    "GROUP BY t.fyid, Month, t.TranType, Cancelled");
const char* const KeptDayBookTotals =
    "SELECT fyid, Month, TranType, Cancelled, Debit, Credit, Lines FROM DayBookTotals";
const QString FreshItemTotals = keyedByTranDate(
    "SELECT f.ItemCode, f.LocationID, t.fyid, {month} AS Month, t.TranType, "
    "SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)), "
    "SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)), "
    "SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END), "
    "SUM(CASE WHEN f.StockIn IS NULL THEN f.ItemValue ELSE 0 END), "
    "SUM(f.StockIn IS NOT NULL), COUNT(*) "
    "FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo LEFT JOIN StockLevel3 i ON i.ItemCode = f.ItemCode "
    "WHERE t.Cancel = 0%1 GROUP BY f.ItemCode, f.LocationID, t.fyid, Month, t.TranType");
const QString FreshItemParts = keyedByTranDate(
    "SELECT t.fyid, {part} "
    "AS Part, f.ItemCode, t.TranType, "
    "SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)), "
    "SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)), "
    "SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END), SUM(f.StockIn IS NOT NULL), COUNT(*) "
    "FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo LEFT JOIN StockLevel3 i ON i.ItemCode = f.ItemCode "
    "WHERE t.Cancel = 0%1 GROUP BY t.fyid, Part, f.ItemCode, t.TranType");
const char* const KeptItemParts =
    "SELECT fyid, Part, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines FROM ItemParts";
const char* const KeptItemTotals =
    "SELECT ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, ValueIn, ValueOut, LinesIn, Lines "
    "FROM ItemTotals";

// The months each year keeps sums through, from its dates; and those sums fresh from the lines
// (a line counts in every month of its year from its own on).
const char* const FreshYearMonths = "SELECT t.fyid, t.Month FROM FinancialYearMonths t WHERE 1%1";
const char* const KeptYearMonths = "SELECT fyid, Month FROM YearMonths";
const QString FreshAccountToMonth = keyedByTranDate(
    "SELECT y.fyid, y.Month, f.AccCode, SUM(f.D), SUM(f.C), SUM(f.N) FROM FinancialYearMonths y JOIN "
    "(SELECT s.AccCode AS AccCode, t.fyid AS fyid, {month} AS Month, "
    "SUM(IFNULL(s.Debit, 0)) AS D, SUM(IFNULL(s.Credit, 0)) AS C, COUNT(*) AS N "
    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.Cancel = 0%1 "
    "GROUP BY s.AccCode, t.fyid, Month) f ON f.fyid = y.fyid AND f.Month <= y.Month "
    "GROUP BY y.fyid, y.Month, f.AccCode");
const char* const KeptAccountToMonth = "SELECT fyid, Month, AccCode, Debit, Credit, Lines FROM AccToMonth";
const QString FreshItemToMonth = keyedByTranDate(
    "SELECT y.fyid, y.Month, f.ItemCode, f.TranType, SUM(f.QI), SUM(f.QO), SUM(f.VI), SUM(f.NI), SUM(f.N) "
    "FROM FinancialYearMonths y JOIN "
    "(SELECT f.ItemCode AS ItemCode, t.fyid AS fyid, {month} AS Month, t.TranType AS TranType, "
    "SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)) AS QI, "
    "SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER)) AS QO, "
    "SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS VI, SUM(f.StockIn IS NOT NULL) AS NI, COUNT(*) AS N "
    "FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo LEFT JOIN StockLevel3 i ON i.ItemCode = f.ItemCode "
    "WHERE t.Cancel = 0%1 GROUP BY f.ItemCode, t.fyid, Month, t.TranType) f ON f.fyid = y.fyid AND f.Month <= y.Month "
    "GROUP BY y.fyid, y.Month, f.ItemCode, f.TranType");
const char* const KeptItemToMonth =
    "SELECT fyid, Month, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines FROM ItemToMonth";

QString fresh(const QString& sql, const QString& condition = {})
{
    return sql.arg(condition);
}

// Each invoice's (bill's) sums, fresh from the aging rows of documents not cancelled: the
// rows of the kinds that open one counted, the first of them and its document's due date.
// %1 is a further condition on the rows.
QString freshAgingSums(bool payables)
{
    const QString table = payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
    const QString kinds = payables ? QStringLiteral("11, 21, 22") : QStringLiteral("11, 31, 32");
    const QString key = payables ? QStringLiteral("a.FYID, a.PartyCode, a.DocNo, a.TranDate, a.VendorInvNo")
                                 : QStringLiteral("a.FYID, a.PartyCode, a.DocNo, a.TranDate");
    return QStringLiteral("SELECT f.*, (SELECT DueDate FROM Transactions WHERE TranNo = f.First / 256) FROM (SELECT %1, "
                          "SUM(a.TrAmount), SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), SUM(a.AdvAdj), "
                          "SUM(a.Discount), SUM(a.TotPayment), COUNT(*), COUNT(CASE WHEN a.TranType IN (%3) THEN 1 END), "
                          "MIN(CASE WHEN a.TranType IN (%3) THEN a.TranNo * 256 + a.TranType END) AS First "
                          "FROM %2 a JOIN Transactions t ON t.TranNo = a.TranNo WHERE t.Cancel = 0%4 GROUP BY %1) AS f")
        .arg(key, table, kinds, QStringLiteral("%1"));
}
const char* const KeptAgingDrSums =
    "SELECT FYID, PartyCode, DocNo, TranDate, TrAmount, \"Return\", Payment, WHTax, AdvAdj, Discount, TotPayment, "
    "Lines, Origins, First, DueDate FROM AgingDrSums";
const char* const KeptAgingCrSums =
    "SELECT FYID, PartyCode, DocNo, TranDate, VendorInvNo, TrAmount, \"Return\", Payment, WHTax, AdvAdj, Discount, "
    "TotPayment, Lines, Origins, First, DueDate FROM AgingCrSums";
const QString FreshAgingDrSums = freshAgingSums(false);
const QString FreshAgingCrSums = freshAgingSums(true);

// Keys found on one side only or with other sums: the first `keys` of the `columns` columns.
qint64 differingKeys(db::Connection& conn, const QString& fresh, const char* kept, int columns, int keys)
{
    QStringList all;
    for (int i = 1; i <= columns; ++i)
        all << QStringLiteral("c%1").arg(i);
    const QString key = QStringList(all.mid(0, keys)).join(QStringLiteral(", "));
    const QString names = all.join(QStringLiteral(", "));
    return conn
        .scalar(QStringLiteral("WITH f(%3) AS (%1), k(%3) AS (%2) SELECT COUNT(*) FROM (SELECT %4 FROM "
                               "(SELECT * FROM f EXCEPT SELECT * FROM k) UNION SELECT %4 FROM "
                               "(SELECT * FROM k EXCEPT SELECT * FROM f))")
                    .arg(fresh, QString::fromLatin1(kept), names, key))
        .toLongLong();
}

// Each kept table of sums, with the fresh sum it must equal and where its differing rows count.
struct KeptSum {
    const char* table; // case-folded
    QString fresh;
    const char* kept;
    int columns;
    int keys;
    qint64 TotalsDifference::*rows;
};
const KeptSum KeptSums[] = {
    {"acctotals", FreshAccountTotals, KeptAccountTotals, 7, 4, &TotalsDifference::accountRows},
    {"accmonths", FreshAccountMonths, KeptAccountMonths, 6, 3, &TotalsDifference::accountMonthRows},
    {"accparts", FreshAccountParts, KeptAccountParts, 6, 3, &TotalsDifference::accountPartRows},
    {"daybooktotals", FreshDayBookTotals, KeptDayBookTotals, 7, 4, &TotalsDifference::dayBookRows},
    {"itemtotals", FreshItemTotals, KeptItemTotals, 11, 5, &TotalsDifference::itemRows},
    {"itemparts", FreshItemParts, KeptItemParts, 9, 4, &TotalsDifference::itemPartRows},
    {"yearmonths", FreshYearMonths, KeptYearMonths, 2, 2, &TotalsDifference::yearMonthRows},
    {"acctomonth", FreshAccountToMonth, KeptAccountToMonth, 6, 3, &TotalsDifference::accountToMonthRows},
    {"itemtomonth", FreshItemToMonth, KeptItemToMonth, 9, 4, &TotalsDifference::itemToMonthRows},
    {"agingdrsums", FreshAgingDrSums, KeptAgingDrSums, 15, 4, &TotalsDifference::agingDrRows},
    {"agingcrsums", FreshAgingCrSums, KeptAgingCrSums, 16, 5, &TotalsDifference::agingCrRows},
};

// A ledger line that prints, on SubTransactions `s` and its document `t`: with an amount, of a
// document not cancelled, with a description.
const char* const PrintedLine = "(s.Debit <> 0 OR s.Credit <> 0) AND t.Cancel = 0 AND s.\"Desc\" IS NOT NULL";

// The widest description of each group of `lines` (rows fyid, AccCode, Month, "Desc"), by its
// estimated width then its text, and how many of the lines hold it: AccWidestDesc's rows.
QString widestOf(const QString& lines)
{
    return QStringLiteral("SELECT fyid, AccCode, Month, Width, \"Desc\", COUNT(*) AS Holders FROM (SELECT *, RANK() OVER "
                          "(PARTITION BY fyid, AccCode, Month ORDER BY Width DESC, \"Desc\" DESC) AS r FROM (SELECT fyid, "
                          "AccCode, Month, %1 AS Width, \"Desc\" FROM (%2))) WHERE r = 1 GROUP BY fyid, AccCode, Month")
        .arg(text::printedWidthEstimateSql(QStringLiteral("\"Desc\"")), lines);
}

// Fresh from the lines: AccWidestDesc's rows; %1 a further condition on the documents.
QString freshWidest(const QString& condition = {})
{
    return widestOf(keyedByTranDate("SELECT t.fyid AS fyid, s.AccCode AS AccCode, {month} AS Month, s.\"Desc\" AS "
                                    "\"Desc\" FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE %1%2")
                        .arg(QLatin1String(PrintedLine), condition));
}

// The printed lines (fyid, AccCode, Month, "Desc") of the months of AccWidestDesc `k` whose
// widest left them (Holders 0) and that `months` (a condition on k) names, each month's lines
// sought by the account's date index; `params` the values of `months`.
TotalsPart leftMonthsLines(const QString& months, const db::Params& params)
{
    const QString part = QStringLiteral(
        "SELECT k.fyid AS fyid, k.AccCode AS AccCode, k.Month AS Month, s.\"Desc\" AS \"Desc\" FROM AccWidestDesc k "
        "CROSS JOIN SubTransactions s ON s.AccCode = k.AccCode AND %1 CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
        "WHERE k.Holders = 0 AND %2 AND t.fyid = k.fyid AND %3");
    TotalsPart p;
    p.sql = part.arg(QStringLiteral("s.LineDate > k.Month AND s.LineDate < k.Month || '-~'"), months,
                     QLatin1String(PrintedLine))
        + QStringLiteral(" AND k.Month <> '~' UNION ALL ")
        + part.arg(QStringLiteral("s.LineDate IS NULL"), months, QLatin1String(PrintedLine))
        + QStringLiteral(" AND k.Month = '~'");
    p.params = params;
    p.params += params;
    return p;
}

// The account-months whose kept widest description differs from the lines': missing, left
// over, or held by another count of lines; a month whose widest left it (Holders 0) differs
// where a line left is as wide or wider.
qint64 differingWidest(db::Connection& conn)
{
    return conn
        .scalar(QStringLiteral("WITH f AS (%1) SELECT (SELECT COUNT(*) FROM f LEFT JOIN AccWidestDesc k "
                               "ON k.fyid = f.fyid AND k.AccCode = f.AccCode AND k.Month = f.Month WHERE k.fyid IS NULL "
                               "OR (k.Holders <> 0 AND (k.Width, k.\"Desc\", k.Holders) IS NOT (f.Width, f.\"Desc\", f.Holders)) "
                               "OR (k.Holders = 0 AND (f.Width, f.\"Desc\") >= (k.Width, k.\"Desc\"))) + (SELECT COUNT(*) "
                               "FROM AccWidestDesc k LEFT JOIN f ON k.fyid = f.fyid AND k.AccCode = f.AccCode "
                               "AND k.Month = f.Month WHERE k.Holders < 0 OR (f.fyid IS NULL AND k.Holders <> 0))")
                    .arg(freshWidest()))
        .toLongLong();
}

// The rows of the kept tables `compared` names that differ from a fresh sum of the lines.
TotalsDifference compareSums(db::Connection& conn, const std::function<bool(const QString&)>& compared)
{
    TotalsDifference d;
    for (const KeptSum& sum : KeptSums) {
        if (!compared(QLatin1String(sum.table)))
            continue;
        d.*sum.rows = differingKeys(conn, sum.fresh.arg(QString()), sum.kept, sum.columns, sum.keys);
    }
    if (compared(QStringLiteral("accwidestdesc")))
        d.widestRows = differingWidest(conn);
    if (compared(QStringLiteral("namepairs")))
        d.namePairRows = differingKeys(conn, vouchers::freshNamePairsSql().arg(QString()),
                                       "SELECT HolderTranNo, NamedTranNo FROM NamePairs", 2, 2);
    if (compared(QStringLiteral("trackedorderlines")))
        d.trackedLineRows = differingKeys(conn, vouchers::freshTrackedLinesSql().arg(QString()),
                                          qPrintable(vouchers::keptTrackedLinesSql()), 18, 9);
    return d;
}

// Refills the totals from the lines: every year's, or the one year `fyid` names. AccMonths is
// written here, not through AccTotals' triggers, so that it is right with or without them.
void fill(db::Connection& conn, const QVariant& fyid = {})
{
    const bool year = !fyid.isNull();
    const QString where = year ? QStringLiteral(" WHERE fyid = ?") : QString();
    const QString condition = year ? QStringLiteral(" AND t.fyid = ?") : QString();
    const db::Params params = year ? db::Params{fyid} : db::Params{};
    // The year's months first: the triggers of the sums through them, where there are any, then
    // find no month to change while the months' totals are written.
    conn.execute(QStringLiteral("DELETE FROM YearMonths") + where, params);
    // AccMonths next: AccTotals' triggers, where there are any, then find no month to change.
    conn.execute(QStringLiteral("DELETE FROM AccMonths") + where, params);
    conn.execute(QStringLiteral("DELETE FROM AccTotals") + where, params);
    conn.execute(QStringLiteral("DELETE FROM ItemTotals") + where, params);
    conn.execute(QStringLiteral("INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines) ")
                     + fresh(FreshAccountTotals, condition),
                 params);
    // Whatever AccTotals' triggers added is replaced by the fresh sums.
    conn.execute(QStringLiteral("DELETE FROM AccMonths") + where, params);
    conn.execute(QStringLiteral("INSERT INTO AccMonths (AccCode, fyid, Month, Debit, Credit, Lines) ")
                     + fresh(FreshAccountMonths, condition),
                 params);
    conn.execute(QStringLiteral("DELETE FROM AccParts") + where, params);
    conn.execute(QStringLiteral("INSERT INTO AccParts (AccCode, fyid, Part, Debit, Credit, Lines) ")
                     + fresh(FreshAccountParts, condition),
                 params);
    conn.execute(QStringLiteral("DELETE FROM DayBookTotals") + where, params);
    conn.execute(QStringLiteral("INSERT INTO DayBookTotals (fyid, Month, TranType, Cancelled, Debit, Credit, Lines) ")
                     + fresh(FreshDayBookTotals, condition),
                 params);
    conn.execute(QStringLiteral("INSERT INTO ItemTotals (ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, "
                                "ValueIn, ValueOut, LinesIn, Lines) ")
                     + fresh(FreshItemTotals, condition),
                 params);
    conn.execute(QStringLiteral("DELETE FROM ItemParts") + where, params);
    conn.execute(QStringLiteral("INSERT INTO ItemParts (fyid, Part, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, "
                                "Lines) ")
                     + fresh(FreshItemParts, condition),
                 params);
    conn.execute(QStringLiteral("DELETE FROM AccWidestDesc") + where, params);
    conn.execute(QStringLiteral("INSERT INTO AccWidestDesc (fyid, AccCode, Month, Width, \"Desc\", Holders) ")
                     + freshWidest(condition),
                 params);
    // The invoices' and bills' sums: every year's, since a year's documents may write rows of
    // another year (a refill of one year follows a bulk write, which is rare).
    conn.execute(QStringLiteral("DELETE FROM AgingDrSums"));
    conn.execute(QStringLiteral("INSERT INTO AgingDrSums (FYID, PartyCode, DocNo, TranDate, TrAmount, \"Return\", Payment, "
                                "WHTax, AdvAdj, Discount, TotPayment, Lines, Origins, First, DueDate) ")
                 + FreshAgingDrSums.arg(QString()));
    conn.execute(QStringLiteral("DELETE FROM AgingCrSums"));
    conn.execute(QStringLiteral("INSERT INTO AgingCrSums (FYID, PartyCode, DocNo, TranDate, VendorInvNo, TrAmount, "
                                "\"Return\", Payment, WHTax, AdvAdj, Discount, TotPayment, Lines, Origins, First, DueDate) ")
                 + FreshAgingCrSums.arg(QString()));
    // What each holder names and the trackings' lines: every one, or what a write of the year touched.
    refillTrackings(conn, year ? std::optional<int>(fyid.toInt()) : std::nullopt);
    // The sums through each month, from the months' totals just written.
    const QString inYear = year ? QStringLiteral(" WHERE y.fyid = ?") : QString();
    conn.execute(QStringLiteral("DELETE FROM AccToMonth") + where, params);
    conn.execute(QStringLiteral("DELETE FROM ItemToMonth") + where, params);
    conn.execute(QStringLiteral("INSERT INTO YearMonths (fyid, Month) ") + fresh(FreshYearMonths, condition), params);
    conn.execute(QStringLiteral("INSERT INTO AccToMonth (fyid, Month, AccCode, Debit, Credit, Lines) "
                                "SELECT y.fyid, y.Month, a.AccCode, SUM(a.Debit), SUM(a.Credit), SUM(a.Lines) "
                                "FROM YearMonths y JOIN AccMonths a ON a.fyid = y.fyid AND a.Month <= y.Month%1 "
                                "GROUP BY y.fyid, y.Month, a.AccCode")
                     .arg(inYear),
                 params);
    conn.execute(QStringLiteral("INSERT INTO ItemToMonth (fyid, Month, ItemCode, TranType, QtyIn, QtyOut, ValueIn, "
                                "LinesIn, Lines) SELECT y.fyid, y.Month, t.ItemCode, t.TranType, SUM(t.QtyIn), "
                                "SUM(t.QtyOut), SUM(t.ValueIn), SUM(t.LinesIn), SUM(t.Lines) "
                                "FROM YearMonths y JOIN ItemTotals t ON t.fyid = y.fyid AND t.Month <= y.Month%1 "
                                "GROUP BY y.fyid, y.Month, t.ItemCode, t.TranType")
                     .arg(inYear),
                 params);
}

// The kept totals' part of the schema: their tables, triggers and indexes.
QString keptScript()
{
    const QString schema = QString::fromUtf8(schemaScript());
    return schema.mid(schema.indexOf(QStringLiteral("-- @kept-totals")));
}

// The names of the objects of one kind ("TRIGGER", "INDEX", "TABLE") that a part of the
// schema creates, case-folded.
// A part of the schema without its comments, which may name objects too.
QString withoutComments(const QString& script)
{
    QString code;
    for (QString line : script.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        if (comment >= 0)
            line.truncate(comment);
        code += line + QLatin1Char('\n');
    }
    return code;
}

QSet<QString> createdIn(const QString& script, const char* kind)
{
    const QString code = withoutComments(script);
    static const QString pattern = QStringLiteral("\\bCREATE\\s+%1\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?(\\w+)");
    const QRegularExpression re(pattern.arg(QString::fromLatin1(kind)), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto it = re.globalMatch(code); it.hasNext();)
        names.insert(it.next().captured(1).toCaseFolded());
    return names;
}

// What this version's schema makes of the kept totals' part, as SQLite keeps it in a book.
struct KeptSchema {
    QSet<QString> tables;       // case-folded names of the kept tables
    QSet<QString> indexes;      // of the indexes the kept part makes
    QSet<QString> views;        // of the views the kept part makes
    QSet<QString> bookTriggers; // of the triggers the book's own part makes
    // "type name" (the name case-folded): the object's SQL without its layout.
    std::map<QString, QString> objects;
    // The same for the indexes of the book's own part.
    std::map<QString, QString> bookIndexes;
    // "type name" of both: the statement that makes the object, and its name as written.
    std::map<QString, QString> statements;
    std::map<QString, QString> names;

    // Whether an object of a book (a row of sqlite_master) belongs to the kept totals, this
    // version's or another's: a kept table or view, any trigger the book's part does not make,
    // any index of a kept table or named in the kept part.
    bool owns(const QString& type, const QString& name, const QString& table) const
    {
        const QString folded = name.toCaseFolded();
        if (type == QLatin1String("table"))
            return tables.contains(folded);
        if (type == QLatin1String("view"))
            return views.contains(folded);
        if (type == QLatin1String("trigger"))
            return !bookTriggers.contains(folded);
        if (type == QLatin1String("index"))
            return indexes.contains(folded) || tables.contains(table.toCaseFolded());
        return false;
    }
};

// The tables, triggers and indexes of a book, read from sqlite_master at once: those of the kept
// totals, and the other indexes (the book's own part's, and any the user made).
struct BookObjects {
    std::map<QString, QString> kept;    // "type name" (case-folded): the SQL without its layout
    std::map<QString, QString> indexes; // the same for the other indexes
    std::map<QString, QString> names;   // "type name": the name as the book has it
    std::map<QString, QString> statements; // "type name": the SQL as the book has it
};

QString objectKey(const QString& type, const QString& name)
{
    return type + QLatin1Char(' ') + name.toCaseFolded();
}

BookObjects objectsOf(db::Connection& conn, const KeptSchema& schema)
{
    BookObjects objects;
    const auto rows =
        conn.select(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    for (const auto& r : rows.rows) {
        const QString type = r[0].toString();
        const QString name = r[1].toString();
        const QString key = objectKey(type, name);
        if (schema.owns(type, name, r[2].toString()))
            objects.kept[key] = sqlWithoutLayout(r[3].toString());
        else if (type == QLatin1String("index"))
            objects.indexes[key] = sqlWithoutLayout(r[3].toString());
        else
            continue;
        objects.names[key] = type + QLatin1Char(' ') + name;
        objects.statements[key] = r[3].toString();
    }
    return objects;
}

// Made once: the schema is built in memory, so that each object's SQL is the text SQLite
// keeps for it in a book (from its name on, without "IF NOT EXISTS").
const KeptSchema& keptSchema()
{
    static const KeptSchema schema = [] {
        KeptSchema s;
        const QString script = QString::fromUtf8(schemaScript());
        const QString kept = keptScript();
        s.tables = createdIn(kept, "TABLE");
        s.indexes = createdIn(kept, "INDEX");
        s.views = createdIn(kept, "VIEW");
        s.bookTriggers = createdIn(script.left(script.size() - kept.size()), "TRIGGER");
        db::Connection made(QStringLiteral(":memory:"), db::Connection::OpenMode::OpenOrCreate);
        made.executeScript(script);
        BookObjects objects = objectsOf(made, s);
        s.objects = std::move(objects.kept);
        s.bookIndexes = std::move(objects.indexes);
        s.statements = std::move(objects.statements);
        s.names = std::move(objects.names);
        return s;
    }();
    return schema;
}

// Calls `differs(key, held)` for each object of `ours` (this version's, by "type name") that
// `found` (the book's) lacks (held false) or holds with other SQL (held true).
template <class Differs>
void eachDiffering(const std::map<QString, QString>& ours, const std::map<QString, QString>& found, Differs differs)
{
    for (const auto& [key, sql] : ours) {
        const auto it = found.find(key);
        if (it == found.end())
            differs(key, false);
        else if (it->second != sql)
            differs(key, true);
    }
}

// Adds to `mends` the objects of `ours` (this version's) that the book lacks or holds with
// other SQL, by "type name".
void compareObjects(const std::map<QString, QString>& ours, const std::map<QString, QString>& found,
                    const BookObjects& book, KeptMends& mends)
{
    eachDiffering(ours, found, [&](const QString& key, bool held) {
        if (held)
            mends.altered << book.names.at(key);
        else
            mends.missing << keptSchema().names.at(key);
    });
}

// Adds to `mends` how the book's objects differ from this version's; true when the kept
// totals' objects do.
bool compareWithSchema(const BookObjects& book, const KeptSchema& schema, KeptMends& mends)
{
    compareObjects(schema.objects, book.kept, book, mends);
    for (const auto& [key, sql] : book.kept)
        if (schema.objects.count(key) == 0)
            mends.removed << book.names.at(key);
    const bool kept = !mends.missing.isEmpty() || !mends.altered.isEmpty() || !mends.removed.isEmpty();
    compareObjects(schema.bookIndexes, book.indexes, book, mends);
    return kept;
}

QString monthOf(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

TotalsCut totalsCutThrough(const QDate& last)
{
    TotalsCut c;
    if (!last.isValid())
        return c;
    const QString month = monthOf(last);
    const QDate monthEnd = QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1);
    const QString iso = last.toString(Qt::ISODate);
    c.monthParams = {month};
    if (last == monthEnd) {
        c.months = QStringLiteral("Month <= ?");
    } else if (last.day() * 2 <= monthEnd.day()) {
        c.months = QStringLiteral("Month < ?");
        c.lines = QStringLiteral("%1 >= ? AND %1 <= ?");
        c.lineParams = {month, iso};
    } else {
        c.months = QStringLiteral("Month <= ?");
        c.sign = QStringLiteral("-");
        c.lines = QStringLiteral("%1 > ? AND %1 < ?");
        c.lineParams = {iso, month + QStringLiteral("-~")};
    }
    return c;
}

TotalsCut totalsCutBefore(const QDate& first)
{
    if (!first.isValid()) {
        TotalsCut none;
        none.months = QStringLiteral("0");
        return none;
    }
    return totalsCutThrough(first.addDays(-1));
}

TotalsCut partsCutThrough(const QDate& last)
{
    TotalsCut c;
    if (!last.isValid())
        return c;
    const QString month = monthOf(last);
    const QDate monthEnd = QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1);
    c.monthParams = {month};
    if (last == monthEnd) {
        c.months = QStringLiteral("Month <= ?");
        return c;
    }
    // The date's part: its index (0 to 3), first day, last day, and the text every date of the
    // next part (or of the next month) sorts at or after.
    const int index = std::min((last.day() - 1) / 8, 3);
    const QDate first(last.year(), last.month(), 1 + 8 * index);
    const QDate end = index == 3 ? monthEnd : first.addDays(7);
    const auto text = [](const QDate& d) { return d.toString(Qt::ISODate); };
    const QString monthStart = month + QStringLiteral("-01");
    const QString after = index == 3 ? month + QStringLiteral("-~") : text(end.addDays(1));
    // The whole parts before `bound` (the date's part included when `through`): those from the
    // month's first day added to the months before, or those from the bound on taken from the
    // months up to the cut month's end, whichever reads fewer.
    const auto wholeParts = [&](bool through) {
        const int before = index + (through ? 1 : 0);
        const QString bound = through ? after : text(first);
        if (before <= 4 - before) {
            c.months = QStringLiteral("Month < ?");
            if (before > 0) {
                c.parts = QStringLiteral("%1 >= ? AND %1 < ?");
                c.partParams = {monthStart, bound};
            }
        } else {
            c.months = QStringLiteral("Month <= ?");
            if (before < 4) {
                c.partSign = QStringLiteral("-");
                c.parts = QStringLiteral("%1 >= ? AND %1 < ?");
                c.partParams = {bound, month + QStringLiteral("-~")};
            }
        }
    };
    if (last == end) {
        wholeParts(true);
    } else if (last.day() - first.day() + 1 <= end.day() - last.day()) {
        wholeParts(false);
        c.lines = QStringLiteral("%1 >= ? AND %1 <= ?");
        c.lineParams = {text(first), text(last)};
    } else {
        wholeParts(true);
        c.sign = QStringLiteral("-");
        c.lines = QStringLiteral("%1 > ? AND %1 < ?");
        c.lineParams = {text(last), after};
    }
    return c;
}

TotalsCut partsCutBefore(const QDate& first)
{
    if (!first.isValid()) {
        TotalsCut none;
        none.months = QStringLiteral("0");
        return none;
    }
    return partsCutThrough(first.addDays(-1));
}

QString TotalsCut::wholeMonthsThrough() const
{
    if (monthParams.isEmpty())
        return {};
    const QString month = monthParams.front().toString();
    if (months == QLatin1String("Month <= ?"))
        return month;
    if (months == QLatin1String("Month < ?"))
        return monthOf(QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).addMonths(-1));
    return {};
}

TotalsPart keptThroughMonths(int fyid, const QStringList& months, const TotalsPart& through, const TotalsPart& otherwise)
{
    // A LIMIT of 0 skips its statement before it reads a row: only one of the two is read.
    QString kept;
    db::Params keptParams;
    for (const QString& month : months) {
        kept += QLatin1String(kept.isEmpty() ? "" : " AND ")
            + QStringLiteral("EXISTS (SELECT 1 FROM YearMonths WHERE fyid = ? AND Month = ?)");
        keptParams << fyid << month;
    }
    TotalsPart p;
    p.sql = QStringLiteral("SELECT * FROM (%1 LIMIT (SELECT CASE WHEN %3 THEN -1 ELSE 0 END)) UNION ALL "
                           "SELECT * FROM (%2 LIMIT (SELECT CASE WHEN %3 THEN 0 ELSE -1 END))")
                .arg(through.sql, otherwise.sql, kept);
    p.params = through.params;
    p.params += keptParams;
    p.params += otherwise.params;
    p.params += keptParams;
    return p;
}

QString TotalsCut::linesOn(const QString& lineDate, db::Params& params) const
{
    params += lineParams;
    if (lineDate.isEmpty())
        return lines.arg(QStringLiteral("t.TranDate"));
    params += lineParams;
    return lines.arg(QStringLiteral("t.TranDate")) + QStringLiteral(" AND ") + lines.arg(lineDate);
}

QString keptQuantity(const QString& quantity, const QString& piecesPerCarton)
{
    return QStringLiteral("CAST(ROUND(IFNULL(%1, 0) * %2 * %3) AS INTEGER)")
        .arg(quantity, piecesPerCarton)
        .arg(QuantityScale);
}

QString keptPieces(const QString& item)
{
    return QStringLiteral("IFNULL(CASE WHEN %1.PackPcs > 0 THEN %1.PackPcs ELSE 1 END, 1)").arg(item);
}

namespace {

// The kept quantity of line "f": the pieces to a carton of its item looked up by the
// catalogue's key line by line (a join would let the planner walk the catalogue).
QString keptLineQuantity(const QString& quantity)
{
    return keptQuantity(quantity, QStringLiteral("IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END "
                                                 "FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1)"));
}

// `totals` selects from the totals table with "fyid = ?" to follow; `lines` selects one row
// per line, signed by %1, with the year's condition to follow; `lineDate` is the lines' own
// copy of their document's date (none: read by their documents' dates). Less the lines of
// `less`, an earlier cut whose whole months are among those of `c` where given: its months are
// left out and its cut month's lines counted the other way. `totalsEnd` and `linesEnd` follow
// the conditions of the totals and of each cut month's lines (a GROUP BY and what closes it).
TotalsPart through(int fyid, const TotalsCut& c, const QString& totals, const QString& lines, const QString& lineDate,
                   const TotalsCut* less = nullptr, const QString& totalsEnd = {}, const QString& linesEnd = {})
{
    TotalsPart p{totals + QStringLiteral(" AND ") + c.months, {fyid}};
    p.params += c.monthParams;
    if (less) {
        p.sql += QStringLiteral(" AND NOT (%1)").arg(less->months);
        p.params += less->monthParams;
    }
    p.sql += totalsEnd;
    const auto cutLines = [&](const TotalsCut& cut, const QString& sign) {
        if (cut.lines.isEmpty())
            return;
        p.params << fyid;
        p.sql += QStringLiteral(" UNION ALL ") + lines.arg(sign) + QStringLiteral(" AND ") + cut.linesOn(lineDate, p.params)
            + linesEnd;
    };
    cutLines(c, c.sign);
    if (less)
        cutLines(*less, less->sign.isEmpty() ? QStringLiteral("-") : QString());
    return p;
}

// The lines dated from `first` to `last` as through() reads them: the lines through `last`
// less those before `first`. Where `first` is not after `last`, the months before `first` are
// among those through `last` (a cut month past its middle reaches the month's end only where
// the day before `first` does too), so the months between are read once.
TotalsPart between(int fyid, const QDate& first, const QDate& last, const QString& totals, const QString& lines,
                   const QString& lineDate, const QString& totalsEnd = {}, const QString& linesEnd = {})
{
    if (first.isValid() && last.isValid() && first > last)
        return through(fyid, totalsCutBefore({}), totals, lines, lineDate, nullptr, totalsEnd, linesEnd);
    const TotalsCut before = totalsCutBefore(first);
    return through(fyid, totalsCutThrough(last), totals, lines, lineDate, first.isValid() ? &before : nullptr, totalsEnd,
                   linesEnd);
}

const QString AccountRows = QStringLiteral("SELECT AccCode, TranType, Debit, Credit, Lines FROM AccTotals WHERE fyid = ?");
const QString AccountLines = QStringLiteral(
    "SELECT s.AccCode, t.TranType, %1IFNULL(s.Debit, 0), %1IFNULL(s.Credit, 0), %1(1) "
    "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel = 0");
const QString AccountLineDate = QStringLiteral("s.LineDate");
const QString DayBookRows =
    QStringLiteral("SELECT TranType, Cancelled, Debit, Credit, Lines FROM DayBookTotals WHERE fyid = ?");
const QString DayBookLines = QStringLiteral(
    "SELECT t.TranType, t.Cancel <> 0, %1IFNULL(s.Debit, 0), %1IFNULL(s.Credit, 0), %1(1) "
    "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = ? "
    "AND (s.Debit <> 0 OR s.Credit <> 0)");
const QString ItemRows = QStringLiteral(
    "SELECT ItemCode, LocationID, TranType, QtyIn, QtyOut, ValueIn, ValueOut, LinesIn, Lines FROM ItemTotals "
    "WHERE fyid = ?");
const QString ItemLines = QStringLiteral(
    "SELECT f.ItemCode, f.LocationID, t.TranType, %1%2, %1%3, "
    "%1(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END), "
    "%1(CASE WHEN f.StockIn IS NULL THEN f.ItemValue ELSE 0 END), "
    "%1(f.StockIn IS NOT NULL), %1(1) "
    "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel = 0")
                                .arg(QStringLiteral("%1"),
                                     keptLineQuantity(QStringLiteral("f.StockIn")),
                                     keptLineQuantity(QStringLiteral("f.StockOut")));
const QString ItemLineDate = QStringLiteral("f.LineDate");

} // namespace

void dropKeptTriggers(db::Connection& conn)
{
    const QString kept = keptScript();
    for (const QString& trigger : createdIn(kept, "TRIGGER"))
        conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(trigger));
    for (const QString& index : createdIn(kept, "INDEX"))
        conn.execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index));
}

namespace {

// What another version of the totals may have left that this one does not make: every
// trigger and index of the kept totals (made again from this version's schema), and every
// kept table whose SQL is not this version's. What such a table held is made again from the
// lines, or named stale, or written whole by the next store.
// `book` is what the book held as the bringing up began.
void dropOtherVersionsObjects(db::Connection& conn, const BookObjects& book, const KeptSchema& schema)
{
    // The triggers and indexes first; a table dropped takes its own with it.
    for (const bool tables : {false, true}) {
        for (const auto& [key, sql] : book.kept) {
            const QString& typeName = book.names.at(key);
            const qsizetype space = typeName.indexOf(QLatin1Char(' '));
            const QString type = typeName.left(space);
            if ((type == QLatin1String("table")) != tables)
                continue;
            if (tables) {
                const auto ours = schema.objects.find(key);
                if (ours != schema.objects.end() && ours->second == sql)
                    continue;
            }
            conn.execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(type.toUpper(), typeName.mid(space + 1)));
        }
    }
}

// The indexes of the book's own part of the schema that the book lacks or holds otherwise (an
// older version did not make the day book's index of lines without an amount, say), made as
// this version makes them.
void remakeBookIndexes(db::Connection& conn, const BookObjects& book, const KeptSchema& schema)
{
    eachDiffering(schema.bookIndexes, book.indexes, [&](const QString& key, bool held) {
        if (held)
            conn.execute(QStringLiteral("DROP INDEX \"%1\"").arg(key.mid(key.indexOf(QLatin1Char(' ')) + 1)));
        conn.execute(schema.statements.at(key));
    });
}

// The lines' copy of their document's date: the ledger lines' came with version 4, and with
// it the ledger's index, which replaced the index on the account alone; the stock lines' with
// version 5 (the bin cards' index is made with the book's other missing indexes, after this).
// Filled here while the triggers that keep it are dropped, so that each line is written once.
// The stock lines' copy of their document's party, kind and year came with version 8, with the
// stock panel's index by party (made with the book's other missing indexes, after this).
// Returns the ledger lines whose date was not their document's, and the stock lines whose date,
// party, kind or year was not.
std::pair<qint64, qint64> addLineDates(db::Connection& conn)
{
    conn.execute(QStringLiteral("DROP INDEX IF EXISTS SubTransactions_AccCode"));
    const auto addColumn = [&](const char* table, const char* column, const char* type) {
        if (conn.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = '%2'")
                            .arg(QLatin1String(table), QLatin1String(column)))
                .isNull())
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
    };
    addColumn("SubTransactions", "LineDate", "TEXT");
    addColumn("StockFlow", "LineDate", "TEXT");
    addColumn("StockFlow", "LineParty", "INTEGER");
    addColumn("StockFlow", "LineKind", "INTEGER");
    addColumn("StockFlow", "LineYear", "INTEGER");
    const qint64 ledger = conn.execute(QStringLiteral(
        "UPDATE SubTransactions SET LineDate = t.TranDate FROM Transactions t "
        "WHERE t.TranNo = SubTransactions.TranNo AND SubTransactions.LineDate IS NOT t.TranDate"));
    const qint64 stock = conn.execute(QStringLiteral(
        "UPDATE StockFlow SET LineDate = t.TranDate, LineParty = t.partycode2, LineKind = t.TranType, LineYear = t.fyid "
        "FROM Transactions t WHERE t.TranNo = StockFlow.TranNo AND (StockFlow.LineDate, StockFlow.LineParty, "
        "StockFlow.LineKind, StockFlow.LineYear) IS NOT (t.TranDate, t.partycode2, t.TranType, t.fyid)"));
    return {ledger, stock};
}

// The masters' versions came with MasterVersionsVersion, those of the lists they are filed under
// and of the staff with MoreMasterVersionsVersion: each versioned table of the schema's block
// `name` gets its Version column (0 for every record the book held, a version no write gives),
// and the block runs as a new book runs it.
void addMasterVersions(db::Connection& conn, const QString& name)
{
    const QString schema = QString::fromUtf8(schemaScript());
    const qsizetype begin = schema.indexOf(QStringLiteral("\n-- @%1\n").arg(name));
    const qsizetype end = schema.indexOf(QStringLiteral("\n-- @end-%1\n").arg(name), begin);
    const QString block = schema.mid(begin, end - begin);
    static const QRegularExpression versioned(QStringLiteral("\\bUPDATE (\\w+) SET Version\\b"));
    QSet<QString> tables;
    for (auto it = versioned.globalMatch(block); it.hasNext();)
        tables.insert(it.next().captured(1));
    for (const QString& table : std::as_const(tables))
        if (conn.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = 'Version'").arg(table)).isNull())
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN Version INTEGER NOT NULL DEFAULT 0").arg(table));
    conn.executeScript(block);
}

// A book of a version before the documents' versions: each document gets its Version, 0 for all
// alike; this version's triggers change it from the next write on.
void addRecordVersions(db::Connection& conn)
{
    if (conn.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('Transactions') WHERE name = 'Version'")).isNull())
        conn.execute(QStringLiteral("ALTER TABLE Transactions ADD COLUMN Version INTEGER NOT NULL DEFAULT 0"));
}

// Brings the book's kept part up to this version, when it is not (or `always`, for a repair),
// and says what it put right.
KeptMends bringUp(db::Connection& conn, bool always)
{
    // A newer version's kept tables and triggers are not this version's to bring down.
    const int version = conn.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > KeptVersion)
        throw OpenRefused(NewerVersionMessage);
    // A book made before the links between converted documents gets them from its marks, before
    // its indexes (the links' among them) are compared with this version's.
    ensureConversionLinks(conn);
    // What its typed order references name today is kept by key from now on.
    if (version < TypedLinksVersion)
        ensureTypedLinks(conn);
    ensureCarriedLines(conn);
    // The objects are compared with this version's, not trusted by the version number: a book
    // written between a change of them and the raise of the number carries this number, and
    // another program may have dropped or changed any of them.
    const KeptSchema& schema = keptSchema();
    const BookObjects book = objectsOf(conn, schema);
    KeptMends mends;
    const bool keptDiffer = compareWithSchema(book, schema, mends);
    if (version == KeptVersion && !mends.any() && !always)
        return {};
    mends.fromVersion = version;
    mends.madeTotals =
        book.kept.count(QStringLiteral("table acctotals")) == 0 || book.kept.count(QStringLiteral("table itemtotals")) == 0;
    db::Transaction tx(conn);
    // What a version before kept of a carried stock line is spelt as this one spells it.
    if (version < CarriedQuantitiesVersion)
        respellCarriedStock(conn);
    if (version < MasterVersionsVersion)
        addMasterVersions(conn, QStringLiteral("master-versions"));
    if (version < MoreMasterVersionsVersion)
        addMasterVersions(conn, QStringLiteral("more-master-versions"));
    if (version != KeptVersion || keptDiffer || always) {
        // How far the totals were off, before they are made again: those of the tables that are
        // this version's (a book of an older version is brought up whole, not mended).
        if (version == KeptVersion)
            mends.totals = compareSums(conn, [&](const QString& table) {
                const QString key = objectKey(QStringLiteral("table"), table);
                const auto found = book.kept.find(key);
                return found != book.kept.end() && found->second == schema.objects.at(key);
            });
        // A trigger kept from another version may sum otherwise than this one: every trigger and
        // index of the totals is made again from this version's schema, and the totals with them.
        dropOtherVersionsObjects(conn, book, schema);
        dropKeptTriggers(conn);
        // The stored running quantities are kept per filter with the kinds it counts, beside the
        // lines (an older version kept them in StockFlow.Balance under one filter a year): what
        // another version kept of them is dropped, and each year's next store writes them whole.
        for (const char* table : {"ItemRunningFilter", "ItemFilterStale", "ItemRunning", "StockRunning", "ItemRunningMonth"})
            conn.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        std::tie(mends.ledgerDates, mends.stockDates) = addLineDates(conn);
        if (version < RecordVersionsVersion)
            addRecordVersions(conn);
        createKeptTriggers(conn);
        fill(conn);
        if (mends.madeTotals)
            conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT DISTINCT t.fyid, "
                                        "f.ItemCode FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo"));
        // Every account's stored running balances are taken as stale once: a book stored before
        // also holds those written when the lines of a day went by Serial alone, not by document,
        // and has no last lines to carry balances on from.
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT DISTINCT t.fyid, s.AccCode "
                                    "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo"));
    }
    remakeBookIndexes(conn, book, schema);
    stampKeptVersion(conn);
    tx.commit();
    return mends;
}

} // namespace

void createKeptTriggers(db::Connection& conn)
{
    conn.executeScript(keptScript());
}

void refillYearTotals(db::Connection& conn, int fyid)
{
    fill(conn, fyid);
}

QString sqlWithoutLayout(const QString& sql)
{
    // A gap goes next to these, unless taking it out would start a comment ("--", "/*").
    static const QString tight = QStringLiteral("(),;=<>+-*/|.%&!~");
    QString out;
    out.reserve(sql.size());
    bool gap = false; // whitespace or a comment since the last character kept
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            gap = true;
            ++i;
            continue;
        }
        if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*')) {
            const qsizetype end = c == u'-' ? sql.indexOf(u'\n', i) : sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + (c == u'-' ? 0 : 2);
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty()) {
            const QChar last = out.back();
            const bool comment = (last == u'-' && c == u'-') || (last == u'/' && c == u'*');
            if (comment || !(tight.contains(last) || tight.contains(c)))
                out += u' ';
        }
        gap = false;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A quoted text or name, whitespace and all; a doubled quote stays inside it.
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            while (end < sql.size()) {
                if (sql.at(end) == close) {
                    if (close != u']' && end + 1 < sql.size() && sql.at(end + 1) == close) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out += sql.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString keptSchemaHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& [key, sql] : keptSchema().objects)
        hash.addData((key + QLatin1Char('\n') + sql + QLatin1Char('\n')).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool writtenByNewerVersion(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("PRAGMA user_version")).toInt() > KeptVersion;
}

KeptMends ensureKeptTotals(db::Connection& conn)
{
    return bringUp(conn, false);
}

KeptMends remakeKeptPart(db::Connection& conn)
{
    return bringUp(conn, true);
}

bool KeptMends::any() const
{
    return fromVersion != KeptVersion || madeTotals || !missing.isEmpty() || !altered.isEmpty() || !removed.isEmpty()
        || totals.any() || ledgerDates != 0 || stockDates != 0;
}

void stampKeptVersion(db::Connection& conn)
{
    conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(KeptVersion));
}

TotalsDifference compareKeptTotals(db::Connection& conn)
{
    return compareSums(conn, [](const QString&) { return true; });
}

TotalsDifference rebuildKeptTotals(db::Connection& conn)
{
    db::Transaction tx(conn);
    const TotalsDifference d = compareKeptTotals(conn);
    fill(conn);
    tx.commit();
    return d;
}

TotalsPart accountTotalsThrough(int fyid, const QDate& last)
{
    return through(fyid, totalsCutThrough(last), AccountRows, AccountLines, AccountLineDate);
}

TotalsPart accountTotalsBefore(int fyid, const QDate& first)
{
    return through(fyid, totalsCutBefore(first), AccountRows, AccountLines, AccountLineDate);
}

TotalsPart accountSumsBetween(int fyid, const QDate& first, const QDate& last)
{
    // The months of every kind summed per account in key order, without a sort; the cut
    // months' lines so by their documents' dates, from the covering index on the document,
    // without the lines' rows.
    return between(fyid, first, last,
                   QStringLiteral("SELECT AccCode, SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM AccMonths WHERE fyid = ?"),
                   QStringLiteral("SELECT s.AccCode, %1SUM(IFNULL(s.Debit, 0)), %1SUM(IFNULL(s.Credit, 0)) "
                                  "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
                                  "WHERE t.fyid = ? AND t.Cancel = 0"),
                   QString(), QStringLiteral(" GROUP BY AccCode"), QStringLiteral(" GROUP BY s.AccCode"));
}

TotalsPart dayBookTotalsThrough(int fyid, const QDate& last)
{
    return through(fyid, totalsCutThrough(last), DayBookRows, DayBookLines, QString());
}

TotalsPart dayBookTotalsBefore(int fyid, const QDate& first)
{
    return through(fyid, totalsCutBefore(first), DayBookRows, DayBookLines, QString());
}

TotalsPart accountOpeningAndClosing(int fyid, const QDate& first, const QDate& last)
{
    const TotalsCut o = partsCutBefore(first);
    const TotalsCut c = partsCutThrough(last);
    // The months of every kind, summed per account here already (in key order, without a
    // sort): a filtered sum costs less than a CASE on each of the year's rows.
    TotalsPart p{QStringLiteral("SELECT AccCode, IFNULL(SUM(Debit) FILTER (WHERE %1), 0) AS ODebit, "
                                "IFNULL(SUM(Credit) FILTER (WHERE %1), 0) AS OCredit, "
                                "IFNULL(SUM(Debit) FILTER (WHERE %2), 0) AS CDebit, "
                                "IFNULL(SUM(Credit) FILTER (WHERE %2), 0) AS CCredit FROM AccMonths WHERE fyid = ? "
                                "GROUP BY AccCode")
                     .arg(o.months, c.months),
                 {}};
    p.params += o.monthParams;
    p.params += o.monthParams;
    p.params += c.monthParams;
    p.params += c.monthParams;
    p.params << fyid;
    // Where the year keeps sums through both cuts' last whole months, a row an account of each
    // instead of every month's.
    const QString closingMonth = c.wholeMonthsThrough();
    const QString openingMonth = o.wholeMonthsThrough();
    const bool noOpening = o.months == QLatin1String("0");
    if (!closingMonth.isEmpty() && (noOpening || !openingMonth.isEmpty())) {
        TotalsPart through{QStringLiteral("SELECT AccCode, 0 AS ODebit, 0 AS OCredit, Debit AS CDebit, Credit AS CCredit "
                                          "FROM AccToMonth WHERE fyid = ? AND Month = ?"),
                           {fyid, closingMonth}};
        QStringList months{closingMonth};
        if (!noOpening) {
            through.sql += QStringLiteral(" UNION ALL SELECT AccCode, Debit, Credit, 0, 0 FROM AccToMonth "
                                          "WHERE fyid = ? AND Month = ?");
            through.params << fyid << openingMonth;
            months << openingMonth;
        }
        p = keptThroughMonths(fyid, months, through, p);
    }
    // A cut month's lines summed per account too, by the documents' dates alone: every
    // account's lines of those days come from the covering index on TranNo, without their
    // rows (which their own dates would read), and reach the caller's sum as one row per account.
    const QString lines = QStringLiteral(
        "SELECT s.AccCode, %1, %2 FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
        "WHERE t.fyid = ? AND t.Cancel = 0 AND %3 GROUP BY s.AccCode");
    const QString sums = QStringLiteral("%1SUM(IFNULL(s.Debit, 0)), %1SUM(IFNULL(s.Credit, 0))");
    // The cut months' whole parts, a row per account and part: the caller's sum groups them.
    const QString parts = QStringLiteral("SELECT AccCode, %1, %2 FROM AccParts WHERE fyid = ? AND %3");
    const QString partSums = QStringLiteral("%1Debit, %1Credit");
    if (!o.parts.isEmpty()) {
        p.params << fyid;
        p.params += o.partParams;
        p.sql += QStringLiteral(" UNION ALL ")
            + parts.arg(partSums.arg(o.partSign), QStringLiteral("0, 0"), o.parts.arg(QStringLiteral("Part")));
    }
    if (!c.parts.isEmpty()) {
        p.params << fyid;
        p.params += c.partParams;
        p.sql += QStringLiteral(" UNION ALL ")
            + parts.arg(QStringLiteral("0, 0"), partSums.arg(c.partSign), c.parts.arg(QStringLiteral("Part")));
    }
    if (!o.lines.isEmpty()) {
        p.params << fyid;
        p.sql += QStringLiteral(" UNION ALL ")
            + lines.arg(sums.arg(o.sign), QStringLiteral("0, 0"), o.linesOn(QString(), p.params));
    }
    if (!c.lines.isEmpty()) {
        p.params << fyid;
        p.sql += QStringLiteral(" UNION ALL ")
            + lines.arg(QStringLiteral("0, 0"), sums.arg(c.sign), c.linesOn(QString(), p.params));
    }
    return p;
}

QString keptMonth(const QString& date)
{
    return QStringLiteral("IFNULL(substr(%1, 1, 7), '~')").arg(date);
}

QString keptPart(const QString& date)
{
    return QStringLiteral("IFNULL(substr(%1, 1, 8) || CASE WHEN substr(%1, 9, 2) < '09' THEN '01' WHEN substr(%1, 9, 2) "
                          "< '17' THEN '09' WHEN substr(%1, 9, 2) < '25' THEN '17' ELSE '25' END, '~')")
        .arg(date);
}

QString keyedByDate(const char* sql, const QString& date)
{
    return QString::fromLatin1(sql)
        .replace(QLatin1String("{month}"), keptMonth(date))
        .replace(QLatin1String("{part}"), keptPart(date));
}

QString keptPiecesPerCarton(const QString& item)
{
    return QStringLiteral("(%1.0 * CASE WHEN %2.PackPcs > 0 THEN %2.PackPcs ELSE 1 END)").arg(QuantityScale).arg(item);
}

QString keptCartons(const QString& quantity, const QString& itemCode)
{
    return QStringLiteral("(%1) / IFNULL((SELECT %2 FROM StockLevel3 i WHERE i.ItemCode = %3), %4.0)")
        .arg(quantity, keptPiecesPerCarton(QStringLiteral("i")), itemCode)
        .arg(QuantityScale);
}

MonthsCut monthsCut(const QDate& first, const QDate& last)
{
    MonthsCut c;
    if (!first.isValid() || !last.isValid())
        return c;
    if (first > last) {
        c.none = true;
        return c;
    }
    const QDate firstStart(first.year(), first.month(), 1);
    const QDate lastStart(last.year(), last.month(), 1);
    const QDate lastEnd = lastStart.addMonths(1).addDays(-1);
    c.firstMonth = monthOf(first == firstStart ? firstStart : firstStart.addMonths(1));
    c.lastMonth = monthOf(last == lastEnd ? lastStart : lastStart.addMonths(-1));
    if (first != firstStart)
        c.days.push_back({first, std::min(last, firstStart.addMonths(1).addDays(-1))});
    if (last != lastEnd && (c.days.empty() || c.days.back().to < last))
        c.days.push_back({std::max(first, lastStart), last});
    return c;
}

QString MonthsCut::condition(const QString& month, db::Params& params) const
{
    if (none)
        return QStringLiteral(" AND 0");
    if (firstMonth.isEmpty())
        return {};
    params << firstMonth << lastMonth;
    return QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(month);
}

TotalsPart widestDescriptions(int fyid, const QDate& first, const QDate& last, const QString& accounts,
                              const db::Params& accountParams)
{
    // The whole months from the kept rows (or, where their widest left them, their lines); the
    // days of a month the dates cut from its lines, since a month's widest may lie outside them.
    const MonthsCut cut = monthsCut(first, last);
    if (cut.none)
        return {QStringLiteral("SELECT NULL AS \"Desc\" WHERE 0"), {}};
    QString months = QStringLiteral("k.fyid = ?");
    db::Params monthParams{fyid};
    months += cut.condition(QStringLiteral("k.Month"), monthParams);
    months += QStringLiteral(" AND k.AccCode IN (%1)").arg(accounts);
    monthParams += accountParams;
    TotalsPart p{QStringLiteral("SELECT k.\"Desc\" AS \"Desc\" FROM AccWidestDesc k WHERE k.Holders > 0 AND ") + months,
                 monthParams};
    const TotalsPart left = leftMonthsLines(months, monthParams);
    p.sql += QStringLiteral(" UNION ALL SELECT \"Desc\" FROM (%1)").arg(left.sql);
    p.params += left.params;
    for (const MonthsCut::Days& d : cut.days) {
        p.sql += QStringLiteral(" UNION ALL SELECT s.\"Desc\" FROM (%1) AS a CROSS JOIN SubTransactions s ON s.AccCode = a.AccCode "
                                "CROSS JOIN Transactions t ON t.TranNo = s.TranNo WHERE s.LineDate >= ? AND s.LineDate <= ? "
                                "AND t.fyid = ? AND %2")
                     .arg(accounts, QLatin1String(PrintedLine));
        p.params += accountParams;
        p.params << d.from.toString(Qt::ISODate) << d.to.toString(Qt::ISODate) << fyid;
    }
    return p;
}

void reckonWidestDescriptions(db::Connection& conn, int fyid)
{
    const TotalsPart left = leftMonthsLines(QStringLiteral("k.fyid = ?"), {fyid});
    conn.execute(QStringLiteral("INSERT OR REPLACE INTO AccWidestDesc (fyid, AccCode, Month, Width, \"Desc\", Holders) ")
                     + widestOf(left.sql),
                 left.params);
    // Those without a line left.
    conn.execute(QStringLiteral("DELETE FROM AccWidestDesc WHERE fyid = ? AND Holders = 0"), {fyid});
}

TotalsPart itemTotalsBefore(int fyid, const QDate& first)
{
    return through(fyid, totalsCutBefore(first), ItemRows, ItemLines, ItemLineDate);
}

TotalsPart itemTotalsThrough(int fyid, const QDate& last)
{
    return through(fyid, totalsCutThrough(last), ItemRows, ItemLines, ItemLineDate);
}

TotalsPart itemCartonsBetween(int fyid, const QDate& first, const QDate& last, const CountedKinds& kinds)
{
    // The months of the kinds summed per item in key order, without a sort, before they are
    // turned into cartons; the cut months' lines summed so by their documents' dates, from the
    // covering index on the document.
    const QString totals = QStringLiteral("SELECT m.ItemCode, %1 AS CartonsIn, %2 AS CartonsOut FROM (SELECT ItemCode, "
                                          "SUM(QtyIn) AS QtyIn, SUM(QtyOut) AS QtyOut FROM ItemTotals WHERE fyid = ?")
                               .arg(keptCartons(QStringLiteral("m.QtyIn"), QStringLiteral("m.ItemCode")),
                                    keptCartons(QStringLiteral("m.QtyOut"), QStringLiteral("m.ItemCode")))
        + kinds.sql(QStringLiteral("ItemTotals"));
    const QString lines = QStringLiteral("SELECT f.ItemCode, %1SUM(IFNULL(f.StockIn, 0)), %1SUM(IFNULL(f.StockOut, 0)) "
                                         "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo "
                                         "WHERE t.fyid = ? AND t.Cancel = 0")
        + kinds.sql(QStringLiteral("t"));
    return between(fyid, first, last, totals, lines, QString(), QStringLiteral(" GROUP BY ItemCode) AS m"),
                   QStringLiteral(" GROUP BY f.ItemCode"));
}

} // namespace appdb
