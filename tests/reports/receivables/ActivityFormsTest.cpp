// The invoice-wise and party-wise activity windows and the receipts and payments windows driven
// as a user would: the worked example in both grids, the lower grid following the upper one,
// the payable bill identity, refusals in order, drill-down, period rules and print.

#include "ReceivableFormsFixture.h"

#include "platform/text/Clock.h"
#include "reports/receivables/InvoiceActivityForm.h"
#include "reports/receivables/MoneyDocumentsForm.h"
#include "reports/receivables/PartyActivityForm.h"
#include "reports/receivables/PartyCriteriaPanel.h"
#include "fixtures/TabWalk.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using reports::InvoiceActivityForm;
using reports::MoneyDocumentsForm;
using reports::PartyActivityForm;

// Reads the boxes in the order given, so a whole line of totals can be compared in one expectation
// and a failure prints all the values together.
QStringList texts(std::initializer_list<const QLineEdit*> boxes)
{
    QStringList t;
    for (const QLineEdit* b : boxes)
        t << b->text();
    return t;
}

// The order matches the amount columns of the upper grid: invoiced, received, returned, withheld,
// adjusted, discount, balance. The expected lists in the tests depend on it.
QStringList upperTotals(const InvoiceActivityForm* f)
{
    return texts({f->InvTxt, f->RecTxt, f->RetTxt, f->WHTxt, f->AdvTxt, f->DisTxt, f->BalTxt});
}

// One box fewer than the upper line: the lower grid lists single documents, so it has no balance
// column and no balance total.
QStringList lowerTotals(const InvoiceActivityForm* f)
{
    return texts({f->InvTxt2, f->RecTxt2, f->RetTxt2, f->WHTxt2, f->AdvTxt2, f->DisTxt2});
}

// Covers the path from opening the window to drilling down: the upper grid fills on opening, its
// first row becomes current, the lower grid shows that invoice's documents, and a double-click
// there opens one of them.
TEST_F(ReceivableFormsTest, InvoiceWiseWorkedExampleInBothGrids)
{
    writeWorkedExample();
    auto* form = openFrom<InvoiceActivityForm>("SalReports", 50, "SaleActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sale Activity Report - Invoice Wise"));
    EXPECT_EQ(form->MLbl->text(), QStringLiteral("Totals Rs."));
    EXPECT_EQ(form->MLbl2->text(), QStringLiteral("Totals Rs."));
    // Today lies in the year: both pickers show it; every box starts clear and its controls off.
    EXPECT_EQ(form->Criteria->DateFrom->date(), db.today());
    EXPECT_EQ(form->Criteria->DateTo->date(), db.today());
    // A criterion's input stays disabled until its box is ticked, so these two checks also show
    // that neither the party nor the type limits the first query.
    EXPECT_FALSE(form->Criteria->ACodeTxt->isEnabled());
    EXPECT_FALSE(form->Criteria->SubList->isEnabled());
    // The invoice is dated 7 November although both date pickers show today, because the period
    // box is not ticked. The balance is 3000 - 1200 - 60 - 40 = 1700.
    EXPECT_EQ(gridLines(form->DetailGrid),
              QStringList{"1 | 07-11-2026 | Ahmed Traders | 3000.00 | 1200.00 | 0.00 | 60.00 | 0.00 | 40.00 | 1700.00"});
    EXPECT_EQ(upperTotals(form), (QStringList{"3000.00", "1200.00", "0.00", "60.00", "0.00", "40.00", "1700.00"}));
    // The same figures split by document: the invoice row carries the 3000, and the receipt row
    // carries the 1200, 60 and 40. Added up by column they must give the upper row again, without
    // its balance.
    EXPECT_EQ(gridLines(form->DetailGrid2),
              (QStringList{"Sale Invoice | 1 | 07-11-2026 | 3000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00",
                           "Customer Receipt | 1 | 01-12-2026 | 0.00 | 1200.00 | 0.00 | 60.00 | 0.00 | 40.00"}));
    EXPECT_EQ(lowerTotals(form), (QStringList{"3000.00", "1200.00", "0.00", "60.00", "0.00", "40.00"}));

    // A double-click on the invoice's row opens it in the sale invoice window.
    form->DetailGrid2->setCurrentIndex(form->DetailGrid2->model()->index(0, 0));
    form->DetailGrid2_DblClick();
    auto* invoiceForm = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(invoiceForm, nullptr);
    EXPECT_EQ(invoiceForm->TranNo->text(), QString::number(invoiceTranNo));
    // The drill-down also leaves the opened document's number in the parent's LedgerRef, the same
    // number the entry window shows.
    EXPECT_EQ(parent->LedgerRef, invoiceTranNo);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

