/*
 * Lets the user change one group of settings for many stock items at once in a grid. A choice of
 * all items, one category or one brand goes through query(), which replaces InvRst, redraws the
 * grid and then tells the ShownRecord which rows are on screen. Typed cells and the bulk buttons
 * change InvRst first and redraw the cells from it, so the recordset holds the real values and the
 * table is just their picture. Grid row n is recordset row n, and code that works on one row must
 * seek to it first. Each derived constructor loads the first list itself, once its own overrides
 * are in force.
 */
#include "inventory/BulkSettingsForms.h"

#include "inventory/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The part after the semicolon is the pattern for negative numbers, so -12.5 reads (12.50).
const QString GridFormat = QStringLiteral("0.00;(0.00)");

// A cell text the grid takes; anything else keeps the editor open (Enter and Tab do not
// leave the cell) and, when the cell is left another way, the cell keeps its value.
class CellValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Intermediate and not Invalid: a line edit throws away a keystroke that makes its text
    // Invalid, so an entry that becomes a number only after further typing could not be typed at
    // all.
    State validate(QString& input, int&) const override
    {
        return gridNumber(input) ? Acceptable : Intermediate;
    }
};

// Sends finished edits to the form instead of the table's model, so that a typed value reaches
// InvRst before the cell shows it.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(BulkSettingsForm* form)
        : QStyledItemDelegate(form)
        , m_form(form)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        // Owned by the editor, so it goes when the view deletes the editor at the end of the edit.
        editor->setValidator(new CellValidator(editor));
        editor->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The result can be ignored: on a refusal nothing has been written to the table item, so
        // the cell still shows its former text.
        m_form->Grid_Update(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    // Not owned. The form is this delegate's parent and so outlives its use here.
    BulkSettingsForm* m_form;
};

} // namespace

