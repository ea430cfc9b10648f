#include "db/Database.h"

#include "db/SqlScripts.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace appdb {

namespace {

const QStringList SideFileSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};

void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix : SideFileSuffixes)
        QFile::remove(path + suffix);
}

// A year's own two documents: the opening entry that carries its opening balances and the
// closing entry whose two lines receive the closing stock.
void writeYearEntries(db::Connection& conn, int fyid, const FinancialYearSpan& year,
                      const QDateTime& createdAt)
{
    const QDate dayBefore = year.start.addDays(-1);
    const QString insert = QStringLiteral(
        "INSERT INTO Transactions (DocNo, TranDate, DueDate, \"Desc\", TranType, fyid, "
        "UserAdded, TimeAdded, UserEdited, TimeEdited, Cancel) "
        "VALUES (1, ?, ?, ?, ?, ?, 1, ?, 1, ?, 0)");
    conn.execute(insert, {dayBefore, dayBefore, QStringLiteral("Opening Balance"), 11, fyid,
                          createdAt, createdAt});
    conn.execute(insert, {year.end, dayBefore, QStringLiteral("Closing Balance"), 51, fyid,
                          createdAt, createdAt});
    const qint64 closing = conn.lastInsertId();
    conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit) "
                                "VALUES (?, 13001001, 'Closing Inventory', 'Closing Balance', 0)"),
                 {closing});
    conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Credit) "
                                "VALUES (?, 50001006, 'Closing Inventory', 'Closing Balance', 0)"),
                 {closing});
}

} // namespace

FinancialYearSpan financialYearHolding(const QDate& day)
{
    const int startYear = day.month() >= 7 ? day.year() : day.year() - 1;
    FinancialYearSpan span;
    span.start = QDate(startYear, 7, 1);
    span.end = QDate(startYear + 1, 6, 30);
    span.abbreviation = QStringLiteral("%1-%2")
                            .arg(startYear, 4, 10, QLatin1Char('0'))
                            .arg((startYear + 1) % 100, 2, 10, QLatin1Char('0'));
    return span;
}

QString databasePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Uninstall/Uninstall.db"));
}

void createSchema(db::Connection& conn)
{
    conn.executeScript(QString::fromUtf8(schemaScript()));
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
    writeYearEntries(conn, DeliveredFinancialYear, year, createdAt);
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
    if (!QDir().mkpath(target.absolutePath()))
        throw std::runtime_error(
            QStringLiteral("Cannot create the folder %1.").arg(target.absolutePath()).toStdString());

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
        if (!QFile::rename(building, target.absoluteFilePath()))
            throw std::runtime_error(
                QStringLiteral("Cannot move the new database into %1.").arg(path).toStdString());
    } catch (...) {
        removeDatabaseFiles(building);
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
        static const QByteArray sqliteHeader("SQLite format 3\0", 16);
        if (file.read(sqliteHeader.size()) != sqliteHeader)
            throw OpenRefused(NotOurDatabaseMessage);
    }
    try {
        db::Connection look(path, db::Connection::OpenMode::ReadOnly);
        // Tables every database of this program has had from the start.
        const qint64 found = look.scalar(QStringLiteral(
            "SELECT COUNT(DISTINCT lower(name)) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
            "('users', 'userrights', 'businessinfo', 'financialyear', 'transactions', 'subtransactions', "
            "'acclevel3', 'trantype', 'stocklevel3')")).toLongLong();
        if (found != 9)
            throw OpenRefused(NotOurDatabaseMessage);
    } catch (const db::Error& e) {
        if (e.isBusy())
            throw OpenRefused(DatabaseInUseMessage);
        if (e.isNotADatabase()) // an SQLite header over other bytes
            throw OpenRefused(NotOurDatabaseMessage);
        throw;
    }
}

void openOrCreate(db::Connection& conn, const QString& path)
{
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
}

} // namespace appdb
