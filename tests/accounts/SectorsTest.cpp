// Business sectors driven as a user would: list, lock while typing, add, save, delete guards.

#include "ListFormFixture.h"

#include "accounts/AccountWindows.h"
#include "accounts/Sectors.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the Sectors form, one list with one name box, and checks the widgets, the messages held
// by svc and the rows of bizsectors. The form moves between two states, tested by browsing() and
// locked(): typing a name or clicking Add locks it, and a successful Save or a Cancel frees it,
// while a refused Save leaves it locked. Save changes the shown list in place, whereas Cancel
// reads it again in name order and shows the first sector. Every test starts with three sectors:
// General with id 1, plus the two inserted in SetUp().
class SectorsTest : public ListFormTest {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called explicitly, and before db is
        // used.
        ListFormTest::SetUp();
        // Textiles goes in before Pharma so that insert order differs from name order, which makes
        // the sorting visible.
        db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorName) VALUES ('Textiles'), ('Pharma')"));
    }

    std::unique_ptr<accounts::Sectors> open()
    {
        auto f = std::make_unique<accounts::Sectors>(*parent);
        showActive(f.get());
        return f;
    }

    // Looks the id up by name, so it must be called while the table still holds that name and only
    // one row has it.
    qint64 sectorId(const QString& name)
    {
        return db.conn().scalar(QStringLiteral("SELECT SectorID FROM bizsectors WHERE SectorName = ?"), {name}).toLongLong();
    }

    // The user clicks into the box (its text is selected) and types over it.
    static void retype(QLineEdit* box, const QString& text)
    {
        // Focus comes first so that the keys reach the box as they would after a click, and the
        // selection makes them replace the old name.
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Leaves Save and Cancel out, since both can be clicked while browsing too.
    static bool browsing(const accounts::Sectors& f)
    {
        return f.LocList->isEnabled() && f.AddBttn->isEnabled() && f.DelBttn->isEnabled();
    }

    // Not simply the opposite of browsing(): a form with only some of the three controls disabled
    // fails both checks, so a half-applied lock is caught.
    static bool locked(const accounts::Sectors& f)
    {
        return !f.LocList->isEnabled() && !f.AddBttn->isEnabled() && !f.DelBttn->isEnabled()
            && f.SaveBttn->isEnabled() && f.CancelBttn->isEnabled();
    }
};

TEST_F(SectorsTest, ListsEverySectorByNameAndShowsTheFirst)
{
    const auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Business Sectors"));
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Textiles"}));
    EXPECT_EQ(f->LocName->text(), QStringLiteral("General"));
    EXPECT_EQ(f->LID->text(), QStringLiteral("1"));
    EXPECT_TRUE(browsing(*f));
    clickRow(f->LocList, QStringLiteral("Textiles"));
    EXPECT_EQ(f->LocName->text(), QStringLiteral("Textiles"));
    EXPECT_EQ(f->LID->text(), QString::number(sectorId(QStringLiteral("Textiles"))));
    EXPECT_TRUE(browsing(*f)); // showing another sector is no edit
}

TEST_F(SectorsTest, SectorOneCanBeNeitherChangedNorDeleted)
{
    const auto f = open();
    // Nothing has been typed, yet Save still answers with the refusal, so the guard depends on the
    // sector and not on a change.
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You cannot modify this sector."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);

    // Refused outright, before any confirmation, so no answer is queued.
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You cannot delete this sector."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Delete"));
    EXPECT_TRUE(f->LocName->hasFocus());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors WHERE SectorID = 1 AND SectorName = 'General'")), 1);

    // A typed change stays in the box, locked, until Cancel drops it.
    f->LocName->end(false);
    // With the cursor at the end and nothing selected, X is appended, turning General into
    // GeneralX.
    QTest::keyClicks(f->LocName, QStringLiteral("X"));
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You cannot modify this sector."));
    EXPECT_TRUE(locked(*f));
    EXPECT_EQ(f->LocName->text(), QStringLiteral("GeneralX"));
}

TEST_F(SectorsTest, TypingLocksAndEscapeRestoresTheStoredNameAndTheFirstSector)
{
    const auto f = open();
    clickRow(f->LocList, QStringLiteral("Textiles"));
    retype(f->LocName, QStringLiteral("Garments"));
    EXPECT_TRUE(locked(*f));
    // The key goes to the form rather than the box. A plain QDialog would close on Escape, hence
    // the visibility check that follows.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible()); // Esc presses Cancel; it does not close the form
    EXPECT_TRUE(browsing(*f));
    // Textiles was being edited, but Cancel returns to the first sector, unlike the Regions form,
    // which stays on the renamed one.
    EXPECT_EQ(f->LocName->text(), QStringLiteral("General"));
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Textiles"}));
}

TEST_F(SectorsTest, RenameIsStoredAtOnce)
{
    const auto f = open();
    clickRow(f->LocList, QStringLiteral("Textiles"));
    // Taken before the rename, because afterwards no row is called Textiles.
    const qint64 id = sectorId(QStringLiteral("Textiles"));
    retype(f->LocName, QStringLiteral("Garments"));
    f->SaveBttn->click();
    EXPECT_TRUE(browsing(*f));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT SectorName FROM bizsectors WHERE SectorID = ?"), {id}).toString(),
              QStringLiteral("Garments"));
    // Garments keeps the third place that Textiles had; a fresh read would give Garments, General,
    // Pharma.
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Garments"})); // not re-read
}

