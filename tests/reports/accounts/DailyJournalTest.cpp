// The day book window driven as a user drives it: the menu, the period, "Display", the
// grid, the totals, the current line's labels, the drill-down and the keyboard.

#include "DayBookFixture.h"
#include "SaveJournal.h"

#include "fixtures/TabWalk.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "reports/accounts/DayBookRules.h"
#include "reports/common/ReportForm.h"
#include "vouchers/common/EntryForm.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// `documents` journals of three lines from TranNo 5001 and serial 1, dated over `days` days from
// `first`, every tenth cancelled when `cancelTenth`: two debits on one account and their sum
// credited to another, line j described `prefix` followed by j.
void writeThreeLineJournals(db::Connection& conn, int documents, const QDate& first, int days, bool cancelTenth,
                            const QString& prefix)
{
    conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                "INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, fyid, Cancel) "
                                "SELECT 5000 + i, i, date(?2, '+' || (i % ?3) || ' days'), 41, 1, ?4 AND i % 10 = 0 "
                                "FROM n"),
                 {documents, first.toString(Qt::ISODate), days, cancelTenth ? 1 : 0});
    conn.execute(
        QStringLiteral("WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < ?1 * 3 - 1) "
                       "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
                       "SELECT 5001 + j / 3, CASE j % 3 WHEN 2 THEN 10001001 ELSE 50001004 END, 'Account', ?2 || j, "
                       "CASE WHEN j % 3 < 2 THEN (j / 3 % 7 + 1) * 10000 END, "
                       "CASE WHEN j % 3 = 2 THEN (j / 3 % 7 + 1) * 20000 END FROM n"),
        {documents, prefix});
}

TEST_F(DayBookTest, UsualDayListsEveryLineInOrderWithExactTotals)
{
    writeUsualDay();
    ASSERT_TRUE(parent->menuItem(QStringLiteral("Reports"), 10)->isEnabled());
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Journal Report"));
    EXPECT_EQ(form->TtlLbl->text(), QStringLiteral("Totals Rs."));
    // Nothing runs before "Display".
    EXPECT_FALSE(form->GJQry().isOpen());
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 0);

    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(gridText(form->GJGrid),
              QStringLiteral(
                  "JV 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Freight Jan | 300.00 |  | \n"
                  "JV 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Month end | 200.00 |  | \n"
                  "JV 1 | 12-12-26 | 10001001 | Cash in Hand | Month end |  | 500.00 | \n"
                  "PCP 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Freight | 80.00 |  | \n"
                  "PCP 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Loading | 45.50 |  | \n"
                  "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Freight |  | 80.00 | \n"
                  "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Loading |  | 45.50 | \n"
                  "PCR 1 | 12-12-26 | 11001001 | Petty Bank | Scrap sold | 40.00 |  | Cancelled\n"
                  "PCR 1 | 12-12-26 | 40001001 | Sales | Scrap sold |  | 40.00 | Cancelled"));
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("665.50"));
    EXPECT_EQ(form->TotalCr->text(), QStringLiteral("665.50"));
    EXPECT_EQ(form->GJGrid->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("  Cancel"));

    // The labels and hidden boxes follow the grid's current line.
    EXPECT_EQ(form->TranType->text(), QStringLiteral("General Journal No. 1"));
    EXPECT_EQ(form->LTranNo->text(), QString::number(journal));
    EXPECT_EQ(form->LTranType->text(), QStringLiteral("41"));
    form->GJGrid->setCurrentIndex(form->GJGrid->model()->index(7, 2));
    EXPECT_EQ(form->TranType->text(), QStringLiteral("Petty Receipt No. 1"));
    EXPECT_EQ(form->LTranNo->text(), QString::number(receipt));
    EXPECT_EQ(form->LTranType->text(), QStringLiteral("39"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(DayBookTest, EmptyPeriodAndNegativeSums)
{
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    form->TotalDr->setText(QStringLiteral("stale"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 0);
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->TotalCr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->LTranNo->text(), QString());
    EXPECT_EQ(form->TranType->text(), QString());

    const qint64 jv = db.addDocument(41, 1, db.today());
    db.addDebit(jv, 50001004, amount("-1250"));
    db.addCredit(jv, 10001001, amount("-1250.005"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(gridText(form->GJGrid),
              QStringLiteral("JV 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards |  | (1250.00) |  | \n"
                             "JV 1 | 12-12-26 | 10001001 | Cash in Hand |  |  | (1250.01) | "));
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("(1250.00)"));
    EXPECT_EQ(form->TotalCr->text(), QStringLiteral("(1250.01)"));
}

TEST_F(DayBookTest, DefaultPeriodAndTheHandOverFlagAtLoad)
{
    struct Case {
        QDate fyStart;
        QDate fyEnd;
        QDate from;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2026, 7, 1), QDate(2027, 6, 30), QDate(2026, 12, 12), QDate(2026, 12, 12)},
        {QDate(2025, 7, 1), QDate(2026, 6, 30), QDate(2025, 7, 1), QDate(2026, 6, 30)},
    };
    for (const Case& c : cases) {
        parent->FYStart = c.fyStart;
        parent->FYEnd = c.fyEnd;
        parent->LOpen = true;
        reports::DailyJournal* form = openDayBook();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LedgerDt[0]->date(), c.from);
        EXPECT_EQ(form->LedgerDt[1]->date(), c.to);
        EXPECT_FALSE(parent->LOpen);
        EXPECT_EQ(parent->windows().subWindow(QStringLiteral("DailyJournal"))->pos(), QPoint(0, 0));
        ASSERT_TRUE(parent->windows().close(QStringLiteral("DailyJournal")));
        QApplication::processEvents();
    }
}

