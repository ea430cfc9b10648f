#include "db/Database.h"

#include "db/BringingUp.h"
#include "db/KeptTotals.h"
#include "db/SqlScripts.h"
#include "db/StepFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/MadeFiles.h"
#include "platform/text/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace appdb {

namespace {

const QStringList SideFileSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};

// How an SQLite file begins.
const QByteArray SqliteHeader("SQLite format 3\0", 16);

void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix : SideFileSuffixes)
        QFile::remove(path + suffix);
}

// The back-up utility's restore and repair write the book through a rollback journal and, holding
// it alone, zero the journal's header at their commit rather than remove it, until they let go
// of the book: one killed in between leaves the journal beside the book. By SQLite's own rule a
// journal whose first byte is zero (or that is empty) is not hot: nothing in it is ever rolled
// back. Called once `conn` has opened the book with the WAL: SQLite has rolled back any hot
// journal at that first read, and while this connection holds the book in WAL mode no other can
// write it through a journal, so one left with such a header is stale and goes. A journal with a
// header stays: it is never this program's to judge.
void removeStaleJournal(const db::Connection& conn)
{
    if (!conn.walGranted())
        return;
    QFile journal(conn.path() + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return;
    char first = 0;
    const bool stale = journal.read(&first, 1) <= 0 || first == 0;
    journal.close();
    if (stale)
        journal.remove();
}

// Why the book at `path` could not be looked at, where a journal beside it must be rolled back
// first and its folder takes no file: the roll-back removes the journal from the folder, and
// SQLite says only "disk I/O error", which the folder named says better. Empty for any other
// failure, and for a book that cannot be written (said before it is looked at, by its name).
QString journalFolderFailure(const QString& path, const db::Error& e)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (e.isBusy() || e.situation() == db::Error::Situation::ReadOnly
        || !QFileInfo::exists(path + QStringLiteral("-journal")) || db::folderTakesFiles(folder))
        return QString();
    return db::folderFailureText(QStringLiteral("The database could not be opened: a write to it was cut short and "
                                                "must be undone first."),
                                 QDir::toNativeSeparators(folder), db::reasonBesideCause(e));
}

// The least a file-size limit must allow SQLite's files beside a book whose pages are
// `pageSize` bytes: the first block of the WAL's index (32 KB in SQLite's file format), and the
// WAL's header with one page. Under less, the first read of the book fails and leaves them cut
// short beside it.
qint64 sideFilesNeed(qint64 pageSize)
{
    constexpr qint64 WalIndexBlock = 32768;
    constexpr qint64 WalHeader = 32;
    constexpr qint64 FrameHeader = 24;
    return std::max(WalIndexBlock, WalHeader + FrameHeader + pageSize);
}

// The page size an SQLite file's header gives (two bytes at offset 16, 1 for 65536); SQLite's
// default for a book still to be made, or a file that does not say.
qint64 pageSizeOf(const QString& path)
{
    constexpr qint64 DefaultPageSize = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DefaultPageSize;
    const QByteArray header = file.read(18);
    if (header.size() < 18 || !header.startsWith(SqliteHeader))
        return DefaultPageSize;
    const qint64 size = quint8(header.at(16)) << 8 | quint8(header.at(17));
    return size == 1 ? 65536 : size >= 512 ? size : DefaultPageSize;
}

} // namespace

QString yearAbbreviation(const QDate& start, const QDate& end)
{
    return QStringLiteral("%1-%2")
        .arg(start.year(), 4, 10, QLatin1Char('0'))
        .arg(end.year() % 100, 2, 10, QLatin1Char('0'));
}

FinancialYearSpan financialYearHolding(const QDate& day)
{
    const int startYear = day.month() >= 7 ? day.year() : day.year() - 1;
    FinancialYearSpan span;
    span.start = QDate(startYear, 7, 1);
    span.end = QDate(startYear + 1, 6, 30);
    span.abbreviation = yearAbbreviation(span.start, span.end);
    return span;
}

