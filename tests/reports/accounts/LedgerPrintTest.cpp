// The printed ledgers read back from their page models: the single ledger with and without a
// period, and the multi-ledger dialog (its refresh at opening, its refusals, accounts without
// lines, the period's brought-forward line and a page per account).

#include "AccountBookFixture.h"
#include "fixtures/LargeBookStatistics.h"
#include "fixtures/LayoutFit.h"
#include "fixtures/PrintRefusal.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "platform/report/HandOver.h"
#include "platform/report/Painter.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/accounts/PrintLedgers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// The ledgers of `r` as their long print reads them, a step at a time from a snapshot of its own,
// sized by what it is told before its first page.
report::SteppedChapterSource longLedgers(db::Connection& conn, const reports::MultiLedgerRequest& r)
{
    const reports::MultiLedgerQueries q = reports::multiLedgerQueries(r);
    using Query = report::SteppedChapterSource::Query;
    const auto query = [](const reports::ReportQuery& rq) { return Query{rq.sql, rq.params}; };
    return report::SteppedChapterSource(std::make_unique<db::ReadSnapshot>(conn), query(q.count), query(q.accounts),
                                        QStringLiteral("ChildCmd"), query(q.lines), QStringLiteral("AccNo"), 0,
                                        query(q.counted), q.told);
}

class LedgerPrintTest : public AccountBookTest {
protected:
    void SetUp() override
    {
        AccountBookTest::SetUp();
        writeYearBook();
    }

    // The customer's whole-year ledger as the book holds it.
    const QStringList CustomerLines{QStringLiteral("10-08-26 | SI 1 | Sale | 320.00 | 320.00 | Debit"),
                                    QStringLiteral("15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit"),
                                    QStringLiteral("Totals  Rs. | 320.00 | 200.00 | 120.00 | Debit")};

    // The multi-ledger dialog's accounts narrowed to the customer's alone.
    void chooseCustomer(reports::PrintLedgers& dialog) const
    {
        dialog.LedgerOpt[2]->click();
        dialog.CodeFrom->setText(QString::number(customer));
        dialog.CodeTo->setText(QString::number(customer));
    }

    // The customer's lines and totals in a print of many ledgers: the `count` lines (its two
    // lines and totals, unless more are written) that begin three below its heading; none
    // without the heading.
    static QStringList customerLines(const report::Document& printed, int count = 3)
    {
        const QStringList lines = printed.text().split(u'\n');
        const qsizetype at = lines.indexOf(QStringLiteral("12001002 | Ahmed Stores"));
        return at < 0 ? QStringList() : lines.mid(at + 3, count);
    }
};

TEST_F(LedgerPrintTest, SingleLedgerAsTheWindowShowsIt)
{
    auto* form = qobject_cast<reports::AccLedgers*>(parent->openWindow(QString::fromLatin1(reports::AccLedgersWindow)));
    form->ACodeTxt->setText(QString::number(customer));
    form->PrintBttn->click();
    form->DateOpt->setChecked(true);
    form->LedgerDt[0]->setDate(QDate(2026, 9, 1));
    form->LedgerDt[1]->setDate(QDate(2026, 9, 30));
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Accounts Ledgers"));
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "12001002 | Ahmed Stores\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Ref. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                                 "10-08-26 | SI 1 | Sale | 320.00 | 320.00 | Debit\n"
                                                 "15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit\n"
                                                 "Totals  Rs. | 320.00 | 200.00 | 120.00 | Debit\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    EXPECT_EQ(previews[1].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "12001002 | Ahmed Stores\n"
                                                 "Ledger For The Period From  September 01, 2026  To  September 30, 2026\n"
                                                 "Date | Tran. No. | Ref. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                                 "Balance Brought Forward   | 320.00 | Debit\n"
                                                 "15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit\n"
                                                 "Totals  Rs. | 0.00 | 200.00 | 120.00 | Debit\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The window keeps its lines.
    EXPECT_TRUE(form->LedgerQry().isOpen());
    EXPECT_EQ(form->LedgerGrid->model()->rowCount(), 1);

    // Without an account: refused, nothing printed.
    form->ACodeTxt->setText(QStringLiteral("1"));
    form->PrintBttn->click();
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Select a valid account to print ledger."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Select Account"));
}

TEST_F(LedgerPrintTest, MultiLedgerKeepsAResavedDocumentInItsPlace)
{
    resaveSameDayInvoice();
    reports::PrintLedgers dialog(*parent);
    dialog.Timer1.fireNow();
    chooseCustomer(dialog);
    dialog.PeriodOpt->setChecked(true);
    dialog.LedgerDt[0]->setDate(QDate(2026, 10, 1));
    dialog.LedgerDt[1]->setDate(QDate(2026, 10, 31));
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList page = previews[0].pageText(0).split(u'\n');
    EXPECT_EQ(page.mid(4, 4), (QStringList{QStringLiteral("Balance Brought Forward ... | 120.00 | Debit"),
                                           QStringLiteral("05-10-26 | SI 2 | Sale | 3,150.00 | 3,270.00 | Debit"),
                                           QStringLiteral("05-10-26 | CR 2 | Received | 3,150.00 | 120.00 | Debit"),
                                           QStringLiteral("Totals  Rs. | 3,150.00 | 3,150.00 | 120.00 | Debit")}));
}

