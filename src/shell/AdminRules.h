#pragma once
// The rules behind the administration dialogs, without windows: users and passwords, the
// rights editor's batch, the company row and its logo file, the stock-movement setting and
// the help topics.

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace shell {

struct LoginState;

// --- users and passwords -------------------------------------------------------------------

// One administrator and nine operators, as many as userrights has operator columns.
inline constexpr int MaxUsers = 10;

struct UserEntry {
    int id = 0;
    QString name;
};

// Every user by id (the stored passwords stay in the database).
std::vector<UserEntry> readUsersById(db::Connection& conn);
// Every user by name, as the password dialog lists them.
std::vector<UserEntry> readUsersByName(db::Connection& conn);
// The operators (users above 1) by name, as the rights editor lists them.
std::vector<UserEntry> readOperatorsByName(db::Connection& conn);

// The id a new user gets when `userCount` users exist (ids run 1, 2, 3 ... without gaps);
// nullopt when the limit is reached.
std::optional<int> nextUserId(int userCount);

// Writes the login name of user `userId`. A new user is added with the empty password and an
// empty note; an existing user keeps his password and note. Throws db::Error.
void saveUserName(db::Connection& conn, int userId, const QString& name, bool isNew);
// Sets the user's password to the empty password. Throws db::Error.
void resetPassword(db::Connection& conn, int userId);

enum class PasswordChange {
    Changed,
    WrongOldPassword, // `oldPassword` is not the user's password (exact, case-sensitive)
    Mismatch,         // the new password and its repetition differ
};
// Checks in this order and stores the new password only when both checks pass.
// Throws db::Error when the store fails.
PasswordChange changePassword(db::Connection& conn, int userId, const QString& oldPassword,
                              const QString& newPassword, const QString& newPasswordAgain);

// --- user rights ---------------------------------------------------------------------------

struct RightRow {
    int rightId = 0;
    QString rightType;
    // operator1 .. operator9: true = withheld; nullopt = the flag has no value.
    std::array<std::optional<bool>, 9> withheld;

    friend bool operator==(const RightRow&, const RightRow&) = default;
};

// Every row of userrights by right id.
std::vector<RightRow> readRights(db::Connection& conn);
// Turns over the flag of user `userId` (2 to 10) on `row`. Returns false, changing nothing,
// for any other user and for a flag without a value.
bool toggleRight(RightRow& row, int userId);
// Writes each flag of `edited` that differs from the flag of the row of the same id in
// `original`, and no other, all in one transaction: on any failure nothing is written and the
// db::Error is rethrown. Returns the number of flags written.
int saveRights(db::Connection& conn, const std::vector<RightRow>& original,
               const std::vector<RightRow>& edited);

// --- company details and logo ----------------------------------------------------------------

// The nine texts of the company row in the order of the company dialog's boxes.
enum CompanyField {
    CompanyName, CompanyAddress, CompanyPhones, CompanyFax, CompanyEMail, CompanyWebsite,
    CompanyNtn, CompanyCurrencyName, CompanyCurrencySymbol,
};
inline constexpr int CompanyFieldCount = 9;
using CompanyDetails = std::array<QString, CompanyFieldCount>;

// The company row's key and the version the book held with the texts read.
struct CompanyRowVersion {
    qint64 id = 0;
    qint64 version = 0;
};
// `read`, when given, gets the row's key and version (left as it was without a row).
CompanyDetails readCompanyDetails(db::Connection& conn, CompanyRowVersion* read = nullptr);
// Stores the texts as they are (empty ones included) in the company row. Throws db::Error.
void saveCompanyDetails(db::Connection& conn, const CompanyDetails& details);
// The letterhead members that follow a save at once: name, address, "Tel: " and the
// telephones, "E-Mail: " and the address. The currency waits for the next login.
void applyLetterhead(LoginState& state, const CompanyDetails& details);

// "mylogo.jpg" in `programFolder`.
QString logoPath(const QString& programFolder);
// Copies `source` unchanged into the logo file once it has been read as a picture: written
// beside it under another name and renamed over it only when complete, so a failed copy
// leaves the earlier logo whole. Returns the reason it failed ("The file chosen is not a
// picture." for a file that is not one); empty when done.
QString replaceLogo(const QString& programFolder, const QString& source);
// Deletes the logo file. Returns the reason it failed; empty when done or when there was none.
QString removeLogo(const QString& programFolder);

// --- stock-movement setting -------------------------------------------------------------------

// The value the options stand for: 22 with purchases and sale invoices, 23 with purchases and
// delivery challans; nullopt for any other choice.
std::optional<int> chosenStockMovement(bool purchases, bool saleInvoices, bool deliveryChallans);
// businessinfo.StockMovement as stored (a null QVariant when the column is empty).
QVariant readStockMovement(db::Connection& conn);
// Writes the value back into the company row. Throws db::Error.
void writeStockMovement(db::Connection& conn, const QVariant& value);

// --- help topics ------------------------------------------------------------------------------

struct HelpTopic {
    QString heading;
    QString matter; // rich text
};
// The topic `id` of helpindex; empty texts when there is no such row.
HelpTopic readHelpTopic(db::Connection& conn, int id);

} // namespace shell
