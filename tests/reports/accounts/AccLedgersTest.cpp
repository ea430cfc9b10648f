// The account ledger window: the worked example for the year and a period, the brought-forward
// line and its edge cases, refusals, the hand-over from a balance row, the drill-down per kind,
// the export, and the stored running balances of LedgerBalanceRefresh.

#include "AccountBookFixture.h"
#include "SaveJournal.h"
#include "fixtures/NoSharedMemory.h"
#include "fixtures/WorkbookReader.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/common/ReportForm.h"
#include "vouchers/common/EntryForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

// The journals of a ledger of a few hundred lines, which a Display reads whole, and of one too
// long for that, read a page at a time.
constexpr int FewHundredLines = 150;
constexpr int TooLongToReadWhole = reports::ReportGrid::WholeRows / 3 + 100;

class AccLedgersTest : public AccountBookTest {
protected:
    reports::AccLedgers* ledger()
    {
        return qobject_cast<reports::AccLedgers*>(parent->openWindow(QString::fromLatin1(reports::AccLedgersWindow)));
    }

    // The grid as shown, one line per row: "date|ref|reference|desc|debit|credit|balance|status".
    static QStringList shown(reports::AccLedgers* form)
    {
        QStringList rows;
        const QAbstractItemModel* m = form->LedgerGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    static QString footer(reports::AccLedgers* form)
    {
        return QStringList{form->OBLbl1->text(), form->OBLbl2->text(), form->OBLbl3->text(), form->TotalDr->text(),
                           form->TotalCr->text(), form->Balance->text(), form->Status->text()}
            .join(u'|');
    }

    // The year's book and three journal lines on Cash for each of `documents` journals (numbered
    // 101 on) over about five weeks from 1 October, several on one date, debits and credits,
    // each described "Line n".
    void writeLongCashLedger(int documents = FewHundredLines)
    {
        writeYearBook();
        db.conn().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, fyid, Cancel) "
            "SELECT 1000 + i, 100 + i, date('2026-10-01', '+' || (i / ?) || ' days'), 41, 1, 0 FROM n"),
            {documents, 4 * std::max(1, documents / FewHundredLines)});
        db.conn().execute(QStringLiteral(
            "WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < ? * 3 - 1) "
            "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
            "SELECT 1001 + j / 3, ?, 'Cash', 'Line ' || j, CASE WHEN j % 3 <> 1 THEN (j % 17 + 1) * 10000 END, "
            "CASE WHEN j % 3 = 1 THEN (j % 23 + 1) * 25000 END FROM n"),
            {documents, Cash});
    }
    // Cash's long ledger over 1 September 2026 to 30 June 2027 displayed in its window: its
    // `documents` journals' lines and the receipt's of 15 September.
    struct LongLedger {
        int documents = FewHundredLines;
        int lines() const { return 3 * documents + 1; }
        QDate from{2026, 9, 1};
        QDate to{2027, 6, 30};
        QStringList atDisplay; // plainLedger's lines at Display
        reports::AccLedgers* form = nullptr;
        QString footerAtDisplay; // the footer the window shows, as plain sums give it
    };

    // The long Cash ledger written and displayed: `onScreen`, in the shown main window with the
    // events run after showing and after Display; otherwise the window alone, nothing run.
    void displayLongCashLedger(LongLedger& l, bool onScreen)
    {
        writeLongCashLedger(l.documents);
        l.atDisplay = plainLedger(l.from, l.to);
        ASSERT_EQ(l.atDisplay.size(), l.lines());
        l.form = ledger();
        if (onScreen)
            parent->show();
        l.form->show();
        if (onScreen)
            QApplication::processEvents();
        show(l.form, Cash, l.from, l.to);
        if (onScreen)
            QApplication::processEvents();
        l.footerAtDisplay = footer(l.form);
        EXPECT_EQ(l.footerAtDisplay, plainFooter(l.atDisplay));
    }

    // Every line of Cash from `from` to `to` with its plain running sum:
    // "desc|debit|credit|balance|side".
    QStringList plainLedger(const QDate& from, const QDate& to)
    {
        QStringList out;
        db.conn().forEachRow(
            QStringLiteral(
                "SELECT IFNULL(\"Desc\", '') || '|' || CASE WHEN Debit IS NULL THEN '' ELSE printf('%.2f', Debit / 10000.0) "
                "END || '|' || CASE WHEN Credit IS NULL THEN '' ELSE printf('%.2f', Credit / 10000.0) END || '|' || printf('%.2f', ABS(R) / 10000.0) || '|' "
                "|| CASE WHEN R < 0 THEN 'Credit' ELSE 'Debit' END FROM (SELECT s.\"Desc\", s.Debit, s.Credit, "
                "SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) OVER (ORDER BY t.TranDate, t.TranNo, s.Serial) "
                "+ IFNULL((SELECT SUM(IFNULL(b.Debit, 0) - IFNULL(b.Credit, 0)) FROM SubTransactions b JOIN "
                "Transactions bt ON bt.TranNo = b.TranNo WHERE b.AccCode = ?1 AND bt.fyid = 1 AND bt.Cancel = 0 "
                "AND bt.TranDate < ?2), 0) AS R FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                "WHERE s.AccCode = ?1 AND t.fyid = 1 AND t.Cancel = 0 AND t.TranDate >= ?2 AND t.TranDate <= ?3 "
                "AND (s.Debit <> 0 OR s.Credit <> 0) ORDER BY t.TranDate, t.TranNo, s.Serial)"),
            {Cash, from.toString(Qt::ISODate), to.toString(Qt::ISODate)}, [&](const std::vector<QVariant>& r) {
                out << r[0].toString();
                return true;
            });
        return out;
    }

    // The footer of Cash's ledger from 1 September 2026 by plain sums, closing as `lines` (of
    // plainLedger) close.
    QString plainFooter(const QStringList& lines)
    {
        const auto sum = [&](const char* column) {
            return text::formatNumber(
                Money::fromRaw(db.conn()
                                   .scalar(QStringLiteral("SELECT SUM(s.%1) FROM SubTransactions s JOIN Transactions t "
                                                          "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.fyid = 1 "
                                                          "AND t.TranDate >= '2026-09-01'")
                                               .arg(QLatin1String(column)),
                                           {Cash})
                                   .toLongLong()),
                u"0.00");
        };
        return QStringLiteral("Balance Brought Forward  |1000.00|Debit|%1|%2|%3")
            .arg(sum("Debit"), sum("Credit"), lines.last().section(u'|', 3, 4));
    }

    // The grid's lines as plainLedger gives them.
    static QStringList gridLines(reports::AccLedgers* form)
    {
        QStringList out;
        for (const QString& row : shown(form))
            out << row.section(u'|', 3, 7);
        return out;
    }

    static void show(reports::AccLedgers* form, qint64 code, const QDate& from = {}, const QDate& to = {})
    {
        form->ACodeTxt->setText(QString::number(code));
        form->DateOpt->setChecked(from.isValid());
        if (from.isValid()) {
            form->LedgerDt[0]->setDate(from);
            form->LedgerDt[1]->setDate(to);
        }
        form->ViewBttn->click();
    }
};

