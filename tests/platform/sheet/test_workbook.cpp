// Workbooks are checked by opening the written .xlsx and reading its cells back.
#include "fixtures/WorkbookReader.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ScriptedService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

using sheet::Cell;
using sheet::Column;
using sheet::Kind;
using text::Money;

namespace {

using fixtures::ReadCell;
using fixtures::SheetReader;

// Gives each test its own folder and a scripted service in place of the real one, so exports can
// be checked without starting a program or showing a message. Member order matters: `use` is built
// from `svc`, so it has to be declared after it, and it is destroyed first.
class WorkbookTest : public ::testing::Test {
protected:
    // Names a path inside the fixture's folder without creating anything; the folder and its
    // contents go when the test ends.
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
};

// A ledger-like export: one fixed row, two records and their totals.
sheet::Workbook ledger()
{
    // After the heading and kind, a column takes its width in characters and then its number
    // format. Debit and Credit name a plain format, so they do not get the parenthesised one that
    // a Money column carries by default.
    sheet::Workbook book("Cash in Hand", "Ledger For The Period From January 01, 2024 To January 31, 2024",
                         {{"Date", Kind::Date, 12},
                          {"Tran No", Kind::Text, 10},
                          {"Description", Kind::Text, 50},
                          {"Debit", Kind::Money, 10, "#,##0.00"},
                          {"Credit", Kind::Money, 10, "#,##0.00"}});
    // The amount is given as display text on purpose: in a Money column "(250.00)" has to come out
    // as the number -250. The two trailing spaces of the description are deliberate too, since the
    // reader must find them unchanged.
    book.addFixedRow({{}, {}, "Balance Brought Forward  ", {}, "(250.00)"});
    book.addRow({QDate(2024, 1, 5), "SI-1", "Sale", Money::cents(123456), {}});
    book.addRow({QDate(2024, 1, 9), "CR-7", "Receipt", {}, Money::cents(10000)});
    // Totals are passed as the text a report shows, grouping comma included, and must still land
    // as numbers in the cells.
    book.setTotals({{}, {}, {}, "1,234.56", "100.00"});
    return book;
}

// Fixes the sheet's layout for the ledger: title in row 1, period in row 2, headings in row 4, the
// fixed row in 5, records in 6 and 7, totals in 9. Changing any offset in the writer breaks the
// addresses used throughout these tests.
TEST_F(WorkbookTest, SheetHasTitlePeriodHeadingsRowsAndTotalsInPlace)
{
    const QString path = file("ledger.xlsx");
    ASSERT_EQ(ledger().save(path), std::nullopt);
    const SheetReader s(path);

    // Rows 3 and 8 are missing because they are the blank spacers above the headings and above the
    // totals.
    EXPECT_EQ(s.rowsUsed(), (QList<int>{1, 2, 4, 5, 6, 7, 9}));
    EXPECT_EQ(s.value("A1"), "Cash in Hand");
    EXPECT_EQ(s.value("A2"), "Ledger For The Period From January 01, 2024 To January 31, 2024");
    for (const char* a : {"A1", "A2"}) {
        EXPECT_TRUE(s.at(a).isString && s.at(a).bold && s.at(a).blue) << a;
    }
    const QStringList headings{"Date", "Tran No", "Description", "Debit", "Credit"};
    for (int c = 0; c < headings.size(); ++c) {
        // Builds the address from a single letter, which holds for up to 26 columns.
        const QString a = QString(QChar('A' + c)) + "4";
        EXPECT_EQ(s.value(a), headings.at(c));
        EXPECT_TRUE(s.at(a).bold && !s.at(a).blue) << a.toStdString();
    }
    EXPECT_EQ(s.value("C5"), "Balance Brought Forward  ");
    EXPECT_EQ(s.value("E5"), "-250");
    EXPECT_FALSE(s.at("C5").bold);

    // Dates are stored as day serials: 1 January 2024 is 45292, so four days later gives 45296.
    // The number format alone makes the cell read as a date.
    EXPECT_EQ(s.value("A6"), "45296"); // 5 January 2024
    EXPECT_EQ(s.at("A6").numberFormat, "dd-mm-yyyy");
    EXPECT_EQ(s.value("B6"), "SI-1");
    EXPECT_EQ(s.value("D6"), "1234.56");
    EXPECT_EQ(s.at("D6").numberFormat, "#,##0.00");
    EXPECT_FALSE(s.at("D6").bold);
    // An empty cell is left out of the sheet altogether, not written as zero or as an empty
    // string; the totals row follows the same rule for A9 and C9.
    EXPECT_FALSE(s.has("E6"));
    EXPECT_EQ(s.value("E7"), "100");

    EXPECT_FALSE(s.has("A9") || s.has("C9"));
    EXPECT_EQ(s.value("D9"), "1234.56");
    EXPECT_EQ(s.value("E9"), "100");
    for (const char* a : {"D9", "E9"}) {
        // Not being strings shows that the totals given as "1,234.56" and "100.00" were converted,
        // and they take the number format of their column along with the bold.
        EXPECT_FALSE(s.at(a).isString) << a;
        EXPECT_TRUE(s.at(a).bold) << a;
        EXPECT_EQ(s.at(a).numberFormat, "#,##0.00") << a;
    }

    // A file stores a width the user sees as w characters as w plus the cell padding.
    const QHash<int, double> widths{{1, 12}, {2, 10}, {3, 50}, {4, 10}, {5, 10}};
    // The sizes are compared first because a column missing from the file would otherwise be
    // looked up as width 0 in the loop. A width of 12 is expected to be stored as about 12.7109.
    ASSERT_EQ(s.widths().size(), widths.size());
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        EXPECT_NEAR(s.widths().value(it.key()) - 0.7109, it.value(), 0.001) << it.key();
}

// Totals appear only beneath records: the first workbook sets them but has no row, so the sheet
// ends at its headings in row 4.
TEST_F(WorkbookTest, EmptyReportHasNoTotalsRow)
{
    sheet::Workbook empty("Trial Balance", "As On January 31, 2024",
                          {{"Acc Code", Kind::Text, 10}, {"Debit", Kind::Money, 12}});
    // Set although there is nothing to total, to show that the call by itself does not produce a
    // row.
    empty.setTotals({{}, "0.00"});
    const QString path = file("empty.xlsx");
    ASSERT_EQ(empty.save(path), std::nullopt);
    EXPECT_EQ(SheetReader(path).rowsUsed(), (QList<int>{1, 2, 4}));

    // A fixed row keeps its place even when it is blank; records start below it.
    sheet::Workbook blankFixed("Cash", "", {{"Date", Kind::Date}, {"Debit", Kind::Money}});
    blankFixed.addFixedRow({{}, {}});
    blankFixed.addRow({QDate(2024, 1, 1), Money::units(5)});
    blankFixed.setTotals({{}, Money::units(5)});
    ASSERT_EQ(blankFixed.save(path), std::nullopt);
    const SheetReader s(path);
    // With an empty period row 2 is unused, yet the headings stay in row 4. The blank fixed row
    // holds row 5 without writing a cell, so the record falls in 6, row 7 is the spacer and the
    // totals go to 8.
    EXPECT_EQ(s.rowsUsed(), (QList<int>{1, 4, 6, 8}));
    EXPECT_EQ(s.value("B8"), "5");
}

// Each value lands as the type its column and its own type call for.
TEST_F(WorkbookTest, ValuesKeepTheirTypes)
{
    // One column and one cell per case, with what the reader must find: whether the cell is a
    // string, its stored text and its number format.
    struct Case {
        const char* name;
        Column column;
        Cell cell;
        bool isString;
        QString stored;
        QString format;
    };
    // Text columns never convert, so "00123" keeps its zeros and "=1+1" stays text. Money, Number
    // and Date columns convert text they can read, such as " (1,234.50)" to -1234.5, and store the
    // rest as a string with the General format. A case with a column format must see that format
    // instead of the kind's default; the 0 before it only fills the width's place.
    const QList<Case> cases{
        {"formula-like text", {"T", Kind::Text}, "=1+1", true, "=1+1", "General"},
        {"sum-like text", {"T", Kind::Text}, "=SUM(A1:A3)", true, "=SUM(A1:A3)", "General"},
        {"code with zeros", {"T", Kind::Text}, "00123", true, "00123", "General"},
        {"number-looking text in text column", {"T", Kind::Text}, "1,234.50", true, "1,234.50", "General"},
        {"money", {"M", Kind::Money}, Money::cents(123456), false, "1234.56", "#,##0.00;(#,##0.00)"},
        {"negative money", {"M", Kind::Money, 0, "#,##0.00"}, Money::fromRaw(-1), false, "-0.0001", "#,##0.00"},
        {"money shown in parentheses", {"M", Kind::Money}, " (1,234.50)", false, "-1234.5", "#,##0.00;(#,##0.00)"},
        {"money shown with a minus", {"M", Kind::Money}, "-12.30", false, "-12.3", "#,##0.00;(#,##0.00)"},
        {"text that is no amount", {"M", Kind::Money}, "Debit", true, "Debit", "General"},
        {"real number", {"N", Kind::Number, 0, "0.00"}, 2.5, false, "2.5", "0.00"},
        {"quantity text", {"N", Kind::Number}, "1,000.125", false, "1000.125", "0.00;(0.00)"},
        {"whole number", {"I", Kind::Integer}, qint64(1042), false, "1042", "General"},
        {"integer", {"I", Kind::Integer, 0, "#,##0"}, qint64(1234567), false, "1234567", "#,##0"},
        {"date", {"D", Kind::Date}, QDate(2024, 1, 31), false, "45322", "dd-mm-yyyy"},
        {"date with its format", {"D", Kind::Date, 0, "mmm d, yyyy"}, QDate(2024, 3, 1), false, "45352", "mmm d, yyyy"},
        {"ISO date text", {"D", Kind::Date}, "2024-01-31", false, "45322", "dd-mm-yyyy"},
        {"ISO time text", {"D", Kind::Date}, "2024-01-31 10:15:00", false, "45322", "dd-mm-yyyy"},
        {"form date text", {"D", Kind::Date}, "31-01-2024", false, "45322", "dd-mm-yyyy"},
        {"text that is no date", {"D", Kind::Date}, "=TODAY()", true, "=TODAY()", "General"},
    };
    // All cases share one row of one workbook, case i in column i, so a single save covers them.
    // This keeps the list limited to 26 cases, as the address below uses one letter.
    QList<Column> columns;
    sheet::Row row;
    for (const Case& c : cases) {
        columns.append(c.column);
        row.append(c.cell);
    }
    sheet::Workbook book("Types", "", columns);
    book.addRow(row);
    const QString path = file("types.xlsx");
    ASSERT_EQ(book.save(path), std::nullopt);
    const SheetReader s(path);

    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        const QString address = QString(QChar('A' + i)) + "5";
        // Asserted before the cell is fetched, so that a cell that was not written is reported
        // under its case name.
        ASSERT_TRUE(s.has(address)) << c.name;
        const ReadCell got = s.at(address);
        // Checked for each case, as "=SUM(A1:A3)" and "=TODAY()" would otherwise be run by the
        // spreadsheet program instead of shown.
        EXPECT_FALSE(got.isFormula) << c.name;
        EXPECT_EQ(got.isString, c.isString) << c.name;
        EXPECT_EQ(got.value, c.stored) << c.name;
        EXPECT_EQ(got.numberFormat, c.format) << c.name;
    }
}

