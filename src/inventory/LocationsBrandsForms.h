#pragma once
// The two small master dialogs of the catalogue: `InvLocations` (stock locations) and
// `InvBrands` (brands, with a brand's price list). Both show a list of names, the boxes of
// the row under the cursor and Add, Save and Cancel; neither deletes a row.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"

#include <QDialog>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace inventory {

class LocationsBrandsForm : public QDialog {
    Q_OBJECT
public:
    db::DataControl* Locations = nullptr;
    QListWidget* LocList = nullptr;
    QLineEdit* LocName = nullptr;
    QLineEdit* LocDesc = nullptr; // locations only
    QLineEdit* LID = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

    // Editing: the list and Add are disabled until Save or Cancel.
    bool isEditing() const;

public slots:
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    // A click on row `position` of the list.
    void LocList_Click(int position);

protected:
    struct Design {
        QString objectName;
        QString caption;
        QString heading;
        QString table;
        QString nameColumn;
        QString nameLabel;
        QString idColumn;
        bool withDescription = false;
        QString emptyNameMessage;
    };
    LocationsBrandsForm(shell::Parent& parent, db::Recordset rows, const Design& design, QWidget* owner);

    // Sets the identifier of a new row (locations: the next number); brands leave it to the
    // database.
    virtual void initNewRow() {}

    void closeEvent(QCloseEvent* event) override;

    shell::Parent& m_parent;
    QWidget* m_buttons = nullptr;

private:
    void setBrowsing(bool browsing);
    void fillList();
    void typed();

    Design m_design;
    // The row shown, as the book held it: a save writes over nothing saved since.
    ui::ShownRecord* m_shown = nullptr;
};

class InvLocations final : public LocationsBrandsForm {
    Q_OBJECT
public:
    InvLocations(shell::Parent& parent, QWidget* owner = nullptr);

protected:
    void initNewRow() override;
};

class InvBrands final : public LocationsBrandsForm {
    Q_OBJECT
public:
    InvBrands(shell::Parent& parent, QWidget* owner = nullptr);

    QPushButton* PrintBttn = nullptr;
    // The brand price list's data while its preview is open.
    report::DataMember IBRst;

public slots:
    void PrintBttn_Click();
};

} // namespace inventory
