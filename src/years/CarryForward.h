#pragma once
// Carrying another year's balances into the logged-in year's opening entry: the accounts'
// balances with the year's profit and its open invoices and bills, or the stock of every item
// at every location. Both replace what the year's opening entry holds of their kind, so that a
// year carried again after late entries stands once, as the old year now closes.

#include "db/DocumentKinds.h"
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace years {

inline constexpr qint64 ProfitAndLossAccount = 32001001;
inline constexpr qint64 ClosingInventoryAccount = 13001001;
inline constexpr qint64 OpeningInventoryAccount = 50001001;

// Whether the opening entry `openingTranNo` holds accounts balances (ledger lines, opening
// invoices or bills), or with `stock` item lines: what an import would replace.
bool holdsOpeningBalances(db::Connection& conn, qint64 openingTranNo, bool stock);

// The lines of the opening entry `openingTranNo` an import replaces, the ledger lines or with
// `stock` the item lines, and how many of them a user typed: every line but those an import
// wrote that still stand as it wrote them (CarriedLines: the account and amounts, or the item,
// location, value and every quantity, free goods included), saved again with the entry or not.
struct OpeningLines {
    int lines = 0;
    int typed = 0;
};
OpeningLines openingLines(db::Connection& conn, qint64 openingTranNo, bool stock);

// The lines of the opening entry `openingTranNo` a user typed (as openingLines counts them),
// each named: a ledger line, in the entry's order, by its account, balance and side ("Discount
// Earned 250.00 Cr"; a line without an amount, or whose sides cancel, "0.00 Dr"); with
// `stock`, an item line, by location and then in the entry's order, by its item, location and
// quantity as the opening stock window shows it: the cartons to four places with the unit, the
// pieces too where the cartons are not whole, and the free goods where it holds any ("Biscuits
// at Store Room 2.0000 Crtns", "Sugar sachet at Main Store 0.0040 Crtns (2.00 Pcs)", "Biscuits
// at Store Room 4.0000 Crtns and 1.0000 Crtns FOC").
QStringList typedLines(db::Connection& conn, qint64 openingTranNo, bool stock);

// Whether year `sourceFyid` ends with stock, of `invMove` kinds, of an item outside the category
// "Service" at some location (an item sold out there has none): whether carryStock() carries
// any line from it.
bool yearHasStock(db::Connection& conn, int sourceFyid, const appdb::CountedKinds& invMove);

// Adds the account 32001001 "Accumulated Profit & Loss" (main type 320, sub type 32001, a
// system account) when the chart lacks it. Returns true when it was added.
bool ensureProfitAndLossAccount(db::Connection& conn);

struct CarryCounts {
    int lines = 0;       // ledger or item lines appended
    int removed = 0;     // item lines the entry held before
    int receivables = 0; // open invoices carried (AgingDr)
    int payables = 0;    // open bills carried (AgingCr)
};

// In one transaction: posts the closing stock of year `sourceFyid` at its last day (at the
// weighted-average cost of that day, `invMove` kinds), then replaces the ledger lines of the
// opening entry `openingTranNo` of year `targetFyid` by one line per balance-sheet account of
// the source year (its balance on the debit when zero or more, else on the credit; 13001001
// goes onto 50001001 "Opening Inventory") and the line 32001001 with the source year's profit
// as a credit (empty without income-statement lines), each marked carried (CarriedLines), and
// its opening aging rows by one per
// open invoice and bill with its open balance: an invoice the entry holds already under the
// same number, date and party keeps its first row, and so its settlements, with the new
// amount; the entry's other rows go. Refused (vouchers::PostingRefused naming each, nothing
// written) where documents of the target year settle more of one than it now leaves open.
// Throws (rolling everything back) when a year or its closing entry is missing or a statement
// fails.
CarryCounts carryAccountBalances(db::Connection& conn, int sourceFyid, int targetFyid, qint64 openingTranNo,
                                 const appdb::CountedKinds& invMove);

// In one transaction: replaces the item lines of the opening entry `openingTranNo` (every
// location) by one item line per item (not of the category "Service") and location with
// counted stock lines in year `sourceFyid` that leave it stock there (a year without any,
// every item sold out, leaves the entry none; no line of 0 is carried): its
// net quantity in cartons at the item's cost at the source year's end (shell/StockCost.h),
// valued at the cent (shell::stockValue), the item's last location taking what is left of the
// item's value in the year's closing stock (shell::itemStockValues), so that the lines add up
// to the closing stock to the cent; Serial 0, in item-code order, each marked carried.
CarryCounts carryStock(db::Connection& conn, int sourceFyid, qint64 openingTranNo, const appdb::CountedKinds& invMove);

} // namespace years
