// The keyboard on an X display with no window manager (run by bare-x-display.sh, Qt's xcb
// platform): every window the program shows takes the keyboard itself. The keys are real X
// key events sent by xdotool to whatever window holds the X input focus; nothing is clicked
// but a menu's title or a window's close box, where that click is what the test is about.
#include "accounts/AccountWindows.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"
#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/Patience.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/Service.h"
#include "platform/text/Money.h"
#include "reports/accounts/AccountReportWindows.h"
#include "shell/LoginForm.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseOrders.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SaleOrders.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QHash>
#include <QImage>
#include <QWindow>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Generous: a loaded machine may take long to map a window or start xdotool.
constexpr int WaitMs = fixtures::PatienceMs;

// Runs xdotool to its end and gives what it printed.
QString xdotool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(WaitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The X window holding the input focus (0 for none, the root or the pointer's).
WId focusedXWindow()
{
    return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).toULongLong();
}

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window holds the keyboard: the X input focus on a display, else the platform's focus.
bool hasKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    return onX() ? focusedXWindow() == window->winId() : QGuiApplication::focusWindow() == window->windowHandle();
}

// Sends keys to the display without waiting: a key that opens a modal box returns only when
// the box has closed, so the test's waits go on while the keys are delivered.
void sendKeys(const QStringList& arguments)
{
    QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}
void typeText(const QString& text)
{
    sendKeys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}
void pressKey(const QString& key)
{
    sendKeys({QStringLiteral("key"), key});
}

// Keys as a user types them: real X keys on a display, else through the platform's own key
// handling of the window that holds the keyboard (shortcuts, menus and pop-ups as for real
// keys). `key` is named as xdotool names it ("alt+s", "ctrl+Tab", "Escape").
class Keyboard {
public:
    static void press(const QString& key)
    {
        if (onX()) {
            xdotool({QStringLiteral("key"), key});
            return;
        }
        Qt::KeyboardModifiers modifiers;
        const QStringList parts = key.split(u'+');
        for (const QString& m : parts.mid(0, parts.size() - 1))
            modifiers |= m == QLatin1String("ctrl") ? Qt::ControlModifier
                       : m == QLatin1String("alt")  ? Qt::AltModifier
                                                    : Qt::ShiftModifier;
        const QString name = parts.last();
        static const QHash<QString, Qt::Key> named = {
            {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("Return"), Qt::Key_Return},
            {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("F4"), Qt::Key_F4},
            {QStringLiteral("alt"), Qt::Key_Alt},       {QStringLiteral("Home"), Qt::Key_Home},
            {QStringLiteral("space"), Qt::Key_Space},   {QStringLiteral("End"), Qt::Key_End},
            {QStringLiteral("BackSpace"), Qt::Key_Backspace},
        };
        const Qt::Key k = named.value(name, Qt::Key(name.toUpper().at(0).unicode()));
        QWindow* window = QGuiApplication::focusWindow();
        if (!window)
            return; // no window of the program holds the keyboard: the key goes nowhere
        if (k == Qt::Key_Alt) {
            QTest::keyClick(window, Qt::Key_Alt, Qt::AltModifier);
        } else if (k == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
            // Ctrl held, Tab pressed (the area marks the next window), Ctrl let go.
            QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Control, Qt::NoModifier);
        } else {
            QTest::keyClick(window, k, modifiers);
        }
    }
    static void type(const QString& text)
    {
        if (onX()) {
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
            return;
        }
        for (const QChar c : text)
            if (QWindow* window = QGuiApplication::focusWindow())
                QTest::keyClick(window, c.toLatin1());
    }
    static void click(QWidget* widget, const QPoint& at)
    {
        if (!onX()) {
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
            return;
        }
        const QPoint global = widget->mapToGlobal(at);
        xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        // The pointer away from every window again: keys reach no window by its place.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1360"), QStringLiteral("760")});
    }
};

// Answers the message boxes that open while it runs with a key typed at the display (Enter
// unless `answer` names another for the box), once the box holds the keyboard. A box that never
// gets it is closed after the time allowed, so the test ends; it is then counted as not having
// had the keyboard.
class EnterOnMessages : public QObject {
public:
    EnterOnMessages()
    {
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

    QStringList answered;     // the texts of the boxes answered
    QList<QWidget*> over;     // the window each box answered stood over
    QStringList neverFocused; // the texts of the boxes closed for want of the keyboard
    // The key that answers a box holding the keyboard, named as Keyboard::press names it; what
    // else happens while the box waits (another copy of the program writing) is done in it.
    std::function<QString(QMessageBox*)> answer;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            m_box = nullptr;
            return;
        }
        if (box != m_box) {
            m_box = box;
            m_pressed = false;
            m_since.start();
        }
        if (m_pressed)
            return;
        if (hasKeyboard(box)) {
            m_pressed = true;
            answered << box->text();
            over << (box->parentWidget() ? box->parentWidget()->window() : nullptr);
            Keyboard::press(answer ? answer(box) : QStringLiteral("Return"));
        } else if (m_since.elapsed() > WaitMs) {
            neverFocused << box->text();
            box->reject();
        }
    }

    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    bool m_pressed = false;
    QElapsedTimer m_since;
};

// Types Alt+F4 at the modal window named `name` once it holds the keyboard: the window runs
// its own event loop, so the test's waits only go on when it has closed. A window still open
// after the time allowed is closed here, so the test ends; it counts as not closed by the key.
class AltF4OnModal : public QObject {
public:
    explicit AltF4OnModal(const QString& name) : m_name(name)
    {
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

    bool pressed = false;
    bool stayedOpen = false;

private:
    void look()
    {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || window->objectName() != m_name)
            return;
        if (!pressed && hasKeyboard(window)) {
            pressed = true;
            m_since.start();
            pressKey(QStringLiteral("alt+F4"));
        } else if (pressed && m_since.elapsed() > WaitMs) {
            stayedOpen = true;
            window->reject();
        }
    }

    QString m_name;
    QTimer m_poll;
    QElapsedTimer m_since;
};

class BareDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through tests/fixtures/bare-x-display.sh, which starts the X server";
        ASSERT_FALSE(xdotool({QStringLiteral("version")}).isEmpty()) << "xdotool does not run";
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.conn().execute(QStringLiteral("UPDATE Users SET Password = 'Secret' WHERE UserID = 1"));
    }
    void TearDown() override
    {
        // Whatever is still open goes without a question.
        ui::ScriptedService quiet;
        ui::ScopedService use(quiet);
        quiet.setSafeAnswers(true);
        if (login)
            delete login->mainWindow();
        login.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // Logs in by the keyboard with the shell's, the accounts' and the sales windows registered;
    // the main window, once it holds the keyboard.
    shell::Parent* logIn()
    {
        login = std::make_unique<shell::LoginForm>(db.path(), [this] {
            auto main = std::make_unique<shell::Parent>(db.path());
            shell::registerShellWindows(*main);
            accounts::registerAccountWindows(*main);
            vouchers::registerSalesWindows(*main);
            return main;
        });
        login->Form_Load();
        login->show();
        if (!QTest::qWaitFor([&] { return hasKeyboard(login.get()) && login->PWD->hasFocus(); }, WaitMs))
            return nullptr;
        typeText(QStringLiteral("Secret"));
        if (!QTest::qWaitFor([&] { return login->PWD->text() == QStringLiteral("Secret"); }, WaitMs))
            return nullptr;
        pressKey(QStringLiteral("Return"));
        if (!QTest::qWaitFor([&] { return login->mainWindow() && hasKeyboard(login->mainWindow()); }, WaitMs))
            return nullptr;
        return login->mainWindow();
    }

    fixtures::TestDatabase db;
    std::unique_ptr<shell::LoginForm> login;

private:
    QString m_oldFolder;
};

TEST_F(BareDisplayTest, TheKeyboardReachesEachWindowTheProgramShowsWithoutAClick)
{
    ASSERT_NE(qobject_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    EnterOnMessages messages;
    login = std::make_unique<shell::LoginForm>(db.path(), [this] {
        auto main = std::make_unique<shell::Parent>(db.path());
        shell::registerShellWindows(*main);
        return main;
    });
    login->Form_Load();
    login->show();

    // The login window, as it appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(login.get()); }, WaitMs))
        << "the login window never took the keyboard";
    // Qt gives the box its focus only once it has handled the activation that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->PWD->hasFocus(); }, WaitMs))
        << "the login window took the keyboard but its password box never got the focus";
    typeText(QStringLiteral("wrong"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->PWD->text() == QStringLiteral("wrong"); }, WaitMs))
        << "typed at the login window: \"" << login->PWD->text().toStdString() << "\"";

    // A message at login, answered by Enter; then the login window has the keyboard again.
    pressKey(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                2 * WaitMs));
    EXPECT_EQ(messages.answered, QStringList{"The password provided is incorrect! Please try again!"});
    EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && hasKeyboard(login.get()); },
                                WaitMs))
        << "the login window did not get the keyboard back after the message";
    typeText(QStringLiteral("Secret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->PWD->text() == QStringLiteral("Secret"); }, WaitMs))
        << "typed after the message: \"" << login->PWD->text().toStdString() << "\"";

    // Enter logs in: the main window, the dashboard inside it, takes the keyboard.
    pressKey(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->mainWindow() && login->mainWindow()->isVisible(); }, WaitMs));
    shell::Parent* main = login->mainWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main); }, WaitMs))
        << "the main window never took the keyboard after the login";
    auto* nav = qobject_cast<shell::Navigation*>(main->windows().find(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);
    nav->SearchBox->setFocus();
    typeText(QStringLiteral("rice"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->SearchBox->text() == QStringLiteral("rice"); }, WaitMs))
        << "typed into the dashboard: \"" << nav->SearchBox->text().toStdString() << "\"";

    // A message over the form, answered by Enter: the form's box takes the typing again.
    messages.answered.clear();
    QTimer::singleShot(0, [] { ui::messageBox(QStringLiteral("Nothing to show."), QStringLiteral("Search")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                2 * WaitMs));
    EXPECT_EQ(messages.answered, QStringList{"Nothing to show."});
    EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && hasKeyboard(main); }, WaitMs))
        << "the main window did not get the keyboard back after the message";
    typeText(QStringLiteral(" bran"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->SearchBox->text() == QStringLiteral("rice bran"); }, WaitMs))
        << "typed after the message: \"" << nav->SearchBox->text().toStdString() << "\"";
}

// Alt+F4 closes the program's windows without a window manager: a master window closes by it
// and the menu behind it opens by the keyboard after; the main window asks first about a
// document with typed entries, and No keeps everything open.
TEST_F(BareDisplayTest, AltF4ClosesAWindowWithoutAWindowManager)
{
    EnterOnMessages messages;
    shell::Parent* main = logIn();
    ASSERT_NE(main, nullptr) << "the main window never took the keyboard after the login";

    // Maintain, Customers: the master opens over the main window and Alt+F4 closes it.
    AltF4OnModal closer(QStringLiteral("ModifyCustomers"));
    pressKey(QStringLiteral("alt+m"));
    auto* maintain = main->findChild<QMenu*>(QStringLiteral("Maintain"));
    ASSERT_NE(maintain, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == maintain; }, WaitMs))
        << "Alt+M did not open the Maintain menu";
    sendKeys({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Down"),
              QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return closer.pressed && !QApplication::activeModalWidget(); }, 3 * WaitMs))
        << "Customers did not open";
    EXPECT_FALSE(closer.stayedOpen) << "Alt+F4 did not close Customers";
    EXPECT_TRUE(messages.answered.isEmpty()) << messages.answered.join(u'\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main); }, WaitMs))
        << "the main window did not get the keyboard back";
    // The menu behind it opens by the keyboard.
    pressKey(QStringLiteral("alt+m"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == maintain; }, WaitMs))
        << "the menu did not open after the master closed";
    // Qt takes the menu as open before the display hands it the keyboard: on a busy machine an
    // Escape typed at once may reach the window behind it, so it is typed again while the menu
    // stays open.
    for (int tries = 0; tries < 5 && QApplication::activePopupWidget(); ++tries) {
        pressKey(QStringLiteral("Escape"));
        if (QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, WaitMs / 5))
            break;
    }
    ASSERT_FALSE(QApplication::activePopupWidget()) << "Escape did not close the menu";

    // A sale invoice with a remark written: Alt+F4 asks first, and No (the default, by Enter)
    // keeps the program and the invoice open.
    auto* invoice = qobject_cast<vouchers::EntryForm*>(main->windows().open(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    ASSERT_NE(invoice, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->PartyCodeTxt->hasFocus(); }, WaitMs));
    invoice->Desc->setText(QStringLiteral("Sent by van"));
    ASSERT_TRUE(invoice->entriesChanged());
    pressKey(QStringLiteral("alt+F4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                2 * WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, WaitMs));
    EXPECT_EQ(messages.answered, QStringList{"Discard the changes?"});
    EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)), invoice);
    EXPECT_EQ(invoice->Desc->text(), QStringLiteral("Sent by van"));
}