// Compares the stored text, parsed back, with the original amount. Money counts in
// ten-thousandths, so `fromRaw(3)` is 0.0003: the two-decimal format shows it as 0.00, but the
// stored value must still hold it. `fromRaw(12345678901234)` is 1234567890.1234 and tests many
// digits on both sides of the point.
TEST_F(WorkbookTest, AmountsReadBackExactly)
{
    const QList<Money> amounts{Money::cents(1), Money::cents(10), Money::cents(123456),
                               Money::cents(-99999999999), Money::fromRaw(12345678901234),
                               Money::fromRaw(3), Money::cents(33)};
    sheet::Workbook book("Amounts", "", {{"Amount", Kind::Money}});
    for (Money m : amounts)
        book.addRow({m});
    const QString path = file("amounts.xlsx");
    ASSERT_EQ(book.save(path), std::nullopt);
    const SheetReader s(path);
    for (int i = 0; i < amounts.size(); ++i) {
        // Without fixed rows the first record is in row 5, so amount i is in row 5 + i.
        const QString stored = s.value(QString("A%1").arg(5 + i));
        EXPECT_EQ(Money::parse(stored), amounts.at(i)) << stored.toStdString();
    }
}

// Users whose locale writes a decimal comma must still get numbers, not "1234,56".
TEST_F(WorkbookTest, NumbersAreWrittenTheSameUnderADecimalCommaLocale)
{
    // A locale with only a decimal comma, built here so that the test needs no installed one.
    const QString def = file("comma.def");
    {
        QFile f(def);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                "grouping 3;3\nEND LC_NUMERIC\n");
    }
    // The compiled locale is written to a folder named "comma" inside the test's folder, which is
    // where `LOCPATH` lets `setlocale` find it by that name. The exit status is not looked at,
    // because the check of the decimal point below decides whether the locale can be used.
    QProcess::execute("localedef", {"-c", "-i", def, file("comma")});
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    // Copied into a string because later `setlocale` calls may overwrite the buffer the returned
    // pointer refers to.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const bool comma = std::setlocale(LC_NUMERIC, "comma") != nullptr
                       && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    if (!comma) {
        qputenv("LOCPATH", oldLocPath);
        GTEST_SKIP() << "no decimal-comma locale could be made (localedef missing)";
    }

    // Takes numbers along each route: a Money value, a double, and totals converted from text. All
    // of them must be written with a point.
    sheet::Workbook book("Amounts", "", {{"Amount", Kind::Money}, {"Quantity", Kind::Number}});
    book.addRow({Money::cents(123456), 2.5});
    book.setTotals({"1,234.56", "(0.75)"});
    const QString path = file("comma.xlsx");
    // The result is kept and asserted only after the locale is put back. An ASSERT here would
    // leave the function on failure, and the comma locale would carry over into the tests that
    // follow.
    const auto error = book.save(path);
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    qputenv("LOCPATH", oldLocPath);

    ASSERT_EQ(error, std::nullopt);
    const SheetReader s(path);
    EXPECT_EQ(s.value("A5"), "1234.56");
    EXPECT_EQ(s.value("B5"), "2.5");
    EXPECT_EQ(s.value("A7"), "1234.56");
    EXPECT_EQ(s.value("B7"), "-0.75");
}

