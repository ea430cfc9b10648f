// The purchase bill's entry grid as the user types into it: the guards of an empty row,
// the line filled from an item code, the quantities derived through the pieces per carton
// and the purchase scheme, the gross rounded half to even, the discount limits, the
// footer totals with negatives in parentheses, the amount in words, and a bill of more
// than two hundred lines loaded and saved again whole.

#include "PurchaseBillFixture.h"

namespace {

using namespace vouchers;
using text::Money;

constexpr qint64 R = 10000; // raw units of one rupee

// Each test starts with the form open, active and empty, over two extra items whose scheme gives
// one free piece for each full carton. That keeps the expected quantities easy to work out by
// hand.
class PurchaseBillGrid : public PurchaseBillTest {
protected:
    // The base setup comes first because it creates the database's vendor and tea and the main
    // window. The items added here come after that window loaded its lists, so the lists are
    // reloaded before the form opens. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        PurchaseBillTest::SetUp();
        // Two items with schemes of one free piece: every 10 of 10 a carton, every 12 of 12.
        pens = db.addItem(QStringLiteral("PEN10"), QStringLiteral("Ball Pens"), 10, *Money::parse(u"101"),
                          *Money::parse(u"130"));
        clips = db.addItem(QStringLiteral("CLIP12"), QStringLiteral("Paper Clips"), 12, *Money::parse(u"1"),
                           *Money::parse(u"2"));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoPPcs = 10, PromoPFOC = 1, DiscRateP = 0, "
                                         "Unit = 'Box', Packing = '10 pens' WHERE ItemCode = 'PEN10'"));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoPPcs = 12, PromoPFOC = 1, DiscRateP = 0, "
                                         "Unit = 'Box', Packing = '12 packets' WHERE ItemCode = 'CLIP12'"));
        reloadLists();
        f = openForm();
        ASSERT_TRUE(f);
        activate();
    }

    // Gives the cell as the grid displays it, while cell() gives the stored text: a stored "2.5"
    // cartons is shown as "2.5000".
    QString shown(int row, int column) const
    {
        return f->Lines->data(f->Lines->index(row, column), Qt::DisplayRole).toString();
    }

    // The footer as it reads, left to right under the grid, then the totals frame.
    QStringList footer() const
    {
        // In order: cartons, pieces, free cartons, free pieces, gross, line discounts, net of the
        // lines, that net less the additional discount, the net total with carriage, and the
        // balance after the amount paid. TQty is not included and is checked on its own.
        return {f->TCtn->text(), f->TCtn2->text(), f->TBonus->text(), f->TBonus2->text(), f->GrTot->text(),
                f->Disc->text(),  f->TExc->text(),  f->GTotal->text(), f->NetTotal->text(), f->Balance->text()};
    }

    // Set and checked in SetUp, so the tests use it without a null check.
    EntryForm* f = nullptr;
    QString pens;
    QString clips;
};

TEST_F(PurchaseBillGrid, AnEmptyRowRefusesEveryEditableCellWithItsWords)
{
    // The item code column is missing from the cases because it is the one cell an empty row lets
    // the user open.
    struct Case {
        int column;
        const char* words;
    };
    const Case cases[] = {{ItemNameCol, "description"},          {CrtnCol, "carton quantity"},
                          {CrtnPcsCol, "pieces quantity"},       {BonusCol, "FOC carton quantity"},
                          {BonusPcsCol, "FOC pieces quantity"},  {RateCol, "rate"},
                          {DiscRateCol, "discount rate"},        {DiscAmtCol, "discount amount"}};
    for (const Case& c : cases) {
        // Starting from no messages, a count of exactly one shows that the attempt spoke once and
        // that nothing was left over from the column before.
        svc.clearRecords();
        f->Grid->setFocus();
        // Row 1 is used, so the guard is shown to look at the row itself and not at whether the
        // bill has lines.
        f->Grid->setCurrentIndex(f->Lines->index(1, c.column));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        EXPECT_EQ(cellEditor(f), nullptr) << c.words;
        ASSERT_EQ(svc.messages().size(), 1) << c.words;
        EXPECT_EQ(lastMessage(), QStringLiteral("Select Inventory Item: Select inventory item before entering ") +
                                     QString::fromLatin1(c.words) +
                                     QStringLiteral(". If you want to enter a service, then give 'Service' in "
                                                    "Item Code Column."))
            << c.words;
    }
    // The computed and hidden cells never open, with or without an item, and say nothing.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("PEN10")));
    svc.clearRecords();
    // Row 0 now holds an item and row 1 is still blank. Both must keep quiet, unlike the editable
    // cells above, which explain their refusal.
    for (int row : {0, 1})
        for (int column : {QuantityCol, UnitCol, GrossAmtCol, ItemValueCol, SchemeQtyCol, FocCol, PackPcsCol}) {
            f->Grid->setCurrentIndex(f->Lines->index(row, column));
            QTest::keyClick(f->Grid, Qt::Key_F2);
            EXPECT_EQ(cellEditor(f), nullptr) << row << " " << column;
        }
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
}

