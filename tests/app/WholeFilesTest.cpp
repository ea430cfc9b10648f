// Every file the program writes for the user (a document's PDF, a long report's, a label sheet's,
// a workbook exported to be opened, a picture copied in, a back-up copy, the Back-Up Utility's
// settings) is whole or not there: on a disk that fills at its first write or at its last, and
// under a file-size limit one byte short of the file or at an early byte, the user reads why (the
// full disk naming its folder, or the size limit), nothing is said to be saved, no file cut short
// stays, and a file already there under the chosen name stays as it was. The disk is a small one
// of a child process's own, filled up for real; the limit is set on a child process. A name as
// long as the disk takes is written; a file the user may not write is refused, tried as an
// ordinary user; a kill while writing leaves nothing; a restore or repair without room blames the
// full disk, not the copy.
#include "backup/BackupRules.h"
#include "fixtures/ChildRun.h"
#include "fixtures/LedgerPages.h"
#include "fixtures/PrivateDisk.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/WorkbookReader.h"
#include "platform/db/FolderCheck.h"
#include "platform/files/PictureFiles.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewDialog.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ScriptedService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QProcess>

#include <cstring>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A picture that packs to no less than it holds: what a logo or a photo weighs in a file.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    quint32 seed = 2463534242u;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            image.setPixel(x, y, seed & 0xffffff);
        }
    return image;
}

using fixtures::textAt;

// A sale invoice's page: its letterhead with the logo, the party, a line and the totals.
report::Document invoice()
{
    report::Document doc;
    doc.title = QStringLiteral("Sale Invoice");
    doc.pageSize = QSize(11906, 16838);
    report::Page page;
    page.images.push_back({QRect(720, 720, 1440, 1440), noise(90)});
    const QStringList texts{QStringLiteral("Tarvo Traders"), QStringLiteral("Sale Invoice"),
                            QStringLiteral("Invoice No. 7"), QStringLiteral("Bilal Stores"),
                            QStringLiteral("1  Tea  12 Crtns  1,200.00"), QStringLiteral("Net Total  1,200.00")};
    for (int i = 0; i < texts.size(); ++i)
        page.texts.push_back(textAt(2400, 720 + i * 400, texts.at(i)));
    doc.pages.push_back(page);
    return doc;
}

// A ledger of every account, each on a page of its own: far more than is held back at a time.
report::Document ledgers()
{
    report::Document doc;
    doc.title = QStringLiteral("Accounts Ledger");
    doc.pageSize = QSize(11906, 16838);
    for (int account = 0; account < 60; ++account)
        doc.pages.push_back(fixtures::ledgerPage(account));
    return doc;
}

// An A4 sheet of 24 labels, each an item's name, price and bars.
report::Document labels()
{
    report::Document doc;
    doc.title = QStringLiteral("Chart of Inventory");
    doc.pageSize = QSize(11906, 16838);
    report::Page page;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column) {
            const int left = 300 + column * 3888;
            const int top = 800 + row * 2016;
            page.texts.push_back(textAt(left, top - 400, QStringLiteral("Item S%1  Rs. 120.00").arg(row * 3 + column)));
            for (int bar = 0; bar < 40; ++bar)
                page.boxes.push_back({QRect(left + bar * 80, top, 15 + (bar * 7 % 3) * 15, 420), Qt::black, {}});
        }
    doc.pages.push_back(page);
    return doc;
}

// What one writing showed the user, and the file it was to write when its name is known.
struct Outcome {
    QString said;      // the message, or the reason the writer gave back; empty: said to be written
    bool saved = false; // the writer told the user, or its caller, it was written
};

struct Writer {
    const char* name;
    // The name it writes in the folder, when it is one the user chose (a file may be there under
    // it already); empty when the writer names its file itself.
    QString fileName;
    // What it says before the cause on failure: a regular expression of the whole beginning, up to
    // its last full stop.
    std::function<QString(const QString& folder)> whatFailed;
    std::function<Outcome(const QString& folder)> write;
    // How many files of its size it holds on the disk at once (a scratch file beside its own).
    int filesAtOnce = 1;
    bool temporaryFolder = false; // the folder is the temporary one, and said so
};

// A PDF saved from a preview, as Save PDF… saves it.
Writer pdfWriter(const char* name, const QString& fileName, std::function<report::Document()> document)
{
    return {name, fileName,
            [fileName](const QString& folder) {
                return QRegularExpression::escape(
                    QStringLiteral("The file %1/%2 could not be written.").arg(folder, fileName));
            },
            [fileName, document](const QString& folder) {
                auto& svc = static_cast<ui::ScriptedService&>(ui::service());
                svc.clearRecords();
                report::PreviewDialog preview(document());
                svc.queueSaveFileName(folder + u'/' + fileName);
                preview.savePdf();
                return svc.messages().isEmpty() ? Outcome{{}, true} : Outcome{svc.lastMessage().text, false};
            }};
}

const QString Earlier = QStringLiteral("an earlier file of this name");