// A refresh that fails leaves the balances stored before, which the book no longer holds: it
// says why, and every Print of this opening is refused with the same reason, never printing
// them. Opened again once the fault is gone, the dialog refreshes and prints the book's figures.
TEST_F(LedgerPrintTest, MultiLedgerWhoseRefreshFailsSaysWhyAndRefusesEveryPrint)
{
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 1, Status = 'Stale'"));
    // A trigger that refuses every write of a stored balance stands for a full disk.
    db.conn().execute(QStringLiteral("CREATE TRIGGER NoBalance BEFORE UPDATE OF Balance ON SubTransactions "
                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    const QString refusal = QStringLiteral("The account balances could not be brought up to date, so the ledgers cannot "
                                           "be printed. Close this window and open it again to retry.\n\n"
                                           "Reason: database or disk is full");
    reports::PrintLedgers dialog(*parent);
    dialog.show();
    dialog.Timer1.fireNow();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, refusal);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Print Accounts Ledgers"));
    EXPECT_FALSE(dialog.LFrame->isHidden());
    EXPECT_FALSE(dialog.Timer1.isArmed());

    fixtures::expectEveryPrintRefused(dialog, svc, previews, refusal, QStringLiteral("Print Accounts Ledgers"),
                                      QString::number(customer),
                                      [&] { db.conn().execute(QStringLiteral("DROP TRIGGER NoBalance")); });
    EXPECT_FALSE(dialog.MultiLedgersQry.isOpen());

    // Opened again: the refresh runs, and the ledgers print what the book holds.
    reports::PrintLedgers again(*parent);
    svc.clearRecords();
    again.Timer1.fireNow();
    EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
    chooseCustomer(again);
    again.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(customerLines(previews[0]), CustomerLines) << previews[0].text().toStdString();
}

// Print pressed as the dialog shows, before its refresh's countdown has run out: the refresh
// runs first and the print follows with the balances it stored; a refresh that fails says why,
// once, and nothing prints; the next press is refused with the same reason.
TEST_F(LedgerPrintTest, MultiLedgerPrintedBeforeItsRefreshRanRefreshesFirst)
{
    const QString refusal = QStringLiteral("The account balances could not be brought up to date, so the ledgers cannot "
                                           "be printed. Close this window and open it again to retry.\n\n"
                                           "Reason: database or disk is full");
    const struct {
        const char* name;
        bool failing;
    } cases[] = {{"a sound book", false}, {"a full disk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 1, Status = 'Stale'"));
        if (c.failing)
            db.conn().execute(QStringLiteral("CREATE TRIGGER NoBalance BEFORE UPDATE OF Balance ON SubTransactions "
                                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        previews.clear();
        svc.clearRecords();
        reports::PrintLedgers dialog(*parent);
        dialog.show();
        ASSERT_TRUE(dialog.Timer1.isArmed());
        QTest::keyClick(dialog.PrintBttn, Qt::Key_Space);
        EXPECT_FALSE(dialog.Timer1.isArmed());
        if (!c.failing) {
            EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(customerLines(previews[0]), CustomerLines) << previews[0].text().toStdString();
            EXPECT_FALSE(previews[0].text().contains(QStringLiteral("Stale")));
        } else {
            // The press that ran the refresh has said why, once; the next one is refused alike.
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, refusal);
            EXPECT_TRUE(previews.empty());
            fixtures::expectPrintRefused([&] { QTest::keyClick(dialog.PrintBttn, Qt::Key_Space); }, svc, previews,
                                         refusal, QStringLiteral("Print Accounts Ledgers"));
            db.conn().execute(QStringLiteral("DROP TRIGGER NoBalance"));
        }
    }
}

TEST_F(LedgerPrintTest, MultiLedgerRefreshesThenPrintsTheChosenAccounts)
{
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = 1, Status = 'Stale'"));
    reports::PrintLedgers dialog(*parent);
    EXPECT_TRUE(dialog.LFrame->isHidden());
    dialog.Timer1.fireNow();
    EXPECT_FALSE(dialog.LFrame->isHidden());
    EXPECT_TRUE(dialog.WaitLbl->isHidden());
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Status FROM SubTransactions WHERE AccCode = ? AND Credit = 2000000"),
                               {customer}).toString(),
              QStringLiteral("Debit"));

    // Refusals in order; a main type without a choice, then a range without its last code.
    struct Step {
        std::function<void()> choose;
        const char* message;
        const char* title;
    };
    const Step steps[] = {
        {[&] { dialog.LedgerOpt[1]->click(); dialog.SubTypeOpt->setChecked(true); },
         "Select correct sub account type to print ledgers.", "Select Account Type"},
        {[&] { dialog.SubTypeOpt->setChecked(false); dialog.MainList->setEditText(QStringLiteral("Nothing")); },
         "Select correct main account type to print ledgers.", "Select Account Type"},
        {[&] { dialog.LedgerOpt[2]->click(); dialog.CodeFrom->setText(QString::number(Cash)); },
         "Select account code to end at.", "Select Account Code"},
    };
    for (const Step& s : steps) {
        s.choose();
        svc.clearRecords();
        dialog.PrintBttn->click();
        ASSERT_EQ(svc.messages().size(), 1) << s.message;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(s.message));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(s.title));
    }
    EXPECT_TRUE(previews.empty());

    // A range from cash to the customer, for September, one page per account.
    dialog.CodeTo->setText(QString::number(customer));
    dialog.PeriodOpt->setChecked(true);
    dialog.LedgerDt[0]->setDate(QDate(2026, 9, 1));
    dialog.LedgerDt[1]->setDate(QDate(2026, 9, 30));
    dialog.NewPageOpt->setChecked(true);
    svc.clearRecords();
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews[0];
    EXPECT_EQ(doc.title, QStringLiteral("Account Ledgers"));
    ASSERT_EQ(doc.pages.size(), 3) << doc.text().toStdString();
    EXPECT_EQ(doc.pageText(0), QStringLiteral("Tarvo Traders\n"
                                              "10001001 | Cash in Hand\n"
                                              "Ledger For The Period From  September 01, 2026  To  September 30, 2026\n"
                                              "Date | Tran. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                              "Balance Brought Forward ... | 1,000.00 | Debit\n"
                                              "15-09-26 | CR 1 | 200.00 | 1,200.00 | Debit\n"
                                              "Totals  Rs. | 200.00 | 0.00 | 1,200.00 | Debit\n"
                                              "Date 12-12-2026 | Page  1  of  3 | Printed By: Admin"));
    // The walk-in customer has no line: brought forward, no lines, closing = brought forward.
    EXPECT_EQ(doc.pageText(1), QStringLiteral("Tarvo Traders\n"
                                              "12001001 | Walk-in Customer\n"
                                              "Ledger For The Period From  September 01, 2026  To  September 30, 2026\n"
                                              "Date | Tran. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                              "Balance Brought Forward ... | 0.00 | Debit\n"
                                              "Totals  Rs. | 0.00 | 0.00 | 0.00 | Debit\n"
                                              "Date 12-12-2026 | Page  2  of  3 | Printed By: Admin"));
    EXPECT_EQ(doc.pageText(2).split(u'\n').value(5), QStringLiteral("15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit"));
    EXPECT_FALSE(dialog.MultiLedgersQry.isOpen());

    // The whole year, accounts one after another, without the brought-forward line.
    previews.clear();
    dialog.PeriodOpt->setChecked(false);
    dialog.NewPageOpt->setChecked(false);
    dialog.LedgerOpt[1]->click();
    dialog.MainList->setEditText(QStringLiteral("Customers (Current Assets)"));
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].pages.size(), 1);
    EXPECT_EQ(previews[0].pageText(0), QStringLiteral("Tarvo Traders\n"
                                                      "12001001 | Walk-in Customer\n"
                                                      "Ledger For The Period Ended On  December 12, 2026\n"
                                                      "Date | Tran. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                                      "Totals  Rs. | 0.00 | 0.00 | 0.00 | Debit\n"
                                                      "12001002 | Ahmed Stores\n"
                                                      "Ledger For The Period Ended On  December 12, 2026\n"
                                                      "Date | Tran. No. | Description | Debit Rs. | Credit Rs. | Balance Rs.\n"
                                                      "10-08-26 | SI 1 | Sale | 320.00 | 320.00 | Debit\n"
                                                      "15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit\n"
                                                      "Totals  Rs. | 320.00 | 200.00 | 120.00 | Debit\n"
                                                      "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
}

} // namespace

