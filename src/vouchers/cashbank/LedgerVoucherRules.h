#pragma once
// The general journal voucher and the petty receipts and payments without windows: their
// kinds, the checks before a save, what a save writes and a saved voucher read back. Their
// grid lines are themselves the ledger lines (kept row by row from save to save); a petty
// voucher adds, for each line, one line on its cash or bank account on the other side.

#include "platform/db/Shape.h"
#include "vouchers/common/AccountLineRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vouchers {

// The general journal voucher (41) and the petty receipt (39) and payment (29).
const DocumentKind& generalJournalKind();
const DocumentKind& pettyReceiptKind();
const DocumentKind& pettyPaymentKind();

// The grid each of them uses.
AccountGridSpec journalGridSpec();
AccountGridSpec pettyGridSpec(const DocumentKind& kind);

// What the form holds when the user saves.
struct LedgerVoucherEntry {
    QString docNo;
    QDate date;
    std::optional<qint64> empId; // 0: none; nullopt: the text names no employee
    QString desc;
    bool cancel = false;
    std::vector<AccountLine> lines;
    // Petty vouchers: the cash or bank account and its name as shown, and the cheque boxes.
    QString bankCode;
    QString bankName;
    QString chqNo;
    QString chqDate;
    QString chqBank;
};

// The checks in order; the first refusal wins. `savedDocNo` is the serial of the voucher as
// loaded (an edit).
Validation validateJournal(db::Connection& conn, const SessionValues& session, const LedgerVoucherEntry& entry,
                           std::optional<qint64> savedDocNo);
Validation validatePetty(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                         const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo);

// The voucher a save writes. `now` stamps the header.
LedgerVoucher journalPosting(const SessionValues& session, const LedgerVoucherEntry& entry, const QDateTime& now);
LedgerVoucher pettyPosting(const DocumentKind& kind, const SessionValues& session, const LedgerVoucherEntry& entry,
                           const QDateTime& now);

// The petty voucher's total: the cent-rounded amounts of its lines.
text::Money pettyTotal(const std::vector<AccountLine>& lines, const AccountGridSpec& spec);

// "Cash" for an account of the cash main type (its code starts with 100), else "Cheque".
QString pettyNature(const QString& bankCode);

// What the petty note prints: the voucher's row (DocNo, TranDate, Nature, Desc, ChqNo,
// ChqDt, text3, ChqBank, tramount, WordsAmount with the currency name before the stored
// words, CStatus) with the chapter ChildCmd of its own lines (AccName, Desc, Amt), by Serial:
// a receipt's credits, a payment's debits, those of zero left out.
db::ShapeQuery pettyNoteQuery(qint64 tranNo, bool payment, const QString& currencyName);

// A saved voucher read back: the header and the lines the grid shows (a petty voucher's cash
// or bank lines stay out), by Serial. nullopt when the year holds no such voucher.
struct LoadedLedgerVoucher {
    qint64 tranNo = 0;
    DocumentHeader header;
    std::vector<AccountLine> lines;
};
std::optional<LoadedLedgerVoucher> readLedgerVoucher(db::Connection& conn, const DocumentKind& kind, int fyid,
                                                     qint64 tranNo);

} // namespace vouchers
