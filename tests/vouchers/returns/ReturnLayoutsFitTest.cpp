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
    // Each line at the widest it takes, so that the column sums are as large as thirteen lines make them.
    const fixtures::ColumnValues lines = fixtures::documentLineWidest();
    for (const ReturnNote note : {ReturnNote::Credit, ReturnNote::Debit}) {
        SCOPED_TRACE(note == ReturnNote::Credit ? "Credit note" : "Debit note");
        const auto started = [note](bool bare) {
            report::Layout l = returnNoteLayout(note);
            const auto login = fixtures::widestLogin<ReturnNoteLogin>();
            initReturnNote(l, note, fixtures::widestBoxes<ReturnNoteBoxes>(), bare ? fixtures::bareLetterhead(login) : login);
            return l;
        };
        EXPECT_EQ(fixtures::startedLayoutFaults(started, lines, LogoFile).toStdString(), std::string());
    }
}

} // namespace
