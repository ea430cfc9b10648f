// A write killed at any point of it (before its file bears the writer's mark, in the middle of
// writing, at the link or the rename that names it) leaves at most its own file, which the next
// write takes away, on a disk with files without a name, one without them (a network share), and
// one without them nor extended attributes (a USB stick's vfat); so after the folder was read (as
// a Save dialog lists it) and where the next write does not see the killed one's records (another
// user's). The next write takes nothing else away: a user's files named as the writer names its
// own, or as an older version did, of every date, stay. Each write killed is a process of its
// own, killed at the exact system call (a filter of the system's) or, in the middle of writing,
// once it is seen holding a part of its file.
#include "fixtures/ChildRun.h"
#include "fixtures/PrivateDisk.h"
#include "fixtures/SystemCallFaults.h"
#include "fixtures/WorkbookReader.h"
#include "platform/files/WholeFile.h"
#include "platform/report/Painter.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ScriptedService.h"
#include "WrittenFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A customer's statement of `rows` lines as a workbook.
sheet::Workbook statement(int rows)
{
    sheet::Workbook wb(QStringLiteral("Customer 1"), QStringLiteral("From 01-07-2026 To 31-12-2026"),
                       {{QStringLiteral("Date"), sheet::Kind::Date, 12},
                        {QStringLiteral("Description"), sheet::Kind::Text, 40},
                        {QStringLiteral("Amount"), sheet::Kind::Money, 14}});
    for (int i = 0; i < rows; ++i)
        wb.addRow({QDate(2026, 7, 1).addDays(i % 180), QStringLiteral("Sale Invoice %1").arg(i + 1),
                   text::Money::units(100 + i * 7)});
    return wb;
}

// Writes one file of the kind `kind`: "pdf", a long report saved over `target`; "settings", the
// Back-Up Utility's settings over `target`, written at once; "export", a workbook exported to be
// opened, under a name of its own in the temporary folder, of 2,000 lines ("long export": 20,000).
// True when it was written.
bool writeOnce(const QString& kind, const QString& target)
{
    if (kind == QLatin1String("pdf"))
        return report::savePdf(written::ledgers(), target);
    if (kind == QLatin1String("settings"))
        return !files::writeWhole(target, QByteArray(150000, 's')).has_value();
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    return sheet::exportAndOpen(statement(kind == QLatin1String("long export") ? 20000 : 2000)).ok();
}

// The older calls that link and rename, where the system has them apart from the newer ones.
#if defined(SYS_link)
constexpr long OrLink = SYS_link;
constexpr long OrRename = SYS_rename;
#else
constexpr long OrLink = SYS_linkat;
constexpr long OrRename = SYS_renameat;
#endif

// Run by the tests below in a process of its own, which is killed: writes one kind of file again
// and again, as a long report saved while the power goes; or once, killed at the system call
// `TARVO_KILL_AT` names.
class WritingUntilKilled : public ::testing::Test {
    void TestBody() override
    {
        const QString kind = qEnvironmentVariable("TARVO_KIND");
        const QString target = qEnvironmentVariable("TARVO_TARGET");
        const QString at = qEnvironmentVariable("TARVO_KILL_AT");
        if (at.isEmpty()) {
            for (;;)
                writeOnce(kind, target);
        }
        ASSERT_TRUE(at == QLatin1String("mark")   ? fixtures::killAtCalls({SYS_fsetxattr})
                    : at == QLatin1String("link") ? fixtures::killAtCalls({SYS_linkat, OrLink})
                                                  : fixtures::killAtCalls({OrRename, SYS_renameat, SYS_renameat2}));
        writeOnce(kind, target);
        FAIL() << "written whole without reaching the call it was to be killed at";
    }
};
const bool writingUntilKilled = fixtures::registerChildTest<WritingUntilKilled>("WritingUntilKilled");

// Whether the process `pid` holds a file in `folder` with bytes in it, named or not (yet), but
// `target`.
bool holdsAPart(qint64 pid, const QString& folder, const QString& target)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString file = QFile::symLinkTarget(fds.filePath(fd));
        struct stat held {};
        if (file.startsWith(folder + u'/') && file != target
            && ::stat(QFile::encodeName(fds.filePath(fd)).constData(), &held) == 0 && S_ISREG(held.st_mode)
            && held.st_size > 0)
            return true;
    }
    return false;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The files in `folder` under a name the writer gives a file while writing it.
QStringList writersFilesIn(const QString& folder)
{
    static const QRegularExpression writers(QStringLiteral("\\A\\.tarvo-[A-Za-z0-9]{8}\\z"));
    return namesIn(folder).filter(writers);
}

void emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
}

enum class KillAt { TheMark, MidWrite, TheLink, TheRename };
enum class Disk { WithUnnamedFiles, WithoutUnnamedFiles, WithoutUnnamedFilesNorAttributes };
// What happens between the kill and the next write.
enum class Between { Nothing, AReading, AReadingAndTheRecordsUnseen };

const char* nameOf(KillAt at)
{
    switch (at) {
    case KillAt::TheMark: return "killed as its file is marked";
    case KillAt::MidWrite: return "killed mid-write";
    case KillAt::TheLink: return "killed at the link";
    case KillAt::TheRename: return "killed at the rename";
    }
    return "";
}

const char* nameOf(Disk disk)
{
    switch (disk) {
    case Disk::WithUnnamedFiles: return "a disk with unnamed files";
    case Disk::WithoutUnnamedFiles: return "a disk without unnamed files";
    case Disk::WithoutUnnamedFilesNorAttributes: return "a disk without unnamed files nor attributes";
    }
    return "";
}

const char* nameOf(Between between)
{
    switch (between) {
    case Between::Nothing: return "nothing between";
    case Between::AReading: return "the folder read between";
    case Between::AReadingAndTheRecordsUnseen: return "the folder read, the next write not seeing the records";
    }
    return "";
}

struct Row {
    const char* kind;
    KillAt at;
    Disk disk;
    Between between;
    bool leftByKill;     // the kill leaves the writer's file
    bool leftAfterNext;  // and it is still there after the next write
};

// Every kind × every point its write reaches × every disk: a kill before the file is named leaves
// it only where it has a name while written (a disk without unnamed files); the rename that
// replaces a file is made from a name of the writer's. What a kill leaves is taken away by the
// next write by its record, and without the record by its mark, which a disk without attributes
// cannot bear, nor a file killed as it is marked.
std::vector<Row> rows()
{
    std::vector<Row> table;
    for (const char* kind : {"pdf", "settings", "export"})
        for (const Disk disk : {Disk::WithUnnamedFiles, Disk::WithoutUnnamedFiles, Disk::WithoutUnnamedFilesNorAttributes})
            for (const KillAt at : {KillAt::TheMark, KillAt::MidWrite, KillAt::TheLink, KillAt::TheRename}) {
                const bool named = disk != Disk::WithUnnamedFiles;
                // A file with a name while written is renamed, never linked; an export with none
                // is linked under its new name, never renamed.
                if ((at == KillAt::TheLink && named) || (at == KillAt::TheRename && !named && kind == std::string("export")))
                    continue;
                const bool left = named || at == KillAt::TheRename;
                const bool marked = disk != Disk::WithoutUnnamedFilesNorAttributes && at != KillAt::TheMark;
                for (const Between between : {Between::Nothing, Between::AReading, Between::AReadingAndTheRecordsUnseen})
                    if (left || between == Between::Nothing)
                        table.push_back({kind, at, disk, between, left,
                                         left && between == Between::AReadingAndTheRecordsUnseen && !marked});
            }
    return table;
}

// A user's files named as the writer names its own, as Qt's writer and an older version of the
// program did, and as a user keeps a copy, each of every date (the day an older version marked
// its files with among them), with the day each bears.
QMap<QString, time_t> lookAlikes()
{
    QMap<QString, time_t> files;
    // 1 January 2000, 1 January 1970, 17 December 2026.
    const time_t dates[] = {946728000, 0, 1797465600};
    for (int i = 0; i < 3; ++i) {
        const QChar letter(u'a' + i);
        for (const QString& name : {QStringLiteral(".tarvo-Users00%1").arg(letter), QStringLiteral(".tarvo-Note0%1").arg(letter),
                                    QStringLiteral("Accounts Ledger.pdf.Copy%1x").arg(letter),
                                    QStringLiteral("Accounts Ledger.pdf.backup%1").arg(i == 0 ? QString() : QString(letter)),
                                    QStringLiteral("Accounts Ledger.pdf.0a1b2c3%1.part").arg(i)})
            files.insert(name, dates[i]);
    }
    return files;
}

void makeLookAlikes(const QString& folder)
{
    const QMap<QString, time_t> files = lookAlikes();
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = QDir(folder).filePath(file.key());
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write(file.key().toUtf8()) == file.key().toUtf8().size());
        made.close();
        const struct timespec dated[2] = {{file.value(), 0}, {file.value(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), dated, 0), 0);
    }
}

