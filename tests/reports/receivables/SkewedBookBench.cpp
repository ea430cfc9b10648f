// The windows a user waits on in a book shaped as a distributor's (tests/fixtures/SkewedBook:
// the walk-in customer holds nine in ten invoices and receipts, one item is on four in five
// stock lines), each timed through the real window from the key that asks until the program is
// idle again, the median of five, beside plain SQL of what it reads. Run by scripts/bench.sh;
// not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/SkewedBook.h"
#include "reports/accounts/LargeBookBenchIdle.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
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
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
    bench::runUntilIdle(work);
    typeOver(form.BankCode, QStringLiteral("10001001"));
    bench::runUntilIdle(work);
    typeOver(form.PartyCode, QString::number(book.walkIn));
    bench::runUntilIdle(work);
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
        bench::runUntilIdle(work);
        t.start();
        QTest::keyClick(form.Grid, Qt::Key_F4);
        bench::runUntilIdle(work);
    }
    service.setModalHandler({});
    const vouchers::AgingStatement q =
        vouchers::agingBalancesQuery({vouchers::AgingLedger::Receivables, book.fyid, book.walkIn, true});
    const double plain = plainSql(parent.KLVXconn, q.sql, q.params);
    if (shown.size() != std::size_t(Runs) || listed != book.walkInOpen) {
        failed(QStringLiteral("F4 showed %1 lists of %2 invoices; the walk-in customer has %3 open")
                   .arg(shown.size())
                   .arg(listed)
                   .arg(book.walkInOpen));
        return;
    }
    std::printf("(the walk-in customer's open invoices: %d)\n", listed);
    row("skewed book: the walk-in customer's pending invoices, F4 to the list shown", bench::median(shown), plain, 300);
}

// A sale invoice for the walk-in customer, an item it never bought typed into a line's code: from
// the code's last key until the stock panel beside the line has read the item and its history
// with the customer (none).
void itemPanel(shell::Parent& parent, const fixtures::SkewedBook& book)
{
    vouchers::registerSalesWindows(parent);
    parent.show();
    parent.menuClick(QStringLiteral("SalMod"), 55);
    QApplication::processEvents();
    auto* form = qobject_cast<vouchers::SaleInvoicesSimple*>(
        parent.windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    if (!form) {
        failed(QStringLiteral("The sale invoice window did not open."));
        return;
    }
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    const std::vector<ui::DeferredTimer*> work{&form->StockBox->ReadTimer, &parent.AccTimer, &parent.InvTimer,
                                               &parent.CostTimer};
    bench::runUntilIdle(work);
    typeOver(form->PartyCodeTxt, QString::number(book.walkIn));
    bench::runUntilIdle(work);
    const QString code = book.neverToWalkIn;
    std::vector<double> reads;
    for (int run = 0; run < Runs; ++run) {
        form->Grid->setFocus();
        form->Grid->setCurrentIndex(form->Lines->index(0, vouchers::ItemCodeCol));
        bench::runUntilIdle(work);
        typeKeys(code.chopped(1));
        bench::runUntilIdle(work);
        reads.push_back(bench::untilIdle([&] { typeKeys(code.right(1)); }, work));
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
        bench::runUntilIdle(work);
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
    bench::runUntilIdle(work);
    form->Criteria->SelectionOpt[0]->click();
    typeOver(form->Criteria->ACodeTxt, QString::number(book.customer));
    bench::runUntilIdle(work);
    std::vector<double> displays;
    for (int run = 0; run < Runs; ++run)
        displays.push_back(bench::untilIdle([&] { QTest::mouseClick(form->ViewBttn, Qt::LeftButton); }, work));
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

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    ui::ScriptedService& service = program.service();
    const QDate today(2027, 3, 17);
    text::Clock::setFixed(QDateTime(today, QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("skewed.db"));
    QFile::remove(path);
    QElapsedTimer built;
    built.start();
    fixtures::SkewedBook book;
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        // The year's first login sets the stock-movement filter before its lines are written.
        shell::keepRunningQuantities(conn, book.fyid, appdb::CountedKinds::forSetting(22));
        book = fixtures::fillSkewedBook(conn);
    }
    std::printf("skewed book: %lld ledger lines, %lld stock lines, built in %.0f ms\n", book.ledgerLines,
                book.stockLines, ms(built));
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
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    return failures == 0 ? 0 : 1;
}
