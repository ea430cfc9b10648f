// The receipt and payment forms driven as a user drives them: opening, the party and the
// cash or bank account, the settlement grid's guards and keys, the pick-list, the advance,
// the checks, the save and the record life cycle.

#include "CashBankFixture.h"

#include "fixtures/ChildRun.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "fixtures/NoSharedMemory.h"
#include "fixtures/TabWalk.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/GridColumns.h"
#include "shell/ShellRules.h"
#include "shell/Navigation.h"
#include "shell/ShellWindows.h"
#include "vouchers/common/EntryForm.h"

#include <QHeaderView>
#include <sqlite3.h>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>

#include <map>
#include <QThread>
#include <sys/resource.h>

namespace {

using namespace vouchers;

// A customer's pick-list as plain SQL over the aging lines gives it: each row's ten cells as the
// list shows them, joined by '|', in the list's order; then its eight totals and its count as
// the list's boxes say them.
struct PlainList {
    QStringList rows;
    QStringList sums;
};

PlainList plainPickList(db::Connection& c, qint64 party)
{
    const auto plain = c.select(QStringLiteral(
        "SELECT a.DocNo, a.TranDate, SUM(a.TrAmount), SUM(a.\"Return\"), SUM(a.Payment), SUM(a.WHTax), SUM(a.AdvAdj), "
        "SUM(a.Discount), SUM(a.TotPayment), SUM(a.TrAmount) - SUM(a.TotPayment) AS Bal FROM AgingDr a "
        "JOIN Transactions t ON t.TranNo = a.TranNo WHERE t.Cancel = 0 AND a.FYID = 1 AND a.PartyCode = ? "
        "GROUP BY a.DocNo, a.TranDate HAVING COUNT(CASE WHEN a.TranType IN (11, 31, 32) THEN 1 END) > 0 AND Bal > 0 "
        "ORDER BY a.TranDate, a.DocNo"),
        {party});
    PlainList list;
    std::vector<text::Money> totals(8);
    for (const auto& r : plain.rows) {
        QStringList cells{r[0].toString(), r[1].toDate().toString(QStringLiteral("dd-MM-yyyy"))};
        for (int i = 2; i < 10; ++i) {
            const text::Money m = db::value::toMoney(r[size_t(i)]);
            totals[size_t(i - 2)] += m;
            cells << text::formatNumber(m, u"0.00;(0.00)");
        }
        list.rows << cells.join(QLatin1Char('|'));
    }
    for (const text::Money& m : totals)
        list.sums << text::formatNumber(m, u"0.00; (0.00)");
    list.sums << QStringLiteral("%1 Invoices").arg(list.rows.size());
    return list;
}

// What a pick-list's boxes say: its eight totals and its count.
QStringList listedSums(const PendingDocuments& pick)
{
    QStringList sums;
    for (const QLineEdit* box : {pick.InvTxt, pick.RetTxt, pick.RecTxt, pick.WHTxt, pick.AdvTxt, pick.DisTxt, pick.TotTxt,
                                 pick.BalTxt})
        sums << box->text();
    return sums << pick.NoLbl->text();
}

TEST_F(CashBankTest, MenusOpenEachKindWithTheNextSerialAndFiftyBlankRows)
{
    // A receipt 4 of the year already stands; the payments have none.
    db.addDocument(38, 4, QDate(2026, 10, 1));
    const struct {
        bool receipt;
        const char* caption;
        const char* serial;
        bool chqBank;
        const char* column2;
    } cases[] = {
        {true, "Receipts from Customers", "5", true, "Cheque Received for Amt."},
        {false, "Payments to Vendors", "1", false, "Cheque Paid for Amount"},
    };
    // The header centres the captions: the blanks that centred them are not drawn.
    for (const auto& c : cases) {
        CashBankForm* f = openForm(c.receipt);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->DocNo->text(), QString::fromLatin1(c.serial));
        EXPECT_EQ(f->TrDate->date(), db.today());
        EXPECT_EQ(f->settlement()->rowCount(), 50);
        EXPECT_TRUE(f->settlement()->row(0).isBlank());
        EXPECT_EQ(f->settlement()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(c.column2));
        EXPECT_EQ(f->ChqBank != nullptr, c.chqBank);
        EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees zero and 00/100 only."));
        EXPECT_EQ(f->CBBalance->text(), QStringLiteral("0.00"));
        EXPECT_TRUE(f->AddMode);
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
}

TEST_F(CashBankTest, MenuItemsAndDashboardShortcutsOpenTheForms)
{
    // The main window as the program starts it: every window registered before it loads,
    // the dashboard with it.
    parent = std::make_unique<shell::Parent>(db.path());
    shell::registerShellWindows(*parent);
    registerCashBankWindows(*parent);
    static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), 1, 1);
    parent->MDIForm_Load();
    parent->show();
    svc.clearRecords();
    EXPECT_TRUE(parent->menuItem(QStringLiteral("SalMod"), 90)->isEnabled());
    EXPECT_TRUE(parent->menuItem(QStringLiteral("PurchMod"), 70)->isEnabled());
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);
    nav->RecordNew_Click(8);
    nav->RecordNew_Click(9);
    ASSERT_NE(shownForm(false), nullptr);
    ASSERT_NE(shownForm(true), nullptr);
    EXPECT_EQ(shownForm(true)->DocNo->text(), QStringLiteral("1"));
    // A user without right 102 is refused at the menu.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(102, clerk, true);
    parent->KLVXUser = clerk;
    ASSERT_TRUE(parent->windows().close(QStringLiteral("BankReceipts")));
    QApplication::processEvents();
    parent->menuClick(QStringLiteral("SalMod"), 90);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Not Allowed: You do not have access to ")));
    EXPECT_EQ(shownForm(true), nullptr);
}

TEST_F(CashBankTest, ChosenAccountsShowNamesBalancesEmployeeAndOpenDocuments)
{
    // The customer owes 2,400.00 on the ledger; the bank holds 900.00.
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    db.addDebit(opening, customer, money("2400"));
    db.addDebit(opening, bank, money("900"));
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    EXPECT_EQ(f->PartyAcc->text(), QStringLiteral("Ali Traders"));
    EXPECT_EQ(f->PartyBal->text(), QStringLiteral("2400.00 Dr"));
    EXPECT_EQ(f->EmpList->currentText(), QStringLiteral("Kamran"));
    ASSERT_EQ(f->openDocs().size(), 1u);
    EXPECT_EQ(f->openDocs()[0].docNo, 12);
    type(f->BankCode, QString::number(bank));
    EXPECT_EQ(f->BankAcc->text(), QStringLiteral("Habib Bank"));
    EXPECT_EQ(f->CBBalance->text(), QStringLiteral("900.00 Dr"));

    // An unknown code empties the name and the employee, and keeps the open documents.
    type(f->PartyCode, QStringLiteral("12001999"));
    EXPECT_EQ(f->PartyAcc->text(), QString());
    EXPECT_EQ(f->PartyBal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->EmpList->currentText(), QString());
    EXPECT_EQ(f->openDocs().size(), 1u);
    // A payment proposes no employee.
    CashBankForm* p = openForm(false);
    type(p->PartyCode, QString::number(vendor));
    EXPECT_EQ(p->PartyAcc->text(), QStringLiteral("Karachi Mills"));
    EXPECT_EQ(p->EmpList->currentText(), QString());
    ASSERT_EQ(p->openDocs().size(), 1u);
    EXPECT_EQ(p->openDocs()[0].vendorInvNo, QStringLiteral("B-7"));
}

