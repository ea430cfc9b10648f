// The fit of the printed stock vouchers.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/stock/StockRules.h"
#include "vouchers/stock/StockVoucher.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;

// Each voucher started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit.
TEST(StockLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const struct {
        const char* name;
        int tranType;
    } cases[] = {
        {"Stock voucher, adding", AddAdjustmentKind},
        {"Stock voucher, reducing", ReduceAdjustmentKind},
        {"Stock voucher, transfer", TransferKind},
    };
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999}};
    for (const bool logo : {false, true}) {
        const fixtures::WorkingFolderLogo picture(LogoFile, logo);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (logo ? ", with the logo" : ", without a logo"));
            report::Layout l = stockVoucherLayout(c.tranType);
            initStockVoucher(l, c.tranType, fixtures::widestBoxes<StockVoucherBoxes>(),
                             fixtures::widestLogin<StockVoucherLogin>());
            EXPECT_EQ(fixtures::startedLayoutFitFaults(l, lines).toStdString(), std::string());
        }
    }
}

} // namespace
