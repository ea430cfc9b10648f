#pragma once
// The drawing parts the report layouts share: the Arial face, the grey of their bands, the
// grouped amount format and the landscape page of the trade and item reports.

#include "platform/report/Layout.h"

#include <QColor>
#include <QString>

namespace reports::layoutparts {

inline const QColor Grey(0xE0, 0xE0, 0xE0);
inline const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

inline report::FontSpec arial(double size, bool bold = false, bool italic = false)
{
    return report::FontSpec{QStringLiteral("Arial"), size, bold, italic};
}

// A landscape page `width` wide in 9-point Arial, 720 twips at the sides and 500 above and below.
inline report::Layout landscapeLayout(const QString& name, const QString& caption, int width)
{
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.page.orientation = report::Orientation::Landscape;
    l.page.leftMargin = l.page.rightMargin = 720;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.reportWidth = width;
    l.font = arial(9);
    return l;
}

} // namespace reports::layoutparts
