// The desktop service against real Qt dialogs, driven by a timer while they run modally.
#include "platform/ui/ScriptedService.h"
#include "platform/ui/Service.h"
#include "fixtures/Patience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal widget as soon as the event loop shows it.
void whenModalShows(std::function<void(QWidget*)> act)
{
    // The zero timer fires once an event loop runs, which here is the modal dialog's own, so this
    // must be called before the call that blocks. The timer keeps its own copy of act, as this
    // function has returned by then. An act that leaves the dialog open would keep the test
    // waiting in that call.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

// One box to show, how to leave it, and what must come of it, in Qt's terms and in those of ui.
struct BoxCase {
    ui::Buttons buttons;
    QMessageBox::StandardButtons expectedQt;
    QMessageBox::StandardButton click; // NoButton: press Esc
    ui::Button expected;
    QMessageBox::StandardButton expectedDefault; // what Enter presses
};

class DesktopMessageBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DesktopMessageBox, ShowsTheBoxAndReturnsTheButtonPressed)
{
    // With no service installed, ui::messageBox goes to the desktop service and opens a real box.
    ASSERT_EQ(ui::installedService(), nullptr);
    const BoxCase c = GetParam();
    QString seenText, seenTitle;
    // Starts as a value the test does not expect, a warning icon being asked for, so a box that
    // was never looked at cannot pass. The default button below starts as NoButton for the same
    // reason.
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons seenButtons;
    QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
    whenModalShows([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        // The box gives its default as a push button; standardButton() turns that into the enum
        // value the case lists.
        seenDefault = box->standardButton(box->defaultButton());
        // Everything is read before this point, because closing the box ends the modal call.
        if (c.click == QMessageBox::NoButton)
            box->reject(); // what Esc and the close box do
        else
            box->button(c.click)->click();
    });
    const ui::Button answer =
        ui::messageBox("Do you want to save back-up of your data?", "Back-Up Confirmation",
                       ui::Icon::Warning, c.buttons);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(seenText, "Do you want to save back-up of your data?");
    EXPECT_EQ(seenTitle, "Back-Up Confirmation");
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
    EXPECT_EQ(seenButtons, c.expectedQt);
    EXPECT_EQ(seenDefault, c.expectedDefault);
    // ui::defaultButton must name the same button as the real box. The cases have only OK, Yes and
    // No as defaults, so what is neither OK nor Yes is No.
    EXPECT_EQ(ui::defaultButton(c.buttons), c.expectedDefault == QMessageBox::Ok    ? ui::Button::Ok
                                            : c.expectedDefault == QMessageBox::Yes ? ui::Button::Yes
                                                                                    : ui::Button::No);
}

// Some button sets come twice, once with a click and once with Esc. Esc gives Cancel where the box
// has that button, and No for YesNoDefaultNo, which has none; a click on Yes there still gives
// Yes, so the default only decides what Enter does.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DesktopMessageBox,
    ::testing::Values(
        BoxCase{ui::Buttons::Ok, QMessageBox::Ok, QMessageBox::Ok, ui::Button::Ok, QMessageBox::Ok},
        BoxCase{ui::Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                ui::Button::Cancel, QMessageBox::Ok},
        BoxCase{ui::Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                ui::Button::Yes, QMessageBox::Yes},
        BoxCase{ui::Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::No, ui::Button::No, QMessageBox::Yes},
        BoxCase{ui::Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::NoButton, ui::Button::Cancel, QMessageBox::Yes},
        BoxCase{ui::Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton,
                ui::Button::Cancel, QMessageBox::Ok},
        BoxCase{ui::Buttons::YesNoDefaultNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                ui::Button::Yes, QMessageBox::No},
        BoxCase{ui::Buttons::YesNoDefaultNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                ui::Button::No, QMessageBox::No}));

