#pragma once
// The find forms of the documents: the year's documents of one kind, narrowed by one
// criterion at a time. Each document kind gives its list query, criteria and columns; the
// mechanics here are the same for all. Every value typed is a bound parameter and is taken
// literally: % _ and ' are ordinary characters.

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vouchers {

struct FindCriterion {
    enum class Match {
        Number,   // the column equals a number typed in the value box
        Date,     // the column equals the date picker's date
        WholeText,// the column equals the typed text, without regard to case
        PartText, // the column contains the typed text, without regard to case
        Amount,   // the column (money) equals a typed amount
    };
    QString caption;
    Match match;
    QString column;  // qualified column name, fixed by the kind (never typed)
    QString refusal; // shown when the value is missing or not a number
};

struct FindColumn {
    enum class Display { Plain, Date, Amount, Cancelled };
    QString caption;
    QString field;
    Display display = Display::Plain;
};

// One find form's parameters.
struct FindKind {
    QString caption;       // window caption
    QString heading;
    // SELECT ... FROM ... with its joins, and a WHERE that leaves ?1 for the document kind
    // and ?2 for the financial year; the criterion is appended after it.
    QString listQuery;
    int tranType = 0;
    int rightId = 0;       // checked before a document is opened
    QString entryForm;     // the registered entry form that receives the document
    QList<FindCriterion> criteria; // index 1 is the date criterion in every find form
    QList<FindColumn> columns;
};

struct FindQuery {
    QString sql;
    db::Params params;
};

// A find form's kind as the table of kinds holds it: the number, the right that guards opening
// a listed document and the entry form that receives it; captions, query and columns are the
// caller's.
FindKind findKindOf(int tranType);

// The year's documents of the kind, by serial.
FindQuery findListQuery(const FindKind& kind, int fyId);

// The documents matching criterion `index` with `value` (or `date` for a date criterion),
// by serial; nullopt when the value is refused, with the criterion's message in `refusal`.
std::optional<FindQuery> findCriterionQuery(const FindKind& kind, int fyId, int index,
                                            const QString& value, const QDate& date,
                                            QString* refusal);

// The date the date picker starts on: today inside the year, else the year's first day.
QDate findStartDate(const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// The list query of the item documents (invoices, bills): header, employee, location and the
// two users' names (UserName, UserName_1), with ?1 the kind and ?2 the year.
QString documentFindListQuery();

// Sale invoices (kind 32).
FindKind saleInvoiceFind();

} // namespace vouchers
