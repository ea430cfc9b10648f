/*
 * Carries out the administration dialogs' reads and writes on the connection or folder the caller
 * passes, keeping no state between calls. Rights and company texts are handed out as plain values,
 * edited by the caller and handed back to be saved; the rights save also needs the list as first
 * read, to find what changed. The password change and the rights batch each run in a transaction
 * that takes effect only at its commit. The company row is picked by lowest ID in reads and writes
 * alike.
 */
#include "shell/AdminRules.h"

#include "db/DocumentKinds.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/files/PictureFiles.h"
#include "shell/LoginState.h"
#include "shell/Passwords.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace shell {

namespace {

// The query must select the id first and the name second, since the columns are taken by position.
std::vector<UserEntry> readUsers(db::Connection& conn, const QString& sql)
{
    std::vector<UserEntry> users;
    conn.forEachRow(sql, {}, [&](const std::vector<QVariant>& row) {
        users.push_back({int(db::value::toInteger(row[0])), db::value::toText(row[1])});
        return true;
    });
    return users;
}

// The columns of the company row in the order of CompanyField; fixed names, never input.
const std::array<const char*, CompanyFieldCount> companyColumns{
    "name", "address", "telephones", "fax", "email", "website", "NTN", "cname", "csymbol",
};

// Selects the same row as the reads' ORDER BY ID LIMIT 1, so a save reaches the row that was shown
// even if the table holds several.
const QString firstCompanyRow = QStringLiteral("(SELECT ID FROM businessinfo ORDER BY ID LIMIT 1)");

} // namespace

std::vector<UserEntry> readUsersById(db::Connection& conn)
{
    return readUsers(conn, QStringLiteral("SELECT UserID, UserName FROM Users ORDER BY UserID"));
}

std::vector<UserEntry> readUsersByName(db::Connection& conn)
{
    return readUsers(conn, QStringLiteral("SELECT UserID, UserName FROM Users ORDER BY UserName, UserID"));
}

std::vector<UserEntry> readOperatorsByName(db::Connection& conn)
{
    return readUsers(conn, QStringLiteral(
        "SELECT UserID, UserName FROM Users WHERE UserID > 1 ORDER BY UserName, UserID"));
}

std::optional<int> nextUserId(int userCount)
{
    // With 9 users the next id is 10; with 10 there is none. The result is free only while the ids
    // have no gaps: users 1 and 3 would give 3 again.
    if (userCount >= MaxUsers)
        return std::nullopt;
    return userCount + 1;
}

void saveUserName(db::Connection& conn, int userId, const QString& name, bool isNew)
{
    if (isNew) {
        // The empty password is stored as its hash, not as empty text, because changePassword
        // passes the stored value to verifyPassword.
        conn.execute(QStringLiteral(
                         "INSERT INTO Users (UserID, UserName, Password, Notes) VALUES (?, ?, ?, '')"),
                     {userId, name, hashPassword(QString())});
        return;
    }
    // No row matched means the user was deleted since the list was read.
    if (conn.execute(QStringLiteral("UPDATE Users SET UserName = ? WHERE UserID = ?"), {name, userId}) == 0)
        throw db::Error(QStringLiteral("User %1 no longer exists.").arg(userId));
}

void resetPassword(db::Connection& conn, int userId)
{
    conn.execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = ?"),
                 {hashPassword(QString()), userId});
}

PasswordChange changePassword(db::Connection& conn, int userId, const QString& oldPassword,
                              const QString& newPassword, const QString& newPasswordAgain)
{
    // The old password is checked in the transaction that writes the new one: a change made
    // by another copy in between is never written over.
    const QString newHash = newPassword == newPasswordAgain ? hashPassword(newPassword) : QString();
    // The new hash is computed before the transaction begins, so hashing does not prolong it.
    db::Transaction tx(conn);
    const QString stored = db::value::toText(
        conn.scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {userId}));
    if (!verifyPassword(stored, oldPassword))
        return PasswordChange::WrongOldPassword;
    // This check must come before the update: when the two entries differ, newHash is only an
    // empty string.
    if (newPassword != newPasswordAgain)
        return PasswordChange::Mismatch;
    conn.execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = ?"), {newHash, userId});
    tx.commit();
    return PasswordChange::Changed;
}

std::vector<RightRow> readRights(db::Connection& conn)
{
    std::vector<RightRow> rights;
    conn.forEachRow(
        QStringLiteral("SELECT rightid, righttype, operator1, operator2, operator3, operator4, "
                       "operator5, operator6, operator7, operator8, operator9 "
                       "FROM userrights ORDER BY rightid"),
        {}, [&](const std::vector<QVariant>& row) {
            RightRow r;
            r.rightId = int(db::value::toInteger(row[0]));
            r.rightType = db::value::toText(row[1]);
            // Two columns precede the flags, so flag 0 (operator1) is read from row[2] and flag 8
            // (operator9) from row[10].
            for (std::size_t i = 0; i < r.withheld.size(); ++i) {
                // A null column leaves the flag without a value, which toggleRight refuses to
                // change, instead of turning it into false.
                if (!db::value::isNull(row[i + 2]))
                    r.withheld[i] = db::value::toBoolean(row[i + 2]);
            }
            rights.push_back(std::move(r));
            return true;
        });
    return rights;
}

bool toggleRight(RightRow& row, int userId)
{
    // User 1 has no operator column. User 2 maps to index 0 (operator1) and user 10 to index 8
    // (operator9).
    if (userId < 2 || userId > MaxUsers)
        return false;
    std::optional<bool>& flag = row.withheld[std::size_t(userId - 2)];
    if (!flag)
        return false;
    flag = !*flag;
    return true;
}

