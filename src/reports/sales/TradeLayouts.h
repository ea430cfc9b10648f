#pragma once
// The printed layouts the sale and the purchase reports share: the document report
// (`SalePurch`), grouped by kind with a net total line. The side gives the title and the
// number column; the calling form gives the period line as a value.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"
#include "reports/sales/TradeReportRules.h"

namespace reports {

report::Layout salePurchLayout(TradeSide side);
// The register (`SalePurchDetail`): one line per item line, amounts in whole units.
report::Layout salePurchDetailLayout(TradeSide side);
// The party summary (`SalePurchParty`): one line per party and kind.
report::Layout salePurchPartyLayout(TradeSide side);
// The item summary (`SalePurchItems`): categories, their sub-categories, their items, with
// sums per sub-category and category and a grand total of the amount.
report::Layout salePurchItemsLayout(TradeSide side);

// What the layouts write as they start: company, user, title by side, the period line, and
// the group and net total captions with the currency symbol.
struct TradeCaptions {
    QString bizName;
    QString userName;
    QString currencySymbol;
    QString periodLine;
};
report::HeaderCaptions salePurchCaptions(TradeSide side, const TradeCaptions& c);
report::HeaderCaptions salePurchDetailCaptions(const TradeCaptions& c);
report::HeaderCaptions salePurchPartyCaptions(const TradeCaptions& c);
report::HeaderCaptions salePurchItemsCaptions(const TradeCaptions& c);

} // namespace reports
