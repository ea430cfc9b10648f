// The master lists walked by keyboard: the record shown follows the highlight, and a delete
// after the walk removes the highlighted row, naming it in its question.

#include "AccountFormFixture.h"

#include "accounts/Employees.h"
#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// Walks the list of a master window by keyboard, then deletes the row the walk ended on and checks
// the question, the database and the list. Each case supplies a factory that returns the window
// with its list, name box and delete button, so one loop drives them all. The three raw pointers
// belong to the window in the same struct and are good only while it lives. The rows are inserted
// once, before any window opens, and the cases share that database.
struct Opened {
    std::unique_ptr<QWidget> form;
    QListWidget* list = nullptr;
    QLineEdit* shown = nullptr; // the box that shows the current record's name
    QPushButton* del = nullptr;
};

class MasterListKeysTest : public AccountFormTest {
protected:
    // Returns the window under its own type, so that a case can read its member widgets before
    // handing it over as a plain QWidget.
    template <typename Form>
    std::unique_ptr<Form> make()
    {
        auto f = std::make_unique<Form>(*parent);
        showActive(*f);
        return f;
    }

    // Home, End, arrows: after each key the shown record is the highlighted row.
    void walkTo(QListWidget* list, QLineEdit* shown, int target)
    {
        // Without the focus on the list, the highlight a user would see moving is not the one
        // under test.
        list->setFocus();
        // The assertion inside leaves this lambda only, not walkTo: a list with no current row is
        // reported at that step and the walk goes on.
        const auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_EQ(shown->text(), list->currentItem()->text());
        };
        // End then Up covers a move to the last row and one back from it. Home then sets a known
        // start, row 0, from which `target` presses of Down must land on row `target`.
        QTest::keyClick(list, Qt::Key_End);
        check("End");
        EXPECT_EQ(list->currentRow(), list->count() - 1);
        QTest::keyClick(list, Qt::Key_Up);
        check("Up");
        QTest::keyClick(list, Qt::Key_Home);
        check("Home");
        EXPECT_EQ(list->currentRow(), 0);
        for (int i = 0; i < target; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
            check("Down");
        }
        EXPECT_EQ(list->currentRow(), target);
    }
};

