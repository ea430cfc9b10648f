// The user, rights, settings and notes windows write over nothing another copy saved since they
// showed it: a save that meets a change made elsewhere writes nothing, says what changed, shows
// the book's value where the user typed nothing, keeps the typing, and the next press writes
// what is shown. The other copy is a second connection on the same book file.

#include "DialogFixture.h"

#include "shell/InventorySettings.h"
#include "shell/Navigation.h"
#include "shell/UserLogins.h"
#include "shell/UserRights.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>

namespace {

// Runs four windows through one table of cases: put the records back, open the window, type or
// not, change the record through the test's own connection, then press Save. A Window holds the
// steps as lambdas and SQL texts, and a Case picks one by index and gives the expected message,
// display and stored value. The window has to be open before the other change is made, or it would
// load the new value and there would be no conflict. A last test covers a return to the welcome
// window with an untyped note.
enum class Typed { Nothing, Same, Other };

// A window that saves what it loaded.
struct Window {
    const char* name;
    // Gives back a shown window that has already loaded its record; the caller owns it, so each
    // case starts with a new one.
    std::function<std::unique_ptr<QWidget>(shell::Parent&)> open;
    std::function<QString(QWidget&)> shows;       // what it shows of the record, "A|B"
    // Only the User Rights entry looks at the Typed value; the other three type the same text or
    // click for Same and Other alike.
    std::function<void(QWidget&, Typed)> type;    // the user's typing
    std::function<void(QWidget&)> save;
    // An SQL query with a single value as its result; where the record has two parts, the query
    // joins them with "|".
    QString book;      // the record in the book, "A|B"
    // An SQL UPDATE of the same record that book reads, run while the window is open.
    QString elsewhere; // the other copy's change
};

struct Case {
    // Index into the list from windows(): 0 logins, 1 rights, 2 inventory movement, 3 notes.
    // Reordering that list changes the meaning of every case.
    int window;
    bool elsewhere;
    // With Nothing, the type step is skipped altogether.
    Typed typed;
    QString words;  // the first press's message; empty: saved at once
    QString shown;  // what the window shows after the first press
    QString book;   // the book after the last press
};

// The cast is unchecked, so a lambda must be given the widget that its own entry's open made.
template <class W>
W& as(QWidget& w)
{
    return static_cast<W&>(w);
}

// Column 0 holds the right's id as text, so the search compares texts.
int rowOf(QTableWidget* grid, int rightId)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == QString::number(rightId))
            return row;
    // No such right in the grid. The callers here use the result as a row at once, so the right
    // must exist.
    return -1;
}

// A right turned over for a user, as a double-click on the right's row does with him chosen.
void turnOver(shell::UserRights& w, const QString& user, int rightId)
{
    // The user and the current cell come first: the handler called below takes no arguments and
    // can go only by what the window has selected.
    w.LoginList->setCurrentIndex(w.LoginList->findText(user));
    w.RightsGrid->setCurrentCell(rowOf(w.RightsGrid, rightId), 1);
    w.RightsGrid_DblClick();
}

