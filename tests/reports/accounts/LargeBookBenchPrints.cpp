// The long prints of the large book's bench: the default ledger print (every account, no
// period) and every item's bin cards for the year, each from its Print button to the preview,
// apart because they are measured as a user meets them: the first page, the count laid out
// between events, Ctrl+End once counted, and what the process holds.

#include "LargeBookBenchPrints.h"
#include "LargeBookBenchIdle.h"
#include "fixtures/BenchTimes.h"

#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/DailyJournal.h"
#include "reports/accounts/PrintLedgers.h"
#include "reports/inventory/PrintBins.h"
#include "shell/Parent.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

using fixtures::ms;

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the process's peak resident memory afresh from what it holds now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The Print key pressed as a user presses it: the button given the keyboard, Space.
void pressPrint(QPushButton* print)
{
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Space);
}

// The preview a print shows, measured: the first page painted from the Print key (the median of
// three previews opened and closed), then in a fourth the rest laid out between events until
// counted, then Ctrl+End to the last page painted.
LongPrint measure(ui::ScriptedService& service, QPushButton* print)
{
    LongPrint m;
    QElapsedTimer t;
    std::vector<double> firsts;
    service.setModalHandler([&](QDialog& dialog) {
        auto* preview = bench::shownPreview(dialog); // the first page painted
        if (!preview)
            return int(QDialog::Rejected);
        firsts.push_back(ms(t));
        return int(QDialog::Rejected);
    });
    for (int run = 0; run < 3; ++run) {
        t.start();
        pressPrint(print);
        QApplication::processEvents();
    }
    m.first = bench::median(firsts);
    service.setModalHandler([&](QDialog& dialog) {
        auto* preview = bench::shownPreview(dialog); // the first page painted
        if (!preview)
            return int(QDialog::Rejected);
        m.counted = layOutRest(*preview);
        m.pages = *preview->pageCount();
        auto* pages = qobject_cast<QAbstractScrollArea*>(preview->focusWidget());
        QWidget* target = pages ? static_cast<QWidget*>(pages) : preview;
        const int made = preview->pagesMade();
        QElapsedTimer end;
        end.start();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(target, &key);
        preview->grab();
        m.end = ms(end);
        m.laidOutAgain = preview->pagesMade() - made;
        m.lastShown = preview->currentPage();
        return int(QDialog::Accepted);
    });
    const double before = statusMb("VmRSS:");
    resetPeak();
    pressPrint(print);
    m.peakMb = statusMb("VmHWM:");
    m.beforeMb = before;
    m.afterMb = statusMb("VmRSS:");
    service.setModalHandler({});
    if (firsts.size() != 3)
        m.first = 1e18;
    return m;
}

} // namespace

double layOutRest(report::PreviewDialog& preview)
{
    QElapsedTimer rest;
    rest.start();
    while (!preview.pageCount())
        QApplication::processEvents();
    return ms(rest);
}

LongPrints measureLongPrints(shell::Parent& parent, ui::ScriptedService& service)
{
    LongPrints r;
    {
        // Reports, Print Accounts Ledger as it opens: All Accounts, no period.
        reports::PrintLedgers ledgers(parent);
        ledgers.show();
        ledgers.Timer1.fireNow();
        ledgers.PeriodOpt->setChecked(false);
        r.ledgers = measure(service, ledgers.PrintBttn);
    }
    {
        reports::PrintBins bins(parent);
        bins.show();
        bins.Timer1.fireNow();
        bins.PeriodOpt->setChecked(false);
        r.bins = measure(service, bins.PrintBttn);
    }
    {
        // Journal Report, the whole year.
        reports::DailyJournal dayBook(parent);
        dayBook.show();
        dayBook.LedgerDt[0]->setDate(parent.FYStart);
        dayBook.LedgerDt[1]->setDate(parent.FYEnd);
        r.dayBook = measure(service, dayBook.PrintBttn);
    }
    return r;
}
