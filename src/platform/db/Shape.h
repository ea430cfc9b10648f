#pragma once
// Hierarchical report data built in code: a parent query with named chapters, each chapter
// a query of its own whose rows belong to the parent row whose relating columns they match.
// A chapter may have chapters of its own (grandchildren).
//
//     db::ShapeQuery accounts(QStringLiteral("SELECT * FROM AccLevel3 ORDER BY AccCode"));
//     db::ShapeQuery subTypes(QStringLiteral("SELECT * FROM AccLevel2 ORDER BY Level2ID"));
//     subTypes.append(QStringLiteral("Level3"), accounts, {{"Level2ID", "Level2ID"}});
//     db::ShapeQuery mainTypes(QStringLiteral("SELECT * FROM AccLevel1 ORDER BY TypeID"));
//     mainTypes.append(QStringLiteral("Level2"), subTypes, {{"TypeID", "TypeID"}});
//     db::Chapter level1 = db::Shape::open(conn, mainTypes).parent();
//     for (level1.first(); level1.hasRow(); level1.next())
//         for (db::Chapter level2 = level1.chapter("Level2"); level2.hasRow(); level2.next()) ...
//
// Every query runs once; its rows are grouped in memory by the relating columns, so the
// cost grows with the rows read, not with parents times children.

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace db {

class ShapeQuery {
public:
    // A child row belongs to a parent row when each childColumn equals its parentColumn
    // (numbers numerically, text as the book compares it; a number never relates to text and
    // a null relates to nothing).
    struct Relation {
        QString parentColumn;
        QString childColumn;
    };

    explicit ShapeQuery(QString sql, Params params = {});

    // Adds a chapter named `name` (looked up without regard to case) to this query's rows.
    ShapeQuery& append(const QString& name, const ShapeQuery& child, const QList<Relation>& relate);

    const QString& sql() const { return m_sql; }
    const Params& params() const { return m_params; }

private:
    friend class Shape;
    struct ChapterDef {
        QString name;
        std::shared_ptr<const ShapeQuery> query;
        QList<Relation> relate;
    };
    QString m_sql;
    Params m_params;
    std::vector<ChapterDef> m_chapters;
};

struct ShapeNode;

// A read-only cursor over the rows of one level: all parent rows, or the rows of a chapter
// that belong to one row above. Cheap to copy; each copy moves on its own. It keeps the
// shape's data alive.
class Chapter : public FieldAccess<Chapter> {
public:
    Chapter();

    int count() const;
    // 0-based position; -1 before the first row, count() after the last.
    int at() const { return m_pos; }
    bool isBof() const { return count() == 0 || m_pos < 0; }
    bool isEof() const { return count() == 0 || m_pos >= count(); }
    bool hasRow() const { return !isBof() && !isEof(); }
    bool first() { return seek(0); }
    bool last() { return seek(count() - 1); }
    bool next();
    bool previous();
    bool seek(int position);

    const Columns& columns() const;
    // Throws db::Error when there is no current row or the index is out of range.
    const QVariant& valueAt(int column) const;
    Record record() const;

    QStringList chapterNames() const;
    // The rows of the named chapter that belong to the current row, in the chapter query's
    // order, standing on the first. Throws db::Error for an unknown name or no current row.
    Chapter chapter(QAnyStringView name) const;

private:
    friend class Shape;
    Chapter(std::shared_ptr<const ShapeNode> node, const std::vector<int>* rows);
    int rowIndex() const;

    std::shared_ptr<const ShapeNode> m_node;
    const std::vector<int>* m_rows = nullptr; // null: every row of the node
    int m_pos = 0;
};

class Shape {
public:
    Shape() = default;
    // Runs the parent query and every chapter query once. Throws db::Error (SQLite's message)
    // when a query fails, or when a relating column is not among its query's columns.
    static Shape open(Connection& conn, const ShapeQuery& query);

    bool isOpen() const { return m_root != nullptr; }
    // The parent rows, standing on the first.
    Chapter parent() const;

private:
    static std::shared_ptr<const ShapeNode> build(Connection& conn, const ShapeQuery& query);
    std::shared_ptr<const ShapeNode> m_root;
};

} // namespace db
