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
#include "fixtures/SystemCallFaults.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/WorkbookReader.h"
#include "WrittenFiles.h"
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

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using written::Earlier;
using written::held;
using written::ledgers;
using written::nameOfBytes;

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
// An access list as the system keeps it (the attribute system.posix_acl_access of a file, or
// system.posix_acl_default of a folder): entries of a kind (the owner's 1, a named user's 2, the
// group's 4, the mask 0x10, the others' 0x20), rights and whom they name, in that order.
QByteArray accessList(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray list;
    const auto put = [&list](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list.append(char((value >> (8 * i)) & 0xff));
    };
    put(2, 4);
    for (const auto& [kind, rights, whom] : entries) {
        put(kind, 2);
        put(rights, 2);
        put(whom, 4);
    }
    return list;
}

// rw for the owner and for daemon, r for the group: as `setfacl -m u:daemon:rw` leaves a file of
// mode 0640, whose group's bits then show the mask, rw.
const QByteArray DaemonMayWrite = accessList({{1, 6, ~0u}, {2, 6, Another}, {4, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}});
// A folder's default list giving daemon rw on every file made in it.
const QByteArray DaemonMayWriteNewFiles =
    accessList({{1, 7, ~0u}, {2, 6, Another}, {4, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}});
const QMap<QByteArray, QByteArray> ListAndNote = {{"system.posix_acl_access", DaemonMayWrite},
                                                  {"user.note", "checked by daemon"}};
// A capability (to bind a low port) as the system keeps it on a program: only root may give it.
const QByteArray BindsLowPorts = QByteArray::fromHex("0000000200040000000000000000000000000000");

// What `path` holds beyond its bytes: owner, group and mode, and every extended attribute.
QString heldBeyondBytes(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat file {};
    if (::stat(name.constData(), &file) != 0)
        return QStringLiteral("(not there)");
    QString held = QStringLiteral("%1:%2 %3").arg(file.st_uid).arg(file.st_gid).arg(file.st_mode & 07777, 4, 8, QLatin1Char('0'));
    QByteArray names(4096, '\0');
    const ssize_t size = ::listxattr(name.constData(), names.data(), std::size_t(names.size()));
    for (const QByteArray& attribute : names.left(size > 0 ? size : 0).split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t got = ::getxattr(name.constData(), attribute.constData(), value.data(), std::size_t(value.size()));
        held += u' ' + QString::fromLatin1(attribute) + u'=' + QString::fromLatin1(value.left(got > 0 ? got : 0).toHex());
    }
    return held;
}

struct Found {
    const char* folder; // its name, under the test's folder
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    uid_t owner;
    gid_t group;
    mode_t mode;
    // What a writer says after what failed, of a name the user chose and of one the program keeps
    // (a logo's, a setting's); empty: the file is replaced, keeping its owner, group and mode,
    // access list and extended attributes.
    QString refusal;
    QString refusalOfKeptName;
    QMap<QByteArray, QByteArray> attributes; // its extended attributes, its access list among them
    QByteArray folderDefault;                // the folder's default access list; empty: none
};

