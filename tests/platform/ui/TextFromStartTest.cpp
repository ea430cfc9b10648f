// A box the program fills shows the start of its text, in every window the registry or
// ui::showModal opens: a long name reads from its first letter, not from its tail. A box
// being typed in keeps its cursor where the typing put it.
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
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

    NameForm()
    {
        name->setReadOnly(true);
        name->setText(LongName); // filled while the form is built
        auto* column = new QVBoxLayout(this);
        column->addWidget(name);
        column->addWidget(remarks);
        column->addWidget(date);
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
