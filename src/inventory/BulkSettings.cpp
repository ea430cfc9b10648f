/*
 * Opens StockLevel3 rows as a batch recordset, changes them in memory and writes them back
 * together. The mass changes and the toggle work on the recordset from openBulkItems and need the
 * column they set, so it must be opened with the matching BulkSetting. What they set stays pending
 * until saveBulkItems. The parsers only turn typed text into numbers and touch no rows.
 */
#include "inventory/BulkSettings.h"

#include "inventory/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"

namespace inventory {

namespace {

// The columns shown, then the version each row was read at.
QString columnsOf(BulkSetting setting)
{
    switch (setting) {
    case BulkSetting::Prices:
        return QStringLiteral("ItemCode, ItemName, Unit, PurchasePrice, SellingPrice, Version");
    case BulkSetting::ReorderLevels:
        return QStringLiteral("ItemCode, ItemName, Unit, ReorderLevel, Version");
    case BulkSetting::Valuation:
        return QStringLiteral("ItemCode, ItemName, ValuationType, Version");
    }
    return {};
}

} // namespace

db::Recordset openBulkItems(db::Connection& conn, BulkSetting setting, ItemSelection selection, const QVariant& key)
{
    QString sql = QStringLiteral("SELECT ") + columnsOf(setting) + QStringLiteral(" FROM StockLevel3 WHERE ");
    db::Params params;
    switch (selection) {
    case ItemSelection::AllItems:
        break;
    case ItemSelection::OneCategory:
        sql += QStringLiteral("CatID = ? AND ");
        params << key.toString();
        break;
    case ItemSelection::OneBrand:
        sql += QStringLiteral("BrandID = ? AND ");
        params << key.toLongLong();
        break;
    }
    // This condition closes the WHERE for every selection, which is why the fragments above can
    // end in AND. Its value is bound last to match the order of the placeholders: for a category,
    // first the key, then the service code.
    sql += QStringLiteral("CatID <> ? ORDER BY ItemCode");
    params << QString::fromLatin1(ServiceCategory);
    return db::Recordset::open(conn, sql, params,
                               db::EditTarget{QStringLiteral("StockLevel3"), {QStringLiteral("ItemCode")}},
                               db::WriteMode::Batch);
}

db::Recordset openCategoryList(db::Connection& conn)
{
    return db::Recordset::open(conn,
                               QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> ? ORDER BY CatName"),
                               {QString::fromLatin1(ServiceCategory)});
}

db::Recordset openBrandList(db::Connection& conn)
{
    return db::Recordset::open(conn, QStringLiteral("SELECT BrandID, BrandName FROM Brands ORDER BY BrandName"));
}

std::optional<double> gridNumber(QStringView text)
{
    const std::optional<double> v = text::numericValue(text);
    if (!v || *v > GridNumberLimit)
        return std::nullopt;
    return v;
}

std::optional<text::Money> gridAmount(QStringView text)
{
    if (!gridNumber(text))
        return std::nullopt;
    // The double above serves only the limit check; the amount is read from the text again, not
    // converted from it.
    return text::numericAmount(text);
}

text::Money marginPrice(text::Money purchasePrice, double margin)
{
    // The margin is added to 100 percent: 25 on a price of 80.00 asks for 125 percent, 100.00. A
    // negative margin lowers the price.
    return purchasePrice.percent(100.0 + margin, text::Rounding::HalfAwayFromZero);
}

std::optional<double> marginValue(QStringView text)
{
    return text::numericValue(text);
}

void applyMargin(db::Recordset& items, double margin)
{
    // The loop moves the recordset's current row, so the row the caller stood on is not kept.
    for (bool onRow = items.first(); onRow; onRow = items.next())
        items.setValue("SellingPrice", marginPrice(items.money("PurchasePrice"), margin));
}

void setValuationOfAll(db::Recordset& items, bool weightedAverage)
{
    for (bool onRow = items.first(); onRow; onRow = items.next())
        items.setValue("ValuationType", weightedAverage ? 1 : 0);
}

void toggleValuation(db::Recordset& items)
{
    if (!items.hasRow())
        return;
    // A missing method stays missing, as the program leaves it.
    if (items.isNull("ValuationType"))
        return;
    // 1 stands for weighted average and 0 for manual cost, as in setValuationOfAll.
    items.setValue("ValuationType", items.boolean("ValuationType") ? 0 : 1);
}

QString valuationText(bool weightedAverage)
{
    return weightedAverage ? QStringLiteral("Weighted Average Cost") : QStringLiteral("Manual Cost");
}

void saveBulkItems(db::Recordset& items)
{
    items.updateBatch();
}

} // namespace inventory