// The party typed, then the cash or bank account (its list opens under it as the code is
// typed), then back into the party's box by Tab or a click: the account's list is gone, so
// nothing there offers to be dismissed with Esc, and the party, its name and its balance stay.
TEST_F(CashBankTest, BackInTheFilledPartyBoxTheAccountsListIsClosed)
{
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    db.addDebit(opening, customer, money("2400"));
    db.addCredit(opening, vendor, money("800"));
    parent->show();
    fixtures::activateWindow(parent.get());
    struct Case {
        bool receipt;
        const char* back;
    };
    for (const Case c : {Case{true, "Tab"}, Case{true, "click"}, Case{false, "Tab"}, Case{false, "click"}}) {
        SCOPED_TRACE(std::string(c.receipt ? "receipts, " : "payments, ") + c.back);
        CashBankForm* f = openForm(c.receipt);
        ASSERT_NE(f, nullptr);
        vouchers::LookupList& list = f->AccCodeList->lookup();
        const QString party = QString::number(c.receipt ? customer : vendor);
        const QString name = c.receipt ? QStringLiteral("Ali Traders") : QStringLiteral("Karachi Mills");
        const QString balance = c.receipt ? QStringLiteral("2400.00 Dr") : QStringLiteral("800.00 Cr");
        type(f->PartyCode, party);
        type(f->BankCode, QString::number(bank));
        ASSERT_TRUE(list.isShown());
        ASSERT_EQ(list.owner(), f->BankCode);
        if (std::string(c.back) == "Tab")
            QTest::keyClick(f->BankCode, Qt::Key_Tab);
        else
            QTest::mouseClick(f->PartyCode, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(QApplication::focusWidget(), f->PartyCode);
        EXPECT_FALSE(list.isShown());
        EXPECT_EQ(list.owner(), nullptr);
        // Nothing pressed, then Tab on: the party stays as typed.
        list.hideTimer.fireNow();
        EXPECT_FALSE(list.isShown());
        QTest::keyClick(f->PartyCode, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f->ChqNo);
        EXPECT_EQ(f->PartyCode->text(), party);
        EXPECT_EQ(f->PartyAcc->text(), name);
        EXPECT_EQ(f->PartyBal->text(), balance);
        EXPECT_EQ(f->BankAcc->text(), QStringLiteral("Habib Bank"));
        fixtures::agreeToDiscard(svc, f);
        f->parentWidget()->close();
        QApplication::processEvents();
    }
}

TEST_F(CashBankTest, CashBankBalanceIsHiddenWithoutRight242)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(242, clerk, true);
    parent->KLVXUser = clerk;
    CashBankForm* f = openForm();
    EXPECT_FALSE(f->CBBalance->isVisibleTo(f));
    EXPECT_FALSE(f->BalLbl[1]->isVisibleTo(f));
    EXPECT_TRUE(f->PartyBal->isVisibleTo(f));
    f->close();
    parent->KLVXUser = 1;
    CashBankForm* g = openForm();
    EXPECT_TRUE(g->CBBalance->isVisibleTo(g));
}

TEST_F(CashBankTest, GridGuardsRefusalsAndF4)
{
    CashBankForm* f = openForm();
    // No party: a number is refused silently and F4 says why nothing opens.
    EXPECT_FALSE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    EXPECT_TRUE(svc.messages().isEmpty());
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, 0));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Customer: Select correct customer to view pending invoices."));
    // From an open cell as well.
    svc.clearRecords();
    QTest::keyClick(f->Grid, Qt::Key_F2);
    ASSERT_NE(cellEditor(f), nullptr);
    QTest::keyClick(cellEditor(f), Qt::Key_F4);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Customer: Select correct customer to view pending invoices."));
    QTest::keyClick(cellEditor(f), Qt::Key_Escape);

    type(f->PartyCode, QString::number(customer));
    svc.clearRecords();
    EXPECT_FALSE(typeCell(f, 0, AgingDiscountCol, QStringLiteral("5")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Invoice: Select invoice no. before entering discount."));
    EXPECT_FALSE(typeCell(f, 0, AgingPaymentCol, QStringLiteral("5")));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Cannot Modify: You can give amount in last column")));
    svc.clearRecords();
    EXPECT_FALSE(typeCell(f, 0, AgingDateCol, QStringLiteral("01-01-2027")));
    EXPECT_TRUE(svc.messages().isEmpty()) << "the date column is refused without a message";

    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("012")));
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), QStringLiteral("12"));
    EXPECT_EQ(cell(f, 0, AgingDateCol), QStringLiteral("03-08-2026"));
    EXPECT_EQ(cell(f, 0, AgingPaymentCol), QStringLiteral("2400.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2400.00"));
    EXPECT_FALSE(typeCell(f, 0, AgingRateCol, QStringLiteral("100.01")));
    ASSERT_TRUE(typeCell(f, 0, AgingRateCol, QStringLiteral("3.5")));
    ASSERT_TRUE(typeCell(f, 0, AgingTotalCol, QStringLiteral("2300")));
    EXPECT_EQ(cell(f, 0, AgingWHTaxCol), QStringLiteral("80.00")) << "3.5% of 2,300 is 80.5, to the even 80";
    EXPECT_EQ(cell(f, 0, AgingPaymentCol), QStringLiteral("2220.00"));
    EXPECT_EQ(f->Amt->text(), QStringLiteral("2220.00"));
    EXPECT_EQ(f->WHTax->text(), QStringLiteral("80.00"));
    svc.clearRecords();
    EXPECT_FALSE(typeCell(f, 1, AgingDocNoCol, QStringLiteral("13")));
    EXPECT_TRUE(svc.messages().isEmpty()) << "an unknown number is refused silently";

    // Deleting the row re-totals.
    f->Grid->selectRow(0);
    QTest::keyClick(f->Grid, Qt::Key_Delete);
    EXPECT_EQ(f->settlement()->rowCount(), 50);
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("0.00"));
}

// A customer of thousands of open invoices, some settled in part or whole, some cancelled: F4
// lists every open one with its sums in the list's order, and the totals, as plain SQL over
// the aging rows finds them.
TEST_F(CashBankTest, PickListOfThousandsOfOpenInvoicesIsThePlainSumOfTheirRows)
{
    db::Connection& c = db.conn();
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO Transactions (DocNo, TranDate, DueDate, TranType, partycode2, fyid, Cancel) "
                                 "SELECT 1000 + i, date('2026-07-01', '+' || (i * 7 % 300) || ' days'), '2026-12-31', 32, ?, 1, "
                                 "i % 97 = 0 FROM n"),
                  {customer});
        c.execute(QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, TrAmount, FYID) "
                                 "SELECT TranNo, DocNo, TranDate, partycode2, 32, (DocNo % 50 + 1) * 10000, 1 "
                                 "FROM Transactions WHERE TranType = 32 AND DocNo > 1000"));
        // One receipt settles every fifth invoice, the tenth ones whole and more.
        const qint64 receipt = db.addDocument(38, 1, QDate(2027, 1, 5));
        c.execute(QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, Payment, WHTax, "
                                 "Discount, TotPayment, FYID) SELECT ?, DocNo, TranDate, PartyCode, 38, TrAmount * p / 10, 100, "
                                 "200, TrAmount * p / 10 + 300, 1 FROM (SELECT *, CASE WHEN DocNo % 10 = 0 THEN 10 ELSE 3 END "
                                 "AS p FROM AgingDr WHERE TranType = 32 AND DocNo % 5 = 0)"),
                  {receipt});
        tx.commit();
    }
    const PlainList plain = plainPickList(c, customer);
    const QStringList& expected = plain.rows;
    ASSERT_GT(expected.size(), 2500);
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    QStringList shown;
    QStringList sums;
    onPick = [&](PendingDocuments& pick) {
        const QAbstractItemModel* model = pick.InvoicesGrid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < 10; ++col)
                cells << model->index(r, col).data().toString();
            shown << cells.join(QLatin1Char('|'));
        }
        sums = listedSums(pick);
        QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
    };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, AgingWHTaxCol));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    // The fixture's own invoice 12 among them.
    EXPECT_TRUE(expected.contains(QStringLiteral("12|03-08-2026|2400.00|0.00|0.00|0.00|0.00|0.00|0.00|2400.00")));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sums, plain.sums);
}

// Where the statements the window's thread runs are written while statementsRun watches.
QStringList* statementsSeen = nullptr;

int traceStatement(unsigned, void*, void*, void* sql)
{
    // A read aside runs on a thread of its own: only the window's thread is watched.
    if (statementsSeen && QThread::currentThread() == QCoreApplication::instance()->thread())
        statementsSeen->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

int traceOpened(sqlite3* opened, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(opened, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// The statements the window's thread runs while `act` runs, as written (their values unbound):
// on `conn` and on every connection opened meanwhile (a list's read snapshot).
template <typename Act>
QStringList statementsRun(db::Connection& conn, Act act)
{
    QStringList run;
    statementsSeen = &run;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceOpened));
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_STMT, traceStatement, nullptr);
    act();
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceOpened));
    statementsSeen = nullptr;
    return run;
}

