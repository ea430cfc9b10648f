#pragma once
// The working files of the steps the Back-Up Utility takes on the book (a copy, a restore, a
// repair), and what a step ended by a kill or a power cut left of them.
//
// Each step writes files of a private name (privateName) beside the book or in the copies'
// folder and holds a lock on its "-lock" from before it makes any of them until it has removed
// them (WorkingFiles). A step whose lock no process holds has ended: what it left goes, at the
// next step and at the next start of the program or of the utility. A file of any other name,
// and the files of a step still under way in any process, stay.

#include <QString>
#include <QStringList>

namespace appdb {

// programFolder + "/Backups": where the copies go unless the utility was told another folder.
QString defaultCopiesFolder(const QString& programFolder);

// Removes `path` with SQLite's journal, log and shared memory beside it.
void removeSqliteFiles(const QString& path);

// A name beside `path` that no other step, in this process or another, uses at the same time:
// "<path>.<what>-<process>-<number>".
QString privateName(const QString& path, const char* what);

// The working files of one step: its file of a private name with what SQLite puts beside it, and
// "-lock", on which the step holds a lock (flock, which SQLite's own locks never meet) while it
// lives. Gone with the object, the lock last. Throws std::runtime_error, in words, where the lock
// cannot be made.
class WorkingFiles {
public:
    explicit WorkingFiles(QString path);
    ~WorkingFiles();
    WorkingFiles(const WorkingFiles&) = delete;
    WorkingFiles& operator=(const WorkingFiles&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// Whether a step other than the caller's own (`own`: the private names of its working files)
// holds the book at `databasePath` now, in this process or another: a restore's, a repair's or a
// copy's, by the lock of its working files beside the book.
bool anotherStepHolds(const QString& databasePath, const QStringList& own = {});

// Removes what steps that ended without removing their working files left: copies being written
// ("Uninstall-….db.part-…") in `copiesFolder`, and restores', repairs' and copies' files
// ("Uninstall.db.restoring-…", "….restore-source-…", "….compacting-…", "….copying-…") beside the
// book. Either may be empty: not looked at.
void removeLeftWork(const QString& databasePath, const QString& copiesFolder);

// What a start removes, before it looks at the book at `databasePath` (the program's folder being
// the one that holds the book's folder): what ended steps left beside the book and in the default
// copies' folder (removeLeftWork), and what a kill left of the probe of whether a folder takes
// files, in both.
void removeLeftWorkAtStart(const QString& databasePath, const QString& copiesFolder = {});

} // namespace appdb