TEST_F(AccLedgersTest, WorkedExampleForTheYearAndForSeptember)
{
    writeYearBook();
    const QStringList stored = storedBalances();
    reports::AccLedgers* form = ledger();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TtlLbl->text(), QStringLiteral("Totals Rs."));
    EXPECT_EQ(form->LedgerDt[0]->date(), db.today());
    EXPECT_EQ(form->LedgerDt[1]->date(), db.today());

    show(form, customer);
    EXPECT_EQ(form->Acc->text(), QStringLiteral("Ahmed Stores"));
    EXPECT_EQ(shown(form), (QStringList{QStringLiteral("10-08-26|SI 1||Sale|320.00||320.00|Debit"),
                                        QStringLiteral("15-09-26|CR 1||Received||200.00|120.00|Debit")}));
    EXPECT_EQ(footer(form), QStringLiteral("|||320.00|200.00|120.00|Debit"));
    EXPECT_EQ(form->TranType->text(), QStringLiteral("Sale Invoice No. 1"));

    show(form, customer, QDate(2026, 9, 1), QDate(2026, 9, 30));
    EXPECT_EQ(shown(form), QStringList{QStringLiteral("15-09-26|CR 1||Received||200.00|120.00|Debit")});
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward  |320.00|Debit|0.00|200.00|120.00|Debit"));

    // Nothing is written back: the stored balances stay as the documents left them.
    EXPECT_EQ(storedBalances(), stored);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(AccLedgersTest, BroughtForwardAndListingEdgeCases)
{
    writeYearBook();
    // Lines that never count: a cancelled document, another year, both amounts zero or null.
    fixtures::Document cancelled;
    cancelled.tranType = 41;
    cancelled.date = QDate(2026, 8, 1);
    cancelled.cancelled = true;
    db.addDebit(db.addDocument(cancelled), Cash, amount("999"));
    fixtures::Document lastYear;
    lastYear.tranType = 41;
    lastYear.date = QDate(2026, 5, 1);
    lastYear.fyid = 2;
    db.addDebit(db.addDocument(lastYear), Cash, amount("888"));
    const qint64 jv = db.addDocument(41, 7, QDate(2026, 9, 15));
    db.addDebit(jv, Cash, Money());
    db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (?, ?, NULL, 0)"),
                      {jv, Cash});
    // Two lines on one date in Serial order across documents, and a kind without a TranType
    // row: not listed, but brought forward.
    db.addCredit(jv, Cash, amount("1500"), QStringLiteral("Out"));
    const qint64 odd = db.addDocument(77, 1, QDate(2026, 7, 20));
    db.addDebit(odd, Cash, amount("5"));

    reports::AccLedgers* form = ledger();
    show(form, Cash);
    EXPECT_EQ(shown(form), (QStringList{QStringLiteral("30-06-26|OE 1|||1000.00||1000.00|Debit"),
                                        QStringLiteral("15-09-26|CR 1|||200.00||1200.00|Debit"),
                                        QStringLiteral("15-09-26|JV 7||Out||1500.00|300.00|Credit")}));
    EXPECT_EQ(footer(form), QStringLiteral("|||1200.00|1500.00|300.00|Credit"));

    struct Case {
        QDate from;
        QDate to;
        const char* footer;
        int lines;
    };
    const Case cases[] = {
        // The year's first day: the opening entry moves into the balance brought forward.
        {QDate(2026, 7, 1), QDate(2027, 6, 30), "Balance Brought Forward  |1000.00|Debit|200.00|1500.00|300.00|Credit", 2},
        // The odd kind counts before the period although it is never listed.
        {QDate(2026, 9, 15), QDate(2026, 9, 15), "Balance Brought Forward  |1005.00|Debit|200.00|1500.00|295.00|Credit", 2},
        // A period without a line: the closing balance is the one brought forward, no side.
        {QDate(2026, 10, 1), QDate(2026, 10, 31), "Balance Brought Forward  |295.00|Credit|0.00|0.00|295.00|", 0},
        // A from-date after the to-date lists nothing but still brings forward.
        {QDate(2026, 9, 16), QDate(2026, 9, 1), "Balance Brought Forward  |295.00|Credit|0.00|0.00|295.00|", 0},
        // Nothing before the from-date: the three labels stay empty, not "0.00".
        {QDate(2026, 6, 1), QDate(2026, 6, 29), "|||0.00|0.00|0.00|", 0},
    };
    for (const Case& c : cases) {
        show(form, Cash, c.from, c.to);
        EXPECT_EQ(footer(form), QString::fromLatin1(c.footer)) << c.footer;
        EXPECT_EQ(form->LedgerGrid->model()->rowCount(), c.lines) << c.footer;
    }

    // Earlier lines that net to zero show "0.00" and "Debit"; a running balance of exactly
    // zero shows "0.00" and "Debit".
    show(form, customer, QDate(2026, 10, 1), QDate(2026, 10, 31));
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward  |120.00|Debit|0.00|0.00|120.00|"));
    const qint64 settle = db.addDocument(38, 2, QDate(2026, 9, 20));
    db.addCredit(settle, customer, amount("120"));
    show(form, customer, QDate(2026, 10, 1), QDate(2026, 10, 31));
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward  |0.00|Debit|0.00|0.00|0.00|"));
    show(form, customer);
    EXPECT_EQ(shown(form).last(), QStringLiteral("20-09-26|CR 2||||120.00|0.00|Debit"));
    EXPECT_EQ(footer(form), QStringLiteral("|||320.00|320.00|0.00|Debit"));
}

