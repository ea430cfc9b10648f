#include "years/StockValuation.h"

#include "years/YearEntries.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"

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
    const QString cost = request.cost == CostColumn::ValuationCost1 ? QStringLiteral("StockLevel3.valuationcost1")
                                                                    : QStringLiteral("StockLevel3.ValuationCost2");
    const QString dateTest = request.bound == DateBound::UpTo ? QStringLiteral("Transactions.TranDate <= ?")
                                                              : QStringLiteral("Transactions.TranDate < ?");
    // Net quantity per item first, then one product per item: the catalogue is read once per
    // item, and the sum is rounded once.
    const QVariant total = conn.scalar(
        QStringLiteral("SELECT SUM(q.Bal * %1) FROM (%2) AS q "
                       "INNER JOIN StockLevel3 ON StockLevel3.ItemCode = q.ItemCode "
                       "WHERE StockLevel3.CatID <> 'Service'")
            .arg(cost, shell::stockBalanceQuery(request.invMove, dateTest)),
        {request.fyid, request.date});
    if (db::value::isNull(total))
        return {};
    return text::Money::fromDouble(db::value::toReal(total), text::Rounding::HalfAwayFromZero);
}

ClosingStockPosting postClosingStock(db::Connection& conn, int fyid, const QDate& date, const appdb::CountedKinds& invMove)
{
    requireYearEntry(conn, YearEntryKind::Closing, fyid);
    const text::Money value = stockValuation(conn, {fyid, date, DateBound::UpTo, CostColumn::ValuationCost2, invMove});
    return post(conn, fyid, date, value);
}

ClosingStockPosting postClosingStockChange(db::Connection& conn, int fyid, const QDate& from, const QDate& to,
                                           const appdb::CountedKinds& invMove)
{
    requireYearEntry(conn, YearEntryKind::Closing, fyid);
    const text::Money opening =
        stockValuation(conn, {fyid, from, DateBound::Before, CostColumn::ValuationCost1, invMove});
    const text::Money closing = stockValuation(conn, {fyid, to, DateBound::UpTo, CostColumn::ValuationCost2, invMove});
    return post(conn, fyid, to, closing - opening);
}

} // namespace years
