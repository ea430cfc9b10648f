/*
 * Builds a new document of one kind out of a saved document of another, steered by a
 * ConversionRoute that holds every difference between the conversions as data. convertDocument
 * drives the work: it refuses what may not be converted, then inside one transaction reads the
 * source's header and lines, takes the next number, derives header, ledger and aging row, writes
 * them and links the two documents. The header is derived before the ledger, which takes its party
 * and texts from it. The same route list also tells other code which header columns hold
 * references between documents, and which removals need a question first.
 */
#include "vouchers/common/ConversionRules.h"

#include "db/ConversionLinks.h"
#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Words.h"
#include "shell/ShellRules.h"
#include "db/NamingRules.h"
#include "vouchers/common/Settlements.h"

#include <algorithm>
#include <vector>

namespace vouchers {

namespace {

using text::Money;
using text::Rounding;

// Dates kept in text columns: the program's short date form (report::ShortDateFormat, which
// this rules library does not link).
const QString TextDateFormat = QStringLiteral("dd-MM-yyyy");

// Lines and their sums travel together, so that the header's totals and the ledger amounts come
// from the same read as the copied lines.
struct SourceLines {
    std::vector<StockLine> lines;
    SourceSums sums;
};

// Rounds half away from zero on both sides of it: 0.125 to 2 decimals gives 0.13, and -0.125 gives
// -0.13.
Money shown(double q, int decimals)
{
    return Money::fromDouble(q, Rounding::HalfAwayFromZero, decimals);
}

// Copies the source's stock rows into lines for the target and sums them in the same pass. FlowId
// settles the order of rows that share a Serial, so the new document lists them in a stable order.
// A source without rows gives an empty list and zero sums.
SourceLines readSourceLines(db::Connection& conn, const DocumentKind& source, qint64 tranNo, bool copiesPacking)
{
    const auto rs = conn.select(QStringLiteral("SELECT ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, "
                                               "StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, "
                                               "SchemeQty, FOC, PackPcs, Packing FROM StockFlow WHERE TranNo = ? "
                                               "ORDER BY Serial, FlowId"),
                                {tranNo});
    const db::Columns cols(rs.columns);
    // The source's direction picks the column that holds its quantity: StockIn for an inbound
    // kind, StockOut for any other value. The target's own direction plays no part here.
    const bool in = source.stock == StockDirection::In;
    SourceLines out;
    out.lines.reserve(rs.rows.size());
    // The totals run unrounded and are rounded once after the loop. Three lines of 0.004 add up to
    // 0.012 and show 0.01; rounding each line first would show 0.00.
    double quantity = 0, cartons = 0, bonus = 0;
    Money gross, discount, net;
    for (const auto& values : rs.rows) {
        const db::Record r(cols, values);
        StockLine l;
        l.itemCode = r.text("ItemCode");
        l.itemName = r.text("ItemName");
        l.crtn = r.real("Crtn");
        l.crtnPcs = r.real("CrtnPcs");
        l.bonus = r.real("Bonus");
        l.bonusPcs = r.real("BonusPcs");
        l.quantity = r.real(in ? "StockIn" : "StockOut");
        l.unit = r.text("Unit");
        l.rate = r.money("Rate");
        l.grossAmt = r.money("GrossAmt");
        l.discRate = r.real("DiscRate");
        l.discAmt = r.money("DiscAmt");
        l.itemValue = r.money("ItemValue");
        l.schemeQty = r.real("SchemeQty");
        l.foc = r.real("FOC");
        l.packPcs = r.real("PackPcs");
        // An order's packing text goes with its lines, so that the bill, invoice or challan shows
        // the same pack; between challan and invoice it stays behind.
        if (copiesPacking)
            l.packing = r.text("Packing");
        quantity += l.quantity;
        cartons += l.crtn;
        bonus += l.bonus;
        gross += l.grossAmt;
        discount += l.discAmt;
        net += l.itemValue;
        out.lines.push_back(l);
    }
    out.sums.quantity = shown(quantity, 2);
    out.sums.cartons = shown(cartons, 4);
    out.sums.bonus = shown(bonus, 4);
    out.sums.gross = gross.rounded(2, Rounding::HalfAwayFromZero);
    out.sums.discount = discount.rounded(2, Rounding::HalfAwayFromZero);
    out.sums.net = net.rounded(2, Rounding::HalfAwayFromZero);
    return out;
}

// The target's new-document right and entry form, as the table of kinds holds them.
ConversionRoute baseRoute(const DocumentKind& source, const DocumentKind& target, const char* sourceName,
                          int saveMode)
{
    ConversionRoute r;
    // The route keeps the addresses of the two kinds, not copies, so both must outlive it; the
    // routes below live until the program ends.
    r.source = &source;
    r.target = &target;
    r.right = target.newRight;
    r.sourceName = QString::fromLatin1(sourceName);
    // One arg() call fills both places of %1. A second call would find no place left.
    r.cancelledText = QStringLiteral("This %1 is cancelled. A cancelled %1 cannot be converted.").arg(r.sourceName);
    r.cancelledTitle = QStringLiteral("Cannot Save");
    r.saveMode = saveMode;
    r.targetWindow = QString::fromLatin1(appdb::knownKind(target.tranType).entry.window);
    // The columns its documents print, as the table of conversions holds them.
    for (const appdb::ConversionColumns& c : appdb::conversionColumns())
        if (c.source == source.tranType && c.target == target.tranType) {
            // A pair of kinds without a row in the table leaves both mark columns empty and no
            // back reference set.
            r.markNumberColumn = QString::fromLatin1(c.mark);
            r.markDateColumn = QString::fromLatin1(c.markDate);
            // The back reference is either the D2 pair or a numbered text column: "D2" sets
            // sourceInD2, while "text10" drops its first four characters and gives
            // sourceNumberText 10. Text without a number after it converts to 0, which means none.
            const QString back = QString::fromLatin1(c.back);
            r.sourceInD2 = back == u"D2";
            if (back.startsWith(u"text"))
                r.sourceNumberText = back.mid(4).toInt();
        }
    return r;
}

} // namespace

// Built on the first call and kept for the rest of the run, as are the other routes.
// conversionRoutes() stores their addresses, so each must stay a static and not become a value
// returned by copy.
const ConversionRoute& saleInvoiceToChallan()
{
    static const ConversionRoute route = [] {
        ConversionRoute r = baseRoute(saleInvoiceKind(), deliveryChallanKind(), "sale invoice", 4);
        // Affects trAmount alone: the target's balance is still the net sum of the lines, so the
        // two can differ when the source's total holds more than its lines.
        r.amountIsSourceTotal = true;
        return r;
    }();
    return route;
}

const ConversionRoute& challanToSaleInvoice()
{
    static const ConversionRoute route = [] {
        ConversionRoute r = baseRoute(deliveryChallanKind(), saleInvoiceKind(), "delivery challan", 4);
        // With an account set here, partyCode becomes the sales account and the customer is found
        // in partyCode2 alone. The ledger and aging code therefore read partyCode2.
        r.targetAccount = DefaultSalesAccount;
        r.ledger = TargetLedger::SalesAtNet;
        return r;
    }();
    return route;
}

const ConversionRoute& saleOrderToInvoice()
{
    static const ConversionRoute route = [] {
        ConversionRoute r = baseRoute(saleOrderKind(), saleInvoiceKind(), "sale order", 2);
        r.targetAccount = DefaultSalesAccount;
        r.keepsEmployee = true;
        r.location = TargetLocation::Session;
        r.d1DateIsSourceDate = true;
        r.ledger = TargetLedger::SalesAtGross;
        r.copiesPacking = true;
        return r;
    }();
    return route;
}

// No target account and no ledger rule are set, so partyCode repeats the customer and
// convertedLedger returns nothing.
const ConversionRoute& saleOrderToChallan()
{
    static const ConversionRoute route = [] {
        ConversionRoute r = baseRoute(saleOrderKind(), deliveryChallanKind(), "sale order", 4);
        r.location = TargetLocation::Session;
        r.d1DateIsSourceDate = true;
        r.timeInText6 = true;
        r.copiesPacking = true;
        return r;
    }();
    return route;
}

const ConversionRoute& purchaseOrderToBill()
{
    static const ConversionRoute route = [] {
        ConversionRoute r = baseRoute(purchaseOrderKind(), purchaseBillKind(), "purchase order", 2);
        r.targetAccount = DefaultPurchasesAccount;
        r.keepsEmployee = true;
        r.location = TargetLocation::Session;
        // Replaces the D1 and D1Date copied from the order. When the target's aging is Payables,
        // this number also reaches the aging row as vendorInvNo.
        r.d1IsTargetNumber = true;
        r.ledger = TargetLedger::PurchasesAtGross;
        r.copiesPacking = true;
        return r;
    }();
    return route;
}

const std::vector<const ConversionRoute*>& conversionRoutes()
{
    // The order counts: removalGuard returns the first route that fits, and the references and
    // mark columns are listed in this sequence. A route left out here would escape
    // convertAgainKinds and removalGuard too.
    static const std::vector<const ConversionRoute*> routes{&saleInvoiceToChallan(), &challanToSaleInvoice(),
                                                            &saleOrderToInvoice(), &saleOrderToChallan(),
                                                            &purchaseOrderToBill()};
    return routes;
}

// Turns each route into one forward entry, held by the source, plus a back entry for each kind of
// back reference the route sets, held by the target. Holder and named kind swap places between the
// two directions.
const std::vector<ConversionReference>& conversionReferences()
{
    static const std::vector<ConversionReference> references = [] {
        std::vector<ConversionReference> out;
        for (const ConversionRoute* r : conversionRoutes()) {
            out.push_back({r->source->tranType, r->markNumberColumn, r->markDateColumn, r->target->tranType, true});
            if (r->sourceInD2)
                out.push_back({r->target->tranType, QStringLiteral("D2"), QStringLiteral("D2Date"),
                               r->source->tranType, false});
            // A reference kept in a text column has no date column beside it, so its dateColumn
            // stays empty and markColumnsOf drops it.
            if (r->sourceNumberText > 0)
                out.push_back({r->target->tranType, QStringLiteral("text%1").arg(r->sourceNumberText), QString(),
                               r->source->tranType, false});
        }
        return out;
    }();
    return references;
}

QStringList markColumnsOf(int tranType)
{
    QStringList out;
    // Matches the holder, whichever direction the reference points, so a kind that is the source
    // of one route and the target of another gets the columns of both.
    for (const ConversionReference& r : conversionReferences())
        if (r.holderKind == tranType)
            out << r.numberColumn << r.dateColumn;
    // The named document's date beside a typed reference, which its re-key carries.
    for (const TypedReference* r : typedReferences())
        if (std::find(r->holderKinds.begin(), r->holderKinds.end(), tranType) != r->holderKinds.end())
            out << r->dateColumn;
    // A reference without a date adds an empty name above. Left in, it would put an empty item
    // between two commas in the SELECT that storedMarks builds. An empty string also equals
    // QString(), so both forms go.
    out.removeAll(QString());
    // Several routes can share a column, as when two targets of one kind are both named back in
    // D2; each column is then selected once.
    out.removeDuplicates();
    return out;
}

QHash<QString, QString> storedMarks(db::Connection& conn, qint64 tranNo, int tranType)
{
    QHash<QString, QString> out;
    const QStringList columns = markColumnsOf(tranType);
    // A kind without reference columns must stop here, since the SELECT would otherwise have no
    // columns.
    if (columns.isEmpty())
        return out;
    // The columns are the routes' own names, never typed text.
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Transactions WHERE TranNo = ?"),
        {tranNo});
    // The i-th value belongs to the i-th name because the SELECT was joined from this same list. A
    // missing document gives no keys at all, whereas an existing one with blank marks gives every
    // column as a key.
    for (int i = 0; !rs.rows.empty() && i < columns.size(); ++i)
        out.insert(columns.at(i), db::value::toText(rs.rows.front().at(i)));
    return out;
}