TEST_F(AccLedgersTest, EveryButtonRefusesWithoutAValidAccount)
{
    writeYearBook();
    reports::AccLedgers* form = ledger();
    form->show();
    QApplication::setActiveWindow(parent.get());
    show(form, customer);
    const QStringList before = shown(form);

    form->ACodeTxt->setText(QStringLiteral("99999999")); // not an account
    EXPECT_EQ(form->Acc->text(), QString());
    struct Case {
        QPushButton* button;
        const char* message;
    };
    const Case cases[] = {
        {form->ViewBttn, "Select a valid account to view ledger."},
        {form->ExcelBttn, "Select a valid account to view ledger."},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        form->Balance->setFocus();
        c.button->click();
        ASSERT_EQ(svc.messages().size(), 1) << c.message;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message));
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Select Account"));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), form->ACodeTxt) << c.message;
        // The earlier ledger stays on screen.
        EXPECT_EQ(shown(form), before);
    }
    EXPECT_TRUE(svc.filesOpened().isEmpty());
}

TEST_F(AccLedgersTest, HandOverFromABalanceRowShowsTheWholeYear)
{
    writeYearBook();
    reports::AccLedgers* form = ledger();
    show(form, Cash, QDate(2026, 9, 1), QDate(2026, 9, 30));
    ASSERT_FALSE(form->OBLbl1->text().isEmpty());

    // The trial balance's order: an empty code does nothing, not even the right check.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(240, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    EXPECT_FALSE(reports::LedgerDrillDown(*parent, QString(), reports::DrillOrder::EmptyCodeFirst));
    EXPECT_TRUE(svc.messages().isEmpty());
    // The balance lists' order: the right first.
    EXPECT_FALSE(reports::LedgerDrillDown(*parent, QString(), reports::DrillOrder::RightFirst));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Accounts Ledgers"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_FALSE(parent->BOpen);

    parent->KLVXUser = 1;
    EXPECT_TRUE(reports::LedgerDrillDown(*parent, QString::number(customer), reports::DrillOrder::RightFirst));
    auto* reopened = qobject_cast<reports::AccLedgers*>(parent->windows().find(QString::fromLatin1(reports::AccLedgersWindow)));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ACodeTxt->text(), QString::number(customer));
    EXPECT_EQ(reopened->Acc->text(), QStringLiteral("Ahmed Stores"));
    EXPECT_FALSE(reopened->DateOpt->isChecked());
    EXPECT_EQ(shown(reopened).size(), 2);
    EXPECT_EQ(footer(reopened), QStringLiteral("|||320.00|200.00|120.00|Debit"));
    EXPECT_FALSE(parent->BOpen);
    EXPECT_FALSE(parent->LOpen);
}

TEST_F(AccLedgersTest, DrillDownOpensEachKindsDocumentOrNothing)
{
    writeYearBook();
    // The closing entry's line (kind 51) once a posting gave it an amount.
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Debit = 3000000 WHERE AccCode = 13001001"));
    reports::AccLedgers* form = ledger();

    show(form, ClosingStockAsset);
    ASSERT_EQ(shown(form).size(), 1);
    EXPECT_EQ(form->LTranType->text(), QStringLiteral("51"));
    form->LedgerGrid_DblClick();
    EXPECT_EQ(parent->mdiArea()->subWindowList().size(), 1 + (parent->dashboard() ? 1 : 0));
    EXPECT_TRUE(svc.messages().isEmpty());

    // A sale invoice line: a withheld right refuses, the administrator opens the document.
    show(form, customer);
    const QString invoices = QStringLiteral("SaleInvoicesSimple");
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    form->LedgerGrid_DblClick();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(parent->windows().find(invoices), nullptr);

    parent->KLVXUser = 1;
    form->LedgerGrid->setFocus();
    QTest::keyClick(form->LedgerGrid, Qt::Key_Return);
    auto* invoice = qobject_cast<vouchers::EntryForm*>(parent->windows().find(invoices));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->TranNo->text(), QString::number(saleInvoice));

    // The receipt's line: its window is not built into this program yet, so nothing opens.
    form->LedgerGrid->setCurrentIndex(form->LedgerGrid->model()->index(1, 0));
    EXPECT_EQ(form->LTranNo->text(), QString::number(receipt));
    EXPECT_EQ(form->TranType->text(), QStringLiteral("Customer Receipt No. 1"));
}

TEST_F(AccLedgersTest, ExportWritesTheLedgerAsShown)
{
    writeYearBook();
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D1 = '00123' WHERE TranNo = ?"), {saleInvoice});
    QTemporaryDir dir;
    reports::AccLedgers* form = ledger();
    form->exportPath = dir.filePath(QStringLiteral("ledger.xlsx"));

    struct Case {
        QDate from;
        const char* period;
        const char* row5;
        int lastRow;
    };
    const Case cases[] = {
        {{}, "Ledger For The Period Ended On December 12, 2026", "|||", 9},
        {QDate(2026, 9, 1), "Ledger For The Period From September 01, 2026 To September 30, 2026",
         "Balance Brought Forward  |320|Debit|", 8},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        show(form, customer, c.from, QDate(2026, 9, 30));
        form->ACodeTxt->setText(QString::number(customer));
        form->ExcelBttn->click();
        ASSERT_EQ(svc.filesOpened(), QStringList{form->exportPath}) << c.period;
        fixtures::SheetReader sheet(form->exportPath);
        EXPECT_EQ(sheet.value(QStringLiteral("A1")), QStringLiteral("Ahmed Stores"));
        EXPECT_EQ(sheet.value(QStringLiteral("A2")), QString::fromLatin1(c.period));
        EXPECT_EQ(sheet.value(QStringLiteral("D4")), QStringLiteral("Description"));
        EXPECT_EQ(QStringList({sheet.value(QStringLiteral("D5")), sheet.value(QStringLiteral("G5")),
                               sheet.value(QStringLiteral("H5")), QString()})
                      .join(u'|'),
                  QString::fromLatin1(c.row5));
        const int total = c.lastRow;
        EXPECT_EQ(sheet.value(QStringLiteral("E%1").arg(total)), c.from.isValid() ? QStringLiteral("0") : QStringLiteral("320"));
        EXPECT_EQ(sheet.value(QStringLiteral("F%1").arg(total)), QStringLiteral("200"));
        EXPECT_EQ(sheet.value(QStringLiteral("G%1").arg(total)), QStringLiteral("120"));
        EXPECT_EQ(sheet.value(QStringLiteral("H%1").arg(total)), QStringLiteral("Debit"));
        EXPECT_TRUE(sheet.at(QStringLiteral("H%1").arg(total)).bold);
    }
    // The whole year: the invoice's reference keeps its leading zeros.
    show(form, customer);
    form->ExcelBttn->click();
    fixtures::SheetReader sheet(form->exportPath);
    EXPECT_TRUE(sheet.at(QStringLiteral("C6")).isString);
    EXPECT_EQ(sheet.value(QStringLiteral("C6")), QStringLiteral("00123"));
    EXPECT_EQ(sheet.value(QStringLiteral("G6")), QStringLiteral("320"));
    EXPECT_EQ(sheet.value(QStringLiteral("G7")), QStringLiteral("120"));
    EXPECT_FALSE(sheet.has(QStringLiteral("A8")));
    EXPECT_FALSE(form->WaitPic->isVisible());
}

