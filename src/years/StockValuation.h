#pragma once
// The value of the stock on hand, and its posting onto a year's closing entry: the figure
// every balance (trial balance, balance sheet, income statement, the carry-forward of a year's
// balances) reads as the closing stock.

#include "db/DocumentKinds.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace years {

// Which stock lines count against the date: up to and including it, or strictly before it.
enum class DateBound { UpTo, Before };

struct ValuationRequest {
    int fyid = 0;
    QDate date;
    DateBound bound = DateBound::UpTo;
    // The login state's stock-movement filter (LoginState::InvMove).
    appdb::CountedKinds invMove;
};

// The closing stock (shell::closingStockValue): each item (not of the category "Service"; codes
// that are no item drop out) that holds stock, counted as the inventory balances count it (year
// `fyid`, `invMove` kinds, dated within the bound), valued at the cent at its weighted-average
// cost as of the same bound (shell/StockCost.h), and the values summed. An item with more out
// than in lowers the total; no stock gives 0.
text::Money stockValuation(db::Connection& conn, const ValuationRequest& request);

struct ClosingStockPosting {
    qint64 tranNo = 0;    // the closing entry
    QDate date;           // its new TranDate
    text::Money amount;   // written on both lines, whatever its sign
};

// Values the stock of year `fyid` up to `date` and writes it on the year's
// closing entry: TranDate = `date`, Debit of its 13001001 line(s) and Credit of its 50001006
// line(s) = the value. One transaction (a savepoint inside the caller's). Throws
// MissingYearEntry (MissingClosingEntryMessage) when the year has no closing entry, changing
// nothing.
ClosingStockPosting postClosingStock(db::Connection& conn, int fyid, const QDate& date, const appdb::CountedKinds& invMove);

// The period variant: the entry dated `to` carries the change of stock over the period, the
// closing value up to `to` less the opening value of the lines dated before `from`, each at
// the cost of its own date.
ClosingStockPosting postClosingStockChange(db::Connection& conn, int fyid, const QDate& from, const QDate& to,
                                           const appdb::CountedKinds& invMove);

} // namespace years