TEST_F(PurchaseBillGrid, ACodeFillsTheWholeLineFromThePurchaseSideAndClearsItsQuantities)
{
    // An unknown code is refused in the editor and then cancelled by the helper, so nothing of it
    // reaches the row and no message appears.
    EXPECT_FALSE(typeCell(f, 0, ItemCodeCol, QStringLiteral("NOPE")));
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(f->Lines->line(0).isBlank());

    // The code is typed in small letters although it is stored as TEA24. The cartons and the rate
    // of 950 that follow exist to be overwritten by the second item.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("tea24")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("5")));
    ASSERT_TRUE(typeCell(f, 0, RateCol, QStringLiteral("950")));
    // Another item in the same row: its own price, discount and scheme, no quantities.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("pen10")));
    // As shown, in each column's display format.
    const QStringList expected = {"PEN10",   "Ball Pens", "0.0000", "0.00",  "0.0000", "0.00",
                                  "0.00",    "Box",       "101.000", "0.00", "0",      "0.00",
                                  "0.00",    "10.00",     "1.00",    "10.00", "10 pens"};
    // The whole line is gathered and compared at once, so a failure prints it column by column.
    QStringList got;
    for (int column = 0; column < LineColumnCount; ++column)
        got << shown(0, column);
    // The rate is the pens' purchase price 101, neither the typed 950 nor the sale price 130, and
    // the tea's 1.5% discount is gone. The last cells are the scheme, one free for 10, then 10
    // pieces a carton and the packing.
    EXPECT_EQ(got, expected);
    // The five cartons of tea must leave the totals as well as the row.
    EXPECT_EQ(footer(), QStringList({"0.0000", "0.00", "0.0000", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                     "0.00"}));
    EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");
}

