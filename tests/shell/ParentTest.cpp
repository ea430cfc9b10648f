// The main window: menus and their guards, the rights check, child and modal windows, the load,
// the shared lists and their timers, and closing with the back-up question.

#include "ShellFixture.h"

#include "platform/ui/ChangeWatch.h"
#include "shell/ShellRules.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using shelltest::ChildForm;
using shelltest::makeDialog;
using shelltest::ShellTest;

namespace {

class ParentTest : public ShellTest {
protected:
    // Registers a child form under `name` and counts how often it is built.
    void registerChild(shell::Parent& p, const QString& name, bool refuseClose = false)
    {
        p.registerChild(name, [this, name, refuseClose] {
            ++built[name];
            return new ChildForm(name, refuseClose);
        });
    }
    void registerModal(shell::Parent& p, const QString& name)
    {
        p.registerModal(name, [name](QWidget* owner) { return makeDialog(owner, name); });
    }

    QHash<QString, int> built;
};

TEST_F(ParentTest, MenusCarryTheirCaptions)
{
    auto p = loadParent(1);
    QStringList titles;
    for (QAction* a : p->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Administration", "&Maintain", "&Purchases", "&Sales", "Ad&justments",
                                   "&Reports", "A&bout"}));

    struct Item {
        const char* menu;
        int index;
        const char* caption;
    };
    const Item items[] = {
        {"Gen", 10, "&Welcome Screen"},
        {"Gen", 95, "Clear &Transactions"},
        {"Gen", 140, "E&xit"},
        {"Maintain", 104, "Inventory Movement Settings"},
        {"PurchMod", 35, "Purchases"},
        {"SalMod", 55, "S&ale Invoices"},
        {"AdjMod", 70, "&Reduce Inventory Adjustments"},
        {"Reports", 60, "&Purchase Reports"},
        {"Reports", 100, "Sale Rep&ort"},
        {"Reports", 150, "&View Inventory &Ledgers"},
        {"Reports", 210, "Cash && Bank Balances"},
        {"PurReports", 50, "Purchase Activity Report - Invoice Wise"},
        {"SalReports", 100, "Accounts Recei&vable Aging"},
        {"Hlp", 10, "&About TARVO Accounting for Voridizozova"},
    };
    for (const Item& i : items) {
        QAction* a = p->menuItem(QString::fromLatin1(i.menu), i.index);
        ASSERT_NE(a, nullptr) << i.menu << i.index;
        EXPECT_EQ(a->text(), QString::fromLatin1(i.caption));
    }
    EXPECT_EQ(p->menuItem(QStringLiteral("Gen"), 30), nullptr);
    // The two report sub-menus hang in the Reports menu.
    EXPECT_NE(p->menuItem(QStringLiteral("Reports"), 60)->menu(), nullptr);
    EXPECT_EQ(p->menuItem(QStringLiteral("Reports"), 60)->menu()->actions().first()->text(), "Purchase Summary");
}

TEST_F(ParentTest, ItemsOfWindowsNotRegisteredAreDisabledUntilRegistered)
{
    auto p = loadParent(1);
    QAction* invoices = p->menuItem(QStringLiteral("SalMod"), 55);
    QAction* chart = p->menuItem(QStringLiteral("Maintain"), 10);
    EXPECT_FALSE(invoices->isEnabled());
    EXPECT_FALSE(chart->isEnabled());
    // Items that open no window are always there.
    EXPECT_TRUE(p->menuItem(QStringLiteral("Gen"), 100)->isEnabled());
    EXPECT_TRUE(p->menuItem(QStringLiteral("Gen"), 120)->isEnabled());
    EXPECT_TRUE(p->menuItem(QStringLiteral("Gen"), 140)->isEnabled());

    p->MDIForm_Load();
    p->menuClick(QStringLiteral("SalMod"), 55); // a disabled item cannot be clicked
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());

    registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
    registerModal(*p, QStringLiteral("ModifyAccounts"));
    EXPECT_TRUE(invoices->isEnabled());
    EXPECT_TRUE(chart->isEnabled());
    EXPECT_FALSE(p->menuItem(QStringLiteral("SalMod"), 60)->isEnabled());

    p->menuClick(QStringLiteral("SalMod"), 55);
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 1);
    p->menuClick(QStringLiteral("Maintain"), 10);
    EXPECT_EQ(svc.modalsShown(), QStringList{"ModifyAccounts"});
    EXPECT_TRUE(svc.messages().isEmpty());

    // Registered straight with the registry: the item follows when it is next used.
    p->windows().registerChild(QStringLiteral("SaleReturns"), [] { return new ChildForm(QStringLiteral("SaleReturns")); });
    p->menuClick(QStringLiteral("SalMod"), 60);
    EXPECT_TRUE(p->menuItem(QStringLiteral("SalMod"), 60)->isEnabled());
    EXPECT_NE(p->windows().find(QStringLiteral("SaleReturns")), nullptr);
}

