#pragma once
// How wide a text prints in a proportional face, estimated from its letters alone: to order
// texts by width without a font, in memory or by SQL (the book's kept widest descriptions, a
// long print's widest values).

#include <QString>
#include <QStringView>

namespace text {

// How wide `text` prints in a proportional face (Arial and the like), in hundredths of its em:
// a letter 55, a narrow one (i, l, t, a space, a point...) less, a capital or a wide one (W,
// M, m...) more. Only to order texts by width; the printed width is measured by the font.
int printedWidthEstimate(QStringView text);
// The same worked out by SQL over the text expression `text`.
QString printedWidthEstimateSql(const QString& text);

} // namespace text
