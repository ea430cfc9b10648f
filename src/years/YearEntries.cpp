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

namespace {

// The book's checks of what refers to a document stand aside while the year's documents go: each
// delete would look for its rows in every table that refers to documents, where clearYear deletes
// those rows itself, once a table. SQLite takes the switch only outside a transaction, so it is
// set before the clear's and put back after it, whatever became of the clear.
class ReferencesAside {
public:
    explicit ReferencesAside(db::Connection& conn) : m_conn(conn)
    {
        m_was = conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() != 0;
        if (m_was)
            conn.execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }
    ~ReferencesAside()
    {
        if (!m_was)
            return;
        try {
            m_conn.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        } catch (...) { // the connection is gone: the next open sets the switch again
        }
    }
    ReferencesAside(const ReferencesAside&) = delete;
    ReferencesAside& operator=(const ReferencesAside&) = delete;

private:
    db::Connection& m_conn;
    bool m_was = false;
};

} // namespace

qint64 clearYear(db::Connection& conn, int fyid, const QDate& yearStart, int user, const QDateTime& at)
{
    const ReferencesAside aside(conn);
    db::Transaction tx(conn);
    // The kept totals' triggers would take each line out one by one; without them the deletes
    // run alone and the year's totals are summed once from what stays. What they would have
    // named stale is named here: every account and item of the documents that go.
    appdb::dropKeptTriggers(conn);
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.Going"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE Going (TranNo INTEGER PRIMARY KEY)"));
    conn.execute(
        QStringLiteral("INSERT INTO temp.Going SELECT TranNo FROM Transactions WHERE fyid = ? AND TranType <> ?"),
        {fyid, int(YearEntryKind::Closing)});
    const QString going = QStringLiteral("SELECT TranNo FROM temp.Going");
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT DISTINCT ?, AccCode "
                                "FROM SubTransactions WHERE TranNo IN (%1)")
                     .arg(going),
                 {fyid});
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT DISTINCT ?, ItemCode "
                                "FROM StockFlow WHERE TranNo IN (%1)")
                     .arg(going),
                 {fyid});
    // Every row that refers to a document that goes goes with it, as the book's references
    // would take it (each is ON DELETE CASCADE), by that table's index on the reference; the
    // lines first, so that the documents go alone.
    const db::ResultSet references = conn.select(QStringLiteral(
        "SELECT m.name, k.\"from\" FROM sqlite_master m CROSS JOIN pragma_foreign_key_list(m.name) k "
        "WHERE m.type = 'table' AND k.\"table\" = 'Transactions' COLLATE NOCASE ORDER BY m.name, k.\"from\""));
    for (const auto& r : references.rows)
        conn.execute(
            QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" IN (%3)").arg(r[0].toString(), r[1].toString(), going));
    // What an import carried onto the year's opening entry, which goes too.
    conn.execute(QStringLiteral("DELETE FROM CarriedLines WHERE TranNo IN (%1)").arg(going));
    conn.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo IN (%1)").arg(going));
    conn.execute(QStringLiteral("DELETE FROM AgingDr WHERE FYID = ?"), {fyid});
    conn.execute(QStringLiteral("DELETE FROM AgingCr WHERE FYID = ?"), {fyid});
    conn.execute(QStringLiteral("DROP TABLE temp.Going"));
    appdb::refillYearTotals(conn, fyid);
    appdb::createKeptTriggers(conn);
    // Only the start matters to an opening entry; the end is not written on it.
    const appdb::FinancialYearSpan span{yearStart, yearStart, QString()};
    const qint64 tranNo = appdb::addYearEntry(conn, YearEntryKind::Opening, fyid, span, user, at);
    tx.commit();
    return tranNo;
}

} // namespace years
