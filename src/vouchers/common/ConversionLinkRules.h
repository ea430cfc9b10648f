#pragma once
// What was made from what, asked of the links between documents' keys (ConversionLinks) that
// every conversion writes in its transaction, and of the reference fields a user types (a
// bill's P.O. No., an invoice's D.C. No.). Every question and check of a conversion (Convert on
// every route, Convert Again, cancel, delete, un-cancel) reads these rules; the text marks the
// documents print follow the links (a source's mark names its live conversion) and a re-key
// carries serial and date to every field that names the document.

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// How one document goes with the next, as a question says it.
enum class Relation {
    ConvertedTo, // "was converted to": the next was made from it (a link)
    MadeFrom,    // "was made from": it was made from the next (a link)
    NamedBy,     // "is named by": the next names it in a reference field, typed or kept from before
    Names,       // "names": its own reference field names the next
};

// One document on the way from a document to another that goes with it.
struct ConvertedStep {
    int tranType = 0;
    qint64 tranNo = 0;
    qint64 docNo = 0;
    Relation how = Relation::ConvertedTo; // how the step before (or the document asked about) goes with it
};
// The steps from a document to one that goes with it, that one last.
using ConversionPath = std::vector<ConvertedStep>;

// The live documents (not cancelled) of the kinds `kinds` that go with the saved document
// `tranNo`, other than itself: those made from it, or from what was made from it (an order's
// challan's invoice); those it was made from; those made from what it was made from (an order's
// other conversions); and those joined to any of these by a reference field of the same party
// that names the other (a bill typed with a purchase order's number, an invoice typed with a sale
// order's customer order reference: the one order the naming rule says it names, typedNamingSql),
// each with the shortest way to it. What was made by
// conversion is followed first; the references after. Every document met is read; once the search
// has met more than 500 others, it stops where what it reads leads to one more (or a statement
// holds more rows than it reads): `cut` then says that a document was left unread (the documents
// found are still returned). Each statement reads by an index on what it asks, never a party's
// every document. Throws db::Error.
std::vector<ConversionPath> relatedDocuments(db::Connection& conn, qint64 tranNo, const std::vector<int>& kinds,
                                             bool* cut = nullptr);
std::vector<ConversionPath> relatedDocuments(db::Connection& conn, qint64 tranNo, int kind, bool* cut = nullptr);

// The keys of the documents the paths lead to.
std::vector<qint64> pathEnds(const std::vector<ConversionPath>& paths);

// What a question named, for the save that judges it again: the keys the paths lead to, and
// NotAllSearched when the search was cut (the user was told that not all was searched).
inline constexpr qint64 NotAllSearched = 0; // no document's key
std::vector<qint64> askedKeys(const std::vector<ConversionPath>& paths, bool cut);

// Inside a save's transaction: the related documents of `kinds` (relatedDocuments) that `asked`
// does not hold; `cutUnasked` true when the search was cut and the user was not told so.
std::vector<ConversionPath> unaskedRelated(db::Connection& conn, qint64 tranNo, const std::vector<int>& kinds,
                                           const std::vector<qint64>& asked, bool* cutUnasked);

// The paths in words, each saying its direction: "was converted to Delivery Challan No. 3, which
// was converted to Sale Invoice No. 10", "was made from Sale Invoice No. 7".
QString relationText(const std::vector<ConversionPath>& paths);
// The same for the first ten paths, and how many others beyond those it "goes with"; when the
// search was cut (a document left unread), that beside those named it "goes with more than 490
// other documents, too many to search them all" (500 less the number named: the search met more
// than 500).
QString relationText(const std::vector<ConversionPath>& paths, bool cut);
// The same as a refusal says what was written meanwhile: "was converted to Sale Invoice No. 2
// meanwhile elsewhere"; when cut, "is named by Delivery Challan No. 2 meanwhile elsewhere, and
// goes with more than 499 other documents, too many to search them all" (with none named: "came
// to go with more than 500 other documents meanwhile elsewhere, too many to search them all").
QString relationTextMeanwhile(const std::vector<ConversionPath>& paths, bool cut);

