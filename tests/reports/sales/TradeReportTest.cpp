// The sale report and the purchase report: the year's invoices or bills and returns, returns
// negated, exact totals; the criteria in each side's check order with their wording on
// Display and Print; the printed `SalePurch` read back from its page model on both sides; the
// workbook read back; the drill-down into each kind's entry window.

#include "TradeBookFixture.h"
#include "fixtures/TabWalk.h"
#include "fixtures/WorkbookReader.h"
#include "platform/text/Format.h"
#include "platform/ui/PickList.h"
#include "reports/common/ReportForm.h"
#include "reports/common/ReportRules.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Clock.h"
#include "platform/report/Fonts.h"
#include "reports/sales/TradeLayouts.h"
#include "reports/sales/TradeReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using reports::TradeReport;

// The tests share one pattern: put documents in the book, open a report window, set its boxes,
// press its buttons, and compare what comes out as text. The grid is read through `rows`, the
// total boxes through `totals`, prints through `previews`, messages through `svc`, and values
// handed to other windows through `parent`. Documents must be written before the window opens,
// since several tests read the grid straight after opening without pressing View.
class TradeReportTest : public TradeBookTest {
protected:
    // The total boxes' texts in the order of `names`.
    static QString totals(TradeReport* f, QStringList names = {QStringLiteral("TC"), QStringLiteral("TB"),
                                                               QStringLiteral("TGr"), QStringLiteral("TD"),
                                                               QStringLiteral("TEx"), QStringLiteral("TFr"),
                                                               QStringLiteral("TIn")})
    {
        // A name with no box in the window gives "(none)", so a missing box fails the comparison
        // with a readable text instead of being dereferenced. The default names suit the two
        // reports by document; the registers and summaries have other boxes and pass their own
        // list.
        QStringList texts;
        for (const QString& name : names)
            texts << (f->total(name) ? f->total(name)->text() : QStringLiteral("(none)"));
        return texts.join(u'|');
    }
};

TEST_F(TradeReportTest, SaleReportListsTheYearsInvoicesAndReturnsNetted)
{
    // The book gets one invoice and one return of the same customer. Whatever `writeNoise` adds on
    // top must leave no trace, because the rows and totals below account for those two documents
    // alone.
    writeSales();
    writeNoise();
    // An invoice of a customer since removed from the chart is dropped by the account join.
    addTrade(32, 7, QDate(2026, 12, 4), 12001099, QStringLiteral("Gone Ltd"), {"100"});
    auto* f = open<TradeReport>(reports::SaleReportWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sale Report"));
    // Both dates stand on today, yet the rows below are from the 1st and the 5th. As long as the
    // period box is clear the two dates do not narrow the report.
    EXPECT_EQ(f->DateFrom->date(), db.today());
    EXPECT_EQ(f->DateTo->date(), db.today());
    // The figures run quantity, bonus, gross, discount, carriage, net: 2,500.00 less 100.00 plus
    // 50.00 is 2,450.00. The return's quantity and amounts are negated and shown in brackets,
    // while a zero stays 0.00.
    EXPECT_EQ(rows(f->DetailGrid),
              (QStringList{QStringLiteral("1|01-12-26|Ahmed Stores|10.00|1.00|2,500.00|100.00|50.00|2,450.00"),
                           QStringLiteral("1|05-12-26|Ahmed Stores|(2.00)|0.00|(400.00)|0.00|0.00|(400.00)")}));
    // Each total is the invoice less the return: 10 - 2 = 8.00 and 2,500 - 400 = 2,100.00. The
    // last ones follow from each other: 2,100 less the discount of 100 is 2,000.00, and with
    // carriage of 50 it is 2,050.00.
    EXPECT_EQ(totals(f), QStringLiteral("8.00|1.00|2,100.00|100.00|2,000.00|50.00|2,050.00"));
    EXPECT_TRUE(svc.messages().isEmpty());

    // The period includes both ends; a period without documents shows zeros.
    f->SelectionOpt[3]->setChecked(true);
    // One day serves as both ends of the period, so the return of that very day appears only if
    // both comparisons include their limit.
    f->DateFrom->setDate(QDate(2026, 12, 5));
    f->DateTo->setDate(QDate(2026, 12, 5));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->DetailGrid),
              QStringList{QStringLiteral("1|05-12-26|Ahmed Stores|(2.00)|0.00|(400.00)|0.00|0.00|(400.00)")});
    // A negative total has a space before its bracket, which comes from the negative half of the
    // boxes' format, "#,##0.00; (#,##0.00)". The grid's cells have no such space, so the two
    // expected texts differ on purpose.
    EXPECT_EQ(totals(f), QStringLiteral(" (2.00)|0.00| (400.00)|0.00| (400.00)|0.00| (400.00)"));
    // Here the period starts after it ends. It matches no document and is accepted without a
    // message: the grid empties and the boxes go to zero instead of keeping the figures of the
    // previous display.
    f->DateFrom->setDate(QDate(2026, 12, 6));
    f->DateTo->setDate(QDate(2026, 12, 1));
    f->ViewBttn->click();
    EXPECT_TRUE(rows(f->DetailGrid).isEmpty());
    EXPECT_EQ(totals(f), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00|0.00"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(TradeReportTest, PurchaseReportOrdersByDateThenBillNumberAndFiltersByVendorType)
{
    writePurchases();
    writeNoise();
    // A second vendor type: its vendor's bill must not pass the first type's filter, however
    // the code's digits compare as text.
    const int importers = db.addSubType(210, QStringLiteral("Importers"));
    // The account belongs to the new type, and its bill is given a net amount and nothing else.
    // Quantity, discount and carriage therefore read 0.00, and gross and net are both 70.00.
    const qint64 importer = db.addAccount(importers, QStringLiteral("Overseas Co"));
    addTrade(22, 8, QDate(2026, 12, 2), importer, QStringLiteral("Overseas Co"), {"70"}, QStringLiteral("A-1"));
    auto* f = open<TradeReport>(reports::PurchaseReportWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Report"));
    // The box with index 4, the sector's, does not exist on the purchase side and its place in the
    // array is null. Loops over `SelectionOpt` that run for both sides have to test each entry
    // first.
    EXPECT_EQ(f->SelectionOpt[4], nullptr);
    // Two bills share the 2nd of December, so their numbers decide: A-1 comes before B-12. The
    // return of the 6th comes last although it carries the same number as the first bill of its
    // vendor.
    EXPECT_EQ(rows(f->DetailGrid),
              (QStringList{QStringLiteral("A-1|02-12-26|Overseas Co|0.00|0.00|70.00|0.00|0.00|70.00"),
                           QStringLiteral("B-12|02-12-26|Zed Supplies|20.00|2.00|5,300.00|200.00|50.00|5,150.00"),
                           QStringLiteral("B-12|06-12-26|Zed Supplies|(3.00)|0.00|(600.00)|0.00|0.00|(600.00)")}));

    // Box 2 is the vendor type, chosen by its text in `SubList`. Nothing is read again until View
    // is pressed, so the box and the text have to be set before the click.
    f->SelectionOpt[2]->setChecked(true);
    f->SubList->setEditText(QStringLiteral("General Suppliers"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // The importer's 70.00 is gone: gross is 5,300 - 600 = 4,700.00, where it would be 4,770.00
    // with that bill. Less 200 and plus 50 this gives 4,550.00.
    EXPECT_EQ(totals(f), QStringLiteral("17.00|2.00|4,700.00|200.00|4,500.00|50.00|4,550.00"));
    f->SubList->setEditText(QStringLiteral("Importers"));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("A-1|02-12-26|Overseas Co|0.00|0.00|70.00|0.00|0.00|70.00")});
}

TEST_F(TradeReportTest, CriteriaAreCheckedInEachSidesOrderWithTheButtonsWording)
{
    // One press of View or Print with nothing valid chosen, and the single message and focus it
    // must lead to. `ticked` holds indexes into `SelectionOpt`.
    struct Case {
        const char* window;
        std::vector<int> ticked; // boxes ticked with nothing valid chosen
        bool print;
        const char* title;
        const char* message;
        // The object name of the widget that has the focus afterwards, with one exception:
        // "SelectionOpt2" stands for the type's list `SubList`, which the check below compares by
        // pointer.
        const char* focus;
    };
    // The sale cases leave out, one after another, the box that was complained about before, which
    // brings the next check to light: type, party, region, sector, department, employee. The
    // purchase side goes type, party, employee. The wording follows the button for the party and
    // the employee, while the type and the sector say "to view" even when Print was pressed.
    const Case cases[] = {
        {reports::SaleReportWindow, {1, 5, 4, 7, 6, 0, 2}, false, "Invalid Customer Type",
         "Select a valid customer type to view report", "SelectionOpt2"},
        {reports::SaleReportWindow, {1, 5, 4, 7, 6, 0}, false, "Invalid Party", "Select a valid party to view report", "ACodeTxt"},
        {reports::SaleReportWindow, {1, 5, 4, 7, 6, 0}, true, "Invalid Party", "Select a valid party to print report", "ACodeTxt"},
        {reports::SaleReportWindow, {1, 5, 4, 7, 6}, false, "Invalid Region", "Select a valid region to view report", "RegionList1"},
        {reports::SaleReportWindow, {1, 5, 4}, true, "Invalid Sector", "Select a valid sector to view report", "SectorList"},
        {reports::SaleReportWindow, {1, 5}, false, "Invalid Department", "Select a valid department to view report", "EmpDeptt"},
        {reports::SaleReportWindow, {1}, false, "Invalid Employee", "Select a valid employee to view report", "EmployeeList"},
        {reports::SaleReportWindow, {1}, true, "Invalid Employee", "Select a valid employee to print report", "EmployeeList"},
        {reports::PurchaseReportWindow, {1, 0, 2}, true, "Invalid Vendor Type", "Select a valid vendor type to view report",
         "SelectionOpt2"},
        {reports::PurchaseReportWindow, {1, 0}, true, "Invalid Party", "Select a valid party to print report", "ACodeTxt"},
        {reports::PurchaseReportWindow, {1}, false, "Invalid Employee", "Select a valid employee to view report", "EmployeeList"},
    };
    // Both sides get documents so that the grids have rows to lose; the comparison with `before`
    // would say little about an empty grid.
    writeSales();
    writePurchases();
    for (const Case& c : cases) {
        auto* f = open<TradeReport>(c.window);
        ASSERT_NE(f, nullptr);
        // Taken before the click, to show later that a refused press leaves the displayed rows as
        // they were.
        const QStringList before = rows(f->DetailGrid);
        for (QCheckBox* box : f->SelectionOpt)
            if (box)
                box->setChecked(false);
        // The boxes are ticked in the listed order, and 7 comes before 6, on which it depends.
        // Ticking from code works on a disabled box too, so the sub region is ticked even while it
        // cannot be clicked.
        for (int index : c.ticked)
            f->SelectionOpt[size_t(index)]->setChecked(true);
        // Every list gets a text that matches none of its entries, and the party's code is emptied
        // below. Each ticked criterion is thus invalid, and the order of the checks alone decides
        // which one is reported.
        for (QComboBox* list : f->findChildren<QComboBox*>())
            list->setEditText(QStringLiteral("no such entry"));
        f->ACodeTxt->clear();
        // Messages and previews from opening the window or from an earlier case are dropped, so
        // the counts below concern this click alone.
        svc.clearRecords();
        previews.clear();
        (c.print ? f->PrintBttn : f->ViewBttn)->click();
        // Exactly one message, although several criteria are invalid at once: the checks stop at
        // the first failure. The assertion also protects the reading of the last message below.
        ASSERT_EQ(svc.messages().size(), 1) << c.message;
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message));
        // Without a focused widget the name compares as an empty string, so the case fails with
        // its message instead of crashing.
        QWidget* focus = QApplication::focusWidget();
        const QString expected = QString::fromLatin1(c.focus);
        if (expected == QStringLiteral("SelectionOpt2"))
            EXPECT_EQ(focus, f->SubList) << c.message;
        else
            EXPECT_EQ(focus ? focus->objectName() : QString(), expected) << c.message;
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(rows(f->DetailGrid), before);
        f->close();
    }
}

