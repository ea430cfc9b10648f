#pragma once
// The program's database file: where it lives, and how a new one is built from the schema
// and the delivered rows.

#include "db/DocumentKinds.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace db {
class Connection;
}

namespace appdb {

// The financial year of the delivered database and of the year rules: 1 July to 30 June.
struct FinancialYearSpan {
    QDate start;
    QDate end;
    QString abbreviation; // "2026-27": the start's year, "-", the end's year in two digits
};

// The 1 July to 30 June year that holds `day`.
FinancialYearSpan financialYearHolding(const QDate& day);

// A year's abbreviation: the start's year in four digits, "-", the end's year in two
// ("2010-10" for a calendar year, "2029-30").
QString yearAbbreviation(const QDate& start, const QDate& end);

// The two documents every financial year owns: the opening entry (dated the day before the
// year's first day) carries its opening balances, the closing entry (dated its last day) the
// closing stock on two lines, 13001001 debit and 50001006 credit.
enum class YearEntryKind {
    Opening = kindOf(KindSide::None, KindRole::Opening),
    Closing = kindOf(KindSide::None, KindRole::Closing),
};

// Adds one year entry with every header column written (DocNo 1, the kind's description and
// dates, empty texts, zero amounts, not cancelled), added and edited by `user` at `at`; a
// closing entry also gets its two closing-inventory lines at 0. Returns its TranNo.
qint64 addYearEntry(db::Connection& conn, YearEntryKind kind, int fyid, const FinancialYearSpan& year, int user,
                    const QDateTime& at);
// Writes the same header values over the entry `tranNo` (every column but TranNo, UserAdded
// and TimeAdded; edited by `user` at `at`). Its lines, item lines and aging rows stay.
void rewriteYearEntry(db::Connection& conn, qint64 tranNo, YearEntryKind kind, int fyid,
                      const FinancialYearSpan& year, int user, const QDateTime& at);
// Adds both entries of a new year: the opening entry, then the closing entry with its lines.
// Runs in the caller's transaction, or in one of its own.
void writeYearEntries(db::Connection& conn, int fyid, const FinancialYearSpan& year, int user, const QDateTime& at);

// The FYID of the one year a new database starts with.
inline constexpr int DeliveredFinancialYear = 1;

// The oldest SQLite the schema and the queries run on (UPDATE ... FROM, aggregate FILTER,
// upsert), as sqlite3_libversion_number() counts: 3.33.0.
inline constexpr int OldestSqliteVersion = 3033000;
// What the program says at start, before anything is opened, when the SQLite it runs with
// (`versionNumber` as sqlite3_libversion_number() gives it, `version` its text "3.31.1") is
// older than that; empty when it is recent enough.
QString sqliteTooOldMessage(int versionNumber, const QString& version);

// programFolder + "/Uninstall/Uninstall.db".
QString databasePath(const QString& programFolder);

// Creates every table and index on an empty database, with the planner's fixed statistics.
void createSchema(db::Connection& conn);

// The planner's statistics of the book are fixed, written by the program for its own schema
// and never gathered from a book: with them every book, however large and however it grew or
// came (written a step at a time, upgraded, restored), is planned as a user's book of the size
// the report and save goals were measured on (a quarter of a million documents, a million
// ledger and stock lines, two thousand accounts of which a thousand parties, a thousand
// items), each figure the average such a book has. Statistics gathered from a book describe
// it only as it was when they were taken and cost a read of the book to take; fixed ones cost
// nothing at the start and make no plan depend on a book's history. Every table has a row
// (the small lists their row count alone). One "table index figures" line per row, as
// sqlite_stat1 holds it (the index empty on a row count alone).
QStringList fixedStatistics();
// Replaces whatever statistics the book holds (sqlite_stat1, and sqlite_stat4 where SQLite
// keeps one) with the fixed ones; the connection plans with them at once. In the caller's
// transaction, or in one of its own.
void writeFixedStatistics(db::Connection& conn);
// True when the book holds the fixed statistics and no others.
bool holdsFixedStatistics(db::Connection& conn);
// At the start: writes the fixed statistics unless the book holds them already, without
// waiting for another copy of the program that is writing (the next start does it then).
void keepFixedStatistics(db::Connection& conn);

// Writes the rows a new database starts with: the fixed rows of delivered.sql, then the
// financial year holding `createdAt`'s date with its opening entry (kind 11) and closing
// entry (kind 51, with its two closing-inventory lines), added by user 1 at `createdAt`.
// Throws std::invalid_argument for an invalid moment. Runs in the caller's transaction,
// or in one of its own.
void writeDeliveredRows(db::Connection& conn, const QDateTime& createdAt);
void writeDeliveredRows(db::Connection& conn, const QDate& today);

// Builds a new database file at `path` (the folder is created when missing): schema and
// delivered rows in one transaction, written into a temporary file beside it that is
// renamed into place only when complete. On any failure nothing is left at `path` and the
// error is rethrown. Throws std::runtime_error when `path` already exists.
void createDatabase(const QString& path, const QDateTime& createdAt);

// Why the database file cannot be used; the text is the whole message for the user.
class OpenRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* NotOurDatabaseMessage =
    "The file Uninstall/Uninstall.db is not a database of this program.";
inline constexpr const char* DatabaseInUseMessage = "The database is in use. Try again in a moment.";
inline constexpr const char* NewerVersionMessage =
    "This database was written by a newer version of the program, so this version cannot open it.\n\n"
    "Open it with the newer version, or restore a back-up copy made by this version with the Back-Up Utility.";

// Looks at an existing file without changing it (no journal mode set, nothing written, a
// log beside it read but never written into the file, no file left beside it that was not
// there): throws OpenRefused(NotOurDatabaseMessage) for an empty file, a file that is not
// SQLite or an SQLite file without this program's tables, OpenRefused(NewerVersionMessage) for a
// book written by a newer version of the program, and OpenRefused(DatabaseInUseMessage) when
// another program holds it locked. Other failures (a damaged file) throw db::Error. An SQLite
// file with a hot journal beside it (a writer killed before its commit: a restore or repair of
// the back-up utility) is first put back as it was by SQLite, on a connection that may write
// but sets nothing (no journal mode, no pragma), and then looked at: a book refused is left as
// that roll-back left it. Where the roll-back fails in a folder that takes no file,
// std::runtime_error names the folder.
void checkProgramDatabase(const QString& path);
// True when a newer version of the program wrote the book at `path`. Read from the file's
// header, where SQLite keeps the version, unless a log beside the file holds writes not yet in
// it: then through a read-only connection, which reads the log too. Nothing is written, and a
// file without such a log gets no file beside it. Throws db::Error when the file cannot be read.
bool writtenByNewerVersion(const QString& path);

class UpgradeWatch;

// Opens the database at `path` on `conn`, first creating it (dated text::Clock::now())
// when the file is missing. An existing file is checked first (checkProgramDatabase) and
// then opened as it is; a file that is refused is left byte for byte as it was. The book is
// brought up to this version (bringUpAtStart, told to `watch`) and given the fixed statistics
// (keepFixedStatistics); nothing of it is analysed. A rollback journal left beside a book that
// runs with the WAL, its header zeroed (a restore or repair killed after its commit), is removed.
// Under a file-size limit too small for SQLite's files beside the book, std::runtime_error says
// so in the size-limit words (db::fileSizeLimitText) before anything is made or opened.
void openOrCreate(db::Connection& conn, const QString& path, UpgradeWatch* watch = nullptr);

} // namespace appdb
