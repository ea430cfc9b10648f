#include "inventory/ItemPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace inventory {

namespace {

const QString PicturesFolder = QStringLiteral("Pics");

bool ensureFolder()
{
    return QDir::current().mkpath(PicturesFolder);
}

} // namespace

QString itemPicturePath(const QString& itemCode)
{
    return PicturesFolder + QLatin1Char('/') + itemCode + QStringLiteral(".jpg");
}

QString noPicturePath()
{
    return PicturesFolder + QStringLiteral("/NoPic.jpg");
}

QString shownPicturePath(const QString& itemCode)
{
    const QString own = itemPicturePath(itemCode);
    if (!itemCode.isEmpty() && QFileInfo(own).isFile())
        return own;
    return noPicturePath();
}

bool setItemPicture(const QString& itemCode, const QString& sourceFile)
{
    if (itemCode.isEmpty() || sourceFile.isEmpty())
        return false;
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError || !ensureFolder())
        return false;
    QSaveFile target(itemPicturePath(itemCode));
    if (!target.open(QIODevice::WriteOnly))
        return false;
    if (target.write(bytes) != bytes.size()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

bool removeItemPicture(const QString& itemCode)
{
    if (itemCode.isEmpty())
        return true;
    const QString path = itemPicturePath(itemCode);
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

bool renameItemPicture(const QString& oldCode, const QString& newCode)
{
    if (oldCode.isEmpty() || newCode.isEmpty() || oldCode == newCode)
        return true;
    const QString from = itemPicturePath(oldCode);
    if (!QFileInfo::exists(from))
        return true;
    const QString to = itemPicturePath(newCode);
    // Codes that differ only in case name the same file on a case-insensitive file system:
    // the picture is found under the new code already.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

} // namespace inventory