namespace {

// The values of a year entry's columns other than its user and time stamps, in the order of
// the document header's field list. Both the creation and the rewrite write all of them, so a
// rewrite also puts back whatever a posting or an edit had changed (the closing date above all).
std::vector<std::pair<QString, QVariant>> yearEntryValues(YearEntryKind kind, int fyid, const FinancialYearSpan& year)
{
    const bool opening = kind == YearEntryKind::Opening;
    const QDate dayBefore = year.start.addDays(-1);
    const QString empty = QStringLiteral("");
    std::vector<std::pair<QString, QVariant>> v = {
        {QStringLiteral("DocNo"), 1},
        {QStringLiteral("TranDate"), opening ? dayBefore : year.end},
        {QStringLiteral("DueDate"), dayBefore},
        {QStringLiteral("Nature"), empty},
        {QStringLiteral("EmpID"), 0},
        {QStringLiteral("\"Desc\""), opening ? QStringLiteral("Opening Balance") : QStringLiteral("Closing Balance")},
        {QStringLiteral("TranType"), int(kind)},
        {QStringLiteral("D1"), empty},
        {QStringLiteral("D1Date"), empty},
        {QStringLiteral("D2"), empty},
        {QStringLiteral("D2Date"), empty},
        {QStringLiteral("partycode"), 0},
        {QStringLiteral("partycode2"), 0},
    };
    for (int i = 1; i <= 12; ++i)
        v.emplace_back(QStringLiteral("text%1").arg(i), empty);
    for (const char* money : {"Numeric1", "Numeric2", "Discount", "Tax1", "Tax2", "AdditionalTax", "carriage",
                              "tramount", "Received", "Balance"})
        v.emplace_back(QString::fromLatin1(money), 0);
    v.emplace_back(QStringLiteral("WordsAmt"), empty);
    v.emplace_back(QStringLiteral("LocationFrom"), 0);
    v.emplace_back(QStringLiteral("LocationTo"), 0);
    v.emplace_back(QStringLiteral("fyid"), fyid);
    return v;
}

} // namespace

qint64 addYearEntry(db::Connection& conn, YearEntryKind kind, int fyid, const FinancialYearSpan& year, int user,
                    const QDateTime& at)
{
    QStringList columns;
    db::Params params;
    for (const auto& [column, value] : yearEntryValues(kind, fyid, year)) {
        columns << column;
        params << value;
    }
    columns << QStringLiteral("UserAdded") << QStringLiteral("TimeAdded") << QStringLiteral("UserEdited")
            << QStringLiteral("TimeEdited") << QStringLiteral("Cancel");
    params << user << at << user << at << 0;
    conn.execute(QStringLiteral("INSERT INTO Transactions (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")),
                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 params);
    const qint64 tranNo = conn.lastInsertId();
    if (kind == YearEntryKind::Closing) {
        // Debit first, then credit: the closing-stock posting fills these two lines.
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit) "
                                    "VALUES (?, 13001001, 'Closing Inventory', 'Closing Balance', 0)"),
                     {tranNo});
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Credit) "
                                    "VALUES (?, 50001006, 'Closing Inventory', 'Closing Balance', 0)"),
                     {tranNo});
    }
    return tranNo;
}

void rewriteYearEntry(db::Connection& conn, qint64 tranNo, YearEntryKind kind, int fyid,
                      const FinancialYearSpan& year, int user, const QDateTime& at)
{
    QStringList sets;
    db::Params params;
    for (const auto& [column, value] : yearEntryValues(kind, fyid, year)) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    sets << QStringLiteral("UserEdited = ?") << QStringLiteral("TimeEdited = ?") << QStringLiteral("Cancel = 0");
    params << user << at << tranNo;
    conn.execute(QStringLiteral("UPDATE Transactions SET %1 WHERE TranNo = ?").arg(sets.join(QStringLiteral(", "))),
                 params);
}

void writeYearEntries(db::Connection& conn, int fyid, const FinancialYearSpan& year, int user, const QDateTime& at)
{
    db::Transaction tx(conn);
    addYearEntry(conn, YearEntryKind::Opening, fyid, year, user, at);
    addYearEntry(conn, YearEntryKind::Closing, fyid, year, user, at);
    tx.commit();
}

QString sqliteTooOldMessage(int versionNumber, const QString& version)
{
    if (versionNumber >= OldestSqliteVersion)
        return {};
    return QStringLiteral("This program needs SQLite 3.33 or later, but this computer has SQLite %1.\n\n"
                          "Install a newer SQLite (the package libsqlite3-0), then start the program again.")
        .arg(version);
}

QString databasePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Uninstall/Uninstall.db"));
}

