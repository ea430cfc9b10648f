/*
 * Proposes codes for the chart of accounts, moves its rows between the database and plain structs,
 * and decides whether a form may save or delete. A proposed child code carries its parent's code
 * in front: main type 120 gives sub type 12001, which gives account 12001001. The code functions
 * only read and suggest; the caller passes the result to a check function, which answers with
 * nullopt to go on or a Refusal holding message, title and focus. The save and delete functions do
 * not repeat those checks, so callers must run them first. No row data is kept between calls.
 */
#include "accounts/AccountRules.h"

#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace accounts {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The natures searched together when a new main type is given a code; empty for a nature
// outside the groups (every main type is searched then).
std::vector<qint64> natureGroup(qint64 natureId)
{
    // Natures that share a group must give the same result when divided by ten, because
    // nextMainTypeCode takes the group's hundred from whichever nature was asked for: 61, 62 and
    // 65 all lead to 600 to 699. Nature 60 leads to that hundred too but is searched on its own.
    switch (natureId) {
    case 10:
    case 11:
        return {10, 11};
    case 20:
    case 21:
        return {20, 21};
    case 30:
    case 40:
    case 50:
    case 60:
        return {natureId};
    case 61:
    case 62:
    case 65:
        return {61, 62, 65};
    default:
        return {};
    }
}

// Shared by the account SELECTs and the INSERT. The INSERT binds by position, so this order must
// match the values built in saveAccount; the readers look columns up by name. Default is quoted
// because it is an SQL keyword. Version is left out here and added by the SELECTs alone, which
// keeps it out of the INSERT.
const QString AccountColumns = QStringLiteral(
    "AccCode, AccName, Level1ID, Level2ID, Contact, Address, Branch, AccountTitle, AccountNo, "
    "Phone, Mobile, Fax, EMail, Website, SalesTaxRegnNo, NTN, CreditLimit, CreditTerms, Remarks, "
    "\"Default\", EmpID, SectorID, Region1ID, Region2ID");

// Builds an account from one result row by column name, so the order of the SELECT does not
// matter, but each name used here must be in it, Version included.
AccountRow accountFrom(const db::Columns& columns, const std::vector<QVariant>& v)
{
    namespace val = db::value;
    // The explicit return type makes the lambda hand back a reference into the row; without it
    // each cell would be copied as a QVariant.
    auto at = [&](const char* name) -> const QVariant& {
        return v.at(std::size_t(columns.require(QLatin1String(name))));
    };
    AccountRow r;
    r.AccCode = val::toInteger(at("AccCode"));
    r.AccName = val::toText(at("AccName"));
    r.Level1ID = val::toInteger(at("Level1ID"));
    r.Level2ID = val::toInteger(at("Level2ID"));
    r.Contact = val::toText(at("Contact"));
    r.Address = val::toText(at("Address"));
    r.Branch = val::toText(at("Branch"));
    r.AccountTitle = val::toText(at("AccountTitle"));
    r.AccountNo = val::toText(at("AccountNo"));
    r.Phone = val::toText(at("Phone"));
    r.Mobile = val::toText(at("Mobile"));
    r.Fax = val::toText(at("Fax"));
    r.EMail = val::toText(at("EMail"));
    r.Website = val::toText(at("Website"));
    r.SalesTaxRegnNo = val::toText(at("SalesTaxRegnNo"));
    r.NTN = val::toText(at("NTN"));
    r.CreditLimit = val::toMoney(at("CreditLimit"));
    r.CreditTerms = val::toInteger(at("CreditTerms"));
    r.Remarks = val::toText(at("Remarks"));
    r.Default = val::toBoolean(at("Default"));
    r.EmpID = val::toInteger(at("EmpID"));
    r.SectorID = val::toInteger(at("SectorID"));
    r.Region1ID = val::toInteger(at("Region1ID"));
    r.Region2ID = val::toInteger(at("Region2ID"));
    r.Version = val::toInteger(at("Version"));
    return r;
}

