#pragma once
// Every file SQLite opens goes through here, on to the system's own files, for two things.
//
// The system's error number of a call that writes (a write, a cut, a sync, the growth of the
// WAL's index) and fails is kept as that call ends, for the failure SQLite then reports
// (Error::of): SQLite records none for a commit that fails, and errno by then may be another
// call's. The number belongs to the call that failed: the next read SQLite begins (the shared lock
// every transaction takes first) clears it, so that a failure SQLite let pass (a copy of the WAL
// into the book at a close, say) never gives a later, unrelated failure its cause. Not any call
// that succeeds: SQLite undoes a failed write (it cuts the file back, puts its pages back) before
// it reports the failure.
//
// And SQLite's files of this system write at most 128 KB at a call, a longer write cut short and
// taken for a full disk: a statement's undo held in memory is written to its temporary file in one
// call once it outgrows what memory may hold, as is a temporary database's journal, so those two
// kinds of file are written in pieces the system's take.

namespace db {

// Makes these files SQLite's default, once: before SQLite's first open (startSqlite calls it).
void installSqliteFiles();

// The system's error number of the last call that writes and failed on a file of SQLite's on
// this thread, read once: 0 once read, once a read began after it, or where none failed.
int takeFailedFileCallError();

} // namespace db
