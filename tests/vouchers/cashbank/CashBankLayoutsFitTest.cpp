// The fit of the printed receipt and payment notes.

#include "fixtures/LayoutFit.h"
#include "vouchers/cashbank/RecPay.h"
#include "vouchers/cashbank/RecPayPetty.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;

const fixtures::ColumnValues NoteValues{{QStringLiteral("docno"), fixtures::widestDocNo().toLongLong()},
                                        {QStringLiteral("wordsamount"), fixtures::widestAmountWords()},
                                        {QStringLiteral("cstatus"), QStringLiteral("CANCELLED")}};

// Each note started as it prints, for receipts and payments, over the widest names and
// amounts, every deduction shown, cancelled: no text covers another or runs off the sheet,
// and no amount loses a digit; with a company that has no address or telephone, what moves up
// into the letterhead's place moves row by row.
TEST(CashBankLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const text::Money widest = text::Money::fromRaw(fixtures::WidestAmountUnits);
    for (const int docType : {28, 38}) {
        SCOPED_TRACE("RecPay, document kind " + std::to_string(docType));
        const auto started = [&](bool bare) {
            report::Layout l = recPayLayout();
            RecPayStart start = fixtures::widestLogin<RecPayStart>();
            if (bare)
                start = fixtures::bareLetterhead(start);
            start.docType = docType;
            start.whTax = widest;
            start.advAdj = widest;
            start.discount = widest;
            start.trAmount = widest;
            start.received = -widest;
            initRecPayLayout(l, start);
            return l;
        };
        EXPECT_EQ(fixtures::startedLayoutFaults(started, NoteValues).toStdString(), std::string());
    }
    for (const int docType : {29, 39}) {
        SCOPED_TRACE("RecPayPetty, document kind " + std::to_string(docType));
        const auto started = [docType](bool bare) {
            report::Layout l = recPayPettyLayout();
            PettyNoteCaptions captions = fixtures::widestLogin<PettyNoteCaptions>();
            if (bare)
                captions = fixtures::bareLetterhead(captions);
            captions.docType = docType;
            initRecPayPetty(l, captions);
            return l;
        };
        EXPECT_EQ(fixtures::startedLayoutFaults(started, NoteValues).toStdString(), std::string());
    }
}

} // namespace