// The right to a document is checked at the moment of the double-click, for the user who is
// current then, and not when the report opens.
TEST_F(ReceivableFormsTest, InvoiceWiseDrillDownNeedsTheKindsRight)
{
    writeWorkedExample();
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);
    auto* form = openFrom<InvoiceActivityForm>("SalReports", 50, "SaleActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    // The user changes after the window is open, so the refusal below can come from the drill-down
    // alone and not from the menu. The cast narrows the id to eight bits, so the test needs a user
    // id of at most 255.
    parent->KLVXUser = std::uint8_t(clerk);
    form->DetailGrid2->setCurrentIndex(form->DetailGrid2->model()->index(0, 0));
    form->DetailGrid2_DblClick();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("You do not have access to ")));
    // The refusal must come before the entry window is created, not after it has already been put
    // among the parent's windows.
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
}

// The lower grid follows the upper one: one query per move, and an empty upper grid empties it.
TEST_F(ReceivableFormsTest, LowerGridFollowsTheUpperRowOnce)
{
    writeWorkedExample();
    // A second invoice for another party gives the upper grid a row 1 to move to; the worked
    // example alone has a single row.
    invoice(32, 2, bilal, QDate(2026, 11, 8), QDate(2026, 11, 8), amount("450"));
    auto* form = openFrom<InvoiceActivityForm>("SalReports", 50, "SaleActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    // The spy is attached after the window has opened, so the resets from the first fill are not
    // counted and the number below belongs to the one row change.
    QSignalSpy resets(form->DetailGrid2->model(), &QAbstractItemModel::modelReset);
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(1, 0));
    // One run: the grid let go of its rows once and took the new ones once.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(gridLines(form->DetailGrid2),
              QStringList{"Sale Invoice | 2 | 08-11-2026 | 450.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"});
    EXPECT_EQ(lowerTotals(form), (QStringList{"450.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));

    // A period with no invoice: both grids empty, every box "0.00".
    form->Criteria->SelectionOpt[3]->click();
    // The period starts on the 30th and ends on the 1st, so no date can lie in it. The window
    // takes this as an empty result and not as an error, as the empty message list at the end
    // confirms.
    form->Criteria->DateFrom->setDate(QDate(2026, 11, 30));
    form->Criteria->DateTo->setDate(QDate(2026, 11, 1));
    resets.clear();
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(form->DetailGrid->model()->rowCount(), 0);
    EXPECT_EQ(form->DetailGrid2->model()->rowCount(), 0);
    // Empty grids must write zeros into the boxes; otherwise the totals of the earlier rows would
    // remain on screen beside no rows.
    EXPECT_EQ(upperTotals(form), QStringList(7, QStringLiteral("0.00")));
    EXPECT_EQ(lowerTotals(form), QStringList(6, QStringLiteral("0.00")));
    // The number of the selected invoice is cleared along with the rows, so nothing of the earlier
    // selection is left for a drill-down to use.
    EXPECT_TRUE(form->LTranNo->text().isEmpty());
    // With no row in the lower grid the handler has to return quietly: no window opens and no
    // message appears.
    form->DetailGrid2_DblClick();
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
    EXPECT_TRUE(svc.messages().isEmpty());
}

// A vendor's own invoice number does not identify a bill. Two bills here share vendor, date and
// number INV-77 and differ by document number, so a grouping or lookup by INV-77 alone would merge
// them or show the payment under both.
TEST_F(ReceivableFormsTest, PurchaseInvoiceWiseKeepsEachBillApart)
{
    const QDate d(2026, 11, 20);
    const qint64 first = bill(22, 1, QStringLiteral("INV-77"), zeta, d, d, amount("1000"));
    bill(22, 2, QStringLiteral("INV-77"), zeta, d, d, amount("400"));
    // The payment of 100 names document 1 as well as INV-77, so it must reduce the first bill from
    // 1000 to 900 and leave the second at 400.
    settle(28, 1, QDate(2026, 12, 1), zeta, 1, d, {amount("100")}, false, 0, QStringLiteral("INV-77"));
    const qint64 bare = bill(22, 3, QString(), omega, QDate(2026, 11, 21), d, amount("250"));
    // Stores a real NULL where the vendor's number would be. In SQL a comparison with NULL is not
    // true, even against another NULL, so a plain equality on this column would lose the bill from
    // the grids.
    db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = NULL WHERE TranNo = ?"), {bare});
    auto* form = openFrom<InvoiceActivityForm>("PurReports", 50, "PurchaseActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    // The same window class serves sales and purchases; the menu it was opened from decides the
    // wording of the criteria.
    EXPECT_EQ(form->Criteria->SelectionOpt[0]->text(), QStringLiteral("Vendor"));
    EXPECT_EQ(gridLines(form->DetailGrid),
              (QStringList{"INV-77 | 20-11-2026 | Zeta Supplies | 1000.00 | 100.00 | 0.00 | 0.00 | 0.00 | 0.00 | 900.00",
                           "INV-77 | 20-11-2026 | Zeta Supplies | 400.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 400.00",
                           " | 21-11-2026 | Omega Mills | 250.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 250.00"}));
    // 900 + 400 + 250 = 1550, so the bill without a vendor number counts in the total too.
    EXPECT_EQ(form->BalTxt->text(), QStringLiteral("1550.00"));
    EXPECT_EQ(gridLines(form->DetailGrid2),
              (QStringList{"Purchase Bill | 1 | 20-11-2026 | 1000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00",
                           "Vendor Payment | 1 | 01-12-2026 | 0.00 | 100.00 | 0.00 | 0.00 | 0.00 | 0.00"}));
    // The second INV-77 bill must show its own row alone. The vendor payment appearing here would
    // mean that the lower grid matches on the shared number.
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(1, 0));
    EXPECT_EQ(gridLines(form->DetailGrid2),
              QStringList{"Purchase Bill | 2 | 20-11-2026 | 400.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"});
    // For the bill whose vendor number is NULL the lower grid must still find the document, which
    // a match on that number could not do.
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(2, 0));
    EXPECT_EQ(gridLines(form->DetailGrid2),
              QStringList{"Purchase Bill | 3 | 21-11-2026 | 250.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"});

    // The bill's own row opens the purchase bill window on it.
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(0, 0));
    form->DetailGrid2->setCurrentIndex(form->DetailGrid2->model()->index(0, 0));
    form->DetailGrid2_DblClick();
    auto* billForm = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("PurchaseBillsSimple")));
    ASSERT_NE(billForm, nullptr);
    // Of the two bills numbered INV-77 the window opens the one whose row was selected, recognised
    // by its transaction number.
    EXPECT_EQ(billForm->TranNo->text(), QString::number(first));
}