void createSchema(db::Connection& conn)
{
    conn.executeScript(QString::fromUtf8(schemaScript()));
    stampKeptVersion(conn);
    writeFixedStatistics(conn);
}

namespace {

struct FixedStatistic {
    const char* table;
    const char* index;   // nullptr: the table's row count alone (a table without an index)
    const char* figures; // the rows, then the rows per distinct value of each leading part of the key
};

// A user's book at the size the program's goals were measured on, as ANALYZE would describe
// it: two years, 250,000 documents, 1,000,000 ledger lines (4 a document) and 1,000,000 stock
// lines; 2,019 accounts, of which about 1,000 parties are named on the documents (800
// customers, 200 vendors), 20 employees, 1,000 items in 10 categories, 50 sub-categories and
// 20 brands, 3 locations (an item's stock kept at one of them). Most documents name a party; a few parties (a walk-in customer) and
// a few items hold far more than their share, which an average per value cannot show, so every
// figure is the average a user's book has, never the single value of a book made for a test.
// Each figure follows from the same counts as every other that shares its columns.
constexpr FixedStatistic FixedStatistics[] = {
    // The chart: 11 main types over 6 natures, 12 sub types over 10 main types; 2,019 accounts
    // over 10 main types, 11 sub types, 10 sectors, 10 regions of 50 areas, 21 employees (the
    // salesmen of the customers, none for the rest); an account's name is its own.
    {"AccLevel1", "AccLevel1_Nature", "11 2"},
    {"AccLevel2", "AccLevel2_Type", "12 2"},
    {"AccLevel3", "AccLevel3_Employee", "2019 96"},
    {"AccLevel3", "AccLevel3_Level1", "2019 202"},
    {"AccLevel3", "AccLevel3_Level2", "2019 184"},
    {"AccLevel3", "AccLevel3_Name", "2019 1"},
    {"AccLevel3", "AccLevel3_Regions", "2019 202 40"},
    {"AccLevel3", "AccLevel3_Sector", "2019 202"},
    // Kept per account of a year: each of the 2,000 accounts of a year on 12 months and 2 or 3
    // kinds of document.
    {"AccMonths", "AccMonths", "48000 24000 12 1"},
    // The same by the 4 parts of each month, keyed by the part first: 2,000 accounts in a part.
    {"AccParts", "AccParts", "192000 96000 2000 1"},
    {"AccRunning", "AccRunning", "4000 2000 1"},
    {"AccStale", "AccStale", "20 10 1"},
    {"AccTotals", "AccTotals", "120000 60000 30 3 1"},
    // The widest description of each of those accounts' months.
    {"AccWidestDesc", "AccWidestDesc", "48000 24000 12 1"},
    // The sums through each month: 2 years of 13 months, 2,000 accounts; 1,000 items on 4 kinds.
    {"AccToMonth", "AccToMonth", "52000 26000 2000 1"},
    {"ItemToMonth", "ItemToMonth", "104000 52000 4000 4 1"},
    {"YearMonths", "YearMonths", "26 13 1"},
    // Each invoice's sums: 60,000 invoices of 800 customers over two years, a customer's serials
    // its own, a third of them open (10,000 a year, 2,500 bills), on 300 days of the year; bills the same
    // over 15,000 and 200 vendors.
    {"AgingDrSums", "AgingDrSums_Invoice", "60000 75 1 1 1"},
    {"AgingDrSums", "AgingDrSums_Party", "20000 10000 13 1 1 1 1 1 1 1 1 1 1 1"},
    {"AgingDrSums", "AgingDrSums_Open", "20000 10000 34 1 1 1 1 1 1"},
    {"AgingCrSums", "AgingCrSums_Bill", "15000 75 1 1 1 1"},
    {"AgingCrSums", "AgingCrSums_Party", "5000 2500 13 1 1 1 1 1 1 1 1 1 1 1 1"},
    {"AgingCrSums", "AgingCrSums_Open", "5000 2500 9 1 1 1 1 1 1 1"},
    // What was made from what: about one document in twelve made from an order, a challan or a
    // purchase order, each from one source and most sources converted once.
    {"ConversionLinks", "ConversionLinks", "20000 1 1"},
    {"ConversionLinks", "ConversionLinks_Target", "20000 1"},
    // What typed order references named at their saves: about one supplying document in four
    // names an order by its reference, an order named by a few.
    {"TypedLinks", "TypedLinks_Named", "40000 3"},
    // What each supplying document names: about one in three names an order (by a link, a key
    // or its text), one order each; an order named by a few.
    {"NamePairs", "NamePairs", "50000 1 1"},
    {"NamePairs", "NamePairs_Named", "50000 3 1"},
    // The queues of what a write names anew: empty between writes.
    {"NameStale", nullptr, "1"},
    // The documents whose version the write under way raised: empty between writes.
    {"RaisedVersions", nullptr, "1"},
    {"NameFresh", "NameFresh_Pair", "1 1 1"},
    {"TrackStale", nullptr, "1"},
    {"TrackRebuild", nullptr, "1"},
    {"NamingGathered", nullptr, "1"},
    // The order trackings' lines: two a order, 20,000 orders over two years and two kinds, a
    // group mostly one order.
    {"TrackedOrderLines", "TrackedOrderLines_Group", "40000 20000 10000 20 2 2 2 1"},
    {"TrackedOrderLines", "TrackedOrderLines_Shown", "40000 20000 10000 20 4 2 2 1 1 1 1 1 1 1 1 1 1 1 1 1"},
    // References that named a document since deleted: a few, each holder's one column and serial.
    {"ForgottenReferences", "ForgottenReferences", "20 1 1 1"},
    // The opening entries' carried lines: two years' carries of 200 accounts and 1,000 items.
    {"CarriedLines", "CarriedLines", "2400 1200 1"},
    // Receivables: 100,000 rows over the two years (60,000 sale invoices, opening ones among them,
    // and the rows of the receipts and returns that settle them, about two a document), 800
    // customers, an invoice and its settlements sharing its serial and date; serials of the
    // two invoice kinds and both years share numbers. Payables the same over 30,000 rows and 200
    // vendors.
    {"AgingCr", "AgingCr_Bill", "30000 150 2 2"},
    // A vendor's bill of a serial is one row of its kind; its settlements are of other kinds.
    {"AgingCr", "AgingCr_BillKind", "30000 150 2 1 1"},
    {"AgingCr", "AgingCr_Number", "30000 3 2 1"},
    {"AgingCr", "AgingCr_TranNo", "30000 2"},
    {"AgingCr", "AgingCr_Year", "30000 15000"},
    {"AgingDr", "AgingDr_Invoice", "100000 125 2 2"},
    {"AgingDr", "AgingDr_Number", "100000 3 2"},
    {"AgingDr", "AgingDr_TranNo", "100000 2"},
    {"AgingDr", "AgingDr_Year", "100000 50000"},
    {"Brands", nullptr, "20"},
    // The day book's totals: 2 years, 12 months, 10 kinds, live or cancelled.
    {"DayBookTotals", "DayBookTotals", "480 240 20 2 1"},
    {"Employees", "Employees_Name", "20 1"},
    {"FS", nullptr, "4"},
    {"FSNature", nullptr, "11"},
    {"FinancialYear", nullptr, "2"},
    {"ItemFilterStale", "ItemFilterStale", "20 10 1"},
    {"ItemRunning", "ItemRunning", "2000 1000 1"},
    {"ItemRunningFilter", "ItemRunningFilter_Kinds", "2 1 1"},
    // An item's running quantities by month and unit under a filter: 1,000 items, 12 months, one unit.
    {"ItemRunningMonth", "ItemRunningMonth", "12000 12000 12 1 1"},
    {"ItemStale", "ItemStale", "20 10 1"},
    // Kept per item of a year: 1,000 items at one or two locations, 12 months, 4 kinds.
    {"ItemTotals", "ItemTotals", "144000 72000 72 48 4 1"},
    // The same over every location by the 4 parts of each month, keyed by the part first: 1,000
    // items in a part on 3 kinds of document each.
    {"ItemParts", "ItemParts", "288000 144000 3000 3 1"},
    // The one counter the masters' versions are taken from.
    {"MasterVersion", nullptr, "1"},
    {"Regions1", nullptr, "10"},
    {"Regions2", "Regions2_Region1", "50 5"},
    {"RunningStore", nullptr, "1"},
    {"StockFlow", "StockFlow_ItemCode", "1000000 1000 1000"},
    {"StockFlow", "StockFlow_ItemDate", "1000000 1000 4"},
    // An item's lines on 5 kinds of document a year, 2 a day of a kind; sold to 250 parties,
    // 4 lines each, on 1 or 2 kinds a year.
    {"StockFlow", "StockFlow_ItemNewest", "1000000 1000 200 100 2"},
    {"StockFlow", "StockFlow_ItemParty", "1000000 1000 4 3 2 1"},
    {"StockFlow", "StockFlow_TranNo", "1000000 4 1 1 1 1 1"},
    {"StockLevel1", "sqlite_autoindex_StockLevel1_1", "10 1"},
    {"StockLevel2", "StockLevel2_Category", "50 5"},
    {"StockLevel2", "sqlite_autoindex_StockLevel2_1", "50 1"},
    {"StockLevel3", "StockLevel3_AutoCode", "1000 1"},
    {"StockLevel3", "StockLevel3_Brand", "1000 50"},
    {"StockLevel3", "StockLevel3_Category", "1000 100"},
    {"StockLevel3", "StockLevel3_Name", "1000 1"},
    {"StockLevel3", "StockLevel3_SubCategory", "1000 20"},
    {"StockLevel3", "sqlite_autoindex_StockLevel3_1", "1000 1"},
    {"StockLocation", nullptr, "3"},
    // The running quantity of every counted stock line under its year's filter.
    {"StockRunning", "StockRunning", "1000000 500000 1"},
    // The ledger: an account's lines over its days, 3 a day.
    {"SubTransactions", "SubTransactions_AccDate", "1000000 500 3 1"},
    {"SubTransactions", "SubTransactions_NoAmount", "2 2"},
    {"SubTransactions", "SubTransactions_TranNo", "1000000 4 1 1 1"},
    {"TempBS", nullptr, "50"},
    {"TranType", nullptr, "21"},
    // Documents: 10 kinds a year, every kind with a few cancelled, over 365 days; 1,000 parties
    // (and none on the journals), each on 2 or 3 kinds, a few a day; 20 employees and none.
    // One document in 50 cancelled.
    {"Transactions", "Transactions_Cancelled", "5000 1"},
    {"Transactions", "Transactions_Counted", "250000 125000 62500 6250 18"},
    {"Transactions", "Transactions_Date", "250000 342"},
    {"Transactions", "Transactions_Employee", "250000 12000"},
    {"Transactions", "Transactions_KindNumber", "250000 125000 12500 1"},
    // The serial a reference field names: most documents name none (0), those that do name a
    // serial or two documents of a kind hold.
    {"Transactions", "Transactions_NamesD2", "250000 10 2 2"},
    {"Transactions", "Transactions_NamesText10", "250000 10 2 2"},
    {"Transactions", "Transactions_NamesText9", "250000 10 2 2"},
    // A customer order reference on an order and the few invoices and challans that name it; most
    // documents hold none.
    {"Transactions", "Transactions_OrderRef", "250000 12 2 1 1"},
    {"Transactions", "Transactions_Party", "250000 250"},
    {"Transactions", "Transactions_Party2", "250000 250"},
    {"Transactions", "Transactions_PartyKind", "250000 250 100 50 40 2"},
    {"Users", nullptr, "5"},
    {"bizsectors", nullptr, "10"},
    {"businessinfo", nullptr, "1"},
    {"helpindex", nullptr, "6"},
    {"userrights", nullptr, "70"},
};

bool tableExists(db::Connection& conn, const QString& name)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
               .toInt()
        > 0;
}

} // namespace

