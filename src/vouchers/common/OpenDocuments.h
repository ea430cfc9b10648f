#pragma once
// The open documents of the year: every sale invoice (or purchase bill) of one party, or of
// every party, that still has a balance, with all its sums, oldest first (by date, then
// serial, or vendor invoice number on the payables side). Receipts, payments, their pick-lists,
// the carried-forward documents and the aging reports list open documents through it.

#include "vouchers/common/AgingBalance.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// The open documents of `ledger` in year `fyid`; all parties when `partyCode` is not given.
// `leaving`: the saved receipt or payment being edited, whose own settlements count as pending
// (its rows are written again by its save).
std::vector<AgingBalance> openDocuments(db::Connection& conn, AgingLedger ledger, int fyid,
                                        std::optional<qint64> partyCode = std::nullopt, qint64 leaving = 0);

// Of the open documents of one party, those `typed` could name, all that findOpenDocument and
// noOpenDocumentMessage read of them: receivables the serial typed; payables the vendor invoice
// number typed and the serial typed. Read by the index of the party's invoices (bills), however
// many it holds open; none when the text can name no document.
std::vector<AgingBalance> openDocumentsNamed(db::Connection& conn, AgingLedger ledger, int fyid, qint64 partyCode,
                                             const QString& typed, qint64 leaving = 0);

// The number users know an open document by: on the receivables side its serial; on the
// payables side the vendor's invoice number, or the bill's own serial when its payable row
// carries none (a bill converted from an order).
QString documentNumber(const AgingBalance& doc, AgingLedger ledger);

// The open document a typed number names, the year's own before one carried from an earlier
// year (this year's invoice 4 before a carried invoice 4, as the return windows take it), each
// the oldest first: on the receivables side the serial equal to the typed number ("007" names
// 7); on the payables side the vendor invoice number equal to the typed text, without regard to
// case (no wildcards), and only when no vendor invoice number matches, a bill without one whose
// serial the text is. nullptr when none matches or the text cannot name a document.
const AgingBalance* findOpenDocument(const std::vector<AgingBalance>& docs, AgingLedger ledger,
                                     const QString& typed);

// Why `typed` names no open document while the window has no party chosen, in its words: the
// receivables 'Choose the customer under Received From first: Invoice No. "11" is looked up among
// the customer's pending invoices.', the payables the same of the vendor under Paid To.
QString noPartyChosenMessage(AgingLedger ledger, const QString& typed);

// The hint the receipt and payment windows show while their grid has the focus.
QString pendingInvoicesHint();

// Why `typed` names no open document of `docs` (findOpenDocument found none), in the words of
// the window: receivables 'The customer has no pending invoice No. "7". Press F4 to view
// pending invoices.' Payables, where the vendor's invoice number is asked: the open bill whose
// serial the text is, with the vendor's number to type instead ("Purchase Bill No. 1 is vendor
// invoice GV-101: type GV-101 or press F4."), else that the vendor has no pending invoice of
// that number.
QString noOpenDocumentMessage(const std::vector<AgingBalance>& docs, AgingLedger ledger, const QString& typed);

} // namespace vouchers
