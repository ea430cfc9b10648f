// The conversion of a saved sale invoice into a delivery challan, without windows: the
// challan's number, header and lines, the invoice's mark, and the refusals and failures that
// must leave the book as it was.

#include "fixtures/TestDatabase.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/ConversionRules.h"

#include <gtest/gtest.h>

#include <optional>

#include <QStringList>

namespace {

using text::Money;
using namespace vouchers;

// The parse result is dereferenced unchecked, so the text must be a valid amount. That holds for
// the literals written in these tests; text that can fail to parse needs its own check.
Money amt(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Arguments run in the order in which lines() prints the columns, with one quantity where the
// table has StockIn and StockOut. Nothing is calculated here: gross, discount and value must be
// passed so that they agree, as in 480 x 3.5 = 1680, less 5 percent (84), leaves 1596.
StockLine line(const char* code, const char* name, double crtn, double crtnPcs, double bonus, double bonusPcs,
               double quantity, const char* unit, const char* rate, const char* gross, double discRate,
               const char* discAmt, const char* value, double scheme, double foc, double packPcs, const char* packing)
{
    StockLine l;
    l.itemCode = QString::fromLatin1(code);
    l.itemName = QString::fromLatin1(name);
    l.crtn = crtn;
    l.crtnPcs = crtnPcs;
    l.bonus = bonus;
    l.bonusPcs = bonusPcs;
    l.quantity = quantity;
    l.unit = QString::fromLatin1(unit);
    l.rate = amt(rate);
    l.grossAmt = amt(gross);
    l.discRate = discRate;
    l.discAmt = amt(discAmt);
    l.itemValue = amt(value);
    l.schemeQty = scheme;
    l.foc = foc;
    l.packPcs = packPcs;
    l.packing = QString::fromLatin1(packing);
    return l;
}

class ConversionRulesTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object, so changes one test makes to the book or
    // the session do not reach the next. Location 2 is added because invoice() places its goods
    // there, and the session's year runs from 1 July to 30 June because the date refusals are
    // measured against it.
    void SetUp() override
    {
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                         "VALUES (2, 'Back Store', '')"));
        session.fyid = 1;
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
        session.currencySymbol = QStringLiteral("Rs.");
    }

    // A saved invoice, serial 7, dated 20 November, 30 credit days, at the back store: three
    // lines worth 2,887.00; discount 6, carriage 30, net 2,911.00, received 1,000.00.
    PostedDocument invoice()
    {
        // Callers change single fields of the returned copy before saving, so each test states
        // only what differs from this invoice. A test that saves more than one gives the others
        // their own docNo.
        PostedDocument d;
        DocumentHeader& h = d.header;
        h.docNo = 7;
        h.tranDate = QDate(2026, 11, 20);
        h.dueDate = QDate(2026, 12, 20);
        h.nature = QStringLiteral("30");
        h.empId = 2;
        h.desc = QStringLiteral("December order");
        h.tranType = 32;
        h.d1 = QStringLiteral("PO-55");
        h.d1Date = QStringLiteral("01-11-2026");
        // On the invoice the two party fields differ: sales account first, customer second. The
        // expected challan has the customer in both, so a plain copy of the header would be
        // caught.
        h.partyCode = DefaultSalesAccount;
        h.partyCode2 = customer;
        // The array counts from 0 and the columns from 1: texts[0] is stored as text1, texts[2] as
        // text3.
        h.texts[0] = QStringLiteral("Retail Mart");
        h.texts[1] = QStringLiteral("12 Mall Road");
        h.texts[2] = QStringLiteral("555-0101");
        h.discount = amt("6");
        // These three agree with the lines below: quantities 3.6667 + 2 + 1 = 6.6667, kept as
        // 6.67; Crtn 3.5 + 2 + 1 = 6.5; bonus 1/6, kept as 0.1667. They are not part of the net
        // amount, which is 2887 - 6 + 30 = 2911.
        h.tax1 = amt("6.67");
        h.tax2 = amt("6.5");
        h.additionalTax = amt("0.1667");
        h.carriage = amt("30");
        h.trAmount = amt("2911");
        h.received = amt("1000");
        h.balance = amt("1911");
        h.wordsAmt = QStringLiteral("two thousand, nine hundred eleven and 00/100 only.");
        h.locationFrom = h.locationTo = 2;
        h.fyid = 1;
        h.user = 1;
        h.time = QDateTime(QDate(2026, 11, 20), QTime(9, 0));
        // The first line has fractions and a bonus, so rounding on the way to the challan would
        // show: 3.5 + 1/6 gives 3.6667, and at 6 pieces each that is 21 and 1 pieces. The third
        // has a gross of 1000 for a rate of 999.99, so a gross worked out again from the rate
        // would differ from the one carried over.
        d.lines = {line("SOAP01", "Soap Bar", 3.5, 21, 1.0 / 6.0, 1, 3.6667, "Ctn", "480", "1680", 5, "84", "1596", 12, 1,
                        6, "6 x 1"),
                   line("TEA01", "Tea", 2, 24, 0, 0, 2, "Box", "150.5", "301", 0, "0", "301", 0, 0, 12, "12 x 250g"),
                   line("OIL01", "Cooking Oil", 1, 4, 0, 0, 1, "Tin", "999.99", "1000", 1, "10", "990", 0, 0, 4,
                        "4 x 5L")};
        return d;
    }

    // Returns the key of the stored row (TranNo), which the other helpers take. It is not the
    // document number: that is docNo, set by the caller.
    qint64 save(const PostedDocument& d) { return postDocument(db.conn(), saleInvoiceKind(), d); }

    // `againOf`: the keys of the live challans converted again beside, as agreed.
    ConvertedDocument convert(qint64 tranNo, const QDateTime& when = QDateTime(QDate(2026, 12, 12), QTime(10, 30)),
                              const std::vector<qint64>& againOf = {})
    {
        // Uses the session as it stands at the call, so a test can change the user or the year
        // first. The clock is passed in, which keeps the expected dates fixed.
        return convertDocument(db.conn(), saleInvoiceToChallan(), tranNo, session, when, againOf);
    }

    // Every column of a Transactions row as "name=value", amounts to four decimals.
    QString header(qint64 tranNo)
    {
        // All columns are read on purpose: a column added to Transactions appears in the output
        // and makes the full comparison fail until someone decides what a conversion writes there.
        const auto rs = db.conn().select(QStringLiteral("SELECT * FROM Transactions WHERE TranNo = ?"), {tranNo});
        // Without this return, front() on an empty result would be undefined behaviour; with it, a
        // missing row shows up as a readable mismatch.
        if (rs.rows.empty())
            return QStringLiteral("(none)");
        const db::Columns cols(rs.columns);
        const db::Record r(cols, rs.rows.front());
        // These names must match the column names letter for letter, including the lower case of
        // carriage and tramount, because the lookup is case-sensitive. A name that does not match
        // is printed as raw text instead of with four decimals.
        static const QStringList amounts{QStringLiteral("Numeric1"), QStringLiteral("Numeric2"),
                                         QStringLiteral("Discount"), QStringLiteral("Tax1"),
                                         QStringLiteral("Tax2"),     QStringLiteral("AdditionalTax"),
                                         QStringLiteral("carriage"), QStringLiteral("tramount"),
                                         QStringLiteral("Received"), QStringLiteral("Balance")};
        QStringList out;
        for (int i = 0; i < cols.count(); ++i) {
            const QString name = cols.name(i);
            // The key and the version are the book's, not what the document holds.
            if (name == QStringLiteral("TranNo") || name == QStringLiteral("Version"))
                continue;
            out << name + QLatin1Char('=') +
                       (amounts.contains(name) ? r.money(i).toPlainString(4) : r.text(i));
        }
        return out.join(QLatin1Char('\n'));
    }

    // The item lines of a document, one per line, in serial order.
    QString lines(qint64 tranNo)
    {
        QStringList out;
        // The sort makes the text comparable, since SQL promises no row order without it. The
        // order of the columns here is the order of the fields in the expected strings.
        const auto rs = db.conn().select(
            QStringLiteral("SELECT Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, StockOut, Unit, "
                           "Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, PackPcs, Packing, LocationID "
                           "FROM StockFlow WHERE TranNo = ? ORDER BY Serial"),
            {tranNo});
        const db::Columns cols(rs.columns);
        for (const auto& values : rs.rows) {
            const db::Record r(cols, values);
            QStringList f;
            for (int i = 0; i < cols.count(); ++i) {
                const QString name = cols.name(i);
                // Null is spelled out so that it differs from an empty text: an unused StockIn
                // prints as "null", while a packing that was cleared leaves nothing between its
                // bars.
                if (r.isNull(i))
                    f << QStringLiteral("null");
                else if (QStringList{"Rate", "GrossAmt", "DiscAmt", "ItemValue"}.contains(name))
                    f << r.money(i).toPlainString(2);
                else
                    f << r.text(i);
            }
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }

    // For queries that return a single number; parameters are bound in the order of the question
    // marks.
    qint64 count(const QString& sql, const db::Params& p = {}) { return db.conn().scalar(sql, p).toLongLong(); }
    qint64 challans() { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 94")); }
    qint64 allLines() { return count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")); }
    // Gives number and date joined by a slash, so an invoice that was not converted reads "/". The
    // row must exist, because front() is taken without a check.
    QString mark(qint64 tranNo)
    {
        const auto rs = db.conn().select(QStringLiteral("SELECT D2, D2Date FROM Transactions WHERE TranNo = ?"), {tranNo});
        return rs.rows.front().at(0).toString() + QLatin1Char('/') + rs.rows.front().at(1).toString();
    }

    fixtures::TestDatabase db;
    qint64 customer = 0;
    SessionValues session;
};

TEST_F(ConversionRulesTest, TheChallanCarriesTheInvoiceAndTheInvoiceNamesTheChallan)
{
    const qint64 inv = save(invoice());
    // Converted on 12 December with 30 credit days, so the due date is 11 January, not the
    // invoice's own 20 December.
    const ConvertedDocument c = convert(inv);
    EXPECT_EQ(c.docNo, 1);
    // The employee, header discount, carriage and received amount are dropped to zero, while the
    // total of 2911 and its wording are carried over. The balance is not the invoice's 1911 but
    // the sum of the line values: 1596 + 301 + 990 = 2887. The invoice's number, 7, goes into
    // text10.
    EXPECT_EQ(header(c.tranNo), QStringLiteral("DocNo=1\n"
                                               "TranDate=2026-12-12\n"
                                               "DueDate=2027-01-11\n"
                                               "Nature=30\n"
                                               "EmpID=0\n"
                                               "Desc=December order\n"
                                               "TranType=94\n"
                                               "D1=PO-55\n"
                                               "D1Date=01-11-2026\n"
                                               "D2=\n"
                                               "D2Date=\n"
                                               "partycode=%1\n"
                                               "partycode2=%1\n"
                                               "text1=Retail Mart\n"
                                               "text2=12 Mall Road\n"
                                               "text3=555-0101\n"
                                               "text4=\ntext5=\ntext6=\ntext7=\ntext8=\ntext9=\n"
                                               "text10=7\n"
                                               "text11=\ntext12=\n"
                                               "Numeric1=0.0000\n"
                                               "Numeric2=0.0000\n"
                                               "Discount=0.0000\n"
                                               "Tax1=6.6700\n"
                                               "Tax2=6.5000\n"
                                               "AdditionalTax=0.1667\n"
                                               "carriage=0.0000\n"
                                               "tramount=2911.0000\n"
                                               "Received=0.0000\n"
                                               "Balance=2887.0000\n"
                                               "WordsAmt=two thousand, nine hundred eleven and 00/100 only.\n"
                                               "LocationFrom=2\n"
                                               "LocationTo=2\n"
                                               "fyid=1\n"
                                               "UserAdded=1\n"
                                               "TimeAdded=2026-12-12 10:30:00\n"
                                               "UserEdited=1\n"
                                               "TimeEdited=2026-12-12 10:30:00\n"
                                               "Cancel=0")
                                    .arg(customer));
    // Three lines with the invoice's serials, quantities, rates and amounts, all at its
    // location, without packing.
    EXPECT_EQ(lines(c.tranNo), QStringLiteral("1|SOAP01|Soap Bar|3.5|21|0.16666666666666666|1|null|3.6667|Ctn|480.00|"
                                              "1680.00|5|84.00|1596.00|12|1|6||2\n"
                                              "2|TEA01|Tea|2|24|0|0|null|2|Box|150.50|301.00|0|0.00|301.00|0|0|12||2\n"
                                              "3|OIL01|Cooking Oil|1|4|0|0|null|1|Tin|999.99|1000.00|1|10.00|990.00|"
                                              "0|0|4||2"));
    // A challan has neither ledger lines nor an open amount.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {c.tranNo}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {c.tranNo}), 0);
    // The mark holds the challan's document number, not its key, and the day of conversion written
    // day first, unlike the year-first dates in TranDate and DueDate.
    EXPECT_EQ(mark(inv), "1/12-12-2026");
    // The invoice itself is otherwise untouched: its lines keep their packing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ? AND Packing <> ''"), {inv}), 3);
}

TEST_F(ConversionRulesTest, ChallansAreNumberedInTheirOwnSeriesPerYear)
{
    struct Case {
        const char* name;
        // The pairs are inserted in the order given, which is deliberately not sorted.
        std::vector<std::pair<int, qint64>> challans; // (fyid, DocNo) already there
        qint64 expected;
    };
    // In the second case the numbers 3, 11 and 4 must give 12: counting the rows would give 4,
    // following the last one inserted would give 5, and filling the first gap would give 1. In the
    // third, the 40 belongs to year 2, so year 1 goes on from its own 2 to 3.
    const std::vector<Case> cases{
        {"first challan of the year", {}, 1},
        {"highest of the year plus one", {{1, 3}, {1, 11}, {1, 4}}, 12},
        {"other years do not count", {{2, 40}, {1, 2}}, 3},
        {"only another year's challans", {{2, 40}}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the challans and the invoice of the case before, so that the highest number
        // depends on this case's list alone.
        db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
        for (const auto& [fyid, docNo] : k.challans) {
            fixtures::Document d;
            d.tranType = 94;
            d.docNo = docNo;
            d.fyid = fyid;
            db.addDocument(d);
        }
        // Invoice numbers run far above the challans' and do not matter.
        PostedDocument d = invoice();
        d.header.docNo = 500;
        const qint64 inv = save(d);
        const ConvertedDocument c = convert(inv);
        EXPECT_EQ(c.docNo, k.expected);
        // The number reported to the caller and the one stored in the row are compared separately,
        // since the user is told the first and the book keeps the second.
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"), {c.tranNo}).toLongLong(),
                  k.expected);
        EXPECT_EQ(mark(inv), QString::number(k.expected) + QStringLiteral("/12-12-2026"));
    }
}

TEST_F(ConversionRulesTest, DueDateIsTheDayOfConversionPlusTheInvoicesCreditDays)
{
    struct Case {
        const char* terms;
        QDate today;
        const char* due;
    };
    // The number at the start of the terms is what counts: "45 days" from 1 July gives 15 August.
    // Empty terms count as 0 days, so the challan is due on the day it is made.
    const Case cases[] = {
        {"30", QDate(2026, 12, 12), "2027-01-11"},
        {"0", QDate(2027, 6, 30), "2027-06-30"},
        {"45 days", QDate(2026, 7, 1), "2026-08-15"},
        {"", QDate(2026, 9, 3), "2026-09-03"},
    };
    // All four invoices stay in the same book, so each gets its own number, from 7 to 10.
    qint64 serial = 7;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.terms);
        PostedDocument d = invoice();
        d.header.docNo = serial++;
        d.header.nature = QString::fromLatin1(k.terms);
        const ConvertedDocument c = convert(save(d), QDateTime(k.today, QTime(8, 0)));
        const auto rs = db.conn().select(QStringLiteral("SELECT TranDate, DueDate, Nature FROM Transactions "
                                                        "WHERE TranNo = ?"),
                                         {c.tranNo});
        EXPECT_EQ(rs.rows.front().at(0).toString(), k.today.toString(Qt::ISODate));
        EXPECT_EQ(rs.rows.front().at(1).toString(), QString::fromLatin1(k.due));
        // The terms are carried over as typed: "45 days" stays "45 days" and is not cut down to
        // the number used for the due date.
        EXPECT_EQ(rs.rows.front().at(2).toString(), QString::fromLatin1(k.terms));
    }
}