namespace {

// Beside the year's book: a sale of trillions on 3 August and its return on 4 August, and a
// receipt on 25 September, all outside a period from 5 August to 20 September that cuts both
// months.
class LedgerCutMonthsTest : public LedgerPrintTest {
protected:
    void SetUp() override
    {
        LedgerPrintTest::SetUp();
        const qint64 large = db.addDocument(32, 3, QDate(2026, 8, 3));
        db.addDebit(large, customer, amount("9876543210123.45"), QStringLiteral("Sale"));
        db.addCredit(large, Sales, amount("9876543210123.45"));
        const qint64 returned = db.addDocument(35, 1, QDate(2026, 8, 4));
        db.addDebit(returned, Sales, amount("9876543210123.45"));
        db.addCredit(returned, customer, amount("9876543210123.45"), QStringLiteral("Returned"));
        const qint64 late = db.addDocument(38, 3, QDate(2026, 9, 25));
        db.addDebit(late, Cash, amount("5000"));
        db.addCredit(late, customer, amount("5000"), QStringLiteral("Received"));
        reports::LedgerBalanceRefresh(db.conn(), 1);
    }

    reports::MultiLedgerRequest request(bool period, const QDate& from, const QDate& to)
    {
        reports::MultiLedgerRequest r;
        r.fyid = 1;
        r.period = period;
        r.from = from;
        r.to = to;
        if (!period)
            std::tie(r.yearFirst, r.yearLast) = reports::yearDocumentDates(db.conn(), 1);
        return r;
    }

