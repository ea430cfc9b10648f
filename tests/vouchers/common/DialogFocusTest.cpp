// The dialogs the document forms open (find forms, print settings, the pending documents) hand
// the keyboard back when they close, by Esc or by the title bar's close: the main
// window is active again, the focus is in the control that had it, and Ctrl+S saves at once.
// The dialogs are shown for real and take the keyboard while they are open.

#include "fixtures/LoggedIn.h"
#include "fixtures/Patience.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/CashVouchers.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using text::Money;

class DialogFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        const qint64 invoice = db.addDocument(32, 12, QDate(2026, 8, 1));
        db.addDebit(invoice, customer, Money::units(2400));
        db.addCredit(invoice, 40001001, Money::units(2400));
        db.addAgingDr(invoice, customer, 32, 12, QDate(2026, 8, 1), Money::units(2400));
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->MDIForm_Load();
        parent->AccTimer.fireNow();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        parent->show();
        parent->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        svc.clearRecords();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;

private:
    QString m_oldFolder;
};

TEST_F(DialogFocusTest, EveryFormsDialogGivesTheKeyboardBackAndCtrlSSaves)
{
    using Close = std::function<void(QDialog&)>;
    const Close esc = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    const Close titleBar = [](QDialog& d) { d.close(); };
    // Each form with its dialog: the control that has the focus before, and how it opens.
    struct Case {
        const char* what;
        const char* window;
        std::function<QWidget*(QWidget* form)> focus; // the control the user is in
        std::function<void(QWidget* form)> open;
        Close close;
    };
    const auto invoice = [](QWidget* f) { return qobject_cast<vouchers::EntryForm*>(f); };
    const auto receipt = [](QWidget* f) { return qobject_cast<vouchers::CashBankForm*>(f); };
    const auto cash = [](QWidget* f) { return qobject_cast<vouchers::LedgerVoucherForm*>(f); };
    const std::vector<Case> cases = {
        {"sale invoice, Find, Esc", vouchers::SaleInvoiceWindow, [&](QWidget* f) { return invoice(f)->PartyCodeTxt; },
         [&](QWidget* f) { invoice(f)->EditBttn->click(); }, esc},
        {"sale invoice, Find, Esc, from the remarks", vouchers::SaleInvoiceWindow,
         [&](QWidget* f) { return invoice(f)->Desc; }, [&](QWidget* f) { invoice(f)->EditBttn->click(); }, esc},
        {"sale invoice, print settings, title bar", vouchers::SaleInvoiceWindow,
         [&](QWidget* f) { return invoice(f)->PartyCodeTxt; },
         [&](QWidget* f) { qobject_cast<vouchers::SaleInvoicesSimple*>(f)->SetBttn->click(); }, titleBar},
        {"customer receipt, pending invoices, Esc", "BankReceipts", [&](QWidget* f) { return receipt(f)->Grid; },
         [&](QWidget* f) {
             QTest::keyClick(receipt(f)->Grid, Qt::Key_F4);
         },
         esc},
        {"cash receipt, Find, title bar", vouchers::CashReceiptsWindow, [&](QWidget* f) { return cash(f)->Desc; },
         [&](QWidget* f) { cash(f)->EditBttn->click(); }, titleBar},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* form = parent->openWindow(QString::fromLatin1(c.window));
        ASSERT_NE(form, nullptr);
        if (auto* r = receipt(form)) {
            // A party with an open invoice, so that F4 lists it.
            r->PartyCode->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(r->PartyCode, QString::number(customer));
            r->Grid->setCurrentIndex(r->Grid->model()->index(0, 0));
        }
        QWidget* before = c.focus(form);
        parent->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        before->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, fixtures::PatienceMs))
            << "active " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
            << " focus " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
            << " visible " << before->isVisible() << " enabled " << before->isEnabled();

        bool shown = false;
        svc.setModalHandler([&](QDialog& d) {
            // As a desktop shows a modal dialog: it takes the keyboard from the form.
            d.show();
            d.activateWindow();
            shown = QTest::qWaitForWindowActive(&d);
            QTest::keyClick(&d, Qt::Key_Tab); // the keyboard is in the dialog
            c.close(d);
            EXPECT_FALSE(d.isVisible()) << d.metaObject()->className() << " " << d.objectName().toStdString() << " focus "
                                        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            return d.result();
        });
        svc.clearRecords();
        c.open(form);
        EXPECT_TRUE(shown);
        EXPECT_EQ(svc.modalsShown().size(), 1);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == parent.get() && QApplication::focusWidget() == before; },
            fixtures::PatienceMs))
            << "focus " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        // The form's shortcut works without a click: Ctrl+S tries to save and says why not.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : parent.get(), Qt::Key_S,
                        Qt::ControlModifier);
        EXPECT_FALSE(svc.messages().isEmpty()) << "Ctrl+S did nothing";
        svc.setModalHandler({});
        if (receipt(form))
            svc.queueAnswer(ui::Button::Yes); // the typed party is dropped
        form->close();
        QApplication::processEvents();
    }
}

} // namespace
