// The document kit's rules without windows: line arithmetic, totals, the checks before a
// save, the one posting service and the read-back, on a small book.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/text/Format.h"
#include "shell/ShellRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/PanelRules.h"

#include <gtest/gtest.h>

namespace {

using text::Money;
using namespace vouchers;

// The parse result is dereferenced without a check, so pass only literals that parse as money. It
// keeps the expected amounts below exact, with no detour through floating point.
Money amt(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Each test runs on its own fixture object, so a test may change the session, the clock or the
// stock item without restoring it for the next one. The helpers read these members at the moment
// of the call: set session or now first, then call post.
class InvoiceRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account code is whatever addAccount returns. Tests take it from here as the party
        // code and build the expected ledger text from it instead of writing the number out.
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        // 6 pieces a carton, scheme 12 + 1, price 480, discount 5%.
        soap = db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, amt("400"), amt("480"));
        // The scheme, discount rate, unit and packing are written straight to the item's row.
        // Entering the code on a line copies them into its cells, which is why the worked example
        // finds 5, 12, 1 and 6 x 1 there without typing them.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoSFOC = 1, DiscRateS = 5, "
                                         "Unit = 'Ctn', Packing = '6 x 1' WHERE ItemCode = 'SOAP01'"));
        // Opened after the update above so that it reads the finished item. A test that changes
        // StockLevel3 or adds items later has to call items.requery() before typing lines.
        items = db::Recordset::open(db.conn(), shell::itemListQuery());
        // The year runs from 1 July 2026 to 30 June 2027, and every date check is made against
        // these two days. The fyid and user values end up in the saved header, where the tests
        // read them back.
        session.fyid = 1;
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
        session.currencySymbol = QStringLiteral("Rs.");
    }

    // A line as the grid builds it: the code, then each typed cell in turn.
    EntryLine typed(const QString& code, std::initializer_list<std::pair<int, QString>> cells)
    {
        // The code goes in first because it brings the item's price, rate, scheme and pack size,
        // which the later cells are computed from.
        auto line = commitCell(EntryLine{}, ItemCodeCol, code, &items, TradeSide::Sale);
        EXPECT_TRUE(line.has_value()) << code.toStdString();
        for (const auto& [column, text] : cells) {
            // Each commit starts from the line the previous one returned, so the order of the
            // cells matters. Clearing DiscRateCol before typing DiscAmtCol, for example, leaves a
            // typed amount that no percentage recalculates.
            auto next = commitCell(*line, column, text, &items, TradeSide::Sale);
            EXPECT_TRUE(next.has_value()) << column << " " << text.toStdString();
            line = *next;
        }
        return *line;
    }

    // The invoice of the worked example: 3.5 cartons; discount 6, carriage 30, received 1000.
    InvoiceEntry workedInvoice()
    {
        InvoiceEntry e;
        e.docNo = QStringLiteral("1");
        e.date = QDate(2026, 12, 12);
        e.terms = QStringLiteral("30");
        e.desc = QStringLiteral("December order");
        e.accountCode = QStringLiteral("40001001");
        e.accountName = QStringLiteral("Sales");
        e.partyCode = QString::number(customer);
        e.partyName = QStringLiteral("Retail Mart");
        e.partyAddress = QStringLiteral("12 Mall Road");
        e.partyTel = QStringLiteral("555-0101");
        e.locationId = 1;
        // Zero is a value here, meaning no employee is named. An empty optional is something else:
        // validation refuses it as an incorrect employee.
        e.empId = 0;
        // The code is typed in lower case and comes back as SOAP01, the spelling of the item's
        // row. The two blank lines stand for unused grid rows, which must add nothing to the
        // totals, the stock rows or the description.
        e.lines = {typed(QStringLiteral("soap01"), {{CrtnCol, QStringLiteral("3.5")}}), EntryLine{}, EntryLine{}};
        // The lines give 3.5 x 480 = 1680 gross, less 5% (84) = 1596. Less 6 is 1590, plus 30 is
        // 1620, and 1000 received leaves 620. The totals are a stored copy, so a test that changes
        // the lines must compute them again.
        e.totals = computeTotals(e.lines, amt("6"), amt("30"), amt("1000"), false);
        return e;
    }

    // An editTranNo of 0 saves a new document, and any other value rewrites that one. The result
    // is the document's TranNo. Validation is not run here, so a test can post what the form's
    // check would refuse.
    qint64 post(const InvoiceEntry& e, qint64 editTranNo = 0)
    {
        return postDocument(db.conn(), saleInvoiceKind(), invoicePosting(saleInvoiceKind(), session, e, now), editTranNo);
    }

    // Gives one text line per ledger row in Serial order, so a comparison covers the order of the
    // rows as well as their amounts.
    QString ledger(qint64 tranNo)
    {
        QStringList out;
        for (const auto& row : db.conn()
                                   .select(QStringLiteral("SELECT AccCode, AccName, Debit, Credit FROM SubTransactions "
                                                          "WHERE TranNo = ? ORDER BY Serial"),
                                           {tranNo})
                                   .rows) {
            // The side is read from which column is NULL. A row saved with a zero instead of NULL
            // in Debit would therefore show as a debit of 0.00.
            const bool debit = !row.at(2).isNull();
            // Money is stored as its raw integer, so it has to go through fromRaw before it can be
            // shown with decimals.
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(row.at(0).toString(), row.at(1).toString(), debit ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                            text::formatNumber(Money::fromRaw((debit ? row.at(2) : row.at(3)).toLongLong()), u"#,##0.00"));
        }
        return out.join(QLatin1Char('\n'));
    }

    // A NULL result, such as SUM over no rows, reads as 0 here. Where a test expects a sum of 0,
    // it needs a separate row count to tell a settled row from no row at all.
    qint64 count(const QString& sql, const db::Params& p = {}) { return db.conn().scalar(sql, p).toLongLong(); }

    // Declared before items so that it is destroyed after it: members go in reverse order, and the
    // recordset was opened on this database's connection.
    fixtures::TestDatabase db;
    qint64 customer = 0;
    QString soap;
    db::Recordset items;
    SessionValues session;
    // A fixed clock that post hands to invoicePosting, so the saved time stamps can be compared
    // exactly. Tests move it forward to tell an edit from the first save.
    QDateTime now{QDate(2026, 12, 12), QTime(10, 30)};
};

