/*
 * Hands the main window a factory for each account report window, filed under that window's name
 * constant. The factories build nothing until they are called. The three balance lists are one
 * class, told apart only by the BalanceListKind given here.
 */
#include "reports/accounts/AccountReportWindows.h"

#include "reports/accounts/AccBalances.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceLists.h"
#include "reports/accounts/PrintLedgers.h"
#include "reports/accounts/StatementForms.h"
#include "reports/accounts/DailyJournal.h"
#include "shell/Parent.h"

namespace reports {

// Each lambda keeps a reference to parent, so the main window must outlive the factories it is
// given.
void registerAccountReportWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(DailyJournalWindow), [&parent] { return new DailyJournal(parent); });
    parent.registerChild(QString::fromLatin1(AccLedgersWindow), [&parent] { return new AccLedgers(parent); });
    parent.registerChild(QString::fromLatin1(AccBalancesWindow), [&parent] { return new AccBalances(parent); });
    // Child factories pass no owner, so these widgets start without a parent widget.
    parent.registerChild(QString::fromLatin1(CustomerBalancesWindow),
                         [&parent] { return new BalanceList(parent, BalanceListKind::Customers); });
    parent.registerChild(QString::fromLatin1(VendorBalancesWindow),
                         [&parent] { return new BalanceList(parent, BalanceListKind::Vendors); });
    parent.registerChild(QString::fromLatin1(CashBalancesWindow),
                         [&parent] { return new BalanceList(parent, BalanceListKind::CashAndBank); });
    // Modal factories take the owner from the caller and pass it on, which makes the dialog a
    // child of that widget.
    parent.registerModal(QString::fromLatin1(BalanceSheetWindow),
                         [&parent](QWidget* owner) { return new BalanceSheet(parent, owner); });
    parent.registerModal(QString::fromLatin1(IncomeStatementWindow),
                         [&parent](QWidget* owner) { return new IncomeStatement(parent, owner); });
    parent.registerModal(QString::fromLatin1(PrintLedgersWindow),
                         [&parent](QWidget* owner) { return new PrintLedgers(parent, owner); });
}

} // namespace reports