std::vector<Writer> writers(const QString& book, const QString& picture)
{
    const auto workbook = [](const QString& folder) {
        auto& svc = static_cast<ui::ScriptedService&>(ui::service());
        svc.clearRecords();
        sheet::Workbook wb(QStringLiteral("Customer 1"), QStringLiteral("From 01-07-2026 To 31-12-2026"),
                           {{QStringLiteral("Date"), sheet::Kind::Date, 12},
                            {QStringLiteral("Description"), sheet::Kind::Text, 40},
                            {QStringLiteral("Amount"), sheet::Kind::Money, 14}});
        for (int i = 0; i < 40; ++i)
            wb.addRow({QDate(2026, 7, 1).addDays(i), QStringLiteral("Sale Invoice %1").arg(i + 1),
                       text::Money::units(100 + i * 7)});
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(folder));
        const sheet::ExportResult r = sheet::exportAndOpen(wb);
        qputenv("TMPDIR", before);
        const bool claimed = r.ok() || !svc.filesOpened().isEmpty()
                             || std::any_of(svc.messages().begin(), svc.messages().end(), [](const ui::ShownMessage& m) {
                                    return m.text.contains(QStringLiteral("has been saved"));
                                });
        return Outcome{svc.messages().isEmpty() ? QString() : svc.lastMessage().text, claimed};
    };
    return {
        pdfWriter("invoice PDF", QStringLiteral("Sale Invoice 7.pdf"), invoice),
        pdfWriter("many-page report PDF", QStringLiteral("Accounts Ledger.pdf"), ledgers),
        pdfWriter("label sheet PDF", QStringLiteral("Chart of Inventory.pdf"), labels),
        {"workbook exported to open", {},
         [](const QString&) {
             return QRegularExpression::escape(QStringLiteral("The workbook could not be saved in the temporary folder."));
         },
         workbook, 1, true},
        {"picture copied in", QStringLiteral("logo.png"),
         [](const QString& folder) {
             return QRegularExpression::escape(QStringLiteral("%1/logo.png cannot be written.").arg(folder));
         },
         [picture](const QString& folder) {
             const QString why = files::copyPicture(picture, folder + QStringLiteral("/logo.png"));
             return Outcome{why, why.isEmpty()};
         }},
        {"back-up copy", {},
         [](const QString&) { return QRegularExpression::escape(QStringLiteral("The copy could not be made.")); },
         [book](const QString& folder) {
             try {
                 backup::backUp(book, folder, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
                 return Outcome{{}, true};
             } catch (const backup::Failure& e) {
                 return Outcome{e.reason(), false};
             }
         }},
        {"Back-Up Utility settings", QStringLiteral("Back-Up Utility.ini"),
         [](const QString& folder) {
             return QRegularExpression::escape(
                 QStringLiteral("The settings could not be saved in %1/Back-Up Utility.ini.").arg(folder));
         },
         [](const QString& folder) {
             try {
                 backup::writeSettings(folder + QStringLiteral("/Back-Up Utility.ini"),
                                       {QStringLiteral("/media/usb/Back-up copies of Tarvo Traders"), 12});
                 return Outcome{{}, true};
             } catch (const backup::Failure& e) {
                 return Outcome{e.reason(), false};
             }
         }},
    };
}

// What the folder holds but the disk's filler, each file with its bytes.
QMap<QString, QByteArray> held(const QString& folder)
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

// The ways a writing is refused, each at its own point of the file.
enum class Refusal { DiskFullAtFirstWrite, DiskFullAtLastWrite, LimitOneByteShort, LimitAtAnEarlyByte };

const char* nameOf(Refusal r)
{
    switch (r) {
    case Refusal::DiskFullAtFirstWrite: return "disk full at the first write";
    case Refusal::DiskFullAtLastWrite: return "disk full at the last write";
    case Refusal::LimitOneByteShort: return "size limit one byte short";
    case Refusal::LimitAtAnEarlyByte: return "size limit at an early byte";
    }
    return "";
}

// Runs every writer into `folder` refused in each of `refusals`, checking what the user reads and
// what the folder holds after. Each writer first writes its file whole in a folder with room, for
// its size.
void writeRefused(const QString& folder, std::initializer_list<Refusal> refusals)
{
    // Everything in it is removed between the rows.
    ASSERT_TRUE(!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()) << folder.toStdString();
    db::keepRunningAtFileSizeLimit(); // as the program's start does
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::TestDatabase book;
    book.conn().executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QTemporaryDir roomy;
    const QString picture = roomy.filePath(QStringLiteral("chosen.png"));
    ASSERT_TRUE(noise(120).save(picture));
    constexpr qint64 Block = 4096;

    for (const Writer& w : writers(book.path(), picture)) {
        // Its whole size, written where there is room.
        QTemporaryDir free;
        const Outcome whole = w.write(free.path());
        ASSERT_TRUE(whole.saved && whole.said.isEmpty()) << w.name << ": " << whole.said.toStdString();
        const QMap<QString, QByteArray> written = held(free.path());
        ASSERT_EQ(written.size(), 1) << w.name << ": " << written.keys().join(u' ').toStdString();
        const qint64 size = written.first().size();
        const qint64 blocks = (size + Block - 1) / Block;

        for (const Refusal refusal : refusals) {
            SCOPED_TRACE(std::string(w.name) + ", " + nameOf(refusal) + ", " + std::to_string(size) + " bytes");
            for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                   | QDir::NoDotAndDotDot))
                ASSERT_TRUE(QFile::remove(left.filePath())) << left.filePath().toStdString();
            if (!w.fileName.isEmpty()) {
                QFile there(QDir(folder).filePath(w.fileName));
                ASSERT_TRUE(there.open(QIODevice::WriteOnly) && there.write(Earlier.toUtf8()) == Earlier.size());
            }
            const QMap<QString, QByteArray> before = held(folder);
            QString cause;
            rlimit unlimited{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
            rlimit limit = unlimited;
            switch (refusal) {
            case Refusal::DiskFullAtFirstWrite:
                ASSERT_TRUE(fixtures::leaveRoom(folder, 0));
                cause = db::fullDiskText(folder, w.temporaryFolder);
                break;
            case Refusal::DiskFullAtLastWrite:
                // Room for all but the file's last block.
                ASSERT_TRUE(fixtures::leaveRoom(folder, (blocks * w.filesAtOnce - 1) * Block));
                cause = db::fullDiskText(folder, w.temporaryFolder);
                break;
            case Refusal::LimitOneByteShort:
                limit.rlim_cur = rlim_t(size - 1);
                cause = db::fileSizeLimitText();
                break;
            case Refusal::LimitAtAnEarlyByte:
                limit.rlim_cur = rlim_t(std::min<qint64>(100, size / 2));
                cause = db::fileSizeLimitText();
                break;
            }
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            const Outcome shown = w.write(folder);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

            EXPECT_FALSE(shown.saved) << shown.said.toStdString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A") + w.whatFailed(folder)
                                           + QRegularExpression::escape(u' ' + cause) + QStringLiteral("\\z"))
                            .match(shown.said)
                            .hasMatch())
                << shown.said.toStdString() << "\n  where it should end: " << cause.toStdString();
            EXPECT_EQ(held(folder), before) << "a file was left, or the one there changed: "
                                            << held(folder).keys().join(u' ').toStdString();
        }
    }
}

