/*
 * Works out the stock ledger of one item. binOpening sums what went before the period, binQuery
 * composes the statement for the lines, and runBin calls on both and walks the lines once,
 * overwriting each Balance with a running quantity. Both statements pass their conditions through
 * shell::countedStockLines, so the opening and the lines rest on the same counting rule. Values
 * are bound by position: the year first, then the item, the dates and last the location, so a new
 * condition must add its parameter at the matching place.
 */
#include "reports/inventory/BinCardRules.h"

#include "platform/db/Value.h"
#include "shell/StockBalance.h"

namespace reports {

namespace {

// Dates are bound as yyyy-MM-dd text, whose alphabetical order is the calendar order: 2024-01-31
// sorts before 2024-02-01.
QVariant iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The location condition of both statements, with its value appended to `params`.
QString locationCondition(const BinRequest& r, db::Params& params)
{
    if (!r.location)
        return QStringLiteral("StockFlow.LocationID > 0");
    params << QVariant::fromValue<qlonglong>(r.locationId);
    return QStringLiteral("StockFlow.LocationID = ?");
}

} // namespace

std::optional<double> binOpening(db::Connection& conn, const BinRequest& r)
{
    db::Params params{r.fyid, r.itemCode, iso(r.from)};
    const QString where = QStringLiteral("StockFlow.ItemCode = ? AND Transactions.TranDate < ? AND ")
        + locationCondition(r, params);
    std::optional<double> result;
    // The grouping matters when nothing matches: a bare aggregate would still return one row,
    // while a grouped one returns none and `result` stays empty.
    conn.forEachRow(QStringLiteral("SELECT ") + QLatin1String(shell::StockBalanceSum) + QLatin1Char(' ')
                        + shell::countedStockLines(r.invMove, where) + QStringLiteral(" GROUP BY StockFlow.ItemCode"),
                    params, [&](const std::vector<QVariant>& row) {
                        result = db::value::toReal(row[0]);
                        return false;
                    });
    return result;
}

ReportQuery binQuery(const BinRequest& r)
{
    ReportQuery q;
    q.params = {r.fyid, r.itemCode};
    QString where = QStringLiteral("StockFlow.ItemCode = ?");
    if (r.period) {
        where += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
        // Both ends belong to the period; a line dated on `from` is listed here and left out of
        // the opening, which stops the day before.
        q.params << iso(r.from) << iso(r.to);
    }
    where += QStringLiteral(" AND ") + locationCondition(r, q.params);
    // The counted lines first, then their kind's captions and their location (a line whose
    // location is gone is not listed).
    q.sql = QStringLiteral("SELECT l.TranNo, l.TranType, l.TranDate, %1 AS TranRefLong, %2 AS TranRefShort, l.Text1, "
                           "l.StockIn, l.StockOut, l.Unit, l.Rate, l.GrossAmt, l.DiscRate, l.DiscAmt, l.ItemValue, "
                           "l.Balance, StockLocation.LocationName FROM (SELECT Transactions.TranNo, "
                           "Transactions.TranType, Transactions.TranDate, Transactions.DocNo, Transactions.Text1, "
                           "StockFlow.FlowId, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, StockFlow.Rate, "
                           "StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue, "
                           "%3 AS Balance, StockFlow.LocationID ")
                .arg(TranRefLong(QStringLiteral("TranType"), QStringLiteral("l")),
                     TranRefShort(QStringLiteral("TranType"), QStringLiteral("l")),
                     shell::storedRunningQuantity(r.invMove, QString::number(r.fyid)))
        + shell::countedStockLines(r.invMove, where)
        + QStringLiteral(") AS l INNER JOIN StockLocation ON l.LocationID = StockLocation.LocationID "
                         "INNER JOIN TranType ON TranType.TranType = l.TranType ORDER BY l.TranDate, l.FlowId");
    return q;
}

BinRun runBin(db::Connection& conn, db::Recordset& lines, const BinRequest& r)
{
    if (lines.isOpen())
        lines.close();
    BinRun run;
    if (r.period)
        run.opening = binOpening(conn, r);
    const ReportQuery q = binQuery(r);
    db::Recordset rs = db::Recordset::open(conn, q.sql, q.params);
    const int in = rs.columns().require(QStringLiteral("StockIn"));
    const int out = rs.columns().require(QStringLiteral("StockOut"));
    const int balance = rs.columns().require(QStringLiteral("Balance"));
    double running = run.opening.value_or(0.0);
    for (bool on = rs.first(); on; on = rs.next()) {
        const double qIn = db::value::isNull(rs.valueAt(in)) ? 0.0 : db::value::toReal(rs.valueAt(in));
        const double qOut = db::value::isNull(rs.valueAt(out)) ? 0.0 : db::value::toReal(rs.valueAt(out));
        // With an opening of 10, a line of 5 in gives 15 and a next one of 3 out gives 12; the
        // totals are then 5 and 3, and closing is 12.
        running = qIn + running - qOut;
        run.totalIn += qIn;
        run.totalOut += qOut;
        rs.setValue(balance, running);
        ++run.lines;
    }
    run.closing = running;
    rs.first();
    // Handed over last, so a failure on the way leaves the caller's recordset closed and not half
    // written.
    lines = std::move(rs);
    return run;
}

} // namespace reports