TEST_F(AccLedgersTest, ResavedDocumentKeepsItsPlaceAmongTheDaysLines)
{
    writeYearBook();
    resaveSameDayInvoice();
    // Lines of one date go by document, then line: the invoice before the receipt it settles,
    // whatever Serials the re-save gave it.
    reports::AccLedgers* form = ledger();
    show(form, customer);
    EXPECT_EQ(shown(form), (QStringList{QStringLiteral("10-08-26|SI 1||Sale|320.00||320.00|Debit"),
                                        QStringLiteral("15-09-26|CR 1||Received||200.00|120.00|Debit"),
                                        QStringLiteral("05-10-26|SI 2||Sale|3150.00||3270.00|Debit"),
                                        QStringLiteral("05-10-26|CR 2||Received||3150.00|120.00|Debit")}));

    // The workbook lists what the window shows.
    QTemporaryDir dir;
    form->exportPath = dir.filePath(QStringLiteral("ledger.xlsx"));
    form->ExcelBttn->click();
    fixtures::SheetReader sheet(form->exportPath);
    EXPECT_EQ(QStringList({sheet.value(QStringLiteral("B8")), sheet.value(QStringLiteral("G8")),
                           sheet.value(QStringLiteral("B9")), sheet.value(QStringLiteral("G9"))})
                  .join(u'|'),
              QStringLiteral("SI 2|3270|CR 2|120"));

    // The stored running balances follow the same order.
    reports::LedgerBalanceRefresh(db.conn(), 1);
    EXPECT_EQ(db.conn()
                  .scalar(QStringLiteral("SELECT group_concat(Balance || ' ' || Status, ', ') FROM (SELECT s.Balance, "
                                         "s.Status FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                                         "WHERE s.AccCode = ? ORDER BY t.TranDate, t.TranNo, s.Serial)"),
                          {customer})
                  .toString(),
              QStringLiteral("3200000 Debit, 1200000 Debit, 32700000 Debit, 1200000 Debit"));
}