// Reads by position: the query must select the id first and the text second. The order of the
// result is the order of the query's rows.
std::vector<ListEntry> readEntries(db::Connection& conn, const QString& sql, const db::Params& params = {})
{
    std::vector<ListEntry> out;
    const db::ResultSet rs = conn.select(sql, params);
    for (const auto& row : rs.rows)
        out.push_back({db::value::toInteger(row.at(0)), db::value::toText(row.at(1))});
    return out;
}

// The next code under a parent: the parent's code followed by 1 (padded to `digits`), else
// the highest plus one; none once the highest ends in the level's last number.
std::optional<qint64> nextChildCode(db::Connection& conn, const QString& maxSql, qint64 parent, qint64 scale)
{
    // MAX over no rows yields NULL, which here means that the parent has no children yet. Parent
    // 120 with scale 100 then gives 120 * 100 + 1 = 12001.
    const QVariant highest = conn.scalar(maxSql, {parent});
    if (highest.isNull())
        return parent * scale + 1;
    const qint64 code = db::value::toInteger(highest);
    // Adding one to a code that ends in all nines would carry into the parent's digits: 12099 + 1
    // is 12100, which reads as a child of 121. Numbering goes on from the highest code, so gaps
    // below it are not filled, while a deleted highest code is proposed again.
    if (code % scale == scale - 1)
        return std::nullopt;
    return code + 1;
}

// The messages that differ from form to form. The tables in textsOf fill these fields by position
// and they all have the same type, so a field moved or inserted here without the same change in
// each table would still compile and show the wrong message.
struct FormTexts {
    const char* subAddFirst;
    const char* subMaximum;
    const char* subHasAccounts;
    const char* accAddFirst;
    const char* accMaximum;
    const char* accNameEmpty;
    const char* accNoneText;
    const char* accNoneTitle;
    const char* accNoun;
};

// Returns a reference to one of four function-local static tables, so callers may hold it for as
// long as they like without copying.
const FormTexts& textsOf(ChartForm form)
{
    static const FormTexts general{
        "Click on Add Button before adding record.",
        "You have added maximum number of sub account types in the selected main account type.",
        "There have been accounts present in this sub account type. Delete them before deleting it.",
        "Click on Add Button before adding record.",
        "You have added maximum number of accounts in the selected sub account type.",
        "Enter account name to save.",
        "There is no account to be deleted.",
        "No Account Found",
        "account"};
    static const FormTexts customers{
        "Click on Add Button before adding sub account types.",
        "You have added maximum number of sub account types in customers.",
        "There have been customers present in this sub account type. Delete them before deleting it.",
        "Click on Add Button before adding customer.",
        "You have added maximum number of customers in the selected sub account type.",
        "Enter customer name to save.",
        "There is no customer to be deleted.",
        "No Customer Found",
        "customer"};
    static const FormTexts suppliers{
        "Click on Add Button before adding sub account types.",
        "You have added maximum number of sub account types in suppliers.",
        "There have been suppliers present in this sub account type. Delete them before deleting it.",
        "Click on Add Button before adding supplier.",
        "You have added maximum number of suppliers in the selected sub account type.",
        "Enter supplier name to save.",
        "There is no supplier to be deleted.",
        "No Supplier Found",
        "supplier"};
    static const FormTexts banks{
        "Click on Add Button before adding sub account types.",
        "You have added maximum number of sub account types in banks.",
        "There have been banks present in this sub account type. Delete them before deleting it.",
        "Click on Add Button before adding bank.",
        "You have added maximum number of banks in the selected sub account type.",
        "Enter bank name to save.",
        "There is no bank to be deleted.",
        "No Bank Found",
        "bank"};
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // here when a form is added. Accounts leaves the switch and gets the general texts.
    switch (form) {
    case ChartForm::Customers:
        return customers;
    case ChartForm::Suppliers:
        return suppliers;
    case ChartForm::Banks:
        return banks;
    case ChartForm::Accounts:
        break;
    }
    return general;
}

// Builds a refusal with the title common to the save checks; callers choose only the text and
// where the focus goes.
Refusal cannotSave(const char* text, Focus focus)
{
    return {s(text), CannotSaveTitle, focus};
}

} // namespace

// The set includes the main types for banks, customers and suppliers (110, 120 and 210), so
// checkMainTypeDelete keeps the party forms from losing the type they are tied to.
bool isFixedMainType(qint64 typeId)
{
    static const std::set<qint64> fixed{100, 110, 120, 130, 140, 210, 220, 320, 400, 500, 600};
    return fixed.count(typeId) > 0;
}

