#pragma once
// The opening stock of the logged-in year, one location at a time, on the item-line grid of
// the document forms. Nothing but Delete reaches the database before Save.

#include "platform/ui/ChangeWatch.h"
#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/ShownLines.h"
#include "vouchers/common/LinesModel.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shell {
class Parent;
}
namespace vouchers {
class FillWatch;
class GridColumnLookup;
class StockPanel;
}

namespace years {

inline constexpr char OpeningBalancesInvWindow[] = "OpeningBalancesInv";

class OpeningBalancesInv : public QWidget, public ui::DiscardQuestion {
    Q_OBJECT
public:
    explicit OpeningBalancesInv(shell::Parent& parent, QWidget* owner = nullptr);
    ~OpeningBalancesInv() override;

    QLineEdit* TranNo = nullptr; // hidden: the year's opening entry
    QComboBox* LocationList = nullptr;
    vouchers::LinesGrid* Grid = nullptr;
    vouchers::LinesModel* Lines = nullptr; // the location's lines with the blank rows
    QLineEdit* TCtn = nullptr;
    QLineEdit* TCtn2 = nullptr;
    QLineEdit* TBonus = nullptr;
    QLineEdit* TBonus2 = nullptr;
    QLineEdit* TQty = nullptr;
    QLineEdit* GrTot = nullptr;
    QLineEdit* Disc = nullptr;
    QLineEdit* TExc = nullptr;
    QLineEdit* SearchBox = nullptr;
    QPushButton* FindBttn = nullptr;
    QPushButton* CI = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    QPushButton* PrintBill = nullptr;
    QPushButton* ImportBttn = nullptr;
    QPushButton* ImportBal = nullptr;
    vouchers::GridColumnLookup* ItemList = nullptr;
    vouchers::StockPanel* StockBox = nullptr;

    ui::DeferredTimer PrintTimer;
    report::DataMember IOB; // the printed layout's data, open while it is shown

    int ItemCount = 0;
    bool GridHasFocus = false;

    // Recomputes the eight totals from the lines held.
    void TotalValue();
    // Reads the chosen location's stored lines again (unsaved changes dropped) and pads them.
    void reloadLines();
    // The buttons an import switches off and on.
    void setButtonsEnabled(bool enabled);
    // The chosen location; nullopt when the text names none.
    std::optional<int> locationId() const;

public slots:
    void LocationList_Change();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();
    void ImportBttn_Click();
    void ImportBal_Click();
    void PrintBill_Click();
    void PrintTimer_Timer();
    void SearchBox_KeyUp();
    void FindBttn_Click();

    // Typed lines that a close, Cancel or a reload would drop ask "Discard the changes?" first.
    bool entriesChanged() const override { return m_watch.changed(); }
    bool mayDiscardEntries() override { return m_watch.mayDiscard(windowTitle()); }

protected:
    void showEvent(QShowEvent* event) override;
    // Closing asks before it drops unsaved lines and lets the dashboard's figures follow.
    void closeEvent(QCloseEvent* event) override;

private:
    bool guardCell(const QModelIndex& index);
    vouchers::CellCommit<vouchers::EntryLine> commitLine(int row, int column, const QString& text);
    void setLines(std::vector<vouchers::EntryLine> lines);
    bool findName(int from);
    bool saveLines(int location);
    // The chosen location's lines as the book holds them.
    std::vector<vouchers::EntryLine> bookLines() const;
    // A save's or delete's parts for the guard: the book's lines of `location` read into
    // `book`, the lines on the screen (`screen`, as taken for the write), and how a stop shows
    // the lines.
    ui::ShownLines::Sides guardSides(int location, const std::vector<vouchers::EntryLine>& screen,
                                     std::vector<vouchers::EntryLine>& book);

    shell::Parent& m_parent;
    ui::ChangeWatch m_watch;
    bool m_placed = false;
    qint64 m_tranNo = 0;
    // A save (and Print, which saves first) stops where the item code it commits fills its line.
    vouchers::FillWatch* m_fills = nullptr;
    ui::ShownLines* m_shown = nullptr; // the location's lines as the book held them when shown
    QString m_shownLocation; // the location whose lines the grid holds
};

} // namespace years