TEST_F(ParentTest, ChildWindowOpenedTwiceIsOneWindowBroughtToTheFront)
{
    auto p = loadParent(1);
    p->MDIForm_Load();
    registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
    registerChild(*p, QStringLiteral("BankReceipts"));
    p->show();

    p->menuClick(QStringLiteral("SalMod"), 55);
    QWidget* first = p->windows().find(QStringLiteral("SaleInvoicesSimple"));
    ASSERT_NE(first, nullptr);
    p->menuClick(QStringLiteral("SalMod"), 90);
    EXPECT_EQ(p->mdiArea()->activeSubWindow()->widget()->objectName(), "BankReceipts");

    p->menuClick(QStringLiteral("SalMod"), 55);
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 1);
    EXPECT_EQ(p->windows().find(QStringLiteral("SaleInvoicesSimple")), first);
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(p->mdiArea()->activeSubWindow()->widget(), first);
}

TEST_F(ParentTest, OperatorIsRefusedExactlyTheRightsWithheldFromHim)
{
    addOperators(5);
    db.setRightWithheld(93, 5, true); // operator4
    db.setRightWithheld(98, 4, true); // operator3: not user 5's column
    auto p = loadParent(5);
    p->MDIForm_Load();
    registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
    registerChild(*p, QStringLiteral("SaleReturns"));

    p->menuClick(QStringLiteral("SalMod"), 55);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, "You do not have access to New Sale Invoices");
    EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::Ok);
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 0);

    svc.clearRecords();
    p->menuClick(QStringLiteral("SalMod"), 60);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(built.value(QStringLiteral("SaleReturns")), 1);

    // The check reads the table each time: a right given back counts at the next choice.
    db.setRightWithheld(93, 5, false);
    p->menuClick(QStringLiteral("SalMod"), 55);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 1);

    db.conn().execute(QStringLiteral("UPDATE userrights SET righttype = 'Invoicing' WHERE rightid = 93"));
    db.setRightWithheld(93, 5, true);
    EXPECT_FALSE(p->UserRightCheck(93));
    EXPECT_EQ(svc.lastMessage().text, "You do not have access to Invoicing");
    EXPECT_FALSE(p->rightAllowed(93));
    EXPECT_TRUE(p->rightAllowed(98));
}

TEST_F(ParentTest, EachNewDocumentItemAsksForItsOwnRightBeforeItsForm)
{
    const struct {
        const char* menu;
        int index;
        const char* window;
        int right;
        const char* caption;
    } items[] = {
        {"PurchMod", 10, "PurchaseOrders", 52, "New Purchase Orders"},
        {"PurchMod", 35, "PurchaseBillsSimple", 57, "New Purchases"},
        {"PurchMod", 40, "PurchaseReturns", 60, "New Purchase Returns / Debit Notes"},
        {"PurchMod", 60, "CashPayments", 68, "New Petty Payments"},
        {"PurchMod", 70, "BankPayments", 64, "New Vendor Payments"},
        {"SalMod", 20, "SaleOrders", 86, "New Sale Orders"},
        {"SalMod", 40, "DeliveryChallans", 90, "New Delivery Challans"},
        {"SalMod", 55, "SaleInvoicesSimple", 93, "New Sale Invoices"},
        {"SalMod", 60, "SaleReturns", 98, "New Sale Returns / Credit Notes"},
        {"SalMod", 80, "CashReceipts", 106, "New Petty Receipts"},
        {"SalMod", 90, "BankReceipts", 102, "New Customer Receipts"},
        {"AdjMod", 10, "GeneralJournal", 122, "New General Journal Vouchers"},
        {"AdjMod", 45, "InventoryTransfers", 126, "New Inventory Transfers"},
        {"AdjMod", 60, "AddInventory", 142, "New Add / Reduce Inventory Adjustments"},
        {"AdjMod", 70, "ReduceInventory", 142, "New Add / Reduce Inventory Adjustments"},
    };
    addOperators(2);
    auto p = loadParent(2);
    p->MDIForm_Load();
    for (const auto& i : items)
        registerChild(*p, QString::fromLatin1(i.window));
    for (const auto& i : items) {
        SCOPED_TRACE(i.window);
        const QString window = QString::fromLatin1(i.window);
        db.setRightWithheld(i.right, 2, true);
        svc.clearRecords();
        p->menuClick(QString::fromLatin1(i.menu), i.index);
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to ") + QString::fromLatin1(i.caption));
        EXPECT_EQ(built.value(window), 0);

        db.setRightWithheld(i.right, 2, false);
        p->menuClick(QString::fromLatin1(i.menu), i.index);
        EXPECT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(built.value(window), 1);
        EXPECT_NE(p->windows().find(window), nullptr);
    }
}

