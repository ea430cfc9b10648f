#include "inventory/ModifyInventory.h"

#include "inventory/Catalogue.h"
#include "inventory/CataloguePrint.h"
#include "inventory/ChartofInventory.h"
#include "inventory/ItemPictures.h"
#include "platform/db/Value.h"
#include "platform/files/PictureFiles.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

const QString BrandsWindow = QStringLiteral("InvBrands");

// The boxes whose keys the numeric filter checks, and the most characters they take.
constexpr int NumericBoxes[] = {PurchasePriceBox, PurchaseDiscountBox, PurchaseSchemeBox, PurchaseBonusBox,
                                SellingPriceBox, SaleDiscountBox, SaleSchemeBox, SaleBonusBox,
                                PackPcsBox, ReorderBox, ValuationCostBox};
constexpr int NumericBoxLength = 14;

struct LevelCaptions {
    QString title;
    QString codeBox;
    int codeLength;
    QString codeLabel;
    QString nameBox;
    int nameLength;
    QString nameLabel;
};

// The members a category level's panel fills: the list, the read-only code box, the name box,
// Add, Save, Cancel, Delete and the "Chart" and "Price List" print buttons.
struct LevelWidgets {
    QGroupBox*& frame;
    QListWidget*& list;
    QLineEdit*& code;
    QLineEdit*& name;
    QPushButton*& add;
    QPushButton*& save;
    QPushButton*& cancel;
    QPushButton*& del;
    QPushButton*& chart;
    QPushButton*& priceList;
};