TEST_F(PurchaseBillGrid, QuantitiesFollowThePiecesPerCartonAndTheScheme)
{
    // One cell is typed on a fresh line in each case, and the other four quantities must follow
    // from it.
    struct Case {
        const char* name;
        const char* item;
        int column;
        const char* text;
        // Cells as stored: cartons, pieces, free cartons, free pieces, quantity.
        QStringList cells;
        // As shown in the grid.
        QStringList shownCells;
    };
    // 25 pens are 25 / 10 = 2.5 cartons and earn 2.5 free pieces, cut to 2, which is 0.2 carton
    // and 2.7 in total. 3 cartons of clips are 36 pieces with 3 free: 3 / 12 = 0.25. Free goods
    // typed alone convert between cartons and pieces and leave the paid quantity at zero. A
    // negative quantity earns negative free goods: -50 pieces give -5. The stored text varies in
    // form: typed text stays as typed, while scheme pieces carry four decimals.
    const std::vector<Case> cases = {
        {"pieces, scheme cut to whole pieces", "PEN10", CrtnPcsCol, "25",
         {"2.5", "25", "0.2", "2.0000", "2.7"}, {"2.5000", "25.00", "0.2000", "2.00", "2.70"}},
        {"cartons", "CLIP12", CrtnCol, "3",
         {"3", "36", "0.25", "3.0000", "3.25"}, {"3.0000", "36.00", "0.2500", "3.00", "3.25"}},
        {"free cartons alone", "CLIP12", BonusCol, "0.5",
         {"0.00", "0.00", "0.5", "6", "0.5"}, {"0.0000", "0.00", "0.5000", "6.00", "0.50"}},
        {"free pieces alone", "PEN10", BonusPcsCol, "5",
         {"0.00", "0.00", "0.5", "5", "0.5"}, {"0.0000", "0.00", "0.5000", "5.00", "0.50"}},
        {"negative cartons", "PEN10", CrtnCol, "-5",
         {"-5", "-50", "-0.5", "-5.0000", "-5.5"}, {"-5.0000", "-50.00", "-0.5000", "-5.00", "-5.50"}},
    };
    const int columns[] = {CrtnCol, CrtnPcsCol, BonusCol, BonusPcsCol, QuantityCol};
    int row = 0;
    for (const Case& c : cases) {
        // Each case gets a row of its own and the rows stay, because the totals after the loop add
        // up all five.
        ASSERT_TRUE(typeCell(f, row, ItemCodeCol, QString::fromLatin1(c.item))) << c.name;
        ASSERT_TRUE(typeCell(f, row, c.column, QString::fromLatin1(c.text))) << c.name;
        QStringList cells, shownCells;
        for (int column : columns) {
            cells << cell(f, row, column);
            shownCells << shown(row, column);
        }
        EXPECT_EQ(cells, c.cells) << c.name;
        EXPECT_EQ(shownCells, c.shownCells) << c.name;
        ++row;
    }
    // The sums of every line, the negative one in parentheses.
    EXPECT_EQ(f->TCtn->text(), "0.5000");
    // Pieces: 25 + 36 - 50 = 11. Free cartons: 0.2 + 0.25 + 0.5 + 0.5 - 0.5 = 0.95. Free pieces: 2
    // + 3 + 6 + 5 - 5 = 11. Quantity: 2.7 + 3.25 + 0.5 + 0.5 - 5.5 = 1.45.
    EXPECT_EQ(f->TCtn2->text(), "11.00");
    EXPECT_EQ(f->TBonus->text(), "0.9500");
    EXPECT_EQ(f->TBonus2->text(), "11.00");
    EXPECT_EQ(f->TQty->text(), "1.45");

    // Free goods typed by hand give way to the scheme's once cartons are typed again.
    ASSERT_TRUE(typeCell(f, 0, BonusPcsCol, QStringLiteral("7")));
    // Seven free pieces are 0.7 carton, and on top of the 2.5 paid cartons that makes 3.2.
    EXPECT_EQ(cell(f, 0, BonusCol), "0.7");
    EXPECT_EQ(cell(f, 0, QuantityCol), "3.2");
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("4")));
    // 4 cartons are 40 pieces, which earn 4 free ones, so the typed 7 is replaced and the quantity
    // becomes 4.4.
    EXPECT_EQ(cell(f, 0, BonusPcsCol), "4.0000");
    EXPECT_EQ(cell(f, 0, BonusCol), "0.4");
    EXPECT_EQ(cell(f, 0, QuantityCol), "4.4");
}

