#pragma once
// The printed item-wise profit (`ItemProfits`, "Item-Wise Profit Details"): a band per
// sub-category with its column captions, its items' quantity, unit cost, cost, sale value and
// profit, a total line per sub-category and a grand total; landscape. Its data: the
// sub-categories with their chapter "level3" of profit rows.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QString>

namespace reports {

report::Layout itemProfitsLayout();

// What the layout writes as it starts: company, user, the currency in the amount captions and
// the total captions, and the period line (forThePeriodLine()).
struct ItemProfitsCaptions {
    QString bizName;
    QString userName;
    QString currencySymbol;
    QString periodLine;
};
report::HeaderCaptions itemProfitsCaptions(const ItemProfitsCaptions& c);

} // namespace reports
