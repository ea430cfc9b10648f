/*
 * Values the stock through shell::closingStockValue and writes the figure on the year's closing
 * entry. Both posting functions look for the entry first, so a year without one throws before any
 * valuing is done. They then hand the amount to post, which writes date, debit and credit in one
 * transaction.
 */
#include "years/StockValuation.h"

#include "years/YearEntries.h"

#include "platform/db/Connection.h"
#include "shell/StockCost.h"

namespace years {

namespace {

ClosingStockPosting post(db::Connection& conn, int fyid, const QDate& date, text::Money amount)
{
    db::Transaction tx(conn);
    const YearEntry entry = requireYearEntry(conn, YearEntryKind::Closing, fyid);
    // Only what differs is written: a report run again on an unchanged book writes nothing (no
    // kept total, stored balance or stale mark moves).
    const QVariant value = QVariant::fromValue(amount);
    // IS NOT also compares NULL, so an entry still without a date gets one, where <> would pass it
    // over.
    conn.execute(QStringLiteral("UPDATE Transactions SET TranDate = ?1 WHERE TranNo = ?2 AND TranDate IS NOT ?1"),
                 {date, entry.tranNo});
    conn.execute(QStringLiteral("UPDATE SubTransactions SET Debit = ?1 WHERE TranNo = ?2 AND AccCode = 13001001 "
                                "AND Debit IS NOT ?1"),
                 {value, entry.tranNo});
    conn.execute(QStringLiteral("UPDATE SubTransactions SET Credit = ?1 WHERE TranNo = ?2 AND AccCode = 50001006 "
                                "AND Credit IS NOT ?1"),
                 {value, entry.tranNo});
    tx.commit();
    return ClosingStockPosting{entry.tranNo, date, amount};
}

} // namespace

text::Money stockValuation(db::Connection& conn, const ValuationRequest& request)
{
    return shell::closingStockValue(
        conn, {request.fyid, request.date, request.bound == DateBound::Before, request.invMove});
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
    // Before leaves out the movements of the day `from` itself, so they count into the change.
    const text::Money opening =
        stockValuation(conn, {fyid, from, DateBound::Before, invMove});
    const text::Money closing = stockValuation(conn, {fyid, to, DateBound::UpTo, invMove});
    // Opening 500 and closing 300 post -200 on both lines; the sides are not swapped for a fall.
    return post(conn, fyid, to, closing - opening);
}

} // namespace years
