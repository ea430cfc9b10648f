#pragma once
// A book of an older version brought up to this one as the start meets it: in one transaction,
// told as it goes to whoever shows it to the user, and marked beside the book while it runs so
// that another start meanwhile says what keeps it out instead of waiting on the book's lock.

#include "db/KeptTotals.h"

#include <QString>

namespace db {
class Connection;
}

namespace appdb {

// Told how a bringing up goes, on the thread that runs it and while its statements run: often
// enough (every few hundredths of a second) that a window it shows stays painted. The book's
// connection is busy meanwhile: nothing told may use it.
class UpgradeWatch {
public:
    virtual ~UpgradeWatch() = default;
    // Before the first statement of the work on the book at `path`.
    virtual void begun(const QString& path) = 0;
    // `done` steps of SQLite's work of about `expected` (an estimate from the book's size: the
    // work may run past it).
    virtual void advanced(qint64 done, qint64 expected) = 0;
    // Once, when the work has ended: `broughtUp` once committed, false when undone.
    virtual void ended(bool broughtUp) = 0;
};

// What a start says while another start brings the book up: it waits for no lock.
inline constexpr const char* BeingBroughtUpMessage =
    "The database is being brought up to this version of the program by another start of the program.\n\n"
    "Try again once that start shows its login window.";
// What a start says where the bringing up failed (followed by the cause and the reason, as
// db::failureText gives them): nothing of it was written.
inline constexpr const char* NotBroughtUpMessage =
    "The database could not be brought up to this version of the program; it is left as it was.";

// The mark of a bringing up under way beside the book at `path`: the file `path` +
// ".upgrading-lock", on which the start that brings the book up holds a lock (flock, which
// SQLite's own locks never meet) from before its first write until it has removed the file.
QString upgradeMarkPath(const QString& path);

// Brings the book open on `conn` up to this version at the start (ensureKeptTotals), telling
// `watch` (may be null) how it goes. A book of an older version is brought up in one
// transaction, under the mark: a start that finds the mark held throws
// OpenRefused(BeingBroughtUpMessage) at once, writing nothing; a failure of the work throws
// std::runtime_error in NotBroughtUpMessage's words with the cause, the book left as it was. A
// mark that a start killed meanwhile left, held by no one, is removed. A book of this version is
// compared and mended as ensureKeptTotals does, watched too. Throws OpenRefused on a book of a
// newer version.
KeptMends bringUpAtStart(db::Connection& conn, UpgradeWatch* watch);

} // namespace appdb
