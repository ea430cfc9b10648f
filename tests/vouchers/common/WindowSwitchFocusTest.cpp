// A document window left for another and brought back, from the menu (the window is opened
// again) or by Ctrl+Tab, has the focus in the control the user was in last, also after the
// window was entered by a click in between: typing goes on where it stopped, never into a box
// the user had left long before (the serial number, a reference) or onto a button.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class WindowSwitchFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->MDIForm_Load();
        parent->AccTimer.fireNow();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        parent->show();
        parent->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        svc.clearRecords();
    }

    void TearDown() override
    {
        svc.queueAnswer(ui::Button::Yes);
        svc.queueAnswer(ui::Button::Yes);
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    static std::string focusName()
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return "none";
        QWidget* w = f;
        while (w->parentWidget() && !w->inherits("QMdiSubWindow"))
            w = w->parentWidget();
        return (f->objectName().isEmpty() ? std::string(f->metaObject()->className()) : f->objectName().toStdString())
            + " in " + w->windowTitle().toStdString();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;

private:
    QString m_oldFolder;
};

TEST_F(WindowSwitchFocusTest, ABroughtBackWindowHasTheFocusWhereTheUserLeftIt)
{
    const QString invoiceWindow = QString::fromLatin1(vouchers::SaleInvoiceWindow);
    const QString receiptWindow = QStringLiteral("BankReceipts");
    // As the keyboard does it: Ctrl held, Tab pressed (the area marks the next window), Ctrl let go.
    const auto ctrlTab = [&] {
        QWidget* at = QApplication::focusWidget();
        QTest::keyPress(at, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
    };
    struct Case {
        const char* what;
        std::function<void()> back; // the invoice brought back from the receipt
    };
    const std::vector<Case> cases = {
        {"from the menu", [&] { parent->openWindow(invoiceWindow); }},
        {"by Ctrl+Tab", ctrlTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* invoice = qobject_cast<vouchers::EntryForm*>(parent->openWindow(invoiceWindow));
        ASSERT_NE(invoice, nullptr);
        parent->openWindow(receiptWindow);
        parent->openWindow(invoiceWindow);
        QTest::qWait(20);

        // The user is in the D.C. No. box and goes to the receipt ...
        invoice->D2->setFocus(Qt::TabFocusReason);
        parent->openWindow(receiptWindow);
        QTest::qWait(20);
        ASSERT_FALSE(invoice->isAncestorOf(QApplication::focusWidget())) << focusName();
        // ... comes back to the invoice by a click into its remarks, and goes again.
        invoice->Desc->setFocus(Qt::MouseFocusReason);
        QTest::qWait(20);
        ASSERT_EQ(QApplication::focusWidget(), invoice->Desc) << focusName();
        parent->openWindow(receiptWindow);
        QTest::qWait(20);
        ASSERT_FALSE(invoice->isAncestorOf(QApplication::focusWidget())) << focusName();

        c.back();
        QTest::qWait(20);
        EXPECT_EQ(QApplication::focusWidget(), invoice->Desc) << focusName();
        // What is typed goes on in the remarks, the serial number untouched.
        const QString serial = invoice->DocNo->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
        EXPECT_EQ(invoice->DocNo->text(), serial);
        EXPECT_EQ(invoice->Desc->text(), QStringLiteral("77"));

        svc.queueAnswer(ui::Button::Yes); // the typed remarks are dropped
        invoice->close();
        QTest::qWait(20);
    }
}

} // namespace