// The pick-list's count and totals are read aside as the party is typed, over all its open
// documents: F4 shows them without reading them again while the book stands as it was read,
// and reads them itself once another copy has saved a document of the party meanwhile, the
// list then showing that one too.
TEST_F(CashBankTest, PickListTakesItsFiguresReadAsideOnlyWhileTheBookIsUnchanged)
{
    const struct {
        bool receipt;
        qint64 party;
        const char* before;
        const char* after;
    } cases[] = {{true, customer, "2400.00", "2550.00"}, {false, vendor, "5000.00", "5150.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receipt ? "receipt" : "payment");
        CashBankForm* f = openForm(c.receipt);
        ASSERT_NE(f, nullptr);
        type(f->PartyCode, QString::number(c.party));
        const std::optional<AgingQuery> query = f->pendingQuery();
        ASSERT_TRUE(query.has_value());
        const QString summary = keptBalanceCellsQuery(*query).sql;
        QStringList listed;
        onPick = [&](PendingDocuments& pick) {
            listed << pick.NoLbl->text() + QLatin1Char(' ') + pick.BalTxt->text();
            QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
        };
        const auto f4 = [&] {
            f->Grid->setFocus();
            f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
            return statementsRun(parent->KLVXconn, [&] { QTest::keyClick(f->Grid, Qt::Key_F4); });
        };
        const QStringList unchanged = f4();
        EXPECT_FALSE(unchanged.contains(summary)) << unchanged.join(QLatin1Char('\n')).toStdString();
        // Another copy of the program saves a document of the party.
        fixtures::Document doc;
        doc.tranType = c.receipt ? 32 : 22;
        doc.docNo = 40;
        doc.date = QDate(2026, 10, 1);
        doc.partyCode2 = c.party;
        const qint64 tranNo = db.addDocument(doc);
        if (c.receipt)
            db.addAgingDr(tranNo, c.party, 32, 40, doc.date, money("150"));
        else
            db.addAgingCr(tranNo, c.party, 22, 40, QStringLiteral("B-40"), doc.date, money("150"));
        const QStringList changed = f4();
        EXPECT_TRUE(changed.contains(summary)) << changed.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("1 Invoices ") + QString::fromLatin1(c.before),
                                       QStringLiteral("2 Invoices ") + QString::fromLatin1(c.after)}));
    }
}

// A list of more pages than it holds is read as it scrolls: wherever the keys take it (Ctrl+End
// to the last invoice, back up from there, pages down, home again), the row it stands on shows
// that invoice of the whole list in its order, and Enter puts that one into the cell, as for a
// list read whole.
TEST_F(CashBankTest, PickListIsReadAsItScrollsAndARowPickedFarDownFillsTheCell)
{
    db::Connection& c = db.conn();
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                                 "INSERT INTO Transactions (DocNo, TranDate, DueDate, TranType, partycode2, fyid) "
                                 "SELECT 5000 + i, date('2026-07-01', '+' || (i / 5) || ' days'), '2027-06-30', 32, ?, 1 FROM n"),
                  {customer});
        c.execute(QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, TrAmount, FYID) "
                                 "SELECT TranNo, DocNo, TranDate, partycode2, 32, DocNo * 10000, 1 "
                                 "FROM Transactions WHERE TranType = 32 AND DocNo > 5000"));
        tx.commit();
    }
    // The whole list in its order: number and balance.
    QStringList whole;
    c.forEachRow(QStringLiteral("SELECT DocNo, SUM(TrAmount) - SUM(TotPayment) FROM AgingDr WHERE PartyCode = ? AND FYID = 1 "
                                "GROUP BY DocNo, TranDate HAVING SUM(TrAmount) > SUM(TotPayment) ORDER BY TranDate, DocNo"),
                 {customer}, [&](const std::vector<QVariant>& r) {
                     whole << r[0].toString() + QLatin1Char('|')
                             + text::formatNumber(db::value::toMoney(r[1]), u"0.00;(0.00)");
                     return true;
                 });
    ASSERT_EQ(whole.size(), 1301); // the fixture's invoice 12 among them
    const int last = int(whole.size()) - 1;
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        int row; // -1: past the list's first page (200 rows), wherever the pages down land
    } cases[] = {
        {"Ctrl+End", {{Qt::Key_End, Qt::ControlModifier}}, last},
        {"Ctrl+End, Up", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}}}, last - 2},
        {"pages down", std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>(40, {Qt::Key_PageDown, {}}), -1},
        {"Ctrl+End, Ctrl+Home", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}, 0},
    };
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        int at = -2;
        QString shown;
        QString count;
        onPick = [&](PendingDocuments& pick) {
            pick.show();
            QApplication::processEvents();
            for (const auto& [key, modifiers] : k.keys)
                QTest::keyClick(pick.InvoicesGrid, key, modifiers);
            at = pick.InvoicesGrid->currentIndex().row();
            const QAbstractItemModel* m = pick.InvoicesGrid->model();
            shown = m->index(at, 0).data().toString() + QLatin1Char('|') + m->index(at, 9).data().toString();
            count = pick.NoLbl->text();
            QTest::keyClick(pick.InvoicesGrid, Qt::Key_Return);
        };
        // The list shown and closed again: the form active once more, as the user sees it.
        f->activateWindow();
        QApplication::setActiveWindow(f->window());
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingWHTaxCol));
        QTest::keyClick(f->Grid, Qt::Key_F4);
        if (k.row >= 0)
            EXPECT_EQ(at, k.row);
        else
            EXPECT_GT(at, 200);
        ASSERT_GE(at, 0);
        EXPECT_EQ(shown, whole.at(at));
        EXPECT_EQ(count, QStringLiteral("1301 Invoices"));
        EXPECT_EQ(cell(f, 0, AgingDocNoCol) + QLatin1Char('|') + cell(f, 0, AgingTotalCol), whole.at(at));
    }
}

// `count` open invoices of `party`, three a day from 1 July 2026, numbered from `firstDocNo` + 1.
void addOpenInvoices(db::Connection& c, qint64 party, int count, qint64 firstDocNo)
{
    db::Transaction t(c);
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO Transactions (DocNo, TranDate, DueDate, TranType, partycode2, fyid) "
                             "SELECT ? + i, date('2026-07-01', '+' || (i / 3) || ' days'), '2027-06-30', 32, ?, 1 FROM n"),
              {count, firstDocNo, party});
    c.execute(QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, TrAmount, FYID) "
                             "SELECT TranNo, DocNo, TranDate, partycode2, 32, (DocNo * 7 % 90 + 10) * 10000, 1 "
                             "FROM Transactions WHERE TranType = 32 AND partycode2 = ? AND DocNo > ?"),
              {party, firstDocNo});
    t.commit();
}

// The invoice in row `row` of `party`'s list: its TranNo, number and date.
std::vector<QVariant> listedAt(db::Connection& c, qint64 party, int row)
{
    return c.select(QStringLiteral("SELECT TranNo, DocNo, TranDate FROM AgingDr WHERE PartyCode = ? AND TranType = 32 "
                                   "ORDER BY TranDate, DocNo LIMIT 1 OFFSET ?"),
                    {party, row})
        .rows.at(0);
}

// A receipt saved by another copy, settling the invoice in row `row` of `party`'s list in full.
void settleInFull(fixtures::TestDatabase& db, qint64 party, int row)
{
    const std::vector<QVariant> invoice = listedAt(db.conn(), party, row);
    const qint64 receipt = db.addDocument(38, 700 + row, QDate(2027, 1, 5));
    db.conn().execute(QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, Payment, "
                                     "TotPayment, FYID) SELECT ?, DocNo, TranDate, PartyCode, 38, TrAmount, TrAmount, 1 "
                                     "FROM AgingDr WHERE TranNo = ?"),
                      {receipt, invoice[0]});
}