TEST_F(ParentTest, RightsColumnFollowsTheUserNumber)
{
    addOperators(10);
    db.setRightWithheld(240, 2, true);
    db.setRightWithheld(242, 10, true);
    EXPECT_EQ(shell::rightColumn(2), "operator1");
    EXPECT_EQ(shell::rightColumn(10), "operator9");
    for (int user = 2; user <= 10; ++user) {
        SCOPED_TRACE(user);
        EXPECT_EQ(shell::withheldRight(db.conn(), user, 240).has_value(), user == 2);
        EXPECT_EQ(shell::withheldRight(db.conn(), user, 242).has_value(), user == 10);
    }
    EXPECT_EQ(shell::withheldRight(db.conn(), 2, 240).value(), "Accounts Ledgers");
    // A right without a row is not refused; a user number that has no column is.
    EXPECT_FALSE(shell::withheldRight(db.conn(), 2, 9999).has_value());
    EXPECT_TRUE(shell::withheldRight(db.conn(), 11, 240).has_value());
    EXPECT_TRUE(shell::withheldRight(db.conn(), 0, 240).has_value());
}

TEST_F(ParentTest, AdministratorIsNeverRefusedNorAsked)
{
    db.conn().execute(QStringLiteral("UPDATE userrights SET operator1 = 1, operator2 = 1, operator3 = 1, "
                                     "operator4 = 1, operator5 = 1, operator6 = 1, operator7 = 1, operator8 = 1, "
                                     "operator9 = 1"));
    auto p = loadParent(1);
    p->MDIForm_Load();
    registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
    registerChild(*p, QStringLiteral("Navigation"));
    p->menuClick(QStringLiteral("SalMod"), 55);
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 1);
    EXPECT_TRUE(svc.messages().isEmpty());
    // Nothing is queried for him: with the connection closed the check still allows.
    p->KLVXconn.close();
    EXPECT_TRUE(p->UserRightCheck(93));
    EXPECT_TRUE(p->rightAllowed(2));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ParentTest, AdministratorOnlyItems)
{
    struct Item {
        int index;
        const char* window;
        const char* refusal;
    };
    const Item items[] = {
        {20, "CompanyInfo", "You do not have access to edit business details."},
        {50, "UserLogins", "You do not have access to edit user logins."},
        {60, "UserRights", "You do not have access to edit user rights."},
        {90, "FinancialYears", "You do not have access to edit financial years."},
        {95, "ClearTransactions", "You do not have access to clear transactions."},
    };
    addOperators(2);
    auto op = loadParent(2);
    op->MDIForm_Load();
    auto admin = loadParent(1);
    admin->MDIForm_Load();
    for (const Item& i : items) {
        SCOPED_TRACE(i.window);
        registerModal(*op, QString::fromLatin1(i.window));
        registerModal(*admin, QString::fromLatin1(i.window));
        svc.clearRecords();
        op->menuClick(QStringLiteral("Gen"), i.index);
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(i.refusal));
        EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_TRUE(svc.modalsShown().isEmpty());

        admin->menuClick(QStringLiteral("Gen"), i.index);
        EXPECT_EQ(svc.modalsShown(), QStringList{QString::fromLatin1(i.window)});
        EXPECT_EQ(svc.messages().size(), 1);
    }

    // Passwords is open to everyone; Currency does nothing.
    registerModal(*op, QStringLiteral("Password"));
    svc.clearRecords();
    op->menuClick(QStringLiteral("Gen"), 70);
    op->menuClick(QStringLiteral("Gen"), 100);
    EXPECT_EQ(svc.modalsShown(), QStringList{"Password"});
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ParentTest, DashboardFollowsRight2)
{
    addOperators(3);
    db.setRightWithheld(2, 3, true);
    for (int user : {1, 2, 3}) {
        SCOPED_TRACE(user);
        built.clear();
        svc.clearRecords();
        auto p = loadParent(user);
        registerChild(*p, QStringLiteral("Navigation"));
        p->show();
        p->MDIForm_Load();
        const bool allowed = user != 3;
        EXPECT_EQ(p->KLVXWelcome, allowed);
        // Loaded for everyone, seen only by those who hold the right.
        EXPECT_EQ(built.value(QStringLiteral("Navigation")), 1);
        ASSERT_NE(p->dashboard(), nullptr);
        EXPECT_EQ(p->dashboard()->isVisible(), allowed);

        p->dashboard()->hide();
        p->menuClick(QStringLiteral("Gen"), 10);
        EXPECT_EQ(p->dashboard()->isVisible(), allowed);
        EXPECT_EQ(built.value(QStringLiteral("Navigation")), 1);
        if (allowed) {
            EXPECT_TRUE(svc.messages().isEmpty());
        } else {
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, "You do not have access to welcome screen.");
            EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
        }
    }
}

