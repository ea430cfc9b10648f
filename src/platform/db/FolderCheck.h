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

// Whether a file can be made in `folder` now, found by making one: its permission bits do not
// tell, since root passes every such check, yet a system folder (/sys) or a read-only disk still
// refuses the file. The file has no name where the disk makes such files, so that a kill leaves
// nothing; elsewhere it is named ".write-check-XXXXXX", locked while it lives and removed.
bool folderTakesFiles(const QString& folder);
// Removes from `folder` the probes of folderTakesFiles that a kill left: the empty files of that
// name whose lock no one holds. Nothing else.
void removeLeftProbes(const QString& folder);

// The path of the file SQLite opens for `path`: its links resolved, as SQLite resolves them and
// keeps the log, its index and the journal beside the file they lead to. Where the file is not
// there, its folder's links resolved; `path` itself where that folder is not there either.
QString whereFilesAre(const QString& path);

// Makes `folder`, with the folders above it that are missing. Each folder made belongs to the
// owner and group of the folder that holds it, where the system lets the program give them (as
// root): a run as root leaves nothing in a user's folder that the user cannot go on with. True
// when the folder is there.
bool makeFolder(const QString& folder);
// Gives `path`, a file or folder the program has just made, the owner and group of the folder
// that holds it, where the system lets the program give them; otherwise leaves it as it is.
void giveToFolderOwner(const QString& path);
// Makes the empty file `path` (which must not be there) for a copy of the file `of`: never
// readable by more users than `of`, from the moment it is there. It is made for its maker alone,
// then given the owner and group of `of` where the system lets the program give them, and the
// mode of `of` (its owner may always read and write it); where the group cannot be given, the
// group gets only what all users may do with `of`. False, with errno set, where it cannot be made.
bool makeCopyFile(const QString& path, const QString& of);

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
