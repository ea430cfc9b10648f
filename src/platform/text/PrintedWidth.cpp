#include "platform/text/PrintedWidth.h"

namespace text {

namespace {

// The letters by how much wider or narrower than an ordinary letter they print, in hundredths
// of an em; every other character counts as an ordinary letter. No letter is weighed above 85:
// the kept widest descriptions' trigger (schema.sql) passes over a text whose length in bytes
// alone shows it narrower than its month's widest by that bound. Every character of the text
// is weighed, a NUL and those after it too, as the trigger's bound counts them.
struct WidthClass {
    QStringView letters;
    int more;
};
constexpr int OrdinaryLetter = 55;
const WidthClass WidthClasses[] = {
    {u"ijlItf.,:;!|' ()[]/-r", -27},
    {u"WMmw@%", 30},
    {u"ABCDEFGHJKLNOPQRSTUVXYZ", 15},
};

} // namespace

int printedWidthEstimate(QStringView text)
{
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The second half of a pair is the character its first half counted.
        if (ch.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        width += OrdinaryLetter;
        for (const WidthClass& c : WidthClasses)
            if (c.letters.contains(ch))
                width += c.more;
    }
    return width;
}

QString printedWidthEstimateSql(const QString& text)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(PrintedWidthFunction), text);
}

} // namespace text
