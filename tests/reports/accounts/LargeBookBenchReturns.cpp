// The return windows on the large book: a 50-line credit note and debit note saved from their
// windows beside the posting of the same document, and the party's code typed into the credit
// note's party box key by key, beside the reads that key needs. What a window adds around a
// save, or does on a key, must not grow with the book.

#include "LargeBookBenchReturns.h"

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

namespace {

constexpr int Lines = 50;
constexpr int Saves = 5;

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The 50 lines of a note: one carton of an item each at 2.00, the busiest item (B0001, on
// every 40th stock line of the book) last, typed into its code cell so that the stock panel
// has shown it; the others written as the cell's Enter writes them.
void enterLines(vouchers::EntryForm& form)
{
    for (int i = 0; i < Lines; ++i) {
        const QString code = i == Lines - 1 ? QStringLiteral("B0001")
                                            : QStringLiteral("B%1").arg(i * 17 + 2, 4, 10, QLatin1Char('0'));
        if (i == Lines - 1) {
            form.Grid->setFocus();
            form.Grid->setCurrentIndex(form.Lines->index(i, vouchers::ItemCodeCol));
            QTest::keyClicks(form.Grid, code);
            QApplication::processEvents();
            form.StockBox->ReadTimer.fireNow();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            form.Lines->setData(form.Lines->index(i, vouchers::ItemCodeCol), code, Qt::EditRole);
        }
        form.Lines->setData(form.Lines->index(i, vouchers::CrtnCol), QStringLiteral("1"), Qt::EditRole);
        form.Lines->setData(form.Lines->index(i, vouchers::RateCol), QStringLiteral("2"), Qt::EditRole);
    }
    form.Desc->setFocus();
    QApplication::processEvents();
}

void typeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Best of five: a note entered (not timed), then Save clicked until the form stands empty
// again; beside it, the posting alone of the same note under the next serial. Nothing of
// the window or the posting is measured when a save was refused.
ReturnSave saveFromWindow(shell::Parent& parent, ui::ScriptedService& service, vouchers::EntryForm& form,
                          const std::function<void()>& header)
{
    ReturnSave s;
    const vouchers::SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser,
                                          parent.CurrencySymbol};
    for (int run = 0; run < Saves; ++run) {
        header();
        enterLines(form);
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
        s.posting = std::min(s.posting, ms(t));
        t.start();
        form.SaveBttn->click();
        QApplication::processEvents();
        const double took = ms(t);
        if (service.messages().size() != told) {
            s.refusal = service.messages().back().text;
            return s;
        }
        s.window = std::min(s.window, took);
    }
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

    // The party's code typed key by key into an empty box: the slowest key, best of three.
    const QString code = QString::number(customer);
    credit->activateWindow();
    for (int run = 0; run < 3; ++run) {
        credit->PartyCodeTxt->setFocus();
        credit->PartyCodeTxt->clear();
        QApplication::processEvents();
        double slowest = 0;
        for (const QChar c : code) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(credit->PartyCodeTxt, c.toLatin1());
            slowest = std::max(slowest, ms(t));
        }
        times.partyKey = std::min(times.partyKey, slowest);
    }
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
