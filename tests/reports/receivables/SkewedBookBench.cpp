// The windows a user waits on in a book shaped as a distributor's (tests/fixtures/SkewedBook:
// a million ledger lines, the walk-in customer holds nine in ten invoices and receipts, one item
// is on four in five stock lines), each timed through the real window from the key the user
// presses until the program is idle again, its deferred work left to its own countdowns (the
// time it worked, not the countdowns it waited), the median of five, beside plain SQL over the
// lines of what it shows. A first window or key after the program starts is timed in a fresh
// process of this bench for each run (BENCH_CHILD), on the book built before and closed by every
// program since, its pages dropped from the system's page cache first; the first F4 as a clerk
// presses it, soon after the party code, from the key until the list is shown. Run by
// scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "fixtures/FreshRuns.h"
#include "fixtures/SkewedBook.h"
#include "reports/accounts/LargeBookBenchIdle.h"

#include "db/ConversionLinks.h"
#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/receivables/AgingForm.h"
#include "reports/receivables/MoneyDocumentsForm.h"
#include "reports/receivables/PartyCriteriaPanel.h"
#include "reports/receivables/ReceivableRules.h"
#include "reports/receivables/ReceivableWindows.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using fixtures::ms;
using fixtures::plainSql;

constexpr int Runs = 5;
int failures = 0;

void row(const char* what, double program, double plain, double goal)
{
    const bool held = program <= goal;
    failures += held ? 0 : 1;
    std::printf("| %-78s | %9.2f | %9.2f | <= %4.0f | %s |\n", what, program, plain, goal, held ? "held" : "MISSED");
}

void failed(const QString& why)
{
    std::printf("%s\n", qPrintable(why));
    ++failures;
}

void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void typeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    typeKeys(text);
}

// The time the program works after `act` until it is idle, its countdowns waited out.
template <typename Act>
double settled(Act act, const std::vector<ui::DeferredTimer*>& work)
{
    return bench::untilSettled(act, work).busy;
}

// A customer receipt's window shown and active, the chart of accounts read: the program's
// deferred work it waits out.
std::vector<ui::DeferredTimer*> showReceipt(shell::Parent& parent, vouchers::CashBankForm& form)
{
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    form.show();
    QApplication::setActiveWindow(&form);
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    settled([] {}, work);
    return work;
}

// A receipt into the cash account from the walk-in customer, typed as a user types them, each
// box's work waited out.
void receiveFromWalkIn(vouchers::CashBankForm& form, const fixtures::SkewedBook& book,
                       const std::vector<ui::DeferredTimer*>& work)
{
    typeOver(form.BankCode, QStringLiteral("10001001"));
    settled([] {}, work);
    typeOver(form.PartyCode, QString::number(book.walkIn));
    settled([] {}, work);
}

// Plain SQL over the aging rows: the walk-in customer's invoices of the year with their sums over
// the rows of live documents, those still open, oldest first.
double plainPending(db::Connection& conn, const fixtures::SkewedBook& book)
{
    return plainSql(
        conn,
        QStringLiteral("SELECT a.DocNo, a.TranDate, SUM(a.TrAmount), SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), "
                       "SUM(a.AdvAdj), SUM(a.Discount), SUM(a.TotPayment), SUM(a.TrAmount) - SUM(a.TotPayment) AS Bal "
                       "FROM AgingDr a JOIN Transactions t ON t.TranNo = a.TranNo "
                       "WHERE a.PartyCode = ? AND a.FYID = ? AND t.Cancel = 0 GROUP BY a.DocNo, a.TranDate "
                       "HAVING COUNT(CASE WHEN a.TranType IN (11, 31, 32) THEN 1 END) > 0 AND Bal > 0 "
                       "ORDER BY a.TranDate, a.DocNo"),
        {book.walkIn, book.fyid});
}

// Every list window the program shows is painted and closed; a list of pending invoices leaves
// its row count in `listed`, and `shown` is called once it is painted.
void showsPendingList(ui::ScriptedService& service, int& listed, std::function<void()> shown = {})
{
    service.setModalHandler([&listed, shown = std::move(shown)](QDialog& dialog) {
        dialog.show();
        dialog.grab();
        if (auto* pick = qobject_cast<vouchers::PendingDocuments*>(&dialog)) {
            listed = pick->InvoicesGrid->model()->rowCount();
            if (shown)
                shown();
        }
        return int(QDialog::Rejected);
    });
}

// The receipt's cell cursor on the first row's Invoice No., the grid focused: where F4 lists the
// party's open invoices.
void toInvoiceNo(vouchers::CashBankForm& form)
{
    form.Grid->setFocus();
    form.Grid->setCurrentIndex(form.settlement()->index(0, vouchers::AgingDocNoCol));
}

// Customer Receipts, the walk-in customer received from, F4 in the Invoice No. cell: from the key
// until the pick-list of its open invoices is shown, painted.
void pendingList(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    vouchers::CashBankForm form(parent, vouchers::customerReceipts());
    const std::vector<ui::DeferredTimer*> work = showReceipt(parent, form);
    receiveFromWalkIn(form, book, work);
    std::vector<double> shown;
    int listed = -1;
    QElapsedTimer t;
    showsPendingList(service, listed, [&] { shown.push_back(ms(t)); });
    for (int run = 0; run < Runs; ++run) {
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        toInvoiceNo(form);
        settled([] {}, work);
        t.start();
        settled([&] { QTest::keyClick(form.Grid, Qt::Key_F4); }, work);
    }
    service.setModalHandler({});
    const double plain = plainPending(parent.KLVXconn, book);
    if (shown.size() != std::size_t(Runs) || listed != book.walkInOpen) {
        failed(QStringLiteral("F4 showed %1 lists of %2 invoices; the walk-in customer has %3 open")
                   .arg(shown.size())
                   .arg(listed)
                   .arg(book.walkInOpen));
        return;
    }
    std::printf("(the walk-in customer's open invoices: %d)\n", listed);
    row("skewed book: a party with 100,000 open invoices, F4 to the list shown", bench::median(shown), plain, 300);
}