// A saved sale invoice with a rate typed into its open cell editor, closed by Ctrl+F4, by a click
// on its close box and by Alt+F4 (the program's exit): each time the real question "Discard the
// changes?" takes the keyboard, Enter answers No (its default), and the editor is still open with
// its text, the keyboard in it: the next key typed lands there.
TEST_F(BareDisplayTest, ClosingWithATypedCellAsksAndNoKeepsTheEditor)
{
    const qint64 customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
    const QString soap = db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, *text::Money::parse(u"400"),
                                    *text::Money::parse(u"480"));
    EnterOnMessages messages;
    shell::Parent* main = logIn();
    ASSERT_NE(main, nullptr) << "the main window never took the keyboard after the login";
    main->AccTimer.fireNow();
    main->InvTimer.fireNow();
    auto* invoice = qobject_cast<vouchers::EntryForm*>(main->windows().open(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    ASSERT_NE(invoice, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->PartyCodeTxt->hasFocus(); }, WaitMs));
    invoice->PartyCodeTxt->setText(QString::number(customer));
    ASSERT_TRUE(invoice->Lines->setData(invoice->Lines->index(0, vouchers::ItemCodeCol), soap, Qt::EditRole));
    ASSERT_TRUE(invoice->Lines->setData(invoice->Lines->index(0, vouchers::CrtnCol), QStringLiteral("2"), Qt::EditRole));
    ASSERT_TRUE(invoice->SaveRecord());
    ASSERT_EQ(vouchers::handOverDocument(*main, QString::fromLatin1(vouchers::SaleInvoiceWindow), invoice->LastSavedTranNo),
              invoice);
    ASSERT_FALSE(invoice->AddMode) << messages.answered.join(u'\n').toStdString();
    ASSERT_FALSE(invoice->entriesChanged());
    const QModelIndex rate = invoice->Lines->index(0, vouchers::RateCol);
    const QString stored = rate.data(Qt::EditRole).toString();
    QMdiSubWindow* sub = main->windows().subWindow(QString::fromLatin1(vouchers::SaleInvoiceWindow));
    ASSERT_NE(sub, nullptr);
    // The pointer away from every window: keys reach no window by its place.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("1300"), QStringLiteral("740")});

    // A click on line 1's Rate, then 9 typed.
    const QPoint cell = invoice->Grid->viewport()->mapToGlobal(invoice->Grid->visualRect(rate).center());
    sendKeys({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()), QStringLiteral("click"),
              QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->Grid->hasFocus(); }, WaitMs))
        << "the keyboard is with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    // The grid's columns may still be settling as it takes the focus: the cell is made sure of.
    invoice->Grid->setCurrentIndex(rate);
    typeText(QStringLiteral("9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixtures::openCellEditor(invoice->Grid) != nullptr; }, WaitMs))
        << "the keyboard is with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing") << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "") << ", messages "
        << messages.answered.join(u'|').toStdString();
    const QPointer<QLineEdit> editor = fixtures::openCellEditor(invoice->Grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor && editor->text() == QStringLiteral("9"); }, WaitMs));

    const struct {
        const char* name;
        std::function<void()> close;
    } routes[] = {
        {"Ctrl+F4", [] { pressKey(QStringLiteral("ctrl+F4")); }},
        {"the close box", [&] {
             const QPoint box = sub->mapToGlobal(fixtures::closeBoxOf(sub));
             sendKeys({QStringLiteral("mousemove"), QString::number(box.x()), QString::number(box.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
         }},
        {"Alt+F4, the program's exit", [] { pressKey(QStringLiteral("alt+F4")); }},
    };
    QString typed = QStringLiteral("9");
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        messages.answered.clear();
        route.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                    2 * WaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, WaitMs));
        EXPECT_EQ(messages.answered, QStringList{"Discard the changes?"});
        EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
        EXPECT_TRUE(main->isVisible());
        ASSERT_EQ(main->windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)), invoice);
        ASSERT_TRUE(editor) << "the editor was closed";
        EXPECT_EQ(fixtures::openCellEditor(invoice->Grid), editor);
        EXPECT_EQ(editor->text(), typed);
        EXPECT_EQ(rate.data(Qt::EditRole).toString(), stored) << "the typed rate was taken as left";
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && QApplication::focusWidget() == editor; }, WaitMs))
            << "the keyboard is with "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        typeText(QStringLiteral("5"));
        typed += QStringLiteral("5");
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor && editor->text() == typed; }, WaitMs))
            << "typed after the question: \"" << (editor ? editor->text().toStdString() : std::string()) << "\"";
    }
}

// Escape out of a menu opened by Alt+key gives the keyboard back to the box that had it, on a
// real display where the menu takes the keyboard later than Qt counts it open: typed keys land in
// the box, and Ctrl+S saves as the Save button does (the same check speaks).
TEST_F(BareDisplayTest, EscapeOutOfAMenuGivesTheKeyboardBackToTheBox)
{
    EnterOnMessages messages;
    shell::Parent* main = logIn();
    ASSERT_NE(main, nullptr) << "the main window never took the keyboard after the login";
    auto* invoice = qobject_cast<vouchers::EntryForm*>(main->windows().open(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    ASSERT_NE(invoice, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->PartyCodeTxt->hasFocus(); }, WaitMs));

    // What the Save button says of this invoice.
    invoice->SaveBttn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                2 * WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && hasKeyboard(main); }, WaitMs));
    const QStringList bySave = messages.answered;
    ASSERT_FALSE(bySave.isEmpty());
    messages.answered.clear();

    invoice->Desc->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoice->Desc->hasFocus(); }, WaitMs));
    pressKey(QStringLiteral("alt+s"));
    auto* sales = main->findChild<QMenu*>(QStringLiteral("SalMod"));
    ASSERT_NE(sales, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sales; }, WaitMs))
        << "Alt+S did not open the Sales menu";
    // The menu may take the keyboard after Qt counts it open: Escape again while it stays open.
    for (int tries = 0; tries < 5 && QApplication::activePopupWidget(); ++tries) {
        pressKey(QStringLiteral("Escape"));
        if (QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, WaitMs / 5))
            break;
    }
    ASSERT_FALSE(QApplication::activePopupWidget()) << "Escape did not close the menu";
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->Desc->hasFocus(); }, WaitMs))
        << "the keyboard is with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    typeText(QStringLiteral("by van"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return invoice->Desc->text() == QStringLiteral("by van"); }, WaitMs))
        << "typed after the menu: \"" << invoice->Desc->text().toStdString() << "\"";

    pressKey(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.answered.isEmpty() || !messages.neverFocused.isEmpty(); },
                                2 * WaitMs))
        << "Ctrl+S after the menu did nothing";
    EXPECT_EQ(messages.answered, bySave);
    EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
}

// Ctrl+Tab typed into a dialog over a child window is the dialog's: the child window behind
// stays the active one. Typed in the main window it switches its child windows.
TEST_F(BareDisplayTest, CtrlTabInADialogLeavesTheWindowBehindActive)
{
    shell::Parent* main = logIn();
    ASSERT_NE(main, nullptr) << "the main window never took the keyboard after the login";
    auto* invoice = main->windows().open(QString::fromLatin1(vouchers::SaleInvoiceWindow));
    ASSERT_NE(invoice, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && invoice->isAncestorOf(QApplication::focusWidget()); }, WaitMs));
    QMdiArea* area = main->mdiArea();
    ASSERT_GE(area->subWindowList().size(), 2); // the dashboard behind it

    QDialog dialog(invoice);
    dialog.setObjectName(QStringLiteral("PendingInvoices"));
    auto* box = new QLineEdit(&dialog);
    QStringList behind; // the active child window's title after each key, or what went wrong
    // Runs in the dialog's own event loop, once it is shown.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([&] { return hasKeyboard(&dialog) && box->hasFocus(); }, WaitMs))
            behind << QStringLiteral("the dialog never took the keyboard");
        else
            for (const QString& key : {QStringLiteral("ctrl+Tab"), QStringLiteral("ctrl+shift+Tab")}) {
                box->clear();
                // Sent to its end first (Ctrl let go), so that a key typed after it arrives after it.
                xdotool({QStringLiteral("key"), key});
                typeText(QStringLiteral("x"));
                if (!QTest::qWaitFor([&] { return box->text() == QStringLiteral("x"); }, WaitMs))
                    behind << QStringLiteral("typing after %1 never arrived").arg(key);
                else
                    behind << area->activeSubWindow()->windowTitle();
            }
        dialog.reject();
    });
    ui::showModal(dialog);
    const QString invoiceTitle = main->windows().subWindow(QString::fromLatin1(vouchers::SaleInvoiceWindow))->windowTitle();
    EXPECT_EQ(behind.join(u'|').toStdString(), (QStringList{invoiceTitle, invoiceTitle}).join(u'|').toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && hasKeyboard(main); }, WaitMs));

    pressKey(QStringLiteral("ctrl+Tab"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow()->widget() != invoice; }, WaitMs))
        << "Ctrl+Tab in the main window did not switch its child windows";
}

} // namespace

// Two messages in a row (a delete's question, then its refusal): the second opens before the
// window the first gave the keyboard back to has it again, and it too hands the keyboard back
// to that window and its button once it closes.
TEST_F(BareDisplayTest, TheKeyboardComesBackAfterTwoMessagesInARow)
{
    EnterOnMessages messages;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Two messages"));
    auto* first = new QLineEdit(&window);
    auto* remove = new QPushButton(QStringLiteral("Delete"), &window);
    remove->move(0, 40);
    QObject::connect(remove, &QPushButton::clicked, &window, [] {
        ui::messageBox(QStringLiteral("Deleting it."), QStringLiteral("Delete Confirmation"));
        ui::messageBox(QStringLiteral("It cannot be deleted."), QStringLiteral("Cannot Delete"));
    });
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(&window) && first->hasFocus(); }, WaitMs));
    remove->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove->hasFocus(); }, WaitMs));
    pressKey(QStringLiteral("space"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.answered.size() + messages.neverFocused.size() >= 2; },
                                3 * WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, WaitMs));
    EXPECT_EQ(messages.answered, (QStringList{"Deleting it.", "It cannot be deleted."}));
    EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(&window) && remove->hasFocus(); }, WaitMs))
        << "the window did not get the keyboard back after the second message";
}

namespace {

// Another X client (a program of its own, as the Back-Up Utility is) with a window on the
// display; it closes its window and ends when told or when the test ends.
class AnotherProgram {
public:
    AnotherProgram()
    {
        m_process.start(QStringLiteral(ANOTHER_PROGRAM), QStringList{});
    }
    ~AnotherProgram() { close(); }

    // Its window's X id once it is on the screen, else 0.
    WId window()
    {
        if (!m_window && QTest::qWaitFor([&] { return m_process.canReadLine(); }, WaitMs))
            m_window = m_process.readLine().trimmed().toULongLong();
        return m_window;
    }
    // Gives its window the X input focus as a user's click would; true once it has it.
    bool takeKeyboard()
    {
        const WId id = window();
        if (!id)
            return false;
        xdotool({QStringLiteral("windowfocus"), QString::number(id)});
        return QTest::qWaitFor([&] { return focusedXWindow() == id; }, WaitMs);
    }
    // Closes its window and waits for it to end.
    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(WaitMs))
            m_process.kill();
        m_process.waitForFinished(WaitMs);
    }

private:
    QProcess m_process;
    WId m_window = 0;
};

} // namespace

// When another program takes the keyboard from the program, and whether it closes its window
// again before the question is answered.
enum class Other { HoldsItAsTheQuestionShows, TakesItWhileTheQuestionShowsAndCloses, ClosesJustBeforeTheQuestion };

// A message box (ui::messageBox) or a dialog of the program's own (ui::showModal).
enum class Asked { ByMessage, ByDialog };

// A question takes the keyboard from another program, or takes it back when that program's
// window closes while it waits: Enter typed at the display answers it (No, its default), it
// stands over the program's own window, and typing lands in that window once it has closed.
TEST_F(BareDisplayTest, AQuestionTakesTheKeyboardFromAnotherProgram)
{
    const struct {
        Other other;
        Asked asked;
        const char* name;
    } cases[] = {
        {Other::HoldsItAsTheQuestionShows, Asked::ByMessage, "holds the keyboard as the question shows"},
        {Other::TakesItWhileTheQuestionShowsAndCloses, Asked::ByMessage,
         "takes the keyboard while the question shows, then closes"},
        {Other::ClosesJustBeforeTheQuestion, Asked::ByMessage, "closes just before the question shows"},
        {Other::TakesItWhileTheQuestionShowsAndCloses, Asked::ByDialog,
         "takes the keyboard while a dialog shows, then closes"},
    };
    for (const auto& [other, asked, name] : cases) {
        SCOPED_TRACE(name);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Program"));
        auto* box = new QLineEdit(&window);
        window.setGeometry(0, 0, 500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(&window) && box->hasFocus(); }, WaitMs));
        // The pointer away from every window: keys reach no window by its place.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1300"), QStringLiteral("740")});

        AnotherProgram program;
        if (other != Other::TakesItWhileTheQuestionShowsAndCloses) {
            ASSERT_TRUE(program.takeKeyboard()) << "the other program never took the keyboard";
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }, WaitMs));
            if (other == Other::ClosesJustBeforeTheQuestion)
                program.close();
        }
        // Enter is typed once the question holds the keyboard: after the other program has
        // closed, where it takes the keyboard while the question shows.
        std::optional<EnterOnMessages> messages;
        if (other != Other::TakesItWhileTheQuestionShowsAndCloses)
            messages.emplace();
        bool answered = false;
        bool discard = true;
        QString meanwhile; // what went wrong while the question showed
        QTimer::singleShot(0, [&] {
            if (other == Other::TakesItWhileTheQuestionShowsAndCloses)
                // Runs in the question's own event loop, once it is on the screen.
                QTimer::singleShot(0, [&] {
                    auto* question = QApplication::activeModalWidget();
                    if (!QTest::qWaitFor([&] { return question && hasKeyboard(question); }, WaitMs))
                        meanwhile = QStringLiteral("the question never had the keyboard at first");
                    else if (!program.takeKeyboard())
                        meanwhile = QStringLiteral("the other program never took the keyboard");
                    program.close();
                    messages.emplace();
                });
            if (asked == Asked::ByMessage) {
                discard = ui::discardChanges(QStringLiteral("Back-Up Utility"));
            } else {
                QMessageBox dialog(QMessageBox::Question, QStringLiteral("Back-Up Utility"),
                                   QStringLiteral("Discard the changes?"), QMessageBox::Yes | QMessageBox::No, &window);
                dialog.setDefaultButton(QMessageBox::No);
                discard = ui::showModal(dialog) == QMessageBox::Yes;
            }
            answered = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages && (!messages->answered.isEmpty() || !messages->neverFocused.isEmpty()); },
                                    2 * WaitMs));
        EXPECT_TRUE(meanwhile.isEmpty()) << meanwhile.toStdString();
        EXPECT_EQ(messages->answered, QStringList{"Discard the changes?"});
        EXPECT_EQ(messages->over, QList<QWidget*>{&window}) << "the question stood over another window, or none";
        EXPECT_TRUE(messages->neverFocused.isEmpty()) << messages->neverFocused.join(u'\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, WaitMs));
        EXPECT_FALSE(discard) << "Enter answered other than No, the question's default";
        typeText(QStringLiteral("typed"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("typed"); }, WaitMs))
            << "typed after the question: \"" << box->text().toStdString() << "\"";
    }
}

