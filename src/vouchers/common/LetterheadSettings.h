#pragma once
// The print settings dialog of a document that prints either with the company's letterhead or
// on the company's own paper below a top margin (DCSettings for delivery challans; the
// purchase order's is the same dialog with its own kind). Saving stores the choice in the
// business row and in the login state at once; Cancel stores nothing.

#include "vouchers/common/LetterheadSettingsRules.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class Parent;
}

namespace vouchers {

class LetterheadSettings : public QDialog {
    Q_OBJECT
public:
    LetterheadSettings(shell::Parent& parent, const LetterheadSettingsKind& kind, QWidget* owner = nullptr);

    QLineEdit* SIT = nullptr;     // hidden: the layout code as stored
    QLineEdit* ComName = nullptr; // hidden: the business name
    QCheckBox* HeadCheck = nullptr;
    QLabel* MarginLbl = nullptr;
    QLineEdit* TM = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

public slots:
    void Form_Load();
    void HeadCheck_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::Parent& m_parent;
    const LetterheadSettingsKind& m_kind;
};

} // namespace vouchers