TEST_F(TradeReportTest, SaleCriteriaNarrowByTheCustomersAccountAndRegionCascade)
{
    // The lists hang together by their keys: sub region 5 belongs to main region 2, and the
    // account below is given both along with sector 3. The doubled quote in the department is
    // SQL's way of writing one quote.
    db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North')"));
    db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES (5, 'Hills', 2)"));
    db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (3, 'Retail')"));
    db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpID, EmpName, Department) VALUES (7, 'Sara', 'Sales O''Hara')"));
    const qint64 north = db.addAccount(12001, QStringLiteral("Bilal Traders"));
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET SectorID = 3, Region1ID = 2, Region2ID = 5 WHERE AccCode = ?"),
                      {north});
    // The timer is fired by hand once the new account and its sector and regions are in the book
    // and before the report window opens, so the test does not depend on waiting for it.
    parent->AccTimer.fireNow();
    writeSales();
    // The invoice itself says nothing of sector or region; those come from the customer's account.
    // The employee is set on the document, and the department is reached through that employee.
    const qint64 northInvoice = addTrade(32, 9, QDate(2026, 12, 7), north, QStringLiteral("Bilal Traders"), {"300"});
    db.conn().execute(QStringLiteral("UPDATE Transactions SET EmpID = 7 WHERE TranNo = ?"), {northInvoice});

    auto* f = open<TradeReport>(reports::SaleReportWindow);
    ASSERT_NE(f, nullptr);
    // The sub region cannot be chosen until a main region is ticked. The steps below keep that
    // order: tick the main region, name it, then tick and name the sub region.
    EXPECT_FALSE(f->SelectionOpt[7]->isEnabled());
    f->SelectionOpt[6]->setChecked(true);
    EXPECT_TRUE(f->SelectionOpt[7]->isEnabled());
    f->RegionList1->setEditText(QStringLiteral("North"));
    f->SelectionOpt[7]->setChecked(true);
    f->RegionList2->setEditText(QStringLiteral("Hills"));
    f->SelectionOpt[4]->setChecked(true);
    f->SectorList->setEditText(QStringLiteral("Retail"));
    f->SelectionOpt[5]->setChecked(true);
    // The text is in small letters while the book has "Sales O'Hara", so the match must ignore
    // case. The quote must also reach the query as data, since in the statement's text it would
    // end the string early.
    f->EmpDeptt->setEditText(QStringLiteral("sales o'hara")); // a department with a quote
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // All ticked criteria apply together. Only the invoice of the northern customer satisfies
    // every one of them, and the documents of `writeSales` drop out.
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("9|07-12-26|Bilal Traders|0.00|0.00|300.00|0.00|0.00|300.00")});

    // Clearing the main region clears and disables the sub region.
    f->SelectionOpt[6]->setChecked(false);
    // Clearing box 6 has to untick its dependant as well as disable it. A sub region still ticked
    // but disabled could go on narrowing the report with no way for the user to clear it.
    EXPECT_FALSE(f->SelectionOpt[7]->isChecked());
    EXPECT_FALSE(f->SelectionOpt[7]->isEnabled());
    EXPECT_FALSE(f->RegionList2->isEnabled());

    // The customer criterion: the code's name must have been found.
    f->SelectionOpt[4]->setChecked(false);
    // The sector and the department are cleared too, so that the customer alone narrows the rows
    // that follow.
    f->SelectionOpt[5]->setChecked(false);
    f->SelectionOpt[0]->setChecked(true);
    // The code is typed key by key, as a user would, because the name shown in `Acc` is looked up
    // from the typed code and the criterion relies on it.
    QTest::keyClicks(f->ACodeTxt, QString::number(customer));
    EXPECT_EQ(f->Acc->text(), QStringLiteral("Ahmed Stores"));
    f->ViewBttn->click();
    // The invoice and the return of this customer remain and the northern invoice of 300.00 is
    // gone, so the totals equal those of a book without it.
    EXPECT_EQ(rows(f->DetailGrid).size(), 2);
    EXPECT_EQ(totals(f), QStringLiteral("8.00|1.00|2,100.00|100.00|2,000.00|50.00|2,050.00"));
}

