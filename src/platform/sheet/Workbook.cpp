#include "platform/sheet/Workbook.h"

#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Clock.h"
#include "platform/ui/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <memory>

namespace sheet {

namespace {

constexpr int TitleRow = 0;
constexpr int PeriodRow = 1;
constexpr int HeadingRow = 3;
constexpr int FirstBodyRow = 4;
const char* const DefaultDateFormat = "dd-mm-yyyy";

// The number format of a column's numbers, as the screen shows them.
QString numberFormatOf(const Column& column)
{
    if (!column.numberFormat.isEmpty())
        return column.numberFormat;
    switch (column.kind) {
    case Kind::Money: return QStringLiteral("#,##0.00;(#,##0.00)");
    case Kind::Number: return QStringLiteral("0.00;(0.00)");
    default: return {};
    }
}

QString cellAddress(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// "(1,234.50)" is how the forms show a negative amount; a spreadsheet reads it as -1234.5.
QString withoutParentheses(const QString& text, bool& negative)
{
    negative = false;
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        return t.mid(1, t.size() - 2).trimmed();
    }
    return t;
}

// A text given for a number or amount column, read as the number it shows, if it shows one.
std::optional<double> readNumber(const QString& text, Kind kind)
{
    bool negative = false;
    const QString t = withoutParentheses(text, negative);
    if (negative && (t.startsWith(u'-') || t.startsWith(u'+')))
        return std::nullopt;
    double value = 0;
    if (kind == Kind::Money) {
        const auto money = text::Money::parse(t);
        if (!money)
            return std::nullopt;
        value = money->toDouble();
    } else {
        static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d[\\d,]*)?(\\.\\d*)?$"));
        if (!plain.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
            return std::nullopt;
        bool ok = false;
        value = QString(t).remove(u',').toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return negative ? -value : value;
}

// A text given for a date column: the database's ISO dates and times, or the forms'
// "dd-MM-yyyy".
QDate readDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.size() == 19 && t.at(10) == u' ' ? t.left(10) : t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    return d;
}

// libxlsxwriter prints numbers with the C library's printf, which follows the user's locale:
// with a decimal comma 1234.56 would be stored as "1234,56", which no spreadsheet reads as
// a number. The C locale is put in force for this thread while a workbook is written.
class CNumericLocale {
public:
    CNumericLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))),
          previous_(c_ ? uselocale(c_) : nullptr)
    {
    }
    ~CNumericLocale()
    {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const
    {
        if (wb)
            workbook_close(wb);
    }
};

// Writes one workbook; formats are made once per style and shared by the cells.
class Writer {
public:
    Writer(lxw_workbook* wb, lxw_worksheet* ws) : wb_(wb), ws_(ws) {}

    lxw_format* format(bool bold, bool blue, const QString& numberFormat)
    {
        if (!bold && !blue && numberFormat.isEmpty())
            return nullptr;
        const QString key = QStringLiteral("%1%2%3").arg(int(bold)).arg(int(blue)).arg(numberFormat);
        if (auto it = formats_.constFind(key); it != formats_.cend())
            return *it;
        lxw_format* f = workbook_add_format(wb_);
        if (bold)
            format_set_bold(f);
        if (blue)
            format_set_font_color(f, LXW_COLOR_BLUE); // colour index 5 of the standard palette
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        formats_.insert(key, f);
        return f;
    }

    // Returns the reason when the cell could not be written.
    std::optional<QString> text(int row, int col, const QString& s, bool bold, bool blue = false)
    {
        if (s.isEmpty())
            return std::nullopt;
        // Always a string cell: a text beginning with "=" is never a formula.
        return check(row, col,
                     worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col),
                                            s.toUtf8().constData(), format(bold, blue, {})));
    }

    std::optional<QString> number(int row, int col, double value, const Column& column, bool bold)
    {
        if (!std::isfinite(value))
            return QStringLiteral("Cell %1 holds no valid number.").arg(cellAddress(row, col));
        const QString fmt = column.kind == Kind::Date ? QString() : numberFormatOf(column);
        return check(row, col,
                     worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), value,
                                            format(bold, false, fmt)));
    }

    std::optional<QString> date(int row, int col, QDate d, const Column& column, bool bold)
    {
        if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
            return QStringLiteral("Cell %1 holds a date a spreadsheet cannot show.")
                .arg(cellAddress(row, col));
        const QString fmt = column.kind == Kind::Date && !column.numberFormat.isEmpty()
                                ? column.numberFormat
                                : QString::fromLatin1(DefaultDateFormat);
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
        return check(row, col,
                     worksheet_write_datetime(ws_, lxw_row_t(row), lxw_col_t(col), &dt,
                                              format(bold, false, fmt)));
    }

    std::optional<QString> cell(int row, int col, const Cell& cell, const Column& column, bool bold)
    {
        if (cell.isEmpty())
            return std::nullopt;
        const Cell::Value& v = cell.value();
        if (const auto* s = std::get_if<QString>(&v)) {
            switch (column.kind) {
            case Kind::Text:
                break;
            case Kind::Number:
            case Kind::Money:
            case Kind::Integer:
                if (const auto n = readNumber(*s, column.kind))
                    return number(row, col, *n, column, bold);
                break;
            case Kind::Date:
                if (const QDate d = readDate(*s); d.isValid())
                    return date(row, col, d, column, bold);
                break;
            }
            return text(row, col, *s, bold);
        }
        if (const auto* n = std::get_if<double>(&v))
            return number(row, col, *n, column, bold);
        if (const auto* n = std::get_if<qint64>(&v))
            return number(row, col, double(*n), column, bold);
        if (const auto* m = std::get_if<text::Money>(&v))
            return number(row, col, m->toDouble(), column, bold);
        if (const auto* d = std::get_if<QDate>(&v))
            return date(row, col, *d, column, bold);
        return std::nullopt;
    }

