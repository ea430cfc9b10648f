#pragma once
// The printed day book `GJ`: the day book's lines as its grid shows them, landscape, with
// the period, page numbers and the column totals.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace reports {

// The layout as designed; its captions are written as it starts (gjCaptions).
report::Layout gjLayout();

// What `GJ` writes as it starts: the company name, the period line, the captions that carry
// the currency symbol and "Printed By: " with the user.
report::HeaderCaptions gjCaptions(const QString& bizName, const QString& userName, const QString& currencySymbol,
                                  const QDate& from, const QDate& to);

} // namespace reports