// Follows one invoice from typed cells through totals, validation and posting to the rows of all
// four tables, so a change in any stage shows here with its numbers.
TEST_F(InvoiceRulesTest, WorkedExampleLineTotalsLedgerAgingAndStock)
{
    const InvoiceEntry e = workedInvoice();
    const EntryLine& l = e.lines.front();
    EXPECT_EQ(l.cell[ItemCodeCol], "SOAP01");
    EXPECT_EQ(l.cell[ItemNameCol], "Soap Bar");
    // 3.5 cartons of 6 pieces are 21 pieces. The scheme gives 21 x 1 / 12 = 1.75, cut to 1 free
    // piece. That piece is 1/6 of a carton, so the quantity is 3.5 + 0.1667 = 3.6667 cartons.
    EXPECT_EQ(l.cell[CrtnPcsCol], "21");
    EXPECT_EQ(l.cell[BonusPcsCol], "1.0000");
    EXPECT_EQ(l.cell[BonusCol], "0.166666666666667");
    EXPECT_EQ(l.cell[QuantityCol], "3.66666666666667");
    EXPECT_EQ(l.cell[UnitCol], "Ctn");
    EXPECT_EQ(l.cell[RateCol], "480");
    // The gross covers the 3.5 paid cartons and leaves the free piece out: 3.5 x 480 = 1680. The
    // 5% discount is 84, which leaves 1596.
    EXPECT_EQ(l.cell[GrossAmtCol], "1680.00");
    EXPECT_EQ(l.cell[DiscRateCol], "5");
    EXPECT_EQ(l.cell[DiscAmtCol], "84.00");
    EXPECT_EQ(l.cell[ItemValueCol], "1596.00");
    EXPECT_EQ(l.cell[SchemeQtyCol], "12");
    EXPECT_EQ(l.cell[FocCol], "1");
    EXPECT_EQ(l.cell[PackPcsCol], "6");
    EXPECT_EQ(l.cell[PackingCol], "6 x 1");

    const Totals& t = e.totals;
    EXPECT_EQ(t.sums.gross, amt("1680"));
    EXPECT_EQ(t.sums.disc, amt("84"));
    EXPECT_EQ(t.sums.net, amt("1596"));
    // The additional discount comes off before carriage is added: 1596 - 6 = 1590, then 1590 + 30
    // = 1620, and 1620 - 1000 leaves 620.
    EXPECT_EQ(t.grossTotal, amt("1590"));
    EXPECT_EQ(t.netTotal, amt("1620"));
    EXPECT_EQ(t.balance, amt("620"));
    EXPECT_EQ(amountInWordsCaption(QStringLiteral("Rupees"), t.netTotal),
              "Rupees one thousand, six hundred twenty and 00/100 only.");

    // An assertion rather than an expectation, because the ledger and stock checks below mean
    // something only for an invoice that passes validation.
    ASSERT_EQ(validateInvoice(db.conn(), saleInvoiceKind(), session, e, std::nullopt).verdict,
              Validation::Verdict::Save);
    const qint64 tranNo = post(e);
    const QString c = QString::number(customer);
    // Sales are credited with the full gross of 1680. The line discount of 84 and the additional 6
    // share one debit of 90, and carriage has its own credit. The receipt of 1000 is a separate
    // pair, cash against customer.
    EXPECT_EQ(ledger(tranNo), QStringList({c + " Retail Mart Dr 1,620.00", "40001001 Sales Cr 1,680.00",
                                           "10001001 Cash in Hand Dr 1,000.00", c + " Retail Mart Cr 1,000.00",
                                           "60001002 Discounts Given Dr 90.00",
                                           "60001001 Carriage & Freight Outwards Cr 30.00"})
                                  .join('\n'));
    // Both sides must come to the same sum: 1620 + 1000 + 90 = 2710 in debits and 1680 + 1000 + 30
    // = 2710 in credits.
    EXPECT_EQ(count("SELECT SUM(Debit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), amt("2710").raw());
    EXPECT_EQ(count("SELECT SUM(Credit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), amt("2710").raw());
    EXPECT_EQ(db.conn().scalar("SELECT \"Desc\" FROM SubTransactions WHERE TranNo = ? AND AccCode = 10001001", {tranNo}),
              "Retail Mart - Invoice No 1");
    // The income row describes the goods by customer, item, paid plus free cartons, rate and net
    // value. The space at the end is part of the stored text, since each item group ends with one.
    EXPECT_EQ(db.conn().scalar("SELECT \"Desc\" FROM SubTransactions WHERE TranNo = ? AND AccCode = 40001001", {tranNo}),
              "Retail Mart - (Soap Bar - (3.5000+0.1667)Ctn @Rs.480 =Rs.1596) ");

    // What is still owed is the amount less the payment, so the aging must agree with the
    // invoice's balance of 620.
    EXPECT_EQ(count("SELECT SUM(TrAmount) - SUM(TotPayment) FROM AgingDr WHERE PartyCode = ?", {customer}),
              amt("620").raw());
    const auto flow = db.conn().select(
        "SELECT Serial, ItemCode, StockOut, StockIn IS NULL, LocationID, GrossAmt, DiscAmt, ItemValue FROM StockFlow "
        "WHERE TranNo = ?",
        {tranNo});
    ASSERT_EQ(flow.rows.size(), 1u);
    EXPECT_EQ(flow.rows[0][0].toInt(), 1);
    EXPECT_EQ(flow.rows[0][1].toString(), "SOAP01");
    // StockOut is kept in cartons as a floating-point number, and 22/6 has no exact form. The
    // pieces are therefore compared within a tolerance.
    EXPECT_NEAR(flow.rows[0][2].toDouble() * 6, 22, 1e-9); // 21 pieces and 1 free of a 6-piece carton
    // A sale fills StockOut and leaves StockIn NULL rather than zero.
    EXPECT_EQ(flow.rows[0][3].toInt(), 1);
    EXPECT_EQ(flow.rows[0][4].toInt(), 1);
    EXPECT_EQ(flow.rows[0][5].toLongLong(), amt("1680").raw());
    EXPECT_EQ(flow.rows[0][6].toLongLong(), amt("84").raw());
    EXPECT_EQ(flow.rows[0][7].toLongLong(), amt("1596").raw());

    const auto head = db.conn().select(
        "SELECT DocNo, TranDate, DueDate, Nature, TranType, partycode, partycode2, text1, text2, text3, Tax1, Tax2, "
        "AdditionalTax, Discount, carriage, tramount, Received, Balance, WordsAmt, LocationFrom, LocationTo, fyid, "
        "UserAdded, TimeAdded, Cancel, text4 FROM Transactions WHERE TranNo = ?",
        {tranNo});
    const auto& h = head.rows.at(0);
    EXPECT_EQ(h[0].toInt(), 1);
    EXPECT_EQ(h[1].toString(), "2026-12-12");
    // The due date is the invoice date plus the credit days: 12 December 2026 and 30 days give 11
    // January 2027.
    EXPECT_EQ(h[2].toString(), "2027-01-11");
    EXPECT_EQ(h[3].toString(), "30");
    EXPECT_EQ(h[4].toInt(), 32);
    EXPECT_EQ(h[5].toLongLong(), 40001001);
    EXPECT_EQ(h[6].toLongLong(), customer);
    EXPECT_EQ(h[7].toString(), "Retail Mart");
    EXPECT_EQ(h[8].toString(), "12 Mall Road");
    EXPECT_EQ(h[9].toString(), "555-0101");
    // Despite their names, these three columns hold the summed quantities: 3.67 cartons in all
    // (two decimals), 3.5 paid and 0.1667 free (four decimals). Code that reads them as taxes
    // would be wrong.
    EXPECT_EQ(h[10].toLongLong(), amt("3.67").raw());
    EXPECT_EQ(h[11].toLongLong(), amt("3.5").raw());
    EXPECT_EQ(h[12].toLongLong(), amt("0.1667").raw());
    EXPECT_EQ(h[13].toLongLong(), amt("6").raw());
    EXPECT_EQ(h[14].toLongLong(), amt("30").raw());
    EXPECT_EQ(h[15].toLongLong(), amt("1620").raw());
    EXPECT_EQ(h[16].toLongLong(), amt("1000").raw());
    EXPECT_EQ(h[17].toLongLong(), amt("620").raw());
    EXPECT_EQ(h[18].toString(), "one thousand, six hundred twenty and 00/100 only.");
    // The invoice's one location is saved in both LocationFrom and LocationTo.
    EXPECT_EQ(h[19].toInt(), 1);
    EXPECT_EQ(h[20].toInt(), 1);
    EXPECT_EQ(h[21].toInt(), 1);
    EXPECT_EQ(h[22].toInt(), 1);
    EXPECT_EQ(h[23].toString(), "2026-12-12 10:30:00");
    EXPECT_EQ(h[24].toInt(), 0);
    EXPECT_EQ(h[25].toString(), "");
    // The year balance comes from the ledger: 1620 debited less 1000 credited. It has to match the
    // balance in the header.
    EXPECT_EQ(accountYearBalance(db.conn(), customer, 1), amt("620"));
}

// Takes one document through save, read-back, edit, cancel and delete. Each stage works on the
// rows the one before it left, so the order of the blocks matters.
TEST_F(InvoiceRulesTest, EditRewritesChildrenInPlaceThenCancelAndDelete)
{
    InvoiceEntry e = workedInvoice();
    const qint64 tranNo = post(e);
    const qint64 flowId = count("SELECT FlowId FROM StockFlow WHERE TranNo = ?", {tranNo});

    // Read back, then edit: all paid, no carriage, a second line.
    auto loaded = readDocument(db.conn(), saleInvoiceKind(), 1, tranNo);
    // The lines below dereference loaded, so the test has to stop here if nothing was read.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.docNo, 1);
    EXPECT_EQ(loaded->header.texts[0], "Retail Mart");
    ASSERT_EQ(loaded->lines.size(), 1u);
    // The line brings its stock row's key back with it. Saving it again with that key is what lets
    // the edit update the row in place instead of replacing it.
    EXPECT_EQ(loaded->lines[0].flowId, flowId);
    EXPECT_EQ(loaded->lines[0].cell[CrtnCol], "3.5");
    EXPECT_EQ(loaded->lines[0].cell[QuantityCol], "3.66666666666667");
    EXPECT_EQ(loaded->lines[0].cell[ItemValueCol], "1596.00");

    // The two blank grid rows are gone after reading back, so the new line becomes the second row.
    // Its 6 pieces are below the scheme's 12 and earn nothing free: 480 less 24 is 456.
    e.lines = loaded->lines;
    e.lines.push_back(typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")}}));
    e.totals = computeTotals(e.lines, amt("6"), Money(), amt("2046"), false);
    EXPECT_EQ(e.totals.netTotal, amt("2046")); // 1596 + 456 - 6
    now = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    // Another user and a later time, so the header can show that the first entry's user and time
    // outlast the edit.
    session.user = 2;
    // Describes the invoice as it was before the edit: its key, serial, customer and balance, and
    // that it was not cancelled. Validation needs it to accept the unchanged serial 1.
    const SavedDocument saved{tranNo, 1, customer, amt("620"), false};
    ASSERT_EQ(validateInvoice(db.conn(), saleInvoiceKind(), session, e, saved).verdict, Validation::Verdict::Save);
    EXPECT_EQ(post(e, tranNo), tranNo);

    const QString c = QString::number(customer);
    // Five rows remain, since without carriage its row is dropped. Sales are 1680 + 480 = 2160 and
    // discounts 84 + 24 + 6 = 114. Both sides come to 4206.
    EXPECT_EQ(ledger(tranNo), QStringList({c + " Retail Mart Dr 2,046.00", "40001001 Sales Cr 2,160.00",
                                           "10001001 Cash in Hand Dr 2,046.00", c + " Retail Mart Cr 2,046.00",
                                           "60001002 Discounts Given Dr 114.00"})
                                  .join('\n'));
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 2);
    // The first line keeps its FlowId, so the edit changed the existing row and did not delete and
    // insert it.
    EXPECT_EQ(count("SELECT FlowId FROM StockFlow WHERE TranNo = ? AND Serial = 1", {tranNo}), flowId);
    // A fully paid invoice keeps its aging row with nothing outstanding. Counting the row first
    // matters, because the sum below would also read as 0 if there were none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT SUM(TrAmount) - SUM(TotPayment) FROM AgingDr WHERE TranNo = ?", {tranNo}), 0);
    const auto who = db.conn().select("SELECT UserAdded, TimeAdded, UserEdited, TimeEdited FROM Transactions WHERE TranNo = ?",
                                      {tranNo});
    EXPECT_EQ(who.rows[0][0].toInt(), 1);
    EXPECT_EQ(who.rows[0][1].toString(), "2026-12-12 10:30:00");
    EXPECT_EQ(who.rows[0][2].toInt(), 2);
    EXPECT_EQ(who.rows[0][3].toString(), "2026-12-13 09:00:00");

    // Cancelled: header, lines and ledger stay; the aging row goes; balances leave it out.
    e.cancel = true;
    post(e, tranNo);
    EXPECT_EQ(count("SELECT Cancel FROM Transactions WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {tranNo}), 0);
    // With its one document cancelled, the income account has no balance at all. The function then
    // returns an empty optional, which callers must tell apart from zero.
    EXPECT_EQ(accountYearBalance(db.conn(), 40001001, 1), std::nullopt);

    deleteDocument(db.conn(), tranNo);
    for (const char* table : {"Transactions", "StockFlow", "SubTransactions", "AgingDr"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranNo = ?").arg(table), {tranNo}), 0) << table;
}

// Serial counts the filled lines and not the grid rows: lines at positions 0, 2 and 197 are saved
// as 1, 2 and 3.
TEST_F(InvoiceRulesTest, LinesBetweenBlankRowsAreNumberedInGridOrder)
{
    InvoiceEntry e = workedInvoice();
    e.lines.assign(200, EntryLine{});
    e.lines[0] = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")}});
    e.lines[2] = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("2")}});
    e.lines[197] = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("3")}});
    e.totals = computeTotals(e.lines, Money(), Money(), Money(), false);
    const qint64 tranNo = post(e);
    // Sorting by FlowId gives the order in which the rows were inserted, so the loop also proves
    // that they were written in grid order. Each line's carton count equals its expected serial,
    // which ties the number to the right line.
    const auto rows =
        db.conn().select("SELECT Serial, Crtn, TranNo, LocationID FROM StockFlow WHERE TranNo = ? ORDER BY FlowId", {tranNo});
    ASSERT_EQ(rows.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.rows[std::size_t(i)][0].toInt(), i + 1);
        EXPECT_EQ(rows.rows[std::size_t(i)][1].toDouble(), i + 1);
        EXPECT_EQ(rows.rows[std::size_t(i)][2].toLongLong(), tranNo);
        EXPECT_EQ(rows.rows[std::size_t(i)][3].toInt(), 1);
    }
}

// A blank discount rate and a rate of 0 are different states. Blank means that the amount was
// typed and must be kept, so the two must come back from the database as they were.
TEST_F(InvoiceRulesTest, ATypedDiscountAmountSurvivesReadingBack)
{
    InvoiceEntry e = workedInvoice();
    // The rate is cleared before the amount is typed, so that the 30 stands as a typed amount and
    // not as one worked out from 5%.
    e.lines = {typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")},
                                                 {DiscRateCol, QString()},
                                                 {DiscAmtCol, QStringLiteral("30")}}),
               typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")}, {DiscRateCol, QStringLiteral("0")}})};
    e.totals = computeTotals(e.lines, Money(), Money(), Money(), false);
    const auto loaded = readDocument(db.conn(), saleInvoiceKind(), 1, post(e));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].cell[DiscRateCol], "");
    EXPECT_EQ(loaded->lines[0].cell[DiscAmtCol], "30.00");
    EXPECT_EQ(loaded->lines[1].cell[DiscRateCol], "0");
    // Recomputing the loaded line keeps the amount, as it did before the save.
    const auto again = commitCell(loaded->lines[0], CrtnCol, QStringLiteral("2"), &items, TradeSide::Sale);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->cell[DiscAmtCol], "30.00");
    // Two cartons are 960, and the typed 30 comes off unchanged, leaving 930.
    EXPECT_EQ(again->cell[ItemValueCol], "930.00");
}

