#include "platform/text/PrintedWidth.h"

namespace text {

namespace {

// The letters by how much wider or narrower than an ordinary letter they print, in hundredths
// of an em; every other character counts as an ordinary letter. No letter is weighed above 85:
// the kept widest descriptions' trigger (schema.sql) passes over a text whose length alone
// shows it narrower than its month's widest by that bound.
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
    int width = OrdinaryLetter * int(text.size());
    for (const QChar ch : text)
        for (const WidthClass& c : WidthClasses)
            if (c.letters.contains(ch))
                width += c.more;
    return width;
}

QString printedWidthEstimateSql(const QString& text)
{
    // The characters of a class counted as what taking each out shortens the text by: a flat
    // sum, not REPLACE within REPLACE, so that the expression nests no deeper inside a statement
    // of several subqueries than SQLite's parser allows.
    QString sql = QStringLiteral("(%1 * LENGTH(%2)").arg(OrdinaryLetter).arg(text);
    for (const WidthClass& c : WidthClasses) {
        sql += QStringLiteral(" + %1 * (%2 * LENGTH(%3)").arg(c.more).arg(c.letters.size()).arg(text);
        for (const QChar ch : c.letters)
            sql += QStringLiteral(" - LENGTH(REPLACE(%1, '%2', ''))")
                       .arg(text, ch == QLatin1Char('\'') ? QStringLiteral("''") : QString(ch));
        sql += QLatin1Char(')');
    }
    return sql + QLatin1Char(')');
}

} // namespace text
