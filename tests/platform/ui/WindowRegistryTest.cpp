/*
 * Checks a registry that builds MDI child windows and modal dialogs by name, hands back a child
 * that is still open, and forgets a window once it closes. The fixture registers factories that
 * count their builds and installs a scripted service, so a handler in the test answers a modal in
 * place of a user. Two tests swap that service out to run a real modal loop, and drive it from a
 * timer queued beforehand. Qt defers deletion, so tests of child window lifetimes call settle()
 * before they look at guarded pointers. The last test builds its own main window because the
 * fixture's is already shown.
 */
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A form whose close handler can refuse, as a form with unsaved work does.
class Form : public QWidget {
public:
    // While true, closeEvent() ignores the event, so close() returns false and the form stays.
    // Tests flip it between calls to try both answers on one form.
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

// Member order matters here: `area` must exist before `registry` binds to it, and `svc` before
// `use`. Destruction runs backwards, so the registry goes before `main`, which deletes the area as
// its central widget.
class WindowRegistryTest : public ::testing::Test {
protected:
    WindowRegistryTest()
    {
        ui::ScriptedService::setFailureReporter(
            [](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        // The factory captures the fixture to count its runs, which lets a test tell a window that
        // was reused from one that was rebuilt.
        registry.registerChild("SaleInvoicesSimple", [this] {
            ++invoicesBuilt;
            auto* f = new Form;
            f->setWindowTitle("Sale Invoice");
            return f;
        });
        registry.registerChild("PurchaseBillsSimple", [] { return new Form; });
        // The dialog takes the parent it is handed, which the ownership test reads back. Its
        // object name lets a handler serving several dialogs tell them apart.
        registry.registerModal("CompanyInfo", [this](QWidget* parent) {
            ++companyBuilt;
            auto* d = new QDialog(parent);
            d->setObjectName("CompanyInfo");
            return d;
        });
    }

    // The reporter is set on the class, not on `svc`, so it would outlive the fixture unless
    // cleared here.
    ~WindowRegistryTest() override { ui::ScriptedService::setFailureReporter({}); }

    // Lets deferred deletions run.
    static void settle()
    {
        // processEvents() alone can leave deferred deletions queued when no event loop is running,
        // so they are sent explicitly first. The second call then handles whatever the deletions
        // posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QMainWindow main;
    QMdiArea* area = new ui::ChildWindowArea;
    ui::WindowRegistry registry{*area};
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    int invoicesBuilt = 0;
    int companyBuilt = 0;
};

TEST_F(WindowRegistryTest, KnowsWhatIsRegistered)
{
    EXPECT_TRUE(registry.isRegistered("SaleInvoicesSimple"));
    EXPECT_TRUE(registry.isRegistered("CompanyInfo"));
    EXPECT_FALSE(registry.isRegistered("SaleOrders"));
    EXPECT_TRUE(registry.isModal("CompanyInfo"));
    EXPECT_FALSE(registry.isModal("SaleInvoicesSimple"));
    // An unknown name gives null and adds nothing to the area. Null alone does not mean unknown,
    // since open() of a modal name returns it too.
    EXPECT_EQ(registry.open("SaleOrders"), nullptr);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(WindowRegistryTest, OpeningAnOpenChildWindowBringsTheSameOneToTheFront)
{
    QWidget* invoice = registry.open("SaleInvoicesSimple");
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(area->activeSubWindow(), registry.subWindow("SaleInvoicesSimple"));
    EXPECT_EQ(area->activeSubWindow()->widget(), invoice);

    QWidget* bill = registry.open("PurchaseBillsSimple");
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), bill);

    // The bill is in front at this point, so the checks below show that the same invoice pointer
    // comes back, is activated, and is not built a second time.
    EXPECT_EQ(registry.open("SaleInvoicesSimple"), invoice);
    EXPECT_EQ(area->activeSubWindow()->widget(), invoice);
    EXPECT_EQ(invoicesBuilt, 1);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), invoice);
    EXPECT_EQ(registry.find("PurchaseBillsSimple"), bill);
}

TEST_F(WindowRegistryTest, AMinimizedChildWindowIsRestoredWhenOpenedAgain)
{
    QWidget* invoice = registry.open("SaleInvoicesSimple");
    // Opening the bill takes activation away from the invoice, so the final check cannot pass on a
    // leftover active window.
    registry.open("PurchaseBillsSimple");
    QMdiSubWindow* sub = registry.subWindow("SaleInvoicesSimple");
    sub->showMinimized();
    ASSERT_TRUE(sub->isMinimized());

    EXPECT_EQ(registry.open("SaleInvoicesSimple"), invoice);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), sub);
}

TEST_F(WindowRegistryTest, AHiddenChildWindowIsShownWhenOpenedAgain)
{
    // The welcome dashboard is loaded with the main window and hidden from some users.
    QWidget* invoice = registry.open("SaleInvoicesSimple");
    QMdiSubWindow* sub = registry.subWindow("SaleInvoicesSimple");
    sub->hide();
    // Hidden is not closed: the registry still knows the form, and opening it again must show it
    // without another build.
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), invoice);

    EXPECT_EQ(registry.open("SaleInvoicesSimple"), invoice);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(invoicesBuilt, 1);
}

