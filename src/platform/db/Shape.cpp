/*
 * Runs a parent query and its nested child queries once each, then groups every child's rows by
 * their relating values so that a parent row's children are found by a hash lookup instead of
 * another query. Shape::build() fills a tree of nodes from the top down, and the finished tree is
 * shared as const. A Chapter is a cursor over one node, either over all its rows or over one group
 * of row indexes. Chapter::chapter() computes the current row's key with the same function that
 * filed the child rows, which is what makes the two sides meet.
 */
#include "platform/db/Shape.h"

#include <QHash>

#include <algorithm>

#include <optional>

namespace db {

struct ShapeNode {
    // One chapter of this level. The groups hold indexes into child->rows, and open chapters point
    // straight at those vectors, so the maps must not change once the tree is built.
    struct Link {
        QString name;
        std::vector<int> parentColumns;
        std::shared_ptr<const ShapeNode> child;
        // Relating key -> child rows, in query order. A single whole-number key (the usual
        // TranNo or TypeID) is kept apart, as a number, to spare building a text per row.
        QHash<qint64, std::vector<int>> byNumber;
        QHash<QString, std::vector<int>> byText;
    };

    Columns columns;
    std::vector<std::vector<QVariant>> rows;
    std::vector<Link> links;
    QHash<QString, int> linkIndex; // case-folded chapter name -> link
};

namespace {

// Stands for a group without rows. A null pointer can't serve, because Chapter takes that to mean
// all rows of the node.
const std::vector<int> noRows;

// Lets an integer 3 and a real 3.0 relate to each other. Text is not converted, so "3" does not
// match the number 3.
std::optional<qint64> wholeNumber(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        // The range is tested first because converting a double outside qint64 is undefined; NaN
        // fails it too. 2.5 converts to 2, which differs from 2.5, so it is not whole.
        if (d >= -9.0e18 && d <= 9.0e18 && double(qint64(d)) == d)
            return qint64(d);
    }
    return std::nullopt;
}

// Where a row's relating values are filed: under a number, under a text, or nowhere (a null
// relates to nothing).
struct RelateKey {
    enum { None, Number, Text } kind = None;
    qint64 number = 0;
    QString text;
};

RelateKey relateKey(const std::vector<QVariant>& row, const std::vector<int>& columns)
{
    RelateKey key;
    if (columns.size() == 1) {
        const QVariant& v = row[std::size_t(columns[0])];
        if (value::isNull(v))
            return key;
        if (const auto n = wholeNumber(v)) {
            key.kind = RelateKey::Number;
            key.number = *n;
            return key;
        }
    }
    // Several columns, or a single one that is not a whole number, become one text. Each value
    // gets a type letter and an end mark: the numbers 12 and 2.5 give "n12", the mark, "r2.5", the
    // mark. One null among them leaves the whole row unrelated.
    for (int c : columns) {
        const QVariant& v = row[std::size_t(c)];
        if (value::isNull(v))
            return RelateKey();
        if (const auto n = wholeNumber(v)) {
            key.text += QLatin1Char('n') + QString::number(*n);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Double:
                // 17 significant digits tell any two different doubles apart.
                key.text += QLatin1Char('r') + QString::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QByteArray:
                key.text += QLatin1Char('b') + QString::fromLatin1(v.toByteArray().toHex());
                break;
            default:
                key.text += QLatin1Char('t') + value::textKey(v.toString());
                break;
            }
        }
        key.text += QChar(0x1f);
    }
    key.kind = RelateKey::Text;
    return key;
}

// Turns names into positions in the order given. Parent and child lists must keep the same order,
// since keys are compared value by value in that order.
std::vector<int> requireColumns(const Columns& columns, const QStringList& names, const QString& sql)
{
    std::vector<int> indexes;
    for (const QString& name : names) {
        const int i = columns.indexOf(name);
        if (i < 0)
            throw Error(QStringLiteral("The relating column %1 is not among the columns of its query").arg(name), 0, sql);
        indexes.push_back(i);
    }
    return indexes;
}

} // namespace

ShapeQuery::ShapeQuery(QString sql, Params params) : m_sql(std::move(sql)), m_params(std::move(params))
{
}

ShapeQuery& ShapeQuery::append(const QString& name, const ShapeQuery& child, const QList<Relation>& relate)
{
    // The child is copied, so chapters must be appended to it before it is passed here. Chained
    // calls add sibling chapters, not nested ones.
    m_chapters.push_back(ChapterDef{name, std::make_shared<const ShapeQuery>(child), relate});
    return *this;
}

