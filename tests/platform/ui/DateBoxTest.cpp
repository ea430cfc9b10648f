// The date box with real key events on a real window: typed texts, refusals, focus, Up/Down.
#include "platform/ui/DateBox.h"

#include "fixtures/Patience.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// A window with a box before and after the date box, shown and active.
struct DateWindow {
    // Owns the three boxes below through Qt's parent relation, so the plain pointers stay valid
    // just as long as this window does.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* before = nullptr;
    ui::DateBox* box = nullptr;
    QLineEdit* after = nullptr;

    explicit DateWindow(const QString& format = QStringLiteral("dd-MM-yyyy"))
    {
        auto* row = new QHBoxLayout(window.get());
        // Qt's default Tab order follows the order of creation, so the three boxes must be made in
        // this sequence for Tab to go from before to box to after.
        before = new QLineEdit(window.get());
        box = new ui::DateBox(QStringLiteral("TrDate"), window.get(), format);
        after = new QLineEdit(window.get());
        row->addWidget(before);
        row->addWidget(box);
        row->addWidget(after);
        // The refusal and Esc tests expect to get exactly this date back, so a change here means
        // changing the expected texts below.
        box->setDate(QDate(2026, 3, 5));
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Focus and shortcuts work only in an active window, and the window system may activate it
        // late, so the constructor waits.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The line edit inside the box. It shows what is really on screen, which while typing can
    // differ from what date() returns.
    QLineEdit* text() const { return box->findChild<QLineEdit*>(); }
    // An empty text never counts as selected; otherwise an emptied box would pass, since both
    // strings would be equal.
    bool wholeSelected() const { return !text()->text().isEmpty() && text()->selectedText() == text()->text(); }

    // Tab into the box from the box before it, as a user does.
    void tabIn()
    {
        // Starting from the box before also takes the focus out of the date box if it was there,
        // so a second call is a fresh entry with the date selected again.
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }
    // Tab in, type `typed`, Tab out.
    void typeIn(const QString& typed)
    {
        tabIn();
        // The arriving Tab has selected the whole date, so the first character replaces it and
        // nothing needs to be deleted first.
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

// The text as typed and the date it must give. Each row is expected to be accepted; refusals have
// their own table.
struct TypedCase {
    const char* typed;
    QDate expected;
};

class DateBoxTyping : public ::testing::TestWithParam<TypedCase> {};

// Checks the value and the display separately: whatever form was typed, the text is rewritten in
// the box's own format once the box is left.
TEST_P(DateBoxTyping, TypedOverTheDateGivesTheDate)
{
    const TypedCase c = GetParam();
    DateWindow w;
    w.typeIn(QString::fromLatin1(c.typed));
    EXPECT_EQ(w.box->date(), c.expected) << c.typed;
    EXPECT_EQ(w.text()->text(), c.expected.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_TRUE(w.box->refusal().isEmpty());
    EXPECT_TRUE(w.after->hasFocus());
}

// Most rows use 12 for both day and month and vary only the form. The row 1-7-26 proves that the
// day comes first, since it must give 1 July. Two-digit years land in this century, and 29-2-2028
// is accepted because 2028 is a leap year.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateBoxTyping,
    ::testing::Values(TypedCase{"12122026", QDate(2026, 12, 12)}, TypedCase{"121226", QDate(2026, 12, 12)},
                      TypedCase{"12-12-2026", QDate(2026, 12, 12)}, TypedCase{"12/12/2026", QDate(2026, 12, 12)},
                      TypedCase{"12.12.26", QDate(2026, 12, 12)}, TypedCase{"12-Dec-2026", QDate(2026, 12, 12)},
                      TypedCase{"12dec26", QDate(2026, 12, 12)}, TypedCase{"12 December 2026", QDate(2026, 12, 12)},
                      TypedCase{"1-7-26", QDate(2026, 7, 1)}, TypedCase{"29-2-2028", QDate(2028, 2, 29)},
                      TypedCase{"15-Jul-10", QDate(2010, 7, 15)}, TypedCase{"3/sept/1999", QDate(1999, 9, 3)}));

// The reason is compared word for word, since the user reads it in the tool tip.
struct RefusedCase {
    const char* typed;
    const char* reason;
};

class DateBoxRefusal : public ::testing::TestWithParam<RefusedCase> {};

// Follows one refusal through its whole life: the old date and text come back, the reason appears
// in refusal(), the tool tip and the visible tip, and the next good date clears it.
TEST_P(DateBoxRefusal, KeepsThePreviousDateAndSaysWhyAtTheBox)
{
    const RefusedCase c = GetParam();
    DateWindow w;
    // The range applies to all rows. The starting date lies inside it, so only the typed text can
    // cause the refusal.
    w.box->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    w.typeIn(QString::fromLatin1(c.typed));
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 5)) << c.typed;
    EXPECT_EQ(w.text()->text(), "05-03-2026");
    EXPECT_EQ(w.box->refusal(), QString::fromLatin1(c.reason));
    EXPECT_EQ(w.box->toolTip(), QString::fromLatin1(c.reason));
    // The focus went on, and the tip shows once the focus change is over.
    EXPECT_TRUE(w.after->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == QString::fromLatin1(c.reason); }, fixtures::PatienceMs))
        << QToolTip::text().toStdString();
    // The tip is shared by the whole application, so it is taken down before the next entry.
    QToolTip::hideText();
    // The next date taken clears the reason.
    w.typeIn(QStringLiteral("6-3-26"));
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 6));
    EXPECT_TRUE(w.box->refusal().isEmpty());
    EXPECT_TRUE(w.box->toolTip().isEmpty());
}