// Every file of `found` (made by makeFound in `base`) written over by every writer: refused in the
// words of its row, the folder and all the file holds as they were; or replaced, holding all it held
// beyond its bytes.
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
            const QString heldBefore = heldBeyondBytes(path);
            const QString said = w.write(path);
            EXPECT_EQ(heldBeyondBytes(path), heldBefore);
            if (!f.refusal.isEmpty()) {
                const QString& words = w.chosen ? f.refusal : f.refusalOfKeptName;
                EXPECT_TRUE(said.contains(path) && said.endsWith(u' ' + words))
                    << said.toStdString() << "\n  where it should end: " << words.toStdString();
                EXPECT_EQ(held(folder), before);
                continue;
            }
            EXPECT_EQ(said, QString());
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
        if (!f.folderDefault.isEmpty()) {
            ASSERT_EQ(::setxattr(where.constData(), "system.posix_acl_default", f.folderDefault.constData(),
                                 std::size_t(f.folderDefault.size()), 0),
                      0)
                << std::strerror(errno);
        }
        for (const char* suffix : {".pdf", ".png", ".xlsx", ".ini"}) {
            const QByteArray path = where + "/target" + suffix;
            QFile there(QString::fromUtf8(path));
            ASSERT_TRUE(there.open(QIODevice::WriteOnly) && there.write(Earlier.toUtf8()) == Earlier.size());
            there.close();
            ASSERT_EQ(::chown(path.constData(), f.owner, f.group), 0);
            // A file made in a folder with a default list took it: it holds only what its row gives.
            ::removexattr(path.constData(), "system.posix_acl_access");
            ASSERT_EQ(::chmod(path.constData(), f.mode), 0);
            for (auto a = f.attributes.cbegin(); a != f.attributes.cend(); ++a)
                ASSERT_EQ(::setxattr(path.constData(), a.key().constData(), a.value().constData(),
                                     std::size_t(a.value().size()), 0),
                          0)
                    << a.key().constData() << ": " << std::strerror(errno);
        }
    }
}

// What the ordinary user finds, a member of the group "staff": another user's file in his own
// folder, which he may remove himself, and his own made read-only, which he may not write; another member's file shared with the group, which he
// may write but not give back to its owner, in a folder of the group and in a shared folder with
// the sticky bit; his own file of a group he is not in, which he cannot give back to it; his own
// file shared with the group, replaced and shared still.
const std::vector<Found> OrdinaryFinds = {
    {"another's", Ordinary, OrdinarysGroup, 0755, 0, 0, 0644,
     QStringLiteral("It belongs to another user, root, in a folder of yours: save it under another name, or remove it "
                    "first."),
     QStringLiteral("It belongs to another user, root, in a folder of yours: remove it, then try again."), {}, {}},
    {"read-only", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0444,
     QStringLiteral("It is read-only: allow writing to it, or save it under another name."),
     QStringLiteral("It is read-only: allow writing to it, then try again."), {}, {}},
    {"another member's", 0, Staff, 0775, Another, Staff, 0664,
     QStringLiteral("It belongs to another user, daemon: save it under another name, or ask daemon to remove it "
                    "first."),
     QStringLiteral("It belongs to another user, daemon: ask daemon to remove it, then try again."), {}, {}},
    {"sticky", 0, 0, 01777, Another, Another, 0666,
     QStringLiteral("It belongs to another user, daemon, and in this folder, shared with the sticky bit, only a "
                    "file's owner may replace it: save it under another name, or ask daemon to remove it first."),
     QStringLiteral("It belongs to another user, daemon, and in this folder, shared with the sticky bit, only a "
                    "file's owner may replace it: ask daemon to remove it, then try again."),
     {},
     {}},
    {"his own of another group", Ordinary, OrdinarysGroup, 0755, Ordinary, Another, 0664,
     QStringLiteral("It is shared with the group daemon, which you are not in: save it under another name, or ask "
                    "to be put in that group."),
     QStringLiteral("It is shared with the group daemon, which you are not in: ask to be put in the group daemon, "
                    "then try again."),
     {},
     {}},
    {"his own shared", 0, Staff, 0775, Ordinary, Staff, 0664, {}, {}, {}, {}},
    {"his own with a list and a note", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0640, {}, {},
     ListAndNote, {}},
    {"his own without a list, in a folder with a default list", Ordinary, OrdinarysGroup, 0755, Ordinary,
     OrdinarysGroup, 0640, {}, {}, {}, DaemonMayWriteNewFiles},
    {"his own with a capability", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0750,
     QStringLiteral("It has the attribute security.capability, which its new copy could not be given: save it under "
                    "another name, or remove that attribute from it first."),
     QStringLiteral("It has the attribute security.capability, which its new copy could not be given: remove that "
                    "attribute from it, then try again."),
     {{"security.capability", BindsLowPorts}},
     {}},
};
// What the ordinary user finds on a disk that keeps no attributes (as the disk of his folder
// answers, though the files were made elsewhere with them): a file with a list and a note.
const std::vector<Found> OrdinaryFindsWithoutAttributes = {
    {"his own with a list and a note, on a disk that keeps none", Ordinary, OrdinarysGroup, 0755, Ordinary,
     OrdinarysGroup, 0640,
     QStringLiteral("It has an access list and the attribute user.note, which its new copy could not be given: save "
                    "it under another name, or remove them from it first."),
     QStringLiteral("It has an access list and the attribute user.note, which its new copy could not be given: "
                    "remove them from it, then try again."),
     ListAndNote, {}},
};
// What root finds: an ordinary user's file he alone may read, one shared with a group, and the
// user's with a list and a note, without a list in a folder with a default list, and with a
// capability (which root alone may give).
const std::vector<Found> RootFinds = {
    {"clerk's", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0640, {}, {}, {}, {}},
    {"the staff's", 0, Staff, 02775, Another, Staff, 0664, {}, {}, {}, {}},
    {"clerk's with a list and a note", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0640, {}, {},
     ListAndNote, {}},
    {"clerk's without a list, in a folder with a default list", Ordinary, OrdinarysGroup, 0755, Ordinary,
     OrdinarysGroup, 0600, {}, {}, {}, DaemonMayWriteNewFiles},
    {"clerk's with a capability", Ordinary, OrdinarysGroup, 0755, Ordinary, OrdinarysGroup, 0750, {}, {},
     {{"security.capability", BindsLowPorts}}, {}},
};