// Reads the main types in one pass, noting each code in use and the highest code within the
// nature's group, then scans upward from that highest code for a free one.
std::optional<qint64> nextMainTypeCode(db::Connection& conn, qint64 natureId)
{
    const std::vector<qint64> group = natureGroup(natureId);
    std::set<qint64> used;
    std::optional<qint64> highest;
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT TypeID, NatureID FROM AccLevel1"));
    for (const auto& row : rs.rows) {
        const qint64 typeId = db::value::toInteger(row.at(0));
        const qint64 nature = db::value::toInteger(row.at(1));
        // Codes are noted for each nature, not just the group, because groups can share a hundred.
        // If nature 60 has reached 609 and nature 61 holds 610, the scan for nature 60 passes over
        // 610 and proposes 611.
        used.insert(typeId);
        const bool inGroup = group.empty() || std::find(group.begin(), group.end(), nature) != group.end();
        if (inGroup && (!highest || typeId > *highest))
            highest = typeId;
    }

    qint64 candidate = 0;
    qint64 hundred = 0;
    if (highest) {
        candidate = *highest + 1;
        // A grouped nature fixes its own hundred, whatever the highest code is. For an ungrouped
        // nature the highest code of the whole table decides: 745 gives 7, so the search stays
        // within 700 to 799.
        hundred = group.empty() ? *highest / 100 : natureId / 10;
    } else if (!group.empty()) {
        // Nobody in the group has a code yet, so the scan starts at the nature's own: nature 62
        // starts at 620 and may run up to 699.
        candidate = natureId * 10;
        hundred = natureId / 10;
    } else {
        // Reached only when the nature has no group and the table has no main types, so there is
        // no number to count from.
        return std::nullopt;
    }
    // Codes outside the group's hundred belong to other statement heads.
    for (const qint64 last = hundred * 100 + 99; candidate <= last; ++candidate) {
        // The lower bound matters when the group's highest code lies below its hundred: with 250
        // as the highest for nature 30, the scan starts at 251 but accepts nothing before 300.
        if (candidate >= hundred * 100 && !used.count(candidate))
            return candidate;
    }
    // The hundred is used up above the starting point. With 399 as the highest for nature 30, the
    // candidate 400 is already past the end and the loop does not run, even if lower codes are
    // free.
    return std::nullopt;
}

std::optional<qint64> nextSubTypeCode(db::Connection& conn, qint64 typeId)
{
    // Scale 100 reserves two digits, which leaves room for 99 sub types under a main type. It must
    // stay in step with the width of the codes already stored.
    return nextChildCode(conn, QStringLiteral("SELECT MAX(Level2ID) FROM AccLevel2 WHERE TypeID = ?"), typeId, 100);
}

std::optional<qint64> nextAccountCode(db::Connection& conn, qint64 level2Id)
{
    // Scale 1000 reserves three digits: sub type 12001 numbers its accounts from 12001001 to
    // 12001999.
    return nextChildCode(conn, QStringLiteral("SELECT MAX(AccCode) FROM AccLevel3 WHERE Level2ID = ?"), level2Id,
                         1000);
}

std::vector<NatureRow> readNatures(db::Connection& conn)
{
    std::vector<NatureRow> out;
    for (const ListEntry& e :
         readEntries(conn, QStringLiteral("SELECT NatureID, AccNatureTop FROM FSNature ORDER BY NatureID")))
        out.push_back({e.id, e.name});
    return out;
}

// Cells are matched to MainTypeRow by position, so the column order in the query and the member
// order of the struct must change together. readSubTypes works the same way.
std::vector<MainTypeRow> readMainTypes(db::Connection& conn)
{
    std::vector<MainTypeRow> out;
    const db::ResultSet rs =
        conn.select(QStringLiteral("SELECT TypeID, Type, NatureID, Version FROM AccLevel1 ORDER BY TypeID"));
    for (const auto& row : rs.rows)
        out.push_back({db::value::toInteger(row.at(0)), db::value::toText(row.at(1)),
                       db::value::toInteger(row.at(2)), db::value::toInteger(row.at(3))});
    return out;
}