// There are three kinds of reason. A text that reads as day, month and year but names no real day,
// such as 31-02-2026 or month 13, is called not a date. A text that cannot be split up, such as an
// unknown month name or a run of four or seven digits, is quoted with a hint about what to type. A
// real date outside the limits gets the limits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateBoxRefusal,
    ::testing::Values(RefusedCase{"31-02-2026", "31-02-2026 is not a date."},
                      RefusedCase{"29-2-2027", "29-2-2027 is not a date."},
                      RefusedCase{"12-13-2026", "12-13-2026 is not a date."},
                      RefusedCase{"0-1-26", "0-1-26 is not a date."},
                      RefusedCase{"12-Foo-2026", "\"12-Foo-2026\" is not a date: type the day, month and year, e.g. 05-03-2026."},
                      RefusedCase{"1226", "\"1226\" is not a date: type the day, month and year, e.g. 05-03-2026."},
                      RefusedCase{"1712026", "\"1712026\" is not a date: type the day, month and year, e.g. 05-03-2026."},
                      RefusedCase{"12-12-1999", "The date must lie between 01-01-2000 and 31-12-2030."},
                      RefusedCase{"1-1-2031", "The date must lie between 01-01-2000 and 31-12-2030."}));

// Typed as on a keyboard: a capital comes with its Shift pressed first, alone.
void typeAsOnAKeyboard(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        // The key goes to QTest as a plain char, so the text has to stay within Latin-1.
        const char key = c.toLatin1();
        QTest::keyClick(box, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// Enter is the odd one out: it takes the date but keeps the focus in the box, while the other
// three move it elsewhere.
enum class Leave { Tab, Enter, ShiftTab, Click };

class DateBoxEveryForm : public ::testing::TestWithParam<std::tuple<const char*, Leave, const char*>> {};

// Every form the box's header lists, in every display format in use, however the box is left.
TEST_P(DateBoxEveryForm, IsTakenHoweverTheBoxIsLeft)
{
    const auto [format, leave, typed] = GetParam();
    DateWindow w(QString::fromLatin1(format));
    // The month name in dd-MMM-yyyy follows the box's locale, so the language is fixed to keep the
    // expected text the same on every machine.
    w.box->setLocale(QLocale(QLocale::English));
    w.box->setDate(QDate(2026, 3, 5));
    w.tabIn();
    typeAsOnAKeyboard(w.box, QString::fromLatin1(typed));
    switch (leave) {
    case Leave::Tab:
        QTest::keyClick(w.box, Qt::Key_Tab);
        EXPECT_TRUE(w.after->hasFocus());
        break;
    case Leave::Enter:
        QTest::keyClick(w.box, Qt::Key_Return);
        EXPECT_TRUE(w.box->hasFocus());
        break;
    case Leave::ShiftTab:
        // QTest sends Backtab with Shift held, which is how Qt reports Shift+Tab.
        QTest::keyClick(w.box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(w.before->hasFocus());
        break;
    case Leave::Click:
        QTest::mouseClick(w.after, Qt::LeftButton);
        EXPECT_TRUE(w.after->hasFocus());
        break;
    }
    EXPECT_EQ(w.box->date(), QDate(2028, 6, 30));
    // The expected text is built with the same locale and format as the box, so one line covers
    // both display formats.
    EXPECT_EQ(w.text()->text(), QLocale(QLocale::English).toString(QDate(2028, 6, 30), QString::fromLatin1(format)));
    EXPECT_EQ(w.box->refusal(), QString());
    // Whichever way was used, the entry must be finished: a box still in typing state would hold a
    // text that is not yet its date.
    EXPECT_FALSE(w.box->typing());
}

// Combine makes every combination: 2 formats × 4 ways of leaving × 9 texts give 72 tests. The day
// is 30, which cannot be a month, so a row passes only if the day was read first.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndWays, DateBoxEveryForm,
    ::testing::Combine(::testing::Values("dd-MM-yyyy", "dd-MMM-yyyy"),
                       ::testing::Values(Leave::Tab, Leave::Enter, Leave::ShiftTab, Leave::Click),
                       ::testing::Values("30062028", "300628", "30-06-2028", "30/06/2028", "30.06.28", "30-Jun-2028",
                                         "30jun28", "30 June 2028", "30-JUN-28")));

// Where the cursor stands when the typing starts (the focus came by Tab: the date selected).
struct CursorCase {
    // Serves as the description and, with its blanks and commas replaced, as part of the test's
    // name, so each row needs its own.
    const char* place;
    std::vector<Qt::Key> keys; // the keys that put the cursor there
    const char* typed;         // "\b" is a Backspace, "\177" a Delete
    // A null date also tells the test that Ctrl+S must not reach the save action and that the
    // starting date must remain.
    QDate taken;               // null when the text is refused
    const char* reason;
};

// Tab leaves the box, whereas Ctrl+S finishes the entry with the focus still in it, so the two
// reach the same check of the text by different routes.
enum class LeaveBy { Tab, CtrlS };

class DateBoxCursor : public ::testing::TestWithParam<std::tuple<CursorCase, LeaveBy>> {};

// Typing starts wherever the cursor stands, and every key of it stays in the box: a plain
// date edit took the digits part by part and stepped out of the box on the separator before
// the year, which then went into the next box. A text that is no date is refused with its
// reason; Ctrl+S on it does nothing else, so that nothing is saved with the previous date.
TEST_P(DateBoxCursor, EveryKeyTypedStaysInTheBoxAndTheTextIsTakenOrRefused)
{
    const auto& [c, leave] = GetParam();
    DateWindow w;
    QList<QDate> saved;
    // Stands in for the form's save command. The action has to be added to the window, or its
    // shortcut would not respond to keys pressed in the box.
    auto* save = new QAction(w.window.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    w.window->addAction(save);
    // Records the date at the moment the action runs, which shows whether the typed text was taken
    // before or only after it.
    QObject::connect(save, &QAction::triggered, [&] { saved << w.box->date(); });
    w.tabIn();
    for (const Qt::Key key : c.keys)
        QTest::keyClick(w.box, key);
    for (const QChar ch : QString::fromLatin1(c.typed)) {
        // Delete is sent as a key of its own; the other characters, Backspace included, go through
        // keyClicks.
        if (ch == QChar(0x7f))
            QTest::keyClick(w.box, Qt::Key_Delete);
        else
            QTest::keyClicks(w.box, QString(ch));
        // Checked after every character and fatal: QTest sends keys to the widget it is given
        // whatever has the focus, so the following keys would hide that the focus had moved away.
        ASSERT_TRUE(w.box->hasFocus()) << "left the box at '" << ch.toLatin1() << "'";
    }
    EXPECT_TRUE(w.box->typing());
    if (leave == LeaveBy::Tab) {
        QTest::keyClick(w.box, Qt::Key_Tab);
        EXPECT_TRUE(w.after->hasFocus());
    } else {
        QTest::keyClick(w.box, Qt::Key_S, Qt::ControlModifier);
        // A good text must trigger the action exactly once, with the new date. A refused one must
        // leave the list empty, which means the shortcut was swallowed.
        EXPECT_EQ(saved, c.taken.isNull() ? QList<QDate>{} : QList<QDate>{c.taken});
        EXPECT_TRUE(w.box->hasFocus());
    }
    EXPECT_FALSE(w.box->typing());
    // A refused text leaves the starting date of the window in place.
    EXPECT_EQ(w.box->date(), c.taken.isNull() ? QDate(2026, 3, 5) : c.taken);
    EXPECT_EQ(w.box->refusal(), QString::fromLatin1(c.reason));
    EXPECT_EQ(w.after->text(), QString()) << "nothing typed went into the next box";
}

// The reasons quote the text as it stood, so they show where the typing went in. Home and three
// Rights put the cursor behind "05-", and 15-12-2026 typed there gives "05-15-12-202603-2026".
// Correcting in place works: End and four Backspaces remove 2026 and make room for 2027, and two
// Deletes at the start remove 05, so that 19 gives 19-03-2026. An octal escape takes at most three
// digits, so "\17719" is Delete followed by 1 and 9.
const CursorCase CursorCases[] = {
    {"the date selected", {}, "15-12-2026", QDate(2026, 12, 15), ""},
    {"at the start", {Qt::Key_Home}, "15-12-2026", QDate(),
     "\"15-12-202605-03-2026\" is not a date: type the day, month and year, e.g. 05-03-2026."},
    {"in the month", {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, "15-12-2026", QDate(),
     "\"05-15-12-202603-2026\" is not a date: type the day, month and year, e.g. 05-03-2026."},
    {"in the day", {Qt::Key_Home, Qt::Key_Right}, "-", QDate(),
     "\"0-5-03-2026\" is not a date: type the day, month and year, e.g. 05-03-2026."},
    {"at the end, the year typed again", {Qt::Key_End}, "\b\b\b\b2027", QDate(2027, 3, 5), ""},
    {"at the start, the day deleted", {Qt::Key_Home}, "\177\17719", QDate(2026, 3, 19), ""},
};

// Runs the six places with both ways of leaving. The lambda names each test after its place and
// way, where googletest would otherwise only number them.
INSTANTIATE_TEST_SUITE_P(Places, DateBoxCursor,
                         ::testing::Combine(::testing::ValuesIn(CursorCases),
                                            ::testing::Values(LeaveBy::Tab, LeaveBy::CtrlS)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).place;
                             // googletest allows only letters, digits and underscores in test
                             // names, so the blanks and commas of the place are replaced. The cast
                             // is needed because isalnum is undefined for a negative char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (std::get<1>(info.param) == LeaveBy::Tab ? "_Tab" : "_CtrlS");
                         });

// On a keyboard, Shift goes down before the capital letter of a month name. If that lone key press
// ended the entry, "30-" would be refused before the J arrived.
TEST(DateBox, ModifierKeysAloneNeverEndTheTyping)
{
    DateWindow w(QStringLiteral("dd-MMM-yyyy"));
    w.box->setLocale(QLocale(QLocale::English));
    w.box->setDate(QDate(2026, 3, 5));
    w.tabIn();
    QTest::keyClicks(w.box, QStringLiteral("30-"));
    for (const Qt::Key alone : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta,
                                Qt::Key_CapsLock}) {
        // The key is sent with no text and no modifier flags, so the box sees just the key itself,
        // pressed and then released.
        QTest::sendKeyEvent(QTest::Press, w.box, alone, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w.box, alone, QString(), Qt::NoModifier);
        EXPECT_TRUE(w.box->typing()) << alone;
        EXPECT_EQ(w.text()->text(), "30-") << alone;
        EXPECT_EQ(w.box->refusal(), QString()) << alone;
    }
    // Continues the same entry, which proves that the modifiers left both the text and the cursor
    // where they were.
    typeAsOnAKeyboard(w.box, QStringLiteral("Jun-2028"));
    EXPECT_EQ(w.text()->text(), "30-Jun-2028");
    QTest::keyClick(w.box, Qt::Key_Tab);
    EXPECT_EQ(w.box->date(), QDate(2028, 6, 30));
}

// Having the whole date selected on arrival is what lets a user type a new one without clearing
// the old, so each way into the box is followed by typing over it.
TEST(DateBox, FocusByTabShiftTabAndClickSelectsTheWholeDate)
{
    DateWindow w;
    w.tabIn();
    ASSERT_TRUE(w.box->hasFocus());
    EXPECT_TRUE(w.wholeSelected());

    // Shift+Tab from the box after it (a plain QDateEdit lands on the year).
    w.after->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(w.box->hasFocus());
    EXPECT_TRUE(w.wholeSelected());
    // These digits replace the date only if everything was selected; with just the year selected
    // they would land inside it.
    QTest::keyClicks(w.box, QStringLiteral("121226"));
    QTest::keyClick(w.box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.box->date(), QDate(2026, 12, 12));
    EXPECT_TRUE(w.before->hasFocus()) << "Shift+Tab leaves the box, not its parts";

    // A click in the middle of the text.
    QTest::mouseClick(w.text(), Qt::LeftButton, {}, QPoint(w.text()->width() / 2, w.text()->height() / 2));
    ASSERT_TRUE(w.box->hasFocus());
    // Waited for and not checked at once, since the selection may come only after the click itself
    // has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.wholeSelected(); }, fixtures::PatienceMs));
    QTest::keyClicks(w.box, QStringLiteral("15-Jul-2010"));
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(w.box->date(), QDate(2010, 7, 15));
    EXPECT_TRUE(w.wholeSelected()) << "after Enter a new date can be typed over at once";
}

// The cursor position decides which part a step changes, and the date is taken over at once
// without leaving the box.
TEST(DateBox, UpAndDownStepThePartUnderTheCursor)
{
    DateWindow w;
    w.tabIn();
    // With the whole date selected the step goes to the day, which takes 5 March to 6 March.
    QTest::keyClick(w.box, Qt::Key_Up);
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 6)) << "the whole date selected: the day";
    QTest::keyClick(w.box, Qt::Key_End);
    QTest::keyClick(w.box, Qt::Key_Up);
    EXPECT_EQ(w.box->date(), QDate(2027, 3, 6)) << "the cursor in the year";
    // Home and three Rights pass the two digits of the day and the separator, so the cursor stands
    // at the month and Down leads from March to February.
    QTest::keyClick(w.box, Qt::Key_Home);
    QTest::keyClick(w.box, Qt::Key_Right);
    QTest::keyClick(w.box, Qt::Key_Right);
    QTest::keyClick(w.box, Qt::Key_Right);
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(w.box->date(), QDate(2027, 2, 6)) << "the cursor in the month";

    // A typed date is taken by Up, which then steps it.
    w.tabIn();
    QTest::keyClicks(w.box, QStringLiteral("9-9-26"));
    // The typed text becomes 9 September 2026 first and is then stepped by a day, which gives the
    // 8th. Stepping the old date instead would lose what was typed.
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(w.box->date(), QDate(2026, 9, 8));
}

