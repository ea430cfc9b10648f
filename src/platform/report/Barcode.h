#pragma once
// Code 39 bar codes for fields printed in the bar-code face: the page model holds the bars
// themselves, so that every output (screen, paper, PDF) draws the same rectangles.

#include <QRect>
#include <QString>
#include <QVector>

namespace report {

// The code a bar-code text stands for: the text trimmed, without the start and stop
// asterisks around it.
QString code39Code(const QString& text);

// The bars of the Code 39 symbol for `text`, spread over `rect` (twips): the symbol fills the
// rectangle's width with no quiet zone of its own, every bar as high as the rectangle. The
// text is taken as the bar-code face prints it: start and stop asterisks around it are
// optional and added anyway, letters are read as capitals. Empty when there is nothing to
// encode or the text holds a character Code 39 has no bars for (an apostrophe, an
// underscore, an asterisk inside, any letter outside A to Z).
QVector<QRect> code39Bars(const QString& text, const QRect& rect);

} // namespace report
