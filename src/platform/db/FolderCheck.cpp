#include "platform/db/FolderCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

namespace {

// Writes the file-size limit refused, in the whole program: a handler may touch nothing else.
std::atomic<unsigned> sizeLimitRefusals{0};

extern "C" void noteSizeLimitRefusal(int)
{
    sizeLimitRefusals.fetch_add(1, std::memory_order_relaxed);
}

QString& runningProgram()
{
    static QString name = QStringLiteral("the program");
    return name;
}

} // namespace

FileCause fileCauseOf(int systemError)
{
    switch (systemError) {
    case EFBIG:
        return FileCause::SizeLimit;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return FileCause::Full;
    default:
        return FileCause::Other;
    }
}

// The probe has no name where the disk makes such files, so that a kill leaves nothing; elsewhere
// it is named, locked while it lives and removed.
bool folderTakesFiles(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
#if defined(Q_OS_UNIX)
#if defined(O_TMPFILE)
    const int unnamed = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        ::close(unnamed);
        return true;
    }
    // Any answer but a disk that makes no such file (or a system that knows none) is the folder's.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
        for (qsizetype i = name.size() - 6; i < name.size(); ++i)
            name[i] = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Locked while it lives: a probe whose lock no one holds is one a kill left (MadeFiles.h's
        // removeLeftProbes, which knows it by this name).
        ::flock(fd, LOCK_EX);
        ::unlink(name.constData());
        ::close(fd);
        return true;
    }
    return false;
#else
    return QFileInfo(folder).isWritable();
#endif
}

QString unwritableFilesText(const QStringList& files)
{
    QStringList refused;
    bool readOnlyDisk = false;
#if defined(Q_OS_UNIX)
    for (const QString& file : files) {
        // As for the user the program runs as (its effective one), whose writes the system checks.
        if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
            continue;
        readOnlyDisk = readOnlyDisk || errno == EROFS;
        if (errno == EROFS || errno == EACCES || errno == EPERM)
            refused << QDir::toNativeSeparators(file);
    }
#else
    Q_UNUSED(files);
#endif
    if (refused.isEmpty())
        return QString();
    const QString named = refused.size() == 1
        ? refused.first()
        : refused.mid(0, refused.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + refused.last();
    // A disk that may only be read holds the folder: naming it says all.
    if (readOnlyDisk)
        return QStringLiteral("The disk of the folder %1 may only be read: allow writing to that disk, then try again.")
            .arg(QFileInfo(refused.first()).absolutePath());
    if (refused.size() == 1)
        return QStringLiteral("The file %1 may not be written (it is read-only, or another user's): allow writing to it, "
                              "then try again.")
            .arg(named);
    return QStringLiteral("The files %1 may not be written (they are read-only, or another user's): allow writing to "
                          "them, then try again.")
        .arg(named);
}

QString sideFolderText(const QString& database)
{
    const bool toMake = !QFileInfo::exists(database + QStringLiteral("-wal"))
        || !QFileInfo::exists(database + QStringLiteral("-shm"));
    const QString folder = QFileInfo(database).absolutePath();
    if (!toMake || folderTakesFiles(folder))
        return QString();
    return QStringLiteral("The folder %1 of the database may not be written, and the database cannot be used without "
                          "its log files beside it: allow writing to that folder, then try again.")
        .arg(QDir::toNativeSeparators(folder));
}

void keepRunningAtFileSizeLimit()
{
#if defined(Q_OS_UNIX)
    struct sigaction action = {};
    action.sa_handler = noteSizeLimitRefusal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}

FileSizeLimitWatch::FileSizeLimitWatch() : m_start(sizeLimitRefusals.load(std::memory_order_relaxed)) {}

bool FileSizeLimitWatch::refused() const
{
    return sizeLimitRefusals.load(std::memory_order_relaxed) != m_start;
}

qint64 fileSizeLimit()
{
#if defined(Q_OS_UNIX)
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max())));
#endif
    return -1;
}

void nameRunningProgram(const QString& name)
{
    runningProgram() = name;
}

QString fileSizeLimitText()
{
    return QStringLiteral("The file-size limit set for %1 was reached: start %1 without that limit (or with a larger "
                          "one), then try again.")
        .arg(runningProgram());
}

QString fullDiskText(const QString& folder, bool temporary)
{
    if (folder.isEmpty())
        return QStringLiteral("The disk is full: free some space on it, then try again.");
    return QStringLiteral("The disk of the %1 %2 is full: free some space on it, then try again.")
        .arg(temporary ? QStringLiteral("temporary folder") : QStringLiteral("folder"), folder);
}

} // namespace db