TEST_F(PurchaseBillGrid, GrossIsRoundedHalfToEvenAndDiscountsKeepTheirLimits)
{
    struct Case {
        const char* cartons;
        const char* rate;
        const char* gross;
    };
    // The gross is rounded to whole rupees, ties going to the even one: 252.5 becomes 252, 3.5
    // becomes 4, 0.5 becomes 0 and 100.5 becomes 100. Rounding ties upwards would give 253, 1 and
    // 101 for three of these. 2.5 x 100.1 = 250.25 is no tie and simply goes down.
    for (const Case& c : {Case{"2.5", "101", "252.00"}, Case{"3.5", "1", "4.00"}, Case{"1.5", "1", "2.00"},
                          Case{"0.5", "1", "0.00"}, Case{"2.5", "100.1", "250.00"}, Case{"1", "100.5", "100.00"}}) {
        // Typing the code again clears the quantities and restores the item's own rate, so no
        // round depends on the one before.
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("PEN10")));
        ASSERT_TRUE(typeCell(f, 0, RateCol, QString::fromLatin1(c.rate))) << c.rate;
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QString::fromLatin1(c.cartons))) << c.cartons;
        EXPECT_EQ(cell(f, 0, GrossAmtCol), c.gross) << c.cartons << " x " << c.rate;
        // The pens carry no discount and are the single line, so the line's net and the footer's
        // gross equal the rounded gross.
        EXPECT_EQ(cell(f, 0, ItemValueCol), c.gross) << c.cartons << " x " << c.rate;
        EXPECT_EQ(f->GrTot->text(), c.gross) << c.cartons << " x " << c.rate;
    }

    // 2.5 cartons at 101: gross 252.
    ASSERT_TRUE(typeCell(f, 0, RateCol, QStringLiteral("101")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2.5")));
    // The discount and net are those expected after the step, whether the text was taken or
    // refused. Steps build on each other, so their order matters.
    struct Step {
        int column;
        const char* text;
        bool taken;
        const char* discount;
        const char* net;
    };
    // 12.5% of 252 is 31.50, leaving 220.50. A rate above 100 and an amount above the gross are
    // refused and change nothing. The rate must be emptied before an amount can be typed. A typed
    // amount keeps its text, hence "252" and not "252.00". At the end 3 x 101 = 303 less 10.25
    // gives 292.75.
    const Step steps[] = {
        {DiscRateCol, "100.01", false, "0.00", "252.00"},
        {DiscRateCol, "12.5", true, "31.50", "220.50"},
        {DiscRateCol, "100", true, "252.00", "0.00"},
        {DiscRateCol, "", true, "252.00", "0.00"}, // an emptied rate leaves the amount
        {DiscAmtCol, "252.01", false, "252.00", "0.00"},
        {DiscAmtCol, "abc", false, "252.00", "0.00"},
        {DiscAmtCol, "252", true, "252", "0.00"},
        {DiscAmtCol, "10.25", true, "10.25", "241.75"},
        {CrtnCol, "3", true, "10.25", "292.75"}, // the typed amount stays as the gross grows
    };
    for (const Step& s : steps) {
        EXPECT_EQ(typeCell(f, 0, s.column, QString::fromLatin1(s.text)), s.taken) << s.column << " " << s.text;
        EXPECT_EQ(cell(f, 0, DiscAmtCol), s.discount) << s.column << " " << s.text;
        EXPECT_EQ(cell(f, 0, ItemValueCol), s.net) << s.column << " " << s.text;
        EXPECT_EQ(f->TExc->text(), s.net) << s.column << " " << s.text;
    }
    // Text outside the limits is refused without a message; the case below is different and
    // explains itself.
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // With a rate in percent the amount cannot be typed.
    ASSERT_TRUE(typeCell(f, 0, DiscRateCol, QStringLiteral("5")));
    f->Grid->setCurrentIndex(f->Lines->index(0, DiscAmtCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    // Here the editor does not open at all, whereas an amount that is too large is refused after
    // it has been typed.
    EXPECT_EQ(cellEditor(f), nullptr);
    EXPECT_EQ(lastMessage(), "Discount Error: You cannot enter discount amount, if you have already given discount "
                             "rate in percent. If you want to give discount amount manually then clear discount "
                             "rate.");

    // Quantity and rate limits.
    struct Limit {
        int column;
        const char* text;
        bool taken;
    };
    // The largest accepted number is 99999999 for rates and quantities, and even 0.01 more is
    // refused. Negative quantities are allowed. "1O" ends in a letter, not a zero. The rate goes
    // back to 1 before the cartons reach their maximum, so the two maxima are never multiplied.
    for (const Limit& l : {Limit{RateCol, "99999999", true}, Limit{RateCol, "100000000", false},
                           Limit{RateCol, "1O", false}, Limit{RateCol, "1", true}, Limit{CrtnCol, "99999999", true},
                           Limit{CrtnCol, "100000000", false}, Limit{CrtnPcsCol, "100000000", false},
                           Limit{BonusCol, "99999999.01", false}, Limit{BonusPcsCol, "-5", true},
                           Limit{CrtnCol, "five", false}})
        EXPECT_EQ(typeCell(f, 0, l.column, QString::fromLatin1(l.text)), l.taken) << l.column << " " << l.text;
}

TEST_F(PurchaseBillGrid, FooterTotalsShowNegativesInParenthesesAndFollowTheBoxes)
{
    // All rows blank.
    EXPECT_EQ(footer(), QStringList({"0.0000", "0.00", "0.0000", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                     "0.00"}));
    // Minus one carton at 25 with half off: a net of minus 12.50.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("PEN10")));
    ASSERT_TRUE(typeCell(f, 0, RateCol, QStringLiteral("25")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("-1")));
    ASSERT_TRUE(typeCell(f, 0, DiscRateCol, QStringLiteral("50")));
    // -1 carton is -10 pieces and earns -1 free piece, or -0.1 carton. The gross is -25, half of
    // it is the discount of -12.50, and -12.50 remains down to the balance, since the boxes below
    // are zero. The blank before the parenthesis belongs to the text.
    EXPECT_EQ(footer(), QStringList({" (1.0000)", " (10.00)", " (0.1000)", " (1.00)", " (25.00)", " (12.50)",
                                     " (12.50)", " (12.50)", " (12.50)", " (12.50)"}));
    // A negative net total is not spelled out; the words read zero.
    EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");

    // A second line, the additional discount, the carriage and the amount paid.
    ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("TEA24")));
    // 2 cartons are 48 pieces and earn 2 free ones. With the pens that makes 48 - 10 = 38 pieces
    // and 2 - 1 = 1 free piece, a gross of 1800 - 25 = 1775 and a discount of 27 - 12.50 = 14.50.
    ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("2")));
    // From the lines' net of 1760.50 the additional discount leads to 1753, the carriage to 1793
    // and the payment to 1793 - 2000 = -207, which is shown in parentheses.
    type(f->Discount, QStringLiteral("7.5"));
    type(f->Carriage, QStringLiteral("40"));
    type(f->Received, QStringLiteral("2000"));
    f->Desc->setFocus();
    // Tea: 2 cartons at 900 less 1.5% = 1773.00; 1773 - 12.50 = 1760.50. Free cartons: the
    // pens' minus 0.1 and the tea's 2 of 24 pieces.
    EXPECT_EQ(footer(), QStringList({"1.0000", "38.00", " (0.0167)", "1.00", "1775.00", "14.50", "1760.50", "1753.00",
                                     "1793.00", " (207.00)"}));
    // The words follow the net total of 1793 and not the balance, which the payment has made
    // negative.
    EXPECT_EQ(f->AmtWords->text(), "Rupees one thousand, seven hundred ninety-three and 00/100 only.");

    // Deleting a line totals again.
    f->Grid->selectRow(0);
    // The boxes keep their values when the line goes, so the rest follows from the tea alone: 1773
    // - 7.50 + 40 = 1805.50, and less 2000 that is -194.50.
    QTest::keyClick(f->Grid, Qt::Key_Delete);
    EXPECT_EQ(f->TExc->text(), "1773.00");
    EXPECT_EQ(f->NetTotal->text(), "1805.50");
    EXPECT_EQ(f->Balance->text(), " (194.50)");
}