// The three criteria forms refuse in the order type, party, employee, with their own words,
// titles and focus; the rows stay as they were.
TEST_F(ReceivableFormsTest, CriteriaRefusalsInOrder)
{
    writeWorkedExample();
    // Holds what differs between the windows: how to open them and the wording of the type
    // refusal. The party and employee refusals read the same in all three, so they are written out
    // in the loop.
    struct Form {
        const char* menu;
        int index;
        const char* window;
        const char* typeText;
        const char* typeTitle;
    };
    const Form forms[] = {
        {"SalReports", 50, "SaleActivityReportInvoice", "Select a valid customer type to view report",
         "Invalid Customer Type"},
        {"PurReports", 60, "PurchaseActivityReportParty", "Select a valid vendor type to view report",
         "Invalid Vendor Type"},
        {"SalReports", 40, "ReceiptReport", "Select a valid customer type to view report", "Invalid Customer Type"},
    };
    for (const Form& f : forms) {
        parent->menuClick(QString::fromLatin1(f.menu), f.index);
        QWidget* form = parent->windows().find(QString::fromLatin1(f.window));
        ASSERT_NE(form, nullptr) << f.window;
        // The three windows are of different classes, so the controls are looked up by type and
        // object name. Renaming one of these objects in a form makes the lookup return null and
        // breaks this test.
        auto* panel = form->findChild<reports::PartyCriteriaPanel*>();
        ASSERT_NE(panel, nullptr) << f.window;
        auto* view = form->findChild<QPushButton*>(QStringLiteral("ViewBttn"));
        auto* print = form->findChild<QPushButton*>(QStringLiteral("PrintBttn"));
        auto* grid = form->findChild<QTableView*>(QStringLiteral("DetailGrid"));
        // The checks below read the focus widget, and a widget in a hidden window does not get the
        // focus. Showing the parent and processing the pending events comes first for that reason.
        parent->show();
        QApplication::processEvents();
        const QStringList before = gridLines(grid);
        // Ticks party, employee and type together and leaves the period box alone. With all three
        // inputs invalid at once, the refusal that appears shows which check runs first.
        for (int box : {0, 1, 2})
            panel->SelectionOpt[size_t(box)]->click();
        EXPECT_TRUE(panel->ACodeTxt->isEnabled());
        EXPECT_TRUE(panel->EmployeeList->isEnabled());
        EXPECT_TRUE(panel->SubList->isEnabled());
        panel->ACodeTxt->setText(QStringLiteral("12"));
        panel->EmployeeList->setEditText(QStringLiteral("Nobody"));
        panel->SubList->setEditText(QStringLiteral("Nowhere"));

        const QString type = QLatin1String(f.typeTitle) + QStringLiteral(" | ") + QLatin1String(f.typeText);
        QTest::mouseClick(view, Qt::LeftButton);
        // The list must hold exactly one refusal: the first failing check ends the run, and the
        // invalid party and employee are not reported as well.
        EXPECT_EQ(takeRefusals(), QStringList{type}) << f.window;
        EXPECT_EQ(QApplication::focusWidget(), panel->SubList) << f.window;
        // Print refuses an invalid type with the same words as Display, "to view report" included.
        // The party and employee refusals below do change to "to print report".
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(takeRefusals(), QStringList{type}) << f.window;

        // Making the type valid while the other two inputs stay wrong moves the refusal on to the
        // party. The valid name depends on whether the window deals with vendors or customers.
        panel->SubList->setEditText(QLatin1String(f.typeTitle) == QStringLiteral("Invalid Vendor Type")
                                        ? QStringLiteral("Local Vendors")
                                        : QStringLiteral("Local Customers"));
        QTest::mouseClick(view, Qt::LeftButton);
        EXPECT_EQ(takeRefusals(), QStringList{"Invalid Party | Select a valid party to view report"}) << f.window;
        EXPECT_EQ(QApplication::focusWidget(), panel->ACodeTxt) << f.window;
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(takeRefusals(), QStringList{"Invalid Party | Select a valid party to print report"}) << f.window;

        // Unticking the party box takes its check away although the invalid code is still in the
        // box, so the employee becomes the next refusal.
        panel->SelectionOpt[0]->click();
        EXPECT_FALSE(panel->ACodeTxt->isEnabled());
        QTest::mouseClick(view, Qt::LeftButton);
        EXPECT_EQ(takeRefusals(), QStringList{"Invalid Employee | Select a valid employee to view report"}) << f.window;
        EXPECT_EQ(QApplication::focusWidget(), panel->EmployeeList) << f.window;
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(takeRefusals(), QStringList{"Invalid Employee | Select a valid employee to print report"})
            << f.window;
        // After all the refusals nothing has been printed and the rows are those read before the
        // first click, so the checks run before the grid is touched.
        EXPECT_TRUE(previews.empty()) << f.window;
        EXPECT_EQ(gridLines(grid), before) << f.window;
    }
}

