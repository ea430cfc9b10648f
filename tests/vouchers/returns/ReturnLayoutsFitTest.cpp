// The fit of the printed credit and debit notes.

#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/ItemDocumentLayout.h"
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

// A vendor's invoice number of 25 characters, in pieces between hyphens, prints whole on one
// line in the debit note's box, made smaller to fit it rather than broken at its hyphens; so do
// the purchase number and the credit note's sale invoice number.
TEST(ReturnLayoutsFitTest, TheDocumentNumbersPrintWholeInTheirBoxes)
{
    const QString number = QStringLiteral("VI-2026-WHOLESALE-0000123");
    for (const ReturnNote note : {ReturnNote::Credit, ReturnNote::Debit}) {
        SCOPED_TRACE(note == ReturnNote::Credit ? "Credit note" : "Debit note");
        report::Layout l = returnNoteLayout(note);
        auto boxes = fixtures::widestBoxes<ReturnNoteBoxes>();
        boxes.D1 = number;
        boxes.D2 = number;
        initReturnNote(l, note, boxes, fixtures::widestLogin<ReturnNoteLogin>());
        const auto data = fixtures::widestData(l, 60, fixtures::documentLineWidest());
        const report::Document doc = report::render(l, data.get());
        ASSERT_GT(doc.pageCount(), 0);
        for (const char* box : {"D1Txt", "D2Txt"}) {
            QStringList printed;
            double size = 0;
            for (const report::TextRun& t : doc.pages[0].texts)
                if (t.control.endsWith(QLatin1Char('/') + QLatin1String(box))) {
                    printed.append(t.text);
                    size = t.font.pointSize;
                }
            if (note == ReturnNote::Credit && QLatin1String(box) == QLatin1String("D2Txt"))
                continue; // a credit note names one document
            EXPECT_EQ(printed, QStringList{number}) << box;
            EXPECT_GE(size, report::SmallestReadablePoints) << box;
        }
    }
}

} // namespace