TEST_F(WindowRegistryTest, AClosedChildWindowIsForgottenAndBuiltAfreshNextTime)
{
    QPointer<QWidget> first = registry.open("SaleInvoicesSimple");
    registry.subWindow("SaleInvoicesSimple")->close();
    // Forgotten at once, before Qt has deleted it.
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), nullptr);

    // The second form is built before settle(), while the first may still be waiting for deletion.
    // The late deletion of the first must not remove the new entry held under the same name.
    QWidget* second = registry.open("SaleInvoicesSimple");
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(invoicesBuilt, 2);
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), second);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(WindowRegistryTest, AFormThatClosesItselfTakesItsSubWindowWithIt)
{
    QPointer<QWidget> form = registry.open("SaleInvoicesSimple");
    QPointer<QMdiSubWindow> sub = registry.subWindow("SaleInvoicesSimple");
    // Here the form is closed, not its sub window, so the registry and the area have to follow
    // from the inside out.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), nullptr);
    settle();
    // A second pass runs deletions that were posted during the first.
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(WindowRegistryTest, AChildWindowThatRefusesToCloseStaysOpen)
{
    // The cast holds because the factory registered under this name returns a Form.
    auto* form = static_cast<Form*>(registry.open("SaleInvoicesSimple"));
    form->refuseClose = true;
    EXPECT_FALSE(registry.close("SaleInvoicesSimple"));
    settle();
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), form);
    EXPECT_TRUE(registry.subWindow("SaleInvoicesSimple")->isVisible());

    form->refuseClose = false;
    EXPECT_TRUE(registry.close("SaleInvoicesSimple"));
    EXPECT_EQ(registry.find("SaleInvoicesSimple"), nullptr);
    EXPECT_TRUE(registry.close("SaleInvoicesSimple")); // closing a closed window is harmless
}

