#pragma once
// The controls of a dialog that prints many ledgers one after another (accounts, bin cards):
// its title and wait notice, then, once the running balances are stored, a frame choosing all
// entries, a main type (with a sub type), or a range of codes, a period and a new page per
// ledger, and the Print button. The dialog derives from it, so the controls are its own.
//
// The ledgers print the running balances stored as the dialog opens. After a store that
// failed they would print stale figures as current ones, so every Print is refused with the
// store's failure and the way out, until the dialog is opened again.

#include "platform/ui/DeferredTimer.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace reports {

struct ManyLedgersText {
    QString title;
    std::array<QString, 3> options; // all, main type, range
    QString subType;                // the sub type's check box
    int codeLength = 0;             // the code boxes' length
    bool roomAbovePrint = false;    // a stretch between the frame and the Print button
    QString balances;               // what the store brings up to date ("account balances")
    QString printed;                // what is printed from them ("ledgers")
};

class ManyLedgersPanel {
public:
    QLabel* Label1 = nullptr;
    QLabel* WaitLbl = nullptr;
    QLabel* WaitLbl2 = nullptr;
    QWidget* LFrame = nullptr;
    std::array<QRadioButton*, 3> LedgerOpt{}; // 0 all, 1 main type, 2 range
    QComboBox* MainList = nullptr;
    QCheckBox* SubTypeOpt = nullptr;
    QComboBox* SubList = nullptr;
    QLineEdit* CodeFrom = nullptr;
    QLineEdit* AccFrom = nullptr;
    QLineEdit* CodeTo = nullptr;
    QLineEdit* AccTo = nullptr;
    QCheckBox* PeriodOpt = nullptr;
    std::array<QDateEdit*, 2> LedgerDt{};
    QCheckBox* NewPageOpt = nullptr;
    QPushButton* PrintBttn = nullptr;

    // 200 ms after opening, or first thing on a Print: the running balances are stored.
    ui::DeferredTimer Timer1{200};

protected:
    // Makes the controls in `dialog` (the frame hidden, the sub list a pick list, the name
    // boxes read-only) and keeps the sub list and the dates following their check boxes and
    // the frame following the options.
    void buildPanel(QDialog& dialog, const ManyLedgersText& text);
    // The options' rule: the main type list and its sub type only with the main type option
    // (cleared otherwise), the code boxes only with the range.
    void LedgerOpt_Click();
    // Arms Timer1 to run `store` once (it throws when nothing could be stored). Its failure is
    // shown as it happens; the criteria come once it is done, also after a failure.
    void storeFirst(std::function<void()> store);
    // Print's first step: runs the store now if it is still pending. Whether the ledgers may
    // print: not while the store runs (a press from within its message box), and not after it
    // failed, when the press is refused with the failure, unless this very press ran the
    // store and its failure has just been shown.
    bool storedForPrint();

private:
    void runStore();
    // The wait is over: the notice goes and the frame comes.
    void showCriteria();

    QWidget* m_dialog = nullptr;
    QString m_balances;
    QString m_printed;
    std::function<void()> m_store;
    QString m_storeFailure; // the message of the last store's failure; empty once stored
};

} // namespace reports
