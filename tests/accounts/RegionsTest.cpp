// Customer regions driven as a user would: both panels, the sub-regions following the main
// region, adds, renames, cancels and the delete guards.

#include "ListFormFixture.h"

#include "accounts/Regions.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the Regions form through its own widgets and checks the outcome in three places: the
// lists and boxes on screen, the last message held by svc, and the rows in Regions1 and Regions2.
// Tests insert their rows through db before calling open(), because they expect the lists to be
// filled as soon as the form shows. Regions1 starts with one row, id 1, which the form leaves out
// of its list, so totals over that table are one higher than the rows listed. Where a delete asks
// for confirmation, the answer must be queued before the click.
class RegionsTest : public ListFormTest {
protected:
    // The caller owns the form. Held as a local of the test body, it is destroyed before the
    // fixture and the parent it was built on.
    std::unique_ptr<accounts::Regions> open()
    {
        auto f = std::make_unique<accounts::Regions>(*parent);
        showActive(f.get());
        return f;
    }

    // The id is read on the same connection straight after the insert, before another insert can
    // replace it.
    qint64 addRegion(const QString& name)
    {
        db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1Name) VALUES (?)"), {name});
        return db.conn().lastInsertId();
    }

    // The main region has to be inserted first, since its id is what places the sub-region in the
    // right list.
    qint64 addSubRegion(qint64 region1Id, const QString& name)
    {
        db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2Name, Region1ID) VALUES (?, ?)"),
                          {name, region1Id});
        return db.conn().lastInsertId();
    }

    // The user clicks into the box (its text is selected) and types over it.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        // Selecting here keeps the helper independent of what the form does on focus; without a
        // selection the keys would be added to the old text.
        box->selectAll();
        // Key events, unlike setText(), also make the box emit textEdited, so the form sees the
        // change as typing.
        QTest::keyClicks(box, text);
    }
};

TEST_F(RegionsTest, OnlyRegionOneMeansAnEmptyListAndNoSubRegionPanel)
{
    const auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Regions"));
    EXPECT_EQ(f->L1List->count(), 0);
    EXPECT_FALSE(f->L2Frame->isEnabled());
    // Save stays clickable with no region current; it must refuse and lead the user to the name
    // box rather than store anything.
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Click on Add Button before adding record."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_TRUE(f->CatCodeTxt->hasFocus());
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("There is no region to be deleted."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("No Region"));
    // The one row is id 1, untouched by either click.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1")), 1);
}

TEST_F(RegionsTest, FirstMainRegionOpensTheSubRegionPanelEmpty)
{
    const auto f = open();
    // Adding locks the list, the Add and Delete buttons and the whole sub-region panel, so the
    // current region cannot change before Save or Cancel.
    f->AddBttn->click();
    EXPECT_TRUE(f->L1AddMode);
    EXPECT_FALSE(f->L2Frame->isEnabled());
    EXPECT_FALSE(f->L1List->isEnabled());
    EXPECT_FALSE(f->AddBttn->isEnabled());
    EXPECT_FALSE(f->DelBttn->isEnabled());
    EXPECT_TRUE(f->CatCodeTxt->hasFocus());
    // An empty name is refused but add mode goes on: the typing below continues the same add
    // without a second click on Add.
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Enter region name to save."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1")), 1);

    QTest::keyClicks(f->CatCodeTxt, QStringLiteral("Punjab"));
    f->SaveBttn->click();
    const qint64 id = db.conn().scalar(QStringLiteral("SELECT Region1ID FROM Regions1 WHERE Region1Name = 'Punjab'")).toLongLong();
    // Id 1 is already taken, so a stored region must get a higher one.
    EXPECT_GT(id, 1);
    EXPECT_FALSE(f->L1AddMode);
    EXPECT_EQ(f->CatCode->text(), QString::number(id));
    EXPECT_TRUE(f->L2Frame->isEnabled());
    EXPECT_EQ(f->L2List->count(), 0);
    EXPECT_TRUE(f->L1List->isEnabled());
    EXPECT_TRUE(f->L1List->hasFocus());
}