std::vector<SubTypeRow> readSubTypes(db::Connection& conn, qint64 typeId)
{
    std::vector<SubTypeRow> out;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT Level2ID, L2AccName, TypeID, Version FROM AccLevel2 WHERE TypeID = ? ORDER BY Level2ID"),
        {typeId});
    for (const auto& row : rs.rows)
        out.push_back({db::value::toInteger(row.at(0)), db::value::toText(row.at(1)),
                       db::value::toInteger(row.at(2)), db::value::toInteger(row.at(3))});
    return out;
}

// Only the fixed column list is put into the SQL text with arg; the sub type's code is bound as a
// parameter. A sub type without accounts gives an empty vector.
std::vector<AccountRow> readAccounts(db::Connection& conn, qint64 level2Id)
{
    std::vector<AccountRow> out;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT %1, Version FROM AccLevel3 WHERE Level2ID = ? ORDER BY AccCode").arg(AccountColumns),
        {level2Id});
    // The name lookup is built once for the result and reused for each row.
    const db::Columns columns(rs.columns);
    for (const auto& row : rs.rows)
        out.push_back(accountFrom(columns, row));
    return out;
}

std::optional<AccountRow> readAccount(db::Connection& conn, qint64 accCode)
{
    const db::ResultSet rs =
        conn.select(QStringLiteral("SELECT %1, Version FROM AccLevel3 WHERE AccCode = ?").arg(AccountColumns), {accCode});
    // An unknown code is an ordinary outcome and gives nullopt; front() on an empty result would
    // be undefined.
    if (rs.rows.empty())
        return std::nullopt;
    // The temporary Columns lives until the end of this statement, which is long enough because
    // accountFrom returns the row by value.
    return accountFrom(db::Columns(rs.columns), rs.rows.front());
}

std::vector<ListEntry> readMainRegions(db::Connection& conn)
{
    return readEntries(conn, QStringLiteral("SELECT Region1ID, Region1Name FROM Regions1 ORDER BY Region1Name"));
}

std::vector<ListEntry> readSubRegions(db::Connection& conn, std::optional<qint64> region1Id)
{
    // Without a matched main region there is no id to bind, so the list is empty and no query is
    // run.
    if (!region1Id)
        return {};
    return readEntries(
        conn, QStringLiteral("SELECT Region2ID, Region2Name FROM Regions2 WHERE Region1ID = ? ORDER BY Region2Name"),
        {*region1Id});
}

std::vector<ListEntry> readSectors(db::Connection& conn)
{
    return readEntries(conn, QStringLiteral("SELECT SectorID, SectorName FROM bizsectors ORDER BY SectorName"));
}