TEST_F(ConversionRulesTest, WalkInCustomerKeepsTheNameTypedOnTheInvoice)
{
    PostedDocument d = invoice();
    d.header.partyCode2 = WalkInCustomerAccount;
    // The typed name differs from the fixture's customer, so a name looked up from an account
    // would show. Its apostrophe would also end the literal early if the name were pasted into the
    // SQL text.
    d.header.texts[0] = QStringLiteral("Ahmed O'Neil");
    d.header.texts[1].clear();
    d.header.texts[2].clear();
    const ConvertedDocument c = convert(save(d));
    const auto rs = db.conn().select(QStringLiteral("SELECT partycode, partycode2, text1 FROM Transactions "
                                                    "WHERE TranNo = ?"),
                                     {c.tranNo});
    EXPECT_EQ(rs.rows.front().at(0).toLongLong(), WalkInCustomerAccount);
    EXPECT_EQ(rs.rows.front().at(1).toLongLong(), WalkInCustomerAccount);
    EXPECT_EQ(rs.rows.front().at(2).toString(), "Ahmed O'Neil");
}

TEST_F(ConversionRulesTest, ConvertingTwiceGivesTwoChallansAndTheInvoiceNamesTheSecond)
{
    const qint64 inv = save(invoice());
    const ConvertedDocument first = convert(inv);
    // The invoice already has a live challan, so a second conversion goes through only when that
    // challan's key is passed as agreed.
    const ConvertedDocument second = convert(inv, QDateTime(QDate(2026, 12, 14), QTime(9, 15)), {first.tranNo});
    EXPECT_EQ(first.docNo, 1);
    EXPECT_EQ(second.docNo, 2);
    EXPECT_NE(first.tranNo, second.tranNo);
    EXPECT_EQ(challans(), 2);
    // Compares the content of both challans, location included; the second must be made from the
    // invoice's lines and must leave the first one's alone.
    EXPECT_EQ(lines(first.tranNo), lines(second.tranNo));
    // The invoice has room for one mark, so the second conversion overwrites 1/12-12-2026.
    EXPECT_EQ(mark(inv), "2/14-12-2026");
    // Agreed beside the first challan while the invoice names the second by now, or agreed to
    // nothing: refused, saying what happened, nothing written.
    const struct {
        std::vector<qint64> agreed;
        const char* refusal;
    } cases[] = {
        {{first.tranNo}, "This sale invoice was converted to Delivery Challan No. 2 meanwhile elsewhere."},
        {{}, "This sale invoice was converted to Delivery Challan No. 1 and to Delivery Challan No. 2 meanwhile "
             "elsewhere."},
    };
    for (const auto& c : cases) {
        try {
            convert(inv, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), c.agreed);
            // Reached only when no exception came. It records the failure and lets the checks
            // below still run; an exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "converted";
        } catch (const ConversionRefused& r) {
            EXPECT_EQ(r.title(), "Cannot Save");
            EXPECT_EQ(r.reason(), c.refusal);
        }
        EXPECT_EQ(challans(), 2);
        EXPECT_EQ(mark(inv), "2/14-12-2026");
    }
}

