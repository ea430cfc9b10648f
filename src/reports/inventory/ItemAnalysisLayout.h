#pragma once
// The printed item analysis (`PurchSaleAnalysis`), one layout for both sides: a line per item
// line of the form's grid, returns in brackets as they come, and the sums of cartons, free
// goods, gross amount, discount and net amount at the end. Landscape.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"
#include "reports/common/TradeSides.h"

namespace reports {

// The side shows its number column (purchase: the vendor's bill number D1; sale: the
// document's short reference) and its party caption.
report::Layout purchSaleAnalysisLayout(TradeSide side);

// What the layout writes as it starts, from plain values of the calling form.
struct AnalysisCaptions {
    QString bizName;
    QString userName;
    QString currencySymbol;
    QString itemName;   // the form's item name box
    QString periodLine; // forThePeriodLine() of the form's period criterion
};
report::HeaderCaptions purchSaleAnalysisCaptions(TradeSide side, const AnalysisCaptions& c);

} // namespace reports
