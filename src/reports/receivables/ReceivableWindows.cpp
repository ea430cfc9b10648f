/*
 * Ties eight window names to factories that build a report form for one side, so the sale and
 * purchase variants of a report share one form class and differ only in the window name and the
 * `Side` passed to it.
 */
#include "reports/receivables/ReceivableWindows.h"

#include "reports/receivables/AgingForm.h"
#include "reports/receivables/InvoiceActivityForm.h"
#include "reports/receivables/MoneyDocumentsForm.h"
#include "reports/receivables/PartyActivityForm.h"
#include "shell/Parent.h"

namespace reports {

// Nothing is built here: a form is created each time its factory is called. The factories hold
// `parent` by reference, so it has to outlive their registrations.
void registerReceivableWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(AgingDebtorsWindow),
                         [&parent] { return new AgingForm(parent, Side::Receivable); });
    parent.registerChild(QString::fromLatin1(AgingCreditorsWindow),
                         [&parent] { return new AgingForm(parent, Side::Payable); });
    parent.registerChild(QString::fromLatin1(SaleActivityReportInvoiceWindow),
                         [&parent] { return new InvoiceActivityForm(parent, Side::Receivable); });
    parent.registerChild(QString::fromLatin1(PurchaseActivityReportInvoiceWindow),
                         [&parent] { return new InvoiceActivityForm(parent, Side::Payable); });
    parent.registerChild(QString::fromLatin1(SaleActivityReportPartyWindow),
                         [&parent] { return new PartyActivityForm(parent, Side::Receivable); });
    parent.registerChild(QString::fromLatin1(PurchaseActivityReportPartyWindow),
                         [&parent] { return new PartyActivityForm(parent, Side::Payable); });
    // The side selects the document kinds here: Receivable lists receipts, Payable lists payments.
    parent.registerChild(QString::fromLatin1(ReceiptReportWindow),
                         [&parent] { return new MoneyDocumentsForm(parent, Side::Receivable); });
    parent.registerChild(QString::fromLatin1(PaymentReportWindow),
                         [&parent] { return new MoneyDocumentsForm(parent, Side::Payable); });
}

} // namespace reports
