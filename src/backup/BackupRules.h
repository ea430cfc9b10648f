#pragma once
// The back-up utility's work on the program's database file, without windows: consistent
// copies taken while the program is open and writing, the list of copies, restore,
// compaction and the utility's settings.
//
// Nothing is ever half-done: a copy, a restore and a compaction each write a file of a private
// name first and check it. A copy then takes its name, never one another copy holds; a restore
// and a compaction write it into the database through SQLite, on a connection that holds the
// database alone from before it is kept until the new book is whole, so that every other
// connection sees the old book or the new one, whole. An interrupted run leaves the previous
// book as it was. A restore and a compaction keep what they replace. A run ended by a kill or
// a power cut leaves its files of private names behind: the next copy, restore or compaction
// removes them, never those of a run still under way, in this process or another, nor a file
// of any other name. A step refused because the book is held says by what: the program, or
// another back-up, restore or repair (whose working files beside the database are locked).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace backup {

// A step that could not be done. The text is a sentence for the user saying why.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& reason);
    QString reason() const { return QString::fromUtf8(what()); }
};

inline constexpr int DefaultKeptCopies = 30;

// The utility's settings, kept in an INI file beside the utility.
struct Settings {
    QString folder; // where the copies go
    int keep = DefaultKeptCopies; // how many regular copies are kept
};

// programFolder + "/Backups": beside the database's "Uninstall" folder.
QString defaultFolder(const QString& programFolder);
// The settings stored at `iniPath`; a missing file or value gives the default.
Settings readSettings(const QString& iniPath, const QString& programFolder);
void writeSettings(const QString& iniPath, const Settings& settings);

// What a check found, in plain words; empty when the file is sound.
struct Check {
    QStringList problems;
    bool sound() const { return problems.isEmpty(); }
};

// SQLite's integrity check of the whole file, and that it holds this program's tables.
// Never throws: a file that cannot be read is reported as a problem.
Check checkFile(const QString& path);

enum class CopyKind {
    Regular,       // "Uninstall-YYYY-MM-DD-HHMMSS.db", taken by Back up now
    BeforeRestore, // "Uninstall-before-restore-…": the database a restore replaced
    BeforeRepair,  // "Uninstall-before-repair-…": a damaged database that a repair replaced
};

struct Copy {
    QString path;
    QDateTime takenAt;
    qint64 size = 0;
    CopyKind kind = CopyKind::Regular;
};

// The name of a copy; `sequence` above 1 for a later copy of the same kind in the same second
// ("Uninstall-2026-12-12-120000-2.db").
QString copyFileName(CopyKind kind, const QDateTime& at, int sequence = 1);
// The copies in `folder`, newest first; files of other names are not listed.
QList<Copy> listCopies(const QString& folder);

// "812 bytes", "1.5 KB", "12.0 MB".
QString sizeText(qint64 bytes);
// What a rebuild did to the file's size, as a sentence about "it" (the database): only a
// smaller file is said to be compacted. A change too small to show in the sizes is given by
// how much it was ("It was compacted by 4.0 kB, to 12.0 MB.").
QString sizeChangeText(qint64 before, qint64 after);

// Called after each step of a copy with the pages copied so far and the pages in all.
using Progress = std::function<void(int done, int total)>;

// Copies the database at `databasePath` into `folder` (created when missing) as the regular
// copy taken at `at`, with SQLite's online back-up inside one read snapshot, so that the copy
// holds exactly what was committed when it began while the program keeps writing. The copy is
// written under a temporary name, checked and then renamed. `stepPages` is the number of pages
// copied between two progress calls.
Copy backUp(const QString& databasePath, const QString& folder, const QDateTime& at,
            const Progress& progress = {}, int stepPages = 256);

// Deletes the oldest regular copies beyond the newest `keep`; the copies kept by a restore or
// a repair are never deleted. Returns the paths deleted.
QStringList prune(const QString& folder, int keep);

// A copy, and only when it is sound, pruning of the older ones.
Copy backUpNow(const QString& databasePath, const Settings& settings, const QDateTime& at,
               const Progress& progress = {});

// Puts the copy at `copyPath` in place of the database. Refused, with the database untouched,
// when the copy fails its check or is not this program's database, or when the database is
// open elsewhere (the program is running, or another back-up, restore or repair holds it: each
// said as what it is), or when the database's folder takes no file (said as the folder that
// cannot be written). The replaced database is kept in `folder` as the
// before-restore copy taken at `at`, which is returned (empty path when there was no database).
Copy restore(const QString& databasePath, const QString& copyPath, const QString& folder,
             const QDateTime& at);

// Throws Failure when a restore would be refused whatever the copy: the database's folder takes
// no file (said as the folder that cannot be written), or the database is open elsewhere (the
// program is running, or another back-up, restore or repair holds it; the in-use reason), so that it is refused before the user is asked to
// confirm it. A missing database is not in use. Nothing is written.
void checkRestorable(const QString& databasePath);

struct Compaction {
    QStringList problems; // what the check of the database found before it was rebuilt
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    QString keptAs; // where the damaged database was kept; empty when it was sound
};

// With the database closed everywhere else: checks it, rebuilds it into a new file (which
// also repairs indexes that no longer match their tables), checks the new file and puts it in
// place. A database that had problems is first kept in `folder` as the before-repair copy.
// Refused, the database untouched, when its folder takes no file (said as the folder that
// cannot be written) or it is open elsewhere.
Compaction compact(const QString& databasePath, const QString& folder, const QDateTime& at);

} // namespace backup
