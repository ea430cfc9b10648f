// The prints of the stock documents: "Print" saves and shows the item voucher (the location or
// both locations, each line once, the totals, the words, the "CANCELLED" stamp), "Voucher"
// saves and a second later shows the accounting voucher of the two ledger lines.

#include "StockFixture.h"

#include "platform/report/Painter.h"

#include <QImage>

namespace {

using namespace vouchers;

// Drives the stock forms as a user would and reads back what they print. A test opens a form by
// document kind, enterLines or typeCell fills the grid, and a click on one of the two PrintBill
// buttons saves the document and leads to a preview. The first button's preview is there at once,
// the second's once PrintTimer has fired. The tests then compare the preview's text and the
// position of single runs, which runOf looks up, and check what the form shows after the print.
const report::TextRun* runOf(const report::Document& doc, const QString& text)
{
    // Searches the first page alone, so the document must have one. The match is on the whole text
    // of a run, and the first hit wins. The pointer leads into the document and is valid only
    // while that document lives unchanged.
    for (const report::TextRun& t : doc.pages[0].texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

class StockPrint : public StockTest {
protected:
    // Types two lines into the form, with a blank row between them.
    void enterLines(StockDocument* f)
    {
        // A failed ASSERT leaves this helper, not the test that called it, so the failure is
        // recorded and the test body still goes on.
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2.5")));
        ASSERT_TRUE(typeCell(f, 2, ItemCodeCol, QStringLiteral("OIL")));
        // A negative quantity covers the bracketed form: -1.5 cartons print as (1.50).
        ASSERT_TRUE(typeCell(f, 2, CrtnCol, QStringLiteral("-1.5")));
        type(f->Desc, QStringLiteral("Year-end count"));
    }
    // Keeps the page as a PDF beside the test's database, to be looked at.
    void keepPdf(const report::Document& doc, const QString& name)
    {
        report::savePdf(doc, QDir(db.folder()).filePath(name));
        // Set to a folder, the variable gets a second copy of the PDF there; unset or empty, it is
        // skipped.
        if (!qEnvironmentVariableIsEmpty("TARVO_KEEP_PDF"))
            report::savePdf(doc, QDir(qEnvironmentVariable("TARVO_KEEP_PDF")).filePath(name));
    }
};

TEST_F(StockPrint, CancelledAddAdjustmentPrintsItsLinesThenTheFormClears)
{
    auto* f = openForm(AddAdjustmentKind);
    ASSERT_NE(f, nullptr);
    enterLines(f);
    // Ticked before the print, because printing saves the document: both the stamp and the stored
    // Cancel mark come from this click.
    f->CancelOption->click();
    f->PrintBill[0]->click();
    // Stops here when no preview came, since previews[0] is read next, and shows the last message
    // as the likely reason.
    ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
    keepPdf(previews[0], QStringLiteral("AddInvAdjustment.pdf"));
    // The amounts are whole rupees: 2.5 x 84.00 = 210.00, while -1.5 x 65.00 = -97.50 prints as
    // (98.00). The total adds the rounded amounts, 210 - 98 = 112, and the quantities, 2.50 - 1.50
    // = 1.00.
    EXPECT_EQ(previews[0].text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "E-Mail: sales@tarvo.pk\n"
              "ADD INVENTORY ADJUSTMENT\n"
              "Serial No. | 1 | Date | 12-12-2026 | Location | Main Store\n"
              "CANCELLED\n"
              "Serial | Particulars | Quantity | Rate | Amount\n"
              "1 | Soap Bar | 2.50 | 84.00 | 210.00\n"
              "2 | Cooking Oil | (1.50) | 65.00 | (98.00)\n"
              "Total  Rs. | 1.00 | 112.00\n"
              "Amount in Words : | Rupees one hundred twelve and 00/100 only.\n"
              "Remarks : | Year-end count\n"
              "Prepared By | Verified By | Approved By\n"
              "Admin");
    // Without a logo the letterhead is centred across the page.
    const report::TextRun* name = runOf(previews[0], QStringLiteral("Tarvo Traders"));
    ASSERT_TRUE(name);
    // The run begins at 1000 and is 10080 wide, so it ends at 11080; centring works within that
    // span.
    EXPECT_EQ(name->rect.left(), 1000);
    EXPECT_EQ(name->rect.width(), 10080);
    EXPECT_EQ(name->align, report::Align::Center);
    EXPECT_TRUE(previews[0].pages[0].images.isEmpty());
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({AddAdjustmentKind}));
    // The record set behind the print must be closed again once the preview is done.
    EXPECT_FALSE(parent->VoucherRst.isOpen());
    // The form has moved on to a new document: number 1 was saved by the print, so 2 is offered
    // next.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Cancel <> 0")), 1);
    // Brought back, it shows as cancelled: ticked, red and bold.
    f->RetBttn->click();
    EXPECT_TRUE(f->CancelOption->isChecked());
    EXPECT_TRUE(f->CancelOption->font().bold());
    EXPECT_EQ(f->CancelOption->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
}

TEST_F(StockPrint, TransferPrintsBothLocationsAndEachItemOnce)
{
    QImage logo(40, 24, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The logo has to be on disk before the print is made. The name is relative, so the file lands
    // in the current working directory.
    ASSERT_TRUE(logo.save(QStringLiteral("mylogo.jpg"), "JPG"));
    auto* f = openForm(TransferKind);
    ASSERT_NE(f, nullptr);
    // The second location is chosen before the lines are typed; it prints as "Transfer To",
    // against "Main Store" as "Transfer From".
    choose(f->LocationList2, QStringLiteral("Shop"));
    enterLines(f);
    f->PrintBill[0]->click();
    ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
    keepPdf(previews[0], QStringLiteral("InvTransfer.pdf"));
    // A transfer shows other rates than an adjustment for the same items: 2.5 x 130.00 = 325.00
    // and -1.5 x 70.00 = -105.00, giving 220.00. Each item prints on one line although two
    // locations are involved.
    EXPECT_EQ(previews[0].text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "E-Mail: sales@tarvo.pk\n"
              "Serial No. | 1 | Date | 12-12-2026 | INVENTORY TRANSFER\n"
              "Transfer From | Main Store | Transfer To | Shop\n"
              "Serial | Particulars | Quantity | Rate | Amount\n"
              "1 | Soap Bar | 2.50 | 130.00 | 325.00\n"
              "2 | Cooking Oil | (1.50) | 70.00 | (105.00)\n"
              "Total  Rs. | 1.00 | 220.00\n"
              "Amount in Words : | Rupees two hundred twenty and 00/100 only.\n"
              "Remarks : | Year-end count\n"
              "Prepared By | Verified By | Approved By\n"
              "Admin");
    // With the logo the letterhead stands right of it.
    EXPECT_EQ(previews[0].pages[0].images.size(), 1);
    const report::TextRun* email = runOf(previews[0], QStringLiteral("E-Mail: sales@tarvo.pk"));
    ASSERT_TRUE(email);
    // The letterhead's left edge moves from 1000 to 3592 to leave room for the logo, and the text
    // is aligned right instead of centred.
    EXPECT_EQ(email->rect.left(), 1000 + 2592);
    EXPECT_EQ(email->align, report::Align::Right);
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({TransferKind}));
}

// Runs the same document through both adjustment kinds. Both expect serial number 1, though the
// second is saved after the first, so each kind is numbered on its own.
TEST_F(StockPrint, VoucherPrintsTheLedgerLinesASecondLater)
{
    for (int kind : {AddAdjustmentKind, ReduceAdjustmentKind}) {
        SCOPED_TRACE(kind);
        // Drops the preview of the pass before, so that the size check and previews[0] below speak
        // of this kind.
        previews.clear();
        auto* f = openForm(kind);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2.5")));
        type(f->Desc, QStringLiteral("Damaged"));
        // This button saves at once but leaves the preview to the timer, which gives the test a
        // moment to look at the form in between.
        f->PrintBill[1]->click();
        // Until the timer fires the saved document stays on the form.
        EXPECT_TRUE(previews.empty());
        // The saved total is still displayed, 2.5 x 84.00 = 210.00, and Save is disabled while the
        // preview is pending.
        EXPECT_EQ(f->GrTot->text(), "210.00");
        EXPECT_FALSE(f->SaveBttn->isEnabled());
        // Runs the timer's work directly, so the test need not wait out the second.
        f->PrintTimer.fireNow();
        ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
        keepPdf(previews[0], QStringLiteral("Voucher2-%1.pdf").arg(kind));
        const bool add = kind == AddAdjustmentKind;
        // Both kinds use the same two accounts for the same amount, and the order tells them
        // apart: adding lists Purchases first, reducing lists the adjusted cost first.
        const QString purchases = QStringLiteral("50001002 | Purchases | 210.00");
        const QString adjusted = QStringLiteral("50001005 | Cost of Inventory Adjusted | 210.00");
        EXPECT_EQ(previews[0].text(),
                  QStringLiteral("--- page 1 ---\n"
                                 "Tarvo Traders\n"
                                 "7 Mall Road, Lahore\n"
                                 "Tel: 042-1234567\n") +
                      (add ? QStringLiteral("Serial No : | 1 | Date : | 12-12-2026 | ADD INVENTORY ADJUSTMENT\n"
                                            "VOUCHER\n")
                           : QStringLiteral("Serial No : | 1 | Date : | 12-12-2026 | REDUCE INVENTORY\n"
                                            "ADJUSTMENT VOUCHER\n")) +
                      QStringLiteral("Description : | Damaged\n"
                                     "Acc Code | Account Name | Debit (Rs.) | Credit (Rs.)\n") +
                      (add ? purchases : adjusted) + u'\n' + (add ? adjusted : purchases) +
                      QStringLiteral("\n"
                                     "Totals | 210.00 | 210.00\n"
                                     "Amount in Words : | Rupees two hundred ten and 00/100 only.\n"
                                     "Prepared By | Checked By | Approved By\n"
                                     "Admin"));
        // Unlike previews, this list is not cleared between passes, so the last entry is the one
        // for this kind.
        EXPECT_EQ(docTypeWhileShown.back(), kind);
        EXPECT_TRUE(f->AddMode);
        // Once the preview has been shown, the form is cleared for a new document and its total is
        // back to zero.
        EXPECT_EQ(f->GrTot->text(), "0.00");
    }
}

} // namespace