// A re-keyed invoice carries the receipt that settles it; deleting it is refused while the
// receipt stands, and once the receipt is cancelled the invoice goes and the receipt's row stays.
TEST_F(InvoiceRulesTest, DeletingOrRekeyingKeepsOtherDocumentsSettlements)
{
    const qint64 tranNo = post(workedInvoice());
    const qint64 receipt = db.addDocument(38, 1, QDate(2026, 12, 20));
    // The settlement row belongs to the receipt by its TranNo but names the invoice by the
    // invoice's serial, date and customer. That is why giving the invoice another serial has to
    // change this row too.
    fixtures::AgingRow r;
    r.tranNo = receipt;
    r.docNo = 1;
    r.tranDate = QDate(2026, 12, 12);
    r.partyCode = customer;
    r.tranType = 38;
    r.totPayment = amt("200");
    db.addAgingDr(r);
    InvoiceEntry e = workedInvoice();
    e.docNo = QStringLiteral("5");
    // Saving under serial 5 rewrites the same document, and the receipt's row must follow to DocNo
    // 5 or it would point to an invoice that no longer has that number.
    post(e, tranNo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ? AND DocNo = 5", {receipt}), 1);
    // No window saves a document into another year, but the posting refuses it too: the receipt
    // would name an invoice of no year.
    session.fyid = 2;
    try {
        post(e, tranNo);
        // Reached when nothing was thrown. A try block is used here, and not EXPECT_THROW, because
        // the reason's text is checked as well.
        ADD_FAILURE() << "a settled invoice was moved to another year";
    } catch (const PostingRefused& r) {
        EXPECT_EQ(r.reason(), "Sale Invoice No. 5 cannot be moved to another year: Customer Receipt No. 1 settles it. "
                              "Delete it or take this invoice out of it first.");
    }
    session.fyid = 1;
    // The refusal must come with no change kept, so the invoice is still in year 1.
    EXPECT_EQ(count("SELECT fyid FROM Transactions WHERE TranNo = ?", {tranNo}), 1);
    try {
        deleteDocument(db.conn(), tranNo);
        ADD_FAILURE() << "a settled invoice was deleted";
    } catch (const PostingRefused& r) {
        EXPECT_EQ(r.reason(), "Sale Invoice No. 5 cannot be deleted: Customer Receipt No. 1 settles it. Delete it or "
                              "take this invoice out of it first.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?", {tranNo}), 1);
    // A cancelled receipt no longer settles anything, so it stops blocking the deletion. Its aging
    // row stays, because deleting the invoice removes the rows under the invoice's own TranNo.
    db.setCancelled(receipt, true);
    deleteDocument(db.conn(), tranNo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?", {tranNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {receipt}), 1);
}

TEST_F(InvoiceRulesTest, LineArithmeticCases)
{
    db.conn().execute("UPDATE StockLevel3 SET PackPcs = 12, PromoSPcs = 10, PromoSFOC = 1, DiscRateS = 2.5, "
                      "SellingPrice = ? WHERE ItemCode = 'SOAP01'",
                      {QVariant::fromValue(amt("600"))});
    // The recordset was filled in SetUp with the old pack size, scheme and price, so it has to be
    // read again before a line uses them.
    items.requery();
    // The worked line: 2.5 cartons of 12 pieces, scheme 10 + 1, rate 600, 2.5%.
    const EntryLine w = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("2.5")}});
    // 2.5 x 12 = 30 pieces earn 30 / 10 = 3 free, a quarter of a carton. The gross is 2.5 x 600 =
    // 1500, less 2.5% (37.50) = 1462.50.
    EXPECT_EQ(w.cell[CrtnPcsCol], "30");
    EXPECT_EQ(w.cell[BonusPcsCol], "3.0000");
    EXPECT_EQ(w.cell[BonusCol], "0.25");
    EXPECT_EQ(w.cell[QuantityCol], "2.75");
    EXPECT_EQ(w.cell[GrossAmtCol], "1500.00");
    EXPECT_EQ(w.cell[DiscAmtCol], "37.50");
    EXPECT_EQ(w.cell[ItemValueCol], "1462.50");

    struct Case {
        const char* rate;
        const char* cartons;
        const char* gross;
    };
    // Gross to whole units, half to even; exact in Money beyond 32 bits.
    for (const Case& c : {Case{"2.5", "1", "2.00"}, Case{"3.5", "1", "4.00"}, Case{"150", "99999999", "14999999850.00"},
                          Case{"0.125", "4", "0.00"}, Case{"0.375", "4", "2.00"}}) {
        const EntryLine l = typed(QStringLiteral("SOAP01"), {{DiscRateCol, QString()},
                                                             {RateCol, QString::fromLatin1(c.rate)},
                                                             {CrtnCol, QString::fromLatin1(c.cartons)}});
        EXPECT_EQ(l.cell[GrossAmtCol], c.gross) << c.rate << " x " << c.cartons;
    }

    // Free pieces stay whole and exact: 25 pieces at 10 + 1 give 2; 61 at 7 + 7 give 61.
    EXPECT_EQ(freePieces(25, 10, 1), 2);
    // The free pieces are the pieces times free over scheme, cut to a whole number, and not a
    // count of full sets. Eight full sets of 7 would give 56 here, but 61 x 7 / 7 gives 61.
    EXPECT_EQ(freePieces(61, 7, 7), 61);
    EXPECT_EQ(freePieces(0.3 * 10, 3, 1), 1);
    // The cut is towards zero, so a return of 25 pieces gives -2 and not -3.
    EXPECT_EQ(freePieces(-25, 10, 1), -2);
    // A scheme quantity of 0 means that there is no scheme. It has to give 0 free pieces and must
    // not divide.
    EXPECT_EQ(freePieces(25, 0, 1), 0);

    // Pieces typed: cartons follow; free cartons typed keep until the paid quantity changes.
    EntryLine p = typed(QStringLiteral("SOAP01"), {{CrtnPcsCol, QStringLiteral("30")}});
    EXPECT_EQ(p.cell[CrtnCol], "2.5");
    EXPECT_EQ(p.cell[BonusPcsCol], "3.0000");
    // One free carton typed becomes 12 pieces and replaces the scheme's 3. The paid 30 pieces
    // stay, so the quantity is 2.5 + 1 = 3.5.
    p = *commitCell(p, BonusCol, QStringLiteral("1"), &items, TradeSide::Sale);
    EXPECT_EQ(p.cell[BonusPcsCol], "12");
    EXPECT_EQ(p.cell[QuantityCol], "3.5");
    EXPECT_EQ(p.cell[CrtnPcsCol], "30");
    p = *commitCell(p, BonusPcsCol, QStringLiteral("6"), &items, TradeSide::Sale);
    EXPECT_EQ(p.cell[BonusCol], "0.5");
    // A new paid quantity brings the scheme back: 60 pieces at 10 + 1 give 6. The number equals
    // the one typed before, but the four decimals show that it was computed again.
    p = *commitCell(p, CrtnCol, QStringLiteral("5"), &items, TradeSide::Sale);
    EXPECT_EQ(p.cell[BonusPcsCol], "6.0000");
    EXPECT_EQ(p.cell[BonusCol], "0.5");

    // A typed discount amount stays once the rate is cleared, and counts to the cent.
    EntryLine d = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")}, {DiscRateCol, QString()}});
    EXPECT_EQ(d.cell[DiscAmtCol], "15.00"); // kept from the rate until typed over
    d = *commitCell(d, DiscAmtCol, QStringLiteral("10.005"), &items, TradeSide::Sale);
    // The cell keeps 10.005 as typed, while the net comes out in whole cents: 589.99 for one
    // carton at 600 and 1189.99 for two.
    EXPECT_EQ(d.cell[ItemValueCol], "589.99");
    d = *commitCell(d, CrtnCol, QStringLiteral("2"), &items, TradeSide::Sale);
    EXPECT_EQ(d.cell[DiscAmtCol], "10.005");
    EXPECT_EQ(d.cell[ItemValueCol], "1189.99");
}