// Follows an entry that is given up and then one that is corrected. While typing, the text shows
// the unfinished entry; Esc ends the typing without a refusal and restores the display.
TEST(DateBox, EscWhileTypingPutsThePreviousDateBack)
{
    DateWindow w;
    w.tabIn();
    QTest::keyClicks(w.box, QStringLiteral("12-1"));
    EXPECT_TRUE(w.box->typing());
    EXPECT_EQ(w.text()->text(), "12-1");
    QTest::keyClick(w.box, Qt::Key_Escape);
    EXPECT_FALSE(w.box->typing());
    EXPECT_EQ(w.text()->text(), "05-03-2026");
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 5));
    // Backspace over a typed character, as in any box.
    QTest::keyClicks(w.box, QStringLiteral("12-12-2#"));
    EXPECT_EQ(w.text()->text(), "12-12-2") << "a character no date has is not taken";
    // Removes the last 2 and leaves "12-12-", so the 27 typed next makes 12-12-27.
    QTest::keyClick(w.box, Qt::Key_Backspace);
    QTest::keyClicks(w.box, QStringLiteral("27"));
    QTest::keyClick(w.box, Qt::Key_Tab);
    EXPECT_EQ(w.box->date(), QDate(2027, 12, 12));
}

// A shortcut fires without moving the focus, so the box cannot rely on losing the focus to take
// the typed text; it must be taken before the action reads the date.
TEST(DateBox, AShortcutActsOnTheDateTyped)
{
    DateWindow w;
    QDate seen;
    auto* save = new QAction(w.window.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    w.window->addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { seen = w.box->date(); });
    w.tabIn();
    QTest::keyClicks(w.box, QStringLiteral("1-8-26"));
    QTest::keyClick(w.box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen, QDate(2026, 8, 1));
    EXPECT_TRUE(w.box->hasFocus());
}

