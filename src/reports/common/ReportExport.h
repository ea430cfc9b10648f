#pragma once
// ExcelReportExport: a report form's "Excel" button. The report supplies its check and grid
// query (as its View button runs them), its title and period texts, its columns (each a
// heading, width, kind and the field of the report recordset shown in it), any fixed rows
// before the records and the total boxes' texts under their columns. The records are read
// from a clone of the form's recordset, so the grid keeps its current line and the clone
// sees what the form computed in memory (a ledger's running balance).
//
// Numbers stay numbers, a total's displayed text is read as a number ("(1200.00)" is
// -1200), account and party codes are whole numbers (codeColumn), and references stay text
// ("00123"). Amounts carry "#,##0.00;(#,##0.00)", the
// totals row the same in bold. A workbook that cannot be built, written or opened is
// reported as "Cannot Export" with the reason.

#include "platform/db/Recordset.h"
#include "platform/sheet/Workbook.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace reports {

struct ExportColumn {
    sheet::Column column;
    QString field; // empty: a column filled only by fixed rows and totals
    bool code = false; // a code column (codeColumn)
};

struct ExportSpec {
    QString title;
    QString period;
    std::vector<ExportColumn> columns;
    std::vector<sheet::Row> fixedRows;
    sheet::Row totals;
    // Widths of the empty columns after `columns`, where the report's sheet widens them too.
    QList<double> widthsBeyond;
};

// A column of account or party codes: each a whole number in the general format, as the codes
// are numbers; a stored code that is not a plain whole number (a leading zero, a letter) keeps
// its text. Every workbook writes its codes through it.
ExportColumn codeColumn(const QString& heading, double width, const QString& field);

// The workbook of `spec` over the rows of a clone of `records` (none when closed).
sheet::Workbook reportWorkbook(const ExportSpec& spec, const db::Recordset& records);

// The whole button: the check (refusals show their own message), the grid query, the wait
// picture shown while the workbook is written, then the workbook exported and opened.
// `spec` is built after the query, so it reads the totals and labels the query wrote.
// `path` empty: a new file in the temporary folder. Returns whether a workbook was written.
bool ExcelReportExport(const std::function<bool()>& criteriaCheck, const std::function<bool()>& gridQuery,
                       const std::function<ExportSpec()>& spec, const db::Recordset& records,
                       QWidget* waitPic = nullptr, const QString& path = {});

// The form's wait notice WaitPic (boxed, hidden until an export runs).
QLabel* excelWaitNotice(QWidget* owner);

} // namespace reports
