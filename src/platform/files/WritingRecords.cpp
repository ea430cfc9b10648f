#include "platform/files/WritingRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace files {

namespace {

constexpr char RecordSuffix[] = ".writing";
constexpr char ScratchSuffix[] = ".scratch";

// The scratch folder of the record `record` (WritingRecord::scratchFolder).
QString scratchOf(const QString& record)
{
    return record.chopped(qsizetype(sizeof RecordSuffix - 1)) + QLatin1String(ScratchSuffix);
}

QString randomLetters(int count)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return text;
}

bool isOwnFolder(const QByteArray& path)
{
    struct stat folder {};
    return ::lstat(path.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid();
}

// Makes `folder` and those above it that are missing, private to the user, where the nearest
// folder there is his own: never a folder in another's (root's in a user's home, which the user
// could then not write in).
bool madeInOwn(const QString& folder)
{
    QStringList missing;
    QString at = QDir::cleanPath(folder);
    struct stat there {};
    while (::lstat(QFile::encodeName(at).constData(), &there) != 0) {
        if (errno != ENOENT || at == QLatin1String("/"))
            return false;
        missing.prepend(at);
        at = QFileInfo(at).path();
    }
    if (!isOwnFolder(QFile::encodeName(at)))
        return false;
    for (const QString& made : missing)
        if (::mkdir(QFile::encodeName(made).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    return isOwnFolder(QFile::encodeName(folder));
}

// The user's folder of records in the temporary folder, which anyone may make names in: taken only
// when it is his and no one else's.
bool madeInTemporary(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat there {};
    return ::lstat(path.constData(), &there) == 0 && S_ISDIR(there.st_mode) && there.st_uid == ::geteuid()
           && (there.st_mode & 077) == 0;
}

// Removes the file `path` a write that ended before its end left. False where it is to be tried
// again later: its folder is not there (a disk taken out), or it could not be removed now.
bool removeLeft(const QByteArray& path)
{
    struct stat left {};
    if (::lstat(path.constData(), &left) != 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).path());
        struct stat there {};
        return errno == ENOENT && ::stat(folder.constData(), &there) == 0;
    }
    return !S_ISREG(left.st_mode) || ::unlink(path.constData()) == 0 || errno == ENOENT;
}

// Removes the records no one holds (their writes ended before their end) and what they name.
void removeLeftByRecords()
{
    const QString records = WritingRecord::folder();
    if (records.isEmpty())
        return;
    const QDir dir(records);
    for (const QString& name : dir.entryList({QStringLiteral("*") + QLatin1String(RecordSuffix)}, QDir::Files | QDir::Hidden)) {
        const QByteArray record = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(record.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QByteArray text(PATH_MAX + 1, Qt::Uninitialized);
            const ssize_t n = ::pread(fd, text.data(), std::size_t(text.size()), 0);
            text.resize(n > 0 ? qsizetype(n) : 0);
            // A record not yet whole names nothing made: its write ended before it made its
            // file, or is about to lock it and will find it gone (WritingRecord::start).
            if (!text.endsWith('\n') || removeLeft(text.chopped(1)))
                ::unlink(record.constData());
        }
        ::close(fd);
    }
    // A scratch folder is made after its record and taken away before it: one without its record
    // was a write's that ended before its end.
    for (const QString& name : dir.entryList({QStringLiteral("*") + QLatin1String(ScratchSuffix)}, QDir::Dirs | QDir::Hidden)) {
        const QString scratch = dir.filePath(name);
        if (!QFileInfo::exists(scratch.chopped(qsizetype(sizeof ScratchSuffix - 1)) + QLatin1String(RecordSuffix)))
            QDir(scratch).removeRecursively();
    }
}

// Removes `path` when it is a file bearing the writer's mark that no writer holds.
void removeIfMarked(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && ::fgetxattr(fd, WritingMark, nullptr, 0) >= 0 && ::lstat(path.constData(), &named) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

} // namespace

QString WritingRecord::folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) {
        const QString home = qEnvironmentVariable("HOME");
        state = QDir::isAbsolutePath(home) ? home + QStringLiteral("/.local/state") : QString();
    }
    if (!state.isEmpty() && madeInOwn(state + QStringLiteral("/tarvo/writing")))
        return QDir::cleanPath(state + QStringLiteral("/tarvo/writing"));
    const QString temporary = QDir::tempPath() + QStringLiteral("/tarvo-writing-%1").arg(::geteuid());
    return madeInTemporary(temporary) ? temporary : QString();
}

bool WritingRecord::start(const QString& path)
{
    end();
    const QString records = folder();
    if (records.isEmpty()) {
        if (errno == 0)
            errno = EACCES;
        return false;
    }
    const QByteArray text = QFile::encodeName(path) + '\n';
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray record = QFile::encodeName(records + u'/' + randomLetters(12) + QLatin1String(RecordSuffix));
        const int fd = ::open(record.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Locked before it names anything; one removed as not yet whole before the lock is made
        // anew.
        struct stat held {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0 || held.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // Kept by the disk before the file it names is made: a power cut between leaves no file
        // unrecorded.
        if (::write(fd, text.constData(), std::size_t(text.size())) != text.size() || ::fdatasync(fd) != 0) {
            const int error = errno != 0 ? errno : ENOSPC;
            ::unlink(record.constData());
            ::close(fd);
            errno = error;
            return false;
        }
        m_fd = fd;
        m_path = record;
        return true;
    }
    return false;
}

QString WritingRecord::scratchFolder()
{
    if (m_fd < 0)
        return {};
    const QString scratch = scratchOf(QFile::decodeName(m_path));
    if (!m_scratch && ::mkdir(QFile::encodeName(scratch).constData(), 0700) != 0)
        return {};
    m_scratch = true;
    return scratch;
}

void WritingRecord::end()
{
    if (m_fd < 0)
        return;
    if (m_scratch)
        QDir(scratchOf(QFile::decodeName(m_path))).removeRecursively();
    m_scratch = false;
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool isWritersName(const QString& name)
{
    static const QRegularExpression writers(QStringLiteral("\\A\\.tarvo-[A-Za-z0-9]{8}\\z"));
    return writers.match(name).hasMatch();
}

QString writersName(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".tarvo-") + randomLetters(8));
}

void removeLeftovers(const QStringList& folders)
{
    removeLeftByRecords();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral(".tarvo-*")}, QDir::Files | QDir::Hidden | QDir::System))
            if (isWritersName(name))
                removeIfMarked(QFile::encodeName(dir.filePath(name)));
    }
}

} // namespace files
