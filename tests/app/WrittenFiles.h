#pragma once
// What the tests of the files the program writes share: a long report, the text of an earlier
// file under a name, a folder's files with their bytes, a name of so many bytes.
#include "fixtures/LedgerPages.h"
#include "platform/report/Document.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSize>
#include <QString>

#include <cstring>

namespace written {

// A ledger of every account, each on a page of its own: far more than is held back at a time.
inline report::Document ledgers()
{
    report::Document doc;
    doc.title = QStringLiteral("Accounts Ledger");
    doc.pageSize = QSize(11906, 16838);
    for (int account = 0; account < 60; ++account)
        doc.pages.push_back(fixtures::ledgerPage(account));
    return doc;
}

inline const QString Earlier = QStringLiteral("an earlier file of this name");

// What the folder holds but the disk's filler, each file with its bytes.
inline QMap<QString, QByteArray> held(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("filler"))
            continue;
        QFile f(QDir(folder).filePath(name));
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not a file)"));
    }
    return files;
}

// A name of `bytes` bytes in UTF-8 ending in `suffix`: Urdu letters, two bytes each, as a user
// names a file in his language.
inline QString nameOfBytes(int bytes, const char* suffix)
{
    QString name;
    while (QFile::encodeName(name).size() + qsizetype(std::strlen(suffix)) + 2 <= bytes)
        name += QChar(char16_t(0x0628 + name.size() % 20));
    while (QFile::encodeName(name).size() + qsizetype(std::strlen(suffix)) < bytes)
        name += u'a';
    return name + QLatin1String(suffix);
}

} // namespace written