// A party's invoices and settlements are selected by their own dates. A receipt therefore counts
// in the period it was made in, even when its invoice lies outside that period.
TEST_F(ReceivableFormsTest, PartyWiseCountsSettlementsInTheirOwnPeriodAndPrints)
{
    writeWorkedExample();
    auto* form = openFrom<PartyActivityForm>("SalReports", 60, "SaleActivityReportParty");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sale Activity Report - Customer Wise"));
    // Total Realized adds up the settlement columns, 1200 + 0 + 60 + 0 + 40 = 1300, and the
    // balance is 3000 - 1300 = 1700.
    EXPECT_EQ(gridLines(form->DetailGrid),
              QStringList{"Ahmed Traders | Kamran | 3000.00 | 1200.00 | 0.00 | 60.00 | 0.00 | 40.00 | 1300.00 | 1700.00"});
    // Only the receipt lies in December: nothing invoiced, the balance negative.
    form->Criteria->SelectionOpt[3]->click();
    form->Criteria->DateFrom->setDate(QDate(2026, 12, 1));
    form->Criteria->DateTo->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    // The November invoice drops out and the December receipt stays, so the balance is 0 - 1300,
    // shown in brackets instead of with a minus sign.
    EXPECT_EQ(gridLines(form->DetailGrid),
              QStringList{"Ahmed Traders | Kamran | 0.00 | 1200.00 | 0.00 | 60.00 | 0.00 | 40.00 | 1300.00 | (1300.00)"});
    QStringList totals;
    for (const QLineEdit* b : form->Totals)
        totals << b->text();
    // The negative total in the box has a space before the bracket, while the grid cell has none.
    // The two are formatted separately, and both forms are fixed here.
    EXPECT_EQ(totals, (QStringList{"0.00", "1200.00", "0.00", "60.00", "0.00", "40.00", "1300.00", " (1300.00)"}));

    // Print runs the query again and dates the page with the day of printing.
    text::Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Sale Activity Report - Party Wise"));
    // The printed page formats amounts itself: thousands separators appear here but not in the
    // grid. The December criteria still apply to its rows, as the 0.00 invoiced shows.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Sale Activity Report - Party Wise\n"
                                                 "For The Period Ended On  December 20, 2026\n"
                                                 "Party Name | Employee | Invoice Amt | Amt Received | Sale Return | "
                                                 "W.H.Tax | Adv. Adj. | Discount | Total Realized | Balance\n"
                                                 "Ahmed Traders | Kamran | 0.00 | 1,200.00 | 0.00 | 60.00 | 0.00 | "
                                                 "40.00 | 1,300.00 | (1,300.00)\n"
                                                 "Totals  Rs. | 0.00 | 1,200.00 | 0.00 | 60.00 | 0.00 | 40.00 | "
                                                 "1,300.00 | (1,300.00)\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 20-12-2026"));
    EXPECT_EQ(form->DetailGrid->model()->rowCount(), 1);
}