// The sale invoice window, the one open or else opened from the Sales menu, made active; nullptr
// (said) when it did not open.
vouchers::SaleInvoicesSimple* activeSaleInvoice(shell::Parent& parent)
{
    const auto open = [&] {
        return qobject_cast<vouchers::SaleInvoicesSimple*>(
            parent.windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    };
    if (!open()) {
        parent.menuClick(QStringLiteral("SalMod"), 55);
        QApplication::processEvents();
    }
    auto* form = open();
    if (!form) {
        failed(QStringLiteral("The sale invoice window did not open."));
        return nullptr;
    }
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    return form;
}

// A sale invoice for the walk-in customer, an item it never bought typed into a line's code: from
// the code's last key until the stock panel beside the line has read the item and its history
// with the customer (none).
void itemPanel(shell::Parent& parent, const fixtures::SkewedBook& book)
{
    vouchers::registerSalesWindows(parent);
    parent.show();
    auto* form = activeSaleInvoice(parent);
    if (!form)
        return;
    const std::vector<ui::DeferredTimer*> work{&form->StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer,
                                               &parent.CostTimer};
    settled([] {}, work);
    typeOver(form->PartyCodeTxt, QString::number(book.walkIn));
    settled([] {}, work);
    const QString code = book.neverToWalkIn;
    std::vector<double> reads;
    for (int run = 0; run < Runs; ++run) {
        form->Grid->setFocus();
        form->Grid->setCurrentIndex(form->Lines->index(0, vouchers::ItemCodeCol));
        settled([] {}, work);
        typeKeys(code.chopped(1));
        settled([] {}, work);
        reads.push_back(settled([&] { typeKeys(code.right(1)); }, work));
        const bool read = form->ItemList->lookup().boundCode->text() == code && form->StockBox->isVisible()
            && form->StockBox->HisParty->text() == QStringLiteral("Walk-in Customer")
            && form->StockBox->DetailGrid->rowCount() == 0 && !form->StockBox->StockBalance->text().isEmpty();
        if (!read) {
            failed(QStringLiteral("The stock panel did not read %1 for the walk-in customer (list on \"%2\", "
                                  "history of \"%3\", %4 lines)")
                       .arg(code, form->ItemList->lookup().boundCode->text(), form->StockBox->HisParty->text())
                       .arg(form->StockBox->DetailGrid->rowCount()));
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settled([] {}, work);
    }
    const vouchers::LookupQuery q = vouchers::itemHistoryQuery(code, book.walkIn, book.fyid);
    const double plain = plainSql(parent.KLVXconn, q.sql, q.params);
    row("skewed book: item panel, the walk-in customer and an item it never bought", bench::median(reads), plain, 30);
}

// Recovery / Receipts Report of one ordinary customer, the whole year: from Display until idle.
void receiptsReport(shell::Parent& parent, const fixtures::SkewedBook& book)
{
    reports::registerReceivableWindows(parent);
    parent.menuClick(QStringLiteral("SalReports"), 40);
    QApplication::processEvents();
    auto* form = qobject_cast<reports::MoneyDocumentsForm*>(
        parent.windows().find(QString::fromLatin1(reports::ReceiptReportWindow)));
    if (!form) {
        failed(QStringLiteral("The receipts report did not open."));
        return;
    }
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    settled([] {}, work);
    form->Criteria->SelectionOpt[0]->setFocus();
    QTest::keyClick(form->Criteria->SelectionOpt[0], Qt::Key_Space);
    typeOver(form->Criteria->ACodeTxt, QString::number(book.customer));
    settled([] {}, work);
    // Enter on the focused Display button, as a user at the keyboard presses it.
    std::vector<double> displays;
    for (int run = 0; run < Runs; ++run) {
        form->ViewBttn->setFocus();
        displays.push_back(settled([&] { QTest::keyClick(form->ViewBttn, Qt::Key_Return); }, work));
    }
    reports::ActivityCriteria criteria;
    criteria.partyCode = book.customer;
    const reports::ReportQuery q = reports::moneyDocumentsQuery(reports::Side::Receivable, book.fyid, criteria);
    const double plain = plainSql(parent.KLVXconn, q.sql, q.params);
    const qint64 receipts =
        parent.KLVXconn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38 AND partycode = ? AND fyid = ?"),
                    {book.customer, book.fyid})
            .toLongLong();
    if (receipts == 0 || form->DetailGrid->model()->rowCount() != receipts) {
        failed(QStringLiteral("The receipts report showed %1 receipts of the customer's %2")
                   .arg(form->DetailGrid->model()->rowCount())
                   .arg(receipts));
        return;
    }
    row("skewed book: receipts report of one party, Display to idle", bench::median(displays), plain, 300);
    form->close();
}

// Plain SQL over the aging rows: every open invoice of the year, its sums over the rows of live
// documents, with its party's name and due date, oldest first.
double plainAging(db::Connection& conn, int fyid)
{
    return plainSql(
        conn,
        QStringLiteral("SELECT o.TranNo, o.DocNo, o.TranDate, o.PartyCode, p.AccName, t.DueDate, s.Tr, s.Paid, "
                       "s.Tr - s.Paid FROM (SELECT a.DocNo, a.TranDate, a.PartyCode, SUM(a.TrAmount) AS Tr, "
                       "SUM(a.TotPayment) AS Paid FROM AgingDr a JOIN Transactions c ON c.TranNo = a.TranNo "
                       "WHERE a.FYID = ?1 AND c.Cancel = 0 GROUP BY a.DocNo, a.TranDate, a.PartyCode) s "
                       "JOIN AgingDr o ON o.PartyCode = s.PartyCode AND o.DocNo = s.DocNo AND o.TranDate = s.TranDate "
                       "JOIN Transactions t ON t.TranNo = o.TranNo JOIN AccLevel3 p ON p.AccCode = o.PartyCode "
                       "WHERE o.FYID = ?1 AND o.TranType IN (11, 31, 32) AND t.Cancel = 0 AND s.Tr - s.Paid > 0 "
                       "ORDER BY o.TranDate, o.DocNo"),
        {fyid});
}

// The open invoices of the year, counted over the aging rows.
qint64 openInvoices(db::Connection& conn, int fyid)
{
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM AgingDr a JOIN Transactions c ON c.TranNo = a.TranNo "
                               "WHERE a.FYID = ? AND c.Cancel = 0 GROUP BY a.DocNo, a.TranDate, a.PartyCode "
                               "HAVING COUNT(CASE WHEN a.TranType IN (11, 31, 32) THEN 1 END) > 0 "
                               "AND SUM(a.TrAmount) - SUM(a.TotPayment) > 0)"),
                {fyid})
        .toLongLong();
}

