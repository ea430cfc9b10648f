/*
 * Cares for what stands beside the database: removes left probe files, resolves links, and makes
 * folders and copy files with fitting owners and modes. makeFolder hands each folder it makes to
 * giveToFolderOwner before making the one inside it, so ownership passes down the chain. Where a
 * name and an open descriptor must mean the same file, device and inode are compared.
 */
#include "platform/db/MadeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

void removeLeftProbes(const QString& folder)
{
#if defined(Q_OS_UNIX)
    static const QRegularExpression probe(QStringLiteral("\\A\\.write-check-[A-Za-z0-9]{6}\\z"));
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!probe.match(file).hasMatch())
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(file));
        // O_NOFOLLOW refuses a link of that name, and O_NONBLOCK keeps a named pipe from holding
        // up the open until someone writes to it.
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        // The lock is tried without waiting, so a probe still in use stays. The name is looked up
        // again once the lock is held: a file put there since the open is another inode and is
        // left.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(name.constData());
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

QString whereFilesAre(const QString& path)
{
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : QDir(folder).filePath(file.fileName());
}

bool makeFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QStringList missing;
    // A link that leads nowhere ends the climb too. With only /a there, /a/b/c gives /a/b and then
    // /a/b/c: the outer folder first, as mkdir needs.
    for (QString at = path; !QFileInfo::exists(at) && !QFileInfo(at).isSymLink(); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).isRoot())
            break;
    }
#if defined(Q_OS_UNIX)
    for (const QString& made : missing) {
        // One made meanwhile by another is left as that one made it.
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0)
            giveToFolderOwner(made);
        else if (errno != EEXIST)
            return false;
    }
#else
    if (!missing.isEmpty() && !QDir().mkpath(path))
        return false;
#endif
    // A plain file of that name gives EEXIST above as well; this tells it from a folder.
    return QFileInfo(path).isDir();
}

void giveToFolderOwner(const QString& path)
{
#if defined(Q_OS_UNIX)
    const QByteArray name = QFile::encodeName(path);
    struct stat folder {};
    struct stat made {};
    // The folder is looked up through links, but `path` is not: were it a link, the link itself
    // would change hands, not what it leads to.
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0
        || ::lstat(name.constData(), &made) != 0 || (made.st_uid == folder.st_uid && made.st_gid == folder.st_gid))
        return;
    // Refused to an ordinary user in another's folder: what he made stays his.
    (void)::lchown(name.constData(), folder.st_uid, folder.st_gid);
#else
    Q_UNUSED(path);
#endif
}

bool makeCopyFile(const QString& path, const QString& of)
{
#if defined(Q_OS_UNIX)
    struct stat book {};
    if (::stat(QFile::encodeName(of).constData(), &book) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // Root gives both; a member of the book's group that group; anyone else keeps his own.
    if (::fchown(fd, book.st_uid, book.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), book.st_gid);
    struct stat made {};
    const mode_t all = book.st_mode & (S_IROTH | S_IWOTH);
    if (::fstat(fd, &made) == 0) {
        // Shifting by 3 turns the bits for all users into group bits. For a book of mode 0664 the
        // copy gets 0664 with the book's group, and 0644 without it, as 0004 << 3 is 0040.
        const mode_t group = made.st_gid == book.st_gid ? book.st_mode & (S_IRGRP | S_IWGRP) : mode_t(all << 3);
        (void)::fchmod(fd, S_IRUSR | S_IWUSR | group | all);
    }
    ::close(fd);
    return true;
#else
    Q_UNUSED(of);
    QFile file(path);
    return file.open(QIODevice::NewOnly);
#endif
}

bool isOpenOn(int fd, const QByteArray& name)
{
#if defined(Q_OS_UNIX)
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
#else
    Q_UNUSED(fd);
    Q_UNUSED(name);
    return false;
#endif
}

} // namespace db
