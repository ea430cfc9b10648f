// The utility's settings, kept in an INI file beside the utility.

#include "backup/BackupRules.h"

#include "db/StepFiles.h"
#include "platform/db/MadeFiles.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace backup {

namespace {

// A text as an INI file that QSettings reads holds it: quoted, so that commas, semicolons and
// equal signs stay in it; a backslash or a quote after a backslash; a character below a space by
// its number ("\\x1"), as is a hexadecimal digit after it, which would be read as part of that
// number; a leading "@" doubled. Everything else as UTF-8.
QByteArray iniValue(const QString& value)
{
    QString text = value.startsWith(QLatin1Char('@')) ? QStringLiteral("\"@") : QStringLiteral("\"");
    bool afterNumber = false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool hexDigit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (u < 0x20 || (afterNumber && hexDigit)) {
            text += QStringLiteral("\\x") + QString::number(int(u), 16);
            afterNumber = true;
            continue;
        }
        afterNumber = false;
        if (u == '\\' || u == '"')
            text += QLatin1Char('\\');
        text += c;
    }
    return (text + QLatin1Char('"')).toUtf8();
}

} // namespace

QString defaultFolder(const QString& programFolder)
{
    return appdb::defaultCopiesFolder(programFolder);
}

Settings readSettings(const QString& iniPath, const QString& programFolder)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    Settings s;
    s.folder = ini.value(QStringLiteral("BackupFolder")).toString().trimmed();
    if (s.folder.isEmpty())
        s.folder = defaultFolder(programFolder);
    bool ok = false;
    const int keep = ini.value(QStringLiteral("KeepCopies")).toInt(&ok);
    s.keep = ok && keep > 0 ? keep : DefaultKeptCopies;
    return s;
}

void writeSettings(const QString& iniPath, const Settings& settings)
{
    // Written as QSettings reads it, but through the whole-file writer: QSettings says it saved a
    // file that a full disk left empty, and says no cause when it fails.
    const QByteArray text = "[General]\nBackupFolder=" + iniValue(settings.folder)
                            + "\nKeepCopies=" + QByteArray::number(settings.keep) + '\n';
    const bool isNew = !QFileInfo::exists(iniPath) && !QFileInfo(iniPath).isSymLink();
    if (const auto failure = files::writeWhole(iniPath, text))
        throw Failure(failure->text(
            QStringLiteral("The settings could not be saved in %1.").arg(QDir::toNativeSeparators(iniPath))));
    if (isNew)
        db::giveToFolderOwner(iniPath);
}

} // namespace backup
