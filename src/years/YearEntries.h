#pragma once
// Financial years and their own two documents: finding a year's opening or closing entry,
// saving a year with its entries in one transaction, and clearing a year's documents.

#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace years {

using appdb::YearEntryKind;

struct YearEntry {
    qint64 tranNo = 0;
    QDate tranDate;
};

// The year's opening (kind 11) or closing (kind 51) entry: the row of that kind and FYID with
// the lowest DocNo (then TranNo) when a year holds several; nullopt when it has none.
std::optional<YearEntry> findYearEntry(db::Connection& conn, YearEntryKind kind, int fyid);
// The same, or throws MissingYearEntry naming the kind.
YearEntry requireYearEntry(db::Connection& conn, YearEntryKind kind, int fyid);

// A year that lacks its opening or closing entry: what() is the whole message for the user.
class MissingYearEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* MissingOpeningEntryMessage =
    "The opening entry of this financial year is missing.";
inline constexpr const char* MissingClosingEntryMessage =
    "The closing entry of this financial year is missing.";

// The id a new year gets: the highest FYID plus one (1 in a book without years).
int nextYearId(db::Connection& conn);

// A year as the financial-years window saves it.
struct YearDates {
    int fyid = 0;
    QDate start;
    QDate end;
};

inline constexpr const char* InvalidYearDatesMessage = "The ending date should be greater than the beginning date.";
inline constexpr const char* InvalidYearDatesTitle = "Invalid Date";

// True when the end lies after the start (strictly).
bool validYearDates(const QDate& start, const QDate& end);

// Stores the year row (its abbreviation recomputed) with its entries, in one transaction:
// a new year gets both entries; an existing one has both rewritten (lines kept), and an entry
// it lacks is created. Throws std::invalid_argument for dates that validYearDates refuses;
// any database failure rolls everything back and is rethrown.
void saveFinancialYear(db::Connection& conn, const YearDates& year, bool adding, int user, const QDateTime& at);

// Deletes every document of year `fyid` except its closing entry (their lines, item lines and
// aging rows with them) and every aging row of the year, then adds a new, empty opening entry
// dated the day before `yearStart`; one transaction. The kept totals and stale marks end as
// their triggers would leave them, made once for the year rather than line by line. Returns
// the new entry's TranNo.
qint64 clearYear(db::Connection& conn, int fyid, const QDate& yearStart, int user, const QDateTime& at);

} // namespace years