// Each row the list shows as PgDn from its top (`down`) or PgUp from Ctrl+End walks it to its
// other end, as painted after each key, by row: its ten cells joined by '|'.
QStringList walkedRows(PendingDocuments& pick, bool down)
{
    pick.show();
    QTableView* grid = pick.InvoicesGrid;
    const QAbstractItemModel* m = grid->model();
    std::map<int, QString> shown;
    const auto look = [&] {
        QApplication::processEvents();
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        for (int row = top; row >= 0 && row <= (bottom < 0 ? m->rowCount() - 1 : bottom); ++row) {
            QStringList cells;
            for (int col = 0; col < 10; ++col)
                cells << m->index(row, col).data().toString();
            shown[row] = cells.join(QLatin1Char('|'));
        }
    };
    const int end = down ? m->rowCount() - 1 : 0;
    if (!down)
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    look();
    for (int keys = 0; grid->currentIndex().row() != end && keys < m->rowCount(); ++keys) {
        QTest::keyClick(grid, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        look();
    }
    QStringList rows;
    for (const auto& [row, text] : shown)
        rows << (row == rows.size() ? text : QStringLiteral("row %1 not shown").arg(rows.size()));
    return rows;
}

// The list shows one book from its opening to its close, the book as it stood at F4: another
// copy's saves while it stands open (an invoice settled above, at and below the seam of two pages
// the list reads after its first, an invoice added, one cancelled, one deleted) change none of
// its rows, its count or its totals, read down by PgDn from the top or up by PgUp from Ctrl+End;
// nor does one that lands as F4 takes the figures read aside for the party, after that read.
TEST_F(CashBankTest, PickListShowsOneBookWhateverAnotherCopySavesMeanwhile)
{
    constexpr int Open = 450; // three pages of the list's 200 rows
    db::Connection& c = db.conn();
    const struct {
        const char* what;
        std::function<void(qint64 party)> write;
        bool asF4TakesTheFigures = false;
    } writes[] = {
        {"an invoice settled above the seam of the second and third pages", [&](qint64 p) { settleInFull(db, p, 350); }},
        {"an invoice settled at the seam", [&](qint64 p) { settleInFull(db, p, 400); }},
        {"an invoice settled below the seam", [&](qint64 p) { settleInFull(db, p, 420); }},
        {"an invoice added on the second page",
         [&](qint64 p) {
             fixtures::Document d;
             d.tranType = 32;
             d.docNo = 99000 + p % 1000;
             d.date = db::value::toDate(listedAt(c, p, 300)[2]);
             d.partyCode2 = p;
             db.addAgingDr(db.addDocument(d), p, 32, d.docNo, d.date, money("77"));
         }},
        {"an invoice cancelled", [&](qint64 p) { db.setCancelled(listedAt(c, p, 250)[0].toLongLong(), true); }},
        {"an invoice deleted",
         [&](qint64 p) {
             const QVariant tranNo = listedAt(c, p, 430)[0];
             db::Transaction t(c);
             c.execute(QStringLiteral("DELETE FROM AgingDr WHERE TranNo = ?"), {tranNo});
             c.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {tranNo});
             t.commit();
         }},
        {"an invoice settled as F4 takes the figures read aside", [&](qint64 p) { settleInFull(db, p, 250); }, true},
    };
    const struct {
        const char* what;
        bool down;
    } reads[] = {{"read down by PgDn", true}, {"read up by PgUp from Ctrl+End", false}};
    // A party of its own for each case.
    std::vector<qint64> parties;
    for (std::size_t i = 0; i < std::size(writes) * std::size(reads); ++i)
        parties.push_back(db.addAccount(12001, QStringLiteral("Party %1").arg(i + 1)));
    parent->AccTimer.arm();
    parent->AccTimer.fireNow();
    CashBankForm* f = openForm();
    ASSERT_NE(f, nullptr);
    std::size_t serial = 0;
    for (const auto& w : writes) {
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string(w.what) + ", " + r.what);
            const qint64 party = parties.at(serial++);
            addOpenInvoices(c, party, Open, qint64(1000 * serial));
            const PlainList opening = plainPickList(c, party);
            ASSERT_EQ(opening.rows.size(), Open);
            type(f->PartyCode, QString::number(party));
            bool written = false;
            std::function<void()> writeOnce = [&] {
                if (!written) {
                    written = true;
                    w.write(party);
                }
            };
            // The other copy's save as the window asks whether its book is still the one read
            // aside, once that is answered.
            const auto onStamp = [](unsigned, void* write, void* stmt, void*) {
                if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) == QStringLiteral("PRAGMA data_version"))
                    (*static_cast<std::function<void()>*>(write))();
                return 0;
            };
            QStringList shown;
            QStringList sums;
            onPick = [&](PendingDocuments& pick) {
                sqlite3_trace_v2(parent->KLVXconn.handle(), 0, nullptr, nullptr);
                writeOnce();
                shown = walkedRows(pick, r.down);
                sums = listedSums(pick);
                QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
            };
            f->activateWindow();
            QApplication::setActiveWindow(f->window());
            f->Grid->setFocus();
            f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
            if (w.asF4TakesTheFigures)
                sqlite3_trace_v2(parent->KLVXconn.handle(), SQLITE_TRACE_PROFILE, onStamp, &writeOnce);
            QTest::keyClick(f->Grid, Qt::Key_F4);
            sqlite3_trace_v2(parent->KLVXconn.handle(), 0, nullptr, nullptr);
            ASSERT_TRUE(written) << lastMessage().toStdString();
            ASSERT_TRUE(plainPickList(c, party).rows != opening.rows) << "the other copy changed the list";
            EXPECT_EQ(shown, opening.rows);
            EXPECT_EQ(sums, opening.sums);
        }
    }
}

// The same on a book without the WAL (a book on a network share), where a read held open keeps
// every save of the book waiting: the list reads its book whole as it opens and lets it go, so
// that another copy's save goes through at once beside it, and still shows the book of its F4.
class CashBankWithoutWalTest : public CashBankTest {
protected:
    void SetUp() override
    {
        fixtures::NoSharedMemory::reopen(db.conn());
        CashBankTest::SetUp();
    }
    fixtures::NoSharedMemory noSharedMemory;
};

TEST_F(CashBankWithoutWalTest, PickListOfManyPagesLetsAnotherCopySaveAndShowsItsOwnBook)
{
    ASSERT_FALSE(parent->KLVXconn.walGranted());
    addOpenInvoices(db.conn(), customer, 450, 5000);
    const PlainList opening = plainPickList(db.conn(), customer);
    CashBankForm* f = openForm();
    ASSERT_NE(f, nullptr);
    type(f->PartyCode, QString::number(customer));
    QStringList shown;
    QStringList sums;
    onPick = [&](PendingDocuments& pick) {
        db.conn().execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        EXPECT_NO_THROW(settleInFull(db, customer, 420));
        shown = walkedRows(pick, false);
        sums = listedSums(pick);
        QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
    };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    ASSERT_EQ(plainPickList(db.conn(), customer).rows.size(), opening.rows.size() - 1);
    EXPECT_EQ(shown, opening.rows);
    EXPECT_EQ(sums, opening.sums);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
}

