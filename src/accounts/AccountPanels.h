#pragma once
// The sub-type and account panels that the account master and the customer, supplier and
// bank forms share: lists, generated codes, Add / Save / Cancel / Delete with their checks,
// the editing lock, the keyboard shortcuts of the account panel, Find, the "Chart" buttons and
// the reload of the shared account list when the form closes.
//
// Each panel is browsing or busy. It is busy while a new row is being added (its add flag) or
// once the user has changed a box of the shown row; a busy panel's list, Add and Delete are
// off and the other panels are disabled, so an unsaved change is never left by moving to
// another row: it ends with Save (after all its checks) or Cancel.

#include "accounts/AccountRules.h"
#include "accounts/ChartFinder.h"

#include <QDialog>
#include <QScopedValueRollback>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace accounts {

// The captions that differ between the four forms.
struct PanelCaptions {
    QString windowTitle;
    QString heading;
    QString subFrame;     // L2Frame
    QString subCodeLabel; // beside SubCode
    QString subNameLabel; // beside SubCatCodeTxt
    QString accFrame;     // L3Frame
    QString hint;         // SCFrame
};

class AccountPanels : public QDialog, public ChartFinderTarget {
    Q_OBJECT
public:
    ~AccountPanels() override;

    // --- sub-type panel ---
    QGroupBox* L2Frame = nullptr;
    QListWidget* L2List = nullptr;
    QLineEdit* SubCode = nullptr; // read-only: Level2ID
    QLineEdit* SubCatCodeTxt = nullptr;
    QPushButton* AddBttn2 = nullptr;
    QPushButton* SaveBttn2 = nullptr;
    QPushButton* CancelBttn2 = nullptr;
    QPushButton* DelBttn2 = nullptr;

    // --- account panel ---
    QGroupBox* L3Frame = nullptr;
    QListWidget* L3List = nullptr;
    QLineEdit* AccCode = nullptr; // read-only
    QLineEdit* AccCodeTxt = nullptr;
    QCheckBox* AccDefault = nullptr; // never visible
    QPushButton* AddBttn3 = nullptr;
    QPushButton* SaveBttn3 = nullptr;
    QPushButton* CancelBttn3 = nullptr;
    QPushButton* DelBttn3 = nullptr;
    QPushButton* FindBttn = nullptr;
    QLabel* SCFrame = nullptr;

    // "Chart" buttons by index: 0 whole chart (account master only), 1 the main type, 2 the
    // sub type.
    std::array<QPushButton*, 3> PrintBttn{};

    bool L2AddMode = false;
    bool L3AddMode = false;

    // The finder's double-click: shows the account's sub type and the account, dropping an
    // addition or change that was not saved.
    void showAccount(qint64 accCode) override;

public slots:
    void SubCode_Change();
    void L2List_Click(int position);
    void L3List_Click(int position);
    void AddBttn2_Click();
    void SaveBttn2_Click();
    void CancelBttn2_Click();
    void DelBttn2_Click();
    void AddBttn3_Click();
    void SaveBttn3_Click();
    void CancelBttn3_Click();
    void DelBttn3_Click();
    void FindBttn_Click();
    void PrintBttn_Click(int index);
    void EnableAccountPanel();
    // Ctrl+N, Ctrl+S and Esc serve the account panel while it is enabled. Returns whether the
    // key is one of the three (they never reach the controls).
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_QueryUnload();
    void Form_Unload();

protected:
    AccountPanels(shell::Parent& parent, ChartForm form, const PanelCaptions& captions, QWidget* owner);

    // ---- what the forms differ in ----
    // The main type the sub types belong to: the shown main type, or the party form's own.
    virtual std::optional<qint64> mainTypeCode() const = 0;
    // The value the finder is opened with (1, 110, 120, 210).
    virtual std::uint8_t finderType() const = 0;
    // Busy state of a panel above the sub types (the account master's main types).
    virtual bool upperBusy() const { return false; }
    // Enables the controls above the sub types; `lowerBusy`: a lower panel is busy.
    virtual void applyUpperStates(bool /*lowerBusy*/) {}
    // Shows the detail fields of `row`; nullptr empties them (no account, or a new one).
    virtual void showAccountDetails(const AccountRow* /*row*/) {}
    // The values a new account starts with, after its details were emptied.
    virtual void presetNewAccount() {}
    // Takes the detail fields into `row` after checks 1 to 4 passed; a refusal stops the save.
    virtual std::optional<Refusal> gatherAccountDetails(AccountRow& /*row*/) { return std::nullopt; }
    // Whether Find stays enabled while an account is being added or changed.
    virtual bool findWhileBusy() const { return false; }
    // Where the focus goes after Add in the account panel.
    virtual QWidget* newAccountFocus() const;
    // Puts the focus on the control a refusal names.
    virtual void focusFor(Focus focus);
    // Reloads the sub types of the main type and shows the one with `level2Id` (the first when
    // it is gone); the account master first moves its main-type panel.
    virtual void showSubTypeOf(qint64 typeId, qint64 level2Id);

    // ---- for the forms ----
    // Calls everything that depends on the busy states: the lists, buttons and frames.
    void applyStates();
    // Reads the sub types of the current main type again and shows the one with `level2Id`
    // (the first when there is none such).
    void reloadSubTypes(std::optional<qint64> level2Id = std::nullopt);
    void reloadAccounts(std::optional<qint64> accCode = std::nullopt);
    // The user changed a box of the shown account: the account panel becomes busy.
    void accountEdited();
    // Must be called once the derived form has made all its controls: installs the key
    // handling on every control.
    void finishSetup();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

    bool l2Busy() const { return L2AddMode || m_subEdited; }
    bool l3Busy() const { return L3AddMode || m_accEdited; }
    bool showing() const { return m_showing > 0; }
    // Runs `fill` as the program, not the user, filling boxes. The count comes back however
    // `fill` ends: a failed read must not leave every later edit taken for the program's.
    template <typename F>
    void quietly(F fill)
    {
        const QScopedValueRollback nested(m_showing, m_showing + 1);
        fill();
    }
    static std::optional<qint64> codeOf(const QLineEdit* box);
    void refuse(const Refusal& refusal);
    // Reports a failed write; the form stays as it was.
    void reportFailure(const QString& title, const QString& reason);

    shell::Parent& m_parent;
    ChartForm m_form;
    // The account shown, as the book held it: its save and delete write over nothing saved since.
    ui::ShownRecord* m_shownAccount = nullptr;
    // The sub type shown, likewise.
    ui::ShownRecord* m_shownSub = nullptr;
    QVBoxLayout* m_layout = nullptr;       // heading, then the panels from top to bottom
    QGridLayout* m_accountGrid = nullptr;  // code and name, then the forms' own detail fields
    std::vector<SubTypeRow> m_subTypes;
    int m_subPos = -1;
    std::vector<AccountRow> m_accounts;
    int m_accPos = -1;

private:
    void showSubType(int position);
    void showAccountRow(int position);
    // The shown account read again and shown; its version, nullopt when it is gone.
    std::optional<qint64> showStoredAccount();
    // The shown sub type's name read again and shown (its accounts stay); its version, nullopt
    // when it is gone.
    std::optional<qint64> showStoredSubType();
    void subTypeEdited();

    bool m_subEdited = false;
    bool m_accEdited = false;
    int m_showing = 0;
    bool m_unloaded = false;
};

} // namespace accounts
