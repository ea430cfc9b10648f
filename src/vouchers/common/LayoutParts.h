#pragma once
// The drawing parts the document layouts share (the invoices, orders, challans and the cash
// and bank notes): their fonts, greys, rules, frames and the item columns (heading, detail
// box and sum).

#include "platform/report/Layout.h"

#include <QColor>
#include <QString>
#include <QVector>

namespace vouchers::layoutparts {

inline const QColor Grey(128, 128, 128);
inline const QColor LightGrey(224, 224, 224);
inline const QColor PaleGrey(247, 247, 247);
// Amounts grouped by thousands, a negative one in brackets; as text for a Column's format.
inline constexpr char GroupedNumber[] = "#,##0.00;(#,##0.00)";
inline const QString GroupedFormat = QString::fromLatin1(GroupedNumber);
inline const QString PlainFormat = QStringLiteral("0.00;(0.00)");

inline report::FontSpec arial(double size, bool bold = false, bool italic = false)
{
    return report::FontSpec{QStringLiteral("Arial"), size, bold, italic};
}

inline const report::FontSpec ReportFont = arial(8.25);
inline const report::FontSpec HeadingFont = arial(8.25, true, true);
inline const report::FontSpec CaptionFont = arial(9, false, true);
inline const report::FontSpec ValueFont = arial(9, true);
inline const report::FontSpec CancelFont = arial(27.75, true, true);

inline report::Control greyLine(const QString& name, int left, int top, int width)
{
    report::Control c = report::Control::line(name, left, top, left + width, top);
    c.foreColour = Grey;
    return c;
}

inline report::Control bar(const QString& name, int left, int top, int width)
{
    return report::Control::box(name, {left, top, width, 45}, Grey);
}

inline report::Control frame(const QString& name, QRect rect)
{
    return report::Control::box(name, rect, QColor(), Grey);
}

// One line column: its heading in the page header, its box in the detail band and, where
// one is printed, its sum in the totals band.
struct Column {
    const char* heading;
    const char* headingName;
    int headingLeft;
    int headingWidth;
    const char* boxName;
    const char* field;
    int boxLeft;
    int boxWidth;
    const char* format; // empty: general
    report::Align align;
    bool money;
    const char* sumName = nullptr;
    int sumLeft = 0;
    int sumWidth = 0;
};

// `sized`: the figure columns and their sums print wider where the figures printed need it
// (report::Control::widestWhole), the name giving the room; else as drawn.
inline void addColumns(report::Section& headings, int headingTop, report::Section& detail, int detailHeight,
                       report::Section* sums, int sumTop, const QVector<Column>& columns, const report::FontSpec& sumFont,
                       bool sized = true)
{
    for (const Column& c : columns) {
        // The heading stands over its values as they stand: a serial centred over centred numbers.
        headings.add(report::Control::label(QString::fromLatin1(c.headingName), {c.headingLeft, headingTop, c.headingWidth, 285},
                                    QString::fromLatin1(c.heading)))
            .withFont(HeadingFont)
            .filled(LightGrey)
            .aligned(c.align);
        const QString field = QString::fromLatin1(c.field);
        const QString format = QString::fromLatin1(c.format);
        report::Control box = c.money ? report::Control::moneyField(QString::fromLatin1(c.boxName), {c.boxLeft, 0, c.boxWidth, detailHeight},
                                                    field, format)
                              : report::Control::field(QString::fromLatin1(c.boxName), {c.boxLeft, 0, c.boxWidth, detailHeight},
                                               field, format);
        box.align = c.align;
        // A name wraps into what the figures leave; a figure column is drawn for ordinary
        // figures and prints wider where the figures printed need it, the name giving the room.
        if (format.isEmpty())
            box.canGrow = true;
        else
            box.sizedToWidest = sized;
        detail.add(box);
        if (c.sumName && sums)
            sums->add(report::Control::sum(QString::fromLatin1(c.sumName), {c.sumLeft, sumTop, c.sumWidth, 285}, field, format,
                                   c.money ? report::ValueKind::Money : report::ValueKind::Auto))
                .withFont(sumFont)
                .aligned(report::Align::Right)
                .sizedToWidest = sized;
    }
}


} // namespace vouchers::layoutparts
