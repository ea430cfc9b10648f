// The purchase orders' print settings: opened on what is stored, saved into POF/POTM and the
// login state at once in both modes, the margin refused outside 300 to 4000, Cancel storing
// nothing.

#include "PurchaseBillFixture.h"

#include "vouchers/common/LetterheadSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace vouchers;

TEST_F(PurchaseBillTest, PurchaseOrderSettingsOpenOnTheStoredRowAndSaveBothModes)
{
    db.conn().execute(QStringLiteral("UPDATE businessinfo SET POF = 2, POTM = 1500, DCF = 1, DCTM = 700"));
    parent->POType = 1;
    parent->POTM = 300;
    {
        LetterheadSettings s(*parent, purchaseOrderSettings());
        s.show();
        EXPECT_EQ(s.windowTitle(), "Purchase Order Settings");
        EXPECT_TRUE(s.HeadCheck->isChecked());
        EXPECT_TRUE(s.MarginLbl->isVisible());
        EXPECT_EQ(s.TM->text(), "1500");
        // Cancel after a change stores nothing.
        s.HeadCheck->setChecked(false);
        s.TM->setText(QStringLiteral("2500"));
        s.CancelBttn->click();
        EXPECT_EQ(count(QStringLiteral("SELECT POF * 10000 + POTM FROM businessinfo")), 21500);
        EXPECT_EQ(parent->POType, 1);
        EXPECT_EQ(parent->POTM, 300);
    }

    struct Case {
        const char* name;
        bool tick;
        const char* margin;
        const char* refusal;
        int pof, potm;            // stored after
        int poType, parentMargin; // the login state after
    };
    const Case cases[] = {
        {"own letterhead", true, "2500", nullptr, 2, 2500, 2, 2500},
        {"the lowest margin", true, "300", nullptr, 2, 300, 2, 300},
        {"below the range", true, "299", "Please enter a value between 300 and 4000", 2, 300, 2, 300},
        {"above the range", true, "4001", "Please enter a value between 300 and 4000", 2, 300, 2, 300},
        {"not a number", true, "", "Please enter a numeric value between 300 and 4000", 2, 300, 2, 300},
        // Printed letterhead: the hidden margin is neither checked nor stored.
        {"printed letterhead keeps both margins", false, "4000", nullptr, 1, 300, 1, 300},
        {"hidden margin not checked", false, "200", nullptr, 1, 300, 1, 300},
        {"hidden margin empty", false, "", nullptr, 1, 300, 1, 300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        svc.clearRecords();
        LetterheadSettings s(*parent, purchaseOrderSettings());
        s.show();
        s.HeadCheck->setChecked(k.tick);
        EXPECT_EQ(s.TM->isVisible(), k.tick);
        s.TM->setText(QString::fromLatin1(k.margin));
        s.SaveBttn->click();
        if (k.refusal) {
            ASSERT_FALSE(svc.messages().isEmpty());
            EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
            EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(k.refusal));
            EXPECT_NE(s.result(), int(QDialog::Accepted));
        } else {
            EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT POF FROM businessinfo")), k.pof);
        EXPECT_EQ(count(QStringLiteral("SELECT POTM FROM businessinfo")), k.potm);
        EXPECT_EQ(parent->POType, k.poType);
        EXPECT_EQ(parent->POTM, k.parentMargin);
    }
    // The delivery challan's columns are not the purchase order's.
    EXPECT_EQ(count(QStringLiteral("SELECT DCF * 10000 + DCTM FROM businessinfo")), 10700);
}

} // namespace