TEST_F(CashBankTest, PickListShowsSumsAndPutsTheChoiceIntoTheCurrentRow)
{
    // 400.00 already received on invoice 12 by a saved receipt.
    const qint64 earlier = db.addDocument(38, 1, QDate(2026, 9, 1));
    fixtures::AgingRow paid;
    paid.tranNo = earlier;
    paid.docNo = 12;
    paid.tranDate = QDate(2026, 8, 3);
    paid.partyCode = customer;
    paid.tranType = 38;
    paid.payment = money("400");
    paid.totPayment = money("400");
    db.addAgingDr(paid);
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 2, AgingDocNoCol, QStringLiteral("12")));
    ASSERT_TRUE(typeCell(f, 2, AgingRateCol, QStringLiteral("10")));
    QStringList shown;
    onPick = [&](PendingDocuments& pick) {
        EXPECT_EQ(pick.windowTitle(), QStringLiteral("Pending Sale Invoices"));
        EXPECT_EQ(pick.PartyNameLbl->text(), QStringLiteral("Ali Traders"));
        for (int c = 0; c < 10; ++c)
            shown << pick.InvoicesGrid->model()->index(0, c).data().toString();
        EXPECT_EQ(pick.InvTxt->text(), QStringLiteral("2400.00"));
        EXPECT_EQ(pick.RecTxt->text(), QStringLiteral("400.00"));
        EXPECT_EQ(pick.BalTxt->text(), QStringLiteral("2000.00"));
        EXPECT_EQ(pick.NoLbl->text(), QStringLiteral("1 Invoices"));
        QTest::keyClick(pick.InvoicesGrid, Qt::Key_Return);
    };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(2, AgingWHTaxCol));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("12"), QStringLiteral("03-08-2026"), QStringLiteral("2400.00"),
                                  QStringLiteral("0.00"), QStringLiteral("400.00"), QStringLiteral("0.00"),
                                  QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("400.00"),
                                  QStringLiteral("2000.00")}));
    // The row settles the whole balance, its rate's tax withheld; it named the invoice already, so
    // what was typed in it stays, the line saying the balance.
    EXPECT_EQ(cell(f, 2, AgingTotalCol), QStringLiteral("2000.00"));
    EXPECT_EQ(cell(f, 2, AgingPaymentCol), QStringLiteral("1800.00"));
    EXPECT_EQ(cell(f, 2, AgingRateCol), QStringLiteral("10.00"));
    EXPECT_EQ(cell(f, 2, AgingWHTaxCol), QStringLiteral("200.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2000.00"));
    EXPECT_EQ(f->Grid->refusals()->messageLine()->text(),
              QStringLiteral("Invoice No. 12 is open for 2000.00 now; the amounts typed in its row stay."));

    // A party with nothing open: an empty list, zero sums, Enter does nothing.
    type(f->PartyCode, QString::number(other));
    onPick = [&](PendingDocuments& pick) {
        EXPECT_EQ(pick.InvoicesGrid->model()->rowCount(), 0);
        EXPECT_EQ(pick.TotTxt->text(), QStringLiteral("0.00"));
        EXPECT_EQ(pick.NoLbl->text(), QStringLiteral("0 Invoices"));
        pick.InvoicesGrid_DblClick();
        EXPECT_EQ(pick.result(), int(QDialog::Rejected));
    };
    QTest::keyClick(f->Grid, Qt::Key_F4);
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2000.00"));
}

// A pick whose row's rate would withhold more than money holds picks nothing and says why on
// the line under the grid, not silently.
TEST_F(CashBankTest, APickTooLargeForItsRowsRateIsRefusedInWords)
{
    fixtures::Document big;
    big.tranType = 32;
    big.docNo = 13;
    big.date = QDate(2026, 8, 4);
    big.partyCode2 = customer;
    db.addAgingDr(db.addDocument(big), customer, 32, 13, QDate(2026, 8, 4), money("3000000000"));
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    ASSERT_TRUE(typeCell(f, 0, AgingRateCol, QStringLiteral("100")));
    onPick = [&](PendingDocuments& pick) {
        ASSERT_EQ(pick.InvoicesGrid->model()->rowCount(), 2);
        for (int r = 0; r < 2; ++r)
            if (pick.InvoicesGrid->model()->index(r, 0).data().toString() == QStringLiteral("13"))
                pick.InvoicesGrid->setCurrentIndex(pick.InvoicesGrid->model()->index(r, 0));
        pick.InvoicesGrid_DblClick();
        EXPECT_EQ(pick.result(), int(QDialog::Rejected));
    };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    // The row keeps invoice 12 and what was typed in it.
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), QStringLiteral("12"));
    EXPECT_EQ(cell(f, 0, AgingRateCol), QStringLiteral("100.00"));
    EXPECT_EQ(cell(f, 0, AgingTotalCol), QStringLiteral("2400.00"));
    EXPECT_EQ(f->Grid->refusals()->messageLine()->text(), QStringLiteral("The amounts of this line would be too large."));
}

// A saved receipt or payment shown again: the document it settles whole is pending again in
// its pick-list, at its balance before it, as the number typed into a cell finds it; a new
// one's list leaves it out.
TEST_F(CashBankTest, PickListOfASavedDocumentCountsItsOwnSettlementsAsPending)
{
    const struct {
        bool receipt;
        const char* number;
        const char* balance;
    } cases[] = {{true, "12", "2400.00"}, {false, "B-7", "5000.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receipt ? "receipt" : "payment");
        svc.clearRecords();
        CashBankForm* f = openForm(c.receipt);
        type(f->BankCode, QString::number(bank));
        type(f->PartyCode, QString::number(c.receipt ? customer : vendor));
        ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QString::fromLatin1(c.number)));
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const auto pickFrom = [&](int row) {
            QStringList shown;
            onPick = [&](PendingDocuments& pick) {
                shown << pick.NoLbl->text() << pick.BalTxt->text();
                QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
            };
            f->Grid->setFocus();
            f->Grid->setCurrentIndex(f->settlement()->index(row, AgingWHTaxCol));
            QTest::keyClick(f->Grid, Qt::Key_F4);
            return shown;
        };
        // A new document: the one just settled is closed.
        type(f->PartyCode, QString::number(c.receipt ? customer : vendor));
        EXPECT_EQ(pickFrom(0), (QStringList{QStringLiteral("0 Invoices"), QStringLiteral("0.00")}));
        fixtures::agreeToDiscard(svc, f);
        f->PrevBttn->click();
        ASSERT_EQ(cell(f, 0, AgingTotalCol), QString::fromLatin1(c.balance));
        EXPECT_EQ(pickFrom(1), (QStringList{QStringLiteral("1 Invoices"), QString::fromLatin1(c.balance)}));
    }
}

// Open documents that cannot be read are said so, at a typed number and at F4, never shown as
// nothing open; the party's box reads none of them (they are read as they are shown or named).
TEST_F(CashBankTest, OpenDocumentsThatCannotBeReadAreSaidSo)
{
    CashBankForm* f = openForm();
    // The open ones are read from the invoices' kept sums.
    db.conn().execute(QStringLiteral("ALTER TABLE AgingDrSums RENAME TO AgingDrSumsAside"));
    const QString said = QStringLiteral("Cannot Load: The open documents of the party could not be read.");
    svc.clearRecords();
    type(f->PartyCode, QString::number(customer));
    EXPECT_EQ(f->PartyAcc->text(), QStringLiteral("Ali Traders"));
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_FALSE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    ASSERT_FALSE(svc.messages().isEmpty());
    EXPECT_TRUE(lastMessage().startsWith(said)) << lastMessage().toStdString();
    svc.clearRecords();
    QString listed;
    onPick = [&](PendingDocuments& pick) {
        listed = pick.NoLbl->text();
        QTest::keyClick(pick.InvoicesGrid, Qt::Key_Escape);
    };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, AgingWHTaxCol));
    QTest::keyClick(f->Grid, Qt::Key_F4);
    EXPECT_EQ(listed, QStringLiteral("0 Invoices"));
    ASSERT_FALSE(svc.messages().isEmpty());
    const ui::ShownMessage first = svc.messages().front();
    EXPECT_TRUE((first.title + QStringLiteral(": ") + first.text).startsWith(said)) << first.text.toStdString();
    db.conn().execute(QStringLiteral("ALTER TABLE AgingDrSumsAside RENAME TO AgingDrSums"));
}

