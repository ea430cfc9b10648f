#pragma once
// Customer regions: main regions and, under each, sub-regions. Main region 1 is fixed and not
// listed here.

#include <QDialog>

class QCloseEvent;
class QGroupBox;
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

class Regions : public QDialog {
    Q_OBJECT
public:
    explicit Regions(shell::Parent& parent, QWidget* owner = nullptr);
    ~Regions() override;

    // Main-region panel.
    QGroupBox* L1Frame = nullptr;
    db::DataControl* R1Rst = nullptr;
    QListWidget* L1List = nullptr;
    QLineEdit* CatCode = nullptr; // hidden: the current main region's number
    QLineEdit* CatCodeTxt = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;

    // Sub-region panel: the sub-regions of the current main region.
    QGroupBox* L2Frame = nullptr;
    db::DataControl* R2Rst = nullptr;
    QListWidget* L2List = nullptr;
    QLineEdit* SubCatCode = nullptr; // hidden: the current sub-region's number
    QLineEdit* SubCatCodeTxt = nullptr;
    QPushButton* AddBttn2 = nullptr;
    QPushButton* SaveBttn2 = nullptr;
    QPushButton* CancelBttn2 = nullptr;
    QPushButton* DelBttn2 = nullptr;

    bool L1AddMode = false;
    bool L2AddMode = false;

public slots:
    void Form_Load();
    void L1List_Click(int position);
    void L2List_Click(int position);
    void CatCode_Change();
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();
    void AddBttn2_Click();
    void SaveBttn2_Click();
    void CancelBttn2_Click();
    void DelBttn2_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void L2FrameEnable();
    void showMainList();
    void showSubList();
    void showMainCode();
    void showSubCode();

    shell::Parent& m_parent;
    // The main region and the sub-region shown, as the book held them.
    ui::ShownRecord* m_shownMain = nullptr;
    ui::ShownRecord* m_shownSub = nullptr;
};

} // namespace accounts
