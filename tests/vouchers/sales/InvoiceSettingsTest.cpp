// The sale invoice's print settings dialog, driven as a user would: what it shows for each
// stored code, what Save stores for each choice, the margin checks and the keys the margin
// box takes.

#include "fixtures/TabWalk.h"
#include "vouchers/common/PrintFixture.h"
#include "vouchers/sales/InvoiceSettings.h"
#include "vouchers/sales/InvoiceSettingsRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vouchers {
namespace {

using printtest::PrintTest;

// Drives the settings dialog against a test database and checks that one stored number and a
// margin survive the trip through its radio buttons, letterhead tick and margin box. Tests set up
// the stored row, open a fresh form on the shared parent window, click or type, then read back
// both the row and the parent's InvoiceType and InvoiceTM. The two places are checked separately
// because Save has to update both. The stored code combines size and type, and the letterhead tick
// adds 10, so 7 without it is 17 with it.
class InvoiceSettingsTest : public PrintTest {
protected:
    void store(int code, int margin)
    {
        // There is no WHERE clause, so every row of businessinfo takes the values.
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET SIF = ?, SITM = ?"), {code, margin});
    }

    std::pair<int, int> stored()
    {
        const InvoiceSettingsRow row = readInvoiceSettings(db.conn());
        return {row.SIF.toInt(), row.SITM.toInt()};
    }