QStringList fixedStatistics()
{
    QStringList lines;
    for (const FixedStatistic& s : FixedStatistics)
        lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(s.table), QLatin1String(s.index ? s.index : ""),
                                                QLatin1String(s.figures));
    lines.sort();
    return lines;
}

void writeFixedStatistics(db::Connection& conn)
{
    db::Transaction t(conn);
    // ANALYZE of the schema table makes sqlite_stat1 where it is missing and reads no table of
    // the book.
    conn.executeScript(QStringLiteral("ANALYZE sqlite_schema; DELETE FROM sqlite_stat1"));
    if (tableExists(conn, QStringLiteral("sqlite_stat4")))
        conn.execute(QStringLiteral("DELETE FROM sqlite_stat4"));
    for (const FixedStatistic& s : FixedStatistics)
        conn.execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                     {QLatin1String(s.table), s.index ? QVariant(QLatin1String(s.index)) : QVariant(),
                      QLatin1String(s.figures)});
    // This connection plans with them from here on; others read them as they open.
    conn.executeScript(QStringLiteral("ANALYZE sqlite_schema"));
    t.commit();
}

bool holdsFixedStatistics(db::Connection& conn)
{
    if (!tableExists(conn, QStringLiteral("sqlite_stat1")))
        return false;
    if (tableExists(conn, QStringLiteral("sqlite_stat4"))
        && conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_stat4)")).toInt() != 0)
        return false;
    QStringList held;
    for (const auto& row : conn.select(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1")).rows)
        held << QStringLiteral("%1 %2 %3").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
    held.sort();
    return held == fixedStatistics();
}

void keepFixedStatistics(db::Connection& conn)
{
    if (!holdsFixedStatistics(conn))
        conn.writeUnlessBusy("The planner's fixed statistics", [&] { writeFixedStatistics(conn); });
}

void writeDeliveredRows(db::Connection& conn, const QDateTime& createdAt)
{
    if (!createdAt.isValid())
        throw std::invalid_argument("writeDeliveredRows: invalid creation moment");
    db::Transaction tx(conn);
    conn.executeScript(QString::fromUtf8(deliveredScript()));
    const FinancialYearSpan year = financialYearHolding(createdAt.date());
    conn.execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, "
                                "FinancialYearEnd, Abbreviation) VALUES (?, ?, ?, ?)"),
                 {DeliveredFinancialYear, year.start, year.end, year.abbreviation});
    writeYearEntries(conn, DeliveredFinancialYear, year, 1, createdAt);
    tx.commit();
}

