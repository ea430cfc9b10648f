// The day book of the worked example entered through the voucher forms themselves: the
// journal voucher, the petty payment and a cancelled petty receipt of 40, all on one day.

#include "DayBookFixture.h"

#include "vouchers/cashbank/CashVouchers.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/common/AccountLineGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using vouchers::AccAmountCol;
using vouchers::AccCodeCol;
using vouchers::AccCreditCol;
using vouchers::AccDescCol;

// Stores the line's cells as the grid does when they are typed: each one checked on its way.
void putLine(vouchers::LedgerVoucherForm* f, int row, const QString& code, const QString& desc, const QString& amount,
             int amountColumn = AccAmountCol)
{
    // A failed ASSERT in here leaves only this helper: the test is marked as failed but carries on
    // with its next statement.
    QAbstractItemModel* m = f->Lines->Lines;
    ASSERT_TRUE(m->setData(m->index(row, AccCodeCol), code, Qt::EditRole)) << code.toStdString();
    // An empty description leaves the cell untouched, which is how a test asks for the voucher's
    // own description on that line.
    if (!desc.isEmpty()) {
        ASSERT_TRUE(m->setData(m->index(row, AccDescCol), desc, Qt::EditRole));
    }
    // Text goes into the amount column unless the caller names another one; the journal voucher
    // uses AccCreditCol for its credit line.
    ASSERT_TRUE(m->setData(m->index(row, amountColumn), amount, Qt::EditRole));
}

// Enters the same day that writeUsualDay writes directly, but types only what a user would. The
// bank lines, the missing descriptions and the serials have to come from the forms, so the
// expected grid checks forms and day book together.
TEST_F(DayBookTest, WorkedExampleEnteredThroughTheForms)
{
    const QDate day(2026, 12, 12);
    // The shared account list the grids look codes up in.
    parent->AccTimer.fireNow();
    auto* jv = qobject_cast<vouchers::GeneralJournal*>(parent->openWindow(QStringLiteral("GeneralJournal")));
    ASSERT_NE(jv, nullptr);
    jv->TrDate->setDate(day);
    // Two debits of 300 and 200 against one credit of 500. The second and third lines have no
    // description and are expected to show "Month end", the text set on the voucher before saving.
    putLine(jv, 0, QStringLiteral("50001004"), QStringLiteral("Freight Jan"), QStringLiteral("300"));
    putLine(jv, 1, QStringLiteral("60001001"), {}, QStringLiteral("200"));
    putLine(jv, 2, QStringLiteral("10001001"), {}, QStringLiteral("500"), AccCreditCol);
    jv->Desc->setText(QStringLiteral("Month end"));
    QTest::mouseClick(jv->SaveBttn, Qt::LeftButton);

    auto* pcp = qobject_cast<vouchers::CashVoucherForm*>(parent->openWindow(QStringLiteral("CashPayments")));
    ASSERT_NE(pcp, nullptr);
    pcp->TrDate->setDate(day);
    pcp->BankCode->setText(QString::number(pettyBank));
    // Only the expense lines are entered. The two credits to the petty bank, 80.00 and 45.50, are
    // expected to appear in the day book with the descriptions of these lines.
    putLine(pcp, 0, QStringLiteral("60001001"), QStringLiteral("Freight"), QStringLiteral("80.00"));
    putLine(pcp, 1, QStringLiteral("50001004"), QStringLiteral("Loading"), QStringLiteral("45.50"));
    QTest::mouseClick(pcp->SaveBttn, Qt::LeftButton);

    auto* pcr = qobject_cast<vouchers::CashVoucherForm*>(parent->openWindow(QStringLiteral("CashReceipts")));
    ASSERT_NE(pcr, nullptr);
    pcr->TrDate->setDate(day);
    pcr->BankCode->setText(QString::number(pettyBank));
    putLine(pcr, 0, QStringLiteral("40001001"), QStringLiteral("Scrap sold"), QStringLiteral("40"));
    // Ticked before saving, so the receipt is stored as cancelled in the same step.
    pcr->CancelOption->setChecked(true);
    QTest::mouseClick(pcr->SaveBttn, Qt::LeftButton);
    // One check covers all three saves: a form that refused its voucher with a message stops the
    // test here, and the text of the last message is printed with the failure.
    ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    // Opened after the vouchers are saved, then told to list that one day.
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    setPeriod(form, day, day);
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    // Documents follow the text of their reference: JV, PCP, PCR. Within one, debits come before
    // credits and larger amounts first, so the receipt's bank debit stands above the credit that
    // was typed.
    EXPECT_EQ(gridText(form->GJGrid),
              QStringLiteral(
                  "JV 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Freight Jan | 300.00 |  | \n"
                  "JV 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Month end | 200.00 |  | \n"
                  "JV 1 | 12-12-26 | 10001001 | Cash in Hand | Month end |  | 500.00 | \n"
                  "PCP 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Freight | 80.00 |  | \n"
                  "PCP 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Loading | 45.50 |  | \n"
                  "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Freight |  | 80.00 | \n"
                  "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Loading |  | 45.50 | \n"
                  "PCR 1 | 12-12-26 | 11001001 | Petty Bank | Scrap sold | 40.00 |  | Cancelled\n"
                  "PCR 1 | 12-12-26 | 40001001 | Sales | Scrap sold |  | 40.00 | Cancelled"));
    // The cancelled receipt counts too: 500.00 + 125.50 + 40.00 = 665.50 on each side.
    EXPECT_EQ(form->TotalDr->text(), QStringLiteral("665.50"));
    EXPECT_EQ(form->TotalCr->text(), QStringLiteral("665.50"));
}

} // namespace
