#pragma once
// The kept totals (AccTotals, ItemTotals, DayBookTotals, each account's widest description
// of a month, AccWidestDesc, and each invoice's and bill's sums, AgingDrSums and AgingCrSums;
// their triggers are in schema.sql):
// built for a book that has none, rebuilt and checked against the lines, and read as the sums
// of the lines of a year up to a date. A reader sums the rows of the parts below however it groups them; the
// rows are the totals of the whole months and the lines (or negated lines) of the one month
// cut by the date, so a balance costs the accounts times the months, not the lines.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace appdb {

// Quantities in ItemTotals are whole millionths of a piece of the item's carton
// (StockLevel3.PackPcs, 1 where it is not above 0 or the item is gone): a line's cartons times
// its item's pieces, rounded to the millionth, so that loose pieces sum exactly.
inline constexpr qint64 QuantityScale = 1000000;

// SQL of the keys the kept totals give a date, `date` an expression of ISO date text (as the
// triggers in schema.sql key them): its month ("2026-12"), and its part of a month, from the
// 1st, 9th, 17th or 25th ("2026-12-09"); '~' for no date.
QString keptMonth(const QString& date);
QString keptPart(const QString& date);
// `sql` with {month} and {part} standing for keptMonth and keptPart of `date`.
QString keyedByDate(const char* sql, const QString& date);

// SQL of the kept quantity of one carton of the item on StockLevel3 alias `item`: a sum of
// QtyIn or QtyOut divided by it is cartons.
QString keptPiecesPerCarton(const QString& item);
// SQL of the cartons that the kept quantity `quantity` (an expression, a sum say) of the item
// whose code is the expression `itemCode` makes.
QString keptCartons(const QString& quantity, const QString& itemCode);

// The book's version of the kept tables and their triggers (PRAGMA user_version): a book of
// an older version is brought up to it once on opening; a book of a newer one is refused. A
// version also says how the book spells what it keeps (appdb::CarriedQuantitiesVersion).
inline constexpr int KeptVersion = 21;
// The version whose books first kept the masters' versions (schema.sql's master-versions block).
inline constexpr int MasterVersionsVersion = 17;
// The version whose books first kept the versions of the account types, item categories, sectors
// and employees (schema.sql's more-master-versions block).
inline constexpr int MoreMasterVersionsVersion = 19;
// The first version whose documents carry a Version that every write of them changes.
inline constexpr int RecordVersionsVersion = 16;
// keptSchemaHash() of this version's kept schema. A change of the kept part of schema.sql
// changes it, and a test then fails until KeptVersion is raised and the new hash set here:
// books already written under this number are then brought up to the change.
inline constexpr const char* KeptSchemaHash = "a0ec85546d85b8a7da82496c233ab14dd91d0a51";

// The SHA-1, in hex, of this version's kept tables, triggers and indexes: each one's type,
// name and SQL as SQLite keeps it, without its layout (sqlWithoutLayout).
QString keptSchemaHash();
// An SQL statement without what does not change its meaning: comments, and whitespace but
// for one space between two words. Quoted texts and names are kept as they are.
QString sqlWithoutLayout(const QString& sql);

// True when the book open on `conn` was written by a newer version of the program (its
// PRAGMA user_version is above KeptVersion). Reads only.
bool writtenByNewerVersion(db::Connection& conn);

