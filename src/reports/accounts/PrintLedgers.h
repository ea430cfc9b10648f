#pragma once
// "Print Accounts Ledgers": prints the ledgers of all accounts, a main type, a sub type or a
// range of codes, one after another. Each time it opens it first stores every line's running
// balance of the year (LedgerBalanceRefresh), showing its wait notice meanwhile.

#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/common/ManyLedgersPanel.h"

#include <QDialog>

namespace shell {
class Parent;
}

namespace vouchers {
class SharedListLookup;
}

namespace reports {

// Said when the stored running balances could not be brought up to date; the database's
// reason follows.
inline constexpr char StaleBalancesMessage[] =
    "The account balances could not be brought up to date, so the ledgers cannot be printed. "
    "Close this window and open it again to retry.";

class PrintLedgers : public QDialog, public ManyLedgersPanel {
    Q_OBJECT
public:
    explicit PrintLedgers(shell::Parent& parent, QWidget* owner = nullptr);

    ui::DeferredTimer Timer1; // 200 ms after opening, or first thing on a Print: LedgerBalanceRefresh

    report::DataMember MultiLedgersQry;

public slots:
    void PrintBttn_Click();

private:
    void refresh();
    bool check();
    MultiLedgerRequest request() const;

    shell::Parent& m_parent;
    vouchers::SharedListLookup* m_lookup = nullptr;
    bool m_balancesCurrent = false; // the last refresh succeeded
};

} // namespace reports