// Level 1 (categories) or 2 (sub-categories): the frame and list are L<level>Frame and
// L<level>List, the level's buttons AddBttn, AddBttn2…, its print buttons the level's pair of
// PrintBttn0 to PrintBttn3.
void buildLevelPanel(QWidget* owner, int level, const LevelCaptions& c, const LevelWidgets& w)
{
    const QString n = QString::number(level);
    const QString suffix = level == 1 ? QString() : n;
    const int firstPrint = (level - 1) * 2;
    w.frame = new QGroupBox(c.title, owner);
    w.frame->setObjectName(QStringLiteral("L%1Frame").arg(n));
    w.list = new QListWidget(w.frame);
    w.list->setObjectName(QStringLiteral("L%1List").arg(n));
    w.code = ui::textBox(c.codeBox, c.codeLength, w.frame);
    w.code->setReadOnly(true);
    w.name = ui::textBox(c.nameBox, c.nameLength, w.frame);
    w.add = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn") + suffix, w.frame);
    w.save = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn") + suffix, w.frame);
    w.cancel = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn") + suffix, w.frame);
    w.del = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn") + suffix, w.frame);
    w.chart = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn%1").arg(firstPrint), w.frame);
    w.priceList = ui::formButton(QStringLiteral("Price List"), QStringLiteral("PrintBttn%1").arg(firstPrint + 1), w.frame);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(c.codeLabel, w.frame), 0, 0);
    form->addWidget(w.code, 0, 1);
    form->addWidget(new QLabel(c.nameLabel, w.frame), 1, 0);
    form->addWidget(w.name, 1, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(w.add, 0, 0);
    buttons->addWidget(w.save, 0, 1);
    buttons->addWidget(w.cancel, 0, 2);
    buttons->addWidget(w.del, 0, 3);
    buttons->addWidget(w.chart, 1, 0, 1, 2);
    buttons->addWidget(w.priceList, 1, 2, 1, 2);
    auto* layout = new QVBoxLayout(w.frame);
    layout->addWidget(w.list, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QString shownNumber(const QVariant& v)
{
    return text::plainNumber(db::value::toReal(v));
}

} // namespace

ModifyInventory::ModifyInventory(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("ModifyInventory"));
    setWindowTitle(QStringLiteral("Chart of Inventory"));
    buildForm();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

ModifyInventory::~ModifyInventory()
{
    Form_Unload();
}

// --- building ---------------------------------------------------------------------------------

void ModifyInventory::buildForm()
{
    QLabel* heading = ui::headingLabel(QStringLiteral("CHART OF INVENTORY"), this, 1.4);

    buildLevelPanel(this, 1,
                    {.title = QStringLiteral("Inventory Categories"),
                     .codeBox = QStringLiteral("CatCode"), .codeLength = CategoryCodeLength,
                     .codeLabel = QStringLiteral("Main Category Code"),
                     .nameBox = QStringLiteral("CatCodeTxt"), .nameLength = 255,
                     .nameLabel = QStringLiteral("Main Category Name")},
                    {L1Frame, L1List, CatCode, CatCodeTxt, AddBttn, SaveBttn, CancelBttn, DelBttn, PrintBttn[0],
                     PrintBttn[1]});
    buildLevelPanel(this, 2,
                    {.title = QStringLiteral("Sub Inventory Categories"),
                     .codeBox = QStringLiteral("SubCatCode"), .codeLength = 100,
                     .codeLabel = QStringLiteral("Sub Category Code"),
                     .nameBox = QStringLiteral("SubCatCodeTxt"), .nameLength = 100,
                     .nameLabel = QStringLiteral("Sub Category Name")},
                    {L2Frame, L2List, SubCatCode, SubCatCodeTxt, AddBttn2, SaveBttn2, CancelBttn2, DelBttn2,
                     PrintBttn[2], PrintBttn[3]});

    // Items.
    L3Frame = new QGroupBox(QStringLiteral("List of Inventory Items"), this);
    L3Frame->setObjectName(QStringLiteral("L3Frame"));
    L3List = new QListWidget(L3Frame);
    L3List->setObjectName(QStringLiteral("L3List"));
    ITCode = ui::textBox(QStringLiteral("ITCode"), 255, L3Frame);
    ITCode->setReadOnly(true);
    ITCode->hide();
    const struct {
        int index;
        int length;
    } boxes[] = {{AutoCodeBox, 255}, {BarCodeBox, 255}, {NameBox, 255}, {DescriptionBox, 32767},
                 {PurchasePriceBox, 14}, {PurchaseDiscountBox, 14}, {PurchaseSchemeBox, 14},
                 {PurchaseBonusBox, 14}, {SellingPriceBox, 14}, {SaleDiscountBox, 14}, {SaleSchemeBox, 14},
                 {SaleBonusBox, 14}, {PackPcsBox, 14}, {PackingBox, 14}, {UnitBox, 5}, {ReorderBox, 14},
                 {ValuationCostBox, 14}};
    for (const auto& b : boxes)
        InvTxt[b.index] = ui::textBox(itemBoxName(b.index), b.length, L3Frame);
    InvTxt[AutoCodeBox]->setReadOnly(true);
    // Kept with the item and carried through a save, not shown.
    for (int hidden : {DescriptionBox, PackingBox, UnitBox})
        InvTxt[hidden]->hide();

    BrandList = new QComboBox(L3Frame);
    BrandList->setObjectName(QStringLiteral("BrandList"));
    BrandList->setEditable(true);
    BrandList->setInsertPolicy(QComboBox::NoInsert);
    BrandBttn = ui::formButton(QStringLiteral(".."), QStringLiteral("BrandBttn"), L3Frame);
    BrandBttn->setFixedWidth(28);

    CostFrame = new QGroupBox(QStringLiteral("Cost Valuation Method"), L3Frame);
    CostFrame->setObjectName(QStringLiteral("CostFrame"));
    CostOpt[0] = new QRadioButton(QStringLiteral(" Weighted Average"), CostFrame);
    CostOpt[1] = new QRadioButton(QStringLiteral("Manual Cost"), CostFrame);
    CostOpt[0]->setObjectName(QStringLiteral("CostOpt0"));
    CostOpt[1]->setObjectName(QStringLiteral("CostOpt1"));
    {
        auto* layout = new QHBoxLayout(CostFrame);
        layout->addWidget(CostOpt[0]);
        layout->addWidget(CostOpt[1]);
    }
    VM = new QCheckBox(L3Frame);
    VM->setObjectName(QStringLiteral("VM"));
    VM->hide();
    StatusOpt = new QCheckBox(QStringLiteral("Inactive Item"), L3Frame);
    StatusOpt->setObjectName(QStringLiteral("StatusOpt"));

    ItemPic = new QLabel(L3Frame);
    ItemPic->setObjectName(QStringLiteral("ItemPic"));
    ItemPic->setFixedSize(180, 135);
    ItemPic->setFrameShape(QFrame::Box);
    ItemPic->setAlignment(Qt::AlignCenter);
    NewPic = ui::formButton(QStringLiteral("Set Picture"), QStringLiteral("NewPic"), L3Frame);
    RemPic = ui::formButton(QStringLiteral("Remove Picture"), QStringLiteral("RemPic"), L3Frame);

    AddBttn3 = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn3"), L3Frame);
    SaveBttn3 = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn3"), L3Frame);
    CancelBttn3 = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn3"), L3Frame);
    DelBttn3 = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn3"), L3Frame);
    FindBttn = ui::formButton(QStringLiteral("Find"), QStringLiteral("FindBttn"), L3Frame);
    PrintBttn[4] = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn4"), L3Frame);
    PrintBttn[5] = ui::formButton(QStringLiteral("Price List"), QStringLiteral("PrintBttn5"), L3Frame);
    PrintBttn[6] = ui::formButton(QStringLiteral("Small Label"), QStringLiteral("PrintBttn6"), L3Frame);
    PrintBttn[7] = ui::formButton(QStringLiteral("A4 Label"), QStringLiteral("PrintBttn7"), L3Frame);
    {
        auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), L3Frame); };
        auto* form = new QGridLayout;
        int row = 0;
        form->addWidget(label("Item Code"), row, 0);
        form->addWidget(InvTxt[AutoCodeBox], row, 1);
        form->addWidget(label("Barcode "), row, 2);
        form->addWidget(InvTxt[BarCodeBox], row, 3);
        ++row;
        form->addWidget(label("Item Name"), row, 0);
        form->addWidget(InvTxt[NameBox], row, 1, 1, 3);
        ++row;
        auto* brand = new QHBoxLayout;
        brand->addWidget(BrandList, 1);
        brand->addWidget(BrandBttn);
        form->addWidget(label("Brand Name "), row, 0);
        form->addLayout(brand, row, 1, 1, 3);
        ++row;
        form->addWidget(label("Purchase Price"), row, 0);
        form->addWidget(InvTxt[PurchasePriceBox], row, 1);
        form->addWidget(label("Selling Price"), row, 2);
        form->addWidget(InvTxt[SellingPriceBox], row, 3);
        ++row;
        form->addWidget(label("Purchase Discount % "), row, 0);
        form->addWidget(InvTxt[PurchaseDiscountBox], row, 1);
        form->addWidget(label("Sale Discount % "), row, 2);
        form->addWidget(InvTxt[SaleDiscountBox], row, 3);
        ++row;
        form->addWidget(label("Purchase Scheme Qty"), row, 0);
        form->addWidget(InvTxt[PurchaseSchemeBox], row, 1);
        form->addWidget(label("Sale Scheme Qty"), row, 2);
        form->addWidget(InvTxt[SaleSchemeBox], row, 3);
        ++row;
        form->addWidget(label("Bonus / F.O.C."), row, 0);
        form->addWidget(InvTxt[PurchaseBonusBox], row, 1);
        form->addWidget(label("Bonus / F.O.C."), row, 2);
        form->addWidget(InvTxt[SaleBonusBox], row, 3);
        ++row;
        form->addWidget(label("Pieces / Packing "), row, 0);
        form->addWidget(InvTxt[PackPcsBox], row, 1);
        form->addWidget(label("Re-Order Quantity"), row, 2);
        form->addWidget(InvTxt[ReorderBox], row, 3);
        ++row;
        form->addWidget(CostFrame, row, 0, 1, 2);
        form->addWidget(label("Valuation Cost"), row, 2);
        form->addWidget(InvTxt[ValuationCostBox], row, 3);
        ++row;
        form->addWidget(StatusOpt, row, 0, 1, 2);
        form->setColumnStretch(1, 1);
        form->setColumnStretch(3, 1);
        for (int index : NumericBoxes)
            InvTxt[index]->setMinimumWidth(90);
        InvTxt[BarCodeBox]->setMinimumWidth(90);

        auto* picture = new QVBoxLayout;
        picture->addWidget(ItemPic);
        picture->addWidget(NewPic);
        picture->addWidget(RemPic);
        picture->addStretch(1);

        auto* buttons = new QGridLayout;
        buttons->addWidget(AddBttn3, 0, 0);
        buttons->addWidget(SaveBttn3, 0, 1);
        buttons->addWidget(CancelBttn3, 0, 2);
        buttons->addWidget(DelBttn3, 0, 3);
        buttons->addWidget(FindBttn, 0, 4);
        buttons->addWidget(PrintBttn[4], 1, 0);
        buttons->addWidget(PrintBttn[5], 1, 1);
        buttons->addWidget(PrintBttn[6], 1, 2);
        buttons->addWidget(PrintBttn[7], 1, 3);

        auto* details = new QHBoxLayout;
        details->addLayout(form, 1);
        details->addLayout(picture);

        auto* right = new QVBoxLayout;
        right->addLayout(details);
        right->addStretch(1);
        right->addLayout(buttons);

        auto* layout = new QHBoxLayout(L3Frame);
        L3List->setMinimumWidth(150);
        L3List->setMaximumWidth(220);
        layout->addWidget(L3List, 1);
        layout->addLayout(right, 4);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(L1Frame);
    left->addWidget(L2Frame);
    auto* panels = new QHBoxLayout;
    panels->addLayout(left, 2);
    panels->addWidget(L3Frame, 5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(panels, 1);
    resize(1240, 660);

    connect(AddBttn, &QPushButton::clicked, this, &ModifyInventory::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &ModifyInventory::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &ModifyInventory::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &ModifyInventory::DelBttn_Click);
    connect(AddBttn2, &QPushButton::clicked, this, &ModifyInventory::AddBttn2_Click);
    connect(SaveBttn2, &QPushButton::clicked, this, &ModifyInventory::SaveBttn2_Click);
    connect(CancelBttn2, &QPushButton::clicked, this, &ModifyInventory::CancelBttn2_Click);
    connect(DelBttn2, &QPushButton::clicked, this, &ModifyInventory::DelBttn2_Click);
    connect(AddBttn3, &QPushButton::clicked, this, &ModifyInventory::AddBttn3_Click);
    connect(SaveBttn3, &QPushButton::clicked, this, &ModifyInventory::SaveBttn3_Click);
    connect(CancelBttn3, &QPushButton::clicked, this, &ModifyInventory::CancelBttn3_Click);
    connect(DelBttn3, &QPushButton::clicked, this, &ModifyInventory::DelBttn3_Click);
    connect(FindBttn, &QPushButton::clicked, this, &ModifyInventory::FindBttn_Click);
    connect(BrandBttn, &QPushButton::clicked, this, &ModifyInventory::BrandBttn_Click);
    connect(NewPic, &QPushButton::clicked, this, &ModifyInventory::NewPic_Click);
    connect(RemPic, &QPushButton::clicked, this, &ModifyInventory::RemPic_Click);
    for (auto it = PrintBttn.cbegin(); it != PrintBttn.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, index] { PrintBttn_Click(index); });
    }
    connect(CostOpt[0], &QRadioButton::clicked, this, [this] { CostOpt_Click(0); });
    connect(CostOpt[1], &QRadioButton::clicked, this, [this] { CostOpt_Click(1); });
    connect(CatCode, &QLineEdit::textChanged, this, &ModifyInventory::CatCode_Change);
    ui::onMasterListPick(L1List, [this](int position) { L1List_Click(position); });
    ui::onMasterListPick(L2List, [this](int position) { L2List_Click(position); });
    ui::onMasterListPick(L3List, [this](int position) { L3List_Click(position); });

    ui::selectAllOnFocus({CatCode, CatCodeTxt, SubCatCode, SubCatCodeTxt});
    for (QLineEdit* e : std::as_const(InvTxt))
        ui::selectAllOnFocus(e);

    // The form sees every key before its controls (its shortcuts, the numeric boxes' filter),
    // and the brand list re-reads the brands whenever it gets the focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- opening and closing ----------------------------------------------------------------------

