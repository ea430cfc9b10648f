/*
 * Keeps the rules of a three-level catalogue: categories, their sub-categories and the items below
 * them. Codes nest, since a sub-category code is the category code plus two digits and an item's
 * automatic code is the sub-category code plus four. The check functions read the database, write
 * nothing and return the first reason to refuse; the save functions do not repeat those checks, so
 * a caller runs the check first. An update that finds no row throws db::Error. An item's picture
 * file is tied to its code, so changing the code or deleting the item deals with the picture too.
 */
#include "inventory/Catalogue.h"

#include "inventory/ItemPictures.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "shell/StockCost.h"


namespace inventory {

// --- codes ----------------------------------------------------------------------------------

QString nextSerialCode(const QString& parentCode, const QString& highest, int digits)
{
    // No code exists under this parent yet, so the serials start at 1: parent 05 with two digits
    // gives 0501.
    if (highest.isEmpty())
        return parentCode + QStringLiteral("1").rightJustified(digits, QLatin1Char('0'));
    const QString serial = highest.right(digits);
    // All nines means the serials are used up: after 0599 there is no further two-digit code. The
    // empty result tells the caller so, where counting on would make a longer code.
    if (serial == QString(digits, QLatin1Char('9')))
        return QString();
    // A serial that is not a number counts 0, as the program reads it.
    bool ok = false;
    int value = serial.toInt(&ok);
    // A text such as -1 does convert, so negative values are set to 0 as well; the next serial is
    // then 1.
    if (!ok || value < 0)
        value = 0;
    // Padding keeps the width fixed: 0509 has the serial 09, which becomes 10 and gives 0510. The
    // all-nines case has already returned, so the sum still fits in the digits.
    return parentCode + QString::number(value + 1).rightJustified(digits, QLatin1Char('0'));
}

QString nextSubCategoryCode(db::Connection& conn, const QString& catId)
{
    // Codes of equal width with leading zeros sort as text in the same order as their serials, so
    // MAX finds the latest one. Over no rows it yields NULL, the case of a category without
    // sub-categories. Two digits allow serials up to 99.
    const QVariant highest =
        conn.scalar(QStringLiteral("SELECT MAX(SubCatID) FROM StockLevel2 WHERE CatID = ?"), {catId});
    return nextSerialCode(catId, db::value::toText(highest), 2);
}

QString nextItemAutoCode(db::Connection& conn, const QString& subCatId)
{
    // Looks at ItemAutoCode and not ItemCode, because ItemCode may hold a barcode, which has no
    // serial to continue. Four digits allow serials up to 9999.
    const QVariant highest =
        conn.scalar(QStringLiteral("SELECT MAX(ItemAutoCode) FROM StockLevel3 WHERE SubCatID = ?"), {subCatId});
    return nextSerialCode(subCatId, db::value::toText(highest), 4);
}

QString itemCodeFor(const QString& autoCode, const QString& barCode)
{
    // A barcode takes precedence over the automatic code. checkItem() and saveItem() both get the
    // code here, so the code checked is the code stored.
    return barCode.isEmpty() ? autoCode : barCode;
}

namespace {

bool exists(db::Connection& conn, const QString& sql, const db::Params& params)
{
    // No row and a NULL value look the same here, so the query must select a column that is filled
    // in any matching row, such as the code itself.
    return !db::value::isNull(conn.scalar(sql, params));
}

} // namespace

// --- categories -----------------------------------------------------------------------------

std::optional<Refusal> checkCategory(db::Connection& conn, const CategoryEntry& e)
{
    const QString codeBox = QStringLiteral("CatCode");
    // Neither a loaded row nor a new one: there is nothing to save, so this comes before the field
    // checks.
    if (!e.hasRow && !e.adding)
        return Refusal{messages::ClickAdd, codeBox};
    if (e.code.isEmpty())
        return Refusal{QStringLiteral("Enter category code to save."), codeBox};
    if (e.name.isEmpty())
        return Refusal{QStringLiteral("Enter inventory category name to save."), QStringLiteral("CatCodeTxt")};
    const bool found = exists(conn, QStringLiteral("SELECT CatID FROM StockLevel1 WHERE CatID = ?"), {e.code});
    if (found && e.adding)
        return Refusal{messages::CategoryExists, codeBox};
    // While editing, finding the code is expected when it is the category's own; it is refused
    // when it belongs to a different one.
    if (found && !e.adding && !db::value::sameText(e.storedCode, e.code))
        return Refusal{messages::CategoryExists, codeBox};
    return std::nullopt;
}

void saveCategory(db::Connection& conn, const CategoryEntry& e)
{
    if (e.adding) {
        conn.execute(QStringLiteral("INSERT INTO StockLevel1 (CatID, CatName) VALUES (?, ?)"), {e.code, e.name});
        return;
    }
    // Just the name is written, and the row is found by the code it was loaded with. An UPDATE
    // that matches no row is no SQL error, so the count is tested; otherwise the change would
    // vanish without a word.
    if (conn.execute(QStringLiteral("UPDATE StockLevel1 SET CatName = ? WHERE CatID = ?"), {e.name, e.storedCode}) == 0)
        throw db::Error(QStringLiteral("The category %1 is no longer in the catalogue.").arg(e.storedCode));
}

bool categoryHasSubCategories(db::Connection& conn, const QString& catId)
{
    // One row is enough for the answer, hence LIMIT 1.
    return exists(conn, QStringLiteral("SELECT SubCatID FROM StockLevel2 WHERE CatID = ? LIMIT 1"), {catId});
}

void deleteCategory(db::Connection& conn, const QString& catId)
{
    // Does not look for sub-categories itself; categoryHasSubCategories() is the question to ask
    // beforehand. A code that is not stored deletes nothing and raises no error.
    conn.execute(QStringLiteral("DELETE FROM StockLevel1 WHERE CatID = ?"), {catId});
}

// --- sub-categories -------------------------------------------------------------------------

std::optional<Refusal> checkSubCategory(db::Connection& conn, const SubCategoryEntry& e)
{
    const QString codeBox = QStringLiteral("SubCatCode");
    const QString nameBox = QStringLiteral("SubCatCodeTxt");
    if (!e.hasRow && !e.adding)
        return Refusal{messages::ClickAdd, nameBox};
    // nextSubCategoryCode() returns an empty code once serial 99 is used, which is why an empty
    // code is reported as a full category and not as a missing entry.
    if (e.code.isEmpty())
        return Refusal{QStringLiteral("You have added maximum number of sub categories in the selected main category."),
                       codeBox};
    if (e.name.isEmpty())
        return Refusal{QStringLiteral("Enter sub inventory category name to save."), nameBox};
    // The search covers the sub-categories of every category, since SubCatID already contains the
    // category's code.
    const bool found = exists(conn, QStringLiteral("SELECT SubCatID FROM StockLevel2 WHERE SubCatID = ?"), {e.code});
    if (found && e.adding)
        return Refusal{messages::SubCategoryExists, codeBox};
    if (found && !e.adding && !db::value::sameText(e.storedCode, e.code))
        return Refusal{messages::SubCategoryExists, codeBox};
    return std::nullopt;
}

void saveSubCategory(db::Connection& conn, const SubCategoryEntry& e)
{
    if (e.adding) {
        // The category is written just on insert; the update below changes the name and leaves the
        // sub-category where it is.
        conn.execute(QStringLiteral("INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES (?, ?, ?)"),
                     {e.code, e.name, e.catId});
        return;
    }
    // A count of 0 means the row loaded for editing is gone, and the caller must hear of it.
    if (conn.execute(QStringLiteral("UPDATE StockLevel2 SET SubCatName = ? WHERE SubCatID = ?"),
                     {e.name, e.storedCode})
        == 0)
        throw db::Error(QStringLiteral("The sub category %1 is no longer in the catalogue.").arg(e.storedCode));
}

bool subCategoryHasItems(db::Connection& conn, const QString& subCatId)
{
    return exists(conn, QStringLiteral("SELECT ItemCode FROM StockLevel3 WHERE SubCatID = ? LIMIT 1"), {subCatId});
}

void deleteSubCategory(db::Connection& conn, const QString& subCatId)
{
    // As with categories, the check for dependent rows, here subCategoryHasItems(), is left to the
    // caller.
    conn.execute(QStringLiteral("DELETE FROM StockLevel2 WHERE SubCatID = ?"), {subCatId});
}

// --- items ----------------------------------------------------------------------------------

QString itemBoxName(int index)
{
    // Gives the name by which a refusal points to its box: index 3 becomes InvTxt3.
    return QStringLiteral("InvTxt") + QString::number(index);
}

// Boxes not assigned here, such as the codes and the name, keep what they hold. The numeric boxes
// that checkItem() tests all get a starting value.
void fillItemDefaults(std::array<QString, ItemBoxCount>& b)
{
    b[PurchasePriceBox] = ItemDefaults::Price;
    b[SellingPriceBox] = ItemDefaults::Price;
    b[UnitBox] = ItemDefaults::Unit;
    b[ReorderBox] = ItemDefaults::Reorder;
    b[ValuationCostBox] = ItemDefaults::Cost;
    b[PurchaseDiscountBox] = ItemDefaults::Rate;
    b[SaleDiscountBox] = ItemDefaults::Rate;
    b[PackPcsBox] = ItemDefaults::PackPcs;
    b[PurchaseSchemeBox] = ItemDefaults::SchemeQty;
    b[PurchaseBonusBox] = ItemDefaults::Bonus;
    b[SaleSchemeBox] = ItemDefaults::SchemeQty;
    b[SaleBonusBox] = ItemDefaults::Bonus;
}

namespace messages {

QString itemHasLedgerEntries(const QString& itemName)
{
    return QStringLiteral("There have been ledger entries recorded for the selected item, ") + itemName
        + QLatin1Char('.');
}

QString itemCodeLocked(const QString& itemName, const QString& storedCode)
{
    return QStringLiteral("There have been ledger entries recorded for the selected item, ") + itemName
        + QStringLiteral(", under the item code ") + storedCode
        + QStringLiteral(". Its item code cannot be changed; restore the barcode to save.");
}

} // namespace messages

namespace {

// The box's number as the checks read it: the whole text must be a number.
std::optional<double> number(const QString& text)
{
    return text::numericValue(text);
}

} // namespace

std::optional<Refusal> checkItem(db::Connection& conn, const ItemEntry& e)
{
    // The order of the checks decides which message the user sees first, because the first failure
    // returns: code, name, brand, numbers, unit, then re-order level and cost.
    const auto& b = e.boxes;
    auto refuse = [](const char* message, int box) {
        return Refusal{QString::fromUtf8(message), itemBoxName(box)};
    };

    if (!e.hasRow && !e.adding)
        return Refusal{messages::ClickAdd, QString()};
    if (b[AutoCodeBox].isEmpty())
        return refuse("Enter item code to save.", AutoCodeBox);

    // Trimmed exactly as in saveItem(). If the two differed, a code could pass the checks in one
    // form and be stored in another.
    const QString code = itemCodeFor(b[AutoCodeBox].trimmed(), b[BarCodeBox].trimmed());
    // The code names the item's picture file: it must name one inside Pics/.
    if (!itemCodeNamesAFile(code))
        return Refusal{messages::BadItemCode,
                       itemBoxName(b[BarCodeBox].trimmed().isEmpty() ? AutoCodeBox : BarCodeBox)};
    // No save takes a code that another item has: a new item none that is stored, an edited
    // item none but its own.
    const bool taken = e.adding
        ? exists(conn, QStringLiteral("SELECT ItemCode FROM StockLevel3 WHERE ItemCode = ?"), {code})
        : exists(conn, QStringLiteral("SELECT ItemCode FROM StockLevel3 WHERE ItemCode = ? AND ItemCode <> ?"),
                 {code, e.storedCode});
    if (taken)
        return Refusal{messages::ItemExists, itemBoxName(AutoCodeBox)};
    // Documents name an item by its code: a code with stock lines under it stays.
    if (!e.adding && code != e.storedCode && itemHasStockLines(conn, e.storedCode))
        return Refusal{messages::itemCodeLocked(b[NameBox], e.storedCode), itemBoxName(BarCodeBox)};

    if (b[NameBox].isEmpty())
        return refuse("Enter item name to save.", NameBox);
    // saveItem() dereferences brandId without testing it, so this refusal is what makes that
    // valid.
    if (!e.brandId)
        return Refusal{QStringLiteral("Select correct brand name."), QStringLiteral("BrandList")};

    // One row of the table below: a box, the message for text that is no number, the limit, and
    // the message for a number beyond it. Rows with None have no second message, and the loop does
    // not read it for them.
    struct Numeric {
        int box;
        const char* notNumeric;
        enum Bound { None, Below100, AboveZero } bound;
        const char* outOfBound;
    };
    static const Numeric numerics[] = {
        {PurchasePriceBox, "Enter a numeric purchase price.", Numeric::None, nullptr},
        {PurchaseDiscountBox, "Enter a numeric purchase discount.", Numeric::Below100,
         "Enter a numeric purchase discount smaller than 100."},
        {PurchaseSchemeBox, "Enter a numeric scheme quantity.", Numeric::AboveZero,
         "Enter a numeric scheme quantity greater than 0."},
        {PurchaseBonusBox, "Enter a numeric bonus / FOC quantity.", Numeric::None, nullptr},
        {SellingPriceBox, "Enter a numeric selling price.", Numeric::None, nullptr},
        {SaleDiscountBox, "Enter a numeric selling discount.", Numeric::Below100,
         "Enter a numeric selling discount smaller than 100."},
        {SaleSchemeBox, "Enter a numeric scheme quantity.", Numeric::AboveZero,
         "Enter a numeric scheme quantity greater than 0."},
        {SaleBonusBox, "Enter a numeric bonus / FOC quantity.", Numeric::None, nullptr},
        {PackPcsBox, "Enter a numeric quantity for pieces / packing.", Numeric::AboveZero,
         "Enter a numeric quantity for pieces / packing greater than 0."},
    };
    for (const Numeric& n : numerics) {
        const std::optional<double> v = number(b[n.box]);
        if (!v)
            return refuse(n.notNumeric, n.box);
        // Both limits exclude the value itself: a discount of 99.5 passes and 100 is refused; 0.5
        // pieces in a pack pass and 0 is refused.
        if ((n.bound == Numeric::Below100 && *v >= 100) || (n.bound == Numeric::AboveZero && *v <= 0))
            return refuse(n.outOfBound, n.box);
    }
    // Prices are amounts: they must also fit the amount columns.
    for (int box : {PurchasePriceBox, SellingPriceBox})
        if (!text::numericAmount(b[box]))
            return refuse(box == PurchasePriceBox ? "Enter a numeric purchase price." : "Enter a numeric selling price.",
                          box);

    if (b[UnitBox].isEmpty())
        return Refusal{QStringLiteral("Enter measurement unit to save."), QString()}; // the unit box is not shown
    // An unreadable number must be stopped here, because saveItem() would store it as 0.
    if (!number(b[ReorderBox]))
        return refuse("Enter a numeric re-order quantity.", ReorderBox);
    if (!number(b[ValuationCostBox]))
        return refuse("Enter a numeric valuation cost.", ValuationCostBox);
    return std::nullopt;
}

QString saveItem(db::Connection& conn, const ItemEntry& e, QString* pictureProblem)
{
    // Expects an entry that checkItem() has accepted.
    const auto& b = e.boxes;
    const QString autoCode = b[AutoCodeBox].trimmed();
    const QString barCode = b[BarCodeBox].trimmed();
    const QString code = itemCodeFor(autoCode, barCode);
    // The fallbacks to zero are just there to unwrap the optional; after the checks the boxes used
    // here hold readable numbers.
    auto real = [&b](int box) { return text::numericValue(b[box]).value_or(0.0); };
    auto amount = [&b](int box) { return QVariant::fromValue(text::numericAmount(b[box]).value_or(text::Money())); };

    // These 24 values must stay in the order of the column list below, as values and columns are
    // matched by position alone. The one valuation cost box fills two columns, so it appears
    // twice.
    const db::Params values = {
        code,
        autoCode,
        barCode,
        b[NameBox],
        b[DescriptionBox],
        *e.brandId,
        amount(PurchasePriceBox),
        amount(SellingPriceBox),
        real(PurchaseDiscountBox),
        real(SaleDiscountBox),
        real(PurchaseSchemeBox),
        real(PurchaseBonusBox),
        real(SaleSchemeBox),
        real(SaleBonusBox),
        real(PackPcsBox),
        b[PackingBox],
        b[UnitBox],
        real(ReorderBox),
        real(ValuationCostBox),
        real(ValuationCostBox),
        e.weightedAverage,
        e.inactive,
        e.catId,
        e.subCatId,
    };
    // The UPDATE branch splits this text at a comma followed by one space, so a different
    // separator would break the column names.
    const QString columns = QStringLiteral(
        "ItemCode, ItemAutoCode, ItemBarCode, ItemName, Description, BrandID, PurchasePrice, SellingPrice, "
        "DiscRateP, DiscRateS, PromoPPcs, PromoPFOC, PromoSPcs, PromoSFOC, PackPcs, Packing, Unit, "
        "ReorderLevel, valuationcost1, ValuationCost2, ValuationType, Status, CatID, SubCatID");
    // Compared with case, so the spelling must match the column list, including the small letters
    // of valuationcost1.
    const QStringList costColumns = {QStringLiteral("valuationcost1"), QStringLiteral("ValuationCost2")};

    if (e.adding) {
        conn.execute(QStringLiteral("INSERT INTO StockLevel3 (") + columns
                         + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
        return code;
    }

    QString sets;
    db::Params params;
    const QStringList names = columns.split(QStringLiteral(", "));
    for (qsizetype i = 0; i < names.size(); ++i) {
        // With costAsShown both cost columns keep their stored values. Column and value are
        // skipped together, which keeps the placeholders in step: 22 assignments remain of 24, and
        // the key makes 23 parameters.
        if (e.costAsShown && costColumns.contains(names[i]))
            continue;
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += names[i] + QStringLiteral(" = ?");
        params << values[i];
    }
    // The WHERE placeholder comes last, so its value does too. It is the old code, because
    // ItemCode itself may be among the changes.
    params << e.storedCode;
    if (conn.execute(QStringLiteral("UPDATE StockLevel3 SET ") + sets + QStringLiteral(" WHERE ItemCode = ?"), params)
        == 0)
        throw db::Error(QStringLiteral("The item %1 is no longer in the catalogue.").arg(e.storedCode));
    // Comes after the update, so a failed update leaves the picture under its old name. A problem
    // with the file does not undo the save; it is passed back through pictureProblem, which may be
    // null and is left untouched when the code stays the same.
    if (code != e.storedCode) {
        const QString why = renameItemPicture(e.storedCode, code);
        if (pictureProblem)
            *pictureProblem = why;
    }
    return code;
}

QString shownItemCost(db::Connection& conn, const QString& itemCode, int fyId, const appdb::CountedKinds& invMove)
{
    const std::optional<double> cost = shell::itemCost(conn, itemCode, {fyId, QDate(), false, invMove});
    // An item without a cost gives an empty text, which keeps it apart from one that costs 0.00.
    return cost ? text::formatNumber(*cost, u"0.00") : QString();
}

bool itemHasStockLines(db::Connection& conn, const QString& itemCode)
{
    // A single stock movement is enough. checkItem() uses this to lock the code, since the lines
    // in StockFlow refer to the item by it.
    return exists(conn, QStringLiteral("SELECT FlowId FROM StockFlow WHERE ItemCode = ? LIMIT 1"), {itemCode});
}

ItemDelete deleteItem(db::Connection& conn, const QString& itemCode)
{
    ItemDelete result;
    PictureAside picture;
    // The picture is set aside before the row is deleted. If that is refused, the function returns
    // with the database untouched and the reason in the result.
    result.refused = picture.take(itemCode);
    if (!result.refused.isEmpty())
        return result;
    try {
        // Stock lines are not looked for here; itemHasStockLines() answers that for a caller who
        // needs to know first.
        conn.execute(QStringLiteral("DELETE FROM StockLevel3 WHERE ItemCode = ?"), {itemCode});
    } catch (const db::Error& e) {
        // The item stays, and so does its picture; one that cannot be put back is named in
        // the reason given.
        if (const QString why = picture.restore(); !why.isEmpty())
            throw e.retold(e.message() + QLatin1Char('\n') + why);
        // The picture is back in place, so the original error goes on unchanged.
        throw;
    }
    // Done last, when the row is gone and the picture is no longer needed for a restore. Whatever
    // discard() reports goes into leftover, and the deletion still stands.
    result.leftover = picture.discard();
    return result;
}

} // namespace inventory