// A box the program shows over its question (a save's progress, window-modal over the preview)
// is not a question: when another program, which took the keyboard from it, closes its window,
// the keyboard stays where that program leaves it, so that the next Return typed for that
// program (another copy taking the keyboard back for its own window) never cancels the save.
TEST_F(BareDisplayTest, ABoxOverAQuestionDoesNotTakeTheKeyboardBack)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Program"));
    window.setGeometry(0, 0, 500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(&window); }, WaitMs));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("1300"), QStringLiteral("740")});

    QDialog preview(&window);
    preview.setWindowTitle(QStringLiteral("Preview"));
    preview.resize(400, 300);
    QString meanwhile;
    bool keptAway = false;
    bool done = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            // Saved from the preview once it is on the screen, as a user does.
            QTest::qWait(100);
            if (!QTest::qWaitFor([&] { return hasKeyboard(&preview); }, WaitMs))
                meanwhile = QStringLiteral("the preview never had the keyboard");
            QProgressDialog progress(QStringLiteral("Saving"), QStringLiteral("Cancel"), 0, 0, &preview);
            progress.setWindowModality(Qt::WindowModal);
            progress.show();
            AnotherProgram program;
            if (!meanwhile.isEmpty())
                ;
            else if (!QTest::qWaitFor([&] { return hasKeyboard(&progress); }, WaitMs))
                meanwhile = QStringLiteral("the progress box never had the keyboard");
            else if (!program.takeKeyboard())
                meanwhile = QStringLiteral("the other program never took the keyboard");
            program.close();
            // Time enough for the keyboard to be taken back, as a question takes it.
            QTest::qWait(1500);
            keptAway = !hasKeyboard(&progress);
            progress.close();
            preview.reject();
        });
        ui::showModal(preview);
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3 * WaitMs));
    EXPECT_TRUE(meanwhile.isEmpty()) << meanwhile.toStdString();
    EXPECT_TRUE(keptAway) << "the progress box took the keyboard back";
}

namespace {

// A door that takes the keyboard for a moment, and the control it is taken from.
enum class Door { None, AltLetter, MenuClick, AltTap, Report, CtrlTab, SaveRefused, BookLocked, SaveClickedLocked,
                  ExitAnsweredNo };
enum class Control { ItemCode, Quantity, HalfDate, SelectedAmount, RemarksMidText, RemarksBackwards };

// What a box shows of its typing: its text, cursor and selection.
std::string boxState(QLineEdit* box)
{
    if (!box)
        return "no box";
    return QStringLiteral("\"%1\" cursor %2 selected \"%3\"")
        .arg(box->text())
        .arg(box->cursorPosition())
        .arg(box->selectedText())
        .toStdString();
}

// The menu bar draws `title` in the highlight: most of its pixels are of that colour.
bool titleLit(QMenuBar* bar, QAction* title)
{
    const QImage shot = bar->grab(bar->actionGeometry(title)).toImage();
    const QRgb lit = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    qsizetype count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == lit;
    return count * 2 > qsizetype(shot.width()) * shot.height();
}

std::string focusName()
{
    QWidget* f = QApplication::focusWidget();
    if (!f)
        return "nothing";
    return (f->objectName().isEmpty() ? f->metaObject()->className() : f->objectName().toStdString()) + " in "
        + f->window()->metaObject()->className();
}

class DoorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (onX()) {
            ASSERT_FALSE(xdotool({QStringLiteral("version")}).isEmpty()) << "xdotool does not run";
            xdotool({QStringLiteral("mousemove"), QStringLiteral("1360"), QStringLiteral("760")});
        }
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        otherCustomer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Traders"));
        db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, *text::Money::parse(QStringLiteral("400")),
                   *text::Money::parse(QStringLiteral("480")));
        db.addItem(QStringLiteral("AJ1"), QStringLiteral("Ajwain Pack"), 1, *text::Money::parse(QStringLiteral("90")),
                   *text::Money::parse(QStringLiteral("100")));
        main = fixtures::loggedIn(db.path());
        main->InvoiceType = 1;
        main->DCType = 1;
        main->DCTM = 300;
        main->POType = 1;
        main->POTM = 300;
        main->MDIForm_Load();
        main->AccTimer.fireNow();
        main->InvTimer.fireNow();
        vouchers::registerSalesWindows(*main);
        vouchers::registerStockWindows(*main);
        vouchers::registerPurchaseWindows(*main);
        reports::registerAccountReportWindows(*main);
        main->setGeometry(0, 0, 1366, 740);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow() && (!onX() || hasKeyboard(main.get())); },
                                    WaitMs));
    }
    void TearDown() override
    {
        svc.setSafeAnswers(true);
        main.reset();
        QDir::setCurrent(m_oldFolder);
    }

    qint64 documents()
    {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong();
    }

    QString frontTitle() const
    {
        QMdiSubWindow* front = main->mdiArea()->currentSubWindow();
        return front ? front->windowTitle() : QStringLiteral("none");
    }

    // `act` done (a key pressed, a click) with the program's own message boxes on the screen (the
    // scripted service out of the way meanwhile), each answered once it holds the keyboard: by
    // Enter, or by the key `answer` gives; `meanwhile` runs while they come. What they said is in
    // `said`; what went wrong is returned: a box that never had the keyboard, a child window
    // other than the form's in front while one was shown.
    std::string messagesBy(vouchers::EntryForm* form, const std::function<void()>& act, int count, QStringList& said,
                           const std::function<QString(QMessageBox*)>& answer = {},
                           const std::function<void()>& meanwhile = {})
    {
        QStringList fronts;
        EnterOnMessages messages;
        messages.answer = [&](QMessageBox* box) {
            fronts << frontTitle();
            return answer ? answer(box) : QStringLiteral("Return");
        };
        ui::setService(nullptr);
        act();
        if (meanwhile)
            meanwhile();
        const bool done = QTest::qWaitFor(
            [&] { return messages.answered.size() + messages.neverFocused.size() >= count && !QApplication::activeModalWidget(); },
            2 * WaitMs);
        ui::setService(&svc);
        said = messages.answered;
        if (!done || !messages.neverFocused.isEmpty())
            return "said \"" + said.join(u'|').toStdString() + "\"; never had the keyboard: \""
                + messages.neverFocused.join(u'|').toStdString() + "\"";
        const QStringList front(count, form->parentWidget()->windowTitle());
        return fronts == front ? std::string() : "in front while shown: " + fronts.join(u'|').toStdString();
    }
    std::string messagesBy(vouchers::EntryForm* form, const QString& key, int count, QStringList& said)
    {
        return messagesBy(form, [&key] { Keyboard::press(key); }, count, said);
    }

    // What the scripted service was told, one message after another.
    std::string told() const
    {
        QStringList said;
        for (const auto& m : svc.messages())
            said << m.text;
        return said.join(u'|').toStdString();
    }

    // The child window of `w` brought to the front by Ctrl+Tab, pressed as often as it takes.
    bool frontByCtrlTab(QWidget* w)
    {
        QMdiArea* area = main->mdiArea();
        for (int presses = 0; presses < 6; ++presses) {
            Keyboard::press(QStringLiteral("ctrl+Tab"));
            if (QTest::qWaitFor([&] { return area->activeSubWindow() && area->activeSubWindow()->widget() == w; },
                                WaitMs / 4))
                return true;
        }
        return false;
    }

    // A sale order of the customer (one line, the customer's own order number `reference`)
    // dated `date`, saved and shown in the Sale Orders window, which is given; its key in `order`.
    vouchers::EntryForm* orderShown(const QString& reference, const QDate& date, qint64& order)
    {
        const QString name = QString::fromLatin1(vouchers::SaleOrderWindow);
        auto* orders = qobject_cast<vouchers::EntryForm*>(main->windows().open(name));
        if (!orders)
            return nullptr;
        orders->NewRecord();
        fixtures::typeOver(orders->PartyCodeTxt, QString::number(customer));
        if (!fixtures::typeGridCell(orders->Grid, orders->Grid->model()->index(0, vouchers::ItemCodeCol), "AJ1")
            || !fixtures::typeGridCell(orders->Grid, orders->Grid->model()->index(0, vouchers::CrtnCol), "1"))
            return nullptr;
        fixtures::typeOver(orders->D1, reference);
        orders->TrDate->setDate(date);
        const qint64 before = orders->LastSavedTranNo;
        orders->SaveBttn->click();
        order = orders->LastSavedTranNo;
        return order != before && vouchers::ledgerRefHandOver(*main, name, order) == orders ? orders : nullptr;
    }

    // The document `form` shows (its key `tranNo`) re-dated there by keys: into its date box, the
    // date typed, Ctrl+S; whether the book holds the date.
    bool redatedByKeys(vouchers::EntryForm* form, qint64 tranNo, const QDate& date)
    {
        form->TrDate->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([&] { return form->TrDate->hasFocus(); }, WaitMs))
            return false;
        Keyboard::type(date.toString(QStringLiteral("dd-MM-yyyy")));
        Keyboard::press(QStringLiteral("ctrl+s"));
        return QTest::qWaitFor(
            [&] {
                return db::value::toDate(
                           db.conn().scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {tranNo}))
                    == date;
            },
            WaitMs);
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> main;
    qint64 customer = 0;
    qint64 otherCustomer = 0;
    qint64 vendor = 0;

private:
    QString m_oldFolder;
};

