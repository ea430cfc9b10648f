// The return windows on the large book: a 50-line credit note and debit note saved from their
// windows beside the posting of the same document, and the party's code typed into the credit
// note's party box key by key, beside the reads that key needs. What a window adds around a
// save, or does on a key, must not grow with the book.

#include "LargeBookBenchReturns.h"
#include "LargeBookBenchIdle.h"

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
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int Lines = 50;
constexpr int Saves = 5;

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The deferred work a note's window and the main window arm that a user then waits for (the
// stock panel's read, the shared lists reloaded, the costs brought up to date).
std::vector<ui::DeferredTimer*> windowWork(shell::Parent& parent, vouchers::EntryForm& form)
{
    return {&form.StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
}

// A cell of the lines grid typed as a user types it: the cell made current, the text typed
// into it key by key (the first key opens its editor, which takes the rest), Enter; then the program left to settle.
void typeCell(shell::Parent& parent, vouchers::EntryForm& form, int row, int column, const QString& text)
{
    form.Grid->setFocus();
    form.Grid->setCurrentIndex(form.Lines->index(row, column));
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    bench::runUntilIdle(windowWork(parent, form));
}

// The 50 lines of a note typed in: one carton of an item each at 2.00, the busiest item
// (B0001, on every 40th stock line of the book) last. Returns whether the grid holds them.
bool enterLines(shell::Parent& parent, vouchers::EntryForm& form)
{
    for (int i = 0; i < Lines; ++i) {
        const QString code = i == Lines - 1 ? QStringLiteral("B0001")
                                            : QStringLiteral("B%1").arg(i * 17 + 2, 4, 10, QLatin1Char('0'));
        typeCell(parent, form, i, vouchers::ItemCodeCol, code);
        typeCell(parent, form, i, vouchers::CrtnCol, QStringLiteral("1"));
        typeCell(parent, form, i, vouchers::RateCol, QStringLiteral("2"));
        if (form.Lines->data(form.Lines->index(i, vouchers::ItemCodeCol), Qt::EditRole).toString() != code)
            return false;
    }
    form.Desc->setFocus();
    bench::runUntilIdle(windowWork(parent, form));
    return true;
}

void typeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The median of five: a note typed in (not timed), then Ctrl+S pressed and the time taken until
// the program is idle again; beside it, the posting alone of the same note under the next
// serial. Nothing of the window or the posting is measured when a save was refused.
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
        if (!enterLines(parent, form)) {
            s.refusal = QStringLiteral("the typed lines did not reach the grid");
            if (service.messages().size() != toldBefore)
                s.refusal += QStringLiteral(": ") + service.messages().back().text;
            return s;
        }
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
        const double took = bench::untilIdle(
            [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); },
            windowWork(parent, form));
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
