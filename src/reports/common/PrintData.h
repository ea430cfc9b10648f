#pragma once
// Print data of two levels from two row sets already read (and, where a form computes values
// in memory, already completed): each parent row carries, as its chapter, the child rows whose
// relating column equals its own. A parent without children still has its (empty) chapter, so
// its group bands print.

#include "platform/db/Recordset.h"
#include "platform/report/DataSource.h"

#include <QString>

#include <memory>

namespace reports {

struct Relation {
    QString chapter;      // the chapter's name in the parent rows
    QString parentColumn; // compared without regard to case, as the database compares codes
    QString childColumn;
};

// Reads both row sets through clones, so their owners keep their current rows.
std::shared_ptr<const report::DataSource> relatedRows(const db::Recordset& parents, const db::Recordset& children,
                                                      const Relation& relation);

} // namespace reports
