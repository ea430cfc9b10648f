// A box the program fills shows the start of its text, in every window the registry or
// ui::showModal opens: a long name reads from its first letter, not from its tail. A box
// being typed in keeps its cursor where the typing put it.
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString LongName = QStringLiteral("Central Traders And Wholesale Dealers Pvt. Ltd. of Lahore and Karachi");

// A narrow form: a read-only name box, an editable box and a date box.
class NameForm : public QWidget {
public:
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* remarks = new QLineEdit(this);
    QDateEdit* date = new QDateEdit(this);
    QLineEdit* amount = new QLineEdit(this); // a number box, right-aligned

    NameForm()
    {
        name->setReadOnly(true);
        name->setText(LongName); // filled while the form is built
        amount->setAlignment(Qt::AlignRight);
        ui::showNumbersWhole(amount);
        auto* column = new QVBoxLayout(this);
        column->addWidget(name);
        column->addWidget(remarks);
        column->addWidget(date);
        column->addWidget(amount);
        setFixedWidth(160);
    }
};

class TextFromStartTest : public ::testing::Test {
protected:
    TextFromStartTest()
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        registry.registerChild(QStringLiteral("Names"), [] { return new NameForm; });
        main.show();
        main.activateWindow();
    }

    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ui::WindowRegistry registry{*area};
};

TEST_F(TextFromStartTest, BoxesFilledByTheProgramShowTheirStart)
{
    auto* form = static_cast<NameForm*>(registry.open(QStringLiteral("Names")));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const struct {
        const char* what;
        std::function<QLineEdit*()> fill;
    } fills[] = {
        {"filled while the form was built", [&] { return form->name; }},
        {"read-only, filled again", [&] { form->name->setText(LongName + QStringLiteral(" (Head Office)")); return form->name; }},
        {"editable, filled while another box is being typed in",
         [&] {
             form->name->setFocus();
             form->remarks->setText(LongName);
             return form->remarks;
         }},
        {"read-only, filled while it has the focus",
         [&] {
             form->name->setFocus();
             form->name->setText(LongName);
             return form->name;
         }},
    };
    for (const auto& f : fills) {
        QLineEdit* box = f.fill();
        EXPECT_EQ(box->cursorPosition(), 0) << f.what;
        EXPECT_FALSE(box->hasSelectedText()) << f.what;
    }
    // Seen as a user sees it: the first letters are drawn at the box's left.
    form->remarks->clearFocus();
    form->remarks->setText(LongName);
    form->remarks->repaint(); // the box scrolls as it paints
    const QRect caret = form->remarks->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LT(caret.left(), form->remarks->width() / 4);
}

