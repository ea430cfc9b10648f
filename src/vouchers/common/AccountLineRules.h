#pragma once
// The account-line grid's rules without widgets: one ledger line per row (account code, the
// account's name, a description and an amount), in two variants. The journal grid has a
// debit and a credit column, exclusive within a line; the petty grid has one amount column,
// bound to the credit side (receipts) or the debit side (payments). A form gives its variant,
// its row count and where its account list opens; every other rule is the same for all.

#include "platform/text/Money.h"
#include "vouchers/common/LineArithmetic.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Recordset;
}

namespace vouchers {

enum AccountLineColumn {
    AccCodeCol = 0,
    AccNameCol = 1,
    AccDescCol = 2,
    AccAmountCol = 3, // journal: debit; petty: the one amount column
    AccCreditCol = 4, // journal only
};

// The parameters a form gives its account-line grid.
struct AccountGridSpec {
    enum class Variant { Journal, Petty };
    Variant variant = Variant::Journal;
    // Petty only: the amount column is the line's debit (true) or its credit (false).
    bool pettyAmountIsDebit = false;
    // The grid is padded with blank rows to this many.
    int blankRows = 200;
    // The account list opens below the code cell in this many rows from the top of the
    // grid's display, and above it in every lower row.
    int rowsOpeningBelow = 6;
};

// One row. Cells hold their text as typed; an amount shows as "0.00;(0.00)".
struct AccountLine {
    qint64 serial = 0; // the saved ledger line the row stands for; 0 for a new one
    QString code;
    QString name;
    QString desc;
    QString debit;
    QString credit;

    bool isBlank() const { return code.isEmpty(); }
};

inline constexpr char16_t AccountAmountFormat[] = u"0.00;(0.00)";

int accountLineColumnCount(const AccountGridSpec& spec);
// The column caption as the grid shows it, leading blanks included.
QString accountLineCaption(const AccountGridSpec& spec, int column);
// The cell's text (column as in AccountLineColumn; the petty amount column reads its side).
const QString& accountCell(const AccountLine& line, const AccountGridSpec& spec, int column);
QString& accountCell(AccountLine& line, const AccountGridSpec& spec, int column);
bool isAmountColumn(const AccountGridSpec& spec, int column);

// Before a cell is edited: whether it may be, and the message shown when a missing account
// refuses it. Other refusals are silent.
EditGuard AccountLineEditGuard(const AccountLine& line, int column, const AccountGridSpec& spec);

// The line after `text` is stored into `column`; nullopt when refused (the cell keeps its
// value), with the reason in `why` when given. A code is looked up in the shared account
// list `accounts`, which is read but not moved; a code found writes the code and the
// account's name.
std::optional<AccountLine> AccountLineCellUpdate(const AccountLine& line, int column, const QString& text,
                                                 const db::Recordset& accounts, const AccountGridSpec& spec,
                                                 QString* why = nullptr);

// Where the account list opens for the code cell of the row at `rowOnDisplay` (0 for the top
// row shown): below the row (true) or ending just above it.
bool accountListOpensBelow(int rowOnDisplay, const AccountGridSpec& spec);

// An amount cell as stored: rounded to the cent, halves away from zero; nullopt when the
// cell is empty.
std::optional<text::Money> storedAmount(const QString& cell);

// The sums of the cent-rounded debits and credits of the lines (blank rows hold none).
struct AccountLineTotals {
    text::Money debit;
    text::Money credit;
};
AccountLineTotals accountLineTotals(const std::vector<AccountLine>& lines);

} // namespace vouchers
