#pragma once
// A file the program writes for the user (a PDF, a workbook, a picture, a back-up copy) is whole
// or not there: it is written under a private name beside its own, every write checked, the last
// buffered one, the wait for the disk and the close included, and only then renamed over it. A
// failure removes what was written and leaves a file already there under that name as it was.

#include "platform/db/FolderCheck.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace files {

// Why a file could not be written, sorted by what the user can do about it.
struct WriteFailure {
    // Full: no room left on the disk of `folder`; Folder: `folder` is missing or takes no file;
    // Other: `reason` tells.
    using Cause = db::FileCause;
    Cause cause = Cause::Other;
    QString folder; // as the system names it
    QString reason; // the system's words; may be empty

    // The failure as a user reads it: `whatFailed` ("The file … could not be written."), then the
    // cause with its way out (the full disk naming its folder, the size limit, the folder that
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
    explicit WholeFile(QString target);
    ~WholeFile() override;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Makes the private file beside the target. False when it cannot be made: failure() tells.
    bool open(OpenMode mode = WriteOnly) override;
    // Writes what is held back, waits for the disk to hold the file, closes it and renames it over
    // the target. False when any step failed, or any write before: the private file is removed.
    bool commit();
    // Drops what was written; a file at the target stays as it was. Also what close() does.
    void cancelWriting();
    void close() override { cancelWriting(); }

    // The first failure met; nullopt while there is none.
    const std::optional<WriteFailure>& failure() const { return m_failure; }
    const QString& target() const { return m_target; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeHeldBack();
    void fail(int systemError);
    void removePrivateFile();

    QString m_target;
    QString m_private;
    int m_fd = -1;
    QByteArray m_heldBack;
    db::FileSizeLimitWatch m_limit;
    std::optional<WriteFailure> m_failure;
};

// Writes `bytes` as the file `target` through WholeFile. nullopt when it was written whole.
std::optional<WriteFailure> writeWhole(const QString& target, const QByteArray& bytes);

} // namespace files