// Print works straight after opening, without Display being pressed, and takes the invoice rows
// and their totals but no rows of the lower grid.
TEST_F(ReceivableFormsTest, InvoiceWisePrintsTheUpperGrid)
{
    writeWorkedExample();
    auto* form = openFrom<InvoiceActivityForm>("SalReports", 50, "SaleActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    // The page shortens the year to two digits, 07-11-26, where the grid shows 07-11-2026.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Sale Activity Report - Invoice Wise\n"
                                                 "For The Period Ended On  December 12, 2026\n"
                                                 "Inv. No. | Date | Party Name | Invoice Amt | Amt Received | "
                                                 "Sale Return | W.H.Tax | Adv. Adj. | Discount | Bal Amount\n"
                                                 "1 | 07-11-26 | Ahmed Traders | 3,000.00 | 1,200.00 | 0.00 | 60.00 | "
                                                 "0.00 | 40.00 | 1,700.00\n"
                                                 "Totals  Rs. | 3,000.00 | 1,200.00 | 0.00 | 60.00 | 0.00 | 40.00 | "
                                                 "1,700.00\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    // Printing leaves the result set open and the lower grid filled with the invoice and its
    // receipt, so the window can go on being used after the preview.
    EXPECT_TRUE(form->RealizeRptRst().isOpen());
    EXPECT_EQ(form->DetailGrid2->model()->rowCount(), 2);
}

TEST_F(ReceivableFormsTest, ReceiptsReportListsPrintsAndLeavesPettyOutOfPartyCriteria)
{
    fixtures::Document r;
    r.tranType = 38;
    r.docNo = 1;
    r.date = QDate(2026, 11, 3);
    r.partyCode = ahmed;
    r.text1 = QStringLiteral("Ahmed Traders");
    r.received = amount("1234.5");
    db.addDocument(r);
    // The petty receipt gets neither a party code nor a name. It shows with an empty name when no
    // criterion is set, and it cannot belong to any customer type.
    fixtures::Document petty;
    petty.tranType = 39;
    petty.docNo = 1;
    petty.date = QDate(2026, 11, 4);
    petty.received = amount("75");
    db.addDocument(petty);
    auto* form = openFrom<MoneyDocumentsForm>("SalReports", 40, "ReceiptReport");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Receovery / Receipt Report"));
    EXPECT_EQ(form->TotLbl->text(), QStringLiteral("Totals"));
    EXPECT_EQ(gridLines(form->DetailGrid), (QStringList{"03-11-2026 | CR 1 | Ahmed Traders |  |  | 1234.50 | 0.00 | 0.00 | 0.00",
                                                        "04-11-2026 | PCR 1 |  |  |  | 75.00 | 0.00 | 0.00 | 0.00"}));
    // 1234.50 + 75.00 = 1,309.50. In this window the total boxes use thousands separators, while
    // the grid cells do not.
    EXPECT_EQ(texts({form->TRec, form->TWH, form->TAdv, form->TDis}),
              (QStringList{"1,309.50", "0.00", "0.00", "0.00"}));

    // The customer type leaves the petty receipt out.
    form->Criteria->SelectionOpt[2]->click();
    form->Criteria->SubList->setEditText(QStringLiteral("Local Customers"));
    // The period covers both receipts, of 3 and 4 November, so the petty one can be missing below
    // only because of the customer type.
    form->Criteria->SelectionOpt[3]->click();
    form->Criteria->DateFrom->setDate(QDate(2026, 11, 1));
    form->Criteria->DateTo->setDate(QDate(2026, 11, 30));
    // Display is not pressed after the criteria change. Print has to read them and run the query
    // itself, which also brings the grid down to one row.
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    // With the period box ticked the heading names both ends of the period. The page text leaves
    // out empty cells, so the amount follows the party name directly although two columns, Cash /
    // Bank and Cheque No., stand between them.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Receipts Report\n"
                                                 "For The Period From  November 01, 2026  To  November 30, 2026\n"
                                                 "Date | Tran. No. | Party Name | Cash / Bank | Cheque No. | Received | "
                                                 "W. H. Tax | Adv. Adj. | Discount\n"
                                                 "03-11-26 | CR 1 | Ahmed Traders | 1,234.50 | 0.00 | 0.00 | 0.00\n"
                                                 "Total  Rs. | 1,234.50 | 0.00 | 0.00 | 0.00\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    EXPECT_EQ(form->DetailGrid->model()->rowCount(), 1);
    // Its document window is not part of this program yet: the double-click leads nowhere.
    form->DetailGrid_DblClick();
    EXPECT_TRUE(svc.messages().isEmpty());

    // The same class opened from the purchase menu. No payment has been written, so the receipts
    // above must not show up here.
    auto* payments = openFrom<MoneyDocumentsForm>("PurReports", 40, "PaymentReport");
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->windowTitle(), QStringLiteral("Payment Report"));
    EXPECT_EQ(payments->DetailGrid->model()->rowCount(), 0);
    EXPECT_EQ(payments->TRec->text(), QStringLiteral("0.00"));
}

