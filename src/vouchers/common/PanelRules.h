#pragma once
// What the document forms show beside the entry, without widgets: an account's balance of the
// year, an item's stock balance and its last sales, and the date of a customer's order.

#include "db/DocumentKinds.h"
#include "platform/text/Money.h"
#include "vouchers/common/LookupRules.h"
#include "db/NamingRules.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// An account's balance of one year: debits less credits over its ledger lines in the year's
// documents that are not cancelled; nullopt when it has no such line.
std::optional<text::Money> accountYearBalance(db::Connection& conn, qint64 accCode, int fyId);
// The balance as the balance box shows it: the absolute amount with two decimals and no
// thousands separator, then " Dr" when the debits exceed the credits, else " Cr" (a balance of
// exactly zero reads "0.00 Cr"); "0.00" alone for an account without lines.
QString balanceText(const std::optional<text::Money>& balance);

struct AccountBalance {
    text::Money value; // signed, debits less credits
    QString text;      // as the balance box shows it
};
// The balance of the account a code box names, as shown and as kept (0 without lines).
// nullopt when `codeText` is no account code (empty, letters, not a plain digit string): the
// box shows "0.00" and the kept value stays.
std::optional<AccountBalance> shownAccountBalance(db::Connection& conn, const QString& codeText, int fyId);
// The box's text when there is no code.
inline const QString NoBalanceText = QStringLiteral("0.00");

// The stock panel's balance line: the item's balance of the year (every location, the
// document kinds of `invMove`) at the quantity format "0.00;(0.00)", a blank and the unit;
// "0 " and the unit for an item without stock.
QString stockBalanceText(db::Connection& conn, const QString& itemCode, const QString& unit, int fyId,
                         const appdb::CountedKinds& invMove);

// Which documents an item's history lists.
struct HistoryKind {
    int tranType = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Invoice);
    int rows = 4;                             // how many lines
    QString quantityColumn = QStringLiteral("StockOut"); // the line's quantity
    bool newestDocumentFirst = false; // within a date: the later TranNo first, not the lower DocNo
};
// One line of an item's history.
struct HistoryLine {
    qint64 tranNo = 0;
    qint64 docNo = 0;
    QDate tranDate;
    QString party; // the name on the document (text1)
    double quantity = 0;
    QString unit;
    text::Money rate;
    text::Money grossAmt;
};
// The newest lines of the item on documents of the kind in the year that are not cancelled,
// newest date first and, within a date, the lower document number first (two lines of one
// document both count). `partyCode` limits them to that party's documents (partycode2).
std::vector<HistoryLine> itemHistory(db::Connection& conn, const QString& itemCode, std::optional<qint64> partyCode,
                                     int fyId, const HistoryKind& kind = {});
// The statement itemHistory runs, with its values: it reads the item's lines of the kind and
// year (with a party, the party's) newest first by an index and stops at the last line it
// lists, sorting no more than one date's lines: the rows read are those it lists, and the
// lines of cancelled documents among them, whatever else the item or the party holds.
LookupQuery itemHistoryQuery(const QString& itemCode, std::optional<qint64> partyCode, int fyId,
                             const HistoryKind& kind = {});
// Whose history the panel shows: the party's name, or "All Parties" without a party.
QString historyPartyText(bool hasParty, const QString& partyName);

// What an order-number look-up found for a document's party.
struct OrderFound {
    // The date of the party's own order of that number, as "dd-MM-yyyy"; nullopt: it has none.
    std::optional<QString> date;
    // It has none, but another party holds a live order of that number this year.
    bool othersOnly = false;
    // It names none of that number because it was made from another order by conversion (which
    // it names whatever its box reads): that order's number as the box would name it, and its
    // date as "dd-MM-yyyy"; nullopt otherwise.
    std::optional<QString> madeFrom;
    QString madeFromDate;
    // The key of the order whose date it found (date set); 0 otherwise.
    qint64 tranNo = 0;
};
// The live order of the year that a document's reference field names (`ref`: a bill's Purchase
// Order No., an invoice's or challan's P.O. No.) as `typed`, by the rule of namedDocumentsSql:
// the document `holder` (its key; 0 while not saved), of party `party` as its window now shows,
// names the order it was made from whatever the party, else its party's own order of that
// number, unless a delete recorded its reference as naming a deleted order of that serial.
// Another party's order of that number is never the document's: it is only said (othersOnly,
// where the party holds none). A party of 0 (none chosen) holds none. A document made from
// another order names that one, not the number typed (madeFrom).
OrderFound namedOrder(db::Connection& conn, const TypedReference& ref, const QString& typed, qint64 holder, int fyId,
                      qint64 party);

// The customer's order `orderNo`: the sale order (kind 93) of the year whose order reference is
// the typed number, regardless of case, that the invoice or challan `holder` of customer
// `party` names (namedOrder); nothing when nothing was typed.
OrderFound saleOrderDate(db::Connection& conn, const QString& orderNo, int fyId, qint64 party, qint64 holder = 0);

// An order as a window holding its key sees it: its number as the reference names it (a
// purchase order's serial, a sale order's customer order reference), its date "dd-MM-yyyy", and
// whether it is cancelled.
struct HeldOrder {
    qint64 tranNo = 0;
    QString number;
    QString date;
    bool cancelled = false;
};
// The order `tranNo` named by `ref` as the book holds it now; nullopt once deleted.
std::optional<HeldOrder> heldOrder(db::Connection& conn, const TypedReference& ref, qint64 tranNo);
// The order the saved document `holder` names by `ref` as the book holds it (its key first:
// namedDocumentsSql); nullopt when it names none.
std::optional<HeldOrder> orderNamedBy(db::Connection& conn, const TypedReference& ref, qint64 holder);

} // namespace vouchers