TEST_F(TextFromStartTest, TypingKeepsItsCursorAndFocusByTheProgramTypesOnAtTheEnd)
{
    auto* form = static_cast<NameForm*>(registry.open(QStringLiteral("Names")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Typed: the cursor follows the typing.
    form->remarks->setFocus();
    QTest::keyClicks(form->remarks, QStringLiteral("Paid by cheque"));
    EXPECT_EQ(form->remarks->cursorPosition(), 14);
    EXPECT_EQ(form->remarks->text(), QStringLiteral("Paid by cheque"));

    // Filled while the user is elsewhere, then given the focus by the program (a refusal's
    // box, a found document's first box): typing goes on at the end, as before.
    form->date->setFocus();
    form->remarks->setText(QStringLiteral("Goods sent"));
    EXPECT_EQ(form->remarks->cursorPosition(), 0);
    form->remarks->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(form->remarks, QStringLiteral(" today"));
    EXPECT_EQ(form->remarks->text(), QStringLiteral("Goods sent today"));

    // Reached by Tab: the whole text is selected, to be typed over.
    form->date->setFocus();
    form->remarks->setText(QStringLiteral("Goods sent"));
    form->remarks->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->remarks->selectedText(), QStringLiteral("Goods sent"));

}

// A box that follows a change made elsewhere while the user is in it keeps the keyboard's cursor
// where it was, at the end where the text is now shorter: the next key goes on from there, not
// in front of the text.
TEST_F(TextFromStartTest, ABoxFollowingAChangeElsewhereKeepsItsCursor)
{
    auto* form = static_cast<NameForm*>(registry.open(QStringLiteral("Names")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* dated = new ui::DateBox(QStringLiteral("D2Dt"), form);
    auto* notes = new QPlainTextEdit(form);
    form->layout()->addWidget(dated);
    form->layout()->addWidget(notes);
    ui::showTextFromStart(form);
    dated->setDate(QDate(2026, 12, 1));
    QLineEdit* datedText = dated->findChild<QLineEdit*>();
    ASSERT_TRUE(datedText);
    const struct {
        const char* what;
        QWidget* box;
        QString was;
        int cursor;
        std::function<void()> follow;
        std::function<int()> cursorNow;
        int expected;
    } cases[] = {
        {"a reference, as long", form->remarks, QStringLiteral("INV-7"), 3,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV-8")); }, [&] { return form->remarks->cursorPosition(); }, 3},
        {"a reference, shorter", form->remarks, QStringLiteral("INV-17"), 5,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV")); }, [&] { return form->remarks->cursorPosition(); }, 3},
        {"a date", dated, QString(), 4, [&] { ui::showFollowed(dated, QDate(2026, 12, 9)); },
         [&] { return datedText->cursorPosition(); }, 4},
        {"notes, shorter", notes, QStringLiteral("Goods sent today"), 10,
         [&] { ui::showFollowed(notes, QStringLiteral("Goods")); }, [&] { return notes->textCursor().position(); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto* line = qobject_cast<QLineEdit*>(c.box))
            line->setText(c.was);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(c.box))
            text->setPlainText(c.was);
        c.box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        QCoreApplication::processEvents(); // what the focus queued
        if (auto* line = qobject_cast<QLineEdit*>(c.box))
            line->setCursorPosition(c.cursor);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(c.box)) {
            QTextCursor at = text->textCursor();
            at.setPosition(c.cursor);
            text->setTextCursor(at);
        } else
            datedText->setCursorPosition(c.cursor);
        c.follow();
        QCoreApplication::processEvents();
        EXPECT_EQ(c.cursorNow(), c.expected);
    }
    EXPECT_EQ(dated->date(), QDate(2026, 12, 9));
}

// A box left by Tab (which selected its text) or after typing shows its text from its start;
// given the focus back by the program it types on at the end. A number box keeps its figure
// whole at its right.
TEST_F(TextFromStartTest, ABoxLeftShowsItsStartAndANumberBoxItsFigureWhole)
{
    auto* form = static_cast<NameForm*>(registry.open(QStringLiteral("Names")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const struct {
        const char* how;
        std::function<void()> enter; // leaves the cursor at the text's end
    } entries[] = {
        {"reached by Tab", [&] { form->remarks->setText(LongName); form->remarks->setFocus(Qt::TabFocusReason); }},
        {"typed in", [&] { form->remarks->clear(); form->remarks->setFocus(Qt::MouseFocusReason); QTest::keyClicks(form->remarks, LongName); }},
    };
    for (const auto& e : entries) {
        e.enter();
        ASSERT_EQ(form->remarks->cursorPosition(), LongName.size()) << e.how;
        QTest::keyClick(form->remarks, Qt::Key_Tab);
        ASSERT_FALSE(form->remarks->hasFocus()) << e.how;
        EXPECT_EQ(form->remarks->cursorPosition(), 0) << e.how;
        EXPECT_FALSE(form->remarks->hasSelectedText()) << e.how;
        EXPECT_EQ(form->remarks->text(), LongName) << e.how;
    }
    // Given the focus back by the program (a refusal's box): typing goes on at the end.
    form->remarks->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(form->remarks, QStringLiteral(" Ltd"));
    EXPECT_EQ(form->remarks->text(), LongName + QStringLiteral(" Ltd"));

    // The number box, walked through by Tab: its figure drawn whole inside its right edge.
    const QString figure = QStringLiteral("1,234,567.89");
    form->amount->setText(figure);
    form->amount->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->amount, Qt::Key_Tab);
    ASSERT_FALSE(form->amount->hasFocus());
    form->amount->repaint(); // the box scrolls as it paints
    // Where the figure is drawn: the caret, less the part of the figure before it.
    const QFontMetrics metrics = form->amount->fontMetrics();
    const int left = form->amount->inputMethodQuery(Qt::ImCursorRectangle).toRect().left()
        - metrics.horizontalAdvance(figure.left(form->amount->cursorPosition()));
    const int right = left + metrics.horizontalAdvance(figure);
    EXPECT_GE(left, 0);
    EXPECT_LE(right, form->amount->width());
    EXPECT_GT(left, form->amount->width() / 4); // at the right, not the left
}

TEST_F(TextFromStartTest, ADialogShownModallyShowsItsBoxesFromTheStart)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    QDialog dialog(&main);
    auto* party = new QLineEdit(&dialog);
    party->setReadOnly(true);
    party->setFixedWidth(120);
    int seen = -1;
    svc.setModalHandler([&](QDialog&) {
        party->setText(LongName); // the dialog fills its box as it opens
        seen = party->cursorPosition();
        return int(QDialog::Accepted);
    });
    ui::showModal(dialog);
    EXPECT_EQ(seen, 0);
}

} // namespace