void writeDeliveredRows(db::Connection& conn, const QDate& today)
{
    writeDeliveredRows(conn, QDateTime(today, QTime(0, 0)));
}

void createDatabase(const QString& path, const QDateTime& createdAt)
{
    const QFileInfo target(path);
    if (target.exists())
        throw std::runtime_error(QStringLiteral("The database %1 already exists.").arg(path).toStdString());
    const QString NotCreated = QStringLiteral("The database could not be created.");
    const bool folderMade = !QFileInfo::exists(target.absolutePath());
    if (!db::makeFolder(target.absolutePath()))
        throw std::runtime_error(db::folderFailureText(NotCreated, target.absolutePath()).toStdString());
    // A start that fails leaves the folder as it found it: one made for the book goes with it.
    const auto removeFolderMade = [&] {
        if (folderMade)
            QDir().rmdir(target.absolutePath());
    };

    // Built beside the target and renamed when complete, so that a failure or a crash never
    // leaves a half-built database where the program would open it.
    const QString building = target.absoluteFilePath() + QStringLiteral(".new");
    removeDatabaseFiles(building);
    try {
        {
            db::Connection conn(building, db::Connection::OpenMode::OpenOrCreate);
            db::Transaction tx(conn);
            createSchema(conn);
            writeDeliveredRows(conn, createdAt);
            tx.commit();
        }
        db::giveToFolderOwner(building);
        if (!QFile::rename(building, target.absoluteFilePath()))
            throw std::runtime_error(db::folderFailureText(NotCreated, target.absolutePath()).toStdString());
    } catch (const db::Error& e) {
        removeDatabaseFiles(building);
        removeFolderMade();
        // A new file that cannot be made or written where the folder stands: the folder is
        // the trouble, not a database.
        if (e.situation() == db::Error::Situation::CannotOpen || e.situation() == db::Error::Situation::ReadOnly)
            throw std::runtime_error(
                db::folderFailureText(NotCreated, target.absolutePath(), db::reasonBesideCause(e)).toStdString());
        throw;
    } catch (...) {
        removeDatabaseFiles(building);
        removeFolderMade();
        throw;
    }
    removeDatabaseFiles(building);
}

