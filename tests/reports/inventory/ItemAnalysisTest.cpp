// The item purchase and sale analyses: one item's lines of the side's three kinds with returns
// negated and exact totals, rows of a date in the text order of their reference, the party
// criterion that takes only a party of the side's own type, refusals in each side's order
// with their wording, the printed `PurchSaleAnalysis` read back on both sides, the drill-down
// per kind and the buttons to the other inventory reports.

#include "StockBookFixture.h"
#include "fixtures/TabWalk.h"
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/ItemAnalysis.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/common/EntryForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using reports::ItemAnalysis;

// Fixture for both sides of the analysis. A test writes its documents with writePurchases or
// writeSales, opens a window with open, drives the widgets directly and compares the text that
// rows and totals read back. The write helpers also keep the transaction numbers of the documents
// that the drill-down test opens later.
class ItemAnalysisTest : public StockBookTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first because the lines below use the database and the parent
        // window. The return windows are registered here since the drill-down test expects
        // PurchaseReturns and SaleReturns to open.
        StockBookTest::SetUp();
        vouchers::registerReturnWindows(*parent);
        vendor = db.addAccount(21001, QStringLiteral("Zed Supplies"));
        otherVendor = db.addAccount(21001, QStringLiteral("Yak Traders"));
        customer = db.addAccount(12001, QStringLiteral("Ahmed Stores"));
        // The timers are fired by hand after the accounts are in the database, so that whatever
        // they load includes the three new parties. A test that adds another account later has to
        // fire AccTimer again.
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
    }

    // One row of test data, filled by position, so a new member belongs at the end or every braced
    // list below shifts. Rate and discount are text, which keeps amounts such as 12.50 out of
    // binary floating point. Reaching fyid or cancelled means passing "0" for the discount and {}
    // for the item code first.
    struct Line {
        int kind;
        qint64 docNo;
        QDate date;
        qint64 party;
        const char* name;
        const char* d1;
        double cartons;
        double bonus;
        const char* rate;
        const char* discount = "0";
        QString itemCode = {}; // empty: the fixture's item AB_1
        int fyid = 1;
        bool cancelled = false;
    };

    // A document with one line of the item: in on bills, purchases with tax, sale returns and
    // added stock, out otherwise; gross = cartons x rate, net = gross - discount.
    qint64 add(const Line& l)
    {
        // The document is stored before its stock line because the line needs the transaction
        // number that addDocument returns. That number is also the result, and the drill-down test
        // compares it with what the form shows.
        fixtures::Document d;
        d.tranType = l.kind;
        d.docNo = l.docNo;
        d.date = l.date;
        d.partyCode2 = l.party;
        d.text1 = QString::fromLatin1(l.name);
        d.d1 = QString::fromLatin1(l.d1);
        d.fyid = l.fyid;
        d.cancelled = l.cancelled;
        const qint64 tranNo = db.addDocument(d);
        const QString code = l.itemCode.isEmpty() ? item : l.itemCode;
        // The kind decides the direction: 21, 22, 35 and 45 go in, while 25, 31, 32 and 94 go out.
        // A purchase return is therefore an outgoing line and a sale return an incoming one.
        const bool in = l.kind == 21 || l.kind == 22 || l.kind == 35 || l.kind == 45;
        const qint64 flow = in ? db.addStockIn(tranNo, code, l.cartons, amount(l.rate))
                               : db.addStockOut(tranNo, code, l.cartons, amount(l.rate));
        // Rounded to two places from the exact rate: 2.5 cartons at 12.50 give 31.25. For the
        // purchase return, 3 x 12.50 = 37.50, and less the discount of 1.50 the net is 36.00.
        const Money gross = amount(l.rate).times(l.cartons, text::Rounding::HalfAwayFromZero, 2);
        // The bonus and the three amounts are written over the line just inserted, as raw integer
        // values of Money. They are stored positive for returns too, so the minus signs the tests
        // expect have to come from the analysis and not from the data.
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET Bonus = ?, GrossAmt = ?, DiscAmt = ?, ItemValue = ? "
                                         "WHERE FlowId = ?"),
                          {l.bonus, qint64(gross.raw()), qint64(amount(l.discount).raw()),
                           qint64((gross - amount(l.discount)).raw()), flow});
        return tranNo;
    }

    // Bills "10" and "9" of one date (listed "10" first: text order), a purchase with sales
    // tax of 2.5 cartons and a return against bill "10", a bill of another vendor; then lines
    // no analysis shows: cancelled, another year, an added stock, and the item "ABX1" that
    // AB_1 matches as a LIKE pattern.
    void writePurchases()
    {
        // "10" sorts before "9" because text is compared character by character and '1' comes
        // before '9'. A numeric order would swap the two, so this pair tells the two orders apart.
        bill10 = add({22, 1, QDate(2026, 12, 1), vendor, "Zed Supplies", "10", 10, 1, "12.50", "5"});
        bill9 = add({22, 2, QDate(2026, 12, 1), vendor, "Zed Supplies", "9", 4, 0, "12.50"});
        taxBill = add({21, 3, QDate(2026, 12, 3), vendor, "Zed Supplies", "T-1", 2.5, 0, "12.50"});
        // The return carries the same reference "10" as the bill it goes against, and its later
        // date puts it last in the listing.
        purchaseReturn = add({25, 4, QDate(2026, 12, 5), vendor, "Zed Supplies", "10", 3, 0, "12.50", "1.50"});
        add({22, 5, QDate(2026, 12, 2), otherVendor, "Yak Traders", "Y-1", 1, 0, "12.00"});
        // The unwanted lines have large and distinct carton counts, 99 down to 96, so if one slips
        // into the listing or the totals, the figure shows which filter let it through.
        add({22, 6, QDate(2026, 12, 2), vendor, "Zed Supplies", "X", 99, 0, "1", "0", {}, 1, true});
        add({22, 7, QDate(2026, 12, 2), vendor, "Zed Supplies", "X", 98, 0, "1", "0", {}, 2});
        add({45, 8, QDate(2026, 12, 2), vendor, "Zed Supplies", "A", 97, 0, "1"});
        add({22, 9, QDate(2026, 12, 2), vendor, "Zed Supplies", "X", 96, 0, "1", "0", otherItem});
    }

    // Invoices SI 10 and SI 9 of one date (SI 10 first: text order), a sales tax invoice, a
    // return of 2 cartons; an invoice whose customer has no account, and noise as above (a
    // delivery challan in place of the added stock).
    void writeSales()
    {
        // Sales leave d1 empty, so the reference the grid shows is built from the kind and the
        // document number: 32 with 10 reads "SI 10", 31 with 11 reads "STI 11" and 35 with 12
        // reads "SR 12".
        invoice10 = add({32, 10, QDate(2026, 12, 1), customer, "Ahmed Stores", "", 6, 1, "20", "2"});
        invoice9 = add({32, 9, QDate(2026, 12, 1), customer, "Ahmed Stores", "", 1, 0, "20"});
        taxInvoice = add({31, 11, QDate(2026, 12, 2), customer, "Ahmed Stores", "", 1.5, 0, "20"});
        saleReturn2 = add({35, 12, QDate(2026, 12, 4), customer, "Ahmed Stores", "", 2, 0, "20"});
        // No account is added under 12001099. The document is otherwise a valid invoice of the
        // item in the year, so its missing customer is the one reason for its 50 cartons to stay
        // out of the list.
        add({32, 13, QDate(2026, 12, 2), 12001099, "Gone Ltd", "", 50, 0, "20"});
        add({32, 14, QDate(2026, 12, 2), customer, "Ahmed Stores", "", 99, 0, "1", "0", {}, 1, true});
        add({32, 15, QDate(2026, 12, 2), customer, "Ahmed Stores", "", 98, 0, "1", "0", {}, 2});
        add({94, 16, QDate(2026, 12, 2), customer, "Ahmed Stores", "", 97, 0, "1"});
        add({32, 17, QDate(2026, 12, 2), customer, "Ahmed Stores", "", 96, 0, "1", "0", otherItem});
    }

    // Opens the window by name and returns null if it is missing or of another type. The check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value, so each
    // caller asserts on the pointer itself. The parent is made the active window since
    // QApplication::focusWidget reports a widget only while its window is active.
    ItemAnalysis* open(const char* window)
    {
        auto* f = qobject_cast<ItemAnalysis*>(parent->openWindow(QString::fromLatin1(window)));
        EXPECT_NE(f, nullptr) << window;
        if (f) {
            f->show();
            QApplication::setActiveWindow(parent.get());
        }
        return f;
    }

    // Reads the grid through its model as display text, one string per row with the cells joined
    // by a bar. Comparing these strings checks the order, the sign and the number format at once,
    // and a grid without rows gives an empty list.
    static QStringList rows(const ItemAnalysis* f)
    {
        QStringList out;
        const QAbstractItemModel* m = f->DetailGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    // Cartons, bonus, gross, discount and net, in that order. Labels that were never filled give
    // "||||", while a run that found nothing gives zeros, so the two states can be told apart.
    static QString totals(const ItemAnalysis* f)
    {
        return QStringList{f->QTtl->text(), f->BTtl->text(), f->GTtl->text(), f->DTtl->text(), f->ExTtl->text()}.join(u'|');
    }

    // The code is typed key by key rather than set, so the form sees the same edits as from a
    // user. Clearing first keeps the new code from being appended to the one already there.
    void chooseItem(ItemAnalysis* f, const QString& code)
    {
        f->ICode->clear();
        QTest::keyClicks(f->ICode, code);
    }

    // The parties are set in SetUp. The transaction numbers stay 0 until writePurchases or
    // writeSales has run.
    qint64 vendor = 0;
    qint64 otherVendor = 0;
    qint64 customer = 0;
    qint64 bill10 = 0;
    qint64 bill9 = 0;
    qint64 taxBill = 0;
    qint64 purchaseReturn = 0;
    qint64 invoice10 = 0;
    qint64 invoice9 = 0;
    qint64 taxInvoice = 0;
    qint64 saleReturn2 = 0;
};