// Whatever takes the keyboard for a moment gives it back to the control that had it, as it was
// left: a grid cell's editor still open with its half-typed code or quantity, a half-typed date,
// an amount box with its text selected, remarks with the cursor mid-text or selected backwards.
// The keys typed next go on from there, and Ctrl+S does what it does without the door. A message
// closed is such a door too: a save refused (by the book, or the book locked by another program),
// the question before the program's exit answered No. Run on a bare X display with real keys
// (where the platform gives nothing back by itself) and offscreen.
TEST_F(DoorsTest, TheKeyboardComesBackToTheControlAsItWasLeft)
{
    using vouchers::EntryForm;
    const QString invoiceName = QString::fromLatin1(vouchers::SaleInvoiceWindow);
    const QString transfersName = QString::fromLatin1(vouchers::InventoryTransfersWindow);
    auto* transfers = qobject_cast<EntryForm*>(main->windows().open(transfersName));
    auto* invoice = qobject_cast<EntryForm*>(main->windows().open(invoiceName));
    ASSERT_TRUE(invoice && transfers);
    QMdiArea* area = main->mdiArea();

    struct ControlCase {
        Control control;
        const char* name;
        QString form;
        // Leaves the control as the user left it and gives the widget with the keyboard and its box.
        std::function<std::pair<QWidget*, QLineEdit*>(EntryForm*)> prepare;
        QString next;         // typed after the door
        const char* nextKey;  // then pressed
        std::function<QString(EntryForm*)> shown; // what the keys made
        QString expected;
        // Ctrl+S leaves it as it is (no open cell committed, no date read): a save refused goes
        // through the same door as any other.
        bool saveLeavesIt = false;
    };
    const auto cell = [](EntryForm* f, int row, int column) {
        return f->Grid->model()->index(row, column).data().toString();
    };
    const auto line1 = [&](EntryForm* f) {
        fixtures::typeOver(f->PartyCodeTxt, QString::number(customer));
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Grid->model()->index(0, vouchers::ItemCodeCol), "SOAP01"));
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Grid->model()->index(0, vouchers::CrtnCol), "1"));
    };
    const auto openCell = [](EntryForm* f, int row, int column, const QString& typed) {
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Grid->model()->index(row, column));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QLineEdit* editor = fixtures::openCellEditor(f->Grid);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, typed);
        }
        return std::pair<QWidget*, QLineEdit*>{editor, editor};
    };
    const auto remarks = [&](EntryForm* f) {
        line1(f);
        f->Desc->setText(QStringLiteral("hello world"));
        f->Desc->setFocus(Qt::OtherFocusReason);
        f->Desc->setCursorPosition(5);
        return std::pair<QWidget*, QLineEdit*>{f->Desc, f->Desc};
    };
    const std::vector<ControlCase> controls = {
        {Control::ItemCode, "an item code cell typed in part", invoiceName,
         [&](EntryForm* f) {
             line1(f);
             return openCell(f, 1, vouchers::ItemCodeCol, QStringLiteral("AJ"));
         },
         QStringLiteral("1"), "Return",
         [&](EntryForm* f) { return cell(f, 1, vouchers::ItemCodeCol) + u'|' + cell(f, 1, vouchers::ItemNameCol); },
         QStringLiteral("AJ1|Ajwain Pack")},
        {Control::Quantity, "a quantity cell typed in part", invoiceName,
         [&](EntryForm* f) {
             line1(f);
             return openCell(f, 0, vouchers::CrtnCol, QStringLiteral("2"));
         },
         QStringLiteral("0"), "Return", [&](EntryForm* f) { return cell(f, 0, vouchers::CrtnCol); },
         QStringLiteral("20.0000")},
        {Control::HalfDate, "a date typed in part", transfersName,
         [&](EntryForm* f) {
             f->TrDate->setFocus(Qt::TabFocusReason);
             QTest::keyClick(f->TrDate, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(f->TrDate, QStringLiteral("15-12-202"));
             return std::pair<QWidget*, QLineEdit*>{f->TrDate, f->TrDate->findChild<QLineEdit*>()};
         },
         QStringLiteral("6"), "Tab", [](EntryForm* f) { return f->TrDate->date().toString(Qt::ISODate); },
         QStringLiteral("2026-12-15")},
        {Control::SelectedAmount, "an amount box with its text selected", invoiceName,
         [&](EntryForm* f) {
             line1(f);
             f->Received->setFocus(Qt::TabFocusReason);
             return std::pair<QWidget*, QLineEdit*>{f->Received, f->Received};
         },
         QStringLiteral("100"), "Tab", [](EntryForm* f) { return f->Received->text(); }, QStringLiteral("100.00"), true},
        {Control::RemarksMidText, "remarks with the cursor mid-text", invoiceName, remarks, QStringLiteral(" big"), "Tab",
         [](EntryForm* f) { return f->Desc->text(); }, QStringLiteral("hello big world"), true},
        {Control::RemarksBackwards, "remarks selected backwards by Shift+Home", invoiceName,
         [&](EntryForm* f) {
             const auto held = remarks(f);
             QTest::keyClick(f->Desc, Qt::Key_Home, Qt::ShiftModifier);
             return held;
         },
         QStringLiteral("bye"), "Tab", [](EntryForm* f) { return f->Desc->text(); }, QStringLiteral("bye world"), true},
    };
    const struct {
        Door door;
        const char* name;
    } doors[] = {
        {Door::None, "no door"},
        {Door::AltLetter, "Alt+S then Escape"},
        {Door::MenuClick, "a click on the Sales title then Escape"},
        {Door::AltTap, "a tap of Alt"},
        {Door::Report, "a report window opened and closed by Ctrl+F4"},
        {Door::CtrlTab, "Ctrl+Tab away and back"},
        {Door::SaveRefused, "Ctrl+S refused by the book, its message closed by Enter"},
        {Door::BookLocked, "Ctrl+S with the book locked by another program, its message closed by Enter"},
        {Door::SaveClickedLocked, "a click on Save with the book locked by another program, its message closed by Enter"},
        {Door::ExitAnsweredNo, "Alt+F4, \"Discard the changes?\" answered No by Enter"},
    };
    auto* sales = main->findChild<QMenu*>(QStringLiteral("SalMod"));
    ASSERT_TRUE(sales);
    QMenuBar* bar = main->menuBar();

    // Escape until the menu open has closed: on a display the menu takes the keyboard a little
    // after Qt counts it open, and an Escape typed before reaches the window behind it.
    const auto escapeMenu = [&] {
        for (int tries = 0; tries < 5 && QApplication::activePopupWidget(); ++tries) {
            Keyboard::press(QStringLiteral("Escape"));
            if (QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, WaitMs / 5))
                break;
        }
        return !QApplication::activePopupWidget();
    };
    // Ctrl+S (or `act`, a click on Save) answered by the real message, whose text is given; nothing written.
    const auto refusedSave = [&](EntryForm* form, const QString& expected,
                                 const std::function<void()>& act = {}) -> std::string {
        const qint64 docs = documents();
        QStringList said;
        const std::string fault = act ? messagesBy(form, act, 1, said) : messagesBy(form, QStringLiteral("ctrl+s"), 1, said);
        if (!fault.empty())
            return fault;
        if (said != QStringList{expected})
            return "the message said \"" + said.join(u'|').toStdString() + "\"";
        return documents() == docs ? std::string() : "the refused save wrote a document";
    };
    const auto goThrough = [&](Door door, EntryForm* form) -> std::string {
        switch (door) {
        case Door::None:
            return {};
        case Door::AltLetter:
            Keyboard::press(QStringLiteral("alt+s"));
            if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sales; }, WaitMs))
                return "Alt+S opened no menu";
            return escapeMenu() ? std::string() : "Escape left the menu open";
        case Door::MenuClick:
            Keyboard::click(bar, bar->actionGeometry(sales->menuAction()).center());
            if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sales; }, WaitMs))
                return "the click opened no menu";
            if (!escapeMenu())
                return "Escape left the menu open";
            // The offscreen platform leaves no window active once a pop-up a click opened has
            // closed; a display gives the keyboard back to the window under it.
            if (!onX())
                main->activateWindow();
            return {};
        case Door::AltTap:
            // The menu bar's first title lit, the keyboard with it; Escape gives it back.
            Keyboard::press(QStringLiteral("alt"));
            if (!QTest::qWaitFor([&] { return bar->hasFocus() && bar->activeAction() == bar->actions().value(0); },
                                 WaitMs))
                return "a tap of Alt gave the menu bar no title";
            if (!titleLit(bar, bar->actions().value(0)))
                return "the title the keyboard is on is not drawn lit";
            Keyboard::press(QStringLiteral("Escape"));
            return QTest::qWaitFor([&] { return !bar->hasFocus(); }, WaitMs) ? std::string()
                                                                               : "Escape left the menu bar lit";
        case Door::Report: {
            QWidget* report = main->windows().open(QStringLiteral("AccBalances"));
            if (!report || !QTest::qWaitFor([&] { return report->isAncestorOf(QApplication::focusWidget()); }, WaitMs))
                return "the report window did not take the keyboard";
            Keyboard::press(QStringLiteral("ctrl+F4"));
            return QTest::qWaitFor([&] { return !main->windows().find(QStringLiteral("AccBalances")); }, WaitMs)
                ? std::string()
                : "Ctrl+F4 left the report open";
        }
        case Door::CtrlTab:
            Keyboard::press(QStringLiteral("ctrl+Tab"));
            if (!QTest::qWaitFor([&] { return area->activeSubWindow() && area->activeSubWindow()->widget() != form; },
                                 WaitMs))
                return "Ctrl+Tab did not go to the other window";
            Keyboard::press(QStringLiteral("ctrl+Tab"));
            return QTest::qWaitFor([&] { return area->activeSubWindow() && area->activeSubWindow()->widget() == form; },
                                   WaitMs)
                ? std::string()
                : "Ctrl+Tab did not come back";
        case Door::SaveRefused: {
            // A line the book refuses (as a trigger of its own would).
            main->KLVXconn.executeScript(QStringLiteral(
                "CREATE TEMP TRIGGER RefusedLine BEFORE INSERT ON SubTransactions BEGIN "
                "SELECT RAISE(ABORT, 'the line is refused'); END"));
            const std::string fault = refusedSave(
                form, QStringLiteral("The sale invoice could not be saved.\n\nReason: the line is refused"));
            main->KLVXconn.executeScript(QStringLiteral("DROP TRIGGER temp.RefusedLine"));
            return fault;
        }
        case Door::BookLocked:
        case Door::SaveClickedLocked: {
            db::Connection other(db.path());
            other.executeScript(door == Door::BookLocked ? QStringLiteral("BEGIN IMMEDIATE")
                                                         : QStringLiteral("BEGIN EXCLUSIVE"));
            // Not the user's patience: the wait for a lock that is not let go.
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 50"));
            std::function<void()> click;
            if (door == Door::SaveClickedLocked)
                click = [form] { Keyboard::click(form->SaveBttn, form->SaveBttn->rect().center()); };
            const std::string fault = refusedSave(
                form,
                QStringLiteral("The sale invoice could not be saved. Another program is writing to the database; "
                               "try again."),
                click);
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 5000"));
            other.executeScript(QStringLiteral("ROLLBACK"));
            return fault;
        }
        case Door::ExitAnsweredNo: {
            QStringList said;
            if (const std::string fault = messagesBy(form, QStringLiteral("alt+F4"), 1, said); !fault.empty())
                return fault;
            if (said != QStringList{QStringLiteral("Discard the changes?")})
                return "Alt+F4 asked \"" + said.join(u'|').toStdString() + "\"";
            return main->isVisible() ? std::string() : "No closed the program";
        }
        }
        return {};
    };
    const auto through = [](Door door, const ControlCase& c) {
        return !(door == Door::SaveRefused || door == Door::BookLocked || door == Door::SaveClickedLocked)
            || c.saveLeavesIt;
    };

    for (const ControlCase& c : controls) {
        std::string byKeysAlone; // what Ctrl+S did with no door
        for (const auto& d : doors) {
            if (!through(d.door, c))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + d.name);
            auto* form = qobject_cast<EntryForm*>(main->windows().open(c.form));
            ASSERT_TRUE(form);
            form->NewRecord();
            // What the window does as it is shown and cleared (a queued focus) is done first.
            QCoreApplication::processEvents();
            svc.clearRecords();
            auto [control, box] = c.prepare(form);
            ASSERT_TRUE(control && box);
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus() && (!onX() || hasKeyboard(main.get())); }, WaitMs));
            const std::string before = boxState(box);
            const QPointer<QWidget> held = control;

            const std::string fault = goThrough(d.door, form);
            if (!fault.empty()) {
                ADD_FAILURE() << fault;
                escapeMenu();
                if (bar->hasFocus())
                    Keyboard::press(QStringLiteral("Escape"));
                continue;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return held && held->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
                << "the keyboard is with " << focusName();
            EXPECT_EQ(frontTitle(), form->parentWidget()->windowTitle());
            if (!held) {
                ADD_FAILURE() << "the control is gone (a cell's editor closed)";
                if (bar->hasFocus())
                    Keyboard::press(QStringLiteral("Escape"));
                continue;
            }
            EXPECT_EQ(boxState(box), before);

            Keyboard::type(c.next);
            Keyboard::press(QString::fromLatin1(c.nextKey));
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown(form) == c.expected; }, WaitMs))
                << "the keys made \"" << c.shown(form).toStdString() << "\"; the keyboard is with " << focusName()
                << ", the box " << (held ? boxState(box) : "gone");

            const qint64 docs = documents();
            Keyboard::press(QStringLiteral("ctrl+s"));
            QStringList said;
            // The outcome is compared below, whichever came first.
            (void)QTest::qWaitFor([&] { return documents() != docs || !svc.messages().isEmpty(); }, WaitMs);
            for (const auto& m : svc.messages())
                said << m.text;
            const std::string outcome = QStringLiteral("%1 saved; %2").arg(documents() - docs).arg(said.join(u'|')).toStdString();
            if (d.door == Door::None)
                byKeysAlone = outcome;
            else
                EXPECT_EQ(outcome, byKeysAlone);
            svc.setSafeAnswers(true);
        }
    }
}

