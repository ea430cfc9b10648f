/*
 * Builds the main window: an area for child windows, a two-panel status bar, and a menu bar made
 * from one static table whose rows name a guard, an action and a window. A click goes from
 * menuClick to runMenuEntry, which checks the guard and then asks the window registry to open the
 * named window. MDIForm_Load opens the shared database connection, on which the rights checks, the
 * cost refresh and the shared account and item lists depend; deferred timers refill those lists
 * and the costs. Closing runs the other way: typed entries are asked about first, then the
 * back-up, then each child closes, and the shared data is released last.
 */
#include "shell/Parent.h"
#include "shell/Log.h"

#include "db/DocumentKinds.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/WindowRoom.h"
#include "platform/ui/Service.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStatusBar>
#include <QtDebug>

namespace shell {

namespace {

const QString NotAllowed = QStringLiteral("Not Allowed");
const QString ProductName = QStringLiteral("TARVO Accounting for Voridizozova");

// runMenuEntry tests the guard at the moment of the click. It plays no part in greying an item, so
// a user without the right still sees the item enabled and is told on clicking it.
enum class Guard {
    None,
    Right,   // UserRightCheck(right)
    Admin,   // user 1 alone; others get `denied`
    Welcome, // KLVXWelcome, read once at load
};

// Child, Modal and Welcome end in the same openWindow call, because the registry knows how each
// name was registered. They are kept apart for the mismatch warnings in registerChild and
// registerModal.
enum class Action {
    Nothing,
    Child,
    Modal,
    Welcome,
    BackUp,
    Exit,
    SubMenu,
    Separator,
};

} // namespace

// Which fields count depends on the row: `right` is read for Guard::Right, and `denied` for
// Guard::Admin and Guard::Welcome, which must therefore supply a text. `window` is a registered
// window name, except in a SubMenu row, where it names the menu to hang there.
struct Parent::MenuEntry {
    const char* menu;
    int index;
    const char* caption;
    Guard guard;
    int right;
    Action action;
    const char* window;
    const char* denied;
};

namespace {

using S = appdb::KindSide;
using R = appdb::KindRole;

// An item that opens the entry form of a kind for a new document, guarded by the kind's
// new-document right.
constexpr Parent::MenuEntry newDocument(const char* menu, int index, const char* caption, S side, R role)
{
    // The row keeps the window name as a bare pointer, so the kind's text must live as long as the
    // table does. `denied` can stay null because UserRightCheck words its own refusal from the
    // right's caption.
    const appdb::KindInfo& kind = appdb::kindInfo(side, role);
    return {menu, index, caption, Guard::Right, kind.rights.newDocument, Action::Child, kind.entry.window, nullptr};
}

} // namespace

// Every menu item: its array, index, caption, guard and what it does. Separators carry no
// index; they do nothing.
static const Parent::MenuEntry MenuTable[] = {
    // Administration
    {"Gen", 10, "&Welcome Screen", Guard::Welcome, 2, Action::Welcome, "Navigation",
     "You do not have access to welcome screen."},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 20, "&My Company", Guard::Admin, 0, Action::Modal, "CompanyInfo",
     "You do not have access to edit business details."},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 50, "&User Logins", Guard::Admin, 0, Action::Modal, "UserLogins",
     "You do not have access to edit user logins."},
    {"Gen", 60, "User Ri&ghts", Guard::Admin, 0, Action::Modal, "UserRights",
     "You do not have access to edit user rights."},
    {"Gen", 70, "&Passwords", Guard::None, 0, Action::Modal, "Password", nullptr},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 90, "&Financial Years", Guard::Admin, 0, Action::Modal, "FinancialYears",
     "You do not have access to edit financial years."},
    {"Gen", 95, "Clear &Transactions", Guard::Admin, 0, Action::Modal, "ClearTransactions",
     "You do not have access to clear transactions."},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 100, "&Currency", Guard::None, 0, Action::Nothing, nullptr, nullptr},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 120, "&Back-Up Utility", Guard::None, 0, Action::BackUp, nullptr, nullptr},
    {"Gen", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Gen", 140, "E&xit", Guard::None, 0, Action::Exit, nullptr, nullptr},

    // Maintain
    {"Maintain", 10, "&Chart of Accounts", Guard::Right, 12, Action::Modal, "ModifyAccounts", nullptr},
    {"Maintain", 12, "Customers", Guard::Right, 12, Action::Modal, "ModifyCustomers", nullptr},
    {"Maintain", 14, "Vendors / Suppliers", Guard::Right, 12, Action::Modal, "ModifySuppliers", nullptr},
    {"Maintain", 16, "Bank Accounts", Guard::Right, 12, Action::Modal, "ModifyBanks", nullptr},
    {"Maintain", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Maintain", 20, "&Accounts Opening Balances", Guard::Right, 14, Action::Child, "OpeningBalancesAcc", nullptr},
    {"Maintain", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Maintain", 40, "Chart of &Inventory", Guard::Right, 22, Action::Modal, "ModifyInventory", nullptr},
    {"Maintain", 50, "Inventory &Opening Balances", Guard::Right, 24, Action::Child, "OpeningBalancesInv", nullptr},
    {"Maintain", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Maintain", 55, "Inventory Brands", Guard::Right, 25, Action::Modal, "InvBrands", nullptr},
    {"Maintain", 60, "Inventory &Locations", Guard::Right, 26, Action::Modal, "InvLocations", nullptr},
    {"Maintain", 70, "Items &Price Settings", Guard::Right, 28, Action::Modal, "InvPrices", nullptr},
    {"Maintain", 80, "Items &Re-Order Levels", Guard::Right, 32, Action::Modal, "InvReorderSettings", nullptr},
    {"Maintain", 90, "Items Cost &Valuation Method", Guard::Right, 34, Action::Modal, "InvValuation", nullptr},
    {"Maintain", 104, "Inventory Movement Settings", Guard::Right, 38, Action::Modal, "InventorySettings", nullptr},
    {"Maintain", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Maintain", 120, "Customer Regions", Guard::Right, 41, Action::Modal, "Regions", nullptr},
    {"Maintain", 130, "Business Sectors", Guard::Right, 42, Action::Modal, "Sectors", nullptr},
    {"Maintain", 140, "&Employees", Guard::Right, 43, Action::Modal, "Employees", nullptr},

    // Purchases
    newDocument("PurchMod", 10, "Purchase &Orders", S::Purchase, R::Order),
    {"PurchMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("PurchMod", 35, "Purchases", S::Purchase, R::Invoice),
    newDocument("PurchMod", 40, "Purchase &Returns / Debit Notes", S::Purchase, R::Return),
    {"PurchMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("PurchMod", 60, "Petty Payments", S::None, R::Payment),
    newDocument("PurchMod", 70, "Vendor Payments", S::Purchase, R::Payment),

    // Sales
    newDocument("SalMod", 20, "Sale &Orders", S::Sale, R::Order),
    newDocument("SalMod", 40, "Delivery &Challans", S::Sale, R::Challan),
    {"SalMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("SalMod", 55, "S&ale Invoices", S::Sale, R::Invoice),
    newDocument("SalMod", 60, "Sale &Returns / Credit Notes", S::Sale, R::Return),
    {"SalMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("SalMod", 80, "Petty Receipts", S::None, R::Receipt),
    newDocument("SalMod", 90, "Customer Receipts", S::Sale, R::Receipt),

    // Adjustments
    newDocument("AdjMod", 10, "&General Journal", S::None, R::Journal),
    {"AdjMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("AdjMod", 45, "Inventory &Transfers", S::None, R::Transfer),
    {"AdjMod", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    newDocument("AdjMod", 60, "&Add Inventory Adjustments", S::None, R::StockIn),
    newDocument("AdjMod", 70, "&Reduce Inventory Adjustments", S::None, R::StockOut),

    // Reports
    {"Reports", 10, "&Journal Report", Guard::Right, 180, Action::Child, "DailyJournal", nullptr},
    {"Reports", 20, "Prin&t Vouchers", Guard::Right, 184, Action::Modal, "PrintVouchers", nullptr},
    {"Reports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Reports", 40, "I&tems Below Re-Order Level", Guard::Right, 188, Action::Child, "InvBelowReorder", nullptr},
    {"Reports", 50, "Purchase Orders Tracking", Guard::Right, 190, Action::Child, "PurchaseOrdersTracking", nullptr},
    {"Reports", 52, "Sale Orders Tracking", Guard::Right, 191, Action::Child, "SaleOrdersTracking", nullptr},
    {"Reports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Reports", 60, "&Purchase Reports", Guard::None, 0, Action::SubMenu, "PurReports", nullptr},
    {"Reports", 100, "Sale Rep&ort", Guard::None, 0, Action::SubMenu, "SalReports", nullptr},
    {"Reports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Reports", 150, "&View Inventory &Ledgers", Guard::Right, 232, Action::Child, "InventoryLedgers", nullptr},
    {"Reports", 160, "Print Inventory &Ledgers", Guard::Right, 232, Action::Modal, "PrintBins", nullptr},
    {"Reports", 165, "Item-&Wise Profit / (Loss)", Guard::Right, 224, Action::Child, "ItemSaleProfit", nullptr},
    {"Reports", 170, "Inventory &Balances", Guard::Right, 236, Action::Child, "InventoryBalances", nullptr},
    {"Reports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Reports", 190, "View Accounts Le&dgers", Guard::Right, 240, Action::Child, "AccLedgers", nullptr},
    {"Reports", 200, "Pr&int Accounts Ledger", Guard::Right, 240, Action::Modal, "PrintLedgers", nullptr},
    {"Reports", 210, "Cash && Bank Balances", Guard::Right, 242, Action::Child, "CashBalances", nullptr},
    {"Reports", 220, "Customers' Balances", Guard::Right, 244, Action::Child, "CustomerBalances", nullptr},
    {"Reports", 230, "Vendors' Balances", Guard::Right, 246, Action::Child, "VendorBalances", nullptr},
    {"Reports", 240, "Trial Balan&ce", Guard::Right, 248, Action::Child, "AccBalances", nullptr},
    {"Reports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"Reports", 260, "Inco&me Statement", Guard::Right, 252, Action::Modal, "IncomeStatement", nullptr},
    {"Reports", 270, "Balance Sh&eet", Guard::Right, 254, Action::Modal, "BalanceSheet", nullptr},

    // Reports > Purchase Reports
    {"PurReports", 10, "Purchase Summary", Guard::Right, 192, Action::Child, "PurchaseReport", nullptr},
    {"PurReports", 20, "Purchase Register", Guard::Right, 192, Action::Child, "PurchaseReportRegister", nullptr},
    {"PurReports", 30, "Party Purchase Summary", Guard::Right, 192, Action::Child, "PurchaseReportParty", nullptr},
    {"PurReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"PurReports", 40, "Payments Report", Guard::Right, 193, Action::Child, "PaymentReport", nullptr},
    {"PurReports", 50, "Purchase Activity Report - Invoice Wise", Guard::Right, 198, Action::Child,
     "PurchaseActivityReportInvoice", nullptr},
    {"PurReports", 60, "Purchase Activity Report - Party Wise", Guard::Right, 199, Action::Child,
     "PurchaseActivityReportParty", nullptr},
    {"PurReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"PurReports", 70, "Items Purchase Summary", Guard::Right, 192, Action::Child, "PurchaseReportItem", nullptr},
    {"PurReports", 80, "Items Purc&hase Analysis", Guard::Right, 196, Action::Child, "InventoryPurchAnalysis", nullptr},
    {"PurReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"PurReports", 90, "Accounts Payable A&ging", Guard::Right, 200, Action::Child, "AgingCreditors", nullptr},

    // Reports > Sale Report
    {"SalReports", 10, "Sale Summary", Guard::Right, 212, Action::Child, "SaleReport", nullptr},
    {"SalReports", 20, "Sale Register", Guard::Right, 212, Action::Child, "SaleReportRegister", nullptr},
    {"SalReports", 30, "Party Sale Summary", Guard::Right, 212, Action::Child, "SaleReportParty", nullptr},
    {"SalReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"SalReports", 40, "Recovery / Receipts Report", Guard::Right, 213, Action::Child, "ReceiptReport", nullptr},
    {"SalReports", 50, "Sale Activity Report - Invoice Wise", Guard::Right, 214, Action::Child,
     "SaleActivityReportInvoice", nullptr},
    {"SalReports", 60, "Sale Activity Report - Party Wise", Guard::Right, 214, Action::Child,
     "SaleActivityReportParty", nullptr},
    {"SalReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"SalReports", 70, "Items Sale Summary", Guard::Right, 212, Action::Child, "SaleReportItem", nullptr},
    {"SalReports", 80, "Items Sale Anal&ysis", Guard::Right, 216, Action::Child, "InventorySaleAnalysis", nullptr},
    {"SalReports", 0, "-", Guard::None, 0, Action::Separator, nullptr, nullptr},
    {"SalReports", 100, "Accounts Recei&vable Aging", Guard::Right, 220, Action::Child, "AgingDebtors", nullptr},

    // About
    {"Hlp", 10, "&About TARVO Accounting for Voridizozova", Guard::None, 0, Action::Modal, "About", nullptr},
};

// The menu bar's menus in order, with their titles; the two report sub-menus hang in "Reports".
struct MenuTitle {
    // The key that ties a title to its rows: it must equal MenuEntry::menu letter for letter, and
    // it also becomes the menu's object name.
    const char* menu;
    const char* title;
};
// A menu named in MenuTable must have a row here, as buildMenus uses the looked-up menu without a
// null check. That includes the two sub-menus, although they never reach the bar themselves.
static const MenuTitle MenuTitles[] = {
    {"Gen", "&Administration"},
    {"Maintain", "&Maintain"},
    {"PurchMod", "&Purchases"},
    {"SalMod", "&Sales"},
    {"AdjMod", "Ad&justments"},
    {"Reports", "&Reports"},
    {"PurReports", "&Purchase Reports"},
    {"SalReports", "Sale Rep&ort"},
    {"Hlp", "A&bout"},
};

// Lookup tables filled once by buildMenus. The entries point into the static MenuTable, so they
// stay valid for the life of the program; the menus and actions belong to Qt's object tree, not to
// these hashes.
struct Parent::Menus {
    QHash<QString, QMenu*> menus;
    QHash<QString, QAction*> actions; // "menu/index"
    QHash<QString, const MenuEntry*> entries;

    // Joins menu and index with a slash, so index 10 of "Gen" gives "Gen/10". Indices need to be
    // unique within one menu only; a repeated pair would overwrite the earlier item in both
    // hashes.
    static QString key(const QString& menu, int index) { return menu + QLatin1Char('/') + QString::number(index); }
};

// Sets up the window without touching the database: the connection is opened later, by
// MDIForm_Load. The timers get their work here but are not armed, and their work returns early
// while the connection is closed.
Parent::Parent(const QString& databasePath, QWidget* parent)
    : QMainWindow(parent)
    , AccTimer(1000)
    , InvTimer(1000)
    , CostTimer(100)
    , m_databasePath(databasePath)
    , m_menus(std::make_unique<Menus>())
{
    setObjectName(QStringLiteral("Parent"));
    setWindowTitle(ProductName);
    // screen() can give null, in which case the window keeps its default geometry.
    if (const QScreen* shown = screen())
        takeScreen(shown->availableGeometry());

    m_area = new ui::ChildWindowArea(this);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    // Ctrl+F4 closes the active child window the way its close box does, through the
    // child's own close handler (which may refuse). Each child's window menu offers the same
    // key for itself; with two children open the key would belong to none, so it is the main
    // window's alone.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    auto* closeChild = new QAction(this);
    closeChild->setObjectName(QStringLiteral("CloseChild"));
    closeChild->setShortcut(closeKey);
    closeChild->setShortcutContext(Qt::WindowShortcut);
    connect(closeChild, &QAction::triggered, m_area, &QMdiArea::closeActiveSubWindow);
    // The action sits in no menu, so it has to be added to the window itself for its shortcut to
    // be heard.
    addAction(closeChild);
    // Runs again at each activation because a child opened later brings its own window menu with
    // the key set. The key is captured by value, since the local is gone by the time the signal
    // fires. Other shortcuts of the same menu action are kept.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this, closeKey] {
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            if (!sub->systemMenu())
                continue;
            for (QAction* a : sub->systemMenu()->actions()) {
                QList<QKeySequence> keys = a->shortcuts();
                if (keys.removeAll(closeKey) > 0)
                    a->setShortcuts(keys);
            }
        }
    });
    // The registry works on the area, so the area must exist first; updateMenuStates below in turn
    // needs the registry.
    m_registry = std::make_unique<ui::WindowRegistry>(*m_area);

    KLVXStatusBar = statusBar();
    KLVXStatusBar->setObjectName(QStringLiteral("KLVXStatusBar"));
    m_panel1 = new QLabel(ProductName, KLVXStatusBar);
    m_panel2 = new QLabel(QStringLiteral("Financial Year"), KLVXStatusBar);
    for (QLabel* panel : {m_panel1, m_panel2}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
    }
    // The stretch factors 1 and 2 share out the width: with 900 pixels to divide, the product name
    // would get about 300 and the financial year about 600.
    KLVXStatusBar->addWidget(m_panel1, 1);
    KLVXStatusBar->addWidget(m_panel2, 2);

    AccTimer.setWork([this] { reopenAccountList(); });
    InvTimer.setWork([this] { reopenItemList(); });
    // Brings the stored weighted-average costs up to date for the windows that asked through
    // needCostRefresh. While the connection is closed it leaves their requests in the list.
    CostTimer.setWork([this] {
        if (!KLVXconn.isOpen())
            return;
        std::vector<QPointer<QWidget>> readers;
        // Swapping empties the shared list before the work starts, so a request made while the
        // refresh or its messages run goes to the next round instead of changing the list being
        // walked.
        readers.swap(m_costReaders);
        try {
            refreshWeightedCosts(KLVXconn, FYID, FYEnd, InvMove);
        } catch (const db::Error& e) {
            qCWarning(shellLog).noquote() << "Weighted-average cost refresh failed:" << e.message();
            // Values at the old costs would pass for current ones: each window still open that
            // asked for this refresh says so once.
            const QString text = db::failureText(
                QStringLiteral("The weighted-average costs could not be brought up to date, so stock is valued at "
                               "the costs last stored."),
                e);
            std::vector<QWidget*> told;
            // The QPointer is null for a window destroyed since it asked, and such a window is
            // skipped. A window that asked three times appears three times in the list, and `told`
            // cuts that down to one message.
            for (const QPointer<QWidget>& w : readers) {
                if (!w || std::find(told.begin(), told.end(), w.data()) != told.end())
                    continue;
                told.push_back(w.data());
                ui::messageBox(text, w->windowTitle(), ui::Icon::Critical);
            }
            // After a failure the item list is left as it is; it is reopened only when the refresh
            // went through.
            return;
        }
        // Forms opened from now on must not price lines at the old cost.
        reopenItemList();
    });

    buildMenus();
    // No window is registered yet, so the items that open one start out greyed and are enabled as
    // registrations come in.
    updateMenuStates();
}

// The window is noted before the timer is armed, so the run that follows finds it. One run serves
// all windows noted by then. A null window is harmless: the costs are refreshed and the failure
// loop passes over it.
void Parent::needCostRefresh(QWidget* window)
{
    m_costReaders.emplace_back(window);
    CostTimer.arm();
}

// The timers are disarmed first so that no work starts while the children are going. subWindowList
// returns a copy, which is why sub-windows can be deleted inside the loop. The registry follows
// them, while the area it refers to still exists.
Parent::~Parent()
{
    AccTimer.disarm();
    InvTimer.disarm();
    CostTimer.disarm();
    // The child windows go first, while the shared data they may still touch is alive.
    for (QMdiSubWindow* sub : m_area->subWindowList())
        delete sub;
    m_registry.reset();
}

// Works in three passes: create each menu, put the top-level ones on the bar, then fill them from
// MenuTable. Because the menus all exist before the rows are read, a row may refer to a sub-menu
// whose own items come further down the table.
void Parent::buildMenus()
{
    for (const MenuTitle& t : MenuTitles) {
        auto* menu = new QMenu(QString::fromUtf8(t.title), this);
        menu->setObjectName(QString::fromLatin1(t.menu));
        // A window registered straight through windows() still enables its item.
        connect(menu, &QMenu::aboutToShow, this, &Parent::updateMenuStates);
        m_menus->menus.insert(QString::fromLatin1(t.menu), menu);
    }
    for (const MenuTitle& t : MenuTitles) {
        const QString name = QString::fromLatin1(t.menu);
        // The two report menus are left off the bar here; the SubMenu rows of "Reports" attach
        // them in the loop below.
        if (name != QLatin1String("PurReports") && name != QLatin1String("SalReports"))
            menuBar()->addMenu(m_menus->menus.value(name));
    }

    for (const MenuEntry& e : MenuTable) {
        const QString menuName = QString::fromLatin1(e.menu);
        QMenu* menu = m_menus->menus.value(menuName);
        if (e.action == Action::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (e.action == Action::SubMenu) {
            QMenu* sub = m_menus->menus.value(QString::fromLatin1(e.window));
            // The row's caption replaces the title given in MenuTitles, so for a sub-menu the text
            // in MenuTable is the one shown.
            sub->setTitle(QString::fromUtf8(e.caption));
            action = menu->addMenu(sub);
        } else {
            action = menu->addAction(QString::fromUtf8(e.caption));
            const int index = e.index;
            // The lambda carries the menu name and index by value, and a click takes the same
            // route as a direct call of menuClick, with the same checks.
            connect(action, &QAction::triggered, this, [this, menuName, index] { menuClick(menuName, index); });
        }
        // The object name has no slash, unlike the key: the item is "Gen10" as an object and
        // "Gen/10" in the hashes.
        action->setObjectName(menuName + QString::number(e.index));
        const QString key = Menus::key(menuName, e.index);
        m_menus->actions.insert(key, action);
        m_menus->entries.insert(key, &e);
    }
}

// Enables an item when its window is registered and greys it otherwise. Rights are not looked at
// here. Items that open no window, such as Back-Up and Exit, are not touched and stay enabled.
void Parent::updateMenuStates()
{
    for (auto it = m_menus->entries.cbegin(); it != m_menus->entries.cend(); ++it) {
        const MenuEntry& e = *it.value();
        if (e.action == Action::Child || e.action == Action::Modal || e.action == Action::Welcome)
            m_menus->actions.value(it.key())->setEnabled(m_registry->isRegistered(QString::fromLatin1(e.window)));
    }
}

// A name that the menus treat as modal is only warned about in the log; the registration still
// goes ahead. The states are updated at once, so the item is usable without waiting for its menu
// to be shown.
void Parent::registerChild(const QString& name, ui::WindowRegistry::ChildFactory factory)
{
    for (const MenuEntry& e : MenuTable)
        if (e.action == Action::Modal && name == QLatin1String(e.window))
            qCWarning(shellLog) << "Parent: the menus open" << name << "as a modal window, not a child";
    m_registry->registerChild(name, std::move(factory));
    updateMenuStates();
}

// Mirror of registerChild: here the Welcome row counts as a child window too, because the
// dashboard is opened as one.
void Parent::registerModal(const QString& name, ui::WindowRegistry::ModalFactory factory)
{
    for (const MenuEntry& e : MenuTable)
        if ((e.action == Action::Child || e.action == Action::Welcome) && name == QLatin1String(e.window))
            qCWarning(shellLog) << "Parent: the menus open" << name << "as a child window, not a modal one";
    m_registry->registerModal(name, std::move(factory));
    updateMenuStates();
}

QWidget* Parent::openWindow(const QString& name)
{
    return m_registry->open(name);
}

// Gives the sub-window that frames the dashboard, not the form inside it. Callers must allow for
// null, as MDIForm_Load does.
QWidget* Parent::dashboard() const
{
    return m_registry->subWindow(QStringLiteral("Navigation"));
}

QAction* Parent::menuItem(const QString& menu, int index) const
{
    return m_menus->actions.value(Menus::key(menu, index), nullptr);
}

// Refreshes the states before testing them, so a call that did not come through an opened menu is
// judged by the current registrations. An unknown key or a greyed item is ignored silently. Index
// 0 finds nothing, since separators are never put in the hashes.
void Parent::menuClick(const QString& menu, int index)
{
    updateMenuStates();
    const QString key = Menus::key(menu, index);
    const MenuEntry* entry = m_menus->entries.value(key, nullptr);
    QAction* action = m_menus->actions.value(key, nullptr);
    if (!entry || !action || !action->isEnabled())
        return;
    runMenuEntry(*entry);
}

// The guard comes first and returns on refusal, so no window is created for a user who may not
// have it. Each refusal has already been explained to the user when the method returns.
void Parent::runMenuEntry(const MenuEntry& e)
{
    switch (e.guard) {
    case Guard::None:
        break;
    case Guard::Right:
        if (!UserRightCheck(e.right))
            return;
        break;
    case Guard::Admin:
        if (KLVXUser != 1) {
            ui::messageBox(QString::fromUtf8(e.denied), NotAllowed, ui::Icon::Information);
            return;
        }
        break;
    case Guard::Welcome:
        // Uses the answer stored at load instead of asking the database, so a change to this right
        // takes effect after the next MDIForm_Load.
        if (!KLVXWelcome) {
            ui::messageBox(QString::fromUtf8(e.denied), NotAllowed, ui::Icon::Information);
            return;
        }
        break;
    }

    switch (e.action) {
    case Action::Child:
    case Action::Modal:
    case Action::Welcome: // shows the dashboard (hidden or not) and gives it the focus
        openWindow(QString::fromLatin1(e.window));
        break;
    case Action::BackUp:
        backUpExit();
        break;
    case Action::Exit:
        // Goes through closeEvent, so Exit asks the same questions as the window's close box.
        close();
        break;
    case Action::Nothing:
    case Action::SubMenu:
    case Action::Separator:
        break;
    }
}

// The silent form of UserRightCheck, for callers that want to know without a message appearing.
// User 1 has every right and costs no query.
bool Parent::rightAllowed(int rightId)
{
    if (KLVXUser == 1)
        return true;
    return !withheldRight(KLVXconn, KLVXUser, rightId).has_value();
}

// withheldRight gives the caption of a right the user lacks, and nothing when the right is
// granted. The caption completes the message, so one call supplies both the decision and the
// wording.
bool Parent::UserRightCheck(int rightId)
{
    if (KLVXUser == 1)
        return true;
    const std::optional<QString> caption = withheldRight(KLVXconn, KLVXUser, rightId);
    if (!caption)
        return true;
    ui::messageBox(QStringLiteral("You do not have access to ") + *caption, NotAllowed, ui::Icon::Information);
    return false;
}

void Parent::takeScreen(const QRect& available)
{
    // A window manager puts its title bar above the window: the window leaves it that room
    // (a request to maximize would do, but a desktop without a window manager ignores it).
    setGeometry(ui::roomUnderTitleBar(available));
}

// Needs KLVXUser, FYID and InvMove to be set beforehand, as the steps below read them. The
// connection comes first because the rest depends on it, and it is opened outside the try block,
// so an error from opening reaches the caller.
void Parent::MDIForm_Load()
{
    KLVXconn.open(m_databasePath, db::Connection::OpenMode::OpenExisting);
    KLVXconnShape = m_databasePath;

    try {
        keepRunningQuantities(KLVXconn, FYID, InvMove);
    } catch (const db::Error& e) {
        // The stores still write the year whole without it.
        qCWarning(shellLog).noquote() << "The running quantities could not be kept from this login:" << e.message();
    }

    // User 1 sees the dashboard without a query; for others right 2 decides. The result also
    // serves the Welcome Screen menu item for the rest of the session.
    KLVXWelcome = true;
    if (KLVXUser != 1)
        KLVXWelcome = !withheldRight(KLVXconn, KLVXUser, 2).has_value();

    // The dashboard is always loaded and running; a user without right 2 just doesn't see it.
    if (m_registry->isRegistered(QStringLiteral("Navigation"))) {
        // Opening comes before hiding: the form has to be loaded for its refresh to run, and only
        // its sub-window is then made invisible.
        openWindow(QStringLiteral("Navigation"));
        if (QMdiSubWindow* sub = m_registry->subWindow(QStringLiteral("Navigation")))
            sub->setVisible(KLVXWelcome);
    }

    // Makes the next close ask the back-up question.
    ExitOpt = false;

    // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips and the limit is 1000
    // pixels. A screen 1024 wide gives 15360 and passes; one 800 wide gives 12000 and brings up
    // the message. It only informs, and loading continues.
    if (ui::service().screenWidthTwips() < 15000)
        ui::messageBox(QStringLiteral("It has been detected that your screen resolution has been set lesser than "
                                      "the minimum requirement for TARVO Accounting for Voridizozova. The minimum "
                                      "screen display settings requirement for this software is 1024 X 768 . "
                                      "Kindly reset your display settings for proper visibility."),
                       QStringLiteral("Screen Display Resolution"), ui::Icon::Information);

    // The lists are read when the timers fire, which keeps the load from waiting for them. A form
    // that needs the items sooner gets them through itemList.
    AccTimer.arm();
    InvTimer.arm();
}

// Panels are numbered from 1; a number other than 1 or 2 is ignored, and statusText answers it
// with an empty string.
void Parent::setStatusText(int panel, const QString& text)
{
    if (panel == 1)
        m_panel1->setText(text);
    else if (panel == 2)
        m_panel2->setText(text);
}

QString Parent::statusText(int panel) const
{
    if (panel == 1)
        return m_panel1->text();
    if (panel == 2)
        return m_panel2->text();
    return QString();
}

void Parent::reopenAccountList()
{
    // Dropping the old list first means that a failed or impossible reopening leaves a closed
    // recordset, never rows from before.
    AccListRst = db::Recordset();
    if (!KLVXconn.isOpen())
        return;
    try {
        AccListRst = db::Recordset::open(KLVXconn, accountListQuery());
    } catch (const db::Error& e) {
        qCWarning(shellLog).noquote() << "The account list could not be opened:" << e.message();
    }
}

// Works like reopenAccountList, but also keeps the failure's text, because itemList hands it on to
// the form that asked. The blank line in that text is turned into a space to make it one
// paragraph.
void Parent::reopenItemList()
{
    InvListRst = db::Recordset();
    if (!KLVXconn.isOpen())
        return;
    try {
        InvListRst = db::Recordset::open(KLVXconn, itemListQuery());
    } catch (const db::Error& e) {
        // Said by the form that needs the list (itemList).
        qCWarning(shellLog).noquote() << "The item list could not be opened:" << e.message();
        m_itemListFailure =
            db::failureText(QStringLiteral("The item list could not be opened, so no item can be chosen."), e)
                .replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    }
}

// Opens the list on demand when it is closed, so each call after a failure is a new try. The
// result points to the shared recordset, not a copy: the timers replace its contents through
// reopenItemList, so a caller should not count on its rows or position later. `failure` may be
// null and is written only when null is returned.
db::Recordset* Parent::itemList(QString* failure)
{
    if (!InvListRst.isOpen())
        reopenItemList();
    if (InvListRst.isOpen())
        return &InvListRst;
    if (failure)
        *failure = m_itemListFailure.isEmpty() ? QStringLiteral("The item list could not be opened.") : m_itemListFailure;
    return nullptr;
}

bool Parent::startBackUpProgram()
{
    // The program is looked for in the current working directory, which need not be the folder
    // this program was started from.
    return ui::service().startProgram(QDir::current().absoluteFilePath(QString::fromLatin1(BackUpProgramFile)), {});
}

static void backUpNotStarted()
{
    ui::messageBox(QStringLiteral("The back-up program could not be started."), QStringLiteral("Back-Up"),
                   ui::Icon::Information);
}

// Asks each open form of `area` whose typed entries closing would drop: each is shown and
// asks; false after a No. A form answered Yes asks no more while its entries stay as they were.
static bool typedEntriesMayGo(QMdiArea& area)
{
    for (QMdiSubWindow* sub : area.subWindowList()) {
        // The cast gives null for a form that does not offer the discard question, and such a form
        // is passed over, as is one with nothing changed.
        auto* form = dynamic_cast<ui::DiscardQuestion*>(sub->widget());
        if (!form || !form->entriesChanged())
            continue;
        area.setActiveSubWindow(sub);
        if (!form->mayDiscardEntries())
            return false;
    }
    return true;
}

void Parent::backUpExit()
{
    // The questions come while the program is still in front: once the utility has started
    // it covers them, and without a window manager nothing gives them the keyboard after.
    if (!typedEntriesMayGo(*m_area))
        return;
    // Started before ExitOpt is set, so a failure leaves the program as it was before the menu
    // click.
    if (!startBackUpProgram()) {
        // No back-up ran: stay open, and ask the back-up question again at the next close.
        ExitOpt = false;
        backUpNotStarted();
        return;
    }
    // Keeps closeEvent from asking about a back-up that is already under way.
    ExitOpt = true;
    close();
}

// The questions run from the one that can lose typed work to the back-up, and a refusal at either
// stage ignores the event before a child has been closed. Shared data is released only after the
// last child has gone, since children may use it while closing.
void Parent::closeEvent(QCloseEvent* event)
{
    // The data is already released, so a repeated close event has nothing left to ask or free.
    if (m_released) {
        event->accept();
        return;
    }
    // What was typed into the open forms comes first: a No keeps the program open before the
    // back-up question.
    if (!typedEntriesMayGo(*m_area)) {
        event->ignore();
        return;
    }
    if (!ExitOpt) {
        const ui::Button answer = ui::messageBox(QStringLiteral("Do you want to save back-up of your data?"),
                                                 QStringLiteral("Back-Up Confirmation"), ui::Icon::None,
                                                 ui::Buttons::YesNoCancel);
        if (answer == ui::Button::Cancel) {
            event->ignore();
            return;
        }
        // Only a Yes starts the utility, and if it cannot start the program stays open. A No goes
        // straight on to closing the children.
        if (answer == ui::Button::Yes && !startBackUpProgram()) {
            backUpNotStarted();
            event->ignore();
            return;
        }
    }

    // Each child closes with its own handler; one that refuses keeps the main window open.
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        // Closing one child may destroy another that is still in the copied list; the QPointer
        // turns null then and the entry is skipped. Children closed before a refusal stay closed.
        const QPointer<QMdiSubWindow> sub(window);
        if (sub && !sub->close()) {
            event->ignore();
            return;
        }
    }

    releaseSharedData();
    event->accept();
}

// Timers stop first so that none reopens a list halfway through. The recordsets are let go before
// the connection they read from, and m_released is set last to let later close events pass.
void Parent::releaseSharedData()
{
    AccTimer.disarm();
    InvTimer.disarm();
    CostTimer.disarm();
    // The rights are read afresh at every check; there is no rights source left open.
    InvListRst = db::Recordset();
    AccListRst = db::Recordset();
    CARst.close();
    VoucherRst.close();
    DetailRepRst.close();
    KLVXconn.close();
    m_released = true;
}

} // namespace shell