// A window manager shows a box's title in its title bar in a bold face, beside the window's
// icon and buttons: a short question under a long title is shown in a box wide enough for the
// whole title there (a narrower one shows "Payme...ndors"), whatever the text.
TEST(DesktopService, ABoxLeavesItsTitleBarRoomForTheWholeTitle)
{
    ASSERT_EQ(ui::installedService(), nullptr);
    for (const QString& title : {QStringLiteral("Payments to Vendors"), QStringLiteral("Sale Returns / Credit Notes")}) {
        int width = 0;
        int needed = 0;
        whenModalShows([&](QWidget* w) {
            width = w->width();
            QFont bold = w->font();
            // Measured in bold because a title bar's face is wider than the box's own. The
            // allowance is 4 * 20 + 20 = 100 px, so a title 180 px wide in bold needs a box of at
            // least 280 px.
            bold.setBold(true);
            // The title, and an icon and three buttons of some 20 px with their spacing.
            needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * 20 + 20;
            // Closes the box so that messageBox returns; the answer does not matter here, only the
            // width read above.
            static_cast<QDialog*>(w)->reject();
        });
        ui::messageBox(QStringLiteral("Discard the changes?"), title, ui::Icon::Question, ui::Buttons::YesNoDefaultNo);
        EXPECT_GE(width, needed) << title.toStdString();
    }
}

TEST(DesktopService, IconsMapToTheBoxIcons)
{
    const std::pair<ui::Icon, QMessageBox::Icon> cases[] = {
        {ui::Icon::None, QMessageBox::NoIcon},
        {ui::Icon::Information, QMessageBox::Information},
        {ui::Icon::Critical, QMessageBox::Critical},
        {ui::Icon::Question, QMessageBox::Question},
    };
    for (const auto& [icon, qtIcon] : cases) {
        // Warning is not among the cases, so a lambda that never ran would leave a value that
        // matches none of them.
        QMessageBox::Icon seen = QMessageBox::Warning;
        whenModalShows([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(ui::messageBox("Invalid Party", "Invalid Party", icon), ui::Button::Ok);
        EXPECT_EQ(seen, qtIcon);
    }
}

// A window with two boxes, shown and active, the focus in the first.
struct TwoBoxes {
    // Declared first because both line edits take it as their parent, and it deletes them with
    // itself.
    QWidget window;
    QLineEdit* first = new QLineEdit(QStringLiteral("first"), &window);
    QLineEdit* second = new QLineEdit(QStringLiteral("second"), &window);
    TwoBoxes()
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(first);
        column->addWidget(second);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // A widget has the keyboard focus only in an active window, so the focus checks of the
        // tests mean something only after this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus(Qt::OtherFocusReason);
        // Puts the cursor between "fi" and "rst". An x typed there gives "fixrst", which shows
        // later that the focus came back with the cursor unmoved and nothing selected.
        first->setCursorPosition(2);
    }
};

TEST(DesktopService, WhenTheBoxClosesTheFocusGoesBackOrToTheControlItIsAbout)
{
    TwoBoxes w;
    whenModalShows([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    ui::messageBox("Cannot Save", "Cannot Save");
    // The window system may activate the window some time after the box has closed, so this waits
    // for it, up to PatienceMs, instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window && w.first->hasFocus(); },
                                fixtures::PatienceMs));
    EXPECT_FALSE(w.first->hasSelectedText()) << "back where it was, as it was";
    // Typing goes on at once, without a click.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    EXPECT_EQ(w.first->text(), "fixrst");

    whenModalShows([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    // Naming a control changes where the focus goes: to the second box, though the first had it
    // when the message opened.
    ui::messageBox("Invalid Party", "Invalid Party", ui::Icon::Information, ui::Buttons::Ok, w.second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window && w.second->hasFocus(); },
                                fixtures::PatienceMs));
    // The whole text is selected, so that typing replaces the entry the message was about.
    EXPECT_EQ(w.second->selectedText(), "second");
}

TEST(DesktopService, AModalDialogGivesTheKeyboardBackHoweverItCloses)
{
    // A dialog over the window as the forms open theirs: a box to type in and an OK button.
    struct Way {
        const char* name;
        // Closes the running dialog in one way; result is what showModal must then return.
        std::function<void(QDialog&)> close;
        int result;
    };
    const Way ways[] = {
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"the title bar's close", [](QDialog& d) { d.close(); }, QDialog::Rejected},
        {"OK", [](QDialog& d) { d.findChild<QPushButton*>()->click(); }, QDialog::Accepted},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Built afresh for each way, so the text is "first" again. It stands before the dialog,
        // which is its window's child: the dialog is destroyed first, and the window never tries
        // to delete an object on the stack.
        TwoBoxes w;
        QDialog dialog(&w.window);
        auto* find = new QLineEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(find);
        column->addWidget(ok);
        whenModalShows([&](QWidget* shown) {
            EXPECT_EQ(shown, &dialog);
            // Lets the dialog become active first, so that the focus has really left the window
            // beneath before it has to come back.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            find->setFocus(Qt::OtherFocusReason);
            // Typed into the dialog's own box. None of it may turn up in the window's first box,
            // whose text is checked at the end.
            QTest::keyClicks(find, "12");
            way.close(dialog);
        });
        EXPECT_EQ(ui::showModal(dialog), way.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window && w.first->hasFocus(); },
                                    fixtures::PatienceMs));
        // Sent to whichever widget has the focus, as real typing would be, so the text is right
        // only if both the focus and the cursor were kept.
        QTest::keyClicks(QApplication::focusWidget(), "x");
        EXPECT_EQ(w.first->text(), "fixrst");
    }
}