TEST_F(CashBankTest, PendingBillsListEachBillOnceAndFillTheBillsSerial)
{
    // A second bill of the vendor with the same vendor invoice number and date.
    fixtures::Document b;
    b.tranType = 22;
    b.docNo = 8;
    b.date = QDate(2026, 9, 1);
    b.partyCode2 = vendor;
    db.addAgingCr(db.addDocument(b), vendor, 22, 8, QStringLiteral("B-7"), QDate(2026, 9, 1), money("300"));
    CashBankForm* p = openForm(false);
    type(p->PartyCode, QString::number(vendor));
    QStringList rows;
    onPick = [&](PendingDocuments& pick) {
        EXPECT_EQ(pick.objectName(), QStringLiteral("PendingBills"));
        EXPECT_EQ(pick.windowTitle(), QStringLiteral("Pending Purchase Invoices"));
        EXPECT_EQ(pick.InvoicesGrid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Amount Paid"));
        EXPECT_EQ(pick.InvoicesGrid->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Total Debited"));
        const QAbstractItemModel* listed = pick.InvoicesGrid->model();
        for (int r = 0; r < listed->rowCount(); ++r)
            rows << listed->index(r, 0).data().toString() + QLatin1Char(' ') + listed->index(r, 9).data().toString();
        EXPECT_EQ(pick.BalTxt->text(), QStringLiteral("5300.00"));
        pick.InvoicesGrid->setCurrentIndex(pick.InvoicesGrid->model()->index(1, 0));
        emit pick.InvoicesGrid->doubleClicked(pick.InvoicesGrid->model()->index(1, 0));
    };
    p->Grid->setFocus();
    p->Grid->setCurrentIndex(p->settlement()->index(0, 0));
    QTest::keyClick(p->Grid, Qt::Key_F4);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("B-7 5000.00"), QStringLiteral("B-7 300.00")}));
    EXPECT_EQ(cell(p, 0, AgingDocNoCol), QStringLiteral("B-7"));
    EXPECT_EQ(cell(p, 0, AgingBillCol), QStringLiteral("8"));
    EXPECT_EQ(cell(p, 0, AgingTotalCol), QStringLiteral("300.00"));
    EXPECT_EQ(p->Amt->text(), QStringLiteral("300.00"));
}

// A party with more open documents than the grid's own fitting reads (its first thousand
// rows): the widest document number, amount, negative figure and date stand among the last,
// and each column still holds its widest cell and caption, read over every row.
TEST_F(CashBankTest, PendingListColumnsHoldTheirWidestCellOverEveryRow)
{
    constexpr int Open = 1100;
    const struct {
        bool receipt;
        qint64 party;
        int kind;
    } cases[] = {{true, customer, 32}, {false, vendor, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receipt ? "receipts" : "payments");
        {
            db::Transaction t(db.conn());
            for (int i = 1; i <= Open; ++i) {
                const bool last = i == Open;
                fixtures::Document d;
                d.tranType = c.kind;
                d.docNo = last ? 123456789012 : 100 + i;
                d.date = last ? QDate(2027, 6, 28) : QDate(2026, 7, 1).addDays(i / 10);
                d.partyCode2 = c.party;
                fixtures::AgingRow r;
                r.tranNo = db.addDocument(d);
                r.docNo = d.docNo;
                r.tranDate = d.date;
                r.partyCode = c.party;
                r.tranType = c.kind;
                r.vendorInvNo = c.receipt ? QString() : last ? QStringLiteral("WMW-88/MW-2027-WM") : QStringLiteral("B-%1").arg(i);
                r.trAmount = last ? money("987654321098.55") : money("100");
                // An advance taken back: the one figure in brackets, the widest of its column.
                r.advAdj = i == Open - 1 ? money("-55555555.50") : text::Money();
                r.totPayment = r.advAdj;
                if (c.receipt)
                    db.addAgingDr(r);
                else
                    db.addAgingCr(r);
            }
            t.commit();
        }
        CashBankForm* f = openForm(c.receipt);
        ASSERT_NE(f, nullptr);
        type(f->PartyCode, QString::number(c.party));
        QStringList widths;
        QStringList needs;
        QStringList lastRows;
        QStringList firstThousand;
        onPick = [&](PendingDocuments& pick) {
            QTableView* grid = pick.InvoicesGrid;
            const QAbstractItemModel* m = grid->model();
            ASSERT_EQ(m->rowCount(), Open + 1);
            for (int col = 0; col < m->columnCount(); ++col) {
                int cells = 0;
                int first = 0;
                for (int r = 0; r < m->rowCount(); ++r) {
                    const int w = grid->sizeHintForIndex(m->index(r, col)).width();
                    cells = std::max(cells, w);
                    if (r < 1000)
                        first = std::max(first, w);
                }
                const int header = grid->horizontalHeader()->sectionSizeHint(col);
                widths << QString::number(grid->columnWidth(col));
                needs << QString::number(std::max(cells + 1, header));
                firstThousand << QString::number(std::max(first + 1, header));
            }
            for (int r = Open - 1; r <= Open; ++r)
                lastRows << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, 1).data().toString()
                                + QLatin1Char(' ') + m->index(r, 2).data().toString() + QLatin1Char(' ')
                                + m->index(r, 6).data().toString();
        };
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
        QTest::keyClick(f->Grid, Qt::Key_F4);
        const QString number = c.receipt ? QStringLiteral("123456789012") : QStringLiteral("WMW-88/MW-2027-WM");
        const QString before = c.receipt ? QStringLiteral("1199") : QStringLiteral("B-1099");
        EXPECT_EQ(lastRows, (QStringList{before + QStringLiteral(" 18-10-2026 100.00 (55555555.50)"),
                                         number + QStringLiteral(" 28-06-2027 987654321098.55 0.00")}));
        EXPECT_EQ(widths, needs);
        // The widest cells do lie beyond the first thousand rows: the number, date, amount and
        // advance columns would be narrower without them.
        for (const int col : {0, 2, 6})
            EXPECT_LT(firstThousand.at(col).toInt(), needs.at(col).toInt()) << "column " << col;
    }
}

// A short list: its columns as wide as resizeColumnsToContents makes them.
TEST_F(CashBankTest, PendingListColumnsOfAShortListFitAsTheGridFitsThem)
{
    for (const bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "receipts" : "payments");
        CashBankForm* f = openForm(receipt);
        ASSERT_NE(f, nullptr);
        type(f->PartyCode, QString::number(receipt ? customer : vendor));
        QStringList fitted;
        QStringList byGrid;
        onPick = [&](PendingDocuments& pick) {
            QTableView* grid = pick.InvoicesGrid;
            for (int col = 0; col < grid->model()->columnCount(); ++col)
                fitted << QString::number(grid->columnWidth(col));
            grid->resizeColumnsToContents();
            for (int col = 0; col < grid->model()->columnCount(); ++col)
                byGrid << QString::number(grid->columnWidth(col));
        };
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
        QTest::keyClick(f->Grid, Qt::Key_F4);
        EXPECT_EQ(fitted.size(), 10);
        EXPECT_EQ(fitted, byGrid);
    }
}

TEST_F(CashBankTest, AdvanceBoxTakesDigitsOnlyAndTotalsFollow)
{
    CashBankForm* f = openForm();
    type(f->PartyCode, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    ASSERT_TRUE(typeCell(f, 0, AgingTotalCol, QStringLiteral("1000")));
    type(f->AdvTxt, QStringLiteral("-5a00"));
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("500"));
    EXPECT_EQ(f->AdvTtl->text(), QStringLiteral("500"));
    EXPECT_EQ(f->Amt->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees one thousand, five hundred and 00/100 only."));
    f->Desc->setFocus();
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("500.00"));
    type(f->AdvTxt, QString());
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("1000.00"));
    // Above 9,999,999 only Backspace.
    type(f->AdvTxt, QStringLiteral("99999991"));
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("99999991"));
    QTest::keyClicks(f->AdvTxt, QStringLiteral("2"));
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("99999991"));
    // The serial takes digits only, eight at most.
    type(f->DocNo, QStringLiteral("12-a345678"));
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("12345678"));
}