// Run by the test below in a process of its own, with a small disk of its own over `folder`.
class WritersOnAFullDisk : public ::testing::Test {
    void TestBody() override
    {
        writeRefused(qEnvironmentVariable("TARVO_SMALL_DISK"),
                     {Refusal::DiskFullAtFirstWrite, Refusal::DiskFullAtLastWrite});
    }
};
const bool onAFullDisk = fixtures::registerChildTest<WritersOnAFullDisk>("WritersOnAFullDisk");

// Run by the test below in a process of its own, whose file-size limit it sets.
class WritersAtTheSizeLimit : public ::testing::Test {
    void TestBody() override
    {
        QTemporaryDir folder;
        writeRefused(folder.path(), {Refusal::LimitOneByteShort, Refusal::LimitAtAnEarlyByte});
    }
};
const bool atTheSizeLimit = fixtures::registerChildTest<WritersAtTheSizeLimit>("WritersAtTheSizeLimit");

TEST(WholeFiles, EveryWriterOnADiskThatFillsSaysSoAndLeavesNoFileCutShort)
{
    fixtures::runChildOnPrivateDisk("WritersOnAFullDisk", "TARVO_SMALL_DISK", "4m");
}

TEST(WholeFiles, EveryWriterAtTheFileSizeLimitSaysSoAndLeavesNoFileCutShort)
{
    const fixtures::ChildEnd end = fixtures::runChild("WritersAtTheSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}


// ---------------------------------------------------------------- names and owners

// The writers that write a name the user chose, with that name given: the PDFs, a picture, a
// workbook saved under a name, the Back-Up Utility's settings.
struct NamedWriter {
    const char* name;
    const char* suffix;
    std::function<QString(const QString& path)> write; // empty when written, else what was said
    bool chosen = true; // the user chose the name (a logo's or a setting's is the program's)
};

std::vector<NamedWriter> namedWriters(const QString& picture)
{
    const auto pdf = [](std::function<report::Document()> document) {
        return [document](const QString& path) {
            auto& svc = static_cast<ui::ScriptedService&>(ui::service());
            svc.clearRecords();
            report::PreviewDialog preview(document());
            svc.queueSaveFileName(path);
            preview.savePdf();
            return svc.messages().isEmpty() ? QString() : svc.lastMessage().text;
        };
    };
    return {
        {"invoice PDF", ".pdf", pdf(invoice)},
        {"many-page report PDF", ".pdf", pdf(ledgers)},
        {"picture copied in", ".png", [picture](const QString& path) { return files::copyPicture(picture, path); },
         false},
        {"workbook saved under a name", ".xlsx",
         [](const QString& path) {
             sheet::Workbook wb(QStringLiteral("Customer 1"), QStringLiteral("From 01-07-2026 To 31-12-2026"),
                                {{QStringLiteral("Amount"), sheet::Kind::Money, 14}});
             wb.addRow({text::Money::units(1200)});
             const auto failure = wb.save(path);
             return failure ? failure->text(QStringLiteral("The workbook could not be saved as %1.").arg(path)) : QString();
         }},
        {"Back-Up Utility settings", ".ini",
         [](const QString& path) {
             try {
                 backup::writeSettings(path, {QStringLiteral("/media/usb/Books"), 12});
                 return QString();
             } catch (const backup::Failure& e) {
                 return e.reason();
             }
         },
         false},
    };
}

// A name of `bytes` bytes in UTF-8 ending in `suffix`: Urdu letters, two bytes each, as a user
// names a file in his language.
QString nameOfBytes(int bytes, const char* suffix)
{
    QString name;
    while (QFile::encodeName(name).size() + qsizetype(std::strlen(suffix)) + 2 <= bytes)
        name += QChar(char16_t(0x0628 + name.size() % 20));
    while (QFile::encodeName(name).size() + qsizetype(std::strlen(suffix)) < bytes)
        name += u'a';
    return name + QLatin1String(suffix);
}

// A name of 250 bytes, which the disk takes, is written, over an earlier file of that name as
// well as where there is none; nothing else is left in the folder.
TEST(WholeFiles, ANameOfTheLengthTheDiskTakesIsWritten)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    QTemporaryDir roomy;
    const QString picture = roomy.filePath(QStringLiteral("chosen.png"));
    ASSERT_TRUE(noise(120).save(picture));
    for (const NamedWriter& w : namedWriters(picture)) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (earlier ? ", over an earlier file" : ", a new file"));
            QTemporaryDir folder;
            const QString name = nameOfBytes(250, w.suffix);
            ASSERT_EQ(QFile::encodeName(name).size(), 250);
            const QString path = folder.filePath(name);
            if (earlier) {
                QFile there(path);
                ASSERT_TRUE(there.open(QIODevice::WriteOnly) && there.write(Earlier.toUtf8()) == Earlier.size());
            }
            const QString said = w.write(path);
            EXPECT_EQ(said, QString());
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{name});
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            EXPECT_GT(bytes.size(), 0);
            EXPECT_NE(bytes, Earlier.toUtf8());
        }
    }
}

