// The printed purchase order, read back from the page model: saved first, the header from the
// form's boxes, the five totals, the words and the terms and conditions, and the letterhead
// printed or left to the firm's own paper below the top margin by the print setting.

#include "PurchaseOrderFixture.h"

#include "vouchers/purchases/PurchaseOrderLayout.h"

#include <QFile>
#include <QImage>

namespace {

using namespace vouchers;

TEST_F(PurchaseOrderTest, PrintedOrderShowsTheSavedOrderInEitherLetterheadMode)
{
    PurchaseOrders* f = openOrders();
    ASSERT_TRUE(f);
    activate();
    struct Case {
        const char* name;
        int poType;
        int margin;
        bool cancelled;
    };
    const Case cases[] = {
        {"printed letterhead", 1, 2000, false},
        {"own letterhead", 2, 2000, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        previews.clear();
        parent->POType = std::uint8_t(k.poType);
        parent->POTM = std::int16_t(k.margin);
        enterWorkedOrder(f);
        // A second line: 48 pieces earn the tea's 2 free pieces, a twelfth of a carton.
        ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("TEA24")));
        ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("2")));
        f->Conditions->setPlainText(QStringLiteral("Goods must match the sample.\nPayment within 45 days."));
        if (k.cancelled)
            f->CancelOption->click();
        f->PrintBill[0]->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(previews.size(), 1u);
        // Saved first; the printed layout ran on the saved order, and the form is new again.
        EXPECT_EQ(docTypeWhileShown.back(), PurchaseOrderKind);
        EXPECT_TRUE(memberOpenWhileShown.back());
        EXPECT_FALSE(parent->VoucherRst.isOpen());
        EXPECT_TRUE(f->AddMode);
        const report::Document& doc = previews.front();
        ASSERT_EQ(doc.pages.size(), 1);
        const QString text = doc.text();
        const QString serial = QString::fromLatin1(k.poType == 1 ? "1" : "2");
        for (const QString& expected :
             {QStringLiteral("P. O. No. | ") + serial + QStringLiteral(" | P. O. Date | 12-12-2026"),
              QStringLiteral("PURCHASE ORDER"),
              QStringLiteral("To: M/s | Karachi Traders"), QStringLiteral("Terms of Payment | 45"),
              QStringLiteral("Address | 4 Bolton Market"), QStringLiteral("Telephone | 021-778899"),
              QStringLiteral("To Be Delivered on | by Friday"),
              QStringLiteral("1 | Instant Coffee | 3.00 | 0.25 | 960.00 | 2,880.00 | 72.00 | 2,808.00"),
              QStringLiteral("2 | Green Tea | 2.00 | 0.08 | 900.00 | 1,800.00 | 27.00 | 1,773.00"),
              QStringLiteral("Total  Rs. | 5.00 | 0.33 | 4,680.00 | 99.00 | 4,581.00"),
              QStringLiteral("Amount in Words : | Rupees four thousand, five hundred eighty-one and 00/100 only."),
              QStringLiteral("Terms & Condtions : | Goods must match the sample."),
              QStringLiteral("Payment within 45 days."), QStringLiteral("Authorized Signatures"),
              QStringLiteral("Prepared By: Admin")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QLatin1String("CANCELLED")), k.cancelled);
        // The letterhead prints in mode 1 only; in mode 2 the page starts below the margin
        // and the title row keeps its place under the blank letterhead band.
        EXPECT_EQ(text.contains(QLatin1String("Tarvo Traders")), k.poType == 1);
        EXPECT_EQ(text.contains(QLatin1String("E-Mail: sales@tarvo.pk")), k.poType == 1);
        int top = -1;
        for (const report::TextRun& t : doc.pages.front().texts)
            top = top < 0 ? t.rect.top() : std::min(top, t.rect.top());
        EXPECT_EQ(top, k.poType == 1 ? 300 : 2000 + 1800) << k.name;
    }
    EXPECT_EQ(kinds(92), 2);
}

// Without a logo the company lines span the page, centred; with it they stand right of it.
// Any code other than 1 or 2 leaves the letterhead as designed, without the company's texts.
TEST_F(PurchaseOrderTest, PrintedOrderLetterheadSteps)
{
    OrderPrintBoxes boxes;
    boxes.DocNo = QStringLiteral("5");
    boxes.TrDate = QDate(2027, 3, 5);
    boxes.Conditions = QStringLiteral("Net 30");
    OrderPrintLogin login;
    login.bizName = QStringLiteral("Tarvo Traders");
    login.currencySymbol = QStringLiteral("Rs.");
    struct Case {
        bool logo;
        int code;
        int left, width;
        report::Align align;
        const char* caption;
    };
    const Case cases[] = {
        {false, 1, 0, 10080, report::Align::Center, "Tarvo Traders"},
        {true, 1, 2592, 7485, report::Align::Right, "Tarvo Traders"},
        {true, 3, 2592, 7485, report::Align::Right, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + (k.logo ? " with logo" : " without logo"));
        QFile::remove(QStringLiteral("mylogo.jpg"));
        if (k.logo) {
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(QStringLiteral("mylogo.jpg")));
        }
        login.layoutCode = k.code;
        report::Layout l = purchaseOrderLayout();
        initPurchaseOrderLayout(l, boxes, login);
        const report::Control* name = l.control(QStringLiteral("Section2"), QStringLiteral("CoName"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->rect.left(), k.left);
        EXPECT_EQ(name->rect.width(), k.width);
        EXPECT_EQ(name->align, k.align);
        EXPECT_EQ(name->caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(l.page.topMargin, 300);
        EXPECT_EQ(l.control(QStringLiteral("Section2"), QStringLiteral("TranDate"))->caption, "05-03-2027");
        EXPECT_EQ(l.control(QStringLiteral("Section7"), QStringLiteral("TermsLbl"))->caption, "Net 30");
        EXPECT_EQ(l.control(QStringLiteral("Section7"), QStringLiteral("TLbl"))->caption, "Total  Rs.");
    }
    QFile::remove(QStringLiteral("mylogo.jpg"));
}

} // namespace