// Both ends of the year are inside it: a conversion on fyStart or on fyEnd passes.
std::optional<QString> conversionDateRefusal(const QDate& today, const QDate& fyStart, const QDate& fyEnd)
{
    if (today > fyEnd)
        return QStringLiteral("Transaction date cannot be after ending date of financial year.");
    if (today < fyStart)
        return QStringLiteral("Transaction date cannot be before starting date of financial year.");
    return std::nullopt;
}

// Works from its arguments alone, without the database. The day, the due date and the time all
// derive from the single `now`, so a conversion close to midnight cannot mix two days.
DocumentHeader convertedHeader(const ConversionRoute& route, const DocumentHeader& source, const SourceSums& sums,
                               qint64 docNo, const SessionValues& session, const QDateTime& now)
{
    DocumentHeader h;
    const QDate today = now.date();
    h.docNo = docNo;
    h.tranDate = today;
    // Credit days are counted from the day of conversion, not from the source's date. A nature
    // that yields no credit date makes the document due the same day.
    h.dueDate = creditDueDate(today, source.nature).value_or(today);
    h.nature = source.nature;
    h.empId = route.keepsEmployee ? source.empId : 0;
    h.desc = source.desc;
    h.tranType = route.target->tranType;
    h.d1 = source.d1;
    h.d1Date = route.d1DateIsSourceDate ? source.tranDate.toString(TextDateFormat) : source.d1Date;
    // Must follow the two assignments above, because it overrides both the copied D1 and whichever
    // date was chosen.
    if (route.d1IsTargetNumber) {
        h.d1 = QString::number(docNo);
        h.d1Date = today.toString(TextDateFormat);
    }
    if (route.sourceInD2) {
        h.d2 = QString::number(source.docNo);
        h.d2Date = source.tranDate.toString(TextDateFormat);
    }
    // 0 stands for no fixed account, and the party then fills both partyCode and partyCode2.
    h.partyCode = route.targetAccount ? route.targetAccount : source.partyCode2;
    h.partyCode2 = source.partyCode2;
    h.texts[0] = source.texts[0];
    h.texts[1] = source.texts[1];
    h.texts[2] = source.texts[2];
    if (route.timeInText6)
        h.texts[5] = now.time().toString(QStringLiteral("hh:mm:ss AP"));
    // Numbers count from 1 and the array from 0, so 10 writes texts[9]; 0 writes nothing, and a
    // number beyond the array is ignored. Coming last, it wins over a text copied from the source
    // or the time in text6.
    if (route.sourceNumberText >= 1 && route.sourceNumberText <= int(h.texts.size()))
        h.texts[std::size_t(route.sourceNumberText - 1)] = QString::number(source.docNo);
    // The three tax fields hold the sums of quantity, cartons and bonus here, not amounts of tax.
    h.tax1 = sums.quantity;
    h.tax2 = sums.cartons;
    h.additionalTax = sums.bonus;
    h.trAmount = route.amountIsSourceTotal ? source.trAmount : sums.net;
    h.balance = sums.net;
    // The words of the amount as its box reads: a negative total in parentheses reads 0.
    h.wordsAmt = text::amountInWordsOnly(std::max(Money(), h.trAmount));
    // From the source, the location is its locationTo. Either choice is written to both location
    // fields, so the target names one place.
    const qint64 location = route.location == TargetLocation::Session ? session.sLocation : source.locationTo;
    h.locationFrom = location;
    h.locationTo = location;
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = false;
    return h;
}

