#pragma once
// The bulk item settings dialogs: `InvPrices` (purchase and selling prices, and every listed
// selling price from a profit margin), `InvReorderSettings` (re-order levels) and
// `InvValuation` (weighted-average or manual costing). Each lists all items, one category's or
// one brand's in an editable grid whose changes stay pending until Save writes them in one
// transaction; Cancel, a new selection or closing drops them.

#include "inventory/BulkSettings.h"
#include "platform/db/Recordset.h"

#include <QDialog>

#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace inventory {

class BulkSettingsForm : public QDialog {
    Q_OBJECT
public:
    // 0 "All Inventory Items", 1 "Category", 2 "Brand".
    std::array<QRadioButton*, 3> ItemOpt{};
    QComboBox* CatList = nullptr;   // item data: the category code
    QComboBox* BrandList = nullptr; // item data: the brand number
    db::Recordset InvRst;           // the listed items with their pending changes
    QTableWidget* Grid = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

    // The text a cell shows.
    QString cellText(int row, int column) const;

    // A cell of an editable column typed by the user: the value is taken (pending) and true
    // returned when the text is a number not above 99,999,999; otherwise the cell keeps its
    // value and false is returned. Read-only columns refuse every text.
    bool Grid_Update(int row, int column, const QString& typed);

public slots:
    void ItemOpt_Click(int index);
    void CatList_Change();
    void BrandList_Change();
    void SaveBttn_Click();
    void CancelBttn_Click();

protected:
    // Esc closes the dialog; changes not saved are dropped only when the user agrees.
    void keyPressEvent(QKeyEvent* event) override;

    BulkSettingsForm(shell::Parent& parent, BulkSetting setting, const QString& objectName, const QString& caption,
                     const QString& heading, const QStringList& headings, QWidget* owner);

    // The columns the user may type in.
    virtual bool editableColumn(int column) const = 0;
    // The text of a cell from the current row of InvRst.
    virtual QString displayText(int column) const;
    // Writes a typed, checked cell into the current row of InvRst.
    virtual void storeTyped(int column, const QString& typed) = 0;

    // Shows the rows of InvRst again (after a change of many rows).
    void fillGrid();
    void showRow(int row);
    // Where a dialog puts its own controls (between the grid and Save).
    QVBoxLayout* extras() const { return m_extras; }

    shell::Parent& m_parent;
    BulkSetting m_setting;

private:
    void query(ItemSelection selection, const QVariant& key = {});

    QVBoxLayout* m_extras = nullptr;
    // The rows as the book held them: a save writes over nothing saved to them since.
    ui::ShownRecord* m_shown = nullptr;
    db::Recordset m_categories;
    db::Recordset m_brands;
};

class InvPrices final : public BulkSettingsForm {
    Q_OBJECT
public:
    explicit InvPrices(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* ProfitTxt = nullptr;
    QPushButton* UpdateBttn = nullptr;

public slots:
    void UpdateBttn_Click();

protected:
    bool editableColumn(int column) const override { return column == 3 || column == 4; }
    QString displayText(int column) const override;
    void storeTyped(int column, const QString& typed) override;
};

class InvReorderSettings final : public BulkSettingsForm {
    Q_OBJECT
public:
    explicit InvReorderSettings(shell::Parent& parent, QWidget* owner = nullptr);

protected:
    bool editableColumn(int column) const override { return column == 3; }
    QString displayText(int column) const override;
    void storeTyped(int column, const QString& typed) override;
};

class InvValuation final : public BulkSettingsForm {
    Q_OBJECT
public:
    explicit InvValuation(shell::Parent& parent, QWidget* owner = nullptr);

    QPushButton* PPBttn = nullptr;
    QPushButton* WABttn = nullptr;

public slots:
    // A double-click on row `row`: its method turns over.
    void Grid_DblClick(int row);
    void PPBttn_Click();
    void WABttn_Click();

protected:
    // The method changes only by double-click and the two buttons.
    bool editableColumn(int) const override { return false; }
    QString displayText(int column) const override;
    void storeTyped(int, const QString&) override {}
};

} // namespace inventory