// The user the test is run as where it must be an ordinary one: "nobody", who owns nothing here,
// put in the group "staff"; "daemon" is another user.
constexpr uid_t Ordinary = 65534;
constexpr gid_t OrdinarysGroup = 65534;
constexpr uid_t Another = 1; // and his group "daemon", which the ordinary user is not in
constexpr gid_t Staff = 50;

// A file of the name "target" and each writer's suffix in a folder, as the writers find it.
struct Found {
    const char* folder; // its name, under the test's folder
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    uid_t owner;
    gid_t group;
    mode_t mode;
    // What a writer says after what failed, of a name the user chose and of one the program keeps
    // (a logo's, a setting's); empty: the file is replaced, keeping its owner, group and mode.
    QString refusal;
    QString refusalOfKeptName;
};

// Every file of `found` (made by makeFound in `base`) written over by every writer: refused in the
// words of its row, the folder as it was; or replaced, keeping its owner, group and mode.
void writeOverFound(const QString& base, const std::vector<Found>& found)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    QTemporaryDir roomy;
    const QString picture = roomy.filePath(QStringLiteral("chosen.png"));
    ASSERT_TRUE(noise(120).save(picture));
    for (const Found& f : found) {
        const QString folder = base + u'/' + QLatin1String(f.folder);
        for (const NamedWriter& w : namedWriters(picture)) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.folder);
            const QString path = folder + QStringLiteral("/target") + QLatin1String(w.suffix);
            const QMap<QString, QByteArray> before = held(folder);
            const QString said = w.write(path);
            if (!f.refusal.isEmpty()) {
                const QString& words = w.chosen ? f.refusal : f.refusalOfKeptName;
                EXPECT_TRUE(said.contains(path) && said.endsWith(u' ' + words))
                    << said.toStdString() << "\n  where it should end: " << words.toStdString();
                EXPECT_EQ(held(folder), before);
                continue;
            }
            EXPECT_EQ(said, QString());
            struct stat replaced {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &replaced), 0);
            EXPECT_EQ(replaced.st_uid, f.owner);
            EXPECT_EQ(replaced.st_gid, f.group);
            EXPECT_EQ(replaced.st_mode & 07777, f.mode);
            const QString name = QStringLiteral("target") + QLatin1String(w.suffix);
            EXPECT_NE(held(folder).value(name), before.value(name));
            EXPECT_EQ(held(folder).keys(), before.keys());
        }
    }
}

