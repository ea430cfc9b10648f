/*
 * Checks, copies, deletes and renames picture files, and tests whether a path lies in a given
 * folder. The three functions that change the disk return an empty string when done and otherwise
 * a sentence for the user. A copy is read into memory, decoded as a check and only then handed to
 * writeWhole, so the target is not touched before the picture has proved readable.
 */
#include "platform/files/PictureFiles.h"

#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/MadeFiles.h"
#include "platform/files/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace files {

QString notAPictureMessage()
{
    return QStringLiteral("The file chosen is not a picture.");
}

QString cannotSetPictureTitle()
{
    return QStringLiteral("Cannot Set Picture");
}

QString cannotRemovePictureTitle()
{
    return QStringLiteral("Cannot Remove Picture");
}

bool readsAsPicture(const QString& path)
{
    QImageReader reader(path);
    return !reader.read().isNull();
}

QString copyPicture(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(source), in.errorString());
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even when the read broke off, so only the error tells a part
    // from the whole.
    if (in.error() != QFileDevice::NoError)
        return QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(source), in.errorString());
    // The bytes read are the bytes checked and copied: the file cannot change in between.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return notAPictureMessage();

    const QString whatFailed = QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(target));
    const QFileInfo where(target);
    // What a run as root makes here is the user's who holds the folder (Pics/ in his program folder).
    if (!db::makeFolder(where.absolutePath()))
        return db::folderFailureText(whatFailed, QDir::toNativeSeparators(where.absolutePath()));
    // Asked before writeWhole, after which the target exists either way; exists() follows links,
    // so a dangling one needs isSymLink().
    const bool isNew = !where.exists() && !where.isSymLink();
    if (const auto failure = writeWhole(target, bytes))
        return failure->text(whatFailed);
    // A file replaced has its owner given back by writeWhole.
    if (isNew)
        db::giveToFolderOwner(target);
    return {};
}

QString removeFile(const QString& path)
{
    QFile file(path);
    // A link that leads nowhere does not "exist", yet is still there to delete.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    if (!file.remove())
        return QStringLiteral("%1 cannot be deleted: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

QString moveFile(const QString& from, const QString& to)
{
    QFile file(from);
    // QFile::rename does not overwrite, so the old file goes first.
    if (QFileInfo::exists(to)) {
        QFile old(to);
        if (!old.remove())
            return QStringLiteral("%1 cannot be replaced: %2").arg(QDir::toNativeSeparators(to), old.errorString());
    }
    if (!file.rename(to))
        return QStringLiteral("%1 cannot be moved: %2").arg(QDir::toNativeSeparators(from), file.errorString());
    return {};
}

bool insideFolder(const QString& path, const QString& folder)
{
    // Cleaned as text first: with folder "Pics", "Pics/../a.png" loses its ".." and falls outside.
    const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QFileInfo file(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    if (file.fileName().isEmpty() || file.absolutePath() != dir)
        return false;
    // A link in the folder that leads elsewhere is outside it too.
    if (file.exists() || file.isSymLink()) {
        const QFileInfo real(file.canonicalFilePath());
        // A dangling link has no canonical path and is refused; the folder is resolved too, as it
        // may itself be reached through a link.
        return !real.filePath().isEmpty() && real.absolutePath() == QFileInfo(dir).canonicalFilePath();
    }
    return true;
}

} // namespace files
