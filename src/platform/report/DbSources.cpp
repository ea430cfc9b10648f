/*
 * Adapts database rows to what a layout reads. Two sources sit directly on a cursor that is
 * already open; two others read a statement step by step, pack the rows they pass into one byte
 * buffer, and can finish the read early so that their snapshot is released. Rows arrive strictly
 * in order: the counts taken at the start and the group numbers in the rows are checked on the
 * way, and a mismatch throws instead of printing a wrong report. Sizes and sums are asked of the
 * database over the same connection and kept, since after the release only kept answers remain.
 */
#include "platform/report/DbSources.h"

#include "platform/db/Value.h"
#include "platform/text/PrintedWidth.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace report {

namespace {

// Quotes inside the name are doubled, so a"b becomes "a""b" and the name cannot end its own
// quoting.
QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// `sql` without its closing ORDER BY: what is summed or measured over its rows does not depend
// on their order, and sorting them first would cost a report's whole read. Left as it is where
// a LIMIT follows the order (the rows then depend on it).
QString withoutClosingOrder(const QString& sql)
{
    // Only an ORDER BY outside quotes and brackets counts, so one in a subquery or a window's OVER
    // (...) stays. In "SELECT a FROM t ORDER BY a" the order starts at 16, and the first 16
    // characters are returned.
    int depth = 0;
    QChar quote;
    qsizetype order = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            // A doubled quote inside a string closes it here and opens it again at the next
            // character, so the scan still ends the string in the right place.
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('['))
            quote = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
        else if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (i == 0 || !sql[i - 1].isLetterOrNumber())) {
            // A keyword is tried only where no letter or digit stands before it, so the tail of a
            // longer word is not taken for one.
            const QStringView rest = QStringView(sql).mid(i);
            if (rest.startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive)
                && QStringView(rest).mid(5).trimmed().startsWith(QLatin1String("BY"), Qt::CaseInsensitive))
                order = i;
            else if (order >= 0 && rest.startsWith(QLatin1String("LIMIT"), Qt::CaseInsensitive))
                return sql;
        }
    }
    return order < 0 ? sql : sql.left(order);
}

} // namespace

// Answers are kept under the statement's text alone, without its parameters or columns. One
// summary must therefore be asked of a given text with the same parameters and columns each time.
// Without a connection only a statement read before can be answered.
const RowsSummary::Extremes* RowsSummary::extremes(db::Connection* conn, const QString& sql, const db::Params& params,
                                                  const QStringList& columns, const QString& column) const
{
    auto it = extremes_.find(sql);
    if (it == extremes_.end()) {
        if (!conn)
            return nullptr;
        // Every column's largest and smallest number, and whether it holds text, in one read of
        // the statement's rows: a report asks of several.
        QStringList asked;
        for (const QString& c : columns) {
            const QString q = quotedName(c);
            // typeof() keeps texts out of the comparison, because SQLite ranks any text above any
            // number and MAX would return the text.
            asked << QStringLiteral("MAX(CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 END)").arg(q)
                  << QStringLiteral("MIN(CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 END)").arg(q)
                  << QStringLiteral("MAX(typeof(%1) = 'text')").arg(q);
        }
        std::map<QString, Extremes> found;
        conn->forEachRow(QStringLiteral("SELECT %1 FROM (%2)").arg(asked.join(QStringLiteral(", ")), withoutClosingOrder(sql)),
                         params, [&](const std::vector<QVariant>& row) {
                             // Each column takes three places in the row, so column 2 is read from
                             // places 6, 7 and 8. An aggregate without GROUP BY gives a single
                             // row, even over no rows, where the largest and smallest are null.
                             for (qsizetype c = 0; c < columns.size(); ++c)
                                 found[columns[c].toLower()] = Extremes{row[std::size_t(3 * c)], row[std::size_t(3 * c + 1)],
                                                                        db::value::toInteger(row[std::size_t(3 * c + 2)]) != 0};
                             return false;
                         });
        // Stored only after the read has succeeded, so a read that throws leaves nothing behind
        // and the next call tries again.
        it = extremes_.emplace(sql, std::move(found)).first;
    }
    const auto at = it->second.find(column.toLower());
    return at == it->second.end() ? nullptr : &at->second;
}

// The rows read for each text kept among the longest (RowsSummary::widest).
constexpr int RowsPerText = 8;

