#pragma once
// The chart of accounts without windows: code generation at the three levels, reading and
// writing main types, sub types and accounts, the checks of the account forms' Save and
// Delete buttons and their messages. The account master and the customer, supplier and bank
// forms all call these; they differ only in the texts (ChartForm) and the party fields.

#include "platform/db/Connection.h"
#include "platform/text/Money.h"
#include "platform/ui/PickList.h"

#include <QString>

#include <optional>
#include <vector>

namespace accounts {

// Main types the party forms are fixed to.
inline constexpr qint64 BanksType = 110;
inline constexpr qint64 CustomersType = 120;
inline constexpr qint64 SuppliersType = 210;

// The eleven main types that come with the database and cannot be deleted.
bool isFixedMainType(qint64 typeId);

// ---- codes ----------------------------------------------------------------------------
// Each returns nullopt when its level is full (no code is proposed; Save refuses).

// Main type for a new row of nature `natureId`: the next code above the highest main type of
// the nature's group (10/11, 20/21, 30, 40, 50, 60, 61/62/65) that no main type of any group
// uses, within the group's hundred. An empty group starts at the nature's own code
// (nature 61 proposes 610). A nature outside the groups searches every main type.
std::optional<qint64> nextMainTypeCode(db::Connection& conn, qint64 natureId);
// Sub type of main type `typeId`: typeId followed by 01, else the highest plus one; none
// after a code ending in 99.
std::optional<qint64> nextSubTypeCode(db::Connection& conn, qint64 typeId);
// Account of sub type `level2Id`: level2Id followed by 001, else the highest plus one; none
// after a code ending in 999.
std::optional<qint64> nextAccountCode(db::Connection& conn, qint64 level2Id);

// ---- rows -----------------------------------------------------------------------------

struct NatureRow {
    qint64 NatureID = 0;
    QString AccNatureTop;
};

// Version: as the book held the row when read (schema.sql's master versions); never written.
struct MainTypeRow {
    qint64 TypeID = 0;
    QString Type;
    qint64 NatureID = 0;
    qint64 Version = 0;
};

struct SubTypeRow {
    qint64 Level2ID = 0;
    QString L2AccName;
    qint64 TypeID = 0;
    qint64 Version = 0;
};

// The 24 columns of an account, in table order. A new account holds the defaults: empty
// texts, credit 0, no employee, the built-in sector and regions.
struct AccountRow {
    qint64 AccCode = 0;
    QString AccName;
    qint64 Level1ID = 0;
    qint64 Level2ID = 0;
    QString Contact;
    QString Address;
    QString Branch;
    QString AccountTitle;
    QString AccountNo;
    QString Phone;
    QString Mobile;
    QString Fax;
    QString EMail;
    QString Website;
    QString SalesTaxRegnNo;
    QString NTN;
    text::Money CreditLimit;
    qint64 CreditTerms = 0;
    QString Remarks;
    bool Default = false;
    qint64 EmpID = 0;
    qint64 SectorID = 1;
    qint64 Region1ID = 1;
    qint64 Region2ID = 1;
    // The version the book held when the row was read (never written by a save).
    qint64 Version = 0;
};

// A row of a pick list (regions, sectors, employees).
using ListEntry = ui::PickEntry;

std::vector<NatureRow> readNatures(db::Connection& conn);
std::vector<MainTypeRow> readMainTypes(db::Connection& conn);
std::vector<SubTypeRow> readSubTypes(db::Connection& conn, qint64 typeId);
std::vector<AccountRow> readAccounts(db::Connection& conn, qint64 level2Id);
std::optional<AccountRow> readAccount(db::Connection& conn, qint64 accCode);

// Rows of the customer form's lists, by name.
std::vector<ListEntry> readMainRegions(db::Connection& conn);
// The sub-regions of one main region; none for nullopt (a main region that matches nothing).
std::vector<ListEntry> readSubRegions(db::Connection& conn, std::optional<qint64> region1Id);
std::vector<ListEntry> readSectors(db::Connection& conn);
std::vector<ListEntry> readEmployees(db::Connection& conn);

// ---- writes: each is one statement or one transaction; db::Error leaves nothing written -

// A new main type is inserted with its code and nature; an existing one changes its name only.
void saveMainType(db::Connection& conn, const MainTypeRow& row, bool isNew);
void saveSubType(db::Connection& conn, const SubTypeRow& row, bool isNew);
// Writes all 24 columns.
void saveAccount(db::Connection& conn, const AccountRow& row, bool isNew);
void deleteMainType(db::Connection& conn, qint64 typeId);
void deleteSubType(db::Connection& conn, qint64 level2Id);
void deleteAccount(db::Connection& conn, qint64 accCode);

// Whether any ledger line of any year, cancelled documents included, names the account.
bool hasLedgerLines(db::Connection& conn, qint64 accCode);

// ---- checks and messages ------------------------------------------------------------

// Which form's texts a check uses.
enum class ChartForm { Accounts, Customers, Suppliers, Banks };

// Where the focus goes after a refusal.
enum class Focus {
    Unchanged,
    MainName,    // CatCodeTxt
    NatureList,  // FSList
    SubName,     // SubCatCodeTxt
    AccountName, // AccCodeTxt
    RegionList1,
    RegionList2,
    SectorList,
    EmpList,
    CreditLimit,
    CreditDays,
};

struct Refusal {
    QString text;
    QString title;
    Focus focus = Focus::Unchanged;
};

// Save checks of the three panels, in the forms' order. `onRow`: a row is shown or being
// added; `code`: the code box (nullopt when empty).
std::optional<Refusal> checkMainTypeSave(bool onRow, bool adding, std::optional<qint64> code,
                                         const QString& name);
std::optional<Refusal> checkSubTypeSave(ChartForm form, bool onRow, bool adding,
                                        std::optional<qint64> code, const QString& name);
std::optional<Refusal> checkAccountSave(ChartForm form, bool onRow, bool adding,
                                        std::optional<qint64> code, const QString& name,
                                        bool isDefault);

// Delete guards, in the forms' order; nullopt when the delete may be asked for.
std::optional<Refusal> checkMainTypeDelete(bool onRow, qint64 typeId, bool hasSubTypes);
std::optional<Refusal> checkSubTypeDelete(ChartForm form, bool onRow, bool hasAccounts);
std::optional<Refusal> checkAccountDelete(db::Connection& conn, ChartForm form, bool onRow,
                                          qint64 accCode, const QString& storedName, bool isDefault);

// The Yes/No questions before a delete.
QString mainTypeDeleteQuestion(const QString& name);
QString subTypeDeleteQuestion(const QString& name);
QString accountDeleteQuestion(ChartForm form, const QString& storedName);
inline const QString DeleteConfirmationTitle = QStringLiteral("Delete Confirmation");
inline const QString CannotSaveTitle = QStringLiteral("Cannot Save");
inline const QString CannotDeleteTitle = QStringLiteral("Cannot Delete");

// The checks that follow checks 1 to 4 on the party forms, in order. Customers: the four
// lists must each match an entry, then the credit limit and the credit days must be numbers.
// Suppliers: the two credit checks. Banks: an empty credit limit counts as 0, credit days
// that are not a whole number become 0 without a message. On success the credit values are
// written into `row`.
struct PartyListsMatch {
    bool region1 = true;
    bool region2 = true;
    bool sector = true;
    bool employee = true;
};
std::optional<Refusal> checkPartyDetails(ChartForm form, const PartyListsMatch& lists,
                                         const QString& creditLimit, const QString& creditDays,
                                         AccountRow& row);

// Credit boxes of the customer and supplier forms: the limit is an unsigned amount, the
// days a whole number from 0 to MaxCreditDays; nullopt when the text is not such a number
// (an empty box is not).
std::optional<text::Money> parseCreditLimit(const QString& text);
std::optional<qint64> parseCreditDays(const QString& text);

// Credit days, in a party's master and in a document: ten years at most, so that a due date
// stays a date near the document's.
inline constexpr int MaxCreditDays = 3650;
inline const QString CreditDaysRangeMessage = QStringLiteral("Credit days must be a whole number from 0 to 3650.");
enum class CreditDaysText {
    Days,       // a whole number from 0 to MaxCreditDays
    NotANumber, // each form keeps its own words for this
    OutOfRange, // a number, but not such a whole number: CreditDaysRangeMessage
};
CreditDaysText classifyCreditDays(const QString& text);
// The credit limit as its box shows it: "0", "1500", "1500.5".
QString creditLimitText(text::Money amount);

// The bank form's account name: the bank's name, then " (Acc No. " and the number and ")"
// when there is a number.
QString composeBankAccountName(const QString& bankName, const QString& accountNo);

} // namespace accounts