// Run by the test below as the ordinary user, on a disk that keeps attributes or, with
// TARVO_NO_ATTRIBUTES, on one that keeps none.
class WritersOverFilesTheUserFinds : public ::testing::Test {
    void TestBody() override
    {
        ASSERT_EQ(::geteuid(), Ordinary);
        writeOverFound(qEnvironmentVariable("TARVO_FOUND"), qEnvironmentVariableIsSet("TARVO_NO_ATTRIBUTES")
                                                                ? OrdinaryFindsWithoutAttributes
                                                                : OrdinaryFinds);
    }
};
const bool overFilesTheUserFinds =
    fixtures::registerChildTest<WritersOverFilesTheUserFinds>("WritersOverFilesTheUserFinds");

// A file replaced keeps its owner, group, mode, access list and extended attributes, for root (an
// ordinary user's file, a group's) and for its owner or a member of its group, and no one's
// rights widen: the group's bits stay the list's mask, and a file without a list takes none from
// its folder. A file the user may not write, whose owner he cannot give back, or whose attributes
// cannot be given (a disk that keeps none, one only root may set) is refused in words saying why
// and what to do, and stays as it was.
TEST(WholeFiles, AReplacedFileKeepsItsOwnerGroupModeAccessListAndAttributesOrIsRefusedInWords)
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
    makeFound(base.path(), OrdinaryFindsWithoutAttributes);
    makeFound(base.path(), RootFinds);
    for (const bool noAttributes : {false, true}) {
        SCOPED_TRACE(noAttributes ? "on a disk that keeps no attributes" : "on a disk that keeps them");
        QStringList environment{QStringLiteral("TARVO_FOUND=") + base.path(), QStringLiteral("HOME=") + home,
                                QStringLiteral("TMPDIR=") + home, QStringLiteral("XDG_RUNTIME_DIR=") + home};
        if (noAttributes)
            environment << QStringLiteral("TARVO_NO_ATTRIBUTES=1");
        const fixtures::ChildEnd end =
            fixtures::runChild("WritersOverFilesTheUserFinds", environment, [noAttributes] {
                const gid_t groups[] = {Staff};
                if (::setgroups(1, groups) != 0 || ::setgid(OrdinarysGroup) != 0 || ::setuid(Ordinary) != 0)
                    ::_exit(1);
                if (noAttributes)
                    fixtures::noAttributes()();
            });
        if (end.exitCode == fixtures::NoDiskOfItsOwn && !end.ran)
            GTEST_SKIP() << "no process may be given a disk without attributes here";
        EXPECT_FALSE(end.crashed) << end.output.toStdString();
        EXPECT_TRUE(end.ran) << end.output.toStdString();
    }
    // Root's records of his writes kept apart from the user's.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(base.filePath(QStringLiteral("root's state"))));
    writeOverFound(base.path(), RootFinds);
    qputenv("XDG_STATE_HOME", state);
}