void checkProgramDatabase(const QString& path)
{
    {
        // An SQLite file begins with its format string; an empty file or any other file does
        // not, and SQLite would turn the first into a new database on the first write.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
        if (file.read(SqliteHeader.size()) != SqliteHeader)
            throw OpenRefused(NotOurDatabaseMessage);
    }
    // Said before SQLite opens it: it would read a book that may not be written, make the log and
    // its index beside it read-only as the book is, and leave them to refuse the next start once
    // the book may be written. A log or an index there already that may not be written is named,
    // as is a folder that cannot take them: nothing of this start's made or refused them. A
    // journal to roll back first in such a folder is said as that (journalFolderFailure).
    const QString files = db::whereFilesAre(path);
    QString unwritable = db::unwritableFilesText({files, files + QStringLiteral("-wal"), files + QStringLiteral("-shm")});
    if (unwritable.isEmpty() && !QFileInfo::exists(files + QStringLiteral("-journal")))
        unwritable = db::sideFolderText(files);
    if (!unwritable.isEmpty())
        throw std::runtime_error((QStringLiteral("The database could not be opened. ") + unwritable).toStdString());
    const auto look = [&path](db::Connection::OpenMode mode) {
        db::Connection look(path, mode);
        // Tables every database of this program has had from the start.
        const qint64 found = look.scalar(QStringLiteral(
            "SELECT COUNT(DISTINCT lower(name)) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
            "('users', 'userrights', 'businessinfo', 'financialyear', 'transactions', 'subtransactions', "
            "'acclevel3', 'trantype', 'stocklevel3')")).toLongLong();
        if (found != 9)
            throw OpenRefused(NotOurDatabaseMessage);
        // Before anything is written: this version would bring the book down to itself.
        if (writtenByNewerVersion(look))
            throw OpenRefused(NewerVersionMessage);
    };
    try {
        try {
            // Looked at by a connection that may write but sets nothing: a book in WAL mode is
            // left with nothing beside it when it closes (a read-only one leaves the empty log and
            // its index it had to make), and a hot journal (a restore or repair killed before its
            // commit) is rolled back at its first read, SQLite's own and only write, so that
            // there is a book to look at. A log that holds writes is read by a read-only one,
            // whose close never copies them into the file.
            look(QFileInfo(path + QStringLiteral("-wal")).size() > 0 ? db::Connection::OpenMode::ReadOnly
                                                                      : db::Connection::OpenMode::AsFound);
        } catch (const db::Error& e) {
            if (e.sqliteCode() != SQLITE_READONLY_ROLLBACK)
                throw;
            // A hot journal beside a log that holds writes: rolled back alone, then looked at.
            db::Connection(path, db::Connection::OpenMode::AsFound)
                .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            look(db::Connection::OpenMode::ReadOnly);
        }
    } catch (const db::Error& e) {
        if (e.isBusy())
            throw OpenRefused(DatabaseInUseMessage);
        if (e.isNotADatabase()) // an SQLite header over other bytes
            throw OpenRefused(NotOurDatabaseMessage);
        if (const QString folder = journalFolderFailure(files, e); !folder.isEmpty())
            throw std::runtime_error(folder.toStdString());
        throw;
    }
}