void ModifyInventory::Form_Load()
{
    // The placeholder goes where the program runs; where it cannot, the built-in one is shown.
    installNoPicture();
    try {
        requeryBrands();
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    showCategoryRow();
    BrandBttn->setEnabled(m_parent.windows().isRegistered(BrandsWindow));
    SyncL2Frame();
    SyncL3Frame();
    AddMode = AddMode2 = AddMode3 = false;
    m_loading = false;
}

void ModifyInventory::done(int result)
{
    // A row added but not saved is dropped with the form.
    AddMode = AddMode2 = AddMode3 = false;
    m_pendingPicture.clear();
    QDialog::done(result);
}

void ModifyInventory::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The dashboard's figures and the entry forms' item list follow the catalogue's changes.
    shell::armDashboardRefresh(m_parent);
    CatRst.close();
    SubCatRst.close();
    BrandRst.close();
    InvRst.close();
    m_parent.InvTimer.arm();
}

// --- reading and showing ----------------------------------------------------------------------

void ModifyInventory::requeryCategories()
{
    CatRst = db::Recordset::open(
        m_parent.KLVXconn,
        QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"),
        {QString::fromLatin1(ServiceCategory)});
    fillList(L1List, CatRst, "CatName");
}

void ModifyInventory::requerySubCategories(const QString& catId)
{
    SubCatRst = db::Recordset::open(m_parent.KLVXconn,
                                    QStringLiteral("SELECT * FROM StockLevel2 WHERE CatID = ? ORDER BY SubCatID"),
                                    {catId});
    fillList(L2List, SubCatRst, "SubCatName");
}