class SettingsGuardTest : public ShellDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the lines after it need its database.
        ShellDialogTest::SetUp();
        db.addUser(QStringLiteral("clerk"));   // 2: operator1
        db.addUser(QStringLiteral("guard"));   // 3: operator2
        // The starting note and movement value, which the expected messages quote as the old side
        // of the change.
        db.conn().execute(QStringLiteral("UPDATE Users SET Notes = 'Call the bank' WHERE UserID = 1"));
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = 22"));
    }

    static std::vector<Window> windows()
    {
        return {
            {"User Logins",
             [](shell::Parent& p) {
                 auto w = std::make_unique<shell::UserLogins>(p);
                 w->show();
                 // Without this click the window would stay on the Administrator, while the case
                 // changes user 2.
                 clickListRow(w->UserList, QStringLiteral("clerk"));
                 return std::unique_ptr<QWidget>(std::move(w));
             },
             [](QWidget& w) { return as<shell::UserLogins>(w).LoginTxt->text(); },
             [](QWidget& w, Typed) {
                 QLineEdit* box = as<shell::UserLogins>(w).LoginTxt;
                 box->setFocus();
                 // Selecting everything makes the keystrokes replace the name instead of adding to
                 // it.
                 box->selectAll();
                 // Sent as key events because QLineEdit emits textEdited for typing but not for
                 // setText().
                 QTest::keyClicks(box, QStringLiteral("Teller"));
             },
             [](QWidget& w) { as<shell::UserLogins>(w).SaveBttn->click(); },
             QStringLiteral("SELECT group_concat(UserName, '|') FROM (SELECT UserName FROM Users WHERE UserID IN (2, 3) "
                            "ORDER BY UserID)"),
             QStringLiteral("UPDATE Users SET UserName = 'Cashier' WHERE UserID = 2")},
            {"User Rights",
             [](shell::Parent& p) {
                 auto w = std::make_unique<shell::UserRights>(p);
                 w->show();
                 return std::unique_ptr<QWidget>(std::move(w));
             },
             [](QWidget& w) {
                 QTableWidget* grid = as<shell::UserRights>(w).RightsGrid;
                 const int row = rowOf(grid, 93);
                 // Columns 2 and 3 belong to users 2 and 3. An empty cell means allowed, so flags
                 // 1 and 0 read "Not Allowed|".
                 return grid->item(row, 2)->text() + u'|' + grid->item(row, 3)->text();
             },
             [](QWidget& w, Typed t) {
                 // Same picks guard, whose flag the other copy also changes; any other value picks
                 // clerk, whose flag is in another column of the same row.
                 turnOver(as<shell::UserRights>(w), t == Typed::Same ? QStringLiteral("guard") : QStringLiteral("clerk"), 93);
             },
             [](QWidget& w) { as<shell::UserRights>(w).SaveBttn->click(); },
             QStringLiteral("SELECT operator1 || '|' || operator2 FROM userrights WHERE rightid = 93"),
             QStringLiteral("UPDATE userrights SET operator2 = 1 WHERE rightid = 93")},
            {"Inventory Movement Settings",
             [](shell::Parent& p) {
                 auto w = std::make_unique<shell::InventorySettings>(p);
                 w->show();
                 return std::unique_ptr<QWidget>(std::move(w));
             },
             [](QWidget& w) {
                 auto& s = as<shell::InventorySettings>(w);
                 // Stored 22 goes with "1|0" and 23 with "0|1", as the two options exclude each
                 // other.
                 return QStringLiteral("%1|%2").arg(int(s.InvOut[2]->isChecked())).arg(int(s.InvOut[3]->isChecked()));
             },
             [](QWidget& w, Typed) { QTest::mouseClick(as<shell::InventorySettings>(w).InvOut[3], Qt::LeftButton); },
             [](QWidget& w) { as<shell::InventorySettings>(w).SaveBttn->click(); },
             QStringLiteral("SELECT StockMovement FROM businessinfo"),
             QStringLiteral("UPDATE businessinfo SET StockMovement = 23")},
            {"My Notes",
             [](shell::Parent& p) {
                 auto w = std::make_unique<shell::Navigation>(p);
                 w->show();
                 return std::unique_ptr<QWidget>(std::move(w));
             },
             [](QWidget& w) { return as<shell::Navigation>(w).NotesTxt->toPlainText(); },
             [](QWidget& w, Typed) {
                 QPlainTextEdit* box = as<shell::Navigation>(w).NotesTxt;
                 box->setFocus();
                 box->selectAll();
                 QTest::keyClicks(box, QStringLiteral("Pay the rent"));
             },
             [](QWidget& w) { as<shell::Navigation>(w).SaveBttn->click(); },
             QStringLiteral("SELECT Notes FROM Users WHERE UserID = 1"),
             QStringLiteral("UPDATE Users SET Notes = 'Order stationery' WHERE UserID = 1")},
        };
    }
};

// %1 takes the list of changes, each as "label old now reads new"; two changes are joined by "; ",
// as in the movement text below.
const char* const Stop = "Not saved: changed elsewhere meanwhile: %1. Check it and save again.";

