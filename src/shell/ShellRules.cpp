/*
 * Holds the shell's database rules: the login state, the rights test, the start-up upkeep and the
 * texts of the two shared list queries. The functions keep no state of their own; they work on the
 * connection passed in or only build SQL. startUpMaintenance belongs before the first login,
 * because verifyPassword refuses a password that is still plain text until it has been hashed.
 */
#include "shell/ShellRules.h"

#include "db/DocumentKinds.h"
#include "db/KeptTotals.h"

#include "platform/db/Connection.h"
#include "shell/Passwords.h"

#include <QVariant>

namespace shell {

// Each of the three reads may find no row. The members it would have filled then keep LoginState's
// defaults, except that UName becomes empty; KLVXUser is set from `userId` either way.
LoginState readLoginState(db::Connection& conn, int userId, int fyId)
{
    LoginState s;
    const auto user = conn.select(QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"), {userId});
    s.UName = user.rows.empty() ? QString() : user.rows[0][0].toString();
    s.KLVXUser = static_cast<std::uint8_t>(userId);

    const auto year = conn.select(
        QStringLiteral("SELECT FYID, FinancialYearStart, FinancialYearEnd FROM FinancialYear WHERE FYID = ?"),
        {fyId});
    if (!year.rows.empty()) {
        s.FYID = static_cast<std::int16_t>(year.rows[0][0].toInt());
        s.FYStart = QDate::fromString(year.rows[0][1].toString(), Qt::ISODate);
        s.FYEnd = QDate::fromString(year.rows[0][2].toString(), Qt::ISODate);
    }

    // The row with the lowest ID supplies the business details. The column order matters, since
    // the values are picked by position below.
    const auto biz = conn.select(QStringLiteral(
        "SELECT name, address, telephones, email, pof, potm, dcf, dctm, sif, sitm, cname, csymbol, "
        "stocklocationid, StockMovement FROM businessinfo ORDER BY ID LIMIT 1"));
    if (!biz.rows.empty()) {
        const auto& r = biz.rows[0];
        s.BizName = r[0].toString();
        s.BizAdd = r[1].toString();
        // The label is part of the stored text, so BizTel reads "Tel: " even when no number is on
        // record; BizEMail works the same way.
        s.BizTel = QStringLiteral("Tel: ") + r[2].toString();
        s.BizEMail = QStringLiteral("E-Mail: ") + r[3].toString();
        s.POType = static_cast<std::uint8_t>(r[4].toInt());
        s.POTM = static_cast<std::int16_t>(r[5].toInt());
        s.DCType = static_cast<std::uint8_t>(r[6].toInt());
        s.DCTM = static_cast<std::int16_t>(r[7].toInt());
        s.InvoiceType = static_cast<std::uint8_t>(r[8].toInt());
        s.InvoiceTM = static_cast<std::int16_t>(r[9].toInt());
        s.CurrencyName = r[10].toString();
        s.CurrencySymbol = r[11].toString();
        s.SLocation = static_cast<std::int16_t>(r[12].toInt());
        s.InvMove = appdb::CountedKinds::forSetting(r[13]);
    }
    return s;
}

// The columns are numbered one behind the users: user 2 is governed by operator1 and user 10 by
// operator9. User 1 has no column, so callers must deal with him first.
QString rightColumn(int userId)
{
    return QStringLiteral("operator%1").arg(userId - 1);
}

// A non-zero value in the user's column means withheld. For user 3 the column is operator2: a 1
// there returns the caption, while 0, NULL or a missing row returns nullopt.
std::optional<QString> withheldRight(db::Connection& conn, int userId, int rightId)
{
    if (userId == 1)
        return std::nullopt;
    // The optional holds a value even when the right has no row and the caption is empty, so such
    // a user is still refused. Callers must test the optional, not the text.
    if (userId < 1 || userId > 10)
        return conn.scalar(QStringLiteral("SELECT righttype FROM userrights WHERE rightid = ?"), {rightId})
            .toString();
    // The column name comes from the user number (2..10), never from typed text.
    const auto rs = conn.select(QStringLiteral("SELECT righttype, %1 FROM userrights WHERE rightid = ?")
                                    .arg(rightColumn(userId)),
                                {rightId});
    // The value is tested as a number, so NULL counts as 0 and allows the right.
    if (rs.rows.empty() || rs.rows[0][1].toLongLong() == 0)
        return std::nullopt;
    return rs.rows[0][0].toString();
}

// The steps can run at each start: hashed passwords are skipped, the two rows are inserted only
// when their count is 0, and the deletes find nothing once the rows are gone. hashPlainPasswords
// opens its own db::Transaction inside this one.
void startUpMaintenance(db::Connection& conn)
{
    db::Transaction tx(conn);
    hashPlainPasswords(conn);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM userrights WHERE rightid = 129")).toInt() == 0)
        conn.execute(QStringLiteral("INSERT INTO userrights (rightid, righttype) VALUES (129, ?)"),
                     {QStringLiteral("Bill of Materials")});
    const appdb::KindInfo& bom = *appdb::documentKind(appdb::kindOf(appdb::KindSide::None, appdb::KindRole::BillOfMaterial));
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TranType WHERE TranType = ?"), {bom.tranType}).toInt() == 0)
        conn.execute(QStringLiteral("INSERT INTO TranType (TranType, Name, short) VALUES (?, ?, ?)"),
                     {bom.tranType, QString::fromLatin1(bom.name), QString::fromLatin1(bom.shortName)});
    // Only a NULL parent column marks a row for deletion here; a row whose column holds a value
    // stays.
    conn.execute(QStringLiteral("DELETE FROM AccLevel3 WHERE Level2ID IS NULL OR Level1ID IS NULL"));
    conn.execute(QStringLiteral("DELETE FROM AccLevel2 WHERE TypeID IS NULL"));
    conn.execute(QStringLiteral("DELETE FROM StockLevel3 WHERE SubCatID IS NULL OR CatID IS NULL"));
    conn.execute(QStringLiteral("DELETE FROM StockLevel2 WHERE CatID IS NULL"));
    tx.commit();
}

QString accountListQuery()
{
    return QStringLiteral("SELECT * FROM AccLevel3 ORDER BY AccCode");
}

// The inner joins leave out an item without a matching sub-category, category or brand. An item
// "Pen" of brand "Blue" gets the ItemNameFull "Pen  (Blue)", and just "Pen" when the brand is
// "None". IFNULL is needed because joining text to NULL with || would make the whole caption NULL.
QString itemListQuery(const QString& extraCondition)
{
    QString sql = QStringLiteral(
        "SELECT StockLevel3.ItemCode, StockLevel3.ItemName, "
        "CASE WHEN Brands.BrandName = 'None' THEN StockLevel3.ItemName "
        "ELSE IFNULL(StockLevel3.ItemName,'') || '  (' || IFNULL(Brands.BrandName,'') || ')' END AS ItemNameFull, "
        "StockLevel3.PurchasePrice, StockLevel3.ValuationCost2, StockLevel3.SellingPrice, "
        "CASE WHEN Brands.BrandName = 'None' THEN IFNULL(StockLevel3.ItemCode,'') || '  ' || IFNULL(StockLevel3.ItemName,'') "
        "ELSE IFNULL(StockLevel3.ItemCode,'') || '  ' || IFNULL(StockLevel3.ItemName,'') || '  (' || IFNULL(Brands.BrandName,'') || ')' END AS InvItem, "
        "StockLevel3.Description, StockLevel3.Unit, StockLevel3.Packing, StockLevel3.DiscRateP, "
        "StockLevel3.DiscRateS, StockLevel3.PromoPPcs, StockLevel3.PromoPFOC, StockLevel3.PromoSPcs, "
        "StockLevel3.PromoSFOC, StockLevel3.PackPcs, StockLevel3.Status, "
        "IFNULL(StockLevel1.CatName,'') || ' (' || IFNULL(StockLevel2.SubCatName,'') || ')' AS ItemCategory "
        "FROM StockLevel1 INNER JOIN StockLevel2 ON StockLevel1.CatID = StockLevel2.CatID "
        "INNER JOIN StockLevel3 ON StockLevel2.SubCatID = StockLevel3.SubCatID "
        "INNER JOIN Brands ON StockLevel3.BrandID = Brands.BrandID "
        "WHERE StockLevel3.Status = 0");
    // The parentheses keep an OR inside the condition: "a OR b" becomes "Status = 0 AND (a OR b)".
    // Without them, rows matching b would come in whatever their status.
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY StockLevel3.ItemCode");
}

} // namespace shell