// A refused commit returns an empty optional and leaves the line passed in alone, so the caller
// can go on with the old line.
TEST_F(InvoiceRulesTest, CellLimitsRefuseAndLeaveTheLineAsItWas)
{
    // Two cartons at 480 make a gross of 960. That sets the edge for the typed discount in the
    // table, where 960 is taken and 960.01 refused.
    const EntryLine base = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("2")}});
    struct Case {
        int column;
        QString text;
        bool accepted;
    };
    // The edges lie side by side: 99,999,999 for quantity and rate, 100 for the percentage, 250
    // characters for text. Negative cartons and 1e3 are taken as numbers. A blank discount rate is
    // allowed but blank pieces are not, and computed columns such as gross and quantity refuse
    // typing.
    const std::vector<Case> cases = {
        {CrtnCol, "99999999", true},       {CrtnCol, "100000000", false}, {CrtnCol, "abc", false},
        {CrtnCol, "-3", true},             {CrtnPcsCol, "", false},       {BonusCol, "1e3", true},
        {RateCol, "99999999", true},       {RateCol, "99999999.01", false},
        {DiscRateCol, "100", true},        {DiscRateCol, "100.01", false}, {DiscRateCol, "", true},
        {DiscAmtCol, "960", true},         {DiscAmtCol, "960.01", false}, {DiscAmtCol, "x", false},
        {ItemNameCol, QString(250, 'a'), true}, {ItemNameCol, QString(251, 'a'), false},
        {PackingCol, QString(251, 'a'), false}, {GrossAmtCol, "5", false}, {QuantityCol, "5", false},
        {ItemCodeCol, "", false},          {ItemCodeCol, "NOPE", false},
    };
    for (const Case& c : cases) {
        // Every case starts from the same base line, so one accepted change cannot affect the next
        // case.
        const auto r = commitCell(base, c.column, c.text, &items, TradeSide::Sale);
        EXPECT_EQ(r.has_value(), c.accepted) << c.column << " '" << c.text.left(12).toStdString() << "'";
    }
    // A gross beyond Money's range is refused like a limit: 99,999,999 cartons at 99,999,999.
    const EntryLine big = *commitCell(base, RateCol, QStringLiteral("99999999"), &items, TradeSide::Sale);
    EXPECT_FALSE(commitCell(big, CrtnCol, QStringLiteral("99999999"), &items, TradeSide::Sale));
}

