// Accounts Payables Aging printed from a book written as the entry forms save: purchase bills
// near a billion each (ten cartons at the highest rate a cell takes, a line's amount in whole
// units) and a vendor payment of the most a settlement cell takes against one of them. Every amount and total prints whole, the totals row
// holding the exact sums, and nothing on the page overlaps or shrinks below 7 pt.

#include "ReceivableFormsFixture.h"

#include "fixtures/LayoutFit.h"
#include "platform/db/Recordset.h"
#include "reports/receivables/AgingForm.h"
#include "shell/ShellRules.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/Posting.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace vouchers;

class BillionBookTest : public ReceivableFormsTest {
protected:
    void SetUp() override
    {
        ReceivableFormsTest::SetUp();
        db.addItem(QStringLiteral("BULK01"), QStringLiteral("Bulk Cement"), 1, amount("1"), amount("1"));
        items = db::Recordset::open(db.conn(), shell::itemListQuery());
        session.fyid = 1;
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
        session.currencySymbol = QStringLiteral("Rs.");
    }

    // A line as the grid builds it: the code, then the cartons and the rate typed.
    EntryLine line(const char* cartons, const char* rate)
    {
        auto l = commitCell(EntryLine{}, ItemCodeCol, QStringLiteral("BULK01"), &items, TradeSide::Purchase);
        EXPECT_TRUE(l.has_value());
        for (const auto& [column, text] : {std::pair{CrtnCol, cartons}, std::pair{RateCol, rate}}) {
            l = commitCell(*l, column, QString::fromLatin1(text), &items, TradeSide::Purchase);
            EXPECT_TRUE(l.has_value()) << text;
        }
        return *l;
    }

    // A purchase bill with the discount typed under its lines, checked and saved as its form
    // saves it.
    void bill(qint64 docNo, qint64 vendor, const char* vendorName, const char* vendorInvNo, const QDate& date,
              const char* creditDays, std::vector<EntryLine> lines, const char* discount = "0")
    {
        InvoiceEntry e;
        e.docNo = QString::number(docNo);
        e.date = date;
        e.terms = QString::fromLatin1(creditDays);
        e.d1 = QString::fromLatin1(vendorInvNo);
        e.accountCode = QString::number(DefaultPurchasesAccount);
        e.accountName = QStringLiteral("Purchases");
        e.partyCode = QString::number(vendor);
        e.partyName = QString::fromLatin1(vendorName);
        e.locationId = 1;
        e.empId = 0;
        e.lines = std::move(lines);
        e.totals = computeTotals(e.lines, amount(discount), {}, {}, false);
        const Validation v = validateInvoice(db.conn(), purchaseBillKind(), session, e, std::nullopt);
        ASSERT_EQ(v.verdict, Validation::Verdict::Save) << v.message.toStdString();
        postDocument(db.conn(), purchaseBillKind(), invoicePosting(purchaseBillKind(), session, e, now));
    }

    // A vendor payment in cash settling `paid` of the vendor's bill `vendorInvNo`.
    void payment(qint64 docNo, qint64 vendor, const char* vendorInvNo, const char* paid)
    {
        const CashBankKind& kind = vendorPayments();
        const auto open = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
        auto row = updateCell(kind, {}, AgingDocNoCol, QString::fromLatin1(vendorInvNo), open);
        ASSERT_TRUE(row.has_value());
        row = updateCell(kind, *row, AgingTotalCol, QString::fromLatin1(paid), open);
        ASSERT_TRUE(row.has_value());
        RecPayEntry e;
        e.docNo = QString::number(docNo);
        e.date = QDate(2026, 12, 10);
        e.partyCode = QString::number(vendor);
        e.partyName = QStringLiteral("Zeta Supplies");
        e.bankCode = QStringLiteral("10001001");
        e.bankName = QStringLiteral("Cash in Hand");
        e.empId = 0;
        e.rows = {*row};
        const RecPayValidation v = validateRecPay(db.conn(), kind, session, e, std::nullopt);
        ASSERT_TRUE(v.ok) << v.message.toStdString();
        postDocument(db.conn(), *kind.kind, recPayPosting(kind, session, e, now));
    }

    db::Recordset items;
    SessionValues session;
    QDateTime now{QDate(2026, 12, 12), QTime(10, 30)};
};

TEST_F(BillionBookTest, PayablesAgingPrintsTheSumsOfBillsNearABillionWhole)
{
    bill(1, zeta, "Zeta Supplies", "ZS-2026/0001", QDate(2026, 8, 1), "30", {line("10", "99999999")});
    bill(2, zeta, "Zeta Supplies", "ZS-2026/0002", QDate(2026, 11, 20), "0", {line("10", "99999999"), line("1", "9")});
    bill(3, omega, "Omega Mills", "OM/77/12", QDate(2026, 10, 1), "30", {line("10", "99999999")}, "0.01");
    payment(1, zeta, "ZS-2026/0001", "99999999");

    auto* form = openFrom<reports::AgingForm>("PurReports", 90, "AgingCreditors");
    ASSERT_NE(form, nullptr);
    form->GapOpt[1]->click();
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& printed = previews[0];
    const QStringList lines = printed.text().split(QLatin1Char('\n'));
    // The bills by vendor: 103 days past the first's due date, 22 and 42 past the others'.
    EXPECT_TRUE(lines.contains(QStringLiteral("Zeta Supplies | ZS-2026/0001 | 01-08-2026 | 31-08-2026 | 103 | "
                                              "999,999,990.00 | 899,999,991.00 | 899,999,991.00")))
        << printed.text().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Zeta Supplies | ZS-2026/0002 | 20-11-2026 | 20-11-2026 | 22 | "
                                              "999,999,999.00 | 999,999,999.00 | 999,999,999.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Omega Mills | OM/77/12 | 01-10-2026 | 31-10-2026 | 42 | "
                                              "999,999,989.99 | 999,999,989.99 | 999,999,989.99")));
    // The totals row: the bills' amounts, the four buckets and the balances, to the cent.
    EXPECT_TRUE(lines.contains(QStringLiteral("Totals  Rs. | 2,999,999,978.99 | 999,999,999.00 | 999,999,989.99 | "
                                              "0.00 | 899,999,991.00 | 2,899,999,979.99")))
        << printed.text().toStdString();
    EXPECT_EQ(fixtures::fitFaults(QStringLiteral("AgingReport30"), printed), QString());
}

} // namespace
