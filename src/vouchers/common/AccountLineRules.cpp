/*
 * Decides what may be typed into an account line, what the line becomes, and what the lines add up
 * to, without touching a widget or moving the account list. An edit takes two steps: the guard
 * judges the line as it stands, then the update checks the typed text and returns a changed copy.
 * The update repeats neither the guard's test for an account nor its debit-or-credit test, so the
 * guard has to run first. Amounts stay as typed text in the line and are rounded only when read
 * for the totals.
 */
#include "vouchers/common/AccountLineRules.h"

#include "platform/text/AmountInput.h"
#include "vouchers/common/LookupRules.h"

namespace vouchers {

namespace {

using text::Money;

constexpr int MaxDescription = 250;
constexpr int MaxAmountText = 14;

const QString SelectAccount = QStringLiteral("Select Account");

bool isJournal(const AccountGridSpec& spec)
{
    return spec.variant == AccountGridSpec::Variant::Journal;
}

} // namespace

int accountLineColumnCount(const AccountGridSpec& spec)
{
    return isJournal(spec) ? 5 : 4;
}

QString accountLineCaption(const AccountGridSpec& spec, int column)
{
    switch (column) {
    case AccCodeCol: return QStringLiteral(" Account Code");
    case AccNameCol: return QStringLiteral(" Account Name");
    case AccDescCol: return QStringLiteral("Description");
    case AccAmountCol:
        return isJournal(spec) ? QString(13, QLatin1Char(' ')) + QStringLiteral("Debit")
                               : QString(12, QLatin1Char(' ')) + QStringLiteral("Amount");
    case AccCreditCol: return isJournal(spec) ? QString(13, QLatin1Char(' ')) + QStringLiteral("Credit") : QString();
    default: return {};
    }
}

bool isAmountColumn(const AccountGridSpec& spec, int column)
{
    return column == AccAmountCol || (isJournal(spec) && column == AccCreditCol);
}

// The cast picks the non-const overload; without it this function would call itself forever.
// Nothing is written, since that overload only selects a member.
const QString& accountCell(const AccountLine& line, const AccountGridSpec& spec, int column)
{
    return accountCell(const_cast<AccountLine&>(line), spec, column);
}

// The reference points into `line` and lasts no longer than it does. A column outside the enum
// falls through to the credit, so check the column before writing through the result.
QString& accountCell(AccountLine& line, const AccountGridSpec& spec, int column)
{
    switch (column) {
    case AccCodeCol: return line.code;
    case AccNameCol: return line.name;
    case AccDescCol: return line.desc;
    case AccAmountCol:
        if (isJournal(spec) || spec.pettyAmountIsDebit)
            return line.debit;
        return line.credit;
    default: return line.credit;
    }
}

EditGuard AccountLineEditGuard(const AccountLine& line, int column, const AccountGridSpec& spec)
{
    EditGuard g;
    // An empty text refuses silently: `allowed` turns false and no message is added.
    const auto refuse = [&](const QString& text) {
        g.allowed = false;
        if (!text.isEmpty())
            g.messages.push_back({SelectAccount, text});
        return g;
    };
    switch (column) {
    case AccCodeCol:
        return g;
    case AccNameCol:
        return refuse({});
    case AccDescCol:
        if (line.code.isEmpty())
            return refuse(QStringLiteral("Select account before entering description."));
        return g;
    case AccAmountCol:
    case AccCreditCol: {
        if (column == AccCreditCol && !isJournal(spec))
            return refuse({});
        if (line.code.isEmpty())
            return refuse(QStringLiteral("Select account before entering amount."));
        // In the journal a line carries a debit or a credit: the other cell must show nothing
        // first (a 0.00 shows something).
        if (isJournal(spec) && !(column == AccAmountCol ? line.credit : line.debit).isEmpty())
            return refuse({});
        return g;
    }
    default:
        return refuse({});
    }
}

std::optional<AccountLine> AccountLineCellUpdate(const AccountLine& line, int column, const QString& text,
                                                 const db::Recordset& accounts, const AccountGridSpec& spec,
                                                 QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<AccountLine> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    AccountLine next = line;
    switch (column) {
    case AccCodeCol: {
        // A failed search leaves the old code and name in place. Empty text is refused too, so a
        // code once stored can be replaced here but not cleared.
        const AccountSearch found = findAccount(accounts, text);
        if (found.outcome != AccountSearch::Found)
            return refuse(text.isEmpty() ? QStringLiteral("Account code cannot be empty.")
                                         : QStringLiteral("No account has the code \"%1\".").arg(text));
        // The code is written from the account found, not from the typed text, so code and name
        // always come from the same account.
        next.code = QString::number(found.account.code);
        next.name = found.account.name;
        return next;
    }
    case AccDescCol:
        if (text.size() > MaxDescription)
            return refuse(QStringLiteral("Description can be at most 250 characters long."));
        next.desc = text;
        return next;
    case AccAmountCol:
    case AccCreditCol: {
        // Stops the petty grid's column 4 here, because accountCell would otherwise hand back the
        // credit for it.
        if (!isAmountColumn(spec, column))
            return refuse(QStringLiteral("This column cannot be typed in."));
        // The journal lets an amount be removed; a petty line keeps one.
        if (text.isEmpty() && !isJournal(spec))
            return refuse(QStringLiteral("Amount cannot be empty."));
        // The length counts every character, sign and decimal point included: 14 pass, 15 are
        // refused.
        if (!text.isEmpty() && (text.size() > MaxAmountText || !text::numericAmount(text)))
            return refuse(QStringLiteral("Amount must be a number of at most 14 characters."));
        accountCell(next, spec, column) = text;
        return next;
    }
    default:
        return refuse(QStringLiteral("The account's name comes with its code."));
    }
}

// Rows count from 0: with rowsOpeningBelow at 6, rows 0 to 5 open below and row 6 opens above.
bool accountListOpensBelow(int rowOnDisplay, const AccountGridSpec& spec)
{
    return rowOnDisplay < spec.rowsOpeningBelow;
}

// For example, 2.345 gives 2.35 and -2.345 gives -2.35. Text that numericAmount cannot read gives
// nullopt as well.
std::optional<Money> storedAmount(const QString& cell)
{
    const auto amount = text::numericAmount(cell);
    if (!amount)
        return std::nullopt;
    return amount->rounded(2, text::Rounding::HalfAwayFromZero);
}

// Each cell is rounded before it is added: two debits of 0.005 total 0.02, not 0.01. Unreadable
// cells are skipped, and a line without a code is not filtered out.
AccountLineTotals accountLineTotals(const std::vector<AccountLine>& lines)
{
    AccountLineTotals t;
    for (const AccountLine& l : lines) {
        if (const auto d = storedAmount(l.debit))
            t.debit += *d;
        if (const auto c = storedAmount(l.credit))
            t.credit += *c;
    }
    return t;
}

} // namespace vouchers