// The display format governs only what is shown. Input may still be all digits, and 1-7-26 comes
// back as 01-Jul-2026.
TEST(DateBox, KeepsItsDisplayFormatAndAMonthNamedBoxTakesNumbers)
{
    DateWindow w(QStringLiteral("dd-MMM-yyyy"));
    w.box->setLocale(QLocale(QLocale::English));
    w.box->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    w.box->setDate(QDate(2026, 3, 5));
    w.typeIn(QStringLiteral("15-Jul-2010"));
    EXPECT_EQ(w.box->date(), QDate(2010, 7, 15));
    EXPECT_EQ(w.text()->text(), "15-Jul-2010");
    w.typeIn(QStringLiteral("1-7-26"));
    EXPECT_EQ(w.text()->text(), "01-Jul-2026");
    w.typeIn(QStringLiteral("1-7-1999"));
    // The limits in the message are written in the box's own format, here with month names.
    EXPECT_EQ(w.box->refusal(), "The date must lie between 01-Jan-2000 and 31-Dec-2030.");
}

// Covers a date box that can be blank. Qt shows the special text when the date equals the minimum,
// so the minimum date stands for no date and callers must treat it that way.
TEST(DateBox, ABlankThatStandsForNoDateIsTypedByEmptyingTheBox)
{
    DateWindow w(QStringLiteral("dd-MMM-yyyy"));
    w.box->setMinimumDate(QDate(1900, 1, 1));
    // A single blank and not an empty string, because Qt treats an empty special text as none set.
    w.box->setSpecialValueText(QStringLiteral(" "));
    w.box->setDate(QDate(2026, 3, 5));
    w.tabIn();
    // Tab has selected the whole date, so one Delete empties the box.
    QTest::keyClick(w.box, Qt::Key_Delete);
    QTest::keyClick(w.box, Qt::Key_Tab);
    EXPECT_EQ(w.box->date(), QDate(1900, 1, 1));
    EXPECT_EQ(w.text()->text(), " ");
    // The blank state can be left again by typing: a normal date replaces it.
    w.typeIn(QStringLiteral("2-1-26"));
    EXPECT_EQ(w.box->date(), QDate(2026, 1, 2));

    // Without such a blank, an emptied box keeps its date.
    DateWindow plain;
    plain.tabIn();
    QTest::keyClick(plain.box, Qt::Key_Backspace);
    QTest::keyClick(plain.box, Qt::Key_Tab);
    // Leaving the box empty is no mistake here: the old date returns and no reason is shown.
    EXPECT_EQ(plain.box->date(), QDate(2026, 3, 5));
    EXPECT_TRUE(plain.box->refusal().isEmpty());
}

} // namespace
