#include "years/YearEntries.h"

#include "db/KeptTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace years {

std::optional<YearEntry> findYearEntry(db::Connection& conn, YearEntryKind kind, int fyid)
{
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT TranNo, TranDate FROM Transactions WHERE TranType = ? AND fyid = ? "
                       "ORDER BY DocNo, TranNo LIMIT 1"),
        {int(kind), fyid});
    if (rs.rows.empty())
        return std::nullopt;
    return YearEntry{db::value::toInteger(rs.rows[0][0]), db::value::toDate(rs.rows[0][1])};
}

YearEntry requireYearEntry(db::Connection& conn, YearEntryKind kind, int fyid)
{
    if (const auto entry = findYearEntry(conn, kind, fyid))
        return *entry;
    throw MissingYearEntry(kind == YearEntryKind::Opening ? MissingOpeningEntryMessage : MissingClosingEntryMessage);
}

int nextYearId(db::Connection& conn)
{
    return int(db::value::toInteger(conn.scalar(QStringLiteral("SELECT IFNULL(MAX(FYID), 0) + 1 FROM FinancialYear"))));
}

bool validYearDates(const QDate& start, const QDate& end)
{
    return start.isValid() && end.isValid() && end > start;
}

void saveFinancialYear(db::Connection& conn, const YearDates& year, bool adding, int user, const QDateTime& at)
{
    if (!validYearDates(year.start, year.end))
        throw std::invalid_argument(InvalidYearDatesMessage);
    const appdb::FinancialYearSpan span{year.start, year.end, appdb::yearAbbreviation(year.start, year.end)};
    db::Transaction tx(conn);
    if (adding) {
        conn.execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, "
                                    "Abbreviation) VALUES (?, ?, ?, ?)"),
                     {year.fyid, year.start, year.end, span.abbreviation});
        appdb::writeYearEntries(conn, year.fyid, span, user, at);
    } else {
        const int changed = conn.execute(
            QStringLiteral("UPDATE FinancialYear SET FinancialYearStart = ?, FinancialYearEnd = ?, Abbreviation = ? "
                           "WHERE FYID = ?"),
            {year.start, year.end, span.abbreviation, year.fyid});
        if (changed != 1)
            throw db::Error(QStringLiteral("The financial year %1 no longer exists.").arg(year.fyid));
        for (const YearEntryKind kind : {YearEntryKind::Opening, YearEntryKind::Closing}) {
            if (const auto entry = findYearEntry(conn, kind, year.fyid))
                appdb::rewriteYearEntry(conn, entry->tranNo, kind, year.fyid, span, user, at);
            else
                appdb::addYearEntry(conn, kind, year.fyid, span, user, at);
        }
    }
    tx.commit();
}

qint64 clearYear(db::Connection& conn, int fyid, const QDate& yearStart, int user, const QDateTime& at)
{
    db::Transaction tx(conn);
    // The kept totals' triggers would take each line out one by one; without them the deletes
    // run alone and the year's totals are summed once from what stays. What they would have
    // named stale is named here: every account and item of the documents that go.
    appdb::dropKeptTriggers(conn);
    const QString closing = QString::number(int(YearEntryKind::Closing));
    const QString going =
        QStringLiteral("SELECT TranNo FROM Transactions WHERE fyid = ?1 AND TranType <> %1").arg(closing);
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT DISTINCT ?1, AccCode "
                                "FROM SubTransactions WHERE TranNo IN (%1)")
                     .arg(going),
                 {fyid});
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT DISTINCT ?1, ItemCode "
                                "FROM StockFlow WHERE TranNo IN (%1)")
                     .arg(going),
                 {fyid});
    // The lines first, by the documents' index, so that the documents' cascade finds none.
    conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo IN (%1)").arg(going), {fyid});
    conn.execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo IN (%1)").arg(going), {fyid});
    conn.execute(QStringLiteral("DELETE FROM Transactions WHERE TranType <> %1 AND fyid = ?").arg(closing), {fyid});
    conn.execute(QStringLiteral("DELETE FROM AgingDr WHERE FYID = ?"), {fyid});
    conn.execute(QStringLiteral("DELETE FROM AgingCr WHERE FYID = ?"), {fyid});
    appdb::refillYearTotals(conn, fyid);
    appdb::createKeptTriggers(conn);
    // Only the start matters to an opening entry; the end is not written on it.
    const appdb::FinancialYearSpan span{yearStart, yearStart, QString()};
    const qint64 tranNo = appdb::addYearEntry(conn, YearEntryKind::Opening, fyid, span, user, at);
    tx.commit();
    return tranNo;
}

} // namespace years
