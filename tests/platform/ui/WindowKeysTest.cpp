// The keys every window shares, with real key events: Enter on a focused push button presses it
// in plain windows and dialogs, and Alt+F4 closes the window it is pressed in.
#include "platform/ui/FormWidgets.h"
#include "platform/ui/WindowKeys.h"

#include "fixtures/Patience.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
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

// A box whose leaving fills another, as a returned bill's number fills the vendor's invoice.
class FillOnLeave : public QObject {
public:
    FillOnLeave(QLineEdit* from, QLineEdit* to) : QObject(from), m_from(from), m_to(to) { from->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && !m_from->text().isEmpty())
            m_to->setText(QStringLiteral("VINV-") + m_from->text());
        return false;
    }

private:
    QLineEdit* m_from;
    QLineEdit* m_to;
};

TEST_F(WindowKeysTest, AShortcutLeavesTheBoxBeingTypedInBeforeItsButtonChecks)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* number = new QLineEdit(&window);
    auto* invoice = new QLineEdit(&window);
    auto* grid = new QTableWidget(2, 2, &window);
    QPushButton* save = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), &window);
    for (QWidget* w : std::initializer_list<QWidget*>{number, invoice, grid, save})
        column->addWidget(w);
    new FillOnLeave(number, invoice);
    QStringList seen; // what the button's check found, once per press
    QObject::connect(save, &QPushButton::clicked, [&] { seen << invoice->text(); });
    ui::clickShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_S), save);
    activate(window);

    // Typed, not left: the fill runs first, then the check, and the focus is back in the box.
    number->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(number, QStringLiteral("501"));
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList{"VINV-501"});
    EXPECT_TRUE(number->hasFocus());
    QTest::keyClicks(number, QStringLiteral("2"));
    EXPECT_EQ(number->text(), "5012") << "the box takes typing again at once";

    // A check that sends the focus elsewhere keeps it there.
    auto moveOn = QObject::connect(save, &QPushButton::clicked, [&] { invoice->setFocus(Qt::OtherFocusReason); });
    number->setFocus(Qt::TabFocusReason);
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen.last(), "VINV-5012");
    EXPECT_TRUE(invoice->hasFocus());
    QObject::disconnect(moveOn);

    // A check that shows a message leaves the window inactive until the message is gone: the
    // box is the one the window gives the focus back to.
    QWidget message;
    auto shown = QObject::connect(save, &QPushButton::clicked, [&] { activate(message); });
    number->setFocus(Qt::TabFocusReason);
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    QObject::disconnect(shown);
    message.hide();
    activate(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return number->hasFocus(); }, 5000));

    // A grid's open cell stays the grid's: its save step commits it.
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grid->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // A disabled button checks nothing, as a click could not press it.
    save->setEnabled(false);
    number->setFocus(Qt::TabFocusReason);
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen.size(), 4);
}

// A window that asks before it closes, as a document window with typed entries does; No keeps it.
class AsksOnClose : public QDialog {
public:
    bool agree = false;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++asked;
        if (agree)
            QDialog::closeEvent(event);
        else
            event->ignore();
    }
};

TEST_F(WindowKeysTest, AltF4ClosesTheWindowItIsPressedInThroughItsOwnClose)
{
    AsksOnClose window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* menuButton = new QPushButton(QStringLiteral("More"), &window);
    auto* menu = new QMenu(menuButton);
    menu->addAction(QStringLiteral("Print"));
    menuButton->setMenu(menu);
    column->addWidget(box);
    column->addWidget(menuButton);
    // Ctrl+F4 and Esc stay the window's own.
    auto* closeChild = new QAction(&window);
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    window.addAction(closeChild);
    auto* altF4Action = new QAction(&window);
    altF4Action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    window.addAction(altF4Action);
    QSignalSpy ctrlF4(closeChild, &QAction::triggered);
    QSignalSpy altF4Shortcut(altF4Action, &QAction::triggered);
    activate(window);
    box->setFocus(Qt::OtherFocusReason);

    // The window says No: it stays, the box keeps the keyboard.
    QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(window.asked, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(altF4Shortcut.count(), 0) << "the key is the window's close, before any shortcut";
    // Ctrl+F4 is not Alt+F4.
    QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(ctrlF4.count(), 1);
    EXPECT_EQ(window.asked, 1);
    // An open menu keeps its keys: the window is not asked.
    menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, fixtures::PatienceMs));
    QTest::keyClick(menu, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(window.asked, 1);
    menu->hide();

    // The window agrees: it closes, as by its close button.
    window.agree = true;
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(window.asked, 2);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Whether `view` paints a cell in the desktop's highlight colour.
bool paintsHighlight(QAbstractItemView* view)
{
    const QColor highlight = QApplication::palette(view).color(QPalette::Active, QPalette::Highlight);
    const QImage shot = view->viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == highlight)
                return true;
    return false;
}

TEST_F(WindowKeysTest, OnlyTheGridWithTheFocusPaintsItsCurrentCellHighlighted)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* grid = new QTableWidget(3, 3, &window);
    auto* other = new QTableWidget(3, 3, &window);
    auto* remarks = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{grid, other, remarks})
        column->addWidget(w);
    activate(window);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(1, 1);
    other->setCurrentCell(0, 0); // selected while another control has the focus
    QApplication::processEvents();
    EXPECT_TRUE(paintsHighlight(grid));
    EXPECT_FALSE(paintsHighlight(other));
    // Enter on an empty line leaves for Remarks: the grid keeps its current cell, quietly.
    remarks->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_FALSE(paintsHighlight(grid));
    EXPECT_FALSE(paintsHighlight(other));
    // Back in the grid, it shows it has the keys again; its open cell counts as the grid.
    grid->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(paintsHighlight(grid));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    grid->setCurrentCell(2, 2);
    QApplication::processEvents();
    EXPECT_TRUE(paintsHighlight(grid));
    other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(paintsHighlight(grid));
    EXPECT_TRUE(paintsHighlight(other));
}

} // namespace

// A button the program puts the focus on (the first control of a window opening, the focus
// given back after a message) shows the style's focus frame at once, not only after a Tab:
// the same button drawn before and after the focus differs.
TEST_F(WindowKeysTest, AButtonFocusedByTheProgramShowsItsFocusFrame)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QPushButton* previous = ui::formButton(QStringLiteral("<<"), QStringLiteral("PrevBttn"), &window);
    auto* other = new QLineEdit(&window);
    column->addWidget(previous);
    column->addWidget(other);
    activate(window);
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage without = previous->grab().toImage();

    previous->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(previous->hasFocus());
    EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_NE(previous->grab().toImage(), without);
}
