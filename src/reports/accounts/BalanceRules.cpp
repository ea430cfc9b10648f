/*
 * Builds the SQL for account balances and, for the trial balance, also reads both of its lists
 * directly. The debit and credit sums come from the appdb totals parts, which are set in as inner
 * selects; the account names and the request's conditions are joined on outside them. Placeholders
 * are matched by position, so the values of the sums go before those of the conditions throughout.
 * trialBalanceRequest() turns the chosen scope into such a condition, and trialBalanceShape()
 * hangs the resulting account statement below sub types and main types. The SQL and the C++ route
 * give the same columns and signs, so a change to one has to be made in the other.
 */
#include "reports/accounts/BalanceRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <unordered_map>

namespace reports {

namespace {

// The six-column statement's closing columns, followed by `extra` (more of b's sums).
ReportQuery balanceStatement(const BalanceRequest& r, const QString& extra)
{
    // `extra` is placed straight after the last column, so text that is not empty has to begin
    // with a comma.
    ReportQuery q;
    // The opening sums count the lines before the from-date and the closing sums those up to
    // the to-date, both read from the kept totals; with the from-date after the to-date a
    // line may be in the opening sums only.
    const appdb::TotalsPart sums = appdb::accountOpeningAndClosing(r.fyid, r.from, r.to);
    // Differences are debit less credit, so a minus means a credit balance, and zero is labelled
    // Debit. With opening sums 500 and 200 and closing sums 800 and 900, ODiff is 300 (Debit), the
    // period has Debits 300 and Credits 700, and CDiff is -100, shown as CBalance 100, Credit. The
    // left join keeps accounts that have no employee; the inner join drops sums whose code is not
    // in AccLevel3.
    q.sql = QStringLiteral(
        "SELECT a.AccCode, a.AccName, b.ODiff, ABS(b.ODiff) AS OBalance, "
        "CASE WHEN b.ODiff < 0 THEN 'Credit' ELSE 'Debit' END AS OStatus, "
        "b.CDebits - b.ODebits AS Debits, b.CCredits - b.OCredits AS Credits, b.CDiff, ABS(b.CDiff) AS CBalance, "
        "CASE WHEN b.CDiff < 0 THEN 'Credit' ELSE 'Debit' END AS CStatus, a.Level1ID, a.Level2ID, a.EmpID, "
        "e.Department, a.SectorID, a.Region1ID, a.Region2ID%2 "
        "FROM (SELECT AccCode, SUM(ODebit) AS ODebits, SUM(OCredit) AS OCredits, SUM(ODebit - OCredit) AS ODiff, "
        "SUM(CDebit) AS CDebits, SUM(CCredit) AS CCredits, SUM(CDebit - CCredit) AS CDiff FROM (%1) "
        "GROUP BY AccCode) AS b "
        "JOIN AccLevel3 a ON a.AccCode = b.AccCode LEFT JOIN Employees e ON e.EmpID = a.EmpID "
        "WHERE b.CDiff <> 0").arg(sums.sql, extra);
    q.params = sums.params;
    // The conditions can be appended as they are because the statement already ends in a WHERE and
    // each of them begins with " AND ". Adding them after arg() also keeps a percent sign in them
    // from being taken for a place marker.
    q.sql += r.where + QStringLiteral(" ORDER BY a.AccCode");
    q.params += r.params;
    return q;
}

// The same names in the same order as the select list of balanceStatement(). readTrialBalances()
// fills its rows by position, so all three have to change together.
const QStringList SixColumns{QStringLiteral("AccCode"),    QStringLiteral("AccName"),   QStringLiteral("ODiff"),
                             QStringLiteral("OBalance"),   QStringLiteral("OStatus"),   QStringLiteral("Debits"),
                             QStringLiteral("Credits"),    QStringLiteral("CDiff"),     QStringLiteral("CBalance"),
                             QStringLiteral("CStatus"),    QStringLiteral("Level1ID"),  QStringLiteral("Level2ID"),
                             QStringLiteral("EmpID"),      QStringLiteral("Department"), QStringLiteral("SectorID"),
                             QStringLiteral("Region1ID"),  QStringLiteral("Region2ID")};

} // namespace

ReportQuery sixColumnBalances(const BalanceRequest& r)
{
    return balanceStatement(r, QString());
}

namespace {

// An account's opening and closing sums over the rows read for it; Money refuses a sum it
// cannot hold, in a plain sentence.
struct AccountSums {
    text::Money openingDebit;
    text::Money openingCredit;
    text::Money closingDebit;
    text::Money closingCredit;
};

// Keeps a null apart from 0, so that an account without a sector or region gives the same empty
// value here as in the lists read through SQL.
QVariant integerOrNull(const db::RowReader& rows, int column)
{
    return rows.isNull(column) ? QVariant() : QVariant::fromValue<qlonglong>(rows.integer(column));
}

QVariant textOrNull(const db::RowReader& rows, int column)
{
    return rows.isNull(column) ? QVariant() : QVariant(QString::fromUtf8(rows.text(column)));
}

} // namespace

TrialBalanceRows readTrialBalances(db::Connection& conn, const BalanceRequest& r)
{
    // The rows sixColumnBalances() and twoColumnBalances() give, read as plain rows of the kept
    // sums and of the accounts, each in its index's order, and summed per account here: no sort
    // or grouping of the year's rows in SQL, and each list's row made once.
    const appdb::TotalsPart sums = appdb::accountOpeningAndClosing(r.fyid, r.from, r.to);
    // Keyed by AccCode, since the totals part may give several rows for one account. The reserve
    // only saves rehashing; it is not a limit.
    std::unordered_map<qint64, AccountSums> byAccount;
    byAccount.reserve(4096);
    {
        db::RowReader rows(conn, QStringLiteral("SELECT AccCode, ODebit, OCredit, CDebit, CCredit FROM (%1)").arg(sums.sql),
                           sums.params);
        while (rows.step()) {
            // The first row of an account creates its entry with zero sums, and later rows add to
            // it. Raw values are whole ten-thousandths, so 12.5 is read as 125000.
            AccountSums& a = byAccount[rows.integer(0)];
            a.openingDebit += text::Money::fromRaw(rows.integer(1));
            a.openingCredit += text::Money::fromRaw(rows.integer(2));
            a.closingDebit += text::Money::fromRaw(rows.integer(3));
            a.closingCredit += text::Money::fromRaw(rows.integer(4));
        }
    }
    TrialBalanceRows out;
    out.six.columns = SixColumns;
    out.two.columns = QStringList{QStringLiteral("AccCode"),  QStringLiteral("AccName"), QStringLiteral("Level1ID"),
                                  QStringLiteral("Level2ID"), QStringLiteral("Debit1"),  QStringLiteral("Credit1"),
                                  QStringLiteral("Diff"),     QStringLiteral("Debits"),  QStringLiteral("Credits"),
                                  QStringLiteral("Debits2"),  QStringLiteral("Credits2")};
    out.six.rows.reserve(byAccount.size());
    out.two.rows.reserve(byAccount.size());
    const QVariant debit(QStringLiteral("Debit"));
    const QVariant credit(QStringLiteral("Credit"));
    // As the lists' statements give them: whole ten-thousandths.
    const auto number = [](text::Money v) { return QVariant::fromValue<qlonglong>(v.raw()); };
    // The criteria are applied here and not to the sums: sums of accounts outside the request are
    // read too, and then never looked up. "1 = 1" lets the conditions begin with " AND " or be
    // empty. The ORDER BY sets the order of both lists, as the map has none.
    db::RowReader accounts(conn,
                           QStringLiteral("SELECT a.AccCode, a.AccName, a.Level1ID, a.Level2ID, a.EmpID, e.Department, "
                                          "a.SectorID, a.Region1ID, a.Region2ID FROM AccLevel3 a "
                                          "LEFT JOIN Employees e ON e.EmpID = a.EmpID WHERE 1 = 1%1 ORDER BY a.AccCode")
                               .arg(r.where),
                           r.params);
    while (accounts.step()) {
        const auto found = byAccount.find(accounts.integer(0));
        // An account without any row in the sums is left out, as the inner join of the statements
        // does.
        if (found == byAccount.end())
            continue;
        const AccountSums& a = found->second;
        const text::Money openingDiff = a.openingDebit - a.openingCredit;
        const text::Money closingDiff = a.closingDebit - a.closingCredit;
        // The closing balance alone decides. An account that opened at 300 and was credited 300 in
        // the period is left out of both lists, although it had movement.
        if (closingDiff == text::Money())
            continue;
        const QVariant code = QVariant::fromValue<qlonglong>(accounts.integer(0));
        const QVariant name = textOrNull(accounts, 1);
        const QVariant level1 = integerOrNull(accounts, 2);
        const QVariant level2 = integerOrNull(accounts, 3);
        const QVariant diff = number(closingDiff);
        const text::Money none;
        // Values stand in the order of SixColumns. As in the SQL, a difference of zero takes the
        // Debit side.
        out.six.rows.push_back({code, name, number(openingDiff), number(openingDiff.abs()),
                                openingDiff < none ? credit : debit, number(a.closingDebit - a.openingDebit),
                                number(a.closingCredit - a.openingCredit), diff, number(closingDiff.abs()),
                                closingDiff < none ? credit : debit, level1, level2, integerOrNull(accounts, 4),
                                textOrNull(accounts, 5), integerOrNull(accounts, 6), integerOrNull(accounts, 7),
                                integerOrNull(accounts, 8)});
        // True for a debit balance, as zero was passed over above. With closing sums 800 and 900,
        // `diff` is -100: Debits is null and Credits 100, while Debits2 is 0 and Credits2 100.
        const bool owed = closingDiff >= none;
        out.two.rows.push_back({code, name, level1, level2, number(a.closingDebit), number(a.closingCredit), diff,
                                owed ? diff : QVariant(), owed ? QVariant() : number(-closingDiff),
                                owed ? diff : number(none), owed ? number(none) : number(-closingDiff)});
    }
    return out;
}

ReportQuery twoColumnBalances(const BalanceRequest& r)
{
    ReportQuery q;
    const appdb::TotalsPart closing = appdb::accountTotalsThrough(r.fyid, r.to);
    // HAVING does the work of "CDiff <> 0" in the six-column statement, so both lists hold the
    // same accounts. Employees gives no column here but has to stay joined, since the request's
    // conditions may name its alias `e`.
    q.sql = QStringLiteral(
        "SELECT a.AccCode, a.AccName, a.Level1ID, a.Level2ID, b.Debit1, b.Credit1, b.Debit1 - b.Credit1 AS Diff, "
        "CASE WHEN b.Debit1 >= b.Credit1 THEN b.Debit1 - b.Credit1 END AS Debits, "
        "CASE WHEN b.Debit1 < b.Credit1 THEN b.Credit1 - b.Debit1 END AS Credits, "
        "CASE WHEN b.Debit1 >= b.Credit1 THEN b.Debit1 - b.Credit1 ELSE 0 END AS Debits2, "
        "CASE WHEN b.Debit1 < b.Credit1 THEN b.Credit1 - b.Debit1 ELSE 0 END AS Credits2 "
        "FROM (SELECT AccCode, SUM(Debit) AS Debit1, SUM(Credit) AS Credit1 FROM (%1) GROUP BY AccCode "
        "HAVING SUM(Debit) <> SUM(Credit)) AS b "
        "JOIN AccLevel3 a ON a.AccCode = b.AccCode LEFT JOIN Employees e ON e.EmpID = a.EmpID "
        "WHERE 1 = 1").arg(closing.sql);
    q.params = closing.params;
    q.sql += r.where + QStringLiteral(" ORDER BY a.AccCode");
    q.params += r.params;
    return q;
}

BalanceRequest trialBalanceRequest(int fyid, const QDate& from, const QDate& to, const TrialCriteria& c)
{
    BalanceRequest r{fyid, from, to, {}, {}};
    // Only the fields of the chosen scope are read; a sub type, for one, is matched by level2Id
    // without regard to typeId. AllAccounts still asks for a main type above 0, which also drops
    // accounts where it is null. A range whose first code is above its last simply matches
    // nothing.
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
    // Joining text to a null gives null in SQLite, so each part is replaced by an empty text
    // first; a type without a nature text then still shows, with empty brackets. A main type whose
    // NatureID has no match in FSNature is not offered.
    return QStringLiteral("SELECT AccLevel1.TypeID, IFNULL(AccLevel1.Type, '') || ' (' || IFNULL(FSNature.AccNatureTop, '') "
                          "|| ')' AS MainType FROM FSNature INNER JOIN AccLevel1 ON FSNature.NatureID = AccLevel1.NatureID "
                          "ORDER BY MainType");
}

db::ShapeQuery trialBalanceShape(int fyid, const QDate& from, const QDate& to, const TrialCriteria& criteria,
                                 bool sixColumns)
{
    // The scope for the two upper levels, whose statements also use the alias `a`. AllAccounts and
    // Range add no condition here.
    QString scope;
    db::Params scopeParams;
    if (criteria.scope == TrialScope::MainType) {
        scope = QStringLiteral(" AND a.Level1ID = ?");
        scopeParams << QVariant::fromValue<qlonglong>(criteria.typeId);
    } else if (criteria.scope == TrialScope::SubType) {
        scope = QStringLiteral(" AND a.Level2ID = ?");
        scopeParams << QVariant::fromValue<qlonglong>(criteria.level2Id);
    }
    // Debits and credits up to the to-date per account; accounts without lines count 0.
    const QString sums = QStringLiteral(
        "SUM(IFNULL(b.D, 0)) AS TDebits, SUM(IFNULL(b.C, 0)) AS TCredits, "
        "SUM(IFNULL(b.D, 0)) - SUM(IFNULL(b.C, 0)) AS TDiff, ABS(SUM(IFNULL(b.D, 0)) - SUM(IFNULL(b.C, 0))) AS TBalance, "
        "CASE WHEN SUM(IFNULL(b.D, 0)) - SUM(IFNULL(b.C, 0)) < 0 THEN 'Credit' ELSE 'Debit' END AS TStatus");
    const appdb::TotalsPart upTo = appdb::accountTotalsThrough(fyid, to);
    // A left join, so a sub type whose accounts have no lines still appears with zero sums. It may
    // then have no level3 rows, because the account statements leave out zero balances.
    const QString perAccount = QStringLiteral("LEFT JOIN (SELECT AccCode, SUM(Debit) AS D, SUM(Credit) AS C FROM (%1) "
                                              "GROUP BY AccCode) AS b ON b.AccCode = a.AccCode ")
                                   .arg(upTo.sql);
    // One set of values serves both upper statements: in each, the sums' join stands before the
    // WHERE that holds the scope.
    db::Params params = upTo.params;
    params += scopeParams;
    db::ShapeQuery mainTypes(QStringLiteral("SELECT l.TypeID, l.Type, %1 FROM AccLevel1 l JOIN AccLevel3 a ON a.Level1ID = l.TypeID "
                                            "%2WHERE 1 = 1%3 GROUP BY l.TypeID, l.Type ORDER BY l.TypeID")
                                 .arg(sums, perAccount, scope),
                             params);
    // TypeID is selected and grouped only to relate each sub type to its main type below.
    db::ShapeQuery subTypes(QStringLiteral("SELECT l2.Level2ID, l2.L2AccName, l2.TypeID, %1 FROM AccLevel2 l2 "
                                           "JOIN AccLevel3 a ON a.Level2ID = l2.Level2ID %2WHERE 1 = 1%3 "
                                           "GROUP BY l2.Level2ID, l2.L2AccName, l2.TypeID ORDER BY l2.Level2ID")
                                .arg(sums, perAccount, scope),
                            params);
    TrialCriteria accountsCriteria = criteria;
    BalanceRequest request = trialBalanceRequest(fyid, from, to, accountsCriteria);
    // Accounts without a sub type are left out, as they would have no level2 row to belong to.
    request.where += QStringLiteral(" AND a.Level2ID > 0");
    const ReportQuery accounts = sixColumns ? sixColumnBalances(request) : twoColumnBalances(request);
    db::ShapeQuery level3(accounts.sql, accounts.params);
    // The shape is built from the inside out: the accounts go into the sub types before the sub
    // types are handed to the main types.
    subTypes.append(QStringLiteral("level3"), level3, {{QStringLiteral("Level2ID"), QStringLiteral("Level2ID")}});
    mainTypes.append(QStringLiteral("level2"), subTypes, {{QStringLiteral("TypeID"), QStringLiteral("TypeID")}});
    return mainTypes;
}

} // namespace reports
