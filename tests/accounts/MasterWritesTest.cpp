// A master window's save or delete writes over nothing another copy saved to its record since
// the window showed it: refused, it writes nothing, shows the book's values where the user did
// not type, keeps the typing, says what changed, and the next press writes what is shown. The
// other copy is a second connection on the same book file.

#include "ListFormFixture.h"

#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "db/DocumentKinds.h"
#include "inventory/Catalogue.h"
#include "inventory/LocationsBrandsForms.h"
#include "inventory/ModifyInventory.h"
#include "platform/db/Connection.h"
#include "shell/CompanyInfo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using text::Money;

// One kind of master record and the window that writes it back.
struct Master {
    const char* kind;
    // The window, showing the record.
    std::function<std::unique_ptr<QDialog>(shell::Parent&)> open;
    // The box another copy changes, and another box of the record (null where it shows one).
    std::function<QLineEdit*(QDialog&)> boxA;
    std::function<QLineEdit*(QDialog&)> boxB;
    std::function<void(QDialog&)> save;
    std::function<void(QDialog&)> remove; // null where the window deletes none
    QString caption;                      // box A in the words
    QString shownA, elsewhereA, typedA;   // box A as shown, as the other copy saved it, as typed
    QString shownB, typedB;
    // The record in the book: its two boxes' values as "A|B" (no row: empty), the other copy's
    // change of box A and its delete.
    QString book;
    QString change;
    QString drop; // empty where no copy deletes the record
};

enum class Elsewhere { Box, Delete };
enum class Did { Nothing, TypedOther, TypedSame };
enum class Press { Save, Delete };

template <class W>
W& as(QDialog& d)
{
    return static_cast<W&>(d);
}

// A book with one record of each kind, and the program logged in on it.
struct Book {
    Book()
    {
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Phone = '042-1', Contact = 'Ali', EmpID = 1 WHERE AccCode = ?"),
                          {customer});
        account = db.addAccount(60001, QStringLiteral("Rent"));
        db.addCategory(QStringLiteral("A"), QStringLiteral("Alpha"));
        pens = db.addSubCategory(QStringLiteral("A"), QStringLiteral("Pens"));
        pen = db.addItem(QString(), QStringLiteral("Blue Pen"), 12, Money::units(10), Money::units(15), pens);
        db.conn().executeScript(QStringLiteral(
            "INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North'); "
            "INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES (2, 'Back Store', 'Old shed'); "
            "UPDATE businessinfo SET name = 'Tarvo Traders', telephones = '042-1';"));
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->UName = QStringLiteral("Admin");
        parent->InvMove = appdb::CountedKinds::forSetting(22);
        parent->MDIForm_Load();
    }
    ~Book()
    {
        parent.reset();
        QDir::setCurrent(folder);
    }

    QString folder = QDir::currentPath();
    fixtures::TestDatabase db;
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    qint64 account = 0;
    QString pens;
    QString pen;
};

