// The account finder: which accounts it lists, the search box and the hand-back.

#include "ListFormFixture.h"

#include "accounts/ChartFinder.h"
#include "accounts/SearchBoxFilter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Stands in for the account form that opened the finder: records where it was sent.
class OpeningForm : public accounts::ChartFinderTarget {
public:
    // Appends rather than overwrites, so a test that compares the whole list also notices a second
    // hand-back or one that should not have happened.
    void showAccount(qint64 accCode) override { shown.append(accCode); }
    QList<qint64> shown;
};

// Each test opens its finder through open(), drives it by its widgets or by calling its handlers,
// and reads the grid back as text with shownRows() or codes(). What the finder hands back lands in
// form.
class ChartFinderTest : public ListFormTest {
protected:
    // The kind of list travels through CAType on the shared parent, not as a constructor argument,
    // so it is set before the finder is built. The cast keeps eight bits, so caType must stay
    // within 0 to 255; 210 fits.
    std::unique_ptr<accounts::ChartFinder> open(int caType)
    {
        parent->CAType = static_cast<std::uint8_t>(caType);
        return std::make_unique<accounts::ChartFinder>(*parent, &form);
    }

    // The shown columns of every row: account, main type, sub type.
    static QStringList shownRows(const accounts::ChartFinder& f)
    {
        // Columns 1, 3 and 5 hold ready-made text: code, two blanks, name. item() returns null for
        // a cell that was never filled, so this relies on the finder filling these columns in
        // every row.
        QStringList out;
        for (int r = 0; r < f.InvGrid->rowCount(); ++r)
            out << f.InvGrid->item(r, 1)->text() + " / " + f.InvGrid->item(r, 3)->text() + " / "
                    + f.InvGrid->item(r, 5)->text();
        return out;
    }

    // Reads the bare account codes from column 0, so a test can compare rows and their order
    // without repeating names.
    static QStringList codes(const accounts::ChartFinder& f)
    {
        QStringList out;
        for (int r = 0; r < f.InvGrid->rowCount(); ++r)
            out << f.InvGrid->item(r, 0)->text();
        return out;
    }

    // setText() produces no key release, so the handler is called by hand. The filter then runs
    // once on the whole text, whereas QTest::keyClicks runs it after each letter.
    static void type(accounts::ChartFinder& f, const QString& text)
    {
        f.SearchBox->setText(text);
        f.SearchBox_KeyUp();
    }

    // open() passes its address to the finder. As a fixture member it outlives the finders, which
    // the tests hold in local variables.
    OpeningForm form;
};

TEST_F(ChartFinderTest, SupplierFinderListsTheSuppliersInCodeOrder)
{
    // The new sub type becomes 21002 and its account 21002001. It is added before Bolan Traders,
    // which becomes 21001002, so insertion order differs from the code order expected below.
    const int trade = db.addSubType(210, QStringLiteral("Trade Suppliers"));
    db.addAccount(trade, QStringLiteral("Oriental Paper"));
    db.addAccount(21001, QStringLiteral("Bolan Traders"));
    const auto f = open(210);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Chart of Accounts"));
    EXPECT_EQ(shownRows(*f), QStringList({
                                 "21001001  Cash Vendor / 210  Suppliers / 21001  General Suppliers",
                                 "21001002  Bolan Traders / 210  Suppliers / 21001  General Suppliers",
                                 "21002001  Oriental Paper / 210  Suppliers / 21002  Trade Suppliers",
                             }));
    // The first row is current as soon as the list is loaded, and ACode follows the current row.
    EXPECT_EQ(f->ACode->text(), QStringLiteral("21001001"));
    // Only the three captioned columns are shown.
    QStringList visible;
    for (int c = 0; c < f->InvGrid->columnCount(); ++c)
        if (!f->InvGrid->isColumnHidden(c))
            visible << f->InvGrid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(visible, QStringList({"Account Name", "Main Account Type", "Sub Account Type"}));
}

