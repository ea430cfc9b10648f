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
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// What is held back before it is written: a PDF comes in many small pieces, which QSaveFile's
// own buffer would take in pieces of memory made and freed again and again.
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

// A file being written is marked as the writer's own by its time of last reading, set to a day
// no one reads a file on (1 January 2000) and put right once the file has its name: what a write
// ended while writing left is told by it from a user's file of a like name. Within days, since a
// USB stick's vfat keeps only the day of that time, in local time.
constexpr time_t MarkedDay = 946728000;

bool markedAsWriters(const struct stat& file)
{
    return file.st_atime > MarkedDay - 2 * 86400 && file.st_atime < MarkedDay + 2 * 86400;
}

// Removes `path` when it is what a write left: a file bearing the writer's mark that no writer,
// of this program or another, still writes (each holds the lock of the file it writes).
void removeIfLeft(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && markedAsWriters(held) && ::lstat(name.constData(), &named) == 0 && named.st_dev == held.st_dev
        && named.st_ino == held.st_ino)
        ::unlink(name.constData());
    ::close(fd);
}

// What a write ended while writing (the program killed, the power gone) left beside `target`:
// Qt's file under the target's name and ".XXXXXX" (six letters, as Qt makes them), made where the
// disk has no files without a name; the writer's ".tarvo-XXXXXX" of a long name; with
// `olderVersion`, an older version's file under the target's name and ".<8 hex digits>.part".
// Only those exact names, and of the first two only a file bearing the writer's mark and written
// by no one (removeIfLeft): a user's file of a like name stays.
void removeLeftovers(const QString& target, bool olderVersion)
{
    const QFileInfo info(target);
    const QString name = QRegularExpression::escape(info.fileName());
    const QRegularExpression left(QStringLiteral("\\A(?:%1\\.[A-Za-z]{6}|\\.tarvo-[A-Za-z0-9]{6})\\z").arg(name));
    const QRegularExpression older(QStringLiteral("\\A%1\\.[0-9a-f]{8}\\.part\\z").arg(name));
    const QDir folder(info.absolutePath());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (olderVersion && older.match(file).hasMatch())
            QFile::remove(folder.filePath(file));
        else if (left.match(file).hasMatch())
            removeIfLeft(folder.filePath(file));
    }
}

// How the system names the user `uid`: his login name, else his number.
QString userName(uid_t uid)
{
    const struct passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const struct group* group = ::getgrgid(gid);
    return group ? QString::fromLocal8Bit(group->gr_name) : QString::number(gid);
}

} // namespace

QString WriteFailure::text(const QString& whatFailed) const
{
    const auto sentences = [&whatFailed](const QString& cause) {
        return whatFailed.isEmpty() ? cause : cause.isEmpty() ? whatFailed : whatFailed + u' ' + cause;
    };
    if (!refusal.isEmpty())
        return sentences(refusal);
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

void WholeFile::refuse(const QString& why, const QString& wayOut)
{
    m_failure = WriteFailure{};
    m_failure->folder = QFileInfo(m_target).absolutePath();
    m_failure->refusal = why + QStringLiteral(": ") + wayOut;
}

bool WholeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly))
        return false;
    m_failure.reset();
    m_limit = db::FileSizeLimitWatch();
    removeLeftovers(m_target, m_naming != Naming::New);
    m_file = std::make_unique<QSaveFile>(m_target);
    errno = 0;
    // Unbuffered: what is written is held back here (writeData).
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int systemError = errno;
        m_file.reset();
        const QByteArray path = QFile::encodeName(m_target);
        struct stat there {};
        const bool exists = ::stat(path.constData(), &there) == 0;
        if (exists && S_ISDIR(there.st_mode)) {
            fail(EISDIR);
        } else if (exists && ::access(path.constData(), W_OK) != 0 && errno == EACCES) {
            fail(EACCES);
            if (m_failure->cause == WriteFailure::Cause::Other) {
                if (there.st_uid != ::geteuid())
                    refuseAnothers(there.st_uid);
                else
                    refuse(QStringLiteral("It is read-only"),
                           m_naming == Naming::Chosen ? QStringLiteral("allow writing to it, or save it under another name.")
                                                      : QStringLiteral("allow writing to it, then try again."));
            }
        } else {
            fail(systemError);
        }
        return false;
    }
    // Locked while it is written and marked as the writer's (removeIfLeft), in that order: never
    // marked and free at once while it is written.
    ::flock(m_file->handle(), LOCK_EX | LOCK_NB);
    mark();
    if (m_naming != Naming::New && !keepOwner()) {
        m_file.reset();
        return false;
    }
    m_heldBack.reserve(HeldBackBytes);
    return QIODevice::open(mode | Unbuffered);
}