// The result holds the largest and smallest number first, where there are any, then the texts from
// the widest down. A column with one number lists it twice. The key carries `most` as well, so
// asking for a different count is a new read.
std::optional<QVariantList> RowsSummary::widest(db::Connection* conn, const QString& sql, const db::Params& params,
                                                const QStringList& columns, const QString& column, int most) const
{
    const QString key = QStringLiteral("widest %1 %2 %3").arg(most).arg(column.toLower(), sql);
    if (auto it = kept_.find(key); it != kept_.end())
        return it->second;
    if (!conn) {
        // Let go: a column of numbers alone is told where its numbers were read before.
        const Extremes* e = extremes(nullptr, sql, params, columns, column);
        // A column that holds texts cannot be answered from its numbers alone, so it is told as
        // unknown rather than sized too narrow.
        if (!e || e->texts)
            return std::nullopt;
        QVariantList values;
        for (const QVariant& v : {e->largest, e->smallest})
            if (!v.isNull())
                values.append(v);
        return values;
    }
    // The texts that print widest, as widestTextsOf picks them: the longest few (each once,
    // told apart as printed whatever the column's collation), then of those the widest by their
    // letters. The longest are found among the longest rows, a few times as many as are kept
    // (a text repeats on many rows), so that the read keeps no more than those as it goes.
    const QString c = quotedName(column);
    QStringList texts;
    // For a `most` of 5 the innermost select takes the 320 longest rows, the next keeps 40
    // distinct texts of them, and the outer one returns the 5 widest. COLLATE BINARY keeps "abc"
    // and "ABC" apart in a column that ignores case. The arguments fill the markers by number and
    // not by place, so the last one goes to %6 although %4 and %5 stand after it.
    conn->forEachRow(QStringLiteral("SELECT v FROM (SELECT DISTINCT v FROM (SELECT %1 COLLATE BINARY AS v FROM (%2) "
                                    "WHERE typeof(%1) = 'text' ORDER BY LENGTH(%1) DESC LIMIT %3) ORDER BY LENGTH(v) DESC "
                                    "LIMIT %6) ORDER BY %4 DESC, LENGTH(v) DESC LIMIT %5")
                         .arg(c, withoutClosingOrder(sql))
                         .arg(std::max(1, most) * WidestPool * RowsPerText)
                         .arg(text::printedWidthEstimateSql(QStringLiteral("v")))
                         .arg(std::max(1, most))
                         .arg(std::max(1, most) * WidestPool),
                     params, [&](const std::vector<QVariant>& row) {
                         texts.append(row[0].toString());
                         return true;
                     });
    QVariantList values;
    // Its numbers' extremes, read with every column's of the statement; a column of texts has
    // none, and its statement is not read again for them unless they were read already.
    if (texts.isEmpty() || extremes_.count(sql))
        if (const Extremes* e = extremes(conn, sql, params, columns, column))
            for (const QVariant& v : {e->largest, e->smallest})
                if (!v.isNull())
                    values.append(v);
    for (const QString& t : texts)
        values.append(t);
    kept_[key] = values;
    return values;
}

namespace {

// The statement of `told` that carries `column` and every one of `also`; nullptr where none does.
const ToldBy* tellerOf(const Told& told, const QString& column, const QStringList& also = {})
{
    // The first match wins, so the order of `told` decides which statement answers when several
    // carry the column.
    for (const ToldBy& t : told)
        if (t.columns.contains(column, Qt::CaseInsensitive)
            && std::all_of(also.begin(), also.end(), [&](const QString& a) { return t.columns.contains(a, Qt::CaseInsensitive); }))
            return &t;
    return nullptr;
}

} // namespace

std::optional<QVariantList> RowsSummary::widest(db::Connection* conn, const Told& told, const QString& column, int most) const
{
    const ToldBy* t = tellerOf(told, column);
    if (!t)
        return std::nullopt;
    return widest(conn, t->query.sql, t->query.params, t->columns, column, most);
}

std::optional<QVariantList> RowsSummary::sums(db::Connection* conn, const Told& told, const QString& column,
                                              const QStringList& groups) const
{
    const ToldBy* t = tellerOf(told, column, groups);
    if (!t)
        return std::nullopt;
    return sums(conn, t->query.sql, t->query.params, t->columns, column, groups);
}

