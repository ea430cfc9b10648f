#pragma once
// A read-only grid showing the visible rows of a recordset, in its order, one column per
// field; amounts and quantities in a number format, an empty value left blank.

#include <QString>

#include <utility>
#include <vector>

class QTableWidget;

namespace db {
class Recordset;
}

namespace inventory {

struct GridColumn {
    enum Kind { Text, Amount, Quantity };
    GridColumn(QString heading, QString field, Kind kind = Text, QString format = {})
        : heading(std::move(heading)), field(std::move(field)), kind(kind), format(std::move(format))
    {
    }
    QString heading;
    QString field;
    Kind kind;
    QString format; // for Amount and Quantity
};

// Sets the headings and fills one row per visible row of `rs`; the current row of `rs` is
// the grid's current row. The recordset's position is kept.
void fillGrid(QTableWidget* grid, db::Recordset& rs, const std::vector<GridColumn>& columns);
// Makes `grid` read-only with whole-row selection.
void setUpReadOnlyGrid(QTableWidget* grid);

} // namespace inventory