TEST_F(ParentTest, WelcomeRightIsReadOnceAtLoadWhileOtherRightsCountAtTheNextChoice)
{
    addOperators(3);
    auto p = loadParent(3);
    registerChild(*p, QStringLiteral("Navigation"));
    registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
    p->show();
    p->MDIForm_Load();
    ASSERT_TRUE(p->KLVXWelcome);

    db.setRightWithheld(2, 3, true);
    db.setRightWithheld(93, 3, true);
    p->dashboard()->hide();
    p->menuClick(QStringLiteral("Gen"), 10);
    EXPECT_TRUE(p->dashboard()->isVisible());
    EXPECT_TRUE(svc.messages().isEmpty());
    p->menuClick(QStringLiteral("SalMod"), 55);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, "You do not have access to New Sale Invoices");
    EXPECT_EQ(built.value(QStringLiteral("SaleInvoicesSimple")), 0);

    // The next login reads right 2 again.
    auto next = loadParent(3);
    registerChild(*next, QStringLiteral("Navigation"));
    next->show();
    next->MDIForm_Load();
    EXPECT_FALSE(next->KLVXWelcome);
    EXPECT_FALSE(next->dashboard()->isVisible());
}

TEST_F(ParentTest, NarrowScreenIsReportedOnceAtLoad)
{
    for (int twips : {12000, 14999, 15000, 19200}) {
        SCOPED_TRACE(twips);
        svc.clearRecords();
        svc.setScreenWidthTwips(twips);
        auto p = loadParent(1);
        p->MDIForm_Load();
        if (twips < 15000) {
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().title, "Screen Display Resolution");
            EXPECT_EQ(svc.lastMessage().text,
                      "It has been detected that your screen resolution has been set lesser than the minimum "
                      "requirement for TARVO Accounting for Voridizozova. The minimum screen display settings "
                      "requirement for this software is 1024 X 768 . Kindly reset your display settings for "
                      "proper visibility.");
            EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        } else {
            EXPECT_TRUE(svc.messages().isEmpty());
        }
        EXPECT_TRUE(p->KLVXconn.isOpen()); // the program goes on
    }
}

