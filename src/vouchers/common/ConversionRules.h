#pragma once
// The conversion family, without windows: a saved document of one kind becomes a new
// document of another (a sale invoice a delivery challan; orders and challans add their own
// routes). A route is data; the service numbers the target in its own series, writes its
// header and lines from the saved source, links the two by their keys and marks the source with
// the target's number and date, all in one db::Transaction. Every route refuses, before anything is written, a
// conversion on a day outside the financial year, a withheld right and a cancelled source.

#include "platform/text/Money.h"
#include "vouchers/common/ConversionLinkRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// Where the target's location comes from: the source's header, or the session's default
// stock location (Parent.SLocation).
enum class TargetLocation { Source, Session };

// The ledger lines a target of the sale side posts, from the source lines' sums:
// SalesAtNet: the customer Dr and "Sales" Cr the net total; SalesAtGross: the customer Dr
// the net total, "Sales" Cr the gross and "Discounts Given" the line discounts, on the side
// their sign gives; PurchasesAtGross, its mirror: "Purchases" Dr the gross, the vendor Cr the
// net total and "Discounts Received" the line discounts (Cr when above 0, Dr when below). A
// kind without ledger lines posts none whatever the route says.
enum class TargetLedger { None, SalesAtNet, SalesAtGross, PurchasesAtGross };

// One conversion as data: which kind becomes which, how the target's header is filled from
// the saved source, what it posts, and which source columns receive the target's number.
struct ConversionRoute {
    const DocumentKind* source = nullptr;
    const DocumentKind* target = nullptr;
    int right = 0;            // the target's right, tested before the source is saved
    QString sourceName;       // "sale order", as the route's messages name the source
    QString cancelledText;    // the refusal of a cancelled source
    QString cancelledTitle;
    int saveMode = 0;         // the source form's save mode that ends in the conversion
    QString targetWindow;     // the entry form that shows the new document

    // --- the target's header ---
    qint64 targetAccount = 0;      // partycode; 0: the party, as in partycode2
    bool keepsEmployee = false;    // EmpID from the source, else 0
    TargetLocation location = TargetLocation::Source;
    int sourceNumberText = 0;      // textN of the target that keeps the source's number (1..12)
    bool sourceInD2 = false;       // D2/D2Date: the source's number and date
    bool d1DateIsSourceDate = false; // D1Date: the source's date, not its D1Date text
    bool d1IsTargetNumber = false; // D1/D1Date: the target's own number and the day of conversion
    bool timeInText6 = false;      // text6: the time of the conversion
    bool amountIsSourceTotal = false; // tramount: the source's tramount, not its lines' net
    TargetLedger ledger = TargetLedger::None;
    bool copiesPacking = false;    // the lines keep the source's packing text

    // --- the source's mark ---
    QString markNumberColumn; // receives the target's number
    QString markDateColumn;   // receives the day of the conversion; empty: none
};

// A sale invoice into a delivery challan ("Convert D.C." on the invoice).
const ConversionRoute& saleInvoiceToChallan();
// A delivery challan into a sale invoice ("Convert Invoice" on the challan).
const ConversionRoute& challanToSaleInvoice();
// A sale order into a sale invoice ("Convert Invoice" on the order).
const ConversionRoute& saleOrderToInvoice();
// A sale order into a delivery challan ("Convert D.C." on the order).
const ConversionRoute& saleOrderToChallan();
// A purchase order into a purchase bill ("Convert Purchase" on the order).
const ConversionRoute& purchaseOrderToBill();

// Every route above, once.
const std::vector<const ConversionRoute*>& conversionRoutes();

// One reference a conversion leaves between two documents, in the one list every route gives:
// the source's mark naming its target (an order's text10 its invoice, text9 its challan, a
// challan's text10 its invoice, an invoice's D2 its challan, a purchase order's text9 its bill)
// and the target's reference back to its source (an invoice's or a bill's D2, a challan's D2 its
// order, a challan's text10 its invoice). One column may serve both directions.
struct ConversionReference {
    int holderKind = 0;   // the kind whose header holds it
    QString numberColumn; // the serial named, the route's own column
    QString dateColumn;   // the date beside it; empty: none
    int namedKind = 0;    // the kind of the document it names
    bool convertedTo = false; // a source's mark of what it was converted to
};
const std::vector<ConversionReference>& conversionReferences();

// The columns of kind `tranType`'s header that hold references: what it was converted to (number
// and date) or from (another document's number and date), and the date beside a reference typed
// in it (a sale order's date beside its customer order reference). An edit whose window loaded one
// otherwise than the book holds it now is refused (postDocument, CarriedMeanwhile), so that a
// reference carried or written by another copy of the program meanwhile is neither written back
// as it was nor saved unseen: the window shows it first (EntryForm).
QStringList markColumnsOf(int tranType);
// Those columns of the saved document `tranNo` of kind `tranType` as the book holds them, by
// column; empty when it is gone. Throws db::Error.
QHash<QString, QString> storedMarks(db::Connection& conn, qint64 tranNo, int tranType);

// Refusals and failures of a conversion are shown as a save's are.
inline constexpr char CannotConvertTitle[] = "Cannot Save";
inline constexpr char NotAllowedTitle[] = "Not Allowed";

