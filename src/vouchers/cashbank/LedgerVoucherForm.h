#pragma once
// The entry form of a voucher whose grid lines are its ledger lines: the general journal and
// the petty receipts and payments. One frame holds the serial, date, employee, remarks and
// cancel boxes, the account-line grid and the buttons, on the kit's record cycle (next serial,
// load, browse, add, cancel, retrieve, save, delete) with the print after a save; a form gives
// its kind, its grid, its own boxes, its totals, its checks and what its save and print write.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/cashbank/LedgerVoucherRules.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/RecordCycle.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace shell {
class Parent;
}

namespace vouchers {

class AccountLineGrid;
class LinesGrid;

struct LedgerFormSpec {
    const DocumentKind* kind = nullptr;
    QString windowName;
    QString caption;
    QString heading;
    QString descCaption;
    AccountGridSpec grid;
    QSize listSizeTwips;
    std::function<FindKind()> find;
    QString findFormName;
    // The print buttons' captions, left to right (SaveMode 1, 2 ...).
    QStringList printCaptions;
};

class LedgerVoucherForm : public QWidget, public RecordCycle {
    Q_OBJECT
public:
    ~LedgerVoucherForm() override;

    QLineEdit* DocNo = nullptr;
    QDateEdit* TrDate = nullptr;
    QComboBox* EmpList = nullptr;
    QLineEdit* Desc = nullptr;
    QCheckBox* CancelOption = nullptr;
    QLineEdit* TranNo = nullptr; // hidden
    AccountLineGrid* Lines = nullptr;
    LinesGrid* Grid = nullptr;
    QLabel* AmtWords = nullptr;

    QPushButton* PrevBttn = nullptr;
    QPushButton* NextBttn = nullptr;
    QPushButton* CA = nullptr; // New Account
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    QPushButton* EditBttn = nullptr; // Find
    QPushButton* RetBttn = nullptr;
    std::vector<QPushButton*> PrintBill;

    // Prints the voucher just saved, a second after the save that asked for it.
    ui::DeferredTimer PrintTimer{1000};

    const DocumentKind& kind() const { return *m_spec.kind; }
    shell::Parent& parentWindow() const { return m_parent; }
    // The voucher as the form holds it (what a save would check and write).
    virtual LedgerVoucherEntry gatherEntry() const;

public slots:
    virtual void TotalValue() = 0;
    void EditBttn_Click();
    void PrintBill_Click(int index);
    void PrintTimer_Timer();

protected:
    LedgerVoucherForm(shell::Parent& parent, LedgerFormSpec spec, QWidget* owner);
    // The derived form's boxes are built; load the form (the constructor's last step).
    void Form_Load();

    // The form's own boxes: cleared for a new voucher, filled from a saved one.
    virtual void clearOwnBoxes() {}
    virtual void showOwnBoxes(const DocumentHeader&) {}
    virtual Validation validate(const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo) = 0;
    virtual LedgerVoucher posting(const LedgerVoucherEntry& entry) = 0;
    // Shows the printed layout of the voucher `tranNo` for print button `saveMode`.
    virtual void printVoucher(int saveMode, qint64 tranNo) = 0;

    // The record cycle's hooks.
    void clearRecord() override;
    std::optional<DocumentHeader> readRecord(qint64 tranNo) override;
    void showRecord() override;
    void recordTotals() override { TotalValue(); }
    RecordCheck checkRecord() override;
    QWidget* fieldBox(Validation::Field field) const override;
    qint64 writeRecord(qint64 editTranNo) override;
    void recordSaved(int saveMode) override;
    std::any keptLines() const override;
    void putLinesBack(const std::any& lines) override;
    std::vector<LineIdentity> lineIdentities(const std::any& lines) const override;
    std::any followedLines(const std::any& typed, const std::any& book,
                           const std::vector<FollowedLine>& plan) const override;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Keeps `totals` (boxes made in sumsRow) under the grid columns they add up, "Totals" just
    // before the first of them and `left` (a remark on the totals), where given, at the row's left.
    void keepTotalsUnderColumns(const std::vector<std::pair<QLineEdit*, int>>& totals, QLabel* left = nullptr);

    // Where the forms put their own rows: above the grid, and under it (the totals' row).
    QVBoxLayout* ownBlock = nullptr;
    QWidget* sumsRow = nullptr;
    shell::Parent& m_parent;

private:
    LedgerFormSpec m_spec;
    std::optional<LoadedLedgerVoucher> m_loaded;
    std::optional<LoadedLedgerVoucher> m_read; // read, not yet shown
    bool m_placed = false;
};

} // namespace vouchers