    // Returns the key of the checked button, or 0 when none is checked; this works because the
    // options are keyed from 1.
    static int chosen(const QHash<int, QRadioButton*>& options)
    {
        int index = 0;
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (it.value()->isChecked()) {
                // A second checked button finds index already set and fails here, so a broken
                // exclusive group is not hidden by whichever key the hash yields last.
                EXPECT_EQ(index, 0) << "two options chosen";
                index = it.key();
            }
        return index;
    }
};

TEST_F(InvoiceSettingsTest, OpensOnTheStoredCode)
{
    struct Case {
        int code;
        int size;
        int type;
        bool head;
    };
    // Codes 3 and 4 have no type of their own and open with type 2. Codes 0 and 5 match no size,
    // so nothing is chosen in either group.
    const Case cases[] = {
        {1, 1, 1, false},  {2, 1, 2, false},  {3, 3, 2, false},  {4, 4, 2, false},  {6, 2, 1, false},
        {7, 2, 2, false},  {11, 1, 1, true},  {12, 1, 2, true},  {13, 3, 2, true},  {14, 4, 2, true},
        {16, 2, 1, true},  {17, 2, 2, true},  {0, 0, 0, false},  {5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        store(c.code, 1500);
        // Only the stored row changes between cases, so the form has to read it each time it is
        // built.
        InvoiceSettings form(*parent);
        form.show();
        EXPECT_EQ(form.windowTitle(), "Sale Invoice Settings");
        EXPECT_EQ(chosen(form.InvSize), c.size);
        EXPECT_EQ(chosen(form.InvType), c.type);
        EXPECT_EQ(form.HeadCheck->isChecked(), c.head);
        // The margin shows only on own letterhead.
        EXPECT_EQ(form.TM->isVisible(), c.head);
        EXPECT_EQ(form.MarginLbl->isVisible(), c.head);
        EXPECT_EQ(form.TM->text(), "1500");
        EXPECT_EQ(form.SIT->text(), QString::number(c.code));
        EXPECT_EQ(form.ComName->text(), "My Company");
    }
}

TEST_F(InvoiceSettingsTest, SaveStoresTheCodeOfTheChoiceAndTheMargin)
{
    struct Case {
        int size;
        int type;
        bool head;
        int code;
    };
    // Sizes 3 and 4 ignore the type on saving: size 3 gives 3 with type 1 or type 2, and 13 with
    // the letterhead.
    const Case cases[] = {
        {1, 1, false, 1}, {1, 2, false, 2}, {3, 1, false, 3}, {3, 2, false, 3}, {4, 1, false, 4},
        {2, 1, false, 6}, {2, 2, false, 7}, {1, 1, true, 11}, {1, 2, true, 12}, {3, 1, true, 13},
        {4, 2, true, 14}, {2, 1, true, 16}, {2, 2, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        store(1, 500);
        // Reset for each case, otherwise 2400 left by a ticked case would spoil the check that an
        // unticked one keeps 500.
        parent->InvoiceType = 1;
        parent->InvoiceTM = 500;
        InvoiceSettings form(*parent);
        form.show();
        QTest::mouseClick(form.InvSize[c.size], Qt::LeftButton);
        QTest::mouseClick(form.InvType[c.type], Qt::LeftButton);
        // Code 1 opens unticked, so a single click ticks the box.
        if (c.head)
            QTest::mouseClick(form.HeadCheck, Qt::LeftButton);
        // Set even while the box is hidden, so that an unticked case shows 2400 being ignored.
        form.TM->setText(QStringLiteral("2400"));
        QTest::mouseClick(form.SaveBttn, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The margin counts only on own letterhead, where its box shows.
        EXPECT_EQ(stored(), std::pair(c.code, c.head ? 2400 : 500));
        EXPECT_EQ(parent->InvoiceType, c.code);
        EXPECT_EQ(parent->InvoiceTM, c.head ? 2400 : 500);
        EXPECT_TRUE(svc.messages().isEmpty());
    }
    // An A5 size chosen with the discount column reopens without it.
    InvoiceSettings reopened(*parent);
    EXPECT_TRUE(reopened.InvType[2]->isChecked());
}

TEST_F(InvoiceSettingsTest, MarginIsCheckedWhereItShowsAndAHiddenOneIsLeftAlone)
{
    struct Case {
        const char* margin;
        const char* refusal; // empty: accepted
    };
    // Both limits are accepted and the values just outside them refused; empty text has its own
    // message.
    const Case cases[] = {
        {"200", ""},
        {"4000", ""},
        {"199", "Please enter a value between 200 and 4000"},
        {"4001", "Please enter a value between 200 and 4000"},
        {"", "Please enter a numeric value between 200 and 4000"},
    };
    for (bool head : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.margin) + (head ? " ticked" : " unticked"));
            store(head ? 11 : 1, 700);
            parent->InvoiceType = head ? 11 : 1;
            // Messages pile up in svc across cases, and the count below must cover this case
            // alone.
            svc.clearRecords();
            InvoiceSettings form(*parent);
            form.show();
            form.TM->setText(QString::fromLatin1(c.margin));
            // Changes the choice as well, so a refusal is seen to hold back the code along with
            // the margin.
            QTest::mouseClick(form.InvSize[4], Qt::LeftButton);
            QTest::mouseClick(form.SaveBttn, Qt::LeftButton);
            if (c.refusal[0] && head) {
                // Stops the test here on failure, since front() needs a message to exist.
                ASSERT_EQ(svc.messages().size(), 1);
                EXPECT_EQ(svc.messages().front().text, QString::fromLatin1(c.refusal));
                EXPECT_EQ(svc.messages().front().title, "Cannot Save");
                EXPECT_EQ(svc.messages().front().icon, ui::Icon::Information);
                EXPECT_NE(form.result(), QDialog::Accepted);
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(stored(), std::pair(head ? 11 : 1, 700));
                EXPECT_EQ(parent->InvoiceType, head ? 11 : 1);
            } else {
                EXPECT_TRUE(svc.messages().isEmpty());
                // Ticked with "200" stores 14 and 200; unticked with "199" stores 4 and keeps 700.
                EXPECT_EQ(stored(), std::pair(head ? 14 : 4, head ? QString::fromLatin1(c.margin).toInt() : 700));
            }
        }
    }
}

TEST_F(InvoiceSettingsTest, WithoutASizeTheStoredCodeStays)
{
    store(5, 900);
    parent->InvoiceType = 5;
    InvoiceSettings form(*parent);
    form.show();
    // A type without a size makes no code, so Save closes the dialog and leaves 5 in place.
    QTest::mouseClick(form.InvType[1], Qt::LeftButton);
    QTest::mouseClick(form.SaveBttn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored(), std::pair(5, 900));
    EXPECT_EQ(parent->InvoiceType, 5);
}

TEST_F(InvoiceSettingsTest, CancelStoresNothing)
{
    store(3, 800);
    parent->InvoiceType = 3;
    InvoiceSettings form(*parent);
    form.show();
    // Size 1 would change the code if it were saved, so an unchanged 3 proves that Cancel dropped
    // it.
    QTest::mouseClick(form.InvSize[1], Qt::LeftButton);
    form.TM->setText(QStringLiteral("1000"));
    QTest::mouseClick(form.CancelBttn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(stored(), std::pair(3, 800));
    EXPECT_EQ(parent->InvoiceType, 3);
}

TEST_F(InvoiceSettingsTest, KeyboardTicksTheLetterheadAndTypesDigitsOnly)
{
    store(1, 300);
    InvoiceSettings form(*parent);
    form.show();
    // Qt gives a widget keyboard focus only in the active window, so this comes before setFocus.
    QApplication::setActiveWindow(&form);
    form.HeadCheck->setFocus();
    QTest::keyClick(form.HeadCheck, Qt::Key_Space);
    EXPECT_TRUE(form.HeadCheck->isChecked());
    EXPECT_TRUE(form.TM->isVisible());
    // The margin box selects its text on entry; letters and a fifth digit are not taken.
    form.TM->setFocus();
    form.TM->selectAll();
    // The letter, point and minus are dropped, 1, 2, 3 and 4 fill the box, and 5 and 6 find no
    // room.
    QTest::keyClicks(form.TM, QStringLiteral("1a2.3-456"));
    EXPECT_EQ(form.TM->text(), "1234");
    QTest::keyClick(form.TM, Qt::Key_Backspace);
    EXPECT_EQ(form.TM->text(), "123");
    QTest::keyClicks(form.TM, QStringLiteral("9"));
    // Unticking hides the box and ticking again brings it back; the typed 1239 must survive both
    // to be saved with code 11.
    QTest::keyClick(form.HeadCheck, Qt::Key_Space);
    EXPECT_FALSE(form.TM->isVisible());
    QTest::keyClick(form.HeadCheck, Qt::Key_Space);
    QTest::mouseClick(form.SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), std::pair(11, 1239));
    EXPECT_EQ(parent->InvoiceTM, 1239);
}

} // namespace
} // namespace vouchers

namespace vouchers {
namespace {

TEST_F(InvoiceSettingsTest, TabWalksTheDialogInScreenOrder)
{
    store(11, 300); // the margin box shows
    InvoiceSettings form(*parent);
    const fixtures::TabWalk walk = fixtures::walkTabChain(&form);
    // The fault text is expected to be empty; on a failure the walk's description is printed with
    // it.
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
}

} // namespace
} // namespace vouchers
