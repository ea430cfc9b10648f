#pragma once
// The day book ("Journal Report"): every ledger line of the financial year in a period, in
// date and document order, with the period's totals; a double-click opens a line's document
// and "Print" prints the same lines through `GJ`.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"

#include <QWidget>

#include <array>
#include <memory>

class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}

namespace reports {

class ReportGrid;

inline constexpr char DailyJournalWindow[] = "DailyJournal";

// The printed day book's lines of a period, read a step at a time from a read snapshot of
// `conn` as the preview lays them out (dayBookPrintQuery, counted from the kept totals).
std::shared_ptr<const report::DataSource> dayBookSource(db::Connection& conn, int fyid, const QDate& from,
                                                        const QDate& to);

class DailyJournal : public QWidget {
    Q_OBJECT
public:
    explicit DailyJournal(shell::Parent& parent, QWidget* owner = nullptr);
    ~DailyJournal() override;

    std::array<QDateEdit*, 2> LedgerDt{}; // 0 the period's start, 1 its end
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* GJGrid = nullptr;
    QWidget* LedgerTotals = nullptr;
    QLineEdit* TotalDr = nullptr;
    QLineEdit* TotalCr = nullptr;
    QLabel* TtlLbl = nullptr;
    QLabel* TranType = nullptr; // the long reference of the current line
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden

    // The lines on show (closed until the first query); `GJ` prints them.
    db::Recordset& GJQry() { return m_lines.recordset(); }
    // What the printed day book reads while its preview is open; closed when it closes.
    report::DataMember GJPrint;

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void PrintBttn_Click();
    void GJGrid_DblClick();
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showGJ();

    shell::Parent& m_parent;
    db::DataControl m_lines;
    ReportGrid* m_grid = nullptr;
    bool m_placed = false;
};

} // namespace reports