// With the rate blank, a typed discount does not shrink with the gross. A later change of quantity
// or rate could push the net below zero, so such a change is refused as a whole and a reason is
// given.
TEST_F(InvoiceRulesTest, AChangeLeavingATypedDiscountAboveTheGrossIsRefusedWithItsReason)
{
    // 10 cartons at 480 (gross 4,800) with the rate cleared and 4,000 typed as the discount.
    const EntryLine base = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("10")},
                                                            {DiscRateCol, QString()},
                                                            {DiscAmtCol, QStringLiteral("4000")}});
    ASSERT_EQ(base.cell[ItemValueCol], "800.00");
    const QString above = QString::fromLatin1(DiscountAboveGross);
    struct Case {
        int column;
        const char* text;
        const char* net; // nullptr: refused
        QString reason;
    };
    // The test is made on the rounded gross. 8.3333 x 480 = 3999.984 becomes 4000, which equals
    // the discount, so the line is taken with a net of 0.
    const Case cases[] = {
        {CrtnCol, "1", nullptr, above},          // gross 480
        {CrtnPcsCol, "6", nullptr, above},       // one carton of six pieces
        {RateCol, "100", nullptr, above},        // gross 1,000
        {CrtnCol, "-1", nullptr, above},         // gross (480)
        {CrtnCol, "8.3333", "0.00", {}},         // gross 4,000: equal is taken
        {CrtnCol, "9", "320.00", {}},
        {RateCol, "400", "0.00", {}},
        {BonusCol, "1", "800.00", {}},           // free goods leave the gross alone
        {DiscAmtCol, "4800.01", nullptr, above}, // typed above the gross, as before
        {CrtnCol, "abc", nullptr, QStringLiteral("Quantity must be a number up to 99,999,999.")},
    };
    for (const Case& c : cases) {
        QString reason;
        const auto r = commitCell(base, c.column, QString::fromLatin1(c.text), &items, TradeSide::Sale, &reason);
        EXPECT_EQ(r.has_value(), c.net != nullptr) << c.column << " " << c.text;
        if (r) {
            EXPECT_EQ(r->cell[ItemValueCol], c.net) << c.column << " " << c.text;
        }
        // For an accepted change the expected reason is empty, so this also checks that a success
        // writes no message.
        EXPECT_EQ(reason, c.reason) << c.column << " " << c.text;
    }
    // A discount from a rate in percent follows the gross down.
    const EntryLine withRate = typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("10")}});
    const auto one = commitCell(withRate, CrtnCol, QStringLiteral("1"), &items, TradeSide::Sale);
    ASSERT_TRUE(one);
    // With a rate present the discount is worked out anew, 5% of 480 = 24, so it cannot stay
    // behind above a smaller gross.
    EXPECT_EQ(one->cell[DiscAmtCol], "24.00");
    // A line of negative cartons without a discount stays as it was allowed.
    EntryLine none = base;
    // Set directly in the cell, without a commit. A plain comparison would find a discount of 0
    // above a gross of -480, so this case makes sure that a zero discount does not block negative
    // cartons.
    none.cell[DiscAmtCol] = QStringLiteral("0");
    EXPECT_TRUE(commitCell(none, CrtnCol, QStringLiteral("-1"), &items, TradeSide::Sale));
}

TEST_F(InvoiceRulesTest, ANetTotalBelowZeroIsRefusedForEveryTradingKind)
{
    // The worked lines (net 1,596) with an additional discount of 1,700 and carriage 30.
    for (const DocumentKind* kind : {&saleInvoiceKind(), &purchaseBillKind(), &saleReturnKind(), &purchaseReturnKind()}) {
        InvoiceEntry e = workedInvoice();
        // One entry serves all four kinds, so d1 and d2 are filled for each. The sale invoice also
        // saves with both left empty, as the worked example shows.
        e.d1 = e.d2 = QStringLiteral("7");
        e.totals = computeTotals(e.lines, amt("1700"), amt("30"), Money(), false);
        // 1596 - 1700 + 30 = -74. This is asserted first so that the refusal below is known to
        // come from a negative total.
        ASSERT_EQ(e.totals.netTotal, -amt("74"));
        const Validation v = validateInvoice(db.conn(), *kind, session, e, std::nullopt);
        EXPECT_EQ(v.verdict, Validation::Verdict::Refuse) << kind->kindName.toStdString();
        EXPECT_EQ(v.message, "Net total cannot be less than zero.") << kind->kindName.toStdString();
        // At exactly zero the document saves.
        e.totals = computeTotals(e.lines, amt("1626"), amt("30"), Money(), false);
        EXPECT_EQ(validateInvoice(db.conn(), *kind, session, e, std::nullopt).verdict, Validation::Verdict::Save)
            << kind->kindName.toStdString();
    }
}

// A trailing * or % asks for a prefix match. Anywhere else % is an ordinary character, as is the
// underscore, so A%C finds that very code and A_C finds nothing.
TEST_F(InvoiceRulesTest, GridCodeMatchesWholeOrPrefixWithoutRegardToCase)
{
    db.addItem(QStringLiteral("AB10"), QStringLiteral("Ten"), 1, Money(), amt("1"));
    db.addItem(QStringLiteral("AB2"), QStringLiteral("Two"), 1, Money(), amt("1"));
    db.addItem(QStringLiteral("A'B"), QStringLiteral("Quote"), 1, Money(), amt("1"));
    db.addItem(QStringLiteral("A%C"), QStringLiteral("Percent"), 1, Money(), amt("1"));
    items.requery();
    struct Case {
        const char* typed;
        const char* found; // nullptr: none
    };
    // With several matches the first item in the recordset's order wins: ab* stops at AB10, which
    // comes before AB2, and a lone * gives A%C. Without a wildcard the whole code must match, so
    // AB1 does not find AB10.
    for (const Case& c : {Case{"ab2", "AB2"}, Case{"ab*", "AB10"}, Case{"AB%", "AB10"}, Case{"ab", nullptr},
                          Case{"a'b", "A'B"}, Case{"A%C", "A%C"}, Case{"A_C", nullptr}, Case{"A%", "A%C"},
                          Case{"*", "A%C"}, Case{"AB1", nullptr}}) {
        const bool found = findItemCode(items, QString::fromLatin1(c.typed));
        EXPECT_EQ(found, c.found != nullptr) << c.typed;
        if (found && c.found) {
            // A successful search leaves the recordset on the row it found, and callers read the
            // item from there.
            EXPECT_EQ(items.text("ItemCode"), c.found) << c.typed;
        }
    }
}