// What writePurchases must give when no criterion is ticked, by date and then by reference text.
// Cartons add up to 10 + 4 + 1 + 2.5 - 3 = 14.50 and net to 120 + 50 + 12 + 31.25 - 36 = 177.25.
// The rate stays positive on the return. Tests also pick rows out of this list by index, so its
// order matters to them.
const QStringList PurchaseRows{
    QStringLiteral("10|01/12/2026|Zed Supplies|10.00|1.00|12.50|125.00|5.00|120.00"),
    QStringLiteral("9|01/12/2026|Zed Supplies|4.00|0.00|12.50|50.00|0.00|50.00"),
    QStringLiteral("Y-1|02/12/2026|Yak Traders|1.00|0.00|12.00|12.00|0.00|12.00"),
    QStringLiteral("T-1|03/12/2026|Zed Supplies|2.50|0.00|12.50|31.25|0.00|31.25"),
    QStringLiteral("10|05/12/2026|Zed Supplies|(3.00)|0.00|12.50|(37.50)|(1.50)|(36.00)"),
};

TEST_F(ItemAnalysisTest, PurchaseSideListsTheItemsLinesWithReturnsNegated)
{
    writePurchases();
    ItemAnalysis* f = open(reports::InventoryPurchAnalysisWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Purchase Analysis"));
    EXPECT_EQ(f->TotLbl->text(), QStringLiteral("Totals Rs."));
    EXPECT_EQ(f->DateFrom->date(), db.today());
    // The sale side has a box at index 4, for the sector. Here the slot is null, so code that
    // walks SelectionOpt must test each pointer before use.
    EXPECT_EQ(f->SelectionOpt[4], nullptr);
    // The code field is disabled until box 0 is ticked, which is why the party test ticks the box
    // before it types.
    EXPECT_FALSE(f->ACodeTxt->isEnabled());
    // Nothing runs as the window opens.
    EXPECT_TRUE(rows(f).isEmpty());
    EXPECT_EQ(totals(f), QStringLiteral("||||"));

    chooseItem(f, item);
    EXPECT_EQ(f->IName->text(), QStringLiteral("Widget"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(rows(f), PurchaseRows);
    EXPECT_EQ(totals(f), QStringLiteral("14.50|1.00|180.75|3.50|177.25"));
    // Quantity carries the same sign as the cartons.
    db::Recordset& rs = f->AnalysisRst();
    // The last record is the return of 3 cartons, so Quantity must be -3 in the recordset itself
    // and not just in the formatted cell.
    ASSERT_TRUE(rs.last());
    EXPECT_EQ(rs.value(QStringLiteral("Quantity")).toDouble(), -3.0);
    EXPECT_EQ(rs.value(QStringLiteral("TranType")).toInt(), 25);

    // The period includes both ends; a start after the end lists nothing, silently.
    f->SelectionOpt[3]->setChecked(true);
    // From the 3rd to the 5th leaves the tax purchase and the return, each lying on one end of the
    // period. Cartons are 2.5 - 3 = -0.5, gross 31.25 - 37.50 = -6.25 and net 31.25 - 36.00 =
    // -4.75. The total labels put a space before a bracketed negative, which the grid cells do
    // not.
    f->DateFrom->setDate(QDate(2026, 12, 3));
    f->DateTo->setDate(QDate(2026, 12, 5));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f), (QStringList{PurchaseRows[3], PurchaseRows[4]}));
    EXPECT_EQ(totals(f), QStringLiteral(" (0.50)|0.00| (6.25)| (1.50)| (4.75)"));
    f->DateFrom->setDate(QDate(2026, 12, 6));
    f->DateTo->setDate(QDate(2026, 12, 1));
    f->ViewBttn->click();
    EXPECT_TRUE(rows(f).isEmpty());
    // The query did run here, so the totals are zeros and not the blank labels of a freshly opened
    // window.
    EXPECT_EQ(totals(f), QStringLiteral("0.00|0.00|0.00|0.00|0.00"));
    EXPECT_TRUE(svc.messages().isEmpty());

    // An item without lines in the year.
    f->SelectionOpt[3]->setChecked(false);
    chooseItem(f, otherItem);
    f->ViewBttn->click();
    // The other item does have one line in the year, the 96 cartons that the listing of AB_1 left
    // out. Finding it here shows that the line exists and was kept out by the item code alone.
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("X|02/12/2026|Zed Supplies|96.00|0.00|1.00|96.00|0.00|96.00")});
}