// On every screen the receipt and the payment open with every settlement column in view and
// each figure under the column it adds, from the first paint: the advance and its credit to
// the party on their line, the totals on theirs, each line's caption just before its first
// figure. No figure stands away from its column under a caption of its own (two boxes captioned
// "Total Credited to Party" read as two totals of one column).
TEST_F(CashBankTest, TotalsStandUnderTheirColumnsOnEveryScreenFromTheFirstPaint)
{
    for (const bool receipt : {true, false}) {
        for (const QSize screen : fixtures::Screens) {
            const QString at = QStringLiteral("%1 %2x%3").arg(receipt ? "receipt" : "payment").arg(screen.width()).arg(screen.height());
            parent->takeScreen(QRect(QPoint(0, 0), screen));
            CashBankForm* f = openForm(receipt);
            ASSERT_NE(f, nullptr);
            QMdiSubWindow* sub = parent->windows().subWindow(receipt ? QStringLiteral("BankReceipts") : QStringLiteral("BankPayments"));
            ASSERT_NE(sub, nullptr);
            fixtures::settle();
            type(f->AdvTxt, QStringLiteral("250000"));
            f->Desc->setFocus();
            fixtures::settle();
            EXPECT_EQ(fixtures::fitFaults(sub, at).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(f->Grid->horizontalScrollBar()->maximum(), 0) << at.toStdString();
            const struct {
                QLineEdit* box;
                int column;
                QLineEdit* lineFirst;
            } figures[] = {{f->AdvTxt, AgingPaymentCol, f->AdvTxt}, {f->AdvTtl, AgingTotalCol, f->AdvTxt},
                           {f->Amt, AgingPaymentCol, f->Amt},       {f->WHTax, AgingWHTaxCol, f->Amt},
                           {f->AdvAdj, AgingAdvAdjCol, f->Amt},     {f->Disc, AgingDiscountCol, f->Amt},
                           {f->Amt2Party, AgingTotalCol, f->Amt}};
            for (const auto& [box, column, lineFirst] : figures) {
                const int columnLeft = f->Grid->viewport()->mapTo(f, QPoint(f->Grid->columnViewportPosition(column), 0)).x();
                EXPECT_EQ(box->mapTo(f, QPoint(0, 0)).x(), columnLeft) << at.toStdString() << " " << box->objectName().toStdString();
                EXPECT_EQ(box->width(), f->Grid->columnWidth(column)) << at.toStdString() << " " << box->objectName().toStdString();
                EXPECT_EQ(box->y(), lineFirst->y()) << at.toStdString() << " " << box->objectName().toStdString();
                EXPECT_FALSE(ui::underColumnOf(box).caption->isVisible()) << at.toStdString() << " " << box->objectName().toStdString();
            }
            EXPECT_LT(f->AdvTxt->y() + f->AdvTxt->height(), f->Amt->y()) << at.toStdString();
            EXPECT_EQ(f->Amt2Party->text(), "250000.00");
            for (const auto& [name, first] : {std::pair{"AdvanceLbl", f->AdvTxt}, std::pair{"TotalsLbl", f->Amt}}) {
                const auto* caption = f->findChild<QLabel*>(QString::fromLatin1(name));
                ASSERT_NE(caption, nullptr) << name;
                EXPECT_TRUE(caption->isVisible()) << at.toStdString() << " " << name;
                EXPECT_EQ(caption->y(), first->y()) << at.toStdString() << " " << name;
                EXPECT_LE(caption->x() + caption->width(), first->x()) << at.toStdString() << " " << name;
                EXPECT_GE(caption->x() + caption->width(), first->x() - 8) << at.toStdString() << " " << name;
            }
            fixtures::agreeToDiscard(svc, f);
            parent->windows().close(receipt ? QStringLiteral("BankReceipts") : QStringLiteral("BankPayments"));
            fixtures::settle();
        }
    }
}

TEST_F(CashBankTest, SavingTheWorkedReceiptPostsItAndProposesTheNextSerial)
{
    CashBankForm* f = openForm();
    enterWorkedReceipt(f);
    EXPECT_EQ(f->Amt->text(), QStringLiteral("2800.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2900.00"));
    EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees two thousand, nine hundred and 00/100 only."));
    EXPECT_EQ(f->EmpList->currentText(), QStringLiteral("Kamran"));
    QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const auto h = db.conn().select(
        QStringLiteral("SELECT TranNo, DocNo, tramount, Received, Balance, carriage, text3, text8, EmpID, D1 "
                       "FROM Transactions WHERE TranType = 38"));
    ASSERT_EQ(h.rows.size(), 1u);
    const auto& r = h.rows[0];
    EXPECT_EQ(r.at(1).toInt(), 1);
    EXPECT_EQ(db::value::toMoney(r.at(2)), money("2900"));
    EXPECT_EQ(db::value::toMoney(r.at(3)), money("2800"));
    EXPECT_EQ(db::value::toMoney(r.at(4)), money("500"));
    EXPECT_EQ(db::value::toMoney(r.at(5)), money("72"));
    EXPECT_EQ(r.at(6).toString(), QStringLiteral("Cheque"));
    EXPECT_EQ(r.at(7).toString(), QStringLiteral("12, "));
    EXPECT_EQ(r.at(8).toInt(), 7);
    EXPECT_EQ(r.at(9).toString(), QStringLiteral("445566"));
    const qint64 tranNo = r.at(0).toLongLong();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {tranNo}), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {tranNo}), 1);
    // The form is cleared for the next receipt, and invoice 12 is no longer open.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->PartyCode->text(), QString());
    EXPECT_TRUE(f->settlement()->row(0).isBlank());
    EXPECT_EQ(f->LastSavedTranNo, tranNo);
    type(f->PartyCode, QString::number(customer));
    EXPECT_TRUE(f->openDocs().empty());

    // Retrieve shows it again, totals recomputed from its rows; Delete reopens the invoice.
    fixtures::agreeToDiscard(svc, f);
    f->RetBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->BankAcc->text(), QStringLiteral("Habib Bank"));
    EXPECT_EQ(f->EmpList->currentText(), QStringLiteral("Kamran"));
    EXPECT_EQ(cell(f, 0, AgingPaymentCol), QStringLiteral("2300.00"));
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2900.00"));
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(svc.messages().last().text,
              QStringLiteral("Are you sure, you want to delete this transaction, Serial No. 1? Deleting this "
                             "transaction will remove all the ledger entries in accounts relating to this "
                             "transaction."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")), 0);
    EXPECT_TRUE(f->AddMode);
    type(f->PartyCode, QString::number(customer));
    ASSERT_EQ(f->openDocs().size(), 1u);
    EXPECT_EQ(f->openDocs()[0].balance, money("2400"));
}

TEST_F(CashBankTest, RefusedSavesSayWhyAndKeepTheForm)
{
    db.addDocument(38, 4, QDate(2026, 10, 1));
    CashBankForm* f = openForm();
    enterWorkedReceipt(f);
    type(f->DocNo, QStringLiteral("4"));
    f->SaveBttn->click();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Cannot Save: This Serial No. already exists. Saving this would create duplicate values."));
    EXPECT_EQ(QApplication::focusWidget(), f->DocNo);

    // A line of another customer's invoice (entered while that customer was chosen).
    type(f->DocNo, QStringLiteral("5"));
    db.addAgingDr(invoice, other, 32, 30, QDate(2026, 8, 5), money("100"));
    type(f->PartyCode, QString::number(other));
    ASSERT_TRUE(typeCell(f, 3, AgingDocNoCol, QStringLiteral("30")));
    type(f->PartyCode, QString::number(customer));
    f->SaveBttn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: Sale Invoice No. 30 does not belong to Ali Traders."));
    EXPECT_EQ(f->Grid->currentIndex().row(), 3);
    EXPECT_TRUE(f->Grid->hasFocus());

    type(f->BankCode, QString());
    f->PrintBill[0]->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: Select correct bank account."));
    EXPECT_EQ(QApplication::focusWidget(), f->BankCode);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")), 1);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("5"));
    EXPECT_TRUE(f->SaveBttn->isEnabled());
}

TEST_F(CashBankTest, AFailingWriteSavesNothingAndKeepsTheForm)
{
    // The book refuses the settlement row: the header and the ledger lines written before it
    // must go too.
    db.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AgingDr WHEN NEW.TranType = 38 "
                                     "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions"));
    CashBankForm* f = openForm();
    enterWorkedReceipt(f);
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("the disk is full"))) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")), lines);
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2900.00"));
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), QStringLiteral("12"));
    for (QPushButton* b : {f->SaveBttn, f->PrintBill[0], f->PrintBill[1], f->AddBttn, f->RetBttn})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f->Grid->isEnabled());

    // Once the book takes it again, the same entries save.
    db.conn().execute(QStringLiteral("DROP TRIGGER refuse"));
    svc.clearRecords();
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranType = 38")), 1);
}

// Run by the test below in a process of its own: the program's start, a receipt typed, then a
// file-size limit on the process (as a shell's "ulimit -f" sets it) and Ctrl+S.
class ReceiptPastTheFileSizeLimit : public CashBankTest {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions"));
        CashBankForm* f = openForm();
        enterWorkedReceipt(f);
        // No write past the book's first page: every page a save writes lies beyond it.
        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit small = unlimited;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