// The menu item again brings the open day book to the front with its period and lines.
TEST_F(DayBookTest, MenuAgainKeepsPeriodAndLines)
{
    writeUsualDay();
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    setPeriod(form, QDate(2026, 12, 1), QDate(2026, 12, 31));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    const QString shown = gridText(form->GJGrid);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 9);
    // A change of period alone shows nothing new.
    form->LedgerDt[0]->setDate(QDate(2026, 12, 13));
    EXPECT_EQ(gridText(form->GJGrid), shown);

    EXPECT_EQ(openDayBook(), form);
    EXPECT_EQ(form->LedgerDt[0]->date(), QDate(2026, 12, 13));
    EXPECT_EQ(form->LedgerDt[1]->date(), QDate(2026, 12, 31));
    EXPECT_EQ(gridText(form->GJGrid), shown);
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 0);
}

TEST_F(DayBookTest, DoubleClickOpensTheLinesDocument)
{
    writeUsualDay();
    const qint64 invoice = db.addDocument(32, 7, db.today());
    db.addDebit(invoice, 12001001, amount("900"));
    db.addCredit(invoice, 40001001, amount("900"));
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 11);
    EXPECT_EQ(form->GJGrid->model()->index(9, 0).data().toString(), QStringLiteral("SI 7"));

    const auto doubleClick = [&](int row) {
        const QRect cell = form->GJGrid->visualRect(form->GJGrid->model()->index(row, 3));
        QTest::mouseClick(form->GJGrid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(form->GJGrid->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // Each line opens its voucher's window on that voucher.
    struct Case {
        int row;
        const char* window;
        qint64 tranNo;
    };
    for (const Case& c : {Case{0, "GeneralJournal", journal}, Case{3, "CashPayments", payment},
                          Case{7, "CashReceipts", receipt}}) {
        form->GJGrid->scrollTo(form->GJGrid->model()->index(c.row, 0));
        doubleClick(c.row);
        QWidget* opened = parent->windows().find(QString::fromLatin1(c.window));
        ASSERT_NE(opened, nullptr) << c.window;
        EXPECT_EQ(opened->findChild<QLineEdit*>(QStringLiteral("TranNo"))->text(), QString::number(c.tranNo)) << c.window;
        EXPECT_EQ(parent->LedgerRef, c.tranNo) << c.window;
    }

    parent->LOpen = true;
    form->GJGrid->scrollTo(form->GJGrid->model()->index(9, 0));
    doubleClick(9);
    auto* invoiceForm = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(invoiceForm, nullptr);
    EXPECT_EQ(invoiceForm->DocNo->text(), QStringLiteral("7"));
    EXPECT_FALSE(parent->LOpen);
    EXPECT_EQ(parent->LedgerRef, invoice);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

TEST_F(DayBookTest, DrillDownWithoutTheKindsRightIsNotAllowed)
{
    const qint64 invoice = db.addDocument(32, 7, db.today());
    db.addDebit(invoice, 12001001, amount("900"));
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 1);
    const QRect cell = form->GJGrid->visualRect(form->GJGrid->model()->index(0, 1));
    QTest::mouseClick(form->GJGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form->GJGrid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Saved Sale Invoices"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 1);
}

// A document deleted after the day book was filled is still listed; its entry form says
// it is gone. A statement that cannot run says why and leaves an empty grid.
TEST_F(DayBookTest, DeletedDocumentAndFailedQuery)
{
    const qint64 invoice = db.addDocument(32, 7, db.today());
    db.addDebit(invoice, 12001001, amount("900"));
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 1);
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {invoice});
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 1);
    form->GJGrid->setFocus();
    QTest::keyClick(form->GJGrid, Qt::Key_Return);
    // Said once: the entry form opened by the drill-down looks for the document as it loads.
    EXPECT_EQ(svc.messageTitles(), QStringList({"Record Not Found"}));
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Last saved record not found. You may have deleted it or you "
                                                     "may not have saved any record yet."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Record Not Found"));

    ASSERT_TRUE(parent->windows().close(QStringLiteral("SaleInvoicesSimple")));
    svc.clearRecords();
    db.conn().execute(QStringLiteral("ALTER TABLE TranType RENAME TO KindsGone"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    ASSERT_EQ(svc.messages().size(), 1) << svc.messageTitles().join(u',').toStdString() << " / "
                                        << svc.messages().first().text.toStdString();
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Journal Report"));
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("no such table: TranType")))
        << svc.lastMessage().text.toStdString();
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 0);
    EXPECT_FALSE(form->GJQry().isOpen());
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->LTranNo->text(), QString());
    // Nothing to print either: "Print" says why and shows no layout.
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(svc.messages().size(), 2);
}