class ClosingTest : public ParentTest {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        p = loadParent(1);
        p->MDIForm_Load();
        registerChild(*p, QStringLiteral("SaleInvoicesSimple"));
        registerChild(*p, QStringLiteral("GeneralJournal"));
        p->show();
        p->menuClick(QStringLiteral("SalMod"), 55);
        p->menuClick(QStringLiteral("AdjMod"), 10);
    }
    void TearDown() override { QDir::setCurrent(m_oldFolder); }

    int openChildren() const
    {
        int n = 0;
        for (QMdiSubWindow* s : p->mdiArea()->subWindowList())
            n += s->isVisible() ? 1 : 0;
        return n;
    }
    void expectQuestion() const
    {
        ASSERT_GE(svc.messages().size(), 1);
        const ui::ShownMessage& q = svc.messages().first();
        EXPECT_EQ(q.text, "Do you want to save back-up of your data?");
        EXPECT_EQ(q.title, "Back-Up Confirmation");
        EXPECT_EQ(q.icon, ui::Icon::None);
        EXPECT_EQ(q.buttons, ui::Buttons::YesNoCancel);
    }
    QString backUpProgram() const { return QDir(db.folder()).absoluteFilePath(QStringLiteral("Back-Up Utility")); }

    std::unique_ptr<shell::Parent> p;
    QString m_oldFolder;
};

TEST_F(ClosingTest, CancelKeepsEverythingOpen)
{
    svc.queueAnswer(ui::Button::Cancel);
    EXPECT_FALSE(p->close());
    expectQuestion();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(openChildren(), 2);
    EXPECT_TRUE(p->KLVXconn.isOpen());
    EXPECT_TRUE(svc.programsStarted().isEmpty());
}

TEST_F(ClosingTest, NoClosesChildrenAndReleasesWithoutBackUp)
{
    svc.queueAnswer(ui::Button::No);
    EXPECT_TRUE(p->close());
    expectQuestion();
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(svc.programsStarted().isEmpty());
    EXPECT_EQ(openChildren(), 0);
    EXPECT_FALSE(p->KLVXconn.isOpen());
    // Closed within the first second: the lists were never opened, and releasing them is fine.
    EXPECT_FALSE(p->AccListRst.isOpen());
    EXPECT_FALSE(p->InvListRst.isOpen());
    EXPECT_FALSE(p->AccTimer.isArmed());
}

TEST_F(ClosingTest, YesStartsTheBackUpProgramAndCloses)
{
    p->AccTimer.fireNow();
    svc.queueAnswer(ui::Button::Yes);
    EXPECT_TRUE(p->close());
    expectQuestion();
    ASSERT_EQ(svc.programsStarted().size(), 1);
    EXPECT_EQ(svc.programsStarted().first().program, backUpProgram());
    EXPECT_TRUE(svc.programsStarted().first().arguments.isEmpty());
    EXPECT_EQ(openChildren(), 0);
    EXPECT_FALSE(p->AccListRst.isOpen());
    EXPECT_FALSE(p->KLVXconn.isOpen());
}

TEST_F(ClosingTest, YesWithoutABackUpProgramSaysSoAndStaysOpen)
{
    svc.setProgramsFail(true);
    svc.queueAnswer(ui::Button::Yes);
    EXPECT_FALSE(p->close());
    expectQuestion();
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.lastMessage().title, "Back-Up");
    EXPECT_EQ(svc.lastMessage().text, "The back-up program could not be started.");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(openChildren(), 2);
    EXPECT_FALSE(p->ExitOpt);
}

TEST_F(ClosingTest, ChildThatRefusesToCloseKeepsTheMainWindowOpen)
{
    registerChild(*p, QStringLiteral("CashReceipts"), true);
    p->menuClick(QStringLiteral("SalMod"), 80);
    svc.queueAnswer(ui::Button::No);
    EXPECT_FALSE(p->close());
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->KLVXconn.isOpen());
    EXPECT_NE(p->windows().find(QStringLiteral("CashReceipts")), nullptr);
}