// Makes the folders of `found` in `base`, each holding the files every writer writes.
void makeFound(const QString& base, const std::vector<Found>& found)
{
    for (const Found& f : found) {
        const QString folder = base + u'/' + QLatin1String(f.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray where = QFile::encodeName(folder);
        ASSERT_EQ(::chown(where.constData(), f.folderOwner, f.folderGroup), 0);
        ASSERT_EQ(::chmod(where.constData(), f.folderMode), 0);
        for (const char* suffix : {".pdf", ".png", ".xlsx", ".ini"}) {
            const QByteArray path = where + "/target" + suffix;
            QFile there(QString::fromUtf8(path));
            ASSERT_TRUE(there.open(QIODevice::WriteOnly) && there.write(Earlier.toUtf8()) == Earlier.size());
            there.close();
            ASSERT_EQ(::chown(path.constData(), f.owner, f.group), 0);
            ASSERT_EQ(::chmod(path.constData(), f.mode), 0);
        }
    }
}

// What the ordinary user finds, a member of the group "staff": another user's file, and his own
// made read-only, which he may not write; another member's file shared with the group, which he
// may write but not give back to its owner, in a folder of the group and in a shared folder with
// the sticky bit; his own file of a group he is not in, which he cannot give back to it; his own
// file shared with the group, replaced and shared still.
const std::vector<Found> OrdinaryFinds = {
    {"another's", Ordinary, OrdinarysGroup, 0755, 0, 0, 0644,
     QStringLiteral("It belongs to another user, root: save it under another name, or ask root to remove it first."),
     QStringLiteral("It belongs to another user, root: ask root to remove it, then try again.")},
    {"read-only", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0444,
     QStringLiteral("It is read-only: allow writing to it, or save it under another name."),
     QStringLiteral("It is read-only: allow writing to it, then try again.")},
    {"another member's", 0, Staff, 0775, Another, Staff, 0664,
     QStringLiteral("It belongs to another user, daemon: save it under another name, or ask daemon to remove it "
                    "first."),
     QStringLiteral("It belongs to another user, daemon: ask daemon to remove it, then try again.")},
    {"sticky", 0, 0, 01777, Another, Another, 0666,
     QStringLiteral("It belongs to another user, daemon, and in this folder, shared with the sticky bit, only a "
                    "file's owner may replace it: save it under another name, or ask daemon to remove it first."),
     QStringLiteral("It belongs to another user, daemon, and in this folder, shared with the sticky bit, only a "
                    "file's owner may replace it: ask daemon to remove it, then try again.")},
    {"his own of another group", Ordinary, OrdinarysGroup, 0755, Ordinary, Another, 0664,
     QStringLiteral("It is shared with the group daemon, which you are not in: save it under another name, or ask "
                    "to be put in that group."),
     QStringLiteral("It is shared with the group daemon, which you are not in: ask to be put in the group daemon, "
                    "then try again.")},
    {"his own shared", 0, Staff, 0775, Ordinary, Staff, 0664, {}, {}},
};
// What root finds: an ordinary user's file he alone may read, and one shared with a group.
const std::vector<Found> RootFinds = {
    {"clerk's", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0640, {}, {}},
    {"the staff's", 0, Staff, 02775, Another, Staff, 0664, {}, {}},
};

// Run by the test below as the ordinary user.
class WritersOverFilesTheUserFinds : public ::testing::Test {
    void TestBody() override
    {
        ASSERT_EQ(::geteuid(), Ordinary);
        writeOverFound(qEnvironmentVariable("TARVO_FOUND"), OrdinaryFinds);
    }
};
const bool overFilesTheUserFinds =
    fixtures::registerChildTest<WritersOverFilesTheUserFinds>("WritersOverFilesTheUserFinds");

// A file replaced keeps its owner and group as it keeps its mode, for root (an ordinary user's
// file, a group's) and for a member of its group (his own shared with it); a file the user may not
// write, or whose owner he cannot give back, is refused in words saying whose it is and what to
// do, and stays as it was.
TEST(WholeFiles, AReplacedFileKeepsItsOwnerAndGroupOrIsRefusedInWords)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files of other users to try";
    if (!::getpwuid(Another) || !::getgrgid(Another) || !::getgrgid(Staff) || !::getpwuid(Ordinary))
        GTEST_SKIP() << "the users daemon and nobody and the groups daemon and staff are not there to try with";
    QTemporaryDir base;
    ASSERT_TRUE(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
    const QString home = base.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), Ordinary, OrdinarysGroup), 0);
    makeFound(base.path(), OrdinaryFinds);
    makeFound(base.path(), RootFinds);
    const fixtures::ChildEnd end = fixtures::runChild(
        "WritersOverFilesTheUserFinds",
        {QStringLiteral("TARVO_FOUND=") + base.path(), QStringLiteral("HOME=") + home, QStringLiteral("TMPDIR=") + home,
         QStringLiteral("XDG_RUNTIME_DIR=") + home},
        [] {
            const gid_t groups[] = {Staff};
            if (::setgroups(1, groups) != 0 || ::setgid(OrdinarysGroup) != 0 || ::setuid(Ordinary) != 0)
                ::_exit(1);
        });
    EXPECT_FALSE(end.crashed) << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
    writeOverFound(base.path(), RootFinds);
}

