#pragma once
// What the engine's walker (Engine.cpp) and its sizing to the data (Sizing.cpp) share: the gap
// a text keeps inside its box, the rows a scope reads, and a sum as a function prints it.

#include "platform/report/DataSource.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"
#include "platform/report/Layout.h"
#include "platform/text/Money.h"

#include <QString>
#include <QVariant>

#include <cmath>

namespace report {

// What a text keeps clear inside its box: a quarter of its letters' height, so that texts in
// boxes side by side never run together.
inline int insideGap(const FontSpec& font)
{
    return int(std::lround(font.pointSize * TwipsPerPoint / 4));
}

// What a text aligned `align` keeps clear inside its box: the gap on its side, on both when
// centred.
inline int insideGaps(const FontSpec& font, Align align)
{
    return insideGap(font) * (align == Align::Center ? 2 : 1);
}

// The detail rows below one group (or below the report): `level` is the first group level
// inside, and [begin, end) the rows of `source` it iterates; an end of ToTheEnd is the
// source's last row, found as the rows are read (a chapter's rows are not counted first).
constexpr int ToTheEnd = -1;

inline bool within(const DataSource* source, int row, int end)
{
    return end == ToTheEnd ? source->hasRow(row) : row < end;
}

// A sum as a function prints it: money exactly, whole numbers exactly, anything else
// (quantities) in floating point.
struct Total {
    text::Money money;
    qint64 whole = 0;
    double real = 0;
    bool allWhole = true;

    void add(const QVariant& v, ValueKind kind)
    {
        if (kind == ValueKind::Money) {
            if (auto m = moneyValue(v))
                money += *m;
            return;
        }
        if (v.isNull())
            return;
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            whole += v.toLongLong();
        else {
            allWhole = false;
            real += v.toDouble();
        }
    }
    void add(const Total& t)
    {
        money += t.money;
        whole += t.whole;
        real += t.real;
        allWhole = allWhole && t.allWhole;
    }
    QString text(const Control& c) const
    {
        if (c.valueKind == ValueKind::Money)
            return formatValue(QVariant::fromValue(money), ValueKind::Money, c.format);
        if (allWhole)
            return formatValue(QVariant(whole), ValueKind::Auto, c.format);
        return formatValue(QVariant(real + double(whole)), ValueKind::Auto, c.format);
    }
};

} // namespace report