// `std::get` throws when the cell holds another type, so each line checks the chosen type as well
// as the value. A 32-bit 42 is widened to `qint64`, 1 << 40 would not fit in 32 bits, and "00123"
// must stay text to keep its zeros. An invalid variant and a null string both give an empty cell.
TEST(CellTest, FromVariantKeepsTheFieldsType)
{
    EXPECT_TRUE(Cell::fromVariant(QVariant()).isEmpty());
    EXPECT_TRUE(Cell::fromVariant(QVariant(QMetaType::fromType<QString>())).isEmpty());
    EXPECT_EQ(std::get<qint64>(Cell::fromVariant(QVariant(42)).value()), 42);
    EXPECT_EQ(std::get<qint64>(Cell::fromVariant(QVariant(qint64(1) << 40)).value()), qint64(1) << 40);
    EXPECT_EQ(std::get<double>(Cell::fromVariant(QVariant(2.5)).value()), 2.5);
    EXPECT_EQ(std::get<QDate>(Cell::fromVariant(QVariant(QDate(2024, 2, 29))).value()), QDate(2024, 2, 29));
    EXPECT_EQ(std::get<Money>(Cell::fromVariant(QVariant::fromValue(Money::cents(505))).value()),
              Money::cents(505));
    EXPECT_EQ(std::get<QString>(Cell::fromVariant(QVariant(QString("00123"))).value()), "00123");
}