        EXPECT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
        EXPECT_EQ(svc.lastMessage().text,
                  QStringLiteral("The customer receipt could not be saved. The file-size limit set for the program "
                                 "was reached: start the program without that limit (or with a larger one), then "
                                 "try again."));
        // What was typed stays, ready to save again.
        EXPECT_TRUE(f->AddMode);
        EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
        EXPECT_EQ(f->PartyCode->text(), QString::number(customer));
        EXPECT_EQ(f->ChqNo->text(), QStringLiteral("445566"));
        EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("2900.00"));
        EXPECT_EQ(cell(f, 0, AgingDocNoCol), QStringLiteral("12"));
        EXPECT_EQ(cell(f, 0, AgingDiscountCol), QStringLiteral("28.00"));
        // The book is whole, without a row of the receipt, on this connection and another's.
        db::Connection other(db.path());
        EXPECT_EQ(other.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")).toLongLong(), 0);
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")).toLongLong(), lines);

        // Without the limit the same entries save.
        svc.clearRecords();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranType = 38")).toLongLong(), 1);
    }
};
const bool receiptPastTheLimit = fixtures::registerChildTest<ReceiptPastTheFileSizeLimit>("ReceiptPastTheFileSizeLimit");

// A save that would write past the file-size limit set for the program fails in its words, as on
// a full disk, and keeps what was typed: the program is not ended by the system at once.
TEST(CashBankFileSizeLimit, ASaveBeyondTheLimitIsRefusedInWordsAndTheTypingStays)
{
    const fixtures::ChildEnd end = fixtures::runChild("ReceiptPastTheFileSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

TEST_F(CashBankTest, CtrlSInAnOpenCellCommitsItAndSavesOnce)
{
    CashBankForm* f = openForm();
    type(f->BankCode, QString::number(bank));
    type(f->PartyCode, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDiscountCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    QLineEdit* editor = cellEditor(f);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")), 1);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Received FROM Transactions WHERE TranType = 38")).toLongLong(),
              money("2360").raw());
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
}

TEST_F(CashBankTest, PaymentOfABillThroughTheForm)
{
    CashBankForm* f = openForm(false);
    type(f->BankCode, QStringLiteral("10001001"));
    type(f->PartyCode, QString::number(vendor));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("b-7")));
    ASSERT_TRUE(typeCell(f, 0, AgingDiscountCol, QStringLiteral("100")));
    EXPECT_EQ(cell(f, 0, AgingBillCol), QStringLiteral("7"));
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const auto lines = db.conn().select(QStringLiteral(
        "SELECT s.AccCode, s.Debit, s.Credit FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
        "WHERE t.TranType = 28 ORDER BY s.Serial"));
    ASSERT_EQ(lines.rows.size(), 3u);
    EXPECT_EQ(lines.rows[0].at(0).toLongLong(), vendor);
    EXPECT_EQ(db::value::toMoney(lines.rows[0].at(1)), money("5000"));
    EXPECT_EQ(lines.rows[1].at(0).toLongLong(), 10001001);
    EXPECT_EQ(db::value::toMoney(lines.rows[1].at(2)), money("4900"));
    EXPECT_EQ(lines.rows[2].at(0).toLongLong(), 40001003);
    EXPECT_EQ(db::value::toMoney(lines.rows[2].at(2)), money("100"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT text3 FROM Transactions WHERE TranType = 28")).toString(),
              QStringLiteral("Cash"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT VendorInvNo || '/' || DocNo FROM AgingCr WHERE TranType = 28"))
                  .toString(),
              QStringLiteral("B-7/7"));
}

TEST_F(CashBankTest, BrowsingCancelAndTheCancelTick)
{
    CashBankForm* f = openForm();
    for (const char* serial : {"1", "2", "7"}) {
        type(f->DocNo, QString::fromLatin1(serial));
        type(f->BankCode, QString::number(bank));
        type(f->PartyCode, QString::number(customer));
        type(f->Desc, QStringLiteral("receipt ") + QString::fromLatin1(serial));
        if (QString::fromLatin1(serial) == QStringLiteral("2"))
            f->CancelOption->click();
        f->SaveBttn->click();
    }
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("8"));
    EXPECT_EQ(f->CancelOption->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    f->NextBttn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Last Record: You have aleady been on the last record."));
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("7"));
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->CancelOption->isChecked());
    EXPECT_TRUE(f->CancelOption->font().bold());
    EXPECT_EQ(f->CancelOption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    f->PrevBttn->click();
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
    type(f->Desc, QStringLiteral("changed"));
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    EXPECT_EQ(f->Desc->text(), QStringLiteral("receipt 1"));
    f->AddBttn->click();
    EXPECT_TRUE(f->AddMode);
    f->AddBttn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Add: You have already been adding a new record. To clear the "
                                            "changes, click on CANCEL button."));
    f->DelBttn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("No Record Found: Select a record to be deleted."));
}

TEST_F(CashBankTest, BrowsingAsksTheKindsRight)
{
    db.addDocument(28, 3, QDate(2026, 10, 1));
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(66, clerk, true);
    parent->KLVXUser = clerk;
    CashBankForm* p = openForm(false);
    p->PrevBttn->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Not Allowed: You do not have access to ")));
    EXPECT_TRUE(p->AddMode);
}

TEST_F(CashBankTest, HandOverShowsTheDocumentInTheOpenFormAndRetrieveKeepsIt)
{
    fixtures::Document d;
    d.tranType = 38;
    d.docNo = 9;
    d.date = QDate(2026, 11, 5);
    d.partyCode = customer;
    d.partyCode2 = bank;
    d.balance = money("250");
    const qint64 tranNo = db.addDocument(d);
    CashBankForm* f = openForm();
    type(f->Desc, QStringLiteral("not saved"));
    // A report row or the find form hands the receipt over to the form already open (what
    // was typed is dropped after the question).
    svc.queueAnswer(ui::Button::Yes);
    EXPECT_EQ(handOverDocument(*parent, QStringLiteral("BankReceipts"), tranNo), f);
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("9"));
    EXPECT_EQ(f->PartyAcc->text(), QStringLiteral("Ali Traders"));
    EXPECT_EQ(f->AdvTxt->text(), QStringLiteral("250.00"));
    EXPECT_EQ(f->Amt2Party->text(), QStringLiteral("250.00"));
    EXPECT_FALSE(parent->LOpen);
    // A receipt that is not there: "Record Not Found", and the form keeps what it shows.
    handOverDocument(*parent, QStringLiteral("BankReceipts"), tranNo + 100);
    EXPECT_EQ(lastMessage(), QStringLiteral("Record Not Found: Last saved record not found. You may have deleted it "
                                            "or you may not have saved any record yet."));
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("9"));
    // A form opened by reference retrieves that document as its last saved one.
    ASSERT_TRUE(parent->windows().close(QStringLiteral("BankReceipts")));
    QApplication::processEvents();
    ASSERT_EQ(shownForm(), nullptr);
    handOverDocument(*parent, QStringLiteral("BankReceipts"), tranNo);
    CashBankForm* g = shownForm();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->DocNo->text(), QStringLiteral("9"));
    g->AddBttn->click();
    g->RetBttn->click();
    EXPECT_EQ(g->DocNo->text(), QStringLiteral("9"));
}

TEST_F(CashBankTest, ClosingClearsTheHandOver)
{
    CashBankForm* f = openForm();
    parent->LedgerRef = 55;
    f->close();
    EXPECT_EQ(parent->LedgerRef, 0);
}

} // namespace

namespace {

TEST_F(CashBankTest, TabWalksTheFormInScreenOrder)
{
    for (bool receipt : {true, false}) {
        vouchers::CashBankForm* f = openForm(receipt);
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << walk.describe();
        EXPECT_EQ(walk.order(), std::string("DocNo, TrDate, CancelOption, BankCode, PartyCode, ChqNo, ChqDt, ") +
                                    (receipt ? "ChqBank, " : "") +
                                    "EmpList, Desc, AgingGrid, AdvTxt, PrevBttn, NextBttn, AddBttn, SaveBttn, "
                                    "CancelBttn, DelBttn, EditBttn, RetBttn, PrintBill0, PrintBill1, CA");
    }
}

} // namespace