TEST_F(SettingsGuardTest, ASaveOverAChangeMadeElsewhereWritesNothingAndTheNextPressWritesWhatIsShown)
{
    const QString rename = QStringLiteral("Login Name clerk now reads Cashier");
    const QString right = QStringLiteral("New Sale Invoices for guard: Allowed now reads Not Allowed");
    const QString movement =
        QStringLiteral("Sale Invoices ticked now reads not ticked; Delivery Challans not ticked now reads ticked");
    const QString note = QStringLiteral("My Notes Call the bank now reads Order stationery");
    // Take {1, true, Same}: window and other copy both turn guard's flag from 0 to 1. The first
    // press stops, the grid keeps "|Not Allowed", and the second press leaves "0|1". With Other,
    // clerk's flag is turned in the window and guard's elsewhere, so both show after the stop and
    // the book ends as "1|1".
    const std::vector<Case> cases = {
        {0, false, Typed::Same, {}, "Teller", "Teller|guard"},
        {0, true, Typed::Nothing, rename, "Cashier", "Cashier|guard"},
        {0, true, Typed::Same, rename, "Teller", "Teller|guard"},
        {1, false, Typed::Other, {}, "Not Allowed|", "1|0"},
        {1, true, Typed::Nothing, right, "|Not Allowed", "0|1"},
        {1, true, Typed::Same, right, "|Not Allowed", "0|1"},
        // The other user's flag of the same right stays as the other copy saved it.
        {1, true, Typed::Other, right, "Not Allowed|Not Allowed", "1|1"},
        {2, false, Typed::Same, {}, "0|1", "23"},
        {2, true, Typed::Nothing, movement, "0|1", "23"},
        {3, false, Typed::Same, {}, "Pay the rent", "Pay the rent"},
        {3, true, Typed::Nothing, note, "Order stationery", "Order stationery"},
        {3, true, Typed::Same, note, "Pay the rent", "Pay the rent"},
    };
    const std::vector<Window> all = windows();
    for (const Case& c : cases) {
        const Window& w = all[std::size_t(c.window)];
        SCOPED_TRACE(QStringLiteral("%1, elsewhere %2, typed %3").arg(QLatin1String(w.name)).arg(c.elsewhere).arg(int(c.typed)).toStdString());
        // All cases share one database, so the four records go back to their starting values
        // before each window opens.
        db.conn().execute(QStringLiteral("UPDATE Users SET UserName = 'clerk' WHERE UserID = 2"));
        db.conn().execute(QStringLiteral("UPDATE userrights SET operator1 = 0, operator2 = 0 WHERE rightid = 93"));
        db.conn().execute(QStringLiteral("UPDATE Users SET Notes = 'Call the bank' WHERE UserID = 1"));
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = 22"));
        std::unique_ptr<QWidget> window = w.open(*parent);
        if (c.typed != Typed::Nothing)
            w.type(*window, c.typed);
        if (c.elsewhere)
            db.conn().execute(w.elsewhere);
        // Read after the other change and before the save, to prove below that a stopped press
        // left the book alone.
        const QString elsewhere = db.conn().scalar(w.book).toString();

        // Drops earlier messages, so that what is read next comes from this press.
        svc.clearRecords();
        w.save(*window);
        const QString said = svc.messages().isEmpty() ? QString() : svc.messages().last().text;
        EXPECT_EQ(said, c.words.isEmpty() ? QString() : QString::fromLatin1(Stop).arg(c.words));
        EXPECT_EQ(w.shows(*window), c.shown);
        if (!c.words.isEmpty()) {
            EXPECT_EQ(db.conn().scalar(w.book).toString(), elsewhere); // nothing written
            svc.clearRecords();
            // The stop has shown the new values, so the second press must go through without a
            // message.
            w.save(*window);
            EXPECT_EQ(svc.messages().size(), 0);
        }
        // Checked for every case: after one press where there was no conflict, after two where
        // there was.
        EXPECT_EQ(db.conn().scalar(w.book).toString(), c.book);
    }
}

// Back in the welcome window with nothing typed, the note another copy saved meanwhile is shown.
TEST_F(SettingsGuardTest, BackInTheWelcomeWindowAnUntypedNoteFollowsTheBook)
{
    shell::registerNavigation(*parent);
    // A plain widget is enough here; it only gives the main window something else to switch to.
    parent->registerChild(QStringLiteral("Another"), [] { return new QWidget; });
    parent->show();
    auto* nav = qobject_cast<shell::Navigation*>(parent->openWindow(QStringLiteral("Navigation")));
    // Stops the test here if the window is missing or of another type, since nav is used from now
    // on.
    ASSERT_TRUE(nav);
    QApplication::processEvents();
    ASSERT_EQ(nav->NotesTxt->toPlainText(), "Call the bank");
    parent->openWindow(QStringLiteral("Another"));
    QApplication::processEvents();
    // Changed while the other window is in front, so the new note can show only if the return
    // reads it again.
    db.conn().execute(QStringLiteral("UPDATE Users SET Notes = 'Order stationery' WHERE UserID = 1"));
    // The checks below go on using nav, so this must bring back the same window object, not a new
    // one.
    parent->openWindow(QStringLiteral("Navigation"));
    QApplication::processEvents();
    EXPECT_EQ(nav->NotesTxt->toPlainText(), "Order stationery");
    // Saved untouched, it writes what it shows: no stop.
    svc.clearRecords();
    nav->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Notes FROM Users WHERE UserID = 1")).toString(), "Order stationery");
}

} // namespace
