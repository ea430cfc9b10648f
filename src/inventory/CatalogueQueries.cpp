/*
 * Builds the parameterised queries behind the catalogue's printed lists and reads the rows for its
 * labels. The two shape queries only describe a tree of SELECTs and the columns that relate them;
 * nothing is read here until a caller opens them. labelRows differs in that it runs its query at
 * once on the connection given and hands back finished texts.
 */
#include "inventory/CatalogueQueries.h"

#include "inventory/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"

namespace inventory {

db::ShapeQuery catalogueShapeQuery(CatalogueScope scope, const QString& catId, const QString& subCatId)
{
    // Each level reads only what the scope prints; the relations do the rest.
    db::ShapeQuery categories(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"),
                              {QString::fromLatin1(ServiceCategory)});
    db::ShapeQuery subCategories(QStringLiteral("SELECT * FROM StockLevel2 ORDER BY SubCatID"));
    db::ShapeQuery items(QStringLiteral("SELECT * FROM StockLevel3 ORDER BY ItemCode"));
    // The queries above are the defaults for AllCategories. The narrower scopes replace them
    // whole, bound values included, so an ORDER BY or filter changed above has to be changed in
    // the cases below too.
    switch (scope) {
    case CatalogueScope::AllCategories:
        break;
    case CatalogueScope::OneCategory:
        categories = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID = ?"), {catId});
        subCategories = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel2 WHERE CatID = ? ORDER BY SubCatID"),
                                       {catId});
        items = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel3 WHERE CatID = ? ORDER BY ItemCode"), {catId});
        break;
    // The category is found by catId but the sub-category and items by subCatId alone, so catId
    // has to be the parent of subCatId for the CatID relation below to join them.
    case CatalogueScope::OneSubCategory:
        categories = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID = ?"), {catId});
        subCategories = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel2 WHERE SubCatID = ?"), {subCatId});
        items = db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel3 WHERE SubCatID = ? ORDER BY ItemCode"),
                               {subCatId});
        break;
    }
    // The tree is joined from the leaves up, so subCategories already carries its items when it
    // goes under categories.
    subCategories.append(QStringLiteral("level3"), items, {{QStringLiteral("SubCatID"), QStringLiteral("SubCatID")}});
    categories.append(QStringLiteral("level2"), subCategories, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

std::vector<LabelRow> labelRows(db::Connection& conn, const QString& itemCode, const QString& currencySymbol)
{
    std::vector<LabelRow> rows;
    conn.forEachRow(QStringLiteral("SELECT ItemCode, ItemName, Description, SellingPrice FROM StockLevel3 "
                                   "WHERE ItemCode = ?"),
                    {itemCode}, [&](const std::vector<QVariant>& r) {
                        const QString code = db::value::toText(r[0]);
                        // For code A100, symbol Rs and a price of 12.5 the row holds *A100*, A100,
                        // the name, the description and "Rs 12.5".
                        rows.push_back(LabelRow{QLatin1Char('*') + code + QLatin1Char('*'), code,
                                                db::value::toText(r[1]), db::value::toText(r[2]),
                                                currencySymbol + QLatin1Char(' ')
                                                    + text::plainNumber(db::value::toMoney(r[3]))});
                        return true;
                    });
    return rows;
}

db::ShapeQuery brandPriceListShapeQuery(qint64 brandId)
{
    db::ShapeQuery brand(QStringLiteral("SELECT * FROM Brands WHERE BrandID = ?"), {brandId});
    // BrandID is selected although it equals the parameter on every row, because the relation
    // below joins on it.
    const db::ShapeQuery items(QStringLiteral("SELECT ItemCode, ItemName, SellingPrice, BrandID FROM StockLevel3 "
                                              "WHERE Status = 0 AND BrandID = ? ORDER BY ItemCode"),
                               {brandId});
    brand.append(QStringLiteral("level3"), items, {{QStringLiteral("BrandID"), QStringLiteral("BrandID")}});
    return brand;
}

} // namespace inventory
