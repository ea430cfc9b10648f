// A master window's save or delete writes over nothing another copy saved to its record since
// the window showed it: refused, it writes nothing, shows the book's values where the user did
// not type, keeps the typing, says what changed, and the next press writes what is shown. The
// other copy is a second connection on the same book file. A grid of records (the bulk item
// settings) is held alike, row by row: its save writes the rows typed in.

#include "ListFormFixture.h"

#include "accounts/Employees.h"
#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"
#include "db/DocumentKinds.h"
#include "inventory/BulkSettingsForms.h"
#include "inventory/Catalogue.h"
#include "inventory/LocationsBrandsForms.h"
#include "inventory/ModifyInventory.h"
#include "platform/db/Connection.h"
#include "shell/CompanyInfo.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <type_traits>

namespace {

using text::Money;

// A box of a record: a line box, or a cell of the bulk settings grid (a row of which is the record).
struct Box {
    // Lets a table row write nullptr for a box the record lacks. The template below accepts only
    // something callable with a dialog, so nullptr needs a constructor of its own. The result has
    // no function and row -1, and so tests false.
    Box(std::nullptr_t) {}
    template <class F>
        requires std::is_invocable_r_v<QLineEdit*, F, QDialog&>
    Box(F f)
        : line(std::move(f))
    {
    }
    // A grid cell by position, counted from 0: Box(0, 4) is the fifth column of the first row. The
    // line function stays empty.
    Box(int r, int c)
        : row(r)
        , column(c)
    {
    }
    // True for either kind of box, false for the nullptr one. It is explicit, so storing the
    // answer takes a written bool(...).
    explicit operator bool() const { return line || row >= 0; }
    bool cell() const { return row >= 0; }

    // Finds the box in a window given at call time. The table is built before the window under
    // test exists, so it cannot hold the widget itself.
    std::function<QLineEdit*(QDialog&)> line;
    // A row of -1 means "not a cell"; the column has a meaning only when the row is 0 or more.
    int row = -1;
    int column = -1;
};

// One kind of master record and the window that writes it back.
struct Master {
    // Names the record in the failure trace; nothing is looked up by it.
    const char* kind;
    // The window, showing the record.
    std::function<std::unique_ptr<QDialog>(shell::Parent&)> open;
    // The box another copy changes, and another box of the record (null where it shows one).
    Box boxA;
    // Where this is null, shownB and typedB are empty, so the comparisons that join "A|B" work
    // unchanged.
    Box boxB;
    // Presses the window's own Save button, so the test goes through the same path as a user's
    // click.
    std::function<void(QDialog&)> save;
    std::function<void(QDialog&)> remove; // null where the window deletes none
    // As the refusal spells it, before the old value: for the customer, "Telephone 042-1 now reads
    // 042-2". In the grid it names the row too, "Selling Price of Blue Pen".
    QString caption;                      // box A in the words
    // The three must differ, since the checks tell by the value alone whose text a box or the book
    // holds. For the customer they are 042-1, 042-2 and 042-9.
    QString shownA, elsewhereA, typedA;   // box A as shown, as the other copy saved it, as typed
    QString shownB, typedB;
    // The record in the book: its two boxes' values as "A|B" (no row: empty), the other copy's
    // change of box A and its delete.
    QString book;
    // Must alter box A's column and leave box B's alone: the checks expect box B to keep its shown
    // or typed value.
    QString change;
    QString drop; // empty where no copy deletes the record
    // What a save says of the record deleted elsewhere; empty: "deleted elsewhere meanwhile.".
    QString goneWords = {};
};

// What the second connection does to the record while the window is open: run `change` or run
// `drop`.
enum class Elsewhere { Box, Delete };
// What the user typed before that: nothing, something in box B, or something in box A, the box the
// other copy changes. TypedSame is the real conflict; in TypedOther both changes can stand
// together.
enum class Did { Nothing, TypedOther, TypedSame };
// The button pressed. It also picks the title and the verb expected in the refusal.
enum class Press { Save, Delete };

template <class W>
W& as(QDialog& d)
{
    // An unchecked cast: W must be the window's real class or one of its bases. Each table row
    // keeps to this by casting to the class its own `open` built or to a base of it, as
    // AccountPanels is for ModifyAccounts.
    return static_cast<W&>(d);
}

// The window, showing the row of its list named `name`, clicked as the user does.
template <class W, class Panel>
std::unique_ptr<QDialog> pickedIn(std::unique_ptr<W> w, QListWidget* Panel::*list, void (Panel::*click)(int),
                                  const QString& name)
{
    // The list and the handler come as member pointers. Panel is a parameter apart from W because
    // the members may be declared in a base: for ModifyAccounts, L2List is given as a member of
    // AccountPanels.
    const QList<QListWidgetItem*> found = ((*w).*list)->findItems(name, Qt::MatchExactly);
    // The handler is called directly with the row number. If the name is not listed, nothing is
    // called and the window is returned as it opened; the first test then stops at its check of
    // the value shown in box A.
    if (!found.isEmpty())
        ((*w).*click)(((*w).*list)->row(found.front()));
    return std::unique_ptr<QDialog>(std::move(w));
}

// A book with one record of each kind, and the program logged in on it.
struct Book {
    // The order matters here: the current folder and the records are set up first and the main
    // window is built last, so it loads a book that is already complete.
    Book()
    {
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        // Gives the customer the two values its table row expects to see, 042-1 in the telephone
        // box and Ali in the contact box.
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Phone = '042-1', Contact = 'Ali', EmpID = 1 WHERE AccCode = ?"),
                          {customer});
        account = db.addAccount(60001, QStringLiteral("Rent"));
        db.addCategory(QStringLiteral("A"), QStringLiteral("Alpha"));
        pens = db.addSubCategory(QStringLiteral("A"), QStringLiteral("Pens"));
        // Bought at 10 and sold at 15. The book keeps prices in ten-thousandths, so a change to 12
        // made in SQL is written as 120000, and the queries divide by 10000 to read it back.
        pen = db.addItem(QString(), QStringLiteral("Blue Pen"), 12, Money::units(10), Money::units(15), pens);
        // One record for each remaining kind, mostly with a fixed key, so that the table's SQL can
        // name it outright: region 2, location 2, type 190, sub type 10002, sector 2, category B
        // and sub-category A02. The company row and employee 2 are updated, not inserted; the
        // fresh database already holds them.
        db.conn().executeScript(QStringLiteral(
            "INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North'); "
            "INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES (2, 'Back Store', 'Old shed'); "
            "UPDATE businessinfo SET name = 'Tarvo Traders', telephones = '042-1'; "
            "INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (190, 'Deposits', 10); "
            "INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (10002, 'Petty Cash', 100); "
            "INSERT INTO bizsectors (SectorID, SectorName) VALUES (2, 'Trade'); "
            "UPDATE Employees SET Telephone = '042-1' WHERE EmpID = 2; "
            "INSERT INTO StockLevel1 (CatID, CatName) VALUES ('B', 'Beta'); "
            "INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES ('A02', 'Inks', 'A');"));
        // The login fields are filled in before MDIForm_Load, which therefore runs as user 1 in
        // year 1.
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->UName = QStringLiteral("Admin");
        parent->InvMove = appdb::CountedKinds::forSetting(22);
        parent->MDIForm_Load();
    }
    ~Book()
    {
        // The main window goes first, while the database it works on still exists; then the
        // process returns to the folder it started in.
        parent.reset();
        QDir::setCurrent(folder);
    }

