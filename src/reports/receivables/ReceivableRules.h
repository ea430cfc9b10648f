#pragma once
// The receivable and payable reports' statements, without windows: the aging of open invoices
// and bills, the activity per invoice with the rows that settled it, the activity per party and
// the list of receipts and payments. Each report serves both sides; `Side` picks the aging
// table, the document kinds and the party's main type. Every value is bound; amounts come back
// as whole ten-thousandths.

#include "reports/common/ReportPages.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace reports {

enum class Side {
    Receivable, // customers: AgingDr, sale invoices, receipts
    Payable,    // vendors: AgingCr, purchase bills, payments
};

// The party's main type: 120 customers, 210 vendors.
int partyMainType(Side side);
// "AgingDr" or "AgingCr".
QString agingTable(Side side);

// The optional criteria of the activity and the receipts and payments reports; an unset
// member adds no condition. The party type is the five-digit sub type that begins the party's
// eight-digit code.
struct ActivityCriteria {
    std::optional<qint64> partyCode;
    std::optional<qint64> empId;
    std::optional<qint64> partyType;
    std::optional<ReportPeriod> period;
};

// The aging: one row per open invoice (bill) of the year, its balance placed in the bucket of
// its days past due as of `today`. Columns: TranNo, DocNo, [VendorInvNo,] TranDate, PartyCode,
// AccName, [EmpID,] DueDate, Cancel, TrAmounts, Payments, BalAmt, DaysPast, 010Days, 1120Days,
// 2130Days, Above30Days, 030Days, 3160Days, 6190Days, Above90Days (an unused bucket is NULL;
// so is every bucket and DaysPast of an invoice without a due date). Ordered by invoice date,
// then number (payable: the vendor's invoice number). The employee criterion exists on the
// receivable side only and is ignored on the other.
ReportQuery agingQuery(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode = {},
                       std::optional<qint64> empId = {});

// The same rows read from each invoice's (bill's) kept sums (AgingDrSums, AgingCrSums) a
// page at a time: the open ones of the year in the order of their index, each joined to its
// opening rows, its document and its party, with a last key Serial (the opening row's) that
// tells two rows of one document apart. The rows are counted from the kept sums, not read.
PagedQuery agingPages(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode = {},
                      std::optional<qint64> empId = {});

// The sums of the rows of agingPages by SQL over the kept sums, one row: the eight buckets in
// the order of agingBucketColumns, then BalAmt (ten-thousandths, 0 where none). An invoice
// opened by one row is placed by the due date its kept sums hold; one opened by more, by each
// opening row's own.
ReportQuery agingTotalsQuery(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode = {},
                             std::optional<qint64> empId = {});

// The bucket columns in grid order: the four 10-day buckets, then the four 30-day ones.
QStringList agingBucketColumns();

// The invoice-wise activity: one row per invoice (bill) of the year with the sums of its
// group. Columns: TranNo, TranType, DocNo, [VendorInvNo,] TranDate, PartyCode, TrAmounts,
// Returns, Payments, WHTaxs, AdvAdjs, Discounts, TotPayments, BalAmt, AccName, EmpName,
// Cancel. The period filters on the invoice date; the employee is the invoice document's.
ReportQuery invoiceActivityQuery(Side side, int fyid, const ActivityCriteria& criteria);

// What names one invoice's group: its number, date and party, and on the payable side the
// vendor's invoice number too (which may be missing).
struct InvoiceIdentity {
    qint64 docNo = 0;
    QDate tranDate;
    qint64 partyCode = 0;
    QVariant vendorInvNo; // payable side; a null value is a bill without one
};

// The aging rows of one invoice's group, in the writing documents' date and record order.
// Columns: TranNo, [VendorInvNo,] TranType, Name, DocRef, DocNo2, TranDate2, TrAmount,
// Return, Payment, WHTax, AdvAdj, Discount, TotPayment.
ReportQuery invoiceDetailQuery(Side side, int fyid, const InvoiceIdentity& invoice);

// The party-wise activity: one line per party (payable side: per party and the employee of
// the documents) over every aging row of the year, the period on each row's own date.
// Columns, receivable: PartyCode, AccName, EmpID, EmpName, TrAmounts, Returns, Payments,
// WHTaxs, AdvAdjs, Discounts, TotPayments, TotBalance; payable: PartyCode, TrAmounts ...
// TotBalance, AccName, EmpID, EmpName. Ordered by party name.
ReportQuery partyActivityQuery(Side side, int fyid, const ActivityCriteria& criteria);

// The receipts (kinds 38, 39) or payments (28, 29) of the year, not cancelled, ordered by
// document number, then kind and record. Columns: TranNo, DocNo, TranDate, Nature,
// TranRefShort, PartyCode, PartyCode2, EmpID, Text1, Text2, D1, D1Date, Text4, Desc,
// TranType, Received, Carriage, Tax1, Tax2, AdditionalTax, Discount, TrAmount, FYID, EmpName.
ReportQuery moneyDocumentsQuery(Side side, int fyid, const ActivityCriteria& criteria);

} // namespace reports
