#pragma once
// The three party forms: customers (main type 120, with region, sub-region, sector and
// account manager), suppliers (210) and bank accounts (110, whose name is composed from the
// bank's name and the account number).

#include "accounts/PartyForm.h"

class QComboBox;

namespace accounts {

class ModifyCustomers : public PartyForm {
    Q_OBJECT
public:
    ModifyCustomers(shell::Parent& parent, QWidget* owner = nullptr);

    QComboBox* RegionList1 = nullptr;
    QComboBox* RegionList2 = nullptr;
    QComboBox* SectorList = nullptr;
    QComboBox* EmpList = nullptr;
    QPushButton* RegionBttn = nullptr;
    QPushButton* SectorBttn = nullptr;
    QPushButton* EmpBttn = nullptr;

public slots:
    // The lists read their rows again when they get the focus, so that rows added through
    // the region, sector and employee forms are offered at once.
    void RegionList1_GotFocus();
    void RegionList2_GotFocus();
    void SectorList_GotFocus();
    void EmpList_GotFocus();
    void RegionBttn_Click();
    void SectorBttn_Click();
    void EmpBttn_Click();

protected:
    void showAccountDetails(const AccountRow* row) override;
    void presetNewAccount() override;
    PartyListsMatch listsMatch() const override;
    void writeCustomerColumns(AccountRow& row) const override;
    void focusFor(Focus focus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadLists();
};

class ModifySuppliers : public PartyForm {
    Q_OBJECT
public:
    ModifySuppliers(shell::Parent& parent, QWidget* owner = nullptr);
};

class ModifyBanks : public PartyForm {
    Q_OBJECT
public:
    ModifyBanks(shell::Parent& parent, QWidget* owner = nullptr);

public slots:
    // A key released in the account number (4) or bank name (13) composes the account name.
    void AccBox_KeyUp(int index);

protected:
    QWidget* newAccountFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace accounts