TEST_F(ItemAnalysisTest, SaleSideOrdersByReferenceTextAndDropsAnUnknownCustomer)
{
    writeSales();
    ItemAnalysis* f = open(reports::InventorySaleAnalysisWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Sale Analysis"));
    EXPECT_EQ(f->DetailGrid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Customer"));
    chooseItem(f, item);
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // Both invoices of 1 December come in text order, "SI 10" before "SI 9". The 50 cartons of the
    // customer without an account are missing from the rows and also from the totals, where they
    // would turn 6.50 into 56.50.
    EXPECT_EQ(rows(f), (QStringList{QStringLiteral("SI 10|01/12/2026|Ahmed Stores|6.00|1.00|20.00|120.00|2.00|118.00"),
                                    QStringLiteral("SI 9|01/12/2026|Ahmed Stores|1.00|0.00|20.00|20.00|0.00|20.00"),
                                    QStringLiteral("STI 11|02/12/2026|Ahmed Stores|1.50|0.00|20.00|30.00|0.00|30.00"),
                                    QStringLiteral("SR 12|04/12/2026|Ahmed Stores|(2.00)|0.00|20.00|(40.00)|0.00|(40.00)")}));
    EXPECT_EQ(totals(f), QStringLiteral("6.50|1.00|130.00|2.00|128.00"));
}

TEST_F(ItemAnalysisTest, SaleCriteriaNarrowByTheCustomersAccountAndTheEmployee)
{
    // The second-level region 5 belongs to region 2, and the account below is given both. The two
    // region lists are therefore chosen as a matching pair later on.
    db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North')"));
    db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES (5, 'Hills', 2)"));
    db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (3, 'Retail')"));
    db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpID, EmpName, Department) VALUES (7, 'Sara', 'Field')"));
    const qint64 north = db.addAccount(12001, QStringLiteral("Bilal Traders"));
    // Sector and regions are set on the customer's account, while the employee is set on the
    // transaction further down. The criteria are thus tested against two different tables.
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET SectorID = 3, Region1ID = 2, Region2ID = 5 WHERE AccCode = ?"),
                      {north});
    // Fired again because Bilal Traders was added after SetUp had already fired it.
    parent->AccTimer.fireNow();
    writeSales();
    const qint64 northInvoice = add({32, 20, QDate(2026, 12, 7), north, "Bilal Traders", "", 3, 0, "20"});
    db.conn().execute(QStringLiteral("UPDATE Transactions SET EmpID = 7 WHERE TranNo = ?"), {northInvoice});
    const QString northRow = QStringLiteral("SI 20|07/12/2026|Bilal Traders|3.00|0.00|20.00|60.00|0.00|60.00");

    ItemAnalysis* f = open(reports::InventorySaleAnalysisWindow);
    ASSERT_NE(f, nullptr);
    chooseItem(f, item);
    // The second region depends on the first: box 7 can be ticked only once box 6 is. Unticking
    // box 6 further down must also clear box 7 and disable its list, or a hidden criterion would
    // stay in force.
    EXPECT_FALSE(f->SelectionOpt[7]->isEnabled());
    f->SelectionOpt[6]->setChecked(true);
    EXPECT_TRUE(f->SelectionOpt[7]->isEnabled());
    f->RegionList1->setEditText(QStringLiteral("North"));
    f->SelectionOpt[7]->setChecked(true);
    f->RegionList2->setEditText(QStringLiteral("Hills"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(rows(f), QStringList{northRow});

    f->SelectionOpt[6]->setChecked(false);
    EXPECT_FALSE(f->SelectionOpt[7]->isChecked());
    EXPECT_FALSE(f->RegionList2->isEnabled());
    struct Case {
        int box;
        QComboBox* list;
        const char* choice;
    };
    // Each entry pairs a box with its list and one choice that fits the northern invoice alone.
    // The department is stored as "Field" and entered as "field", so the match must ignore case.
    const Case cases[] = {{4, f->SectorList, "Retail"}, {5, f->EmpDeptt, "field"}, {1, f->EmployeeList, "Sara"}};
    for (const Case& c : cases) {
        f->SelectionOpt[size_t(c.box)]->setChecked(true);
        c.list->setEditText(QString::fromLatin1(c.choice));
        f->ViewBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << c.choice << svc.lastMessage().text.toStdString();
        EXPECT_EQ(rows(f), QStringList{northRow}) << c.choice;
        // Unticked again so that the next criterion is tested by itself and not combined with this
        // one.
        f->SelectionOpt[size_t(c.box)]->setChecked(false);
    }
    // A document without an employee is listed until the employee or department counts.
    f->ViewBttn->click();
    // Four rows of Ahmed Stores and the one of Bilal Traders. Four of them have no employee, so a
    // query that demanded one even with the boxes clear would list a single row.
    EXPECT_EQ(rows(f).size(), 5);
}

// The party criterion: the name box names any account, but only the side's own parties pass,
// and the lines are those of the very code that was checked.
TEST_F(ItemAnalysisTest, PartyMustBeOfTheSidesTypeAndFiltersOnItsCode)
{
    writePurchases();
    writeSales();
    struct Case {
        const char* window;
        qint64 party;
        const char* refusal; // null: accepted
        int lines;
    };
    // The line counts follow from the data: Zed Supplies has two bills, a tax purchase and a
    // return, Yak Traders one bill, and Ahmed Stores two invoices, a tax invoice and a return. A
    // refused party leaves the grid of the newly opened window at 0 rows.
    const Case cases[] = {
        {reports::InventoryPurchAnalysisWindow, customer, "Select a valid party to view analysis", 0},
        {reports::InventoryPurchAnalysisWindow, vendor, nullptr, 4},
        {reports::InventoryPurchAnalysisWindow, otherVendor, nullptr, 1},
        {reports::InventorySaleAnalysisWindow, vendor, "Select a valid party to view analysis", 0},
        {reports::InventorySaleAnalysisWindow, customer, nullptr, 4},
    };
    for (const Case& c : cases) {
        ItemAnalysis* f = open(c.window);
        ASSERT_NE(f, nullptr);
        chooseItem(f, item);
        f->SelectionOpt[0]->setChecked(true);
        f->ACodeTxt->clear();
        QTest::keyClicks(f->ACodeTxt, QString::number(c.party));
        // The name appears for the refused parties as well, which proves that the code was
        // recognised and that the refusal comes from the party's type.
        EXPECT_FALSE(f->Acc->text().isEmpty()) << c.party;
        // Emptied just before the click, so the count below covers this one request.
        svc.clearRecords();
        f->ViewBttn->click();
        if (c.refusal) {
            ASSERT_EQ(svc.messages().size(), 1) << c.window;
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Invalid Party"));
            EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(QApplication::focusWidget(), f->ACodeTxt);
        } else {
            EXPECT_TRUE(svc.messages().isEmpty()) << c.window << " " << svc.lastMessage().text.toStdString();
        }
        EXPECT_EQ(rows(f).size(), c.lines) << c.window << " " << c.party;
        f->close();
    }
}

TEST_F(ItemAnalysisTest, RefusalsInEachSidesOrderWithTheButtonsWording)
{
    struct Case {
        const char* window;
        bool item;               // a valid item chosen
        std::vector<int> ticked; // boxes ticked with nothing valid chosen
        bool print;
        const char* title;
        const char* message;
        const char* focus;
    };
    // Several boxes are left invalid at once, and the one message shows which check comes first.
    // Purchases check item, party, employee; sales check item, party, region, sector, department,
    // employee. On the purchase side the wording follows the button. On the sale side these cases
    // expect "view" even after Print, except for the employee, where "print" is expected even
    // after Display.
    const Case cases[] = {
        {reports::InventoryPurchAnalysisWindow, false, {0, 1}, false, "Invalid Item",
         "Select a valid inventory item to view analysis.", "ICode"},
        {reports::InventoryPurchAnalysisWindow, false, {0, 1}, true, "Invalid Item",
         "Select a valid inventory item to print analysis.", "ICode"},
        {reports::InventoryPurchAnalysisWindow, true, {0, 1}, false, "Invalid Party", "Select a valid party to view analysis",
         "ACodeTxt"},
        {reports::InventoryPurchAnalysisWindow, true, {0, 1}, true, "Invalid Party", "Select a valid party to print analysis",
         "ACodeTxt"},
        {reports::InventoryPurchAnalysisWindow, true, {1}, false, "Invalid Employee", "Select a valid employee to view analysis",
         "EmployeeList"},
        {reports::InventoryPurchAnalysisWindow, true, {1}, true, "Invalid Employee",
         "Select a valid employee to print analysis", "EmployeeList"},
        {reports::InventorySaleAnalysisWindow, false, {0, 1, 4, 5, 6}, true, "Invalid Item",
         "Select a valid inventory item to view analysis.", "ICode"},
        {reports::InventorySaleAnalysisWindow, true, {0, 1, 4, 5, 6}, true, "Invalid Party",
         "Select a valid party to view analysis", "ACodeTxt"},
        {reports::InventorySaleAnalysisWindow, true, {1, 4, 5, 6}, false, "Invalid Region",
         "Select a valid region to view analysis", "RegionList1"},
        {reports::InventorySaleAnalysisWindow, true, {1, 4, 5, 6, 7}, false, "Invalid Region",
         "Select a valid region to view analysis", "RegionList1"},
        {reports::InventorySaleAnalysisWindow, true, {1, 4, 5}, false, "Invalid Sector", "Select a valid sector to view analysis",
         "SectorList"},
        {reports::InventorySaleAnalysisWindow, true, {1, 5}, true, "Invalid Department",
         "Select a valid department to view analysis", "EmpDeptt"},
        {reports::InventorySaleAnalysisWindow, true, {1}, false, "Invalid Employee", "Select a valid employee to print analysis",
         "EmployeeList"},
    };
    writePurchases();
    writeSales();
    for (const Case& c : cases) {
        ItemAnalysis* f = open(c.window);
        ASSERT_NE(f, nullptr);
        // With a valid item the first click fills the grid, so the comparison at the end has real
        // rows to protect. With "NOPE" that click is itself refused, and its message is cleared
        // before the one under test.
        chooseItem(f, c.item ? item : QStringLiteral("NOPE"));
        f->ViewBttn->click();
        const QStringList before = rows(f);
        for (int index : c.ticked)
            f->SelectionOpt[size_t(index)]->setChecked(true);
        // Text that matches no entry makes every list invalid, whether or not its box is ticked.
        // Lists with a clear box must not cause a refusal, as the cases with fewer boxes show.
        for (QComboBox* list : f->findChildren<QComboBox*>())
            list->setEditText(QStringLiteral("no such entry"));
        f->ACodeTxt->clear();
        svc.clearRecords();
        previews.clear();
        (c.print ? f->PrintBttn : f->ViewBttn)->click();
        // Exactly one message: checking stops at the first failure instead of reporting each
        // invalid field in turn.
        ASSERT_EQ(svc.messages().size(), 1) << c.message;
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QString(), QString::fromLatin1(c.focus)) << c.message;
        EXPECT_TRUE(previews.empty());
        // A refused request leaves the lines already shown as they were, and no preview is made
        // either.
        EXPECT_EQ(rows(f), before);
        f->close();
    }
}

TEST_F(ItemAnalysisTest, PrintedAnalysisOnEachSide)
{
    writePurchases();
    writeSales();
    ItemAnalysis* f = open(reports::InventoryPurchAnalysisWindow);
    ASSERT_NE(f, nullptr);
    chooseItem(f, item);
    // Print is clicked without Display before it, so printing has to fetch the lines by itself.
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    // The parent's flag is 1 after printing purchases and 3 after printing sales, and the heading
    // and the party column of the layout differ accordingly.
    EXPECT_EQ(parent->SaleOrPurchase, 1);
    EXPECT_EQ(previews[0].orientation, report::Orientation::Landscape);
    EXPECT_EQ(previews[0].text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Purchase Analysis of Widget\n"
                             "For The Period Ended On  December 12, 2026\n"
                             "Invoice No. | Date | Purchased From | Quantity | FOC | Rate | Gross Amount | DIscount | Net Amount\n"
                             "10 | 01-12-26 | Zed Supplies | 10.00 | 1.00 | 12.50 | 125.00 | 5.00 | 120.00\n"
                             "9 | 01-12-26 | Zed Supplies | 4.00 | 0.00 | 12.50 | 50.00 | 0.00 | 50.00\n"
                             "Y-1 | 02-12-26 | Yak Traders | 1.00 | 0.00 | 12.00 | 12.00 | 0.00 | 12.00\n"
                             "T-1 | 03-12-26 | Zed Supplies | 2.50 | 0.00 | 12.50 | 31.25 | 0.00 | 31.25\n"
                             "10 | 05-12-26 | Zed Supplies | (3.00) | 0.00 | 12.50 | (37.50) | (1.50) | (36.00)\n"
                             "Totals  Rs. | 14.50 | 1.00 | 180.75 | 3.50 | 177.25\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The form keeps its lines for the layout: the grid still shows them.
    EXPECT_TRUE(f->AnalysisRst().isOpen());
    EXPECT_EQ(rows(f), PurchaseRows);

    // The purchase window is still open at this point, so the second print also shows that the two
    // sides do not disturb each other.
    ItemAnalysis* s = open(reports::InventorySaleAnalysisWindow);
    ASSERT_NE(s, nullptr);
    chooseItem(s, item);
    // Starting on the 2nd drops both invoices of 1 December. What remains is 1.5 - 2 = -0.5
    // cartons and 30 - 40 = -10.00 gross. With the period box ticked the heading names both dates
    // instead of the single end date of the first print.
    s->SelectionOpt[3]->setChecked(true);
    s->DateFrom->setDate(QDate(2026, 12, 2));
    s->DateTo->setDate(QDate(2026, 12, 31));
    s->PrintBttn->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(parent->SaleOrPurchase, 3);
    EXPECT_EQ(previews[1].text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Sale Analysis of Widget\n"
                             "For The Period From  December 02, 2026  To  December 31, 2026\n"
                             "Invoice No. | Date | Sold To | Quantity | FOC | Rate | Gross Amount | DIscount | Net Amount\n"
                             "STI 11 | 02-12-26 | Ahmed Stores | 1.50 | 0.00 | 20.00 | 30.00 | 0.00 | 30.00\n"
                             "SR 12 | 04-12-26 | Ahmed Stores | (2.00) | 0.00 | 20.00 | (40.00) | 0.00 | (40.00)\n"
                             "Totals  Rs. | (0.50) | 0.00 | (10.00) | 0.00 | (10.00)\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The form's own totals are filled by printing too. They carry a leading space before the
    // bracket that the printed totals lack.
    EXPECT_EQ(totals(s), QStringLiteral(" (0.50)|0.00| (10.00)|0.00| (10.00)"));
}

TEST_F(ItemAnalysisTest, DoubleClickOpensEachKindsDocumentOrNothing)
{
    writePurchases();
    writeSales();
    // The row numbers refer to the sorted listing, so row 4 of purchases is the return and row 1
    // of sales is "SI 9". A change to the data in the write helpers can shift them, which the
    // check of LTranNo reports before anything is opened.
    struct Case {
        const char* window;
        int row;
        qint64* tranNo;
        const char* entryWindow; // null: nothing opens
        int right;
    };
    const Case cases[] = {
        {reports::InventoryPurchAnalysisWindow, 0, &bill10, "PurchaseBillsSimple", 59},
        {reports::InventoryPurchAnalysisWindow, 4, &purchaseReturn, "PurchaseReturns", 62},
        {reports::InventoryPurchAnalysisWindow, 3, &taxBill, nullptr, 0},
        {reports::InventorySaleAnalysisWindow, 1, &invoice9, "SaleInvoicesSimple", 94},
        {reports::InventorySaleAnalysisWindow, 3, &saleReturn2, "SaleReturns", 100},
        {reports::InventorySaleAnalysisWindow, 2, &taxInvoice, nullptr, 0},
    };
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    for (const Case& c : cases) {
        parent->KLVXUser = 1;
        ItemAnalysis* f = open(c.window);
        ASSERT_NE(f, nullptr);
        chooseItem(f, item);
        f->ViewBttn->click();
        // Moving the current row is what puts the transaction number into LTranNo. The first
        // column is enough, as the whole row stands for one document.
        f->DetailGrid->setCurrentIndex(f->DetailGrid->model()->index(c.row, 0));
        ASSERT_EQ(f->LTranNo->text(), QString::number(*c.tranNo)) << c.window << c.row;
        // Set to 0 so that a value left by an earlier case cannot hide a change made by this
        // double click.
        parent->LedgerRef = 0;
        svc.clearRecords();
        // The tax documents, kinds 21 and 31, have no entry window to go to from here. The double
        // click must then do nothing at all, without a message and without touching LedgerRef.
        if (!c.entryWindow) {
            f->DetailGrid_DblClick();
            EXPECT_TRUE(svc.messages().isEmpty());
            EXPECT_EQ(parent->LedgerRef, 0);
            f->close();
            continue;
        }
        const QString entry = QString::fromLatin1(c.entryWindow);
        // The clerk loses just the right of this entry window and tries first. The refusal must
        // come before the window is created, so the search for it has to find nothing.
        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        f->DetailGrid_DblClick();
        ASSERT_EQ(svc.messages().size(), 1) << c.entryWindow;
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
        EXPECT_EQ(parent->windows().find(entry), nullptr);

        parent->KLVXUser = 1;
        f->DetailGrid->setFocus();
        // Enter on the grid must lead to the same document as the double click, here for user 1,
        // from whom no right was withheld.
        QTest::keyClick(f->DetailGrid, Qt::Key_Return);
        auto* form = qobject_cast<vouchers::EntryForm*>(parent->windows().find(entry));
        ASSERT_NE(form, nullptr) << c.entryWindow;
        EXPECT_EQ(form->TranNo->text(), QString::number(*c.tranNo));
        EXPECT_FALSE(parent->LOpen);
        form->close();
        f->close();
    }

    // An empty grid: nothing happens.
    ItemAnalysis* f = open(reports::InventoryPurchAnalysisWindow);
    // Nothing has been displayed in this window yet, so there is no current row and no transaction
    // number to open.
    ASSERT_NE(f, nullptr);
    svc.clearRecords();
    f->DetailGrid_DblClick();
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ItemAnalysisTest, ButtonsBringUpTheLedgersAndBalancesWithoutTheItem)
{
    writePurchases();
    ItemAnalysis* f = open(reports::InventoryPurchAnalysisWindow);
    ASSERT_NE(f, nullptr);
    chooseItem(f, item);
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    struct Case {
        QPushButton* button;
        int right;
        const char* window;
    };
    // Both buttons are tried twice, first by a clerk without the right and then by user 1. The
    // refused try comes first because the window must not exist yet when its absence is checked.
    const Case cases[] = {{f->LedgerBttn, 232, reports::InventoryLedgersWindow},
                          {f->TrialBttn, 236, reports::InventoryBalancesWindow}};
    for (const Case& c : cases) {
        const QString window = QString::fromLatin1(c.window);
        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        svc.clearRecords();
        c.button->click();
        ASSERT_EQ(svc.messages().size(), 1) << c.window;
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
        EXPECT_EQ(parent->windows().find(window), nullptr);
        parent->KLVXUser = 1;
        c.button->click();
        EXPECT_NE(parent->windows().find(window), nullptr) << c.window;
    }
    auto* ledger = qobject_cast<reports::InventoryLedgers*>(parent->windows().find(QString::fromLatin1(reports::InventoryLedgersWindow)));
    ASSERT_NE(ledger, nullptr);
    // An item was chosen in the analysis, yet the ledger window opens with its code field blank:
    // the button passes nothing on.
    EXPECT_TRUE(ledger->ICode->text().isEmpty());
}

// The purchase and sale reports menus open each side under its right.
TEST_F(ItemAnalysisTest, MenusOpenEachSideUnderItsRight)
{
    struct Case {
        const char* menu;
        int right;
        const char* window;
        const char* caption;
    };
    // Both entries have the same number, 80, so it is the menu's name that decides which side
    // opens. Each side has its own right, 196 for purchases and 216 for sales.
    const Case cases[] = {{"PurReports", 196, reports::InventoryPurchAnalysisWindow, "Item Purchase Analysis"},
                          {"SalReports", 216, reports::InventorySaleAnalysisWindow, "Item Sale Analysis"}};
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    for (const Case& c : cases) {
        const QString window = QString::fromLatin1(c.window);
        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        svc.clearRecords();
        parent->menuClick(QString::fromLatin1(c.menu), 80);
        // Comparing the whole list of titles also checks that the refusal is given once.
        EXPECT_EQ(svc.messageTitles(), QStringList{QStringLiteral("Not Allowed")}) << c.window;
        EXPECT_EQ(parent->windows().find(window), nullptr);
        parent->KLVXUser = 1;
        parent->menuClick(QString::fromLatin1(c.menu), 80);
        QWidget* form = parent->windows().find(window);
        ASSERT_NE(form, nullptr) << c.window;
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
    }
}

// By keyboard alone: type part of the code, Down into the list, Enter takes the item, Tab on
// to Display and Space runs it.
TEST_F(ItemAnalysisTest, KeyboardAlonePicksTheItemAndDisplays)
{
    writePurchases();
    ItemAnalysis* f = open(reports::InventoryPurchAnalysisWindow);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    f->ICode->setFocus();
    // Lower case letters are enough to find AB_1. ABX1 begins with the same two letters, so the
    // item taken must be the one that the first Down reaches.
    QTest::keyClicks(f->ICode, QStringLiteral("ab"));
    QTest::keyClick(f->ICode, Qt::Key_Down);
    // Sent to whatever has the focus, because Down has moved on from the code field into the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->ICode->text(), item);
    EXPECT_EQ(f->IName->text(), QStringLiteral("Widget"));
    // The limit of ten steps ends the loop when Tab never reaches the button, and the assertion
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 10 && QApplication::focusWidget() != f->ViewBttn; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->ViewBttn);
    QTest::keyClick(f->ViewBttn, Qt::Key_Space);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(rows(f), PurchaseRows);
}

TEST_F(ItemAnalysisTest, TabWalksBothWindows)
{
    for (const char* window : {reports::InventoryPurchAnalysisWindow, reports::InventorySaleAnalysisWindow}) {
        ItemAnalysis* f = open(window);
        ASSERT_NE(f, nullptr);
        // Tab skips disabled widgets, so the boxes are ticked to bring their fields into the
        // chain. Null slots are passed over, and going up by index ticks box 6 before box 7, which
        // depends on it. Box 3, the period, stays clear.
        for (QCheckBox* box : f->SelectionOpt)
            if (box && box != f->SelectionOpt[3])
                box->setChecked(true);
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << window << "\n" << walk.describe();
        const QStringList names = walk.names();
        // The names are checked on both windows, so the list leaves out the sector, department and
        // region fields that the sale criteria use.
        for (const char* name : {"ICode", "SelectionOpt0", "ACodeTxt", "EmployeeList", "SelectionOpt3", "ViewBttn", "PrintBttn",
                                 "LedgerBttn", "TrialBttn", "DetailGrid"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << window << " " << name << "\n" << walk.order();
        f->close();
    }
}

} // namespace