TEST_F(AccLedgersTest, StoredRunningBalancesOfTheYear)
{
    writeYearBook();
    forgetStoredBalances();
    // Lines that keep what they hold: zero amounts, a cancelled document, another year.
    const qint64 jv = db.addDocument(41, 1, QDate(2026, 9, 15));
    const qint64 zero = db.addDebit(jv, Cash, Money());
    fixtures::Document cancelled;
    cancelled.tranType = 41;
    cancelled.docNo = 2;
    cancelled.date = QDate(2026, 8, 1);
    cancelled.cancelled = true;
    const qint64 off = db.addDebit(db.addDocument(cancelled), Cash, amount("999"));
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 77, Status = 'Old' WHERE Serial IN (?, ?)"),
                      {zero, off});
    // A later line dated earlier than a stored one sorts by date, then Serial.
    const qint64 early = db.addDocument(41, 3, QDate(2026, 8, 1));
    db.addCredit(early, customer, amount("120"));

    // The balances are the program's own figures: no document a window shows changes with them.
    const QString versions = QStringLiteral("SELECT group_concat(TranNo || ':' || Version, ' ') FROM Transactions");
    const QString versionsBefore = db.conn().scalar(versions).toString();
    EXPECT_EQ(reports::LedgerBalanceRefresh(db.conn(), 1), 8);
    EXPECT_EQ(db.conn().scalar(versions).toString(), versionsBefore);
    const QString read = QStringLiteral("SELECT group_concat(Balance || ' ' || Status, ', ') FROM "
                                        "(SELECT s.Balance, s.Status FROM SubTransactions s JOIN Transactions t "
                                        "ON t.TranNo = s.TranNo WHERE s.AccCode = ? ORDER BY t.TranDate, s.Serial)");
    struct Case {
        qint64 account;
        const char* stored;
    };
    const Case cases[] = {
        // 1,000 opening, 999 cancelled (kept), 200 received, 0 line (kept).
        {Cash, "10000000 Debit, 77 Old, 12000000 Debit, 77 Old"},
        // 120 credit on 1 August, 320 on 10 August, 200 credit: the last line at exactly 0.
        {customer, "1200000 Credit, 2000000 Debit, 0 Debit"},
        {Capital, "15000000 Credit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.conn().scalar(read, {c.account}).toString(), QString::fromLatin1(c.stored)) << c.account;

    // A failure half-way changes nothing.
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 5, Status = 'Kept'"));
    // The last line written (the early journal's) refuses, after the others were updated.
    db.conn().execute(QStringLiteral("CREATE TRIGGER StopRefresh BEFORE UPDATE OF Balance ON SubTransactions "
                                     "WHEN NEW.TranNo = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(early));
    EXPECT_THROW(reports::LedgerBalanceRefresh(db.conn(), 1), db::Error);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE Balance <> 5 OR Status <> 'Kept'")).toInt(), 0);
    // The store's mark went with it: balances written by others name their accounts again.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM RunningStore")).toInt(), 0);
}

TEST_F(AccLedgersTest, StoredRunningBalancesRewriteOnlyWhatChanged)
{
    writeYearBook();
    forgetStoredBalances();
    ASSERT_GT(reports::LedgerBalanceRefresh(db.conn(), 1), 0);
    // An unchanged book: nothing is read as stale, nothing written.
    EXPECT_EQ(reports::LedgerBalanceRefresh(db.conn(), 1), 0);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccStale")).toInt(), 0);

    struct Case {
        const char* what;
        std::function<void()> change;
        int written;
    };
    const Case cases[] = {
        // A new line dated before the customer's others moves every later balance of the
        // customer and of cash, and nothing else.
        {"a line added early", [&] {
             const qint64 jv = db.addDocument(41, 7, QDate(2026, 7, 20));
             db.addDebit(jv, customer, amount("5"));
             db.addCredit(jv, Cash, amount("5"));
         }, 3 + 2},
        {"a stored balance written over", [&] {
             db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 1 WHERE AccCode = ?"), {Capital});
         }, 1},
        {"a document cancelled", [&] {
             db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE DocNo = 7 AND TranType = 41"));
         }, 3},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(reports::LedgerBalanceRefresh(db.conn(), 1), c.written) << c.what;
        EXPECT_EQ(reports::LedgerBalanceRefresh(db.conn(), 1), 0) << c.what;
    }
    // What is stored is what a store of every line gives.
    const QString everyLine = QStringLiteral(
        "SELECT COUNT(*) FROM SubTransactions s JOIN (SELECT s.Serial, SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) "
        "OVER (PARTITION BY s.AccCode ORDER BY t.TranDate, s.Serial) AS R FROM SubTransactions s JOIN Transactions t "
        "ON t.TranNo = s.TranNo WHERE t.fyid = 1 AND t.Cancel = 0 AND (s.Debit <> 0 OR s.Credit <> 0)) w "
        "ON w.Serial = s.Serial WHERE s.Balance IS NOT ABS(w.R)");
    EXPECT_EQ(db.conn().scalar(everyLine).toInt(), 0);
}

// The ledger read by pages in any order, the last first, gives every line and running
// balance of the whole statement: documents entered after later-dated ones, several on one
// date across page edges, lines of a later document written first, a document whose date
// changed after its lines were written, a line without an amount and a cancelled document
// (neither listed nor counted), for the year and for periods starting mid-year.
TEST_F(AccLedgersTest, PagesReadInAnyOrderGiveTheWholeLedgersLinesAndBalances)
{
    writeYearBook();
    db::Connection& c = db.conn();
    // Documents 2001..2040, five to a date, the later entered the earlier dated.
    c.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
        "INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, fyid, Cancel) "
        "SELECT 2000 + i, 500 + i, date('2026-11-30', '-' || ((i - 1) / 5) || ' days'), 41, 1, i = 17 FROM n"));
    // Two Cash lines each, the later documents' lines written first.
    c.execute(QStringLiteral(
        "WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < 79) "
        "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
        "SELECT 2040 - j / 2, ?, 'Cash', 'Line ' || j, CASE WHEN j % 3 <> 1 THEN (j % 13 + 1) * 10000 END, "
        "CASE WHEN j % 3 = 1 THEN (j % 7 + 1) * 35000 END FROM n ORDER BY j"),
        {Cash});
    c.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (2005, ?, 0, NULL)"),
              {Cash});
    c.execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-11-26' WHERE TranNo = 2038"));

    struct Case {
        const char* what;
        reports::LedgerRequest request;
    };
    const Case cases[] = {
        {"the whole year", {1, Cash, false, {}, {}}},
        {"from mid-year", {1, Cash, true, {2026, 11, 24}, {2027, 6, 30}}},
        {"a period inside the year", {1, Cash, true, {2026, 11, 23}, {2026, 11, 27}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const reports::LedgerRequest& r = k.request;
        // The whole statement in plain SQL: serial, date and the running balance from the
        // lines before the period.
        const QString whole = QStringLiteral(
            "SELECT s.Serial || '|' || t.TranDate || '|' || (SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) OVER "
            "(ORDER BY t.TranDate, t.TranNo, s.Serial) + IFNULL((SELECT SUM(IFNULL(b.Debit, 0) - IFNULL(b.Credit, 0)) "
            "FROM SubTransactions b JOIN Transactions bt ON bt.TranNo = b.TranNo WHERE b.AccCode = ?1 AND bt.fyid = 1 "
            "AND bt.Cancel = 0 AND bt.TranDate < ?2), 0)) FROM SubTransactions s JOIN Transactions t "
            "ON t.TranNo = s.TranNo WHERE s.AccCode = ?1 AND t.fyid = 1 AND t.Cancel = 0 AND t.TranDate >= ?2 "
            "AND t.TranDate <= ?3 AND (s.Debit <> 0 OR s.Credit <> 0) ORDER BY t.TranDate, t.TranNo, s.Serial");
        QStringList expected;
        c.forEachRow(whole,
                     {Cash, r.period ? r.from.toString(Qt::ISODate) : QStringLiteral("0"),
                      r.period ? r.to.toString(Qt::ISODate) : QStringLiteral("9")},
                     [&](const std::vector<QVariant>& row) {
                         expected << row[0].toString();
                         return true;
                     });
        ASSERT_GT(expected.size(), 14);

        const reports::LedgerRun figures = reports::ledgerFigures(c, r);
        auto reader = reports::ledgerReader(c, r, figures.broughtForward, figures.debits - figures.credits);
        const db::Recordset first = reader->first(7);
        ASSERT_EQ(reader->count(), expected.size());
        const db::Columns& cols = reader->columns();
        const auto line = [&](const std::vector<QVariant>& row) {
            const qint64 balance = row[size_t(cols.require(u"Balance"))].toLongLong();
            const bool credit = row[size_t(cols.require(u"Status"))].toString() == QLatin1String("Credit");
            return row[size_t(cols.require(u"Serial"))].toString() + QLatin1Char('|')
                + row[size_t(cols.require(u"TranDate"))].toString() + QLatin1Char('|')
                + QString::number(credit ? -balance : balance);
        };
        const int pages = (reader->count() + 6) / 7;
        std::vector<int> order{pages - 1, 1, pages / 2, 0};
        for (int p = 0; p < pages; ++p)
            if (std::find(order.begin(), order.end(), p) == order.end())
                order.push_back(p);
        for (const int p : order) {
            QStringList read;
            for (const auto& row : reader->page(p))
                read << line(row);
            EXPECT_EQ(read, expected.mid(p * 7, 7)) << "page " << p;
        }
        QStringList all;
        for (const auto& row : reader->all())
            all << line(row);
        EXPECT_EQ(all, expected);
        EXPECT_EQ(QString::number(figures.closing.raw()), expected.last().section(u'|', 2));
    }
}

// A ledger too long to read whole: the grid shows the first page, reads the rest as it is
// asked for, and every line's running balance and side runs on across the pages exactly as a
// sum over all the lines before it gives it; the totals are every line's; the workbook holds
// every line whatever the grid has read.
TEST_F(AccLedgersTest, ALongLedgerRunsItsBalanceAcrossPagesAndExportsEveryLine)
{
    writeLongCashLedger(TooLongToReadWhole);
    const int lines = 3 * TooLongToReadWhole + 1; // and the receipt's line of 15-09-26 in the period
    ASSERT_GT(lines, reports::ReportGrid::WholeRows);
    const QString lastJournal = QString::number(100 + TooLongToReadWhole);
    const QString expected = QStringLiteral(
        "SELECT group_concat(printf('%.2f', ABS(R) / 10000.0) || '|' || CASE WHEN R < 0 THEN 'Credit' ELSE 'Debit' END, "
        "',') FROM (SELECT SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) OVER (ORDER BY t.TranDate, t.TranNo, s.Serial) "
        "+ ? AS R FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.fyid = 1 "
        "AND t.TranDate >= '2026-09-01' AND (s.Debit <> 0 OR s.Credit <> 0) ORDER BY t.TranDate, t.TranNo, s.Serial)");
    const QString running = db.conn().scalar(expected, {10000000, Cash}).toString(); // 1,000.00 brought forward

    reports::AccLedgers* form = ledger();
    form->show();
    show(form, Cash, QDate(2026, 9, 1), QDate(2027, 6, 30));
    QApplication::processEvents();
    const QAbstractItemModel* m = form->LedgerGrid->model();
    EXPECT_EQ(m->rowCount(), lines);
    EXPECT_EQ(form->LedgerQry().count(), reports::ReportGrid::PageRows);
    const qint64 debits = db.conn().scalar(QStringLiteral("SELECT SUM(Debit) FROM SubTransactions s JOIN Transactions t "
                                                          "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.TranDate >= '2026-09-01'"),
                                           {Cash}).toLongLong();
    const qint64 credits = db.conn().scalar(QStringLiteral("SELECT SUM(Credit) FROM SubTransactions s JOIN Transactions t "
                                                           "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.TranDate >= '2026-09-01'"),
                                            {Cash}).toLongLong();
    const QString last = running.section(u',', -1);
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward  |1000.00|Debit|%1|%2|%3")
                                .arg(text::formatNumber(Money::fromRaw(debits), u"0.00"),
                                     text::formatNumber(Money::fromRaw(credits), u"0.00"), last));

    form->LedgerGrid->setFocus();
    QTest::keyClick(form->LedgerGrid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(m->rowCount(), lines);
    EXPECT_EQ(form->LedgerGrid->currentIndex().row(), lines - 1);
    EXPECT_EQ(form->TranType->text(), QStringLiteral("General Journal No. ") + lastJournal);
    QStringList balances;
    for (const QString& row : shown(form))
        balances << row.section(u'|', 6, 7);
    EXPECT_EQ(balances.join(u','), running);

    // A new Display reads the first page again; the workbook has every line under its heads.
    QTemporaryDir dir;
    form->exportPath = dir.filePath(QStringLiteral("ledger.xlsx"));
    form->ExcelBttn->click();
    fixtures::SheetReader sheet(form->exportPath);
    const int lastRow = 5 + lines;
    EXPECT_EQ(sheet.value(QStringLiteral("B%1").arg(lastRow)), QStringLiteral("JV ") + lastJournal);
    EXPECT_EQ(sheet.value(QStringLiteral("G%1").arg(lastRow)), QString::number(last.section(u'|', 0, 0).toDouble(), 'g', 12));
    EXPECT_EQ(sheet.value(QStringLiteral("H%1").arg(lastRow)), last.section(u'|', 1));
    EXPECT_EQ(sheet.value(QStringLiteral("H%1").arg(lastRow + 2)), last.section(u'|', 1));
    EXPECT_FALSE(sheet.has(QStringLiteral("A%1").arg(lastRow + 1)));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// A ledger too long to read whole prints a step at a time: the grid keeps only the page it
// shows, and the printed pages are those of every line read whole before the preview, page for
// page, each line's running balance going on exactly across the page breaks from the balance
// brought forward.
TEST_F(AccLedgersTest, ALongLedgerPrintsAStepAtATimeWhatItsLinesReadWholePrint)
{
    writeLongCashLedger(TooLongToReadWhole);
    const QDate from(2026, 9, 1);
    const QDate to(2027, 6, 30);
    const QStringList plain = plainLedger(from, to);
    ASSERT_GT(plain.size(), reports::ReportGrid::WholeRows);
    reports::AccLedgers* form = ledger();
    form->show();
    show(form, Cash, from, to);
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(form->LedgerQry().count(), reports::ReportGrid::PageRows);
    EXPECT_FALSE(form->LedgerPrint.isOpen());
    const report::Document& stepped = previews[0];
    ASSERT_GT(stepped.pages.size(), 50u);

    // Every line's balance and side as printed, page after page, against the plain running sum.
    QStringList printed;
    for (int page = 0; page < stepped.pageCount(); ++page)
        for (const QString& line : stepped.pageText(page).split(u'\n'))
            if (line.contains(QStringLiteral(" | Line ")))
                printed << line.section(QStringLiteral(" | "), -2).remove(u',').replace(QStringLiteral(" | "), QStringLiteral("|"));
    QStringList expected;
    for (const QString& line : plain)
        expected << line.section(u'|', 3);
    expected.removeFirst(); // the receipt of 15 September, described otherwise
    ASSERT_EQ(printed.size(), expected.size());
    EXPECT_EQ(printed, expected);
    // The second page breaks into a journal: its head repeats the brought-forward line and its
    // first line goes on from the first page's last.
    const QStringList firstPage = stepped.pageText(0).split(u'\n');
    ASSERT_GT(firstPage.size(), 2);
    EXPECT_EQ(firstPage.at(firstPage.size() - 2), QStringLiteral("01-10-26 | JV 118 | Line 51 | 1.00 | 1,034.50 | Debit"));
    EXPECT_EQ(stepped.pageText(1).split(u'\n').mid(0, 3),
              (QStringList{QStringLiteral("Date | Tran. No. | Ref. No. | Description | Debit Rs. | Credit Rs. | Balance Rs."),
                           QStringLiteral("Balance Brought Forward   | 1,000.00 | Debit"),
                           QStringLiteral("01-10-26 | JV 118 | Line 52 | 17.50 | 1,017.00 | Debit")}));

    // The same layout over every line read whole, as the window's own recordset holds them.
    db::Recordset whole;
    reports::runLedger(db.conn(), whole, {1, Cash, true, from, to});
    const report::RecordsetSource source(whole);
    report::Layout layout = reports::accLedgerLayout();
    report::initReportHeader(
        layout, reports::accLedgerCaptions(parent->BizName, parent->UName, parent->CurrencySymbol,
                                           {form->ACodeTxt->text(), form->Acc->text(),
                                            reports::ledgerPeriodLine(true, from, to, text::Clock::today()),
                                            form->OBLbl1->text(), form->OBLbl2->text(), form->OBLbl3->text(),
                                            form->Balance->text(), form->Status->text()}));
    report::PreviewDialog preview(layout, &source);
    EXPECT_EQ(stepped.text(), preview.document().text());

    // Over descriptions too long for two lines in their column, the lines read whole draw the
    // columns again to keep them to two; the long print, sized before its first page from what
    // the book tells, lays its first page out alike, text for text and place for place.
    const QString described = QStringLiteral("Wholesale Biscuits Assorted Cream Family Pack Chocolate Vanilla 24 x 12 at 1,234.50");
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = ? WHERE AccCode = ?"), {described, Cash});
    previews.clear();
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    reports::runLedger(db.conn(), whole, {1, Cash, true, from, to});
    const report::RecordsetSource described_(whole);
    const auto descWidth = [](const report::Layout& l) {
        for (const report::Control& c : l.detail.controls)
            if (c.column == QLatin1String("desc"))
                return c.rect.width();
        return 0;
    };
    EXPECT_GT(descWidth(report::sizedToData(layout, &described_)), descWidth(layout));
    report::PreviewDialog shortPrint(layout, &described_);
    const report::Page& a = shortPrint.document().pages.at(0);
    const report::Page& b = previews[0].pages.at(0);
    ASSERT_EQ(a.texts.size(), b.texts.size());
    for (qsizetype i = 0; i < a.texts.size(); ++i)
        EXPECT_EQ(std::tuple(a.texts[i].control, a.texts[i].text, a.texts[i].rect),
                  std::tuple(b.texts[i].control, b.texts[i].text, b.texts[i].rect));
}

// The ledger shows the book of its Display. A journal of 555.00 on Cash, dated inside the
// period and saved from another window while the ledger is open, is not held up by it, and
// moves none of the ledger's lines, running balances, count or totals, whatever page is read
// after it (Ctrl+End, Page Up, every line from the last and from the first). A ledger of a few
// hundred lines is read whole at its Display and holds no read of the book once the events
// after it have run, so that the WAL can be emptied whole; one too long for that holds its
// read while it is open, however many of its lines were shown, and lets it go as it closes.
// The next Display shows the journal.
class AccLedgersOfLengthTest : public AccLedgersTest, public ::testing::WithParamInterface<int> {};

TEST_P(AccLedgersOfLengthTest, ShowsTheBookOfItsDisplayWhileAJournalIsSaved)
{
    LongLedger l;
    l.documents = GetParam();
    const bool readWhole = l.lines() <= reports::ReportGrid::WholeRows;
    ASSERT_NO_FATAL_FAILURE(displayLongCashLedger(l, true));
    const auto& [documents, from, to, atDisplay, form, footerAtDisplay] = l;
    const int lines = l.lines();

    // Saved from another window through the main connection, which would fail at once rather
    // than wait for the window's read.
    parent->KLVXconn.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    qint64 journal = 0;
    EXPECT_NO_THROW(journal = saveJournal(parent->KLVXconn, 90000, QDate(2026, 10, 10), Cash, Capital,
                                          amount("555"), QStringLiteral("Saved meanwhile")));
    ASSERT_NE(journal, 0);
    const QStringList afterSave = plainLedger(from, to);
    ASSERT_EQ(afterSave.size(), lines + 1);

    // "busy log checkpointed" of a checkpoint that empties the WAL whole; busy 1 while a read
    // stands in it.
    db.conn().execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    const auto checkpoint = [&] {
        const db::ResultSet rs = db.conn().select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QStringLiteral("%1 %2 %3").arg(rs.rows[0][0].toInt()).arg(rs.rows[0][1].toInt()).arg(rs.rows[0][2].toInt());
    };
    const auto holdsRead = [&] { return checkpoint().startsWith(QStringLiteral("1 ")); };
    QApplication::processEvents();
    EXPECT_EQ(holdsRead(), !readWhole);

    // Ctrl+End, then Page Up: the lines and balances of the book at Display.
    form->LedgerGrid->setFocus();
    QTest::keyClick(form->LedgerGrid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form->LedgerGrid->model()->rowCount(), lines);
    EXPECT_EQ(form->LedgerGrid->currentIndex().row(), lines - 1);
    EXPECT_EQ(form->TranType->text(), QStringLiteral("General Journal No. %1").arg(100 + documents));
    QTest::keyClick(form->LedgerGrid, Qt::Key_PageUp);
    const int up = form->LedgerGrid->currentIndex().row();
    ASSERT_LT(up, lines - 1);

    // Every line shown, from the one Page Up reached: still the book of the Display; a ledger
    // read a page at a time still holds its read.
    EXPECT_EQ(shown(form).at(up).section(u'|', 3, 7), atDisplay.at(up));
    EXPECT_EQ(gridLines(form), atDisplay);
    EXPECT_EQ(footer(form), footerAtDisplay);
    QApplication::processEvents();
    EXPECT_EQ(holdsRead(), !readWhole);
    QTest::keyClick(form->LedgerGrid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(form->LedgerGrid->currentIndex().row(), 0);
    EXPECT_EQ(gridLines(form), atDisplay);
    EXPECT_EQ(footer(form), footerAtDisplay);

    // Display again: the book with the journal, its line in its place and the totals 555.00 up.
    show(form, Cash, from, to);
    QApplication::processEvents();
    EXPECT_EQ(gridLines(form), afterSave);
    const QStringList saved = afterSave.filter(QRegularExpression(QStringLiteral("^Saved meanwhile\\|")));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().section(u'|', 0, 2), QStringLiteral("Saved meanwhile|555.00|"));
    const auto money = [](const QString& shownAmount) { return *Money::parse(shownAmount); };
    EXPECT_EQ(money(form->TotalDr->text()), money(footerAtDisplay.section(u'|', 3, 3)) + amount("555"));
    EXPECT_EQ(form->TotalCr->text(), footerAtDisplay.section(u'|', 4, 4));
    // The closing balance with its side, debit positive.
    const auto closing = [&](const QString& balance, const QString& side) {
        const Money m = money(balance);
        return side == QLatin1String("Credit") ? Money() - m : m;
    };
    EXPECT_EQ(closing(form->Balance->text(), form->Status->text()),
              closing(footerAtDisplay.section(u'|', 5, 5), footerAtDisplay.section(u'|', 6, 6)) + amount("555"));
    EXPECT_EQ(form->Balance->text() + u'|' + form->Status->text(), afterSave.last().section(u'|', 3, 4));

    // Closed, the window reads nothing any more: the WAL is emptied whole.
    ASSERT_TRUE(parent->windows().close(QString::fromLatin1(reports::AccLedgersWindow)));
    EXPECT_EQ(checkpoint(), QStringLiteral("0 0 0"));
    EXPECT_EQ(QFileInfo(db.path() + QStringLiteral("-wal")).size(), 0);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ReadWholeOrByPages, AccLedgersOfLengthTest,
                         ::testing::Values(FewHundredLines, TooLongToReadWhole));

// 300 two-line journals saved by another copy of the program (a connection of its own) beside
// an open ledger of a few hundred lines that nobody has scrolled: the ledger read them whole at
// its Display and holds no read of the book, so the WAL never reaches 4 MB. The ledger shows
// the lines and figures of its Display throughout.
TEST_F(AccLedgersTest, ThreeHundredSavesBesideALedgerNotScrolledKeepTheWalSmall)
{
    LongLedger l;
    ASSERT_NO_FATAL_FAILURE(displayLongCashLedger(l, false));
    const auto& [documents, from, to, atDisplay, form, footerAtDisplay] = l;
    // What runs after the Display, as the window's events would.
    QApplication::processEvents();

    db::Connection otherCopy(db.path());
    const QString wal = db.path() + QStringLiteral("-wal");
    qint64 largest = 0;
    for (int i = 0; i < 300; ++i) {
        saveJournal(otherCopy, 2000 + i, QDate(2026, 10, 10 + i % 20), Cash, Capital, amount("12.50"),
                    QStringLiteral("Saved beside"));
        otherCopy.waitForWalCopy(); // the copy each save asks for, on the copier's thread
        largest = std::max(largest, QFileInfo(wal).size());
    }
    EXPECT_LT(largest, 4 * 1024 * 1024);
    EXPECT_EQ(plainLedger(from, to).size(), l.lines() + 300);
    EXPECT_EQ(form->LedgerGrid->model()->rowCount(), l.lines());
    EXPECT_EQ(gridLines(form), atDisplay);
    EXPECT_EQ(footer(form), footerAtDisplay);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

// A book SQLite refuses WAL (a file system that cannot share memory): the ledger reads every
// line at its Display and holds no read, so a journal saved from another window meanwhile goes
// through at once, where a held read would keep it waiting; the ledger shows the lines,
// balances and totals of its Display wherever it goes, and the next Display the journal.
class AccLedgersWithoutWalTest : public AccLedgersTest {
protected:
    void SetUp() override
    {
        fixtures::NoSharedMemory::reopen(db.conn());
        AccLedgersTest::SetUp();
    }
    fixtures::NoSharedMemory noSharedMemory;
};

TEST_F(AccLedgersWithoutWalTest, ASaveGoesThroughAtOnceBesideAnOpenLedger)
{
    ASSERT_FALSE(parent->KLVXconn.walGranted());
    LongLedger l;
    ASSERT_NO_FATAL_FAILURE(displayLongCashLedger(l, false));
    const auto& [documents, from, to, atDisplay, form, footerAtDisplay] = l;

    parent->KLVXconn.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_NO_THROW(saveJournal(parent->KLVXconn, 900, QDate(2026, 10, 10), Cash, Capital, amount("555"),
                                QStringLiteral("Saved meanwhile")));
    const QStringList afterSave = plainLedger(from, to);
    ASSERT_EQ(afterSave.size(), l.lines() + 1);

    form->LedgerGrid->setFocus();
    QTest::keyClick(form->LedgerGrid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form->LedgerGrid->currentIndex().row(), l.lines() - 1);
    EXPECT_EQ(form->TranType->text(), QStringLiteral("General Journal No. 250"));
    EXPECT_EQ(gridLines(form), atDisplay);
    EXPECT_EQ(footer(form), footerAtDisplay);

    show(form, Cash, from, to);
    EXPECT_EQ(gridLines(form), afterSave);
    EXPECT_EQ(footer(form), plainFooter(afterSave));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

} // namespace