void ModifyInventory::requeryItems(const QString& subCatId)
{
    InvRst = db::Recordset::open(m_parent.KLVXconn,
                                 QStringLiteral("SELECT * FROM StockLevel3 WHERE SubCatID = ? ORDER BY ItemCode"),
                                 {subCatId});
    fillList(L3List, InvRst, "ItemName");
}

void ModifyInventory::requeryBrands()
{
    BrandRst = db::Recordset::open(m_parent.KLVXconn, QStringLiteral("SELECT * FROM Brands ORDER BY BrandName"));
    std::vector<ui::PickEntry> brands;
    for (bool on = BrandRst.first(); on; on = BrandRst.next())
        brands.push_back({BrandRst.integer("BrandID"), BrandRst.text("BrandName")});
    BrandRst.first();
    // The brand picked (or the text typed) stays.
    ui::fillPickList(BrandList, brands);
}

void ModifyInventory::fillList(QListWidget* list, db::Recordset& rs, const char* column)
{
    // Off its rows, the panel shows the first.
    if (!rs.hasRow())
        rs.first();
    ui::fillMasterList(list, rs, column);
}

void ModifyInventory::showCategoryRow()
{
    const QString code = CatRst.hasRow() ? CatRst.text("CatID") : QString();
    CatCodeTxt->setText(CatRst.hasRow() ? CatRst.text("CatName") : QString());
    // A changed code re-reads the sub-categories through its change handler; the same code
    // re-reads them here, so that the lower panels always show what is stored.
    if (CatCode->text() == code)
        CatCode_Change();
    else
        CatCode->setText(code);
    const QSignalBlocker quiet(L1List);
    L1List->setCurrentRow(CatRst.hasRow() ? CatRst.at() : -1);
}