TEST_F(ConversionRulesTest, RefusalsWriteNothing)
{
    const qint64 inv = save(invoice());
    PostedDocument cancelled = invoice();
    cancelled.header.docNo = 8;
    cancelled.header.cancel = true;
    const qint64 cancelledInv = save(cancelled);
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    // The clerk has right 90 withheld and the other user has an entry saying it is not withheld.
    // Having an entry must therefore not be enough for a refusal; its value decides.
    db.setRightWithheld(90, clerk, true);
    const int other = db.addUser(QStringLiteral("Other"));
    db.setRightWithheld(90, other, false);
    fixtures::Document challan;
    challan.tranType = 94;
    challan.docNo = 4;
    // This challan serves twice: as a source of the wrong type in the cases, and as number 4 in
    // the series, which makes the later conversions 5 and 6.
    const qint64 existing = db.addDocument(challan);

    struct Case {
        const char* name;
        qint64 tranNo;
        int user;
        QDateTime when;
        const char* title;
        const char* reason;
    };
    const QDateTime inYear(QDate(2026, 12, 12), QTime(10, 0));
    // The two date cases sit right at the edges: midnight opening the day after the year, and
    // 23:59 on the day before it. A challan's key gets the same answer as a key that does not
    // exist, so the source is matched by type as well as by key.
    const Case cases[] = {
        {"cancelled invoice", cancelledInv, 1, inYear, "Cannot Save",
         "This sale invoice is cancelled. A cancelled sale invoice cannot be converted."},
        {"right 90 withheld", inv, clerk, inYear, "Not Allowed", "You do not have access to New Delivery Challans"},
        {"after the year", inv, 1, QDateTime(QDate(2027, 7, 1), QTime(0, 0)), "Cannot Save",
         "Transaction date cannot be after ending date of financial year."},
        {"before the year", inv, 1, QDateTime(QDate(2026, 6, 30), QTime(23, 59)), "Cannot Save",
         "Transaction date cannot be before starting date of financial year."},
        {"invoice gone", inv + 100, 1, inYear, "Cannot Save",
         "This transaction no longer exists. It may have been deleted."},
        {"a challan is no invoice", existing, 1, inYear, "Cannot Save",
         "This transaction no longer exists. It may have been deleted."},
    };
    // Counted after all the fixtures are in place, so any difference later comes from a refused
    // conversion.
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
    const qint64 stock = allLines();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        session.user = k.user;
        try {
            // Called directly with no list of agreed challans; none is needed, as neither invoice
            // has been converted at this point.
            convertDocument(db.conn(), saleInvoiceToChallan(), k.tranNo, session, k.when);
            ADD_FAILURE() << "converted";
        } catch (const ConversionRefused& r) {
            EXPECT_EQ(r.title(), QString::fromLatin1(k.title));
            EXPECT_EQ(r.reason(), QString::fromLatin1(k.reason));
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), rows);
        EXPECT_EQ(allLines(), stock);
        // Both invoices are checked in each round, so a mark written on the wrong one is noticed
        // too.
        EXPECT_EQ(mark(inv), "/");
        EXPECT_EQ(mark(cancelledInv), "/");
    }
    // The first and last days of the year are inside it; a user with the right converts.
    session.user = other;
    const ConvertedDocument five = convert(inv, QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
    EXPECT_EQ(five.docNo, 5);
    session.user = 1;
    // The invoice has challan 5 by now, so its key must be passed, or this would be refused for
    // that reason and say nothing about the date.
    EXPECT_EQ(convert(inv, QDateTime(QDate(2027, 6, 30), QTime(23, 59)), {five.tranNo}).docNo, 6);
}

