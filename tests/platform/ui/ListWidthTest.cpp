// A list box is as wide as its form makes it, in every window the registry or ui::showModal
// opens: a long entry neither widens the box nor its window, and shows whole in the open
// list. A box kept to the room of its widest value keeps it beside a long entry. A list with a
// text part shows its entry from its start once the focus has left it.
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/Service.h"
#include "platform/ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString LongName = QStringLiteral(
    "Wasim Brothers Wholesale Traders & General Order Suppliers (Pvt.) Ltd., Main Boulevard Gulberg III");

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A document header's row: a serial box, a location list and an employee list, filled with
// `entry` as the forms fill them, before they are shown.
template <class Base>
class ListForm : public Base {
public:
    QLineEdit* serial = new QLineEdit(this);
    QComboBox* location = new QComboBox(this);
    QComboBox* employee = new QComboBox(this);

    explicit ListForm(const QString& entry)
    {
        serial->setObjectName(QStringLiteral("DocNo"));
        employee->setEditable(true);
        for (QComboBox* list : {location, employee})
            list->addItems({QStringLiteral("Shop"), entry});
        ui::keepRoomFor(serial, QStringLiteral("99999999"));
        auto* row = new QGridLayout(this);
        row->addWidget(serial, 0, 0);
        row->addWidget(location, 0, 1);
        row->addWidget(employee, 0, 2);
    }
};

class ListWidthTest : public ::testing::Test {
protected:
    ListWidthTest()
    {
        main.setCentralWidget(area);
        main.resize(1024, 700);
        registry.registerChild(QStringLiteral("Short"), [] { return new ListForm<QWidget>(QStringLiteral("Van")); });
        registry.registerChild(QStringLiteral("Long"), [] { return new ListForm<QWidget>(LongName); });
        main.show();
    }

    // The window `name` opens as, and its form.
    std::pair<QMdiSubWindow*, ListForm<QWidget>*> open(const QString& name)
    {
        auto* form = static_cast<ListForm<QWidget>*>(registry.open(name));
        settle();
        return {registry.subWindow(name), form};
    }

    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ui::WindowRegistry registry{*area};
};

TEST_F(ListWidthTest, ALongEntryWidensNeitherTheListNorItsWindow)
{
    const auto [shortSub, shortForm] = open(QStringLiteral("Short"));
    ASSERT_NE(shortForm, nullptr);
    const int shortWidth = shortSub->width();
    const int listWidth = shortForm->location->width();
    const auto [longSub, longForm] = open(QStringLiteral("Long"));
    ASSERT_NE(longForm, nullptr);
    EXPECT_EQ(longSub->width(), shortWidth);
    for (QComboBox* list : {longForm->location, longForm->employee}) {
        EXPECT_EQ(list->width(), listWidth) << list->currentText().size();
        EXPECT_LT(list->sizeHint().width(), list->fontMetrics().horizontalAdvance(LongName));
    }
    // The serial box keeps the room of its eight digits.
    EXPECT_GE(longForm->serial->width(), ui::roomFor(longForm->serial, QStringLiteral("99999999")));
}

TEST_F(ListWidthTest, TheOpenListShowsTheLongestEntryWhole)
{
    const auto [sub, form] = open(QStringLiteral("Short"));
    ASSERT_NE(form, nullptr);
    // Entries read after the window opened (a list refilled on focus) count as well.
    form->employee->addItem(LongName);
    settle();
    QAbstractItemView* view = form->employee->view();
    const int need = view->fontMetrics().horizontalAdvance(LongName);
    const int screen = form->employee->screen()->availableGeometry().width();
    EXPECT_GE(view->minimumWidth(), std::min(need, screen - 40));
    EXPECT_LE(view->minimumWidth(), screen);
    EXPECT_LT(form->employee->width(), need);
    // Fewer entries, a narrower list.
    form->employee->removeItem(form->employee->count() - 1);
    settle();
    EXPECT_LT(view->minimumWidth(), need);
}

// A list with a text part, left by Tab, a click elsewhere or the program, shows its entry from
// its start; its own pop-up or a message over the window takes the focus without leaving it.
TEST_F(ListWidthTest, ALongEntryShowsItsStartOnceTheFocusLeavesTheList)
{
    const auto [sub, form] = open(QStringLiteral("Long"));
    ASSERT_NE(form, nullptr);
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    form->employee->setCurrentIndex(1);
    QLineEdit* text = form->employee->lineEdit();
    ASSERT_GT(ui::roomFor(text, LongName), 2 * text->width());
    const struct {
        const char* how;
        Qt::FocusReason reason;
        int cursor; // where the cursor stands after
    } leaves[] = {
        {"Tab", Qt::TabFocusReason, 0},
        {"Shift+Tab", Qt::BacktabFocusReason, 0},
        {"a click", Qt::MouseFocusReason, 0},
        {"the program", Qt::OtherFocusReason, 0},
        {"its own pop-up", Qt::PopupFocusReason, int(LongName.size())},
        {"a message over the window", Qt::ActiveWindowFocusReason, int(LongName.size())},
    };
    for (const auto& leave : leaves) {
        // Reached by Tab: the whole entry selected, the cursor at its end, as typing wants it.
        form->employee->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(text->cursorPosition(), LongName.size()) << leave.how;
        QFocusEvent out(QEvent::FocusOut, leave.reason);
        QApplication::sendEvent(form->employee, &out);
        EXPECT_EQ(text->cursorPosition(), leave.cursor) << leave.how;
        form->serial->setFocus(Qt::OtherFocusReason);
    }
    // Left by a real Tab; then given the focus back by the program (a refusal's list), it is
    // ready to type on at the end, as a filled box is.
    form->employee->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->employee, Qt::Key_Tab);
    ASSERT_FALSE(form->employee->hasFocus());
    EXPECT_EQ(text->cursorPosition(), 0);
    form->employee->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(text->cursorPosition(), LongName.size());
    EXPECT_FALSE(text->hasSelectedText());
}

TEST(ListWidthDialogTest, ADialogShownModallyKeepsItsWidth)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    std::vector<int> widths;
    svc.setModalHandler([&](QDialog& dialog) {
        dialog.show();
        settle();
        widths.push_back(dialog.width());
        return int(QDialog::Rejected);
    });
    ListForm<QDialog> shortDialog(QStringLiteral("Van"));
    ui::showModal(shortDialog);
    ListForm<QDialog> longDialog(LongName);
    ui::showModal(longDialog);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[1], widths[0]);
}

} // namespace
