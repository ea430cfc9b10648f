#include "reports/accounts/LedgerRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Value.h"

namespace reports {

namespace {

QVariant iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

QVariant num(qint64 v)
{
    return QVariant::fromValue<qlonglong>(v);
}

} // namespace

std::optional<text::Money> ledgerBroughtForward(db::Connection& conn, int fyid, qint64 accCode, const QDate& from)
{
    std::optional<text::Money> result;
    // Empty when no line came before the date.
    const appdb::TotalsPart before = appdb::accountTotalsBefore(fyid, from);
    db::Params params = before.params;
    params << num(accCode);
    conn.forEachRow(QStringLiteral("SELECT SUM(Debit) - SUM(Credit) FROM (%1) WHERE AccCode = ? "
                                   "GROUP BY AccCode HAVING SUM(Lines) <> 0")
                        .arg(before.sql),
                    params, [&](const std::vector<QVariant>& r) {
                        result = db::value::toMoney(r[0]);
                        return false;
                    });
    return result;
}

PagedQuery ledgerPages(const LedgerRequest& request)
{
    // The date and document are the line's own copies, so that the account's index
    // (AccCode, LineDate, TranNo, Serial) gives the lines in this order: a page is read by
    // its keys, the last one backwards, without sorting the account.
    PagedQuery q;
    q.sql = QStringLiteral("SELECT SubTransactions.TranNo AS TranNo, SubTransactions.LineDate AS TranDate, "
                           "Transactions.TranType AS TranType, Transactions.D1 AS d1, %1 AS TranRefLong, "
                           "%2 AS TranRefShort, SubTransactions.AccCode AS AccCode, "
                           "SubTransactions.\"Desc\" AS \"Desc\", SubTransactions.Debit AS Debit, "
                           "SubTransactions.Credit AS Credit, SubTransactions.Balance AS Balance, "
                           "SubTransactions.Status AS Status, SubTransactions.Serial AS Serial, "
                           "Transactions.fyid AS FYID, Transactions.Cancel AS Cancel "
                           "FROM SubTransactions INNER JOIN Transactions ON Transactions.TranNo = SubTransactions.TranNo "
                           "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                           "WHERE SubTransactions.AccCode = ? ")
                .arg(TranRefLong(), TranRefShort());
    q.params = {num(request.accCode)};
    if (request.period) {
        q.sql += QStringLiteral("AND SubTransactions.LineDate >= ? AND SubTransactions.LineDate <= ? ");
        q.params << iso(request.from) << iso(request.to);
    }
    q.sql += QStringLiteral("AND (SubTransactions.Debit <> 0 OR SubTransactions.Credit <> 0) "
                            "AND Transactions.fyid = ? AND Transactions.Cancel = 0");
    q.params << request.fyid;
    q.keys = {{QStringLiteral("TranDate")}, {QStringLiteral("TranNo")}, {QStringLiteral("Serial")}};
    if (request.period && request.from > request.to) {
        q.countSql = QStringLiteral("SELECT 0");
        return q;
    }
    // Counted from the kept totals of the kinds listed, less the account's lines without an
    // amount (few, in an index of their own).
    const appdb::TotalsPart through = appdb::accountTotalsThrough(request.fyid, request.period ? request.to : QDate());
    const appdb::TotalsPart before = appdb::accountTotalsBefore(request.fyid, request.period ? request.from : QDate());
    const QString listed = QStringLiteral("AccCode = ? AND TranType IN (SELECT TranType FROM TranType)");
    q.countSql = QStringLiteral("SELECT (SELECT IFNULL(SUM(Lines), 0) FROM (%1) WHERE %3) "
                                "- (SELECT IFNULL(SUM(Lines), 0) FROM (%2) WHERE %3) "
                                "- (SELECT COUNT(*) FROM SubTransactions s CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                                "WHERE IFNULL(s.Debit, 0) = 0 AND IFNULL(s.Credit, 0) = 0 AND +s.AccCode = ? "
                                "AND t.fyid = ? AND t.Cancel = 0 AND t.TranType IN (SELECT TranType FROM TranType)%4)")
                     .arg(through.sql, before.sql, listed,
                          request.period ? QStringLiteral(" AND t.TranDate >= ? AND t.TranDate <= ?") : QString());
    q.countParams = through.params;
    q.countParams << num(request.accCode);
    q.countParams += before.params;
    q.countParams << num(request.accCode) << num(request.accCode) << request.fyid;
    if (request.period)
        q.countParams << iso(request.from) << iso(request.to);
    return q;
}

ReportQuery ledgerQuery(const LedgerRequest& request)
{
    return wholeQuery(ledgerPages(request));
}

PageRowHook ledgerRunningBalance(std::shared_ptr<text::Money> running)
{
    // The statement's columns, looked up by name once rather than four times a line.
    struct Fields {
        size_t debit = 0, credit = 0, balance = 0, status = 0;
        bool known = false;
    };
    auto fields = std::make_shared<Fields>();
    return [running = std::move(running), fields](const db::Columns& columns, std::vector<QVariant>& row) {
        Fields& f = *fields;
        if (!f.known) {
            f = {size_t(columns.require(u"Debit")), size_t(columns.require(u"Credit")),
                 size_t(columns.require(u"Balance")), size_t(columns.require(u"Status")), true};
        }
        *running = *running + db::value::toMoney(row[f.debit]) - db::value::toMoney(row[f.credit]);
        row[f.balance] = QVariant::fromValue<qlonglong>(running->abs().raw());
        row[f.status] = balanceSide(*running);
    };
}

std::shared_ptr<PageReader> ledgerReader(db::Connection& conn, const LedgerRequest& request,
                                         std::optional<text::Money> broughtForward, std::optional<text::Money> movement)
{
    // The balance runs on from the line before; a page read out of turn starts from the brought
    // forward balance and the lines before it, summed by SQL.
    const text::Money opening = broughtForward.value_or(text::Money());
    auto running = std::make_shared<text::Money>(opening);
    PageRowHook hook = ledgerRunningBalance(running);
    PageHookStart start{{QStringLiteral("IFNULL(Debit, 0) - IFNULL(Credit, 0)")},
                        [running, opening](const std::vector<QVariant>& before) {
                            *running = opening + db::value::toMoney(before.at(0));
                        }};
    if (movement)
        start.whole = {movement->raw()};
    return std::make_shared<PageReader>(conn, ledgerPages(request), std::move(hook), std::move(start));
}

LedgerRun runLedger(db::Connection& conn, db::Recordset& lines, const LedgerRequest& request)
{
    if (lines.isOpen())
        lines.close();
    LedgerRun run;
    if (request.period)
        run.broughtForward = ledgerBroughtForward(conn, request.fyid, request.accCode, request.from);
    db::Recordset rs = ledgerReader(conn, request, run.broughtForward)->first(0);
    const int debit = rs.columns().require(QStringLiteral("Debit"));
    const int credit = rs.columns().require(QStringLiteral("Credit"));
    const int status = rs.columns().require(QStringLiteral("Status"));
    for (bool on = rs.first(); on; on = rs.next()) {
        run.debits += db::value::toMoney(rs.valueAt(debit));
        run.credits += db::value::toMoney(rs.valueAt(credit));
        run.lastSide = db::value::toText(rs.valueAt(status));
    }
    run.closing = run.broughtForward.value_or(text::Money()) + run.debits - run.credits;
    rs.first();
    lines = std::move(rs);
    return run;
}

LedgerRun ledgerFigures(db::Connection& conn, const LedgerRequest& request)
{
    LedgerRun run;
    if (request.period)
        run.broughtForward = ledgerBroughtForward(conn, request.fyid, request.accCode, request.from);
    if (!request.period || request.from <= request.to) {
        // The kept totals through the period's end less those before its start, of the kinds
        // the ledger lists.
        const appdb::TotalsPart through = appdb::accountTotalsThrough(request.fyid, request.period ? request.to : QDate());
        const appdb::TotalsPart before = appdb::accountTotalsBefore(request.fyid, request.period ? request.from : QDate());
        const QString listed = QStringLiteral("AccCode = ? AND TranType IN (SELECT TranType FROM TranType)");
        db::Params params = through.params;
        params << num(request.accCode);
        params += before.params;
        params << num(request.accCode);
        conn.forEachRow(QStringLiteral("SELECT IFNULL(SUM(D), 0), IFNULL(SUM(C), 0) FROM ("
                                       "SELECT Debit AS D, Credit AS C FROM (%1) WHERE %3 "
                                       "UNION ALL SELECT -Debit, -Credit FROM (%2) WHERE %3)")
                            .arg(through.sql, before.sql, listed),
                        params, [&](const std::vector<QVariant>& r) {
                            run.debits = db::value::toMoney(r[0]);
                            run.credits = db::value::toMoney(r[1]);
                            return false;
                        });
    }
    run.closing = run.broughtForward.value_or(text::Money()) + run.debits - run.credits;
    // The last line's side is the closing balance's; none when no line is listed.
    const PagedQuery lines = ledgerPages(request);
    if (conn.scalar(QStringLiteral("SELECT EXISTS (%1)").arg(lines.sql), lines.params).toBool())
        run.lastSide = balanceSide(run.closing);
    return run;
}

int LedgerBalanceRefresh(db::Connection& conn, int fyid)
{
    // Only the accounts named stale since the last store are read, and of their lines only
    // those whose stored value differs are written.
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO RunningStore (Busy) VALUES (1)"));
    const int written = conn.execute(
        QStringLiteral("UPDATE SubTransactions SET Balance = ABS(w.Running), "
                       "Status = CASE WHEN w.Running < 0 THEN 'Credit' ELSE 'Debit' END "
                       "FROM (SELECT s.Serial, SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) OVER "
                       "(PARTITION BY s.AccCode ORDER BY t.TranDate, s.TranNo, s.Serial ROWS UNBOUNDED PRECEDING) AS Running "
                       "FROM AccStale r CROSS JOIN SubTransactions s ON s.AccCode = r.AccCode "
                       "CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                       "WHERE r.fyid = ?1 AND (s.Debit <> 0 OR s.Credit <> 0) AND t.fyid = ?1 AND t.Cancel = 0) AS w "
                       "WHERE SubTransactions.Serial = w.Serial AND (SubTransactions.Balance IS NOT ABS(w.Running) "
                       "OR SubTransactions.Status IS NOT CASE WHEN w.Running < 0 THEN 'Credit' ELSE 'Debit' END)"),
        {fyid});
    // The stale accounts' last lines, from which later lines carry their balances on.
    conn.execute(QStringLiteral("DELETE FROM AccRunning WHERE fyid = ?1 AND AccCode IN "
                                "(SELECT AccCode FROM AccStale WHERE fyid = ?1)"),
                 {fyid});
    conn.execute(QStringLiteral("INSERT INTO AccRunning (fyid, AccCode, TranDate, TranNo, Serial, Running) "
                                "SELECT ?1, AccCode, TranDate, TranNo, Serial, Running FROM (SELECT s.AccCode, "
                                "t.TranDate, s.TranNo, s.Serial, CASE WHEN s.Status = 'Credit' THEN -s.Balance "
                                "ELSE s.Balance END AS Running, ROW_NUMBER() OVER (PARTITION BY s.AccCode "
                                "ORDER BY t.TranDate DESC, s.TranNo DESC, s.Serial DESC) AS Latest "
                                "FROM AccStale r CROSS JOIN SubTransactions s ON s.AccCode = r.AccCode "
                                "CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                                "WHERE r.fyid = ?1 AND (s.Debit <> 0 OR s.Credit <> 0) AND t.fyid = ?1 "
                                "AND t.Cancel = 0) WHERE Latest = 1"),
                 {fyid});
    conn.execute(QStringLiteral("DELETE FROM AccStale WHERE fyid = ?"), {fyid});
    // The months whose widest description left them are reckoned again, so that the print reads
    // their kept row rather than their lines.
    appdb::reckonWidestDescriptions(conn, fyid);
    conn.execute(QStringLiteral("DELETE FROM RunningStore"));
    t.commit();
    return written;
}

namespace {

// The accounts printed, numbered 1, 2, ... in code order: a parent's lines carry its number.
QString numberedAccounts(const MultiLedgerRequest& r, db::Params& params)
{
    params += r.params;
    return QStringLiteral("SELECT a.AccCode, ROW_NUMBER() OVER (ORDER BY a.AccCode) AS AccNo FROM AccLevel3 a "
                          "WHERE 1 = 1%1")
        .arg(r.accountWhere);
}

// The condition on s.LineDate of the printed lines (the period's, or the year's documents'
// dates), its values appended to `params`; none for a year without them.
QString printedDatesCondition(const MultiLedgerRequest& r, db::Params& params)
{
    return datesCondition(QStringLiteral("s.LineDate"),
                          periodOrYearDates(r.period, r.from, r.to, r.yearFirst, r.yearLast), params);
}

// A line of account `a` the ledger prints: with an amount, of the year, not cancelled, in the period.
QString printedLineCondition(const MultiLedgerRequest& r, db::Params& params)
{
    params << r.fyid;
    QString sql = QStringLiteral("(s.Debit <> 0 OR s.Credit <> 0) AND t.fyid = ? AND t.Cancel = 0");
    return sql + printedDatesCondition(r, params);
}

} // namespace

MultiLedgerQueries multiLedgerQueries(const MultiLedgerRequest& r)
{
    MultiLedgerQueries q;
    q.count.sql = QStringLiteral("SELECT COUNT(*) FROM AccLevel3 a WHERE 1 = 1") + r.accountWhere;
    q.count.params = r.params;

    // Each account's row from its kept totals and its last line, found backwards by the
    // accounts' date index: nothing is worked out over every line before the first row comes.
    // The lines are read before their documents (CROSS JOIN): with sampled statistics the
    // planner would otherwise take the year's documents first, for every account.
    const appdb::TotalsPart before = appdb::accountTotalsBefore(r.fyid, r.from);
    const auto lastLine = [&](const QString& column, db::Params& params) {
        return QStringLiteral("(SELECT s.%1 FROM SubTransactions s CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                              "WHERE s.AccCode = a.AccCode AND %2 ORDER BY s.LineDate DESC, s.TranNo DESC, "
                              "s.Serial DESC LIMIT 1)")
            .arg(column, printedLineCondition(r, params));
    };
    db::Params& ap = q.accounts.params;
    q.accounts.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numberedAccounts(r, ap)
        + QStringLiteral(") SELECT (SELECT Chosen.AccNo FROM Chosen WHERE Chosen.AccCode = a.AccCode) AS AccNo, "
                         "a.AccCode, a.AccName AS AccountName, ABS(IFNULL(o.Diff, 0)) AS OpBalance, "
                         "CASE WHEN IFNULL(o.Diff, 0) < 0 THEN 'Credit' ELSE 'Debit' END AS OpStatus, ");
    ap += before.params;
    const QString opening = QStringLiteral("(SELECT AccCode, SUM(Debit - Credit) AS Diff FROM (%1) GROUP BY AccCode)")
                                .arg(before.sql);
    db::Params closingParams;
    const QString balance = lastLine(QStringLiteral("Balance"), closingParams);
    const QString status = lastLine(QStringLiteral("Status"), closingParams);
    q.accounts.sql += QStringLiteral("CASE WHEN c.Balance IS NULL THEN ABS(IFNULL(o.Diff, 0)) ELSE c.Balance END AS ClBalance, "
                                     "CASE WHEN c.Balance IS NULL THEN (CASE WHEN IFNULL(o.Diff, 0) < 0 THEN 'Credit' "
                                     "ELSE 'Debit' END) ELSE c.Status END AS ClStatus "
                                     "FROM (SELECT a.AccCode, a.AccName, %1 AS Balance, %2 AS Status FROM AccLevel3 a "
                                     "WHERE 1 = 1%3) AS c JOIN AccLevel3 a ON a.AccCode = c.AccCode "
                                     "LEFT JOIN %4 AS o ON o.AccCode = a.AccCode ORDER BY a.AccCode")
                          .arg(balance, status, r.accountWhere, opening);
    // The parameters in the text's order: the numbering, the closing subqueries' (inside c), the
    // account condition of c, then the opening's.
    db::Params ordered;
    numberedAccounts(r, ordered);
    ordered += closingParams;
    ordered += r.params;
    ordered += before.params;
    ap = ordered;

    db::Params& lp = q.lines.params;
    q.lines.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numberedAccounts(r, lp)
        + QStringLiteral(") SELECT (SELECT Chosen.AccNo FROM Chosen WHERE Chosen.AccCode = a.AccCode) AS AccNo, "
                         "t.TranNo, t.TranDate, %1 AS TranRefShort, s.AccCode, s.\"Desc\" AS \"Desc\", s.Debit, "
                         "s.Credit, s.Balance, s.Status, s.Serial FROM AccLevel3 a CROSS JOIN SubTransactions s "
                         "ON s.AccCode = a.AccCode CROSS JOIN Transactions t ON t.TranNo = s.TranNo "
                         "JOIN TranType ON TranType.TranType = t.TranType WHERE ")
                      .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("t")));
    q.lines.sql += printedLineCondition(r, lp);
    q.lines.sql += r.accountWhere + QStringLiteral(" ORDER BY a.AccCode, s.LineDate, s.TranNo, s.Serial");
    lp += r.params;

    // Counted without the documents, in no order: a few thousand lines in a millisecond or two.
    q.counted.sql = QStringLiteral("SELECT 1 FROM AccLevel3 a CROSS JOIN SubTransactions s ON s.AccCode = a.AccCode "
                                   "WHERE 1 = 1") + r.accountWhere;
    q.counted.params = r.params;
    q.counted.sql += printedDatesCondition(r, q.counted.params);

    // What the ledgers are sized to, each far cheaper than reading the lines.
    if (const auto dates = periodOrYearDates(r.period, r.from, r.to, r.yearFirst, r.yearLast))
        q.told.push_back({{QStringLiteral("TranDate")},
                          {QStringLiteral("SELECT ? AS TranDate UNION ALL SELECT ?"),
                           {dates->first.toString(Qt::ISODate), dates->second.toString(Qt::ISODate)}}});
    {
        // The references of the documents with a printed line: each kind's highest number among
        // them (the widest), found by the kinds' number index from the top, the documents without
        // such a line or outside the period passed over (of chosen accounts, only kinds they have
        // lines on): a few documents a kind where the period reaches the year's last ones, never
        // more than the year's.
        report::SourceQuery refs;
        QString printedLine = QStringLiteral("EXISTS (SELECT 1 FROM SubTransactions s WHERE s.TranNo = t.TranNo AND "
                                             "(s.Debit <> 0 OR s.Credit <> 0)");
        if (!r.accountWhere.isEmpty())
            printedLine += QStringLiteral(" AND EXISTS (SELECT 1 FROM AccLevel3 a WHERE a.AccCode = s.AccCode%1)")
                               .arg(r.accountWhere);
        printedLine += QLatin1Char(')');
        refs.sql = QStringLiteral("SELECT (SELECT %1 FROM Transactions t WHERE t.fyid = ? AND t.TranType = TranType.TranType "
                                  "AND +t.Cancel = 0")
                       .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("t")));
        refs.params << r.fyid;
        // The whole year prints every document of the year.
        if (r.period) {
            refs.sql += QStringLiteral(" AND +t.TranDate >= ? AND +t.TranDate <= ?");
            refs.params << r.from.toString(Qt::ISODate) << r.to.toString(Qt::ISODate);
        }
        refs.sql += QStringLiteral(" AND %1 ORDER BY t.DocNo DESC LIMIT 1) AS TranRefShort FROM TranType").arg(printedLine);
        refs.params += r.params;
        if (!r.accountWhere.isEmpty()) {
            refs.sql += QStringLiteral(" WHERE TranType.TranType IN (SELECT k.TranType FROM AccLevel3 a CROSS JOIN AccTotals k "
                                       "ON k.fyid = ? AND k.AccCode = a.AccCode WHERE k.Lines <> 0%1)")
                            .arg(r.accountWhere);
            refs.params << r.fyid;
            refs.params += r.params;
        }
        q.told.push_back({{QStringLiteral("TranRefShort")}, refs});
    }
    q.told.push_back({{QStringLiteral("Status")}, {QStringLiteral("SELECT 'Debit' AS Status UNION ALL SELECT 'Credit'"), {}}});
    {
        // Each account's debits and credits as its ledger sums them: the whole months from the
        // kept totals, a month the period cuts from its lines of the days printed (the whole
        // year: every month).
        const appdb::TotalsPart kept = r.period ? appdb::accountSumsBetween(r.fyid, r.from, r.to)
                                                : appdb::accountSumsBetween(r.fyid, {}, {});
        report::SourceQuery m;
        m.params = kept.params;
        m.sql = QStringLiteral("SELECT m.AccCode AS AccNo, SUM(m.Debit) AS Debit, SUM(m.Credit) AS Credit FROM (%1) AS m "
                               "WHERE 1 = 1")
                    .arg(kept.sql);
        if (!r.accountWhere.isEmpty()) {
            m.sql += QStringLiteral(" AND m.AccCode IN (SELECT a.AccCode FROM AccLevel3 a WHERE 1 = 1%1)").arg(r.accountWhere);
            m.params += r.params;
        }
        m.sql += QStringLiteral(" GROUP BY m.AccCode");
        q.told.push_back({{QStringLiteral("AccNo"), QStringLiteral("Debit"), QStringLiteral("Credit")}, m});
    }
    // The descriptions: each account's widest of a month, kept as its lines are written (the
    // lines themselves of a month the period cuts): a few thousand rows, not every line's.
    {
        const bool cut = r.period;
        const appdb::TotalsPart widest =
            appdb::widestDescriptions(r.fyid, cut ? r.from : QDate(), cut ? r.to : QDate(),
                                      QStringLiteral("SELECT a.AccCode FROM AccLevel3 a WHERE 1 = 1%1").arg(r.accountWhere),
                                      r.params);
        q.told.push_back({{QStringLiteral("Desc")}, {widest.sql, widest.params}});
    }
    return q;
}

} // namespace reports