bool writtenByNewerVersion(const QString& path)
{
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
        db::Connection look(path, db::Connection::OpenMode::ReadOnly);
        return writtenByNewerVersion(look);
    }
    // The user version: four bytes, most significant first, at offset 60 of the header.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray header = file.read(64);
    if (header.size() < 64 || !header.startsWith(SqliteHeader)) // the checks that follow say what it is
        return false;
    qint64 version = 0;
    for (int i = 60; i < 64; ++i)
        version = version << 8 | quint8(header.at(i));
    return qint32(version) > KeptVersion;
}

void openOrCreate(db::Connection& conn, const QString& path, UpgradeWatch* watch)
{
    removeLeftWorkAtStart(path);
    // Said before anything is made or opened, so that nothing is left beside the book.
    if (const qint64 limit = db::fileSizeLimit(); limit >= 0 && limit < sideFilesNeed(pageSizeOf(path)))
        throw std::runtime_error(
            (QStringLiteral("The database could not be opened. ") + db::fileSizeLimitText()).toStdString());
    if (!QFileInfo::exists(path))
        createDatabase(path, text::Clock::now());
    checkProgramDatabase(path);
    try {
        conn.open(path, db::Connection::OpenMode::OpenExisting);
    } catch (const db::Error& e) {
        if (e.isBusy())
            throw OpenRefused(DatabaseInUseMessage);
        throw;
    }
    // What a restore or repair killed after its commit left beside the book.
    removeStaleJournal(conn);
    // A book made before the kept totals, or restored from such a back-up, or whose kept
    // tables and triggers are not this version's, gets them now.
    bringUpAtStart(conn, watch);
    keepFixedStatistics(conn);
}

} // namespace appdb