// A name typed with double quotes in a file dialog, which Qt's own dialog reads as a list of names
// each in its current folder (`…/out/Report "March".pdf` as `March` there), is refused in words
// where it is typed, the dialog staying open; the name then typed whole comes back as typed. Every
// file dialog: Save PDF's, the logo's, the back-up folder's.
TEST(WholeFiles, ANameTypedWithDoubleQuotesIsRefusedWhereItIsTypedAndANameTypedWholeIsTaken)
{
    ASSERT_EQ(ui::installedService(), nullptr); // the desktop's own dialogs
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/Back-ups")));
    QFile logo(out + QStringLiteral("/Logo.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly) && logo.write("a logo") == 6);
    logo.close();
    const struct {
        const char* dialog;
        std::function<QString()> open;
        QString quoted;
        QString whole;
    } rows[] = {
        {"Save PDF",
         [&] {
             return ui::service().saveFileName(nullptr, QStringLiteral("Save as PDF"), folder.filePath("Report.pdf"),
                                               QStringLiteral("PDF files (*.pdf)"));
         },
         out + QStringLiteral("/Report \"March\".pdf"), out + QStringLiteral("/Report March.pdf")},
        {"logo",
         [&] {
             return ui::service().openFileName(nullptr, QStringLiteral("Select Logo (.jpg Pictures Only)"),
                                               folder.path(), QStringLiteral("Pictures (*.jpg *.gif)"));
         },
         out + QStringLiteral("/\"Logo\".jpg"), out + QStringLiteral("/Logo.jpg")},
        {"back-up folder",
         [&] { return ui::service().existingFolder(nullptr, QStringLiteral("Back-Up Folder"), folder.path()); },
         out + QStringLiteral("/Back-ups \"2026\""), out + QStringLiteral("/Back-ups")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        // Typed and entered in the dialog, once with quotes and once whole; the refusal read and closed.
        int step = 0;
        QString refusal;
        bool openAfterRefusal = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* box = qobject_cast<QMessageBox*>(modal);
            auto* typed = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (step == 0 && typed && typed->isVisible()) {
                typed->setText(row.quoted);
                QCoreApplication::postEvent(typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                step = 1;
            } else if (step == 1 && box) {
                refusal = box->text();
                box->done(QMessageBox::Ok);
                step = 2;
            } else if (step == 2 && typed && typed->isVisible()) {
                openAfterRefusal = true;
                typed->setText(row.whole);
                QCoreApplication::postEvent(typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                step = 3;
            }
        });
        user.start(0);
        const QString chosen = row.open();
        user.stop();
        EXPECT_EQ(step, 3);
        EXPECT_EQ(refusal, QStringLiteral("The name %1 holds double quotes (\"), which this window reads as marking a "
                                          "list of names: type it without them.")
                               .arg(row.quoted));
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(chosen, row.whole);
    }
}

// ---------------------------------------------------------------- kills

// Run by the test below in a process of its own, which it kills: writes one kind of file again and
// again, as a long report saved while the power goes.
class WritingUntilKilled : public ::testing::Test {
    void TestBody() override
    {
        const QString target = qEnvironmentVariable("TARVO_TARGET");
        if (qEnvironmentVariableIsSet("TARVO_KILL_AT_RENAME"))
            ASSERT_TRUE(fixtures::killAtRename());
        for (;;)
            killedWriting(qEnvironmentVariable("TARVO_KIND"))(target);
    }

public:
    static std::function<bool(const QString&)> killedWriting(const QString& kind)
    {
        if (kind == QLatin1String("pdf"))
            return [](const QString& path) { return report::savePdf(ledgers(), path); };
        return [kind](const QString& path) {
            sheet::Workbook wb(QStringLiteral("Customer 1"), QStringLiteral("From 01-07-2026 To 31-12-2026"),
                               {{QStringLiteral("Date"), sheet::Kind::Date, 12},
                                {QStringLiteral("Description"), sheet::Kind::Text, 40},
                                {QStringLiteral("Amount"), sheet::Kind::Money, 14}});
            for (int i = 0; i < 20000; ++i)
                wb.addRow({QDate(2026, 7, 1).addDays(i % 180), QStringLiteral("Sale Invoice %1").arg(i + 1),
                           text::Money::units(100 + i * 7)});
            if (kind != QLatin1String("export"))
                return !wb.save(path).has_value();
            ui::ScriptedService svc;
            ui::ScopedService use(svc);
            return sheet::exportAndOpen(wb).ok();
        };
    }
};
const bool writingUntilKilled = fixtures::registerChildTest<WritingUntilKilled>("WritingUntilKilled");

// Whether the process `pid` has a file open in one of `folders`, named or not (yet).
bool writesIn(qint64 pid, const QStringList& folders)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString file = QFile::symLinkTarget(fds.filePath(fd));
        for (const QString& folder : folders)
            if (file.startsWith(folder + u'/'))
                return true;
    }
    return false;
}

// Where a write is killed: anywhere while writing; so on a disk without files that have no name,
// where Qt writes the file under the target's name and ".XXXXXX"; at the rename that gives a long
// name (249 bytes or more) to a file written whole, linked under ".tarvo-XXXXXX" until then.
enum class Kill { WhileWriting, WhileWritingOnADiskWithoutUnnamedFiles, AtTheRenameOfALongName };

// A PDF or a workbook being written when the program is killed leaves nothing beside its name nor
// in the temporary folder but what the kill's row says; the next write of that kind leaves only
// its file, and takes away what the kill left and what an older version of the program left when
// it was killed so (its file under a private name beside the target, its workbook's scratch file
// in the temporary folder), nothing else: a user's files of like names stay.
TEST(WholeFiles, AKillWhileWritingLeavesNothingTheNextWriteDoesNotTakeAway)
{
    QTemporaryDir folder;
    QTemporaryDir temporary;
    QTemporaryDir runtime;
    const QString folderPath = QFileInfo(folder.path()).canonicalFilePath();
    const QString temporaryPath = QFileInfo(temporary.path()).canonicalFilePath();
    const QStringList othersBeside = {"Accounts Ledger 2.pdf.5920962e.part", "notes.part", "Accounts Ledger.pdf.part",
                                      "Accounts Ledger.pdf.backup", ".tarvo-notes1"};
    const QStringList othersInTemporary = {"tarvo-sheet-notes.txt", "tarvo-sheet-1.xlsx", "Customer 1-AbC123.xlsx"};
    const QString longName = nameOfBytes(250, ".pdf");
    const struct {
        const char* kind;
        Kill kill;
        QString target;
        QString leftByKill; // a regular expression of the one file the kill leaves; empty: none
        QStringList olderBeside;
        QStringList olderInTemporary;
    } rows[] = {
        {"pdf", Kill::WhileWriting, QStringLiteral("Accounts Ledger.pdf"), {}, {"Accounts Ledger.pdf.5920962e.part"}, {}},
        {"workbook", Kill::WhileWriting, QStringLiteral("Customer 1.xlsx"), {}, {"Customer 1.xlsx.0a1b2c3d.part"},
         {"tarvo-sheet-Xy12Zq.xlsx"}},
        {"pdf", Kill::WhileWritingOnADiskWithoutUnnamedFiles, QStringLiteral("Accounts Ledger.pdf"),
         QStringLiteral("\\AAccounts Ledger\\.pdf\\.[A-Za-z]{6}\\z"), {}, {}},
        {"workbook", Kill::WhileWritingOnADiskWithoutUnnamedFiles, QStringLiteral("Customer 1.xlsx"),
         QStringLiteral("\\ACustomer 1\\.xlsx\\.[A-Za-z]{6}\\z"), {}, {}},
        {"pdf", Kill::AtTheRenameOfALongName, longName, QStringLiteral("\\A\\.tarvo-[A-Za-z0-9]{6}\\z"), {}, {}},
    };
    const auto namesIn = [](const QString& where) {
        return QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + ", kill " + std::to_string(int(row.kill)));
        for (const QString& where : {folderPath, temporaryPath})
            for (const QString& name : namesIn(where))
                ASSERT_TRUE(QFile::remove(QDir(where).filePath(name)));
        const QString target = QDir(folderPath).filePath(row.target);
        const QRegularExpression leftByKill(row.leftByKill);
        const auto leftOver = [&] {
            const QStringList names = namesIn(folderPath);
            return std::any_of(names.begin(), names.end(),
                               [&](const QString& n) { return !row.leftByKill.isEmpty() && leftByKill.match(n).hasMatch(); });
        };

        QProcess child;
        QStringList environment{QStringLiteral("TARVO_KIND=") + QLatin1String(row.kind),
                                QStringLiteral("TARVO_TARGET=") + target, QStringLiteral("TMPDIR=") + temporaryPath,
                                QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()};
        if (row.kill == Kill::AtTheRenameOfALongName) {
            // Over an earlier file: the rename is the step that gives a long name in place of one.
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(Earlier.toUtf8()) == Earlier.size());
            earlier.close();
            environment << QStringLiteral("TARVO_KILL_AT_RENAME=1");
        }
        fixtures::startChild(child, "WritingUntilKilled", environment,
                             row.kill == Kill::WhileWritingOnADiskWithoutUnnamedFiles ? fixtures::noUnnamedFiles()
                                                                                       : std::function<void()>());
        ASSERT_TRUE(child.waitForStarted());
        if (row.kill == Kill::AtTheRenameOfALongName) {
            ASSERT_TRUE(child.waitForFinished(600000));
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        } else {
            // Killed once it has written the file whole at least once and is writing it again; on a
            // disk without unnamed files, stopped first, and killed once its file is seen.
            bool caught = false;
            for (int tries = 0; tries < 600000 && !caught && child.state() == QProcess::Running; ++tries) {
                if (!QFileInfo::exists(target) || !writesIn(child.processId(), {folderPath, temporaryPath}))
                    continue;
                if (row.leftByKill.isEmpty()) {
                    caught = true;
                    continue;
                }
                ::kill(pid_t(child.processId()), SIGSTOP);
                caught = leftOver();
                if (!caught)
                    ::kill(pid_t(child.processId()), SIGCONT);
            }
            if (child.state() != QProcess::Running && child.exitCode() == fixtures::NoDiskOfItsOwn)
                GTEST_SKIP() << "no process may be given a disk without unnamed files here";
            ASSERT_TRUE(caught) << child.readAll().toStdString();
            ::kill(pid_t(child.processId()), SIGKILL);
            ASSERT_TRUE(child.waitForFinished());
        }
        QStringList afterKill = namesIn(folderPath);
        EXPECT_TRUE(afterKill.removeOne(row.target));
        if (row.leftByKill.isEmpty()) {
            EXPECT_EQ(afterKill, QStringList());
        } else {
            ASSERT_EQ(afterKill.size(), 1) << afterKill.join(u' ').toStdString();
            EXPECT_TRUE(leftByKill.match(afterKill.first()).hasMatch()) << afterKill.first().toStdString();
        }
        EXPECT_EQ(namesIn(temporaryPath), QStringList());

        // What an older version left, and files of other names, beside it and in the temporary folder.
        for (const auto& [where, names] : {std::pair{folderPath, row.olderBeside + othersBeside},
                                           std::pair{temporaryPath, row.olderInTemporary + othersInTemporary}})
            for (const QString& name : names) {
                QFile left(QDir(where).filePath(name));
                ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("left") == 4);
            }
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaryPath));
        const bool written = WritingUntilKilled::killedWriting(QLatin1String(row.kind))(target);
        qputenv("TMPDIR", before);
        EXPECT_TRUE(written);
        QStringList beside = othersBeside + QStringList{row.target};
        beside.sort();
        QStringList inTemporary = othersInTemporary;
        inTemporary.sort();
        EXPECT_EQ(namesIn(folderPath), beside);
        EXPECT_EQ(namesIn(temporaryPath), inTemporary);
    }
}

