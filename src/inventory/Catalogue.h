#pragma once
// The catalogue tree without windows: categories, sub-categories and items, how their codes
// are formed, the checks a save runs (in the order the item master shows them), and the
// saves and deletes themselves. Every code goes into SQL as a bound parameter.

#include "db/DocumentKinds.h"

#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace inventory {

// The category that marks services: no catalogue list, stock figure or report shows it.
inline constexpr char ServiceCategory[] = "Service";

// Brand 1 is "None", the brand of items without one.
inline constexpr int NoBrand = 1;

// Longest codes the item master's boxes accept.
inline constexpr int CategoryCodeLength = 5;

// A save the user must correct: the message (titled "Cannot Save") and the object name of the
// box that gets the focus; an empty name leaves the focus where it is.
struct Refusal {
    QString message;
    QString focus;
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// --- codes ----------------------------------------------------------------------------------

// The code after `highest` under `parentCode`: the parent code followed by the highest code's
// last `digits` characters plus 1, zero-padded; the parent code and 1 when there is no code
// yet. Empty when the serials are used up (the highest ends in 99 / 9999).
QString nextSerialCode(const QString& parentCode, const QString& highest, int digits);

// The code a new sub-category of `catId` gets (two-digit serial); empty when it has 99.
QString nextSubCategoryCode(db::Connection& conn, const QString& catId);
// The automatic code a new item of `subCatId` gets (four-digit serial); empty when it has 9999.
QString nextItemAutoCode(db::Connection& conn, const QString& subCatId);

// The code an item is known by everywhere: its barcode when it has one, else its automatic code.
QString itemCodeFor(const QString& autoCode, const QString& barCode);

// --- categories -----------------------------------------------------------------------------

// What the category panel hands over: whether its list holds a row (the pending new one
// counts), whether a new category is being added, the code the shown category is stored under
// and the typed code and name.
struct CategoryEntry {
    bool hasRow = false;
    bool adding = false;
    QString storedCode;
    QString code;
    QString name;
};
std::optional<Refusal> checkCategory(db::Connection& conn, const CategoryEntry& entry);
// Writes the category: a new row while adding, else the shown row's name. A stored category
// keeps its code: its sub-categories and items are filed under it.
void saveCategory(db::Connection& conn, const CategoryEntry& entry);

bool categoryHasSubCategories(db::Connection& conn, const QString& catId);
void deleteCategory(db::Connection& conn, const QString& catId);

// --- sub-categories -------------------------------------------------------------------------

struct SubCategoryEntry {
    bool hasRow = false;
    bool adding = false;
    QString storedCode;
    QString code; // formed by Add, never typed
    QString name;
    QString catId;
};
std::optional<Refusal> checkSubCategory(db::Connection& conn, const SubCategoryEntry& entry);
void saveSubCategory(db::Connection& conn, const SubCategoryEntry& entry);

bool subCategoryHasItems(db::Connection& conn, const QString& subCatId);
void deleteSubCategory(db::Connection& conn, const QString& subCatId);

// --- items ----------------------------------------------------------------------------------

// The item panel's text boxes by index, as the item master numbers them.
enum ItemBox {
    AutoCodeBox = 0,
    NameBox = 1,
    PurchasePriceBox = 2,
    SellingPriceBox = 3,
    UnitBox = 4,
    ReorderBox = 5,
    PurchaseDiscountBox = 6,
    DescriptionBox = 7,
    SaleDiscountBox = 8,
    ValuationCostBox = 9,
    PackPcsBox = 10,
    PackingBox = 11,
    BarCodeBox = 12,
    PurchaseSchemeBox = 16,
    PurchaseBonusBox = 17,
    SaleSchemeBox = 18,
    SaleBonusBox = 19,
};
inline constexpr int ItemBoxCount = 20;
// The object name of box `index` ("InvTxt2"), which a refusal names for the focus.
QString itemBoxName(int index);

// The values of a new item, as Add fills the boxes.
struct ItemDefaults {
    static inline const QString Price = QStringLiteral("0.00");
    static inline const QString Rate = QStringLiteral("0");
    static inline const QString SchemeQty = QStringLiteral("1");
    static inline const QString Bonus = QStringLiteral("0");
    static inline const QString PackPcs = QStringLiteral("1");
    static inline const QString Unit = QStringLiteral("Crtns");
    static inline const QString Reorder = QStringLiteral("0.00");
    static inline const QString Cost = QStringLiteral("0.00");
};
// Box texts of a new item: every box Add fills, with the defaults above.
void fillItemDefaults(std::array<QString, ItemBoxCount>& boxes);

// What the item panel hands over: the box texts, the brand chosen (nullopt when the brand
// box's text matches no brand), the cost method, the status, the category and sub-category
// shown, whether the list holds a row (the pending new one counts), whether a new item is
// being added and the code the shown item is stored under.
struct ItemEntry {
    std::array<QString, ItemBoxCount> boxes;
    std::optional<int> brandId = NoBrand;
    bool weightedAverage = true;
    bool inactive = false;
    QString catId;
    QString subCatId;
    bool hasRow = false;
    bool adding = false;
    QString storedCode;
    // The valuation cost box holds the cost the item showed, untouched: the item's stored
    // costs (the cost as entered and the refreshed one) stay as they are.
    bool costAsShown = false;
};
// The item's valuation cost as it stands now (shell/StockCost.h: every date of year `fyId`
// under `invMove`), as the item master's box shows it ("0.00"); empty for a code that is no
// item. Throws db::Error.
QString shownItemCost(db::Connection& conn, const QString& itemCode, int fyId, const appdb::CountedKinds& invMove);

// Runs the item master's checks in order; the first that fails is returned. Beyond the
// form's own checks, no save may take a code another item has, and an item whose stock lines
// name it keeps its code.
std::optional<Refusal> checkItem(db::Connection& conn, const ItemEntry& entry);
// Writes all 24 columns (a new row while adding, else the row stored under `storedCode`) and
// returns the item code saved. Item codes are stored without blanks at either end. When an
// existing item's code changes, its picture file follows it; when it cannot, the reason is
// put in `pictureProblem` (the item is saved all the same). Throws db::Error when the row
// cannot be written; nothing is then changed.
QString saveItem(db::Connection& conn, const ItemEntry& entry, QString* pictureProblem = nullptr);

// Whether any stock line (of any document, cancelled or not) names the item.
bool itemHasStockLines(db::Connection& conn, const QString& itemCode);
// What an item delete did with the item's picture file.
struct ItemDelete {
    QString refused;  // the picture could not be moved aside: nothing was deleted
    QString leftover; // the item is deleted, but its picture, moved aside, could not be removed
};
// Deletes the item and its picture file, so that a later item given the same code starts
// without one. The picture is moved aside first and put back when the row cannot be deleted
// (db::Error is then thrown on).
ItemDelete deleteItem(db::Connection& conn, const QString& itemCode);

// The checks' messages, for the windows and the tests.
namespace messages {
inline const QString CannotSave = QStringLiteral("Cannot Save");
inline const QString CannotDelete = QStringLiteral("Cannot Delete");
inline const QString DeleteConfirmation = QStringLiteral("Delete Confirmation");
inline const QString ClickAdd = QStringLiteral("Click on Add Button before adding record.");
inline const QString CategoryExists =
    QStringLiteral("A category is already present with the same code. Give a different code.");
inline const QString SubCategoryExists =
    QStringLiteral("A sub category is already present with the same code. Give a different code.");
inline const QString ItemExists =
    QStringLiteral("An item is already present with the same item code. Give a different item code.");
inline const QString BadItemCode =
    QStringLiteral("Item code cannot contain / \\ : * ? \" < > | or blanks at either end.");
QString itemHasLedgerEntries(const QString& itemName);
QString itemCodeLocked(const QString& itemName, const QString& storedCode);
} // namespace messages

} // namespace inventory