void ModifyInventory::showSubCategoryRow()
{
    SubCatCodeTxt->setText(SubCatRst.hasRow() ? SubCatRst.text("SubCatName") : QString());
    SubCatCode->setText(SubCatRst.hasRow() ? SubCatRst.text("SubCatID") : QString());
    {
        const QSignalBlocker quiet(L2List);
        L2List->setCurrentRow(SubCatRst.hasRow() ? SubCatRst.at() : -1);
    }
    SubCatCode_Change();
}

void ModifyInventory::showItemRow()
{
    const bool on = InvRst.hasRow();
    auto show = [this, on](int index, const char* column, bool number) {
        if (!on)
            InvTxt[index]->clear();
        else
            InvTxt[index]->setText(number ? shownNumber(InvRst.value(column)) : InvRst.text(column));
    };
    ITCode->setText(on ? InvRst.text("ItemCode") : QString());
    show(AutoCodeBox, "ItemAutoCode", false);
    show(BarCodeBox, "ItemBarCode", false);
    show(NameBox, "ItemName", false);
    show(DescriptionBox, "Description", false);
    show(PackingBox, "Packing", false);
    show(UnitBox, "Unit", false);
    show(PurchaseDiscountBox, "DiscRateP", true);
    show(SaleDiscountBox, "DiscRateS", true);
    show(PurchaseSchemeBox, "PromoPPcs", true);
    show(PurchaseBonusBox, "PromoPFOC", true);
    show(SaleSchemeBox, "PromoSPcs", true);
    show(SaleBonusBox, "PromoSFOC", true);
    show(PackPcsBox, "PackPcs", true);
    show(ReorderBox, "ReorderLevel", true);
    show(ValuationCostBox, "ValuationCost2", true);
    InvTxt[PurchasePriceBox]->setText(on ? text::plainNumber(InvRst.money("PurchasePrice")) : QString());
    InvTxt[SellingPriceBox]->setText(on ? text::plainNumber(InvRst.money("SellingPrice")) : QString());
    if (on)
        selectBrand(int(InvRst.integer("BrandID")));
    else
        BrandList->setCurrentIndex(-1);
    // The cost method shown follows the current item's flag.
    VM->setChecked(on && InvRst.boolean("ValuationType"));
    StatusOpt->setChecked(on && InvRst.boolean("Status"));
    const int method = VM->isChecked() ? 0 : 1;
    CostOpt[method]->setChecked(true);
    CostOpt_Click(method);
    const QSignalBlocker quiet(L3List);
    L3List->setCurrentRow(on ? InvRst.at() : -1);
    m_itemAsShown = itemOnScreen();
    refreshPicture();
}

QStringList ModifyInventory::itemOnScreen() const
{
    QStringList values;
    for (auto it = InvTxt.cbegin(); it != InvTxt.cend(); ++it)
        values << it.value()->text();
    values << BrandList->currentText() << QString::number(CostOpt[0]->isChecked())
           << QString::number(StatusOpt->isChecked());
    return values;
}

bool ModifyInventory::itemEdited() const
{
    return !AddMode3 && InvRst.hasRow() && itemOnScreen() != m_itemAsShown;
}

void ModifyInventory::selectBrand(int brandId)
{
    ui::setPickListValue(BrandList, brandId);
}