TEST_F(RegionsTest, SubRegionsFollowTheMainRegionAndRegionOneIsNeverListed)
{
    // The new name sorts before the others, so region 1 would head the list if it were read. Its
    // absence shows that it is left out whatever its name.
    db.conn().execute(QStringLiteral("UPDATE Regions1 SET Region1Name = 'Aaa First' WHERE Region1ID = 1"));
    // Rows go in against name order, Sindh before Punjab and Multan before Lahore, so the lists
    // below can only match if they are sorted by name.
    const qint64 sindh = addRegion(QStringLiteral("Sindh"));
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    addSubRegion(punjab, QStringLiteral("Multan"));
    addSubRegion(punjab, QStringLiteral("Lahore"));
    addSubRegion(sindh, QStringLiteral("Karachi"));
    const auto f = open();
    EXPECT_EQ(rows(f->L1List), QStringList({"Punjab", "Sindh"}));
    // Opening makes the first main region current, here Punjab, and fills the second list from it
    // without a click.
    EXPECT_EQ(rows(f->L2List), QStringList({"Lahore", "Multan"}));
    EXPECT_EQ(f->SubCatCodeTxt->text(), QStringLiteral("Lahore"));
    clickRow(f->L1List, QStringLiteral("Sindh"));
    EXPECT_EQ(f->CatCodeTxt->text(), QStringLiteral("Sindh"));
    EXPECT_EQ(rows(f->L2List), QStringList({"Karachi"}));
    clickRow(f->L2List, QStringLiteral("Karachi"));
    EXPECT_EQ(f->SubCatCode->text(), QString::number(
                                         db.conn().scalar(QStringLiteral("SELECT Region2ID FROM Regions2 WHERE Region2Name = 'Karachi'")).toLongLong()));
}

TEST_F(RegionsTest, NewSubRegionBelongsToTheCurrentMainRegion)
{
    // Punjab sorts first, so a sub-region wrongly saved under the first listed region instead of
    // the clicked one would be caught.
    addRegion(QStringLiteral("Punjab"));
    const qint64 sindh = addRegion(QStringLiteral("Sindh"));
    const auto f = open();
    clickRow(f->L1List, QStringLiteral("Sindh"));
    f->AddBttn2->click();
    EXPECT_TRUE(f->L2AddMode);
    // With the main panel locked, the region that the new row will belong to cannot be switched
    // halfway through.
    EXPECT_FALSE(f->L1Frame->isEnabled());
    EXPECT_FALSE(f->L2List->isEnabled());
    f->SaveBttn2->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Enter sub region name to save."));
    QTest::keyClicks(f->SubCatCodeTxt, QStringLiteral("Sukkur"));
    f->SaveBttn2->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions2 WHERE Region2Name = 'Sukkur' AND Region1ID = ?"), {sindh}), 1);
    EXPECT_TRUE(f->L1Frame->isEnabled());
    EXPECT_FALSE(f->L2AddMode);
    EXPECT_EQ(selected(f->L2List), QStringLiteral("Sukkur"));
}

TEST_F(RegionsTest, SaveOfASubRegionWithoutAddIsRefusedWhenNoneIsListed)
{
    // One main region must exist: without it the sub-region panel is disabled, and click() on a
    // disabled button does nothing.
    addRegion(QStringLiteral("Punjab"));
    const auto f = open();
    f->SaveBttn2->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Click on Add Button before adding record."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    f->DelBttn2->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("There is no sub region to be deleted."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("No Sub Region Found"));
}

TEST_F(RegionsTest, NewRegionStaysAtTheEndUntilReadAgain)
{
    addRegion(QStringLiteral("Punjab"));
    const auto f = open();
    f->AddBttn->click();
    QTest::keyClicks(f->CatCodeTxt, QStringLiteral("Balochistan"));
    f->SaveBttn->click();
    // Save appends the new row to the list as shown; sorted by name, Balochistan would stand
    // first.
    EXPECT_EQ(rows(f->L1List), QStringList({"Punjab", "Balochistan"}));
    EXPECT_EQ(selected(f->L1List), QStringLiteral("Balochistan"));
    EXPECT_EQ(f->CatCodeTxt->text(), QStringLiteral("Balochistan"));
    // Nothing is being edited here. Cancel serves to read the list again, which brings back name
    // order.
    f->CancelBttn->click();
    EXPECT_EQ(rows(f->L1List), QStringList({"Balochistan", "Punjab"}));
}

TEST_F(RegionsTest, CancelAfterRenameKeepsTheRegionAndCancelAfterAddGoesToTheFirst)
{
    addRegion(QStringLiteral("Punjab"));
    const qint64 sindh = addRegion(QStringLiteral("Sindh"));
    const auto f = open();
    // Sindh is the second row, so finding it still current after Cancel tells keeping the region
    // apart from falling back to the first.
    clickRow(f->L1List, QStringLiteral("Sindh"));
    retype(f->CatCodeTxt, QStringLiteral("Mehran"));
    f->CancelBttn->click();
    EXPECT_EQ(f->CatCodeTxt->text(), QStringLiteral("Sindh"));
    EXPECT_EQ(f->CatCode->text(), QString::number(sindh));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1 WHERE Region1Name = 'Sindh'")), 1);

    f->AddBttn->click();
    QTest::keyClicks(f->CatCodeTxt, QStringLiteral("Gilgit"));
    f->CancelBttn->click();
    // A cancelled add has no stored row to return to, so the form shows the first listed region,
    // Punjab, and not Sindh, which was current before Add.
    EXPECT_EQ(f->CatCodeTxt->text(), QStringLiteral("Punjab"));
    EXPECT_TRUE(f->L2Frame->isEnabled());
    EXPECT_TRUE(f->AddBttn->isEnabled());
    // Region 1, Punjab and Sindh make three; Gilgit was never stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1")), 3);
}

