#include "platform/report/DataSource.h"

#include <QSet>

#include <algorithm>

namespace report {

namespace {

// The letters by how much wider or narrower than an ordinary letter they print, in hundredths
// of an em; every other character counts as an ordinary letter.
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
    // The characters of a class counted as what taking them out shortens the text by.
    QString sql = QStringLiteral("(%1 * LENGTH(%2)").arg(OrdinaryLetter).arg(text);
    for (const WidthClass& c : WidthClasses) {
        QString without = text;
        for (const QChar ch : c.letters)
            without = QStringLiteral("REPLACE(%1, '%2', '')").arg(without, ch == QLatin1Char('\'') ? QStringLiteral("''") : QString(ch));
        sql += QStringLiteral(" + %1 * (LENGTH(%2) - LENGTH(%3))").arg(c.more).arg(text, without);
    }
    return sql + QLatin1Char(')');
}

QStringList widestTextsOf(QStringList texts, int most)
{
    QSet<QString> seen;
    texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const QString& t) {
                    const bool again = seen.contains(t);
                    seen.insert(t);
                    return again;
                }),
                texts.end());
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    texts = texts.mid(0, qsizetype(std::max(0, most)) * WidestPool);
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return printedWidthEstimate(a) > printedWidthEstimate(b);
    });
    return texts.mid(0, std::max(0, most));
}

MemorySource::MemorySource(QStringList columns) : columns_(std::move(columns)) {}

int MemorySource::addRow(const QVariantList& values)
{
    QVariantList row = values;
    while (row.size() < columns_.size())
        row.append(QVariant());
    rows_.append(row);
    return int(rows_.size()) - 1;
}

MemorySource& MemorySource::addChapter(int row, const QString& name, const QStringList& columns)
{
    auto& slot = chapters_[{row, name.toLower()}];
    if (!slot)
        slot = std::make_shared<MemorySource>(columns);
    return *slot;
}

int MemorySource::columnIndex(QStringView name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (QStringView(columns_[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MemorySource::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return {};
    return rows_[row][column];
}

std::shared_ptr<const DataSource> MemorySource::chapter(int row, QStringView name) const
{
    auto it = chapters_.find({row, name.toString().toLower()});
    if (it != chapters_.end())
        return it->second;
    // A row without children of a chapter the layout reads: an empty row set with the
    // columns of a sibling's chapter, so that the group still prints its header and footer.
    for (const auto& [key, source] : chapters_)
        if (key.second == name.toString().toLower())
            return std::make_shared<MemorySource>(source->columns_);
    return nullptr;
}

} // namespace report