TEST_F(DayBookTest, KeyboardAlone)
{
    writeUsualDay();
    const qint64 invoice = db.addDocument(32, 7, db.today());
    db.addDebit(invoice, 12001001, amount("900"));
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);

    const fixtures::TabWalk walk = fixtures::walkTabChain(form);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "LedgerDt0, LedgerDt1, ViewBttn, PrintBttn, GJGrid");

    // Space presses "Display"; in the grid the arrows move the current line and Enter opens
    // its document.
    form->ViewBttn->setFocus();
    QTest::keyClick(form->ViewBttn, Qt::Key_Space);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 10);
    form->GJGrid->setFocus();
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(form->GJGrid, Qt::Key_Down);
    EXPECT_EQ(form->TranType->text(), QStringLiteral("Sale Invoice No. 7"));
    QTest::keyClick(form->GJGrid, Qt::Key_Return);
    auto* invoiceForm = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(invoiceForm, nullptr);
    EXPECT_EQ(invoiceForm->DocNo->text(), QStringLiteral("7"));
}

// A day book too long to read whole: the first page shows at once, Ctrl+End reads on to the last
// line, the lines read page by page are those of the whole statement in its order (lines
// alike in date, reference and amounts by their serial), the totals are every line's from
// the first moment, partial months and cancelled documents included, and Print prints them all.
TEST_F(DayBookTest, ALongDayBookReadsItsLinesPageByPageWithTotalsOfEveryLine)
{
    // Enough that the period holds more lines than a Display reads whole.
    const int documents = reports::ReportGrid::WholeRows * 31 / 21 / 3 + 100;
    db.conn().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, fyid, Cancel) "
        "SELECT 5000 + i, i, date('2026-11-20', '+' || (i % 31) || ' days'), 41, CASE WHEN i = 7 THEN 2 ELSE 1 END, "
        "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END FROM n"),
        {documents});
    db.conn().execute(QStringLiteral(
        "WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < ? * 3 - 1) "
        "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
        "SELECT 5001 + j / 3, CASE j % 3 WHEN 2 THEN 10001001 ELSE 50001004 END, 'Account', "
        "CASE j % 3 WHEN 0 THEN 'a' WHEN 1 THEN 'b' ELSE 'c' END, "
        "CASE WHEN j % 3 < 2 THEN (j / 3 % 7 + 1) * 10000 END, CASE WHEN j % 3 = 2 THEN (j / 3 % 7 + 1) * 20000 END "
        "FROM n"),
        {documents});
    // Lines without an amount, which the day book leaves out: a live document's and a cancelled one's.
    db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
                                     "VALUES (5008, 10001001, 'Account', 'z', 0, NULL), "
                                     "(5010, 10001001, 'Account', 'z', NULL, 0)"));
    const QDate from(2026, 11, 25);
    const QDate to(2026, 12, 15);
    const db::Params period{from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
    const QString inPeriod = QStringLiteral(
        "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo WHERE t.fyid = 1 AND t.TranDate >= ? "
        "AND t.TranDate <= ? AND (s.Debit <> 0 OR s.Credit <> 0)");
    const int lines = db.conn().scalar(QStringLiteral("SELECT COUNT(*) ") + inPeriod, period).toInt();
    ASSERT_GT(lines, reports::ReportGrid::WholeRows);

    reports::DailyJournal* form = openDayBook();
    setPeriod(form, from, to);
    form->ViewBttn->click();
    QApplication::processEvents();
    EXPECT_EQ(form->GJGrid->model()->rowCount(), lines);
    EXPECT_EQ(form->GJQry().count(), reports::ReportGrid::PageRows);
    const auto sum = [&](const char* column) {
        return text::formatNumber(
            Money::fromRaw(db.conn().scalar(QStringLiteral("SELECT SUM(s.%1) ").arg(QLatin1String(column)) + inPeriod,
                                            period).toLongLong()),
            u"0.00;(0.00)");
    };
    EXPECT_EQ(form->TotalDr->text(), sum("Debit"));
    EXPECT_EQ(form->TotalCr->text(), sum("Credit"));

    form->GJGrid->setFocus();
    QTest::keyClick(form->GJGrid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(form->GJGrid->model()->rowCount(), lines);
    EXPECT_EQ(form->GJGrid->currentIndex().row(), lines - 1);
    const reports::ReportQuery whole = reports::dayBookQuery(1, from, to);
    db::Recordset all = db::Recordset::open(db.conn(), whole.sql, whole.params);
    const auto serials = [](db::Recordset& rs) {
        QStringList out;
        for (bool on = rs.first(); on; on = rs.next())
            out << rs.text("Serial") + rs.text("Desc");
        return out;
    };
    // The lines bound to the grid's current line are the last page of the day book, in its order.
    db::Recordset shown = form->GJQry().clone();
    const int lastPage = (lines - 1) / reports::ReportGrid::PageRows * reports::ReportGrid::PageRows;
    EXPECT_EQ(serials(shown), serials(all).mid(lastPage));
    // A document's two equal debits keep their own order.
    EXPECT_TRUE(serials(all).join(u',').contains(QRegularExpression(QStringLiteral("^\\d+a,\\d+b,\\d+c,"))));
    ASSERT_TRUE(all.last());
    EXPECT_EQ(form->TranType->text(), all.text("TranRefLong"));

    // Print runs the day book again and prints every line, not the first page only; the
    // window keeps only the page it shows.
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(form->GJQry().count(), reports::ReportGrid::PageRows);
    const QString printed = previews.back().text();
    EXPECT_EQ(printed.count(QStringLiteral(" | Account | ")), lines);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

// The day book shows the book of its Display. A journal of two lines saved from another window
// while it is open, dated in the middle of the period, neither shows among its lines nor pushes
// any out, nor changes its count or totals, whatever page is read after it (Ctrl+End, Page Up,
// every line from the last and from the first). The next Display shows both lines in their
// place and totals 555.00 up.
TEST_F(DayBookTest, ShowsTheBookOfItsDisplayWhileAJournalIsSaved)
{
    // 200 documents, one in ten cancelled, of three lines each, each line described "L n".
    writeThreeLineJournals(db.conn(), 200, QDate(2026, 11, 1), 40, true, QStringLiteral("L "));
    const QDate from(2026, 11, 1);
    const QDate to(2026, 12, 15);
    // The day book's lines as the book holds them: "desc | debit | credit | cancel".
    const auto bookLines = [&] {
        const reports::ReportQuery whole = reports::dayBookQuery(1, from, to);
        const auto cell = [](const QVariant& v) {
            return v.isNull() ? QString() : text::formatNumber(Money::fromRaw(v.toLongLong()), u"0.00");
        };
        QStringList out;
        db::Recordset rs = db::Recordset::open(db.conn(), whole.sql, whole.params);
        for (bool on = rs.first(); on; on = rs.next())
            out << QStringList{rs.text("Desc"), cell(rs.value("Debit")), cell(rs.value("Credit")),
                               rs.value("Cancel").toInt() ? QStringLiteral("Cancelled") : QString()}
                       .join(QStringLiteral(" | "));
        return out;
    };
    const auto gridLines = [](const QTableView* grid) {
        QStringList out;
        for (const QString& row : gridText(grid).split(u'\n'))
            out << row.section(QStringLiteral(" | "), 4, 7);
        return out;
    };
    const QStringList atDisplay = bookLines();
    ASSERT_EQ(atDisplay.size(), 600);

    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    setPeriod(form, from, to);
    form->ViewBttn->click();
    QApplication::processEvents();
    const QString totalDr = form->TotalDr->text();
    const QString totalCr = form->TotalCr->text();

    parent->KLVXconn.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_NO_THROW(saveJournal(parent->KLVXconn, 900, QDate(2026, 11, 20), 50001004, 10001001, amount("555"),
                                QStringLiteral("Saved meanwhile")));
    const QStringList afterSave = bookLines();
    ASSERT_EQ(afterSave.size(), 602);

    QTableView* grid = form->GJGrid;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 600);
    EXPECT_EQ(grid->currentIndex().row(), 599);
    QTest::keyClick(grid, Qt::Key_PageUp);
    const int up = grid->currentIndex().row();
    ASSERT_LT(up, 599);
    EXPECT_EQ(gridLines(grid).at(up), atDisplay.at(up));
    EXPECT_EQ(gridLines(grid), atDisplay);
    EXPECT_EQ(form->TotalDr->text(), totalDr);
    EXPECT_EQ(form->TotalCr->text(), totalCr);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(gridLines(grid), atDisplay);

    form->ViewBttn->click();
    QApplication::processEvents();
    EXPECT_EQ(gridLines(grid), afterSave);
    EXPECT_EQ(afterSave.filter(QStringLiteral("Saved meanwhile")),
              QStringList({QStringLiteral("Saved meanwhile | 555.00 |  | "), QStringLiteral("Saved meanwhile |  | 555.00 | ")}));
    EXPECT_EQ(*Money::parse(form->TotalDr->text()), *Money::parse(totalDr) + amount("555"));
    EXPECT_EQ(*Money::parse(form->TotalCr->text()), *Money::parse(totalCr) + amount("555"));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

// A day book of many pages shown at its first page holds its read while it is open: 300 two-
// line journals saved beside it through the posting service grow the WAL past 4 MB, and the
// day book keeps the totals of its Display. Once the window closes, the next save brings the
// WAL back under 4 MB.
TEST_F(DayBookTest, TheWalGrownBesideAnOpenDayBookShrinksAtTheFirstSaveAfterItCloses)
{
    // More lines than a Display reads whole.
    writeThreeLineJournals(db.conn(), 1700, QDate(2026, 12, 1), 28, false, QStringLiteral("Line "));
    const QDate from(2026, 12, 1);
    const QDate to(2026, 12, 31);
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    setPeriod(form, from, to);
    form->ViewBttn->click();
    QApplication::processEvents();
    ASSERT_EQ(form->GJGrid->model()->rowCount(), 5100);
    ASSERT_GT(5100, reports::ReportGrid::WholeRows);
    EXPECT_EQ(form->GJQry().count(), reports::ReportGrid::PageRows);
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("13594.00"));
    EXPECT_EQ(form->TotalCr->text(), QStringLiteral("13594.00"));

    const QString wal = db.path() + QStringLiteral("-wal");
    const auto save = [&](int i) {
        saveJournal(parent->KLVXconn, 3000 + i, QDate(2026, 12, 1 + i % 28), 50001004, 10001001, amount("12.50"),
                    QStringLiteral("Saved beside"));
    };
    for (int i = 0; i < 300; ++i)
        save(i);
    QApplication::processEvents();
    EXPECT_GT(QFileInfo(wal).size(), 4 * 1024 * 1024);
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 5100);
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("13594.00"));

    ASSERT_TRUE(parent->windows().close(QString::fromLatin1(reports::DailyJournalWindow)));
    save(300);
    parent->KLVXconn.waitForWalCopy(); // the copy that save asked for, on the copier's thread
    EXPECT_LT(QFileInfo(wal).size(), 4 * 1024 * 1024);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

} // namespace