// A button clicked whose work shows a message and goes no further (a save refused by a book
// another program holds) gives the keyboard back, once the message is closed, where the click
// took it from, as it was left: never to the button, where the next keys would go nowhere. Not a
// rule of one kind of window but of every one: the dashboard's notes in the main window, a
// master dialog over it, a Find dialog whose refusal puts the keyboard in its Value box itself.
// A grid cell's editor the click closed is opened again on its own row however rows moved
// meanwhile; where that row is gone or its cell changed, the grid takes the keyboard and nothing
// is put into a cell. Where the work goes on it puts the keyboard where it means to.
TEST_F(DoorsTest, AClickedButtonWhoseWorkIsRefusedGivesTheKeyboardBackWhereTheClickTookIt)
{
    shell::registerNavigation(*main);
    auto* nav = qobject_cast<shell::Navigation*>(main->windows().open(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);
    // The dialog over the main window a row shows, if any.
    std::unique_ptr<QDialog> dialog;
    accounts::Regions* regions = nullptr;
    vouchers::FindForm* find = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel* rows = nullptr;
    // Shown as ui::showModal shows a dialog (its boxes read from their start once left), but
    // without its own event loop, for the rows to go on.
    const auto showDialog = [&](QDialog* d) {
        dialog.reset(d);
        ui::showTextFromStart(d);
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        d->activateWindow();
    };
    const auto regionsCount = [this] {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Regions1 WHERE Region1Name = 'Sindh'")).toLongLong();
    };
    const auto notes = [this] {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE Notes LIKE '%Ali%'")).toString();
    };
    struct Place {
        QWidget* control = nullptr;
        QPushButton* button = nullptr;
    };
    // A new region "Sindh" typed in the Regions dialog, shown over the main window as its menu
    // shows it, the cursor after `cursor` letters (at the end for -1).
    const auto regionTyped = [&](int cursor) {
        regions = new accounts::Regions(*main, main.get());
        showDialog(regions);
        regions->AddBttn->click();
        // The dialog taking the keyboard selects its box whole: the cursor is placed after.
        (void)QTest::qWaitFor([&] { return regions->CatCodeTxt->hasFocus() && (!onX() || hasKeyboard(regions)); },
                              WaitMs);
        fixtures::typeOver(regions->CatCodeTxt, QStringLiteral("Sindh"));
        if (cursor >= 0)
            regions->CatCodeTxt->setCursorPosition(cursor);
        return Place{regions->CatCodeTxt, regions->SaveBttn};
    };
    // A sale invoice's Find dialog, "ab12" typed as the serial to find, the cursor at its start.
    const auto findTyped = [&] {
        find = new vouchers::FindForm(*main, vouchers::saleInvoiceFind(), main.get());
        showDialog(find);
        // Once it has the keyboard: taken later, it would send the cursor to the end.
        (void)QTest::qWaitFor([&] { return find->isActiveWindow() && (!onX() || hasKeyboard(find)); }, WaitMs);
        fixtures::typeOver(find->ValueBox, QStringLiteral("ab12"));
        find->ValueBox->setCursorPosition(0);
        return Place{find->ValueBox, find->FindBttn};
    };
    // A grid of rows a1, a2 and a3, the first row's cell editor holding "typed", the cursor after
    // "ty"; the button's work changes the rows (`work`), then says "The rows changed."
    const auto rowTyped = [&](std::function<void(QStandardItemModel&)> work) {
        auto* d = new QDialog(main.get());
        d->setObjectName(QStringLiteral("Rows"));
        rows = new QStandardItemModel(0, 1, d);
        for (const char* r : {"a1", "a2", "a3"})
            rows->appendRow(new QStandardItem(QString::fromLatin1(r)));
        grid = new QTableView(d);
        grid->setModel(rows);
        auto* button = new QPushButton(QStringLiteral("Change"), d);
        QObject::connect(button, &QPushButton::clicked, d, [&, work] {
            work(*rows);
            ui::messageBox(QStringLiteral("The rows changed."), QStringLiteral("Rows"), ui::Icon::Information);
        });
        auto* layout = new QVBoxLayout(d);
        layout->addWidget(grid);
        layout->addWidget(button);
        showDialog(d);
        (void)QTest::qWaitFor([&] { return !onX() || hasKeyboard(d); }, WaitMs);
        grid->setFocus();
        grid->setCurrentIndex(rows->index(0, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = fixtures::openCellEditor(grid);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("typed"));
            editor->setCursorPosition(2);
        }
        return Place{editor, button};
    };
    // The grid's cells, and the text of an editor open on one of them.
    const auto cells = [&] {
        QStringList shown;
        for (int r = 0; r < rows->rowCount(); ++r)
            shown << rows->index(r, 0).data().toString();
        const QLineEdit* editor = fixtures::openCellEditor(grid);
        return shown.join(u'|') + (editor ? QStringLiteral(" editing \"%1\"").arg(editor->text()) : QString());
    };
    const QString locked = QStringLiteral("Another program is writing to the database; try again.");
    const struct Case {
        const char* name;
        std::function<Place()> prepare; // the control left as the user left it, the button to click
        bool bookLocked;
        QStringList said;
        // After the click (and the message closed by Enter): the control with the keyboard, then
        // what a key typed at once made of what it shows (nothing typed for an empty
        // `expected`), and what the book, or the grid, holds (where the work writes).
        std::function<QWidget*()> keyboard;
        std::function<QString()> shown;
        QString expected;
        std::function<QString()> book;
        QString bookExpected;
    } cases[] = {
        {"the dashboard's notes, Save with the book locked",
         [&] {
             main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(nav->parentWidget()));
             nav->NotesTxt->setFocus();
             nav->NotesTxt->setPlainText(QStringLiteral("call Ali on Monday"));
             QTextCursor cursor = nav->NotesTxt->textCursor();
             cursor.setPosition(8);
             nav->NotesTxt->setTextCursor(cursor);
             return Place{nav->NotesTxt, nav->SaveBttn};
         },
         true, {QStringLiteral("The note could not be saved. ") + locked}, [&] { return nav->NotesTxt; },
         [&] { return nav->NotesTxt->toPlainText(); }, QStringLiteral("call AliX on Monday"), notes, QStringLiteral("0")},
        {"a master dialog's name box, Save with the book locked",
         [&] { return regionTyped(3); },
         true, {QStringLiteral("The change could not be saved. ") + locked}, [&] { return regions->CatCodeTxt; },
         [&] { return regions->CatCodeTxt->text(); }, QStringLiteral("SinXdh"),
         [&] { return QString::number(regionsCount()); }, QStringLiteral("0")},
        {"a master dialog's name box, Save going through",
         [&] { return regionTyped(-1); },
         false, {}, [&] { return regions->L1List; }, [] { return QString(); }, QString(),
         [&] { return QString::number(regionsCount()); }, QStringLiteral("1")},
        {"a Find dialog's Value box, FInd refused", findTyped, false, {QStringLiteral("Give serial no. to find.")},
         [&] { return find->ValueBox; }, [&] { return find->ValueBox->text(); }, QStringLiteral("Xab12"), {}, {}},
        {"a grid cell's editor, its row removed",
         [&] { return rowTyped([](QStandardItemModel& m) { m.removeRow(0); }); }, false,
         {QStringLiteral("The rows changed.")}, [&] { return grid; }, [] { return QString(); }, QString(), cells,
         QStringLiteral("a2|a3")},
        {"a grid cell's editor, its cell changed",
         [&] { return rowTyped([](QStandardItemModel& m) { m.setData(m.index(0, 0), QStringLiteral("b1")); }); },
         false, {QStringLiteral("The rows changed.")}, [&] { return grid; }, [] { return QString(); }, QString(), cells,
         QStringLiteral("b1|a2|a3")},
        {"a grid cell's editor, a row put in above it",
         [&] { return rowTyped([](QStandardItemModel& m) { m.insertRow(0, new QStandardItem(QStringLiteral("a0"))); }); },
         false, {QStringLiteral("The rows changed.")},
         [&]() -> QWidget* { return fixtures::openCellEditor(grid); },
         [&] {
             const QLineEdit* editor = fixtures::openCellEditor(grid);
             return editor && grid->currentIndex().row() == 1 ? editor->text() : QStringLiteral("no editor on a1");
         },
         QStringLiteral("tyXped"), cells, QStringLiteral("a0|typed|a2|a3 editing \"tyXped\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Place place = c.prepare();
        ASSERT_TRUE(place.control && place.button);
        auto* box = qobject_cast<QLineEdit*>(place.control);
        const std::string left = box ? boxState(box) : std::string();
        QWidget* window = place.control->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return place.control->hasFocus() && (!onX() || hasKeyboard(window)); },
                                    WaitMs))
            << "the keyboard is with " << focusName();
        // The box as the row left it when clicked: not as its window taking the keyboard made it.
        if (box) {
            ASSERT_EQ(boxState(box), left);
        }
        std::optional<db::Connection> other;
        if (c.bookLocked) {
            other.emplace(db.path());
            other->executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
            // Not the user's patience: the wait for a lock that is not let go.
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 50"));
        }
        EnterOnMessages messages;
        ui::setService(nullptr);
        Keyboard::click(place.button, place.button->rect().center());
        const bool answered = QTest::qWaitFor(
            [&] {
                return messages.answered.size() + messages.neverFocused.size() >= c.said.size()
                    && !QApplication::activeModalWidget() == !dialog;
            },
            2 * WaitMs);
        ui::setService(&svc);
        if (other) {
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 5000"));
            other->executeScript(QStringLiteral("ROLLBACK"));
            other.reset();
        }
        EXPECT_TRUE(answered);
        EXPECT_EQ(messages.answered, c.said);
        EXPECT_TRUE(messages.neverFocused.isEmpty()) << messages.neverFocused.join(u'|').toStdString();

        // A cell's editor is one opened again: looked for as it comes.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* expected = c.keyboard();
                return expected && expected->hasFocus() && (!onX() || hasKeyboard(window));
            },
            WaitMs))
            << "the keyboard is with " << focusName();
        if (!c.expected.isEmpty()) {
            Keyboard::type(QStringLiteral("X"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown() == c.expected; }, WaitMs))
                << "the key made \"" << c.shown().toStdString() << "\"; the keyboard is with " << focusName();
        }
        if (c.book) {
            EXPECT_EQ(c.book(), c.bookExpected);
        }
        if (dialog) {
            dialog->close();
            dialog.reset();
            regions = nullptr;
            find = nullptr;
            grid = nullptr;
            rows = nullptr;
        }
    }

    // Clicked once (the note saved, no message), then pressed by Space with the book locked: the
    // user's key was on the button, and there the keyboard stays once the message is closed.
    SCOPED_TRACE("the dashboard's notes, Save clicked, then pressed by Space with the book locked");
    main->activateWindow();
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(nav->parentWidget()));
    nav->NotesTxt->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->NotesTxt->hasFocus() && (!onX() || hasKeyboard(main.get())); },
                                WaitMs));
    Keyboard::click(nav->SaveBttn, nav->SaveBttn->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->SaveBttn->hasFocus() && notes() == QStringLiteral("1"); }, WaitMs))
        << "the keyboard is with " << focusName();
    // Another line for the save to write.
    nav->NotesTxt->appendPlainText(QStringLiteral("and Tuesday"));
    db::Connection other(db.path());
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 50"));
    EnterOnMessages messages;
    ui::setService(nullptr);
    Keyboard::press(QStringLiteral("space"));
    const bool answered = QTest::qWaitFor(
        [&] { return messages.answered.size() + messages.neverFocused.size() >= 1 && !QApplication::activeModalWidget(); },
        2 * WaitMs);
    ui::setService(&svc);
    main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 5000"));
    other.executeScript(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(messages.answered, QStringList{QStringLiteral("The note could not be saved. ") + locked});
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->SaveBttn->hasFocus() && (!onX() || hasKeyboard(main.get())); },
                                WaitMs))
        << "the keyboard is with " << focusName();
}

// A box that follows what another window saved keeps the keyboard's cursor and selection: the
// date a sale order's number filled in a challan or an invoice, the cursor mid-date or the year
// selected backwards, the user gone to the Sale Orders window by Ctrl+Tab, the order re-dated
// there and saved; and a saved challan's remarks, the challan shown again whole from the book
// (the re-date's carry changed it there). Back by Ctrl+Tab, the line under the grid says what
// changed and the key typed next lands where the user left off, in the date as the book reads it.
TEST_F(DoorsTest, ABoxFollowingAnotherWindowsSaveKeepsItsCursorAndSelection)
{
    using vouchers::EntryForm;
    const auto dated = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    const QDate first = db.today();
    const QDate redated = first.addDays(-1);
    const QString was = dated(first);
    const QString now = dated(redated);
    const struct {
        const char* name;
        const char* window;
        std::function<void(QLineEdit*)> place; // the cursor and selection the user leaves
        std::string state;                     // the box once followed, as it reads now
        QString typed;
        QString expected;
        bool saved; // the document saved and shown again: the book's carry re-shows it whole
        QLineEdit* EntryForm::*box; // where the user left the keyboard
    } cases[] = {
        // First, while Ctrl+Tab goes straight from the challan to the orders.
        {"a saved challan's remarks, the cursor mid-text", vouchers::DeliveryChallanWindow,
         [](QLineEdit* box) { box->setCursorPosition(5); }, "\"hello world\" cursor 5 selected \"\"",
         QStringLiteral("5"), QStringLiteral("hello5 world"), true, &EntryForm::Desc},
        {"a challan's date, the cursor after the day and the month's first digit", vouchers::DeliveryChallanWindow,
         [](QLineEdit* box) { box->setCursorPosition(4); },
         QStringLiteral("\"%1\" cursor 4 selected \"\"").arg(now).toStdString(), QStringLiteral("5"),
         now.left(4) + u'5' + now.mid(4), false, &EntryForm::D1Dt},
        {"an invoice's date, the year selected backwards", vouchers::SaleInvoiceWindow,
         [](QLineEdit* box) { box->setSelection(10, -4); },
         QStringLiteral("\"%1\" cursor 6 selected \"%2\"").arg(now, now.right(4)).toStdString(), QStringLiteral("7"),
         now.left(6) + u'7', false, &EntryForm::D1Dt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sale order of the customer dated `first`, shown in its window.
        const QString reference = QStringLiteral("CO-%1").arg(&c - cases + 1);
        qint64 order = 0;
        EntryForm* orders = orderShown(reference, first, order);
        ASSERT_TRUE(orders) << "the order was not saved: " << told();

        // The document naming it in front, its date filled by the customer's order number.
        auto* form = qobject_cast<EntryForm*>(main->windows().open(QString::fromLatin1(c.window)));
        ASSERT_TRUE(form);
        form->NewRecord();
        QCoreApplication::processEvents();
        fixtures::typeOver(form->PartyCodeTxt, QString::number(customer));
        fixtures::typeOver(form->D1, reference);
        form->D1Dt->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(form->D1Dt->text(), was);
        if (c.saved) {
            ASSERT_TRUE(fixtures::typeGridCell(form->Grid, form->Grid->model()->index(0, vouchers::ItemCodeCol), "AJ1"));
            ASSERT_TRUE(fixtures::typeGridCell(form->Grid, form->Grid->model()->index(0, vouchers::CrtnCol), "1"));
            fixtures::typeOver(form->Desc, QStringLiteral("hello world"));
            const qint64 last = form->LastSavedTranNo;
            form->SaveBttn->click();
            ASSERT_NE(form->LastSavedTranNo, last) << "the document was not saved";
            ASSERT_EQ(vouchers::ledgerRefHandOver(*main, QString::fromLatin1(c.window), form->LastSavedTranNo), form);
            ASSERT_EQ(form->D1Dt->text(), was);
        }
        QLineEdit* box = form->*c.box;
        box->setFocus(Qt::MouseFocusReason);
        c.place(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && hasKeyboard(main.get()); }, WaitMs));

        // To the Sale Orders window by Ctrl+Tab, the order re-dated and saved there by keys.
        ASSERT_TRUE(frontByCtrlTab(orders)) << "Ctrl+Tab never reached the Sale Orders window";
        // The keys may pass through the form on their way, which selects the box whole as Tab
        // into it does: the place is the one the user leaves in the window behind.
        c.place(box);
        EXPECT_TRUE(redatedByKeys(orders, order, redated))
            << "the order was not re-dated; said: \"" << told() << "\"; the keyboard is with " << focusName();
        // Followed while behind: the cursor where the user left it.
        EXPECT_EQ(boxState(box), c.state);
        if (c.saved) {
            // Back by Ctrl+Tab, this harness's window shown by the ledger's hand-over selects
            // the box whole (the program itself, the challan found by Find, does not).
            EXPECT_EQ(form->D1Dt->text(), now);
            // Retrieved again, its lines as they were: shown afresh, nothing said of before.
            form->acceptAsShown();
            form->EditingRecord();
            EXPECT_EQ(ui::CellRefusals::of(form->Grid)->messageLine()->text(), QString());
            continue;
        }
        ASSERT_TRUE(frontByCtrlTab(form)) << "Ctrl+Tab never came back";

        EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
            << "the keyboard is with " << focusName();
        EXPECT_EQ(boxState(box), c.state);
        EXPECT_EQ(ui::CellRefusals::of(form->Grid)->messageLine()->text(),
                  c.saved ? QStringLiteral("Changed elsewhere meanwhile: Purchase Order No. %1 Dated %2 now reads "
                                           "Purchase Order No. %1 Dated %3.")
                                .arg(reference, was, now)
                          : QStringLiteral("Changed elsewhere meanwhile: Sale order %1 is now No. %1 of %2.")
                                .arg(reference, now));
        Keyboard::type(c.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == c.expected; }, WaitMs))
            << "the key made " << boxState(box) << "; the keyboard is with " << focusName();
        form->acceptAsShown();
    }
}

