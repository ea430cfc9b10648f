#pragma once
// The main window: a multiple-document frame with the menus, the status bar, the login state,
// the shared connection and lists, and the registry through which every window opens another.
// Every window of the program reads the login state and the hand-over members here.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/LoginState.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QRect;
class QStatusBar;

namespace shell {

// The external back-up program, started by file name from the working directory.
inline constexpr char BackUpProgramFile[] = "Back-Up Utility";

class Parent : public QMainWindow, public LoginState {
    Q_OBJECT
public:
    // `databasePath` is the file KLVXconn opens at load.
    explicit Parent(const QString& databasePath, QWidget* parent = nullptr);
    const QString& databasePath() const { return m_databasePath; }
    ~Parent() override;

    // --- shared data (owned for the whole run) -------------------------------------------
    db::Connection KLVXconn;
    QString KLVXconnShape; // the database the hierarchical report data is read from
    bool KLVXWelcome = false;
    bool ExitOpt = false;
    db::Recordset AccListRst; // every account, by code; opened by AccTimer
    db::Recordset InvListRst; // active items, by code; opened by InvTimer and the dashboard
    // The item list as a form needs it: opened now when it is not open. nullptr when it cannot
    // be, with the reason, one line, in `failure`.
    db::Recordset* itemList(QString* failure);
    // Opens InvListRst again (the catalogue may have changed); a failure is kept for itemList.
    void reopenItemList();

    // --- hand-over members -------------------------------------------------------------
    // Data handed to a printed layout; the layout releases it when its preview closes.
    report::DataMember CARst; // the chart of accounts to print
    std::uint8_t CAType = 0;
    std::int16_t HelpID = 0;
    bool LOpen = false;
    std::int32_t LedgerRef = 0;
    bool BOpen = false;
    QString BalCodeRef;
    QString AccCodeRef;
    report::DataMember VoucherRst; // the lines of the document being printed
    std::uint8_t DocType = 0;
    std::uint8_t SaleOrPurchase = 0;
    report::DataMember DetailRepRst; // the data of a report being printed

    // --- timers offered to other windows (arm() = "switch on") ---------------------------
    ui::DeferredTimer AccTimer; // 1000 ms, armed at load: reopen AccListRst
    ui::DeferredTimer InvTimer; // 1000 ms, armed at load: reopen InvListRst
    ui::DeferredTimer CostTimer; // 100 ms: weighted-average cost refresh, then reload InvListRst
    // Arms CostTimer for a window whose figures read the refreshed costs: when that refresh
    // fails, the window (if still open) says once that costs could not be brought up to date.
    void needCostRefresh(QWidget* window);

    QStatusBar* KLVXStatusBar = nullptr;
    // The status bar's panels: 1 a fixed text, 2 the financial year (written at login).
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;

    // Runs once the login state is set: opens KLVXconn, reads right 2, loads the welcome
    // dashboard, warns about a narrow screen. Throws db::Error when the database cannot open.
    void MDIForm_Load();

    // True when the logged-in user may use `rightId`; otherwise shows
    // "You do not have access to " + the right's caption, titled "Not Allowed", and returns
    // false. The administrator is never asked.
    bool UserRightCheck(int rightId);
    // The same test without a message (the dashboard's figures).
    bool rightAllowed(int rightId);

    // Windows by name. Later parts of the program register theirs; the menu items of windows
    // not registered stay disabled.
    ui::WindowRegistry& windows() { return *m_registry; }
    void registerChild(const QString& name, ui::WindowRegistry::ChildFactory factory);
    void registerModal(const QString& name, ui::WindowRegistry::ModalFactory factory);
    // Brings up a registered window (child: created or brought to the front; modal: shown
    // until it closes). Returns the child's form, nullptr for a modal one.
    QWidget* openWindow(const QString& name);

    // A menu item by its menu array ("Gen", "Maintain", "PurchMod", "SalMod", "AdjMod",
    // "Reports", "PurReports", "SalReports", "Hlp") and index; nullptr when there is none.
    QAction* menuItem(const QString& menu, int index) const;
    // Runs a menu item as a click on it would (tests and the dashboard's shortcuts).
    void menuClick(const QString& menu, int index);

    QMdiArea* mdiArea() const { return m_area; }

    // Covers `available` (the screen's area without its task bars) below the room of a window
    // manager's title bar (ui::TitleBarRoom), set as the geometry.
    void takeScreen(const QRect& available);

    // One row of the menu table (defined with the table).
    struct MenuEntry;

    // The welcome dashboard's sub-window once loaded (hidden from a user without right 2).
    QWidget* dashboard() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void updateMenuStates();
    void runMenuEntry(const MenuEntry& entry);
    void reopenAccountList();
    void backUpExit();
    bool startBackUpProgram();
    void releaseSharedData();

    QString m_databasePath;
    QString m_itemListFailure; // why the item list last failed to open
    QMdiArea* m_area = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    bool m_released = false;
    std::unique_ptr<ui::WindowRegistry> m_registry;
    struct Menus;
    std::unique_ptr<Menus> m_menus;
    std::vector<QPointer<QWidget>> m_costReaders; // windows waiting on the next cost refresh
};

} // namespace shell
