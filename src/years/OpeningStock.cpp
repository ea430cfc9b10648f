/*
 * Loads, saves and deletes the opening stock lines of one entry at one location in StockFlow, and
 * prepares grid lines from the item catalogue. FlowId ties a grid line to its stored row: a save
 * removes the rows whose FlowId has left the grid, rewrites those still there and adds the rest.
 * Serial is numbered afresh from the grid's order on every save, and reading sorts by it, so the
 * lines come back as they were arranged.
 */
#include "years/OpeningStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/InvoiceRules.h"

#include <QSet>

namespace years {

using vouchers::EntryLine;

// Lets fillItem fill the line by the rules of the chosen trade side, then puts the opening entry's
// own values over it: whichever side is used, the rate ends as ValuationCost2 and the discount
// rate and FOC as 0. calcLineValue has to come last, or the line's value would rest on the
// replaced figures.
void fillOpeningItem(EntryLine& line, const db::Record& item, bool pickedFromList)
{
    vouchers::fillItem(line, item, pickedFromList ? vouchers::TradeSide::Purchase : vouchers::TradeSide::Sale);
    line.cell[vouchers::RateCol] = text::plainNumber(item.real("ValuationCost2"));
    line.cell[vouchers::DiscRateCol] = QStringLiteral("0");
    line.cell[vouchers::FocCol] = QStringLiteral("0");
    vouchers::calcLineValue(line);
}

int catalogueItemCount(db::Connection& conn)
{
    // Service items are counted here though catalogueLines leaves them out, so this can be more
    // than the number of lines it returns.
    return int(db::value::toInteger(conn.scalar(QStringLiteral("SELECT COUNT(ItemCode) FROM StockLevel3"))));
}

std::vector<EntryLine> readOpeningStock(db::Connection& conn, qint64 tranNo, int locationId)
{
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT * FROM StockFlow WHERE TranNo = ? AND LocationID = ? ORDER BY Serial, FlowId"),
        {tranNo, locationId});
    // The column lookup is built once and shared by the records of all rows.
    const db::Columns columns(rs.columns);
    std::vector<EntryLine> out;
    out.reserve(rs.rows.size());
    for (const auto& values : rs.rows)
        out.push_back(vouchers::entryLineOf(db::Record(columns, values), true));
    return out;
}

void saveOpeningStock(db::Connection& conn, qint64 tranNo, int locationId, const std::vector<EntryLine>& lines)
{
    // Batch mode gathers the removals, edits and additions until updateBatch at the end. FlowId is
    // the key by which each changed row is found again in the table.
    db::Recordset rs = db::Recordset::open(
        conn, QStringLiteral("SELECT * FROM StockFlow WHERE TranNo = ? AND LocationID = ? ORDER BY Serial, FlowId"),
        {tranNo, locationId}, db::EditTarget{QStringLiteral("StockFlow"), {QStringLiteral("FlowId")}},
        db::WriteMode::Batch);
    // A FlowId of 0 marks a line not stored yet, so it has nothing to keep.
    QSet<qint64> kept;
    for (const EntryLine& l : lines)
        if (!l.isBlank() && l.flowId != 0)
            kept.insert(l.flowId);
    // Stored lines no longer in the grid, or left without a code, go.
    for (bool more = rs.first(); more;) {
        // After a removal the cursor already stands on the following row, so only the end is
        // tested; calling next() as well would skip a row unchecked.
        if (!kept.contains(db::value::toInteger(rs.value("FlowId")))) {
            rs.remove();
            more = !rs.isEof();
        } else {
            more = rs.next();
        }
    }
    int serial = 0;
    QSet<qint64> written;
    for (const EntryLine& l : lines) {
        if (l.isBlank())
            continue;
        const vouchers::StockLine s = vouchers::stockLineOf(l);
        // A line shown twice (never by this form) would be stored once and added once.
        if (s.flowId != 0 && !written.contains(s.flowId)
            && rs.find("FlowId", s.flowId, db::Recordset::FindFrom::First)) {
            written.insert(s.flowId);
        } else {
            rs.addNew();
            // Set on new rows only; the rows found above were selected by this TranNo and have it
            // already.
            rs.setValue("TranNo", tranNo);
        }
        // Blank lines were skipped before this, so they leave no gap: an item, a blank and another
        // item get 1 and 2.
        rs.setValue("Serial", ++serial);
        rs.setValue("LocationID", locationId);
        rs.setValue("ItemCode", s.itemCode);
        rs.setValue("ItemName", s.itemName);
        rs.setValue("Crtn", s.crtn);
        rs.setValue("CrtnPcs", s.crtnPcs);
        rs.setValue("Bonus", s.bonus);
        rs.setValue("BonusPcs", s.bonusPcs);
        rs.setValue("StockIn", s.quantity);
        rs.setValue("Unit", s.unit);
        rs.setValue("Rate", s.rate);
        rs.setValue("GrossAmt", s.grossAmt);
        rs.setValue("DiscRate", s.discRate);
        rs.setValue("DiscAmt", s.discAmt);
        rs.setValue("ItemValue", s.itemValue);
        rs.setValue("SchemeQty", s.schemeQty);
        rs.setValue("FOC", s.foc);
        rs.setValue("PackPcs", s.packPcs);
        rs.setValue("Packing", s.packing);
        rs.update();
    }
    rs.updateBatch();
}

void deleteOpeningStock(db::Connection& conn, qint64 tranNo, int locationId)
{
    // Opens and commits its own transaction. The entry's lines at other locations stay.
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ? AND LocationID = ?"), {tranNo, locationId});
    tx.commit();
}

std::vector<EntryLine> catalogueLines(db::Connection& conn)
{
    // In SQL a null CatID does not satisfy <>, so items without a category are left out along with
    // the services. The loop below reads the columns by their position in this list.
    const db::ResultSet rs = conn.select(QStringLiteral(
        "SELECT ItemCode, ItemName, Unit, PurchasePrice, PromoSPcs, PackPcs FROM StockLevel3 "
        "WHERE CatID <> 'Service' ORDER BY ItemCode"));
    std::vector<EntryLine> out;
    out.reserve(rs.rows.size());
    const QString zero = QStringLiteral("0");
    for (const auto& r : rs.rows) {
        EntryLine e;
        e.cell[vouchers::ItemCodeCol] = db::value::toText(r[0]);
        e.cell[vouchers::ItemNameCol] = db::value::toText(r[1]);
        // With quantities, gross amount and value all at 0 the line already agrees with itself, so
        // it needs no calcLineValue.
        for (const int c : {vouchers::CrtnCol, vouchers::CrtnPcsCol, vouchers::BonusCol, vouchers::BonusPcsCol,
                            vouchers::QuantityCol, vouchers::GrossAmtCol, vouchers::DiscRateCol, vouchers::DiscAmtCol,
                            vouchers::ItemValueCol, vouchers::FocCol})
            e.cell[c] = zero;
        e.cell[vouchers::UnitCol] = db::value::toText(r[2]);
        // The rate offered here is the purchase price, unlike fillOpeningItem, which takes
        // ValuationCost2.
        e.cell[vouchers::RateCol] = text::plainNumber(db::value::toMoney(r[3]));
        e.cell[vouchers::SchemeQtyCol] = text::plainNumber(db::value::toReal(r[4]));
        e.cell[vouchers::PackPcsCol] = text::plainNumber(db::value::toReal(r[5]));
        out.push_back(e);
    }
    return out;
}

} // namespace years
