#pragma once
// How report grids show their cells: a NULL as an empty cell, amounts exact to the cent and
// quantities as "0.00;(0.00)", dates as "dd-MM-yyyy" or, short, "dd-MM-yy" (a text that is no
// date as it stands).

#include <QString>
#include <QVariant>

namespace reports {

QString gridAmountCell(const QVariant& v);
QString gridQuantityCell(const QVariant& v);
QString gridDateCell(const QVariant& v);
QString gridShortDateCell(const QVariant& v);

} // namespace reports
