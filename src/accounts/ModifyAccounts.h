#pragma once
// The account master "Chart of Accounts": main types, the sub types of the shown main type
// and the accounts of the shown sub type, each panel with its list, generated code, name and
// Add / Save / Cancel / Delete. The party forms open from its details link.

#include "accounts/AccountPanels.h"

class QComboBox;

namespace accounts {

class ModifyAccounts : public AccountPanels {
    Q_OBJECT
public:
    ModifyAccounts(shell::Parent& parent, QWidget* owner = nullptr);

    // --- main-type panel ---
    QGroupBox* L1Frame = nullptr;
    QListWidget* L1List = nullptr;
    QLineEdit* MainCode = nullptr; // read-only: TypeID
    QLineEdit* CatCodeTxt = nullptr;
    QComboBox* FSList = nullptr; // the nature; chosen only while a main type is added
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    // Link to the party form of main type 110, 120 or 210.
    QPushButton* DetailLbl = nullptr;

    bool L1AddMode = false;

public slots:
    void Form_Load();
    void MainCode_Change();
    void L1List_Click(int position);
    void NextTypeCode();
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();
    void DetailLbl_Click();
    void EnableSubTypePanel();

protected:
    std::optional<qint64> mainTypeCode() const override;
    std::uint8_t finderType() const override { return 1; }
    bool upperBusy() const override { return L1AddMode || m_mainEdited; }
    void applyUpperStates(bool lowerBusy) override;
    void focusFor(Focus focus) override;
    void showSubTypeOf(qint64 typeId, qint64 level2Id) override;

private:
    void reloadMainTypes(std::optional<qint64> typeId = std::nullopt);
    void showMainType(int position);
    void showNature(qint64 natureId);
    std::optional<qint64> chosenNature() const;

    // The main type shown's name read again and shown (its sub types stay); its version,
    // nullopt when it is gone.
    std::optional<qint64> showStoredMainType();

    // The main type shown, as the book held it: its save and delete write over nothing saved since.
    ui::ShownRecord* m_shownMain = nullptr;
    std::vector<MainTypeRow> m_mainTypes;
    std::vector<NatureRow> m_natures;
    int m_mainPos = -1;
    bool m_mainEdited = false;
};

} // namespace accounts