// A cell's editor open in a document window keeps its typing when another window saves a change
// to that very document: the user, half-way through a cell, goes by Ctrl+Tab to the Sale Orders
// window, re-dates the order the challan names and saves it there (the challan's reference date
// carried with it). Back by Ctrl+Tab, the line under the grid says what changed, the editor is
// open on its own cell with its text, cursor and selection, the key typed next lands in it, and
// Enter stores the typing in its own row, nothing in another.
TEST_F(DoorsTest, ACellEditorKeepsItsTypingWhenAnotherWindowSavesItsDocument)
{
    using vouchers::EntryForm;
    const QString challansName = QString::fromLatin1(vouchers::DeliveryChallanWindow);
    const auto dated = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    const QDate first = db.today();
    const QDate redated = first.addDays(-1);
    const QString now = dated(redated);
    const auto cell = [](EntryForm* f, int row, int column) {
        return f->Grid->model()->index(row, column).data(Qt::EditRole).toString();
    };
    const struct {
        const char* name;
        int row;
        int column;
        QString typed;
        std::function<void(QLineEdit*)> place; // the cursor and selection the user leaves
        std::string state;                     // the editor once back
        QString next;
        // The cells of the first two lines after Enter: item code and cartons of each.
        QString stored;
        bool otherCopy = false; // another copy sets the first line's cartons to 3 meanwhile
        QString alsoSaid;       // what the line under the grid says of that
    } cases[] = {
        {"a saved line's cartons, the cursor mid-text", 0, vouchers::CrtnCol, QStringLiteral("25"),
         [](QLineEdit* e) { e->setCursorPosition(1); }, "\"25\" cursor 1 selected \"\"", QStringLiteral("0"),
         QStringLiteral("SOAP01 205 |  "), false, {}},
        {"the new line's item code, selected backwards", 1, vouchers::ItemCodeCol, QStringLiteral("AJX"),
         [](QLineEdit* e) { e->setSelection(3, -1); }, "\"AJX\" cursor 2 selected \"X\"", QStringLiteral("1"),
         QStringLiteral("SOAP01 1 | AJ1 0.00"), false, {}},
        {"a saved line's cartons, the same cell changed by another copy meanwhile", 0, vouchers::CrtnCol,
         QStringLiteral("25"), [](QLineEdit* e) { e->setCursorPosition(1); }, "\"25\" cursor 1 selected \"\"",
         QStringLiteral("0"), QStringLiteral("SOAP01 205 |  "), true,
         QStringLiteral("; Item SOAP01 (Quantity (Crtns) 1.0000 now reads 3.0000)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reference = QStringLiteral("CO-%1").arg(&c - cases + 1);
        // A sale order of the customer dated `first`, and a challan naming it, both saved.
        qint64 order = 0;
        EntryForm* orders = orderShown(reference, first, order);
        ASSERT_TRUE(orders) << "the order was not saved: " << told();

        auto* form = qobject_cast<EntryForm*>(main->windows().open(challansName));
        ASSERT_TRUE(form);
        form->NewRecord();
        QCoreApplication::processEvents();
        fixtures::typeOver(form->PartyCodeTxt, QString::number(customer));
        fixtures::typeOver(form->D1, reference);
        form->D1Dt->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(form->D1Dt->text(), dated(first));
        ASSERT_TRUE(fixtures::typeGridCell(form->Grid, form->Grid->model()->index(0, vouchers::ItemCodeCol), "SOAP01"));
        ASSERT_TRUE(fixtures::typeGridCell(form->Grid, form->Grid->model()->index(0, vouchers::CrtnCol), "1"));
        const qint64 before = form->LastSavedTranNo;
        form->SaveBttn->click();
        ASSERT_NE(form->LastSavedTranNo, before) << "the challan was not saved: " << told();
        const qint64 challan = form->LastSavedTranNo;
        ASSERT_EQ(vouchers::ledgerRefHandOver(*main, challansName, challan), form);
        QCoreApplication::processEvents();

        // The cell's editor open, typed in and left as the row says.
        form->Grid->setFocus();
        form->Grid->setCurrentIndex(form->Grid->model()->index(c.row, c.column));
        QTest::keyClick(form->Grid, Qt::Key_F2);
        const QPointer<QLineEdit> editor = fixtures::openCellEditor(form->Grid);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        c.place(editor);
        ASSERT_EQ(boxState(editor), c.state);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus() && hasKeyboard(main.get()); }, WaitMs));

        if (c.otherCopy) {
            db::Connection other(db.path());
            other.execute(QStringLiteral("UPDATE StockFlow SET Crtn = 3 WHERE TranNo = ?"), {challan});
        }
        // To the Sale Orders window by Ctrl+Tab, the order re-dated and saved there by keys.
        ASSERT_TRUE(frontByCtrlTab(orders)) << "Ctrl+Tab never reached the Sale Orders window";
        EXPECT_TRUE(redatedByKeys(orders, order, redated)) << "the order was not re-dated: " << told();
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT D1Date FROM Transactions WHERE TranNo = ?"), {challan}).toString(),
                  now)
            << "the challan's reference date was not carried";
        ASSERT_TRUE(frontByCtrlTab(form)) << "Ctrl+Tab never came back";

        EXPECT_TRUE(QTest::qWaitFor([&] { return editor && editor->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
            << "the keyboard is with " << focusName();
        ASSERT_TRUE(editor) << "the editor was closed";
        EXPECT_EQ(fixtures::openCellEditor(form->Grid), editor.data());
        EXPECT_EQ(form->Grid->currentIndex(), form->Grid->model()->index(c.row, c.column));
        EXPECT_EQ(boxState(editor), c.state);
        EXPECT_EQ(form->D1Dt->text(), now);
        // What changed in the book, and nothing of the typing.
        EXPECT_EQ(ui::CellRefusals::of(form->Grid)->messageLine()->text(),
                  QStringLiteral("Changed elsewhere meanwhile: Purchase Order No. %1 Dated %2 now reads Purchase Order "
                                 "No. %1 Dated %3%4.")
                      .arg(reference, dated(first), now, c.alsoSaid));
        Keyboard::type(c.next);
        Keyboard::press(QStringLiteral("Return"));
        const auto stored = [&] {
            return cell(form, 0, vouchers::ItemCodeCol) + u' ' + cell(form, 0, vouchers::CrtnCol) + QStringLiteral(" | ")
                + cell(form, 1, vouchers::ItemCodeCol) + u' ' + cell(form, 1, vouchers::CrtnCol);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == c.stored; }, WaitMs))
            << "the lines read \"" << stored().toStdString() << "\"; the keyboard is with " << focusName();
        EXPECT_TRUE(form->entriesChanged()) << "the typing counts as nothing typed";
        form->acceptAsShown();
    }

    // A receipt's settlement row half-typed while the invoice it settles changes in the Sale
    // Invoice window: a saved receipt's total as its invoice is re-dated; a new receipt's W.H.T.
    // rate, its row chosen in this window, as its invoice is renumbered.
    const qint64 bank = db.addAccount(db.addSubType(110, QStringLiteral("Banks")), QStringLiteral("Habib Bank"));
    db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpID, EmpName, Status) VALUES (7, 'Kamran', 0)"));
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = 7 WHERE AccCode = ?"), {customer});
    main->AccTimer.arm(); // the accounts as the windows list them
    main->AccTimer.fireNow();
    vouchers::registerCashBankWindows(*main);
    const QString invoiceName = QString::fromLatin1(vouchers::SaleInvoiceWindow);
    const struct {
        const char* name;
        bool saved;    // the receipt saved and shown again, or new
        bool renumber; // the invoice renumbered, or re-dated
        int column;
        QString typed; // the editor's text
        int cursor;    // where its cursor is left
        QString next;  // typed once back
        const char* said; // %1 the invoice's number, %2 its new one, %3 its date, %4 its new date
        QString stored;   // the cell after Enter
    } receiptCases[] = {
        {"a saved receipt's total, its invoice re-dated", true, false, vouchers::AgingTotalCol, QStringLiteral("45"), 1,
         QStringLiteral("0"), "Changed elsewhere meanwhile: Invoice No. %1 (Invoice Date %3 now reads %4).",
         QStringLiteral("405.00")},
        {"a new receipt's W.H.T. rate, its invoice renumbered", false, true, vouchers::AgingRateCol, QStringLiteral("1"), 1,
         QStringLiteral("2"), "Changed elsewhere meanwhile: Invoice No. %1 now reads %2.", QStringLiteral("12")},
    };
    for (const auto& c : receiptCases) {
        SCOPED_TRACE(c.name);
        auto* invoice = qobject_cast<EntryForm*>(main->windows().open(invoiceName));
        ASSERT_TRUE(invoice);
        invoice->NewRecord();
        fixtures::typeOver(invoice->PartyCodeTxt, QString::number(customer));
        ASSERT_TRUE(fixtures::typeGridCell(invoice->Grid, invoice->Grid->model()->index(0, vouchers::ItemCodeCol), "SOAP01"));
        ASSERT_TRUE(fixtures::typeGridCell(invoice->Grid, invoice->Grid->model()->index(0, vouchers::CrtnCol), "1"));
        invoice->TrDate->setDate(first);
        invoice->SaveBttn->click();
        const qint64 invoiceNo = invoice->LastSavedTranNo;
        ASSERT_EQ(vouchers::ledgerRefHandOver(*main, invoiceName, invoiceNo), invoice);
        const QString serial = invoice->DocNo->text();
        const QString renumbered = QString::number(serial.toLongLong() + 20);

        auto* receipt = qobject_cast<vouchers::CashBankForm*>(main->windows().open(QStringLiteral("BankReceipts")));
        ASSERT_TRUE(receipt);
        receipt->NewRecord();
        QCoreApplication::processEvents();
        fixtures::typeOver(receipt->BankCode, QString::number(bank));
        fixtures::typeOver(receipt->PartyCode, QString::number(customer));
        receipt->Desc->setFocus(); // the party's code left: looked up
        QAbstractItemModel* rows = receipt->Grid->model();
        ASSERT_TRUE(fixtures::typeGridCell(receipt->Grid, rows->index(0, vouchers::AgingDocNoCol), serial));
        ASSERT_TRUE(fixtures::typeGridCell(receipt->Grid, rows->index(0, vouchers::AgingTotalCol), "400"));
        if (c.saved) {
            receipt->SaveBttn->click();
            const qint64 receiptNo = receipt->LastSavedTranNo;
            ASSERT_NE(receiptNo, 0) << "the receipt was not saved: " << told();
            ASSERT_EQ(vouchers::handOverDocument(*main, QStringLiteral("BankReceipts"), receiptNo), receipt);
            QCoreApplication::processEvents();
        }

        receipt->Grid->setFocus();
        receipt->Grid->setCurrentIndex(rows->index(0, c.column));
        QTest::keyClick(receipt->Grid, Qt::Key_F2);
        const QPointer<QLineEdit> editor = fixtures::openCellEditor(receipt->Grid);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        editor->setCursorPosition(c.cursor);
        const std::string typedState =
            "\"" + c.typed.toStdString() + "\" cursor " + std::to_string(c.cursor) + " selected \"\"";
        ASSERT_EQ(boxState(editor), typedState);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus() && hasKeyboard(main.get()); }, WaitMs));

        ASSERT_TRUE(frontByCtrlTab(invoice)) << "Ctrl+Tab never reached the Sale Invoice window";
        if (c.renumber) {
            invoice->DocNo->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return invoice->DocNo->hasFocus(); }, WaitMs));
            invoice->DocNo->selectAll();
            Keyboard::type(renumbered);
            Keyboard::press(QStringLiteral("ctrl+s"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return db.conn().scalar(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"), {invoiceNo})
                               .toString() == renumbered;
                },
                WaitMs))
                << "the invoice was not renumbered: " << told();
        } else {
            EXPECT_TRUE(redatedByKeys(invoice, invoiceNo, redated)) << "the invoice was not re-dated: " << told();
        }
        ASSERT_TRUE(frontByCtrlTab(receipt)) << "Ctrl+Tab never came back";
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor && editor->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
            << "the keyboard is with " << focusName();
        ASSERT_TRUE(editor) << "the editor was closed";
        EXPECT_EQ(boxState(editor), typedState);
        EXPECT_EQ(ui::CellRefusals::of(receipt->Grid)->messageLine()->text(),
                  QString::fromLatin1(c.said)
                      .replace(QStringLiteral("%1"), serial)
                      .replace(QStringLiteral("%2"), renumbered)
                      .replace(QStringLiteral("%3"), dated(first))
                      .replace(QStringLiteral("%4"), now));
        Keyboard::type(c.next);
        Keyboard::press(QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return rows->index(0, c.column).data(Qt::EditRole).toString() == c.stored; }, WaitMs))
            << "the row reads " << rows->index(0, c.column).data(Qt::EditRole).toString().toStdString();
        EXPECT_TRUE(receipt->entriesChanged()) << "the typing counts as nothing typed";
        receipt->acceptAsShown();
        receipt->NewRecord();
    }
}

