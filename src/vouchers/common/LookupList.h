#pragma once
// The pop-up lookups of the document forms. As the user types an account or item code, a list
// drops down under the box with the rows whose code or name contain the typed text; the user
// picks with the keyboard (Down into the list, arrows, Enter or Tab; Esc backs out) or the
// mouse (click, double-click), and the code is written back into the box or the grid line.
//
// One mechanism (`LookupList`: the list over its data control, the hidden box that mirrors
// the control's current code, the hide timer and the active flag) serves two families and
// three layouts:
//   AccountLookup, one code box and its own list:           OneBoxLookup
//   AccountLookup, several code boxes sharing one list:     SharedListLookup
//   ItemLookup, the code column of an entry grid:           GridColumnLookup
// A form gives each its boxes, main types, list sizes and what a change of code fills.
//
//   auto* lookup = new vouchers::SharedListLookup(*this, parent.KLVXconn, parent.AccListRst,
//       QStringLiteral("PartyList"), QStringLiteral("AccCodeTxt"),
//       {{PartyCodeTxt, PartyNameTxt, {120}, 6480, [this] { customerChanged(); }},
//        {IncomeCode, IncomeAcc, {400}, 6000}});

#include "platform/db/DataControl.h"
#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/LookupRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

namespace shell {
class Parent;
}

namespace ui {
class RecordsetModel;
}

namespace vouchers {

// The forms are drawn in twips; 15 to the pixel on a 96-dpi screen.
int twipsToPixels(int twips);

// The list of one lookup and what it keeps.
class LookupList : public QObject {
    Q_OBJECT
public:
    // `host` is the form the list floats over; `sizeTwips` its design size.
    LookupList(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
               const QString& displayColumn, const QString& codeColumn, QSize sizeTwips);
    ~LookupList() override;

    QListView* list = nullptr;  // hidden until the user types
    db::DataControl codes;      // its rows; the current row is the row picked
    QLineEdit* boundCode = nullptr; // hidden, always the current row's code
    ui::DeferredTimer hideTimer; // 200 ms: hides the list once the active flag is down
    bool active = false;         // the code box or the list has the focus
    // Shown and hidden with the list (an item's stock panel), beside it.
    QPointer<QWidget> companion;

    // Runs the query; the first row becomes current and nothing is highlighted. A failure
    // leaves the rows as they were and returns false; the first failure is said once, with
    // `failureSentence` and the database's reason, as soon as the form is on screen (else
    // when the list is first shown), so that an empty list never passes for an empty book.
    bool requery(const LookupQuery& query);
    QString failureSentence = QStringLiteral("The list could not be read.");
    int rowCount() const;
    // The list's highlighted row is one of its rows.
    bool hasHighlight() const;
    // Gives the list the focus and highlights the control's current row.
    void enter();

    // Puts the list under `box` (a widget of the host, or a rectangle in `box`'s
    // coordinates), `widthTwips` wide (the list's own width when not given). The place is
    // worked out again each time the list is shown, from where the box stands then: the
    // form's layout places its boxes only when the form is shown.
    void placeUnder(QWidget* box, int widthTwips = -1);
    void placeUnder(QWidget* box, const QRect& area, int widthTwips = -1);
    // Puts the list so that it ends just above `area` (in `box`'s coordinates).
    void placeAbove(QWidget* box, const QRect& area);
    // The list and its companion keep clear of `widget` (the reason line under a grid)
    // whenever it is shown: the list ends above it, or goes above its box when too little
    // room is left there, and the companion moves up beside it.
    void keepClearOf(QWidget* widget);
    // Opens the list (and its companion) at the place last asked for, as `owner`'s: the box
    // (or the grid) whose typing opened it. An open list shows only while it has rows: one
    // that a query leaves empty is hidden, never an empty box over the form, and shows again
    // as soon as a query finds rows, until it is closed (hideList).
    void showList(QWidget* owner);
    void hideList();
    // Whether the list stands on screen (open, with rows).
    bool isShown() const;
    // The box the open list belongs to; null while it is closed.
    QWidget* owner() const { return m_open ? m_owner.data() : nullptr; }
    // A box the list serves got the focus. The list closes, whichever box opened it, so that
    // a list opened under one box never stands under another (where Esc, which empties a code
    // box, would take a code the user kept); a key that changes the box's text opens it
    // again. Only the focus given back to the owner by a pop-up or by its window coming back
    // leaves the list shown.
    void boxEntered(QWidget* box, Qt::FocusReason reason);

    // The steps of a code box served by the list, alike for every code-and-name lookup.
    // A key in the list: Enter or Tab takes the highlighted row's `column` into `code` and
    // moves on to `name`; Esc empties `code` and goes back to it. True when it was one of them.
    bool pickKey(int key, QLineEdit* code, QLineEdit* name, const QString& column);
    // A double-click: the current row's `column` into `code` (emptied when the list has no
    // row), and back to `code`.
    void pickDoubleClick(QLineEdit* code, const QString& column);

