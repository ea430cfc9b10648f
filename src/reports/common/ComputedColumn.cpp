/*
 * Answers one column of one level through a callback and passes other reads on to the wrapped
 * source. A wrapper carries the rest of the chapter path: chapter() wraps the rows of the next
 * name with a path one shorter, and value() computes once the path is empty. onMoneyScale builds
 * on this, stacking a wrapper on the top rows for each column it rounds.
 */
#include "reports/common/ComputedColumn.h"

#include "reports/common/ReportRules.h"

#include <stdexcept>

namespace reports {

namespace {

class ComputedSource final : public report::DataSource {
public:
    ComputedSource(std::shared_ptr<const report::DataSource> inner, QStringList path, QString column,
                   std::shared_ptr<const ComputeColumn> compute)
        : m_inner(std::move(inner)), m_path(std::move(path)), m_column(std::move(column)), m_compute(std::move(compute))
    {
        // Only the wrapper at the end of the path looks the column up. Above it m_index stays -1,
        // so a level on the way down may lack the column.
        if (m_path.isEmpty()) {
            m_index = m_inner->columnIndex(m_column);
            if (m_index < 0)
                throw std::invalid_argument("the computed column " + m_column.toStdString()
                                            + " is not among the columns of its rows");
        }
    }

    // Its rows are the inner source's, read as that one reads them.
    int rowCount() const override { return m_inner->rowCount(); }
    bool hasRow(int row) const override { return m_inner->hasRow(row); }
    bool readsInOrder() const override { return m_inner->readsInOrder(); }
    void letGo() const override { m_inner->letGo(); }
    int columnIndex(QStringView name) const override { return m_inner->columnIndex(name); }
    // The database knows the other columns; the computed one only as its rows are read.
    std::optional<QVariantList> widestValues(QStringView column, int most) const override
    {
        // The test is by name alone, so a column of the same name on a level above the computed
        // one gets nullopt too.
        if (column.compare(m_column, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return m_inner->widestValues(column, most);
    }
    std::optional<QVariantList> sumExtremes(QStringView column, bool perParent, const QStringList& keys) const override
    {
        // The inner source knows the column only as it was before computing, so its answer would
        // be wrong whether that column is summed or is one of the keys.
        if (column.compare(m_column, Qt::CaseInsensitive) == 0 || keys.contains(m_column, Qt::CaseInsensitive))
            return std::nullopt;
        return m_inner->sumExtremes(column, perParent, keys);
    }

    QVariant value(int row, int column) const override
    {
        // The callback gets the inner source, not this wrapper. It can therefore read the raw
        // value of the very column it computes, as onMoneyScale does, without calling itself
        // endlessly.
        if (m_path.isEmpty() && column == m_index)
            return (*m_compute)(*m_inner, row);
        return m_inner->value(row, column);
    }

    std::shared_ptr<const report::DataSource> chapter(int row, QStringView name) const override
    {
        std::shared_ptr<const report::DataSource> rows = m_inner->chapter(row, name);
        // Absent rows and chapters off the path go back unwrapped. With {"level2", "level3"},
        // "level2" is wrapped with {"level3"}, and its "level3" with an empty path.
        if (!rows || m_path.isEmpty() || name.compare(m_path.first(), Qt::CaseInsensitive) != 0)
            return rows;
        return std::make_shared<ComputedSource>(std::move(rows), m_path.mid(1), m_column, m_compute);
    }

private:
    std::shared_ptr<const report::DataSource> m_inner;
    QStringList m_path;
    QString m_column;
    std::shared_ptr<const ComputeColumn> m_compute;
    int m_index = -1;
};

} // namespace

std::shared_ptr<const report::DataSource> withComputedColumn(std::shared_ptr<const report::DataSource> data,
                                                             const QStringList& path, const QString& column,
                                                             ComputeColumn compute)
{
    if (!data)
        throw std::invalid_argument("no data to compute a column of");
    return std::make_shared<ComputedSource>(std::move(data), path, column,
                                            std::make_shared<const ComputeColumn>(std::move(compute)));
}

std::shared_ptr<const report::DataSource> onMoneyScale(std::shared_ptr<const report::DataSource> data,
                                                       const QStringList& realColumns)
{
    for (const QString& name : realColumns) {
        if (data->columnIndex(name) < 0)
            continue;
        // The callback outlives the loop, so it holds its own copy of the name.
        data = withComputedColumn(std::move(data), {}, name, [name](const report::DataSource& rows, int row) {
            const QVariant v = rows.value(row, rows.columnIndex(name));
            return v.isNull() ? v : QVariant::fromValue(totalValue(v, true));
        });
    }
    return data;
}

} // namespace reports
