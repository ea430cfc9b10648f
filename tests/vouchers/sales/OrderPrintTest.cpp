// The printed delivery challan and sale order, read back from the page model: the header from
// the form's boxes, the letterhead by the challan's print setting (printed, centred without a
// logo, or left to the firm's own paper below the top margin), and the print settings dialog.

#include "OrderFixture.h"

#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "vouchers/common/LetterheadSettings.h"
#include "vouchers/sales/OrderLayouts.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>

namespace {

using namespace vouchers;

// Sets the company's details and a modal handler that reads a preview instead of showing it. A
// test clicks a print button, the handler runs inside that click, and the test then compares what
// the handler collected. Tests that need other dialogs replace the handler.
class OrderPrint : public OrderTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the check below
        // it keeps this one from using a parent that may not have been set up.
        OrderTest::SetUp();
        if (HasFatalFailure())
            return;
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("1 Mall Road");
        parent->BizTel = QStringLiteral("Tel: 555-0100");
        parent->BizEMail = QStringLiteral("E-Mail: sales@tarvo.example");
        // Accepting ends every dialog at once, so the print click returns with the preview already
        // closed. A dialog that is not a preview is accepted too but records nothing.
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document().text());
                // Where the first page's printing starts: the page's top margin, or lower.
                int top = -1;
                const report::Document& doc = preview->document();
                // -1 stands for no text found yet. A document without pages or text therefore
                // records -1, which matches neither of the expected positions in the challan test.
                if (!doc.pages.isEmpty())
                    for (const report::TextRun& t : doc.pages.front().texts)
                        top = top < 0 ? t.rect.top() : std::min(top, t.rect.top());
                firstTextTops.push_back(top);
            }
            return int(QDialog::Accepted);
        });
    }

    // One text for each preview opened. The challan test empties it for each case so that a size
    // of 1 proves one print per click.
    QStringList previews;
    // Runs alongside previews but is not emptied between cases, which is why the checks read its
    // back and not its front.
    QList<int> firstTextTops;
};

