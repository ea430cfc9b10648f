// Enter on a focused push button presses it, in plain windows and dialogs, with real keys.
#include "platform/ui/FormWidgets.h"
#include "platform/ui/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

class WindowKeysTest : public ::testing::Test {
protected:
    void SetUp() override { keys.reset(ui::installWindowKeys(*qApp)); }

    static void activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    std::unique_ptr<QObject> keys;
};

TEST_F(WindowKeysTest, EnterOnAFocusedButtonOfAWindowPressesIt)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    QPushButton* print = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), &window);
    column->addWidget(box);
    column->addWidget(print);
    // A window shortcut on Enter does not take it from the button.
    auto* enterAction = new QAction(&window);
    enterAction->setShortcut(QKeySequence(Qt::Key_Return));
    window.addAction(enterAction);
    QSignalSpy pressed(print, &QPushButton::clicked);
    QSignalSpy shortcut(enterAction, &QAction::triggered);
    activate(window);

    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(print->hasFocus());
    QTest::keyClick(print, Qt::Key_Return);
    QTest::keyClick(print, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(print, Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(shortcut.count(), 0);
    // Shift+Enter and Enter in the box are not the button's.
    QTest::keyClick(print, Qt::Key_Return, Qt::ShiftModifier);
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(shortcut.count(), 1);
    // A disabled button is never pressed (nor focused; the key goes elsewhere).
    print->setFocus(Qt::OtherFocusReason);
    print->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 3);
}

TEST_F(WindowKeysTest, InADialogEnterPressesTheFocusedButtonNotTheDefaultOne)
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    auto* find = new QPushButton(QStringLiteral("Find"), &dialog);
    find->setDefault(true);
    QPushButton* refresh = ui::formButton(QStringLiteral("Refresh"), QStringLiteral("RefBttn"), &dialog);
    column->addWidget(box);
    column->addWidget(find);
    column->addWidget(refresh);
    QSignalSpy found(find, &QPushButton::clicked);
    QSignalSpy refreshed(refresh, &QPushButton::clicked);
    activate(dialog);

    refresh->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(refresh, Qt::Key_Return);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(found.count(), 0);
    // Enter in a box still presses the dialog's default button.
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(WindowKeysTest, TakenOffWhenTheFilterIsDeleted)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QPushButton* print = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), &window);
    column->addWidget(print);
    QSignalSpy pressed(print, &QPushButton::clicked);
    activate(window);
    print->setFocus(Qt::OtherFocusReason);
    keys.reset();
    // A plain window's button ignores Enter by itself: the rule above is ours.
    QTest::keyClick(print, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);
}

} // namespace