TEST_F(ChartFinderTest, AccountMasterFinderListsEveryAccountWithBothTypes)
{
    // An account whose sub type row is missing cannot be placed and is not listed.
    db.conn().execute(QStringLiteral("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) "
                                     "VALUES (60009001, 'Stray', 600, 60009)"));
    const auto f = open(1);
    // The delivered chart has 19 accounts; the stray one would make 20. Its code is also the
    // highest, so it would take the last place from 60001002.
    EXPECT_EQ(f->InvGrid->rowCount(), 19);
    EXPECT_EQ(codes(*f).first(), QStringLiteral("10001001"));
    EXPECT_EQ(codes(*f).last(), QStringLiteral("60001002"));
    EXPECT_FALSE(codes(*f).contains(QStringLiteral("60009001")));
}

TEST_F(ChartFinderTest, CustomerAndBankFindersListTheirOwnMainType)
{
    // The delivered chart has no sub type under 110, so the bank finder needs both rows added: the
    // sub type becomes 11001 and its account 11001001. The customer finder already has 12001001.
    const int bank = db.addSubType(110, QStringLiteral("Current Accounts"));
    db.addAccount(bank, QStringLiteral("Meezan Bank"));
    EXPECT_EQ(codes(*open(110)), QStringList({"11001001"}));
    EXPECT_EQ(codes(*open(120)), QStringList({"12001001"}));
}

// One search and the account codes it must leave, in code order. The list may not be empty,
// because the loop calls first() on it.
struct SearchCase {
    const char* text;
    QStringList codes;
};

TEST_F(ChartFinderTest, SearchKeepsRowsWhoseAccountOrTypeTextContainsTheTextLiterally)
{
    const int trade = db.addSubType(210, QStringLiteral("Trade Suppliers"));
    db.addAccount(trade, QStringLiteral("O'Brien & Sons"));  // 21002001
    db.addAccount(trade, QStringLiteral("Hundred 100% Oil")); // 21002002
    db.addAccount(21001, QStringLiteral("Cash_Point"));        // 21001002
    // For "001", account 21002002 drops out because neither its own code nor 210 nor 21002
    // contains those digits, while 21001002 matches through 21001. For "0%", a per cent sign taken
    // as a wildcard would keep all four rows, since each has a 0.
    const SearchCase cases[] = {
        {"21", {"21001001", "21001002", "21002001", "21002002"}}, // every AccL1 starts 210
        {"001", {"21001001", "21001002", "21002001"}},             // codes and sub type codes
        {"trade", {"21002001", "21002002"}},                       // sub type name, any case
        {"CASH", {"21001001", "21001002"}},
        {"o'b", {"21002001"}},                                     // an apostrophe is a character
        {"0%", {"21002002"}},                                      // so is a per cent sign
        {"h_p", {"21001002"}},                                     // and an underscore
        {"1002  c", {"21001002"}},                                 // code, two blanks, name
    };
    for (const SearchCase& c : cases) {
        // A new finder for each case, so no text or filtered list carries over from the one
        // before.
        const auto f = open(210);
        type(*f, QString::fromUtf8(c.text));
        EXPECT_EQ(codes(*f), c.codes) << c.text;
        EXPECT_EQ(f->ACode->text(), c.codes.first()) << c.text;
    }
}

TEST_F(ChartFinderTest, SearchRunsOnEveryKeyReleaseInTheBox)
{
    const auto f = open(1);
    // Each letter is a press and a release, so the filter runs on "v", "ve", "ven" and "vend" in
    // turn.
    QTest::keyClicks(f->SearchBox, QStringLiteral("vend"));
    EXPECT_EQ(codes(*f), QStringList({"21001001"}));
    QTest::keyClick(f->SearchBox, Qt::Key_Backspace);
    // "ven" matches the inventory accounts and sub type too: each key filters the whole list
    // afresh.
    EXPECT_EQ(codes(*f), QStringList({"13001001", "21001001", "50001001", "50001002", "50001003", "50001004",
                                      "50001005", "50001006", "50001007", "60001002"}));
    // Goes from "ven" through "ve" and "v" to the empty text. Rows are left at each step, which is
    // why emptying the box reloads the list here, unlike in the next test.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f->SearchBox, Qt::Key_Backspace);
    EXPECT_EQ(f->InvGrid->rowCount(), 19); // the emptied box brought the whole list back
}

