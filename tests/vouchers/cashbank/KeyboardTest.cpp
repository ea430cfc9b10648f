// The journal and petty windows used by keyboard alone: Tab follows the screen, and a voucher
// is typed into the grid with Enter moving from cell to cell and saved with Ctrl+S.

#include "LedgerVoucherFixture.h"

#include "fixtures/TabWalk.h"
#include "vouchers/cashbank/CashVouchers.h"
#include "vouchers/cashbank/GeneralJournal.h"

namespace {

class KeyboardTest : public LedgerVoucherTest {};

TEST_F(KeyboardTest, TabFollowsTheScreen)
{
    for (const char* name : {"GeneralJournal", "CashReceipts", "CashPayments"}) {
        auto* f = openWindow<vouchers::LedgerVoucherForm>(QString::fromLatin1(name));
        ASSERT_NE(f, nullptr);
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << name << "\n" << walk.describe();
        f->parentWidget()->close();
    }
}

TEST_F(KeyboardTest, AJournalVoucherTypedAndSavedFromTheKeyboard)
{
    auto* f = openWindow<vouchers::GeneralJournal>(QStringLiteral("GeneralJournal"));
    activate();
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->Lines->index(0, vouchers::AccCodeCol));
    // Code, description (the name comes with the code), debit; the credit, which a debit
    // closes, is passed over to the next line: code, no description, no debit, the credit.
    const auto typeAndEnter = [&](const QString& text) {
        // Each key goes where the focus is: the first opens the cell's editor.
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    typeAndEnter(QStringLiteral("60001001"));
    typeAndEnter(QStringLiteral("Cartage"));
    typeAndEnter(QStringLiteral("75"));
    typeAndEnter(QStringLiteral("10001001"));
    typeAndEnter({});
    typeAndEnter({});
    typeAndEnter(QStringLiteral("75"));
    EXPECT_EQ(f->DTot->text(), QStringLiteral("75.00"));
    EXPECT_EQ(f->CTot->text(), QStringLiteral("75.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const qint64 tranNo = lastTranNo(41);
    EXPECT_EQ(storedLines(tranNo), (QStringList{"60001001|Carriage & Freight Outwards|Cartage|75.00|-",
                                                "10001001|Cash in Hand||-|75.00"}));
}

} // namespace
