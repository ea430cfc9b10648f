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
    return {sql,
            {from.toString(Qt::ISODate), to.toString(Qt::ISODate), fyid},
            {{QStringLiteral("TranDate")},
             {QStringLiteral("TranRefShort")},
             {QStringLiteral("Debit"), true},
             {QStringLiteral("Credit"), true},
             {QStringLiteral("Serial")}}};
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
    // book lists; then the cancelled documents' lines, which the kept totals leave out.
    const appdb::TotalsPart through = appdb::accountTotalsThrough(fyid, to);
    const appdb::TotalsPart before = appdb::accountTotalsBefore(fyid, from);
    const QString kinds = QStringLiteral("TranType IN (SELECT TranType FROM TranType)");
    ReportQuery q;
    q.sql = QStringLiteral("SELECT IFNULL(SUM(D), 0), IFNULL(SUM(C), 0) FROM ("
                           "SELECT Debit AS D, Credit AS C FROM (%1) WHERE %3 "
                           "UNION ALL SELECT -Debit, -Credit FROM (%2) WHERE %3 "
                           "UNION ALL SELECT IFNULL(s.Debit, 0), IFNULL(s.Credit, 0) FROM Transactions t "
                           "JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel <> 0 "
                           "AND t.TranDate >= ? AND t.TranDate <= ? AND t.%3)")
                .arg(through.sql, before.sql, kinds);
    q.params = through.params;
    q.params += before.params;
    q.params << fyid << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    return q;
}

} // namespace reports
