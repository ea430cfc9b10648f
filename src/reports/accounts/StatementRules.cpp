/*
 * Turns posted entries into the figures of both statements. typeSums builds the common query,
 * credits less debits per main type, and the stock posting has to run before that query is read so
 * that its entries are counted. The balance sheet stores its lines in TempBS, which
 * balanceSheetShape reads afterwards; the income statement has no work table and sums when its
 * shape is opened.
 */
#include "reports/accounts/StatementRules.h"

#include "db/DocumentKinds.h"
#include "db/KeptTotals.h"
#include "reports/common/ReportRules.h"
#include "years/StockValuation.h"

#include <algorithm>

namespace reports {

namespace {

// Credits less debits per main type of the year's non-cancelled lines dated from `from` (every
// date when null) to `to` (every date when null), from the kept totals.
appdb::TotalsPart typeSums(int fyid, const QDate& from = {}, const QDate& to = {})
{
    appdb::TotalsPart p = appdb::accountTotalsThrough(fyid, to);
    QString lines = QStringLiteral("SELECT AccCode, Debit, Credit FROM (%1)").arg(p.sql);
    // A period is the totals up to its end less the totals before its start: debits of 900 through
    // 31 March and 600 before 1 February leave 300 for the two months.
    if (from.isValid()) {
        // Subtracting here would bring out the days between the dates with the wrong sign, so a
        // query without rows takes its place; it has no placeholders, hence the cleared
        // parameters.
        if (to.isValid() && from > to) {
            lines = QStringLiteral("SELECT AccCode, Debit, Credit FROM AccTotals WHERE 0");
            p.params.clear();
        } else {
            const appdb::TotalsPart before = appdb::accountTotalsBefore(fyid, from);
            lines += QStringLiteral(" UNION ALL SELECT AccCode, -Debit, -Credit FROM (%1)").arg(before.sql);
            // Appended after the first part's values, in the order in which the two queries stand
            // in the text.
            p.params += before.params;
        }
    }
    // Debits of 100 and credits of 250 give 150. A type without lines yields no row at all, so the
    // callers outer join this and turn null into 0.
    p.sql = QStringLiteral("SELECT a.Level1ID, SUM(p.Credit) - SUM(p.Debit) AS Diff FROM (%1) AS p "
                           "JOIN AccLevel3 a ON a.AccCode = p.AccCode GROUP BY a.Level1ID")
                .arg(lines);
    return p;
}

} // namespace

QDate balanceSheetPostingDate(const BalanceSheetRequest& r)
{
    // With a year ending 30 June and today 10 August, To date posts at 30 June; a chosen date is
    // used as it is.
    return r.onDate ? r.dateOn : std::min(r.today, r.fyEnd);
}

QString balanceSheetDateLine(const BalanceSheetRequest& r)
{
    return QStringLiteral("As On  ") + longDate(r.onDate ? r.dateOn : r.today);
}

void postAndFillBalanceSheet(db::Connection& conn, const BalanceSheetRequest& r)
{
    // Clearing and refilling TempBS share the posting's transaction, so a failure cannot leave the
    // table empty or the stock posted without matching lines.
    db::Transaction t(conn);
    years::postClosingStock(conn, r.fyid, balanceSheetPostingDate(r), r.invMove);
    // To date passes no limit, so lines of the year dated after today count as well.
    const appdb::TotalsPart sums = typeSums(r.fyid, {}, r.onDate ? r.dateOn : QDate());
    conn.execute(QStringLiteral("DELETE FROM TempBS"));
    // A sum without grouping returns one row even when nothing matches, so the profit line is
    // there with 0 in a year without such entries.
    conn.execute(QStringLiteral("INSERT INTO TempBS (TypeID, NatureID, Type, Balance) "
                                "SELECT 9999, 30, 'Profit / (Loss) For The Period', IFNULL(SUM(b.Diff), 0) "
                                "FROM (%1) AS b JOIN AccLevel1 l ON l.TypeID = b.Level1ID "
                                "JOIN FSNature n ON n.NatureID = l.NatureID WHERE n.FSID >= 3")
                     .arg(sums.sql),
                 sums.params);
    // Debits of 1000 and credits of 300 make Diff -700, stored as 700 under head 1; head 2 keeps
    // the sign of Diff.
    conn.execute(QStringLiteral("INSERT INTO TempBS (TypeID, NatureID, Type, Balance) "
                                "SELECT l.TypeID, l.NatureID, l.Type, "
                                "CASE WHEN n.FSID = 1 THEN -IFNULL(b.Diff, 0) ELSE IFNULL(b.Diff, 0) END "
                                "FROM AccLevel1 l JOIN FSNature n ON n.NatureID = l.NatureID "
                                "LEFT JOIN (%1) AS b ON b.Level1ID = l.TypeID "
                                "WHERE n.FSID = 1 OR n.FSID = 2 ORDER BY l.TypeID")
                     .arg(sums.sql),
                 sums.params);
    t.commit();
}

// Built from the innermost level outwards, so that each level already has its children when it is
// attached to its parent.
db::ShapeQuery balanceSheetShape()
{
    db::ShapeQuery detail(QStringLiteral("SELECT * FROM TempBS ORDER BY TypeID"));
    db::ShapeQuery natures(QStringLiteral("SELECT * FROM FSNature WHERE FSID = 1 OR FSID = 2 ORDER BY NatureID"));
    natures.append(QStringLiteral("DetailCmd"), detail, {{QStringLiteral("NatureID"), QStringLiteral("NatureID")}});
    db::ShapeQuery heads(QStringLiteral("SELECT * FROM FS WHERE FSID = 1 OR FSID = 2 ORDER BY FSID"));
    heads.append(QStringLiteral("NatureCmd"), natures, {{QStringLiteral("FSID"), QStringLiteral("FSID")}});
    return heads;
}

QString incomeStatementPeriodLine(const IncomeStatementRequest& r)
{
    switch (r.period) {
    case StatementPeriod::ToDate:
        return QStringLiteral("For The Period Ended On  ") + longDate(r.today);
    case StatementPeriod::Upto:
        return QStringLiteral("For The Period Ended On  ") + longDate(r.upto);
    case StatementPeriod::FromTo:
        break;
    }
    return QStringLiteral("For The Period From  ") + longDate(r.from) + QStringLiteral("  To  ") + longDate(r.to);
}

// A period's statement leaves out lines before its first day, so it needs the change of stock,
// while the other two choices post the closing stock itself.
void postIncomeStatementStock(db::Connection& conn, const IncomeStatementRequest& r)
{
    switch (r.period) {
    case StatementPeriod::ToDate:
        years::postClosingStock(conn, r.fyid, std::min(r.today, r.fyEnd), r.invMove);
        return;
    case StatementPeriod::Upto:
        years::postClosingStock(conn, r.fyid, r.upto, r.invMove);
        return;
    case StatementPeriod::FromTo:
        years::postClosingStockChange(conn, r.fyid, r.from, r.to, r.invMove);
        return;
    }
}

db::ShapeQuery incomeStatementShape(const IncomeStatementRequest& r)
{
    // To date sums the whole year without a date limit, though its stock is posted at today or the
    // year's end.
    const appdb::TotalsPart sums = r.period == StatementPeriod::Upto     ? typeSums(r.fyid, {}, r.upto)
                                   : r.period == StatementPeriod::FromTo ? typeSums(r.fyid, r.from, r.to)
                                                                         : typeSums(r.fyid);
    // Lists the main types of every head; those outside heads 3 and 4 find no parent through the
    // links and do not print.
    db::ShapeQuery types(QStringLiteral("SELECT l.Type, l.NatureID, IFNULL(b.Diff, 0) AS Diff FROM AccLevel1 l "
                                        "LEFT JOIN (%1) AS b ON b.Level1ID = l.TypeID ORDER BY l.TypeID")
                             .arg(sums.sql),
                         sums.params);
    db::ShapeQuery natures(QStringLiteral("SELECT * FROM FSNature ORDER BY NatureID"));
    natures.append(QStringLiteral("ChildCmd"), types, {{QStringLiteral("NatureID"), QStringLiteral("NatureID")}});
    db::ShapeQuery heads(QStringLiteral("SELECT * FROM FS WHERE FSID = 3 OR FSID = 4 ORDER BY FSID"));
    heads.append(QStringLiteral("Heads"), natures, {{QStringLiteral("FSID"), QStringLiteral("FSID")}});
    return heads;
}

} // namespace reports
