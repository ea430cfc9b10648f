#pragma once
// What the customer, supplier and bank forms share: a fixed main type, its sub types and
// accounts (the panels of AccountPanels), and the party fields of an account in the array
// `AccBox`, indexes 0 to 14, each bound to one column of the account. The forms differ in
// which boxes they show and label, the credit key filter, the checks after checks 1 to 4 and
// the columns they write as constants.

#include "accounts/AccountPanels.h"

#include <array>

class QPlainTextEdit;

namespace accounts {

class PartyForm : public AccountPanels {
    Q_OBJECT
public:
    // Address (1) and Remarks (14) take several lines (QPlainTextEdit); every other box is a
    // QLineEdit. Read and write them through boxText / setBoxText.
    std::array<QWidget*, 15> AccBox{};

    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);

    // One line of the detail area: the box indexes shown side by side (one or two).
    using BoxRow = std::vector<int>;
    struct BoxSpec {
        QString label; // empty: the box is never visible
        int limit = 0; // most characters; 0 no limit
    };

public slots:
    void Form_Load();

protected:
    PartyForm(shell::Parent& parent, ChartForm form, qint64 mainType, const PanelCaptions& captions,
              const std::array<BoxSpec, 15>& boxes, const std::vector<BoxRow>& rows, QWidget* owner);

    std::optional<qint64> mainTypeCode() const override { return m_mainType; }
    std::uint8_t finderType() const override { return std::uint8_t(m_mainType); }
    bool findWhileBusy() const override { return true; }
    void showAccountDetails(const AccountRow* row) override;
    void presetNewAccount() override;
    std::optional<Refusal> gatherAccountDetails(AccountRow& row) override;
    void focusFor(Focus focus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The customer form's lists; the others match always.
    virtual PartyListsMatch listsMatch() const { return {}; }
    // Writes EmpID, SectorID, Region1ID and Region2ID: no account manager, the built-in
    // sector and regions, whatever the row held.
    virtual void writeCustomerColumns(AccountRow& row) const;

    // Which box holds the web site and which the credit days (the bank form swaps them).
    int m_websiteBox = 9;
    int m_creditDaysBox = 13;
    // The next free grid row below the boxes, for the customer form's lists.
    int m_nextGridRow = 0;

private:
    qint64 m_mainType;
};

} // namespace accounts