    // Members are initialised in the order declared, before the constructor's body, so this holds
    // the old folder before setCurrent replaces it.
    QString folder = QDir::currentPath();
    // Declared before `parent`, so it is built earlier and destroyed later than the window that
    // uses it.
    fixtures::TestDatabase db;
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    qint64 account = 0;
    QString pens;
    QString pen;
};

class MasterWritesTest : public ::testing::Test {
protected:
    // Builds the table from a book's keys. The lambdas and SQL strings take the keys by value and
    // keep no reference to the book, because the callers destroy that book and use the table on
    // others.
    static std::vector<Master> masters(const Book& book)
    {
        // Copied into locals so that the lambdas capture plain values. Capturing `book` itself
        // would leave them with a dangling reference once the caller's book is gone.
        const qint64 c = book.customer;
        const qint64 a = book.account;
        const QString item = book.pen;
        const QString sub = book.pens;
        // Shared by the customer and the account rows: both windows are AccountPanels and save and
        // delete through the same two buttons.
        auto accountSave = [](QDialog& d) { as<accounts::AccountPanels>(d).SaveBttn3->click(); };
        auto accountDelete = [](QDialog& d) { as<accounts::AccountPanels>(d).DelBttn3->click(); };
        return {
            {"customer",
             [c](shell::Parent& p) {
                 // showAccount puts the record on screen by its code, with no list to search. The
                 // window is then handed over as a QDialog, the type the table stores.
                 auto f = std::make_unique<accounts::ModifyCustomers>(p);
                 f->showAccount(c);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return static_cast<QLineEdit*>(as<accounts::PartyForm>(d).AccBox[5]); },
             [](QDialog& d) { return static_cast<QLineEdit*>(as<accounts::PartyForm>(d).AccBox[0]); }, accountSave,
             accountDelete, QStringLiteral("Telephone"), QStringLiteral("042-1"), QStringLiteral("042-2"),
             QStringLiteral("042-9"), QStringLiteral("Ali"), QStringLiteral("Bilal"),
             QStringLiteral("SELECT Phone || '|' || Contact FROM AccLevel3 WHERE AccCode = %1").arg(c),
             QStringLiteral("UPDATE AccLevel3 SET Phone = '042-2' WHERE AccCode = %1").arg(c),
             QStringLiteral("DELETE FROM AccLevel3 WHERE AccCode = %1").arg(c)},
            {"account",
             [a](shell::Parent& p) {
                 // A record with one box. Its query appends a bare '|', so the book reads "Rent|",
                 // which equals box A, the bar and an empty box B.
                 auto f = std::make_unique<accounts::ModifyAccounts>(p);
                 f->showAccount(a);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return as<accounts::AccountPanels>(d).AccCodeTxt; }, nullptr, accountSave, accountDelete,
             QStringLiteral("Account Name"), QStringLiteral("Rent"), QStringLiteral("Rent of shop"),
             QStringLiteral("Office rent"), QString(), QString(),
             QStringLiteral("SELECT AccName || '|' FROM AccLevel3 WHERE AccCode = %1").arg(a),
             QStringLiteral("UPDATE AccLevel3 SET AccName = 'Rent of shop' WHERE AccCode = %1").arg(a),
             QStringLiteral("DELETE FROM AccLevel3 WHERE AccCode = %1").arg(a)},
            {"item",
             [item, sub](shell::Parent& p) {
                 // An item is reached through its category, its sub-category and its own code.
                 // After the other copy's change the query gives 120000 / 10000, so the book reads
                 // "12|Blue Pen".
                 auto f = std::make_unique<inventory::ModifyInventory>(p);
                 f->showItem(QStringLiteral("A"), sub, item);
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog& d) { return as<inventory::ModifyInventory>(d).InvTxt[inventory::SellingPriceBox]; },
             [](QDialog& d) { return as<inventory::ModifyInventory>(d).InvTxt[inventory::NameBox]; },
             [](QDialog& d) { as<inventory::ModifyInventory>(d).SaveBttn3->click(); },
             [](QDialog& d) { as<inventory::ModifyInventory>(d).DelBttn3->click(); }, QStringLiteral("Selling Price"),
             QStringLiteral("15"), QStringLiteral("12"), QStringLiteral("19"), QStringLiteral("Blue Pen"),
             QStringLiteral("Red Pen"),
             QStringLiteral("SELECT (SellingPrice / 10000) || '|' || ItemName FROM StockLevel3 WHERE ItemCode = '%1'")
                 .arg(item),
             QStringLiteral("UPDATE StockLevel3 SET SellingPrice = 120000 WHERE ItemCode = '%1'").arg(item),
             QStringLiteral("DELETE FROM StockLevel3 WHERE ItemCode = '%1'").arg(item)},
            {"region", [](shell::Parent& p) { return std::unique_ptr<QDialog>(std::make_unique<accounts::Regions>(p)); },
             [](QDialog& d) { return as<accounts::Regions>(d).CatCodeTxt; }, nullptr,
             [](QDialog& d) { as<accounts::Regions>(d).SaveBttn->click(); },
             [](QDialog& d) { as<accounts::Regions>(d).DelBttn->click(); }, QStringLiteral("Main Region"),
             QStringLiteral("North"), QStringLiteral("North zone"), QStringLiteral("Northern"), QString(), QString(),
             QStringLiteral("SELECT Region1Name || '|' FROM Regions1 WHERE Region1ID = 2"),
             QStringLiteral("UPDATE Regions1 SET Region1Name = 'North zone' WHERE Region1ID = 2"),
             QStringLiteral("DELETE FROM Regions1 WHERE Region1ID = 2")},
            {"location",
             [](shell::Parent& p) { return std::unique_ptr<QDialog>(std::make_unique<inventory::InvLocations>(p)); },
             [](QDialog& d) { return as<inventory::InvLocations>(d).LocName; },
             [](QDialog& d) { return as<inventory::InvLocations>(d).LocDesc; },
             [](QDialog& d) { as<inventory::InvLocations>(d).SaveBttn->click(); }, nullptr, QStringLiteral("Location"),
             QStringLiteral("Back Store"), QStringLiteral("Back Yard"), QStringLiteral("Rear Store"),
             QStringLiteral("Old shed"), QStringLiteral("New shed"),
             QStringLiteral("SELECT LocationName || '|' || Description FROM StockLocation WHERE LocationID = 2"),
             QStringLiteral("UPDATE StockLocation SET LocationName = 'Back Yard' WHERE LocationID = 2"), QString()},
            {"company details",
             [](shell::Parent& p) { return std::unique_ptr<QDialog>(std::make_unique<shell::CompanyInfo>(p)); },
             [](QDialog& d) { return as<shell::CompanyInfo>(d).Info[2]; },
             [](QDialog& d) { return as<shell::CompanyInfo>(d).Info[0]; },
             [](QDialog& d) { as<shell::CompanyInfo>(d).SaveBttn->click(); }, nullptr, QStringLiteral("Phone(s)"),
             QStringLiteral("042-1"), QStringLiteral("042-2"), QStringLiteral("042-9"), QStringLiteral("Tarvo Traders"),
             QStringLiteral("Sky Traders"), QStringLiteral("SELECT telephones || '|' || name FROM businessinfo"),
             QStringLiteral("UPDATE businessinfo SET telephones = '042-2'"), QString()},
            {"main account type",
             [](shell::Parent& p) {
                 // Deposits is added by Book with no sub types under it.
                 return pickedIn(std::make_unique<accounts::ModifyAccounts>(p), &accounts::ModifyAccounts::L1List,
                                 &accounts::ModifyAccounts::L1List_Click, QStringLiteral("Deposits"));
             },
             [](QDialog& d) { return as<accounts::ModifyAccounts>(d).CatCodeTxt; }, nullptr,
             [](QDialog& d) { as<accounts::ModifyAccounts>(d).SaveBttn->click(); },
             [](QDialog& d) { as<accounts::ModifyAccounts>(d).DelBttn->click(); }, QStringLiteral("Main Account Type"),
             QStringLiteral("Deposits"), QStringLiteral("Term Deposits"), QStringLiteral("Securities"), QString(),
             QString(), QStringLiteral("SELECT Type || '|' FROM AccLevel1 WHERE TypeID = 190"),
             QStringLiteral("UPDATE AccLevel1 SET Type = 'Term Deposits' WHERE TypeID = 190"),
             QStringLiteral("DELETE FROM AccLevel1 WHERE TypeID = 190")},
            {"sub account type",
             [](shell::Parent& p) {
                 // Nothing is clicked in the main type list first, so the window must already list
                 // Petty Cash when it opens. The list and the handler are named through
                 // AccountPanels, the base that declares them.
                 return pickedIn(std::make_unique<accounts::ModifyAccounts>(p), &accounts::AccountPanels::L2List,
                                 &accounts::AccountPanels::L2List_Click, QStringLiteral("Petty Cash"));
             },
             [](QDialog& d) { return as<accounts::AccountPanels>(d).SubCatCodeTxt; }, nullptr,
             [](QDialog& d) { as<accounts::AccountPanels>(d).SaveBttn2->click(); },
             [](QDialog& d) { as<accounts::AccountPanels>(d).DelBttn2->click(); }, QStringLiteral("Sub Account Type"),
             QStringLiteral("Petty Cash"), QStringLiteral("Imprest"), QStringLiteral("Till Cash"), QString(), QString(),
             QStringLiteral("SELECT L2AccName || '|' FROM AccLevel2 WHERE Level2ID = 10002"),
             QStringLiteral("UPDATE AccLevel2 SET L2AccName = 'Imprest' WHERE Level2ID = 10002"),
             QStringLiteral("DELETE FROM AccLevel2 WHERE Level2ID = 10002")},
            {"item category",
             [](shell::Parent& p) {
                 // Category B is given no sub-categories or items by Book. The refusal calls the
                 // box "Main Category Name", not by the window's name for the record.
                 return pickedIn(std::make_unique<inventory::ModifyInventory>(p), &inventory::ModifyInventory::L1List,
                                 &inventory::ModifyInventory::L1List_Click, QStringLiteral("Beta"));
             },
             [](QDialog& d) { return as<inventory::ModifyInventory>(d).CatCodeTxt; }, nullptr,
             [](QDialog& d) { as<inventory::ModifyInventory>(d).SaveBttn->click(); },
             [](QDialog& d) { as<inventory::ModifyInventory>(d).DelBttn->click(); }, QStringLiteral("Main Category Name"),
             QStringLiteral("Beta"), QStringLiteral("Beta goods"), QStringLiteral("Bravo"), QString(), QString(),
             QStringLiteral("SELECT CatName || '|' FROM StockLevel1 WHERE CatID = 'B'"),
             QStringLiteral("UPDATE StockLevel1 SET CatName = 'Beta goods' WHERE CatID = 'B'"),
             QStringLiteral("DELETE FROM StockLevel1 WHERE CatID = 'B'")},
            {"item sub-category",
             [](shell::Parent& p) {
                 // Inks belongs to category A and is picked without choosing a category first, so
                 // it must be listed as soon as the window opens.
                 return pickedIn(std::make_unique<inventory::ModifyInventory>(p), &inventory::ModifyInventory::L2List,
                                 &inventory::ModifyInventory::L2List_Click, QStringLiteral("Inks"));
             },
             [](QDialog& d) { return as<inventory::ModifyInventory>(d).SubCatCodeTxt; }, nullptr,
             [](QDialog& d) { as<inventory::ModifyInventory>(d).SaveBttn2->click(); },
             [](QDialog& d) { as<inventory::ModifyInventory>(d).DelBttn2->click(); }, QStringLiteral("Sub Category Name"),
             QStringLiteral("Inks"), QStringLiteral("Ink pots"), QStringLiteral("Inkwells"), QString(), QString(),
             QStringLiteral("SELECT SubCatName || '|' FROM StockLevel2 WHERE SubCatID = 'A02'"),
             QStringLiteral("UPDATE StockLevel2 SET SubCatName = 'Ink pots' WHERE SubCatID = 'A02'"),
             QStringLiteral("DELETE FROM StockLevel2 WHERE SubCatID = 'A02'")},
            {"sector",
             [](shell::Parent& p) {
                 // Sector 2 comes from Book. Its box is called LocName, but here it holds the
                 // sector's name, as the query on bizsectors shows.
                 return pickedIn(std::make_unique<accounts::Sectors>(p), &accounts::Sectors::LocList,
                                 &accounts::Sectors::LocList_Click, QStringLiteral("Trade"));
             },
             [](QDialog& d) { return as<accounts::Sectors>(d).LocName; }, nullptr,
             [](QDialog& d) { as<accounts::Sectors>(d).SaveBttn->click(); },
             [](QDialog& d) { as<accounts::Sectors>(d).DelBttn->click(); }, QStringLiteral("Sector"),
             QStringLiteral("Trade"), QStringLiteral("Trade and retail"), QStringLiteral("Wholesale"), QString(),
             QString(), QStringLiteral("SELECT SectorName || '|' FROM bizsectors WHERE SectorID = 2"),
             QStringLiteral("UPDATE bizsectors SET SectorName = 'Trade and retail' WHERE SectorID = 2"),
             QStringLiteral("DELETE FROM bizsectors WHERE SectorID = 2")},
            {"employee",
             [](shell::Parent& p) {
                 // Office Sales is employee 2, already in the fresh database; Book only gives it
                 // the telephone number that the test then changes. Box A is the telephone and box
                 // B the name by which the list is searched.
                 return pickedIn(std::make_unique<accounts::Employees>(p), &accounts::Employees::EmpList,
                                 &accounts::Employees::EmpList_Click, QStringLiteral("Office Sales"));
             },
             [](QDialog& d) { return as<accounts::Employees>(d).EmpTxt[3]; },
             [](QDialog& d) { return as<accounts::Employees>(d).EmpTxt[0]; },
             [](QDialog& d) { as<accounts::Employees>(d).SaveBttn->click(); },
             [](QDialog& d) { as<accounts::Employees>(d).DelBttn->click(); }, QStringLiteral("Telephone"),
             QStringLiteral("042-1"), QStringLiteral("042-2"), QStringLiteral("042-9"), QStringLiteral("Office Sales"),
             QStringLiteral("Sales Office"),
             QStringLiteral("SELECT Telephone || '|' || EmpName FROM Employees WHERE EmpID = 2"),
             QStringLiteral("UPDATE Employees SET Telephone = '042-2' WHERE EmpID = 2"),
             QStringLiteral("DELETE FROM Employees WHERE EmpID = 2")},
            {"item prices grid",
             [](shell::Parent& p) { return std::unique_ptr<QDialog>(std::make_unique<inventory::InvPrices>(p)); },
             Box(0, 4), Box(0, 3), [](QDialog& d) { as<inventory::InvPrices>(d).SaveBttn->click(); }, nullptr,
             QStringLiteral("Selling Price of Blue Pen"), QStringLiteral("15.00"), QStringLiteral("12.00"),
             QStringLiteral("19.00"), QStringLiteral("10.00"), QStringLiteral("11.00"),
             QStringLiteral("SELECT printf('%.2f|%.2f', SellingPrice / 10000.0, PurchasePrice / 10000.0) FROM "
                            "StockLevel3 WHERE ItemCode = '%1'")
                 .arg(item),
             QStringLiteral("UPDATE StockLevel3 SET SellingPrice = 120000 WHERE ItemCode = '%1'").arg(item),
             QStringLiteral("DELETE FROM StockLevel3 WHERE ItemCode = '%1'").arg(item),
             QStringLiteral("deleted elsewhere meanwhile: Blue Pen. Check it and save again.")},
        };
    }

