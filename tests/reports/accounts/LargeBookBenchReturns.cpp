// The return windows on the large book: a 50-line credit note and debit note saved from their
// windows beside the posting of the same document, and the party's code typed into the credit
// note's party box key by key, beside the reads that key needs. What a window adds around a
// save, or does on a key, must not grow with the book.

#include "LargeBookBenchReturns.h"
#include "LargeBookBenchIdle.h"
#include "fixtures/BenchTimes.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/LineArithmetic.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupRules.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/returns/SaleReturns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using fixtures::ms;

constexpr int Lines = 50;
constexpr int Saves = 5;

// The deferred work a note's window and the main window arm that a user then waits for (the
// stock panel's read, the shared lists reloaded, the costs brought up to date).
std::vector<ui::DeferredTimer*> windowWork(shell::Parent& parent, vouchers::EntryForm& form)
{
    return {&form.StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
}

// A cell's text typed key by key (the first key opens its editor, which takes the rest), then
// Enter; the program's deferred work left to its own countdowns.
void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

// The 50 lines of a note typed in as a user types them: a click on the first line's code cell,
// then on each line the item's code, Enter on to Qty (Crtns) for one carton and on to Rate for
// 2.00, Enter on to the next line's code cell; the busiest item (B0001, on every 40th stock
// line of the book) last. Returns whether the grid holds them.
bool enterLines(vouchers::EntryForm& form)
{
    form.Grid->setFocus();
    const QModelIndex first = form.Lines->index(0, vouchers::ItemCodeCol);
    QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {}, form.Grid->visualRect(first).center());
    for (int i = 0; i < Lines; ++i) {
        const QString code = i == Lines - 1 ? QStringLiteral("B0001")
                                            : QStringLiteral("B%1").arg(i * 17 + 2, 4, 10, QLatin1Char('0'));
        if (!bench::enterTo(form.Grid, i, vouchers::ItemCodeCol))
            return false;
        typeKeys(code);
        if (!bench::enterTo(form.Grid, i, vouchers::CrtnCol))
            return false;
        typeKeys(QStringLiteral("1"));
        if (!bench::enterTo(form.Grid, i, vouchers::RateCol))
            return false;
        typeKeys(QStringLiteral("2"));
        if (form.Lines->data(form.Lines->index(i, vouchers::ItemCodeCol), Qt::EditRole).toString() != code)
            return false;
    }
    form.Desc->setFocus();
    return true;
}

void typeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Five notes typed in (not timed), each then saved by Ctrl+S, timed until the program is idle
// again with its deferred work run on its own countdowns (the time it worked, not the
// countdowns): the first save and the median of all five; beside it, the posting alone of the
// same note under the next serial. Nothing of the window or the posting is measured when a save
// was refused.
ReturnSave saveFromWindow(shell::Parent& parent, ui::ScriptedService& service, vouchers::EntryForm& form,
                          const std::function<void()>& header)
{
    ReturnSave s;
    const vouchers::SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser,
                                          parent.CurrencySymbol};
    std::vector<double> windows;
    std::vector<double> postings;
    for (int run = 0; run < Saves; ++run) {
        header();
        const auto toldBefore = service.messages().size();
        if (!enterLines(form)) {
            s.refusal = QStringLiteral("the typed lines did not reach the grid");
            if (service.messages().size() != toldBefore)
                s.refusal += QStringLiteral(": ") + service.messages().back().text;
            return s;
        }
        // The user's pause before Ctrl+S: what the typing armed runs on its own.
        bench::untilSettled([] {}, windowWork(parent, form));
        const auto told = service.messages().size();
        // The posting alone, of the same note as another document: the serial after the
        // window's, which the window's next note then passes.
        vouchers::InvoiceEntry entry = form.gatherEntry();
        entry.docNo = QString::number(form.DocNo->text().trimmed().toLongLong() + 1);
        QElapsedTimer t;
        t.start();
        vouchers::postDocument(parent.KLVXconn, form.kind(),
                               vouchers::invoicePosting(form.kind(), session, entry, text::Clock::now()), 0,
                               vouchers::duplicateSerialText(form.kind()));
        postings.push_back(ms(t));
        const double took =
            bench::untilSettled([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); },
                                windowWork(parent, form))
                .busy;
        if (service.messages().size() != told) {
            s.refusal = service.messages().back().text;
            return s;
        }
        if (!form.Lines->data(form.Lines->index(0, vouchers::ItemCodeCol), Qt::EditRole).toString().isEmpty()) {
            s.refusal = QStringLiteral("Ctrl+S left the note's lines standing");
            return s;
        }
        windows.push_back(took);
    }
    s.first = windows.front();
    s.window = bench::median(windows);
    s.posting = bench::median(postings);
    return s;
}

} // namespace