// A workbook exported to be opened, in the temporary folder under a name of its own, being written
// when the program is killed: the folder holds only the workbooks written whole before, and after
// the next export one more, without the scratch files an older version left there.
TEST(WholeFiles, AKillWhileExportingAWorkbookLeavesOnlyWholeWorkbooks)
{
    QTemporaryDir temporary;
    QTemporaryDir runtime;
    const QString temporaryPath = QFileInfo(temporary.path()).canonicalFilePath();
    static const QRegularExpression exported(QStringLiteral("\\ACustomer 1-[A-Za-z0-9]{6}\\.xlsx\\z"));
    // The workbooks in the folder, each whole: every one holds every row, the last one included.
    const auto wholeWorkbooks = [&temporaryPath](const char* when) {
        const QFileInfoList files = QDir(temporaryPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                      | QDir::NoDotAndDotDot);
        int whole = 0;
        for (const QFileInfo& file : files) {
            SCOPED_TRACE(std::string(when) + ": " + file.fileName().toStdString());
            EXPECT_TRUE(exported.match(file.fileName()).hasMatch());
            const fixtures::SheetReader sheet(file.filePath());
            const QList<int> rows = sheet.rowsUsed();
            EXPECT_FALSE(rows.isEmpty());
            const bool all = !rows.isEmpty() && sheet.value(QStringLiteral("B%1").arg(rows.last()))
                                                    == QStringLiteral("Sale Invoice 20000");
            EXPECT_TRUE(all);
            whole += all ? 1 : 0;
        }
        return whole;
    };

    QProcess child;
    fixtures::startChild(child, "WritingUntilKilled",
                         {QStringLiteral("TARVO_KIND=export"), QStringLiteral("TMPDIR=") + temporaryPath,
                          QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()});
    ASSERT_TRUE(child.waitForStarted());
    // Killed once it has exported a workbook whole at least once and is writing the next.
    bool caught = false;
    for (int tries = 0; tries < 600000 && !caught && child.state() == QProcess::Running; ++tries) {
        const QStringList names = QDir(temporaryPath).entryList({QStringLiteral("Customer 1-*.xlsx")}, QDir::Files);
        caught = std::any_of(names.begin(), names.end(), [&](const QString& name) {
                     return QFileInfo(QDir(temporaryPath).filePath(name)).size() > 0;
                 })
                 && writesIn(child.processId(), {temporaryPath});
    }
    ASSERT_TRUE(caught) << child.readAll().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    const int before = wholeWorkbooks("after the kill");
    EXPECT_GT(before, 0);

    QFile left(QDir(temporaryPath).filePath(QStringLiteral("tarvo-sheet-Xy12Zq.xlsx")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("left") == 4);
    left.close();
    const QByteArray was = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaryPath));
    EXPECT_TRUE(WritingUntilKilled::killedWriting(QStringLiteral("export"))({}));
    qputenv("TMPDIR", was);
    EXPECT_EQ(wholeWorkbooks("after the next export"), before + 1);
}

