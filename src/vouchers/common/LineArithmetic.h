#pragma once
// The item lines of a document as the entry grid holds them: one row of cell texts per line,
// and the arithmetic that turns cartons, loose pieces and free goods into quantities and
// amounts. Cells are read as numbers (a text that is not a number counts 0) and written back
// as text, so the grid, the totals and the save all read the same values.

#include "platform/text/Money.h"
#include "db/DocumentKinds.h"
#include "vouchers/common/DocumentKind.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Recordset;
class Record;
}

namespace vouchers {

// Grid columns, in order; each is the StockFlow column of the same name (Quantity is
// StockOut or StockIn by the kind's stock direction).
enum LineColumn {
    ItemCodeCol = 0,
    ItemNameCol,
    CrtnCol,
    CrtnPcsCol,
    BonusCol,
    BonusPcsCol,
    QuantityCol,
    UnitCol,
    RateCol,
    GrossAmtCol,
    DiscRateCol,
    DiscAmtCol,
    ItemValueCol,
    SchemeQtyCol,
    FocCol,
    PackPcsCol,
    PackingCol,
    LineColumnCount
};

// Captions (centred by leading blanks, as the grid shows them) and display formats.
QString lineColumnCaption(int column);
QString lineColumnFormat(int column); // empty: shown as typed
// The widest text each column shows, for its width: a number column's largest value (a
// line's amount reaches 999,999,999.99) in its format; empty for the text columns.
QStringList lineColumnWidest();

struct EntryLine {
    std::array<QString, LineColumnCount> cell;
    qint64 flowId = 0; // the StockFlow row it was loaded from; 0 for a new line
    bool isBlank() const { return cell[ItemCodeCol].isEmpty(); }
};

// Largest quantity or rate a cell takes.
inline constexpr double LineValueLimit = 99999999;
// Longest description or packing text.
inline constexpr int LineTextLimit = 250;

// The value of a cell: its text as a number, 0 when it is not one.
double cellValue(const EntryLine& line, int column);
// An amount cell (rate, gross, discount, net) as exact money; 0 when not a number.
text::Money cellAmount(const EntryLine& line, int column);

// Moves `items` (the shared active-item list, in code order) to the item a typed code names:
// a code ending in "*" or "%" takes the first item whose code starts with the text before
// it; any other code must match a whole code. Case is ignored; every other character,
// quotes and wildcards included, is itself. Returns false (and the list stands at EOF)
// when there is none.
bool findItemCode(db::Recordset& items, const QString& typed);

// How an item reached the line: its code typed into the cell, or picked from the item list.
enum class ItemFill { Typed, Picked };

// Puts the item at `item` into the line: code, display name, zero quantities, unit, rate,
// discount rate, scheme, pieces per carton and packing (rate, discount and scheme from the
// selling or the purchase fields by `side`). Empty values stay empty; nothing fails.
// A stock document's line gets discount "0" and free pieces "0"; its scheme is the sale
// scheme when typed and the purchase scheme when picked.
void fillItem(EntryLine& line, const db::Record& item, TradeSide side, ItemFill fill = ItemFill::Typed);

// A line priced at cost (stock adjustments) takes the item's weighted-average cost as of the
// document's date in year `fyId` under the stock-movement filter `invMove` (shell/StockCost.h) as its rate, and is recomputed. A line
// whose code is no item keeps its rate. Throws db::Error when the cost cannot be read.
void priceAtCost(EntryLine& line, db::Connection& conn, int fyId, const QDate& date,
                 const appdb::CountedKinds& invMove);

// Every line of `lines` with an item priced as priceAtCost() prices one, with one read of the
// costs; returns the rows whose rate changed. Throws db::Error when the costs cannot be read.
std::vector<int> priceLinesAtCost(std::vector<EntryLine>& lines, db::Connection& conn, int fyId, const QDate& date,
                                  const appdb::CountedKinds& invMove);

// The recomputations after a quantity cell was typed, each ending in calcLineValue().
void calcFromCrtn(EntryLine& line);
void calcFromCrtnPcs(EntryLine& line);
void calcFromBonus(EntryLine& line);
void calcFromBonusPcs(EntryLine& line);
// Quantity, gross (cartons times rate, whole units, half to even), discount (from the rate
// in percent, to the cent, half away from zero) and net of the line.
void calcLineValue(EntryLine& line);

// Free pieces of a scheme: trunc(pieces × free ÷ scheme) worked out exactly from the
// decimals shown, so 61 pieces at 7 + 7 give 61. 0 when the scheme is not above 0.
double freePieces(double pieces, double schemeQty, double schemeFree);

// True when the line's gross or net is beyond what Money holds.
bool lineOutOfRange(const EntryLine& line);

// What the grid shows before a cell is edited: whether it may be, and the messages shown
// when not (title, text), in order.
struct EditGuard {
    bool allowed = true;
    struct Message {
        QString title;
        QString text;
    };
    std::vector<Message> messages;
};
EditGuard guardEdit(const EntryLine& line, int column);

// Why a discount typed as an amount is refused: above the line's gross, whether typed so or
// left so by a later quantity or rate.
inline constexpr char DiscountAboveGross[] = "The discount cannot be more than the gross amount of the line.";

// The line after the user commits `text` into `column`, recomputed; nullopt when the text
// is refused (the line then stays as it was), with the reason in `why` when given. `items`
// serves the code column.
std::optional<EntryLine> commitCell(const EntryLine& line, int column, const QString& text,
                                    db::Recordset* items, TradeSide side, QString* why = nullptr);

} // namespace vouchers