int saveRights(db::Connection& conn, const std::vector<RightRow>& original,
               const std::vector<RightRow>& edited)
{
    db::Transaction tx(conn);
    int written = 0;
    for (const RightRow& row : edited) {
        // Rows are paired by right id, not by position, so the two lists may be in different
        // order. An edited row with no partner has all nine flags written.
        const auto before = std::find_if(original.begin(), original.end(),
                                         [&](const RightRow& o) { return o.rightId == row.rightId; });
        // Only the flags changed are written: another user's flag of the same right stays.
        for (std::size_t i = 0; i < row.withheld.size(); ++i) {
            // The optionals are compared whole: two flags without a value are equal, while no
            // value and false differ and cause a write.
            if (before != original.end() && before->withheld[i] == row.withheld[i])
                continue;
            const auto& flag = row.withheld[i];
            // A column name cannot be a bound parameter, so it is built from the index, which
            // keeps it within operator1 to operator9. A flag without a value is written as null.
            // Any count but one row throws before the commit, which drops the flags already
            // written in this batch.
            if (conn.execute(QStringLiteral("UPDATE userrights SET operator%1 = ? WHERE rightid = ?").arg(i + 1),
                             {flag ? QVariant(*flag) : QVariant(), row.rightId})
                != 1)
                throw db::Error(QStringLiteral("Right %1 no longer exists.").arg(row.rightId));
            ++written;
        }
    }
    tx.commit();
    return written;
}

CompanyDetails readCompanyDetails(db::Connection& conn, CompanyRowVersion* read)
{
    CompanyDetails details;
    // The first nine columns must stay in the order of CompanyField, because they are copied by
    // index; ID and Version follow at positions 9 and 10.
    const auto rows = conn.select(QStringLiteral(
        "SELECT name, address, telephones, fax, email, website, NTN, cname, csymbol, ID, Version "
        "FROM businessinfo ORDER BY ID LIMIT 1"));
    if (!rows.rows.empty()) {
        const auto& row = rows.rows[0];
        for (int i = 0; i < CompanyFieldCount; ++i)
            details[std::size_t(i)] = db::value::toText(row[std::size_t(i)]);
        if (read)
            *read = {db::value::toInteger(row[CompanyFieldCount]), db::value::toInteger(row[CompanyFieldCount + 1])};
    }
    return details;
}

void saveCompanyDetails(db::Connection& conn, const CompanyDetails& details)
{
    QStringList sets;
    db::Params params;
    // Column names and values are added in the same pass, so the nth placeholder receives the nth
    // text. Only the names from the fixed table enter the SQL text; what the user typed is bound.
    for (int i = 0; i < CompanyFieldCount; ++i) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(companyColumns[std::size_t(i)]));
        params << details[std::size_t(i)];
    }
    const int changed = conn.execute(
        QStringLiteral("UPDATE businessinfo SET %1 WHERE ID = %2").arg(sets.join(QStringLiteral(", ")), firstCompanyRow),
        params);
    // In an empty table the subquery yields null, which matches no ID, so nothing is updated and
    // the save fails here.
    if (changed != 1)
        throw db::Error(QStringLiteral("The company row is missing."));
}

void applyLetterhead(LoginState& state, const CompanyDetails& details)
{
    state.BizName = details[CompanyName];
    state.BizAdd = details[CompanyAddress];
    // The label is put in even when the text is empty, so a company without telephones gets "Tel:
    // " alone; the e-mail line behaves the same way.
    state.BizTel = QStringLiteral("Tel: ") + details[CompanyPhones];
    state.BizEMail = QStringLiteral("E-Mail: ") + details[CompanyEMail];
}

QString logoPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("mylogo.jpg"));
}

QString replaceLogo(const QString& programFolder, const QString& source)
{
    return files::copyPicture(source, logoPath(programFolder));
}

QString removeLogo(const QString& programFolder)
{
    return files::removeFile(logoPath(programFolder));
}

std::optional<int> chosenStockMovement(bool purchases, bool saleInvoices, bool deliveryChallans)
{
    // Purchases are required for either value. If both other options are set, sale invoices win
    // because they are tested first.
    if (purchases && saleInvoices)
        return appdb::InvoicesMoveStock;
    if (purchases && deliveryChallans)
        return appdb::ChallansMoveStock;
    return std::nullopt;
}

QVariant readStockMovement(db::Connection& conn)
{
    // The value is returned unconverted, so a null setting stays distinct from zero and can be
    // passed back to writeStockMovement as it is.
    return conn.scalar(QStringLiteral("SELECT StockMovement FROM businessinfo ORDER BY ID LIMIT 1"));
}

void writeStockMovement(db::Connection& conn, const QVariant& value)
{
    const int changed = conn.execute(
        QStringLiteral("UPDATE businessinfo SET StockMovement = ? WHERE ID = %1").arg(firstCompanyRow),
        {value});
    if (changed != 1)
        throw db::Error(QStringLiteral("The company row is missing."));
}

HelpTopic readHelpTopic(db::Connection& conn, int id)
{
    // The topic starts empty and stays so without a row, so a caller cannot tell a missing topic
    // from one whose texts are empty.
    HelpTopic topic;
    const auto rows = conn.select(QStringLiteral("SELECT Heading, Matter FROM helpindex WHERE ID = ?"), {id});
    if (!rows.rows.empty()) {
        topic.heading = db::value::toText(rows.rows[0][0]);
        topic.matter = db::value::toText(rows.rows[0][1]);
    }
    return topic;
}

} // namespace shell
