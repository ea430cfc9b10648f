/*
 * Builds the day book's SQL and its parameters without running any of it. dayBookPages holds the
 * one statement that lists the lines, with its sort keys and a cheaper count; the screen and print
 * queries are both made from it through wholeQuery, so a change to its filter reaches both. The
 * count and dayBookTotals read kept totals instead of lines, so their conditions must go on
 * matching that filter.
 */
#include "reports/accounts/DayBookRules.h"

#include "db/KeptTotals.h"

namespace reports {

PagedQuery dayBookPages(int fyid, const QDate& from, const QDate& to)
{
    const QString sql =
        QStringLiteral(
            "SELECT Transactions.TranNo AS TranNo, Transactions.TranDate AS TranDate, "
            "Transactions.TranType AS TranType, %1 AS TranRefLong, %2 AS TranRefShort, "
            "SubTransactions.AccCode AS AccCode, SubTransactions.AccName AS AccName, "
            "SubTransactions.\"Desc\" AS \"Desc\", SubTransactions.Debit AS Debit, SubTransactions.Credit AS Credit, "
            "Transactions.FYID AS FYID, Transactions.Cancel AS Cancel, SubTransactions.Serial AS Serial "
            "FROM Transactions INNER JOIN SubTransactions ON Transactions.TranNo = SubTransactions.TranNo "
            "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
            "WHERE Transactions.TranDate >= ? AND Transactions.TranDate <= ? "
            "AND (SubTransactions.Debit <> 0 OR SubTransactions.Credit <> 0) AND Transactions.FYID = ?")
            .arg(TranRefLong(), TranRefShort());
    // The values follow the question marks in the text: start, end, year.
    PagedQuery q{sql,
                 {from.toString(Qt::ISODate), to.toString(Qt::ISODate), fyid},
                 {{QStringLiteral("TranDate")},
                  {QStringLiteral("TranRefShort")},
                  {QStringLiteral("Debit"), true},
                  {QStringLiteral("Credit"), true},
                  {QStringLiteral("Serial")}}};
    // The statement itself finds nothing for a reversed period, but the subtraction below would
    // count the days between as negative lines.
    if (from > to) {
        q.countSql = QStringLiteral("SELECT 0");
        return q;
    }
    // Counted from the day book's kept totals (lines with an amount, cancelled documents'
    // too) of the kinds it lists.
    const appdb::TotalsPart through = appdb::dayBookTotalsThrough(fyid, to);
    const appdb::TotalsPart before = appdb::dayBookTotalsBefore(fyid, from);
    // The listing's inner join drops documents whose kind has no TranType row, so the totals must
    // drop them too.
    const QString kinds = QStringLiteral("TranType IN (SELECT TranType FROM TranType)");
    q.countSql = QStringLiteral("SELECT (SELECT IFNULL(SUM(Lines), 0) FROM (%1) WHERE %3) "
                                "- (SELECT IFNULL(SUM(Lines), 0) FROM (%2) WHERE %3)")
                     .arg(through.sql, before.sql, kinds);
    // The parameters follow the subqueries in the text, the period's end first.
    q.countParams = through.params;
    q.countParams += before.params;
    return q;
}

ReportQuery dayBookQuery(int fyid, const QDate& from, const QDate& to)
{
    return wholeQuery(dayBookPages(fyid, from, to));
}

ReportQuery dayBookPrintQuery(int fyid, const QDate& from, const QDate& to)
{
    // A long year's lines are kept while its preview is open: none it does not print.
    PagedQuery q = dayBookPages(fyid, from, to);
    // Serial is not printed but stays selected, because it is one of the sort keys.
    q.sql = QStringLiteral("SELECT TranRefShort, TranDate, AccCode, AccName, \"Desc\", Debit, Credit, Serial FROM (%1)")
                .arg(q.sql);
    return wholeQuery(q);
}

ReportQuery dayBookTotals(int fyid, const QDate& from, const QDate& to)
{
    if (from > to)
        return {QStringLiteral("SELECT 0, 0"), {}};
    // The kept totals of the lines dated up to `to` less those dated before `from`, of the
    // kinds the day book lists.
    const appdb::TotalsPart through = appdb::dayBookTotalsThrough(fyid, to);
    const appdb::TotalsPart before = appdb::dayBookTotalsBefore(fyid, from);
    const QString kinds = QStringLiteral("TranType IN (SELECT TranType FROM TranType)");
    ReportQuery q;
    // The earlier totals are added negated: debits of 900 through the end and 250 before the start
    // give 650. IFNULL turns an empty result into zeros.
    q.sql = QStringLiteral("SELECT IFNULL(SUM(D), 0), IFNULL(SUM(C), 0) FROM ("
                           "SELECT Debit AS D, Credit AS C FROM (%1) WHERE %3 "
                           "UNION ALL SELECT -Debit, -Credit FROM (%2) WHERE %3)")
                .arg(through.sql, before.sql, kinds);
    q.params = through.params;
    q.params += before.params;
    return q;
}

} // namespace reports