std::shared_ptr<const ShapeNode> Shape::build(Connection& conn, const ShapeQuery& query)
{
    auto node = std::make_shared<ShapeNode>();
    ResultSet rs = conn.select(query.m_sql, query.m_params);
    node->columns = Columns(rs.columns);
    node->rows = std::move(rs.rows);
    for (const ShapeQuery::ChapterDef& def : query.m_chapters) {
        ShapeNode::Link link;
        link.name = def.name;
        QStringList parentNames;
        QStringList childNames;
        for (const ShapeQuery::Relation& r : def.relate) {
            parentNames << r.parentColumn;
            childNames << r.childColumn;
        }
        // Without columns, every row would get the same empty text key and all children would fall
        // under each parent.
        if (parentNames.isEmpty())
            throw Error(QStringLiteral("The chapter %1 has no relating columns").arg(def.name));
        link.parentColumns = requireColumns(node->columns, parentNames, query.m_sql);
        // The recursion runs the child's query and builds its own chapters first, as its columns
        // are needed to resolve the relating names.
        link.child = build(conn, *def.query);
        const std::vector<int> childColumns = requireColumns(link.child->columns, childNames, def.query->m_sql);
        const auto& childRows = link.child->rows;
        // Going through the rows in order keeps each group in query order. Rows with a null key
        // are filed nowhere, so no parent row reaches them.
        for (int i = 0; i < int(childRows.size()); ++i) {
            const RelateKey key = relateKey(childRows[std::size_t(i)], childColumns);
            if (key.kind == RelateKey::Number)
                link.byNumber[key.number].push_back(i);
            else if (key.kind == RelateKey::Text)
                link.byText[key.text].push_back(i);
        }
        // The index is the size before the push, so this must precede push_back. If a name is
        // repeated, lookup finds the later chapter while chapterNames() lists both.
        node->linkIndex.insert(def.name.toCaseFolded(), int(node->links.size()));
        node->links.push_back(std::move(link));
    }
    return node;
}

Shape Shape::open(Connection& conn, const ShapeQuery& query)
{
    Shape shape;
    shape.m_root = build(conn, query);
    return shape;
}

Chapter Shape::parent() const
{
    if (!m_root)
        throw Error(QStringLiteral("The shape is not open"));
    // A null row list makes the cursor cover every row of the root.
    return Chapter(m_root, nullptr);
}

Chapter::Chapter() = default;

Chapter::Chapter(std::shared_ptr<const ShapeNode> node, const std::vector<int>* rows)
    : m_node(std::move(node)), m_rows(rows)
{
}

int Chapter::count() const
{
    if (!m_node)
        return 0;
    return m_rows ? int(m_rows->size()) : int(m_node->rows.size());
}

// Stops at count(), one past the last row, so further calls change nothing. previous() stops
// likewise at -1.
bool Chapter::next()
{
    if (m_pos < count())
        ++m_pos;
    return hasRow();
}

bool Chapter::previous()
{
    if (m_pos >= 0)
        --m_pos;
    return hasRow();
}

bool Chapter::seek(int position)
{
    const int n = count();
    // With 3 rows, -2 gives -1 and 7 gives 3; without rows, any position gives 0.
    m_pos = position < 0 ? (n == 0 ? 0 : -1) : std::min(position, n);
    return hasRow();
}

const Columns& Chapter::columns() const
{
    // Static because a reference is returned and must outlive the call.
    static const Columns none;
    return m_node ? m_node->columns : none;
}

int Chapter::rowIndex() const
{
    if (!hasRow())
        throw Error(QStringLiteral("There is no current row"));
    // Maps the position to an index in the node: in a group holding rows 4 and 7, position 1 is
    // row 7.
    return m_rows ? (*m_rows)[std::size_t(m_pos)] : m_pos;
}

// The reference points into the shared tree and lasts only as long as something keeps that tree
// alive.
const QVariant& Chapter::valueAt(int column) const
{
    const auto& row = m_node->rows[std::size_t(rowIndex())];
    if (column < 0 || column >= int(row.size()))
        throw Error(QStringLiteral("Column index %1 is out of range").arg(column));
    return row[std::size_t(column)];
}

Record Chapter::record() const
{
    const auto& row = m_node->rows[std::size_t(rowIndex())];
    return Record(m_node->columns, row);
}

QStringList Chapter::chapterNames() const
{
    QStringList names;
    if (m_node) {
        for (const auto& link : m_node->links)
            names << link.name;
    }
    return names;
}

Chapter Chapter::chapter(QAnyStringView name) const
{
    const int link = m_node ? m_node->linkIndex.value(name.toString().toCaseFolded(), -1) : -1;
    if (link < 0)
        throw Error(QStringLiteral("Unknown chapter: %1").arg(name.toString()));
    const ShapeNode::Link& l = m_node->links[std::size_t(link)];
    // Throws when there is no current row.
    const RelateKey key = relateKey(m_node->rows[std::size_t(rowIndex())], l.parentColumns);
    // The chapter shares ownership of the whole tree, whose parent level holds its groups.
    std::shared_ptr<const ShapeNode> child(m_node, l.child.get());
    const std::vector<int>* rows = &noRows;
    if (key.kind == RelateKey::Number) {
        const auto it = l.byNumber.constFind(key.number);
        if (it != l.byNumber.constEnd())
            rows = &it.value();
    } else if (key.kind == RelateKey::Text) {
        const auto it = l.byText.constFind(key.text);
        if (it != l.byText.constEnd())
            rows = &it.value();
    }
    // The result starts its own cursor, and moving this one afterwards does not change which rows
    // it covers.
    return Chapter(std::move(child), rows);
}

} // namespace db
