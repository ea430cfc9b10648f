#pragma once
// The database's row sets as report data: a recordset (flat data) and a shape's rows with
// their chapters (hierarchical data).

#include "platform/db/Connection.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Recordset.h"
#include "platform/report/DataSource.h"
#include "platform/report/ShapeSource.h"

#include <functional>
#include <map>
#include <optional>

namespace report {

// A statement of a report's data: its text and values.
struct SourceQuery {
    QString sql;
    db::Params params;
};

// A statement that tells some columns of a long report's rows without reading them, cheaper
// than the report's own (DataSource::widestValues, sumExtremes): its rows carry each of
// `columns` under the same name, with every value the report prints of it, and may carry
// more (a value told that no row prints sizes its column as if printed: a kept monthly total
// for a line's amount, which the total over the same lines never prints narrower than). Sums
// per parent are told where it carries the parent's number too.
struct ToldBy {
    QStringList columns;
    SourceQuery query;
};
// A source given statements that tell its columns tells those columns alone, never reading the
// report's own statement for the others; one given none tells every column from that statement.
using Told = std::vector<ToldBy>;

// What the database tells of a report's rows without handing them over (DataSource::widestValues,
// sumExtremes), each answer read once and kept.
class RowsSummary {
public:
    // Over the rows of `sql`, whose columns are `columns`; nullopt where `conn` is not open (a
    // read let go) and the answer was not read before. What is read of one column is read of
    // every column of the statement at once (its numbers' extremes; its sums over the same
    // groups), so that a report asking of several reads its rows no more often.
    std::optional<QVariantList> widest(db::Connection* conn, const QString& sql, const db::Params& params,
                                       const QStringList& columns, const QString& column, int most) const;
    std::optional<QVariantList> sums(db::Connection* conn, const QString& sql, const db::Params& params,
                                     const QStringList& columns, const QString& column, const QStringList& groups) const;
    // The same over the statement of `told` that carries `column` (and `groups`); nullopt where
    // none does.
    std::optional<QVariantList> widest(db::Connection* conn, const Told& told, const QString& column, int most) const;
    std::optional<QVariantList> sums(db::Connection* conn, const Told& told, const QString& column,
                                     const QStringList& groups) const;

private:
    struct Extremes {
        QVariant largest;
        QVariant smallest;
        bool texts = false;
    };
    // The extremes of `column` among those of every column of `sql`; nullptr where not known.
    const Extremes* extremes(db::Connection* conn, const QString& sql, const db::Params& params, const QStringList& columns,
                             const QString& column) const;

    mutable std::map<QString, std::optional<QVariantList>> kept_;
    mutable std::map<QString, std::map<QString, Extremes>> extremes_; // by statement, then column
    mutable std::map<QString, std::map<QString, QVariantList>> sums_; // by groups and statement, then column
};

// The visible rows of a recordset, in its filter and sort at the time of binding. Reads
// through a cursor of its own, so the owner's current row does not move.
class RecordsetSource final : public DataSource {
public:
    explicit RecordsetSource(const db::Recordset& recordset);

    int rowCount() const override;
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    // A flat recordset has no chapters.
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override;

private:
    mutable db::Recordset cursor_;
};

// Rows read from the book, kept packed: each row's values in one run of bytes (a tag a value,
// integers in as few bytes as they need, text as UTF-8), given back as the book gave them
// (integer, real, text, blob or null). A long print keeps every row it read in a tenth of what
// the same rows take as variants.
class PackedRows final : public DataSource {
public:
    explicit PackedRows(QStringList columns);

    // Appends a row (values in column order; missing ones are null). Throws std::invalid_argument
    // for a value of another type than the book's.
    void addRow(const std::vector<QVariant>& values);

