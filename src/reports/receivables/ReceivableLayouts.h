#pragma once
// The printed receivable and payable reports: the aging in 10-day or 30-day buckets, the
// invoice-wise and party-wise activity and the receipts and payments, each one design for both
// sides. They print their form's rows as the form holds them and take what else they show
// (side, bucket totals, period) as plain values.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"
#include "platform/text/Money.h"
#include "reports/common/ReportRules.h"
#include "reports/receivables/ReceivableRules.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace reports {

enum class AgingGap {
    TenDays,    // 0-10, 11-20, 21-30 and above 30 days
    ThirtyDays, // 0-30, 31-60, 61-90 and above 90 days
};

// What every printed report writes as it starts: the company name and "Printed By: " with the
// user.
struct PrintedBy {
    QString bizName;
    QString userName;
    QString currencySymbol;
};

// "Accounts Receivables Aging" or "Accounts Payables Aging".
QString agingTitle(Side side);
report::Layout agingLayout(Side side, AgingGap gap);
// `bucketTotals`: the form's four totals of the buckets printed, left to right.
report::HeaderCaptions agingCaptions(const PrintedBy& who, const std::array<text::Money, 4>& bucketTotals);

QString invoiceActivityTitle(Side side);
report::Layout invoiceActivityLayout(Side side);
// Dated with the day of printing.
report::HeaderCaptions invoiceActivityCaptions(const PrintedBy& who, const QDate& today);

QString partyActivityTitle(Side side);
report::Layout partyActivityLayout(Side side);
report::HeaderCaptions partyActivityCaptions(const PrintedBy& who, const QDate& today);

// "Receipts Report" or "Payments Report".
QString moneyDocumentsTitle(Side side);
report::Layout moneyDocumentsLayout(Side side);
// With a period, "For The Period From  ... To  ..."; without, ended on the day of printing.
report::HeaderCaptions moneyDocumentsCaptions(const PrintedBy& who, const std::optional<ReportPeriod>& period,
                                              const QDate& today);

} // namespace reports