    // The list's own keys and focus, handled by the layout that owns it.
    std::function<bool(int key)> onListKey;  // true when handled
    std::function<void()> onListDoubleClick;
    std::function<void()> onListFocusOut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlighted(int row);
    void tick();
    void place();
    // Shows the open list where it has rows, hides it otherwise.
    void showRows();
    void tellFailure();

    // Where the list goes: under (or above) `area` of `box`, or under the whole box.
    struct Anchor {
        QPointer<QWidget> box;
        QRect area;
        bool wholeBox = true;
        bool above = false;
        int widthTwips = -1;
    };

    // Where the widgets kept clear of stand on the host now (empty when none is shown).
    QRect blockedArea() const;

    QWidget& m_host;
    Anchor m_anchor;
    QPointer<QWidget> m_owner;
    // Opened by showList and not closed since (shown or not by its rows).
    bool m_open = false;
    QList<QPointer<QWidget>> m_keepClear;
    db::Connection& m_conn;
    ui::RecordsetModel* m_model = nullptr;
    int m_widthTwips = 0;
    int m_heightPx = 0;
    QString m_failure; // why the last query failed; empty after one that ran
    bool m_failureTold = false;
};

// One account code box served by an account lookup.
struct AccountBox {
    QLineEdit* code = nullptr; // at most 8 characters
    QLineEdit* name = nullptr; // the name found; Enter in the code box goes there
    QList<int> level1Ids;      // main types the list offers (empty: every account)
    int listWidthTwips = 6480;
    // Runs whenever the code changes (typed, picked or set by code). Unset: the name box
    // shows the account's name, or is emptied when the code names none.
    std::function<void()> changed;
};

// The account family: name lookup in the shared account list on every change, the list
// filtered by main type as one types, invalid codes removed when the box is left.
class AccountLookup : public QObject {
    Q_OBJECT
public:
    enum class Layout {
        OneBox,     // the list never moves and keeps the box's query
        SharedList, // entering a box moves the list under it and makes it the list's target
    };

    // `accounts` is the shared account list (Parent::AccListRst), read but never moved.
    AccountLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts, Layout layout,
                  const QString& listName, const QString& codeBoxName, QSize listSizeTwips,
                  const QList<AccountBox>& boxes);

    LookupList& lookup() { return m_list; }
    const AccountBox& box(int index) const { return m_boxes.at(index); }
    int boxCount() const { return int(m_boxes.size()); }
    // The box the list serves (ListTarget): 0 for the first box.
    int target() const { return m_target; }

    // The default fill: the box's name for its code.
    void showName(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxOf(QObject* watched) const;
    void codeFocusIn(int index, Qt::FocusReason reason);
    void codeFocusOut(int index, Qt::FocusReason reason);
    bool codeKeyDown(int index, int key);
    void codeKeyUp(int index);
    bool listKeyDown(int key);
    void listDoubleClick();

    Layout m_layout;
    const db::Recordset& m_accounts;
    QList<AccountBox> m_boxes;
    LookupList m_list;
    int m_target = 0;
    // The box whose text a key changed (typing, Backspace, Delete, paste) since its last key
    // release; -1 when none. Only such a key's release shows and re-queries the list: Tab,
    // Shift+Tab, Enter, arrows and modifiers arriving in a filled box leave it alone.
    int m_edited = -1;
};

class OneBoxLookup : public AccountLookup {
    Q_OBJECT
public:
    OneBoxLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts, const QString& listName,
                 const QString& codeBoxName, QSize listSizeTwips, const AccountBox& box);
};

class SharedListLookup : public AccountLookup {
    Q_OBJECT
public:
    // The list is 6480 x 2760 twips unless given.
    SharedListLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts, const QString& listName,
                     const QString& codeBoxName, const QList<AccountBox>& boxes,
                     QSize listSizeTwips = QSize(6480, 2760));
};

// The boxes the customer's code fills on a document.
struct CustomerBoxes {
    QLineEdit* name = nullptr;
    QLineEdit* address = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* terms = nullptr;
    QComboBox* employee = nullptr; // item data: the employee's id
};
// Fills the customer block for `search` (see customerFill()) and keeps the credit limit.
// Nothing changes when the shared list could not be searched.
void fillCustomer(const CustomerBoxes& boxes, const AccountSearch& search, qint64 walkInParty,
                  text::Money& creditLimit);
// Selects the employee whose id is `empId`; none when the list has no such employee.
void selectEmployee(QComboBox* list, qint64 empId);

// The item family: active items, filtered as one types; a pick hands the list's row on.
class ItemLookup : public QObject {
    Q_OBJECT
public:
    ItemLookup(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
               QSize listSizeTwips);