TEST_F(TradeReportTest, PrintedSaleReportGroupsByKindAndNetsReturns)
{
    writeSales();
    writeNoise();
    auto* f = open<TradeReport>(reports::SaleReportWindow);
    ASSERT_NE(f, nullptr);
    // Print is pressed without View before it; it reads the rows itself.
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    // The window leaves the side for the print in the parent: 3 for sales here, 1 for purchases in
    // the test below. The record set handed to the report must be closed again once the preview
    // has been made.
    EXPECT_EQ(parent->SaleOrPurchase, 3);
    EXPECT_FALSE(parent->DetailRepRst.isOpen());
    // The printed gross is already less the discount, 2,500 - 100 = 2,400.00, unlike the grid's.
    // Within its own kind a return prints its amounts as positive figures and only its quantity in
    // brackets. The net line then subtracts the kinds: 2,400 - 400 = 2,000.00 and 2,450 - 400 =
    // 2,050.00, while the quantities add up as they stand, 10 + (-2) = 8.00.
    EXPECT_EQ(doc.text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Sale Report\n"
                             "For The Period Ended On  December 12, 2026\n"
                             "SALES INVOICES\n"
                             "Invoice No. | Date | Party Name | Quantity | Bonus | Gross Amount | Discount | Carriage / Freight | Net Amount\n"
                             "SI 1 | 01-12-26 | Ahmed Stores | 10.00 | 1.00 | 2,400.00 | 100.00 | 50.00 | 2,450.00\n"
                             "SALES INVOICES | -- Gross Total  Rs. | 10.00 | 1.00 | 2,400.00 | 100.00 | 50.00 | 2,450.00\n"
                             "SALE RETURNS\n"
                             "Invoice No. | Date | Party Name | Quantity | Bonus | Gross Amount | Discount | Carriage / Freight | Net Amount\n"
                             "SR 1 | 05-12-26 | Ahmed Stores | (2.00) | 0.00 | 400.00 | 0.00 | 0.00 | 400.00\n"
                             "SALE RETURNS | -- Gross Total  Rs. | (2.00) | 0.00 | 400.00 | 0.00 | 0.00 | 400.00\n"
                             "Net Total  Rs. | 8.00 | 1.00 | 2,000.00 | 100.00 | 50.00 | 2,050.00\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));

    // A second print with the period ticked: a fresh hand-over and the period's line; a kind
    // without documents still prints its band and total line.
    f->SelectionOpt[3]->setChecked(true);
    // The period begins the day after the invoice, which empties the invoices' kind but keeps the
    // return of the 5th.
    f->DateFrom->setDate(QDate(2026, 12, 2));
    f->DateTo->setDate(QDate(2026, 12, 31));
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 2u);
    const QString second = previews[1].text();
    EXPECT_TRUE(second.contains(QStringLiteral("For The Period From  December 02, 2026  To  December 31, 2026\n"
                                               "SALES INVOICES\n"
                                               "Invoice No. | Date | Party Name | Quantity | Bonus | Gross Amount | Discount | "
                                               "Carriage / Freight | Net Amount\n"
                                               "SALES INVOICES | -- Gross Total  Rs. | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00\n")))
        << second.toStdString();
    // The grid shows what was printed.
    EXPECT_EQ(rows(f->DetailGrid).size(), 1);
}

