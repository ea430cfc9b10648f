#pragma once
// The printed chart of accounts (layout `AccList`) and the print query behind the "Chart"
// buttons of the account forms.

#include <QtGlobal>

namespace shell {
class Parent;
}

namespace accounts {

// Which part of the chart a "Chart" button prints.
enum ChartIndex : int {
    WholeChart = 0,  // every main type, sub type and account
    OneMainType = 1, // one main type with all its sub types and their accounts
    OneSubType = 2,  // one main type with only one of its sub types and its accounts
};

// Opens the chart's hierarchical data (main types, their sub types, their accounts, each in
// code order) into the main window's CARst, starts `AccList` over it and shows the preview
// modally; when the preview closes CARst is released, so that a second print starts afresh. `typeId` is used by
// indices 1 and 2, `level2Id` by index 2. A query that cannot be opened is reported in a
// message box and nothing is shown.
void printChart(shell::Parent& parent, int chartIndex, qint64 typeId, qint64 level2Id);

} // namespace accounts