TEST_F(ConversionRulesTest, AFailureHalfWayLeavesNothing)
{
    // The database refuses one step of the conversion; everything before it is undone.
    struct Case {
        const char* name;
        const char* trigger;
    };
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open with
    // its earlier changes. Whatever was written before the failing step therefore disappears only
    // if the conversion rolls back itself.
    const Case cases[] = {
        {"the challan's header", "CREATE TRIGGER fail BEFORE INSERT ON Transactions WHEN NEW.TranType = 94 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the third line", "CREATE TRIGGER fail BEFORE INSERT ON StockFlow WHEN NEW.Serial = 3 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the invoice's mark", "CREATE TRIGGER fail BEFORE UPDATE OF D2 ON Transactions "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
    };
    // Saved before any trigger exists, because its own third line would set off the second one.
    const qint64 inv = save(invoice());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db.conn().execute(QString::fromLatin1(k.trigger));
        // A database failure must come out as db::Error; a ConversionRefused, which is meant for
        // the rules, would fail here.
        EXPECT_THROW(convert(inv), db::Error);
        // All the triggers share one name, so each must be dropped before the next can be created,
        // and before the final conversion can succeed.
        db.conn().execute(QStringLiteral("DROP TRIGGER fail"));
        EXPECT_EQ(challans(), 0);
        // The three lines left are the invoice's own.
        EXPECT_EQ(allLines(), 3);
        EXPECT_EQ(mark(inv), "/");
        // A transaction left open would take in whatever is written next on this connection.
        EXPECT_FALSE(db.conn().inTransaction());
    }
    // The book is usable afterwards: the next try converts whole.
    EXPECT_EQ(convert(inv).docNo, 1);
    EXPECT_EQ(allLines(), 6);
}

