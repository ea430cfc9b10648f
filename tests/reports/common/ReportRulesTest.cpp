// The report kit's rules: the document references, the default period, the grid query's
// exact totals and the drill-down table.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "reports/common/ReportRules.h"

#include <gtest/gtest.h>

using text::Money;

namespace {

Money amount(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

TEST(ReportRules, DocumentReferencesReadTheKindsCaptionsAndTheSerial)
{
    fixtures::TestDatabase db;
    const qint64 bom = db.addDocument(95, 12, db.today());
    const qint64 jv = db.addDocument(41, 3, db.today());
    struct Case {
        qint64 tranNo;
        const char* shortRef;
        const char* longRef;
    };
    const Case cases[] = {
        {bom, "BM 12", "Bill of Material No. 12"},
        {jv, "JV 3", "General Journal No. 3"},
    };
    const QString sql = QStringLiteral("SELECT %1 AS S, %2 AS L FROM TranType INNER JOIN Transactions "
                                       "ON TranType.TranType = Transactions.TranType WHERE Transactions.TranNo = ?")
                            .arg(reports::TranRefShort(), reports::TranRefLong());
    for (const Case& c : cases) {
        db::Recordset rs = db::Recordset::open(db.conn(), sql, {c.tranNo});
        ASSERT_TRUE(rs.hasRow());
        EXPECT_EQ(rs.text("S"), QString::fromLatin1(c.shortRef));
        EXPECT_EQ(rs.text("L"), QString::fromLatin1(c.longRef));
    }

    // Aliased tables, and the short reference sorting as text.
    const QString sorted = QStringLiteral("SELECT %1 AS S FROM TranType K INNER JOIN Transactions D "
                                          "ON K.TranType = D.TranType WHERE D.TranType IN (41, 95) ORDER BY %1")
                               .arg(reports::TranRefShort(QStringLiteral("K"), QStringLiteral("D")));
    db.addDocument(41, 12, db.today());
    db::Recordset rs = db::Recordset::open(db.conn(), sorted);
    QStringList order;
    for (bool on = rs.first(); on; on = rs.next())
        order << rs.text("S");
    EXPECT_EQ(order.join(u','), QStringLiteral("BM 12,JV 12,JV 3"));
}

TEST(ReportRules, DefaultPeriodIsTodayInsideTheYearElseTheWholeYear)
{
    const QDate start(2026, 7, 1);
    const QDate end(2027, 6, 30);
    struct Case {
        QDate today;
        QDate from;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2026, 12, 12), QDate(2026, 12, 12), QDate(2026, 12, 12)},
        {start, start, start},
        {end, end, end},
        {QDate(2026, 6, 30), start, end},
        {QDate(2027, 7, 1), start, end},
    };
    for (const Case& c : cases) {
        const reports::ReportPeriod p = reports::defaultPeriod(c.today, start, end);
        EXPECT_EQ(p.from, c.from) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.to, c.to) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(ReportRules, GridQueryOpensBoundAndTotalsExactly)
{
    fixtures::TestDatabase db;
    const qint64 t = db.addDocument(41, 1, db.today());
    // Amounts a binary double would not sum exactly; one line has no debit at all.
    db.addDebit(t, 10001001, amount("0.10"));
    db.addDebit(t, 10001001, amount("0.20"));
    db.addDebit(t, 10001001, amount("1234567890.05"));
    db.addCredit(t, 40001001, amount("1234567890.35"));
    db.addDebit(t, 50001004, amount("-0.30"));
    db.addCredit(t, 40001001, amount("-0.30"));

    db::Recordset rs = db::Recordset::open(db.conn(), QStringLiteral("SELECT 1 AS Old"));
    const reports::ReportQuery q{QStringLiteral("SELECT Debit, Credit FROM SubTransactions WHERE TranNo = ? "
                                                "ORDER BY Serial"),
                                 {t}};
    const std::vector<Money> totals =
        reports::openReportQuery(db.conn(), rs, q, {QStringLiteral("Debit"), QStringLiteral("credit")});
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], amount("1234567890.05"));
    EXPECT_EQ(totals[1], amount("1234567890.05"));
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.count(), 6);
    EXPECT_EQ(rs.at(), 0); // the first line is current for the bound boxes

    // A value with a quote is bound, not written into the statement; a failing statement
    // leaves the recordset closed.
    const reports::ReportQuery quoted{QStringLiteral("SELECT AccName FROM AccLevel3 WHERE AccName = ?"),
                                      {QStringLiteral("O'Brien")}};
    EXPECT_TRUE(reports::openReportQuery(db.conn(), rs, quoted, {}).empty());
    EXPECT_EQ(rs.count(), 0);
    const reports::ReportQuery broken{QStringLiteral("SELECT Nope FROM SubTransactions"), {}};
    EXPECT_THROW(reports::openReportQuery(db.conn(), rs, broken, {}), db::Error);
    EXPECT_FALSE(rs.isOpen());
}

TEST(ReportRules, DrillTableFollowsTheKindsDecimalText)
{
    const auto table = reports::entryDrillTargets();
    struct Case {
        const char* text;
        int right;
        const char* window;
    };
    const Case cases[] = {
        {"11", 14, "OpeningBalancesAcc"},   {"22", 59, "PurchaseBillsSimple"}, {"25", 62, "PurchaseReturns"},
        {"28", 66, "BankPayments"},         {"29", 70, "CashPayments"},        {"32", 94, "SaleInvoicesSimple"},
        {"35", 100, "SaleReturns"},         {"38", 104, "BankReceipts"},       {"39", 108, "CashReceipts"},
        {"41", 124, "GeneralJournal"},      {"43", 128, "InventoryTransfers"}, {"45", 144, "AddInventory"},
        {"47", 144, "ReduceInventory"},     {"92", 54, "PurchaseOrders"},      {"93", 88, "SaleOrders"},
        {"94", 92, "DeliveryChallans"},
    };
    for (const Case& c : cases) {
        const reports::DrillTarget* t = reports::drillTarget(table, QString::fromLatin1(c.text));
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->rightId, c.right) << c.text;
        EXPECT_STREQ(t->window, c.window);
        EXPECT_EQ(t->handsOverDocument, std::string(c.text) != "11");
    }
    for (const char* none : {"51", "", "032", "32.0", "95"})
        EXPECT_EQ(reports::drillTarget(table, QString::fromLatin1(none)), nullptr) << none;
}

} // namespace
