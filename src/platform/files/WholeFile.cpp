#include "platform/files/WholeFile.h"

#include "platform/db/Connection.h"
#include "platform/files/KeptAttributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace files {

namespace {

// What is held back before it is written: a PDF comes in many small pieces, each of which would
// otherwise be a call to the system.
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

// Whether a call to make a file without a name was refused as the disk takes none (a USB stick's
// vfat or exfat, a network share), not for a cause that a named file would meet too.
bool noUnnamedFiles(int systemError)
{
    return systemError == EOPNOTSUPP || systemError == EISDIR || systemError == EINVAL;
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
    const QString folder = QFileInfo(m_target).absolutePath();
    QStringList folders{folder};
    if (!isTemporaryFolder(folder))
        folders << QDir::tempPath();
    removeLeftovers(folders);
    struct stat there {};
    m_there.reset();
    if (m_naming != Naming::New && ::stat(QFile::encodeName(m_target).constData(), &there) == 0)
        m_there = there;
    if (m_there && refusedAsThere())
        return false;
    // Readable by no one else until it is given what the file there has: at once, so that what
    // cannot be given is refused before anything is written, and again once written (commit).
    if (!makeFile(m_there ? 0600 : 0666))
        return false;
    if (m_there && !keepWhatIsThere(*m_there)) {
        drop();
        return false;
    }
    m_heldBack.reserve(HeldBackBytes);
    return QIODevice::open(mode | Unbuffered);
}

// Whether the file there is refused before anything is made: a folder, or one the user may not
// write (read-only, another's).
bool WholeFile::refusedAsThere()
{
    const QByteArray path = QFile::encodeName(m_target);
    struct stat there {};
    if (::stat(path.constData(), &there) != 0)
        return false;
    if (S_ISDIR(there.st_mode)) {
        fail(EISDIR);
        return true;
    }
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0)
        return false;
    const int systemError = errno;
    fail(systemError);
    if (systemError == EACCES && m_failure->cause == WriteFailure::Cause::Other) {
        if (there.st_uid != ::geteuid())
            refuseAnothers(there.st_uid);
        else
            refuse(QStringLiteral("It is read-only"),
                   m_naming == Naming::Chosen ? QStringLiteral("allow writing to it, or save it under another name.")
                                              : QStringLiteral("allow writing to it, then try again."));
    }
    return true;
}

// Makes the file, recorded first under the writer's name for it (WritingRecords): without a name
// where the disk has such files, else under that name. Locked while it is written, and marked as
// the writer's once locked: never marked and free at once while it is written.
bool WholeFile::makeFile(mode_t mode)
{
    const QString folder = QFileInfo(m_target).absolutePath();
    const QByteArray where = QFile::encodeName(folder);
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
        m_writersName = writersName(folder);
        if (!m_record.start(m_writersName)) {
            const int systemError = errno;
            m_failure = WriteFailure::ofSystemError(systemError, WritingRecord::folder(), m_limit);
            return false;
        }
        m_fd = ::open(where.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd < 0 && noUnnamedFiles(errno)) {
            const QByteArray named = QFile::encodeName(m_writersName);
            m_fd = ::open(named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (m_fd >= 0)
                m_named = m_writersName;
        }
        if (m_fd < 0 && errno != EEXIST) {
            fail(errno);
            m_record.end();
            return false;
        }
    }
    if (m_fd < 0) {
        fail(EEXIST);
        m_record.end();
        return false;
    }
    ::flock(m_fd, LOCK_EX);
    ::fsetxattr(m_fd, WritingMark, "", 0, 0);
    return true;
}

// The file there is another user's: the way out is his, or in the user's own folder his own. A
// name the program keeps cannot be changed, so only a name the user chose offers another.
void WholeFile::refuseAnothers(uid_t owner)
{
    const QString name = userName(owner);
    QString why = QStringLiteral("It belongs to another user, %1").arg(name);
    struct stat folder {};
    const bool folderKnown = ::stat(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), &folder) == 0;
    if (folderKnown && folder.st_uid == ::geteuid()) {
        why += QStringLiteral(", in a folder of yours");
        refuse(why, m_naming == Naming::Chosen ? QStringLiteral("save it under another name, or remove it first.")
                                               : QStringLiteral("remove it, then try again."));
        return;
    }
    // A shared folder with the sticky bit (as /tmp has) lets only a file's owner (or its own)
    // replace it.
    if (folderKnown && (folder.st_mode & S_ISVTX))
        why += QStringLiteral(", and in this folder, shared with the sticky bit, only a file's owner may replace it");
    refuse(why, m_naming == Naming::Chosen ? QStringLiteral("save it under another name, or ask %1 to remove it first.").arg(name)
                                           : QStringLiteral("ask %1 to remove it, then try again.").arg(name));
}