// The file there is another user's: the way out is his. A name the program keeps cannot be
// changed, so only a name the user chose offers another.
void WholeFile::refuseAnothers(uid_t owner)
{
    const QString name = userName(owner);
    QString why = QStringLiteral("It belongs to another user, %1").arg(name);
    // A shared folder with the sticky bit (as /tmp has) lets only a file's owner (or its own)
    // replace it.
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), &folder) == 0
        && (folder.st_mode & S_ISVTX) && folder.st_uid != ::geteuid())
        why += QStringLiteral(", and in this folder, shared with the sticky bit, only a file's owner may replace it");
    refuse(why, m_naming == Naming::Chosen ? QStringLiteral("save it under another name, or ask %1 to remove it first.").arg(name)
                                           : QStringLiteral("ask %1 to remove it, then try again.").arg(name));
}

// A file replaced keeps its owner and group, as QSaveFile keeps its mode, where the system lets
// the user give them (root both; a member of the file's group that group). Where it does not,
// the file is not given away to the user: the write is refused.
bool WholeFile::keepOwner()
{
    struct stat there {};
    struct stat made {};
    if (::stat(QFile::encodeName(m_target).constData(), &there) != 0 || ::fstat(m_file->handle(), &made) != 0
        || (there.st_uid == made.st_uid && there.st_gid == made.st_gid)
        || ::fchown(m_file->handle(), there.st_uid, there.st_gid) == 0)
        return true;
    if (there.st_uid != made.st_uid) {
        refuseAnothers(there.st_uid);
    } else {
        const QString group = groupName(there.st_gid);
        refuse(QStringLiteral("It is shared with the group %1, which you are not in").arg(group),
               m_naming == Naming::Chosen ? QStringLiteral("save it under another name, or ask to be put in that group.")
                                          : QStringLiteral("ask to be put in the group %1, then try again.").arg(group));
    }
    return false;
}

QString WholeFile::pathToWriteThrough() const
{
    return m_file ? QStringLiteral("/proc/self/fd/%1").arg(m_file->handle()) : QString();
}

qint64 WholeFile::writeData(const char* data, qint64 size)
{
    if (!m_file || m_failure)
        return -1;
    m_heldBack.append(data, size);
    if (m_heldBack.size() >= HeldBackBytes && !writeHeldBack())
        return -1;
    return size;
}

bool WholeFile::writeHeldBack()
{
    errno = 0;
    // A write cut short without an error number is one the disk had no room for.
    if (!m_heldBack.isEmpty() && m_file->write(m_heldBack) != m_heldBack.size()) {
        fail(errno != 0 ? errno : ENOSPC);
        return false;
    }
    // Emptied, its room kept for what comes next.
    m_heldBack.resize(0);
    return true;
}

void WholeFile::mark()
{
    const struct timespec marked[2] = {{MarkedDay, 0}, {0, UTIME_OMIT}};
    ::futimens(m_file->handle(), marked);
}

bool WholeFile::commit()
{
    if (!isOpen() || !m_file)
        return false;
    // QSaveFile's own commit does not look at the wait for the disk: it is checked here first,
    // the last bytes held back written before it. The system reports at that wait what a close
    // would report of the file's bytes, so the close of a file whose wait passed has nothing left
    // to say.
    if (!m_failure)
        writeHeldBack();
    if (!m_failure && ::fsync(m_file->handle()) != 0 && errno != EINVAL)
        fail(errno);
    // A write cut short at the limit is told by the signal the system sent, whatever it returned.
    if (m_limit.refused())
        fail(EFBIG);
    if (!m_failure) {
        // Marked again: a writer that read its file back has put the time of last reading right.
        mark();
        giveName();
    }
    const bool named = !m_failure;
    // Drops the file when it took no name (and, where Qt had to name it, that name).
    m_file.reset();
    QIODevice::close();
    if (named) {
        // Its time of last reading put right (it bore the writer's mark).
        const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
        ::utimensat(AT_FDCWD, QFile::encodeName(m_target).constData(), now, 0);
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
    m_heldBack.resize(0);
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