TEST_F(InvoiceRulesTest, EditGuardsNameTheMissingItemAndTheDiscountRate)
{
    const EntryLine blank;
    // These columns take typing once the line has an item. On a blank line they are refused with a
    // message that sends the user to the item code first.
    for (int column : {ItemNameCol, CrtnCol, CrtnPcsCol, BonusCol, BonusPcsCol, RateCol, DiscRateCol, PackingCol}) {
        const EditGuard g = guardEdit(blank, column);
        EXPECT_FALSE(g.allowed) << column;
        ASSERT_EQ(g.messages.size(), 1u);
        EXPECT_EQ(g.messages[0].title, "Select Inventory Item");
    }
    EXPECT_EQ(guardEdit(blank, CrtnCol).messages[0].text,
              "Select inventory item before entering carton quantity. If you want to enter a service, then give "
              "'Service' in Item Code Column.");
    // Computed or item-given columns are refused without a message, since no action of the user
    // would open them.
    for (int column : {QuantityCol, UnitCol, GrossAmtCol, ItemValueCol, SchemeQtyCol, FocCol, PackPcsCol}) {
        const EditGuard g = guardEdit(blank, column);
        EXPECT_FALSE(g.allowed) << column;
        EXPECT_TRUE(g.messages.empty()) << column;
    }
    EXPECT_TRUE(guardEdit(blank, ItemCodeCol).allowed);

    EntryLine filled = typed(QStringLiteral("SOAP01"), {});
    // The item brings its 5% with it, so the amount is the rate's result and cannot be typed.
    // Clearing the rate opens the cell.
    const EditGuard withRate = guardEdit(filled, DiscAmtCol);
    EXPECT_FALSE(withRate.allowed);
    ASSERT_EQ(withRate.messages.size(), 1u);
    EXPECT_EQ(withRate.messages[0].title, "Discount Error");
    filled.cell[DiscRateCol].clear();
    EXPECT_TRUE(guardEdit(filled, DiscAmtCol).allowed);
    // No item and a rate left in the cell: both messages, in order.
    EntryLine odd;
    odd.cell[DiscRateCol] = QStringLiteral("5");
    const EditGuard both = guardEdit(odd, DiscAmtCol);
    ASSERT_EQ(both.messages.size(), 2u);
    EXPECT_EQ(both.messages[0].title, "Select Inventory Item");
    EXPECT_EQ(both.messages[1].title, "Discount Error");
}

// The next serial is the highest plus one, so gaps are not filled: 1, 2 and 7 give 8, not 3. The
// 40 of another kind and the 90 of another year must not count.
TEST_F(InvoiceRulesTest, NextSerialIsTheYearsHighestOfTheKindPlusOne)
{
    EXPECT_EQ(nextDocNo(db.conn(), saleInvoiceKind(), 1), 1);
    for (int n : {1, 2, 7})
        db.addDocument(32, n, QDate(2026, 8, 1));
    db.addDocument(35, 40, QDate(2026, 8, 1));
    fixtures::Document other;
    other.tranType = 32;
    other.docNo = 90;
    other.fyid = 2;
    db.addDocument(other);
    EXPECT_EQ(nextDocNo(db.conn(), saleInvoiceKind(), 1), 8);
}

// Documents are ordered by serial and then by TranNo. The second part is needed because a serial
// can occur twice, and a step by serial alone could skip one of the two or never get past them.
TEST_F(InvoiceRulesTest, BrowseOrderIsBySerialThenKey)
{
    EXPECT_FALSE(lastDocument(db.conn(), saleInvoiceKind(), 1));
    const qint64 seven = db.addDocument(32, 7, QDate(2026, 8, 1));
    const qint64 two = db.addDocument(32, 2, QDate(2026, 8, 1));
    const qint64 twoAgain = db.addDocument(32, 2, QDate(2026, 8, 2)); // a duplicate from elsewhere
    db.addDocument(35, 5, QDate(2026, 8, 1));
    fixtures::Document other;
    other.tranType = 32;
    other.docNo = 9;
    other.fyid = 2;
    db.addDocument(other);
    const auto last = lastDocument(db.conn(), saleInvoiceKind(), 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->tranNo, seven);
    // Walking back from the last and forward again visits 7, 2 (later key), 2, then stops.
    std::vector<qint64> back;
    // The last argument picks the direction: false goes back and true goes forward. An empty
    // result marks the end and stops the loop.
    for (auto at = last; at; at = adjacentDocument(db.conn(), saleInvoiceKind(), 1, *at, false))
        back.push_back(at->tranNo);
    EXPECT_EQ(back, (std::vector<qint64>{seven, twoAgain, two}));
    std::vector<qint64> forward;
    for (auto at = std::optional<DocumentRef>(DocumentRef{two, 2}); at;
         at = adjacentDocument(db.conn(), saleInvoiceKind(), 1, *at, true))
        forward.push_back(at->tranNo);
    EXPECT_EQ(forward, (std::vector<qint64>{two, twoAgain, seven}));
}

// Several cases break two rules at once and expect the message of the earlier one. Together they
// fix the order of the checks, so moving a check in validateInvoice fails here even when each text
// is still right.
TEST_F(InvoiceRulesTest, EveryCheckInOrderWithItsText)
{
    // Takes serial 15 in the same kind and year, which is what makes the duplicate cases
    // duplicates.
    db.addDocument(32, 15, QDate(2026, 8, 1));
    struct Case {
        const char* name;
        std::function<void(InvoiceEntry&)> change;
        const char* message;
        bool focus;
    };
    const std::vector<Case> cases = {
        {"duplicate", [](InvoiceEntry& e) { e.docNo = "15"; },
         "This Serial No. already exists in Sale Invoices. Saving this would create duplicate values.", true},
        {"duplicate before date", [](InvoiceEntry& e) { e.docNo = "15"; e.date = QDate(2026, 6, 30); },
         "This Serial No. already exists in Sale Invoices. Saving this would create duplicate values.", true},
        {"before year", [](InvoiceEntry& e) { e.date = QDate(2026, 6, 30); e.docNo = ""; },
         "Transaction date cannot be before starting date of financial year.", false},
        {"after year", [](InvoiceEntry& e) { e.date = QDate(2027, 7, 1); },
         "Transaction date cannot be after ending date of financial year.", false},
        {"serial empty", [](InvoiceEntry& e) { e.docNo = ""; e.accountName = ""; },
         "Serial number must be a numeric figure.", false},
        {"serial not whole", [](InvoiceEntry& e) { e.docNo = "1.5"; }, "Serial number must be a numeric figure.", false},
        {"account", [](InvoiceEntry& e) { e.accountName = ""; e.partyName = ""; }, "Select a correct income account.", false},
        {"customer", [](InvoiceEntry& e) { e.partyName = ""; e.locationId.reset(); },
         "Select a correct customer. You may select Account Code '12001001' for a Walk-in (Cash) Customer.", false},
        {"walk-in balance",
         [](InvoiceEntry& e) {
             e.partyCode = "12001001";
             // One cent owed is enough for the refusal, because a walk-in customer must pay in
             // full.
             e.totals.balance = Money::cents(1);
         },
         "Select a correct customer to give debit for balance amount. Debit cannot be given to a Walk-in (Cash) Customer.",
         false},
        {"location", [](InvoiceEntry& e) { e.locationId.reset(); e.empId.reset(); },
         "Select a correct location of inventory.", false},
        {"employee", [](InvoiceEntry& e) { e.empId.reset(); e.terms = ""; },
         "Select a correct employee or leave it blank if you do not want to save an employee reference.", false},
        {"credit days empty", [](InvoiceEntry& e) { e.terms = ""; }, "Credit days must be a numeric figure.", false},
        {"credit days text", [](InvoiceEntry& e) { e.terms = "thirty"; }, "Credit days must be a numeric figure.", false},
        {"credit days beyond ten years", [](InvoiceEntry& e) { e.terms = "3000000"; },
         "Credit days must be a whole number from 0 to 3650.", false},
        {"received above total",
         [](InvoiceEntry& e) { e.totals = computeTotals(e.lines, Money(), Money(), amt("1596.01"), false); },
         "Amount received cannot be greater then the total receivable.", false},
    };
    for (const Case& c : cases) {
        InvoiceEntry e = workedInvoice();
        c.change(e);
        const Validation v = validateInvoice(db.conn(), saleInvoiceKind(), session, e, std::nullopt);
        EXPECT_EQ(v.verdict, Validation::Verdict::Refuse) << c.name;
        EXPECT_EQ(v.message, c.message) << c.name;
        // The duplicate cases ask for the focus on the serial box. An empty or fractional serial
        // does not.
        EXPECT_EQ(v.focusDocNo, c.focus) << c.name;
    }
    // The edges that pass: the year's first and last day, a walk-in settled in full, the
    // same serial while editing that invoice, a serial of another kind.
    for (const auto& change : std::vector<std::function<void(InvoiceEntry&)>>{
             [](InvoiceEntry& e) { e.date = QDate(2026, 7, 1); },
             [](InvoiceEntry& e) { e.date = QDate(2027, 6, 30); },
             [](InvoiceEntry& e) {
                 e.partyCode = "12001001";
                 // The last argument set to true counts the invoice as paid in full although no
                 // amount is passed, so the walk-in customer owes nothing and the invoice is
                 // accepted.
                 e.totals = computeTotals(e.lines, Money(), Money(), Money(), true);
             },
             [](InvoiceEntry& e) { e.totals = computeTotals(e.lines, Money(), Money(), amt("1596"), false); },
         }) {
        InvoiceEntry e = workedInvoice();
        change(e);
        EXPECT_EQ(validateInvoice(db.conn(), saleInvoiceKind(), session, e, std::nullopt).verdict,
                  Validation::Verdict::Save);
    }
    InvoiceEntry e = workedInvoice();
    e.docNo = "15";
    // The saved document has the same serial 15, so it is unchanged by the edit and passes
    // although another document carries that number. With 14 saved, the user has moved onto a
    // taken serial and is refused.
    EXPECT_EQ(validateInvoice(db.conn(), saleInvoiceKind(), session, e, SavedDocument{99, 15, customer, Money(), false})
                  .verdict,
              Validation::Verdict::Save);
    EXPECT_EQ(validateInvoice(db.conn(), saleInvoiceKind(), session, e, SavedDocument{99, 14, customer, Money(), false})
                  .verdict,
              Validation::Verdict::Refuse);
}