    // The rows of a statement, each as its values joined by " | ".
    QStringList rows(const QString& sql, const db::Params& params)
    {
        QStringList out;
        db.conn().forEachRow(sql, params, [&](const std::vector<QVariant>& row) {
            QStringList values;
            for (const QVariant& v : row)
                values << v.toString();
            out << values.join(QStringLiteral(" | "));
            return true;
        });
        return out;
    }
};

// Each account's debits and credits told before the first page (multiLedgerQueries' told) are
// those its ledger prints over a period that cuts its months at both ends, not its months'.
TEST_F(LedgerCutMonthsTest, WhatTheLedgersAreToldIsWhatTheyPrint)
{
    const reports::MultiLedgerQueries q = reports::multiLedgerQueries(request(true, QDate(2026, 8, 5), QDate(2026, 9, 20)));
    const auto teller = std::find_if(q.told.begin(), q.told.end(),
                                     [](const report::ToldBy& t) { return t.columns.contains(QStringLiteral("Debit")); });
    ASSERT_NE(teller, q.told.end());
    const QStringList printed =
        rows(QStringLiteral("SELECT AccCode, SUM(IFNULL(Debit, 0)), SUM(IFNULL(Credit, 0)) FROM (%1) GROUP BY AccCode "
                            "ORDER BY AccCode")
                 .arg(q.lines.sql),
             q.lines.params);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("%1 | 2000000 | 0").arg(Cash), QStringLiteral("%1 | 3200000 | 2000000").arg(customer),
                                    QStringLiteral("%1 | 0 | 3200000").arg(Sales)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AccNo, Debit, Credit FROM (%1) WHERE Debit <> 0 OR Credit <> 0 ORDER BY AccNo")
                       .arg(teller->query.sql),
                   teller->query.params),
              printed);
}

// The ledgers read a step at a time (a long print) are laid out as the same ledgers read whole
// (a short one) over the whole year, whole months and a period cutting its months, each from
// what the book tells before the first page: every text of the first page stands where the
// short print has it.
TEST_F(LedgerCutMonthsTest, ALongPrintOfTheLedgersIsLaidOutAsTheShortOne)
{
    struct Period {
        const char* what;
        bool period;
        QDate from;
        QDate to;
    };
    const Period periods[] = {{"the whole year", false, QDate(2026, 8, 1), QDate(2026, 9, 30)},
                              {"whole months", true, QDate(2026, 8, 1), QDate(2026, 9, 30)},
                              {"a period cutting its months", true, QDate(2026, 8, 5), QDate(2026, 9, 20)}};
    for (const auto& [what, period, from, to] : periods) {
        SCOPED_TRACE(what);
        const reports::MultiLedgerRequest r = request(period, from, to);
        const report::Layout layout = reports::accLedgerMultiLayout(period, false);
        const auto shortPrint = reports::multiLedgerSource(db.conn(), r);
        ASSERT_FALSE(shortPrint->readsInOrder());
        const report::SteppedChapterSource longPrint = longLedgers(db.conn(), r);
        ASSERT_TRUE(longPrint.readsInOrder());
        const report::Document a = report::render(layout, shortPrint.get());
        const report::Document b = report::render(layout, &longPrint);
        if (const QString folder = qEnvironmentVariable("TARVO_FIT_PDFS"); !folder.isEmpty()) {
            const QString name = QString::fromLatin1(what).replace(QLatin1Char(' '), QLatin1Char('-'));
            report::savePdf(a, QDir(folder).filePath(QStringLiteral("ledgers-short-%1.pdf").arg(name)));
            report::savePdf(b, QDir(folder).filePath(QStringLiteral("ledgers-long-%1.pdf").arg(name)));
        }
        ASSERT_EQ(a.pageCount(), b.pageCount());
        EXPECT_EQ(fixtures::longPrintFaults(layout, shortPrint.get(), &longPrint).toStdString(), "");
    }
}