TEST_F(TradeReportTest, PrintedPurchaseReportShowsTheVendorsBillNumber)
{
    writePurchases();
    auto* f = open<TradeReport>(reports::PurchaseReportWindow);
    ASSERT_NE(f, nullptr);
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(parent->SaleOrPurchase, 1);
    // The vendor's own number prints as it was entered, without the "SI" or "SR" that goes before
    // a sale's number. The net line is 5,100 - 600 = 4,500.00 for gross and 5,150 - 600 = 4,550.00
    // for net.
    EXPECT_EQ(previews.front().text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Purchase Report\n"
                             "For The Period Ended On  December 12, 2026\n"
                             "PURCHASES\n"
                             "Invoice No. | Date | Party Name | Quantity | Bonus | Gross Amount | Discount | Carriage / Freight | Net Amount\n"
                             "B-12 | 02-12-26 | Zed Supplies | 20.00 | 2.00 | 5,100.00 | 200.00 | 50.00 | 5,150.00\n"
                             "PURCHASES | -- Gross Total  Rs. | 20.00 | 2.00 | 5,100.00 | 200.00 | 50.00 | 5,150.00\n"
                             "PURCHASE RETURNS\n"
                             "Invoice No. | Date | Party Name | Quantity | Bonus | Gross Amount | Discount | Carriage / Freight | Net Amount\n"
                             "B-12 | 06-12-26 | Zed Supplies | (3.00) | 0.00 | 600.00 | 0.00 | 0.00 | 600.00\n"
                             "PURCHASE RETURNS | -- Gross Total  Rs. | (3.00) | 0.00 | 600.00 | 0.00 | 0.00 | 600.00\n"
                             "Net Total  Rs. | 17.00 | 2.00 | 4,500.00 | 200.00 | 50.00 | 4,550.00\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
}

TEST_F(TradeReportTest, ExportWritesTheRowsAndTheTotalsAsTyped)
{
    writePurchases();
    // A bill number made of digits with leading zeros: written to the workbook as a number it
    // would come back as 123.
    addTrade(22, 2, QDate(2026, 12, 9), vendor, QStringLiteral("Zed Supplies"), {"10"}, QStringLiteral("00123"));
    auto* f = open<TradeReport>(reports::PurchaseReportWindow);
    ASSERT_NE(f, nullptr);
    // The path is set beforehand, so the export knows its file and the test can read the same one
    // back.
    f->exportPath = db.folder() + QStringLiteral("/purchases.xlsx");
    f->ExcelBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const fixtures::SheetReader sheet(f->exportPath);
    EXPECT_EQ(sheet.at(QStringLiteral("A1")).value, QStringLiteral("PURCHASE REPORT"));
    EXPECT_TRUE(sheet.at(QStringLiteral("A1")).bold);
    EXPECT_EQ(sheet.at(QStringLiteral("A2")).value, QStringLiteral("For The Period Ended On  December 12, 2026"));
    // The workbook has its own columns: quantity and bonus are left out, and the total after
    // discount stands between the discount and the carriage. The title and the period take the
    // first two rows, the headings row 4, and the documents begin on row 5.
    const QStringList heading{QStringLiteral("Invoice No"), QStringLiteral("Date"),     QStringLiteral("Party Name"),
                              QStringLiteral("Gross Total"), QStringLiteral("Discount"), QStringLiteral("Total"),
                              QStringLiteral("Carriage"),   QStringLiteral("Net Total")};
    const QString columns = QStringLiteral("ABCDEFGH");
    for (int i = 0; i < heading.size(); ++i)
        EXPECT_EQ(sheet.at(columns[i] + QStringLiteral("4")).value, heading[i]);
    // The vendor's bill numbers stay text; amounts are numbers, returns negative.
    EXPECT_EQ(sheet.at(QStringLiteral("A5")).value, QStringLiteral("B-12"));
    // Values are compared as stored, without separators or decimals: the gross of 5,300.00 reads
    // "5300", and the return's net on row 6 reads "-600".
    EXPECT_EQ(sheet.at(QStringLiteral("D5")).value, QStringLiteral("5300"));
    EXPECT_EQ(sheet.at(QStringLiteral("H6")).value, QStringLiteral("-600"));
    EXPECT_TRUE(sheet.at(QStringLiteral("A7")).isString);
    EXPECT_EQ(sheet.at(QStringLiteral("A7")).value, QStringLiteral("00123"));
    // Totals two rows below the last document, as numbers.
    EXPECT_EQ(sheet.at(QStringLiteral("D9")).value, QStringLiteral("4710"));
    // Three documents fill rows 5 to 7 and row 8 stays empty, which puts the totals on row 9. The
    // extra bill of 10 raises each of them: 4,500 + 10 = 4,510 and 4,550 + 10 = 4,560.
    EXPECT_EQ(sheet.at(QStringLiteral("F9")).value, QStringLiteral("4510"));
    EXPECT_EQ(sheet.at(QStringLiteral("H9")).value, QStringLiteral("4560"));
    EXPECT_TRUE(sheet.at(QStringLiteral("H9")).bold);
    // The totals are written as plain values, so they do not depend on a program that calculates
    // the sheet.
    EXPECT_FALSE(sheet.at(QStringLiteral("H9")).isFormula);
}

TEST_F(TradeReportTest, DoubleClickOpensTheRowsDocumentOrRefusesWithoutTheRight)
{
    writeSales();
    auto* f = open<TradeReport>(reports::SaleReportWindow);
    ASSERT_NE(f, nullptr);
    // Making a row current is what fills `LTranNo` with the key of its document, and the double
    // click goes by the current row. The key differs from the number printed in the first column.
    f->DetailGrid->setCurrentIndex(f->DetailGrid->model()->index(0, 0));
    EXPECT_EQ(f->LTranNo->text(), QString::number(invoice));
    f->DetailGrid_DblClick();
    EXPECT_NE(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
    EXPECT_EQ(parent->LedgerRef, invoice);

    // A second user, from whom one right is withheld, takes over the session while the window
    // stays open. The right must therefore be examined at each double click and not just when the
    // report opens.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    // The first double click left the invoice's key here. It is reset so that a zero after the
    // refusal shows that nothing was handed over.
    parent->LedgerRef = 0;
    svc.clearRecords();
    f->DetailGrid_DblClick();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(parent->LedgerRef, 0);

    // An empty grid: nothing happens.
    f->SelectionOpt[3]->setChecked(true);
    f->DateFrom->setDate(QDate(2027, 1, 1));
    f->DateTo->setDate(QDate(2027, 1, 1));
    f->ViewBttn->click();
    // Cleared after View, so that an empty list of messages speaks for the double click alone.
    svc.clearRecords();
    f->DetailGrid_DblClick();
    EXPECT_TRUE(svc.messages().isEmpty());
}

} // namespace

namespace {

// Adds an item and the lines of the documents to the base fixture, for the reports that read stock
// lines and not just document totals. Its tests reuse the base's `totals` with other box names.
class TradeLinesTest : public TradeReportTest {
protected:
    void SetUp() override
    {
        // The base has to set up the book first, because the item is added to it. The 12 given to
        // the item shows in the item summary, where 8.00 cartons print beside 96.00.
        TradeReportTest::SetUp();
        tea = db.addItem(QStringLiteral("TEA"), QStringLiteral("Tea"), 12, amount("200"), amount("250"));
    }

    // The worked sale documents with their lines: 10 cartons of tea at 250 with 1 free and a
    // discount of 100 on the invoice, 2 cartons at 200 on the return.
    void writeSaleLines()
    {
        // Must come first: the lines added below refer to `invoice` and `saleReturn`, the
        // documents written here.
        writeSales();
        const qint64 line = db.addStockOut(invoice, tea, 10, amount("250"));
        // The line is completed by hand with its free carton and discount: 10 x 250 = 2,500 less
        // 100 leaves 2,400. `raw()` counts ten-thousandths, so 2,400 is stored as 24,000,000.
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET Bonus = 1, DiscAmt = ?, ItemValue = ? WHERE FlowId = ?"),
                          {qint64(amount("100").raw()), qint64(amount("2400").raw()), line});
        // A sale return brings goods back, so its line is stock in, while the invoice's is stock
        // out.
        db.addStockIn(saleReturn, tea, 2, amount("200"));
    }

    // The sale lines and, on the invoice, WholeRows more: more than a Display reads whole.
    void writeLongSaleRegister()
    {
        writeSaleLines();
        // The query counts i from 1 to WholeRows and derives each line from it, amounts in
        // ten-thousandths. For i = 10 the quantity is 10 % 9 + 1 = 2, the gross 500.00, the
        // discount 1.00 and the value 499.00. The serials go round 1 to 4, so lines read in serial
        // order do not come in the order of insertion.
        db.conn().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, StockOut, Unit, Rate, GrossAmt, DiscAmt, ItemValue) "
            "SELECT ?, 1 + i % 4, ?, 'Tea', i % 9 + 1, 'Crtns', 2500000, (i % 9 + 1) * 2500000, (i % 3) * 10000, "
            "(i % 9 + 1) * 2500000 - (i % 3) * 10000 FROM n"),
            {reports::ReportGrid::WholeRows, invoice, tea});
    }

    // The code that `addItem` gave the item, by which the stock lines refer to it.
    QString tea;
};

