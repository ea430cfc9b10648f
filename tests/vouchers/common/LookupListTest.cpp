// The lookups driven as a user drives them: typing, Down, Enter, Tab, Esc, the mouse.
#include "LookupHost.h"

#include <QClipboard>

#include <functional>

using text::Money;
using voucherstest::HostForm;

namespace {

const QStringList AllCustomers{"12001001  Walk-in Customer", "12001002  Ali 120% Traders", "12001003  Bano's Store"};

class AccountLookupTest : public voucherstest::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        ali = db.addAccount(12001, QStringLiteral("Ali 120% Traders"));
        bano = db.addAccount(12001, QStringLiteral("Bano's Store"));
        vendor = db.addAccount(21001, QStringLiteral("Vendor One"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = 'Mall Road', Phone = '042-111', "
                                         "CreditTerms = 30, CreditLimit = ?, EmpID = 1 WHERE AccCode = ?"),
                          {QVariant::fromValue(Money::units(15000)), bano});
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = 'Port', Phone = '021-9', CreditTerms = 7, "
                                         "EmpID = 2 WHERE AccCode = ?"),
                          {vendor});
        const qint64 t = db.addDocument(32, 1, QDate(2026, 9, 1));
        db.addDebit(t, bano, Money::units(1250));
        open();
    }

    qint64 ali = 0, bano = 0, vendor = 0;
};

TEST_F(AccountLookupTest, TypingFiltersTheListAndClearingHidesIt)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    EXPECT_TRUE(f.partyList()->isHidden());
    type(QStringLiteral("120"));
    EXPECT_FALSE(f.partyList()->isHidden());
    EXPECT_EQ(HostForm::rows(f.partyList()), AllCustomers);
    type(QStringLiteral("%"));
    EXPECT_EQ(HostForm::rows(f.partyList()), QStringList{"12001002  Ali 120% Traders"});
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Backspace);
    EXPECT_TRUE(f.partyList()->isHidden());
    EXPECT_EQ(HostForm::rows(f.partyList()), AllCustomers);
    // A quote is an ordinary character.
    type(QStringLiteral("o's"));
    EXPECT_EQ(HostForm::rows(f.partyList()), QStringList{"12001003  Bano's Store"});
}

TEST_F(AccountLookupTest, DownEnterPicksTheHighlightedCustomerAndFillsTheBlock)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QStringLiteral("store"));
    key(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f.partyList());
    // Leaving the box for the list removed the letters; the list stays up.
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_FALSE(f.partyList()->isHidden());
    EXPECT_EQ(f.partyList()->currentIndex().row(), 0);
    key(Qt::Key_Return);
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(bano));
    EXPECT_EQ(QApplication::focusWidget(), f.PartyNameTxt);
    EXPECT_TRUE(f.partyList()->isHidden());
    EXPECT_EQ(f.PartyNameTxt->text(), "Bano's Store");
    EXPECT_EQ(f.PartyAddress->text(), "Mall Road");
    EXPECT_EQ(f.PartyTel->text(), "042-111");
    EXPECT_EQ(f.Terms->text(), "30");
    EXPECT_EQ(f.EmpList->currentText(), "Proprietor");
    EXPECT_EQ(f.PartyCreditLimit, Money::units(15000));
    EXPECT_EQ(f.PartyBal->text(), "1250.00 Dr");
    EXPECT_EQ(f.PartyBalanceValue, Money::units(1250));
    EXPECT_TRUE(f.PartyNameTxt->isReadOnly());
}

TEST_F(AccountLookupTest, ArrowsMoveTheHighlightAndTabTakesTheCode)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QStringLiteral("1200"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(f.partyList()->currentIndex().row(), 2);
    EXPECT_EQ(f.lookup->lookup().boundCode->text(), QString::number(bano));
    key(Qt::Key_Up);
    key(Qt::Key_Tab);
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(ali));
    EXPECT_EQ(f.PartyNameTxt->text(), "Ali 120% Traders");
    EXPECT_EQ(QApplication::focusWidget(), f.PartyNameTxt);
    EXPECT_EQ(f.PartyBal->text(), "0.00");
}

