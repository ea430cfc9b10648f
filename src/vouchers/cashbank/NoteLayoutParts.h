#pragma once
// What the printed receipt and payment notes (RecPay, RecPayPetty) draw alike: the title row
// under the letterhead with the date and the serial, and the three signatures with the
// preparer's name under them.

#include "vouchers/common/LayoutParts.h"

namespace vouchers::noteparts {

// The title (VLabel, `titleWidth` wide, filled as the note starts), "Date" with the date and
// "Serial No" with the document number, their values in `value`.
inline void addTitleRow(report::Section& s, int titleWidth, const report::FontSpec& value)
{
    using report::Control;
    const report::FontSpec caption = layoutparts::arial(9, false, true);
    s.add(Control::label(QStringLiteral("VLabel"), {4896, 1224, titleWidth, 420}, {}))
        .withFont(layoutparts::arial(15.75, true, true))
        .aligned(report::Align::Center);
    s.add(Control::label(QStringLiteral("Label3"), {0, 1296, 570, 285}, QStringLiteral("Date"))).withFont(caption);
    s.add(Control::field(QStringLiteral("Text1"), {576, 1296, 1440, 285}, QStringLiteral("TranDate"),
                         QStringLiteral("d-M-yyyy"), report::ValueKind::Date))
        .withFont(value);
    s.add(Control::label(QStringLiteral("Label4"), {2448, 1296, 1005, 285}, QStringLiteral("Serial No"))).withFont(caption);
    s.add(Control::field(QStringLiteral("Text2"), {3456, 1296, 1290, 285}, QStringLiteral("DocNo"), QStringLiteral("0")))
        .withFont(value);
}

// "Prepared By", "Received By" and "Approved By" over their rules at `top`, and the preparer
// (PrintByLbl, filled as the note starts) under them.
inline void addSignatures(report::Section& s, int top)
{
    using report::Control;
    const report::FontSpec signature = layoutparts::arial(9, true, true);
    const struct {
        const char* rule;
        const char* label;
        const char* caption;
        int left;
        int width;
    } signatures[] = {{"Line16", "Label10", "Prepared By", 0, 1155},
                      {"Line1", "Label12", "Received By", 4032, 1155},
                      {"Line17", "Label11", "Approved By", 8064, 1290}};
    for (const auto& g : signatures) {
        s.add(layoutparts::greyLine(QString::fromLatin1(g.rule), g.left, top, 1725));
        s.add(Control::label(QString::fromLatin1(g.label), {g.left, top, g.width, 285}, QString::fromLatin1(g.caption)))
            .withFont(signature);
    }
    s.add(Control::label(QStringLiteral("PrintByLbl"), {0, top + 288, 2880, 285}, {}))
        .withFont(layoutparts::arial(9, false, true));
}

} // namespace vouchers::noteparts