// Rows of the totals that differed from a fresh sum of the lines (missing, extra or wrong),
// for each kept table.
struct TotalsDifference {
    qint64 accountRows = 0;      // AccTotals: per account, month and document kind
    qint64 accountMonthRows = 0; // AccMonths: per account and month
    qint64 accountPartRows = 0;  // AccParts: per account and part of a month
    qint64 dayBookRows = 0;      // DayBookTotals: the day book's, per month and document kind
    qint64 itemRows = 0;         // ItemTotals: per item, location, month and document kind
    qint64 itemPartRows = 0;     // ItemParts: per item, part of a month and document kind
    qint64 widestRows = 0;       // AccWidestDesc: per account and month
    qint64 yearMonthRows = 0;    // YearMonths: the months each year keeps sums through
    qint64 accountToMonthRows = 0; // AccToMonth: per account, through each month of its year
    qint64 itemToMonthRows = 0;  // ItemToMonth: per item and document kind, through each month
    qint64 agingDrRows = 0;      // AgingDrSums: per invoice
    qint64 agingCrRows = 0;      // AgingCrSums: per bill
    qint64 namePairRows = 0;     // NamePairs: per holder and what it names
    qint64 trackedLineRows = 0;  // TrackedOrderLines: per order line group
    bool any() const
    {
        return accountRows != 0 || accountMonthRows != 0 || accountPartRows != 0 || dayBookRows != 0 || itemRows != 0
            || itemPartRows != 0 || widestRows != 0 || yearMonthRows != 0 || accountToMonthRows != 0
            || itemToMonthRows != 0 || agingDrRows != 0 || agingCrRows != 0 || namePairRows != 0
            || trackedLineRows != 0;
    }
};

// What bringing a book's kept part up to this version put right.
struct KeptMends {
    int fromVersion = KeptVersion; // the book's version before: an older one is brought up whole
    bool madeTotals = false;       // the totals' tables were missing and were made
    // This version's tables, triggers and indexes ("index StockFlow_ItemDate") the book lacked
    // or held with other SQL, made again; kept objects it held that this version does not make.
    QStringList missing;
    QStringList altered;
    QStringList removed;
    TotalsDifference totals; // rows of the totals that disagreed with the lines (a book of this version)
    qint64 ledgerDates = 0;  // ledger lines whose LineDate was not their document's date
    qint64 stockDates = 0;   // stock lines whose LineDate, LineParty, LineKind or LineYear was not their document's
    bool any() const;
};

// Brings a book of an older version (PRAGMA user_version; 0 for a book made without the
// totals), or one whose tables, triggers or indexes of the kept totals, or whose indexes of its
// own part, differ from this version's by name or SQL, to this version, in one transaction:
// drops every trigger and index the totals own (any trigger the schema does not make before the
// totals' part, any index of the totals' tables or named in their part) and every kept table
// whose SQL is not this version's, and makes them again from this version's schema, with any
// table missing; sets every line's LineDate to its document's date; fills the totals from the
// lines, marks every account's stored running balances stale and drops the items' stored
// running quantities with their filters (so the next store writes every item). An index of
// the book's own part that is missing or held otherwise is made again. What an older version
// spelt otherwise is rewritten as this version spells it (appdb::respellCarriedStock), in the
// same transaction. Does nothing on a book whose version and objects are this version's: that
// costs one read of sqlite_master. Throws appdb::OpenRefused, writing nothing, on a book of a
// newer version. Says what it put right.
KeptMends ensureKeptTotals(db::Connection& conn);
// A repair: the same, done on a book of this version too, however its objects stand, so that
// every kept table and column is made again from the lines.
KeptMends remakeKeptPart(db::Connection& conn);

// The triggers and indexes of the totals' part of the schema. Dropped inside the caller's
// transaction by a bulk write that makes the totals it skips once at its end;
// createKeptTriggers() makes them again (and any missing table of the totals) from the current
// schema before that transaction commits. An upgrade also drops whatever trigger or index of
// the totals another version left.
void dropKeptTriggers(db::Connection& conn);
void createKeptTriggers(db::Connection& conn);
// Refills AccTotals, AccMonths, DayBookTotals, ItemTotals, AccWidestDesc and the sums through each month of year `fyid` from its lines
// (and every year's invoices' and bills' sums, and the pairs and tracked lines a write of the
// year's documents touched: appdb::refillTrackings), with or without the triggers, in the
// caller's transaction.
void refillYearTotals(db::Connection& conn, int fyid);
// Marks a book as of the current version (a new book is made so).
void stampKeptVersion(db::Connection& conn);