TEST_F(PurchaseBillGrid, NetTotalInWords)
{
    // The whole rupees come from one line (cartons at a rate), the paisa from the carriage.
    struct Case {
        // A line's gross is rounded to whole rupees, so paisa typed into a rate would be lost; the
        // carriage is added afterwards and keeps them.
        const char* cartons;
        const char* rate;
        const char* carriage;
        const char* net;
        const char* words;
    };
    // The cases sit where the wording changes: teens, tens with a hyphen, bare hundreds, and
    // groups of three that are empty and must be left out, as in "one million, one". Groups are
    // parted by commas, and zero paisa still read 00/100. The largest totals need more than one
    // carton because a rate stops at 99999999: 20000 x 50000000 gives the trillion.
    const Case cases[] = {
        {"0", "0", "0", "0.00", "zero and 00/100"},
        {"0", "0", "0.5", "0.50", "zero and 50/100"},
        {"1", "15", "0", "15.00", "fifteen and 00/100"},
        {"1", "20", "0", "20.00", "twenty and 00/100"},
        {"1", "21", "0", "21.00", "twenty-one and 00/100"},
        {"1", "100", "0", "100.00", "one hundred and 00/100"},
        {"1", "110", "0", "110.00", "one hundred ten and 00/100"},
        {"1", "115", "0", "115.00", "one hundred fifteen and 00/100"},
        {"1", "1000", "0", "1000.00", "one thousand and 00/100"},
        {"1", "1010", "0", "1010.00", "one thousand, ten and 00/100"},
        {"1", "1100", "0", "1100.00", "one thousand, one hundred and 00/100"},
        {"1", "1234", "0.34", "1234.34", "one thousand, two hundred thirty-four and 34/100"},
        {"1", "12000", "0", "12000.00", "twelve thousand and 00/100"},
        {"1", "20000", "0", "20000.00", "twenty thousand and 00/100"},
        {"1", "1001000", "0", "1001000.00", "one million, one thousand and 00/100"},
        {"1", "2000500", "0", "2000500.00", "two million, five hundred and 00/100"},
        {"1", "1000001", "0", "1000001.00", "one million, one and 00/100"},
        {"10", "10000000", "0", "100000000.00", "one hundred million and 00/100"},
        {"1", "12345678", "0.9", "12345678.90",
         "twelve million, three hundred forty-five thousand, six hundred seventy-eight and 90/100"},
        {"20000", "50000000", "0", "1000000000000.00", "one trillion and 00/100"},
    };
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("PEN10")));
    // One line is reused for all cases, with both its rate and cartons typed anew, so the net
    // total comes from the current case alone.
    for (const Case& c : cases) {
        ASSERT_TRUE(typeCell(f, 0, RateCol, QString::fromLatin1(c.rate))) << c.net;
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QString::fromLatin1(c.cartons))) << c.net;
        type(f->Carriage, QString::fromLatin1(c.carriage));
        f->Desc->setFocus();
        EXPECT_EQ(f->NetTotal->text(), c.net);
        EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees ") + QString::fromLatin1(c.words) +
                                           QStringLiteral(" only."))
            << c.net;
    }
}