TEST_F(WorkbookTest, UnwritablePlacesAreReportedAndNothingIsOpened)
{
    // Two different failures: a folder that does not exist, and a path that is itself a folder.
    const QList<QString> places{file("no such folder/report.xlsx"), dir.path()};
    for (const QString& path : places) {
        // Clears what the previous place recorded, so that the count of exactly one message holds
        // for each.
        svc.clearRecords();
        const sheet::ExportResult r = sheet::exportAndOpen(ledger(), path);
        EXPECT_FALSE(r.ok()) << path.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.path.isEmpty());
        EXPECT_FALSE(r.opened);
        EXPECT_TRUE(svc.filesOpened().isEmpty());
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, "Cannot Export");
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
        // A missing folder is named with its way out; a folder standing where the file
        // would go is said with the reason alone.
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder).isDir())
            EXPECT_EQ(svc.lastMessage().text, "The workbook could not be saved as " + QDir::toNativeSeparators(path)
                                                  + ".\n\nReason: Is a directory");
        else
            EXPECT_EQ(svc.lastMessage().text,
                      "The workbook could not be saved as " + QDir::toNativeSeparators(path) + ". The folder "
                          + QDir::toNativeSeparators(folder)
                          + " cannot be made or written to. Allow writing to it (or to the folder that holds it), "
                            "then try again.\n\nReason: "
                          + r.error);
    }
    // A failed export must not leave behind the folder it was asked to write into.
    EXPECT_FALSE(QFileInfo::exists(file("no such folder")));
}