    LookupList& lookup() { return m_list; }
    // Re-queries the list for the typed text (every active item when empty).
    bool requery(const QString& typed);
    // Whether the list stands on a row (the row a pick hands on).
    bool hasCurrent() const;

    // What a grid's list shows instead of items: the column shown, the code column and the
    // query for a typed text (every row when it is empty).
    struct Rows {
        QString displayColumn;
        QString codeColumn;
        std::function<LookupQuery(const QString& typed)> query;
        QString failureSentence; // what a failing query says
    };

protected:
    ItemLookup(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
               QSize listSizeTwips, Rows rows);

    LookupList m_list;
    std::function<LookupQuery(const QString& typed)> m_query;
};

// The item list serving the code column of an entry grid. The grid places and shows it when
// its code cell is entered and hides it when the code column is left; the list tracks whether
// the grid or the list has the focus (GridHasFocus) and hides itself and the stock panel
// once neither has. While the code cell's editor is open the list follows it: every key
// that changed the cell's text re-queries the list with that text as it is released; Down or Up (with the list
// shown) moves into the list, whose highlight the arrows then move while the typed text stays
// in the cell; Enter or Tab picks, Esc goes back to the typing. Esc in the cell itself (its
// editor open or not) closes the list and the stock panel; typing again brings them back.
// A pick (that, a double-click,
// or Enter/Tab in the list itself) closes the cell's editor without committing the typed
// text and hands the list's current row (the columns of the shared item list) to `fill`,
// which writes the grid line and recomputes it; the grid then has the focus.
class GridColumnLookup : public ItemLookup {
    Q_OBJECT
public:
    // The list is 7800 x 4110 twips unless given. `stockBox` is shown and hidden with it.
    GridColumnLookup(QWidget& host, db::Connection& conn, QAbstractItemView& grid, QWidget* stockBox,
                     int codeColumn = 0, QSize listSizeTwips = QSize(7800, 4110),
                     const QString& listName = QStringLiteral("ItemCodeList"),
                     const QString& codeBoxName = QStringLiteral("InvCodeTxt"));
    // The same list over other rows (the accounts of an account-line grid).
    GridColumnLookup(QWidget& host, db::Connection& conn, QAbstractItemView& grid, Rows rows, int codeColumn,
                     QSize listSizeTwips, const QString& listName, const QString& codeBoxName);

    std::function<void(const db::Record& item)> fill;

    bool gridHasFocus() const { return m_list.active; }
    // The grid served and its code column.
    QAbstractItemView* grid() const;
    int codeColumn() const { return m_codeColumn; }
    // The arrows and Enter act on the list while the code cell keeps the keyboard.
    bool inList() const { return m_inList; }

    // --- called by the grid ---
    // Entering the code cell: the list (and the stock panel) under the cell, shown.
    void showUnder(const QRect& cellInViewport);
    // The same with the list ending just above the cell (the lower rows of a grid).
    void showAbove(const QRect& cellInViewport);
    // Typing in a code cell that has no editor of its own.
    bool typed(const QString& text) { return requery(text); }
    // Down or Up in the code cell: into the list when it is shown. Returns whether it was.
    bool enterList();
    // Leaving the code cell: hides the list and the panel; while the grid keeps the focus the
    // list goes back to every item.
    void leaveCode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire(QWidget* stockBox);
    void focusMoved(QWidget* from, QWidget* to);
    bool within(QWidget* w) const;
    bool listKeyDown(int key);
    bool editorKeyDown(int key);
    void leaveList();
    void moveHighlight(int step);
    void pick();
    void closeCodeEditor();

    QPointer<QAbstractItemView> m_grid;
    int m_codeColumn = 0;
    QPointer<QLineEdit> m_editor; // the code cell's open editor
    bool m_inList = false;
    // A key changed the open code cell's text since the last key release there.
    bool m_edited = false;
};

// "New Customer" and "New Item": the master form opens through the main window's registry
// when the user holds the right.
struct MasterFormButton {
    QString caption;
    QString objectName;
    int right = 0;
    QString window;
};
inline const MasterFormButton NewCustomerButton{QStringLiteral("New Customer"), QStringLiteral("CA"), 12,
                                                QStringLiteral("ModifyCustomers")};
inline const MasterFormButton NewVendorButton{QStringLiteral("New Vendor"), QStringLiteral("CA"), 12,
                                              QStringLiteral("ModifySuppliers")};
inline const MasterFormButton NewItemButton{QStringLiteral("New Item"), QStringLiteral("CI"), 22,
                                            QStringLiteral("ModifyInventory")};
// Runs the button's click: the rights check, then the window.
void openMasterForm(shell::Parent& parent, const MasterFormButton& button);
QPushButton* masterFormButton(shell::Parent& parent, const MasterFormButton& button, QWidget* owner);

} // namespace vouchers