// Debit lines carry true, credit lines false. The gross rules balance when net equals gross less
// discount: a sale of 1000 with 50 discount debits the customer 950 and Discounts Given 50, and
// credits Sales 1000. With a discount of -50 the net is 1050, and the 50 moves to the credit side
// as a positive amount. A zero discount posts no line.
std::vector<LedgerLine> convertedLedger(const ConversionRoute& route, const DocumentHeader& target,
                                        const SourceSums& sums)
{
    std::vector<LedgerLine> ledger;
    if (!route.target->postsLedger || route.ledger == TargetLedger::None)
        return ledger;
    const QString name = target.texts[0];
    const QString remarks = name + QStringLiteral(" - ") + target.desc;
    if (route.ledger == TargetLedger::PurchasesAtGross) {
        ledger.push_back({DefaultPurchasesAccount, QStringLiteral("Purchases"), remarks, true, sums.gross});
        ledger.push_back({target.partyCode2, name, target.desc, false, sums.net});
        if (sums.discount > Money())
            ledger.push_back(
                {DiscountsReceivedAccount, QStringLiteral("Discounts Received"), remarks, false, sums.discount});
        else if (sums.discount < Money())
            ledger.push_back(
                {DiscountsReceivedAccount, QStringLiteral("Discounts Received"), remarks, true, -sums.discount});
        return ledger;
    }
    // Shared by both sale rules. Under SalesAtNet the credit that follows repeats the same sum, so
    // the pair balances whatever the discounts are.
    ledger.push_back({target.partyCode2, name, target.desc, true, sums.net});
    if (route.ledger == TargetLedger::SalesAtNet) {
        ledger.push_back({DefaultSalesAccount, QStringLiteral("Sales"), remarks, false, sums.net});
        return ledger;
    }
    ledger.push_back({DefaultSalesAccount, QStringLiteral("Sales"), remarks, false, sums.gross});
    if (sums.discount > Money())
        ledger.push_back({DiscountsGivenAccount, QStringLiteral("Discounts Given"), remarks, true, sums.discount});
    else if (sums.discount < Money())
        ledger.push_back({DiscountsGivenAccount, QStringLiteral("Discounts Given"), remarks, false, -sums.discount});
    return ledger;
}

