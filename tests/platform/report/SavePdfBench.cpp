// Times Save PDF of a report of 1,000 pages (a ledger's page each: a heading and 45 lines), as
// the preview saves it, through the whole-file writer, beside the same pages drawn by Qt's PDF
// writer into memory, then written to a file in one write and waited for until the disk holds
// it: the least a whole file costs. What the writer's checks add is to stay within a few percent. Wall time and the CPU time of the process
// (user and system), the best of interleaved runs. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchTimes.h"
#include "fixtures/LedgerPages.h"
#include "platform/report/Painter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Pages = 1000;
// How much longer the save may take than the same file written at once.
constexpr double Goal = 1.05;

report::PageFeed feed()
{
    report::PageFeed f;
    f.frame.title = QStringLiteral("Accounts Ledger");
    f.frame.pageSize = QSize(11906, 16838);
    f.count = Pages;
    f.page = fixtures::ledgerPage;
    return f;
}

// The same pages drawn by Qt's PDF writer into memory, then written to `path` at once and
// waited for until the disk holds them.
bool atOnce(const report::PageFeed& f, const QString& path)
{
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&memory);
        writer.setResolution(report::TwipsPerInch);
        writer.setTitle(f.frame.title);
        writer.setCreator(QStringLiteral("TARVO Accounting"));
        report::setUpPage(f.frame, writer);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (int i = 0; i < f.count; ++i) {
            if (i > 0)
                writer.newPage();
            painter.resetTransform();
            report::paintPage(f.page(i), painter);
        }
        if (!painter.end())
            return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(memory.data()) == memory.data().size()
           && file.flush() && ::fsync(file.handle()) == 0;
}

double cpuMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

struct Times {
    double wall = 1e18;
    double cpu = 1e18;
};

void timeOnce(Times& best, const std::function<bool()>& step)
{
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    if (!step()) {
        std::printf("a PDF could not be written\n");
        std::exit(1);
    }
    best.wall = std::min(best.wall, fixtures::ms(t));
    best.cpu = std::min(best.cpu, cpuMs() - cpu);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("Accounts Ledger.pdf"));
    const QString once = folder.filePath(QStringLiteral("at once.pdf"));
    const report::PageFeed pages = feed();
    Times save;
    Times bare;
    // Interleaved, so that the machine's other work weighs on both alike.
    for (int i = 0; i < 5; ++i) {
        timeOnce(save, [&] { return report::savePdf(pages, saved) == report::Written::Done; });
        timeOnce(bare, [&] { return atOnce(pages, once); });
    }
    const double wallRatio = save.wall / bare.wall;
    const double cpuRatio = save.cpu / bare.cpu;
    std::printf("%-44s %10s %10s %8s\n", "Save PDF, 1,000 pages", "ms", "CPU ms", "x once");
    std::printf("%-44s %10.0f %10.0f %8.3f\n", "  saved as the preview saves it", save.wall, save.cpu,
                std::max(wallRatio, cpuRatio));
    std::printf("%-44s %10.0f %10.0f\n", "  drawn in memory, written at once", bare.wall, bare.cpu);
    std::printf("goal: within %.2fx of the file written at once, in time and CPU: %s\n", Goal,
                wallRatio <= Goal && cpuRatio <= Goal ? "met" : "MISSED");
    return wallRatio <= Goal && cpuRatio <= Goal ? 0 : 1;
}
