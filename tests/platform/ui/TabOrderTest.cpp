/*
 * Builds small Qt forms whose controls are created in one order and laid out in another, then
 * checks that Tab visits them as they stand on the screen. Most tests take the same path: a
 * builder fills a form, ui::tabOrderFromScreen sets the chain, and fixtures::walkTabChain returns
 * the order met and the faults found. Results are compared by object name, so a control needs its
 * name before the walk can be read. Some tests then change the form without setting the order
 * again, to show that the chain follows the change. The last test covers ui::onKeys, which binds
 * an action to chosen keys of one box.
 */
#include "fixtures/TabWalk.h"
#include "platform/ui/TabOrder.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Hands back the pointer it was given, with its own type, so a control can be created, named and
// stored or added to a layout in one expression.
template <class W>
W* named(W* w, const char* name)
{
    // The object keeps its own copy of the name, so a caller may pass the buffer of a temporary,
    // as threeColumns does.
    w->setObjectName(QLatin1String(name));
    return w;
}

// An account form as it was first built: the controls created in the order the code needed
// them (name box, the buttons, then the other boxes), laid out as the user sees them: the list
// at the left, the boxes at the right, the buttons under both.
std::unique_ptr<QDialog> accountForm()
{
    // The controls are children of the dialog, so the returned pointer owns the whole form.
    auto form = std::make_unique<QDialog>();
    QDialog* f = form.get();
    auto* name = named(new QLineEdit(f), "AccCodeTxt");
    auto* save = named(new QPushButton(QStringLiteral("Save"), f), "SaveBttn");
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), f), "CancelBttn");
    auto* find = named(new QPushButton(QStringLiteral("Find"), f), "FindBttn");
    auto* chart = named(new QPushButton(QStringLiteral("Chart"), f), "PrintBttn");
    auto* contact = named(new QLineEdit(f), "ContactTxt");
    auto* address = named(new QLineEdit(f), "AddressTxt");
    auto* list = named(new QListWidget(f), "L3List");
    auto* code = named(new QLineEdit(f), "AccCode");
    // Being read-only does not change a line edit's focus policy, so Tab still stops here until
    // the order is set from the screen.
    code->setReadOnly(true);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Account Code"), f), 0, 0);
    boxes->addWidget(code, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Account Name"), f), 1, 0);
    boxes->addWidget(name, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Contact Person"), f), 2, 0);
    boxes->addWidget(contact, 2, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Address"), f), 3, 0);
    boxes->addWidget(address, 3, 1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(list);
    columns->addLayout(boxes, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {save, cancel, find, chart})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(f);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    return form;
}

TEST(TabOrderTest, creationOrderIsCaughtAndTheScreenOrderMendsIt)
{
    auto form = accountForm();
    fixtures::TabWalk before = fixtures::walkTabChain(form.get());
    // Qt chains controls as they are created: ContactTxt is made sixth and FindBttn fourth, though
    // the box is laid out above the buttons.
    EXPECT_TRUE(before.faults.contains(QStringLiteral("ContactTxt comes after FindBttn but stands above it")))
        << before.faultText();
    EXPECT_TRUE(before.faults.contains(QStringLiteral("AccCode is read-only yet takes a Tab stop")))
        << before.faultText();
    // Off the screen again, so the order is set on a hidden form, as in the other tests.
    form->hide();

    ui::tabOrderFromScreen(form.get());
    const fixtures::TabWalk after = fixtures::walkTabChain(form.get());
    EXPECT_EQ(after.faultText(), "") << after.describe();
    // AccCode is absent because it is read-only; the list comes first as the left column, and the
    // buttons last as the bottom row.
    EXPECT_EQ(after.order(), "L3List, AccCodeTxt, ContactTxt, AddressTxt, SaveBttn, CancelBttn, FindBttn, PrintBttn");
}

TEST(TabOrderTest, readOnlyBoxTakesItsStopBackWhenEditable)
{
    auto form = accountForm();
    ui::tabOrderFromScreen(form.get());
    auto* code = form->findChild<QLineEdit*>(QStringLiteral("AccCode"));
    // The order is not set a second time: the change of state alone must bring the stop back.
    code->setReadOnly(false);
    fixtures::TabWalk walk = fixtures::walkTabChain(form.get());
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    // AccCode is in the top row of the boxes, so it returns between the list and AccCodeTxt, not
    // at the end where its creation would put it.
    EXPECT_EQ(walk.order(), "L3List, AccCode, AccCodeTxt, ContactTxt, AddressTxt, SaveBttn, CancelBttn, FindBttn, PrintBttn");

    code->setReadOnly(true);
    walk = fixtures::walkTabChain(form.get());
    EXPECT_EQ(walk.faultText(), "");
    EXPECT_FALSE(walk.names().contains(QStringLiteral("AccCode")));
    // A click still reaches it, to copy the text.
    EXPECT_TRUE(code->focusPolicy() & Qt::ClickFocus);
}

// Windows of other shapes, each built in creation order different from the screen order.
struct Shape {
    // Printed with a failure, to tell which pass of the loop it came from.
    const char* name;
    std::function<void(QWidget*)> build;
    // Object names in Tab order, joined by a comma and a space as TabWalk::order() gives them.
    std::string expected;
};

void twoPanels(QWidget* f)
{
    // Two group boxes side by side whose rows line up: each panel is finished first.
    auto* right = new QGroupBox(QStringLiteral("Sale"), f);
    auto* left = new QGroupBox(QStringLiteral("Purchase"), f);
    // The right panel and its boxes come first in creation, and PurDisc before PurPrice. Reading
    // straight across the rows would give PurPrice, SalePrice, PurDisc, SaleDisc, which the
    // expected order rules out.
    auto* r1 = named(new QLineEdit(right), "SalePrice");
    auto* r2 = named(new QLineEdit(right), "SaleDisc");
    auto* l2 = named(new QLineEdit(left), "PurDisc");
    auto* l1 = named(new QLineEdit(left), "PurPrice");
    auto* lg = new QVBoxLayout(left);
    lg->addWidget(l1);
    lg->addWidget(l2);
    auto* rg = new QVBoxLayout(right);
    rg->addWidget(r1);
    rg->addWidget(r2);
    auto* ok = named(new QPushButton(QStringLiteral("OK"), f), "OkBttn");
    auto* layout = new QGridLayout(f);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(left, 0, 0);
    layout->addWidget(right, 0, 1);
}

void rowsOfPairs(QWidget* f)
{
    // A grid of two boxes a row: row by row, left to right.
    auto* layout = new QGridLayout(f);
    const char* names[2][2] = {{"Phone", "Fax"}, {"Mail", "Web"}};
    // Both loops run backwards, so Web is created first and Phone last, the reverse of the screen.
    for (int row = 1; row >= 0; --row)
        for (int col = 1; col >= 0; --col) {
            // A pair takes two grid columns, label then box: Fax has col 1, so its label is in
            // column 2 and its box in column 3.
            layout->addWidget(new QLabel(QLatin1String(names[row][col]), f), row, col * 2);
            layout->addWidget(named(new QLineEdit(f), names[row][col]), row, col * 2 + 1);
        }
}

void threeColumns(QWidget* f)
{
    // Columns of links and buttons whose rows happen to leave common gaps: each column is
    // read to its end before the next.
    auto* columns = new QHBoxLayout(f);
    // Column 2 is created first; inserting each new column at position 0 pushes the earlier ones
    // right, so the screen still reads 0, 1, 2.
    for (int c = 2; c >= 0; --c) {
        auto* col = new QVBoxLayout;
        for (int r = 0; r < 3; ++r)
            col->addWidget(
                named(new QPushButton(QStringLiteral("C%1R%2").arg(c).arg(r), f), QString(QStringLiteral("C%1R%2").arg(c).arg(r)).toLatin1().constData()));
        // The stretch takes the spare height, keeping the buttons together at the top of the
        // column.
        col->addStretch(1);
        columns->insertLayout(0, col);
    }
}

void dateBoxes(QWidget* f)
{
    // Tab leaves a date box at once, the empty one (no date shown) included.
    auto* layout = new QVBoxLayout(f);
    auto* empty = named(new QDateEdit(f), "LeftOn");
    // The format has three sections, and a plain QDateEdit uses Tab to step through them before
    // letting the focus go.
    empty->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    empty->setMinimumDate(QDate(1900, 1, 1));
    empty->setSpecialValueText(QStringLiteral(" "));
    // A date edit shows its special text when its date equals the minimum, so this makes the box
    // look blank while it still holds 1 January 1900.
    empty->setDate(empty->minimumDate());
    auto* dated = named(new QDateEdit(QDate(2026, 7, 1), f), "JoinedOn");
    dated->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    layout->addWidget(named(new QLineEdit(f), "Name"));
    layout->addWidget(empty);
    layout->addWidget(dated);
    layout->addWidget(named(new QPushButton(QStringLiteral("Save"), f), "SaveBttn"));
}

TEST(TabOrderTest, shapesFollowTheScreen)
{
    const Shape shapes[] = {
        {"two panels", twoPanels, "PurPrice, PurDisc, SalePrice, SaleDisc, OkBttn"},
        {"rows of pairs", rowsOfPairs, "Phone, Fax, Mail, Web"},
        {"date boxes", dateBoxes, "Name, LeftOn, JoinedOn, SaveBttn"},
        {"three columns", threeColumns, "C0R0, C0R1, C0R2, C1R0, C1R1, C1R2, C2R0, C2R1, C2R2"},
    };
    for (const Shape& shape : shapes) {
        // A new form for each shape; its controls go with it at the end of the pass.
        QWidget form;
        shape.build(&form);
        ui::tabOrderFromScreen(&form);
        const fixtures::TabWalk walk = fixtures::walkTabChain(&form);
        EXPECT_EQ(walk.faultText(), "") << shape.name << "\n" << walk.describe();
        EXPECT_EQ(walk.order(), shape.expected) << shape.name << "\n" << walk.describe();
        // Compares the widgets themselves, so the chain walked by Tab and the order computed from
        // the screen must agree one for one.
        EXPECT_EQ(walk.chain, ui::screenOrder(&form)) << shape.name;
    }
}

TEST(TabOrderTest, shiftTabLeavesADateBoxBackwards)
{
    QWidget form;
    dateBoxes(&form);
    ui::tabOrderFromScreen(&form);
    form.show();
    // Key focus belongs to the active window; without this focusWidget() could be null when the
    // first key is sent.
    QApplication::setActiveWindow(&form);
    form.findChild<QWidget*>(QStringLiteral("SaveBttn"))->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* w = QApplication::focusWidget();
        // The focus may sit in an inner part of a control. While the parent names this widget as
        // its focus proxy, climb, so that the outer control's name is recorded.
        while (w && w->parentWidget() && w->parentWidget()->focusProxy() == w)
            w = w->parentWidget();
        visited << (w ? w->objectName() : QString());
    }
    // Three presses give three different names; a date box that used a press to move between its
    // sections would appear twice.
    EXPECT_EQ(visited.join(u' ').toStdString(), "JoinedOn LeftOn Name");
}

TEST(TabOrderTest, chainIsSetAgainWhenTheWindowShows)
{
    // Set before any layout has placed the controls: the show puts them right.
    QWidget form;
    rowsOfPairs(&form);
    ui::tabOrderFromScreen(&form);
    form.resize(600, 200);
    const fixtures::TabWalk walk = fixtures::walkTabChain(&form);
    // Creation order would read Web, Mail, Fax, Phone.
    EXPECT_EQ(walk.order(), "Phone, Fax, Mail, Web") << walk.describe();
}

TEST(TabOrderTest, controlShownLaterTakesItsPlaceOnTheScreen)
{
    // A link under the first box, hidden until a choice makes it useful, was created last.
    QWidget form;
    rowsOfPairs(&form);
    // The cast holds because rowsOfPairs gives the form a QGridLayout.
    auto* layout = static_cast<QGridLayout*>(form.layout());
    auto* details = named(new QPushButton(QStringLiteral("Details"), &form), "DetailLbl");
    // An explicit hide outlasts the showing of the parent, so the button stays out of the first
    // walk.
    details->hide();
    // Row 2 across the four columns that rowsOfPairs fills, so it lies between Mail and Web above
    // and Save below.
    layout->addWidget(details, 2, 0, 1, 4);
    layout->addWidget(named(new QPushButton(QStringLiteral("Save"), &form), "SaveBttn"), 3, 3);
    ui::tabOrderFromScreen(&form);
    fixtures::TabWalk walk = fixtures::walkTabChain(&form);
    EXPECT_EQ(walk.order(), "Phone, Fax, Mail, Web, SaveBttn");

    details->show();
    // Showing the button only queues the new layout; the events must run before its place on the
    // screen is known.
    QApplication::processEvents();
    walk = fixtures::walkTabChain(&form);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "Phone, Fax, Mail, Web, DetailLbl, SaveBttn");
}

TEST(TabOrderTest, walkReportsAControlThatKeepsTab)
{
    QWidget form;
    // A plain text edit takes Tab as text by default, so the walk cannot get past it and Save
    // behind it goes unreached: one cause, two faults.
    auto* notes = named(new QPlainTextEdit(&form), "NotesTxt");
    auto* save = named(new QPushButton(QStringLiteral("Save"), &form), "SaveBttn");
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(notes);
    layout->addWidget(save);
    ui::tabOrderFromScreen(&form);
    fixtures::TabWalk walk = fixtures::walkTabChain(&form);
    EXPECT_TRUE(walk.faults.contains(QStringLiteral("Tab stays in NotesTxt"))) << walk.faultText();
    EXPECT_TRUE(walk.faults.contains(QStringLiteral("SaveBttn is never reached by Tab")));

    // Only the box's handling of Tab changes; the chain set earlier already leads on to Save.
    notes->setTabChangesFocus(true);
    walk = fixtures::walkTabChain(&form);
    EXPECT_EQ(walk.faultText(), "");
    EXPECT_EQ(walk.order(), "NotesTxt, SaveBttn");
}

TEST(TabOrderTest, keyActionRunsOnItsKeysOnly)
{
    QWidget form;
    auto* box = new QLineEdit(&form);
    int runs = 0;
    ui::onKeys(box, {Qt::Key_Return, Qt::Key_Enter}, [&runs] { ++runs; });
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // A running total, not a count for this key, so the order of the cases matters.
        int runsAfter;
    };
    // Return and the keypad's Enter bring the total to 2, the second although it carries the
    // keypad modifier. Shift, Ctrl and the letter leave it at 2, and the letter is typed into the
    // box.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 2},
        {Qt::Key_Return, Qt::ShiftModifier, 2},
        {Qt::Key_Return, Qt::ControlModifier, 2},
        {Qt::Key_A, Qt::NoModifier, 2},
    };
    for (const Case& c : cases) {
        QTest::keyClick(box, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(runs, c.runsAfter) << c.key;
    }
    // Other keys still reach the box.
    EXPECT_EQ(box->text(), QStringLiteral("a"));
}

} // namespace
