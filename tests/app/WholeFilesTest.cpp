// Every file the program writes for the user (a document's PDF, a long report's, a label sheet's,
// a workbook exported to be opened, a picture copied in, a back-up copy) is whole or not there:
// on a disk that fills at its first write or at its last, and under a file-size limit one byte
// short of the file or at an early byte, the user reads why (the full disk naming its folder, or
// the size limit), nothing is said to be saved, no file cut short stays, and a file already there
// under the chosen name stays as it was. The disk is a small one of a child process's own, filled
// up for real; the limit is set on a child process.
#include "backup/BackupRules.h"
#include "fixtures/ChildRun.h"
#include "fixtures/PrivateDisk.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/FolderCheck.h"
#include "platform/files/PictureFiles.h"
#include "platform/report/PreviewDialog.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ScriptedService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>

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

report::TextRun run(int left, int top, const QString& text)
{
    report::TextRun t;
    t.rect = QRect(left, top, 5000, 255);
    t.text = text;
    return t;
}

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
        page.texts.push_back(run(2400, 720 + i * 400, texts.at(i)));
    doc.pages.push_back(page);
    return doc;
}

// A ledger of every account, each on a page of its own: far more than is held back at a time.
report::Document ledgers()
{
    report::Document doc;
    doc.title = QStringLiteral("Accounts Ledger");
    doc.pageSize = QSize(11906, 16838);
    for (int account = 0; account < 60; ++account) {
        report::Page page;
        page.texts.push_back(run(720, 720, QStringLiteral("Account %1").arg(12001 + account)));
        for (int line = 0; line < 45; ++line)
            page.texts.push_back(run(720, 1200 + line * 300,
                                     QStringLiteral("%1-08-2026  SI %2  %3.00  Dr")
                                         .arg(1 + line % 28, 2, 10, QLatin1Char('0'))
                                         .arg(account * 100 + line)
                                         .arg((account + 1) * (line + 3) * 37)));
        doc.pages.push_back(page);
    }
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
            page.texts.push_back(run(left, top - 400, QStringLiteral("Item S%1  Rs. 120.00").arg(row * 3 + column)));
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
    // What it says before the cause on failure: a regular expression of the whole beginning.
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
                    QStringLiteral("The file %1/%2 could not be written. ").arg(folder, fileName));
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
         [](const QString& folder) {
             return QRegularExpression::escape(QStringLiteral("The workbook could not be saved as %1/").arg(folder))
                    + QStringLiteral("[^/]+\\.xlsx\\. ");
         },
         workbook, 2, true},
        {"picture copied in", QStringLiteral("logo.png"),
         [](const QString& folder) {
             return QRegularExpression::escape(QStringLiteral("%1/logo.png cannot be written. ").arg(folder));
         },
         [picture](const QString& folder) {
             const QString why = files::copyPicture(picture, folder + QStringLiteral("/logo.png"));
             return Outcome{why, why.isEmpty()};
         }},
        {"back-up copy", {},
         [](const QString&) { return QRegularExpression::escape(QStringLiteral("The copy could not be made. ")); },
         [book](const QString& folder) {
             try {
                 backup::backUp(book, folder, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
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
                limit.rlim_cur = 100;
                cause = db::fileSizeLimitText();
                break;
            }
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            const Outcome shown = w.write(folder);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

            EXPECT_FALSE(shown.saved) << shown.said.toStdString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A") + w.whatFailed(folder)
                                           + QRegularExpression::escape(cause) + QStringLiteral("\\z"))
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
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fixtures::ChildEnd end =
        fixtures::runChild("WritersOnAFullDisk", {QStringLiteral("TARVO_SMALL_DISK=") + folder.path()},
                           fixtures::privateDisk(folder.path(), "4m"));
    if (end.exitCode == fixtures::NoDiskOfItsOwn)
        GTEST_SKIP() << "no process may mount a disk of its own here";
    EXPECT_FALSE(end.crashed) << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

TEST(WholeFiles, EveryWriterAtTheFileSizeLimitSaysSoAndLeavesNoFileCutShort)
{
    const fixtures::ChildEnd end = fixtures::runChild("WritersAtTheSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

} // namespace
