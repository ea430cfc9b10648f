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
    PagedQuery q{sql,
                 {from.toString(Qt::ISODate), to.toString(Qt::ISODate), fyid},
                 {{QStringLiteral("TranDate")},
                  {QStringLiteral("TranRefShort")},
                  {QStringLiteral("Debit"), true},
                  {QStringLiteral("Credit"), true},
                  {QStringLiteral("Serial")}}};
    if (from > to) {
        q.countSql = QStringLiteral("SELECT 0");
        return q;
    }
    // The lines of the live documents from the kept totals (which count a line without an
    // amount too), less those without an amount (few, in an index of their own), and the
    // cancelled documents' lines, which the kept totals leave out (found by the index on the
    // year and cancellation, not by the dates).
    const appdb::TotalsPart through = appdb::accountTotalsThrough(fyid, to);
    const appdb::TotalsPart before = appdb::accountTotalsBefore(fyid, from);
    const QString kinds = QStringLiteral("TranType IN (SELECT TranType FROM TranType)");
    q.countSql = QStringLiteral(
                     "SELECT (SELECT IFNULL(SUM(Lines), 0) FROM (%1) WHERE %3) - (SELECT IFNULL(SUM(Lines), 0) FROM (%2) "
                     "WHERE %3) - (SELECT COUNT(*) FROM SubTransactions s CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                     "WHERE IFNULL(s.Debit, 0) = 0 AND IFNULL(s.Credit, 0) = 0 AND t.fyid = ? AND t.Cancel = 0 "
                     "AND t.TranDate >= ? AND t.TranDate <= ? AND t.%3) + (SELECT COUNT(*) FROM Transactions t "
                     "JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel <> 0 "
                     "AND +t.TranDate >= ? AND +t.TranDate <= ? AND t.%3 AND (s.Debit <> 0 OR s.Credit <> 0))")
                     .arg(through.sql, before.sql, kinds);
    q.countParams = through.params;
    q.countParams += before.params;
    for (int i = 0; i < 2; ++i)
        q.countParams << fyid << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    return q;
}

ReportQuery dayBookQuery(int fyid, const QDate& from, const QDate& to)
{
    return wholeQuery(dayBookPages(fyid, from, to));
}

ReportQuery dayBookTotals(int fyid, const QDate& from, const QDate& to)
{
    if (from > to)
        return {QStringLiteral("SELECT 0, 0"), {}};
    // The live documents dated up to `to` less those dated before `from`, of kinds the day
    // book lists; then the cancelled documents' lines, which the kept totals leave out (found
    // by the index on the year and cancellation: by the dates they would be read from all).
    const appdb::TotalsPart through = appdb::accountTotalsThrough(fyid, to);
    const appdb::TotalsPart before = appdb::accountTotalsBefore(fyid, from);
    const QString kinds = QStringLiteral("TranType IN (SELECT TranType FROM TranType)");
    ReportQuery q;
    q.sql = QStringLiteral("SELECT IFNULL(SUM(D), 0), IFNULL(SUM(C), 0) FROM ("
                           "SELECT Debit AS D, Credit AS C FROM (%1) WHERE %3 "
                           "UNION ALL SELECT -Debit, -Credit FROM (%2) WHERE %3 "
                           "UNION ALL SELECT IFNULL(s.Debit, 0), IFNULL(s.Credit, 0) FROM Transactions t "
                           "JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel <> 0 "
                           "AND +t.TranDate >= ? AND +t.TranDate <= ? AND t.%3)")
                .arg(through.sql, before.sql, kinds);
    q.params = through.params;
    q.params += before.params;
    q.params << fyid << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    return q;
}

} // namespace reports
