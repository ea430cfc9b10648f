#pragma once
// Clearing the logged-in year: every document of the year goes, its closing entry stays, and
// a new, empty opening entry takes the old one's place.

#include <QDialog>

class QPushButton;

namespace shell {
class Parent;
}

namespace years {

class ClearTransactions : public QDialog {
    Q_OBJECT
public:
    explicit ClearTransactions(shell::Parent& parent, QWidget* owner = nullptr);

    QPushButton* ClearBttn = nullptr;

public slots:
    void ClearBttn_Click();

private:
    shell::Parent& m_parent;
};

} // namespace years