// The refusal of a conversion made on `today` when it lies outside the financial year;
// nullopt inside it.
std::optional<QString> conversionDateRefusal(const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// A conversion the service will not make; nothing has been written. `title()` heads the
// message.
class ConversionRefused : public std::runtime_error {
public:
    ConversionRefused(const QString& title, const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_title(title)
    {
    }
    QString title() const { return m_title; }
    QString reason() const { return QString::fromStdString(what()); }

private:
    QString m_title;
};

// The sums of the source's stored lines as the total boxes show them: quantities to 2 (cartons
// and free cartons to 4) decimals, amounts to 2, half away from zero.
struct SourceSums {
    text::Money quantity, cartons, bonus;
    text::Money gross, discount, net;
};

// The target's header from the saved source header and its line sums: dated `now`'s day, due
// that day plus the source's credit days, the same party, texts, remarks and order
// reference, and what the route adds; no discount, carriage or amount received.
DocumentHeader convertedHeader(const ConversionRoute& route, const DocumentHeader& source, const SourceSums& sums,
                               qint64 docNo, const SessionValues& session, const QDateTime& now);

// The target's ledger lines by the route (empty for a kind without ledger lines).
std::vector<LedgerLine> convertedLedger(const ConversionRoute& route, const DocumentHeader& target,
                                        const SourceSums& sums);

// The question before converting a source that already goes with a live document of the
// route's target kind (relatedDocuments): "This sale order was converted to Sale Invoice No. 12.
// Convert it again?", "This delivery challan was made from Sale Invoice No. 7. Convert it again?"
// `cut`: the search of related documents stopped short, which the question says.
QString convertAgainQuestion(const ConversionRoute& route, const std::vector<ConversionPath>& reached, bool cut = false);
inline constexpr char ConvertAgainTitle[] = "Convert Again";

// The question before a conversion whose target window holds typing not saved, which the
// converted document would be shown over: "The Delivery Challans window shows Delivery Challan
// No. 1 with changes not saved. The converted document is to be shown there instead. Discard the
// changes and convert?"; for a document never saved "The Delivery Challans window holds a new
// Delivery Challan No. 4 not saved. … Discard it and convert?". `held`: its documentCaption.
QString targetTypingQuestion(const QString& window, const QString& held, bool isNew);

// The refusal of a conversion when the source goes, by now, with a live document the user was
// not asked about: "This sale order was converted to Sale Invoice No. 40 meanwhile elsewhere."
QString convertedMeanwhileRefusal(const ConversionRoute& route, const std::vector<ConversionPath>& reached,
                                  bool cut = false);

// The refusal of a conversion whose source the window shows live while it is cancelled by now:
// "This delivery challan was cancelled meanwhile elsewhere. A cancelled delivery challan cannot
// be converted."
QString cancelledMeanwhileRefusal(const ConversionRoute& route);

// The question before cancelling (or deleting) a saved source that goes with a live invoice or
// bill: "This delivery challan was converted to Sale Invoice No. 3. Cancel it all the same?"
QString removeConvertedQuestion(const ConversionRoute& route, const std::vector<ConversionPath>& reached,
                                bool deleting, bool cut = false);

// The kinds a conversion along `route` asks about before it writes: what any route out of the
// source's kind makes (an order's Convert D.C. asks about its invoices too, and its Convert
// Invoice about its challans).
std::vector<int> convertAgainKinds(const ConversionRoute& route);

// The route into an invoice or bill out of kind `tranType`, whose source is not cancelled or
// deleted unasked beside what any of its kind's routes made (convertAgainKinds: an order's
// invoices and challans); nullptr when none.
const ConversionRoute* removalGuard(int tranType);

// Inside the transaction that cancels or deletes `tranNo`: throws ConvertedMeanwhile when it goes
// by now with a live document of removalGuard's kinds that is not among `asked` (the user agreed to
// those, removeConvertedQuestion): "This delivery challan was converted to Sale Invoice No. 1
// meanwhile elsewhere. It is not cancelled."
void refuseUnaskedRemoval(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked, bool deleting);
inline constexpr char ConvertedDocumentTitle[] = "Converted Document";

struct ConvertedDocument {
    qint64 tranNo = 0;
    qint64 docNo = 0;
};

// Converts the saved source document `sourceTranNo` along `route`, reading it from the book:
// the next number of the target kind in the year, its header, its lines (one per source line,
// in line order, packing empty unless the route copies it), its ledger lines and its aging row, and the source marked
// with the target's number, linked to it (linkConversion). Throws ConversionRefused (outside the
// year, right withheld from `session.user`, source missing or cancelled), PostingRefused or
// db::Error; whichever, nothing is written. What goes with the source is read again inside the
// transaction: `againOf` holds the keys of the live documents of the target kind the user agreed
// to convert the source again beside (convertAgainQuestion), empty when none was asked about; a
// source that goes with another by now (a second copy of the program converted it, or brought
// one out of cancellation, meanwhile) is refused (convertedMeanwhileRefusal).
ConvertedDocument convertDocument(db::Connection& conn, const ConversionRoute& route, qint64 sourceTranNo,
                                  const SessionValues& session, const QDateTime& now,
                                  const std::vector<qint64>& againOf = {});

} // namespace vouchers