std::vector<ListEntry> readEmployees(db::Connection& conn)
{
    return readEntries(conn, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName"));
}

// Inserts or renames a main type. The caller supplies TypeID for a new row, normally from
// nextMainTypeCode. A throw from either statement leaves before commit is reached.
void saveMainType(db::Connection& conn, const MainTypeRow& row, bool isNew)
{
    db::Transaction tx(conn);
    if (isNew) {
        conn.execute(QStringLiteral("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (?, ?, ?)"),
                     {row.TypeID, row.Type, row.NatureID});
    } else if (conn.execute(QStringLiteral("UPDATE AccLevel1 SET Type = ? WHERE TypeID = ?"),
                            {row.Type, row.TypeID}) == 0) {
        // An update that touched no row is taken to mean that the main type was removed after the
        // form read it. Throwing keeps the form from treating the save as done.
        throw db::Error(QStringLiteral("The main account type %1 no longer exists.").arg(row.TypeID));
    }
    tx.commit();
}

// Unlike saveMainType, the update also writes the parent, so row.TypeID must hold the right main
// type even when only the name was edited. Level2ID is only the key and is not changed.
void saveSubType(db::Connection& conn, const SubTypeRow& row, bool isNew)
{
    if (isNew) {
        conn.execute(QStringLiteral("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, ?, ?)"),
                     {row.Level2ID, row.L2AccName, row.TypeID});
    } else if (conn.execute(QStringLiteral("UPDATE AccLevel2 SET L2AccName = ?, TypeID = ? WHERE Level2ID = ?"),
                            {row.L2AccName, row.TypeID, row.Level2ID}) == 0) {
        throw db::Error(QStringLiteral("The sub account type %1 no longer exists.").arg(row.Level2ID));
    }
}

void saveAccount(db::Connection& conn, const AccountRow& r, bool isNew)
{
    // The 23 values after AccCode, in the order of AccountColumns and of the UPDATE's SET list.
    // All placeholders are positional, so a new column has to be added at the same place in all
    // three, with one more question mark in the INSERT and a line in accountFrom. Money is not a
    // type QVariant has a constructor for, hence fromValue.
    const db::Params values{r.AccName,      r.Level1ID, r.Level2ID, r.Contact,     r.Address,
                            r.Branch,       r.AccountTitle, r.AccountNo, r.Phone,  r.Mobile,
                            r.Fax,          r.EMail,    r.Website,  r.SalesTaxRegnNo, r.NTN,
                            QVariant::fromValue(r.CreditLimit), r.CreditTerms, r.Remarks, r.Default,
                            r.EmpID,        r.SectorID, r.Region1ID, r.Region2ID};
    if (isNew) {
        // AccCode is the first column of the INSERT, so it goes in front of the shared values.
        db::Params params{r.AccCode};
        params += values;
        conn.execute(QStringLiteral("INSERT INTO AccLevel3 (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(AccountColumns),
                     params);
        return;
    }
    db::Params params = values;
    // In the UPDATE the code belongs to the WHERE clause at the end, so here it is bound last.
    params << r.AccCode;
    const int changed = conn.execute(
        QStringLiteral("UPDATE AccLevel3 SET AccName = ?, Level1ID = ?, Level2ID = ?, Contact = ?, Address = ?, "
                       "Branch = ?, AccountTitle = ?, AccountNo = ?, Phone = ?, Mobile = ?, Fax = ?, EMail = ?, "
                       "Website = ?, SalesTaxRegnNo = ?, NTN = ?, CreditLimit = ?, CreditTerms = ?, Remarks = ?, "
                       "\"Default\" = ?, EmpID = ?, SectorID = ?, Region1ID = ?, Region2ID = ? WHERE AccCode = ?"),
        params);
    // As with the other levels, no changed row means that the account is gone, and the caller
    // learns of it through the exception.
    if (changed == 0)
        throw db::Error(QStringLiteral("The account %1 no longer exists.").arg(r.AccCode));
}

// Runs the bare statement: the tests for fixed types and remaining sub types are in
// checkMainTypeDelete and must come first. The row count is not looked at, so deleting a type that
// is already gone raises no error here. The two deletes below follow the same pattern.
void deleteMainType(db::Connection& conn, qint64 typeId)
{
    conn.execute(QStringLiteral("DELETE FROM AccLevel1 WHERE TypeID = ?"), {typeId});
}

void deleteSubType(db::Connection& conn, qint64 level2Id)
{
    conn.execute(QStringLiteral("DELETE FROM AccLevel2 WHERE Level2ID = ?"), {level2Id});
}

void deleteAccount(db::Connection& conn, qint64 accCode)
{
    conn.execute(QStringLiteral("DELETE FROM AccLevel3 WHERE AccCode = ?"), {accCode});
}

// One matching line is enough to answer, so the query stops at the first; a null scalar is read as
// no line.
bool hasLedgerLines(db::Connection& conn, qint64 accCode)
{
    return !conn.scalar(QStringLiteral("SELECT 1 FROM SubTransactions WHERE AccCode = ? LIMIT 1"), {accCode}).isNull();
}

// Reports the first failed test only, so the order of the tests decides which message the user
// sees. Either a current row or an add in progress satisfies the first one.
std::optional<Refusal> checkMainTypeSave(bool onRow, bool adding, std::optional<qint64> code, const QString& name)
{
    if (!onRow && !adding)
        return cannotSave("Click on Add Button before adding record.", Focus::MainName);
    // A missing code has two causes, no nature chosen or a full hundred, and the message covers
    // both.
    if (!code)
        return cannotSave("Select correct financial statements component to save or you may have added maximum "
                          "number of account types in the selected component.",
                          Focus::NatureList);
    if (name.isEmpty())
        return cannotSave("Enter main account type to save.", Focus::MainName);
    return std::nullopt;
}

std::optional<Refusal> checkSubTypeSave(ChartForm form, bool onRow, bool adding, std::optional<qint64> code,
                                        const QString& name)
{
    const FormTexts& t = textsOf(form);
    if (!onRow && !adding)
        return cannotSave(t.subAddFirst, Focus::SubName);
    // The code is empty when nextSubTypeCode found the main type full, for example after 12099, so
    // the message speaks of the maximum.
    if (!code)
        return cannotSave(t.subMaximum, Focus::SubName);
    if (name.isEmpty())
        return cannotSave("Enter sub account type to save.", Focus::SubName);
    return std::nullopt;
}

// Runs before checkPartyDetails on the party forms. It differs from the other save checks in
// leaving the focus where it is when no row is active.
std::optional<Refusal> checkAccountSave(ChartForm form, bool onRow, bool adding, std::optional<qint64> code,
                                        const QString& name, bool isDefault)
{
    const FormTexts& t = textsOf(form);
    if (!onRow && !adding)
        return cannotSave(t.accAddFirst, Focus::Unchanged);
    if (!code)
        return cannotSave(t.accMaximum, Focus::AccountName);
    if (name.isEmpty())
        return cannotSave(t.accNameEmpty, Focus::AccountName);
    // Tested last, so a default account with an empty name is first refused for the name.
    if (isDefault)
        return cannotSave("This is a default account. You cannot edit it.", Focus::AccountName);
    return std::nullopt;
}

// Validates what the party forms add to an account and, if all is well, puts the parsed credit
// values into the row. It has to run before saveAccount, which writes whatever the row holds.
std::optional<Refusal> checkPartyDetails(ChartForm form, const PartyListsMatch& lists, const QString& creditLimit,
                                         const QString& creditDays, AccountRow& row)
{
    // Only customers have the region, sector and employee lists, so for the other forms the flags
    // in lists are ignored.
    if (form == ChartForm::Customers) {
        if (!lists.region1)
            return cannotSave("Select correct region name.", Focus::RegionList1);
        if (!lists.region2)
            return cannotSave("Select correct sub region name.", Focus::RegionList2);
        if (!lists.sector)
            return cannotSave("Select correct sector name.", Focus::SectorList);
        if (!lists.employee)
            return cannotSave("Select correct account manager name.", Focus::EmpList);
    }
    // The bank form never shows its credit boxes: what they hold is the stored row.
    const bool bank = form == ChartForm::Banks;
    // Only a blank box is excused for a bank; other text must still parse. The explicit
    // std::optional gives both branches of the conditional the same type.
    const std::optional<text::Money> limit =
        bank && creditLimit.trimmed().isEmpty() ? std::optional(text::Money()) : parseCreditLimit(creditLimit);
    // For a bank the focus stays put, because the credit box is not visible and could not take it.
    if (!limit)
        return cannotSave("Enter numeric credit limit.", bank ? Focus::Unchanged : Focus::CreditLimit);
    std::optional<qint64> days = parseCreditDays(creditDays);
    if (!days) {
        // For a bank, text that is no number and a number out of range both become 0: "abc" and
        // "4000" are stored as 0 days. The same "4000" on a supplier gives the range message, and
        // "abc" the numeric one.
        if (bank)
            days = 0;
        else if (classifyCreditDays(creditDays) == CreditDaysText::OutOfRange)
            return Refusal{CreditDaysRangeMessage, CannotSaveTitle, Focus::CreditDays};
        else
            return cannotSave("Enter numeric credit days.", Focus::CreditDays);
    }
    // Both values are assigned only after both have passed, so a refusal leaves the row as it was.
    row.CreditLimit = *limit;
    row.CreditTerms = *days;
    return std::nullopt;
}

std::optional<Refusal> checkMainTypeDelete(bool onRow, qint64 typeId, bool hasSubTypes)
{
    if (!onRow)
        return Refusal{s("There is no main account type to be deleted."), s("No Main Account Type"), Focus::Unchanged};
    // Asked before the sub types are considered, so nobody is told to empty a type such as 120
    // that could not be deleted afterwards.
    if (isFixedMainType(typeId))
        return Refusal{s("This account type cannot be deleted."), CannotDeleteTitle, Focus::Unchanged};
    if (hasSubTypes)
        return Refusal{s("There have been sub account types present in this main account type. Delete them before "
                         "deleting it."),
                       CannotDeleteTitle, Focus::Unchanged};
    return std::nullopt;
}

std::optional<Refusal> checkSubTypeDelete(ChartForm form, bool onRow, bool hasAccounts)
{
    if (!onRow)
        return Refusal{s("There is no sub account type to be deleted."), s("No Sub Account Type"), Focus::Unchanged};
    if (hasAccounts)
        return Refusal{s(textsOf(form).subHasAccounts), CannotDeleteTitle, Focus::Unchanged};
    return std::nullopt;
}

// The only check here that queries the database. The ledger lookup comes last, so it is skipped
// when there is no row or the account is a default one.
std::optional<Refusal> checkAccountDelete(db::Connection& conn, ChartForm form, bool onRow, qint64 accCode,
                                          const QString& storedName, bool isDefault)
{
    const FormTexts& t = textsOf(form);
    if (!onRow)
        return Refusal{s(t.accNoneText), s(t.accNoneTitle), Focus::Unchanged};
    if (isDefault)
        return Refusal{s("This is a default account. You cannot delete it."), CannotDeleteTitle, Focus::Unchanged};
    if (hasLedgerLines(conn, accCode))
        return Refusal{s("There have been ledger entries recorded for the selected account, ") + storedName + u'.',
                       CannotDeleteTitle, Focus::Unchanged};
    return std::nullopt;
}

QString mainTypeDeleteQuestion(const QString& name)
{
    return s("Are you sure, you want to delete this selected main account type, ") + name + u'?';
}

QString subTypeDeleteQuestion(const QString& name)
{
    return s("Are you sure, you want to delete this selected sub account type, ") + name + u'?';
}

// The noun follows the form: for banks and a stored name of Main, the question ends in "this
// selected bank, Main?". The name is joined on rather than passed through arg.
QString accountDeleteQuestion(ChartForm form, const QString& storedName)
{
    return s("Are you sure, you want to delete this selected ") + s(textsOf(form).accNoun) + s(", ") + storedName +
           u'?';
}

std::optional<text::Money> parseCreditLimit(const QString& text)
{
    const std::optional<text::Money> amount = text::numericAmount(text);
    // A negative amount is treated like unreadable text, so callers need only one message for
    // both.
    if (!amount || amount->isNegative())
        return std::nullopt;
    return amount;
}

CreditDaysText classifyCreditDays(const QString& text)
{
    const std::optional<double> value = text::numericValue(text);
    if (!value)
        return CreditDaysText::NotANumber;
    // Comparing with floor rejects fractions: 12.5 differs from 12 and is out of range, as are -1
    // and 3651, while 0 and 3650 pass.
    if (*value < 0 || *value != std::floor(*value) || *value > MaxCreditDays)
        return CreditDaysText::OutOfRange;
    return CreditDaysText::Days;
}

std::optional<qint64> parseCreditDays(const QString& text)
{
    if (classifyCreditDays(text) != CreditDaysText::Days)
        return std::nullopt;
    // The text is parsed a second time, which is fine because Days is returned only when a value
    // was found. That value is whole and at most 3650, so the cast loses nothing.
    return qint64(*text::numericValue(text));
}

QString creditLimitText(text::Money amount)
{
    QString t = amount.toPlainString(text::Money::Decimals);
    // Strips the zeros after the decimal point: 1500.50 becomes 1500.5. For 1500.00 the loop stops
    // at the point, which is then dropped, leaving 1500. This relies on the text having a point;
    // without one, 1500 would shrink to 15.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

// A bank named Main Bank with number 123 becomes "Main Bank (Acc No. 123)"; with no number the
// name is returned unchanged, without empty brackets.
QString composeBankAccountName(const QString& bankName, const QString& accountNo)
{
    if (accountNo.isEmpty())
        return bankName;
    return bankName + s(" (Acc No. ") + accountNo + u')';
}

} // namespace accounts
