/*
 * Holds the SQL for finding items in two ways. The finder reads its whole list once and is
 * narrowed afterwards on the columns finderSearchColumns names; the item search leaves the
 * matching to the database, with the typed text turned into a LIKE pattern, and adds each item's
 * stock balance.
 */
#include "inventory/ItemSearch.h"

#include "shell/StockBalance.h"

namespace inventory {

// The joins are inner ones, so an item appears only if its sub-category, category and brand rows
// all exist.
QString finderQuery()
{
    return QStringLiteral(
        "SELECT StockLevel3.ItemCode, StockLevel3.ItemName, StockLevel1.CatID, StockLevel1.CatName, "
        "StockLevel2.SubCatID, StockLevel2.SubCatName, Brands.BrandName\n"
        "FROM StockLevel1 INNER JOIN StockLevel2 ON StockLevel1.CatID = StockLevel2.CatID "
        "INNER JOIN StockLevel3 ON StockLevel2.SubCatID = StockLevel3.SubCatID "
        "INNER JOIN Brands ON StockLevel3.BrandID = Brands.BrandID\n"
        "WHERE StockLevel3.CatID <> 'Service'\n"
        "ORDER BY StockLevel3.ItemCode");
}

db::Recordset openFinderList(db::Connection& conn)
{
    return db::Recordset::open(conn, finderQuery());
}

QStringList finderSearchColumns()
{
    return {QStringLiteral("itemcode"), QStringLiteral("itemname"), QStringLiteral("catname"),
            QStringLiteral("subcatname"), QStringLiteral("brandname")};
}

// Makes the typed text match literally: 50%_a becomes %50\%\_a%. The backslash is escaped as well,
// being the escape character the query names. Empty text gives %%, which matches any value that is
// not null.
QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

// The LEFT JOIN keeps items without a balance row, with a null SumOfBal. Values are bound by
// number: fyId is the first and the pattern the second, bound once and used in all five
// comparisons, so the balance query placed inside must not use ?2 for anything else.
db::Recordset openItemSearch(db::Connection& conn, const QString& text, int fyId, const appdb::CountedKinds& invMove)
{
    // One balance row per item, so the grouping of the outer query is not needed.
    const QString sql =
        QStringLiteral("SELECT StockLevel3.ItemCode, StockLevel3.ItemName, StockLevel3.SellingPrice, "
                       "Query1.Bal AS SumOfBal, StockLevel3.Unit, StockLevel2.SubCatName, StockLevel1.CatName, "
                       "Brands.BrandName "
                       "FROM StockLevel3 LEFT JOIN (")
        + shell::stockBalanceQuery(invMove)
        + QStringLiteral(") AS Query1 ON Query1.ItemCode = StockLevel3.ItemCode "
                         "INNER JOIN StockLevel1 ON StockLevel3.CatID = StockLevel1.CatID "
                         "INNER JOIN StockLevel2 ON StockLevel2.SubCatID = StockLevel3.SubCatID "
                         "AND StockLevel1.CatID = StockLevel2.CatID "
                         "INNER JOIN Brands ON StockLevel3.BrandID = Brands.BrandID "
                         "WHERE StockLevel3.ItemCode LIKE ?2 ESCAPE '\\' OR StockLevel3.ItemName LIKE ?2 ESCAPE '\\' "
                         "OR StockLevel1.CatName LIKE ?2 ESCAPE '\\' OR StockLevel2.SubCatName LIKE ?2 ESCAPE '\\' "
                         "OR Brands.BrandName LIKE ?2 ESCAPE '\\' "
                         "ORDER BY StockLevel3.ItemCode");
    return db::Recordset::open(conn, sql, {fyId, containsPattern(text)});
}

} // namespace inventory
