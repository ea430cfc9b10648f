#pragma once
// What the document forms show beside the entry, without widgets: an account's balance of the
// year, an item's stock balance and its last sales, the date of a customer's order, and the
// credit-limit question before a save.

#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// An account's balance of one year: debits less credits over its ledger lines in the year's
// documents that are not cancelled.
struct AccountBalance {
    text::Money value; // signed, debits less credits
    QString text;      // as the balance box shows it
};
// nullopt when `codeText` is no account code (empty, letters, not a plain digit string): the
// box shows "0.00" and the kept value stays. An account without lines in the year shows
// "0.00" and the value 0; otherwise the absolute balance with two decimals and no thousands
// separator, then " Dr" when the debits exceed the credits, else " Cr" (a balance of exactly
// zero reads "0.00 Cr").
std::optional<AccountBalance> accountBalance(db::Connection& conn, const QString& codeText, int fyId);
// The box's text when there is no code.
inline const QString NoBalanceText = QStringLiteral("0.00");

// The stock panel's balance line: the item's balance of the year (every location, the
// document kinds of `invMove`) as a plain number, a blank and the unit; "0 " and the unit for
// an item without counted lines.
QString stockBalanceText(db::Connection& conn, const QString& itemCode, const QString& unit, int fyId,
                         const QString& invMove);

// Which documents an item's history lists.
struct HistoryKind {
    int tranType = 32;                        // sale invoices
    int rows = 4;                             // how many lines
    QString partyColumn = QStringLiteral("partycode2"); // the column naming the document's party
    QString quantityColumn = QStringLiteral("StockOut"); // the line's quantity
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
// document both count). `partyCode` limits them to that party's documents.
std::vector<HistoryLine> itemHistory(db::Connection& conn, const QString& itemCode, std::optional<qint64> partyCode,
                                     int fyId, const HistoryKind& kind = {});
// Whose history the panel shows: the party's name, or "All Parties" without a party.
QString historyPartyText(bool hasParty, const QString& partyName);

// The date of the customer's order `orderNo`: the first non-cancelled sale order (kind 93) of
// the year whose order reference is the typed number, regardless of case, as "dd-MM-yyyy";
// nullopt when there is none (or nothing was typed).
std::optional<QString> saleOrderDate(db::Connection& conn, const QString& orderNo, int fyId);

// The question asked before a save that would take a customer's balance above the credit
// limit, and its title.
inline const QString CreditLimitQuestion =
    QStringLiteral("This will increase the balance of party from assigned credit limit. Do you want to continue?");
inline const QString CreditLimitTitle = QStringLiteral("Credit Limit Increase");

// What the credit check reads. `saved` describes the document as stored when an edit is
// saved; its balance counts in the customer's balance only while it belongs to the same
// customer and is not cancelled.
struct CreditCheck {
    text::Money documentBalance; // what this document leaves unpaid, as shown
    text::Money creditLimit;     // 0 or less: no limit
    text::Money partyBalance;    // the customer's balance of the year, debits less credits
    qint64 partyCode = 0;
    struct Saved {
        qint64 partyCode = 0;
        bool cancelled = false;
        text::Money balance;
    };
    std::optional<Saved> saved; // set while editing
};
// Whether the question is to be asked: the document leaves a balance, the customer has a
// limit, and the projected balance is above it.
bool exceedsCreditLimit(const CreditCheck& check);

} // namespace vouchers
