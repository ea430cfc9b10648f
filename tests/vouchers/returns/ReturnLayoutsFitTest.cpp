// The fit of the printed credit and debit notes.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/returns/ReturnNote.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;

// Each note started as it prints, over the widest boxes, names and amounts, with the logo and
// without it, cancelled: no text covers another or runs off the sheet, and no amount loses a
// digit; with a company that has no address, telephone or e-mail, what moves up into the
// letterhead's place moves row by row.
TEST(ReturnLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999}};
    for (const bool logo : {false, true}) {
        const fixtures::WorkingFolderLogo picture(LogoFile, logo);
        for (const ReturnNote note : {ReturnNote::Credit, ReturnNote::Debit}) {
            SCOPED_TRACE(std::string(note == ReturnNote::Credit ? "Credit note" : "Debit note")
                         + (logo ? ", with the logo" : ", without a logo"));
            const auto started = [note](bool bare) {
                report::Layout l = returnNoteLayout(note);
                const auto login = fixtures::widestLogin<ReturnNoteLogin>();
                initReturnNote(l, note, fixtures::widestBoxes<ReturnNoteBoxes>(),
                               bare ? fixtures::bareLetterhead(login) : login);
                return l;
            };
            EXPECT_EQ(fixtures::startedLayoutFitFaults(started(false), lines).toStdString(), std::string());
            EXPECT_EQ(fixtures::bareLetterheadFaults(started(false), started(true), lines).toStdString(), std::string());
        }
    }
}

} // namespace
