/*
 * Builds the SQL a long report needs and reads its lines one page at a time by key rather than by
 * offset. Each page remembers the key values of its last row, and the next page asks for the rows
 * that come after them in the same order. The first call starts the walk afresh and later calls
 * continue from the remembered keys until a short page marks the end. The keys together must tell
 * rows apart, since rows that tie with the last one on every key are passed over.
 */
#include "reports/common/ReportPages.h"

#include "platform/db/Value.h"

namespace reports {

namespace {

QString quoted(const QString& column)
{
    // Works on a copy because replace edits in place; an embedded quote is doubled, so a"b becomes
    // "a""b".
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
QString afterCondition(const std::vector<PageKey>& keys, const std::vector<QVariant>& last, db::Params& params)
{
    // With keys A ascending and B descending and a last row of 5 and 3, the result is "A" >= ? AND
    // (("A" > ?) OR ("A" IS ? AND ("B" < ? OR "B" IS NULL))), bound to 5, 5, 5, 3.
    QStringList any;
    for (size_t i = 0; i < keys.size(); ++i) {
        QStringList all;
        // Held apart until the term is kept: a term dropped below must not leave values without
        // placeholders.
        db::Params termParams;
        for (size_t j = 0; j < i; ++j) {
            // IS rather than =, so that a null in the last row matches other nulls.
            all << quoted(keys[j].column) + QStringLiteral(" IS ?");
            termParams << last[j];
        }
        const QString k = quoted(keys[i].column);
        const bool null = db::value::isNull(last[i]);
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
    // Every key is descending and was null in the last row, so nothing can follow.
    if (any.isEmpty())
        return QStringLiteral("0");
    QString condition = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // The same bound on the first key alone, which an index on it can seek to.
    if (!keys.front().descending && !db::value::isNull(last.front())) {
        condition = quoted(keys.front().column) + QStringLiteral(" >= ? AND ") + condition;
        // Goes in front because its placeholder is now the first one in the condition.
        params.prepend(last.front());
    }
    return condition;
}

} // namespace

ReportQuery wholeQuery(const PagedQuery& query)
{
    return {QStringLiteral("SELECT * FROM (%1) ORDER BY %2").arg(query.sql, orderBy(query.keys)), query.params};
}

ReportQuery linesTotalsQuery(const PagedQuery& query, const QStringList& columns)
{
    QStringList sums;
    for (const QString& c : columns)
        sums << QStringLiteral("IFNULL(SUM(%1), 0)").arg(quoted(c));
    return {QStringLiteral("SELECT %1 FROM (%2)").arg(sums.join(QStringLiteral(", ")), query.sql), query.params};
}

PageReader::PageReader(db::Connection& conn, PagedQuery query, PageRowHook hook)
    : m_conn(conn), m_query(std::move(query)), m_hook(std::move(hook))
{
}

db::Recordset PageReader::first(int limit)
{
    // With no remembered keys, page() adds no condition and reads from the top.
    m_last.clear();
    m_atEnd = false;
    db::ResultSet rs = page(limit);
    const ReportQuery whole = wholeQuery(m_query);
    return db::Recordset::fromRows(m_conn, whole.sql, whole.params, std::move(rs));
}

std::vector<std::vector<QVariant>> PageReader::next(int limit)
{
    if (m_atEnd)
        return {};
    return page(limit).rows;
}

db::ResultSet PageReader::page(int limit)
{
    // Values are appended in the order their placeholders appear: the inner statement's, the
    // condition's, then the limit.
    db::Params params = m_query.params;
    QString sql = QStringLiteral("SELECT * FROM (%1)").arg(m_query.sql);
    if (!m_last.empty()) {
        db::Params after;
        sql += QStringLiteral(" WHERE ") + afterCondition(m_query.keys, m_last, after);
        params += after;
    }
    sql += QStringLiteral(" ORDER BY ") + orderBy(m_query.keys);
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << limit;
    }
    db::ResultSet rs = m_conn.select(sql, params);
    if (m_keyIndex.empty()) {
        m_columns = db::Columns(rs.columns);
        for (const PageKey& k : m_query.keys)
            m_keyIndex.push_back(m_columns.require(k.column));
    }
    // A page of exactly `limit` rows does not prove the end; the next read may come back empty and
    // settle it.
    if (limit <= 0 || int(rs.rows.size()) < limit)
        m_atEnd = true;
    if (!rs.rows.empty()) {
        // The keys as read, whatever the hook makes of the row.
        const std::vector<QVariant>& last = rs.rows.back();
        m_last.clear();
        for (int i : m_keyIndex)
            m_last.push_back(last[size_t(i)]);
    }
    if (m_hook)
        for (auto& row : rs.rows)
            m_hook(m_columns, row);
    return rs;
}

} // namespace reports
