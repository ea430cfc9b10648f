/*
 * Joins two row sets in memory into a two-level print source. The child rows are first grouped in
 * a hash under their normalised key, then the parents are walked once and each takes the group its
 * own key finds. Both walks keep the order of the rows, so any sorting must be done before they
 * come here.
 */
#include "reports/common/PrintData.h"

#include "platform/db/Value.h"
#include "platform/report/DataSource.h"

#include <QHash>

#include <optional>

#include <vector>

namespace reports {

namespace {

QVariantList rowValues(const db::Recordset& rs)
{
    QVariantList values;
    values.reserve(rs.columns().count());
    for (int c = 0; c < rs.columns().count(); ++c)
        values << rs.valueAt(c);
    return values;
}

// Codes relate as the book compares them; a null relates to nothing.
std::optional<QString> relationKey(const QVariant& v)
{
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::textKey(db::value::toText(v));
}

} // namespace

std::shared_ptr<const report::DataSource> relatedRows(const db::Recordset& parents, const db::Recordset& children,
                                                      const Relation& relation)
{
    db::Recordset kids = children.clone();
    const int childKey = kids.columns().require(relation.childColumn);
    QHash<QString, std::vector<QVariantList>> byKey;
    // A child with a null key is left out, since no parent could claim it.
    for (bool on = kids.first(); on; on = kids.next())
        if (const auto key = relationKey(kids.valueAt(childKey)))
            byKey[*key].push_back(rowValues(kids));

    db::Recordset rows = parents.clone();
    const int parentKey = rows.columns().require(relation.parentColumn);
    auto source = std::make_shared<report::MemorySource>(rows.columns().names());
    for (bool on = rows.first(); on; on = rows.next()) {
        const int row = source->addRow(rowValues(rows));
        // Made before the key is looked at, because both early exits below must leave the parent
        // with its chapter.
        report::MemorySource& chapter = source->addChapter(row, relation.chapter, kids.columns().names());
        const auto key = relationKey(rows.valueAt(parentKey));
        if (!key)
            continue;
        const auto found = byKey.constFind(*key);
        if (found == byKey.constEnd())
            continue;
        // The group is copied, not used up, so two parents with the same key each print the same
        // children.
        for (const QVariantList& values : *found)
            chapter.addRow(values);
    }
    return source;
}

} // namespace reports
