#include "reports/accounts/BalanceRules.h"

namespace reports {

namespace {

QVariant iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

ReportQuery sixColumnBalances(const BalanceRequest& r)
{
    ReportQuery q;
    // Lines before the from-date make the opening sums and lines up to the to-date the
    // closing sums; a line may be in both, and with the from-date after the to-date a line
    // may be in the opening sums only.
    q.sql = QStringLiteral(
        "SELECT a.AccCode, a.AccName, b.ODiff, ABS(b.ODiff) AS OBalance, "
        "CASE WHEN b.ODiff < 0 THEN 'Credit' ELSE 'Debit' END AS OStatus, "
        "b.CDebits - b.ODebits AS Debits, b.CCredits - b.OCredits AS Credits, b.CDiff, ABS(b.CDiff) AS CBalance, "
        "CASE WHEN b.CDiff < 0 THEN 'Credit' ELSE 'Debit' END AS CStatus, a.Level1ID, a.Level2ID, a.EmpID, "
        "e.Department, a.SectorID, a.Region1ID, a.Region2ID "
        "FROM (SELECT s.AccCode, "
        "SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS ODebits, "
        "SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS OCredits, "
        "SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END) AS ODiff, "
        "SUM(CASE WHEN t.TranDate <= ?2 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS CDebits, "
        "SUM(CASE WHEN t.TranDate <= ?2 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS CCredits, "
        "SUM(CASE WHEN t.TranDate <= ?2 THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END) AS CDiff "
        "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
        "WHERE t.fyid = ?3 AND t.Cancel = 0 AND (t.TranDate <= ?2 OR t.TranDate < ?1) "
        "GROUP BY s.AccCode) AS b "
        "JOIN AccLevel3 a ON a.AccCode = b.AccCode LEFT JOIN Employees e ON e.EmpID = a.EmpID "
        "WHERE b.CDiff <> 0");
    q.params = {iso(r.from), iso(r.to), r.fyid};
    // Later values are numbered after the three above.
    q.sql += r.where + QStringLiteral(" ORDER BY a.AccCode");
    q.params += r.params;
    return q;
}

ReportQuery twoColumnBalances(const BalanceRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral(
        "SELECT a.AccCode, a.AccName, a.Level1ID, a.Level2ID, b.Debit1, b.Credit1, b.Debit1 - b.Credit1 AS Diff, "
        "CASE WHEN b.Debit1 >= b.Credit1 THEN b.Debit1 - b.Credit1 END AS Debits, "
        "CASE WHEN b.Debit1 < b.Credit1 THEN b.Credit1 - b.Debit1 END AS Credits, "
        "CASE WHEN b.Debit1 >= b.Credit1 THEN b.Debit1 - b.Credit1 ELSE 0 END AS Debits2, "
        "CASE WHEN b.Debit1 < b.Credit1 THEN b.Credit1 - b.Debit1 ELSE 0 END AS Credits2 "
        "FROM (SELECT s.AccCode, SUM(IFNULL(s.Debit, 0)) AS Debit1, SUM(IFNULL(s.Credit, 0)) AS Credit1 "
        "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
        "WHERE t.fyid = ?3 AND t.Cancel = 0 AND t.TranDate <= ?2 GROUP BY s.AccCode "
        "HAVING SUM(IFNULL(s.Debit, 0)) <> SUM(IFNULL(s.Credit, 0))) AS b "
        "JOIN AccLevel3 a ON a.AccCode = b.AccCode LEFT JOIN Employees e ON e.EmpID = a.EmpID "
        "WHERE 1 = 1");
    q.params = {iso(r.from), iso(r.to), r.fyid};
    q.sql += r.where + QStringLiteral(" ORDER BY a.AccCode");
    q.params += r.params;
    return q;
}

BalanceRequest trialBalanceRequest(int fyid, const QDate& from, const QDate& to, const TrialCriteria& c)
{
    BalanceRequest r{fyid, from, to, {}, {}};
    switch (c.scope) {
    case TrialScope::AllAccounts:
        r.where = QStringLiteral(" AND a.Level1ID > 0");
        break;
    case TrialScope::MainType:
        r.where = QStringLiteral(" AND a.Level1ID = ?");
        r.params = {QVariant::fromValue<qlonglong>(c.typeId)};
        break;
    case TrialScope::SubType:
        r.where = QStringLiteral(" AND a.Level2ID = ?");
        r.params = {QVariant::fromValue<qlonglong>(c.level2Id)};
        break;
    case TrialScope::Range:
        r.where = QStringLiteral(" AND a.AccCode >= ? AND a.AccCode <= ?");
        r.params = {QVariant::fromValue<qlonglong>(c.codeFrom), QVariant::fromValue<qlonglong>(c.codeTo)};
        break;
    }
    return r;
}

QString mainTypeListQuery()
{
    return QStringLiteral("SELECT AccLevel1.TypeID, IFNULL(AccLevel1.Type, '') || ' (' || IFNULL(FSNature.AccNatureTop, '') "
                          "|| ')' AS MainType FROM FSNature INNER JOIN AccLevel1 ON FSNature.NatureID = AccLevel1.NatureID "
                          "ORDER BY MainType");
}

} // namespace reports
