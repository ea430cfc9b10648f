#pragma once
// A file the program writes for the user (a PDF, a workbook, a picture, a back-up copy, a
// setting) is whole or not there. It is written as Qt's own whole-file writer (QSaveFile) writes
// one on Linux, a file without a name in the target's folder (where the disk has none, one under
// a name of the writer's own) named only once whole, but by steps of its own: before it makes the
// file it records it (WritingRecords), so that what a write ended meanwhile left is known for sure
// and taken away by the next. A target the user may not write is refused, a link is written
// through, and the file replaced keeps who may read it: its owner and group, mode, access list
// and extended attributes (a file the user cannot give them back is refused in words: never given
// away, nothing lost unsaid). Every write is checked, the last one held back and the wait for the
// disk included, and a failure is sorted by its cause. A failure leaves a file already there
// under that name as it was.
#include "platform/db/FolderCheck.h"
#include "platform/files/WritingRecords.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace files {

// Why a file could not be written, sorted by what the user can do about it.
struct WriteFailure {
    // Full: no room left on the disk of `folder`; Folder: `folder` is missing or takes no file;
    // Other: `reason` tells.
    using Cause = db::FileCause;
    Cause cause = Cause::Other;
    QString folder; // as the system names it
    QString reason; // the system's words; may be empty
    // The file there is not the writer's to replace (read-only, another user's, of a group the
    // user is not in): the sentence of why, with the way out; said in place of the cause.
    QString refusal;

    // The failure as a user reads it: `whatFailed` ("The file … could not be written."), then the
    // refusal, or the cause with its way out (the full disk naming its folder, the size limit, the folder that
    // takes no file), then the system's reason where the cause does not already say it.
    QString text(const QString& whatFailed) const;

    // The failure of the system call just made on a file in `folder`, from its error number (read
    // at once after it) and from `limit`, made before the writing began.
    static WriteFailure ofSystemError(int systemError, const QString& folder, const db::FileSizeLimitWatch& limit);
};

// The device a writer writes the file through (QPdfWriter takes it as its QIODevice). Sequential,
// write only.
class WholeFile : public QIODevice {
public:
    enum class Naming {
        Replace, // the file is written under `target`, a name of the program's own (a logo, a
                 // setting), replacing a file of that name
        Chosen,  // the same, `target` being a name the user chose: a refusal offers another name
        New,     // under a name no file holds, made from `target` with its "XXXXXX" replaced
    };
    explicit WholeFile(QString target, Naming naming = Naming::Replace);
    ~WholeFile() override;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Starts the file. False when it cannot be: failure() tells; so when the file there is not the
    // user's to replace (he cannot give it back its owner and group, access list or attributes).
    // What writes of the program ended while writing left goes first (removeLeftovers).
    bool open(OpenMode mode = WriteOnly) override;
    // Writes what is held back, waits for the disk to hold the file and gives it its name. False
    // when any step failed, or any write before: nothing is left of it.
    bool commit();
    // Drops what was written; a file at the target stays as it was. Also what close() does.
    void cancelWriting();
    void close() override { cancelWriting(); }

    // A path of the file being written, for a writer that takes only a path (it must write from
    // the start and not remove it); empty while not open.
    QString pathToWriteThrough() const;
    // A folder of this write's own for such a writer's scratch files, taken away with the write,
    // and by the next write where the program was killed meanwhile; empty while not open, or where
    // it cannot be made.
    QString scratchFolder() { return m_fd >= 0 ? m_record.scratchFolder() : QString(); }

    // The first failure met; nullopt while there is none.
    const std::optional<WriteFailure>& failure() const { return m_failure; }
    // The file's name; with Naming::New, the name it took once committed.
    const QString& target() const { return m_target; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(int systemError);
    bool writeHeldBack();
    bool refusedAsThere();
    void refuse(const QString& why, const QString& wayOut);
    void refuseAnothers(uid_t owner);
    bool makeFile(mode_t mode);
    bool keepWhatIsThere(const struct stat& there);
    void giveName();
    void drop();

    QString m_target;
    Naming m_naming;
    int m_fd = -1;
    QString m_named; // the name the file has while written, where it has one
    QString m_writersName; // the writer's own name for it, recorded before it is made
    WritingRecord m_record;
    std::optional<struct stat> m_there; // the file replaced, as found
    QByteArray m_heldBack;
    db::FileSizeLimitWatch m_limit;
    std::optional<WriteFailure> m_failure;
};

// Writes `bytes` as the file `target` through WholeFile. nullopt when it was written whole.
std::optional<WriteFailure> writeWhole(const QString& target, const QByteArray& bytes);

} // namespace files