TEST(DesktopService, AModalDialogThatMovedTheFocusLeavesItWhereItPutIt)
{
    // The dialog's work (a found document loaded) chose the covered window's next control.
    TwoBoxes w;
    QDialog dialog(&w.window);
    whenModalShows([&](QWidget*) {
        // The window is covered and not active, so this only marks the control to get the focus
        // when the window is active again. Putting the focus back to the first box after the
        // dialog closes would undo that choice.
        w.second->setFocus(Qt::OtherFocusReason);
        dialog.accept();
    });
    EXPECT_EQ(ui::showModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window && w.second->hasFocus(); },
                                fixtures::PatienceMs));
}

TEST(DesktopService, ShowModalRunsTheDialogModallyAndReturnsItsResult)
{
    QDialog dialog;
    bool wasModal = false;
    whenModalShows([&](QWidget* w) {
        wasModal = (w == &dialog);
        // 7 is neither Accepted (1) nor Rejected (0), so it shows that the dialog's own result is
        // passed on and not reduced to yes or no.
        dialog.done(7);
    });
    EXPECT_EQ(ui::service().showModal(dialog), 7);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DesktopService, ScreenWidthIsInTwipsOfTheLogicalInch)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // An inch has 1440 twips, so the width is pixels / dots per inch * 1440: a screen 1920 px wide
    // at 96 dots per inch is 20 inches, or 28800 twips.
    const int expected =
        qRound(screen->geometry().width() * 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_GT(expected, 0);
    EXPECT_EQ(ui::service().screenWidthTwips(), expected);
}

TEST(DesktopService, StartingAMissingProgramReportsFailure)
{
    EXPECT_FALSE(ui::service().startProgram("./no such directory/Back-Up Utility.exe", {}));
}

TEST(ScopedService, InstallsForItsLifetimeAndRestoresThePreviousOne)
{
    ASSERT_EQ(ui::installedService(), nullptr);
    // Both outlive the scopes below, so their records can still be read once neither is installed.
    ui::ScriptedService outer, inner;
    {
        ui::ScopedService useOuter(outer);
        EXPECT_EQ(&ui::service(), &outer);
        {
            // Scopes nest: the inner one hides the outer service, and its end brings that one
            // back, not the desktop service. They must end in the reverse order of their making,
            // as blocks ensure.
            ui::ScopedService useInner(inner);
            EXPECT_EQ(&ui::service(), &inner);
            ui::messageBox("inner", "T");
        }
        EXPECT_EQ(&ui::service(), &outer);
        ui::messageBox("outer", "T");
    }
    // The outermost scope leaves no service installed, the state that the desktop tests check for
    // before they open a real box.
    EXPECT_EQ(ui::installedService(), nullptr);
    // One message in each record shows that a box goes only to the service installed at that
    // moment.
    ASSERT_EQ(inner.messages().size(), 1);
    EXPECT_EQ(inner.messages()[0].text, "inner");
    ASSERT_EQ(outer.messages().size(), 1);
    EXPECT_EQ(outer.messages()[0].text, "outer");
}

} // namespace
