#pragma once
// How wide a text prints in a proportional face, estimated from its letters alone: to order
// texts by width without a font, in memory or by SQL (the book's kept widest descriptions, a
// long print's widest values).

#include <QString>
#include <QStringView>

namespace text {

// How wide `text` prints in a proportional face (Arial and the like), in hundredths of its em:
// a letter 55, a narrow one (i, l, t, a space, a point...) less, a capital or a wide one (W,
// M, m...) more; a character beyond the 16-bit range (two UTF-16 units) counts once, as SQLite
// counts it. Only to order texts by width; the printed width is measured by the font.
int printedWidthEstimate(QStringView text);

// The name of the SQL function, of one text argument, by which SQL works out the same: every
// db::Connection has it (a trigger and a view may call it), so that the book and the program
// weigh a text by this one piece of code. A connection without it (another program's, say)
// cannot compile a statement that calls it, so cannot write what its triggers weigh.
inline constexpr const char* PrintedWidthFunction = "printed_width";
// The estimate worked out by SQL over the text expression `text`: a call of that function.
QString printedWidthEstimateSql(const QString& text);

} // namespace text
