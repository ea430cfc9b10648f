/*
 * Wraps a print data source and passes everything through except the values of chosen columns,
 * which it converts with the same totalValue() that the report totals use. Chapters come straight
 * from the wrapped source, so their values are not converted.
 */
#include "reports/common/ReportPrintData.h"

#include "reports/common/ReportRules.h"

#include <algorithm>

namespace reports {

RealAsMoneySource::RealAsMoneySource(std::shared_ptr<const report::DataSource> rows, const QStringList& realColumns)
    : m_rows(std::move(rows))
{
    for (const QString& name : realColumns) {
        const int index = m_rows->columnIndex(name);
        // A name the source does not have is skipped, not an error.
        if (index >= 0)
            m_real.push_back(index);
    }
}

int RealAsMoneySource::rowCount() const
{
    return m_rows->rowCount();
}

int RealAsMoneySource::columnIndex(QStringView name) const
{
    return m_rows->columnIndex(name);
}

QVariant RealAsMoneySource::value(int row, int column) const
{
    const QVariant v = m_rows->value(row, column);
    // A null stays null here instead of becoming 0, as totalValue() would make it.
    if (v.isNull() || std::find(m_real.begin(), m_real.end(), column) == m_real.end())
        return v;
    return QVariant::fromValue(totalValue(v, true));
}

std::shared_ptr<const report::DataSource> RealAsMoneySource::chapter(int row, QStringView name) const
{
    return m_rows->chapter(row, name);
}

} // namespace reports