TEST_F(AccountLookupTest, EscapeClearsTheBoxFromTheBoxAndFromTheList)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QString::number(bano));
    EXPECT_EQ(f.PartyNameTxt->text(), "Bano's Store");
    key(Qt::Key_Escape);
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_EQ(f.PartyNameTxt->text(), "");
    EXPECT_EQ(f.PartyAddress->text(), "");
    EXPECT_EQ(f.PartyCreditLimit, Money());
    EXPECT_EQ(f.EmpList->currentIndex(), -1);
    EXPECT_TRUE(f.partyList()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), f.PartyCodeTxt);

    type(QStringLiteral("ali"));
    key(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f.partyList());
    key(Qt::Key_Escape);
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), f.PartyCodeTxt);
}

// A key that only arrives in a filled box (Tab, Shift+Tab) or moves in it (arrows, Home, End,
// modifiers alone) leaves the list closed, so the Esc that would dismiss it never empties a
// code the user kept; a key that changes the text (typing, Backspace, Delete, paste) opens it.
TEST_F(AccountLookupTest, OnlyAKeyThatChangesTheTextOpensTheList)
{
    HostForm& f = *form;
    const QString code = QString::number(bano);
    f.PartyCodeTxt->setText(code);
    f.IncomeCode->setText(QStringLiteral("4000"));
    struct Arrival {
        const char* name;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QLineEdit* box;
    };
    const Arrival arrivals[] = {
        {"Shift+Tab back from the name", f.PartyNameTxt, Qt::Key_Backtab, Qt::ShiftModifier, f.PartyCodeTxt},
        {"Tab from the balance", f.PartyBal, Qt::Key_Tab, Qt::NoModifier, f.IncomeCode},
        {"Left", f.PartyCodeTxt, Qt::Key_Left, Qt::NoModifier, f.PartyCodeTxt},
        {"Home", f.PartyCodeTxt, Qt::Key_Home, Qt::NoModifier, f.PartyCodeTxt},
        {"Shift+End", f.PartyCodeTxt, Qt::Key_End, Qt::ShiftModifier, f.PartyCodeTxt},
        {"Shift alone", f.PartyCodeTxt, Qt::Key_Shift, Qt::NoModifier, f.PartyCodeTxt},
        {"Ctrl alone", f.PartyCodeTxt, Qt::Key_Control, Qt::NoModifier, f.PartyCodeTxt},
        {"Ctrl+C", f.PartyCodeTxt, Qt::Key_C, Qt::ControlModifier, f.PartyCodeTxt},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        const QString text = a.box->text();
        focus(a.from);
        QTest::sendKeyEvent(QTest::Press, a.from, a.key, QString(), a.mods);
        QWidget* now = QApplication::focusWidget();
        ASSERT_EQ(now, a.box);
        QTest::sendKeyEvent(QTest::Release, now, a.key, QString(), a.mods);
        EXPECT_TRUE(f.partyList()->isHidden());
        EXPECT_EQ(a.box->text(), text);
    }
    EXPECT_EQ(f.PartyNameTxt->text(), "Bano's Store");

    // Each key that changes the text opens the list on its release; it stands on screen while
    // it lists a row (never an empty box), and Esc closes it.
    struct Change {
        const char* name;
        std::function<void(QLineEdit* box)> key;
        QString text;
    };
    const Change changes[] = {
        {"typing over the last digit",
         [](QLineEdit* box) {
             box->setSelection(box->text().size() - 1, 1);
             QTest::keyClick(box, Qt::Key_9);
         },
         code.left(code.size() - 1) + QStringLiteral("9")},
        {"Backspace", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Backspace); }, code.left(code.size() - 1)},
        {"Delete",
         [](QLineEdit* box) {
             box->setCursorPosition(0);
             QTest::keyClick(box, Qt::Key_Delete);
         },
         code.mid(1)},
        {"paste",
         [&code](QLineEdit* box) {
             QApplication::clipboard()->setText(code.left(4));
             box->selectAll();
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         },
         code.left(4)},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        f.PartyCodeTxt->setText(code);
        focus(f.PartyNameTxt);
        focus(f.PartyCodeTxt);
        f.PartyCodeTxt->end(false);
        ASSERT_TRUE(f.partyList()->isHidden());
        c.key(f.PartyCodeTxt);
        EXPECT_EQ(f.PartyCodeTxt->text(), c.text);
        EXPECT_EQ(f.lookup->lookup().owner(), f.PartyCodeTxt);
        EXPECT_EQ(f.partyList()->isHidden(), f.partyList()->model()->rowCount() == 0);
        key(Qt::Key_Escape); // the Esc rule as before: the code goes
        EXPECT_EQ(f.PartyCodeTxt->text(), "");
        EXPECT_TRUE(f.partyList()->isHidden());
        EXPECT_EQ(f.lookup->lookup().owner(), nullptr);
    }
}

