// The day book's statement without the window: which lines it lists and in what order.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/text/Format.h"
#include "reports/accounts/DayBookRules.h"

#include <gtest/gtest.h>

using text::Money;

namespace {

Money amount(const char* text)
{
    // Dereferenced without a check, so the text must be a valid amount.
    return *Money::parse(QString::fromLatin1(text));
}

// Reference, account and amount of each listed line.
QString listed(db::Connection& conn, const QDate& from, const QDate& to, int fyid = 1)
{
    // Runs the statement through a plain recordset, so the tests below depend on its text and
    // parameters and on no window.
    const reports::ReportQuery q = reports::dayBookQuery(fyid, from, to);
    db::Recordset rs = db::Recordset::open(conn, q.sql, q.params);
    QStringList lines;
    // first() is false for an empty result, which then gives an empty string.
    for (bool on = rs.first(); on; on = rs.next())
        lines << QStringLiteral("%1 %2 %3/%4")
                     .arg(rs.text("TranRefShort"), rs.text("AccCode"),
                          rs.isNull("Debit") ? QStringLiteral("-") : text::formatNumber(rs.money("Debit"), u"0.00"),
                          rs.isNull("Credit") ? QStringLiteral("-") : text::formatNumber(rs.money("Credit"), u"0.00"));
    return lines.join(u',');
}

TEST(DayBookRules, ColumnsAreThoseTheWindowAndTheLayoutRead)
{
    // No documents are written: an empty result still has its columns. The comparison covers order
    // as well as names, so adding, renaming or moving a column fails here.
    fixtures::TestDatabase db;
    const reports::ReportQuery q = reports::dayBookQuery(1, db.today(), db.today());
    db::Recordset rs = db::Recordset::open(db.conn(), q.sql, q.params);
    EXPECT_EQ(rs.columns().names().join(u','),
              QStringLiteral("TranNo,TranDate,TranType,TranRefLong,TranRefShort,AccCode,AccName,Desc,Debit,Credit,"
                             "FYID,Cancel,Serial"));
}

TEST(DayBookRules, OrderIsDateThenReferenceAsTextThenDebitsAndCreditsLargestFirst)
{
    fixtures::TestDatabase db;
    const QDate d1(2026, 12, 1);
    const QDate d2(2026, 12, 2);
    // Written out of order on purpose.
    const qint64 jv9 = db.addDocument(41, 9, d2);
    // Credit before debit, the reverse of the order expected, so insertion order alone cannot
    // pass.
    db.addCredit(jv9, 10001001, amount("10"));
    db.addDebit(jv9, 50001004, amount("10"));
    // Two lines on each side, the smaller written first each time. They must come out as debits 50
    // and 25, then credits 70 and 5.
    const qint64 jv10 = db.addDocument(41, 10, d2);
    db.addCredit(jv10, 10001001, amount("5"));
    db.addCredit(jv10, 10001001, amount("70"));
    db.addDebit(jv10, 50001004, amount("25"));
    db.addDebit(jv10, 60001001, amount("50"));
    const qint64 cr = db.addDocument(38, 2, d2); // "CR 2" before "JV 10"
    db.addDebit(cr, 10001001, amount("1"));
    db.addCredit(cr, 12001001, amount("1"));
    const qint64 late = db.addDocument(41, 1, d1); // an earlier date comes first whatever its reference
    db.addDebit(late, 50001004, amount("3"));
    db.addCredit(late, 10001001, amount("3"));

    // References compare as text: "CR 2" precedes both journals, and "JV 10" precedes "JV 9"
    // because "1" sorts before "9". The date ranks above the reference, so JV 1 of 1 December
    // leads although it was written last.
    EXPECT_EQ(listed(db.conn(), d1, d2),
              QStringLiteral("JV 1 50001004 3.00/-,JV 1 10001001 -/3.00,"
                             "CR 2 10001001 1.00/-,CR 2 12001001 -/1.00,"
                             "JV 10 60001001 50.00/-,JV 10 50001004 25.00/-,JV 10 10001001 -/70.00,"
                             "JV 10 10001001 -/5.00,"
                             "JV 9 50001004 10.00/-,JV 9 10001001 -/10.00"));
}

// Lines without an amount, other years, days outside the period and an inverted period are
// left out; cancelled documents and lines of one side only are listed.
TEST(DayBookRules, WhichLinesAreListed)
{
    // One book serves all the cases. Each document differs from the plain JV 1 in one respect, so
    // a wrong listing points to the condition that failed.
    fixtures::TestDatabase db;
    const QDate day(2026, 12, 12);
    const qint64 jv = db.addDocument(41, 1, day);
    db.addDebit(jv, 50001004, amount("12.34"));
    db.addDebit(jv, 60001001, Money()); // debit 0, credit null: not listed
    db.addCredit(jv, 10001001, amount("12.34"));
    // Written in SQL to get a line with neither a debit nor a credit.
    db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (?, 10001001, NULL, NULL)"),
                      {jv});
    const qint64 cancelled = db.addDocument(41, 2, day);
    db.setCancelled(cancelled, true);
    // Has a debit and no credit: the day book lists lines as they are and does not ask a document
    // to balance.
    db.addDebit(cancelled, 50001004, amount("7"));
    fixtures::Document other;
    other.tranType = 41;
    other.docNo = 3;
    other.date = day;
    // Same day as JV 1, so only the financial year can keep it out.
    other.fyid = 2;
    const qint64 otherYear = db.addDocument(other);
    db.addDebit(otherYear, 50001004, amount("9"));
    const qint64 nextDay = db.addDocument(41, 4, day.addDays(1));
    db.addDebit(nextDay, 50001004, amount("11"));
    // Together with the zero debit above this shows that the amount must differ from zero, not
    // that it must be positive.
    const qint64 negative = db.addDocument(41, 5, day);
    db.addDebit(negative, 50001004, amount("-1250"));

    // An empty expected text means that no line is listed.
    struct Case {
        QDate from;
        QDate to;
        int fyid;
        const char* expected;
    };
    // JV 3 and JV 4 are missing from the first case and appear once the year or the day is changed
    // to theirs. The fourth case starts after it ends and gives no lines rather than an error.
    const Case cases[] = {
        {day, day, 1, "JV 1 50001004 12.34/-,JV 1 10001001 -/12.34,JV 2 50001004 7.00/-,JV 5 50001004 -1250.00/-"},
        {day.addDays(1), day.addDays(1), 1, "JV 4 50001004 11.00/-"},
        {day, day, 2, "JV 3 50001004 9.00/-"},
        {day.addDays(1), day, 1, ""},
        {QDate(2027, 7, 1), QDate(2027, 12, 31), 1, ""},
    };
    // EXPECT lets the remaining cases run after a failure, so the start date and year are added to
    // tell which one it was.
    for (const Case& c : cases)
        EXPECT_EQ(listed(db.conn(), c.from, c.to, c.fyid), QString::fromLatin1(c.expected))
            << c.from.toString(Qt::ISODate).toStdString() << " fy " << c.fyid;
}

} // namespace