// relationText supplies the middle of the sentence, so its wording must read on from "This sale
// order". Both values go in through one arg() call, which leaves any % sign inside them alone.
QString convertAgainQuestion(const ConversionRoute& route, const std::vector<ConversionPath>& reached, bool cut)
{
    return QStringLiteral("This %1 %2. Convert it again?").arg(route.sourceName, relationText(reached, cut));
}

QString targetTypingQuestion(const QString& window, const QString& held, bool isNew)
{
    const QString instead = QStringLiteral(" The converted document is to be shown there instead. ");
    if (isNew)
        return QStringLiteral("The %1 window holds a new %2 not saved.").arg(window, held) + instead +
               QStringLiteral("Discard it and convert?");
    return QStringLiteral("The %1 window shows %2 with changes not saved.").arg(window, held) + instead +
           QStringLiteral("Discard the changes and convert?");
}

// Ends as a full sentence because refuseUnaskedRemoval adds another one after it; convertDocument
// shows it as it is.
QString convertedMeanwhileRefusal(const ConversionRoute& route, const std::vector<ConversionPath>& reached, bool cut)
{
    return QStringLiteral("This %1 %2.").arg(route.sourceName, relationTextMeanwhile(reached, cut));
}

QString cancelledMeanwhileRefusal(const ConversionRoute& route)
{
    return QStringLiteral("This %1 was cancelled meanwhile elsewhere. A cancelled %1 cannot be converted.")
        .arg(route.sourceName);
}

