#pragma once
// Whether the program can write in a folder, and whether a write failed on the file-size limit
// set for it, asked of the system itself; why a file could not be written, and the words for it.

#include <QString>
#include <QStringList>

namespace db {

// Why a file could not be written, sorted by what the user can do about it: the one sorting of
// that cause, for a file the program writes itself (files::WriteFailure) and for one of SQLite's
// (Error::cause).
enum class FileCause {
    Full,      // no room left on the disk of the folder written in
    SizeLimit, // the file-size limit set for the program
    Folder,    // the folder is missing or takes no file
    Other,     // anything else: the system's reason tells
};
// The cause the system's error number of a failed write gives: the file-size limit (EFBIG), a
// full disk (ENOSPC, and EDQUOT: a quota spent is a full disk to its user), else Other. Whether a
// folder takes files is asked of the folder itself (folderTakesFiles).
FileCause fileCauseOf(int systemError);

// Whether a file can be made in `folder` now, found by making (and removing) one: its
// permission bits do not tell, since root passes every such check, yet a system folder
// (/sys) or a read-only disk still refuses the file.
bool folderTakesFiles(const QString& folder);

// The plain sentence, with its way out, of those of `files` that are there but that this program's
// user may not write (their permission bits, their owner, a disk that may only be read), asked of
// the system; empty where each is missing or may be written. Asked before SQLite opens a database:
// it would open such a file for reading alone, make its log and the log's index beside it with
// the file's own mode (read-only too) and only then refuse, leaving files that refuse the next
// open once the database itself may be written.
QString unwritableFilesText(const QStringList& files);
// The plain sentence, with its way out, of the folder of the database at `database` where it takes
// no file and SQLite must make one there (its log, "-wal", or the log's index, "-shm"), as it must
// to write the database, or to read it once it runs with the WAL; empty otherwise.
QString sideFolderText(const QString& database);

// Has a write past the file-size limit set for the program (a shell's "ulimit -f") fail with an
// error its writer reports, where the system would end the program at once, without a word.
// Each program calls it first thing at its start.
void keepRunningAtFileSizeLimit();
// Made before a write, tells after it whether the file-size limit refused a write of the program
// meanwhile: a write cut short at the limit may seem whole to its writer, which then fails it,
// and a failure is said as that limit (fileSizeLimitText).
class FileSizeLimitWatch {
public:
    FileSizeLimitWatch();
    bool refused() const;

private:
    unsigned m_start;
};
// That limit in bytes; -1 where none is set.
qint64 fileSizeLimit();
// The plain sentence of that limit, with its way out, naming the program the user started.
QString fileSizeLimitText();
// How that sentence names the program the user started: "the program" unless its start names
// itself (the back-up utility, "the Back-Up Utility"). Set first thing, before any thread.
void nameRunningProgram(const QString& name);
// The plain sentence of a full disk, with its way out: naming the folder written in when given
// (`temporary`: the folder is the temporary folder of the program or of SQLite).
QString fullDiskText(const QString& folder = {}, bool temporary = false);

} // namespace db
