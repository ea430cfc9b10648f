#pragma once
// What a layout reads: rows of named columns, where a row may carry child row sets
// (chapters) for hierarchical data. Recordsets and shapes are adapted to this.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <optional>

namespace report {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    // Whether row `row` is there. A source read a step at a time reads only up to that row,
    // where rowCount() reads to its end.
    virtual bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    // Column index by name without regard to case; -1 when there is none.
    virtual int columnIndex(QStringView name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // The child rows of `row` in chapter `name`; nullptr when there is no such chapter.
    virtual std::shared_ptr<const DataSource> chapter(int row, QStringView name) const = 0;
    // Rows read from the database a step at a time, best read in order and laid out as they
    // are shown.
    virtual bool readsInOrder() const { return false; }
    // Every row has been laid out (a preview's last page): a source that reads the book as it
    // goes keeps every row it read, reading the rest first, and lets go of its read of the book
    // (a read snapshot), so that saves elsewhere and the book's WAL are free of it while its
    // pages are still shown. Its rows stay as they were. Throws db::Error when the rest cannot
    // be read.
    virtual void letGo() const {}

    // Of a source read a step at a time (readsInOrder): what a layout is sized to (sizedToData),
    // told of all its rows, its chapters' too, without reading them: answered by the database
    // over the read its rows come from, so that a long report is sized before its first page as
    // it would be over its rows read whole. Each answer is read once and kept, so that a layout
    // sized again over the same source is sized alike, its read let go or not. nullopt where it
    // cannot tell (no such column, or one it works out as it reads its rows).
    //
    // The values of `column` that print widest: its `most` texts that print widest (picked by
    // widestTextsOf) and its largest and smallest numbers.
    virtual std::optional<QVariantList> widestValues(QStringView column, int most) const
    {
        Q_UNUSED(column);
        Q_UNUSED(most);
        return std::nullopt;
    }
    // The largest and the smallest sum of `column` over the groups of rows that have equal
    // `keys`, within each parent's chapter where `perParent` (a group that reads a chapter), else
    // over its own rows or its chapters' all together; the sum of every row twice where there
    // are neither.
    virtual std::optional<QVariantList> sumExtremes(QStringView column, bool perParent, const QStringList& keys) const
    {
        Q_UNUSED(column);
        Q_UNUSED(perParent);
        Q_UNUSED(keys);
        return std::nullopt;
    }
};

// Of `texts`, the `most` that print widest in a proportional face, widest first, as a source
// read a step at a time picks them (DataSource::widestValues): the `most` * WidestPool longest,
// then of those the widest by text::printedWidthEstimate, so that a short text of wide letters
// ("WWW…") is picked before a longer one of narrow letters ("iii…"). Each text once.
constexpr int WidestPool = 8;
QStringList widestTextsOf(QStringList texts, int most);

// Rows held in memory: small fixed data and tests.
class MemorySource final : public DataSource {
public:
    explicit MemorySource(QStringList columns);

    // Appends a row (values in column order; missing ones are null) and returns its index.
    int addRow(const QVariantList& values);
    // Creates (or returns) the chapter `name` of `row` with the given columns.
    MemorySource& addChapter(int row, const QString& name, const QStringList& columns);

    int rowCount() const override { return int(rows_.size()); }
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override;

private:
    QStringList columns_;
    QVector<QVariantList> rows_;
    std::map<std::pair<int, QString>, std::shared_ptr<MemorySource>> chapters_; // name lower-cased
};

} // namespace report
