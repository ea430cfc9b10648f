// "Print Vouchers": the selection by all records, period or serials, its refusals, and which
// layout each voucher type prints on.

#include "LedgerVoucherFixture.h"

#include "vouchers/cashbank/PrintVouchers.h"

#include <QRadioButton>

namespace {

using vouchers::PrintVouchers;

// Books journal vouchers whose number, day and description agree, so a preview can be traced back
// to its documents from the page text alone. The previews themselves are collected by the modal
// handler of the base fixture.
class PrintVouchersTest : public LedgerVoucherTest {
protected:
    void SetUp() override
    {
        LedgerVoucherTest::SetUp();
        // Journal vouchers 4, 5 and 6 on three days, 5 cancelled; one of another year.
        for (int n : {4, 5, 6}) {
            // Voucher n is dated n December and carries 100 * n on both sides, so number 6 is the
            // only one on the 6th and number 5 shows 500.00.
            fixtures::Document d;
            d.tranType = 41;
            d.docNo = n;
            d.date = QDate(2026, 12, n);
            d.desc = QStringLiteral("Journal number %1").arg(n);
            d.cancelled = n == 5;
            const qint64 t = db.addDocument(d);
            db.addDebit(t, 60001001, text::Money::units(100 * n), QStringLiteral("line of %1").arg(n));
            db.addCredit(t, 10001001, text::Money::units(100 * n), QStringLiteral("line of %1").arg(n));
        }
        // Shares number 5 with a voucher of the current year and falls in December 2025, so
        // neither its serial nor its date keeps it out of a selection; only the year does.
        fixtures::Document old;
        old.tranType = 41;
        old.docNo = 5;
        old.fyid = 2;
        old.date = QDate(2025, 12, 5);
        old.desc = QStringLiteral("Journal of last year");
        db.addDocument(old);
    }

