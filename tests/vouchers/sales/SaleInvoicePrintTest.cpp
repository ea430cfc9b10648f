// Printing from the sale invoice form: Print and Voucher save first and print only what was
// saved; the voucher follows a second later; Print Settings opens the settings.

#include "SaleInvoiceFixture.h"

#include "platform/report/PreviewDialog.h"

#include <QDialog>

namespace {

using namespace vouchers;

class SaleInvoicePrint : public SaleInvoiceTest {
protected:
    void SetUp() override
    {
        SaleInvoiceTest::SetUp();
        parent->BizName = QStringLiteral("Tarvo Traders");
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document().text());
                // The saved invoice is still on the form while its print is open.
                shownWhilePrinting.push_back(form ? form->DocNo->text() : QString());
            }
            return int(QDialog::Accepted);
        });
    }

    SaleInvoicesSimple* form = nullptr;
    QStringList previews;
    QStringList shownWhilePrinting;
};

TEST_F(SaleInvoicePrint, PrintSavesThenPrintsTheChosenLayoutAndClearsTheForm)
{
    parent->InvoiceType = 1;
    form = openForm();
    ASSERT_TRUE(form);
    enterWorkedInvoice(form);
    form->PrintBill[0]->click();
    EXPECT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    EXPECT_EQ(invoices(), 1);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(shownWhilePrinting, QStringList{"1"});
    const QString text = previews.front();
    EXPECT_TRUE(text.contains(QLatin1String("1 | Soap Bar | 3.50 | 21.00 | 0.17 | 1.00 | 480.00 | 1,680.00 | 84.00 | 1,596.00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Net Total  Rs. | 1,620.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Balance  Rs. | 620.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Rupees one thousand, six hundred twenty and 00/100 only.")));
    // Then a new invoice.
    EXPECT_TRUE(form->AddMode);
    EXPECT_EQ(form->DocNo->text(), "2");
    EXPECT_TRUE(form->SaveBttn->isEnabled());
    EXPECT_FALSE(parent->VoucherRst.isOpen());
}

TEST_F(SaleInvoicePrint, VoucherSavesAndPrintsTheLedgerLinesASecondLater)
{
    form = openForm();
    ASSERT_TRUE(form);
    enterWorkedInvoice(form);
    form->PrintBill[1]->click();
    EXPECT_EQ(invoices(), 1);
    // Saved and waiting: the invoice stays shown with its buttons off.
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(form->PrintTimer.isArmed());
    EXPECT_EQ(form->PrintTimer.interval(), 1000);
    EXPECT_FALSE(form->SaveBttn->isEnabled());
    EXPECT_FALSE(form->PrintBill[1]->isEnabled());
    EXPECT_EQ(form->DocNo->text(), "1");

    ASSERT_TRUE(form->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1);
    const QString text = previews.front();
    EXPECT_TRUE(text.contains(QLatin1String("Serial No : | 1 | Date : | 12-12-2026 | SALE VOUCHER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Totals | 2,710.00 | 2,710.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Rupees one thousand, six hundred twenty and 00/100 only.")));
    EXPECT_EQ(text.count(QStringLiteral("12001002 | Retail Mart")), 2);
    EXPECT_FALSE(form->PrintTimer.isArmed());
    EXPECT_EQ(form->DocNo->text(), "2");
    EXPECT_TRUE(form->SaveBttn->isEnabled());
    // One request, one print.
    EXPECT_FALSE(form->PrintTimer.fireNow());
    EXPECT_EQ(previews.size(), 1);
}

TEST_F(SaleInvoicePrint, NothingIsPrintedWhenTheSaveIsRefused)
{
    form = openForm();
    ASSERT_TRUE(form);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        svc.clearRecords();
        form->PrintBill[std::size_t(index)]->click(); // no customer
        EXPECT_EQ(svc.messageTitles(), QStringList{"Cannot Save"});
        EXPECT_EQ(invoices(), 0);
        EXPECT_TRUE(previews.isEmpty());
        EXPECT_FALSE(form->PrintTimer.isArmed());
        EXPECT_TRUE(form->SaveBttn->isEnabled());
    }
}

// Without a layout the invoice is saved and stays on the screen, shown as the saved one (a
// second Save rewrites it rather than adding another); it used to give way to a new invoice.
TEST_F(SaleInvoicePrint, WithoutALayoutTheInvoiceIsSavedAndStaysOnTheScreen)
{
    parent->InvoiceType = 5;
    form = openForm();
    ASSERT_TRUE(form);
    enterWorkedInvoice(form);
    form->PrintBill[0]->click();
    EXPECT_EQ(invoices(), 1);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(lastMessage(), "Cannot Print: No invoice layout is chosen. Choose one in Print Settings.");
    EXPECT_EQ(parent->DocType, 32);
    EXPECT_EQ(form->DocNo->text(), "1");
    EXPECT_FALSE(form->AddMode);
    ASSERT_TRUE(form->shownDocument());
    EXPECT_EQ(form->shownDocument()->tranNo, form->LastSavedTranNo);
    EXPECT_EQ(form->PartyCodeTxt->text(), QString::number(customer));
    EXPECT_EQ(form->NetTotal->text(), "1620.00");
    // Nothing on the screen is unsaved: closing asks nothing.
    EXPECT_FALSE(form->documentChanged());
    form->SaveBttn->click();
    EXPECT_EQ(invoices(), 1);
}

TEST_F(SaleInvoicePrint, PrintSettingsOpensTheSettings)
{
    form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->SetBttn->isEnabled());
    form->SetBttn->click();
    EXPECT_EQ(svc.modalsShown(), QStringList{"InvoiceSettings"});
}

} // namespace