// After Convert the keyboard is in one of two places, whatever ended it. A conversion that goes
// on shows the new document in front, the keyboard in its first box typing on at the end,
// nothing selected. One that does not (its question answered No or Esc; Yes refused by a book
// another program holds; Yes stopped because another copy converted the source while the
// question waited, or at the conversion's tick; the question about the target window's typing not saved answered No) leaves
// the source in front and the keyboard where Convert was pressed, as it was left: remarks with
// the cursor mid-text, a grid cell's editor open again with its text and cursor (the grid
// itself where the press saved a new source and showed it again: its row is a saved line now), the button
// itself pressed by Space. Each row types a key at once and says where it landed, and what the
// book holds. Every route, end and place, with the question asked before the save (a saved
// source converted once already) and after it (a new one that a document typed by hand names).
TEST_F(DoorsTest, AConversionGivesTheKeyboardBackWhereConvertWasPressed)
{
    using vouchers::EntryForm;
    enum class Source { New, Saved };
    struct Route {
        const char* name;
        const char* sourceWindow;
        const char* targetWindow;
        const vouchers::ConversionRoute& (*route)();
        const char* targetCaption;
        bool buys;
        std::function<QPushButton*(EntryForm*)> button;
        std::function<ui::DeferredTimer&(EntryForm*)> timer;
        // Types into a new document of the target kind what names `source`, not yet saved.
        std::function<void(EntryForm* target, EntryForm* source)> naming;
    };
    using namespace vouchers;
    const auto typeSerial = [](QLineEdit* box, EntryForm* source) { fixtures::typeOver(box, source->DocNo->text()); };
    const auto typeReference = [](EntryForm* target, EntryForm* source) {
        fixtures::typeOver(target->D1, source->D1->text());
    };
    const Route challanToInvoice{
        "challan into invoice", DeliveryChallanWindow, SaleInvoiceWindow, &challanToSaleInvoice, "Sale Invoice", false,
        [](EntryForm* f) { return f->ConvertBttn4; },
        [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<DeliveryChallans*>(f)->ConvertTimerInvoice2; },
        [&](EntryForm* t, EntryForm* s) { typeSerial(t->D2, s); }};
    const Route orderToInvoice{
        "order into invoice", SaleOrderWindow, SaleInvoiceWindow, &saleOrderToInvoice, "Sale Invoice", false,
        [](EntryForm* f) { return f->ConvertBttn4; },
        [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleOrders*>(f)->ConvertTimerInvoiceSimple; },
        typeReference};
    const Route orderToChallan{
        "order into challan", SaleOrderWindow, DeliveryChallanWindow, &saleOrderToChallan, "Delivery Challan", false,
        [](EntryForm* f) { return f->ConvertBttn2; },
        [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleOrders*>(f)->ConvertTimerDC; },
        typeReference};
    const Route invoiceToChallan{
        "invoice into challan", SaleInvoiceWindow, DeliveryChallanWindow, &saleInvoiceToChallan, "Delivery Challan",
        false, [](EntryForm* f) { return f->ConvertBttn2; },
        [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleInvoicesSimple*>(f)->ConvertTimerDC; },
        [&](EntryForm* t, EntryForm* s) { typeSerial(static_cast<DeliveryChallans*>(t)->InvoiceNo, s); }};
    const Route orderToBill{
        "purchase order into bill", PurchaseOrderWindow, PurchaseBillWindow, &purchaseOrderToBill, "Purchase Bill", true,
        [](EntryForm* f) { return static_cast<PurchaseOrders*>(f)->ConvertBttn3; },
        [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<PurchaseOrders*>(f)->ConvertTimer2; },
        [&](EntryForm* t, EntryForm* s) { typeSerial(t->D2, s); }};
    // Where the keyboard is as Convert is pressed: a box mid-text (clicked from), a grid cell's
    // editor open (clicked from), the button itself (pressed by Space).
    enum class Where { RemarksMidText, CellEditor, ButtonBySpace };
    // How the conversion ends: goes on; Yes refused by a book another program holds; Yes after
    // another copy converted the source while the question waited; Yes refused at the
    // conversion's tick, another copy having converted the saved source meanwhile; Yes with the
    // target window
    // holding typing not saved, whose own question is answered Yes (let go) or No (kept); the
    // question answered No or Esc.
    enum class End { Yes, YesLocked, YesMeanwhile, YesRefusedAtTick, YesOverTyping, YesKeepTyping, No, Escape };
    struct Case {
        const Route* route;
        Source source;
        Where where;
        End end;
    };
    const Route* routes[] = {&challanToInvoice, &orderToInvoice, &orderToChallan, &invoiceToChallan, &orderToBill};
    const End ends[] = {End::Yes,           End::YesLocked,     End::YesMeanwhile, End::YesRefusedAtTick,
                        End::YesOverTyping, End::YesKeepTyping, End::No,           End::Escape};
    // Every route, end and place; the source saved before (its question before its save) or new
    // (its question after its save) in turn. The question waited on by another copy is one
    // asked before the save.
    std::vector<Case> cases;
    for (std::size_t r = 0; r < std::size(routes); ++r)
        for (std::size_t e = 0; e < std::size(ends); ++e)
            for (const Where where : {Where::RemarksMidText, Where::CellEditor}) {
                const bool fresh = (r + e + std::size_t(where)) % 2 == 1 && ends[e] != End::YesMeanwhile;
                cases.push_back({routes[r], fresh ? Source::New : Source::Saved, where, ends[e]});
            }
    // The button pressed by a key keeps the keyboard, on a few of them.
    cases.push_back({&challanToInvoice, Source::Saved, Where::ButtonBySpace, End::Escape});
    cases.push_back({&orderToInvoice, Source::New, Where::ButtonBySpace, End::YesLocked});
    cases.push_back({&orderToChallan, Source::Saved, Where::ButtonBySpace, End::YesMeanwhile});
    cases.push_back({&invoiceToChallan, Source::Saved, Where::ButtonBySpace, End::No});
    cases.push_back({&orderToBill, Source::New, Where::ButtonBySpace, End::YesKeepTyping});

    const vouchers::SessionValues session{main->FYID,     main->FYStart,         main->FYEnd,
                                          main->KLVXUser, main->CurrencySymbol, qint64(main->SLocation)};
    const QDateTime now(db.today(), QTime(12, 0));
    const auto serial = [&](qint64 tranNo) {
        return db.conn().scalar(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"), {tranNo}).toString();
    };
    const auto ofKind = [&](int tranType) {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ?"), {tranType}).toLongLong();
    };
    // A new document in `window` in front: its party, one line and, for an order, a reference.
    int references = 0;
    const auto fresh = [&](const char* window, bool buys) {
        auto* f = qobject_cast<EntryForm*>(main->windows().open(QString::fromLatin1(window)));
        EXPECT_TRUE(f);
        if (!f)
            return f;
        f->NewRecord();
        QCoreApplication::processEvents();
        fixtures::typeOver(f->PartyCodeTxt, QString::number(buys ? vendor : customer));
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Grid->model()->index(0, vouchers::ItemCodeCol), "AJ1"));
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Grid->model()->index(0, vouchers::CrtnCol), "1"));
        // An order's customer reference; a bill's vendor invoice number.
        if (QLatin1String(window) == QLatin1String(SaleOrderWindow) || QLatin1String(window) == QLatin1String(PurchaseBillWindow))
            fixtures::typeOver(f->D1, QStringLiteral("CO-%1").arg(++references));
        return f;
    };
    const auto editorOf = [](EntryForm* f) { return fixtures::openCellEditor(f->Grid); };
    const char* endName[] = {"Yes",
                             "Yes refused by a locked book",
                             "Yes after a conversion elsewhere",
                             "Yes refused at the tick",
                             "Yes, the target's typing let go",
                             "Yes, the target's typing kept",
                             "No",
                             "Esc"};
    const char* whereName[] = {"remarks mid-text", "a cell's editor open", "Space on the button"};
    db::Connection other(db.path());

    for (const Case& c : cases) {
        const Route& r = *c.route;
        const std::string rowName = std::string(r.name) + (c.source == Source::New ? ", new, " : ", saved, ")
            + whereName[int(c.where)] + ", " + endName[int(c.end)];
        SCOPED_TRACE(rowName);
        const vouchers::ConversionRoute& route = r.route();
        const int targetKind = route.target->tranType;
        const int sourceKind = route.source->tranType;
        svc.setSafeAnswers(false);
        svc.clearRecords();
        // The source, and the document its question names.
        qint64 namedBy = 0;
        QString relation;
        EntryForm* form = nullptr;
        if (c.source == Source::Saved) {
            EntryForm* typed = fresh(r.sourceWindow, r.buys);
            ASSERT_TRUE(typed && typed->SaveRecord());
            typed->NewRecord();
            const qint64 saved = typed->LastSavedTranNo;
            namedBy = vouchers::convertDocument(main->KLVXconn, route, saved, session, now).tranNo;
            relation = QStringLiteral("was converted to");
            form = vouchers::ledgerRefHandOver(*main, QString::fromLatin1(r.sourceWindow), saved);
            ASSERT_TRUE(form && form->shownDocument() && form->shownDocument()->tranNo == saved);
        } else {
            form = fresh(r.sourceWindow, r.buys);
            ASSERT_TRUE(form);
            EntryForm* named = fresh(r.targetWindow, r.buys);
            ASSERT_TRUE(named);
            r.naming(named, form);
            ASSERT_TRUE(named->SaveRecord());
            namedBy = named->LastSavedTranNo;
            named->NewRecord();
            relation = QStringLiteral("is named by");
        }
        // A new source not saved in the end leaves its serial to the next row's: the document
        // that named it names no other once the row is done.
        const auto cancelNamed = qScopeGuard([&, fresh = c.source == Source::New, namedBy] {
            if (fresh)
                db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {namedBy});
        });
        // The target window holding typing not saved: the document the question named, shown
        // there with its remarks typed over.
        const bool overTyping = c.end == End::YesOverTyping || c.end == End::YesKeepTyping;
        EntryForm* holder = nullptr;
        if (overTyping) {
            holder = vouchers::ledgerRefHandOver(*main, QString::fromLatin1(r.targetWindow), namedBy);
            ASSERT_TRUE(holder && holder->shownDocument() && holder->shownDocument()->tranNo == namedBy);
            holder->Desc->setText(QStringLiteral("typed there"));
            ASSERT_TRUE(holder->documentChanged());
        }
        ASSERT_EQ(main->windows().open(QString::fromLatin1(r.sourceWindow)), form);
        QCoreApplication::processEvents();
        QPushButton* button = r.button(form);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        form->Desc->setText(QStringLiteral("hello world"));
        // The control that holds the keyboard, and its text box: a cell's editor is opened again
        // after the click closed it, so it is looked for anew.
        QPointer<QWidget> held;
        std::function<QLineEdit*()> box = [] { return static_cast<QLineEdit*>(nullptr); };
        switch (c.where) {
        case Where::RemarksMidText:
            form->Desc->setFocus(Qt::OtherFocusReason);
            form->Desc->setCursorPosition(5);
            held = form->Desc;
            box = [form] { return form->Desc; };
            break;
        case Where::CellEditor: {
            form->Grid->setFocus();
            form->Grid->setCurrentIndex(form->Grid->model()->index(0, vouchers::CrtnCol));
            QTest::keyClick(form->Grid, Qt::Key_F2);
            QLineEdit* editor = editorOf(form);
            ASSERT_TRUE(editor);
            editor->setCursorPosition(0);
            held = editor;
            box = [&, form] { return editorOf(form); };
            break;
        }
        case Where::ButtonBySpace:
            button->setFocus(Qt::TabFocusReason);
            held = button;
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return held->hasFocus() && (!onX() || hasKeyboard(main.get())); }, WaitMs));
        const std::string before = boxState(box());
        const qint64 targets = ofKind(targetKind);
        const qint64 sources = ofKind(sourceKind);
        const qint64 sourceKey = form->shownDocument() ? form->shownDocument()->tranNo : 0;

        // The press, the questions answered, and what follows.
        const bool locked = c.end == End::YesLocked;
        const auto lock = [&] {
            other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
            // Not the user's patience: the wait for a lock that is not let go.
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 50"));
        };
        if (locked && c.source == Source::New)
            lock(); // no question before the save
        // What is said, in order.
        const QString caption = QString::fromLatin1(r.targetCaption);
        const QString again = QStringLiteral("This %1 %2 %3 No. %4. Convert it again?")
                                  .arg(route.sourceName, relation, caption, serial(namedBy));
        // A saved source is asked about first, then about the target's typing; a new one about
        // the target's typing, then, once saved, about what names it.
        QStringList expected;
        if (c.source == Source::Saved)
            expected << again;
        if (overTyping)
            expected << QStringLiteral("The %1 window shows %2 No. %3 with changes not saved. The converted document is "
                                       "to be shown there instead. Discard the changes and convert?")
                            .arg(holder->windowTitle(), caption, serial(namedBy));
        if (c.source == Source::New && !locked && c.end != End::YesKeepTyping)
            expected << again;
        qint64 meanwhile = 0;
        int answers = 0;
        const auto answer = [&](QMessageBox* m) -> QString {
            ++answers;
            if (m->text().endsWith(QLatin1String("and convert?")))
                return c.end == End::YesKeepTyping ? QStringLiteral("alt+n") : QStringLiteral("alt+y");
            if (!m->text().endsWith(QLatin1String("Convert it again?")))
                return QStringLiteral("Return");
            if (c.end == End::No)
                return QStringLiteral("alt+n");
            if (c.end == End::Escape)
                return QStringLiteral("Escape");
            if (locked && c.source == Source::Saved)
                lock();
            if (c.end == End::YesMeanwhile && !meanwhile)
                meanwhile = vouchers::convertDocument(other, route, sourceKey, session, now,
                                                      vouchers::pathEnds(vouchers::relatedDocuments(
                                                          other, sourceKey, vouchers::convertAgainKinds(route))))
                                .tranNo;
            return QStringLiteral("alt+y");
        };
        // The conversion's own tick, once the source is saved and the main window has the
        // keyboard again, as it has within the second the tick waits; none once every question
        // is answered and the save did not go on.
        const auto tick = [&] {
            if (!QTest::qWaitFor([&] {
                    return (r.timer(form).isArmed() && hasKeyboard(main.get()) && main->isActiveWindow())
                        || (answers >= int(expected.size()) && !QApplication::activeModalWidget()
                            && !r.timer(form).isArmed());
                }, 2 * WaitMs))
                return;
            if (!r.timer(form).isArmed())
                return;
            if (c.end == End::YesRefusedAtTick)
                meanwhile = vouchers::convertDocument(other, route, form->LastSavedTranNo, session, now,
                                                      vouchers::pathEnds(vouchers::relatedDocuments(
                                                          other, form->LastSavedTranNo, vouchers::convertAgainKinds(route))))
                                .tranNo;
            r.timer(form).fireNow();
        };
        const auto press = [&] {
            if (c.where == Where::ButtonBySpace)
                Keyboard::press(QStringLiteral("space"));
            else
                Keyboard::click(button, button->rect().center());
        };
        QStringList said;
        const int count = int(expected.size()) + (locked || c.end == End::YesRefusedAtTick ? 1 : 0);
        const std::string fault = messagesBy(form, press, count, said, answer, tick);
        if (locked) {
            main->KLVXconn.executeScript(QStringLiteral("PRAGMA busy_timeout = 5000"));
            other.executeScript(QStringLiteral("ROLLBACK"));
        }
        ASSERT_EQ(fault, "");
        if (locked)
            expected << QStringLiteral("The %1 could not be saved. Another program is writing to the database; try "
                                       "again.")
                            .arg(route.sourceName);
        if (c.end == End::YesRefusedAtTick)
            expected << QStringLiteral("This %1 was converted to %2 No. %3 meanwhile elsewhere.")
                            .arg(route.sourceName, caption, serial(meanwhile));
        EXPECT_EQ(said, expected);
        // Stopped by what the other copy's conversion changed of the source as shown: said under
        // the grid, nothing written.
        if (c.end == End::YesMeanwhile) {
            const auto mark = [&](qint64 tranNo) {
                const QString n = serial(tranNo);
                const QString dated = db.today().toString(QStringLiteral("dd-MM-yyyy"));
                return &r == &orderToChallan   ? QStringLiteral("Delievery Challan No %1").arg(n)
                    : &r == &invoiceToChallan ? QStringLiteral("Delivery Challan No. %1 Dated %2").arg(n, dated)
                    : &r == &orderToBill      ? QStringLiteral("Purchase Invoice No. %1").arg(n)
                                              : QStringLiteral("Invoice No. %1").arg(n);
            };
            EXPECT_EQ(ui::CellRefusals::of(form->Grid)->messageLine()->text(),
                      QStringLiteral("Not saved: changed elsewhere meanwhile: %1 now reads %2. Check it and save again.")
                          .arg(mark(namedBy), mark(meanwhile)));
        }

        if (c.end == End::Yes || c.end == End::YesOverTyping) {
            // The new document's window in front, the keyboard in its first box, typing on at
            // its end: the next key goes after the code, nothing replaced.
            EXPECT_EQ(ofKind(targetKind), targets + 1);
            auto* target = qobject_cast<EntryForm*>(main->windows().find(QString::fromLatin1(r.targetWindow)));
            ASSERT_TRUE(target);
            const QVariant made =
                db.conn().scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = ?"), {targetKind});
            ASSERT_TRUE(target->shownDocument());
            EXPECT_EQ(target->shownDocument()->tranNo, made.toLongLong());
            EXPECT_TRUE(QTest::qWaitFor([&] { return target->PartyCodeTxt->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
                << "the keyboard is with " << focusName();
            EXPECT_EQ(frontTitle(), target->parentWidget()->windowTitle());
            EXPECT_EQ(target->Desc->text(), QStringLiteral("hello world")) << "the remarks typed there stayed";
            const QString code = target->PartyCodeTxt->text();
            Keyboard::press(QStringLiteral("BackSpace"));
            const std::string typedOn =
                QStringLiteral("\"%1\" cursor %2 selected \"\"").arg(code.chopped(1)).arg(code.size() - 1).toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxState(target->PartyCodeTxt) == typedOn; }, WaitMs))
                << boxState(target->PartyCodeTxt);
            // The code as it was, for the rows after.
            Keyboard::type(code.right(1));
            EXPECT_TRUE(QTest::qWaitFor([&] { return target->PartyCodeTxt->text() == code; }, WaitMs));
            target->acceptAsShown();
            continue;
        }
        // Nothing made here; the source in front with the keyboard where Convert was pressed,
        // as it was left; the next key lands there.
        EXPECT_EQ(ofKind(targetKind), targets + (meanwhile ? 1 : 0));
        EXPECT_EQ(ofKind(sourceKind), sources + (c.source == Source::New && !locked && c.end != End::YesKeepTyping ? 1 : 0))
            << "a source saved where nothing was to be written";
        if (holder) {
            EXPECT_EQ(holder->Desc->text(), QStringLiteral("typed there"));
            EXPECT_TRUE(holder->shownDocument() && holder->shownDocument()->tranNo == namedBy);
            holder->acceptAsShown();
        }
        // A new source the press saved is shown again from the book: the cell's typing the click
        // committed is saved, its row is a saved line now, no more the row typed in; the grid has
        // the keyboard and no editor is opened, nothing put into a cell. A saved source shown
        // again keeps its rows: the editor opens again on its own row.
        const bool savedHere = c.source == Source::New && !locked && c.end != End::YesKeepTyping;
        if (c.where == Where::CellEditor && savedHere) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return form->Grid->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
                << "the keyboard is with " << focusName();
            EXPECT_EQ(frontTitle(), form->parentWidget()->windowTitle());
            EXPECT_EQ(boxState(box()), "no box");
            form->acceptAsShown();
            continue;
        }
        // A cell's editor is one opened again.
        const auto keyboardAt = [&]() -> QWidget* { return c.where == Where::CellEditor ? box() : held.data(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardAt() && keyboardAt()->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
            << "the keyboard is with " << focusName() << ", " << boxState(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        EXPECT_EQ(frontTitle(), form->parentWidget()->windowTitle());
        EXPECT_EQ(boxState(box()), before);
        switch (c.where) {
        case Where::RemarksMidText:
            Keyboard::type(QStringLiteral("Z"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return form->Desc->text() == QStringLiteral("helloZ world"); }, WaitMs))
                << "the keys made \"" << form->Desc->text().toStdString() << "\"; the keyboard is with " << focusName();
            break;
        case Where::CellEditor: {
            const QString was = QString::fromStdString(before).section(u'"', 1, 1);
            Keyboard::type(QStringLiteral("2"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return box() && box()->text() == u'2' + was; }, WaitMs))
                << "the keys made " << boxState(box()) << "; the keyboard is with " << focusName();
            if (QLineEdit* editor = box())
                QTest::keyClick(editor, Qt::Key_Escape);
            break;
        }
        case Where::ButtonBySpace: {
            // Space presses Convert again: its first question, closed by Esc, gives the keyboard
            // back to the button again.
            QStringList more;
            EXPECT_EQ(messagesBy(form, [] { Keyboard::press(QStringLiteral("space")); }, 1, more,
                                 [](QMessageBox*) { return QStringLiteral("Escape"); }),
                      "");
            EXPECT_EQ(more.size(), 1) << more.join(u'|').toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return held && held->hasFocus() && hasKeyboard(main.get()); }, WaitMs))
                << "the keyboard is with " << focusName();
            break;
        }
        }
        form->acceptAsShown();
    }
}

} // namespace