// A file replaced keeps its owner and group, where the system lets the user give them (root both;
// a member of the file's group that group), then its access list and extended attributes, then
// its mode: set last, as its group's bits are the access list's mask where there is one. Where any
// cannot be given, the file is not given away nor stripped: the write is refused in words.
bool WholeFile::keepWhatIsThere(const struct stat& there)
{
    struct stat made {};
    if (::fstat(m_fd, &made) != 0) {
        fail(errno);
        return false;
    }
    if ((there.st_uid != made.st_uid || there.st_gid != made.st_gid) && ::fchown(m_fd, there.st_uid, there.st_gid) != 0) {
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
    const QStringList lost = giveAttributes(QFile::encodeName(m_target), m_fd);
    if (!lost.isEmpty()) {
        const QString what = attributesInWords(lost);
        const QString them = lost.size() > 1 ? QStringLiteral("them")
                             : lost.first() == QLatin1String("system.posix_acl_access") ? QStringLiteral("the access list")
                                                                                         : QStringLiteral("that attribute");
        refuse(QStringLiteral("It has %1, which its new copy could not be given").arg(what),
               m_naming == Naming::Chosen ? QStringLiteral("save it under another name, or remove %1 from it first.").arg(them)
                                          : QStringLiteral("remove %1 from it, then try again.").arg(them));
        return false;
    }
    if (::fchmod(m_fd, there.st_mode & 07777) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

QString WholeFile::pathToWriteThrough() const
{
    return m_fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_fd) : QString();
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
    const char* at = m_heldBack.constData();
    qsizetype left = m_heldBack.size();
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::write(m_fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write cut short without an error number is one the disk had no room for.
        if (n <= 0) {
            fail(errno != 0 ? errno : ENOSPC);
            return false;
        }
        at += n;
        left -= n;
    }
    // Emptied, its room kept for what comes next.
    m_heldBack.resize(0);
    return true;
}

bool WholeFile::commit()
{
    if (!isOpen() || m_fd < 0)
        return false;
    // The last bytes held back written, and the wait for the disk checked: the system reports at
    // that wait what a close would report of the file's bytes.
    if (!m_failure)
        writeHeldBack();
    if (!m_failure && ::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    // A write cut short at the limit is told by the signal the system sent, whatever it returned.
    if (m_limit.refused())
        fail(EFBIG);
    // A write takes from a file the capabilities it bears, and from one not root's its set-group
    // bit: given again.
    if (!m_failure && m_there)
        keepWhatIsThere(*m_there);
    if (!m_failure) {
        giveName();
        // Marked until named: what a kill left on the way is known by its mark as well.
        if (!m_failure)
            ::fremovexattr(m_fd, WritingMark);
    }
    const bool named = !m_failure;
    drop();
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

void WholeFile::giveName()
{
    const QByteArray written = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
    if (m_naming == Naming::New) {
        // Under a name of the pattern that no file holds: never over another's file.
        for (int tries = 0; tries < 100; ++tries) {
            const QString name = withRandomPart(m_target);
            const QByteArray newName = QFile::encodeName(name);
            int done = -1;
            if (m_named.isEmpty()) {
                done = ::linkat(AT_FDCWD, written.constData(), AT_FDCWD, newName.constData(), AT_SYMLINK_FOLLOW);
            } else {
                const QByteArray named = QFile::encodeName(m_named);
                done = ::renameat2(AT_FDCWD, named.constData(), AT_FDCWD, newName.constData(), RENAME_NOREPLACE);
                // A disk that cannot rename so (a network share) can link.
                if (done != 0 && errno == EINVAL && (done = ::link(named.constData(), newName.constData())) == 0)
                    ::unlink(named.constData());
            }
            if (done == 0) {
                m_named.clear();
                m_target = name;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        fail(errno);
        return;
    }
    // Replacing a file there at once: linked under the writer's recorded name, then renamed over
    // it. The target's name is taken whole or not at all.
    if (m_named.isEmpty()) {
        if (::linkat(AT_FDCWD, written.constData(), AT_FDCWD, QFile::encodeName(m_writersName).constData(),
                     AT_SYMLINK_FOLLOW)
            != 0) {
            fail(errno);
            return;
        }
        m_named = m_writersName;
    }
    if (::rename(QFile::encodeName(m_named).constData(), QFile::encodeName(m_target).constData()) != 0) {
        fail(errno);
        return;
    }
    m_named.clear();
}

// Closes the file and takes away what is left of it: its name while written, then its record.
void WholeFile::drop()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_named.isEmpty()) {
        ::unlink(QFile::encodeName(m_named).constData());
        m_named.clear();
    }
    m_record.end();
}

void WholeFile::cancelWriting()
{
    drop();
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
