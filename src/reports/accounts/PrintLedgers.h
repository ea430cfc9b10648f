#pragma once
// "Print Accounts Ledgers": prints the ledgers of all accounts, a main type, a sub type or a
// range of codes, one after another. Each time it opens it first stores every line's running
// balance of the year (LedgerBalanceRefresh), showing its wait notice meanwhile; after a
// failed store Print is refused (see ManyLedgersPanel).

#include "platform/report/HandOver.h"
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

// The multi-ledger's accounts with their lines as a chapter (ChildCmd), read a step at a time
// from a read snapshot as the preview lays them out (multiLedgerQueries).
std::shared_ptr<const report::DataSource> multiLedgerSource(db::Connection& conn, const MultiLedgerRequest& request);

class PrintLedgers : public QDialog, public ManyLedgersPanel {
    Q_OBJECT
public:
    explicit PrintLedgers(shell::Parent& parent, QWidget* owner = nullptr);

    report::DataMember MultiLedgersQry;

public slots:
    void PrintBttn_Click();

private:
    bool check();
    MultiLedgerRequest request() const;

    shell::Parent& m_parent;
    vouchers::SharedListLookup* m_lookup = nullptr;
};

} // namespace reports
