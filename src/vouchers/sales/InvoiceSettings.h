#pragma once
// The sale invoice's print settings: paper size, discount columns and printing on the
// business's own letterhead with its top margin. Saving stores the layout code and the
// margin in the business row and in the login state at once.

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class Parent;
}

namespace vouchers {

class InvoiceSettings : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceSettings(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* SIT = nullptr;     // hidden: the layout code as stored
    QLineEdit* TM = nullptr;      // the top margin, shown on own letterhead
    QLineEdit* ComName = nullptr; // hidden: the business name
    QHash<int, QRadioButton*> InvSize; // 1 A4, 2 80 mm roll, 3 A5 landscape, 4 A5 portrait
    QHash<int, QRadioButton*> InvType; // 1 with discount column, 2 without
    QCheckBox* HeadCheck = nullptr;
    QLabel* MarginLbl = nullptr;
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
};

} // namespace vouchers