// Accounts Receivable Aging opened from the menu by its key (the Sale Report menu open, as Alt+R
// and O leave it; V chooses the window): from the key until the window is idle, showing every
// open invoice of the year and the totals of their buckets; each run a fresh window.
void agingWindow(shell::Parent& parent, const fixtures::SkewedBook& book)
{
    auto* menu = parent.findChild<QMenu*>(QStringLiteral("SalReports"));
    if (!menu) {
        failed(QStringLiteral("The Sale Report menu is missing."));
        return;
    }
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    std::vector<double> opens;
    int rows = -1;
    for (int run = 0; run < Runs; ++run) {
        if (QWidget* open = parent.windows().find(QString::fromLatin1(reports::AgingDebtorsWindow)))
            open->close();
        settled([] {}, work);
        menu->popup(parent.mapToGlobal(QPoint(40, 40)));
        settled([] {}, work);
        opens.push_back(settled([&] { QTest::keyClick(menu, Qt::Key_V); }, work));
        auto* form = qobject_cast<reports::AgingForm*>(parent.windows().find(QString::fromLatin1(reports::AgingDebtorsWindow)));
        if (!form) {
            failed(QStringLiteral("The V key of the Sale Report menu did not open Accounts Receivable Aging."));
            return;
        }
        form->grab();
        rows = form->Grid->model()->rowCount();
    }
    const double plain = plainAging(parent.KLVXconn, book.fyid);
    const qint64 open = openInvoices(parent.KLVXconn, book.fyid);
    if (rows != open) {
        failed(QStringLiteral("The aging window showed %1 invoices of the %2 open").arg(rows).arg(open));
        return;
    }
    std::printf("(open invoices of the year: %lld)\n", open);
    row("skewed book: Accounts Receivable Aging, menu key to the window idle", bench::median(opens), plain, 300);
    if (QWidget* w = parent.windows().find(QString::fromLatin1(reports::AgingDebtorsWindow)))
        w->close();
}

// Plain SQL of a conversion: what names a challan of the walk-in customer, the invoices whose
// D.C. No. names its serial, by the index on the serial named.
double plainConversion(db::Connection& conn, const fixtures::SkewedBook& book)
{
    return plainSql(conn,
                    QStringLiteral("SELECT t.TranNo, t.TranType, t.DocNo, t.fyid, t.Cancel, t.partycode2 FROM Transactions t "
                                   "WHERE ") + appdb::namesSerialSql(QStringLiteral("t.D2")) +
                        QStringLiteral(" AND t.TranType = 32 AND t.fyid = ? AND t.partycode2 = ? ORDER BY t.TranNo"),
                    {1, book.fyid, book.walkIn});
}

// The sale invoice window made ready for a first press of Convert Invoice: one left with
// entries by an earlier row is closed, its entries discarded, so that the press opens the window
// the invoice is shown in, as after a start.
void readyForConversion(shell::Parent& parent, ui::ScriptedService& service, const std::vector<ui::DeferredTimer*>& work)
{
    if (!parent.windows().isRegistered(QString::fromLatin1(vouchers::SaleInvoiceWindow)))
        vouchers::registerSalesWindows(parent);
    parent.show();
    if (auto* open = qobject_cast<vouchers::EntryForm*>(
            parent.windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)))) {
        if (open->entriesChanged())
            service.queueAnswer(ui::Button::Yes);
        open->close();
        settled([] {}, work);
    }
}

// What a conversion of a challan is checked against, read before its press: the walk-in
// customer's invoices of the year, and whether the challan was converted before (by an earlier
// run, or one on a book kept by BENCH_REUSE), when Convert Again asks.
struct BeforeConversion {
    qint64 challan = 0;
    qint64 invoices = 0;
    bool asks = false;
};

qint64 walkInInvoices(db::Connection& conn, const fixtures::SkewedBook& book)
{
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 32 AND partycode2 = ? AND fyid = ?"),
                {book.walkIn, book.fyid})
        .toLongLong();
}

BeforeConversion beforeConversion(db::Connection& conn, const fixtures::SkewedBook& book, qint64 challan)
{
    return {challan, walkInInvoices(conn, book),
            conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ConversionLinks WHERE SourceTranNo = ?)"), {challan})
                    .toInt()
                != 0};
}