// The party list of the receipts report drops down right under the code box being typed in,
// where the shown form's layout put it, and Esc empties the box and closes the list.
TEST_F(ReceivableFormsTest, ReceiptsReportPartyListOpensUnderItsBox)
{
    auto* form = openFrom<MoneyDocumentsForm>("SalReports", 40, "ReceiptReport");
    ASSERT_NE(form, nullptr);
    parent->resize(1280, 760);
    // Clicks and typed keys below rely on real keyboard focus, which a widget gets only in an
    // active window. The wait stops the test here if the window does not become active, before a
    // misleading failure further down.
    parent->activateWindow();
    QApplication::setActiveWindow(parent.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    form->Criteria->SelectionOpt[0]->click();
    QLineEdit* code = form->Criteria->ACodeTxt;
    ASSERT_TRUE(code->isEnabled());
    QTest::mouseClick(code, Qt::LeftButton);
    ASSERT_TRUE(code->hasFocus());
    // Three digits are typed one key at a time instead of set as text, because the list is
    // expected to open in response to typing, before the code is complete.
    QTest::keyClicks(code, QString::number(ahmed).left(3));
    QListView* list = form->Criteria->Lookup->lookup().list;
    ASSERT_TRUE(list->isVisible());
    QWidget* window = form->window();
    // Guards the next check. If the box stood at the very top, a list placed from a position taken
    // before the layout ran could match by accident.
    ASSERT_GT(code->mapTo(window, QPoint(0, 0)).y(), 40) << "the box stands below the form's top";
    // Both positions are converted to window coordinates, since the list and the box may have
    // different parents. The list's top left corner must meet the box's bottom left corner. mapTo
    // needs the list to be a descendant of that window.
    EXPECT_EQ(list->mapTo(window, QPoint(0, 0)), code->mapTo(window, QPoint(0, code->height())));

    // Escape goes to the code box and not to the list, so the box itself has to pass the key on to
    // its lookup.
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(list->isHidden());
}

} // namespace

