/*
 * Maps item codes to picture files and copies, moves or deletes those files. The functions that
 * change an item's picture get its path from itemPicturePath, so a code refused there never
 * reaches the file system. Failures come back as text, and an empty string means success or
 * nothing to do. PictureAside spans a delete: take first, then either restore or discard once the
 * outcome is known.
 */
#include "inventory/ItemPictures.h"

#include "platform/files/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initInventoryResources()
{
    Q_INIT_RESOURCE(inventory_images);
}

namespace inventory {

namespace {

const QString PicturesFolder = QStringLiteral("Pics");

QString refusedCode(const QString& itemCode)
{
    return QStringLiteral("The item code \"%1\" cannot name a picture file in %2.").arg(itemCode, PicturesFolder);
}

} // namespace

// Refuses codes such as "A/1" or "A1 " with a blank at the end, and checks the text alone without
// looking at the disk.
bool itemCodeNamesAFile(const QString& itemCode)
{
    if (itemCode.isEmpty() || itemCode != itemCode.trimmed())
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : itemCode) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString itemPicturePath(const QString& itemCode)
{
    if (!itemCodeNamesAFile(itemCode))
        return {};
    const QString path = PicturesFolder + QLatin1Char('/') + itemCode + QStringLiteral(".jpg");
    // A second check, on the finished path, behind the one on the characters.
    return files::insideFolder(path, PicturesFolder) ? path : QString();
}

QString noPicturePath()
{
    return PicturesFolder + QStringLiteral("/NoPic.jpg");
}

QString shownPicturePath(const QString& itemCode)
{
    const QString own = itemPicturePath(itemCode);
    if (!own.isEmpty() && QFileInfo(own).isFile())
        return own;
    return noPicturePath();
}

QString builtInNoPicture()
{
    initInventoryResources();
    return QStringLiteral(":/inventory/NoPic.jpg");
}

QString installNoPicture()
{
    if (QFileInfo(noPicturePath()).isFile())
        return {};
    return files::copyPicture(builtInNoPicture(), noPicturePath());
}

QString setItemPicture(const QString& itemCode, const QString& sourceFile)
{
    const QString target = itemPicturePath(itemCode);
    if (target.isEmpty())
        return refusedCode(itemCode);
    if (sourceFile.isEmpty())
        return files::notAPictureMessage();
    return files::copyPicture(sourceFile, target);
}

QString removeItemPicture(const QString& itemCode)
{
    const QString path = itemPicturePath(itemCode);
    if (path.isEmpty())
        return refusedCode(itemCode);
    return files::removeFile(path);
}

// A new code that names no file is an error only when there is a picture to move.
// canonicalFilePath is empty for a missing file, and the old file is known to exist by then, so
// equal paths mean one and the same file.
QString renameItemPicture(const QString& oldCode, const QString& newCode)
{
    if (oldCode == newCode)
        return {};
    const QString from = itemPicturePath(oldCode);
    const QString to = itemPicturePath(newCode);
    // An old code that names no file has no picture to move.
    if (from.isEmpty() || !QFileInfo::exists(from))
        return {};
    if (to.isEmpty())
        return refusedCode(newCode);
    // Codes that differ only in case name the same file on a case-insensitive file system:
    // the picture is found under the new code already.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return {};
    return files::moveFile(from, to);
}

QString PictureAside::take(const QString& itemCode)
{
    const QString path = itemPicturePath(itemCode);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QString aside = path + QStringLiteral(".deleting");
    if (QString why = files::moveFile(path, aside); !why.isEmpty())
        return why;
    // Set only after the move has worked, so restore and discard do nothing when no file was put
    // aside. Pics/A1.jpg waits as Pics/A1.jpg.deleting.
    m_original = path;
    m_aside = aside;
    return {};
}

QString PictureAside::restore()
{
    if (m_aside.isEmpty())
        return {};
    QString why = files::moveFile(m_aside, m_original);
    // After a failure m_aside is kept, so the call can be repeated.
    if (why.isEmpty())
        m_aside.clear();
    return why;
}

QString PictureAside::discard()
{
    if (m_aside.isEmpty())
        return {};
    QString why = files::removeFile(m_aside);
    if (why.isEmpty())
        m_aside.clear();
    return why;
}

} // namespace inventory