TEST_F(WindowRegistryTest, AModalWindowGoesThroughTheServiceAndIsGoneAfterwards)
{
    QPointer<QDialog> shown;
    bool foundWhileOpen = false;
    svc.setModalHandler([&](QDialog& d) {
        shown = &d;
        foundWhileOpen = registry.find("CompanyInfo") == &d;
        // The cast gives the lambda an int return type instead of the enum's.
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(registry.openModal("CompanyInfo"), QDialog::Accepted);
    EXPECT_EQ(svc.modalsShown(), QStringList{"CompanyInfo"});
    EXPECT_TRUE(foundWhileOpen);
    // No settle() comes before this check, so the dialog must already be destroyed when
    // openModal() returns.
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(registry.find("CompanyInfo"), nullptr);

    // open() of a modal name shows it the same way, built afresh.
    EXPECT_EQ(registry.open("CompanyInfo"), nullptr);
    EXPECT_EQ(companyBuilt, 2);
    EXPECT_EQ(svc.modalsShown(), (QStringList{"CompanyInfo", "CompanyInfo"}));
}

TEST_F(WindowRegistryTest, AModalWindowIsOwnedByItsOpener)
{
    QWidget* parentSeen = nullptr;
    svc.setModalHandler([&](QDialog& d) {
        parentSeen = d.parentWidget();
        return int(QDialog::Rejected);
    });
    // With no opener given, the parent is the main window that holds the area.
    registry.openModal("CompanyInfo");
    EXPECT_EQ(parentSeen, &main);

    QWidget* invoice = registry.open("SaleInvoicesSimple");
    registry.openModal("CompanyInfo", invoice);
    EXPECT_EQ(parentSeen, invoice);
}

TEST_F(WindowRegistryTest, AModalWindowCanBeClosedFromOneItOpened)
{
    // The customer master closes the account master that opened it.
    registry.registerModal("ModifyCustomers", [](QWidget* p) { return new QDialog(p); });
    // QDialog::result() is Rejected (0) even on a dialog nobody answered, so the finished signal
    // is what shows a real close.
    bool finished = false;
    svc.setModalHandler([&](QDialog& d) {
        if (d.objectName() == "CompanyInfo") {
            QObject::connect(&d, &QDialog::finished, [&] { finished = true; });
            // This call re-enters the handler for the inner dialog, which closes the outer one
            // from the branch below. The registry forgets the outer at once, but `d` must stay
            // alive until its result is read.
            registry.openModal("ModifyCustomers", &d);
            EXPECT_EQ(registry.find("CompanyInfo"), nullptr);
            return d.result();
        }
        EXPECT_TRUE(registry.close("CompanyInfo"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(registry.openModal("CompanyInfo"), QDialog::Rejected);
    EXPECT_TRUE(finished);
}

TEST_F(WindowRegistryTest, AModalWindowReallyBlocksItsOpener)
{
    // The desktop service for this test; the scripted one comes back when `restore` ends.
    ui::ScopedService restore(svc);
    ui::setService(nullptr);
    bool wasModal = false;
    // Queued before openModal(), which blocks; the timer fires inside the dialog's own loop.
    // Accepting there is what ends the loop and lets the test go on.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        wasModal = w && w == registry.find("CompanyInfo") && w->isVisible();
        if (w)
            static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(registry.openModal("CompanyInfo"), QDialog::Accepted);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(registry.find("CompanyInfo"), nullptr);
}

// Ctrl+Tab switches the child windows from the main window; typed into a dialog over them,
// modal or not, it is the dialog's and the windows behind stay as they are.
TEST_F(WindowRegistryTest, CtrlTabTypedIntoADialogLeavesTheChildWindowsBehindAlone)
{
    QWidget* invoice = registry.open("SaleInvoicesSimple");
    QWidget* bill = registry.open("PurchaseBillsSimple");
    ASSERT_TRUE(invoice && bill);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Ctrl held, Tab pressed and Ctrl let go, as a user switches windows.
    const auto ctrlTab = [](QWidget* w, Qt::Key tab) {
        QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
        // Qt reports Shift+Tab as Key_Backtab, so that key is sent with Shift held as well.
        QTest::keyClick(w, tab, tab == Qt::Key_Backtab ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QTest::keyRelease(w, Qt::Key_Control);
    };
    // First shows that the keys do switch windows when typed into a child. Otherwise the unchanged
    // window later would prove nothing.
    ctrlTab(bill, Qt::Key_Tab);
    ASSERT_EQ(area->activeSubWindow(), registry.subWindow("SaleInvoicesSimple"));

    registry.registerModal("PendingInvoices", [](QWidget* parent) {
        auto* d = new QDialog(parent);
        new QLineEdit(d);
        return d;
    });
    ui::ScopedService restore(svc);
    ui::setService(nullptr); // shown for real, modal over the invoice
    QStringList seen;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !QTest::qWaitForWindowActive(dialog)) {
            seen << "no modal dialog";
            return;
        }
        QWidget* box = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        for (Qt::Key tab : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            ctrlTab(box, tab);
            // The bill has no title, so a switch to it would record an empty string. Recording
            // after each press matters, because a Tab and a Backtab that both leaked through would
            // cancel out.
            seen << area->activeSubWindow()->widget()->windowTitle();
        }
        static_cast<QDialog*>(dialog)->reject();
    });
    registry.openModal("PendingInvoices", invoice);
    EXPECT_EQ(seen.join(", ").toStdString(), "Sale Invoice, Sale Invoice, Sale Invoice");
}

// A child window opens at the top left corner of the client area, as large as its form asks
// within the area, and no smaller than its designed size where the area allows.
TEST_F(WindowRegistryTest, AChildWindowOpensAtTheTopLeftSizedToItsFormWithinTheArea)
{
    class Asking : public QWidget {
    public:
        explicit Asking(QSize asks) : m_asks(asks) {}
        QSize sizeHint() const override { return m_asks; }

    private:
        QSize m_asks;
    };
    const QSize room = area->viewport()->size();
    // These bounds keep the cases below meaningful: 5000 must overflow the area, while 700 by 300
    // and 500 by 400 must fit.
    ASSERT_LT(room.width(), 5000);
    ASSERT_GT(room.width(), 720);
    ASSERT_GT(room.height(), 420);
    const auto open = [&](QSize asks, QSize least) {
        auto* form = new Asking(asks);
        QMdiSubWindow* s = area->addSubWindow(form);
        // Starts away from the corner, so that position (0, 0) can come only from
        // placeAtTopLeft().
        s->move(40, 30);
        s->show();
        ui::placeAtTopLeft(*form, least);
        EXPECT_EQ(s->pos(), QPoint(0, 0));
        return s;
    };

    QMdiSubWindow* small = open(QSize(300, 200), QSize(500, 400));
    // The least size applies to the sub window, frame included: a form asking 300 by 200 with a
    // least of 500 by 400 gives a 500 by 400 sub window. The next case measures the form itself,
    // which gets its full 700 by 300.
    EXPECT_EQ(small->size(), QSize(500, 400));
    delete small;

    QMdiSubWindow* fits = open(QSize(700, 300), QSize(500, 200));
    EXPECT_EQ(fits->widget()->size(), QSize(700, 300));
    delete fits;

    QMdiSubWindow* wide = open(QSize(5000, 300), QSize(500, 200));
    // The width is cut from 5000 to the room available, while the height that fits stays at 300.
    EXPECT_EQ(wide->width(), room.width());
    EXPECT_EQ(wide->widget()->height(), 300);
    delete wide;
}

} // namespace

// The program opens its first window before the main window is shown (the dashboard, at
// login): once the main window is shown and active, the keyboard is in that window's form.
TEST(WindowRegistryFirstWindow, OpenedBeforeTheMainWindowShowsItTakesTheKeyboardOnceShown)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    ui::WindowRegistry registry{*area};
    registry.registerChild("Navigation", [] {
        auto* f = new Form;
        auto* first = new QLineEdit(f);
        first->setObjectName("first");
        return f;
    });
    // Opened before show() on purpose: focus given now has to survive until the window is shown
    // and activated.
    QWidget* form = registry.open("Navigation");
    ASSERT_NE(form, nullptr);
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "first");
}