TEST_F(AccountLookupTest, EnterInTheBoxGoesToTheNameAndOtherMainTypesAreNamed)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QString::number(vendor));
    // The customer list never offered the vendor, but the code names him.
    EXPECT_TRUE(HostForm::rows(f.partyList()).isEmpty());
    EXPECT_EQ(f.PartyNameTxt->text(), "Vendor One");
    EXPECT_EQ(f.PartyAddress->text(), "Port");
    EXPECT_EQ(f.Terms->text(), "7");
    EXPECT_EQ(f.EmpList->currentText(), "Office Sales");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.PartyNameTxt);
    EXPECT_TRUE(f.partyList()->isHidden());
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(vendor));
}

TEST_F(AccountLookupTest, WalkInCustomerUnlocksTheNameAndLeavingWithLettersClearsTheBlock)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QStringLiteral("12001001"));
    EXPECT_FALSE(f.PartyNameTxt->isReadOnly());
    EXPECT_EQ(f.PartyNameTxt->text(), "Walk-in Customer");
    f.PartyCodeTxt->selectAll();
    type(QString::number(bano));
    EXPECT_TRUE(f.PartyNameTxt->isReadOnly());

    // A code that names nothing clears the block but leaves the name's state.
    f.PartyCodeTxt->setText(QStringLiteral("12001001"));
    f.PartyCodeTxt->setText(QStringLiteral("99999999"));
    EXPECT_EQ(f.PartyNameTxt->text(), "");
    EXPECT_FALSE(f.PartyNameTxt->isReadOnly());

    // Letters clear and lock; leaving the box removes them.
    f.PartyCodeTxt->selectAll();
    type(QStringLiteral("Ba"));
    EXPECT_TRUE(f.PartyNameTxt->isReadOnly());
    focus(f.Desc);
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_EQ(f.PartyNameTxt->text(), "");
    EXPECT_EQ(f.PartyBal->text(), "0.00");

    // A number that names no account is removed as well.
    focus(f.PartyCodeTxt);
    type(QStringLiteral("99999999"));
    focus(f.Desc);
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
}

TEST_F(AccountLookupTest, TheSharedListFollowsTheBoxThatGetsTheFocus)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QStringLiteral("1"));
    EXPECT_EQ(f.lookup->target(), 0);
    const QRect underCustomer = f.partyList()->geometry();
    key(Qt::Key_Backspace);
    type(QString::number(ali));
    key(Qt::Key_Tab); // to the name box, then on to the income box
    focus(f.IncomeCode);
    EXPECT_EQ(f.lookup->target(), 1);
    EXPECT_NE(f.partyList()->geometry().topLeft(), underCustomer.topLeft());
    EXPECT_EQ(f.partyList()->width(), 400); // 6000 twips
    type(QStringLiteral("4000100"));
    EXPECT_FALSE(f.partyList()->isHidden());
    EXPECT_EQ(HostForm::rows(f.partyList()),
              (QStringList{"40001001  Sales", "40001002  Sale Returns", "40001003  Discount Earned"}));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(f.IncomeCode->text(), "40001002");
    EXPECT_EQ(f.IncomeAcc->text(), "Sale Returns");
    EXPECT_EQ(QApplication::focusWidget(), f.IncomeAcc);
    // The customer stayed as picked.
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(ali));
}