// Compares the totals with a fresh sum over the lines; changes nothing.
TotalsDifference compareKeptTotals(db::Connection& conn);
// Refills the totals from the lines in one transaction and says how far they were off.
TotalsDifference rebuildKeptTotals(db::Connection& conn);

// SQL of a subquery and its values, in order.
struct TotalsPart {
    QString sql;
    db::Params params;
};

// How the lines of a year up to a date (included) are read from the totals: the whole months
// up to it and the lines that make the cut month's share, from its first day to the date or,
// past its middle, the whole month less the lines after the date. A date text of the month
// sorts between the month's own text and that text followed by "-~", so the bounds select the
// cut month's lines by the date index alone. The parts below are built on it; a reader of
// every item or account that groups the months and the lines each on its own, before they
// meet, builds its statement on it directly.
struct TotalsCut {
    QString months = QStringLiteral("1"); // condition on the totals' Month
    db::Params monthParams;
    QString sign;                         // "" or "-": how the cut month's lines count
    QString lines;                        // condition on a date column %1; empty: no lines
    db::Params lineParams;
    // A cut by parts (partsCutThrough()): the cut month's whole parts (AccParts), a condition
    // on a part column %1 and how they count; empty: none.
    QString partSign;
    QString parts;
    db::Params partParams;

    // The cut month's lines by t.TranDate and, where the lines carry their own copy of it
    // (`lineDate`), by that too: the sums of one account or item (a ledger, a bin card) then
    // seek its few lines of those days by its index (code, LineDate) instead of walking all
    // of its year's lines for their documents' dates, while the sums of every account or item
    // (no `lineDate`) read the days' documents by the date index and their lines by a
    // covering index, without the lines' rows. The values go onto `params`.
    QString linesOn(const QString& lineDate, db::Params& params) const;
    // The last of the whole months the cut counts ("yyyy-MM"), whose sums through it
    // (AccToMonth, ItemToMonth) are the months' share; empty where it counts every month or none.
    QString wholeMonthsThrough() const;
};
// `through`, where year `fyid` keeps its sums through each of `months` (YearMonths), else
// `otherwise`: two statements of the same columns, only one of which reads a row.
TotalsPart keptThroughMonths(int fyid, const QStringList& months, const TotalsPart& through, const TotalsPart& otherwise);

// The lines dated up to `last` (every date of the year when it is null) or before `first`
// (none when it is null).
TotalsCut totalsCutThrough(const QDate& last);
TotalsCut totalsCutBefore(const QDate& first);
// The same made finer by the parts of a month (AccParts: from its 1st, 9th, 17th and 25th
// days): the whole months and the whole parts of the cut month before the date's part, each
// side from the nearer end of the month, then the lines of the date's part from its first day
// to the date, or, past its middle, the whole part less the lines after the date: at most four
// days' lines. A cut on a month's last day reads the months alone, on a part's last day the
// months and parts alone.
TotalsCut partsCutThrough(const QDate& last);
TotalsCut partsCutBefore(const QDate& first);

// The dates first..last (both included; every date where either is null) as kept monthly rows
// read them: the whole months between, and the days of a month the dates cut, each within
// one month, to be read from their lines.
struct MonthsCut {
    struct Days {
        QDate from;
        QDate to;
    };
    bool none = false;  // first is after last: no date
    QString firstMonth; // the whole months, "yyyy-MM" (first after last: none); empty: every month
    QString lastMonth;
    std::vector<Days> days;
    // " AND " a condition on the month column `month` selecting the whole months (nothing where
    // every month is), its values appended to `params`.
    QString condition(const QString& month, db::Params& params) const;
};
MonthsCut monthsCut(const QDate& first, const QDate& last);

// Rows "Desc" among which is every description that prints widest (text::printedWidthEstimate,
// then the text) in its account and month, of the ledger lines that print (with an amount, of
// year `fyid`'s documents not cancelled, with a description) of the accounts `accounts` selects
// (SQL selecting AccCode; its values `accountParams`), dated first..last (both included; every
// date of the year where both are null): the kept widest of each whole month, and the lines
// themselves of a month whose widest left it (until reckonWidestDescriptions) and of the days
// of a month cut by the dates. No row names a text no such line holds. A whole year is a few
// rows an account (tens of milliseconds over a million lines), not the lines, so that a long
// ledger is sized to its descriptions before its first page; the days of a cut month cost a
// read of their lines' descriptions.
TotalsPart widestDescriptions(int fyid, const QDate& first, const QDate& last, const QString& accounts,
                              const db::Params& accountParams);
