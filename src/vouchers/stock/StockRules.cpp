/*
 * Holds the rules for stock adjustments and transfers: their document kinds, the checks before a
 * save, the building of the posted document, and the queries for finding documents and reading a
 * voucher's lines. On a save, validateStockDocument checks the entry, stockPosting turns it into
 * header, stock lines and ledger lines, and postStockDocument writes the result. stockPosting does
 * no checking and puts 0 where a number is absent, so the checks must come first. The kinds are
 * shared constants that steer these steps, chiefly through tranType.
 */
#include "vouchers/stock/StockRules.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Words.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/stock/TransferRule.h"

namespace vouchers {

namespace {

using text::Money;
using text::Rounding;

// Starts from the common table's entry for the type and overrides what stock documents do
// differently: with no party there is no aging ledger, credit limit or walk-in payment to handle.
DocumentKind stockDocumentKind(int tranType, StockDirection stock, TradeSide side)
{
    DocumentKind k = kindFromTable(tranType);
    k.documentName = tranType == TransferKind ? QStringLiteral("stock transfer") : QStringLiteral("stock adjustment");
    k.side = side;
    k.stock = stock;
    k.aging = AgingLedger::None;
    k.blankRows = 200;
    k.armsDashboard = true;
    k.save.duplicateNamesKind = false;
    k.save.creditLimit = false;
    k.save.walkInFillsPaid = false;
    return k;
}

// Halves move away from zero: 1.125 at two decimals gives 1.13, and -1.125 gives -1.13.
Money fixedPoint(double value, int decimals)
{
    return Money::fromDouble(value, Rounding::HalfAwayFromZero, decimals);
}

} // namespace

const DocumentKind& addAdjustmentKind()
{
    // Built on the first call and kept until the program ends, so the pointers stockKind hands
    // out, which entry forms keep in their specs, stay valid.
    static const DocumentKind kind =
        stockDocumentKind(AddAdjustmentKind, StockDirection::In, TradeSide::StockAtCost);
    return kind;
}

const DocumentKind& reduceAdjustmentKind()
{
    static const DocumentKind kind =
        stockDocumentKind(ReduceAdjustmentKind, StockDirection::Out, TradeSide::StockAtCost);
    return kind;
}

const DocumentKind& transferKind()
{
    // The lambda lets the line condition be added while the kind can still be changed; the static
    // itself is const. stockVoucherLinesQuery puts this condition into its WHERE clause.
    static const DocumentKind kind = [] {
        DocumentKind k =
            stockDocumentKind(TransferKind, StockDirection::Out, TradeSide::StockAtPurchasePrice);
        k.lineCondition = QString::fromLatin1(TransferOutLines);
        return k;
    }();
    return kind;
}

const DocumentKind* stockKind(int tranType)
{
    switch (tranType) {
    case AddAdjustmentKind:
        return &addAdjustmentKind();
    case ReduceAdjustmentKind:
        return &reduceAdjustmentKind();
    case TransferKind:
        return &transferKind();
    default:
        return nullptr;
    }
}

// Tests run in a fixed order and the first failure gives the message; an empty Validation at the
// end means no objection. Only a duplicate serial sets the focus flag.
Validation validateStockDocument(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                                 const InvoiceEntry& entry, const std::optional<SavedDocument>& saved)
{
    const auto refuse = [](const QString& message, bool focus = false) {
        return Validation{Validation::Verdict::Refuse, message, focus};
    };
    // The serial is tested before the look-up, which takes it as a number.
    const std::optional<qint64> serial = wholeNumber(entry.docNo);
    if (!serial)
        return refuse(numberRefusal(QStringLiteral("Serial number"), entry.docNo));
    // The search covers one transaction type and one financial year, so the same serial may exist
    // in another type or year.
    const bool taken = !conn.select(QStringLiteral("SELECT DocNo FROM Transactions WHERE DocNo = ? AND TranType = ? "
                                                   "AND fyid = ? LIMIT 1"),
                                    {*serial, kind.tranType, session.fyid})
                            .rows.empty();
    // A saved document may keep its own serial. Editing number 15 and leaving it at 15 finds a row
    // but passes; changing it to 16 when 16 exists is refused, and so is an existing 15 on a new
    // document, for which saved is empty.
    if (taken && (!saved || *serial != saved->docNo))
        return refuse(duplicateSerialText(kind), true);
    // Both limits are inclusive: a date equal to fyStart or fyEnd passes.
    if (entry.date < session.fyStart)
        return refuse(QStringLiteral("Transaction date cannot be before starting date of financial year."));
    if (entry.date > session.fyEnd)
        return refuse(QStringLiteral("Transaction date cannot be after ending date of financial year."));
    const bool transfer = kind.tranType == TransferKind;
    if (!entry.locationId)
        return refuse(transfer ? QStringLiteral("Select a correct location of inventory to transfer from.")
                               : QStringLiteral("Select a correct location of inventory."));
    if (transfer && !entry.locationToId)
        return refuse(QStringLiteral("Select a correct location of inventory to transfer to."));
    if (!entry.empId)
        return refuse(QStringLiteral("Select a correct employee or leave it blank if you do not want to save an "
                                     "employee reference."));
    if (!entry.totals.sums.inRange)
        return refuse(QStringLiteral("The totals of this transaction are too large to be saved."));
    return {};
}

PostedDocument stockPosting(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry,
                            const QDateTime& now)
{
    PostedDocument doc;
    const LineSums sums = sumLines(entry.lines);
    const bool transfer = kind.tranType == TransferKind;

    DocumentHeader& h = doc.header;
    // The fallbacks to 0 here and below are not reached after validateStockDocument, which refuses
    // an unreadable serial, a missing location and a missing empId.
    h.docNo = wholeNumber(entry.docNo).value_or(0);
    h.tranDate = h.dueDate = entry.date;
    h.empId = entry.empId.value_or(0);
    h.desc = entry.desc;
    h.tranType = kind.tranType;
    // The general tax fields carry stock totals in these documents: tax1 the quantity, tax2 the
    // cartons and additionalTax the bonus, the last two to four decimals.
    h.tax1 = fixedPoint(sums.quantity, 2);
    h.tax2 = fixedPoint(sums.crtn, 4);
    h.additionalTax = fixedPoint(sums.bonus, 4);
    h.trAmount = sums.gross.rounded(2, Rounding::HalfAwayFromZero);
    // The words of a negative total read zero.
    h.wordsAmt = text::amountInWordsOnly(sums.gross.isNegative() ? Money() : sums.gross);
    h.locationFrom = entry.locationId.value_or(0);
    h.locationTo = transfer ? entry.locationToId.value_or(0) : h.locationFrom;
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = entry.cancel;

    // Empty grid rows are left out, so an entry of three filled rows and 197 blank ones yields
    // three stock lines.
    for (const EntryLine& l : entry.lines) {
        if (l.isBlank())
            continue;
        doc.lines.push_back(stockLineOf(l));
    }

    if (!transfer) {
        // Add: stock valued into purchases against the adjustment account; reduce: the reverse.
        const LedgerLine purchases{DefaultPurchasesAccount, QStringLiteral("Purchases"), entry.desc, true, sums.gross};
        const LedgerLine adjusted{InventoryAdjustedAccount, QStringLiteral("Cost of Inventory Adjusted"), entry.desc,
                                  true, sums.gross};
        // Both lines start as debits of the same gross amount and the credit copy is then flipped,
        // so the two balance. Adding stock worth 500 debits Purchases 500 and credits Cost of
        // Inventory Adjusted 500; reducing it swaps the two.
        const bool add = kind.tranType == AddAdjustmentKind;
        LedgerLine debit = add ? purchases : adjusted;
        LedgerLine credit = add ? adjusted : purchases;
        credit.debit = false;
        doc.ledger = {debit, credit};
    }
    return doc;
}

// A transfer has its own writer, while adjustments use the general one. Both get the
// duplicate-serial text, so that a refusal there can read the same as the form's.
qint64 postStockDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo)
{
    // The serial is checked again inside the save's transaction: another writer may have
    // taken it since the form's check.
    if (kind.tranType == TransferKind)
        return postTransfer(conn, kind, doc, editTranNo, duplicateSerialText(kind));
    return postDocument(conn, kind, doc, editTranNo, duplicateSerialText(kind));
}