// Delivery Challans showing the walk-in customer's challan `before.challan`, Enter on its focused
// Convert Invoice: the time the program works from the key until the sale invoice made from it
// is shown in its window and the program is idle, the conversion's countdown aside; negative
// (said) when no invoice was made and shown. Converted before, Convert Again asks, and is
// answered Yes.
double convertPress(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book,
                    const BeforeConversion& before, const std::vector<ui::DeferredTimer*>& work)
{
    auto* form = qobject_cast<vouchers::DeliveryChallans*>(
        vouchers::handOverDocument(parent, QString::fromLatin1(vouchers::DeliveryChallanWindow), before.challan));
    if (!form) {
        failed(QStringLiteral("The delivery challan window did not show the walk-in customer's challan."));
        return -1;
    }
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    settled([] {}, work);
    if (before.asks)
        service.queueAnswer(ui::Button::Yes);
    service.clearRecords();
    // The conversion's own countdown is a member of the form, not one of its children.
    std::vector<ui::DeferredTimer*> converting = work;
    converting.push_back(&form->ConvertTimerInvoice2);
    const double busy = settled([&] { bench::pressButton(form->ConvertBttn4); }, converting);
    auto* shown = qobject_cast<vouchers::EntryForm*>(parent.windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    const qint64 made =
        parent.KLVXconn.scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 32")).toLongLong();
    const qint64 invoices = walkInInvoices(parent.KLVXconn, book);
    if (invoices != before.invoices + 1 || !shown || !shown->shownDocument() || shown->shownDocument()->tranNo != made
        || service.pendingAnswers() != 0 || service.messages().size() != (before.asks ? 1 : 0)) {
        failed(QStringLiteral("Convert Invoice of the walk-in challan made %1 invoices and showed %2 (said \"%3\")")
                   .arg(invoices - before.invoices)
                   .arg(shown && shown->shownDocument() ? shown->shownDocument()->tranNo : 0)
                   .arg(service.lastMessage().text));
        return -1;
    }
    return busy;
}

// Delivery Challans, the walk-in customer's challan shown, Enter on its focused Convert Invoice,
// timed by convertPress. The first press of the run timed on its own (on a new book the challan
// is not converted yet); the later ones convert the other challan, then it again (Convert Again
// answered Yes), each asking the related documents before the question and inside the save.
void convertWalkInChallan(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    readyForConversion(parent, service, work);
    double first = 0;
    std::vector<double> later;
    for (int run = 0; run <= Runs; ++run) {
        const qint64 challan = book.walkInChallan + (run == 0 ? 0 : 1);
        const double busy = convertPress(parent, service, book, beforeConversion(parent.KLVXconn, book, challan), work);
        if (busy < 0)
            return;
        if (run == 0)
            first = busy;
        else
            later.push_back(busy);
    }
    const double plain = plainConversion(parent.KLVXconn, book);
    const double byParty = plainSql(parent.KLVXconn,
                                    QStringLiteral("SELECT t.TranNo, t.TranType, t.DocNo, t.fyid, t.Cancel, t.partycode2 "
                                                   "FROM Transactions t INDEXED BY Transactions_Party2 WHERE t.partycode2 = ? AND "
                                                   "t.TranType = 32 AND t.fyid = ? AND trim(t.D2) = '1' ORDER BY t.TranNo"),
                                    {book.walkIn, book.fyid});
    std::printf("(Convert Invoice: the first press %.2f ms, later presses %.2f ms; the statement by the party alone "
                "%.2f ms)\n",
                first, bench::median(later), byParty);
    row("skewed book: Convert Invoice of a walk-in delivery challan, key to the invoice shown, the countdown aside",
        std::max(first, bench::median(later)), plain, 300);
}

// A customer receipt's Received From, the walk-in customer's code typed: from its last key until
// idle, the name and balance shown.
void partyKey(shell::Parent& parent, const fixtures::SkewedBook& book)
{
    vouchers::CashBankForm form(parent, vouchers::customerReceipts());
    const std::vector<ui::DeferredTimer*> work = showReceipt(parent, form);
    const QString code = QString::number(book.walkIn);
    std::vector<double> keys;
    for (int run = 0; run < Runs; ++run) {
        typeOver(form.PartyCode, code.chopped(1));
        settled([] {}, work);
        keys.push_back(settled([&] { typeKeys(code.right(1)); }, work));
        if (form.PartyAcc->text() != QStringLiteral("Walk-in Customer") || form.PartyBal->text().isEmpty()
            || form.PartyBal->text() == QStringLiteral("0.00")) {
            failed(QStringLiteral("The receipt's party box showed \"%1\", balance \"%2\"")
                       .arg(form.PartyAcc->text(), form.PartyBal->text()));
            return;
        }
    }
    // Plain SQL: the party's balance of the year over its ledger lines.
    const double plain = plainSql(parent.KLVXconn,
                                  QStringLiteral("SELECT SUM(s.Debit), SUM(s.Credit) FROM SubTransactions s JOIN "
                                                 "Transactions t ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND "
                                                 "t.fyid = ? AND t.Cancel = 0"),
                                  {book.walkIn, book.fyid});
    row("skewed book: a key in the receipt's party box, the walk-in customer", bench::median(keys), plain, 30);
}

// Customer Receipts, the walk-in customer received from, F4 in the Invoice No. cell of a window
// that has not listed them yet: from the key until idle, the list shown, painted and closed;
// each run a fresh window.
void firstPendingList(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    std::vector<double> firsts, walls;
    int listed = -1;
    showsPendingList(service, listed);
    for (int run = 0; run < Runs; ++run) {
        vouchers::CashBankForm form(parent, vouchers::customerReceipts());
        form.show();
        QApplication::setActiveWindow(&form);
        settled([] {}, work);
        receiveFromWalkIn(form, book, work);
        toInvoiceNo(form);
        settled([] {}, work);
        listed = -1;
        const bench::Settled f4 = bench::untilSettled([&] { QTest::keyClick(form.Grid, Qt::Key_F4); }, work);
        firsts.push_back(f4.busy);
        walls.push_back(f4.wall);
        if (listed != book.walkInOpen) {
            service.setModalHandler({});
            failed(QStringLiteral("The first F4 listed %1 invoices; the walk-in customer has %2 open")
                       .arg(listed)
                       .arg(book.walkInOpen));
            return;
        }
    }
    service.setModalHandler({});
    std::printf("(first F4 of a window, ms worked / to idle:");
    for (std::size_t i = 0; i < firsts.size(); ++i)
        std::printf(" %.1f/%.1f", firsts[i], walls[i]);
    std::printf(")\n");
    const double plain = plainPending(parent.KLVXconn, book);
    row("skewed book: a party with 100,000 open invoices, first F4 of the window", bench::median(firsts), plain, 300);
}

// The saves of the walk-in customer's documents below: five documents typed in (not timed), each
// saved by Ctrl+S and timed from the key until the program is idle again, its deferred work left
// to its own countdowns; the first save counts as any other (the row holds the slower of it and
// the median). Beside it the posting alone of the same document under the next serial, after
// the window's save (so that the window's first save is the program's first).
struct SaveTimes {
    std::vector<double> windows;
    std::vector<double> postings;
};

void saveRow(const char* what, const SaveTimes& s)
{
    std::printf("(%s, the five saves, ms:", what);
    for (double w : s.windows)
        std::printf(" %.1f", w);
    std::printf("; the postings alone:");
    for (double p : s.postings)
        std::printf(" %.1f", p);
    std::printf(")\n");
    row(what, std::max(s.windows.front(), bench::median(s.windows)), bench::median(s.postings), 50);
}

// A cell of a grid typed as a user types it: reached by Enter from the cell before, the text
// typed key by key (the first key opens the cell's editor, which takes the rest; `over` first
// opens it by F2 and selects what it holds), then Enter.
bool typeCell(QTableView* grid, int row, int column, const QString& text, bool over = false)
{
    if (!bench::enterTo(grid, row, column))
        return false;
    if (over) {
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    }
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// A 50-line sale invoice of the walk-in customer typed into its window: on each line the item's
// code, Enter on to Qty (Crtns) for one carton and on to Rate for 12.00; the best-selling item
// (on four in five stock lines of the book) first, then 49 others the customer buys. Then the
// user's pause before Ctrl+S, in which what the typing armed runs on its own. False (said) when
// a line did not reach the grid.
bool typeWalkInInvoice(vouchers::SaleInvoicesSimple* form, ui::ScriptedService& service, const fixtures::SkewedBook& book,
                       const std::vector<ui::DeferredTimer*>& work)
{
    constexpr int Lines = 50;
    settled([] {}, work);
    typeOver(form->PartyCodeTxt, QString::number(book.walkIn));
    settled([] {}, work);
    form->Grid->setFocus();
    const QModelIndex first = form->Lines->index(0, vouchers::ItemCodeCol);
    QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, {}, form->Grid->visualRect(first).center());
    for (int i = 0; i < Lines; ++i) {
        const QString code = i == 0 ? book.bestSeller : QStringLiteral("S%1").arg(i * 19 + 2, 4, 10, QLatin1Char('0'));
        if (!typeCell(form->Grid, i, vouchers::ItemCodeCol, code) || !typeCell(form->Grid, i, vouchers::CrtnCol, QStringLiteral("1"))
            || !typeCell(form->Grid, i, vouchers::RateCol, QStringLiteral("12"))
            || form->Lines->data(form->Lines->index(i, vouchers::ItemCodeCol), Qt::EditRole).toString() != code) {
            failed(QStringLiteral("The invoice's line %1 (%2) did not reach the grid%3")
                       .arg(i + 1)
                       .arg(code, service.messages().empty() ? QString() : QStringLiteral(": ") + service.messages().back().text));
            return false;
        }
    }
    form->Desc->setFocus();
    settled([] {}, work);
    return true;
}

// The sale invoices in the book.
qint64 saleInvoices(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 32")).toLongLong();
}

// Ctrl+S on the invoice typed, the book holding `before` sale invoices: the time the program
// works from the key until it is idle again; negative (said) when the invoice was not saved.
double saveWalkInInvoice(shell::Parent& parent, ui::ScriptedService& service, vouchers::SaleInvoicesSimple* form,
                         const std::vector<ui::DeferredTimer*>& work, qint64 before)
{
    const auto told = service.messages().size();
    const double busy = settled([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work);
    if (service.messages().size() != told || saleInvoices(parent.KLVXconn) != before + 1
        || !form->Lines->data(form->Lines->index(0, vouchers::ItemCodeCol), Qt::EditRole).toString().isEmpty()) {
        failed(QStringLiteral("The walk-in customer's invoice was not saved%1")
                   .arg(service.messages().size() != told ? QStringLiteral(": ") + service.messages().back().text : QString()));
        return -1;
    }
    return busy;
}

// The sale invoice window ready for the walk-in customer's invoices, with the deferred work
// its saves wait out; nullptr (said) when it did not open.
vouchers::SaleInvoicesSimple* walkInInvoiceWindow(shell::Parent& parent, std::vector<ui::DeferredTimer*>& work)
{
    // The code boxes find their accounts in the shared list, read now as the main window reads it.
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    auto* form = activeSaleInvoice(parent);
    if (form)
        work = {&form->StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    return form;
}

// A 50-line sale invoice of the walk-in customer saved from its window, five times.
void walkInInvoiceSaves(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    std::vector<ui::DeferredTimer*> work;
    auto* form = walkInInvoiceWindow(parent, work);
    if (!form)
        return;
    const vouchers::SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser,
                                          parent.CurrencySymbol};
    SaveTimes s;
    std::vector<vouchers::InvoiceEntry> entries;
    for (int run = 0; run < Runs; ++run) {
        if (!typeWalkInInvoice(form, service, book, work))
            return;
        entries.push_back(form->gatherEntry());
        const double busy = saveWalkInInvoice(parent, service, form, work, saleInvoices(parent.KLVXconn));
        if (busy < 0)
            return;
        s.windows.push_back(busy);
    }
    // The same invoices posted alone, after the window's saves (so that the window's first save
    // is the program's first), each under the year's next serial.
    for (vouchers::InvoiceEntry& entry : entries) {
        parent.KLVXconn.waitForWalCopy();
        entry.docNo = QString::number(vouchers::nextDocNo(parent.KLVXconn, form->kind(), parent.FYID));
        QElapsedTimer t;
        t.start();
        vouchers::postDocument(parent.KLVXconn, form->kind(),
                               vouchers::invoicePosting(form->kind(), session, entry, text::Clock::now()), 0,
                               vouchers::duplicateSerialText(form->kind()));
        s.postings.push_back(ms(t));
    }
    saveRow("skewed book: saving a 50-line invoice of the walk-in customer from its window", s);
}

// A 50-row customer receipt of the walk-in customer saved from its window: the bank and the
// customer typed, then on each row an open invoice's number and, Enter on to the total, 10.00;
// each receipt settles the next 50 of its oldest open invoices.
void walkInReceiptSaves(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    constexpr int Rows = 50;
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    vouchers::CashBankForm form(parent, vouchers::customerReceipts());
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    const vouchers::SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser,
                                          parent.CurrencySymbol};
    std::vector<std::pair<qint64, QDate>> open;
    for (const vouchers::AgingBalance& invoice :
         vouchers::openDocuments(parent.KLVXconn, vouchers::AgingLedger::Receivables, book.fyid, book.walkIn))
        if (open.size() < std::size_t(2 * Runs * Rows))
            open.emplace_back(invoice.docNo, invoice.tranDate);
    SaveTimes s;
    std::vector<vouchers::RecPayEntry> entries;
    for (int run = 0; run < Runs; ++run) {
        settled([] {}, work);
        receiveFromWalkIn(form, book, work);
        form.Grid->setFocus();
        QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {},
                          form.Grid->visualRect(form.settlement()->index(0, vouchers::AgingDocNoCol)).center());
        for (int i = 0; i < Rows; ++i) {
            const QString docNo = QString::number(open.at(std::size_t(2 * run * Rows + i)).first);
            if (!typeCell(form.Grid, i, vouchers::AgingDocNoCol, docNo, true)
                || !typeCell(form.Grid, i, vouchers::AgingTotalCol, QStringLiteral("10"), true)
                || form.settlement()->row(i).payment != text::Money::units(10)) {
                failed(QStringLiteral("The receipt's row %1 (invoice %2) was not typed%3")
                           .arg(i + 1)
                           .arg(docNo, service.messages().empty() ? QString() : QStringLiteral(": ") + service.messages().back().text));
                return;
            }
        }
        form.Desc->setFocus();
        settled([] {}, work);
        // The same receipt naming the next 50 invoices, posted alone below.
        vouchers::RecPayEntry entry = form.gatherEntry();
        for (int i = 0; i < Rows; ++i) {
            const auto& [docNo, date] = open.at(std::size_t((2 * run + 1) * Rows + i));
            entry.rows[std::size_t(i)].docNo = QString::number(docNo);
            entry.rows[std::size_t(i)].tranDate = date;
        }
        entries.push_back(entry);
        const qint64 before =
            parent.KLVXconn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")).toLongLong();
        const auto told = service.messages().size();
        s.windows.push_back(settled([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work));
        if (service.messages().size() != told
            || parent.KLVXconn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")).toLongLong()
                != before + 1) {
            failed(QStringLiteral("The walk-in customer's receipt was not saved%1")
                       .arg(service.messages().size() != told ? QStringLiteral(": ") + service.messages().back().text : QString()));
            return;
        }
    }
    for (vouchers::RecPayEntry& entry : entries) {
        parent.KLVXconn.waitForWalCopy();
        entry.docNo = QString::number(vouchers::nextDocNo(parent.KLVXconn, *form.kind().kind, parent.FYID));
        QElapsedTimer t;
        t.start();
        vouchers::postDocument(parent.KLVXconn, *form.kind().kind,
                               vouchers::recPayPosting(form.kind(), session, entry, text::Clock::now()), 0,
                               vouchers::duplicateSerialText(*form.kind().kind));
        s.postings.push_back(ms(t));
    }
    saveRow("skewed book: saving a 50-row receipt of the walk-in customer from its window", s);
}

// A field of /proc/self/status in kB (VmRSS, VmHWM); -1 where it is not known.
qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process's peak memory from now on, measured against its memory now: the peak is set back
// to it (clear_refs, the process's own) where the system allows, else the peak so far stands.
struct PeakMemory {
    qint64 before = statusKb("VmRSS");
    bool reset = [] {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }();
    qint64 peakBefore = statusKb("VmHWM");
    // The megabytes the peak rose above the memory before.
    double grownMb() const
    {
        const qint64 peak = statusKb("VmHWM");
        if (peak < 0 || before < 0)
            return -1;
        return double(reset ? peak - before : std::max<qint64>(0, peak - peakBefore)) / 1024.0;
    }
};

// A fresh program (run in a child process of this bench, BENCH_CHILD naming what it times, on
// the book built before): logged in, its main window loaded and shown, idle.
std::unique_ptr<shell::Parent> freshProgram(const QString& path, const fixtures::SkewedBook& book)
{
    auto parent = std::make_unique<shell::Parent>(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(*parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent->MDIForm_Load();
    parent->show();
    settled([] {}, {&parent->AccTimer, &parent->InvTimer, &parent->CostTimer});
    return parent;
}

// Accounts Receivable Aging as a fresh program's first window, by the Sale Report menu's key,
// from the key until idle. Prints "first-aging <ms> <rows shown>".
int firstAgingChild(const QString& path, const fixtures::SkewedBook& book)
{
    const std::unique_ptr<shell::Parent> parent = freshProgram(path, book);
    reports::registerReceivableWindows(*parent);
    const std::vector<ui::DeferredTimer*> work{&parent->AccTimer, &parent->InvTimer, &parent->CostTimer};
    auto* menu = parent->findChild<QMenu*>(QStringLiteral("SalReports"));
    if (!menu)
        return 1;
    menu->popup(parent->mapToGlobal(QPoint(40, 40)));
    settled([] {}, work);
    const double open = settled([&] { QTest::keyClick(menu, Qt::Key_V); }, work);
    auto* form = qobject_cast<reports::AgingForm*>(parent->windows().find(QString::fromLatin1(reports::AgingDebtorsWindow)));
    if (!form)
        return 1;
    form->grab();
    std::printf("first-aging %.3f %d\n", open, form->Grid->model()->rowCount());
    return 0;
}

// A fresh program's first F4 as a clerk presses it: Customer Receipts, Receipt Account
// 10001001, the walk-in customer's code typed key by key into Received From, then `pauseMs` of
// the event loop running as it runs while the clerk pauses, the program's own work going on
// (none: at once, only the events the keys left pending handled, as the loop handles them before
// it takes the next key), the cell cursor put on the Invoice No. cell and F4: from the key until
// the list is shown and painted, whatever the read aside still had to do included. Prints
// "first-f4 <ms from F4 to the list shown> <rows listed> <MB the peak memory rose from F4 on>
// <ms from the party code's last key to F4> <reads aside running at F4>".
int firstPendingListChild(const QString& path, ui::ScriptedService& service, const fixtures::SkewedBook& book,
                          int pauseMs)
{
    const std::unique_ptr<shell::Parent> parent = freshProgram(path, book);
    vouchers::CashBankForm form(*parent, vouchers::customerReceipts());
    const std::vector<ui::DeferredTimer*> work = showReceipt(*parent, form);
    typeOver(form.BankCode, QStringLiteral("10001001"));
    settled([] {}, work);
    int listed = -1;
    double shown = -1;
    QElapsedTimer fromF4;
    showsPendingList(service, listed, [&] { shown = ms(fromF4); });
    typeOver(form.PartyCode, QString::number(book.walkIn));
    QElapsedTimer fromParty;
    fromParty.start();
    if (pauseMs > 0) {
        QEventLoop pause;
        QTimer::singleShot(pauseMs, Qt::PreciseTimer, &pause, &QEventLoop::quit);
        pause.exec();
    }
    toInvoiceNo(form);
    QCoreApplication::processEvents();
    const int reading = db::ReadAsideRun::running();
    const PeakMemory memory;
    const double pressedAfter = ms(fromParty);
    fromF4.start();
    QTest::keyClick(form.Grid, Qt::Key_F4);
    settled([] {}, work);
    std::printf("first-f4 %.3f %d %.1f %.3f %d\n", shown, listed, memory.grownMb(), pressedAfter, reading);
    return 0;
}

// A fresh program's first 50-line invoice of the walk-in customer, typed into the sale invoice
// window and saved by Ctrl+S, the book holding `before` sale invoices: from the key until idle;
// beside it the posting alone of the same invoice under the next serial, after. Prints
// "first-save <ms> <ms of the posting alone>".
int firstSaveChild(const QString& path, ui::ScriptedService& service, const fixtures::SkewedBook& book, qint64 before)
{
    const std::unique_ptr<shell::Parent> parent = freshProgram(path, book);
    vouchers::registerSalesWindows(*parent);
    std::vector<ui::DeferredTimer*> work;
    auto* form = walkInInvoiceWindow(*parent, work);
    if (!form || !typeWalkInInvoice(form, service, book, work))
        return 1;
    vouchers::InvoiceEntry entry = form->gatherEntry();
    const double busy = saveWalkInInvoice(*parent, service, form, work, before);
    if (busy < 0)
        return 1;
    const vouchers::SessionValues session{parent->FYID, parent->FYStart, parent->FYEnd, parent->KLVXUser,
                                          parent->CurrencySymbol};
    parent->KLVXconn.waitForWalCopy();
    entry.docNo = QString::number(vouchers::nextDocNo(parent->KLVXconn, form->kind(), parent->FYID));
    QElapsedTimer t;
    t.start();
    vouchers::postDocument(parent->KLVXconn, form->kind(),
                           vouchers::invoicePosting(form->kind(), session, entry, text::Clock::now()), 0,
                           vouchers::duplicateSerialText(form->kind()));
    std::printf("first-save %.3f %.3f\n", busy, ms(t));
    return 0;
}

// A fresh program's first Convert Invoice of the walk-in customer's challan, given with what
// the press is checked against, timed by convertPress. Prints "first-convert <ms>".
int firstConvertChild(const QString& path, ui::ScriptedService& service, const fixtures::SkewedBook& book,
                      const BeforeConversion& before)
{
    const std::unique_ptr<shell::Parent> parent = freshProgram(path, book);
    const std::vector<ui::DeferredTimer*> work{&parent->AccTimer, &parent->InvTimer, &parent->CostTimer};
    readyForConversion(*parent, service, work);
    const double busy = convertPress(*parent, service, book, before, work);
    if (busy < 0)
        return 1;
    std::printf("first-convert %.3f\n", busy);
    return 0;
}

// Each of the runs of `child` (a BENCH_CHILD above) in a fresh process of this bench on the book
// at `path` (fixtures::freshRuns).
std::vector<std::vector<double>> freshRuns(const char* child, const QString& path,
                                           const std::function<QStringList()>& given = {})
{
    return fixtures::freshRuns(child, path, Runs, failed, given);
}

// The median of figure `at` of each run.
double medianOf(const std::vector<std::vector<double>>& runs, std::size_t at)
{
    std::vector<double> v;
    for (const std::vector<double>& r : runs)
        v.push_back(r.at(at));
    return bench::median(v);
}

void printRuns(const QString& what, const std::vector<std::vector<double>>& runs)
{
    std::printf("(%s:", qPrintable(what));
    for (const std::vector<double>& r : runs) {
        std::printf(" ");
        for (std::size_t i = 0; i < r.size(); ++i)
            std::printf("%s%.1f", i ? "/" : "", r[i]);
    }
    std::printf(")\n");
}

// Accounts Receivable Aging, the first window of a fresh program: each run a child process.
void firstAging(const fixtures::SkewedBook& book, const QString& path)
{
    const std::vector<std::vector<double>> runs = freshRuns("first-aging", path);
    if (runs.empty())
        return;
    db::Connection conn(path);
    const qint64 open = openInvoices(conn, book.fyid);
    for (const std::vector<double>& r : runs)
        if (r.size() < 2 || qint64(r[1]) != open) {
            failed(QStringLiteral("A fresh program's Accounts Receivable Aging showed %1 invoices of the %2 open")
                       .arg(r.size() < 2 ? -1 : qint64(r[1]))
                       .arg(open));
            return;
        }
    printRuns(QStringLiteral("first openings, ms / rows"), runs);
    row("skewed book: Accounts Receivable Aging, first opening after the program starts", medianOf(runs, 0),
        plainAging(conn, book.fyid), 300);
}

// The first F4 of a fresh program pressed `pauseMs` after the party code (firstPendingListChild),
// each run a child process, with the peak memory it took.
void firstPendingListAfterStart(const char* what, int pauseMs, const fixtures::SkewedBook& book, const QString& path)
{
    const std::vector<std::vector<double>> runs =
        freshRuns("first-f4", path, [pauseMs] { return QStringList{QString::number(pauseMs)}; });
    if (runs.empty())
        return;
    for (const std::vector<double>& r : runs)
        if (r.size() < 5 || r[0] < 0 || qint64(r[1]) != book.walkInOpen) {
            failed(QStringLiteral("A fresh program's first F4, %1 ms after the party code, listed %2 invoices; the "
                                  "walk-in customer has %3 open")
                       .arg(pauseMs)
                       .arg(r.size() < 5 ? -1 : qint64(r[1]))
                       .arg(book.walkInOpen));
            return;
        }
    printRuns(QStringLiteral("first F4 after the start, pressed %1 ms after the party code: ms from F4 to the list "
                             "shown / rows / MB the peak memory rose from F4 on / ms from the party code's last key "
                             "to F4 / reads aside running at F4")
                  .arg(pauseMs),
              runs);
    db::Connection conn(path);
    row(what, medianOf(runs, 0), plainPending(conn, book), 300);
    std::printf("(the first F4's peak memory: +%.1f MB, the median of the runs)\n", medianOf(runs, 2));
}

// The first 50-line walk-in invoice saved by a fresh program (firstSaveChild), each run a child
// given the count of the book's sale invoices before it.
void firstSaveAfterStart(const QString& path)
{
    const std::vector<std::vector<double>> runs = freshRuns("first-save", path, [&path] {
        db::Connection conn(path);
        return QStringList{QString::number(saleInvoices(conn))};
    });
    if (runs.empty())
        return;
    printRuns(QStringLiteral("first saves after the start, ms / the posting alone"), runs);
    row("skewed book: saving a 50-line invoice of the walk-in customer, first save after the program starts",
        medianOf(runs, 0), medianOf(runs, 1), 50);
}

// The first Convert Invoice of a fresh program (firstConvertChild), each run a child given the
// walk-in customer's challan and what its press is checked against.
void firstConversionAfterStart(const fixtures::SkewedBook& book, const QString& path)
{
    const std::vector<std::vector<double>> runs = freshRuns("first-convert", path, [&] {
        db::Connection conn(path);
        const BeforeConversion before = beforeConversion(conn, book, book.walkInChallan);
        return QStringList{QString::number(before.challan), QString::number(before.invoices),
                           QString::number(int(before.asks))};
    });
    if (runs.empty())
        return;
    printRuns(QStringLiteral("first Convert Invoice after the start, ms"), runs);
    db::Connection conn(path);
    row("skewed book: Convert Invoice of a walk-in delivery challan, first press after the program starts, the countdown aside",
        medianOf(runs, 0), plainConversion(conn, book), 300);
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    ui::ScriptedService& service = program.service();
    const QDate today(2027, 3, 17);
    text::Clock::setFixed(QDateTime(today, QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("skewed.db"));
    // A child this bench started for a fresh program's first window or key, on the book built
    // before and closed since, with the arguments after the book's path that freshRuns gave it.
    const QByteArray child = qgetenv("BENCH_CHILD");
    const QStringList given = QCoreApplication::arguments().mid(2);
    if (!child.isEmpty() && !fixtures::freshChildStart(path))
        return 1;
    if (child == "first-aging")
        return firstAgingChild(path, fixtures::SkewedBook());
    if (child == "first-f4")
        return firstPendingListChild(path, service, fixtures::SkewedBook(), given.value(0).toInt());
    if (child == "first-save")
        return firstSaveChild(path, service, fixtures::SkewedBook(), given.value(0).toLongLong());
    if (child == "first-convert")
        return firstConvertChild(path, service, fixtures::SkewedBook(),
                                 {given.value(0).toLongLong(), given.value(1).toLongLong(), given.value(2) == QLatin1String("1")});
    // BENCH_REUSE=1 with a path keeps a book built by an earlier run.
    const bool reuse = argc > 1 && qgetenv("BENCH_REUSE") == "1" && QFile::exists(path);
    if (!reuse)
        QFile::remove(path);
    QElapsedTimer built;
    built.start();
    fixtures::SkewedBook book;
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        if (reuse) {
            book.walkInChallan =
                conn.scalar(QStringLiteral("SELECT MIN(TranNo) FROM Transactions WHERE TranType = 94 AND partycode2 = ?"),
                            {book.walkIn})
                    .toLongLong();
            book.ledgerLines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")).toLongLong();
            book.stockLines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toLongLong();
            book.walkInOpen =
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM AgingDr a JOIN Transactions c ON "
                                           "c.TranNo = a.TranNo WHERE a.PartyCode = ? AND a.FYID = ? AND c.Cancel = 0 "
                                           "GROUP BY a.DocNo, a.TranDate HAVING COUNT(CASE WHEN a.TranType IN (11, 31, "
                                           "32) THEN 1 END) > 0 AND SUM(a.TrAmount) - SUM(a.TotPayment) > 0)"),
                            {book.walkIn, book.fyid})
                    .toLongLong();
        } else {
            // The year's first login sets the stock-movement filter before its lines are written.
            shell::keepRunningQuantities(conn, book.fyid, appdb::CountedKinds::forSetting(22));
            book = fixtures::fillSkewedBook(conn);
        }
    }
    std::printf("skewed book: %lld ledger lines, %lld stock lines, built in %.0f ms\n", book.ledgerLines,
                book.stockLines, ms(built));
    {
        db::Connection conn(path);
        const auto share = [&](int kind) {
            return conn.scalar(QStringLiteral("SELECT 100.0 * SUM(CASE WHEN partycode2 = ?1 OR (TranType = 38 AND "
                                              "partycode = ?1) THEN 1 ELSE 0 END) / COUNT(*) FROM Transactions "
                                              "WHERE TranType = ?2 AND fyid = ?3"),
                               {book.walkIn, kind, book.fyid})
                .toDouble();
        };
        std::printf("(the walk-in customer's share of the year's invoices %.1f %%, of its receipts %.1f %%)\n", share(32),
                    share(38));
    }
    std::printf("\n| what | program ms | plain SQL ms | goal ms | |\n|---|---:|---:|---:|---|\n");
    // The fresh programs start while the bench holds the book closed, as after the last program.
    firstAging(book, path);
    firstPendingListAfterStart("skewed book: a party with 100,000 open invoices, first F4 after the program starts, "
                               "pressed at once after the party code",
                               0, book, path);
    firstPendingListAfterStart("skewed book: a party with 100,000 open invoices, first F4 after the program starts, "
                               "pressed 0.2 s after the party code",
                               200, book, path);
    {
        shell::Parent parent(path);
        {
            db::Connection conn(path);
            static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
        }
        parent.MDIForm_Load();
        pendingList(parent, service, book);
        itemPanel(parent, book);
        receiptsReport(parent, book);
        agingWindow(parent, book);
        partyKey(parent, book);
        firstPendingList(parent, service, book);
        walkInInvoiceSaves(parent, service, book);
        walkInReceiptSaves(parent, service, book);
        // It leaves the sale invoice window showing the invoice it made.
        convertWalkInChallan(parent, service, book);
    }
    // Fresh programs that write: after the rows that count the walk-in customer's invoices, once
    // the bench's program closed the book.
    firstSaveAfterStart(path);
    firstConversionAfterStart(book, path);
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    return failures == 0 ? 0 : 1;
}
