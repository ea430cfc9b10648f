#include "years/StockValuation.h"

#include "years/YearEntries.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"

namespace years {

namespace {

ClosingStockPosting post(db::Connection& conn, int fyid, const QDate& date, text::Money amount)
{
    db::Transaction tx(conn);
    const YearEntry entry = requireYearEntry(conn, YearEntryKind::Closing, fyid);
    conn.execute(QStringLiteral("UPDATE Transactions SET TranDate = ? WHERE TranNo = ?"), {date, entry.tranNo});
    conn.execute(QStringLiteral("UPDATE SubTransactions SET Debit = ? WHERE TranNo = ? AND AccCode = 13001001"),
                 {QVariant::fromValue(amount), entry.tranNo});
    conn.execute(QStringLiteral("UPDATE SubTransactions SET Credit = ? WHERE TranNo = ? AND AccCode = 50001006"),
                 {QVariant::fromValue(amount), entry.tranNo});
    tx.commit();
    return ClosingStockPosting{entry.tranNo, date, amount};
}

} // namespace

text::Money stockValuation(db::Connection& conn, const ValuationRequest& request)
{
    const bool before = request.bound == DateBound::Before;
    const QString dateTest = before ? QStringLiteral("Transactions.TranDate < ?") : QStringLiteral("Transactions.TranDate <= ?");
    const appdb::TotalsPart cost = shell::itemCostQuery({request.fyid, request.date, before, request.invMove});
    // Net quantity per item first, then one product per item at the cost of the same date: the
    // catalogue is read once per item, and the sum is rounded once.
    const QVariant total = conn.scalar(
        QStringLiteral("SELECT SUM(q.Bal * k.Cost) FROM (%1) AS q "
                       "INNER JOIN (%2) AS k ON k.ItemCode = q.ItemCode "
                       "INNER JOIN StockLevel3 ON StockLevel3.ItemCode = q.ItemCode "
                       "WHERE StockLevel3.CatID <> 'Service'")
            .arg(shell::stockBalanceQuery(request.invMove, dateTest), cost.sql),
        db::Params{request.fyid, request.date} + cost.params);
    if (db::value::isNull(total))
        return {};
    return text::Money::fromDouble(db::value::toReal(total), text::Rounding::HalfAwayFromZero);
}

ClosingStockPosting postClosingStock(db::Connection& conn, int fyid, const QDate& date, const appdb::CountedKinds& invMove)
{
    requireYearEntry(conn, YearEntryKind::Closing, fyid);
    const text::Money value = stockValuation(conn, {fyid, date, DateBound::UpTo, invMove});
    return post(conn, fyid, date, value);
}

ClosingStockPosting postClosingStockChange(db::Connection& conn, int fyid, const QDate& from, const QDate& to,
                                           const appdb::CountedKinds& invMove)
{
    requireYearEntry(conn, YearEntryKind::Closing, fyid);
    const text::Money opening =
        stockValuation(conn, {fyid, from, DateBound::Before, invMove});
    const text::Money closing = stockValuation(conn, {fyid, to, DateBound::UpTo, invMove});
    return post(conn, fyid, to, closing - opening);
}

} // namespace years
