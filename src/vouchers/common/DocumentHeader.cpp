/*
 * Prepares a report layout for printing one document. a4DocumentHeader builds the names and texts
 * the A4 layouts share, its caller adds totals, words, cancel mark and letterhead codes, and
 * DocumentHeaderInit then edits the layout in place. The order of steps counts: a hidden cancel
 * mark can close up its row, while a letterhead hidden later keeps its space. An exception leaves
 * the changes of earlier steps in the layout.
 */
#include "vouchers/common/DocumentHeader.h"

#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace vouchers {

namespace {

// Turns a missing control into an exception that names layout, section and control, so callers
// need no null check. The reference is to the layout's own control, so edits through it take
// effect there.
report::Control& controlOf(report::Layout& layout, const QString& section, const QString& name)
{
    report::Control* c = layout.control(section, name);
    if (!c)
        throw std::invalid_argument("Layout " + layout.name.toStdString() + " has no control "
                                    + name.toStdString() + " in section " + section.toStdString());
    return *c;
}

// A hidden control on a row of its own (the cancel mark) gives its row up: what is under it
// moves up by its height and the section closes up. One that shares its rows keeps them.
void closeUpRow(report::Layout& layout, const QString& section, const report::Control& row)
{
    report::Section* s = layout.section(section);
    const int top = row.rect.top();
    const int bottom = top + row.rect.height();
    // Rows are half-open ranges: with the mark from 300 to 500, a visible control starting at 500
    // does not share its row, one starting at 450 does. Height counts as at least 1, so a flat
    // line inside the range still keeps the row. Hidden controls do not.
    for (const report::Control& c : s->controls) {
        const int cTop = c.rect.top();
        const int cBottom = cTop + std::max(c.rect.height(), 1);
        if (&c != &row && c.visible && cTop < bottom && cBottom > top)
            return;
    }
    // Hidden controls below move as well and so keep their distance to their neighbours. With the
    // same numbers a control at 520 lands at 320 and the section loses 200.
    for (report::Control& c : s->controls)
        if (c.rect.top() >= bottom)
            c.rect.translate(0, -row.rect.height());
    s->height -= row.rect.height();
}

} // namespace

DocumentHeaderParams a4DocumentHeader(const A4HeaderBoxes& b, const QStringList& letterheadTexts)
{
    DocumentHeaderParams p;
    p.headerSection = QStringLiteral("Section2");
    p.totalsSection = QStringLiteral("Section7");
    p.letterhead = {QStringLiteral("CoName"), QStringLiteral("CoAdd"), QStringLiteral("CoTel"), QStringLiteral("CoEMail")};
    p.letterheadTexts = letterheadTexts;
    p.logo = QStringLiteral("Logo");
    p.headLine = QStringLiteral("HeadLine");
    p.widthReference = QStringLiteral("CLbl");
    // DocumentHeaderInit replaces the empty section of each entry with headerSection.
    p.fields = {{{}, QStringLiteral("DocNo"), b.DocNo},
                {{}, QStringLiteral("TranDate"), text::formatDate(b.TrDate, u"dd-mm-yyyy")},
                {{}, QStringLiteral("Nature"), b.Terms},
                {{}, QStringLiteral("PartyName"), b.PartyNameTxt},
                {{}, QStringLiteral("PartyAdd"), b.PartyAddress},
                {{}, QStringLiteral("PartyTel"), b.PartyTel},
                {{}, QStringLiteral("D1Txt"), b.D1},
                {{}, QStringLiteral("D1DtTxt"), b.D1Dt},
                {{}, QStringLiteral("D2Txt"), b.D2},
                {{}, QStringLiteral("D2DtTxt"), b.D2Dt}};
    return p;
}

void DocumentHeaderInit(report::Layout& layout, const DocumentHeaderParams& p)
{
    const QString& head = p.headerSection;

    // 1. The logo beside the letterhead, or the letterhead centred across the body.
    const QString logoPath = QDir::current().filePath(LogoFile);
    // A missing file is an accepted case and leads to the centred letterhead; a file that exists
    // but does not decode is refused.
    if (!p.logo.isEmpty() && QFileInfo::exists(logoPath)) {
        QImage picture(logoPath);
        if (picture.isNull())
            throw std::invalid_argument("The logo " + logoPath.toStdString() + " cannot be read as a picture");
        controlOf(layout, head, p.logo).image = picture;
    } else if (!p.widthReference.isEmpty()) {
        const int width = controlOf(layout, head, p.widthReference).rect.width();
        // The lines get one left edge and one width because centring works within a control's own
        // rectangle.
        for (const QString& name : p.letterhead) {
            report::Control& c = controlOf(layout, head, name);
            c.rect.moveLeft(0);
            c.rect.setWidth(width);
            c.align = report::Align::Center;
        }
    }

    // 2. The document's fields as the form shows them.
    for (const report::Caption& f : p.fields)
        layout.setCaption(f.section.isEmpty() ? head : f.section, f.control, f.text);

    // 3. The totals, formatted when they read as numbers.
    for (const report::Caption& t : p.totals)
        layout.setCaption(t.section.isEmpty() ? p.totalsSection : t.section, t.control,
                          text::formatIfNumeric(t.text, LabelAmountFormat));

    // 4. The amount in words.
    if (!p.wordsControl.isEmpty())
        layout.setCaption(p.totalsSection, p.wordsControl, p.words);

    // 5. The cancel mark.
    if (!p.cancelControl.isEmpty()) {
        report::Control& mark = controlOf(layout, head, p.cancelControl);
        if (p.cancelValue == 0)
            mark.visible = false;
        else if (p.cancelValue == 1)
            mark.visible = true;
        // Tests the resulting visibility and not cancelValue, so a mark designed as hidden also
        // gives up its row when the value is neither 0 nor 1.
        if (!mark.visible)
            closeUpRow(layout, head, mark);
    }

    // 6. The captions of the totals.
    for (const report::Caption& c : p.totalCaptions)
        layout.setCaption(c.section.isEmpty() ? p.totalsSection : c.section, c.control, c.text);

    // 7. Own letterhead: the company block stays blank and the page starts lower.
    QStringList block = p.letterhead;
    if (!p.logo.isEmpty())
        block << p.logo;
    if (!p.headLine.isEmpty())
        block << p.headLine;
    // A code found in both lists counts as own letterhead. One found in neither leaves margin,
    // visibility and company texts as they are at this point.
    if (p.ownLetterheadCodes.contains(p.layoutCode)) {
        layout.page.topMargin = p.ownLetterheadTopMargin;
        for (const QString& name : block)
            controlOf(layout, head, name).visible = false;
    } else if (p.letterheadCodes.contains(p.layoutCode)) {
        for (const QString& name : block)
            controlOf(layout, head, name).visible = true;
        // Stops at the shorter list, so a line without a text keeps its designed caption.
        for (int i = 0; i < p.letterhead.size() && i < p.letterheadTexts.size(); ++i)
            layout.setCaption(head, p.letterhead[i], p.letterheadTexts[i]);
    }

    // 9. Who prepared it.
    if (!p.printByControl.isEmpty())
        layout.setCaption(p.totalsSection, p.printByControl, QStringLiteral("Prepared By: ") + p.userName);
}

} // namespace vouchers