    // What a box shows.
    static QString shows(QDialog& d, const Box& box)
    {
        // A line box has a function to find it; a cell has none and is read through the grid form
        // by row and column. A cell whose row has gone is expected to read as empty text.
        if (!box.cell())
            return box.line(d)->text();
        return as<inventory::BulkSettingsForm>(d).cellText(box.row, box.column);
    }

    // Types over a box, or a grid's cell, as the user does.
    static void typeOver(QDialog& d, const Box& box, const QString& text)
    {
        // A line box can be typed in directly. A cell first needs an editor opened over it, which
        // is what the rest of this method does.
        if (!box.cell()) {
            type(box.line(d), text);
            return;
        }
        QTableWidget* grid = as<inventory::BulkSettingsForm>(d).Grid;
        // The steps build on each other: the grid takes the focus, the cell becomes current, and
        // editItem opens a line edit over it that takes the focus in turn.
        grid->setFocus();
        grid->setCurrentCell(box.row, box.column);
        grid->editItem(grid->item(box.row, box.column));
        // The editor is a temporary child of the grid, so it is found as the widget with the
        // focus. This needs the window to be the active one, which the tests see to before typing.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Guards against typing into some other box that happens to hold the focus. The assertion
        // leaves this method only; the test goes on, with the failure recorded.
        ASSERT_TRUE(editor && grid->isAncestorOf(editor));
        // Selected, the old text is replaced by the first key; otherwise the typing would be mixed
        // into it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return commits the editor's text to the cell. Until then it is in the editor alone and
        // the grid still holds the old value.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Types over a box as the user does.
    static void type(QLineEdit* box, const QString& text)
    {
        // Real key events are sent rather than setText, because QLineEdit emits textEdited for a
        // user's typing but not for text set by code. Selecting all first makes the keys replace
        // the old value.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The messages shown from `from` on, as "title: text", questions left out.
    QStringList saidSince(qsizetype from) const
    {
        // The service keeps its messages in one growing list, so a caller notes the size before an
        // action and passes it here to get what that action said. Messages with any buttons but a
        // lone Ok are left out, which drops the delete question.
        QStringList out;
        for (qsizetype i = from; i < svc.messages().size(); ++i)
            if (svc.messages()[i].buttons == ui::Buttons::Ok)
                out << svc.messages()[i].title + QStringLiteral(": ") + svc.messages()[i].text;
        return out;
    }

    // Declared before `use`, which refers to it, so the scripted service outlives its
    // registration.
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
};

// Each case opens a window, types or not, lets a second connection change or delete the record,
// then presses the same button twice. The first press must leave the book as the other copy made
// it; the second shows what the window took over from the refusal. What is shown and stored after
// each press is collected first and judged at the end.
TEST_F(MasterWritesTest, AWriteOverAChangeMadeElsewhereIsRefusedAndTheNextPressWritesWhatIsShown)
{
    // Every book is made alike: the records' keys are the same in each.
    std::vector<Master> all;
    {
        // This book serves only to give the table its keys and is destroyed at the end of the
        // block. Its keys fit the later books because they are filled by the same constructor in
        // the same order.
        const Book shape;
        all = masters(shape);
    }
    for (const Master& m : all) {
        for (const Elsewhere elsewhere : {Elsewhere::Box, Elsewhere::Delete}) {
            // An empty `drop` means there is no delete to play, as for the location and the
            // company details.
            if (elsewhere == Elsewhere::Delete && m.drop.isEmpty())
                continue;
            for (const Press press : {Press::Save, Press::Delete}) {
                if (press == Press::Delete && !m.remove)
                    continue;
                // With the combinations skipped below, a record with two boxes and a delete gets 8
                // cases: three saves and one delete, each against a change and against a deletion
                // elsewhere. One with a single box gets 6, and the prices grid gets 4.
                for (const Did did : {Did::Nothing, Did::TypedOther, Did::TypedSame}) {
                    // A window holding typing deletes nothing; one record shows one box only; a grid's
                    // save writes only the rows typed in.
                    if ((press == Press::Delete && did != Did::Nothing) || (did == Did::TypedOther && !m.boxB)
                        || (did == Did::Nothing && m.boxA.cell()))
                        continue;
                    // Names the case in every failure inside it; without this, a failed check in
                    // these nested loops would not say which record or combination it came from.
                    SCOPED_TRACE(QStringLiteral("%1, elsewhere %2, did %3, %4")
                                     .arg(QLatin1String(m.kind), elsewhere == Elsewhere::Box ? "a box" : "a delete")
                                     .arg(int(did))
                                     .arg(press == Press::Save ? "save" : "delete")
                                     .toStdString());
                    // A book of its own for each case.
                    Book book;
                    // Reads the record through the test's own connection, past the window, as one
                    // "A|B" string. A missing row gives empty text, which is how a deletion shows.
                    const auto bookHolds = [&](const Master& r) { return book.db.conn().scalar(r.book).toString(); };
                    const QString before = bookHolds(m);
                    std::unique_ptr<QDialog> w = m.open(*book.parent);
                    // Shown and made active before any typing, since the typing finds its editor
                    // by the keyboard focus.
                    w->show();
                    QApplication::setActiveWindow(w.get());
                    const bool b = bool(m.boxB);
                    // Stops the test if the window does not show the expected record, because the
                    // checks below would then say nothing about the refusal.
                    ASSERT_EQ(shows(*w, m.boxA), m.shownA);
                    if (did == Did::TypedOther)
                        typeOver(*w, m.boxB, m.typedB);
                    if (did == Did::TypedSame)
                        typeOver(*w, m.boxA, m.typedA);

                    // Another copy saves its change to the record meanwhile.
                    {
                        // The block closes the second connection before any button is pressed, so
                        // nothing it holds open can stand in the way of the window's own write.
                        db::Connection other(book.db.path());
                        other.execute(elsewhere == Elsewhere::Box ? m.change : m.drop);
                    }
                    // Read straight after the other copy's write, this is the state that the first
                    // press must leave untouched.
                    const QString changed = bookHolds(m);
                    // One press with everything it needs: the answer to a delete's question is
                    // queued beforehand, and only the messages added by this press are returned.
                    const auto pressOnce = [&] {
                        if (press == Press::Delete)
                            svc.queueAnswer(ui::Button::Yes);
                        const qsizetype from = svc.messages().size();
                        (press == Press::Save ? m.save : m.remove)(*w);
                        return saidSince(from);
                    };

                    // The boxes and the book are read between the two presses. Read later, they
                    // would show the second press's work and could not prove that the first wrote
                    // nothing.
                    const QStringList first = pressOnce();
                    const QString a1 = shows(*w, m.boxA);
                    const QString b1 = b ? shows(*w, m.boxB) : QString();
                    const QString book1 = bookHolds(m);
                    // A delete of a record deleted meanwhile is done: there is nothing to press again for.
                    const bool again = !(elsewhere == Elsewhere::Delete && press == Press::Delete);
                    // Where there is no second press the list stays empty, and book2 just reads
                    // the book again.
                    const QStringList second = again ? pressOnce() : QStringList();
                    const QString book2 = bookHolds(m);
                    // The window is closed before the checks, which need only the values already
                    // collected.
                    w.reset();

                    const QString verb = press == Press::Save ? QStringLiteral("save") : QStringLiteral("delete");
                    // Both the box's title and the opening words of its text, joined as saidSince
                    // joins them: "Cannot Save" is the title and "Not saved: " begins the text.
                    const QString title = press == Press::Save ? QStringLiteral("Cannot Save: Not saved: ")
                                                               : QStringLiteral("Cannot Delete: Not deleted: ");
                    // What the boxes held just before the press: the typed text in the box typed
                    // in, the value first shown in the other.
                    const QString typedA = did == Did::TypedSame ? m.typedA : m.shownA;
                    const QString typedB = did == Did::TypedOther ? m.typedB : m.shownB;
                    // Nothing written by the first press: the book holds the other copy's record.
                    EXPECT_EQ(book1, changed);
                    if (elsewhere == Elsewhere::Delete) {
                        // Makes sure the other copy's delete really removed the row, without which
                        // the checks below would prove nothing.
                        EXPECT_EQ(changed, QString());
                        if (press == Press::Delete) {
                            // Deleted already: what was asked for is done.
                            EXPECT_EQ(first, QStringList());
                        } else if (m.boxA.cell()) {
                            // The grid is read again without the row; the next press has nothing to write.
                            EXPECT_EQ(first, QStringList{title + m.goneWords});
                            // The typed price is gone along with its row, so a second save is
                            // silent, unlike in the windows with line boxes.
                            EXPECT_EQ(second, QStringList());
                            EXPECT_EQ(a1, QString());
                        } else {
                            // The boxes stay as typed; the save keeps saying so.
                            EXPECT_EQ(first, QStringList{title + QStringLiteral("deleted elsewhere meanwhile.")});
                            // Pressing again gives the same refusal, not a new record: a save does
                            // not bring back a row deleted elsewhere.
                            EXPECT_EQ(second, first);
                            EXPECT_EQ(a1, typedA);
                            if (b) {
                                EXPECT_EQ(b1, typedB);
                            }
                        }
                        EXPECT_EQ(book2, QString());
                        continue;
                    }
                    // For the customer's save this reads "Cannot Save: Not saved: changed
                    // elsewhere meanwhile: Telephone 042-1 now reads 042-2. Check it and save
                    // again." The old value named is the one first shown, even when the user has
                    // typed 042-9 over it.
                    EXPECT_EQ(first, QStringList{title + QStringLiteral("changed elsewhere meanwhile: %1 %2 now reads %3. "
                                                                        "Check it and %4 again.")
                                                             .arg(m.caption, m.shownA, m.elsewhereA, verb)});
                    // The other copy's value where nothing was typed; the typing kept.
                    EXPECT_EQ(a1, did == Did::TypedSame ? m.typedA : m.elsewhereA);
                    // Box B was not changed elsewhere, so the refusal must leave it as it stood,
                    // typed or not.
                    if (b) {
                        EXPECT_EQ(b1, typedB);
                    }
                    // The refusal is given once: having shown the new value, the window takes it
                    // as its starting point, and the same press now succeeds in silence. For the
                    // customer a save then leaves "042-2|Ali" with nothing typed, "042-2|Bilal"
                    // with box B typed, and "042-9|Ali" with box A typed.
                    EXPECT_EQ(second, QStringList());
                    if (press == Press::Delete)
                        EXPECT_EQ(book2, QString());
                    else
                        EXPECT_EQ(book2, (did == Did::TypedSame ? m.typedA : m.elsewhereA) + u'|' + typedB);
                    // Guards the table itself: a `change` that matched no row or wrote the same
                    // value would leave nothing to refuse.
                    EXPECT_NE(before, changed);
                }
            }
        }
    }
}

} // namespace

namespace {

// Back in a master window (from another window, or another copy), a change saved elsewhere to
// the record it shows is shown at once where nothing was typed, the cursor where it stood; with
// typing in it, the window waits for the save, which says what changed beside the typing.
TEST_F(MasterWritesTest, AWindowActiveAgainShowsAChangeMadeElsewhereWhereNothingWasTyped)
{
    // As in the test above, the table is taken from a book that is gone before the first case
    // starts; each case then works on its own.
    std::vector<Master> all;
    {
        const Book shape;
        all = masters(shape);
    }
    for (const Master& m : all) {
        // Once with the window untouched and once with box B typed in. Box A, the one changed
        // elsewhere, is not typed in here, so what it shows afterwards comes from the window
        // alone.
        for (const bool typed : {false, true}) {
            if (typed && !m.boxB)
                continue;
            SCOPED_TRACE(QStringLiteral("%1%2").arg(QLatin1String(m.kind), typed ? ", typed" : "").toStdString());
            Book book;
            std::unique_ptr<QDialog> w = m.open(*book.parent);
            w->show();
            QApplication::setActiveWindow(w.get());
            // Null for a grid cell, which has no lasting line edit whose cursor could be checked.
            QLineEdit* a = m.boxA.cell() ? nullptr : m.boxA.line(*w);
            const bool b = bool(m.boxB);
            if (typed)
                typeOver(*w, m.boxB, m.typedB);
            // Comes after the typing, which moves the focus to box B. The cursor is set to 2
            // because QLineEdit::setText puts it at the end of the text: a refresh that only set
            // 042-2 would leave it at 5.
            if (a) {
                a->setFocus();
                a->setCursorPosition(2);
            }
            // The window's lists name the record as its box does: one that named it names it anew.
            const auto listed = [&w](const QString& name) {
                // Looks through all lists of the window for an exact match, so the test need not
                // know which list, if any, names the record.
                for (const QListWidget* list : w->findChildren<QListWidget*>())
                    if (!list->findItems(name, Qt::MatchExactly).isEmpty())
                        return true;
                return false;
            };
            // Asked before the change. A record whose box A is not a listed name, such as a
            // customer's telephone, gives false here and skips the list checks.
            const bool named = listed(m.shownA);
            // The connection is a temporary that closes at the end of this statement, before the
            // window is told that it is active again.
            db::Connection(book.db.path()).execute(m.change);
            // Coming back to the window is played by sending it the activation event directly.
            // sendEvent returns after the event is handled, so the checks can follow at once
            // without waiting.
            QEvent activated(QEvent::WindowActivate);
            QApplication::sendEvent(w.get(), &activated);
            // With typing in the window the record is not refreshed yet, so its lists are not
            // expected to change either.
            if (named && !typed) {
                EXPECT_TRUE(listed(m.elsewhereA)) << "the list does not name the record as its box shows it";
                EXPECT_FALSE(listed(m.shownA)) << "the list still names the record as it was";
            }
            // A record typed in waits for the save; a grid's row typed in shows the book's value
            // in the cells not typed in.
            EXPECT_EQ(shows(*w, m.boxA), typed && !m.boxA.cell() ? m.shownA : m.elsewhereA);
            // The refresh may replace the text but must not move the user's place in it.
            if (a) {
                EXPECT_EQ(a->cursorPosition(), 2);
            }
            // The activation must not touch box B: typing in it survives, and without typing it
            // still shows the value the other copy left alone.
            if (b) {
                EXPECT_EQ(shows(*w, m.boxB), typed ? m.typedB : m.shownB);
            }
            // Shown, the other copy's change is the record the next save writes over.
            const qsizetype from = svc.messages().size();
            // This save tells the two cases apart. Untyped, the window has already taken over the
            // change and saves without a word; typed in, it has not, and this is the press that
            // gets refused.
            m.save(*w);
            if (typed)
                EXPECT_EQ(saidSince(from), QStringList{QStringLiteral("Cannot Save: Not saved: changed elsewhere meanwhile: "
                                                                      "%1 %2 now reads %3. Check it and save again.")
                                                           .arg(m.caption, m.shownA, m.elsewhereA)});
            else
                EXPECT_EQ(saidSince(from), QStringList());
            // Both cases end with the same record, for different reasons: untyped, the save keeps
            // the value shown, and typed, the refused save writes nothing. For the customer that
            // is "042-2|Ali", with the typed Bilal not in the book.
            EXPECT_EQ(book.db.conn().scalar(m.book).toString(), m.elsewhereA + u'|' + m.shownB);
        }
    }
}

} // namespace
