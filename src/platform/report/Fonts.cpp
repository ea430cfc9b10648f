#include "platform/report/Fonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <cmath>

namespace report {

QString installedFamily(const QString& face)
{
    static const QHash<QString, QString> map{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("sans"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("century"), QStringLiteral("TeX Gyre Schola")},
        {QStringLiteral("century schoolbook"), QStringLiteral("TeX Gyre Schola")},
    };
    return map.value(face.trimmed().toLower(), QStringLiteral("Liberation Sans"));
}

bool isBarcodeFace(const QString& face)
{
    return face.trimmed().compare(QLatin1String(BarcodeFace), Qt::CaseInsensitive) == 0;
}

QFont qtFont(const FontSpec& spec)
{
    QFont f(installedFamily(spec.family));
    f.setPixelSize(std::max(1, int(std::lround(spec.pointSize * TwipsPerPoint))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

namespace {

// A face at a size with its metrics, made once: a long report measures its texts in a handful of
// fonts hundreds of thousands of times, and a font's metrics cost far more to make than to use.
struct Measured {
    QFontMetricsF metrics;
    int lineHeight;
    double ascent;
    // The widths of the texts measured in it lately (dates, statuses, names repeat line after line).
    mutable QHash<QString, double> widths;
    // Each plain letter's own advance, measured as first met (negative: not yet).
    mutable std::array<double, 128> letters = [] {
        std::array<double, 128> a;
        a.fill(-1);
        return a;
    }();
};

struct FontKey {
    QString family;
    double size;
    int style;
    bool operator==(const FontKey& o) const { return size == o.size && style == o.style && family == o.family; }
};

size_t qHash(const FontKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.size, k.style);
}

const Measured& measured(const FontSpec& spec)
{
    thread_local QHash<FontKey, std::shared_ptr<const Measured>> fonts;
    thread_local std::optional<FontKey> lastKey;
    thread_local const Measured* last = nullptr;
    FontKey key{spec.family, spec.pointSize, (spec.bold ? 1 : 0) | (spec.italic ? 2 : 0) | (spec.underline ? 4 : 0)};
    // Texts come in runs of one font (a line's fields, a column's figures).
    if (last && lastKey && *lastKey == key)
        return *last;
    auto it = fonts.constFind(key);
    if (it == fonts.constEnd()) {
        const QFontMetricsF fm(qtFont(spec));
        it = fonts.insert(key, std::make_shared<const Measured>(
                                   Measured{fm, int(std::ceil(fm.lineSpacing())), fm.ascent(), {}}));
    }
    lastKey = std::move(key);
    last = it->get();
    return *last;
}

double advance(const Measured& m, const QString& text)
{
    if (auto it = m.widths.constFind(text); it != m.widths.constEnd())
        return *it;
    // Bounded: what a long report measures again is mostly within its last pages.
    if (m.widths.size() > 20000)
        m.widths.clear();
    const double width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}

// More than `text` can measure in `m`: its letters' own advances summed, with a margin for what
// shaping them together may add; nullopt for a text beyond plain letters. Most texts of a report
// are far narrower than their boxes, and this tells so without shaping them.
std::optional<double> widthBound(const Measured& m, const QString& text)
{
    double sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 32 || u >= 127)
            return std::nullopt;
        double& w = m.letters[u];
        if (w < 0)
            w = m.metrics.horizontalAdvance(ch);
        sum += w;
    }
    return sum * 1.02 + 1;
}

// Whether `text` is no wider than `width` in `m`: by its bound where that settles it, else measured.
bool fitsWithin(const Measured& m, const QString& text, double width)
{
    if (const std::optional<double> bound = widthBound(m, text); bound && *bound <= width)
        return true;
    return advance(m, text) <= width;
}

} // namespace

bool fitsWithin(const QString& text, const FontSpec& spec, double width)
{
    return fitsWithin(measured(spec), text, width);
}

int lineHeight(const FontSpec& spec)
{
    return measured(spec).lineHeight;
}

double textWidth(const QString& text, const FontSpec& spec)
{
    return advance(measured(spec), text);
}

double ascent(const FontSpec& spec)
{
    return measured(spec).ascent;
}

double smallestFittingSize(const FontSpec& spec)
{
    return std::min(spec.pointSize, std::max(spec.pointSize / 2, SmallestReadablePoints));
}

std::optional<FontSpec> fittingFont(const QString& text, const FontSpec& spec, int width, double smallest)
{
    if (fitsWithin(text, spec, width))
        return spec;
    const double full = textWidth(text, spec);
    if (full <= width)
        return spec;
    if (width <= 0)
        return std::nullopt;
    // The width grows nearly in proportion to the size: start at the proportional size and
    // step down while rounding of the glyphs still leaves it too wide.
    FontSpec smaller = spec;
    if (smallest <= 0)
        smallest = smallestFittingSize(spec);
    for (double size = std::floor(spec.pointSize * width / full * 4) / 4; size >= smallest; size -= 0.25) {
        smaller.pointSize = size;
        if (textWidth(text, smaller) <= width)
            return smaller;
    }
    return std::nullopt;
}

QString overflowMarks(const FontSpec& spec, int width)
{
    const double mark = textWidth(QStringLiteral("#"), spec);
    const int count = mark > 0 ? int(width / mark) : 1;
    return QString(std::max(1, count), QLatin1Char('#'));
}

namespace {

bool isSeparator(QChar ch)
{
    return QStringLiteral("-/_.,:\\").contains(ch);
}

// Whether a line may break after `word[i]`: after a separator, but never after the point or
// comma of a number ("9,506,172,762.24" within "@Rs9506172762.24" stays whole), which would
// print two figures that read as others.
bool breaksAfter(const QString& word, qsizetype i)
{
    if (!isSeparator(word[i]))
        return false;
    const bool inNumber = (word[i] == QLatin1Char('.') || word[i] == QLatin1Char(',')) && i > 0
                          && i + 1 < word.size() && word[i - 1].isDigit() && word[i + 1].isDigit();
    return !inNumber;
}

// The word in pieces, each ending after a separator: "VINV-2026-0012" -> "VINV-", "2026-", "0012".
QStringList separatedPieces(const QString& word)
{
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < word.size(); ++i) {
        piece += word[i];
        if (breaksAfter(word, i)) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

} // namespace

double widestUnbrokenPiece(const QString& text, const FontSpec& spec)
{
    const Measured& m = measured(spec);
    double widest = 0;
    QString normalised = text;
    normalised.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (const QString& word : normalised.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (const QString& piece : separatedPieces(word))
            widest = std::max(widest, advance(m, piece));
    return widest;
}

QStringList wrapText(const QString& text, const FontSpec& spec, int width)
{
    const Measured& m = measured(spec);
    const auto fits = [&](const QString& s) { return advance(m, s) <= width; };

    QStringList out;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        // Most lines fit whole: measured once, not word by word (a leading blank is left out of
        // a line, below).
        if (!paragraph.startsWith(QLatin1Char(' ')) && fitsWithin(m, paragraph, width)) {
            out.append(paragraph);
            continue;
        }
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(candidate) || (line.isEmpty() && word.isEmpty())) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out.append(line);
            // The word alone: break it after its last separator that leaves a head that
            // fits, else between characters, while it is too wide.
            QString rest = word;
            while (!rest.isEmpty() && !fits(rest)) {
                int n = 0;
                for (int i = 0; i + 1 < rest.size(); ++i)
                    if (breaksAfter(rest, i) && fits(rest.left(i + 1)))
                        n = i + 1;
                if (n == 0) {
                    n = 1;
                    while (n < rest.size() && fits(rest.left(n + 1)))
                        ++n;
                }
                out.append(rest.left(n));
                rest = rest.mid(n);
            }
            line = rest;
        }
        out.append(line);
    }
    return out;
}

} // namespace report