// One form prints three challans in a row, so each pass also depends on the form having become new
// after the print before it.
TEST_F(OrderPrint, ChallanPrintsQuantitiesAndTheLetterheadByItsSetting)
{
    DeliveryChallans* f = openChallans();
    ASSERT_TRUE(f);
    activate();
    struct Case {
        const char* name;
        int dcType;
        bool logo;
        bool cancelled;
    };
    // The cancelled mark is tried together with the logo. The last row has a logo file present as
    // well, and the company's name must still stay off the page.
    const Case cases[] = {
        {"printed letterhead, no logo", 1, false, false},
        {"printed letterhead with the logo", 1, true, true},
        {"own letterhead", 2, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        previews.clear();
        parent->DCType = std::uint8_t(k.dcType);
        // The margin is set for the printed letterhead too. Those rows still expect their text to
        // start at 300, which shows that the margin counts for type 2 alone.
        parent->DCTM = 4000;
        // The picture is looked up by a relative name and outlives a case or a test, so it is
        // removed before each pass and written again where the case wants one.
        QFile::remove(QStringLiteral("mylogo.jpg"));
        if (k.logo) {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::blue);
            ASSERT_TRUE(logo.save(QStringLiteral("mylogo.jpg")));
        }
        enterWorkedLines(f);
        ASSERT_TRUE(typeCell(f, 2, ItemCodeCol, QStringLiteral("SOAP01")));
        // A third line with bonus pieces and no cartons. It must still print: the 3 pieces appear
        // as 0.50 in the bonus carton column, which is six pieces to a carton, and its sold
        // quantities are 0.00.
        ASSERT_TRUE(typeCell(f, 2, BonusPcsCol, QStringLiteral("3")));
        type(f->D1, QStringLiteral("PO-9"));
        type(f->Vehicle, QStringLiteral("LES-4471"));
        type(f->Driver, QStringLiteral("Akram"));
        type(f->Desc, QStringLiteral("Handle with care"));
        if (k.cancelled)
            f->CancelOption->click();
        f->PrintBill[0]->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        // Fatal, because the next line takes the front of the list.
        ASSERT_EQ(previews.size(), 1);
        const QString text = previews.front();
        EXPECT_TRUE(text.contains(QLatin1String("DELIVERY CHALLAN"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("To: M/s | Retail Mart"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Purchase Order No. | PO-9")));
        EXPECT_TRUE(text.contains(QLatin1String("Vehicle Description | LES-4471")));
        EXPECT_TRUE(text.contains(QLatin1String("Driver Name | Akram")));
        EXPECT_TRUE(text.contains(QLatin1String("1 | Green Tea | 3.00 | 30.00 | 0.10 | 1.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("2 | Basmati Rice | 2.50 | 30.00 | 0.00 | 0.00")));
        EXPECT_TRUE(text.contains(QLatin1String("3 | Soap Bar | 0.00 | 0.00 | 0.50 | 3.00")));
        // The totals are the sums of the three lines above: 3.00 + 2.50 = 5.50, 30.00 + 30.00 =
        // 60.00, 0.10 + 0.50 = 0.60 and 1.00 + 3.00 = 4.00.
        EXPECT_TRUE(text.contains(QLatin1String("Total | 5.50 | 60.00 | 0.60 | 4.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Remarks : | Handle with care")));
        EXPECT_TRUE(text.contains(QLatin1String("Prepared By: Admin")));
        // 1,350 is the Green Tea line's amount, 3 cartons at 450.00, in the form the sale order
        // prints it.
        EXPECT_FALSE(text.contains(QLatin1String("1,350"))) << "no amounts on a challan";
        // Comparing the two truth values checks both directions: the mark must appear on the
        // cancelled challan and must be missing from the others.
        EXPECT_EQ(text.contains(QLatin1String("CANCELLED")), k.cancelled);
        EXPECT_EQ(text.contains(QLatin1String("Tarvo Traders")), k.dcType == 1);
        EXPECT_EQ(text.contains(QLatin1String("E-Mail: sales@tarvo.example")), k.dcType == 1);
        // The own letterhead's page starts below the 4000 twips margin; the printed one at 300
        // with the company's name.
        if (k.dcType == 2)
            EXPECT_GE(firstTextTops.back(), 4000 + 1800);
        else
            EXPECT_EQ(firstTextTops.back(), 300);
        // Saved first; the form is new again once the preview closed.
        EXPECT_TRUE(f->AddMode);
    }
    // Each case saved one challan, and the cancelled one counts like the rest.
    EXPECT_EQ(kinds(94), 3);
}

// Builds the layouts directly from boxes and a login, with no form, save or preview, so a failure
// here points at the layout steps themselves.
TEST_F(OrderPrint, TheLetterheadLayoutSteps)
{
    // Without a logo the company lines span the page, centred; with it they stand right of it.
    OrderPrintBoxes boxes;
    boxes.DocNo = QStringLiteral("5");
    // Day and month differ, so the expected 05-03-2027 shows that the day is printed first.
    boxes.TrDate = QDate(2027, 3, 5);
    OrderPrintLogin login;
    login.bizName = QStringLiteral("Tarvo Traders");
    for (const bool logo : {false, true}) {
        QFile::remove(QStringLiteral("mylogo.jpg"));
        if (logo) {
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(QStringLiteral("mylogo.jpg")));
        }
        // Both documents go through the same checks. The layout's own name decides which init
        // function belongs to it.
        for (auto make : {deliveryChallanLayout, saleOrderLayout}) {
            report::Layout l = make();
            if (l.name == QStringLiteral("DeliveryChallan"))
                initDeliveryChallanLayout(l, boxes, login);
            else
                initSaleOrderLayout(l, boxes, login);
            const report::Control* name = l.control(QStringLiteral("Section2"), QStringLiteral("CoName"));
            ASSERT_TRUE(name);
            // With the logo the name box runs from 2592 to 2592 + 7485 = 10077, close to the right
            // edge at 10080 that it reaches without one. What changes is the room on the left and
            // the alignment.
            EXPECT_EQ(name->rect.left(), logo ? 2592 : 0) << l.name.toStdString();
            EXPECT_EQ(name->rect.width(), logo ? 7485 : 10080);
            EXPECT_EQ(name->align, logo ? report::Align::Right : report::Align::Center);
            EXPECT_EQ(name->caption, "Tarvo Traders");
            EXPECT_EQ(l.control(QStringLiteral("Section2"), QStringLiteral("TranDate"))->caption, "05-03-2027");
        }
    }
}

// The print button saves the order first, so the test expects one stored document of kind 93 and a
// serial number on the page, and afterwards a form that is new again.
TEST_F(OrderPrint, OrderPrintsAmountsTheTotalAndTheWordsAfterSaving)
{
    SaleOrders* f = openOrders();
    ASSERT_TRUE(f);
    activate();
    enterWorkedLines(f);
    type(f->D1, QStringLiteral("PO-77"));
    // Three days after the order's own date of 12-12-2026, so the two printed dates cannot be
    // mistaken for each other.
    type(f->D1Dt, QStringLiteral("15-12-2026"));
    f->PrintBill[0]->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(kinds(93), 1);
    const QString text = previews.front();
    EXPECT_TRUE(text.contains(QLatin1String("SALE ORDER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Serial No. | 1 | Date | 12-12-2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("From: M/s | Retail Mart")));
    EXPECT_TRUE(text.contains(QLatin1String("Terms of Payment | 30")));
    EXPECT_TRUE(text.contains(QLatin1String("Customer Ref. No. | PO-77")));
    EXPECT_TRUE(text.contains(QLatin1String("To Be Delivered on | 15-12-2026")));
    // 3.00 at 450.00 gives 1,350.00, and less the 54.00 discount that is 1,296.00.
    EXPECT_TRUE(text.contains(QLatin1String("1 | Green Tea | 3.00 | 0.10 | 450.00 | 1,350.00 | 54.00 | 1,296.00")))
        << text.toStdString();
    // 2.50 at 125.00 is 312.50, yet the amount is expected as 312.00. The total of 1,608.00 is
    // built on that rounded figure: 1,296.00 + 312.00.
    EXPECT_TRUE(text.contains(QLatin1String("2 | Basmati Rice | 2.50 | 0.00 | 125.00 | 312.00 | 0.00 | 312.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Total  Rs. | 1,608.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Rupees one thousand, six hundred eight and 00/100 only.")));
    EXPECT_TRUE(text.contains(QLatin1String("Tarvo Traders")));
    EXPECT_FALSE(text.contains(QLatin1String("CANCELLED")));
    EXPECT_TRUE(f->AddMode);
}

// The rows share one database and one parent, so each starts from what the row before it left.
// Changing their order changes the expected values.
TEST_F(OrderPrint, ChallanSettingsStoreTheChoiceOrRefuseTheMargin)
{
    DeliveryChallans* f = openChallans();
    ASSERT_TRUE(f);
    struct Case {
        const char* name;
        bool tick;
        const char* margin;
        const char* refusal; // nullptr: saved
        // dcf and dctm are what the businessinfo table must hold afterwards, dcType and
        // parentMargin what the parent must hold in memory. The two have to agree after a save as
        // well as after a refusal.
        int dcf, dctm, dcType, parentMargin;
    };
    // The third row stores 4000, and the refused rows after it must leave that and type 2 alone.
    // The last two rows change the type to 1 while 4000 stays, although 500 and 200 were put in
    // the hidden box.
    const Case cases[] = {
        {"own letterhead at 1440", true, "1440", nullptr, 2, 1440, 2, 1440},
        {"the lowest margin", true, "300", nullptr, 2, 300, 2, 300},
        {"the highest margin", true, "4000", nullptr, 2, 4000, 2, 4000},
        {"below the range", true, "299", "Please enter a value between 300 and 4000", 2, 4000, 2, 4000},
        {"above the range", true, "4001", "Please enter a value between 300 and 4000", 2, 4000, 2, 4000},
        {"empty", true, "", "Please enter a numeric value between 300 and 4000", 2, 4000, 2, 4000},
        // Printed letterhead: the hidden margin is neither checked nor stored.
        {"printed letterhead keeps both margins", false, "500", nullptr, 1, 4000, 1, 4000},
        {"hidden margin not checked", false, "200", nullptr, 1, 4000, 1, 4000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the messages of the row before, so that a refusal found below belongs to this
        // click.
        svc.clearRecords();
        svc.setModalHandler([&](QDialog& d) {
            // Casting to a reference throws if the button opened some other dialog, so a wrong
            // dialog cannot pass unnoticed.
            auto& s = dynamic_cast<LetterheadSettings&>(d);
            EXPECT_EQ(s.windowTitle(), "Delivery Challan Settings");
            s.HeadCheck->setChecked(k.tick);
            // isVisibleTo asks whether the box would show along with its dialog, so the answer
            // does not depend on the dialog being on the screen.
            EXPECT_EQ(s.TM->isVisibleTo(&s), k.tick);
            s.TM->setText(QString::fromLatin1(k.margin));
            s.SaveBttn->click();
            // A refused save leaves the dialog open with its result not accepted. Cancel then
            // closes it, as the user would have to.
            if (s.result() != QDialog::Accepted)
                s.CancelBttn->click();
            return int(s.result());
        });
        f->SetBttn->click();
        if (k.refusal)
            EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromLatin1(k.refusal));
        else
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT DCF FROM businessinfo")), k.dcf);
        EXPECT_EQ(count(QStringLiteral("SELECT DCTM FROM businessinfo")), k.dctm);
        EXPECT_EQ(parent->DCType, k.dcType);
        EXPECT_EQ(parent->DCTM, k.parentMargin);
    }
    // The dialog opens on what is stored.
    svc.setModalHandler([&](QDialog& d) {
        auto& s = dynamic_cast<LetterheadSettings&>(d);
        EXPECT_FALSE(s.HeadCheck->isChecked());
        EXPECT_EQ(s.TM->text(), "4000");
        return int(QDialog::Rejected);
    });
    f->SetBttn->click();
}

} // namespace
