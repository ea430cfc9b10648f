// The windows a user waits on in a book shaped as a distributor's (tests/fixtures/SkewedBook:
// a million ledger lines, the walk-in customer holds nine in ten invoices and receipts, one item
// is on four in five stock lines), each timed through the real window from the key the user
// presses until the program is idle again, its deferred work left to its own countdowns (the
// time it worked, not the countdowns it waited), the median of five, beside plain SQL over the
// lines of what it shows. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/SkewedBook.h"
#include "reports/accounts/LargeBookBenchIdle.h"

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
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 5;
int failures = 0;

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The best of three runs of plain SQL, every row stepped.
double plainSql(db::Connection& conn, const QString& sql, const QVariantList& params)
{
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        conn.forEachRow(sql, params, [](const std::vector<QVariant>&) { return true; });
        best = std::min(best, ms(t));
    }
    return best;
}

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

// Customer Receipts, the walk-in customer received from, F4 in the Invoice No. cell: from the key
// until the pick-list of its open invoices is shown, painted.
void pendingList(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    vouchers::CashBankForm form(parent, vouchers::customerReceipts());
    form.show();
    QApplication::setActiveWindow(&form);
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    settled([] {}, work);
    typeOver(form.BankCode, QStringLiteral("10001001"));
    settled([] {}, work);
    typeOver(form.PartyCode, QString::number(book.walkIn));
    settled([] {}, work);
    std::vector<double> shown;
    int listed = -1;
    QElapsedTimer t;
    service.setModalHandler([&](QDialog& dialog) {
        dialog.show();
        dialog.grab();
        shown.push_back(ms(t));
        if (auto* pick = qobject_cast<vouchers::PendingDocuments*>(&dialog))
            listed = pick->InvoicesGrid->model()->rowCount();
        return int(QDialog::Rejected);
    });
    for (int run = 0; run < Runs; ++run) {
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        form.Grid->setFocus();
        form.Grid->setCurrentIndex(form.settlement()->index(0, vouchers::AgingDocNoCol));
        settled([] {}, work);
        t.start();
        settled([&] { QTest::keyClick(form.Grid, Qt::Key_F4); }, work);
    }
    service.setModalHandler({});
    // Plain SQL over the aging rows: the party's invoices of the year with their sums over the
    // rows of live documents, those still open, oldest first.
    const double plain = plainSql(
        parent.KLVXconn,
        QStringLiteral("SELECT a.DocNo, a.TranDate, SUM(a.TrAmount), SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), "
                       "SUM(a.AdvAdj), SUM(a.Discount), SUM(a.TotPayment), SUM(a.TrAmount) - SUM(a.TotPayment) AS Bal "
                       "FROM AgingDr a JOIN Transactions t ON t.TranNo = a.TranNo "
                       "WHERE a.PartyCode = ? AND a.FYID = ? AND t.Cancel = 0 GROUP BY a.DocNo, a.TranDate "
                       "HAVING COUNT(CASE WHEN a.TranType IN (11, 31, 32) THEN 1 END) > 0 AND Bal > 0 "
                       "ORDER BY a.TranDate, a.DocNo"),
        {book.walkIn, book.fyid});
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
    // Plain SQL over the aging rows: every open invoice of the year, its sums over the rows of
    // live documents, with its party's name and due date, oldest first.
    const double plain = plainSql(
        parent.KLVXconn,
        QStringLiteral("SELECT o.TranNo, o.DocNo, o.TranDate, o.PartyCode, p.AccName, t.DueDate, s.Tr, s.Paid, "
                       "s.Tr - s.Paid FROM (SELECT a.DocNo, a.TranDate, a.PartyCode, SUM(a.TrAmount) AS Tr, "
                       "SUM(a.TotPayment) AS Paid FROM AgingDr a JOIN Transactions c ON c.TranNo = a.TranNo "
                       "WHERE a.FYID = ?1 AND c.Cancel = 0 GROUP BY a.DocNo, a.TranDate, a.PartyCode) s "
                       "JOIN AgingDr o ON o.PartyCode = s.PartyCode AND o.DocNo = s.DocNo AND o.TranDate = s.TranDate "
                       "JOIN Transactions t ON t.TranNo = o.TranNo JOIN AccLevel3 p ON p.AccCode = o.PartyCode "
                       "WHERE o.FYID = ?1 AND o.TranType IN (11, 31, 32) AND t.Cancel = 0 AND s.Tr - s.Paid > 0 "
                       "ORDER BY o.TranDate, o.DocNo"),
        {book.fyid});
    const qint64 open = parent.KLVXconn
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM (") + QStringLiteral(
                                        "SELECT 1 FROM AgingDr a JOIN Transactions c ON c.TranNo = a.TranNo "
                                        "WHERE a.FYID = ? AND c.Cancel = 0 GROUP BY a.DocNo, a.TranDate, a.PartyCode "
                                        "HAVING COUNT(CASE WHEN a.TranType IN (11, 31, 32) THEN 1 END) > 0 "
                                        "AND SUM(a.TrAmount) - SUM(a.TotPayment) > 0)"),
                                    {book.fyid})
                            .toLongLong();
    if (rows != open) {
        failed(QStringLiteral("The aging window showed %1 invoices of the %2 open").arg(rows).arg(open));
        return;
    }
    std::printf("(open invoices of the year: %lld)\n", open);
    row("skewed book: Accounts Receivable Aging, menu key to the window idle", bench::median(opens), plain, 300);
    if (QWidget* w = parent.windows().find(QString::fromLatin1(reports::AgingDebtorsWindow)))
        w->close();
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

