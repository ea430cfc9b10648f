/*
 * Builds the SQL of the account and item pick-lists, reads a code box's text as an account code,
 * and turns the account found into the customer fields of a document. findAccount first sorts the
 * text with classifyCode and then searches the shared list. Its AccountSearch is what
 * keepsCodeOnLeave and customerFill decide from, so neither looks at the text or the list again.
 * No state is kept between calls.
 */
#include "vouchers/common/LookupRules.h"

#include "inventory/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "shell/ShellRules.h"

#include <QStringList>

namespace vouchers {

namespace {

const QString AccountText = QStringLiteral("IFNULL(AccCode,'') || '  ' || IFNULL(AccName,'')");

} // namespace

LookupQuery accountLookupQuery(const QList<int>& level1Ids, const QString& typed)
{
    LookupQuery q;
    QStringList conditions;
    if (!level1Ids.isEmpty()) {
        QStringList marks;
        // Ids 1 and 3 give "Level1ID IN (?,?)" with 1 and 3 bound in that order.
        for (int id : level1Ids) {
            marks << QStringLiteral("?");
            q.params << id;
        }
        conditions << QStringLiteral("Level1ID IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!typed.isEmpty()) {
        conditions << AccountText + QStringLiteral(" LIKE ? ESCAPE '\\'");
        // The pattern is bound after the ids because its mark stands after theirs in the
        // statement.
        q.params << inventory::containsPattern(typed);
    }
    q.sql = QStringLiteral("SELECT AccCode, AccName, ") + AccountText + QStringLiteral(" AS Account FROM AccLevel3");
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.sql += QStringLiteral(" ORDER BY AccCode");
    return q;
}

LookupQuery itemLookupQuery(const QString& typed)
{
    if (typed.isEmpty())
        return {shell::itemListQuery(), {}};
    // The match text names the brand always, 'None' included, with single blanks.
    return {shell::itemListQuery(QStringLiteral(
                "IFNULL(StockLevel3.ItemCode,'') || ' ' || IFNULL(StockLevel3.ItemName,'') || ' (' || "
                "IFNULL(Brands.BrandName,'') || ')' LIKE ? ESCAPE '\\'")),
            {inventory::containsPattern(typed)}};
}

CodeText classifyCode(const QString& text)
{
    if (text.trimmed().isEmpty())
        return CodeText::Empty;
    bool digitsOnly = true;
    // The text is not trimmed here, so " 12" is not digits only and ends as OddNumber below.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            digitsOnly = false;
            break;
        }
    }
    if (digitsOnly) {
        bool ok = false;
        // A digit string too long for 64 bits fails here and counts as OddNumber, so text classed
        // as Code can be converted later without another check.
        text.toLongLong(&ok);
        return ok ? CodeText::Code : CodeText::OddNumber;
    }
    bool ok = false;
    QString(text.trimmed()).remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? CodeText::OddNumber : CodeText::NotNumeric;
}

AccountSearch findAccount(const db::Recordset& accounts, const QString& codeText)
{
    AccountSearch result;
    const CodeText kind = classifyCode(codeText);
    if (kind == CodeText::Empty || kind == CodeText::NotNumeric) {
        result.outcome = AccountSearch::NotNumeric;
        return result;
    }
    // Tested before the odd number: with a closed list "1.5" gives NoList, which keeps the text in
    // the box, while with a filled list it gives NotFound.
    if (!accounts.isOpen() || accounts.count() < 1) {
        result.outcome = AccountSearch::NoList;
        return result;
    }
    if (kind == CodeText::OddNumber) {
        result.outcome = AccountSearch::NotFound;
        return result;
    }
    // A second cursor, so the shared list's own position is left alone.
    db::Recordset cursor = accounts.clone();
    if (!cursor.find("AccCode", codeText.toLongLong(), db::Recordset::FindFrom::First)) {
        result.outcome = AccountSearch::NotFound;
        return result;
    }
    result.outcome = AccountSearch::Found;
    AccountDetails& a = result.account;
    a.code = cursor.integer("AccCode");
    a.name = cursor.text("AccName");
    a.address = cursor.text("Address");
    a.phone = cursor.text("Phone");
    a.creditTerms = cursor.text("CreditTerms");
    a.creditLimit = cursor.money("CreditLimit");
    a.empId = cursor.integer("EmpID");
    return result;
}

bool keepsCodeOnLeave(const AccountSearch& search)
{
    return search.outcome == AccountSearch::Found || search.outcome == AccountSearch::NoList;
}

std::optional<CustomerBlock> customerFill(const AccountSearch& search, qint64 walkInParty)
{
    CustomerBlock block;
    switch (search.outcome) {
    case AccountSearch::NoList:
        return std::nullopt;
    case AccountSearch::NotNumeric:
        block.nameReadOnly = true;
        return block;
    case AccountSearch::NotFound:
        // The blank block clears the customer's fields but leaves nameReadOnly unset, so the name
        // box stays as it was.
        return block;
    case AccountSearch::Found:
        break;
    }
    const AccountDetails& a = search.account;
    block.name = a.name;
    block.address = a.address;
    block.phone = a.phone;
    block.terms = a.creditTerms;
    block.creditLimit = a.creditLimit;
    block.empId = a.empId;
    // With walk-in party 500, account 500 leaves the name open for typing and account 501 locks
    // it.
    block.nameReadOnly = a.code != walkInParty;
    return block;
}

} // namespace vouchers