TEST_F(PurchaseBillGrid, KeyboardWalksTheCellsWithEnterAndSavesWithCtrlS)
{
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->D1, QStringLiteral("KT-12"));
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->index(0, ItemCodeCol));
    auto at = [this] { return std::make_pair(f->Grid->currentIndex().row(), f->Grid->currentIndex().column()); };
    // Works with the editor directly instead of through typeCell, because the cell that Enter
    // moves to is what this test looks at. A failed assertion in here leaves just this lambda, and
    // the test goes on.
    auto typeHere = [this](const QString& text) {
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QLineEdit* editor = cellEditor(f);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    typeHere(QStringLiteral("tea24"));
    EXPECT_EQ(at(), std::make_pair(0, int(ItemNameCol)));
    EXPECT_EQ(cell(f, 0, ItemNameCol), "Green Tea");
    // Enter moves on from a cell that is merely selected, too, so the name filled from the code
    // can be kept without opening it.
    QTest::keyClick(f->Grid, Qt::Key_Return);
    EXPECT_EQ(at(), std::make_pair(0, int(CrtnCol)));
    typeHere(QStringLiteral("2"));
    EXPECT_EQ(at(), std::make_pair(0, int(CrtnPcsCol)));
    // 2 cartons of 24 pieces. The derived cell is where the cursor now stands.
    EXPECT_EQ(cell(f, 0, CrtnPcsCol), "48");
    // The hidden quantity and unit are passed over.
    QTest::keyClick(f->Grid, Qt::Key_Return);
    // Three presses in all: free cartons, free pieces, then straight to the rate.
    QTest::keyClick(f->Grid, Qt::Key_Return);
    QTest::keyClick(f->Grid, Qt::Key_Return);
    EXPECT_EQ(at(), std::make_pair(0, int(RateCol)));
    typeHere(QStringLiteral("880"));
    // 2 x 880 = 1760, and less 1.5% (26.40) that is 1733.60.
    EXPECT_EQ(f->TExc->text(), "1733.60");
    // A typed code with a quote matches nothing and stays in its editor without a word.
    f->Grid->setCurrentIndex(f->Lines->index(1, ItemCodeCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    QLineEdit* editor = cellEditor(f);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("TEA'24"));
    QTest::keyClick(editor, Qt::Key_Return);
    // It must be the very same editor, which shows that the refused code neither closed it nor
    // opened another one.
    EXPECT_EQ(cellEditor(f), editor);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(f->Lines->line(1).isBlank());
    // Ctrl+S from a cell still being edited commits it and saves the bill.
    f->Grid->setCurrentIndex(f->Lines->index(0, CrtnCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    editor = cellEditor(f);
    ASSERT_TRUE(editor);
    // The cell already holds 2, and selecting it makes the typed 3 replace it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3"));
    // The key goes to the cell's editor, which has the focus, and not to the form. Without the
    // commit the bill would be saved with the old 2 cartons.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(bills(), 1) << lastMessage().toStdString();
    // 3 cartons and 3 of 24 pieces free: 3.125 cartons, kept to the piece.
    EXPECT_DOUBLE_EQ(db.conn().scalar(QStringLiteral("SELECT StockIn FROM StockFlow")).toDouble(), 3.125);
    // 3 x 880 = 2640 less 1.5% (39.60) is 2600.40. The database holds raw units, so the 260040
    // paisa are multiplied by R / 100, giving 26004000.
    EXPECT_EQ(count("SELECT ItemValue FROM StockFlow"), 260040 * R / 100);
}

TEST_F(PurchaseBillGrid, ABillOfMoreThanTwoHundredLinesLoadsWholeAndASaveDropsNone)
{
    // The first line and the bill's header come from a real save through the form; the remaining
    // lines are then added to that bill in the database.
    enterWorkedBill(f);
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    // The added lines are tied to the bill by this number. Their amounts are scaled by R, because
    // the money columns hold raw units.
    const qint64 tranNo = count("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 22");
    // 204 more lines of pens: line n holds n cartons at 101 less 2% (all distinct).
    db.conn().execute(
        QStringLiteral(
            "WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < 205) "
            "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, "
            "Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, PackPcs, Packing, LocationID) "
            "SELECT ?, k, 'PEN10', 'Ball Pens ' || k, k, k * 10, k / 10.0, k, k + k / 10.0, 'Box', 101 * ?, "
            "k * 101 * ?, 2, k * 101 * ? * 2 / 100, k * 101 * ? * 98 / 100, 10, 1, 10, '10 pens', 1 FROM n"),
        {tranNo, R, R, R, R});
    // Joins the item, quantities, rate and amounts of each line into one text, so the bill before
    // and after the second save can be compared in a single check. Serial, packing and the scheme
    // columns are not part of it.
    const QString linesSql = QStringLiteral(
        "SELECT group_concat(line, '|') FROM (SELECT ItemCode || ',' || ItemName || ',' || Crtn || ',' || CrtnPcs "
        "|| ',' || Bonus || ',' || BonusPcs || ',' || StockIn || ',' || Rate || ',' || GrossAmt || ',' || DiscRate "
        "|| ',' || DiscAmt || ',' || ItemValue AS line FROM StockFlow WHERE TranNo = ? ORDER BY Crtn)");
    const QString before = db.conn().scalar(linesSql, {tranNo}).toString();
    // The tea plus 204 lines of pens, five more than the 200 rows a new bill's grid starts with,
    // so loading has to add rows.
    ASSERT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 205);

    // Brings back the bill just saved. Being out of add mode matters: the later save must rewrite
    // this bill and not create a second one.
    f->RetBttn->click();
    ASSERT_FALSE(f->AddMode);
    // Counts the rows that hold something, since the grid may keep blank rows after the last line.
    int filled = 0;
    for (int row = 0; row < f->Lines->rowCount(); ++row)
        filled += f->Lines->line(std::size_t(row)).isBlank() ? 0 : 1;
    EXPECT_EQ(filled, 205);
    // Row numbers start at 0, so row 204 is the last line; its name shows that the end of the bill
    // was loaded in order.
    EXPECT_EQ(cell(f, 204, ItemNameCol), "Ball Pens 205");
    // Tea 4,500 less 1.5% = 4,432.50; pens 101 × (2 + … + 205) = 101 × 21,114 less 2% =
    // 98.98 × 21,114 = 2,089,863.72; then less 32.50 and plus 75 carriage.
    EXPECT_EQ(f->GrTot->text(), "2137014.00");
    EXPECT_EQ(f->TExc->text(), "2094296.22");
    EXPECT_EQ(f->NetTotal->text(), "2094338.72");

    // Saved again as loaded: every line is written back with its values.
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    // Exactly 205 means that the save neither stopped at 200 lines nor added the lines a second
    // time beside the old ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 205);
    EXPECT_EQ(db.conn().scalar(linesSql, {tranNo}).toString(), before);
    // The vendor is credited with the full net total of 2,094,338.72; the 2000 paid does not
    // reduce this sum.
    EXPECT_EQ(count("SELECT SUM(Credit) FROM SubTransactions WHERE TranNo = ? AND AccCode = ?", {tranNo, vendor}),
              209433872 * R / 100);
}

} // namespace
