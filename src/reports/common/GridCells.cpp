/*
 * Turns database values into the text of grid cells. Amounts and quantities share a format but are
 * read as money and as reals; both date cells share one helper.
 */
#include "reports/common/GridCells.h"

#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QDate>

namespace reports {

namespace {

QString dateCell(const QVariant& v, QStringView format)
{
    // Ten characters cover an ISO date, so "2024-03-05 00:00:00" is read as 2024-03-05.
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, format) : db::value::toText(v);
}

} // namespace

QString gridAmountCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(db::value::toMoney(v), u"0.00;(0.00)");
}

QString gridQuantityCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(db::value::toReal(v), u"0.00;(0.00)");
}

QString gridDateCell(const QVariant& v)
{
    return dateCell(v, u"dd-MM-yyyy");
}

QString gridShortDateCell(const QVariant& v)
{
    return dateCell(v, u"dd-MM-yy");
}

} // namespace reports