TEST_F(TradeLinesTest, RegisterListsEachLineWithReturnsNegatedAndPrintsWholeUnits)
{
    writeSaleLines();
    writeNoise();
    auto* f = open<TradeReport>(reports::SaleReportRegisterWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sale Register"));
    // The free carton has its own column and is not priced: 10.00 at 250.00 makes 2,500.00, less
    // 100.00 is 2,400.00. On a return the quantity and the amounts are negated but the rate stays
    // positive.
    EXPECT_EQ(rows(f->DetailGrid),
              (QStringList{QStringLiteral("1|01-12-26|Ahmed Stores|TEA|Tea|10.00|1.00|250.00|2,500.00|100.00|2,400.00"),
                           QStringLiteral("1|05-12-26|Ahmed Stores|TEA|Tea|(2.00)|0.00|200.00|(400.00)|0.00|(400.00)")}));
    // Gross 2,500 - 400 = 2,100.00, less the discount of 100.00 gives 2,000.00. Carriage belongs
    // to the document and not to a line, so the invoice's 50.00 does not appear in the register.
    EXPECT_EQ(totals(f, {QStringLiteral("TEx"), QStringLiteral("TDisc"), QStringLiteral("TIn")}),
              QStringLiteral("2,100.00|100.00|2,000.00"));

    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front().orientation, report::Orientation::Portrait);
    // The amounts print without decimals, and a return's quantity carries a minus sign here, not
    // brackets. As in the report by document, the return's amount is positive under its own
    // heading and subtracted in the net line: 2,400 - 400 = 2,000.
    EXPECT_EQ(previews.front().text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Sale Report Detail\n"
                             "For The Period Ended On  December 12, 2026\n"
                             "SALES INVOICES\n"
                             "Invoice No. | Date | Party Name | Item Description | Qty | FOC | Rate | Amount\n"
                             "1 | 01-12-26 | Ahmed Stores | Tea | 10.00 | 1.00 | 250.00 | 2,400\n"
                             "SALES INVOICES | -- Gross Total  Rs. | 2,400\n"
                             "SALE RETURNS\n"
                             "Invoice No. | Date | Party Name | Item Description | Qty | FOC | Rate | Amount\n"
                             "1 | 05-12-26 | Ahmed Stores | Tea | -2.00 | 0.00 | 200.00 | 400\n"
                             "SALE RETURNS | -- Gross Total  Rs. | 400\n"
                             "Net Total  Rs. | 2,000\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));

    // The workbook writes the return's quantity with its sign.
    f->exportPath = db.folder() + QStringLiteral("/register.xlsx");
    // The grid's item code is left out of the workbook, so the description is column D and the
    // quantity column E. Two lines on rows 5 and 6 put the totals on row 8.
    f->ExcelBttn->click();
    const fixtures::SheetReader sheet(f->exportPath);
    EXPECT_EQ(sheet.at(QStringLiteral("A1")).value, QStringLiteral("REGISTER OF SUPPLIES AND SALES"));
    EXPECT_EQ(sheet.at(QStringLiteral("D4")).value, QStringLiteral("Item Description"));
    EXPECT_EQ(sheet.at(QStringLiteral("E5")).value, QStringLiteral("10"));
    EXPECT_EQ(sheet.at(QStringLiteral("E6")).value, QStringLiteral("-2"));
    EXPECT_EQ(sheet.at(QStringLiteral("H6")).value, QStringLiteral("-400"));
    EXPECT_EQ(sheet.at(QStringLiteral("J8")).value, QStringLiteral("2000"));
    EXPECT_TRUE(sheet.at(QStringLiteral("J8")).bold);

    // A line's document opens from its row.
    f->DetailGrid->setCurrentIndex(f->DetailGrid->model()->index(0, 0));
    f->DetailGrid_DblClick();
    EXPECT_EQ(parent->LedgerRef, invoice);
}

// The register prints its figure columns where its layout draws them while the names and
// figures are ordinary, widens the amount only as far as a total in the billions needs (the
// item's name giving the room), and turns landscape where a name of sixty characters would
// take three lines on portrait, printing it on two.
TEST_F(TradeLinesTest, RegisterPrintsItsFiguresAsDrawnAndTurnsForALongName)
{
    const QString longName = QStringLiteral("Short Code Biscuits Assorted Cream Family Pack Chocolate Van");
    const QString tea = QStringLiteral("Tea");
    struct Case {
        const char* what;
        bool sale;
        QString party;
        QString item;
        double cartons;
        const char* rate;
        report::Orientation orientation;
        int lines = 1;
    };
    // The last case is sized by its total: 700 x 881,834.21 = 617,283,947.00 a line, and twenty
    // such lines make 12,345,678,940. Each line's own amount is much narrower than that sum.
    const Case cases[] = {
        {"sales, ordinary", true, QStringLiteral("Ahmed Stores"), tea, 10, "250", report::Orientation::Portrait},
        {"purchases, ordinary", false, QStringLiteral("Zed Supplies"), tea, 10, "250", report::Orientation::Portrait},
        {"sales, an item of sixty characters", true, QStringLiteral("Ahmed Stores"), longName, 10, "250",
         report::Orientation::Landscape},
        {"purchases, a vendor of sixty characters", false, longName, tea, 10, "250", report::Orientation::Landscape},
        {"sales, 20 lines of 617,283,947.00", true, QStringLiteral("Ahmed Stores"), tea, 700, "881834.21",
         report::Orientation::Portrait, 20},
    };
    // The layout as drawn, not rendered, serves as the yardstick for the positions found in the
    // prints.
    const report::Layout drawn = reports::salePurchDetailLayout(reports::TradeSide::Sale);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty book, so that the one document written below is all that
        // prints. The lines are removed before the documents they belong to.
        db.conn().execute(QStringLiteral("DELETE FROM StockFlow"));
        db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
        const qint64 doc = addTrade(c.sale ? 32 : 22, 1, QDate(2026, 12, 1), c.sale ? customer : vendor, c.party, {"10"},
                                    c.sale ? QString() : QStringLiteral("B-12"));
        for (int i = 0; i < c.lines; ++i)
            c.sale ? db.addStockOut(doc, tea, c.cartons, amount(c.rate)) : db.addStockIn(doc, tea, c.cartons, amount(c.rate));
        // The item's name is replaced on the stock lines, from which the register takes it, so no
        // further item is needed for the long name.
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemName = ? WHERE TranNo = ?"), {c.item, doc});
        previews.clear();
        auto* f = open<TradeReport>(c.sale ? reports::SaleReportRegisterWindow : reports::PurchaseReportRegisterWindow);
        ASSERT_NE(f, nullptr);
        f->PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& d = previews.front();
        EXPECT_EQ(d.orientation, c.orientation);
        // Collects the place of each piece of text a field printed on the first page. A wrapped
        // text gives one rectangle for each of its lines, which is why the size of the result
        // counts lines.
        const auto printed = [&](const char* field) {
            QVector<QRect> at;
            for (const report::TextRun& t : d.pages[0].texts)
                if (t.control == QStringLiteral("Section1/") + QString::fromLatin1(field))
                    at << t.rect;
            return at;
        };
        // Each name on one line, or on two where it is long.
        EXPECT_EQ(printed("Text1").size(), c.lines * (c.party == longName ? 2 : 1));
        EXPECT_EQ(printed("ItemName").size(), c.lines * (c.item == longName ? 2 : 1));
        // A landscape print spreads its columns over a wider sheet, so the drawn positions
        // compared below hold for portrait alone.
        if (c.orientation == report::Orientation::Landscape)
            continue;
        // A control is drawn relative to the left margin while printed text is placed on the
        // sheet, so the margin is added. Top and height are set to zero because only the position
        // across the page matters here.
        const auto drawnAt = [&](const char* field) {
            const QRect r = drawn.detail.control(QString::fromLatin1(field))->rect;
            return QRect(drawn.page.leftMargin + r.left(), 0, r.width(), 0);
        };
        const auto across = [](const QRect& r) { return std::pair(r.left(), r.width()); };
        // Drawn for ordinary figures: a quantity, free goods, a rate and a line's amount.
        EXPECT_EQ((std::vector{drawnAt("TotCrtn").width(), drawnAt("TotBonus").width(), drawnAt("Rate").width(),
                               drawnAt("ItemValue").width()}),
                  (std::vector{735, 735, 1005, 1293}));
        // The total "12,345,678,940" in bold (in the column's whole units) widens the amount
        // leftwards by what it needs, with a space of its face before it; the columns before it
        // move left by as much.
        const report::FontSpec sumFont = drawn.section(u"Section7")->control(u"SumItemValue")->font;
        // The room needed is the total's width in its bold face plus one space rounded up, less
        // the width already drawn. The rate is compared through a `string_view` because comparing
        // two `const char*` would compare addresses.
        const int extra = c.rate == std::string_view("250")
                              ? 0
                              : report::oneLineWidth(QStringLiteral("12,345,678,940"), sumFont, report::Align::Right)
                                    + int(std::ceil(report::textWidth(QStringLiteral(" "), sumFont)))
                                    - drawnAt("ItemValue").width();
        // Makes sure the wide case really needs more room. If `extra` were zero there, the
        // comparisons below would pass without showing that any column had moved.
        ASSERT_EQ(extra > 0, c.lines == 20);
        // The amount grows to the left and its right edge stays. The columns before it keep their
        // widths and shift by the same distance, the item's name gives up that much at its right
        // edge, and the party's name stays put.
        EXPECT_EQ(across(printed("ItemValue").value(0)), across(drawnAt("ItemValue").adjusted(-extra, 0, 0, 0)));
        for (const char* field : {"TotCrtn", "TotBonus", "Rate"})
            EXPECT_EQ(across(printed(field).value(0)), across(drawnAt(field).translated(-extra, 0))) << field;
        EXPECT_EQ(across(printed("ItemName").value(0)), across(drawnAt("ItemName").adjusted(0, 0, -extra, 0)));
        EXPECT_EQ(across(printed("Text1").value(0)), across(drawnAt("Text1")));
    }
}

