#pragma once
// The layouts name Windows faces; here they map to installed, metric-compatible ones, and
// text is measured in twips with the same fonts the painter uses, so that a page breaks the
// same way on screen, on paper and in a PDF.

#include "platform/report/Layout.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace report {

// The installed family standing in for a layout's face ("Arial" -> "Liberation Sans").
QString installedFamily(const QString& face);

// The Code 39 bar-code face: a field printed in it is laid out as bars, not as letters.
inline constexpr char BarcodeFace[] = "Free 3 of 9";

// True for the bar-code face, in any letter case.
bool isBarcodeFace(const QString& face);

// The font for a spec, sized in pixels where one pixel is one twip (1 pt = 20 twips).
QFont qtFont(const FontSpec& spec);

// Height of one line of text in twips.
int lineHeight(const FontSpec& spec);

// Width of the text in twips.
double textWidth(const QString& text, const FontSpec& spec);

// Whether `text` is no wider than `width` twips: as textWidth(text, spec) <= width, told without
// measuring it where its letters' own widths leave room enough.
bool fitsWithin(const QString& text, const FontSpec& spec, double width);

// Height above the baseline in twips.
double ascent(const FontSpec& spec);

// The smallest size a text is made to print at so that it fits: 7 pt is the smallest still
// read with ease on paper.
inline constexpr double SmallestReadablePoints = 7;

// How small `spec` may be made to fit: half its size, but not under the smallest readable
// size (a face already smaller than that is not made smaller).
double smallestFittingSize(const FontSpec& spec);

// The font in which one line of `text` fits `width` twips: `spec` itself when it fits, else
// the same face made smaller, in steps of a quarter point, down to `smallest` points
// (smallestFittingSize when not given). nullopt when the text is too wide even then.
std::optional<FontSpec> fittingFont(const QString& text, const FontSpec& spec, int width, double smallest = 0);

// "#" marks across `width` twips in `spec` (at least one): what prints in place of a number
// too wide for its field, so that no digit is dropped unseen.
QString overflowMarks(const FontSpec& spec, int width);

// Breaks the text into lines no wider than `width` twips: at line breaks, then between
// words; a word wider than the line (a code, an invoice number) is broken after the last of
// its separators ("-", "/", "_", ".", ",", ":", a backslash; not the point or comma between a
// number's digits) that leaves a head that fits, and between characters only where none does.
QStringList wrapText(const QString& text, const FontSpec& spec, int width);

// The widest piece of the text that wrapText never breaks where it has room: a word, or the
// part of a code between its separators.
double widestUnbrokenPiece(const QString& text, const FontSpec& spec);

} // namespace report
