// Pending invoices and bills at the start of the year: the rows with the party's opening line.

#include "YearsWindowFixture.h"

#include "vouchers/common/Posting.h"
#include "years/OBInvoices.h"
#include "years/OpeningInvoices.h"

#include <QLineEdit>
#include <QPushButton>

using text::Money;
using yearstest::YearsWindowTest;
using years::OpeningInvoice;
using years::OpeningSide;

namespace {

// Checks how a party's opening invoices are stored as aging rows, AgingDr for receivables and
// AgingCr for payables, together with one line in SubTransactions that carries their total. Most
// tests call readOpeningInvoices and saveOpeningInvoices directly and compare the tables as
// strings through agingRows and line. Two tests drive the dialog instead, through typing, totals,
// Save and Cancel. The last two cover an invoice entered twice, and receipts that must go on
// naming the invoice they settle when it is renumbered, re-dated or deleted.
class OpeningInvoicesTest : public YearsWindowTest {
protected:
    // The opening entry is the one for type 11, the TranType that the expected aging rows carry as
    // well. The customer's account is added under 12001 and comes out as 12001002 in the expected
    // strings.
    void SetUp() override
    {
        YearsWindowTest::SetUp();
        opening = entryOf(11);
        customer = db.addAccount(12001, QStringLiteral("City Stores"));
    }
    // One string for each row in Serial order: both document numbers, supplier's number, both
    // dates, party, type, amount, the sum of the settlement columns, and year. A NULL in one of
    // the summed columns would make the whole sum NULL and show as empty instead of 0.
    QStringList agingRows(const QString& table)
    {
        QStringList out;
        // The supplier's number is asked only of AgingCr. For AgingDr an empty text holds its
        // place, which keeps the amount at index 7 and leaves two spaces in a row in the expected
        // strings.
        const QString vendor = table == QLatin1String("AgingCr") ? QStringLiteral("VendorInvNo") : QStringLiteral("''");
        for (const auto& r : db.conn().select(
                 QStringLiteral("SELECT DocNo, DocNo2, %1, TranDate, TranDate2, PartyCode, TranType, TrAmount, "
                                "\"Return\" + Payment + WHTax + AdvAdj + Discount + TotPayment + WHTaxRt, FYID "
                                "FROM %2 WHERE TranNo = ? ORDER BY Serial").arg(vendor, table),
                 {opening}).rows) {
            QStringList cells;
            // Only the amount is formatted as money, so 300 reads "300.00" while the settlement
            // sum stays a plain "0".
            for (int i = 0; i < int(r.size()); ++i)
                cells << (i == 7 ? db::value::toMoney(r[i]).toPlainString() : r[i].toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    // Gives the account, description and both sides of one line. A NULL side reads "-", so a line
    // that is empty on one side differs from one that holds 0.00 there.
    QString line(qint64 serial)
    {
        const auto rs = db.conn().select(QStringLiteral("SELECT AccCode, \"Desc\", Debit, Credit FROM SubTransactions "
                                                        "WHERE Serial = ?"), {serial});
        // A serial with no line gives a text that no expected line matches, so the check fails
        // instead of reading a row that is not there.
        if (rs.rows.empty())
            return QStringLiteral("(none)");
        const auto& r = rs.rows[0];
        return QStringLiteral("%1 [%2] Dr %3 Cr %4")
            .arg(r[0].toString(), r[1].toString(),
                 r[2].isNull() ? QStringLiteral("-") : db::value::toMoney(r[2]).toPlainString(),
                 r[3].isNull() ? QStringLiteral("-") : db::value::toMoney(r[3]).toPlainString());
    }
    // The TranNo that the aging rows and the party's line are stored under, and below it the
    // customer's account code.
    qint64 opening = 0;
    qint64 customer = 0;
};

TEST_F(OpeningInvoicesTest, RowsAndThePartysLineAreSavedTogether)
{
    // Serial 0 means that the party has no opening line yet, so the save adds one and returns its
    // serial.
    const years::PartyLine party{0, customer, QStringLiteral("City Stores")};
    // Only the first two rows are stored, so the total is 300 + 0 = 300. The 5 and the 7 of the
    // rows left out must not be counted, or it would be 312.
    std::vector<OpeningInvoice> rows = {
        {0, QStringLiteral("41"), QDate(2026, 5, 3), Money::units(300)},
        {0, QStringLiteral("42"), QDate(2026, 6, 9), std::nullopt}, // no amount: stored as 0
        {0, QStringLiteral("43"), QDate(), Money::units(5)},        // no date: not stored
        {0, QString(), QDate(2026, 6, 1), Money::units(7)},          // no number: not stored
    };
    const auto saved = years::saveOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, 1, party, rows);
    EXPECT_EQ(saved.total, Money::units(300));
    // Each invoice number stands in both DocNo and DocNo2, and its date in both date columns.
    EXPECT_EQ(agingRows(QStringLiteral("AgingDr")), (QStringList{"41 41  2026-05-03 2026-05-03 12001002 11 300.00 0 1",
                                                                "42 42  2026-06-09 2026-06-09 12001002 11 0.00 0 1"}));
    EXPECT_EQ(line(saved.lineSerial), "12001002 [Balance Brought Forward] Dr 300.00 Cr -");

    // Again on the stored line: a row dropped, one changed; the line is updated, not added.
    auto stored = years::readOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, customer);
    // Stops the test before stored[1], invoice 42, is used if fewer rows came back.
    ASSERT_EQ(stored.size(), 2u);
    stored[1].amount = Money::units(-20);
    // The rows passed are the party's whole list: 41 is missing from it, so it is deleted, while
    // 42 is changed in place. Passing the line's serial is what makes the save update that line.
    const auto again = years::saveOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, 1,
                                                  {saved.lineSerial, customer, QStringLiteral("City Stores")},
                                                  {stored[1]});
    EXPECT_EQ(again.lineSerial, saved.lineSerial);
    EXPECT_EQ(again.total, Money::units(-20));
    EXPECT_EQ(agingRows(QStringLiteral("AgingDr")), QStringList{"42 42  2026-06-09 2026-06-09 12001002 11 -20.00 0 1"});
    // A negative total stays negative on the same side.
    EXPECT_EQ(line(saved.lineSerial), "12001002 [Balance Brought Forward] Dr -20.00 Cr -");
    // One line after two saves shows that the second did not add its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {opening}), 1);
}

TEST_F(OpeningInvoicesTest, BillsAreNumberedOneAndKeepTheSuppliersNumber)
{
    // Stored with document number 7, which the save below turns into 1, while OLD-1 stays as it
    // is.
    db.addAgingCr(opening, 21001001, 11, 7, QStringLiteral("OLD-1"), QDate(2026, 4, 1), Money::units(10));
    auto stored = years::readOpeningInvoices(db.conn(), OpeningSide::Payables, opening, 21001001);
    ASSERT_EQ(stored.size(), 1u);
    stored.push_back({0, QStringLiteral("V-9"), QDate(2026, 6, 2), Money::units(90)});
    // The party has no line yet, so serial 0 is passed with both rows. Their 10 and 90 make the
    // credit of 100.00.
    const auto saved = years::saveOpeningInvoices(db.conn(), OpeningSide::Payables, opening, 1,
                                                  {0, 21001001, QStringLiteral("Cash Vendor")}, stored);
    EXPECT_EQ(agingRows(QStringLiteral("AgingCr")), (QStringList{"1 1 OLD-1 2026-04-01 2026-04-01 21001001 11 10.00 0 1",
                                                                "1 1 V-9 2026-06-02 2026-06-02 21001001 11 90.00 0 1"}));
    EXPECT_EQ(line(saved.lineSerial), "21001001 [Balance Brought Forward] Dr - Cr 100.00");
}

TEST_F(OpeningInvoicesTest, AFailureStoresNeitherRowsNorLine)
{
    // Makes any insert into SubTransactions fail, so the save breaks at the party's line. A TEMP
    // trigger belongs to this connection alone and is not kept in the book file.
    db.conn().execute(QStringLiteral("CREATE TEMP TRIGGER NoLine BEFORE INSERT ON SubTransactions "
                                     "BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    EXPECT_THROW(years::saveOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, 1,
                                            {0, customer, QStringLiteral("City Stores")},
                                            {{0, QStringLiteral("1"), QDate(2026, 6, 1), Money::units(5)}}),
                 db::Error);
    // Had the rows and the line been written separately, an AgingDr row could remain here without
    // its line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr")), 0);
}

TEST_F(OpeningInvoicesTest, CellChecks)
{
    struct Case {
        OpeningSide side;
        QString number;
        bool ok;
    };
    // A receivable's number must be digits and at most 99999999. A supplier's number may be any
    // text of up to 250 characters, and the cases stand on both sides of each limit.
    const Case numbers[] = {
        {OpeningSide::Receivables, QStringLiteral("99999999"), true},
        {OpeningSide::Receivables, QStringLiteral("100000000"), false},
        {OpeningSide::Receivables, QStringLiteral("12a"), false},
        {OpeningSide::Payables, QString(250, QLatin1Char('x')), true},
        {OpeningSide::Payables, QString(251, QLatin1Char('x')), false},
    };
    // Prints the length when a check fails, as the longest numbers are 250 characters and more.
    for (const Case& c : numbers)
        EXPECT_EQ(years::validInvoiceNumber(c.side, c.number), c.ok) << c.number.size();
    // Dates are read as day, month, year, so this is 9 June and not 6 September.
    EXPECT_EQ(years::invoiceDate(QStringLiteral("09-06-2026")), QDate(2026, 6, 9));
    // A day that the month does not have gives no date at all; it is not moved into March.
    EXPECT_FALSE(years::invoiceDate(QStringLiteral("31-02-2026")));
    EXPECT_TRUE(years::validInvoiceAmount(QStringLiteral("99999999")));
    EXPECT_FALSE(years::validInvoiceAmount(QStringLiteral("100000000")));
    // The second character is the letter O, not a zero.
    EXPECT_FALSE(years::validInvoiceAmount(QStringLiteral("1O")));
}

TEST_F(OpeningInvoicesTest, DialogGuardsTotalsAndHandsTheTotalBack)
{
    // Invoices 1, 2 and 3 for 10, 20 and 30, dated 1 to 3 June, which gives the opening total of
    // 60.00.
    for (int i = 1; i <= 3; ++i)
        db.addAgingDr(opening, customer, 11, i, QDate(2026, 6, i), Money::units(10 * i));
    Money handed;
    // Starts at -1, so if the total is never handed back the lookup of the line finds nothing and
    // the test fails.
    qint64 handedSerial = -1;
    // The callback holds references to the two locals above. They are declared before the dialog
    // and so outlive it.
    years::OpeningInvoicesDialog::Host host{opening, {0, customer, QStringLiteral("City Stores")},
                                            [&](Money total, qint64 serial) {
                                                handed = total;
                                                handedSerial = serial;
                                            }};
    std::unique_ptr<years::OpeningInvoicesDialog> d(years::makeOBInvoices(*parent, host, nullptr));
    d->show();
    EXPECT_EQ(d->windowTitle(), "Detail of Sale Invoices");
    EXPECT_EQ(d->PartyTxt->text(), "City Stores");
    // The three stored rows are followed by blank ones up to 100, so row 3 is the first free row.
    EXPECT_EQ(d->InvoicesGrid->rowCount(), 100);
    EXPECT_EQ(d->InvoicesGrid->item(2, 0)->text(), "3");
    EXPECT_EQ(d->InvoicesGrid->item(2, 1)->text(), "03-06-2026");
    EXPECT_EQ(d->Tot->text(), "60.00");
    // Amounts stand right, as their total does, the stored ones and those still to be typed.
    for (int row : {2, 99})
        EXPECT_EQ(d->InvoicesGrid->item(row, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // An amount before the number and the date: both messages, one after the other.
    d->InvoicesGrid->setCurrentCell(3, 2);
    // The check runs when editing starts, so F2 on the amount of a blank row is enough to bring
    // both messages.
    QTest::keyClick(d->InvoicesGrid, Qt::Key_F2);
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages()[0].text, "Select invoice no. before entering invoice balance amount.");
    EXPECT_EQ(svc.messages()[1].text, "Select invoice date before entering invoice balance amount.");
    EXPECT_EQ(svc.messageTitles(), (QStringList{"Select Invoice No.", "Select Invoice No."}));
    // Number, date and amount are typed in this order because the amount cell refuses to open
    // until the other two are filled.
    EXPECT_TRUE(yearstest::typeCell(d->InvoicesGrid, d->InvoicesGrid->model(), 3, 0, QStringLiteral("9")));
    EXPECT_TRUE(yearstest::typeCell(d->InvoicesGrid, d->InvoicesGrid->model(), 3, 1, QStringLiteral("15-06-2026")));
    EXPECT_TRUE(yearstest::typeCell(d->InvoicesGrid, d->InvoicesGrid->model(), 3, 2, QStringLiteral("-100")));
    // The result of typeCell is not checked, since the entry is meant to be refused. The cell
    // staying empty is the proof.
    yearstest::typeCell(d->InvoicesGrid, d->InvoicesGrid->model(), 4, 0, QStringLiteral("100000000")); // refused
    EXPECT_EQ(d->InvoicesGrid->item(4, 0)->text(), "");
    // 60 - 100 = -40: a negative total is shown in parentheses after a space, without a minus
    // sign.
    EXPECT_EQ(d->Tot->text(), " (40.00)");
    d->InvoicesGrid->setCurrentCell(0, 0);
    // Takes invoice 1 with its 10 out of the total: -40 - 10 = -50.
    QTest::keyClick(d->InvoicesGrid, Qt::Key_Delete); // a stored row deleted in the grid
    EXPECT_EQ(d->Tot->text(), " (50.00)");

    QTest::mouseClick(d->SaveBttn, Qt::LeftButton);
    // The total handed back is the one last shown, and the serial given with it is that of the
    // line just stored.
    EXPECT_EQ(handed, Money::units(-50));
    EXPECT_EQ(line(handedSerial), "12001002 [Balance Brought Forward] Dr -50.00 Cr -");
    // Invoice 1 is gone, 2 and 3 are as they were, and 9 is new: 20 + 30 - 100 = -50, the amount
    // on the party's line.
    EXPECT_EQ(agingRows(QStringLiteral("AgingDr")), (QStringList{"2 2  2026-06-02 2026-06-02 12001002 11 20.00 0 1",
                                                                "3 3  2026-06-03 2026-06-03 12001002 11 30.00 0 1",
                                                                "9 9  2026-06-15 2026-06-15 12001002 11 -100.00 0 1"}));
}

TEST_F(OpeningInvoicesTest, CancelStoresNothingAndManyRowsGetNoBlanks)
{
    // More rows than the 100 that a shorter list is filled up to, so the grid has exactly 120 and
    // no blank ones.
    for (int i = 1; i <= 120; ++i)
        db.addAgingCr(opening, 21001001, 11, 1, QStringLiteral("B%1").arg(i), QDate(2026, 6, 1), Money::units(1));
    bool handedBack = false;
    std::unique_ptr<years::OpeningInvoicesDialog> d(years::makeOBBills(
        *parent, {opening, {0, 21001001, QStringLiteral("Cash Vendor")}, [&](Money, qint64) { handedBack = true; }},
        nullptr));
    EXPECT_EQ(d->windowTitle(), "Detail of Purchase Invoices");
    EXPECT_EQ(d->InvoicesGrid->rowCount(), 120);
    EXPECT_EQ(d->Tot->text(), "120.00");
    // Leaves an unsaved change in the grid, so that Cancel has something to throw away.
    yearstest::typeCell(d->InvoicesGrid, d->InvoicesGrid->model(), 0, 0, QStringLiteral("CHANGED"));
    QTest::mouseClick(d->CancelBttn, Qt::LeftButton);
    EXPECT_FALSE(handedBack);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingCr WHERE VendorInvNo = 'CHANGED'")), 0);
    // Only aging rows were added above, so a line here could come only from the dialog.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {opening}), 0);
}

// Receipt 7 settles invoice 23 in part. Each row of the table is one save of the customer's
// rows; afterwards the receipt's row names the invoice it settles.
// One invoice on two rows is refused before anything is written, by the save itself too:
// invoice numbers compared as numbers, a supplier's number in either case of its letters.
TEST_F(OpeningInvoicesTest, OneInvoiceOnTwoRowsIsRefused)
{
    struct Case {
        OpeningSide side;
        QString first;
        QString second;
        const char* message;
    };
    // The message repeats the later row's number as it was typed: 07 and not 7, aB-7 and not Ab-7.
    const Case cases[] = {
        {OpeningSide::Receivables, "7", "07",
         "Invoice No. 07 of 10-05-2026 is entered twice. Give each invoice its own number or date."},
        {OpeningSide::Payables, "Ab-7", "aB-7",
         "Invoice No. aB-7 of 10-05-2026 is entered twice. Give each invoice its own number or date."},
    };
    // Adds up the rows of all three tables that a save can write to, so one number shows whether
    // anything was stored.
    const QString stored = QStringLiteral("SELECT (SELECT COUNT(*) FROM AgingDr) + (SELECT COUNT(*) FROM AgingCr) + "
                                          "(SELECT COUNT(*) FROM SubTransactions)");
    const int before = count(stored);
    for (const Case& c : cases) {
        // The two alike rows share their date as well, and invoice 8 stands between them, so
        // comparing only neighbouring rows would miss the pair.
        const std::vector<OpeningInvoice> rows = {{0, c.first, QDate(2026, 5, 10), Money::units(5)},
                                                  {0, QStringLiteral("8"), QDate(2026, 5, 10), Money::units(6)},
                                                  {0, c.second, QDate(2026, 5, 10), Money::units(7)}};
        try {
            years::saveOpeningInvoices(db.conn(), c.side, opening, 1, {0, customer, QStringLiteral("City Stores")}, rows);
            // Reached only when the save is not refused. It records the failure without ending the
            // test, so the other case still runs.
            ADD_FAILURE() << c.message;
        } catch (const vouchers::PostingRefused& e) {
            EXPECT_EQ(e.reason(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(count(stored), before);
}

TEST_F(OpeningInvoicesTest, SettlementsFollowTheirInvoiceAcrossOneSave)
{
    // The two lists are matched by position: saved[i] is what stored[i] becomes, and entries
    // beyond the stored ones are new rows.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QDate>> stored; // the rows before the save
        std::vector<std::pair<QString, QDate>> saved;  // the same rows as saved (an empty number: deleted)
        QString settles;                               // what the receipt's row names afterwards
    };
    const QDate may(2026, 5, 10);
    const QDate june(2026, 6, 12);
    // In the first case, changing the rows one after the other would go wrong: 23 becoming 24
    // takes the receipt to 24, then 24 becoming 23 would take it back to 23. The save must work
    // out where each settlement goes from the state before any change.
    const Case cases[] = {
        // Two invoices trade numbers: the receipt stays with the one it paid, now 24.
        {"numbers traded", {{"23", may}, {"24", may}}, {{"24", may}, {"23", may}}, "24 2026-05-10"},
        // A second row keeps 23 of 10 May: the settlements stay with it when the first goes.
        {"the same invoice twice, one deleted", {{"23", may}, {"23", may}}, {{"", may}, {"23", may}}, "23 2026-05-10"},
        {"the same invoice twice, one renamed", {{"23", may}, {"23", may}}, {{"230", may}, {"23", may}}, "23 2026-05-10"},
        // A new row typed with the old number and date is another invoice: the settlements
        // follow the stored row to its new date.
        {"re-dated, a new row under its old date", {{"23", may}}, {{"23", june}, {"23", may}}, "23 2026-06-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one book, so the invoices and the receipt of the case before are cleared
        // first.
        db.conn().execute(QStringLiteral("DELETE FROM AgingDr"));
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 38"));
        for (const auto& [number, date] : c.stored)
            db.addAgingDr(opening, customer, 11, number.toLongLong(), date, Money::units(100));
        fixtures::AgingRow paid;
        paid.tranNo = db.addDocument(38, 7, QDate(2026, 8, 1));
        // The receipt's row is tied to its invoice by number, date and party alone. It starts at
        // 23 of 10 May in every case and settles 40 of the 100.
        paid.docNo = 23;
        paid.tranDate = may;
        paid.partyCode = customer;
        paid.tranType = 38;
        paid.totPayment = Money::units(40);
        db.addAgingDr(paid);

        auto rows = years::readOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, customer);
        // The loop below reads c.stored's partner in c.saved by row number, so the count must
        // agree before it starts.
        ASSERT_EQ(rows.size(), c.stored.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Only number and date are replaced. The rest of the row stays as it was read, so the
            // save can tell a stored row that was changed from a new one. An empty number makes it
            // delete the row.
            rows[i].number = c.saved[i].first;
            rows[i].date = c.saved[i].second;
        }
        // Added with 0 in the first field, as rows not stored before, even where number and date
        // equal those of an old row.
        for (std::size_t i = rows.size(); i < c.saved.size(); ++i)
            rows.push_back({0, c.saved[i].first, c.saved[i].second, Money::units(100)});
        years::saveOpeningInvoices(db.conn(), OpeningSide::Receivables, opening, 1,
                                   {0, customer, QStringLiteral("City Stores")}, rows);
        // Looks the receipt's row up by its own TranNo, which the save does not change, and joins
        // number and date into a text such as "24 2026-05-10".
        EXPECT_EQ(scalar(QStringLiteral("SELECT DocNo || ' ' || TranDate FROM AgingDr WHERE TranNo = ?"),
                         {paid.tranNo}).toString(),
                  c.settles);
    }
}

} // namespace
