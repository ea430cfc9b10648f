/*
 * Picks from a list the texts likely to print widest, and keeps small row sets in memory. Rows are
 * stored in column order, and a row's children are further sources of the same kind, found by row
 * index and lower-cased name. Reads outside the rows or columns give null or -1 rather than
 * failing, so a layout can ask freely.
 */
#include "platform/report/DataSource.h"

#include "platform/text/PrintedWidth.h"

#include <QSet>

#include <algorithm>

namespace report {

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
    // A `most` of 2 leaves the 16 longest to be measured. A negative `most` counts as 0 and gives
    // an empty list.
    texts = texts.mid(0, qsizetype(std::max(0, most)) * WidestPool);
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return text::printedWidthEstimate(a) > text::printedWidthEstimate(b);
    });
    return texts.mid(0, std::max(0, most));
}

MemorySource::MemorySource(QStringList columns) : columns_(std::move(columns)) {}

int MemorySource::addRow(const QVariantList& values)
{
    QVariantList row = values;
    // Only short rows are padded; a longer one keeps its extra values, which value() still reaches
    // by index.
    while (row.size() < columns_.size())
        row.append(QVariant());
    rows_.append(row);
    return int(rows_.size()) - 1;
}

MemorySource& MemorySource::addChapter(int row, const QString& name, const QStringList& columns)
{
    auto& slot = chapters_[{row, name.toLower()}];
    // Only the first call for a row and name uses `columns`; a later one returns the chapter as it
    // stands, its rows included.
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