    int rowCount() const override { return int(starts_.size()); }
    const QStringList& columns() const { return columns_; }
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    std::shared_ptr<const DataSource> chapter(int, QStringView) const override { return nullptr; }

private:
    QStringList columns_;
    std::vector<char> bytes_;
    std::vector<quint32> starts_; // where each row's values begin in bytes_
};

// Flat rows for a report too long to read whole before its first page: one statement read a
// step at a time from a read snapshot as the layout comes to its rows, every row read kept
// (packed), so that a page laid out again reads nothing again and, once the last is read
// (letGo), the snapshot is let go. `count` gives the number of rows, as one value, and is
// read from the snapshot first: the layout knows where the report ends without reading it.
// A statement that ends before that many rows, or runs past them, throws db::Error from the
// call that met it: no row is ever passed over or made up. Every row is read at once instead
// and the snapshot let go where the statement has no more than `wholeUpTo` rows (by the
// count) or holding the snapshot would keep saves waiting (db::ReadSnapshot::blocksSaves).
// `hook`, where given, is called on each row as it is read, in the statement's order, before it
// is kept: what a row carries on from the rows before it (a running balance) goes on from the
// row before, however the rows are read.
class SteppedRows final : public DataSource {
public:
    using Query = SourceQuery;
    using RowHook = std::function<void(const db::Columns& columns, std::vector<QVariant>& row)>;
    // `worksOut` names the columns `hook` sets, which the database cannot tell of (widestValues)
    // unless `told` tells them.
    SteppedRows(std::unique_ptr<db::ReadSnapshot> snapshot, const Query& count, const Query& rows,
                int wholeUpTo = 0, RowHook hook = {}, QStringList worksOut = {}, Told told = {});
    ~SteppedRows() override;

    int rowCount() const override { return count_; }
    bool hasRow(int row) const override;
    int columnIndex(QStringView name) const override { return rows_->columnIndex(name); }
    QVariant value(int row, int column) const override;
    std::shared_ptr<const DataSource> chapter(int, QStringView) const override { return nullptr; }
    // Rows read whole as it was made are at hand as any others: the layout may size itself to them.
    bool readsInOrder() const override { return !wholeAtMaking_; }
    // Reads the rest, ends the statement and lets the snapshot go (see DataSource::letGo).
    void letGo() const override;
    // Read by the database from the snapshot, over the rows' statement.
    std::optional<QVariantList> widestValues(QStringView column, int most) const override;
    std::optional<QVariantList> sumExtremes(QStringView column, bool perParent, const QStringList& keys) const override;

private:
    // Reads rows until row `row` is held or the count is reached.
    void readTo(int row) const;
    // The snapshot's connection while it is held.
    db::Connection* heldConn() const;

    // Declared first, so that it ends after the statement read from it.
    std::unique_ptr<db::ReadSnapshot> snapshot_;
    int count_ = 0;
    mutable std::unique_ptr<db::RowReader> reader_;
    mutable std::shared_ptr<PackedRows> rows_;
    mutable bool readWhole_ = false;
    RowHook hook_;
    db::Columns hookColumns_;
    bool wholeAtMaking_ = false;
    Query rowsQuery_;
    QStringList worksOut_;
    Told told_;
    RowsSummary summary_;
};

// Parent rows with one chapter, for reports too long to read whole before their first page:
// the parents and the chapter's rows are each read a step at a time from one statement, as
// the layout comes to them. The queries relate the rows, never this source: each parent row
// carries its number (column `parentNo`: 1, 2, ... in the parents' order) and each chapter
// row the number of its parent, by which the chapter's statement is ordered, so that a
// parent's rows follow those of the one before it. A chapter row numbered before a parent
// already passed, past the last parent or not at all, or a parent out of its number, throws
// db::Error: no row is ever passed over. Every row read is kept (packed), so that an earlier parent's
// chapter is never read again and, once the last is read (letGo), the report can be laid out
// again with nothing held of the book. The connection must outlive the source; a failing read
// throws db::Error from the call that needed the rows.
// A chapter is read as its rows are asked for (DataSource::hasRow), so that a long chapter's
// first page waits only for its own rows; its rowCount() reads it to its end, and a chapter
// left for the next is read to its end first.
class SteppedChapterSource final : public DataSource {
public:
    using Query = SourceQuery;
    // `count` gives the number of parent rows, as one value.
    SteppedChapterSource(db::Connection& conn, const Query& count, Query parents, QString chapterName,
                         Query children, const QString& parentNo);
    // Reads every statement from `snapshot`, held until every row is read (letGo): the count,
    // the parents and their chapters are of one book, the one of the snapshot's moment, whatever
    // is saved while the report is laid out (a preview does that between events). Every row is
    // read here instead and the snapshot let go at once where the chapters hold no more than
    // `wholeUpTo` rows (counted first, up to one more than that), or where holding it would keep
    // saves waiting (db::ReadSnapshot::blocksSaves). `counted`, where given, has a row for each
    // of the chapters' rows and is what is counted: the same lines without what each row works
    // out, so that the count costs little beside the first page.
    // `told`, where given, tells the columns it names in place of the statements (widestValues,
    // sumExtremes).
    SteppedChapterSource(std::unique_ptr<db::ReadSnapshot> snapshot, const Query& count, Query parents,
                         QString chapterName, Query children, const QString& parentNo, int wholeUpTo = 0,
                         Query counted = {}, Told told = {});
    ~SteppedChapterSource() override;