namespace {

// One query and column set serves the three find forms; a transfer adds a second location in three
// places, the select list, the join and the columns, which must change together.
FindKind stockFind(int tranType)
{
    using M = FindCriterion::Match;
    using D = FindColumn::Display;
    const bool transfer = tranType == TransferKind;
    FindKind k = findKindOf(tranType);
    // The employee may be missing; the locations and both users must have rows.
    k.listQuery = QStringLiteral(
        "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, Transactions.Nature, "
        "Transactions.\"Desc\", Transactions.TranType, Transactions.TrAmount, Transactions.FYID, "
        "Employees.EmpName, StockLocation.LocationName AS LocationName, ");
    if (transfer)
        k.listQuery += QStringLiteral("StockLocation_1.LocationName AS LocationName_1, ");
    // The pieces are joined as plain text, so each ends in a blank before the next begins.
    k.listQuery += QStringLiteral(
        "Users.UserName AS UserName, Transactions.TimeAdded, Users_1.UserName AS UserName_1, "
        "Transactions.TimeEdited, Transactions.Cancel "
        "FROM Transactions LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID "
        "INNER JOIN StockLocation ON Transactions.LocationFrom = StockLocation.LocationID "
        "INNER JOIN Users ON Transactions.UserAdded = Users.UserID "
        "INNER JOIN Users AS Users_1 ON Transactions.UserEdited = Users_1.UserID ");
    if (transfer)
        k.listQuery += QStringLiteral(
            "INNER JOIN StockLocation AS StockLocation_1 ON Transactions.LocationTo = StockLocation_1.LocationID ");
    k.listQuery += QStringLiteral("WHERE Transactions.TranType = ?1 AND Transactions.FYID = ?2");
    k.criteria = {
        {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
         QStringLiteral("Give serial no. to find.")},
        {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()},
        {QStringLiteral("Remarks"), M::PartText, QStringLiteral("Transactions.\"Desc\""),
         QStringLiteral("Give remarks to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount to find.")},
    };
    k.columns = {{QStringLiteral("Serial No."), QStringLiteral("DocNo")},
                 {QStringLiteral("      Date"), QStringLiteral("TranDate"), D::Date},
                 {QStringLiteral("Remarks"), QStringLiteral("Desc")}};
    if (transfer)
        k.columns += {{QStringLiteral("Transfer From Location"), QStringLiteral("LocationName")},
                      {QStringLiteral("Transfer To Location"), QStringLiteral("LocationName_1")}};
    else
        k.columns += {{QStringLiteral("Inventory Location"), QStringLiteral("LocationName")}};
    k.columns += {{QStringLiteral("        Amount"), QStringLiteral("TrAmount"), D::Amount},
                  {tranType == AddAdjustmentKind ? QStringLiteral("     Status")
                   : transfer                     ? QStringLiteral("         Status")
                                                  : QStringLiteral("    Status"),
                   QStringLiteral("Cancel"), D::Cancelled}};
    return k;
}

} // namespace