// A sale numbered with fifteen digits on 3 August, before a period cutting its months: the
// references told before the first page (multiLedgerQueries' told) are as wide, kind by kind, as
// those the ledgers print, every account's or the customer's alone, not the year's highest
// number; those of whole months and of the whole year print it.
TEST_F(LedgerCutMonthsTest, TheReferencesTheLedgersAreToldAreThoseTheyPrint)
{
    const qint64 numbered = db.addDocument(32, 4, QDate(2026, 8, 3));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET DocNo = 123456789012345 WHERE TranNo = ?"), {numbered});
    db.addDebit(numbered, customer, amount("10"), QStringLiteral("Sale"));
    db.addCredit(numbered, Sales, amount("10"));
    // A receipt of the period touching neither the customer nor sales.
    const qint64 other = db.addDocument(38, 4, QDate(2026, 9, 10));
    db.addDebit(other, Cash, amount("7"), QStringLiteral("Cash"));
    db.addCredit(other, Sales, amount("7"), QStringLiteral("Cash"));
    reports::LedgerBalanceRefresh(db.conn(), 1);
    const QString customerOnly = QStringLiteral(" AND a.AccCode >= ? AND a.AccCode <= ?");
    const struct {
        const char* what;
        bool period;
        QDate from;
        QDate to;
        QString accounts;
        db::Params params;
        QStringList widest; // each kind's widest printed reference
    } cases[] = {
        {"every account, whole months", true, QDate(2026, 8, 1), QDate(2026, 9, 30), {}, {},
         {QStringLiteral("CR 4"), QStringLiteral("SI 123456789012345"), QStringLiteral("SR 1")}},
        {"every account, a period cutting its months", true, QDate(2026, 8, 5), QDate(2026, 9, 20), {}, {},
         {QStringLiteral("CR 4"), QStringLiteral("SI 1")}},
        {"the customer, a period cutting its months", true, QDate(2026, 8, 5), QDate(2026, 9, 20), customerOnly,
         {customer, customer}, {QStringLiteral("CR 1"), QStringLiteral("SI 1")}},
        {"every account, the whole year", false, QDate(2026, 8, 1), QDate(2026, 9, 30), {}, {},
         {QStringLiteral("CR 4"), QStringLiteral("OE 1"), QStringLiteral("SI 123456789012345"), QStringLiteral("SR 1")}},
        {"the customer, the whole year", false, QDate(2026, 8, 1), QDate(2026, 9, 30), customerOnly, {customer, customer},
         {QStringLiteral("CR 3"), QStringLiteral("SI 123456789012345"), QStringLiteral("SR 1")}},
    };
    // Each kind's widest reference among the rows of a statement.
    const QString widest = QStringLiteral("SELECT MAX(TranRefShort) FROM (SELECT TranRefShort, LENGTH(TranRefShort) AS n, "
                                          "MAX(LENGTH(TranRefShort)) OVER (PARTITION BY substr(TranRefShort, 1, "
                                          "instr(TranRefShort, ' '))) AS m FROM (%1)) WHERE n = m GROUP BY "
                                          "substr(TranRefShort, 1, instr(TranRefShort, ' ')) ORDER BY 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports::MultiLedgerRequest r = request(c.period, c.from, c.to);
        r.accountWhere = c.accounts;
        r.params = c.params;
        const reports::MultiLedgerQueries q = reports::multiLedgerQueries(r);
        const auto teller = std::find_if(q.told.begin(), q.told.end(),
                                         [](const report::ToldBy& t) { return t.columns.contains(QStringLiteral("TranRefShort")); });
        ASSERT_NE(teller, q.told.end());
        EXPECT_EQ(rows(widest.arg(q.lines.sql), q.lines.params), c.widest);
        EXPECT_EQ(rows(widest.arg(teller->query.sql), teller->query.params), c.widest);
    }
}

} // namespace

// The whole year's ledger is read between its documents' first and last dates: a document of
// the year dated after its end still prints, last; a cancelled one dated later does not, nor
// widens the dates.
TEST_F(LedgerPrintTest, MultiLedgerOfTheWholeYearPrintsEveryDocumentOfTheYear)
{
    const qint64 late = db.addDocument(32, 5, QDate(2027, 7, 3));
    db.addDebit(late, customer, amount("80"), QStringLiteral("Late sale"));
    db.addCredit(late, Sales, amount("80"));
    const qint64 cancelled = db.addDocument(32, 6, QDate(2027, 8, 1));
    db.addDebit(cancelled, customer, amount("45"), QStringLiteral("Cancelled sale"));
    db.addCredit(cancelled, Sales, amount("45"));
    db.setCancelled(cancelled, true);
    EXPECT_EQ(reports::yearDocumentDates(db.conn(), 1), std::pair(QDate(2026, 6, 30), QDate(2027, 7, 3)));

    reports::PrintLedgers dialog(*parent);
    dialog.Timer1.fireNow();
    chooseCustomer(dialog);
    dialog.PeriodOpt->setChecked(false);
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(customerLines(previews[0], 4),
              (QStringList{CustomerLines[0], CustomerLines[1],
                           QStringLiteral("03-07-27 | SI 5 | Late sale | 80.00 | 200.00 | Debit"),
                           QStringLiteral("Totals  Rs. | 400.00 | 200.00 | 200.00 | Debit")}))
        << previews[0].text().toStdString();
}

