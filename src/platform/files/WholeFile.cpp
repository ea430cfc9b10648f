#include "platform/files/WholeFile.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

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

// How many bytes Qt's whole-file writer adds to the target's name for the name it links the
// finished file under before renaming it over a file already there (".XXXXXX").
constexpr int QtsNameBytes = 7;

// Whether QSaveFile's commit would need a longer name than the target's folder takes.
bool tooLongForQtsNaming(const QString& target)
{
    const QFileInfo info(target);
    if (!info.exists())
        return false;
    const long longest = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    return QFile::encodeName(info.fileName()).size() + QtsNameBytes > (longest > 0 ? longest : NAME_MAX);
}

// `pattern` with its last "XXXXXX" replaced by letters and digits drawn at random.
QString withRandomPart(const QString& pattern)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = pattern;
    const qsizetype at = name.lastIndexOf(QLatin1String("XXXXXX"));
    for (qsizetype i = at; at >= 0 && i < at + 6; ++i)
        name[i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

// What an older version of the program left beside `target` when it was ended while writing it:
// the file under its private name, the target's name and ".<8 hex digits>.part".
void removeOlderVersionsFiles(const QString& target)
{
    const QFileInfo info(target);
    const QRegularExpression left(QStringLiteral("\\A%1\\.[0-9a-f]{8}\\.part\\z")
                                      .arg(QRegularExpression::escape(info.fileName())));
    const QDir folder(info.absolutePath());
    for (const QString& name : folder.entryList({QStringLiteral("*.part")},
                                                QDir::Files | QDir::Hidden | QDir::System))
        if (left.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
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
    f.cause = limit.refused() ? Cause::SizeLimit : db::fileCauseOf(systemError);
    if (f.cause == Cause::Other && !db::folderTakesFiles(folder))
        f.cause = Cause::Folder;
    return f;
}

WholeFile::WholeFile(QString target, Naming naming) : m_target(std::move(target)), m_naming(naming)
{
    // A link is written through (QSaveFile does so too): the file it leads to is the one replaced,
    // in whose folder a failure is looked for.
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
    m_limit = db::FileSizeLimitWatch();
    if (m_naming == Naming::Replace)
        removeOlderVersionsFiles(m_target);
    m_file = std::make_unique<QSaveFile>(m_target);
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly)) {
        const int systemError = errno;
        m_file.reset();
        const QFileInfo there(m_target);
        if (there.isDir()) {
            fail(EISDIR);
        } else if (there.exists() && !there.isWritable()) {
            fail(EACCES);
            if (m_failure->cause == WriteFailure::Cause::Other)
                m_failure->reason = QStringLiteral("You may not write the file there: it is read-only, or another "
                                                   "user's. Save it under another name.");
        } else {
            fail(systemError);
        }
        return false;
    }
    return QIODevice::open(mode | Unbuffered);
}

QString WholeFile::pathToWriteThrough() const
{
    return m_file ? QStringLiteral("/proc/self/fd/%1").arg(m_file->handle()) : QString();
}

qint64 WholeFile::writeData(const char* data, qint64 size)
{
    if (!m_file || m_failure)
        return -1;
    errno = 0;
    // A write cut short without an error number is one the disk had no room for.
    if (m_file->write(data, size) != size) {
        fail(errno != 0 ? errno : ENOSPC);
        return -1;
    }
    return size;
}

bool WholeFile::commit()
{
    if (!isOpen() || !m_file)
        return false;
    // QSaveFile's own commit neither looks at the last buffered write nor at the wait for the
    // disk: both are checked here first. The system reports at that wait what a close would
    // report of the file's bytes, so the close of a file whose wait passed has nothing left to say.
    if (!m_failure) {
        errno = 0;
        if (!m_file->flush())
            fail(errno != 0 ? errno : ENOSPC);
    }
    if (!m_failure && ::fsync(m_file->handle()) != 0 && errno != EINVAL)
        fail(errno);
    // A write cut short at the limit is told by the signal the system sent, whatever it returned.
    if (m_limit.refused())
        fail(EFBIG);
    if (!m_failure)
        giveName();
    const bool named = !m_failure;
    // Drops the file when it took no name (and, where Qt had to name it, that name).
    m_file.reset();
    QIODevice::close();
    if (named) {
        // The new name itself is kept by the disk too, not only the bytes.
        const int folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return named;
}

bool WholeFile::linkUnder(const QString& name)
{
    const QByteArray written = QByteArray("/proc/self/fd/") + QByteArray::number(m_file->handle());
    return ::linkat(AT_FDCWD, written.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW)
           == 0;
}

void WholeFile::giveName()
{
    const QString folder = QFileInfo(m_target).absolutePath();
    if (m_naming == Naming::New) {
        // Linked under a name of the pattern that no file holds: never over another's file.
        for (int tries = 0; tries < 100; ++tries) {
            const QString name = withRandomPart(m_target);
            if (linkUnder(name)) {
                m_target = name;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        fail(errno);
        return;
    }
    if (!tooLongForQtsNaming(m_target)) {
        errno = 0;
        if (!m_file->commit())
            fail(errno);
        return;
    }
    // Qt links the finished file under the target's name and 7 bytes more before renaming it over
    // the file there, which a name of 249 bytes or more is refused; the same two steps under a
    // short name of the folder's own. The target's name is taken whole or not at all.
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = withRandomPart(QDir(folder).filePath(QStringLiteral(".tarvo-XXXXXX")));
        if (linkUnder(name)) {
            const QByteArray linked = QFile::encodeName(name);
            if (::rename(linked.constData(), QFile::encodeName(m_target).constData()) != 0) {
                fail(errno);
                ::unlink(linked.constData());
            }
            return;
        }
        if (errno != EEXIST)
            break;
    }
    fail(errno);
}

void WholeFile::cancelWriting()
{
    // QSaveFile drops its file, and any name it gave it, as it goes.
    m_file.reset();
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