// Builds the shared controls but loads no items. While this constructor runs, a virtual call
// cannot reach the derived class, so displayText() would give unformatted text and
// editableColumn() has no body here; the derived constructors therefore call ItemOpt_Click(0)
// themselves.
BulkSettingsForm::BulkSettingsForm(shell::Parent& parent, BulkSetting setting, const QString& objectName,
                                   const QString& caption, const QString& heading, const QStringList& headings,
                                   QWidget* owner)
    : QDialog(owner)
    , m_parent(parent)
    , m_setting(setting)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    auto* all = new QVBoxLayout(this);
    if (!heading.isEmpty())
        all->addWidget(ui::headingLabel(heading, this, 1.5));

    const QStringList optionCaptions{QStringLiteral("All Inventory Items"), QStringLiteral("Category"),
                                     QStringLiteral("Brand")};
    auto* options = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        ItemOpt[std::size_t(i)] = new QRadioButton(optionCaptions[i], this);
        ItemOpt[std::size_t(i)]->setObjectName(QStringLiteral("ItemOpt%1").arg(i));
        // The button's id is its index, and idClicked hands that id to ItemOpt_Click, whose switch
        // expects 0, 1 or 2.
        group->addButton(ItemOpt[std::size_t(i)], i);
    }
    CatList = new QComboBox(this);
    CatList->setObjectName(QStringLiteral("CatList"));
    BrandList = new QComboBox(this);
    BrandList->setObjectName(QStringLiteral("BrandList"));
    for (QComboBox* c : {CatList, BrandList})
        c->setMinimumWidth(240);
    options->addWidget(ItemOpt[0], 0, 0);
    options->addWidget(ItemOpt[1], 1, 0);
    options->addWidget(CatList, 1, 1);
    options->addWidget(ItemOpt[2], 2, 0);
    options->addWidget(BrandList, 2, 1);
    options->setColumnStretch(2, 1);
    all->addLayout(options);

    // One column for each heading. The headings must follow the column order of the recordset,
    // because showRow() reads both by the same index.
    Grid = new QTableWidget(0, int(headings.size()), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(headings);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    Grid->setItemDelegate(new CellDelegate(this));
    // With this off, the table's own handling lets Tab go on to the next control instead of
    // walking from cell to cell.
    Grid->setTabKeyNavigation(false);
    ui::keepColumnsFitted(Grid);
    all->addWidget(Grid, 1);

    // Stays empty here; the derived constructors fill it later, and its place above the Save row
    // is fixed now.
    m_extras = new QVBoxLayout;
    all->addLayout(m_extras);

    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    SaveBttn->setObjectName(QStringLiteral("SaveBttn"));
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBttn->setObjectName(QStringLiteral("CancelBttn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);
    all->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in a field could
    // trigger Save or Cancel.
    for (QPushButton* b : {SaveBttn, CancelBttn})
        b->setAutoDefault(false);

    // The pick lists, each shown without a choice until the user makes one.
    m_categories = openCategoryList(parent.KLVXconn);
    // The code travels as item data, which currentData() later passes to query() as the key.
    for (db::Recordset c = m_categories.clone(); c.hasRow(); c.next())
        CatList->addItem(c.text("CatName"), c.text("CatID"));
    // Adding the first entry to an empty combo box selects it, so the choice has to be cleared
    // after the filling.
    CatList->setCurrentIndex(-1);
    m_brands = openBrandList(parent.KLVXconn);
    for (db::Recordset b = m_brands.clone(); b.hasRow(); b.next())
        BrandList->addItem(b.text("BrandName"), b.integer("BrandID"));
    BrandList->setCurrentIndex(-1);

    // InvRst is handed over through a function because query() assigns a new recordset to it. The
    // displayText() call also sits in a lambda, so that a call made after construction reaches the
    // derived override.
    m_shown = ui::ShownRecord::ofGrid(this, parent.KLVXconn, QStringLiteral("StockLevel3"), QStringLiteral("ItemCode"),
                                      {[this]() -> db::Recordset& { return InvRst; }, headings, QStringLiteral("ItemName"),
                                       [this](int column) { return displayText(column); }, [this] { fillGrid(); }});

    // Connected after the lists are filled; earlier, the index changes made by the filling would
    // have run the change slots.
    connect(group, &QButtonGroup::idClicked, this, &BulkSettingsForm::ItemOpt_Click);
    connect(CatList, &QComboBox::currentIndexChanged, this, &BulkSettingsForm::CatList_Change);
    connect(BrandList, &QComboBox::currentIndexChanged, this, &BulkSettingsForm::BrandList_Change);
    connect(SaveBttn, &QPushButton::clicked, this, &BulkSettingsForm::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &BulkSettingsForm::CancelBttn_Click);

    // setChecked() does not emit idClicked, so this marks the starting choice without running a
    // query.
    ItemOpt[0]->setChecked(true);
    CatList->setEnabled(false);
    BrandList->setEnabled(false);
    resize(760, 560);
}

void BulkSettingsForm::keyPressEvent(QKeyEvent* event)
{
    // The conditions are tested in order, so the question appears just when there are pending
    // changes. Where the user declines, the key is swallowed; otherwise QDialog gets it and closes
    // the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && InvRst.hasPendingChanges()
        && !ui::discardChanges(windowTitle())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The key is the category code or the brand number, and stays an invalid QVariant for all items.
// The grid is filled before shownRows(), so the rows noted are those of the new recordset.
void BulkSettingsForm::query(ItemSelection selection, const QVariant& key)
{
    InvRst = openBulkItems(m_parent.KLVXconn, m_setting, selection, key);
    fillGrid();
    m_shown->shownRows();
}

void BulkSettingsForm::fillGrid()
{
    // The row count comes first, since showRow() can place items just in rows that exist.
    // Shrinking it deletes the items of the surplus rows. Afterwards InvRst stands on the last row
    // drawn, so later row work must seek again.
    Grid->setRowCount(InvRst.count());
    for (int row = 0; row < InvRst.count(); ++row)
        showRow(row);
    ui::fitColumns(Grid);
}

void BulkSettingsForm::showRow(int row)
{
    // displayText() reads the current row, hence the seek. A row that is not there leaves the
    // table untouched.
    if (!InvRst.seek(row))
        return;
    for (int column = 0; column < Grid->columnCount(); ++column) {
        QTableWidgetItem* item = Grid->item(row, column);
        // An item is created the first time a cell is drawn and reused later; setItem() passes its
        // ownership to the table.
        if (!item) {
            item = new QTableWidgetItem;
            Grid->setItem(row, column, item);
        }
        item->setText(displayText(column));
        // Flags are set afresh from nothing, so a column that editableColumn() refuses lacks
        // ItemIsEditable and the edit triggers open no editor in it.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editableColumn(column))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        // Figures go to the right, text stays left. In the price grid columns 3 and 4 are moved
        // while column 2, Unit, is skipped by name; the valuation grid has text in column 2 and is
        // left out altogether.
        if (column >= 2 && InvRst.columns().name(column).compare(QLatin1String("Unit"), Qt::CaseInsensitive) != 0
            && m_setting != BulkSetting::Valuation)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

QString BulkSettingsForm::displayText(int column) const
{
    // The recordset's own text; the derived dialogs override this for columns that need a format
    // and fall back to it for the others.
    return InvRst.text(column);
}

QString BulkSettingsForm::cellText(int row, int column) const
{
    const QTableWidgetItem* item = Grid->item(row, column);
    // A cell outside the grid, or one not drawn yet, has no item and reads as an empty text.
    return item ? item->text() : QString();
}

bool BulkSettingsForm::Grid_Update(int row, int column, const QString& typed)
{
    // The seek comes last, so a refused column or text does not move the recordset. It must also
    // come before storeTyped(), which writes to the current row.
    if (!editableColumn(column) || !gridNumber(typed) || !InvRst.seek(row))
        return false;
    storeTyped(column, typed);
    // Redrawn from the recordset, so the typed text gives way to the formatted value: 12.5 typed
    // as a price becomes 12.50.
    showRow(row);
    return true;
}

void BulkSettingsForm::ItemOpt_Click(int index)
{
    // The derived constructors call this slot directly, without a click, so the button has to be
    // set here too. On a real click it is already set and nothing changes.
    ItemOpt[std::size_t(index)]->setChecked(true);
    switch (index) {
    case 0:
        CatList->setEnabled(false);
        BrandList->setEnabled(false);
        query(ItemSelection::AllItems);
        break;
    case 1:
        BrandList->setEnabled(false);
        CatList->setEnabled(true);
        // With no category picked yet there is nothing to query, and the grid keeps its former
        // rows until CatList_Change() brings a choice.
        if (CatList->currentIndex() >= 0)
            query(ItemSelection::OneCategory, CatList->currentData());
        break;
    case 2:
        BrandList->setEnabled(true);
        CatList->setEnabled(false);
        if (BrandList->currentIndex() >= 0)
            query(ItemSelection::OneBrand, BrandList->currentData());
        break;
    default:
        break;
    }
}

void BulkSettingsForm::CatList_Change()
{
    // An index of -1 means no choice and has no key to query with; a list whose option is not
    // selected must not change the grid either.
    if (ItemOpt[1]->isChecked() && CatList->currentIndex() >= 0)
        query(ItemSelection::OneCategory, CatList->currentData());
}

void BulkSettingsForm::BrandList_Change()
{
    if (ItemOpt[2]->isChecked() && BrandList->currentIndex() >= 0)
        query(ItemSelection::OneBrand, BrandList->currentData());
}

void BulkSettingsForm::SaveBttn_Click()
{
    // The dialog stays open whatever happens. The store step is passed as a function so that
    // ShownRecord can refuse before saveBulkItems() runs, and a false result then ends the slot
    // with the pending changes still in InvRst.
    try {
        // Refused, writing nothing, when a row typed in was saved elsewhere since it was shown;
        // written, the rows are read again with their new versions.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                saveBulkItems(InvRst);
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        // Nothing was written; the changes stay in the grid.
        ui::messageBox(db::failureText(QStringLiteral("The change could not be saved."), e), messages::CannotSave,
                       ui::Icon::Information);
    }
}

void BulkSettingsForm::CancelBttn_Click()
{
    // Cancel undoes and does not close: the same selection is read again without the pending
    // changes. The grid and then the noted rows must follow, or both would still describe the
    // earlier reading.
    InvRst.requery();
    fillGrid();
    m_shown->shownRows();
}

// --- prices ---------------------------------------------------------------------------------

InvPrices::InvPrices(shell::Parent& parent, QWidget* owner)
    : BulkSettingsForm(parent, BulkSetting::Prices, QStringLiteral("InvPrices"),
                       QStringLiteral("Inventory Price Settings"), QString(),
                       {QStringLiteral("Item Code"), QStringLiteral("Item Name"), QStringLiteral("Unit"),
                        QStringLiteral("Purchase Price"), QStringLiteral("Selling Price")},
                       owner)
{
    ProfitTxt = new QLineEdit(this);
    ProfitTxt->setObjectName(QStringLiteral("ProfitTxt"));
    // Two characters, so 99 is the largest margin that can be typed.
    ProfitTxt->setMaxLength(2);
    ProfitTxt->setFixedWidth(ProfitTxt->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    UpdateBttn = new QPushButton(QStringLiteral("Update"), this);
    UpdateBttn->setObjectName(QStringLiteral("UpdateBttn"));
    UpdateBttn->setAutoDefault(false);
    auto* sentence = new QHBoxLayout;
    sentence->addWidget(new QLabel(QStringLiteral("Set"), this));
    sentence->addWidget(ProfitTxt);
    sentence->addWidget(new QLabel(QStringLiteral("% Profit Margin on Purchase Price of all Items."), this));
    sentence->addWidget(UpdateBttn);
    sentence->addStretch();
    extras()->addLayout(sentence);
    connect(UpdateBttn, &QPushButton::clicked, this, &InvPrices::UpdateBttn_Click);

    ui::GridEnterAsTab::install(Grid);
    Grid->setColumnWidth(1, 300);
    // Loads the first list here, where displayText() and editableColumn() already resolve to this
    // class.
    ItemOpt_Click(0);
    ui::tabOrderFromScreen(this);
}

QString InvPrices::displayText(int column) const
{
    // Purchase and selling price are read as money and formatted; code, name and unit keep the
    // plain text.
    if (column == 3 || column == 4)
        return text::formatNumber(InvRst.money(column), GridFormat);
    return BulkSettingsForm::displayText(column);
}

void InvPrices::storeTyped(int column, const QString& typed)
{
    if (const auto amount = gridAmount(typed))
        InvRst.setValue(column, QVariant::fromValue<qlonglong>(amount->raw()));
}

void InvPrices::UpdateBttn_Click()
{
    const std::optional<double> margin = marginValue(ProfitTxt->text());
    // The test is for a missing value and not for zero, so a margin of 0 is not turned away here.
    if (!margin) {
        ui::messageBox(messages::EnterMarginNumeric, messages::CannotUpdate, ui::Icon::Information);
        ProfitTxt->setFocus();
        return;
    }
    // Works on the rows now listed: with one brand selected, other brands keep their prices. The
    // new prices are pending until Save, and the whole grid is redrawn because many rows may have
    // changed.
    applyMargin(InvRst, *margin);
    fillGrid();
}

// --- re-order levels ------------------------------------------------------------------------

InvReorderSettings::InvReorderSettings(shell::Parent& parent, QWidget* owner)
    : BulkSettingsForm(parent, BulkSetting::ReorderLevels, QStringLiteral("InvReorderSettings"),
                       QStringLiteral("Re-Order Quantity Level Settings"), QStringLiteral("Inventory Re-Order Levels"),
                       {QStringLiteral("Item Code"), QStringLiteral("Item Name"), QStringLiteral("Unit"),
                        QStringLiteral("Re-Order Level Quantity")},
                       owner)
{
    ui::GridEnterAsTab::install(Grid);
    Grid->setColumnWidth(1, 300);
    Grid->setColumnWidth(3, 180);
    ItemOpt_Click(0);
    ui::tabOrderFromScreen(this);
}

QString InvReorderSettings::displayText(int column) const
{
    // A quantity and not an amount, so it is read as a real number, though it shares the price
    // format.
    if (column == 3)
        return text::formatNumber(InvRst.real(column), GridFormat);
    return BulkSettingsForm::displayText(column);
}

void InvReorderSettings::storeTyped(int column, const QString& typed)
{
    // Grid_Update() has already checked the text; parsing it again here is what yields the number
    // to store.
    if (const auto v = gridNumber(typed))
        InvRst.setValue(column, *v);
}

// --- valuation method -----------------------------------------------------------------------

InvValuation::InvValuation(shell::Parent& parent, QWidget* owner)
    : BulkSettingsForm(parent, BulkSetting::Valuation, QStringLiteral("InvValuation"),
                       QStringLiteral("Inventory Cost Valuation Method"),
                       QStringLiteral("Inventory Cost Valuation Method"),
                       {QStringLiteral("Item Code"), QStringLiteral("Item Name"),
                        QStringLiteral("Method of Cost Valuation")},
                       owner)
{
    PPBttn = new QPushButton(QStringLiteral("Set Manual Cost on all Items."), this);
    PPBttn->setObjectName(QStringLiteral("PPBttn"));
    WABttn = new QPushButton(QStringLiteral("Set Weighted Average on all Items"), this);
    WABttn->setObjectName(QStringLiteral("WABttn"));
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {PPBttn, WABttn}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    extras()->addLayout(row);
    connect(PPBttn, &QPushButton::clicked, this, &InvValuation::PPBttn_Click);
    connect(WABttn, &QPushButton::clicked, this, &InvValuation::WABttn_Click);
    // The column is dropped because a double-click anywhere in the row changes its method. The
    // grid's own double-click trigger does not interfere, as no cell here is editable.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { Grid_DblClick(r); });
    Grid->setColumnWidth(1, 320);
    Grid->setColumnWidth(2, 200);
    ItemOpt_Click(0);
    ui::tabOrderFromScreen(this);
}

QString InvValuation::displayText(int column) const
{
    // A null method shows as blank, so an item without one is not displayed as if it had been
    // given one of the two.
    if (column == 2)
        return InvRst.isNull(column) ? QString() : valuationText(InvRst.boolean(column));
    return BulkSettingsForm::displayText(column);
}

void InvValuation::Grid_DblClick(int row)
{
    // The toggle works on the current row of InvRst, so the clicked row must be made current
    // first. The change is pending, and just this row is redrawn.
    if (!InvRst.seek(row))
        return;
    toggleValuation(InvRst);
    showRow(row);
}

void InvValuation::PPBttn_Click()
{
    // False stands for manual cost and true, in WABttn_Click(), for weighted average. Both change
    // the listed rows and leave them pending.
    setValuationOfAll(InvRst, false);
    fillGrid();
}

void InvValuation::WABttn_Click()
{
    setValuationOfAll(InvRst, true);
    fillGrid();
}

} // namespace inventory
