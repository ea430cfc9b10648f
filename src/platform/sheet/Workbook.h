#pragma once
// A report exported as a spreadsheet workbook (.xlsx).
//
// Every export has the same sheet: the title in A1 and the period in A2 (bold, blue), row 3
// empty, the headings in row 4 (bold), then any fixed rows (a balance brought forward), one
// row per record, and, only when there is at least one record, one empty row and the totals
// row (bold, in the columns' number formats). Each report supplies its own columns, rows and
// totals.
//
//   sheet::Workbook book("Trial Balance", "As On January 31, 2024",
//                        {{"Acc Code", sheet::Kind::Text, 10},
//                         {"Account Name", sheet::Kind::Text, 40},
//                         {"Debit", sheet::Kind::Money, 12}});
//   book.addRow({"11001001", "Cash in Hand", text::Money::cents(123456)});
//   book.setTotals({{}, {}, "1,234.56"});
//   sheet::exportAndOpen(book);
//
// Values keep their type: numbers and amounts are written as numbers, dates as dates and
// texts as texts. A text is never read as a formula ("=1+1" stays the text "=1+1") and a
// code such as "00123" in a text column stays "00123". A text given for a number, amount or
// date column (the displayed text of a total box, a date read from the database) is read as
// a value of that column when it is one ("(1,234.50)" is -1234.5) and kept as text otherwise.

#include "platform/files/WholeFile.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>

namespace sheet {

// What a column holds; decides how a text given for it is read and the default format.
enum class Kind { Text, Number, Money, Integer, Date };

struct Column {
    Column(QString heading, Kind kind = Kind::Text, double width = 0, QString numberFormat = {})
        : heading(std::move(heading)), kind(kind), width(width), numberFormat(std::move(numberFormat))
    {
    }

    QString heading;
    Kind kind = Kind::Text;
    // In the spreadsheet's character units; 0 leaves the sheet's default width.
    double width = 0;
    // A spreadsheet number format ("#,##0.00", "dd-mm-yyyy"). Empty: the format the screen
    // shows for the kind: "#,##0.00;(#,##0.00)" for amounts, "0.00;(0.00)" for numbers
    // (quantities and rates with their two decimals), the general format for whole numbers
    // and "dd-mm-yyyy" for dates (a date without a format would show as a serial number).
    QString numberFormat;
};

class Cell {
public:
    using Value = std::variant<std::monostate, QString, double, qint64, text::Money, QDate>;

    Cell() = default; // an empty cell: nothing is written
    Cell(const QString& text) : value_(text) {}
    Cell(const char* text) : value_(QString::fromUtf8(text)) {}
    Cell(double number) : value_(number) {}
    Cell(int number) : value_(qint64(number)) {}
    Cell(qint64 number) : value_(number) {}
    Cell(text::Money amount) : value_(amount) {}
    Cell(QDate date) : value_(date) {}

    // A field value as a recordset gives it: null -> empty, text, whole or real numbers,
    // dates, text::Money. Anything else is taken as its text.
    static Cell fromVariant(const QVariant& value);

    // Empty cells, and empty texts, leave their cell empty.
    bool isEmpty() const;
    const Value& value() const { return value_; }

private:
    Value value_;
};

using Row = QList<Cell>;

class Workbook {
public:
    Workbook(QString title, QString period, QList<Column> columns);

    // A row written after the headings and before the records, always present even when all
    // its cells are empty.
    void addFixedRow(Row cells);
    // One record. Missing trailing cells are empty.
    void addRow(Row cells);
    // The totals, each under its column; written only when there is at least one record.
    void setTotals(Row cells);
    // Widths of the empty columns after the report's own, in order: a report whose sheet
    // widens a range beyond its data ("D to L 15" over columns A to H) gives the rest here.
    void setWidthsBeyond(QList<double> widths);

    const QString& title() const { return title_; }

    // Writes the workbook to `path`, whole or not at all (files::WholeFile): a file of that name
    // is replaced only by a whole workbook. Returns why it could not be written (a sheet too
    // large, say, is a failure of its own reason), nullopt when it was.
    std::optional<files::WriteFailure> save(const QString& path) const;
    // The same through `file`, not yet open, which takes its name once the workbook is whole.
    std::optional<files::WriteFailure> save(files::WholeFile& file) const;

private:
    QString title_;
    QString period_;
    QList<Column> columns_;
    QList<Row> fixedRows_;
    QList<Row> rows_;
    Row totals_;
    QList<double> widthsBeyond_;
};

struct ExportResult {
    QString path;   // the file written (empty when nothing was)
    QString error;  // why it was not written; empty when it was
    bool opened = false;
    bool ok() const { return error.isEmpty(); }
};

// Saves the workbook to `path`, or to a new file in the temporary folder when `path` is
// empty, and opens it with the desktop's default program. A file that cannot be written is
// reported to the user ("Cannot Export") and so is a written file that no program opens.
// `written` is called once the writing is over, written or failed, before any message is shown
// or the file opened (a caller takes down what it showed meanwhile).
ExportResult exportAndOpen(const Workbook& workbook, const QString& path = {},
                           const std::function<void()>& written = {});

} // namespace sheet
