#pragma once
// The item master "Chart of Inventory": three linked panels for categories, sub-categories
// and items. The shown category decides which sub-categories the second panel lists, the
// shown sub-category which items the third lists. Each panel adds, saves, cancels and deletes
// its rows through the catalogue rules; closing re-reads the main window's item list and
// refreshes the dashboard.

#include "platform/db/Recordset.h"
#include "platform/report/HandOver.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace inventory {

struct Refusal;

class ModifyInventory : public QDialog {
    Q_OBJECT
public:
    explicit ModifyInventory(shell::Parent& parent, QWidget* owner = nullptr);
    ~ModifyInventory() override;

    // The panels' rows: categories (services left out), the shown category's sub-categories,
    // the shown sub-category's items, and every brand.
    db::Recordset CatRst;
    db::Recordset SubCatRst;
    db::Recordset InvRst;
    db::Recordset BrandRst;
    // The data of the catalogue's printed lists and labels, read by their layouts.
    report::DataMember CIRst;

    // True from a level's Add until its Save succeeds or its Cancel runs.
    bool AddMode = false;
    bool AddMode2 = false;
    bool AddMode3 = false;

    // --- categories ---
    QGroupBox* L1Frame = nullptr;
    QListWidget* L1List = nullptr;
    QLineEdit* CatCode = nullptr;    // "Main Category Code"; editable only while adding
    QLineEdit* CatCodeTxt = nullptr; // "Main Category Name"
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;

    // --- sub-categories ---
    QGroupBox* L2Frame = nullptr;
    QListWidget* L2List = nullptr;
    QLineEdit* SubCatCode = nullptr;    // "Sub Category Code"; always read-only
    QLineEdit* SubCatCodeTxt = nullptr; // "Sub Category Name"
    QPushButton* AddBttn2 = nullptr;
    QPushButton* SaveBttn2 = nullptr;
    QPushButton* CancelBttn2 = nullptr;
    QPushButton* DelBttn2 = nullptr;

    // --- items ---
    QGroupBox* L3Frame = nullptr;
    QListWidget* L3List = nullptr;
    QLineEdit* ITCode = nullptr;         // hidden: the stored item code
    QMap<int, QLineEdit*> InvTxt;        // by index (inventory::ItemBox)
    QComboBox* BrandList = nullptr;
    QPushButton* BrandBttn = nullptr;    // ".."
    QGroupBox* CostFrame = nullptr;
    QMap<int, QRadioButton*> CostOpt;    // 0 " Weighted Average", 1 "Manual Cost"
    QCheckBox* VM = nullptr;             // hidden: ValuationType
    QCheckBox* StatusOpt = nullptr;      // "Inactive Item"
    QLabel* ItemPic = nullptr;
    QPushButton* NewPic = nullptr;       // "Set Picture"
    QPushButton* RemPic = nullptr;       // "Remove Picture"
    QPushButton* AddBttn3 = nullptr;
    QPushButton* SaveBttn3 = nullptr;
    QPushButton* CancelBttn3 = nullptr;
    QPushButton* DelBttn3 = nullptr;
    QPushButton* FindBttn = nullptr;

    // 0 "Chart", 1 "Price List" (categories); 2, 3 (sub-categories); 4 "Chart", 5 "Price List",
    // 6 "Small Label", 7 "A4 Label" (items).
    QMap<int, QPushButton*> PrintBttn;

    // The file the picture box shows (the item's picture or the placeholder).
    QString shownPicture() const { return m_shownPicture; }

    // Moves the three panels to an item, as the finder hands it back: the category, then its
    // sub-category, then the item. A code that is not found leaves that panel without a row.
    void showItem(const QString& catId, const QString& subCatId, const QString& itemCode);

public slots:
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();
    void AddBttn2_Click();
    void SaveBttn2_Click();
    void CancelBttn2_Click();
    void DelBttn2_Click();
    void AddBttn3_Click();
    void SaveBttn3_Click();
    void CancelBttn3_Click();
    void DelBttn3_Click();
    void FindBttn_Click();
    void BrandBttn_Click();
    void NewPic_Click();
    void RemPic_Click();
    void PrintBttn_Click(int index);
    void CostOpt_Click(int index);
    // The form's keys (seen before its controls): Ctrl+N, Ctrl+S and Esc act on the item panel.
    // Returns whether the key was used.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    void L1List_Click(int position);
    void L2List_Click(int position);
    void L3List_Click(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The item panel's values as they stand, and whether they differ from the item shown.
    QStringList itemOnScreen() const;
    bool itemEdited() const;
    void buildForm();
    void Form_Load();
    void Form_Unload();

    // Linkage: the shown code of one level re-reads the next level.
    void CatCode_Change();
    void SubCatCode_Change();
    void SyncL2Frame();
    void SyncL3Frame();

    void requeryCategories();
    void requerySubCategories(const QString& catId);
    void requeryItems(const QString& subCatId);
    void requeryBrands();

    void showCategoryRow();
    void showSubCategoryRow();
    void showItemRow();
    // The valuation cost box: the shown item's cost as it stands now.
    void showCost();
    void fillList(QListWidget* list, db::Recordset& rs, const char* column);
    void selectBrand(int brandId);
    std::optional<int> chosenBrand() const;
    void showPicture(const QString& path);
    void refreshPicture();
    void setItemEditing(bool adding);

    bool catHasRow() const;
    bool subCatHasRow() const;
    bool itemHasRow() const;

    void refuse(const Refusal& refusal);
    void failed(const QString& title, const QString& message);

    shell::Parent& m_parent;
    // The item shown, as the book held it: a save or delete writes over nothing saved since.
    ui::ShownRecord* m_shownItem = nullptr;
    // The shown item read again and shown; its version, nullopt when it is gone.
    std::optional<qint64> showStoredItem();
    // The category and the sub-category shown, likewise; each is read again with its name
    // alone shown again (the panels below stay).
    ui::ShownRecord* m_shownCat = nullptr;
    ui::ShownRecord* m_shownSubCat = nullptr;
    std::optional<qint64> showStoredCategory();
    std::optional<qint64> showStoredSubCategory();
    QString m_shownPicture;
    QString m_pendingPicture; // chosen while a new item is pending; copied when it is saved
    QString m_costShown; // the cost the valuation cost box showed for the item
    QStringList m_itemAsShown; // the item's values as last shown, to tell an edit from a look
    bool m_loading = true;
    bool m_unloaded = false;
};

} // namespace inventory