// A 50-line sale invoice of the walk-in customer saved from its window: on each line the item's
// code, Enter on to Qty (Crtns) for one carton and on to Rate for 12.00; the best-selling item
// (on four in five stock lines of the book) first, then 49 others the customer buys.
void walkInInvoiceSaves(shell::Parent& parent, ui::ScriptedService& service, const fixtures::SkewedBook& book)
{
    constexpr int Lines = 50;
    // The code boxes find their accounts in the shared list, read now as the main window reads it.
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    auto* form = activeSaleInvoice(parent);
    if (!form)
        return;
    const std::vector<ui::DeferredTimer*> work{&form->StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer,
                                               &parent.CostTimer};
    const vouchers::SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser,
                                          parent.CurrencySymbol};
    SaveTimes s;
    std::vector<vouchers::InvoiceEntry> entries;
    for (int run = 0; run < Runs; ++run) {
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
                return;
            }
        }
        form->Desc->setFocus();
        // The user's pause before Ctrl+S: what the typing armed runs on its own.
        settled([] {}, work);
        entries.push_back(form->gatherEntry());
        const qint64 before =
            parent.KLVXconn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 32")).toLongLong();
        const auto told = service.messages().size();
        s.windows.push_back(settled([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work));
        if (service.messages().size() != told
            || parent.KLVXconn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 32")).toLongLong()
                != before + 1
            || !form->Lines->data(form->Lines->index(0, vouchers::ItemCodeCol), Qt::EditRole).toString().isEmpty()) {
            failed(QStringLiteral("The walk-in customer's invoice was not saved%1")
                       .arg(service.messages().size() != told ? QStringLiteral(": ") + service.messages().back().text : QString()));
            return;
        }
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
        typeOver(form.BankCode, QStringLiteral("10001001"));
        settled([] {}, work);
        typeOver(form.PartyCode, QString::number(book.walkIn));
        settled([] {}, work);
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

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    ui::ScriptedService& service = program.service();
    const QDate today(2027, 3, 17);
    text::Clock::setFixed(QDateTime(today, QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("skewed.db"));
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
    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent.MDIForm_Load();
    std::printf("\n| what | program ms | plain SQL ms | goal ms | |\n|---|---:|---:|---:|---|\n");
    pendingList(parent, service, book);
    itemPanel(parent, book);
    receiptsReport(parent, book);
    agingWindow(parent, book);
    walkInInvoiceSaves(parent, service, book);
    walkInReceiptSaves(parent, service, book);
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    return failures == 0 ? 0 : 1;
}
