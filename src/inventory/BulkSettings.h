#pragma once
// Settings of many items at once: purchase and selling prices, re-order levels and the cost
// valuation method. The items are read into a batch recordset whose edits stay pending until
// they are saved together in one transaction; a new query or Cancel drops them.

#include "platform/db/Recordset.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

namespace inventory {

// Which setting a dialog edits, and so which columns it reads (each then the row's Version).
enum class BulkSetting {
    Prices,        // ItemCode, ItemName, Unit, PurchasePrice, SellingPrice
    ReorderLevels, // ItemCode, ItemName, Unit, ReorderLevel
    Valuation,     // ItemCode, ItemName, ValuationType
};

// Which items are listed. Services never are; inactive items are.
enum class ItemSelection { AllItems, OneCategory, OneBrand };

// The items of `selection` by item code, as an editable batch over StockLevel3. `key` is the
// category code (OneCategory) or the brand number (OneBrand); unused for AllItems.
db::Recordset openBulkItems(db::Connection& conn, BulkSetting setting, ItemSelection selection,
                            const QVariant& key = {});

// The pick lists: categories but services by name (catid, catname), brands by name, "None"
// included (brandid, brandname).
db::Recordset openCategoryList(db::Connection& conn);
db::Recordset openBrandList(db::Connection& conn);

// The largest number a price or re-order cell takes.
inline constexpr double GridNumberLimit = 99999999.0;
// The value of a typed cell text when it is a number not above the limit; nullopt refuses it.
std::optional<double> gridNumber(QStringView text);
// The same for a price cell, exactly.
std::optional<text::Money> gridAmount(QStringView text);

// The selling price at `margin` percent over the purchase price, kept to the four decimals
// of money (half away from zero), not to cents: a margin of 10 on 33.33 gives 36.663.
text::Money marginPrice(text::Money purchasePrice, double margin);

// The margin typed in the profit box, nullopt when it is not a number (an empty box is not).
std::optional<double> marginValue(QStringView text);

// Sets the selling price of every listed row from its purchase price (pending).
void applyMargin(db::Recordset& items, double margin);
// Sets the valuation method of every listed row (pending): true weighted average, false
// manual cost.
void setValuationOfAll(db::Recordset& items, bool weightedAverage);
// Turns the current row's method over (pending); nothing without a current row.
void toggleValuation(db::Recordset& items);

// How the valuation grid shows the method.
QString valuationText(bool weightedAverage);

// Writes every pending change in one transaction. On failure nothing is written and the
// changes stay pending; the db::Error carries the reason.
void saveBulkItems(db::Recordset& items);

namespace messages {
inline const QString CannotUpdate = QStringLiteral("Cannot Update");
inline const QString EnterMarginNumeric = QStringLiteral("Enter profit margin in numeric.");
} // namespace messages

} // namespace inventory