std::optional<int> ModifyInventory::chosenBrand() const
{
    // The brand picked, or the first one the typed text names.
    const std::optional<qint64> id = ui::pickListValue(BrandList);
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

void ModifyInventory::showPicture(const QString& path)
{
    m_shownPicture = path;
    QPixmap picture(path);
    // A folder without the placeholder (or with a damaged one) shows the program's own.
    if (picture.isNull() && path == noPicturePath())
        picture.load(builtInNoPicture());
    if (picture.isNull())
        ItemPic->clear();
    else
        ItemPic->setPixmap(picture.scaled(ItemPic->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ModifyInventory::refreshPicture()
{
    if (AddMode3)
        showPicture(m_pendingPicture.isEmpty() ? noPicturePath() : m_pendingPicture);
    else
        showPicture(shownPicturePath(ITCode->text()));
}

// --- linkage ----------------------------------------------------------------------------------

bool ModifyInventory::catHasRow() const
{
    return CatRst.count() > 0 || AddMode;
}

bool ModifyInventory::subCatHasRow() const
{
    return SubCatRst.count() > 0 || AddMode2;
}

bool ModifyInventory::itemHasRow() const
{
    return InvRst.count() > 0 || AddMode3;
}

void ModifyInventory::CatCode_Change()
{
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    SubCatRst.first();
    showSubCategoryRow();
    SyncL2Frame();
    SyncL3Frame();
    // While a category is being added the lower panels wait for it.
    if (AddMode) {
        L2Frame->setEnabled(false);
        L3Frame->setEnabled(false);
    }
}

void ModifyInventory::SubCatCode_Change()
{
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    InvRst.first();
    showItemRow();
    SyncL3Frame();
    // While a category or sub-category is being added the item panel waits for it.
    if (AddMode || AddMode2)
        L3Frame->setEnabled(false);
}

void ModifyInventory::SyncL2Frame()
{
    L2Frame->setEnabled(CatRst.count() > 0);
}

void ModifyInventory::SyncL3Frame()
{
    L3Frame->setEnabled(SubCatRst.count() > 0);
}

void ModifyInventory::L1List_Click(int position)
{
    if (CatRst.seek(position))
        showCategoryRow();
}

void ModifyInventory::L2List_Click(int position)
{
    if (SubCatRst.seek(position))
        showSubCategoryRow();
}

void ModifyInventory::L3List_Click(int position)
{
    // Another item shown would drop what was typed over this one.
    if (position != InvRst.at() && itemEdited() && !ui::discardChanges(windowTitle())) {
        const QSignalBlocker quiet(L3List);
        L3List->setCurrentRow(InvRst.at());
        return;
    }
    if (InvRst.seek(position))
        showItemRow();
}

void ModifyInventory::showItem(const QString& catId, const QString& subCatId, const QString& itemCode)
{
    // The item found would be shown over a change not saved.
    if (itemEdited() && !ui::discardChanges(windowTitle()))
        return;
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    CatRst.find("CatID", catId, db::Recordset::FindFrom::First);
    showCategoryRow();
    SubCatRst.find("SubCatID", subCatId, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    InvRst.find("ItemCode", itemCode, db::Recordset::FindFrom::First);
    showItemRow();
    SyncL2Frame();
    SyncL3Frame();
}

// --- messages ---------------------------------------------------------------------------------

void ModifyInventory::refuse(const Refusal& refusal)
{
    ui::messageBox(refusal.message, messages::CannotSave, ui::Icon::Information);
    if (refusal.focus.isEmpty())
        return;
    if (auto* w = findChild<QWidget*>(refusal.focus))
        w->setFocus();
}

void ModifyInventory::failed(const QString& title, const QString& message)
{
    ui::messageBox(message, title, ui::Icon::Information);
}

// --- categories -------------------------------------------------------------------------------

void ModifyInventory::AddBttn_Click()
{
    AddMode = true;
    CatCode->setReadOnly(false);
    CatCodeTxt->clear();
    CatCode->clear();
    L2Frame->setEnabled(false);
    L3Frame->setEnabled(false);
    L1List->setEnabled(false);
    AddBttn->setEnabled(false);
    DelBttn->setEnabled(false);
    {
        const QSignalBlocker quiet(L1List);
        L1List->setCurrentRow(-1);
    }
    CatCode->setFocus();
}

void ModifyInventory::SaveBttn_Click()
{
    CategoryEntry entry;
    entry.hasRow = catHasRow();
    entry.adding = AddMode;
    entry.storedCode = (!AddMode && CatRst.hasRow()) ? CatRst.text("CatID") : QString();
    entry.code = CatCode->text();
    entry.name = CatCodeTxt->text();
    try {
        if (const auto refusal = checkCategory(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        saveCategory(m_parent.KLVXconn, entry);
    } catch (const db::Error& e) {
        failed(messages::CannotSave, e.message());
        return;
    }
    AddMode = false;
    CatCode->setReadOnly(true);
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    CatRst.find("CatID", entry.adding ? entry.code : entry.storedCode, db::Recordset::FindFrom::First);
    showCategoryRow();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    SyncL2Frame();
    SyncL3Frame();
    L1List->setFocus();
}

void ModifyInventory::CancelBttn_Click()
{
    if (!catHasRow())
        return;
    const bool wasAdding = AddMode;
    const QString code = CatCode->text();
    AddMode = false;
    // The code box is editable only while a category is being added.
    CatCode->setReadOnly(true);
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    if (!wasAdding)
        CatRst.find("CatID", code, db::Recordset::FindFrom::First);
    showCategoryRow();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    SyncL2Frame();
    SyncL3Frame();
    L1List->setFocus();
}

void ModifyInventory::DelBttn_Click()
{
    if (!CatRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no category to be deleted."), QStringLiteral("No Category"),
                       ui::Icon::Information);
        return;
    }
    const QString code = CatRst.text("CatID");
    try {
        if (SubCatRst.count() > 0 || categoryHasSubCategories(m_parent.KLVXconn, code)) {
            ui::messageBox(QStringLiteral("There have been sub categories present in this category. Delete them "
                                          "before deleting it."),
                           messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected category, ") + CatRst.text("CatName")
                                    + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        deleteCategory(m_parent.KLVXconn, code);
        requeryCategories();
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, e.message());
        return;
    }
    showCategoryRow();
    SyncL2Frame();
    SyncL3Frame();
}

// --- sub-categories ---------------------------------------------------------------------------

void ModifyInventory::AddBttn2_Click()
{
    QString code;
    try {
        code = nextSubCategoryCode(m_parent.KLVXconn, CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    AddMode2 = true;
    SubCatCodeTxt->clear();
    SubCatCode->setText(code);
    SubCatCode_Change(); // the new sub-category has no items yet
    L1Frame->setEnabled(false);
    L3Frame->setEnabled(false);
    L2List->setEnabled(false);
    AddBttn2->setEnabled(false);
    DelBttn2->setEnabled(false);
    {
        const QSignalBlocker quiet(L2List);
        L2List->setCurrentRow(-1);
    }
    SubCatCodeTxt->setFocus();
}

void ModifyInventory::SaveBttn2_Click()
{
    SubCategoryEntry entry;
    entry.hasRow = subCatHasRow();
    entry.adding = AddMode2;
    entry.storedCode = (!AddMode2 && SubCatRst.hasRow()) ? SubCatRst.text("SubCatID") : QString();
    entry.code = SubCatCode->text();
    entry.name = SubCatCodeTxt->text();
    entry.catId = CatCode->text();
    try {
        if (const auto refusal = checkSubCategory(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        saveSubCategory(m_parent.KLVXconn, entry);
    } catch (const db::Error& e) {
        failed(messages::CannotSave, e.message());
        return;
    }
    AddMode2 = false;
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    SubCatRst.find("SubCatID", entry.code, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    L1Frame->setEnabled(true);
    SyncL3Frame();
    L2List->setFocus();
}

void ModifyInventory::CancelBttn2_Click()
{
    if (!subCatHasRow())
        return;
    const bool wasAdding = AddMode2;
    const QString code = SubCatCode->text();
    AddMode2 = false;
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    if (!wasAdding)
        SubCatRst.find("SubCatID", code, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    L1Frame->setEnabled(true);
    SyncL3Frame();
    L2List->setFocus();
}

void ModifyInventory::DelBttn2_Click()
{
    if (!SubCatRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no sub categories to be deleted."), QStringLiteral("No Sub Category"),
                       ui::Icon::Information);
        return;
    }
    const QString code = SubCatRst.text("SubCatID");
    try {
        if (InvRst.count() > 0 || subCategoryHasItems(m_parent.KLVXconn, code)) {
            ui::messageBox(QStringLiteral("There have been items present in this sub category. Delete them before "
                                          "deleting it."),
                           messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected sub category, ")
                                    + SubCatRst.text("SubCatName") + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        deleteSubCategory(m_parent.KLVXconn, code);
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, e.message());
        return;
    }
    showSubCategoryRow();
    SyncL3Frame();
}

// --- items ------------------------------------------------------------------------------------

void ModifyInventory::setItemEditing(bool adding)
{
    L3List->setEnabled(!adding);
    AddBttn3->setEnabled(!adding);
    DelBttn3->setEnabled(!adding);
    FindBttn->setEnabled(!adding);
    PrintBttn[6]->setEnabled(!adding);
    L1Frame->setEnabled(!adding);
    L2Frame->setEnabled(!adding);
}

void ModifyInventory::AddBttn3_Click()
{
    QString code;
    try {
        code = nextItemAutoCode(m_parent.KLVXconn, SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
        return;
    }
    AddMode3 = true;
    m_pendingPicture.clear();
    setItemEditing(true);
    {
        const QSignalBlocker quiet(L3List);
        L3List->setCurrentRow(-1);
    }
    ITCode->clear();
    for (QLineEdit* e : std::as_const(InvTxt))
        e->clear();
    InvTxt[AutoCodeBox]->setText(code);
    selectBrand(NoBrand);
    std::array<QString, ItemBoxCount> defaults;
    fillItemDefaults(defaults);
    for (int index : {PurchasePriceBox, SellingPriceBox, UnitBox, ReorderBox, ValuationCostBox, PurchaseDiscountBox,
                      SaleDiscountBox, PackPcsBox, PurchaseSchemeBox, PurchaseBonusBox, SaleSchemeBox, SaleBonusBox})
        InvTxt[index]->setText(defaults[std::size_t(index)]);
    CostOpt[0]->setChecked(true);
    CostOpt_Click(0);
    StatusOpt->setChecked(false);
    refreshPicture();
    InvTxt[NameBox]->setFocus();
}

void ModifyInventory::SaveBttn3_Click()
{
    ItemEntry entry;
    for (auto it = InvTxt.cbegin(); it != InvTxt.cend(); ++it)
        entry.boxes[std::size_t(it.key())] = it.value()->text();
    entry.brandId = chosenBrand();
    entry.weightedAverage = CostOpt[0]->isChecked();
    entry.inactive = StatusOpt->isChecked();
    entry.catId = CatCode->text();
    entry.subCatId = SubCatCode->text();
    entry.hasRow = itemHasRow();
    entry.adding = AddMode3;
    entry.storedCode = AddMode3 ? QString() : ITCode->text();

    QString saved;
    QString pictureProblem;
    try {
        if (const auto refusal = checkItem(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        saved = saveItem(m_parent.KLVXconn, entry, &pictureProblem);
    } catch (const db::Error& e) {
        failed(messages::CannotSave, e.message());
        return;
    }
    VM->setChecked(entry.weightedAverage);
    ITCode->setText(saved);
    // A picture chosen for the new item is stored under the code it was saved with.
    if (AddMode3 && !m_pendingPicture.isEmpty())
        pictureProblem = setItemPicture(saved, m_pendingPicture);
    m_pendingPicture.clear();
    if (!pictureProblem.isEmpty())
        failed(files::cannotSetPictureTitle(), pictureProblem);
    AddMode3 = false;
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    InvRst.find("ItemCode", saved, db::Recordset::FindFrom::First);
    showItemRow();
    setItemEditing(false);
    AddBttn3->setFocus();
}

void ModifyInventory::CancelBttn3_Click()
{
    if (!itemHasRow())
        return;
    const bool wasAdding = AddMode3;
    const QString code = ITCode->text();
    AddMode3 = false;
    m_pendingPicture.clear();
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"), e.message());
    }
    if (!wasAdding)
        InvRst.find("ItemCode", code, db::Recordset::FindFrom::First);
    showItemRow();
    setItemEditing(false);
    L3List->setFocus();
}

void ModifyInventory::DelBttn3_Click()
{
    if (!InvRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no inventory item to be deleted."), QStringLiteral("No Item Found"),
                       ui::Icon::Information);
        return;
    }
    const QString code = InvRst.text("ItemCode");
    const QString name = InvRst.text("ItemName");
    try {
        if (itemHasStockLines(m_parent.KLVXconn, code)) {
            ui::messageBox(messages::itemHasLedgerEntries(name), messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected inventory item, ") + name
                                    + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        const ItemDelete done = deleteItem(m_parent.KLVXconn, code);
        if (!done.refused.isEmpty()) {
            failed(messages::CannotDelete, done.refused);
            return;
        }
        if (!done.leftover.isEmpty())
            failed(files::cannotRemovePictureTitle(), done.leftover);
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, e.message());
        refreshPicture();
        return;
    }
    showItemRow();
}

void ModifyInventory::CostOpt_Click(int index)
{
    // The weighted average is kept by the program; a manual cost is typed.
    InvTxt[ValuationCostBox]->setReadOnly(index == 0);
}

void ModifyInventory::FindBttn_Click()
{
    ChartofInventory finder(m_parent, *this, this);
    ui::service().showModal(finder);
}

void ModifyInventory::BrandBttn_Click()
{
    if (m_parent.windows().isRegistered(BrandsWindow))
        m_parent.openWindow(BrandsWindow);
}

void ModifyInventory::NewPic_Click()
{
    if (!AddMode3 && ITCode->text().isEmpty())
        return;
    const QString chosen =
        ui::service().openFileName(this, QStringLiteral("Select Picture (.jpg Pictures Files Only)"),
                                   QDir::rootPath(), QStringLiteral("Pictures (*.jpg *.gif)"));
    if (chosen.isEmpty())
        return;
    if (AddMode3) {
        // Stored when the item is saved; dropped with it on Cancel.
        if (!files::readsAsPicture(chosen)) {
            failed(files::cannotSetPictureTitle(), files::notAPictureMessage());
            return;
        }
        m_pendingPicture = chosen;
        refreshPicture();
        return;
    }
    const QString why = setItemPicture(ITCode->text(), chosen);
    if (!why.isEmpty())
        failed(files::cannotSetPictureTitle(), why);
    refreshPicture();
}

void ModifyInventory::RemPic_Click()
{
    if (AddMode3) {
        m_pendingPicture.clear();
    } else if (!ITCode->text().isEmpty()) {
        const QString why = removeItemPicture(ITCode->text());
        if (!why.isEmpty())
            failed(files::cannotRemovePictureTitle(), why);
    }
    // What is on disk, whatever happened.
    refreshPicture();
}

void ModifyInventory::PrintBttn_Click(int index)
{
    printCatalogue(m_parent, CIRst, index, {CatCode->text(), SubCatCode->text(), ITCode->text()});
}

// --- keys -------------------------------------------------------------------------------------

bool ModifyInventory::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        // Esc never closes the form: it cancels the item panel's change while that panel is on.
        if (L3Frame->isEnabled())
            CancelBttn3_Click();
        return true;
    }
    if (!L3Frame->isEnabled() || (modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_N) {
        if (AddBttn3->isEnabled())
            AddBttn3_Click();
        return true;
    }
    if (key == Qt::Key_S) {
        SaveBttn3_Click();
        return true;
    }
    return false;
}

bool ModifyInventory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !ui::keyForPopup(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
        for (int index : NumericBoxes) {
            QLineEdit* numeric = InvTxt.value(index);
            if (watched != numeric)
                continue;
            const std::optional<QChar> typed = text::typedKey(key->key(), key->modifiers(), key->text());
            if (typed && !text::decimalBoxAccepts(numeric->text(), *typed, NumericBoxLength))
                return true;
        }
    } else if (ui::refillOnFocus(event) && watched == BrandList && !m_loading) {
        try {
            requeryBrands();
        } catch (const db::Error&) {
            // The list as it was still serves.
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace inventory