QString removeConvertedQuestion(const ConversionRoute& route, const std::vector<ConversionPath>& reached,
                                bool deleting, bool cut)
{
    return QStringLiteral("This %1 %2. %3 it all the same?")
        .arg(route.sourceName, relationText(reached, cut),
             deleting ? QStringLiteral("Delete") : QStringLiteral("Cancel"));
}

// The route's own target comes first, then the other targets of the same source kind, each once.
// For saleOrderToChallan the list starts with the challan, gains the invoice from
// saleOrderToInvoice, and skips the challan when its own route comes round.
std::vector<int> convertAgainKinds(const ConversionRoute& route)
{
    // An order invoiced counts as billed, and one delivered as delivered, whichever route
    // follows: what any route made from the source is asked about.
    std::vector<int> kinds{route.target->tranType};
    for (const ConversionRoute* r : conversionRoutes())
        if (r->source->tranType == route.source->tranType &&
            std::find(kinds.begin(), kinds.end(), r->target->tranType) == kinds.end())
            kinds.push_back(r->target->tranType);
    return kinds;
}

// An aging ledger on the target is what marks a route as worth guarding. Which of several such
// routes is returned makes no difference to the kinds checked, since convertAgainKinds gathers
// every route out of the same source kind.
const ConversionRoute* removalGuard(int tranType)
{
    for (const ConversionRoute* r : conversionRoutes())
        if (r->source->tranType == tranType && r->target->aging != AgingLedger::None)
            return r;
    return nullptr;
}

// Opens no transaction of its own: the caller's must already be running, so that the check and the
// removal see the same book. Returning means the removal may go on; a refusal is thrown.
void refuseUnaskedRemoval(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked, bool deleting)
{
    const QVariant tranType = conn.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {tranNo});
    // The kind is read from the book, not passed in. A null type, or a kind no route guards, ends
    // the check without a refusal.
    const ConversionRoute* route = tranType.isNull() ? nullptr : removalGuard(int(tranType.toLongLong()));
    if (!route)
        return;
    bool cut = false;
    const std::vector<ConversionPath> unasked = unaskedRelated(conn, tranNo, convertAgainKinds(*route), asked, &cut);
    // A search cut short refuses even with an empty list, because documents it did not reach could
    // include one the user was not asked about.
    if (!unasked.empty() || cut)
        throw ConvertedMeanwhile(QStringLiteral("%1 It is not %2.")
                                 .arg(convertedMeanwhileRefusal(*route, unasked, cut),
                                      deleting ? QStringLiteral("deleted") : QStringLiteral("cancelled")));
}

