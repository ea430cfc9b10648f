#pragma once
// A long statement's rows read a page at a time wherever the reader asks: the number of rows
// is known first, then any page is read by its number, so that a view reads only the pages it
// shows however far it jumps.

#include "platform/db/Value.h"

#include <QVariant>

#include <vector>

namespace db {

class RowPages {
public:
    virtual ~RowPages() = default;
    // The rows of the whole statement, as counted when it was run.
    virtual int count() const = 0;
    // The rows of a page; every page but the last holds that many.
    virtual int pageRows() const = 0;
    virtual const Columns& columns() const = 0;
    // Page `page` (its rows from page * pageRows() on, in the statement's order), one value per
    // column; empty past the end. Throws db::Error when the statement fails.
    virtual std::vector<std::vector<QVariant>> page(int page) = 0;
};

} // namespace db
