/*
 * Reads a statement in pages by wrapping it as a subquery. first() must run before page(), which
 * gives nothing while m_pageRows is 0. page() picks a start from the keys kept in m_edges or
 * m_starts, select() turns it into a condition and returns the rows in the statement's order, and
 * runHook() passes them through the row hook, restarting it where the page does not follow the
 * last one hooked. Edges are noted before the hook runs, since it may change the values the next
 * read starts from.
 */
#include "platform/db/PageReader.h"

#include "platform/db/Value.h"

#include <algorithm>

namespace db {

namespace {

QString quoted(const QString& column)
{
    // A quote within the name is doubled, so that it does not end the name early.
    return QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString orderBy(const std::vector<PageKey>& keys)
{
    QStringList terms;
    for (const PageKey& k : keys)
        terms << quoted(k.column) + (k.descending ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

// The condition "the row comes after `last`" in the order of `keys`: equal on the keys before
// one and after on that one, for some key. Nulls sort first, as ORDER BY has them.
QString afterCondition(const std::vector<PageKey>& keys, const std::vector<QVariant>& last, Params& params,
                       bool inclusive = false)
{
    QStringList any;
    if (inclusive) {
        // Or the row `last` itself.
        QStringList all;
        for (size_t j = 0; j < keys.size(); ++j) {
            // IS matches a null with a null, where = would match no row.
            all << quoted(keys[j].column) + QStringLiteral(" IS ?");
            params << last[j];
        }
        any << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // With ascending keys day and id and a last row of (5, 9), the terms are: day > 5, or day IS 5
    // AND id > 9.
    for (size_t i = 0; i < keys.size(); ++i) {
        QStringList all;
        // Kept apart until the term is complete: a term dropped below must leave no values behind,
        // or they would no longer match the question marks.
        Params termParams;
        for (size_t j = 0; j < i; ++j) {
            all << quoted(keys[j].column) + QStringLiteral(" IS ?");
            termParams << last[j];
        }
        const QString k = quoted(keys[i].column);
        const bool null = value::isNull(last[i]);
        if (!keys[i].descending) {
            if (null) {
                all << k + QStringLiteral(" IS NOT NULL");
            } else {
                all << k + QStringLiteral(" > ?");
                termParams << last[i];
            }
        } else {
            // Nothing comes after a null in a descending key.
            if (null)
                continue;
            all << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(k);
            termParams << last[i];
        }
        any << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params += termParams;
    }
    // No term is left when every key is descending and null in `last`: that row ends the order,
    // and the condition holds for no row.
    if (any.isEmpty())
        return QStringLiteral("0");
    QString condition = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // The same bound on the first key alone, which an index on it can seek to.
    if (!keys.front().descending && !value::isNull(last.front())) {
        // The terms imply this bound, so it drops no row. With a null it would hold for no row,
        // and in a descending key it would lose the nulls still to come. Its question mark stands
        // first, so its value must too, and `params` has to come in empty.
        condition = quoted(keys.front().column) + QStringLiteral(" >= ? AND ") + condition;
        params.prepend(last.front());
    }
    return condition;
}

// The same order read from its end: every key the other way round (nulls then come last).
std::vector<PageKey> reversed(std::vector<PageKey> keys)
{
    for (PageKey& k : keys)
        k.descending = !k.descending;
    return keys;
}

} // namespace

QString wholeSql(const PagedQuery& query)
{
    // Both places are filled in one pass, so a %2 within the statement's own text is not taken for
    // a place.
    return QStringLiteral("SELECT * FROM (%1) ORDER BY %2").arg(query.sql, orderBy(query.keys));
}

QString linesTotalsSql(const PagedQuery& query, const QStringList& columns)
{
    QStringList sums;
    for (const QString& c : columns)
        sums << QStringLiteral("IFNULL(SUM(%1), 0)").arg(quoted(c));
    return QStringLiteral("SELECT %1 FROM (%2)").arg(sums.join(QStringLiteral(", ")), query.sql);
}

PageReader::PageReader(Connection& conn, PagedQuery query, PageRowHook hook, PageHookStart hookStart)
    : m_conn(conn), m_query(std::move(query)), m_hook(std::move(hook)), m_hookStart(std::move(hookStart))
{
}

Recordset PageReader::first(int pageRows, int wholeUpTo)
{
    m_edges.clear();
    m_starts.clear();
    m_firstPage.reset();
    m_hookAfter = -1;
    if (m_query.count >= 0)
        m_count = m_query.count;
    else if (m_query.countSql.isEmpty())
        m_count = m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(m_query.sql), m_query.params).toInt();
    else
        m_count = m_conn.scalar(m_query.countSql, m_query.countParams).toInt();
    if (pageRows < 1 || m_count <= wholeUpTo) {
        // At least 1, so that page() can divide by it; with no lines, page(0) still gives nothing.
        m_pageRows = std::max(m_count, 1);
        std::vector<std::vector<QVariant>> rows = all();
        // The one page, for a view that shows it by its pages after the statement's
        // connection is let go.
        m_firstPage = rows;
        return recordset(std::move(rows));
    }
    m_pageRows = pageRows;
    // Read even when nothing was counted: the columns come with it.
    std::vector<std::vector<QVariant>> rows = select(nullptr, false, false, pageRows).rows;
    if (!rows.empty())
        m_edges[0] = {keysOf(rows.front()), keysOf(rows.back())};
    runHook(0, rows);
    m_firstPage = rows;
    return recordset(std::move(rows));
}

std::vector<std::vector<QVariant>> PageReader::page(int page)
{
    if (page < 0 || m_pageRows < 1 || qint64(page) * m_pageRows >= m_count)
        return {};
    if (page == 0 && m_firstPage) {
        std::vector<std::vector<QVariant>> rows = std::move(*m_firstPage);
        m_firstPage.reset();
        return rows;
    }
    const int lastPage = (m_count - 1) / m_pageRows;
    // A neighbour's edge is tried before readStarts(), which has to go through the keys of every
    // line.
    std::vector<std::vector<QVariant>> rows;
    if (page == 0) {
        rows = select(nullptr, false, false, m_pageRows).rows;
    } else if (auto before = m_edges.find(page - 1); before != m_edges.end()) {
        rows = select(&before->second.last, false, false, m_pageRows).rows;
    } else if (auto after = m_edges.find(page + 1); after != m_edges.end()) {
        rows = select(&after->second.first, true, false, m_pageRows).rows;
    } else if (page == lastPage) {
        rows = select(nullptr, true, false, m_count - page * m_pageRows).rows;
    } else {
        readStarts();
        // The statement may give fewer lines by now than were counted; a page past its end then
        // stays empty.
        if (size_t(page) < m_starts.size())
            rows = select(&m_starts[size_t(page)], false, true, m_pageRows).rows;
    }
    if (!rows.empty())
        m_edges[page] = {keysOf(rows.front()), keysOf(rows.back())};
    runHook(page, rows);
    return rows;
}

std::vector<std::vector<QVariant>> PageReader::all()
{
    std::vector<std::vector<QVariant>> rows = select(nullptr, false, false, 0).rows;
    runHook(0, rows);
    // The hook stands after the last line, not after a page.
    m_hookAfter = -1;
    return rows;
}

Recordset PageReader::recordset(std::vector<std::vector<QVariant>> rows) const
{
    return Recordset::fromRows(m_conn, wholeSql(m_query), m_query.params, {m_columns.names(), std::move(rows)});
}

ResultSet PageReader::select(const Keys* from, bool backwards, bool inclusive, int limit)
{
    const std::vector<PageKey> keys = backwards ? reversed(m_query.keys) : m_query.keys;
    Params params = m_query.params;
    QString sql = QStringLiteral("SELECT * FROM (%1)").arg(m_query.sql);
    if (from) {
        Params after;
        sql += QStringLiteral(" WHERE ") + afterCondition(keys, *from, after, inclusive);
        params += after;
    }
    sql += QStringLiteral(" ORDER BY ") + orderBy(keys);
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << limit;
    }
    ResultSet rs = m_conn.select(sql, params);
    if (m_keyIndex.empty()) {
        m_columns = Columns(rs.columns);
        for (const PageKey& k : m_query.keys)
            m_keyIndex.push_back(m_columns.require(k.column));
    }
    // Rows read from the end come last first; callers expect the statement's order either way.
    if (backwards)
        std::reverse(rs.rows.begin(), rs.rows.end());
    return rs;
}

PageReader::Keys PageReader::keysOf(const std::vector<QVariant>& row) const
{
    // The keys as read, whatever the hook makes of the row after.
    Keys keys;
    for (int i : m_keyIndex)
        keys.push_back(row[size_t(i)]);
    return keys;
}

void PageReader::runHook(int page, std::vector<std::vector<QVariant>>& rows)
{
    if (!m_hook || rows.empty())
        return;
    // A page read out of turn: the hook starts from the sums over every line before it.
    if (m_hookStart.start && (page == 0 || page != m_hookAfter + 1)) {
        std::vector<QVariant> sums(size_t(m_hookStart.sums.size()), QVariant::fromValue<qlonglong>(0));
        if (page > 0) {
            QStringList terms;
            for (const QString& e : m_hookStart.sums)
                terms << QStringLiteral("IFNULL(SUM(%1), 0)").arg(e);
            // Past the middle with the whole sums known: the lines from the page on, subtracted.
            const bool fromWhole = m_hookStart.whole.size() == sums.size() && qint64(page) * m_pageRows * 2 >= m_count;
            Params bound;
            // What comes after the page's first line in the reversed order is what stands before
            // the page. The tail has to include that first line, or its amounts would stay in the
            // difference.
            const QString condition = fromWhole ? afterCondition(m_query.keys, keysOf(rows.front()), bound, true)
                                                : afterCondition(reversed(m_query.keys), keysOf(rows.front()), bound);
            Params params = m_query.params;
            params += bound;
            const ResultSet rs = m_conn.select(
                QStringLiteral("SELECT %1 FROM (%2) WHERE %3").arg(terms.join(QStringLiteral(", ")), m_query.sql, condition),
                params);
            if (!rs.rows.empty())
                sums = rs.rows.front();
            // For 100 lines by 10, page 9 (90 * 2 >= 100) sums its own 10 lines: a whole of 500
            // less 40 starts the hook at 460. Page 4 (80 < 100) has the sums of the 40 lines
            // before it already.
            if (fromWhole)
                for (size_t i = 0; i < sums.size(); ++i)
                    sums[i] = QVariant::fromValue<qlonglong>(m_hookStart.whole[i] - sums[i].toLongLong());
        }
        m_hookStart.start(sums);
    }
    for (auto& row : rows)
        m_hook(m_columns, row);
    m_hookAfter = page;
}

void PageReader::readStarts()
{
    if (!m_starts.empty())
        return;
    // Selected in the order of m_query.keys, so that a row kept serves select() as a start just as
    // it is.
    QStringList columns;
    for (const PageKey& k : m_query.keys)
        columns << quoted(k.column);
    int at = 0;
    m_conn.forEachRow(QStringLiteral("SELECT %1 FROM (%2) ORDER BY %3")
                          .arg(columns.join(QStringLiteral(", ")), m_query.sql, orderBy(m_query.keys)),
                      m_query.params, [&](const std::vector<QVariant>& r) {
                          if (at++ % m_pageRows == 0)
                              m_starts.push_back(r);
                          return true;
                      });
}

} // namespace db