// The old content has to survive a save that fails, so a user does not lose an earlier export to a
// bad one.
TEST_F(WorkbookTest, FailedSaveLeavesTheExistingFileAlone)
{
    const QString path = file("kept.xlsx");
    {
        // The inner scope closes the file, which gets the text onto the disk before the save is
        // tried.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier export");
    }
    sheet::Workbook book("Bad", "", {{"Only", Kind::Text}});
    // Two cells for one column make the save fail. The error counts rows as the sheet does, so the
    // first record is reported as row 5.
    book.addRow({"one", "two"});
    const auto error = book.save(path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, "Row 5 has more cells than the sheet has columns.");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier export");
}

TEST_F(WorkbookTest, ExportToNamedFileOpensIt)
{
    const QString path = file("sale report.xlsx");
    const sheet::ExportResult r = sheet::exportAndOpen(ledger(), path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(svc.filesOpened(), QStringList{path});
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(SheetReader(path).value("A1"), "Cash in Hand");
}

// With no path given, the file goes to the system's temporary folder under the workbook's title, a
// dash and a part that differs between calls. Two exports of the same ledger must therefore not
// overwrite each other.
TEST_F(WorkbookTest, ExportWithoutNameGoesToANewTemporaryFile)
{
    const sheet::ExportResult first = sheet::exportAndOpen(ledger());
    const sheet::ExportResult second = sheet::exportAndOpen(ledger());
    ASSERT_TRUE(first.ok() && second.ok());
    for (const QString& p : {first.path, second.path}) {
        const QFileInfo info(p);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith("Cash in Hand-")) << p.toStdString();
        EXPECT_EQ(info.suffix(), "xlsx");
        EXPECT_EQ(SheetReader(p).value("D9"), "1234.56");
    }
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(svc.filesOpened(), (QStringList{first.path, second.path}));
    // These files lie outside the fixture's folder, so its cleanup does not reach them.
    QFile::remove(first.path);
    QFile::remove(second.path);
}

// Saving and opening are reported separately: `ok()` speaks for the save, `opened` for the
// program. The message names the path so that the user can still find the file.
TEST_F(WorkbookTest, WorkbookThatNoProgramOpensIsStillSavedAndTheUserTold)
{
    svc.setProgramsFail(true);
    const QString path = file("ledger.xlsx");
    const sheet::ExportResult r = sheet::exportAndOpen(ledger(), path);
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Open Workbook");
    EXPECT_EQ(svc.lastMessage().text, "The workbook has been saved as\n" + QDir::toNativeSeparators(path)
                                          + "\nbut no program could be started to open it.");
}

} // namespace

// Amounts show as the screen shows them, the totals row the same in bold; quantities keep
// their two decimals; the values stay as written.
TEST_F(WorkbookTest, AmountsAndTotalsCarryTheScreensNumberFormat)
{
    // No column names a format, so the defaults of Number and Money are the ones tested.
    sheet::Workbook book("Stock", "", {{"Item", Kind::Text, 30}, {"Quantity", Kind::Number, 12}, {"Value", Kind::Money, 12}});
    book.addRow({"Soap", 12.5, Money::cents(-125000)});
    // The totals repeat the record's values as display text: "(1,250.00)" must become the same
    // -1250 that `Money::cents(-125000)` gives.
    book.setTotals({{}, "12.50", "(1,250.00)"});
    const QString path = file("formats.xlsx");
    ASSERT_EQ(book.save(path), std::nullopt);
    const SheetReader s(path);
    struct Expect {
        const char* address;
        const char* value;
        const char* format;
        // The only difference expected between a record in row 5 and the totals in row 7.
        bool bold;
    } cells[] = {{"B5", "12.5", "0.00;(0.00)", false},
                 {"C5", "-1250", "#,##0.00;(#,##0.00)", false},
                 {"B7", "12.5", "0.00;(0.00)", true},
                 {"C7", "-1250", "#,##0.00;(#,##0.00)", true}};
    for (const Expect& e : cells) {
        SCOPED_TRACE(e.address);
        EXPECT_EQ(s.value(e.address), QString::fromLatin1(e.value));
        EXPECT_FALSE(s.at(e.address).isString);
        EXPECT_EQ(s.at(e.address).numberFormat, QString::fromLatin1(e.format));
        EXPECT_EQ(s.at(e.address).bold, e.bold);
    }
}
