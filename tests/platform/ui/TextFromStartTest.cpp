// A box the program fills shows the start of its text, in every window the registry or
// ui::showModal opens: a long name reads from its first letter, not from its tail. A box
// being typed in keeps its cursor where the typing put it.
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FocusReturn.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
// and selection where they were, cut at the end where the text is now shorter: the next key goes
// on from there, not in front of the text. So also while another child window has the keyboard
// for a moment: back in the box, the cursor is where the user left it.
TEST_F(TextFromStartTest, ABoxFollowingAChangeElsewhereKeepsItsCursorAndSelection)
{
    const std::unique_ptr<QObject> focusReturn(ui::installFocusReturn(*qApp));
    registry.registerChild(QStringLiteral("Other"), [] {
        auto* w = new QWidget;
        new QLineEdit(w);
        return w;
    });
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
    const auto lineState = [](const QLineEdit* box) {
        return QStringLiteral("cursor %1 selected \"%2\"").arg(box->cursorPosition()).arg(box->selectedText());
    };
    const auto notesState = [&] {
        return QStringLiteral("cursor %1 selected \"%2\"")
            .arg(notes->textCursor().position())
            .arg(notes->textCursor().selectedText());
    };
    // Another child window in front while the box follows; then the form's again.
    const auto away = [&] { registry.open(QStringLiteral("Other")); };
    const auto back = [&] { area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget())); };
    const struct {
        const char* what;
        QWidget* box;
        QString was;
        int anchor; // where a selection starts; the cursor alone where it is the cursor
        int cursor;
        std::function<void()> follow;
        std::function<QString()> state;
        QString expected;
        bool elsewhere = false; // another child window has the keyboard as the box follows
    } cases[] = {
        {"a reference, as long", form->remarks, QStringLiteral("INV-7"), 3, 3,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV-8")); }, [&] { return lineState(form->remarks); },
         QStringLiteral("cursor 3 selected \"\"")},
        {"a reference, shorter", form->remarks, QStringLiteral("INV-17"), 5, 5,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV")); }, [&] { return lineState(form->remarks); },
         QStringLiteral("cursor 3 selected \"\"")},
        {"a reference selected backwards by Shift+Home", form->remarks, QStringLiteral("INV-17"), 6, 0,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV-18")); }, [&] { return lineState(form->remarks); },
         QStringLiteral("cursor 0 selected \"INV-18\"")},
        {"a reference partly selected, shorter", form->remarks, QStringLiteral("INV-17"), 2, 5,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV")); }, [&] { return lineState(form->remarks); },
         QStringLiteral("cursor 3 selected \"V\"")},
        {"a reference, another child window in front", form->remarks, QStringLiteral("INV-7"), 3, 3,
         [&] { ui::showFollowed(form->remarks, QStringLiteral("INV-8")); }, [&] { return lineState(form->remarks); },
         QStringLiteral("cursor 3 selected \"\""), true},
        {"a date", dated, QString(), 4, 4, [&] { ui::showFollowed(dated, QDate(2026, 12, 9)); },
         [&] { return lineState(datedText); }, QStringLiteral("cursor 4 selected \"\"")},
        {"a date, its year selected", dated, QString(), 6, 10, [&] { ui::showFollowed(dated, QDate(2027, 1, 9)); },
         [&] { return lineState(datedText); }, QStringLiteral("cursor 10 selected \"2027\"")},
        {"a date, another child window in front", dated, QString(), 4, 4,
         [&] { ui::showFollowed(dated, QDate(2026, 12, 8)); }, [&] { return lineState(datedText); },
         QStringLiteral("cursor 4 selected \"\""), true},
        {"notes, shorter", notes, QStringLiteral("Goods sent today"), 10, 10,
         [&] { ui::showFollowed(notes, QStringLiteral("Goods")); }, notesState, QStringLiteral("cursor 5 selected \"\"")},
        {"notes, a word selected", notes, QStringLiteral("Goods sent today"), 0, 5,
         [&] { ui::showFollowed(notes, QStringLiteral("Goods taken")); }, notesState,
         QStringLiteral("cursor 5 selected \"Goods\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto* line = qobject_cast<QLineEdit*>(c.box))
            line->setText(c.was);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(c.box))
            text->setPlainText(c.was);
        back();
        c.box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        QCoreApplication::processEvents(); // what the focus queued
        if (auto* text = qobject_cast<QPlainTextEdit*>(c.box)) {
            QTextCursor at = text->textCursor();
            at.setPosition(c.anchor);
            at.setPosition(c.cursor, QTextCursor::KeepAnchor);
            text->setTextCursor(at);
        } else {
            QLineEdit* line = c.box == dated ? datedText : static_cast<QLineEdit*>(c.box);
            if (c.anchor == c.cursor)
                line->setCursorPosition(c.cursor);
            else
                line->setSelection(c.anchor, c.cursor - c.anchor);
        }
        if (c.elsewhere) {
            away();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c.box->hasFocus(); }));
        }
        c.follow();
        QCoreApplication::processEvents();
        if (c.elsewhere) {
            back();
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        }
        EXPECT_EQ(c.state().toStdString(), c.expected.toStdString());
    }
    EXPECT_EQ(dated->date(), QDate(2026, 12, 8));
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
