#pragma once
// The order-tracking window: the year's order lines in the upper grid, each with what has been
// supplied (or received) against it and the balance, and in the lower grid the supplying lines
// behind the current order line; a click on one of those opens its document. Criteria: the
// party, the order and the item. "Print" prints the upper grid's rows through the side's
// layout, the view run again first unless the rows on show are what it would read (the same
// criteria, the book unchanged since). The sale and the purchase windows are parameter sets of this one
// class (OrderTrackingSide and their layout).

#include "platform/db/DataControl.h"
#include "platform/db/ReadAside.h"
#include "platform/report/HandOver.h"
#include "reports/common/OrderTrackingRules.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}
namespace vouchers {
class AccountLookup;
}

namespace reports {

class ItemCodeLookup;
class ReportCriteria;
class ReportGrid;

// The printed layout of a tracking window, landscape over the summary's rows: the company name
// and `side.layoutTitle`, the captions on a shaded band, one line per order line and the
// "Printed By" page footer. Each side's layout is this with its own names.
report::Layout orderTrackLayout(const OrderTrackingSide& side);

class OrderTracking : public QWidget {
    Q_OBJECT
public:
    OrderTracking(shell::Parent& parent, const OrderTrackingSide& side, std::function<report::Layout()> layout,
                  QWidget* owner = nullptr);
    ~OrderTracking() override;

    const OrderTrackingSide& side() const { return m_side; }

    // Criteria: 0 party, 1 order, 2 item.
    std::array<QCheckBox*, 3> POOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;        // read-only
    QComboBox* OrderList = nullptr;  // entries carry the order's reference
    QLineEdit* ICode = nullptr;
    QLineEdit* IName = nullptr;      // read-only
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* OrderGrid = nullptr;
    QTableView* DetailGrid = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    // Hidden: the current order line (DetailRowRequery) and the current detail line's document.
    QLineEdit* ItemCodeTxt = nullptr;
    QLineEdit* POTxt = nullptr;
    QLineEdit* PartyTxt = nullptr;
    QLineEdit* OrderTxt = nullptr; // one of the line's orders: the line's supplies are what names those
    QLineEdit* LTranNo = nullptr;
    QLineEdit* LTranType = nullptr;

    // The summary on show (SOTrackingRst / POTrackingRst), which the printed layout reads.
    db::Recordset& TrackingRst() { return m_orders.recordset(); }
    db::Recordset& DetailRst() { return m_detail.recordset(); }
    // What the printed layout borrows; it stays open after the preview, until the form closes.
    report::DataMember TrackingPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void DetailGrid_Click();
    bool TrackingSummaryQuery();
    void TrackingDetailQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    TrackingFilter filter() const;
    // Whether the summary on show is what the statement would read now: the same criteria, year
    // and stock-movement filter, and nothing committed to the book since it was read.
    bool summaryStillShown();

    shell::Parent& m_parent;
    const OrderTrackingSide& m_side;
    std::function<report::Layout()> m_layout;
    db::DataControl m_orders;
    db::DataControl m_detail;
    ReportGrid* m_orderGrid = nullptr;
    ReportGrid* m_detailGrid = nullptr;
    vouchers::AccountLookup* m_partyLookup = nullptr;
    ItemCodeLookup* m_itemLookup = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
    bool m_binding = false; // the summary is being replaced: its row moves are not the user's
    // What the summary on show was read for, and the book as it stood then.
    struct ShownSummary {
        TrackingFilter filter;
        int fyId = 0;
        QString counted; // the stock-movement filter's condition
        db::BookStamp stamp;
    };
    std::optional<ShownSummary> m_shown;
};

} // namespace reports
