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
// loses a digit; with a company that has no address, telephone or e-mail, what moves up into
// the letterhead's place moves row by row.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = [&c](bool bare) {
            report::Layout l = stockVoucherLayout(c.tranType);
            const auto login = fixtures::widestLogin<StockVoucherLogin>();
            initStockVoucher(l, c.tranType, fixtures::widestBoxes<StockVoucherBoxes>(),
                             bare ? fixtures::bareLetterhead(login) : login);
            return l;
        };
        EXPECT_EQ(fixtures::startedLayoutFaults(started, lines, LogoFile).toStdString(), std::string());
    }
}

} // namespace