class MasterWritesTest : public ::testing::Test {
protected:
    static std::vector<Master> masters(const Book& book)
    {
        const qint64 c = book.customer;
        const qint64 a = book.account;
        const QString item = book.pen;
        const QString sub = book.pens;
        auto accountSave = [](QDialog& d) { as<accounts::AccountPanels>(d).SaveBttn3->click(); };
        auto accountDelete = [](QDialog& d) { as<accounts::AccountPanels>(d).DelBttn3->click(); };
        return {
            {"customer",
             [c](shell::Parent& p) {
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
        };
    }

    // Types over a box as the user does.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The messages shown from `from` on, as "title: text", questions left out.
    QStringList saidSince(qsizetype from) const
    {
        QStringList out;
        for (qsizetype i = from; i < svc.messages().size(); ++i)
            if (svc.messages()[i].buttons == ui::Buttons::Ok)
                out << svc.messages()[i].title + QStringLiteral(": ") + svc.messages()[i].text;
        return out;
    }

    ui::ScriptedService svc;
    ui::ScopedService use{svc};
};

TEST_F(MasterWritesTest, AWriteOverAChangeMadeElsewhereIsRefusedAndTheNextPressWritesWhatIsShown)
{
    // Every book is made alike: the records' keys are the same in each.
    std::vector<Master> all;
    {
        const Book shape;
        all = masters(shape);
    }
    for (const Master& m : all) {
        for (const Elsewhere elsewhere : {Elsewhere::Box, Elsewhere::Delete}) {
            if (elsewhere == Elsewhere::Delete && m.drop.isEmpty())
                continue;
            for (const Press press : {Press::Save, Press::Delete}) {
                if (press == Press::Delete && !m.remove)
                    continue;
                for (const Did did : {Did::Nothing, Did::TypedOther, Did::TypedSame}) {
                    // A window holding typing deletes nothing; one record shows one box only.
                    if ((press == Press::Delete && did != Did::Nothing) || (did == Did::TypedOther && !m.boxB))
                        continue;
                    SCOPED_TRACE(QStringLiteral("%1, elsewhere %2, did %3, %4")
                                     .arg(QLatin1String(m.kind), elsewhere == Elsewhere::Box ? "a box" : "a delete")
                                     .arg(int(did))
                                     .arg(press == Press::Save ? "save" : "delete")
                                     .toStdString());
                    // A book of its own for each case.
                    Book book;
                    const auto bookHolds = [&](const Master& r) { return book.db.conn().scalar(r.book).toString(); };
                    const QString before = bookHolds(m);
                    std::unique_ptr<QDialog> w = m.open(*book.parent);
                    w->show();
                    QApplication::setActiveWindow(w.get());
                    QLineEdit* a = m.boxA(*w);
                    QLineEdit* b = m.boxB ? m.boxB(*w) : nullptr;
                    ASSERT_EQ(a->text(), m.shownA);
                    if (did == Did::TypedOther)
                        type(b, m.typedB);
                    if (did == Did::TypedSame)
                        type(a, m.typedA);

                    // Another copy saves its change to the record meanwhile.
                    {
                        db::Connection other(book.db.path());
                        other.execute(elsewhere == Elsewhere::Box ? m.change : m.drop);
                    }
                    const QString changed = bookHolds(m);
                    const auto pressOnce = [&] {
                        if (press == Press::Delete)
                            svc.queueAnswer(ui::Button::Yes);
                        const qsizetype from = svc.messages().size();
                        (press == Press::Save ? m.save : m.remove)(*w);
                        return saidSince(from);
                    };

                    const QStringList first = pressOnce();
                    const QString a1 = a->text();
                    const QString b1 = b ? b->text() : QString();
                    const QString book1 = bookHolds(m);
                    // A delete of a record deleted meanwhile is done: there is nothing to press again for.
                    const bool again = !(elsewhere == Elsewhere::Delete && press == Press::Delete);
                    const QStringList second = again ? pressOnce() : QStringList();
                    const QString book2 = bookHolds(m);
                    w.reset();

                    const QString verb = press == Press::Save ? QStringLiteral("save") : QStringLiteral("delete");
                    const QString title = press == Press::Save ? QStringLiteral("Cannot Save: Not saved: ")
                                                               : QStringLiteral("Cannot Delete: Not deleted: ");
                    const QString typedA = did == Did::TypedSame ? m.typedA : m.shownA;
                    const QString typedB = did == Did::TypedOther ? m.typedB : m.shownB;
                    // Nothing written by the first press: the book holds the other copy's record.
                    EXPECT_EQ(book1, changed);
                    if (elsewhere == Elsewhere::Delete) {
                        EXPECT_EQ(changed, QString());
                        if (press == Press::Delete) {
                            // Deleted already: what was asked for is done.
                            EXPECT_EQ(first, QStringList());
                        } else {
                            // The boxes stay as typed; the save keeps saying so.
                            EXPECT_EQ(first, QStringList{title + QStringLiteral("deleted elsewhere meanwhile.")});
                            EXPECT_EQ(second, first);
                            EXPECT_EQ(a1, typedA);
                            if (b)
                                EXPECT_EQ(b1, typedB);
                        }
                        EXPECT_EQ(book2, QString());
                        continue;
                    }
                    EXPECT_EQ(first, QStringList{title + QStringLiteral("changed elsewhere meanwhile: %1 %2 now reads %3. "
                                                                        "Check it and %4 again.")
                                                             .arg(m.caption, m.shownA, m.elsewhereA, verb)});
                    // The other copy's value where nothing was typed; the typing kept.
                    EXPECT_EQ(a1, did == Did::TypedSame ? m.typedA : m.elsewhereA);
                    if (b)
                        EXPECT_EQ(b1, typedB);
                    EXPECT_EQ(second, QStringList());
                    if (press == Press::Delete)
                        EXPECT_EQ(book2, QString());
                    else
                        EXPECT_EQ(book2, (did == Did::TypedSame ? m.typedA : m.elsewhereA) + u'|' + typedB);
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
    std::vector<Master> all;
    {
        const Book shape;
        all = masters(shape);
    }
    for (const Master& m : all) {
        for (const bool typed : {false, true}) {
            if (typed && !m.boxB)
                continue;
            SCOPED_TRACE(QStringLiteral("%1%2").arg(QLatin1String(m.kind), typed ? ", typed" : "").toStdString());
            Book book;
            std::unique_ptr<QDialog> w = m.open(*book.parent);
            w->show();
            QLineEdit* a = m.boxA(*w);
            QLineEdit* b = m.boxB ? m.boxB(*w) : nullptr;
            if (typed)
                type(b, m.typedB);
            a->setFocus();
            a->setCursorPosition(2);
            db::Connection(book.db.path()).execute(m.change);
            QEvent activated(QEvent::WindowActivate);
            QApplication::sendEvent(w.get(), &activated);
            EXPECT_EQ(a->text(), typed ? m.shownA : m.elsewhereA);
            EXPECT_EQ(a->cursorPosition(), 2);
            if (b)
                EXPECT_EQ(b->text(), typed ? m.typedB : m.shownB);
            // Shown, the other copy's change is the record the next save writes over.
            const qsizetype from = svc.messages().size();
            m.save(*w);
            if (typed)
                EXPECT_EQ(saidSince(from), QStringList{QStringLiteral("Cannot Save: Not saved: changed elsewhere meanwhile: "
                                                                      "%1 %2 now reads %3. Check it and save again.")
                                                           .arg(m.caption, m.shownA, m.elsewhereA)});
            else
                EXPECT_EQ(saidSince(from), QStringList());
            EXPECT_EQ(book.db.conn().scalar(m.book).toString(), m.elsewhereA + u'|' + m.shownB);
        }
    }
}

} // namespace