    // Which journal vouchers the previews printed, by their descriptions.
    QStringList printedJournals() const
    {
        QStringList out;
        // Each description is cut to its last word, giving "4", "5", "6" or "year". No case
        // expects "year", so last year's voucher on a page fails the comparison. The result
        // follows this list, not the order on the page.
        for (const auto& p : previews)
            for (const QString& d : {QStringLiteral("Journal number 4"), QStringLiteral("Journal number 5"),
                                     QStringLiteral("Journal number 6"), QStringLiteral("Journal of last year")})
                if (p.text().contains(d))
                    out << d.section(QLatin1Char(' '), -1);
        return out;
    }
};

TEST_F(PrintVouchersTest, OpensOnPurchaseVouchersForAllRecordsWithTodaysPeriod)
{
    PrintVouchers dialog(*parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Vouchers"));
    EXPECT_TRUE(dialog.TypeOpt.at(22)->isChecked());
    EXPECT_EQ(dialog.chosenType(), 22);
    EXPECT_TRUE(dialog.Selection[0]->isChecked());
    EXPECT_FALSE(dialog.SerialFrom->isEnabled());
    EXPECT_FALSE(dialog.DateFrom->isEnabled());
    EXPECT_EQ(dialog.DateFrom->date(), db.today());
    EXPECT_EQ(dialog.DateTo->date(), db.today());
    EXPECT_EQ(dialog.TypeOpt.size(), 12u);
    // 320 is a choice of its own beside 32: both stand for documents of type 32 but print on
    // different layouts.
    EXPECT_EQ(dialog.TypeOpt.at(320)->text(), QStringLiteral("Sales Invoices"));
    QTest::mouseClick(dialog.Selection[2], Qt::LeftButton);
    EXPECT_TRUE(dialog.SerialFrom->isEnabled());
    EXPECT_FALSE(dialog.DateTo->isEnabled());
    // Only digits reach the serial boxes, eight at most.
    dialog.SerialFrom->setFocus();
    // The letter and the dash are dropped, which leaves 123456789, and the ninth digit no longer
    // fits.
    QTest::keyClicks(dialog.SerialFrom, QStringLiteral("12a3-456789"));
    EXPECT_EQ(dialog.SerialFrom->text(), QStringLiteral("12345678"));
}

TEST_F(PrintVouchersTest, SelectionsPrintTheirVouchersOfTheYear)
{
    PrintVouchers dialog(*parent);
    QTest::mouseClick(dialog.TypeOpt.at(41), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenType(), 41);
    struct Case {
        const char* name;
        int selection;
        QDate from, to;
        QString serialFrom, serialTo;
        QStringList printed;
    };
    // The boxes of the first case would matter if they were read: the day would leave only voucher
    // 6, and serials 9 to 1 are refused when serials are selected. Ranges include both ends, and
    // the cancelled voucher 5 is printed like the others.
    const Case cases[] = {
        {"all records ignore the boxes", 0, QDate(2026, 12, 6), QDate(2026, 12, 6), "9", "1", {"4", "5", "6"}},
        {"serial 5 to 5", 2, {}, {}, "5", "5", {"5"}},
        {"serials 4 to 5", 2, {}, {}, "4", "5", {"4", "5"}},
        {"one day", 1, QDate(2026, 12, 6), QDate(2026, 12, 6), "", "", {"6"}},
        {"days outside the year", 1, QDate(2025, 12, 1), QDate(2025, 12, 31), "", "", {}},
    };
    for (const Case& c : cases) {
        previews.clear();
        docTypeWhileShown.clear();
        QTest::mouseClick(dialog.Selection[c.selection], Qt::LeftButton);
        // Cases without dates leave the boxes as the case before set them. Serials 5 to 5
        // therefore run with 6 December still in both date boxes, and must ignore it.
        if (c.from.isValid()) {
            dialog.DateFrom->setDate(c.from);
            dialog.DateTo->setDate(c.to);
        }
        dialog.SerialFrom->setText(c.serialFrom);
        dialog.SerialTo->setText(c.serialTo);
        svc.clearRecords();
        QTest::mouseClick(dialog.PreviewBttn, Qt::LeftButton);
        EXPECT_TRUE(svc.messages().isEmpty()) << c.name;
        // A selection without documents still opens the layout.
        ASSERT_EQ(previews.size(), 1u) << c.name;
        // The type is noted by the handler while the preview is open, so this checks what the main
        // window held at that moment, not what is left there afterwards.
        EXPECT_EQ(docTypeWhileShown[0], 41) << c.name;
        EXPECT_EQ(printedJournals(), c.printed) << c.name;
    }
    // Journal vouchers print on Voucher1: titled, with each line's description; a cancelled
    // one marked.
    previews.clear();
    // The loop ended on the selection by days, so serials are chosen again before the single
    // voucher 5 is printed.
    QTest::mouseClick(dialog.Selection[2], Qt::LeftButton);
    dialog.SerialFrom->setText(QStringLiteral("5"));
    dialog.SerialTo->setText(QStringLiteral("5"));
    QTest::mouseClick(dialog.PreviewBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    const QString page = previews[0].text();
    for (const QString& s : {QStringLiteral("GENERAL JOURNAL VOUCHER"), QStringLiteral("line of 5"),
                             QStringLiteral("CANCELLED"), QStringLiteral("500.00")})
        EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
}

TEST_F(PrintVouchersTest, SerialsMustBeWholeNumbersInOrder)
{
    PrintVouchers dialog(*parent);
    QTest::mouseClick(dialog.Selection[2], Qt::LeftButton);
    struct Case {
        QString from, to;
        QString message;
    };
    // One case for each box left empty, then a range that runs backwards. Equal ends are allowed,
    // as the 5 to 5 selection above shows.
    const Case cases[] = {
        {"", "5", "The document no. must be a numeric."},
        {"4", "", "The document no. must be a numeric."},
        {"6", "5", "The starting document no. cannot be greater than the ending document no."},
    };
    for (const Case& c : cases) {
        dialog.SerialFrom->setText(c.from);
        dialog.SerialTo->setText(c.to);
        svc.clearRecords();
        QTest::mouseClick(dialog.PreviewBttn, Qt::LeftButton);
        ASSERT_EQ(svc.messages().size(), 1) << c.message.toStdString();
        EXPECT_EQ(svc.lastMessage().text, c.message);
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Invalid Document No."));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    }
    // Nothing clears the previews in this test, so this covers all three refusals at once.
    EXPECT_TRUE(previews.empty());
    // Whole numbers only, whatever reached the box.
    const auto odd = vouchers::chooseVoucherRange(vouchers::DocumentRange::Selection::SerialFrom, {}, {},
                                                  QStringLiteral("1.5"), QStringLiteral("3"));
    // 1.5 lies below 3, so the order of the range cannot be the reason for the refusal; only the
    // fraction can.
    EXPECT_FALSE(odd.range.has_value());
}

TEST_F(PrintVouchersTest, SaleInvoicesPrintOnInvoice60AndSaleVouchersOnVoucher2)
{
    fixtures::Document inv;
    inv.tranType = 32;
    inv.docNo = 3;
    inv.date = QDate(2026, 12, 3);
    inv.text1 = QStringLiteral("Bilal Stores");
    // 2 cartons at 480 make the 960 that the header, the debit and the credit all carry.
    inv.amount = text::Money::units(960);
    const qint64 t = db.addDocument(inv);
    db.addStockOut(t, db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, text::Money::units(400),
                                 text::Money::units(480)),
                   2, text::Money::units(480));
    // The ledger lines have a wording the stock line lacks, "2 @ 480", so the last check can tell
    // whether a page prints line descriptions.
    db.addDebit(t, 12001001, text::Money::units(960), QStringLiteral("Soap Bar 2 @ 480"));
    db.addCredit(t, 40001001, text::Money::units(960), QStringLiteral("Soap Bar 2 @ 480"));

    PrintVouchers dialog(*parent);
    QTest::mouseClick(dialog.TypeOpt.at(320), Qt::LeftButton);
    QTest::mouseClick(dialog.PreviewBttn, Qt::LeftButton);
    QTest::mouseClick(dialog.TypeOpt.at(32), Qt::LeftButton);
    QTest::mouseClick(dialog.PreviewBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 2u);
    // Choice 320 is handed over as type 32, the same as choice 32, so the type alone does not tell
    // the two layouts apart; the page texts below do.
    EXPECT_EQ(docTypeWhileShown, (std::vector<int>{32, 32}));
    const QString invoice = previews[0].text();
    EXPECT_TRUE(invoice.contains(QStringLiteral("Soap Bar"))) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(QStringLiteral("Bilal Stores"))) << invoice.toStdString();
    // The absence of the voucher title shows that the first page is the invoice layout and not the
    // voucher under another choice.
    EXPECT_FALSE(invoice.contains(QStringLiteral("SALE VOUCHER"))) << invoice.toStdString();
    const QString voucher = previews[1].text();
    EXPECT_TRUE(voucher.contains(QStringLiteral("SALE VOUCHER"))) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains(QStringLiteral("Walk-in Customer"))) << voucher.toStdString();
    // Voucher2 prints no line descriptions.
    EXPECT_FALSE(voucher.contains(QStringLiteral("Soap Bar 2 @ 480"))) << voucher.toStdString();
}

} // namespace