TEST(ConversionDateRefusal, OnlyTheDaysOfTheYearAreAccepted)
{
    const QDate start(2026, 7, 1), end(2027, 6, 30);
    struct Case {
        QDate today;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        {QDate(2026, 6, 30), "Transaction date cannot be before starting date of financial year."},
        {QDate(2026, 7, 1), ""},
        {QDate(2026, 12, 12), ""},
        {QDate(2027, 6, 30), ""},
        {QDate(2027, 7, 1), "Transaction date cannot be after ending date of financial year."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.today.toString(Qt::ISODate).toStdString());
        // No value means the day is accepted. It is turned into an empty string so that one
        // comparison serves both outcomes; Qt treats a null and an empty QString as equal.
        const auto refusal = conversionDateRefusal(k.today, start, end);
        EXPECT_EQ(refusal.value_or(QString()), QString::fromLatin1(k.refusal));
    }
}

} // namespace

namespace {

using namespace vouchers;

// What each route writes from a source header and its line sums, without a book: the
// references taken from the source, and the ledger sides taken from the signs of the sums.
TEST(ConvertedDocument, RoutesTakeTheirReferencesAndSidesFromTheSource)
{
    // The amounts are left unset here, so the totals expected below can come only from the sums
    // passed beside the header.
    DocumentHeader order;
    order.docNo = 15;
    order.tranDate = QDate(2027, 3, 3);
    order.nature = QStringLiteral("30");
    order.empId = 2;
    order.desc = QStringLiteral("Eid stock");
    order.d1 = QStringLiteral("PO-77");
    // Deliberately not a date: the route from a challan must carry this text unchanged, while the
    // two routes from an order replace it with the order's own date, 03-03-2027.
    order.d1Date = QStringLiteral("next Monday");
    order.partyCode = order.partyCode2 = 12001002;
    order.texts[0] = QStringLiteral("Retail Mart");
    order.locationTo = 2;
    SessionValues session;
    session.fyid = 1;
    session.user = 3;
    // Differs from the source's location 2, so the result shows which one a route takes: 1 for the
    // routes from an order, 2 for the route from a challan.
    session.sLocation = 1;
    // Two days after the order, so the due date shows its base: 30 days from 5 March is 4 April,
    // whereas from the order's date it would be 2 April. The afternoon hour tests the 12-hour
    // form, 03:04:09 PM.
    const QDateTime now(QDate(2027, 3, 5), QTime(15, 4, 9));
    const auto money = [](const char* t) { return *text::Money::parse(QString::fromLatin1(t)); };
    // The values must agree with each other: 5.5 + 0.1 = 5.6, and gross 1662 less discount 54 is
    // net 1608.
    const SourceSums sums{money("5.6"), money("5.5"), money("0.1"), money("1662"), money("54"), money("1608")};

    struct Case {
        const ConversionRoute* route;
        // An empty field between two bars means the route leaves it blank, as both of the routes
        // that make an invoice do with text6.
        const char* header; // D1Date|D2|D2Date|text6|partycode|EmpID|LocationTo|DueDate
    };
    const Case cases[] = {
        {&saleOrderToInvoice(), "03-03-2027||||40001001|2|1|2027-04-04"},
        {&saleOrderToChallan(), "03-03-2027|15|03-03-2027|03:04:09 PM|12001002|0|1|2027-04-04"},
        {&challanToSaleInvoice(), "next Monday|15|03-03-2027||40001001|0|2|2027-04-04"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.route->targetWindow.toStdString());
        const DocumentHeader h = convertedHeader(*k.route, order, sums, 9, session, now);
        const QString shown = QStringList{h.d1Date,
                                          h.d2,
                                          h.d2Date,
                                          h.texts[5],
                                          QString::number(h.partyCode),
                                          QString::number(h.empId),
                                          QString::number(h.locationTo),
                                          h.dueDate.toString(Qt::ISODate)}
                                  .join(QLatin1Char('|'));
        EXPECT_EQ(shown, QString::fromLatin1(k.header));
        EXPECT_EQ(h.tranDate, now.date());
        // Total and balance are both the net of the sums, not the gross of 1662.
        EXPECT_EQ(h.trAmount, money("1608"));
        EXPECT_EQ(h.balance, money("1608"));
    }

    // The order's route credits the gross and takes the discount's side from its sign; the
    // challan's credits the net. A negative total is posted negative and reads as zero in words.
    struct Sides {
        const ConversionRoute* route;
        const char* gross;
        const char* discount;
        const char* net;
        // Written as account, side and amount, in posting order; the lists are compared in order,
        // so a changed sequence fails.
        QStringList lines;
        const char* words;
    };
    // From an order, 1608 and 54 on the debit side meet 1662 on the credit side. A discount of -10
    // changes sides and is posted as a positive 10, so 110 meets 100 + 10; a discount of 0 gives
    // no line. The total behaves differently: -1250 keeps its sides and its sign. The route to a
    // challan posts nothing but still fills in the words.
    const Sides sides[] = {
        {&saleOrderToInvoice(), "1662", "54", "1608",
         {"12001002 Dr 1608.00", "40001001 Cr 1662.00", "60001002 Dr 54.00"},
         "one thousand, six hundred eight and 00/100 only."},
        {&saleOrderToInvoice(), "100", "-10", "110", {"12001002 Dr 110.00", "40001001 Cr 100.00", "60001002 Cr 10.00"},
         "one hundred ten and 00/100 only."},
        {&saleOrderToInvoice(), "312", "0", "312", {"12001002 Dr 312.00", "40001001 Cr 312.00"},
         "three hundred twelve and 00/100 only."},
        {&saleOrderToInvoice(), "-1250", "0", "-1250", {"12001002 Dr -1250.00", "40001001 Cr -1250.00"},
         "zero and 00/100 only."},
        {&challanToSaleInvoice(), "1662", "54", "1608", {"12001002 Dr 1608.00", "40001001 Cr 1608.00"},
         "one thousand, six hundred eight and 00/100 only."},
        {&saleOrderToChallan(), "1662", "54", "1608", {}, "one thousand, six hundred eight and 00/100 only."},
    };
    for (const Sides& k : sides) {
        SCOPED_TRACE(std::string(k.net) + " to " + k.route->targetWindow.toStdString());
        const SourceSums s{money("1"), money("1"), money("0"), money(k.gross), money(k.discount), money(k.net)};
        const DocumentHeader h = convertedHeader(*k.route, order, s, 9, session, now);
        // The ledger is built from the converted header, not from the order, so the header has to
        // be made first.
        const std::vector<LedgerLine> ledger = convertedLedger(*k.route, h, s);
        QStringList lines;
        for (const LedgerLine& l : ledger)
            lines << QStringLiteral("%1 %2 %3").arg(l.accCode).arg(l.debit ? "Dr" : "Cr",
                                                                   text::formatNumber(l.amount, u"0.00"));
        EXPECT_EQ(lines, k.lines);
        const LedgerTotals t = ledgerTotals(ledger);
        // Debits and credits must be equal for every row, including the negative one, where both
        // come to -1250, and the challan's empty ledger.
        EXPECT_EQ(t.debit, t.credit);
        EXPECT_EQ(h.wordsAmt, QString::fromLatin1(k.words));
    }
}

} // namespace