FindKind addAdjustmentFind()
{
    FindKind k = stockFind(AddAdjustmentKind);
    k.caption = QStringLiteral("Find Add Inventory Adjustments");
    k.heading = QStringLiteral("Add Inventory Adjustments");
    return k;
}

FindKind reduceAdjustmentFind()
{
    FindKind k = stockFind(ReduceAdjustmentKind);
    k.caption = QStringLiteral("Find Reduce Inventory Adjustments");
    k.heading = QStringLiteral("Reduce Inventory Adjustments");
    return k;
}

FindKind transferFind()
{
    FindKind k = stockFind(TransferKind);
    k.caption = QStringLiteral("Find Inventory Transfers");
    k.heading = QStringLiteral("Inventory Transfers");
    return k;
}

db::ShapeQuery stockVoucherLinesQuery(const DocumentKind& kind, qint64 tranNo)
{
    // The parentheses keep a condition with OR in it together: AND binds tighter, so without them
    // a condition such as a OR b would let in lines of other documents. With an empty condition
    // the query selects the document's lines by TranNo alone.
    const QString only = kind.lineCondition.isEmpty() ? QString() : QStringLiteral(" AND (") + kind.lineCondition + u')';
    return db::ShapeQuery(QStringLiteral("SELECT * FROM StockFlow WHERE TranNo = ?") + only +
                              QStringLiteral(" ORDER BY Serial"),
                          {tranNo});
}

} // namespace vouchers