// Reckons again from their lines the kept widest descriptions of year `fyid` whose lines holding
// them all went (a document resaved, cancelled or deleted), so that readers read their kept
// row again instead of their lines; in the caller's transaction.
void reckonWidestDescriptions(db::Connection& conn, int fyid);

// SQL of the kept quantity (an INTEGER of millionths of a piece) of the stock line quantity
// `quantity` (StockIn or StockOut, null as 0) of an item of `piecesPerCarton` pieces to a
// carton (an expression, keptPieces() of the item say): what ItemTotals adds for the line.
// Equal quantities of one item keep equal amounts, so a reader may take it once for lines
// grouped by item and quantity.
QString keptQuantity(const QString& quantity, const QString& piecesPerCarton);
// SQL of the pieces to a carton of the item on StockLevel3 alias `item`, 1 where it is not
// above 0 or where the item is missing (a left join found none).
QString keptPieces(const QString& item);

// Rows AccCode, TranType, Debit, Credit, Lines whose sums equal the sums over the ledger lines
// of year `fyid`'s non-cancelled documents dated up to `last` (included; every date of the
// year when `last` is null). Debit and Credit count a missing amount as 0; Lines may be
// negative on a row, never in a sum over an account.
TotalsPart accountTotalsThrough(int fyid, const QDate& last = {});

// The same for the lines dated before `first`; none when `first` is null.
TotalsPart accountTotalsBefore(int fyid, const QDate& first);

// Rows AccCode, Debit and Credit whose sums per account equal those over the ledger lines of
// year `fyid`'s non-cancelled documents dated from `first` to `last`, both included (either
// null: open; none when `first` is after `last`), a missing amount as 0: the whole months
// between from the totals, a cut month from its lines of the days cut, summed per account.
// For a reader of every account: the days' lines are read by their documents' dates.
TotalsPart accountSumsBetween(int fyid, const QDate& first, const QDate& last);

// Rows TranType, Cancelled (1 for a cancelled document's), Debit, Credit and Lines whose sums
// equal the sums over the ledger lines with an amount of year `fyid`'s documents, cancelled
// ones too, dated up to `last` (as above) or before `first`: the day book's.
TotalsPart dayBookTotalsThrough(int fyid, const QDate& last = {});
TotalsPart dayBookTotalsBefore(int fyid, const QDate& first);

// Rows AccCode, ODebit, OCredit (the lines before `first`; none when it is null), CDebit and
// CCredit (those up to `last`; all when it is null), summed as above: one pass over the year's
// totals, so that sums per account come in account order, and a row per account for each cut
// month's lines.
TotalsPart accountOpeningAndClosing(int fyid, const QDate& first, const QDate& last);

// The same for item lines: ItemCode, LocationID, TranType, QtyIn and QtyOut (millionths of a
// piece, a missing quantity 0), ValueIn (ItemValue of the lines with a StockIn), ValueOut (of the
// others), LinesIn (lines with a StockIn) and Lines.
TotalsPart itemTotalsThrough(int fyid, const QDate& last = {});
TotalsPart itemTotalsBefore(int fyid, const QDate& first);
// Rows ItemCode, CartonsIn and CartonsOut (cartons, as the lines hold them) whose sums per
// item equal those of StockIn and StockOut (a missing one 0) over the item lines of `kinds` of
// year `fyid`'s non-cancelled documents dated from `first` to `last`, read as
// accountSumsBetween reads them, for a reader of every item.
TotalsPart itemCartonsBetween(int fyid, const QDate& first, const QDate& last, const CountedKinds& kinds);

} // namespace appdb