// The list opened for one box is that box's: however the focus goes into a box (the other
// box or the same one), the list is closed there, so the Esc that would dismiss it never meets
// a code the user kept; typing in the box opens it again as that box's.
TEST_F(AccountLookupTest, AListSharedByTwoBoxesClosesWhenTheFocusGoesIntoABox)
{
    HostForm& f = *form;
    vouchers::LookupList& l = f.lookup->lookup();
    // Tab goes from the income box back to the customer's, as a form's chain may run.
    QWidget::setTabOrder(f.IncomeCode, f.PartyCodeTxt);
    const QString customer = QString::number(bano);
    const auto press = [](Qt::Key k, Qt::KeyboardModifiers mods) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::sendKeyEvent(QTest::Press, w, k, QString(), mods);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        QTest::sendKeyEvent(QTest::Release, now, k, QString(), mods);
    };
    struct Move {
        const char* name;
        QLineEdit* typedIn;                 // the box the list opens for
        std::function<void()> move;         // takes the focus away from it
        QWidget* lands;                     // where the focus is then
    };
    const Move moves[] = {
        {"Tab to the other box", f.IncomeCode, [&] { press(Qt::Key_Tab, Qt::NoModifier); }, f.PartyCodeTxt},
        {"Shift+Tab to the other box", f.PartyCodeTxt, [&] { press(Qt::Key_Backtab, Qt::ShiftModifier); },
         f.IncomeCode},
        {"a click on the other box", f.IncomeCode,
         [&] { QTest::mouseClick(f.PartyCodeTxt, Qt::LeftButton, {}, QPoint(5, 5)); }, f.PartyCodeTxt},
        {"Enter to the name", f.IncomeCode, [&] { press(Qt::Key_Return, Qt::NoModifier); }, f.IncomeAcc},
        {"Tab on and Shift+Tab back into the same box", f.PartyCodeTxt,
         [&] {
             press(Qt::Key_Tab, Qt::NoModifier);
             ASSERT_TRUE(l.isShown()); // away from the boxes: the hide timer has not ticked yet
             press(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         f.PartyCodeTxt},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        f.PartyCodeTxt->setText(customer);
        f.IncomeCode->setText(QStringLiteral("40001001"));
        focus(f.Desc);
        focus(m.typedIn); // its text selected, so the key types over it
        type(QStringLiteral("1"));
        ASSERT_TRUE(l.isShown());
        ASSERT_EQ(l.owner(), m.typedIn);
        m.move();
        ASSERT_EQ(QApplication::focusWidget(), m.lands);
        EXPECT_FALSE(l.isShown());
        EXPECT_EQ(l.owner(), nullptr);
    }

    // Back in the customer's box after the income account was typed: nothing pressed, or Tab
    // on, keeps the customer, the name and the balance.
    f.PartyCodeTxt->setText(customer);
    focus(f.IncomeCode);
    type(QStringLiteral("4000100"));
    ASSERT_EQ(l.owner(), f.IncomeCode);
    QTest::mouseClick(f.PartyCodeTxt, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(l.isShown());
    l.hideTimer.fireNow();
    EXPECT_FALSE(l.isShown());
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(f.PartyCodeTxt->text(), customer);
    EXPECT_EQ(f.PartyNameTxt->text(), "Bano's Store");
    EXPECT_EQ(f.PartyBal->text(), "1250.00 Dr");
    // Typing there opens the customers' list as that box's.
    focus(f.PartyCodeTxt);
    type(QStringLiteral("Ali"));
    EXPECT_EQ(l.owner(), f.PartyCodeTxt);
    EXPECT_EQ(HostForm::rows(f.partyList()), QStringList{"12001002  Ali 120% Traders"});
    // Esc in a code box empties it, as always.
    key(Qt::Key_Escape);
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_FALSE(l.isShown());
}

TEST_F(AccountLookupTest, MousePicksAndADoubleClickOnAnEmptyListClearsTheBox)
{
    HostForm& f = *form;
    focus(f.PartyCodeTxt);
    type(QStringLiteral("120"));
    QListView* list = f.partyList();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(f.lookup->lookup().boundCode->text(), QString::number(ali));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(ali));
    EXPECT_EQ(f.PartyNameTxt->text(), "Ali 120% Traders");
    // The focus goes back to the code box, not to the name.
    EXPECT_EQ(QApplication::focusWidget(), f.PartyCodeTxt);

    f.PartyCodeTxt->selectAll();
    type(QStringLiteral("zz"));
    ASSERT_EQ(list->model()->rowCount(), 0);
    list->setFocus();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.PartyCodeTxt->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), f.PartyCodeTxt);
}

TEST_F(AccountLookupTest, TheHideTimerWaitsWhileTheBoxOrListHasTheFocus)
{
    HostForm& f = *form;
    vouchers::LookupList& l = f.lookup->lookup();
    focus(f.PartyCodeTxt);
    type(QStringLiteral("1"));
    key(Qt::Key_Down); // box to list: the box's leaving arms the timer
    ASSERT_EQ(QApplication::focusWidget(), f.partyList());
    EXPECT_TRUE(l.active);
    ASSERT_TRUE(l.hideTimer.isArmed());
    l.hideTimer.fireNow();
    EXPECT_FALSE(f.partyList()->isHidden());
    EXPECT_TRUE(l.hideTimer.isArmed()); // still looking
    // Back to the box, then away to a box of no lookup: the next tick hides the list.
    key(Qt::Key_Escape);
    type(QStringLiteral("1"));
    f.Desc->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(l.active);
    EXPECT_FALSE(f.partyList()->isHidden());
    l.hideTimer.fireNow();
    EXPECT_TRUE(f.partyList()->isHidden());
    EXPECT_FALSE(l.hideTimer.isArmed());
}