namespace {

// Tab walks each window in the order its controls stand on screen.
TEST_F(ReceivableFormsTest, TabWalksEachWindowAsItStands)
{
    struct Window {
        const char* menu;
        int index;
        const char* name;
    };
    // The receivable and payable variants are listed separately although they share classes,
    // because a variant may have different controls and so a different tab chain.
    const Window windows[] = {
        {"SalReports", 100, "AgingDebtors"},      {"PurReports", 90, "AgingCreditors"},
        {"SalReports", 50, "SaleActivityReportInvoice"}, {"SalReports", 60, "SaleActivityReportParty"},
        {"SalReports", 40, "ReceiptReport"},      {"PurReports", 50, "PurchaseActivityReportInvoice"},
        {"PurReports", 60, "PurchaseActivityReportParty"}, {"PurReports", 40, "PaymentReport"},
    };
    for (const Window& w : windows) {
        parent->menuClick(QString::fromLatin1(w.menu), w.index);
        QWidget* form = parent->windows().find(QString::fromLatin1(w.name));
        ASSERT_NE(form, nullptr) << w.name;
        const fixtures::TabWalk walk = fixtures::walkTabChain(form);
        // An empty fault text means the walk met no step out of order. The description is printed
        // on failure to show the order that was actually found.
        EXPECT_EQ(walk.faultText(), "") << w.name << "\n" << walk.describe();
    }
}

// The invoice-wise window by keyboard alone: tick the customer, type its code, Display,
// arrow through the invoices, Enter on a detail row opens its document.
TEST_F(ReceivableFormsTest, InvoiceWiseByKeyboardAlone)
{
    writeWorkedExample();
    // Gives the grid a second row, so that limiting to one customer and arrowing between invoices
    // both have a visible effect.
    invoice(32, 2, bilal, QDate(2026, 11, 8), QDate(2026, 11, 8), amount("450"));
    auto* form = openFrom<InvoiceActivityForm>("SalReports", 50, "SaleActivityReportInvoice");
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    form->Criteria->SelectionOpt[0]->setFocus();
    // Space ticks the customer box, which enables the code box. Without that, Tab would pass over
    // the disabled box and the next check would fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Criteria->ACodeTxt);
    QTest::keyClicks(form->Criteria->ACodeTxt, QString::number(ahmed));
    // Return accepts the typed code; the name shown beside it confirms that the code was resolved
    // to an account before Display is used.
    QTest::keyClick(form->Criteria->ACodeTxt, Qt::Key_Return);
    EXPECT_EQ(form->Criteria->Acc->text(), QStringLiteral("Ahmed Traders"));
    // On to Display: the employee box, then the button.
    form->Criteria->SelectionOpt[1]->setFocus();
    // The employee box is left unticked, so its list stays disabled and Tab passes over it to
    // reach the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->ViewBttn);
    QTest::keyClick(form->ViewBttn, Qt::Key_Space);
    EXPECT_EQ(gridLines(form->DetailGrid).size(), 1);

    form->Criteria->SelectionOpt[0]->setFocus();
    // Unticks the customer box again, so Display brings back both invoices and there is a row to
    // arrow to.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(form->ViewBttn, Qt::Key_Space);
    ASSERT_EQ(form->DetailGrid->model()->rowCount(), 2);
    form->DetailGrid->setFocus();
    // Down must land on row 1, Bilal's invoice. That holds only if Display left row 0 current,
    // since from no current row the key would go to the first row.
    QTest::keyClick(form->DetailGrid, Qt::Key_Down);
    EXPECT_EQ(gridLines(form->DetailGrid2),
              QStringList{"Sale Invoice | 2 | 08-11-2026 | 450.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"});
    QTest::keyClick(form->DetailGrid, Qt::Key_Up);
    // Back on the first invoice the lower grid holds two documents again, the invoice and its
    // receipt.
    EXPECT_EQ(form->DetailGrid2->model()->rowCount(), 2);
    form->DetailGrid2->setFocus();
    QTest::keyClick(form->DetailGrid2, Qt::Key_Down);
    // Down and then Up ends on the first row, the invoice. Return has to open that row's document,
    // just as a double-click does.
    QTest::keyClick(form->DetailGrid2, Qt::Key_Up);
    QTest::keyClick(form->DetailGrid2, Qt::Key_Return);
    auto* invoiceForm = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(invoiceForm, nullptr);
    EXPECT_EQ(invoiceForm->TranNo->text(), QString::number(invoiceTranNo));
}

} // namespace