TEST_F(SectorsTest, AddThenSaveWithoutNameIsRefusedAndCancelDropsTheNewRow)
{
    const auto f = open();
    f->AddBttn->click();
    EXPECT_TRUE(locked(*f));
    EXPECT_TRUE(f->LocName->text().isEmpty());
    // A new sector has no id until it is stored, so the id label stays blank.
    EXPECT_TRUE(f->LID->text().isEmpty());
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Give sector name to save."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_TRUE(locked(*f));
    f->CancelBttn->click();
    EXPECT_TRUE(browsing(*f));
    // The three starting sectors: neither Add nor the refused Save wrote a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors")), 3);
    EXPECT_EQ(f->LocName->text(), QStringLiteral("General"));
}

TEST_F(SectorsTest, AddedSectorIsStoredAndStaysAtTheEndUntilTheListIsReadAgain)
{
    const auto f = open();
    f->AddBttn->click();
    QTest::keyClicks(f->LocName, QStringLiteral("Agriculture"));
    f->SaveBttn->click();
    // A successful save is silent, so an empty message list also shows that nothing was refused.
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(browsing(*f));
    const qint64 id = sectorId(QStringLiteral("Agriculture"));
    // Three sectors are there already, so the new one is numbered after them.
    EXPECT_GT(id, 3);
    EXPECT_EQ(f->LID->text(), QString::number(id));
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Textiles", "Agriculture"}));
    EXPECT_EQ(selected(f->LocList), QStringLiteral("Agriculture"));
    // Cancel with nothing to drop still reads the list again, moving Agriculture from the end to
    // the front.
    f->CancelBttn->click();
    EXPECT_EQ(rows(f->LocList), QStringList({"Agriculture", "General", "Pharma", "Textiles"}));
}

TEST_F(SectorsTest, SectorNamedByAnyAccountCannotBeDeleted)
{
    const qint64 pharma = sectorId(QStringLiteral("Pharma"));
    // A supplier, not a customer: every account counts.
    const qint64 supplier = db.addAccount(21001, QStringLiteral("Chem Supplies"));
    // The guard looks at SectorID in AccLevel3, so this one link is enough to block the delete.
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET SectorID = ? WHERE AccCode = ?"), {pharma, supplier});
    const auto f = open();
    clickRow(f->LocList, QStringLiteral("Pharma"));
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("There have been customers recorded for the selected sector."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Delete"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors WHERE SectorID = ?"), {pharma}), 1);
}

TEST_F(SectorsTest, UnusedSectorIsDeletedAfterYesAndKeptAfterNo)
{
    const auto f = open();
    clickRow(f->LocList, QStringLiteral("Textiles"));
    // The answer has to wait in the queue before the click, as the question is asked and answered
    // inside it.
    svc.queueAnswer(ui::Button::No);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Are you sure, you want to delete this sector, Textiles?"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::None);
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors")), 3);
    // After No the sector stays current, so the second click below asks about Textiles again
    // without a new selection.
    EXPECT_EQ(f->LocName->text(), QStringLiteral("Textiles"));

    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors WHERE SectorName = 'Textiles'")), 0);
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma"}));
    // The deleted sector was current, so the form falls back to the first one left.
    EXPECT_EQ(f->LocName->text(), QStringLiteral("General"));
}

TEST_F(SectorsTest, ClosingDropsAnUnsavedChange)
{
    auto f = open();
    clickRow(f->LocList, QStringLiteral("Pharma"));
    retype(f->LocName, QStringLiteral("Changed"));
    // Closes with the box changed and the form locked; the edit must be lost without reaching the
    // table.
    f->close();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bizsectors WHERE SectorName = 'Pharma'")), 1);
    // The new form is built and shown before the assignment destroys the old one. Its list comes
    // from the table, so it would show Changed if that had been stored.
    f = open();
    EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Textiles"}));
}

TEST_F(SectorsTest, OpensFromTheMaintainMenu)
{
    // The handler must be in place before openWindow(), since it stands in for the user while the
    // modal form is up.
    svc.setModalHandler([](QDialog& dialog) {
        auto* f = qobject_cast<accounts::Sectors*>(&dialog);
        // ASSERT_NE returns without a value and cannot be used in a lambda that returns int, so a
        // failed cast is recorded here and then kept from being dereferenced by the if.
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(rows(f->LocList), QStringList({"General", "Pharma", "Textiles"}));
        }
        return int(QDialog::Rejected);
    });
    // Registration comes first, because openWindow() finds the form by its name.
    accounts::registerAccountWindows(*parent);
    parent->openWindow(QStringLiteral("Sectors"));
    // Proves that the form was really shown; had the handler not run, its checks would have been
    // skipped unnoticed.
    EXPECT_EQ(svc.modalsShown(), QStringList({"Sectors"}));
}

} // namespace
