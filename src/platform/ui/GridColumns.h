#pragma once
// Grid column widths shared by the find forms and the report grids.

class QTableView;

namespace ui {

// Widens each column of `grid` that is narrower than its caption needs: the caption's
// text in the header's font plus `padding` pixels (margins, and the sort arrow where shown).
void widenToCaptions(QTableView* grid, int padding);

} // namespace ui