// ---------------------------------------------------------------- a book's folder without room

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Run by the test below with a small disk of its own over `folder`, holding the book's folder and
// the copies' folder: a restore and a repair that find no room say that disk is full, naming the
// folder, not that the copy cannot be read; the book and both folders stay as they were.
class RestoreAndRepairOnAFullDisk : public ::testing::Test {
    void TestBody() override
    {
        const QString disk = qEnvironmentVariable("TARVO_SMALL_DISK");
        const QString home = disk + QStringLiteral("/Uninstall");
        const QString copies = disk + QStringLiteral("/Backups");
        const QString database = home + QStringLiteral("/Uninstall.db");
        const QDateTime noon(QDate(2026, 12, 12), QTime(12, 0));
        QTemporaryDir elsewhere;
        fixtures::TestDatabase source;
        source.conn().close();
        const backup::Copy copy = backup::backUp(source.path(), elsewhere.path(), noon);
        ASSERT_TRUE(QDir().mkpath(home));
        backup::restore(database, copy.path, copies, noon);
        {
            // The book grows past its copy: a copy of it kept before a restore needs more room.
            db::Connection conn(database);
            db::Transaction tx(conn);
            for (int i = 0; i < 300; ++i)
                conn.execute(QStringLiteral("INSERT INTO Employees (EmpName, Remarks) VALUES (?, ?)"),
                             {QStringLiteral("Employee %1").arg(i), QString(1000, QChar(u'a' + i % 26))});
            tx.commit();
            conn.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        const qint64 copySize = QFileInfo(copy.path).size();
        const qint64 bookSize = QFileInfo(database).size();
        ASSERT_GT(bookSize, copySize + 65536);
        const auto full = [](const QString& folder) { return db::fullDiskText(folder); };
        const struct {
            const char* what;
            qint64 room;
            std::function<void()> step;
            QString said;
        } rows[] = {
            {"a restore, the book's folder full", 0, [&] { backup::restore(database, copy.path, copies, noon); },
             QStringLiteral("The copy cannot be restored. ") + full(home)},
            {"a restore, room for less than the copy", copySize - 8192,
             [&] { backup::restore(database, copy.path, copies, noon); },
             QStringLiteral("The copy cannot be restored. ") + full(home)},
            {"a restore, the copy of the book it replaces filling the disk at its last write",
             copySize + bookSize - 4096, [&] { backup::restore(database, copy.path, copies, noon); },
             QStringLiteral("The current database could not be kept in %1. %2").arg(copies, full(copies))},
            {"a repair, the book's folder full", 0, [&] { backup::compact(database, copies, noon); },
             QStringLiteral("The database could not be rebuilt. ") + full(home)},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what);
            const QByteArray before = bytesOf(database);
            ASSERT_TRUE(fixtures::leaveRoom(disk, row.room));
            QString said;
            try {
                row.step();
            } catch (const backup::Failure& e) {
                said = e.reason();
            }
            EXPECT_EQ(said, row.said);
            EXPECT_TRUE(bytesOf(database) == before);
            EXPECT_EQ(QDir(home).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Uninstall.db")});
            EXPECT_EQ(QDir(copies).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // With room, the same copy restores.
        ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/filler")));
        backup::restore(database, copy.path, copies, noon);
        EXPECT_TRUE(backup::checkFile(database).sound());
    }
};
const bool restoreAndRepairOnAFullDisk =
    fixtures::registerChildTest<RestoreAndRepairOnAFullDisk>("RestoreAndRepairOnAFullDisk");

TEST(WholeFiles, ARestoreOrRepairWithoutRoomSaysTheDiskOfTheBooksFolderIsFull)
{
    fixtures::runChildOnPrivateDisk("RestoreAndRepairOnAFullDisk", "TARVO_SMALL_DISK", "4m");
}

} // namespace