TEST_F(AccountLookupTest, NewCustomerAndNewItemOpenTheMasterFormsWithTheirRights)
{
    auto* ca = vouchers::masterFormButton(*parent, vouchers::NewCustomerButton, form.get());
    auto* ci = vouchers::masterFormButton(*parent, vouchers::NewItemButton, form.get());
    EXPECT_EQ(ca->objectName(), "CA");
    EXPECT_EQ(ca->text(), "New Customer");
    EXPECT_EQ(ci->objectName(), "CI");
    EXPECT_EQ(ci->text(), "New Item");
    ca->click();
    ci->click();
    EXPECT_EQ(svc.modalsShown(), (QStringList{"ModifyCustomers", "ModifyInventory"}));
    EXPECT_TRUE(svc.messages().isEmpty());

    // An operator without the rights is told so and nothing opens.
    const int op = db.addUser(QStringLiteral("clerk"));
    db.setRightWithheld(12, op, true);
    db.setRightWithheld(22, op, true);
    parent->KLVXUser = std::uint8_t(op);
    svc.clearRecords();
    ca->click();
    ci->click();
    EXPECT_TRUE(svc.modalsShown().isEmpty());
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages().at(0).title, "Not Allowed");
    EXPECT_TRUE(svc.messages().at(0).text.startsWith("You do not have access to "));
    EXPECT_EQ(svc.messages().at(1).title, "Not Allowed");
}

TEST_F(AccountLookupTest, OneBoxLookupKeepsItsListInPlaceWithItsOwnQuery)
{
    QWidget host;
    auto* g = new QGridLayout(&host);
    auto* code = new QLineEdit(&host);
    auto* name = new QLineEdit(&host);
    auto* other = new QLineEdit(&host);
    g->addWidget(code, 0, 0);
    g->addWidget(name, 0, 1);
    g->addWidget(other, 1, 0);
    vouchers::OneBoxLookup one(host, parent->KLVXconn, parent->AccListRst, QStringLiteral("VendorList"),
                               QStringLiteral("VendorCodeTxt"), QSize(6000, 2000), {code, name, {210}, 6000, {}});
    host.resize(600, 400);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QListView* list = one.lookup().list;
    EXPECT_EQ(list->objectName(), "VendorList");
    EXPECT_EQ(list->size(), QSize(400, 133)); // 6000 x 2000 twips

    focus(code);
    type(QStringLiteral("vendor"));
    EXPECT_EQ(HostForm::rows(list), (QStringList{"21001001  Cash Vendor", "21001002  Vendor One"}));
    const QRect placed = list->geometry();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(code->text(), QString::number(vendor));
    EXPECT_EQ(name->text(), "Vendor One");
    EXPECT_EQ(QApplication::focusWidget(), name);

    // Coming back neither moves the list nor resets its rows.
    focus(other);
    focus(code);
    EXPECT_EQ(list->geometry(), placed);
    EXPECT_EQ(HostForm::rows(list), (QStringList{"21001001  Cash Vendor", "21001002  Vendor One"}));
    // Letters typed over the code clear the name at once.
    code->selectAll();
    type(QStringLiteral("x"));
    EXPECT_EQ(name->text(), "");
}

TEST_F(AccountLookupTest, WithoutTheSharedAccountListCodesStayUnnamed)
{
    parent->AccListRst.close();
    HostForm& f = *form;
    f.PartyNameTxt->setText(QStringLiteral("kept"));
    focus(f.PartyCodeTxt);
    type(QString::number(bano));
    EXPECT_EQ(f.PartyNameTxt->text(), "kept");
    focus(f.Desc);
    EXPECT_EQ(f.PartyCodeTxt->text(), QString::number(bano));
    // The balance reads the book itself.
    EXPECT_EQ(f.PartyBal->text(), "1250.00 Dr");
}

} // namespace