// The look-alikes in `folder`, each as made: its bytes and its day of last change.
void expectLookAlikes(const QString& folder)
{
    const QMap<QString, time_t> files = lookAlikes();
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = QDir(folder).filePath(file.key());
        QFile there(path);
        EXPECT_TRUE(there.open(QIODevice::ReadOnly) && there.readAll() == file.key().toUtf8()) << path.toStdString();
        struct stat dated {};
        EXPECT_TRUE(::stat(QFile::encodeName(path).constData(), &dated) == 0 && dated.st_mtime == file.value())
            << path.toStdString();
    }
}

TEST(WholeFiles, AKilledWriteLeavesOnlyWhatTheNextWriteTakesAwayAndTheNextTakesNothingElse)
{
    QTemporaryDir base;
    const QString root = QFileInfo(base.path()).canonicalFilePath();
    const QString folder = root + QStringLiteral("/Documents");
    const QString temporary = root + QStringLiteral("/tmp");
    const QString state = root + QStringLiteral("/state");
    const QString otherState = root + QStringLiteral("/other state");
    QTemporaryDir runtime;
    static const QRegularExpression exported(QStringLiteral("\\ACustomer 1-[A-Za-z0-9]{6}\\.xlsx\\z"));
    const QString lookAlikesWhole = QStringList(lookAlikes().keys()).join(u' ');

    for (const Row& row : rows()) {
        SCOPED_TRACE(std::string(row.kind) + ", " + nameOf(row.at) + ", " + nameOf(row.disk) + ", " + nameOf(row.between));
        for (const QString& emptied : {folder, temporary, state, otherState})
            emptyFolder(emptied);
        const QString kind = QLatin1String(row.kind);
        const bool exporting = kind == QLatin1String("export");
        const QString writesIn = exporting ? temporary : folder;
        const QString target = exporting ? QString()
                                         : folder + (kind == QLatin1String("pdf") ? QStringLiteral("/Accounts Ledger.pdf")
                                                                                 : QStringLiteral("/Back-Up Utility.ini"));
        if (!target.isEmpty()) {
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(written::Earlier.toUtf8()) > 0);
        }

        QStringList environment{QStringLiteral("TARVO_KIND=") + kind, QStringLiteral("TARVO_TARGET=") + target,
                                QStringLiteral("TMPDIR=") + temporary, QStringLiteral("XDG_STATE_HOME=") + state,
                                QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()};
        if (row.at != KillAt::MidWrite)
            environment << QStringLiteral("TARVO_KILL_AT=")
                               + QLatin1String(row.at == KillAt::TheMark   ? "mark"
                                               : row.at == KillAt::TheLink ? "link"
                                                                           : "rename");
        std::function<void()> disk;
        if (row.disk == Disk::WithoutUnnamedFiles)
            disk = fixtures::noUnnamedFiles();
        else if (row.disk == Disk::WithoutUnnamedFilesNorAttributes)
            disk = [] {
                fixtures::noUnnamedFiles()();
                fixtures::noAttributes()();
            };
        QProcess child;
        fixtures::startChild(child, "WritingUntilKilled", environment, disk);
        ASSERT_TRUE(child.waitForStarted());
        if (row.at == KillAt::MidWrite) {
            // Stopped once it holds a part of its file, where that file has a name once it is
            // seen; killed so.
            bool caught = false;
            const QDeadlineTimer hung(600000);
            while (!caught && child.state() == QProcess::Running && !hung.hasExpired()) {
                if (!holdsAPart(child.processId(), writesIn, target))
                    continue;
                ::kill(pid_t(child.processId()), SIGSTOP);
                caught = holdsAPart(child.processId(), writesIn, target)
                         && (row.disk == Disk::WithUnnamedFiles || !writersFilesIn(writesIn).isEmpty());
                if (!caught)
                    ::kill(pid_t(child.processId()), SIGCONT);
            }
            if (child.state() != QProcess::Running && child.exitCode() == fixtures::NoDiskOfItsOwn)
                GTEST_SKIP() << "no process may be given a disk without unnamed files here";
            ASSERT_TRUE(caught) << child.readAll().toStdString();
            ::kill(pid_t(child.processId()), SIGKILL);
        }
        ASSERT_TRUE(child.waitForFinished(600000));
        if (child.exitStatus() != QProcess::CrashExit && child.exitCode() == fixtures::NoDiskOfItsOwn)
            GTEST_SKIP() << "no process may be given such a disk here";
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

        QStringList afterKill = namesIn(writesIn);
        if (!target.isEmpty()) {
            EXPECT_TRUE(afterKill.removeOne(QFileInfo(target).fileName()));
        }
        afterKill.removeIf([](const QString& name) { return exported.match(name).hasMatch(); });
        EXPECT_EQ(afterKill.size(), row.leftByKill ? 1 : 0) << afterKill.join(u' ').toStdString();
        EXPECT_EQ(afterKill, writersFilesIn(writesIn));
        const int exportsBefore = namesIn(temporary).filter(exported).size();

        if (row.between != Between::Nothing)
            for (const QFileInfo& file : QDir(writesIn).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                QFile read(file.filePath());
                ASSERT_TRUE(read.open(QIODevice::ReadOnly));
                read.readAll();
            }
        for (const QString& where : {folder, temporary})
            makeLookAlikes(where);
        const QByteArray wasTemporary = qgetenv("TMPDIR");
        const QByteArray wasState = qgetenv("XDG_STATE_HOME");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        qputenv("XDG_STATE_HOME",
                QFile::encodeName(row.between == Between::AReadingAndTheRecordsUnseen ? otherState : state));
        EXPECT_TRUE(writeOnce(kind, target));
        qputenv("TMPDIR", wasTemporary);
        qputenv("XDG_STATE_HOME", wasState);

        for (const QString& where : {folder, temporary}) {
            SCOPED_TRACE(where.toStdString());
            expectLookAlikes(where);
            QStringList others = namesIn(where);
            others.removeIf([&](const QString& name) { return lookAlikes().contains(name); });
            if (where == temporary) {
                EXPECT_EQ(others.filter(exported).size(), exporting ? exportsBefore + 1 : 0);
            }
            others.removeIf([](const QString& name) { return exported.match(name).hasMatch(); });
            QStringList expected;
            if (where == folder && !target.isEmpty())
                expected << QFileInfo(target).fileName();
            if (where == writesIn && row.leftAfterNext)
                expected << afterKill;
            expected.sort();
            EXPECT_EQ(others, expected) << "besides the look-alikes " << lookAlikesWhole.toStdString();
        }
        if (!target.isEmpty()) {
            EXPECT_NE(written::held(folder).value(QFileInfo(target).fileName()), written::Earlier.toUtf8());
        }
        // The next write's records are gone with it; so the killed one's where it saw them.
        EXPECT_EQ(namesIn(otherState + QStringLiteral("/tarvo/writing")), QStringList());
        if (row.between != Between::AReadingAndTheRecordsUnseen) {
            EXPECT_EQ(namesIn(state + QStringLiteral("/tarvo/writing")), QStringList());
        }
    }
}