// A master window following a change another copy saved to the record it shows, when the window
// has the keyboard back (from another program, as from that copy's window), keeps the cursor
// and selection the user left in its box: the key typed next lands there. On a bare X display,
// where nothing gives the keyboard back by itself.
TEST_F(BareDisplayTest, AMasterBoxFollowingAnotherCopysSaveKeepsItsCursorAndSelection)
{
    db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (2, 'Trade')"));
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    const std::unique_ptr<shell::Parent> main = fixtures::loggedIn(db.path());
    main->MDIForm_Load();
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> place; // the cursor and selection the user leaves
        std::string state;                     // the box once back, as it reads now
        QString typed;
        QString expected;
    } cases[] = {
        {"the cursor after the name's second letter", [](QLineEdit* box) { box->setCursorPosition(2); },
         "\"Trade and retail\" cursor 2 selected \"\"", QStringLiteral("X"), QStringLiteral("TrXade and retail")},
        {"the name selected backwards", [](QLineEdit* box) { box->setSelection(5, -5); },
         "\"Trade and retail\" cursor 0 selected \"Trade\"", QStringLiteral("Y"), QStringLiteral("Y and retail")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("UPDATE bizsectors SET SectorName = 'Trade' WHERE SectorID = 2"));
        accounts::Sectors sectors(*main);
        const QList<QListWidgetItem*> trade = sectors.LocList->findItems(QStringLiteral("Trade"), Qt::MatchExactly);
        ASSERT_EQ(trade.size(), 1);
        sectors.LocList_Click(sectors.LocList->row(trade.front()));
        sectors.show();
        sectors.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(&sectors); }, WaitMs)) << "the window never had the keyboard";
        sectors.LocName->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sectors.LocName->hasFocus(); }, WaitMs));
        c.place(sectors.LocName);

        // Another program has the keyboard while another copy saves the sector.
        AnotherProgram other;
        ASSERT_TRUE(other.takeKeyboard()) << "the other program never had the keyboard";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sectors.isActiveWindow(); }, WaitMs)) << "the window stayed active";
        db::Connection(db.path()).execute(QStringLiteral("UPDATE bizsectors SET SectorName = 'Trade and retail' WHERE SectorID = 2"));
        xdotool({QStringLiteral("windowfocus"), QString::number(sectors.winId())});

        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return hasKeyboard(&sectors) && sectors.LocName->text() == QStringLiteral("Trade and retail"); }, WaitMs))
            << "the box reads " << boxState(sectors.LocName) << "; the keyboard is with " << focusName();
        EXPECT_TRUE(sectors.LocName->hasFocus()) << "the keyboard is with " << focusName();
        EXPECT_EQ(boxState(sectors.LocName), c.state);
        Keyboard::type(c.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sectors.LocName->text() == c.expected; }, WaitMs))
            << "the key made " << boxState(sectors.LocName) << "; the keyboard is with " << focusName();
        // Typed over the followed name, the save writes it: the window showed the other copy's save.
        sectors.SaveBttn->click();
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT SectorName FROM bizsectors WHERE SectorID = 2")).toString(),
                  c.expected);
        other.close();
    }
}