TEST_F(ClosingTest, CtrlF4ClosesTheActiveChildThroughItsOwnCloseHandler)
{
    registerChild(*p, QStringLiteral("CashReceipts"), true);
    p->menuClick(QStringLiteral("SalMod"), 80);
    p->activateWindow();
    QApplication::setActiveWindow(p.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    auto* refusing = dynamic_cast<ChildForm*>(p->windows().find(QStringLiteral("CashReceipts")));
    ASSERT_NE(refusing, nullptr);
    ASSERT_EQ(p->mdiArea()->activeSubWindow()->widget(), refusing);
    refusing->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(refusing->closeRequests, 1);
    EXPECT_EQ(openChildren(), 3); // it refused

    QWidget* journal = p->windows().find(QStringLiteral("GeneralJournal"));
    ASSERT_NE(journal, nullptr);
    p->mdiArea()->setActiveSubWindow(p->windows().subWindow(QStringLiteral("GeneralJournal")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(openChildren(), 2);
    EXPECT_EQ(p->windows().find(QStringLiteral("GeneralJournal")), nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ClosingTest, BackUpItemClosesWithoutTheQuestion)
{
    p->menuClick(QStringLiteral("Gen"), 120);
    EXPECT_TRUE(svc.messages().isEmpty());
    ASSERT_EQ(svc.programsStarted().size(), 1);
    EXPECT_EQ(svc.programsStarted().first().program, backUpProgram());
    EXPECT_TRUE(p->ExitOpt);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->KLVXconn.isOpen());
}

TEST_F(ClosingTest, BackUpItemWithoutTheProgramSaysSoAndTheQuestionStays)
{
    svc.setProgramsFail(true);
    p->menuClick(QStringLiteral("Gen"), 120);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Back-Up");
    EXPECT_EQ(svc.lastMessage().text, "The back-up program could not be started.");
    EXPECT_FALSE(p->ExitOpt);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(openChildren(), 2);

    svc.clearRecords();
    svc.queueAnswer(ui::Button::Cancel);
    p->menuClick(QStringLiteral("Gen"), 140); // Exit asks again
    expectQuestion();
    EXPECT_TRUE(p->isVisible());
}

// A form holding typed entries, asking as a document window does; it notes whether the
// back-up utility had been started when it asked.
class TypedForm : public ChildForm, public ui::DiscardQuestion {
public:
    TypedForm(const QString& name, const ui::ScriptedService& svc) : ChildForm(name), m_svc(svc) {}
    bool entriesChanged() const override { return !m_agreed; }
    bool mayDiscardEntries() override
    {
        programsWhenAsked << int(m_svc.programsStarted().size());
        m_agreed = ui::discardChanges(objectName());
        return m_agreed;
    }
    QList<int> programsWhenAsked;

private:
    const ui::ScriptedService& m_svc;
    bool m_agreed = false;
};

// The menu's Back-Up Utility with a document holding typed entries: the document's question
// is asked while the program is in front, before the utility starts (once started it would
// cover the question). No keeps the program and the document open with no utility started;
// Yes starts it and closes the program without asking again.
TEST_F(ClosingTest, BackUpItemAsksAboutTypedEntriesBeforeTheUtilityStarts)
{
    for (const ui::Button answer : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(answer == ui::Button::Yes ? "Yes" : "No");
        auto main = loadParent(1);
        main->MDIForm_Load();
        TypedForm* form = nullptr;
        main->registerChild(QStringLiteral("GeneralJournal"), [&] {
            form = new TypedForm(QStringLiteral("GeneralJournal"), svc);
            return form;
        });
        main->show();
        main->menuClick(QStringLiteral("AdjMod"), 10);
        ASSERT_NE(form, nullptr);
        svc.clearRecords();
        svc.queueAnswer(answer);

        main->menuClick(QStringLiteral("Gen"), 120);

        EXPECT_EQ(svc.messageTitles(), QStringList{"GeneralJournal"});
        EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
        EXPECT_EQ(form->programsWhenAsked, QList<int>{0});
        if (answer == ui::Button::No) {
            EXPECT_TRUE(svc.programsStarted().isEmpty());
            EXPECT_TRUE(main->isVisible());
            EXPECT_FALSE(main->ExitOpt);
            EXPECT_EQ(main->windows().find(QStringLiteral("GeneralJournal")), form);
        } else {
            ASSERT_EQ(svc.programsStarted().size(), 1);
            EXPECT_EQ(svc.programsStarted().first().program, backUpProgram());
            EXPECT_FALSE(main->isVisible());
            EXPECT_FALSE(main->KLVXconn.isOpen());
        }
        EXPECT_EQ(svc.unansweredQuestions(), 0);
    }
}

// What these items start is built beside the program under exactly that name.
TEST(BackUpProgram, IsBuiltBesideTheProgramUnderTheNameItIsStartedBy)
{
    const QFileInfo utility(QStringLiteral(TARVO_BACKUP_UTILITY));
    const QFileInfo program(QStringLiteral(TARVO_PROGRAM));
    EXPECT_EQ(utility.fileName(), QString::fromLatin1(shell::BackUpProgramFile));
    EXPECT_EQ(utility.absolutePath(), program.absolutePath());
    EXPECT_TRUE(utility.isFile());
    EXPECT_TRUE(utility.isExecutable());
}

TEST_F(ParentTest, AccountListReloadsOncePerArming)
{
    auto p = loadParent(1);
    p->MDIForm_Load();
    EXPECT_FALSE(p->AccListRst.isOpen()); // opened one second after the load
    EXPECT_EQ(p->AccTimer.interval(), 1000);
    EXPECT_EQ(p->InvTimer.interval(), 1000);
    EXPECT_EQ(p->CostTimer.interval(), 100);
    ASSERT_TRUE(p->AccTimer.fireNow());
    ASSERT_TRUE(p->AccListRst.isOpen());
    const int before = p->AccListRst.count();
    EXPECT_EQ(before, db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel3")).toInt());

    const qint64 code = db.addAccount(db.addSubType(101, QStringLiteral("Cash")), QStringLiteral("Till"));
    int runs = 0;
    QObject::connect(&p->AccTimer, &ui::DeferredTimer::ran, [&runs] { ++runs; });
    p->AccTimer.arm();
    p->AccTimer.arm();
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(p->AccTimer.fireNow());
    EXPECT_FALSE(p->AccTimer.fireNow()); // armed twice, run once
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(p->AccTimer.isArmed());
    EXPECT_EQ(p->AccListRst.count(), before + 1);
    EXPECT_TRUE(p->AccListRst.find("AccCode", code));
    EXPECT_EQ(p->AccListRst.text("AccName"), "Till");
}

TEST_F(ParentTest, ItemListHoldsActiveItemsWithTheirDisplayNames)
{
    db.conn().execute(QStringLiteral("INSERT INTO Brands (BrandID, BrandName) VALUES (7, 'Acme')"));
    db.addCategory(QStringLiteral("GEN"), QStringLiteral("General"));
    const QString sub = db.addSubCategory(QStringLiteral("GEN"), QStringLiteral("Soaps"));
    const QString plain = db.addItem(itemOf(QStringLiteral("A100"), QStringLiteral("Bar Soap"), sub));
    fixtures::Item liquid = itemOf(QStringLiteral("A200"), QStringLiteral("Liquid Soap"), sub);
    liquid.brandId = 7;
    const QString branded = db.addItem(liquid);
    fixtures::Item old = itemOf(QStringLiteral("A300"), QStringLiteral("Old Soap"), sub);
    old.inactive = true;
    db.addItem(old);

    auto p = loadParent(1);
    p->MDIForm_Load();
    ASSERT_TRUE(p->InvTimer.fireNow());
    ASSERT_EQ(p->InvListRst.count(), 3); // with the delivered item "Service"
    ASSERT_TRUE(p->InvListRst.find("ItemCode", plain));
    EXPECT_EQ(p->InvListRst.text("ItemNameFull"), "Bar Soap");
    EXPECT_EQ(p->InvListRst.text("InvItem"), "A100  Bar Soap");
    EXPECT_EQ(p->InvListRst.text("ItemCategory"), "General (Soaps)");
    ASSERT_TRUE(p->InvListRst.find("ItemCode", branded));
    EXPECT_EQ(p->InvListRst.text("ItemNameFull"), "Liquid Soap  (Acme)");
    EXPECT_EQ(p->InvListRst.text("InvItem"), "A200  Liquid Soap  (Acme)");
    EXPECT_FALSE(p->InvListRst.find("ItemCode", QStringLiteral("A300")));
    // In code order.
    QStringList codes;
    for (bool more = p->InvListRst.first(); more; more = p->InvListRst.next())
        codes << p->InvListRst.text("ItemCode");
    EXPECT_EQ(codes, (QStringList{"A100", "A200", "Service"}));
}

} // namespace