// A workbook exported to be opened, in the temporary folder under a name of its own, being written
// when the program is killed: the folder holds only the workbooks written whole before, and after
// the next export one more, without the scratch files an older version left there.
TEST(WholeFiles, AKillWhileExportingAWorkbookLeavesOnlyWholeWorkbooks)
{
    QTemporaryDir temporary;
    QTemporaryDir state;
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
                         {QStringLiteral("TARVO_KIND=long export"), QStringLiteral("TMPDIR=") + temporaryPath,
                          QStringLiteral("XDG_STATE_HOME=") + state.path(), QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()});
    ASSERT_TRUE(child.waitForStarted());
    // Killed once it has exported a workbook whole at least once and holds a part of the next.
    bool caught = false;
    const QDeadlineTimer hung(600000);
    while (!caught && child.state() == QProcess::Running && !hung.hasExpired()) {
        const QStringList names = QDir(temporaryPath).entryList({QStringLiteral("Customer 1-*.xlsx")}, QDir::Files);
        caught = std::any_of(names.begin(), names.end(), [&](const QString& name) {
                     return QFileInfo(QDir(temporaryPath).filePath(name)).size() > 0;
                 })
                 && holdsAPart(child.processId(), temporaryPath, {});
    }
    ASSERT_TRUE(caught) << child.readAll().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    const int before = wholeWorkbooks("after the kill");
    EXPECT_GT(before, 0);

    // The scratch file an older version wrote a workbook in, left when it was killed.
    QFile left(QDir(temporaryPath).filePath(QStringLiteral("tarvo-sheet-Xy12Zq.xlsx")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("left") == 4);
    left.close();

    const QByteArray was = qgetenv("TMPDIR");
    const QByteArray wasState = qgetenv("XDG_STATE_HOME");
    qputenv("TMPDIR", QFile::encodeName(temporaryPath));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    EXPECT_TRUE(writeOnce(QStringLiteral("long export"), {}));
    qputenv("TMPDIR", was);
    qputenv("XDG_STATE_HOME", wasState);
    EXPECT_EQ(wholeWorkbooks("after the next export"), before + 1);
}

} // namespace