TEST_F(RegionsTest, RenameIsSavedInPlace)
{
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    const auto f = open();
    // No click on the list is needed, as the only listed region is current on opening.
    retype(f->CatCodeTxt, QStringLiteral("Punjab North"));
    f->SaveBttn->click();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Region1Name FROM Regions1 WHERE Region1ID = ?"), {punjab}).toString(),
              QStringLiteral("Punjab North"));
    EXPECT_EQ(rows(f->L1List), QStringList({"Punjab North"}));
}

TEST_F(RegionsTest, MainRegionWithSubRegionsCannotBeDeletedAndWithoutThemCanEvenIfNamed)
{
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    const qint64 lahore = addSubRegion(punjab, QStringLiteral("Lahore"));
    const qint64 customer = db.addAccount(12001, QStringLiteral("Lahore Mart"));
    // This account names the main region and still must not block its deletion below; only
    // sub-regions do. The sub-region guard differs and does look at accounts.
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Region1ID = ? WHERE AccCode = ?"), {punjab, customer});
    const auto f = open();
    // No answer is queued because the guard refuses before any question is asked.
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("There have been sub regions present in this region. Delete them before deleting it."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1 WHERE Region1ID = ?"), {punjab}), 1);

    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn2->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Are you sure, you want to delete this selected sub region, Lahore?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions2 WHERE Region2ID = ?"), {lahore}), 0);
    EXPECT_EQ(f->L2List->count(), 0);

    svc.queueAnswer(ui::Button::Yes);
    // The same button that was refused above now gets as far as the question, since Lahore was the
    // last sub-region.
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Are you sure, you want to delete this selected region, Punjab?"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::None);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions1 WHERE Region1ID = ?"), {punjab}), 0);
    EXPECT_EQ(f->L1List->count(), 0);
    // Region 1 is still in the table but does not count as a current region, so the sub-region
    // panel closes again.
    EXPECT_FALSE(f->L2Frame->isEnabled());
}

TEST_F(RegionsTest, SubRegionNamedByAnAccountCannotBeDeleted)
{
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    const qint64 multan = addSubRegion(punjab, QStringLiteral("Multan"));
    const qint64 customer = db.addAccount(12001, QStringLiteral("Multan Traders"));
    // The link runs through Region2ID, the column that holds the sub-region.
    db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Region2ID = ? WHERE AccCode = ?"), {multan, customer});
    const auto f = open();
    // The refusal comes without a question, so no answer is queued.
    f->DelBttn2->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("There have been customers recorded in this sub region, Multan."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Delete"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions2 WHERE Region2ID = ?"), {multan}), 1);
}

TEST_F(RegionsTest, NoKeepsTheSubRegion)
{
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    addSubRegion(punjab, QStringLiteral("Multan"));
    const auto f = open();
    svc.queueAnswer(ui::Button::No);
    f->DelBttn2->click();
    // The table and the list are both checked, so a row that vanished from only one of them would
    // show.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Regions2 WHERE Region2Name = 'Multan'")), 1);
    EXPECT_EQ(rows(f->L2List), QStringList({"Multan"}));
}

TEST_F(RegionsTest, SubRegionCancelAfterRenameKeepsItCurrent)
{
    const qint64 punjab = addRegion(QStringLiteral("Punjab"));
    addSubRegion(punjab, QStringLiteral("Lahore"));
    addSubRegion(punjab, QStringLiteral("Multan"));
    const auto f = open();
    // Multan is the second row; staying on it after Cancel proves the form did not jump back to
    // Lahore.
    clickRow(f->L2List, QStringLiteral("Multan"));
    retype(f->SubCatCodeTxt, QStringLiteral("Mooltan"));
    f->CancelBttn2->click();
    EXPECT_EQ(f->SubCatCodeTxt->text(), QStringLiteral("Multan"));
    EXPECT_EQ(selected(f->L2List), QStringLiteral("Multan"));
    EXPECT_TRUE(f->L2List->hasFocus());
}

} // namespace