TEST_F(ChartFinderTest, NoMatchStaysEmptyUntilRefresh)
{
    const auto f = open(1);
    type(*f, QStringLiteral("zzz"));
    EXPECT_EQ(f->InvGrid->rowCount(), 0);
    EXPECT_TRUE(f->ACode->text().isEmpty());
    type(*f, QStringLiteral("zz"));
    EXPECT_EQ(f->InvGrid->rowCount(), 0);
    // This is the telling step: with rows left, an empty text would bring all 19 back. Once the
    // list has run empty the search leaves it alone, and the refresh button is the way out.
    type(*f, QString());
    EXPECT_EQ(f->InvGrid->rowCount(), 0);
    f->RefBttn->click();
    EXPECT_EQ(f->InvGrid->rowCount(), 19);
    EXPECT_TRUE(f->SearchBox->text().isEmpty());
    EXPECT_EQ(f->ACode->text(), QStringLiteral("10001001"));
}

TEST_F(ChartFinderTest, RefreshDropsTheFilterAndEmptiesTheBox)
{
    const auto f = open(1);
    type(*f, QStringLiteral("returns"));
    EXPECT_EQ(codes(*f), QStringList({"40001002", "50001003"}));
    f->RefBttn->click();
    EXPECT_EQ(f->InvGrid->rowCount(), 19);
    EXPECT_TRUE(f->SearchBox->text().isEmpty());
}

TEST_F(ChartFinderTest, DoubleClickHandsTheChosenAccountBackAndCloses)
{
    const int trade = db.addSubType(120, QStringLiteral("Trade Customers"));
    const qint64 alpha = db.addAccount(trade, QStringLiteral("Alpha Mart"));
    const auto f = open(120);
    type(*f, QStringLiteral("alpha"));
    // The handler takes the current row, which after the search is the only match, Alpha Mart.
    f->InvGrid_DblClick();
    EXPECT_EQ(form.shown, QList<qint64>({alpha}));
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
}