private:
    std::optional<QString> check(int row, int col, lxw_error err)
    {
        if (err == LXW_NO_ERROR)
            return std::nullopt;
        return QStringLiteral("Cell %1: %2").arg(cellAddress(row, col), QString::fromUtf8(lxw_strerror(err)));
    }

    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    QHash<QString, lxw_format*> formats_;
};

QString fileNamePart(const QString& title)
{
    QString name;
    for (QChar c : title.trimmed())
        name += c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' ? c : u'_';
    return name.isEmpty() ? QStringLiteral("Workbook") : name;
}

// Whether `bytes` end as a workbook's zip ends: its directory's closing record, with the
// directory just before it. A file cut short where its writer did not see it never does.
bool endsAsAWorkbook(const QString& path)
{
    constexpr qsizetype ClosingRecord = 22;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < ClosingRecord || !file.seek(size - ClosingRecord))
        return false;
    const QByteArray last = file.read(ClosingRecord);
    if (last.size() != ClosingRecord)
        return false;
    const auto* end = reinterpret_cast<const unsigned char*>(last.constData());
    const auto word = [end](int at) {
        return quint32(end[at]) | quint32(end[at + 1]) << 8 | quint32(end[at + 2]) << 16 | quint32(end[at + 3]) << 24;
    };
    return word(0) == 0x06054b50 && qint64(word(16)) + qint64(word(12)) + ClosingRecord == size;
}

// The scratch files an older version of the program wrote a workbook in before copying it, left
// in the temporary folder when it was ended meanwhile.
void removeOlderVersionsScratchFiles()
{
    static const QRegularExpression scratch(QStringLiteral("\\Atarvo-sheet-[A-Za-z0-9]{6}\\.xlsx\\z"));
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList({QStringLiteral("tarvo-sheet-*.xlsx")}, QDir::Files))
        if (scratch.match(name).hasMatch())
            QFile::remove(temporary.filePath(name));
}

} // namespace

Cell Cell::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<text::Money>())
        return Cell(value.value<text::Money>());
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Cell(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Cell(value.toDouble());
    case QMetaType::QDate:
        return Cell(value.toDate());
    case QMetaType::QDateTime:
        return Cell(value.toDateTime().date());
    default:
        return Cell(value.toString());
    }
}

bool Cell::isEmpty() const
{
    if (std::holds_alternative<std::monostate>(value_))
        return true;
    if (const auto* s = std::get_if<QString>(&value_))
        return s->isEmpty();
    return false;
}

Workbook::Workbook(QString title, QString period, QList<Column> columns)
    : title_(std::move(title)), period_(std::move(period)), columns_(std::move(columns))
{
}

void Workbook::addFixedRow(Row cells)
{
    fixedRows_.append(std::move(cells));
}

void Workbook::addRow(Row cells)
{
    rows_.append(std::move(cells));
}

void Workbook::setTotals(Row cells)
{
    totals_ = std::move(cells);
}

void Workbook::setWidthsBeyond(QList<double> widths)
{
    widthsBeyond_ = std::move(widths);
}

std::optional<files::WriteFailure> Workbook::save(const QString& path) const
{
    files::WholeFile file(path, files::WholeFile::Naming::Chosen);
    return save(file);
}