// The inner select sums each group and the outer one takes the largest and smallest of those sums:
// groups summing to 10, 25 and -3 give 25 and -3. Without groups there is one inner row, so both
// values are the whole sum. The answer for all columns is kept under the groups and the
// statement's text.
std::optional<QVariantList> RowsSummary::sums(db::Connection* conn, const QString& sql, const db::Params& params,
                                              const QStringList& columns, const QString& column,
                                              const QStringList& groups) const
{
    const QString key = QStringLiteral("sums %1 %2").arg(groups.join(QLatin1Char(',')).toLower(), sql);
    auto it = sums_.find(key);
    if (it == sums_.end()) {
        if (!conn)
            return std::nullopt;
        // The sums of every column that holds numbers, over the same groups, in one read.
        QStringList summed;
        // The first call reads the extremes of all columns together, so this loop costs at most
        // one read of the statement. A column without a number is left out of the sums.
        for (const QString& c : columns)
            if (const Extremes* e = extremes(conn, sql, params, columns, c); e && !e->largest.isNull())
                summed << c;
        QStringList inner;
        QStringList outer;
        for (qsizetype i = 0; i < summed.size(); ++i) {
            inner << QStringLiteral("SUM(%1) AS s%2").arg(quotedName(summed[i])).arg(i);
            outer << QStringLiteral("MAX(s%1), MIN(s%1)").arg(i);
        }
        std::map<QString, QVariantList> found;
        if (!summed.isEmpty()) {
            QStringList by;
            for (const QString& g : groups)
                by.append(quotedName(g));
            const QString rows = withoutClosingOrder(sql);
            const QString query = groups.isEmpty()
                                      ? QStringLiteral("SELECT %1 FROM (SELECT %2 FROM (%3))")
                                            .arg(outer.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), rows)
                                      : QStringLiteral("SELECT %1 FROM (SELECT %2 FROM (%3) GROUP BY %4)")
                                            .arg(outer.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), rows,
                                                 by.join(QStringLiteral(", ")));
            conn->forEachRow(query, params, [&](const std::vector<QVariant>& row) {
                // Each summed column takes two places in the row, largest first, so the third is
                // read from places 4 and 5.
                for (qsizetype i = 0; i < summed.size(); ++i)
                    found[summed[i].toLower()] = {row[std::size_t(2 * i)], row[std::size_t(2 * i + 1)]};
                return false;
            });
        }
        it = sums_.emplace(key, std::move(found)).first;
    }
    const auto at = it->second.find(column.toLower());
    // A column without numbers sums to nothing.
    return at == it->second.end() ? QVariantList{QVariant(), QVariant()} : at->second;
}

// value() moves a cursor to the row it reads, so the source seeks on its own clone and not on the
// recordset passed in.
RecordsetSource::RecordsetSource(const db::Recordset& recordset) : cursor_(recordset.clone()) {}

int RecordsetSource::rowCount() const
{
    return cursor_.count();
}

int RecordsetSource::columnIndex(QStringView name) const
{
    return cursor_.columns().indexOf(name);
}

QVariant RecordsetSource::value(int row, int column) const
{
    // The seek is the last test, so a column out of range returns null without moving the cursor.
    if (column < 0 || column >= cursor_.columns().count() || !cursor_.seek(row))
        return {};
    return cursor_.valueAt(column);
}

std::shared_ptr<const DataSource> RecordsetSource::chapter(int, QStringView) const
{
    return nullptr;
}

ShapeSource::ShapeSource(db::Chapter rows) : rows_(std::move(rows)) {}

int ShapeSource::rowCount() const
{
    return rows_.count();
}

int ShapeSource::columnIndex(QStringView name) const
{
    return rows_.columns().indexOf(name);
}

QVariant ShapeSource::value(int row, int column) const
{
    if (column < 0 || column >= rows_.columns().count() || !rows_.seek(row))
        return {};
    return rows_.valueAt(column);
}

std::shared_ptr<const DataSource> ShapeSource::chapter(int row, QStringView name) const
{
    const QStringList names = rows_.chapterNames();
    // The seek must come before the chapter is taken, because the chapter belongs to the row the
    // cursor stands on.
    if (!names.contains(name.toString(), Qt::CaseInsensitive) || !rows_.seek(row))
        return nullptr;
    return std::make_shared<ShapeSource>(rows_.chapter(name));
}