    int rowCount() const override { return count_; }
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override;
    // Rows read whole as it was made are at hand as any others: the layout may size itself to them.
    bool readsInOrder() const override { return !wholeAtMaking_; }
    // Reads the rest, ends the statements and lets the snapshot go (see DataSource::letGo).
    void letGo() const override;
    // Read by the database over the parents' statement or the chapters' (a column of the
    // chapters' first), from the snapshot.
    std::optional<QVariantList> widestValues(QStringView column, int most) const override;
    std::optional<QVariantList> sumExtremes(QStringView column, bool perParent, const QStringList& keys) const override;

private:
    class Chapter;
    db::Connection* heldConn() const;
    bool readParentsTo(int row) const;
    // Opens the chapter of parent `parent` (0-based) after the one open before is read whole.
    void openChapter(int parent) const;
    // Reads the open chapter's next row into it; false once its rows are done.
    bool readNext() const;
    // Reads the rest of the open chapter.
    void finishOpen() const;
    // The parent number a row carries in column `column`.
    qint64 numberOf(const std::vector<QVariant>& row, int column) const;
    // Whether the chapters' statement has no more than `rows` rows.
    bool chaptersUpTo(int rows) const;
    Query counted_;

    // Declared first, so that it ends after the statements read from it.
    std::unique_ptr<db::ReadSnapshot> snapshot_;
    db::Connection& conn_;
    Query parentsQuery_;
    QString chapterName_;
    Query childrenQuery_;
    QString parentNo_;
    int count_ = 0;
    db::Columns parentColumns_;
    int parentKey_ = -1;
    mutable std::unique_ptr<db::RowReader> parents_;
    mutable std::vector<std::vector<QVariant>> parentRows_;
    mutable std::unique_ptr<db::RowReader> children_;
    QStringList childColumns_;
    int childKey_ = -1;
    mutable std::vector<QVariant> pending_; // a row read ahead for a later parent
    mutable bool hasPending_ = false;
    mutable int chapterOf_ = -1; // the parent whose chapter was read last
    mutable std::shared_ptr<const DataSource> chapter_;
    mutable std::shared_ptr<PackedRows> open_; // the rows read so far of chapter `chapterOf_`
    mutable bool openDone_ = true;
    // The chapters of the parents before `chapterOf_`, each read whole; every parent's once
    // the source has let go.
    mutable std::vector<std::shared_ptr<const DataSource>> kept_;
    mutable bool readWhole_ = false;
    bool wholeAtMaking_ = false;
    Told told_;
    RowsSummary summary_;
};

} // namespace report