// Every account's ledger streams in its printed order: each account's lines, and its last
// line, are read from the index on account and date within the dates printed (the whole year
// as its documents' first to last date), their documents looked up after, so that no
// statement sorts, or goes through the year's documents (for every account, or once for a
// Bloom filter), before its first row. Planned with no statistics, and with the program's own, those of a large book (under
// which the documents would otherwise be read first, for each account: minutes before the
// first page).
TEST_F(LedgerPrintTest, EveryAccountsLedgerIsReadInPrintOrderWhateverTheStatistics)
{
    for (const bool programs : {false, true}) {
        if (programs)
            fixtures::useLargeBookStatistics(db.conn(), fixtures::Statistics::Programs);
        else
            db.conn().executeScript(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
        for (const bool period : {false, true}) {
            reports::MultiLedgerRequest r;
            r.fyid = 1;
            r.period = period;
            r.from = period ? QDate(2026, 9, 1) : QDate();
            r.to = QDate(2026, 9, 30);
            if (!period)
                std::tie(r.yearFirst, r.yearLast) = reports::yearDocumentDates(db.conn(), 1);
            const reports::MultiLedgerQueries q = reports::multiLedgerQueries(r);
            const std::pair<const char*, reports::ReportQuery> queries[] = {{"accounts", q.accounts},
                                                                            {"lines", q.lines}};
            for (const auto& [what, query] : queries) {
                SCOPED_TRACE(std::string(what) + (period ? " of a period" : " of the year")
                             + (programs ? ", the program's statistics" : ", no statistics"));
                const QString text = fixtures::queryPlan(db.path(), query.sql, query.params);
                EXPECT_TRUE(text.contains(QStringLiteral("SEARCH s USING INDEX SubTransactions_AccDate (AccCode=?")))
                    << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("SEARCH t USING INTEGER PRIMARY KEY (rowid=?)")))
                    << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("SubTransactions_AccDate (AccCode=? AND LineDate>? AND LineDate<?)")))
                    << text.toStdString();
                for (const char* never : {"TEMP B-TREE FOR ORDER BY", "SEARCH t USING AUTOMATIC", "SCAN t", "SCAN s",
                                          "SubTransactions_TranNo", "BLOOM FILTER"})
                    EXPECT_FALSE(text.contains(QLatin1String(never))) << never << "\n" << text.toStdString();
            }
            // The lines: the accounts first in their order, each account's lines by its date
            // index, then each line's document.
            const QStringList steps = fixtures::queryPlan(db.path(), q.lines.sql, q.lines.params).split(u'\n');
            const auto step = [&](const QString& start) {
                for (int i = 0; i < steps.size(); ++i)
                    if (steps[i].startsWith(start))
                        return i;
                return -1;
            };
            const int accounts = std::max(step(QStringLiteral("SCAN a")), step(QStringLiteral("SEARCH a")));
            const int lines = step(QStringLiteral("SEARCH s USING INDEX SubTransactions_AccDate (AccCode=?"));
            const int documents = step(QStringLiteral("SEARCH t USING INTEGER PRIMARY KEY (rowid=?)"));
            EXPECT_TRUE(accounts >= 0 && accounts < lines && lines < documents) << steps.join(u'\n').toStdString();
            // What is counted before the first page, to judge the ledgers short enough to read
            // whole: the accounts' lines of the dates printed on their date index alone.
            const QString counted = fixtures::queryPlan(db.path(), q.counted.sql, q.counted.params);
            EXPECT_TRUE(counted.contains(
                QStringLiteral("SEARCH s USING COVERING INDEX SubTransactions_AccDate (AccCode=? AND LineDate>? AND LineDate<?)")))
                << counted.toStdString();
            EXPECT_FALSE(counted.contains(QLatin1String(" t "))) << counted.toStdString();
        }
    }
}

