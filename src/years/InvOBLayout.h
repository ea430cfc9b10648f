#pragma once
// InvOB: the opening stock of one location, grouped by item category, with the quantity,
// cost and value of each line, the category totals and the location's total value.

#include "platform/db/Shape.h"
#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace years {

// The data: categories with opening lines of year `fyid` at the location (by CatID), each
// with its chapter "level3" of the entry's lines there (by item code). Lines whose item is
// no longer in the catalogue are not printed.
db::ShapeQuery openingStockShape(int fyid, qint64 tranNo, int locationId);

report::Layout invOBLayout();

// The captions the layout writes as it starts.
report::HeaderCaptions invOBCaptions(const QString& bizName, const QString& userName, const QDate& yearStart,
                                     const QString& locationName, const QString& currencySymbol);

} // namespace years
