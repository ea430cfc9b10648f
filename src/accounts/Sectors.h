#pragma once
// Business sectors: the list customers name their trade from. Sector 1 is fixed.

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace db {
class DataControl;
}
namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace accounts {

class Sectors : public QDialog {
    Q_OBJECT
public:
    explicit Sectors(shell::Parent& parent, QWidget* owner = nullptr);
    ~Sectors() override;

    db::DataControl* Locations = nullptr; // every sector by name; the current one is shown
    QListWidget* LocList = nullptr;
    QLineEdit* LocName = nullptr;
    QLineEdit* LID = nullptr; // hidden: the shown sector's number
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;

public slots:
    void Form_Load();
    void LocList_Click(int position);
    void LocName_Change();
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showList();
    void setBrowsing(bool browsing);

    shell::Parent& m_parent;
    // The sector shown, as the book held it: its save and delete write over nothing saved since.
    ui::ShownRecord* m_shown = nullptr;
};

} // namespace accounts