// A register too long to read whole has every line at once with the totals of every line (what a
// sum over all of them gives), shows its last line on Ctrl+End, and its workbook holds every
// line whatever the grid has read.
TEST_F(TradeLinesTest, ALongRegisterTotalsEveryLineFromItsFirstPage)
{
    writeLongSaleRegister();
    // The added lines, the invoice's own line and the return's line: 5,000 + 1 + 1 = 5,002.
    const int lines = reports::ReportGrid::WholeRows + 2;
    auto* f = open<TradeReport>(reports::SaleReportRegisterWindow);
    ASSERT_NE(f, nullptr);
    f->ViewBttn->click();
    QApplication::processEvents();
    // The grid announces every line at once, although the data control behind it has read just one
    // page. The scroll bar and the row numbers thus do not depend on how much has been read.
    EXPECT_EQ(f->DetailGrid->model()->rowCount(), lines);
    EXPECT_EQ(f->DetailRst().count(), reports::ReportGrid::PageRows);
    // Noted while only a page has been read, since the export further down loads all the lines.
    // The totals must already be complete at this point.
    const QString shown = totals(f, {QStringLiteral("TEx"), QStringLiteral("TDisc"), QStringLiteral("TIn")});

    f->DetailGrid->setFocus();
    QTest::keyClick(f->DetailGrid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(f->DetailGrid->model()->rowCount(), lines);
    EXPECT_EQ(f->DetailGrid->currentIndex().row(), lines - 1);
    // The data control holds the last page, standing on its last line.
    const int lastPage = (lines - 1) % reports::ReportGrid::PageRows + 1;
    EXPECT_EQ(f->DetailRst().count(), lastPage);
    EXPECT_EQ(f->DetailRst().at(), lastPage - 1);

    f->exportPath = db.folder() + QStringLiteral("/register.xlsx");
    f->ExcelBttn->click();
    // The export has read the rest, so the data control now holds all the lines and can be summed
    // row by row as an independent check of the totals shown earlier.
    ASSERT_EQ(f->DetailRst().count(), lines);
    const std::vector<Money> sums = reports::ReportTotals(
        f->DetailRst(), {QStringLiteral("TotExAmt"), QStringLiteral("TotDiscount"), QStringLiteral("TotInAmt")});
    QStringList summed;
    for (const Money& m : sums)
        summed << text::formatNumber(m, u"#,##0.00; (#,##0.00)");
    EXPECT_EQ(shown, summed.join(u'|'));
    const fixtures::SheetReader sheet(f->exportPath);
    // Line n stands on row 4 + n, so the last line, the return with its quantity of -2, is on row
    // 5,006. The totals follow two rows below, on row 5,008.
    EXPECT_EQ(sheet.at(QStringLiteral("E%1").arg(4 + lines)).value, QStringLiteral("-2"));
    EXPECT_EQ(sheet.at(QStringLiteral("J%1").arg(6 + lines)).value,
              QString::number(double(sums[2].raw()) / 10000.0, 'g', 15));
}

// A register too long to read whole prints a step at a time, kind after kind: its pages are
// those of the same lines read whole, page for page, the invoice's lines running across the
// pages with their kind's totals under the last of them, then the returns'.
TEST_F(TradeLinesTest, ALongRegisterPrintsAStepAtATimeWhatItsLinesReadWholePrint)
{
    writeLongSaleRegister();
    auto* f = open<TradeReport>(reports::SaleReportRegisterWindow);
    ASSERT_NE(f, nullptr);
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& stepped = previews[0];
    // Checked before pages are picked by index below, and proof that the register is long enough
    // to run over many pages.
    ASSERT_GT(stepped.pages.size(), 50u);
    // The invoice's 5,001 lines run on from page to page; their kind's total (2,400.00 and the
    // added lines' amounts) comes under the last of them, then the return's kind.
    EXPECT_EQ(stepped.pageText(1).split(u'\n').value(0),
              QStringLiteral("1 | 01-12-26 | Ahmed Stores | Tea | 0.00 | 0.00 | 250.00 | 1,498"));
    const QStringList lastPage = stepped.pageText(int(stepped.pages.size()) - 1).split(u'\n');
    // The last invoice line comes from i = 4999, the highest with serial 4: 5 x 250 - 1 = 1,249.
    // The added lines hold 24,995 units, so 6,248,750 less discounts of 5,001 is 6,243,749, and
    // with the first line's 2,400 the kind's total is 6,246,149. Less the return's 400 this gives
    // the net 6,245,749.
    EXPECT_EQ(lastPage.mid(lastPage.size() - 8),
              (QStringList{QStringLiteral("1 | 01-12-26 | Ahmed Stores | Tea | 0.00 | 0.00 | 250.00 | 1,249"),
                           QStringLiteral("SALES INVOICES | -- Gross Total  Rs. | 6,246,149"),
                           QStringLiteral("SALE RETURNS"),
                           QStringLiteral("Invoice No. | Date | Party Name | Item Description | Qty | FOC | Rate | Amount"),
                           QStringLiteral("1 | 05-12-26 | Ahmed Stores | Tea | -2.00 | 0.00 | 200.00 | 400"),
                           QStringLiteral("SALE RETURNS | -- Gross Total  Rs. | 400"),
                           QStringLiteral("Net Total  Rs. | 6,245,749"),
                           QStringLiteral("Date 12-12-2026 | Page  84  of  84 | Printed By: Admin")}));

    const reports::TradePrintSteps steps =
        reports::registerReportPrintSteps(reports::tradeSide(reports::TradeSide::Sale), 1, {});
    using Query = report::SteppedChapterSource::Query;
    // The same queries again, but with a limit of 10 x WholeRows, far above the 5,002 lines, so
    // that this source reads them whole.
    const report::SteppedChapterSource whole(std::make_unique<db::ReadSnapshot>(db.conn()),
                                             Query{steps.count.sql, steps.count.params},
                                             Query{steps.kinds.sql, steps.kinds.params}, QStringLiteral("Details"),
                                             Query{steps.lines.sql, steps.lines.params}, QStringLiteral("KindNo"),
                                             10 * reports::ReportGrid::WholeRows,
                                             Query{steps.counted.sql, steps.counted.params});
    // Without this the test could end up comparing one stepped print with another and prove
    // nothing.
    ASSERT_FALSE(whole.readsInOrder());
    report::Layout layout = reports::salePurchDetailLayout(reports::TradeSide::Sale);
    // The captions are put together by hand from the parent's names and today's date, with no
    // period, as the window had none ticked. Any difference here would show up in the comparison
    // of the full texts.
    report::initReportHeader(layout, reports::salePurchDetailCaptions(
                                         {parent->BizName, parent->UName, parent->CurrencySymbol,
                                          reports::forThePeriodLine(false, {}, {}, text::Clock::today())}));
    report::PreviewDialog preview(layout, &whole);
    EXPECT_EQ(stepped.text(), preview.document().text());
}

// Print and Excel run Display again first; a Display that fails has said why, and leaves
// nothing to print or write: no second message, nothing read from the book outside it. Once
// the fault is gone, Print prints the book's figures.
TEST_F(TradeLinesTest, AFailedDisplayLeavesNothingToPrintOrWrite)
{
    writeSaleLines();
    const struct {
        const char* window;
        const char* printedLine; // a line of the print once Display succeeds
    } cases[] = {
        {reports::SaleReportWindow, "SI 1 | 01-12-26 | Ahmed Stores | 10.00 | 1.00 | 2,400.00 | 100.00 | 50.00 | 2,450.00"},
        {reports::SaleReportRegisterWindow, "1 | 01-12-26 | Ahmed Stores | Tea | 10.00 | 1.00 | 250.00 | 2,400"},
        {reports::SaleReportPartyWindow, "Ahmed Stores | 1 | 2,500.00 | 100.00 | 50.00 | 2,450.00"},
        {reports::SaleReportItemWindow, "TEA | Tea | 8.00 | 96.00 | 1.00 | 0.00 | 2,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* f = open<TradeReport>(c.window);
        ASSERT_NE(f, nullptr);
        f->exportPath = db.folder() + QStringLiteral("/failed.xlsx");
        // Renaming the table makes the report's query fail with a real database error. It is done
        // after the window has opened, so that the opening display still succeeds and leaves rows
        // to be cleared.
        db.conn().execute(QStringLiteral("ALTER TABLE Employees RENAME TO EmployeesAway"));
        // Print is pressed with the mouse and again with the space bar, so that both ways to the
        // button are shown to stop after a failed display.
        const std::function<void()> presses[] = {[f] { f->PrintBttn->click(); }, [f] { f->ExcelBttn->click(); },
                                                 [f] { QTest::keyClick(f->PrintBttn, Qt::Key_Space); }};
        for (const auto& press : presses) {
            previews.clear();
            svc.clearRecords();
            press();
            // One message means the display reported the fault and the button added nothing of its
            // own.
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The report could not be read.\n\nReason: no such table: Employees"));
            EXPECT_EQ(svc.lastMessage().title, f->windowTitle());
            EXPECT_TRUE(previews.empty());
            EXPECT_FALSE(parent->DetailRepRst.isOpen());
            EXPECT_FALSE(QFile::exists(f->exportPath));
            // The rows shown before the fault are gone, so the grid does not offer old figures
            // next to a failed reading.
            EXPECT_EQ(f->DetailGrid->model()->rowCount(), 0);
        }
        // The table returns while the same window stays open: a failed display must not leave it
        // in a state from which Print cannot recover.
        db.conn().execute(QStringLiteral("ALTER TABLE EmployeesAway RENAME TO Employees"));
        previews.clear();
        svc.clearRecords();
        f->PrintBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        ASSERT_EQ(previews.size(), 1u);
        // The text is split into lines so that the expected one has to match a whole line and not
        // just a part of a longer one.
        EXPECT_TRUE(previews[0].text().split(u'\n').contains(QString::fromLatin1(c.printedLine)))
            << previews[0].text().toStdString();
        f->close();
    }
}

TEST_F(TradeLinesTest, PartySummaryGroupsByTheWrittenNameAndPrintsEachKind)
{
    // Two invoices (net 1,000 and 2,000, each with discount 100 and carriage 50) and a return
    // of 500.
    addTrade(32, 1, QDate(2026, 12, 1), customer, QStringLiteral("Ahmed Stores"), {"1000", "50", "100"});
    // The amounts are given as net, carriage, discount, and the gross follows as net less carriage
    // plus discount: 1,000 - 50 + 100 = 1,050 and 2,000 - 50 + 100 = 2,050.
    addTrade(32, 2, QDate(2026, 12, 2), customer, QStringLiteral("Ahmed Stores"), {"2000", "50", "100"});
    addTrade(35, 1, QDate(2026, 12, 3), customer, QStringLiteral("Ahmed Stores"), {"500"});
    writeNoise();
    auto* f = open<TradeReport>(reports::SaleReportPartyWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Party Sale Summary"));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const QStringList boxes{QStringLiteral("TotInv"), QStringLiteral("TotGr"), QStringLiteral("TotDisc"),
                            QStringLiteral("TotExc"), QStringLiteral("TotFr"), QStringLiteral("TotInc")};
    // The return counts as a document, giving 3, while its amount is subtracted: 1,050 + 2,050 -
    // 500 = 2,600.00. Less 200 and plus 100 this leaves 2,500.00.
    EXPECT_EQ(rows(f->DetailGrid),
              QStringList{QStringLiteral("12001002|Ahmed Stores|3|2,600.00|200.00|2,400.00|100.00|2,500.00")});
    EXPECT_EQ(totals(f, boxes), QStringLiteral("3|2,600.00|200.00|2,400.00|100.00|2,500.00"));

    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    // Each kind has its own count and sums, the return's as positive figures. The net line
    // subtracts the return, 3,100 - 500 = 2,600.00, and prints no count.
    EXPECT_EQ(previews.front().text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Sale Report - Party Summary\n"
                             "For The Period Ended On  December 12, 2026\n"
                             "SALES INVOICES\n"
                             "Party | No of Inv. | Gross Total | Discount | Carriage | Net Total\n"
                             "Ahmed Stores | 2 | 3,100.00 | 200.00 | 100.00 | 3,000.00\n"
                             "Gross Total  Rs. | 2 | 3,100.00 | 200.00 | 100.00 | 3,000.00\n"
                             "SALE RETURNS\n"
                             "Party | No of Inv. | Gross Total | Discount | Carriage | Net Total\n"
                             "Ahmed Stores | 1 | 500.00 | 0.00 | 0.00 | 500.00\n"
                             "Gross Total  Rs. | 1 | 500.00 | 0.00 | 0.00 | 500.00\n"
                             "Net Total  Rs. | 2,600.00 | 200.00 | 100.00 | 2,500.00\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));

    // The same name written in other capitals is the same party; another name is another row.
    addTrade(32, 3, QDate(2026, 12, 4), customer, QStringLiteral("AHMED STORES"), {"100"});
    addTrade(32, 4, QDate(2026, 12, 4), customer, QStringLiteral("Ahmed Store (Branch)"), {"40"});
    f->ViewBttn->click();
    // Both rows carry the same account code, since the name written on the document separates them
    // and not the account. The new invoice of 100 joins the existing party: 4 documents and 2,600
    // + 100 = 2,700.00.
    EXPECT_EQ(rows(f->DetailGrid),
              (QStringList{QStringLiteral("12001002|Ahmed Store (Branch)|1|40.00|0.00|40.00|0.00|40.00"),
                           QStringLiteral("12001002|Ahmed Stores|4|2,700.00|200.00|2,500.00|100.00|2,600.00")}));
    EXPECT_EQ(totals(f, boxes), QStringLiteral("5|2,740.00|200.00|2,540.00|100.00|2,640.00"));

    // The workbook: codes, counts and amounts as numbers, the totals under them.
    f->exportPath = db.folder() + QStringLiteral("/parties.xlsx");
    f->ExcelBttn->click();
    const fixtures::SheetReader sheet(f->exportPath);
    EXPECT_EQ(sheet.at(QStringLiteral("A1")).value, QStringLiteral("PARTY SALE SUMMARY"));
    // Two parties fill rows 5 and 6, so the totals are on row 8, two rows below the last party.
    EXPECT_EQ(sheet.at(QStringLiteral("A5")).value, QStringLiteral("12001002"));
    EXPECT_EQ(sheet.at(QStringLiteral("A6")).value, QStringLiteral("12001002"));
    EXPECT_EQ(sheet.at(QStringLiteral("D6")).value, QStringLiteral("4"));
    EXPECT_EQ(sheet.at(QStringLiteral("D8")).value, QStringLiteral("5"));
    // A code and a count are whole numbers, not text nor a quantity of two decimals ("4.00").
    for (const char* cell : {"A5", "A6", "D5", "D6", "D8"}) {
        EXPECT_FALSE(sheet.at(QString::fromLatin1(cell)).isString) << cell;
        EXPECT_EQ(sheet.at(QString::fromLatin1(cell)).numberFormat, QStringLiteral("General")) << cell;
    }
    EXPECT_EQ(sheet.at(QStringLiteral("D5")).value, QStringLiteral("1"));
    EXPECT_TRUE(sheet.at(QStringLiteral("D8")).bold);
    // The net of both parties, 2,600 + 40 = 2,640.
    EXPECT_EQ(sheet.at(QStringLiteral("I8")).value, QStringLiteral("2640"));

    // No drill-down from a party row.
    f->DetailGrid->setCurrentIndex(f->DetailGrid->model()->index(0, 0));
    // A row is current at this point, so it is the kind of report, not a missing selection, that
    // keeps the double click from opening anything. No invoice window was opened earlier in this
    // test.
    svc.clearRecords();
    f->DetailGrid_DblClick();
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);
}

TEST_F(TradeLinesTest, PurchaseRegisterAndPartySummaryUseTheVendorsSide)
{
    writePurchases();
    // The bill's line is worth 20 x 255 = 5,100, the bill's 5,300 less its discount of 200. The
    // line itself has no discount or free goods, so the register shows 0.00 in both columns
    // although the document has them.
    db.addStockIn(bill, tea, 20, amount("255"));
    // On this side the directions are reversed: a bill brings stock in and its return takes stock
    // out. The register must therefore negate the return by its kind and not by the direction of
    // the movement.
    db.addStockOut(purchaseReturn, tea, 3, amount("200"));
    auto* reg = open<TradeReport>(reports::PurchaseReportRegisterWindow);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(rows(reg->DetailGrid),
              (QStringList{QStringLiteral("B-12|02-12-26|Zed Supplies|TEA|Tea|20.00|0.00|255.00|5,100.00|0.00|5,100.00"),
                           QStringLiteral("B-12|06-12-26|Zed Supplies|TEA|Tea|(3.00)|0.00|200.00|(600.00)|0.00|(600.00)")}));
    reg->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(parent->SaleOrPurchase, 1);
    const QString printed = previews.front().text();
    EXPECT_TRUE(printed.contains(QStringLiteral("Purchase Report Detail\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("PURCHASES\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("B-12 | 06-12-26 | Zed Supplies | Tea | -3.00 | 0.00 | 200.00 | 600\n")))
        << printed.toStdString();
    // Every total in its column's whole units, the net total too.
    for (const char* total : {"PURCHASES | -- Gross Total  Rs. | 5,100\n", "PURCHASE RETURNS | -- Gross Total  Rs. | 600\n",
                              "Net Total  Rs. | 4,500\n"})
        EXPECT_TRUE(printed.contains(QLatin1String(total))) << total << "\n" << printed.toStdString();

    auto* party = open<TradeReport>(reports::PurchaseReportPartyWindow);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->windowTitle(), QStringLiteral("Party Purchase Summary"));
    // Here the figures come from the documents and not from the lines, so the discount is back:
    // 5,300 - 600 = 4,700.00, less 200 and plus 50 is 4,550.00, for two documents.
    EXPECT_EQ(rows(party->DetailGrid),
              QStringList{QStringLiteral("21001002|Zed Supplies|2|4,700.00|200.00|4,500.00|50.00|4,550.00")});
    party->PrintBttn->click();
    // The register's print is still in the list, so the summary's is the second one, at index 1.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_TRUE(previews[1].text().contains(QStringLiteral("Purchase Report - Party Summary\n")));
    EXPECT_TRUE(previews[1].text().contains(QStringLiteral("Net Total  Rs. | 4,700.00 | 200.00 | 50.00 | 4,550.00\n")))
        << previews[1].text().toStdString();

    // Its workbook writes the vendor's code and counts the bills as whole numbers too.
    party->exportPath = db.folder() + QStringLiteral("/vendors.xlsx");
    party->ExcelBttn->click();
    const fixtures::SheetReader sheet(party->exportPath);
    EXPECT_EQ(sheet.at(QStringLiteral("A1")).value, QStringLiteral("PARTY PURCHASE SUMMARY"));
    // The single vendor is on row 5, which puts the totals on row 7. The count is 2 in both
    // places, the bill and its return.
    for (const auto& [cell, value] : {std::pair{"A5", "21001002"}, std::pair{"D5", "2"}, std::pair{"D7", "2"}}) {
        EXPECT_FALSE(sheet.at(QString::fromLatin1(cell)).isString) << cell;
        EXPECT_EQ(sheet.at(QString::fromLatin1(cell)).value, QString::fromLatin1(value)) << cell;
        EXPECT_EQ(sheet.at(QString::fromLatin1(cell)).numberFormat, QStringLiteral("General")) << cell;
    }
}

} // namespace

namespace {

// Each of the eight windows walked by Tab alone: the chain follows the screen, every criterion
// box, the buttons and the grid are reached. The period stays clear: a date box takes Tab to
// move between its day, month and year.
TEST_F(TradeReportTest, TabWalksEachWindowAsItStands)
{
    const char* windows[] = {reports::SaleReportWindow,          reports::SaleReportRegisterWindow,
                             reports::SaleReportPartyWindow,     reports::SaleReportItemWindow,
                             reports::PurchaseReportWindow,      reports::PurchaseReportRegisterWindow,
                             reports::PurchaseReportPartyWindow, reports::PurchaseReportItemWindow};
    for (const char* window : windows) {
        auto* f = open<TradeReport>(window);
        ASSERT_NE(f, nullptr);
        // Tick every criterion so that its inputs take part in the walk.
        for (QCheckBox* box : f->SelectionOpt)
            if (box && box->isEnabled() && box != f->SelectionOpt[3])
                box->setChecked(true);
        // The boxes were ticked in the order of their indexes, so where there is a main region,
        // box 6, it was ticked before box 7 was looked at and had already enabled the sub region.
        // The walk thus meets that input as well.
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << window << "\n" << walk.describe();
        const QStringList names = walk.names();
        // The names looked for exist in all eight windows. Criteria that only the sale side has,
        // such as the sector, are left to the faults the walk itself reports.
        for (const char* name : {"SelectionOpt0", "ACodeTxt", "SelectionOpt3", "ViewBttn", "PrintBttn", "ExcelBttn", "DetailGrid"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << window << " " << name << "\n" << walk.order();
        f->close();
    }
}

} // namespace