std::optional<files::WriteFailure> Workbook::save(files::WholeFile& file) const
{
    const auto refused = [](QString reason) { return files::WriteFailure{files::WriteFailure::Cause::Other, {}, reason, {}}; };
    const qint64 lastRow = FirstBodyRow + fixedRows_.size() + rows_.size()
                           + (rows_.isEmpty() ? 0 : 2) - 1;
    if (lastRow >= LXW_ROW_MAX)
        return refused(QStringLiteral("The report has more rows than a sheet can hold."));
    if (columns_.size() > LXW_COL_MAX)
        return refused(QStringLiteral("The report has more columns than a sheet can hold."));

    // libxlsxwriter writes the whole file at its close, to a path: the path it is given is the
    // whole-file writer's own file, which takes its name only once whole and is dropped if the
    // program dies meanwhile. It does not look at what every write of its own working files
    // wrote: one cut short at the file-size limit, or a file that does not end as a workbook
    // ends, is a failure.
    removeOlderVersionsScratchFiles();
    const db::FileSizeLimitWatch limit;
    if (!file.open())
        return file.failure().value_or(files::WriteFailure{});
    const QString through = file.pathToWriteThrough();
    const QString folder = QFileInfo(file.target()).absolutePath();

    // Its own scratch files, which it makes under names and removes at once, in the write's own
    // scratch folder: one a kill left meanwhile goes with the write's record.
    QByteArray scratch = QFile::encodeName(file.scratchFolder());
    lxw_workbook_options options{};
    options.tmpdir = scratch.isEmpty() ? nullptr : scratch.data();

    const CNumericLocale cNumbers;
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(
        workbook_new_opt(QFile::encodeName(through).constData(), &options));
    if (!wb)
        return refused(QStringLiteral("The workbook could not be started."));
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
    if (!ws)
        return refused(QStringLiteral("The workbook could not be started."));
    Writer w(wb.get(), ws);
    // Made "now" as the program tells the time: the same workbook is then the same file.
    lxw_doc_properties properties = {};
    properties.created = time_t(text::Clock::now().toSecsSinceEpoch());
    workbook_set_properties(wb.get(), &properties);

    std::optional<QString> error;
    auto keep = [&error](std::optional<QString> e) {
        if (e && !error)
            error = std::move(e);
        return !error;
    };
    auto writeRow = [&](int row, const Row& cells, bool bold) {
        if (cells.size() > columns_.size()) {
            keep(QStringLiteral("Row %1 has more cells than the sheet has columns.").arg(row + 1));
            return;
        }
        for (int c = 0; c < cells.size() && !error; ++c)
            keep(w.cell(row, c, cells.at(c), columns_.at(c), bold));
    };

    const auto widthOf = [this](int c) {
        return c < columns_.size() ? columns_.at(c).width : widthsBeyond_.at(c - columns_.size());
    };
    for (int c = 0; c < columns_.size() + widthsBeyond_.size() && !error; ++c) {
        if (const double width = widthOf(c); width > 0) {
            const lxw_error e = worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, nullptr);
            if (e != LXW_NO_ERROR)
                keep(QString::fromUtf8(lxw_strerror(e)));
        }
    }
    keep(w.text(TitleRow, 0, title_, true, true));
    keep(w.text(PeriodRow, 0, period_, true, true));
    for (int c = 0; c < columns_.size() && !error; ++c)
        keep(w.text(HeadingRow, c, columns_.at(c).heading, true));

    int row = FirstBodyRow;
    for (const Row& cells : fixedRows_)
        writeRow(row++, cells, false);
    for (const Row& cells : rows_)
        writeRow(row++, cells, false);
    if (!rows_.isEmpty())
        writeRow(row + 1, totals_, true);

    errno = 0;
    const lxw_error closed = workbook_close(wb.release());
    const int systemError = errno;
    if (error) {
        file.cancelWriting();
        return refused(*error);
    }
    if (closed != LXW_NO_ERROR || limit.refused() || !endsAsAWorkbook(through)) {
        file.cancelWriting();
        // Said by what the system told of the file's folder; its own words otherwise.
        files::WriteFailure failure = files::WriteFailure::ofSystemError(systemError, folder, limit);
        if (failure.cause == files::WriteFailure::Cause::Other)
            failure.reason = closed != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(closed))
                                                    : QStringLiteral("The workbook was cut short.");
        return failure;
    }
    if (!file.commit())
        return file.failure().value_or(files::WriteFailure{});
    return std::nullopt;
}

ExportResult exportAndOpen(const Workbook& workbook, const QString& path, const std::function<void()>& written)
{
    const auto over = [&written] {
        if (written)
            written();
    };
    ExportResult result;
    // Without a path, a new file in the temporary folder, named when whole: a name no file holds.
    files::WholeFile file(path.isEmpty() ? QDir::tempPath() + u'/' + fileNamePart(workbook.title())
                                               + QStringLiteral("-XXXXXX.xlsx")
                                         : path,
                          path.isEmpty() ? files::WholeFile::Naming::New : files::WholeFile::Naming::Chosen);
    const auto failure = workbook.save(file);
    over();
    if (failure) {
        const QString text = failure->text(
            path.isEmpty() ? QStringLiteral("The workbook could not be saved in the temporary folder.")
                           : QStringLiteral("The workbook could not be saved as %1.").arg(QDir::toNativeSeparators(path)));
        result.error = failure->reason.isEmpty() ? text : failure->reason;
        ui::messageBox(text, QStringLiteral("Cannot Export"), ui::Icon::Critical);
        return result;
    }
    const QString target = file.target();
    result.path = target;
    result.opened = ui::service().openWithDefaultProgram(target);
    if (!result.opened)
        ui::messageBox(QStringLiteral("The workbook has been saved as\n%1\nbut no program could be started to open it.")
                           .arg(QDir::toNativeSeparators(target)),
                       QStringLiteral("Cannot Open Workbook"), ui::Icon::Information);
    return result;
}

} // namespace sheet
