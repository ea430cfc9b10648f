// The fit of the printed credit and debit notes.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/returns/ReturnNote.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;

// Each note started as it prints, over the widest boxes, names and amounts, with the logo and
// without it, cancelled: no text covers another or runs off the sheet, and no amount loses a
// digit.
TEST(ReturnLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999}};
    for (const bool logo : {false, true}) {
        const fixtures::WorkingFolderLogo picture(LogoFile, logo);
        for (const ReturnNote note : {ReturnNote::Credit, ReturnNote::Debit}) {
            SCOPED_TRACE(std::string(note == ReturnNote::Credit ? "Credit note" : "Debit note")
                         + (logo ? ", with the logo" : ", without a logo"));
            report::Layout l = returnNoteLayout(note);
            initReturnNote(l, note, fixtures::widestBoxes<ReturnNoteBoxes>(), fixtures::widestLogin<ReturnNoteLogin>());
            EXPECT_EQ(fixtures::startedLayoutFitFaults(l, lines).toStdString(), std::string());
        }
    }
}

} // namespace