namespace {

// The tag is the first byte of each packed value and tells how to find its end: a null is the tag
// alone, a real has a fixed size, an integer ends by itself, and text and blobs carry their
// length.
enum PackedTag : char { PackedNull, PackedInteger, PackedReal, PackedText, PackedBlob };

// Writes seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes the
// bytes 0xAC 0x02; anything below 128 takes one byte, and the largest 64-bit value takes ten.
void putUnsigned(std::vector<char>& out, quint64 v)
{
    while (v >= 0x80) {
        out.push_back(char(v | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Leaves `at` just past the number. There is no end to check against, so `at` must stand where
// putUnsigned began writing.
quint64 getUnsigned(const char*& at)
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        v |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return v;
    }
}

// The text "ab" takes four bytes: the tag, the length 2 and the two letters. The length is in
// bytes, not characters.
void putBytes(std::vector<char>& out, PackedTag tag, const char* data, qsizetype size)
{
    out.push_back(tag);
    putUnsigned(out, quint64(size));
    out.insert(out.end(), data, data + size);
}

// Past the value at `at`, its tag read.
void skipValue(const char*& at)
{
    switch (*at++) {
    case PackedInteger:
        getUnsigned(at);
        break;
    case PackedReal:
        at += sizeof(double);
        break;
    case PackedText:
    case PackedBlob:
        // The right side is evaluated first, so `at` has already moved past the length when the
        // length is added to it.
        at += getUnsigned(at);
        break;
    default:
        break;
    }
}

} // namespace

PackedRows::PackedRows(QStringList columns) : columns_(std::move(columns)) {}

// Packs exactly one value for each column: missing values become null and surplus ones are
// ignored. value() depends on this, as it finds a column by skipping the ones before it.
void PackedRows::addRow(const std::vector<QVariant>& values)
{
    // Row starts are kept as 32-bit offsets, so a new row must begin within that range. The row
    // itself may run past it, since only its start is stored.
    if (bytes_.size() > std::numeric_limits<quint32>::max())
        throw std::length_error("A report's rows are too many to keep.");
    const std::size_t begin = bytes_.size();
    starts_.push_back(quint32(begin));
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        const QVariant v = std::size_t(c) < values.size() ? values[std::size_t(c)] : QVariant();
        if (v.isNull()) {
            bytes_.push_back(PackedNull);
            continue;
        }
        switch (v.metaType().id()) {
        case QMetaType::LongLong: {
            const qint64 n = v.toLongLong();
            bytes_.push_back(PackedInteger);
            putUnsigned(bytes_, (quint64(n) << 1) ^ quint64(n >> 63)); // small negatives stay short
            break;
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            bytes_.push_back(PackedReal);
            const auto* raw = reinterpret_cast<const char*>(&d);
            bytes_.insert(bytes_.end(), raw, raw + sizeof d);
            break;
        }
        case QMetaType::QString: {
            const QByteArray text = v.toString().toUtf8();
            putBytes(bytes_, PackedText, text.constData(), text.size());
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray blob = v.toByteArray();
            putBytes(bytes_, PackedBlob, blob.constData(), blob.size());
            break;
        }
        default:
            // The half-written row is taken back before the throw, so the starts and bytes still
            // agree and the rows added before stay readable.
            starts_.pop_back();
            bytes_.resize(begin);
            throw std::invalid_argument("A report row holds a value the book does not give.");
        }
    }
}

int PackedRows::columnIndex(QStringView name) const
{
    for (qsizetype c = 0; c < columns_.size(); ++c)
        if (name.compare(columns_[c], Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

// Goes straight to the row's start, then steps over each earlier column, so a value costs more the
// further right it stands. The bounds must be checked first, because the walk itself checks
// nothing.
QVariant PackedRows::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    const char* at = bytes_.data() + starts_[std::size_t(row)];
    for (int c = 0; c < column; ++c)
        skipValue(at);
    switch (*at++) {
    case PackedInteger: {
        const quint64 z = getUnsigned(at);
        // Undoes the folding of the sign into the lowest bit: -3 was stored as 5, and here 5 >> 1
        // is 2, which xor -1 gives -3 again. A stored 6 has a lowest bit of 0 and gives 3.
        return QVariant::fromValue<qlonglong>(qint64(z >> 1) ^ -qint64(z & 1));
    }
    case PackedReal: {
        double d = 0;
        // Copied and not read through a pointer, because a packed double can start at any address
        // and need not be aligned.
        std::memcpy(&d, at, sizeof d);
        return QVariant(d);
    }
    case PackedText: {
        const auto size = qsizetype(getUnsigned(at));
        return QVariant(QString::fromUtf8(at, size));
    }
    case PackedBlob: {
        const auto size = qsizetype(getUnsigned(at));
        return QVariant(QByteArray(at, size));
    }
    default:
        return {};
    }
}

// The count and the rows are read over the same snapshot, so a save made meanwhile does not set
// them apart. The snapshot has moved into its member by the time the body runs, so the connection
// is taken from there.
SteppedRows::SteppedRows(std::unique_ptr<db::ReadSnapshot> snapshot, const Query& count, const Query& rows,
                         int wholeUpTo, RowHook hook, QStringList worksOut, Told told)
    : snapshot_(std::move(snapshot)), hook_(std::move(hook)), rowsQuery_(rows), worksOut_(std::move(worksOut)),
      told_(std::move(told))
{
    db::Connection& conn = snapshot_->conn();
    count_ = int(db::value::toInteger(conn.scalar(count.sql, count.params)));
    reader_ = std::make_unique<db::RowReader>(conn, rows.sql, rows.params);
    rows_ = std::make_shared<PackedRows>(reader_->columns());
    hookColumns_ = db::Columns(reader_->columns());
    // The rows are read whole at once where an open snapshot would hold up saves, or where the
    // report is short enough that stepping gains nothing.
    if (snapshot_->blocksSaves() || count_ <= wholeUpTo)
        letGo();
    wholeAtMaking_ = readWhole_;
}

SteppedRows::~SteppedRows() = default;

// Reads on until `row` is packed or the count is reached. Once all the rows are in, the loop ends
// before it touches the reader, which may be gone by then.
void SteppedRows::readTo(int row) const
{
    std::vector<QVariant> values;
    while (rows_->rowCount() <= row && rows_->rowCount() < count_) {
        if (!reader_ || !reader_->next(values))
            throw db::Error(QStringLiteral("The report's lines ended after %1 of the %2 counted, so it cannot be "
                                           "printed.")
                                .arg(rows_->rowCount())
                                .arg(count_));
        // The hook runs once for each row, in reading order, before the row is packed. What it
        // leaves in the row must still be of a kind PackedRows::addRow takes.
        if (hook_)
            hook_(hookColumns_, values);
        rows_->addRow(values);
    }
}

bool SteppedRows::hasRow(int row) const
{
    if (row < 0 || row >= count_)
        return false;
    readTo(row);
    return true;
}

QVariant SteppedRows::value(int row, int column) const
{
    return hasRow(row) ? rows_->value(row, column) : QVariant();
}

// May be called again: the second time nothing is left to read. If reading the rest throws, the
// source is not marked whole and the snapshot stays held.
void SteppedRows::letGo() const
{
    if (!readWhole_) {
        readTo(count_ - 1);
        std::vector<QVariant> past;
        // One read past the counted rows proves that the statement really ends there.
        if (reader_ && reader_->next(past))
            throw db::Error(QStringLiteral("The report has more lines than the %1 counted, so it cannot be printed.")
                                .arg(count_));
        // The reader is closed before the snapshot it reads over is released.
        reader_.reset();
        readWhole_ = true;
    }
    if (snapshot_)
        snapshot_->release();
}

// Null once the snapshot is released; the summaries then answer from what they kept and read
// nothing new.
db::Connection* SteppedRows::heldConn() const
{
    return snapshot_ && snapshot_->held() ? &snapshot_->conn() : nullptr;
}

std::optional<QVariantList> SteppedRows::widestValues(QStringView column, int most) const
{
    if (columnIndex(column) < 0)
        return std::nullopt;
    // Statements given to tell are asked first, and then for worked-out columns as well. Without
    // them a worked-out column has no answer, because the rows' own statement does not hold its
    // final values.
    if (!told_.empty())
        return summary_.widest(heldConn(), told_, column.toString(), most);
    if (worksOut_.contains(column, Qt::CaseInsensitive))
        return std::nullopt;
    return summary_.widest(heldConn(), rowsQuery_.sql, rowsQuery_.params, rows_->columns(), column.toString(), most);
}

std::optional<QVariantList> SteppedRows::sumExtremes(QStringView column, bool perParent, const QStringList& keys) const
{
    // These rows have no chapters, so a sum within each parent's has no meaning here.
    if (perParent || columnIndex(column) < 0)
        return std::nullopt;
    if (!told_.empty())
        return summary_.sums(heldConn(), told_, column.toString(), keys);
    if (worksOut_.contains(column, Qt::CaseInsensitive))
        return std::nullopt;
    // Each key goes into the GROUP BY as a quoted name, and SQLite can take a quoted name it does
    // not know for a plain string, which would put all the rows in one group.
    for (const QString& k : keys)
        if (columnIndex(k) < 0 || worksOut_.contains(k, Qt::CaseInsensitive))
            return std::nullopt;
    return summary_.sums(heldConn(), rowsQuery_.sql, rowsQuery_.params, rows_->columns(), column.toString(), keys);
}

// A chapter read as its rows are asked for, from its source's open chapter.
class SteppedChapterSource::Chapter final : public DataSource {
public:
    // The rows are shared with the source, so they outlive the chapter's turn. The source itself
    // is held by reference and must outlive this handle.
    Chapter(const SteppedChapterSource& owner, std::shared_ptr<PackedRows> rows)
        : owner_(owner), rows_(std::move(rows))
    {
    }
    // Reads the chapter to its end, whereas hasRow() stops as soon as the asked row is in.
    int rowCount() const override
    {
        while (readOn()) {
        }
        return rows_->rowCount();
    }
    bool hasRow(int row) const override
    {
        if (row < 0)
            return false;
        while (row >= rows_->rowCount() && readOn()) {
        }
        return row < rows_->rowCount();
    }
    int columnIndex(QStringView name) const override { return rows_->columnIndex(name); }
    QVariant value(int row, int column) const override
    {
        return hasRow(row) ? rows_->value(row, column) : QVariant();
    }
    std::shared_ptr<const DataSource> chapter(int, QStringView) const override { return nullptr; }
    bool readsInOrder() const override { return true; }

private:
    // A chapter no longer open was read whole before the next was opened.
    bool readOn() const { return owner_.open_ == rows_ && owner_.readNext(); }

    const SteppedChapterSource& owner_;
    std::shared_ptr<PackedRows> rows_;
};

// Both statements must carry the column `parentNo`: the parents numbered 1, 2, 3 and so on in that
// order, the children sorted by it. The two readers stay open side by side, so the connection must
// last as long as the source.
SteppedChapterSource::SteppedChapterSource(db::Connection& conn, const Query& count, Query parents,
                                           QString chapterName, Query children, const QString& parentNo)
    : conn_(conn), parentsQuery_(std::move(parents)), chapterName_(std::move(chapterName)),
      childrenQuery_(std::move(children)), parentNo_(parentNo)
{
    count_ = int(db::value::toInteger(conn.scalar(count.sql, count.params)));
    parents_ = std::make_unique<db::RowReader>(conn, parentsQuery_.sql, parentsQuery_.params);
    parentColumns_ = db::Columns(parents_->columns());
    parentKey_ = parentColumns_.require(parentNo);
    children_ = std::make_unique<db::RowReader>(conn, childrenQuery_.sql, childrenQuery_.params);
    childColumns_ = children_->columns();
    childKey_ = db::Columns(childColumns_).require(parentNo);
}

// The first constructor needs only the connection, so the snapshot stays in the parameter until
// that has run and is moved into its member afterwards.
SteppedChapterSource::SteppedChapterSource(std::unique_ptr<db::ReadSnapshot> snapshot, const Query& count,
                                           Query parents, QString chapterName, Query children,
                                           const QString& parentNo, int wholeUpTo, Query counted, Told told)
    : SteppedChapterSource(snapshot->conn(), count, std::move(parents), std::move(chapterName), std::move(children),
                           parentNo)
{
    snapshot_ = std::move(snapshot);
    told_ = std::move(told);
    // The statement for counting may be a cheaper one with the same number of rows; without it the
    // children's own is counted.
    counted_ = counted.sql.isEmpty() ? childrenQuery_ : std::move(counted);
    if (snapshot_->blocksSaves() || (wholeUpTo > 0 && chaptersUpTo(wholeUpTo)))
        letGo();
    wholeAtMaking_ = readWhole_;
}

bool SteppedChapterSource::chaptersUpTo(int rows) const
{
    // Counted no further than one past the bound, so that a long report pays for no more.
    db::Params params = counted_.params;
    // The bound goes last because its marker follows those of the statement inside. With 100 rows
    // allowed the count stops at 101, which is enough to tell that there are too many.
    params << rows + 1;
    const QVariant counted = conn_.scalar(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM (%1) LIMIT ?)").arg(counted_.sql), params);
    return db::value::toInteger(counted) <= rows;
}

// Opens the remaining chapters one after another, each opening finishing and keeping the one
// before.
void SteppedChapterSource::letGo() const
{
    if (!readWhole_) {
        readParentsTo(count_ - 1);
        for (int parent = chapterOf_ + 1; parent < count_; ++parent)
            openChapter(parent);
        finishOpen();
        // Opening a chapter keeps only its predecessor, so the last one has to be added here. With
        // three parents, 0 and 1 are kept and 2 is open: the size 2 equals chapterOf_, and it is
        // added.
        if (open_ && int(kept_.size()) == chapterOf_)
            kept_.push_back(open_);
        parents_.reset();
        children_.reset();
        chapter_.reset();
        // A handle given out earlier compares its rows with open_, so from here on it reads no
        // further and shows the rows it shares.
        open_.reset();
        readWhole_ = true;
    }
    if (snapshot_)
        snapshot_->release();
}

SteppedChapterSource::~SteppedChapterSource() = default;

int SteppedChapterSource::columnIndex(QStringView name) const
{
    return parentColumns_.indexOf(name);
}

// Only a 64-bit integer is accepted. A null or a text throws, as it would otherwise turn into 0
// and put the row in no group.
qint64 SteppedChapterSource::numberOf(const std::vector<QVariant>& row, int column) const
{
    const QVariant& v = row[std::size_t(column)];
    if (v.metaType().id() != QMetaType::LongLong)
        throw db::Error(QStringLiteral("A row of the report has no group number (%1), so it cannot be placed.")
                            .arg(parentNo_));
    return v.toLongLong();
}

// The parent at index r must carry the number r + 1, which is what ties a child's number to its
// parent's place. Parents already read are kept, so going back needs no reader.
bool SteppedChapterSource::readParentsTo(int row) const
{
    if (row < 0 || row >= count_)
        return false;
    std::vector<QVariant> values;
    while (int(parentRows_.size()) <= row) {
        if (!parents_ || !parents_->next(values)) {
            parents_.reset();
            return false;
        }
        if (numberOf(values, parentKey_) != qint64(parentRows_.size()) + 1)
            throw db::Error(QStringLiteral("The report's group %1 came out of its order (%2 was expected), so it "
                                           "cannot be printed.")
                                .arg(numberOf(values, parentKey_))
                                .arg(parentRows_.size() + 1));
        parentRows_.push_back(values);
    }
    return true;
}

QVariant SteppedChapterSource::value(int row, int column) const
{
    if (column < 0 || column >= parentColumns_.count() || !readParentsTo(row))
        return {};
    return parentRows_[row][column];
}

void SteppedChapterSource::finishOpen() const
{
    while (readNext()) {
    }
}

// The order matters: the open chapter is read to its end, then kept, and only then replaced. That
// way kept_[i] holds the chapter of parent i, and the children's reader stands at the next
// parent's rows.
void SteppedChapterSource::openChapter(int parent) const
{
    finishOpen();
    if (open_)
        kept_.push_back(open_);
    open_ = std::make_shared<PackedRows>(childColumns_);
    openDone_ = false;
    chapterOf_ = parent;
}

// Adds at most one row to the open chapter and returns whether it did. The children's statement is
// read one row ahead, because only the number on the next row shows that a chapter has ended.
bool SteppedChapterSource::readNext() const
{
    if (openDone_)
        return false;
    const qint64 number = chapterOf_ + 1;
    while (hasPending_ || (children_ && children_->next(pending_))) {
        // Set before the checks, so a row that throws stays pending and a later call throws again
        // instead of passing over it.
        hasPending_ = true;
        const qint64 of = numberOf(pending_, childKey_);
        if (of < number)
            throw db::Error(QStringLiteral("A line of the report's group %1 came after that group was laid out, "
                                           "out of its order, so the report cannot be printed.")
                                .arg(of));
        if (of > count_)
            throw db::Error(QStringLiteral("A line of the report belongs to group %1, past its last group (%2), "
                                           "so the report cannot be printed.")
                                .arg(of)
                                .arg(count_));
        // The row stays pending for its own parent. If group 2 is open and the next row is of
        // group 4, group 3 opens with no rows and group 4 then takes it. For the last group this
        // point is not reached, since a higher number has thrown above.
        if (of > number)
            break; // a later parent's
        hasPending_ = false;
        open_->addRow(pending_);
        return true;
    }
    openDone_ = true;
    return false;
}

// Chapters already passed come from the kept rows, and the open one returns the same handle each
// time. Asking for a later row moves the reading on: with chapter 1 open, asking for 4 reads and
// keeps 1, 2 and 3 and leaves 4 open.
std::shared_ptr<const DataSource> SteppedChapterSource::chapter(int row, QStringView name) const
{
    if (name.compare(chapterName_, Qt::CaseInsensitive) != 0 || !readParentsTo(row))
        return nullptr;
    if (row < int(kept_.size()))
        return kept_[std::size_t(row)];
    if (row == chapterOf_ && chapter_)
        return chapter_;
    chapter_.reset(); // the handle on the chapter before, which stays kept
    // The parents passed over have their rows read (and checked) too.
    for (int parent = chapterOf_ + 1; parent <= row; ++parent)
        openChapter(parent);
    chapter_ = std::make_shared<Chapter>(*this, open_);
    return chapter_;
}

// Without a snapshot of its own the source uses the caller's connection, which is not given up
// even after letGo().
db::Connection* SteppedChapterSource::heldConn() const
{
    if (!snapshot_)
        return &conn_;
    return snapshot_->held() ? &snapshot_->conn() : nullptr;
}

std::optional<QVariantList> SteppedChapterSource::widestValues(QStringView column, int most) const
{
    if (!told_.empty())
        return summary_.widest(heldConn(), told_, column.toString(), most);
    // The children are looked at first, so a name that both statements have is measured over the
    // children's rows.
    if (childColumns_.contains(column, Qt::CaseInsensitive))
        return summary_.widest(heldConn(), childrenQuery_.sql, childrenQuery_.params, childColumns_, column.toString(), most);
    if (parentColumns_.contains(column))
        return summary_.widest(heldConn(), parentsQuery_.sql, parentsQuery_.params, parentColumns_.names(), column.toString(), most);
    return std::nullopt;
}

std::optional<QVariantList> SteppedChapterSource::sumExtremes(QStringView column, bool perParent,
                                                              const QStringList& keys) const
{
    const auto all = [](const QStringList& names, const QStringList& of) {
        return std::all_of(names.begin(), names.end(), [&](const QString& n) { return of.contains(n, Qt::CaseInsensitive); });
    };
    // A sum within each parent adds the parent's number to the keys: for the key Area the rows are
    // grouped by the number and then by Area, so equal areas under two parents stay two sums.
    QStringList groups = keys;
    if (!told_.empty()) {
        // The told statement carries the parent's number as the chapters' rows do.
        if (perParent && childColumns_.contains(column, Qt::CaseInsensitive))
            groups.prepend(parentNo_);
        return summary_.sums(heldConn(), told_, column.toString(), groups);
    }
    if (childColumns_.contains(column, Qt::CaseInsensitive) && all(keys, childColumns_)) {
        // A parent's chapter is the rows numbered with it.
        if (perParent)
            groups.prepend(parentNo_);
        return summary_.sums(heldConn(), childrenQuery_.sql, childrenQuery_.params, childColumns_, column.toString(), groups);
    }
    // A parent's column has one value for each parent and no chapter to be summed within, so it is
    // answered only for the rows taken together.
    if (!perParent && parentColumns_.contains(column) && all(keys, parentColumns_.names()))
        return summary_.sums(heldConn(), parentsQuery_.sql, parentsQuery_.params, parentColumns_.names(), column.toString(), groups);
    return std::nullopt;
}

} // namespace report
