#include "platform/files/WholeFile.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// What is held back before it is written: a PDF comes in many small pieces.
constexpr qsizetype HeldBackBytes = 64 * 1024;

QString systemWords(int systemError)
{
    return QString::fromLocal8Bit(std::strerror(systemError));
}

// Whether `folder` is the temporary folder the program writes its exports in.
bool isTemporaryFolder(const QString& folder)
{
    const QString temporary = QFileInfo(QDir::tempPath()).canonicalFilePath();
    return !temporary.isEmpty() && QFileInfo(folder).canonicalFilePath() == temporary;
}

} // namespace

QString WriteFailure::text(const QString& whatFailed) const
{
    const auto sentences = [&whatFailed](const QString& cause) {
        return whatFailed.isEmpty() ? cause : cause.isEmpty() ? whatFailed : whatFailed + u' ' + cause;
    };
    switch (cause) {
    case Cause::Full:
        return sentences(db::fullDiskText(QDir::toNativeSeparators(folder), isTemporaryFolder(folder)));
    case Cause::SizeLimit:
        return sentences(db::fileSizeLimitText());
    case Cause::Folder:
        return db::folderFailureText(whatFailed, QDir::toNativeSeparators(folder), reason);
    case Cause::Other:
        break;
    }
    const QString said = sentences(QString());
    if (reason.trimmed().isEmpty())
        return said;
    return said.isEmpty() ? reason.trimmed() : said + QStringLiteral("\n\nReason: ") + reason.trimmed();
}

WriteFailure WriteFailure::ofSystemError(int systemError, const QString& folder, const db::FileSizeLimitWatch& limit)
{
    WriteFailure f;
    f.folder = folder;
    if (systemError != 0)
        f.reason = systemWords(systemError);
    // A write cut short at the limit may have left another error number behind it.
    if (systemError == EFBIG || limit.refused())
        f.cause = Cause::SizeLimit;
    else if (systemError == ENOSPC || systemError == EDQUOT)
        f.cause = Cause::Full;
    else if (!db::folderTakesFiles(folder))
        f.cause = Cause::Folder;
    return f;
}

WholeFile::WholeFile(QString target) : m_target(std::move(target))
{
    // A link is written through: the file it leads to is the one replaced.
    const QFileInfo info(m_target);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        m_target = info.canonicalFilePath();
}

WholeFile::~WholeFile()
{
    cancelWriting();
}

void WholeFile::fail(int systemError)
{
    if (!m_failure)
        m_failure = WriteFailure::ofSystemError(systemError, QFileInfo(m_target).absolutePath(), m_limit);
}

bool WholeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly))
        return false;
    m_failure.reset();
    m_heldBack.clear();
    m_limit = db::FileSizeLimitWatch();
    const QFileInfo target(m_target);
    if (target.isDir()) {
        fail(EISDIR);
        return false;
    }
    // A name of its own beside the target, made new: never one another writer uses.
    for (int tries = 0; m_fd < 0 && tries < 100; ++tries) {
        m_private = QStringLiteral("%1.%2.part")
                        .arg(target.absoluteFilePath())
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_fd = ::open(QFile::encodeName(m_private).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_private.clear();
        fail(errno);
        return false;
    }
    // A file replaced keeps who may read it.
    struct stat before {};
    if (::stat(QFile::encodeName(m_target).constData(), &before) == 0)
        ::fchmod(m_fd, before.st_mode & 07777);
    return QIODevice::open(mode | Unbuffered);
}

qint64 WholeFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failure)
        return -1;
    m_heldBack.append(data, size);
    if (m_heldBack.size() >= HeldBackBytes && !writeHeldBack())
        return -1;
    return size;
}

bool WholeFile::writeHeldBack()
{
    qsizetype done = 0;
    while (done < m_heldBack.size()) {
        const ssize_t n = ::write(m_fd, m_heldBack.constData() + done, std::size_t(m_heldBack.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    m_heldBack.clear();
    return true;
}

bool WholeFile::commit()
{
    if (!isOpen() || m_fd < 0)
        return false;
    if (!m_failure && writeHeldBack() && ::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    // A write cut short at the limit is told by the signal the system sent, whatever it returned.
    if (m_limit.refused())
        fail(EFBIG);
    if (!m_failure
        && ::rename(QFile::encodeName(m_private).constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(errno);
    if (m_failure) {
        removePrivateFile();
        QIODevice::close();
        return false;
    }
    m_private.clear();
    // The new name itself is kept by the disk too, not only the bytes.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    QIODevice::close();
    return true;
}

void WholeFile::removePrivateFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_private.isEmpty())
        ::unlink(QFile::encodeName(m_private).constData());
    m_private.clear();
    m_heldBack.clear();
}

void WholeFile::cancelWriting()
{
    removePrivateFile();
    if (isOpen())
        QIODevice::close();
}

std::optional<WriteFailure> writeWhole(const QString& target, const QByteArray& bytes)
{
    WholeFile file(target);
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    file.cancelWriting();
    return file.failure().value_or(WriteFailure{});
}

} // namespace files
