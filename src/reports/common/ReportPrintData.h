#pragma once
// Print data whose quantity columns (REAL: cartons, free goods) a layout prints and sums as
// amounts: each value of the named columns reads as text::Money, rounded half away from zero
// as the form's totals read it, so the printed sums equal the totals under the grid.

#include "platform/report/DataSource.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace reports {

class RealAsMoneySource final : public report::DataSource {
public:
    RealAsMoneySource(std::shared_ptr<const report::DataSource> rows, const QStringList& realColumns);

    int rowCount() const override;
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    std::shared_ptr<const report::DataSource> chapter(int row, QStringView name) const override;

private:
    std::shared_ptr<const report::DataSource> m_rows;
    std::vector<int> m_real; // column indexes
};

} // namespace reports
