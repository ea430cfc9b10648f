#pragma once
// How the whole-file writer knows what it left. Before it makes a file in the user's folder it
// records the file's name in a folder of its own (one small record a write, locked while the
// write goes on), and where the disk keeps extended attributes it marks the file with one of
// its own as well. A write ended meanwhile (the program killed, the power gone) leaves a record
// no one holds, or a marked file no one holds: the next write removes what either names, and
// nothing else, whatever its name or dates. No reading of a file changes either, and no other
// program sets them.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace files {

// The record of one write, from before its file is made until it is named or dropped.
class WritingRecord {
public:
    WritingRecord() = default;
    ~WritingRecord() { end(); }
    WritingRecord(const WritingRecord&) = delete;
    WritingRecord& operator=(const WritingRecord&) = delete;

    // Records that the file `path` is about to be made, and holds the record. False where it
    // cannot be recorded: errno tells, folder() is where.
    bool start(const QString& path);
    // The write is over: its file is named or gone.
    void end();
    // A folder of the write's own, beside its record, for the scratch files of a library that
    // writes the file (a workbook's): taken away with the record, and so after a kill. Empty
    // where it cannot be made.
    QString scratchFolder();

    // The folder of the records: the user's own ($XDG_STATE_HOME, else ~/.local/state, then
    // "tarvo/writing"); where he has none of his own there, one of his in the temporary folder.
    // Empty where neither can be made.
    static QString folder();

private:
    int m_fd = -1;
    QByteArray m_path; // the record's own file
    bool m_scratch = false;
};

// The extended attribute the writer marks its file with while it is being written.
inline constexpr char WritingMark[] = "user.tarvo.writing";

// Whether `name` is one the writer gives a file it writes, in the file's own folder.
bool isWritersName(const QString& name);
// A name for a file being written, of the writer's own, in `folder`.
QString writersName(const QString& folder);

// Removes what writes ended before their end left: every file a record no one holds names (its
// record with it), and in each of `folders` every file of the writer's name bearing its mark that
// no writer holds. A record of a file whose folder is not there (a disk taken out) is kept for
// when it is back.
void removeLeftovers(const QStringList& folders);

} // namespace files
