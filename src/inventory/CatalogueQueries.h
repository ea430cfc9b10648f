#pragma once
// The data behind the catalogue's printed lists and labels: the catalogue tree for the charts
// and price lists, the label rows of one item and one brand with its active items.

#include "platform/db/Shape.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace inventory {

// What a chart or price list covers.
enum class CatalogueScope {
    AllCategories, // every category but services
    OneCategory,   // the category `catId`
    OneSubCategory // the sub-category `subCatId` of the category `catId`
};

// The catalogue tree: StockLevel1 rows (all columns) by code, each with the chapter "level2"
// of its StockLevel2 rows by code, each with the chapter "level3" of its StockLevel3 rows by
// item code. Inactive items are included.
db::ShapeQuery catalogueShapeQuery(CatalogueScope scope, const QString& catId, const QString& subCatId);

// One label: the item code between Code 39's start and stop asterisks, the code, name and
// description, and the price text: the currency symbol, a blank and the selling price
// written plainly (12.5, not 12.50).
struct LabelRow {
    QString ItemBarCode;
    QString ItemCode;
    QString ItemName;
    QString Description;
    QString SPrice;
};
// The items whose code equals `itemCode` (at most one).
std::vector<LabelRow> labelRows(db::Connection& conn, const QString& itemCode, const QString& currencySymbol);

// One brand (all columns) with the chapter "level3" of its active items: itemcode, itemname,
// sellingprice, Brandid, by item code.
db::ShapeQuery brandPriceListShapeQuery(qint64 brandId);

} // namespace inventory