// Text that is not a number and a number that does not fit get different messages: 30 days is not
// numeric, while 1.5 and -45 are out of range. Spaces around the number are ignored.
TEST_F(InvoiceRulesTest, CreditDaysAreAWholeNumberFromZeroToTenYears)
{
    const QString range = QStringLiteral("Credit days must be a whole number from 0 to 3650.");
    const QString notANumber = QStringLiteral("Credit days must be a numeric figure.");
    struct Case {
        const char* terms;
        QString refusal; // empty: saved
    };
    const Case cases[] = {
        {"0", {}},          {"30", {}},         {"3650", {}},         {" 45 ", {}},
        {"-45", range},     {"3651", range},    {"2000000", range},   {"99999999", range},
        {"1.5", range},     {"-0.5", range},    {"", notANumber},     {"thirty", notANumber},
        {"30 days", notANumber},
    };
    for (const DocumentKind* kind : {&saleInvoiceKind(), &purchaseBillKind(), &saleOrderKind(), &saleReturnKind()})
        for (const Case& c : cases) {
            InvoiceEntry e = workedInvoice();
            e.d1 = e.d2 = QStringLiteral("7");
            e.terms = QString::fromLatin1(c.terms);
            const Validation v = validateInvoice(db.conn(), *kind, session, e, std::nullopt);
            // An empty refusal does double duty: the message must then be empty too, and the field
            // check below must not point at the credit days.
            EXPECT_EQ(v.message, c.refusal) << kind->kindName.toStdString() << " '" << c.terms << "'";
            // A refused credit days puts the user back in its box.
            EXPECT_EQ(v.field == Validation::Field::Terms, !c.refusal.isEmpty())
                << kind->kindName.toStdString() << " '" << c.terms << "'";
            EXPECT_FALSE(v.focusDocNo);
        }
    // The challan has no credit days to check.
    InvoiceEntry e = workedInvoice();
    e.terms = QStringLiteral("-45");
    EXPECT_EQ(validateInvoice(db.conn(), deliveryChallanKind(), session, e, std::nullopt).verdict,
              Validation::Verdict::Save);
}

// The question compares the party's year balance plus the new balance with the limit. When an
// invoice is edited, its saved balance is taken out first, or it would be counted twice.
TEST_F(InvoiceRulesTest, CreditLimitQuestion)
{
    // The customer owes 9,000 this year.
    const qint64 old = db.addDocument(32, 1, QDate(2026, 8, 1));
    db.addDebit(old, customer, amt("9000"));
    db.addCredit(old, 40001001, amt("9000"));

    struct Case {
        const char* name;
        const char* limit;
        const char* balance; // the new invoice's balance
        std::optional<SavedDocument> saved;
        Validation::Verdict verdict;
    };
    // 9000 + 1500 = 10500 is over 10000 but not over 10500. Editing gives 9000 - 1500 + 1500 =
    // 9000, which passes. A cancelled invoice, or one of another customer, is not part of the
    // 9000, so nothing is taken off. A limit of 0 means none, and an invoice without a balance
    // raises no question.
    const std::vector<Case> cases = {
        {"no limit", "0", "1500", std::nullopt, Validation::Verdict::Save},
        {"over the limit", "10000", "1500", std::nullopt, Validation::Verdict::AskCreditLimit},
        {"up to the limit", "10500", "1500", std::nullopt, Validation::Verdict::Save},
        {"editing the same balance", "10000", "1500", SavedDocument{old, 1, customer, amt("1500"), false},
         Validation::Verdict::Save},
        {"editing a cancelled invoice", "10000", "1500", SavedDocument{old, 1, customer, amt("1500"), true},
         Validation::Verdict::AskCreditLimit},
        {"editing another customer's invoice", "10000", "1500", SavedDocument{old, 1, 12001001, amt("1500"), false},
         Validation::Verdict::AskCreditLimit},
        {"no balance", "10", "0", std::nullopt, Validation::Verdict::Save},
    };
    for (const Case& c : cases) {
        InvoiceEntry e = workedInvoice();
        // Serial 1 is taken by the older invoice, so another is needed or the duplicate check
        // would answer first.
        e.docNo = "2";
        e.partyCreditLimit = amt(c.limit);
        // The amount received is worked backwards from the net of 1596: a wanted balance of 1500
        // means that 96 was received.
        e.totals = computeTotals(e.lines, Money(), Money(), amt("1596") - amt(c.balance), false);
        const Validation v = validateInvoice(db.conn(), saleInvoiceKind(), session, e, c.saved);
        EXPECT_EQ(v.verdict, c.verdict) << c.name;
        if (v.verdict == Validation::Verdict::AskCreditLimit) {
            EXPECT_EQ(v.message, "This will increase the balance of party from assigned credit limit. Do you want to "
                                 "continue?");
        }
    }
}

// A negative discount or carriage changes the side of its row and keeps the amount positive. Line
// and additional discounts are netted first: -50 + 30 becomes a credit of 20, and -30 + 30 leaves
// no row at all.
TEST_F(InvoiceRulesTest, DiscountAndCarriageSides)
{
    struct Case {
        const char* discount;
        const char* lineDiscount;
        const char* carriage;
        QStringList lines; // after the customer and income lines
    };
    const std::vector<Case> cases = {
        {"50", "30", "0", {"60001002 Discounts Given Dr 80.00"}},
        {"-50", "30", "0", {"60001002 Discounts Given Cr 20.00"}},
        {"-30", "30", "0", {}},
        {"0", "0", "100", {"60001001 Carriage & Freight Outwards Cr 100.00"}},
        {"0", "0", "-40", {"60001001 Carriage & Freight Outwards Dr 40.00"}},
    };
    for (const Case& c : cases) {
        InvoiceEntry e = workedInvoice();
        e.lines = {typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")},
                                                     {DiscRateCol, QString()},
                                                     {DiscAmtCol, QString::fromLatin1(c.lineDiscount)}})};
        e.totals = computeTotals(e.lines, amt(c.discount), amt(c.carriage), Money(), false);
        // The posting is built but not saved, so its rows can be checked without reading the
        // database.
        const PostedDocument doc = invoicePosting(saleInvoiceKind(), session, e, now);
        ASSERT_GE(doc.ledger.size(), 2u);
        QStringList rest;
        // Rows 0 and 1 are the customer and the income account. Nothing is received in these
        // cases, so no cash pair comes between them and the discount or carriage.
        for (std::size_t i = 2; i < doc.ledger.size(); ++i)
            rest << QStringLiteral("%1 %2 %3 %4")
                        .arg(doc.ledger[i].accCode)
                        .arg(doc.ledger[i].accName, doc.ledger[i].debit ? "Dr" : "Cr",
                             text::formatNumber(doc.ledger[i].amount, u"#,##0.00"));
        EXPECT_EQ(rest, c.lines) << c.discount << " " << c.lineDiscount << " " << c.carriage;
        const LedgerTotals t = ledgerTotals(doc.ledger);
        // The sides have to agree in every case, including the reversed ones, because postDocument
        // refuses an unbalanced ledger.
        EXPECT_EQ(t.debit, t.credit);
    }
}

