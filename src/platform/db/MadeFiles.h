#pragma once
// What the program makes beside the book and in the user's folders, and where: a folder or file
// made as root belongs to the user who holds the folder, a copy of the book is no more readable
// than the book, the book's files are judged where they are, and a probe a kill left goes.

#include <QByteArray>
#include <QString>

namespace db {

// Removes from `folder` the probes of folderTakesFiles that a kill left: the empty files of its
// name (".write-check-XXXXXX", made where the disk has no files without a name) whose lock no one
// holds. Nothing else.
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

// Whether `fd` is open on the file that `name` names now (a lock file removed, or made again by
// another start, since it was opened is not).
bool isOpenOn(int fd, const QByteArray& name);

} // namespace db
