#pragma once
// The accounts' opening balances of the logged-in year on the general journal's account-line
// grid: one line per account with its debit or credit, the totals and their difference, the
// customers' and suppliers' opening invoices, the carry-forward of another year and the print.

#include "platform/ui/ChangeWatch.h"
#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/ShownLines.h"
#include "years/AccountOpening.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class Parent;
}
namespace vouchers {
class AccountLineGrid;
class FillWatch;
class LinesGrid;
}

namespace years {

inline constexpr char OpeningBalancesAccWindow[] = "OpeningBalancesAcc";

class OpeningBalancesAcc : public QWidget, public ui::DiscardQuestion {
    Q_OBJECT
public:
    explicit OpeningBalancesAcc(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* TranNo = nullptr; // hidden: the year's opening entry
    vouchers::AccountLineGrid* Lines = nullptr;
    vouchers::LinesGrid* Grid = nullptr;
    QLineEdit* DTot = nullptr;
    QLineEdit* CTot = nullptr;
    QLabel* DiffLbl = nullptr;
    QLineEdit* SearchBox = nullptr;
    QPushButton* FindBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    QPushButton* PrintBill = nullptr;
    QPushButton* CA = nullptr;
    QPushButton* PInvoices = nullptr;
    QPushButton* PBills = nullptr;
    QPushButton* ImportBal = nullptr;
    ui::DeferredTimer PrintTimer;
    report::DataMember AOB; // the printed layout's data, open while it is shown

    int AccountCount = 0;

    void TotalValue();
    // Reads the stored lines again (unsaved changes dropped); `blankRows` pads them.
    void reloadLines(bool blankRows = true);
    // The grid's lines as the rules take them.
    std::vector<AccountOpeningLine> openingLines() const;

public slots:
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();
    void PrintBill_Click();
    void PrintTimer_Timer();
    void PInvoices_Click();
    void PBills_Click();
    void ImportBal_Click();
    void SearchBox_KeyUp();
    void FindBttn_Click();

    // Typed lines that a close, Cancel or a reload would drop ask "Discard the changes?" first.
    bool entriesChanged() const override { return m_watch.changed(); }
    bool mayDiscardEntries() override { return m_watch.mayDiscard(windowTitle()); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool SaveOpeningBalances();
    // A save's or delete's parts for the guard: the book read into `book`, the lines on the
    // screen (`screen`, as taken for the write), and how a stop shows the lines.
    ui::ShownLines::Sides guardSides(const std::vector<AccountOpeningLine>& screen, std::vector<AccountOpeningLine>& book);
    void setButtonsEnabled(bool enabled);
    void pendingInvoices(bool payables);
    bool findName(int from);

    shell::Parent& m_parent;
    ui::ChangeWatch m_watch;
    vouchers::FillWatch* m_fills = nullptr;
    ui::ShownLines* m_shown = nullptr; // the lines as the book held them when shown
    bool m_placed = false;
    qint64 m_tranNo = 0;
};

} // namespace years