// The cells are filled by hand because itemsDescription works from their text alone. A blank line
// between two items leaves no trace in the result.
TEST_F(InvoiceRulesTest, ItemsDescriptionGroups)
{
    EntryLine a;
    a.cell[ItemCodeCol] = "S1";
    a.cell[ItemNameCol] = "Soap Bar";
    a.cell[CrtnCol] = "5";
    a.cell[BonusCol] = "1";
    a.cell[UnitCol] = "Ctn";
    a.cell[RateCol] = "250";
    a.cell[ItemValueCol] = "1250.00";
    EntryLine b = a;
    b.cell[ItemNameCol] = "Gel";
    b.cell[CrtnCol] = "-2";
    b.cell[RateCol] = "2.5";
    b.cell[ItemValueCol] = "-5.00";
    // Quantities have four decimals, and a negative one stands in parentheses. The value drops its
    // zero decimals and keeps a minus sign: 1250.00 becomes 1250 and -5.00 becomes -5. Each group
    // ends with a space, the last one too.
    EXPECT_EQ(itemsDescription({a, EntryLine{}, b}, QStringLiteral("$")),
              "(Soap Bar - (5.0000+1.0000)Ctn @$250 =$1250) (Gel - ( (2.0000)+1.0000)Ctn @$2.5 =$-5) ");
}

TEST_F(InvoiceRulesTest, UnbalancedOrFailingSaveWritesNothing)
{
    InvoiceEntry e = workedInvoice();
    PostedDocument doc = invoicePosting(saleInvoiceKind(), session, e, now);
    // One cent off the sales credit leaves the two sides unequal, which must be enough to refuse
    // the save.
    doc.ledger[1].amount = amt("1679.99");
    EXPECT_THROW(postDocument(db.conn(), saleInvoiceKind(), doc), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE TranType = 32"), 0);

    // A failure half-way (the aging row) leaves no row of the document.
    const char* const tables[] = {"Transactions", "StockFlow", "SubTransactions", "AgingDr"};
    std::vector<qint64> before;
    for (const char* table : tables)
        before.push_back(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    // RAISE(ABORT) undoes just the insert that fired the trigger. The document's rows written
    // before it disappear because the whole save is rolled back, and that is what the counts
    // check.
    db.conn().execute("CREATE TRIGGER NoAging BEFORE INSERT ON AgingDr BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(post(e), db::Error);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables[i])), before[i]) << tables[i];

    // An edit that fails half-way leaves the saved document as it was.
    db.conn().execute("DROP TRIGGER NoAging");
    const qint64 tranNo = post(e);
    db.conn().execute("CREATE TRIGGER NoAging BEFORE INSERT ON AgingDr BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    e.desc = QStringLiteral("changed");
    e.lines.push_back(typed(QStringLiteral("SOAP01"), {{CrtnCol, QStringLiteral("1")}}));
    e.totals = computeTotals(e.lines, Money(), Money(), Money(), false);
    EXPECT_THROW(post(e, tranNo), db::Error);
    // Old text, one stock row, six ledger rows and one aging row: each part the failed edit would
    // have changed is still as first saved.
    EXPECT_EQ(db.conn().scalar("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?", {tranNo}), "December order");
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {tranNo}), 1);

    // An edit of a document deleted meanwhile is refused, not turned into a new one.
    db.conn().execute("DROP TRIGGER NoAging");
    deleteDocument(db.conn(), tranNo);
    EXPECT_THROW(post(e, tranNo), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions"), before[0]);
}

// A document written inside its caller's transaction (a window's check beside it, a conversion's
// link) is that transaction's: undone with it, kept with its commit; outside one it is refused,
// since its rows would each be committed alone.
TEST_F(InvoiceRulesTest, ADocumentWrittenInItsCallersTransactionGoesWithIt)
{
    const PostedDocument doc = invoicePosting(saleInvoiceKind(), session, workedInvoice(), now);
    const auto rows = [&] {
        return count("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow) + "
                     "(SELECT COUNT(*) FROM SubTransactions) + (SELECT COUNT(*) FROM AgingDr)");
    };
    const qint64 before = rows();
    // Refused before any row is written. postDocument is the call for a caller that has no
    // transaction open.
    EXPECT_THROW(writeDocument(db.conn(), saleInvoiceKind(), doc), db::Error);
    EXPECT_EQ(rows(), before);
    {
        // This transaction is left without a commit, so the end of the block rolls it back and the
        // document's rows go with it.
        db::Transaction work(db.conn());
        writeDocument(db.conn(), saleInvoiceKind(), doc);
        // Still at level 1 after the write: writeDocument has neither closed the caller's
        // transaction nor left one of its own open.
        EXPECT_EQ(db.conn().transactionLevel(), 1);
        // The header, its one stock line, six ledger lines and its aging row.
        EXPECT_EQ(rows(), before + 9);
    }
    EXPECT_EQ(rows(), before);
    db::Transaction work(db.conn());
    const qint64 tranNo = writeDocument(db.conn(), saleInvoiceKind(), doc);
    work.commit();
    EXPECT_EQ(rows(), before + 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_FALSE(db.conn().inTransaction());
}

} // namespace

namespace {

using namespace vouchers;

// The serial is checked again inside the save's own transaction: a serial another writer took
// after the form's check is refused and nothing is written; a document keeps its own serial.
TEST_F(InvoiceRulesTest, ASerialTakenMeanwhileIsRefusedInsideTheSave)
{
    const InvoiceEntry e = workedInvoice();
    const PostedDocument doc = invoicePosting(saleInvoiceKind(), session, e, now);
    const QString message = duplicateSerialText(saleInvoiceKind());
    EXPECT_EQ(message, "This Serial No. already exists in Sale Invoices. Saving this would create duplicate values.");
    const qint64 first = postDocument(db.conn(), saleInvoiceKind(), doc, 0, message);
    const qint64 rows = count("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow)");
    try {
        // The same posting again, with 0 as the document to edit, acts as a second new document
        // with serial 1.
        postDocument(db.conn(), saleInvoiceKind(), doc, 0, message);
        ADD_FAILURE() << "saved twice";
    } catch (const PostingRefused& r) {
        EXPECT_EQ(r.reason(), message);
    }
    EXPECT_EQ(count("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow)"), rows);
    // The refusal must also close the save's transaction, or the next save on this connection
    // would run inside it.
    EXPECT_FALSE(db.conn().inTransaction());
    // Given its own TranNo, the document is left out of the search for duplicates and can be saved
    // again under its serial.
    EXPECT_EQ(postDocument(db.conn(), saleInvoiceKind(), doc, first, message), first);
    // The same serial in another kind is no duplicate.
    PostedDocument challan = doc;
    // Serial and year stay the same and the kind differs, so the check must look at the kind as
    // well. Without ledger and aging rows, what is left to save is the header and its stock row.
    challan.header.tranType = deliveryChallanKind().tranType;
    challan.ledger.clear();
    challan.aging.clear();
    EXPECT_NE(postDocument(db.conn(), deliveryChallanKind(), challan, 0, duplicateSerialText(deliveryChallanKind())), 0);
}

} // namespace