TEST_F(MasterListKeysTest, TheRecordShownFollowsTheKeysAndDeleteRemovesTheHighlightedRow)
{
    // The names are chosen to fit the cases' row numbers: East, North, West puts West at row 2,
    // the target of the regions case.
    db.conn().execute("INSERT INTO Employees (EmpName) VALUES ('Aslam'), ('Bashir')");
    db.conn().execute("INSERT INTO bizsectors (SectorName) VALUES ('Pharma'), ('Textiles')");
    db.conn().execute("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (5, 'East'), (6, 'North'), (7, 'West')");
    db.conn().execute("INSERT INTO Regions2 (Region2Name, Region1ID) VALUES ('Alpha', 5), ('Hills', 5), ('Zulu', 5)");
    db.conn().execute("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (12002, 'Retail', 120), "
                      "(12003, 'Wholesale', 120)");
    db.addAccount(12001, "Bilal");
    db.addAccount(12001, "Zafar");

    struct Case {
        const char* name;
        std::function<Opened()> open;
        // Counted from 0, so the list needs at least target + 1 rows; the loop asserts this before
        // it walks.
        int target;          // the row walked to
        const char* deleted; // the name it shows; nullptr: the walk only
        const char* question;
        // Takes one parameter, the deleted name, and must give 1 before the delete and 0 after it.
        const char* countSql;
    };
    const std::vector<Case> cases{
        {"employees",
         [this] {
             auto f = make<accounts::Employees>();
             // The widget pointers are read while f still owns the window. After the move on the
             // next line f is null, so the two steps cannot be swapped.
             Opened o{nullptr, f->EmpList, f->EmpTxt[0], f->DelBttn};
             o.form = std::move(f);
             return o;
         },
         1, "Bashir", "Are you sure, you want to delete this employee, Bashir?",
         "SELECT COUNT(*) FROM Employees WHERE EmpName = ?"},
        {"sectors",
         [this] {
             auto f = make<accounts::Sectors>();
             Opened o{nullptr, f->LocList, f->LocName, f->DelBttn};
             o.form = std::move(f);
             return o;
         },
         2, "Textiles", "Are you sure, you want to delete this sector, Textiles?",
         "SELECT COUNT(*) FROM bizsectors WHERE SectorName = ?"},
        {"regions",
         [this] {
             auto f = make<accounts::Regions>();
             Opened o{nullptr, f->L1List, f->CatCodeTxt, f->DelBttn};
             o.form = std::move(f);
             return o;
         },
         2, "West", "Are you sure, you want to delete this selected region, West?",
         "SELECT COUNT(*) FROM Regions1 WHERE Region1Name = ?"},
        {"sub-regions",
         [this] {
             auto f = make<accounts::Regions>();
             // The sub-regions inserted above all belong to region 5, East, so East is picked
             // first to have them in the second list.
             clickRow(f->L1List, "East");
             Opened o{nullptr, f->L2List, f->SubCatCodeTxt, f->DelBttn2};
             o.form = std::move(f);
             return o;
         },
         2, "Zulu", "Are you sure, you want to delete this selected sub region, Zulu?",
         "SELECT COUNT(*) FROM Regions2 WHERE Region2Name = ?"},
        {"main types",
         [this] {
             auto f = make<accounts::ModifyAccounts>();
             // With no name to delete, the loop leaves this case after the walk and does not touch
             // its null strings.
             Opened o{nullptr, f->L1List, f->CatCodeTxt, f->DelBttn};
             o.form = std::move(f);
             return o;
         },
         3, nullptr, nullptr, nullptr},
        {"customer types",
         [this] {
             auto f = make<accounts::ModifyCustomers>();
             Opened o{nullptr, f->L2List, f->SubCatCodeTxt, f->DelBttn2};
             o.form = std::move(f);
             return o;
         },
         2, "Wholesale", "Are you sure, you want to delete this selected sub account type, Wholesale?",
         "SELECT COUNT(*) FROM AccLevel2 WHERE L2AccName = ?"},
        {"customers",
         [this] {
             auto f = make<accounts::ModifyCustomers>();
             Opened o{nullptr, f->L3List, f->AccCodeTxt, f->DelBttn3};
             o.form = std::move(f);
             return o;
         },
         2, "Zafar", "Are you sure, you want to delete this selected customer, Zafar?",
         "SELECT COUNT(*) FROM AccLevel3 WHERE AccName = ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's messages, so that the last message read below cannot be one
        // of them.
        svc.clearRecords();
        Opened o = c.open();
        ASSERT_GT(o.list->count(), c.target);
        walkTo(o.list, o.shown, c.target);
        if (!c.deleted)
            continue;
        EXPECT_EQ(o.shown->text(), c.deleted);
        const qint64 before = count(QString::fromUtf8(c.countSql), {QString::fromUtf8(c.deleted)});
        EXPECT_EQ(before, 1);
        // The answer has to be waiting before the click, because the question is asked while
        // click() runs.
        svc.queueAnswer(ui::Button::Yes);
        o.del->click();
        // The question carries the name of the highlighted row, which shows that the delete took
        // the row the keys reached and not the one selected when the window opened.
        EXPECT_EQ(svc.lastMessage().text, QString::fromUtf8(c.question));
        EXPECT_EQ(count(QString::fromUtf8(c.countSql), {QString::fromUtf8(c.deleted)}), 0);
        // The database and the list are checked apart: a row deleted from the book could still be
        // standing in the window.
        EXPECT_FALSE(rows(o.list).contains(QString::fromUtf8(c.deleted)));
    }
}

} // namespace