// The checks run from the cheapest to the most specific, and the first that fails decides the
// message. Nothing is written until all have passed, and the new document and its link are
// committed together.
ConvertedDocument convertDocument(db::Connection& conn, const ConversionRoute& route, qint64 sourceTranNo,
                                  const SessionValues& session, const QDateTime& now,
                                  const std::vector<qint64>& againOf)
{
    // Tests the same day that convertedHeader later writes as the document's date, so the new
    // document cannot fall outside the session's year.
    if (const auto refusal = conversionDateRefusal(now.date(), session.fyStart, session.fyEnd))
        throw ConversionRefused(QString::fromLatin1(CannotConvertTitle), *refusal);
    // A value here is the caption of the right the user lacks, and it completes the message; no
    // value means the conversion may go on.
    if (const auto caption = shell::withheldRight(conn, session.user, route.right))
        throw ConversionRefused(QString::fromLatin1(NotAllowedTitle),
                                QStringLiteral("You do not have access to ") + *caption);

    // Opened before the source is read, so that the checks, the copied lines, the new number and
    // the link belong to one unit of work. Moving a read above this line would let the source
    // change between check and copy.
    db::Transaction work(conn);
    const std::optional<LoadedDocument> source = readDocument(conn, *route.source, session.fyid, sourceTranNo);
    if (!source)
        throw ConversionRefused(QString::fromLatin1(CannotConvertTitle),
                                QStringLiteral("This transaction no longer exists. It may have been deleted."));
    if (source->header.cancel)
        throw ConversionRefused(route.cancelledTitle, route.cancelledText);
    // Converted meanwhile (by another copy of the program) to what the user was not asked about.
    bool cut = false;
    // Documents in againOf were already agreed to. With 5 agreed and both 5 and 9 found, 9 alone
    // causes the refusal.
    const std::vector<ConversionPath> unasked =
        unaskedRelated(conn, sourceTranNo, convertAgainKinds(route), againOf, &cut);
    if (!unasked.empty() || cut)
        throw ConversionRefused(QString::fromLatin1(CannotConvertTitle), convertedMeanwhileRefusal(route, unasked, cut));
    // The source as its window saved it, not as another window or copy wrote it since (after the
    // refusals that say more of what happened meanwhile).
    refuseEditedMeanwhile(conn, sourceTranNo);

    SourceLines lines = readSourceLines(conn, *route.source, sourceTranNo, route.copiesPacking);
    ConvertedDocument out;
    // Taken inside the transaction and before the header, since the header, the aging row and, for
    // a purchase bill, D1 all carry it.
    out.docNo = nextDocNo(conn, *route.target, session.fyid);
    PostedDocument target;
    target.header = convertedHeader(route, source->header, lines.sums, out.docNo, session, now);
    target.ledger = convertedLedger(route, target.header, lines.sums);
    if (route.target->aging != AgingLedger::None) {
        AgingLine a;
        // The row stands for the new document itself, so both number fields and both date fields
        // hold the same values.
        a.docNo = a.docNo2 = out.docNo;
        a.tranDate = a.tranDate2 = target.header.tranDate;
        // The party owing or owed is in partyCode2; partyCode may hold the sales or purchases
        // account.
        a.partyCode = target.header.partyCode2;
        a.tranType = route.target->tranType;
        a.trAmount = target.header.trAmount;
        a.fyid = session.fyid;
        // A bill's row holds the vendor invoice number its header holds, as a saved bill's does.
        if (route.target->aging == AgingLedger::Payables)
            a.vendorInvNo = target.header.d1;
        target.aging.push_back(a);
    }
    // Moves the lines out once the sums have served the header and the ledger. `lines.lines` must
    // not be read after this.
    target.lines = std::move(lines.lines);
    // The key returned here is what linkConversion needs, so the link cannot be made any earlier.
    out.tranNo = writeDocument(conn, *route.target, target);

    // What was made from what, by their keys; the source's mark names the new document.
    linkConversion(conn, sourceTranNo, out.tranNo);
    // Comes after the link, so a failure in either step leaves neither a new document without its
    // link nor a marked source without its target.
    work.commit();
    return out;
}

} // namespace vouchers