// The conversion of `source` into `target`, inside the conversion's transaction: the link, and
// the source's mark naming the target.
void linkConversion(db::Connection& conn, qint64 source, qint64 target);

// The marks of the documents `tranNo` was made from, as its links now say, inside the
// transaction that changed it: each source's mark names its newest live conversion of that kind
// (the one column that also keeps what the source was made from names that, where no live
// conversion is left), or nothing. `gone`: a document about to be deleted, left out.
void refreshSourceMarks(db::Connection& conn, qint64 tranNo, qint64 gone = 0);

// A saved document's serial and date before and after a save that changed either.
struct Rekey {
    qint64 tranNo = 0;
    int tranType = 0;
    int fyid = 0;
    qint64 party = 0; // its party before the save
    qint64 from = 0;  // its serial before
    qint64 to = 0;    // ... and now
    QDate fromDate;
    QDate toDate;
};

// Inside the save's transaction that re-keyed a document: every box of another document that
// names it by serial `from` names `to`, and every box beside that holds its date, where it still
// holds `fromDate` (as the text columns keep dates), holds `toDate`; a box the user typed other
// text into keeps it. First what was made from it, by the links, whatever party it or they hold
// now (a challan given another customer still names the invoice made from it); then the
// reference fields of the documents of its party before the save that name it by their text
// (not typed: a typed one is carried by the one rule, carryOwnReference), unless made from another
// document of its kind (that one is what they name); then the date box beside every typed reference that names it by the one rule
// (namedDocumentsSql: what was made from it, directly or through one between, and what names it
// by its own reference, a sale order's customer order reference), unless that holder names
// another document of that date as well. What it was made from names it by the links
// (refreshSourceMarks).
void carryConversionMarks(db::Connection& conn, const Rekey& rekey);

// An order's own reference, by which typed references name it (a sale order's customer order
// reference, a purchase order's serial), and its date.
struct OwnReference {
    qint64 serial = 0;
    QString text; // a sale order's customer order reference
    QDate date;
};

// Inside the save's transaction that re-keys or re-dates the saved order `tranNo` of kind
// `tranType` to `to`, before its header is written: every document the one rule names it by now
// (the kept pairs: made from it, keyed to it, or naming it by its text, whatever party holds it
// now) whose reference still names its reference as stored (as the rule compares it: a serial,
// blanks around it aside; a customer order reference, regardless of case) names `to`'s; beside a
// serial, the date box that still holds its stored date holds `to`'s. A box the user typed other
// text into keeps it. One statement for every holder, however many.
void carryOwnReference(db::Connection& conn, qint64 tranNo, int tranType, const OwnReference& to);

// Before the document `tranNo` is deleted, inside the delete's transaction: the marks of what it
// was made from no longer name it, and the references of its year that name its serial and that
// the one rule says name it (as its question asks: what is linked with it, whatever party either
// holds; else its party's documents not made from another document of its kind) are kept as
// naming the deleted document, not whichever takes its serial later, while each holder keeps the
// text it holds now (a save of other text there, a re-key's carry among them, ends that:
// ForgottenReferences_Retyped). Its links go with it; no field of another document is changed.
void forgetDeletedConversion(db::Connection& conn, qint64 tranNo);

// The question before un-cancelling the saved document `tranNo` while another live document of
// its kind goes with it (relatedDocuments): "Sale Invoice No. 31 was made from Delivery Challan
// No. 11, which was converted to Sale Invoice No. 32. Undo its cancellation all the same?"; empty
// when there is nothing to ask. `asked` receives the keys named. Throws db::Error.
QString restoreConvertedQuestion(db::Connection& conn, qint64 tranNo, std::vector<qint64>* asked = nullptr);

// Inside the save that brings `tranNo` out of cancellation: throws PostingRefused when another
// live document of its kind goes with it that is not among `asked` (the user agreed to those,
// restoreConvertedQuestion), saying what was written meanwhile.
void refuseUnaskedRestore(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked);

} // namespace vouchers
