// The fit of the printed accounting vouchers.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/VoucherLayouts.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;

// Each voucher started as it prints for every kind of document it serves, over the widest
// names and amounts, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit; with a company that has no address, telephone or e-mail, what moves up into
// the letterhead's place moves row by row.
TEST(VoucherLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const struct {
        const char* name;
        VoucherLayoutKind kind;
        std::initializer_list<int> docTypes;
    } cases[] = {
        {"Voucher1", VoucherLayoutKind::Voucher1, {28, 29, 38, 39, 41}},
        {"Voucher2", VoucherLayoutKind::Voucher2, {22, 25, 32, 35, 45, 47}},
    };
    // Account codes take eight digits.
    const fixtures::ColumnValues values{{QStringLiteral("docno"), fixtures::widestDocNo().toLongLong()},
                                        {QStringLiteral("acccode"), 99999999},
                                        {QStringLiteral("wordsamt"), fixtures::widestAmountWords()},
                                        {QStringLiteral("cstatus"), QStringLiteral("CANCELLED")}};
    for (const auto& c : cases)
        for (const int docType : c.docTypes) {
            SCOPED_TRACE(std::string(c.name) + ", document kind " + std::to_string(docType));
            const auto started = [&c, docType](bool bare) {
                report::Layout l = voucherLayout(c.kind);
                VoucherCaptions captions = fixtures::widestLogin<VoucherCaptions>();
                if (bare)
                    captions = fixtures::bareLetterhead(captions);
                captions.docType = docType;
                initVoucherLayout(l, c.kind, captions);
                return l;
            };
            EXPECT_EQ(fixtures::startedLayoutFaults(started, values).toStdString(), std::string());
        }
}

} // namespace
