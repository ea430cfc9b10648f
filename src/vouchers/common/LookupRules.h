#pragma once
// What the pop-up lookups of the document forms do without widgets: the lists' queries (the
// typed text is matched literally, as a bound parameter), the account name lookup in the
// shared account list and the customer block it fills.

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Record;
class Recordset;
} // namespace db

namespace vouchers {

// A list's query and its parameters.
struct LookupQuery {
    QString sql;
    db::Params params;
};

// Accounts of the given main types (every account when `level1Ids` is empty) as AccCode,
// AccName and Account ("code  name"), by code. A non-empty `typed` keeps the rows whose
// Account contains it, without regard to case, every character taken literally.
LookupQuery accountLookupQuery(const QList<int>& level1Ids, const QString& typed = {});

// Active items with the columns of the shared item list (ItemCode, ItemNameFull, InvItem,
// SellingPrice, Unit, PackPcs, ItemCategory ...), by code. A non-empty `typed` keeps the
// items whose "code name (brand)" (single blanks, the brand always named) contains it,
// literally and without regard to case.
LookupQuery itemLookupQuery(const QString& typed = {});

// How a code box's text reads as an account code.
enum class CodeText {
    Empty,      // nothing typed (blanks only)
    NotNumeric, // letters or other text that is no number
    OddNumber,  // a number that is not a plain digit string (sign, point, exponent...):
                // never an account's code
    Code,       // digits only
};
CodeText classifyCode(const QString& text);

// The account details the lookups read from the shared account list. Empty columns read as
// empty text and 0.
struct AccountDetails {
    qint64 code = 0;
    QString name;
    QString address;
    QString phone;
    QString creditTerms; // the credit days, as the terms box shows them
    text::Money creditLimit;
    qint64 empId = 0;
};

// The outcome of looking a code box's text up in the shared account list.
struct AccountSearch {
    enum Outcome {
        NotNumeric, // empty or not a number: the box holds no code
        NotFound,   // a number that names no account (an odd number included)
        NoList,     // the shared list is closed or empty: nothing can be looked up
        Found,
    };
    Outcome outcome = NotNumeric;
    AccountDetails account; // when Found
};
// Searches every account of `accounts` (all main types, whatever a list offers) without
// moving it.
AccountSearch findAccount(const db::Recordset& accounts, const QString& codeText);

// Whether a code box that loses the focus keeps its text: an account found, or a number while
// the list cannot tell.
bool keepsCodeOnLeave(const AccountSearch& search);

// What the customer's code fills on the document: name, address, telephone, credit days, the
// credit limit kept for the credit check, the employee. `nameReadOnly` is set when the
// name box's state changes (only the walk-in party's name may be typed on the document);
// unset leaves it.
struct CustomerBlock {
    QString name;
    QString address;
    QString phone;
    QString terms;
    text::Money creditLimit;
    qint64 empId = 0;
    std::optional<bool> nameReadOnly;
};
// nullopt when nothing is to change (the shared list could not be searched).
std::optional<CustomerBlock> customerFill(const AccountSearch& search, qint64 walkInParty);

} // namespace vouchers