TEST_F(ChartFinderTest, DoubleClickOnARowPicksThatRow)
{
    const auto f = open(1);
    // The finder is shown first so that the grid is laid out before the cell is measured.
    f->show();
    const int row = 3; // 14001001
    // visualItemRect() answers in viewport coordinates, so the mouse events below go to the
    // viewport and not to the grid itself.
    const QRect cell = f->InvGrid->visualItemRect(f->InvGrid->item(row, 1));
    QTest::mouseClick(f->InvGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f->ACode->text(), QStringLiteral("14001001"));
    // The single click before only moved the current row. The form must have received the code
    // once, from the double click.
    QTest::mouseDClick(f->InvGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(form.shown, QList<qint64>({14001001}));
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ChartFinderTest, EnterHandsBackTheHighlightedRowByKeyboardAlone)
{
    // Type in the search box, Enter: the highlighted match goes back. Arrow down the list,
    // Enter: the highlighted row goes back.
    const int trade = db.addSubType(120, QStringLiteral("Trade Customers"));
    const qint64 alpha = db.addAccount(trade, QStringLiteral("Alpha Mart"));
    const qint64 beta = db.addAccount(trade, QStringLiteral("Beta Stores"));
    // With downs at 0, Enter is pressed in the search box; above 0 the focus moves to the grid,
    // and Enter is pressed there after that many steps down.
    struct Case {
        const char* typed;
        int downs;
        qint64 expected;
    };
    const qint64 walkIn = 12001001; // delivered, first in code order
    // The rows are 12001001, 12002001 and 12002002, so one step down from the first reaches alpha
    // and two reach beta.
    const Case cases[] = {{"beta", 0, beta}, {"", 0, walkIn}, {"", 1, alpha}, {"", 2, beta}};
    for (const Case& c : cases) {
        // The form is shared by all the cases, so the previous hand-back has to go first.
        form.shown.clear();
        const auto f = open(120);
        f->show();
        // Qt gives keyboard focus only inside the active window, so the finder is activated before
        // setFocus().
        QApplication::setActiveWindow(f.get());
        f->SearchBox->setFocus();
        QTest::keyClicks(f->SearchBox, QString::fromLatin1(c.typed));
        QWidget* at = f->SearchBox;
        if (c.downs > 0) {
            f->InvGrid->setFocus();
            at = f->InvGrid;
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(f->InvGrid, Qt::Key_Down);
        }
        QTest::keyClick(at, Qt::Key_Return);
        EXPECT_EQ(form.shown, QList<qint64>({c.expected})) << c.typed << " " << c.downs;
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
    }
}

TEST_F(ChartFinderTest, DoubleClickOnAnEmptyGridDoesNothingAndStaysOpen)
{
    const auto f = open(1);
    f->show();
    // Leaves no row at all, so there is no current account to hand back. The handler must then not
    // accept the dialog either.
    type(*f, QStringLiteral("no such account"));
    f->InvGrid_DblClick();
    EXPECT_TRUE(form.shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(ChartFinderTest, FinderOpenedForAnUnknownKindListsAllAndMovesNoForm)
{
    // Kind 7 loads the same 19 rows as kind 1, but choosing one only closes the finder. The result
    // is still Accepted, so Accepted alone does not prove that the form was moved.
    const auto f = open(7);
    EXPECT_EQ(f->InvGrid->rowCount(), 19);
    f->InvGrid_DblClick();
    EXPECT_TRUE(form.shown.isEmpty());
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
}

TEST_F(ChartFinderTest, ClosingTheFinderLeavesTheFormWhereItWas)
{
    const auto f = open(1);
    f->show();
    // A row is current from the moment the list opens, yet closing must not count as choosing it.
    f->close();
    EXPECT_TRUE(form.shown.isEmpty());
}

} // namespace

namespace {

// The search-box filter is shared by the finders of other lists; it works on any source.
TEST_F(ChartFinderTest, SearchBoxFilterNarrowsAnySourceAndReloadsWhenEmptied)
{
    // Opened before the two inserts, so it sees them only after requery(). With the one region
    // already there, that makes three rows.
    db::Recordset regions = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT Region2Name, Region1ID FROM Regions2 ORDER BY Region2Name"));
    db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2Name, Region1ID) VALUES ('Lahore', 1), ('Multan', 1)"));
    regions.requery();
    using accounts::SearchBoxOutcome;
    const QStringList columns{QStringLiteral("Region2Name")};
    // Letter case is ignored: of the three names only Multan contains "tan".
    EXPECT_EQ(accounts::searchBoxFilter(regions, columns, QStringLiteral("TAN")), SearchBoxOutcome::Filtered);
    EXPECT_EQ(regions.count(), 1);
    EXPECT_EQ(regions.text("Region2Name"), QStringLiteral("Multan"));
    EXPECT_EQ(accounts::searchBoxFilter(regions, columns, QString()), SearchBoxOutcome::Reloaded);
    EXPECT_EQ(regions.count(), 3);
    EXPECT_EQ(accounts::searchBoxFilter(regions, columns, QStringLiteral("%")), SearchBoxOutcome::Filtered);
    EXPECT_EQ(regions.count(), 0);
    // Lahore and Multan both contain an "a", but the search for "%" left no rows. An empty source
    // is not filtered again, and the outcome says so.
    EXPECT_EQ(accounts::searchBoxFilter(regions, columns, QStringLiteral("a")), SearchBoxOutcome::Unchanged);
    EXPECT_EQ(regions.count(), 0);
}

} // namespace
