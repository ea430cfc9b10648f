#pragma once
// The controls of a dialog that prints many ledgers one after another (accounts, bin cards):
// its title and wait notice, then, once the running balances are stored, a frame choosing all
// entries, a main type (with a sub type), or a range of codes, a period and a new page per
// ledger, and the Print button. The dialog derives from it, so the controls are its own.

#include <QString>

#include <array>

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

protected:
    // Makes the controls in `dialog` (the frame hidden, the sub list a pick list, the name
    // boxes read-only) and keeps the sub list and the dates following their check boxes and
    // the frame following the options.
    void buildPanel(QDialog& dialog, const ManyLedgersText& text);
    // The options' rule: the main type list and its sub type only with the main type option
    // (cleared otherwise), the code boxes only with the range.
    void LedgerOpt_Click();
    // The wait is over: the notice goes and the frame comes.
    void showCriteria();
};

} // namespace reports