ReturnTimes timesThroughReturnWindows(shell::Parent& parent, ui::ScriptedService& service, qint64 customer,
                                      qint64 vendor)
{
    ReturnTimes times;
    vouchers::registerReturnWindows(parent);
    parent.show();
    parent.AccTimer.settle();
    parent.InvTimer.settle();
    parent.menuClick(QStringLiteral("SalMod"), 60);
    QApplication::processEvents();
    auto* credit = qobject_cast<vouchers::SaleReturns*>(parent.windows().find(QString::fromLatin1(vouchers::SaleReturnWindow)));
    parent.menuClick(QStringLiteral("PurchMod"), 40);
    QApplication::processEvents();
    auto* debit =
        qobject_cast<vouchers::PurchaseReturns*>(parent.windows().find(QString::fromLatin1(vouchers::PurchaseReturnWindow)));
    if (!credit || !debit) {
        times.failure = QStringLiteral("The return windows did not open.");
        return times;
    }

    // The party's code typed key by key into an empty box, each key timed until the program is
    // idle again: the slowest key, median of five.
    const QString code = QString::number(customer);
    credit->activateWindow();
    QApplication::setActiveWindow(credit->window());
    std::vector<double> slowestKeys;
    for (int run = 0; run < Saves; ++run) {
        credit->PartyCodeTxt->setFocus();
        credit->PartyCodeTxt->clear();
        bench::runUntilIdle(windowWork(parent, *credit));
        double slowest = 0;
        for (const QChar c : code)
            slowest = std::max(slowest, bench::untilIdle([&] { QTest::keyClick(credit->PartyCodeTxt, c.toLatin1()); },
                                                         windowWork(parent, *credit)));
        slowestKeys.push_back(slowest);
    }
    times.partyKey = bench::median(slowestKeys);
    if (credit->PartyNameTxt->text().isEmpty())
        times.failure = QStringLiteral("The typed party code named no customer.");
    // What a key needs at least: the list's rows for the typed code and the account's balance.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const vouchers::LookupQuery q = vouchers::accountLookupQuery({credit->kind().partyMainType}, code);
        parent.KLVXconn.forEachRow(q.sql, q.params, [](const std::vector<QVariant>&) { return true; });
        vouchers::shownAccountBalance(parent.KLVXconn, code, parent.FYID);
        times.partyKeyPlain = std::min(times.partyKeyPlain, ms(t));
    }
    credit->PartyCodeTxt->clear();

    // The credit note names the customer's first carried invoice (No. 1).
    times.credit = saveFromWindow(parent, service, *credit, [&] {
        typeOver(credit->PartyCodeTxt, code);
        typeOver(credit->D1, QStringLiteral("1"));
        credit->Desc->setFocus();
    });
    times.debit = saveFromWindow(parent, service, *debit, [&] {
        typeOver(debit->PartyCodeTxt, QString::number(vendor));
        // A purchase number no bill of the year holds, with its vendor invoice number: the note
        // settles nothing, as a return against a bill of another book does.
        typeOver(debit->D2, QStringLiteral("990001"));
        typeOver(debit->D1, QStringLiteral("VI-990001"));
        debit->Desc->setFocus();
    });
    return times;
}