// A name a file dialog cannot take is refused in words where it is typed, the dialog staying open;
// the name then typed whole comes back as typed: one with double quotes, which Qt's own dialog
// reads as a list of names each in its current folder (`…/out/Report "March".pdf` as `March`
// there), in every file dialog (Save PDF's, the logo's, the back-up folder's); one longer than the
// disk takes, where a file is saved, which Qt's dialog greys Save for without a word (256 letters)
// or lets through (134 letters of Urdu, 264 bytes).
TEST(WholeFiles, ANameTheDialogCannotTakeIsRefusedWhereItIsTypedAndANameTypedWholeIsTaken)
{
    ASSERT_EQ(ui::installedService(), nullptr); // the desktop's own dialogs
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/Back-ups")));
    QFile logo(out + QStringLiteral("/Logo.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly) && logo.write("a logo") == 6);
    logo.close();
    const auto savePdf = [&] {
        return ui::service().saveFileName(nullptr, QStringLiteral("Save as PDF"), folder.filePath("Report.pdf"),
                                          QStringLiteral("PDF files (*.pdf)"));
    };
    const auto quotes = [](const QString& typed) {
        return QStringLiteral("The name %1 holds double quotes (\"), which this window reads as marking a list of "
                              "names: type it without them.")
            .arg(typed);
    };
    const auto tooLong = [](const QString& name) {
        return QStringLiteral("The name typed is too long for this disk: it takes names of at most 255 bytes, and this "
                              "one has %1 (a letter outside the English alphabet takes two or more). Type a shorter one.")
            .arg(QFile::encodeName(name).size());
    };
    const QString ofLetters = QString(252, u'a') + QStringLiteral(".pdf");
    const QString ofUrdu = nameOfBytes(264, ".pdf");
    ASSERT_LT(ofUrdu.size(), 255);
    const struct {
        const char* dialog;
        std::function<QString()> open;
        QString quoted; // the name refused
        QString whole;
        QString refusal;
    } rows[] = {
        {"Save PDF", savePdf, out + QStringLiteral("/Report \"March\".pdf"), out + QStringLiteral("/Report March.pdf"),
         quotes(out + QStringLiteral("/Report \"March\".pdf"))},
        {"Save PDF, a name of 256 letters", savePdf, out + u'/' + ofLetters, out + QStringLiteral("/Report March.pdf"),
         tooLong(ofLetters)},
        {"Save PDF, a name of 264 bytes", savePdf, out + u'/' + ofUrdu, out + QStringLiteral("/Report March.pdf"),
         tooLong(ofUrdu)},
        {"logo",
         [&] {
             return ui::service().openFileName(nullptr, QStringLiteral("Select Logo (.jpg Pictures Only)"),
                                               folder.path(), QStringLiteral("Pictures (*.jpg *.gif)"));
         },
         out + QStringLiteral("/\"Logo\".jpg"), out + QStringLiteral("/Logo.jpg"),
         quotes(out + QStringLiteral("/\"Logo\".jpg"))},
        {"back-up folder",
         [&] { return ui::service().existingFolder(nullptr, QStringLiteral("Back-Up Folder"), folder.path()); },
         out + QStringLiteral("/Back-ups \"2026\""), out + QStringLiteral("/Back-ups"),
         quotes(out + QStringLiteral("/Back-ups \"2026\""))},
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
        EXPECT_EQ(refusal, row.refusal);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(chosen, row.whole);
    }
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
