#pragma once
// The customer receipt form (BankReceipts, kind 38) and the vendor payment form
// (BankPayments, kind 28): one cash or bank account, one party and the 50-row settlement grid
// of the party's open documents, on the document kit's record cycle (next serial, load,
// browse, add, cancel, retrieve, save, delete), with the pick-list of open documents (F4),
// the find form and the two prints (the receipt or payment note, the accounting voucher).
// One class; each kind is a parameter set (CashBankKind).

#include "platform/ui/DeferredTimer.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/RecordCycle.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
template <typename Result>
class ReadAside;
}

namespace shell {
class Parent;
}

namespace vouchers {

class AgingGrid;
struct PendingSummary;
class SettlementModel;
class SharedListLookup;

// What a receipt or payment says when its party's open documents cannot be read.
inline const QString OpenDocumentsUnread = QStringLiteral("The open documents of the party could not be read.");

class CashBankForm : public QWidget, public RecordCycle {
    Q_OBJECT
public:
    CashBankForm(shell::Parent& parent, const CashBankKind& kind, QWidget* owner = nullptr);
    ~CashBankForm() override;

    const CashBankKind& kind() const { return m_kind; }
    // The saved receipt or payment shown for editing, whose own settlements are pending again
    // (its save writes them anew); 0 while a new one is entered.
    qint64 leavingTranNo() const { return m_loaded ? m_loaded->tranNo : 0; }

    // --- header ---
    QLineEdit* DocNo = nullptr;
    QDateEdit* TrDate = nullptr;
    QLineEdit* BankCode = nullptr;
    QLineEdit* BankAcc = nullptr;
    QLineEdit* CBBalance = nullptr;
    QLineEdit* PartyCode = nullptr;
    QLineEdit* PartyAcc = nullptr;
    QLineEdit* PartyBal = nullptr;
    QLineEdit* ChqNo = nullptr;
    QLineEdit* ChqDt = nullptr;
    QLineEdit* ChqBank = nullptr; // receipts only (nullptr on payments)
    QComboBox* EmpList = nullptr;
    QLineEdit* Desc = nullptr;
    QCheckBox* CancelOption = nullptr;
    QLineEdit* TranNo = nullptr; // hidden
    std::array<QLabel*, 2> BalLbl{};

    // --- settlement grid and totals ---
    AgingGrid* Grid = nullptr; // AgingGrid
    QLabel* F4Lbl = nullptr;
    QLineEdit* AdvTxt = nullptr;
    QLineEdit* AdvTtl = nullptr;
    QLineEdit* Amt = nullptr;
    QLineEdit* WHTax = nullptr;
    QLineEdit* AdvAdj = nullptr;
    QLineEdit* Disc = nullptr;
    QLineEdit* Amt2Party = nullptr;
    QLabel* AmtWords = nullptr;

    // --- buttons ---
    QPushButton* PrevBttn = nullptr;
    QPushButton* NextBttn = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    QPushButton* EditBttn = nullptr; // Find
    QPushButton* RetBttn = nullptr;
    QPushButton* CA = nullptr;       // New Account
    std::array<QPushButton*, 2> PrintBill{}; // 0 Print, 1 Voucher

    SharedListLookup* AccCodeList = nullptr;

    // The note or the voucher of the document just saved, a second after the save.
    ui::DeferredTimer PrintTimer{1000};

    SettlementModel* settlement() const;
    // The chosen party's open documents (OpenDocsRst), read now: the form reads them only as a
    // list shows them or a typed number names one of them; a saved document's own settlements
    // count as pending for its own rows. A code not in the chart keeps the party chosen before.
    std::vector<AgingBalance> openDocs() const;
    // What the pick-list of open documents (F4) lists: the open documents of the party as its
    // code is typed, a saved document's own settlements counted as pending; none while the box
    // holds no account code.
    std::optional<AgingQuery> pendingQuery() const;
    // The summary of `query`'s list, read aside since the party was typed, while the book stands
    // as it was then; none otherwise. Waits for it while it is still being read, only where it
    // would serve (else it is stopped at once, and the caller reads the summary itself).
    std::optional<PendingSummary> pendingSummaryRead(const AgingQuery& query);
    // The document as the form holds it.
    RecPayEntry gatherEntry() const;

public slots:
    // Recomputes the advance line, the totals and the words from the grid and the advance.
    void TotalValue2();
    void EditBttn_Click();
    void PrintBill_Click(int index);
    void PrintTimer_Timer();

protected:
    // The record cycle's hooks.
    void clearRecord() override;
    std::optional<DocumentHeader> readRecord(qint64 tranNo) override;
    void showRecord() override;
    void recordTotals() override { TotalValue2(); }
    RecordCheck checkRecord() override;
    QWidget* fieldBox(Validation::Field field) const override;
    qint64 writeRecord(qint64 editTranNo) override;
    void recordSaved(int saveMode) override;
    std::any keptLines() const override;
    void putLinesBack(const std::any& lines) override;
    std::vector<LineIdentity> lineIdentities(const std::any& lines) const override;
    std::any followedLines(const std::any& typed, const std::any& book,
                           const std::vector<FollowedLine>& plan) const override;
    void showBalances() override;
    void followCarried(QStringList& changes) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void Form_Load();
    void BankCode_Change();
    void PartyCode_Change();
    // Starts reading aside the summary of the party's pick-list (pendingQuery), for F4.
    void readPendingAside();
    // The chosen party's open documents that `typed` could name, read now, the shown document's
    // own settlements counted as pending; none (and said why) when they cannot be read.
    std::vector<AgingBalance> readNamedDocs(const QString& typed);
    // What `typed` into `row`'s number names: the number the row shows names its own document,
    // as it is numbered now; any other text itself.
    QString numberOfOwnDocument(const SettlementRow& row, const QString& typed);
    void showBalance(const QLineEdit* code, const QLineEdit* name, QLineEdit* display);
    void gridKeyF4();
    bool guardCell(const QModelIndex& index);

    shell::Parent& m_parent;
    const CashBankKind& m_kind;
    std::optional<qint64> m_openParty; // whose open documents the grid's numbers name
    std::optional<LoadedRecPay> m_loaded;
    std::optional<LoadedRecPay> m_read; // read, not yet shown
    std::unique_ptr<db::ReadAside<PendingSummary>> m_pendingAside;
    QWidget* m_sums = nullptr;
    bool m_inTotals = false;
    bool m_placed = false;
};

class BankReceipts : public CashBankForm {
    Q_OBJECT
public:
    explicit BankReceipts(shell::Parent& parent, QWidget* owner = nullptr);
};

class BankPayments : public CashBankForm {
    Q_OBJECT
public:
    explicit BankPayments(shell::Parent& parent, QWidget* owner = nullptr);
};

} // namespace vouchers