// Every account's ledgers read a step at a time (a long print) are laid out as the same ledgers
// read whole (a short one) at the hardest values: a sale of five items of sixty-character names
// at 123,456,789.12 a carton, billions in its figures, and a receipt by a cheque of twenty
// capitals. The long print is sized to the descriptions its kept widest tell before its first
// page, not to its lines, whole year or period, all accounts or some.
TEST_F(LedgerPrintTest, ALongPrintOfEveryAccountsLedgerIsLaidOutAsTheShortOne)
{
    const QString items = fixtures::ledgerDescription();
    const Money total = amount("47530863811.20");
    const qint64 sale = db.addDocument(32, 7, QDate(2026, 9, 20));
    db.addDebit(sale, customer, total, items);
    db.addCredit(sale, Sales, total, items);
    const qint64 paid = db.addDocument(38, 8, QDate(2026, 9, 25));
    const QString cheque = QStringLiteral("Cheque No. CHQWHOLESALEMWKHI2026");
    db.addDebit(paid, Cash, total, cheque);
    db.addCredit(paid, customer, total, cheque);
    reports::LedgerBalanceRefresh(db.conn(), 1);
    const struct {
        const char* what;
        bool period;
        QDate to;
        QString accounts;
        db::Params params;
    } cases[] = {
        {"every account, the whole year", false, {}, {}, {}},
        {"every account, a period cutting both its months", true, QDate(2026, 9, 22), {}, {}},
        {"every account, a period of whole months and cut ones", true, QDate(2026, 10, 10), {}, {}},
        {"the customer, the whole year", false, {}, QStringLiteral(" AND a.AccCode >= ? AND a.AccCode <= ?"),
         {customer, customer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports::MultiLedgerRequest r;
        r.fyid = 1;
        r.period = c.period;
        r.from = QDate(2026, 8, 5);
        r.to = c.to;
        r.accountWhere = c.accounts;
        r.params = c.params;
        const auto shortPrint = reports::multiLedgerSource(db.conn(), r);
        ASSERT_FALSE(shortPrint->readsInOrder());
        if (!r.period)
            std::tie(r.yearFirst, r.yearLast) = reports::yearDocumentDates(db.conn(), 1);
        const report::SteppedChapterSource longPrint = longLedgers(db.conn(), r);
        ASSERT_TRUE(longPrint.readsInOrder());
        // Laid out with the captions its print gives it: the figures' headings among them.
        report::Layout layout = reports::accLedgerMultiLayout(r.period, false);
        report::initReportHeader(layout, reports::accLedgerMultiCaptions(
                                             QStringLiteral("Ahmed Traders"), QStringLiteral("Admin"), QStringLiteral("Rs."),
                                             reports::ledgerPeriodLine(r.period, r.from, r.to, QDate(2026, 12, 12))));
        if (const QString folder = qEnvironmentVariable("TARVO_FIT_PDFS"); !folder.isEmpty()) {
            report::savePdf(report::render(layout, shortPrint.get()),
                            QDir(folder).filePath(QStringLiteral("ledgers-short-%1.pdf").arg(c.what)));
            report::savePdf(report::render(layout, &longPrint),
                            QDir(folder).filePath(QStringLiteral("ledgers-long-%1.pdf").arg(c.what)));
        }
        EXPECT_EQ(fixtures::longPrintFaults(layout, shortPrint.get(), &longPrint).toStdString(), "");
    }
}

// A customer's, a supplier's and an account's ledger, each with one row whose description
// (sixty letters) its column cannot hold beside a long reference and figures in billions: that
// row's date, number, reference and figures stand on its first line and its description on a
// line of its own under them, from the Description heading to the row's end; every other row
// stays on one line, its description in its column.
TEST_F(LedgerPrintTest, ALongDescriptionTakesALineOfItsOwnOnlyOnItsRow)
{
    const QString longDesc = QStringLiteral("Sales of goods to the customer as per the order dated 1 Oct 26");
    const QString ref = QStringLiteral("CO-KHI-2026-WHOLESALE-099");
    const Money billions = amount("9999999999");
    const qint64 supplier = db.addAccount(21001, QStringLiteral("Karachi Mills"));
    parent->AccTimer.arm(); // the account list the window finds the supplier in
    parent->AccTimer.fireNow();
    const auto document = [&](int kind, qint64 number, QDate date, const QString& reference) {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = number;
        d.date = date;
        d.d1 = reference;
        return db.addDocument(d);
    };
    // The customer's and the cash account's long rows; the supplier's short bill, then its long one.
    const qint64 sale = document(32, 3, QDate(2026, 10, 1), ref);
    db.addDebit(sale, customer, billions, longDesc);
    db.addCredit(sale, Sales, billions);
    const qint64 cash = document(38, 2, QDate(2026, 10, 2), ref);
    db.addDebit(cash, Cash, billions, longDesc);
    db.addCredit(cash, Capital, billions);
    const qint64 bill = document(22, 1, QDate(2026, 10, 3), QString());
    db.addDebit(bill, Sales, amount("100"));
    db.addCredit(bill, supplier, amount("100"), QStringLiteral("Purchase"));
    const qint64 big = document(22, 2, QDate(2026, 10, 4), ref);
    db.addDebit(big, Sales, billions);
    db.addCredit(big, supplier, billions, longDesc);

    const struct {
        const char* what;
        qint64 account;
        QStringList rows; // the detail as the page model reads, row by row
    } ledgers[] = {
        {"the customer's", customer,
         {QStringLiteral("10-08-26 | SI 1 | Sale | 320.00 | 320.00 | Debit"),
          QStringLiteral("15-09-26 | CR 1 | Received | 200.00 | 120.00 | Debit"),
          QStringLiteral("01-10-26 | SI 3 | CO-KHI-2026-WHOLESALE-099 | 9,999,999,999.00 | 10,000,000,119.00 | Debit"),
          longDesc}},
        {"the supplier's", supplier,
         {QStringLiteral("03-10-26 | PB 1 | Purchase | 100.00 | 100.00 | Credit"),
          QStringLiteral("04-10-26 | PB 2 | CO-KHI-2026-WHOLESALE-099 | 9,999,999,999.00 | 10,000,000,099.00 | Credit"),
          longDesc}},
        {"the cash account's", Cash,
         {QStringLiteral("30-06-26 | OE 1 | 1,000.00 | 1,000.00 | Debit"),
          QStringLiteral("15-09-26 | CR 1 | 200.00 | 1,200.00 | Debit"),
          QStringLiteral("02-10-26 | CR 2 | CO-KHI-2026-WHOLESALE-099 | 9,999,999,999.00 | 10,000,001,199.00 | Debit"),
          longDesc}},
    };
    auto* form = qobject_cast<reports::AccLedgers*>(parent->openWindow(QString::fromLatin1(reports::AccLedgersWindow)));
    ASSERT_TRUE(form);
    for (const auto& l : ledgers) {
        SCOPED_TRACE(l.what);
        previews.clear();
        form->ACodeTxt->setText(QString::number(l.account));
        form->PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u) << svc.lastMessage().text.toStdString();
        const report::Document& printed = previews[0];
        if (const QString folder = qEnvironmentVariable("TARVO_FIT_PDFS"); !folder.isEmpty())
            report::savePdf(printed, QDir(folder).filePath(QStringLiteral("ledger-long-description-%1.pdf").arg(l.account)));
        ASSERT_EQ(printed.pageCount(), 1);
        const QStringList lines = printed.text().split(u'\n');
        const qsizetype first = lines.indexOf(
            QStringLiteral("Date | Tran. No. | Ref. No. | Description | Debit Rs. | Credit Rs. | Balance Rs."));
        ASSERT_GE(first, 0);
        EXPECT_EQ(lines.mid(first + 1, l.rows.size()), l.rows);
        EXPECT_TRUE(lines.value(first + 1 + l.rows.size()).startsWith(QStringLiteral("Totals  Rs. | ")));

        // Where each row's runs stand: its first line is its date's.
        const QVector<report::TextRun>& runs = printed.pages[0].texts;
        const auto named = [&](const char* control) {
            QVector<report::TextRun> found;
            for (const report::TextRun& t : runs)
                if (t.control == QLatin1String(control))
                    found.append(t);
            return found;
        };
        const QVector<report::TextRun> dates = named("Section1/Text7");
        const QVector<report::TextRun> descriptions = named("Section1/Text1");
        const QVector<report::TextRun> sides = named("Section1/Text6");
        const QVector<report::TextRun> totals = named("Section5/TtlLbl");
        const QVector<report::TextRun> heading = named("Section2/Label2");
        ASSERT_EQ(dates.size(), l.rows.size() - 1);
        ASSERT_EQ(sides.size(), dates.size());
        ASSERT_EQ(totals.size(), 1);
        ASSERT_EQ(heading.size(), 1);
        const int rowHeight = dates[1].rect.top() - dates[0].rect.top();
        for (int r = 0; r < dates.size(); ++r) {
            SCOPED_TRACE(r);
            const int top = dates[r].rect.top();
            const int next = r + 1 < dates.size() ? dates[r + 1].rect.top() : totals[0].rect.top();
            // Everything of the row but a description of its own stands on its first line.
            QVector<report::TextRun> own;
            for (const report::TextRun& t : runs) {
                if (!t.control.startsWith(QLatin1String("Section1/")) || t.rect.top() < top || t.rect.top() >= next)
                    continue;
                if (t.control == QLatin1String("Section1/Text1") && t.rect.top() > top)
                    own.append(t);
                else
                    EXPECT_EQ(t.rect.top(), top) << t.control.toStdString() << " " << t.text.toStdString();
            }
            const bool last = r + 1 == dates.size();
            if (!last) {
                // One line, its description (if any) in its column.
                EXPECT_TRUE(own.isEmpty());
                EXPECT_EQ(next - top, rowHeight);
                continue;
            }
            // The long row: its description on one line of its own right under the first, from
            // the heading to the row's end, and the totals under it.
            ASSERT_EQ(own.size(), 1);
            EXPECT_EQ(own[0].text, longDesc);
            EXPECT_EQ(own[0].rect.top(), top + own[0].rect.height());
            EXPECT_EQ(own[0].rect.left(), heading[0].rect.left());
            EXPECT_EQ(own[0].rect.right(), sides[r].rect.right());
            EXPECT_GE(next, own[0].rect.bottom());
        }
        // No short row's description left its column for a line of its own.
        for (const report::TextRun& t : descriptions) {
            if (t.text != longDesc) {
                EXPECT_TRUE(std::any_of(dates.begin(), dates.end(),
                                        [&](const report::TextRun& d) { return d.rect.top() == t.rect.top(); }))
                    << t.text.toStdString();
            }
        }
    }
}
