#pragma once
// "Print Inventory Ledgers": prints the bin cards of all items, a category, a sub category or
// a range of codes, one after another. Each time it opens it first stores every counted
// line's running quantity of the year (BinBalanceRefresh), showing its wait notice meanwhile;
// the criteria appear once that is done, also when it failed (the failure is shown, and Print
// is refused: see ManyLedgersPanel).

#include "platform/report/HandOver.h"
#include "reports/common/ManyLedgersPanel.h"
#include "reports/inventory/MultiBinRules.h"

#include <QDialog>

namespace shell {
class Parent;
}

namespace reports {

class ItemCodeLookup;

// The many bin cards' print data: the chosen items and their lines (chapter ChildCmd), read a
// step at a time as the preview lays out its pages, all from a read snapshot of `conn`'s book
// taken now (db::ReadSnapshot), the whole year between the dates its documents have then
// (yearDocumentDates); read whole now where a report window would read as many lines whole at
// its Display (ReportGrid::WholeRows), the snapshot then let go at once. Throws db::Error when
// the book cannot be read.
std::shared_ptr<const report::DataSource> multiBinSource(db::Connection& conn, const MultiBinRequest& request);

class PrintBins : public QDialog, public ManyLedgersPanel {
    Q_OBJECT
public:
    explicit PrintBins(shell::Parent& parent, QWidget* owner = nullptr);

    // The print data, borrowed by the layout and closed when its preview closes.
    report::DataMember MultiBinQry;

    // What the criteria ask for.
    MultiBinRequest request() const;

public slots:
    void PrintBttn_Click();

private:
    bool check();

    shell::Parent& m_parent;
    ItemCodeLookup* m_lookup = nullptr;
};

} // namespace reports
