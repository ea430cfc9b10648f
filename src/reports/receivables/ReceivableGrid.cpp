#include "reports/receivables/ReceivableGrid.h"

#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "platform/ui/GridColumns.h"

#include <QDate>

namespace reports {

QString gridDateCell(const QVariant& v)
{
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, u"dd-MM-yyyy") : db::value::toText(v);
}

QString gridAmountCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(db::value::toMoney(v), u"0.00;(0.00)");
}

} // namespace reports

#include <QHeaderView>
#include <QTableView>

namespace reports {

void fitColumns(QTableView* grid, std::initializer_list<int> widths)
{
    int column = 0;
    for (int width : widths)
        grid->setColumnWidth(column++, width);
    ui::widenToCaptions(grid, 14);
}

} // namespace reports
