/*
 * Creates the dialog's controls, lays them out, connects them to their handlers and then routes
 * the key presses. One builder makes both category levels by filling the dialog's own pointer
 * members, and the item panel is put together separately. The controls must exist before the
 * connections are made and before the event filter is installed on the children, since both work
 * on what is there at that moment. From then on eventFilter offers a key to Form_KeyDown first and
 * checks it against the numeric boxes second; what neither takes goes on to the control.
 */
#include "inventory/ModifyInventory.h"
#include "inventory/Log.h"

#include "inventory/Catalogue.h"
#include "inventory/CataloguePrint.h"
#include "inventory/ChartofInventory.h"
#include "inventory/ItemPictures.h"
#include "platform/db/Value.h"
#include "platform/files/PictureFiles.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/ChangeWatch.h"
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

// The form's panels as they stand on the screen, and its keys.

namespace inventory {

namespace {

// The boxes whose keys the numeric filter checks, and the most characters they take.
constexpr int NumericBoxes[] = {PurchasePriceBox, PurchaseDiscountBox, PurchaseSchemeBox, PurchaseBonusBox,
                                SellingPriceBox, SaleDiscountBox, SaleSchemeBox, SaleBonusBox,
                                PackPcsBox, ReorderBox, ValuationCostBox};
// Equal to the length of 14 that buildForm gives these same boxes. Change the two together, or the
// filter and the box will stop typing at different lengths.
constexpr int NumericBoxLength = 14;

// The codeBox and nameBox texts are the names handed to ui::textBox along with the lengths, while
// codeLabel and nameLabel are the captions the user reads beside the boxes.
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
    // These are references to the dialog's pointers, so assigning through them sets the members
    // themselves. A plain pointer here would leave the dialog's member null after the panel is
    // built.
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
    // For level 2 this is (2 - 1) * 2 = 2, which names the buttons PrintBttn2 and PrintBttn3
    // beside AddBttn2; level 1 starts at 0 and has no suffix on its other buttons.
    const int firstPrint = (level - 1) * 2;
    w.frame = new QGroupBox(c.title, owner);
    w.frame->setObjectName(QStringLiteral("L%1Frame").arg(n));
    w.list = new QListWidget(w.frame);
    w.list->setObjectName(QStringLiteral("L%1List").arg(n));
    w.code = ui::textBox(c.codeBox, c.codeLength, w.frame);
    // Locked at both levels to begin with; the category code has to be opened for typing when a
    // category is added.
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
    // Each print button spans two of the four columns, so the pair is as wide as the four buttons
    // above it.
    buttons->addWidget(w.chart, 1, 0, 1, 2);
    buttons->addWidget(w.priceList, 1, 2, 1, 2);
    auto* layout = new QVBoxLayout(w.frame);
    // Only the list has a stretch factor, so extra height goes to it and the boxes and buttons
    // keep their size.
    layout->addWidget(w.list, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

} // namespace

// --- building ---------------------------------------------------------------------------------

void ModifyInventory::buildForm()
{
    QLabel* heading = ui::headingLabel(QStringLiteral("CHART OF INVENTORY"), this, 1.4);

    // Indexing PrintBttn adds the missing entry, which the builder then fills through the
    // reference. The members are matched to LevelWidgets by position, and several share a type, so
    // two swapped buttons would still compile.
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
    // Holds the code the item is stored under, which the save and the picture buttons go by. The
    // "Item Code" the user sees is a different box, InvTxt[AutoCodeBox].
    ITCode = ui::textBox(QStringLiteral("ITCode"), 255, L3Frame);
    ITCode->setReadOnly(true);
    ITCode->hide();
    // Pairs each box number with its length. InvTxt is filled from this table, so a number missing
    // here has no control, and indexing the map for it gives a null pointer. A new visible box
    // also needs a place in the grid below.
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
    // The code comes from nextItemAutoCode when an item is added, so it is not typed.
    InvTxt[AutoCodeBox]->setReadOnly(true);
    // Kept with the item and carried through a save, not shown.
    for (int hidden : {DescriptionBox, PackingBox, UnitBox})
        InvTxt[hidden]->hide();

    BrandList = new QComboBox(L3Frame);
    BrandList->setObjectName(QStringLiteral("BrandList"));
    BrandList->setEditable(true);
    // Without this, pressing Enter on typed text would add that text to the list as though it were
    // a brand.
    BrandList->setInsertPolicy(QComboBox::NoInsert);
    BrandBttn = ui::formButton(QStringLiteral(".."), QStringLiteral("BrandBttn"), L3Frame);
    BrandBttn->setFixedWidth(28);

    CostFrame = new QGroupBox(QStringLiteral("Cost Valuation Method"), L3Frame);
    CostFrame->setObjectName(QStringLiteral("CostFrame"));
    // The two buttons share CostFrame as their parent, which makes Qt treat them as one exclusive
    // choice. That is why the save needs to look at CostOpt[0] alone.
    CostOpt[0] = new QRadioButton(QStringLiteral(" Weighted Average"), CostFrame);
    CostOpt[1] = new QRadioButton(QStringLiteral("Manual Cost"), CostFrame);
    CostOpt[0]->setObjectName(QStringLiteral("CostOpt0"));
    CostOpt[1]->setObjectName(QStringLiteral("CostOpt1"));
    {
        auto* layout = new QHBoxLayout(CostFrame);
        layout->addWidget(CostOpt[0]);
        layout->addWidget(CostOpt[1]);
    }
    // An off-screen copy of the costing method: a save sets it to whether the weighted average was
    // chosen.
    VM = new QCheckBox(L3Frame);
    VM->setObjectName(QStringLiteral("VM"));
    VM->hide();
    StatusOpt = new QCheckBox(QStringLiteral("Inactive Item"), L3Frame);
    StatusOpt->setObjectName(QStringLiteral("StatusOpt"));

    ItemPic = new QLabel(L3Frame);
    ItemPic->setObjectName(QStringLiteral("ItemPic"));
    // At 4:3, small enough that the form keeps within a 1280x720 screen's working area.
    ItemPic->setFixedSize(160, 120);
    ItemPic->setFrameShape(QFrame::Box);
    ItemPic->setAlignment(Qt::AlignCenter);
    NewPic = ui::formButton(QStringLiteral("Set Picture"), QStringLiteral("NewPic"), L3Frame);
    RemPic = ui::formButton(QStringLiteral("Remove Picture"), QStringLiteral("RemPic"), L3Frame);

    AddBttn3 = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn3"), L3Frame);
    SaveBttn3 = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn3"), L3Frame);
    CancelBttn3 = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn3"), L3Frame);
    DelBttn3 = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn3"), L3Frame);
    FindBttn = ui::formButton(QStringLiteral("Find"), QStringLiteral("FindBttn"), L3Frame);
    // The numbers carry on from the four print buttons of the category levels, so 0 to 7 run
    // without a gap and PrintBttn_Click can tell the buttons apart by number alone.
    PrintBttn[4] = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn4"), L3Frame);
    PrintBttn[5] = ui::formButton(QStringLiteral("Price List"), QStringLiteral("PrintBttn5"), L3Frame);
    PrintBttn[6] = ui::formButton(QStringLiteral("Small Label"), QStringLiteral("PrintBttn6"), L3Frame);
    PrintBttn[7] = ui::formButton(QStringLiteral("A4 Label"), QStringLiteral("PrintBttn7"), L3Frame);
    {
        auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), L3Frame); };
        auto* form = new QGridLayout;
        // Counted up by hand, so a line can be put in between two others without renumbering those
        // below. Most lines use four columns: a label and its box, twice.
        int row = 0;
        form->addWidget(label("Item Code"), row, 0);
        form->addWidget(InvTxt[AutoCodeBox], row, 1);
        ++row;
        // The barcode becomes the item's code: it has the row's width for a long one.
        form->addWidget(label("Barcode "), row, 0);
        form->addWidget(InvTxt[BarCodeBox], row, 1, 1, 3);
        ++row;
        form->addWidget(label("Item Name"), row, 0);
        form->addWidget(InvTxt[NameBox], row, 1, 1, 3);
        ++row;
        // The list and its ".." button share one cell group; the list takes the spare width and
        // the button keeps its fixed 28 pixels.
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
        // This caption appears twice in the row. As in the rows above, the left one belongs to
        // purchases and the right one to sales.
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
        // The method's frame has the row to itself; its cost stands under the other prices.
        form->addWidget(CostFrame, row, 0, 1, 4);
        ++row;
        form->addWidget(StatusOpt, row, 0, 1, 2);
        form->addWidget(label("Valuation Cost"), row, 2);
        form->addWidget(InvTxt[ValuationCostBox], row, 3);
        // Only the two box columns stretch, and equally, so the captions keep their natural width
        // when the form grows.
        form->setColumnStretch(1, 1);
        form->setColumnStretch(3, 1);
        // This is the same list the key filter uses, so a box added to NumericBoxes gets its
        // number treatment here and its key check there.
        for (int index : NumericBoxes) {
            InvTxt[index]->setMinimumWidth(90);
            ui::holdsNumber(InvTxt[index]);
        }
        // An item's code (its sub-category's code and its own four digits) shows whole.
        ui::keepRoomFor(InvTxt[AutoCodeBox], QString(CategoryCodeLength, QLatin1Char('W')) + QString(6, QLatin1Char('0')));
        // The cost as it stands now may be wider than the box the form has room for.
        ui::showNumbersWhole(InvTxt[ValuationCostBox]);
        // A code of 25 digits shows whole.
        ui::keepRoomFor(InvTxt[BarCodeBox], QString(25, QLatin1Char('0')));

        // The picture stands under the boxes, its buttons beside it.
        auto* pictureButtons = new QVBoxLayout;
        pictureButtons->addWidget(NewPic);
        pictureButtons->addWidget(RemPic);
        pictureButtons->addStretch(1);
        auto* picture = new QHBoxLayout;
        picture->addWidget(ItemPic);
        picture->addLayout(pictureButtons);
        // Pushes the spare width to the right end, so the picture and its buttons stay together on
        // the left.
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

        auto* right = new QVBoxLayout;
        right->addLayout(form);
        right->addLayout(picture);
        // Takes up the spare height, which keeps the button rows at the bottom of the panel.
        right->addStretch(1);
        right->addLayout(buttons);

        auto* layout = new QHBoxLayout(L3Frame);
        // The list takes a third of the panel where the boxes beside it keep their room.
        ui::takeRoomBeside(L3List, 130);
        layout->addWidget(L3List, 1);
        layout->addLayout(right, 2);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(L1Frame);
    left->addWidget(L2Frame);
    // The width is shared 2 to 5. Of 1240 pixels about 354 go to the category panels and 886 to
    // the items, before margins and the controls' minimum widths are counted.
    auto* panels = new QHBoxLayout;
    panels->addLayout(left, 2);
    panels->addWidget(L3Frame, 5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(panels, 1);
    // The designed size where the main window has room for it.
    QSize size(1240, 660);
    // Takes the smaller of each side separately: under a main window of 1024 by 768 the form
    // becomes 1024 by 660.
    if (parentWidget())
        size = size.boundedTo(parentWidget()->window()->size());
    // The minimum wins over the main window's size, so the controls are not squeezed. It has to be
    // asked for after the layouts are in place, because they determine it.
    resize(size.expandedTo(minimumSizeHint()));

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
    // Runs after PrintBttn has been filled with its eight buttons. Each handler keeps its own copy
    // of the number, since the iterator has moved on by the time a button is pressed.
    for (auto it = PrintBttn.cbegin(); it != PrintBttn.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, index] { PrintBttn_Click(index); });
    }
    // The clicked signal answers to the user and not to setChecked, so code that picks a method
    // itself must also call CostOpt_Click, as AddBttn3_Click does.
    connect(CostOpt[0], &QRadioButton::clicked, this, [this] { CostOpt_Click(0); });
    connect(CostOpt[1], &QRadioButton::clicked, this, [this] { CostOpt_Click(1); });
    // Unlike textEdited, textChanged also fires when code sets the text, so showing another
    // category re-reads its sub-categories just as typing a code does. Setting the same text again
    // fires nothing.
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
    // The search goes through nested children too, but finds only what exists now. A control
    // created after this point would bypass the form's keys unless it is given the filter as well.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- keys -------------------------------------------------------------------------------------

bool ModifyInventory::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The key counts as used even when the item panel is off, because QDialog's own handling of an
    // Esc passed on would close the form.
    if (key == Qt::Key_Escape) {
        // Esc never closes the form: it cancels the item panel's change while that panel is on.
        if (L3Frame->isEnabled())
            CancelBttn3_Click();
        return true;
    }
    // The keypad flag is masked out first, then Ctrl must be the only modifier left. Ctrl+Shift+S
    // still carries two flags, so it is passed on and does not save.
    if (!L3Frame->isEnabled() || (modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_N) {
        // Add is off while a new item is pending, so a second Ctrl+N does not wipe what has been
        // typed. The key is still swallowed.
        if (AddBttn3->isEnabled())
            AddBttn3_Click();
        return true;
    }
    if (key == Qt::Key_S) {
        // No test of the button is needed, as setItemEditing leaves Save alone and SaveBttn3_Click
        // makes its own checks before writing.
        SaveBttn3_Click();
        return true;
    }
    return false;
}

bool ModifyInventory::eventFilter(QObject* watched, QEvent* event)
{
    // A key that ui::keyForPopup claims for a popup skips both the shortcuts and the number check,
    // so it cannot trigger an item action here.
    if (event->type() == QEvent::KeyPress && !ui::keyForPopup(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The shortcuts come first, so Ctrl+S pressed inside a numeric box saves and never gets as
        // far as the character check.
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
        for (int index : NumericBoxes) {
            // Looked up with value() because indexing would add an empty entry for a number the
            // map lacks.
            QLineEdit* numeric = InvTxt.value(index);
            if (watched != numeric)
                continue;
            const std::optional<QChar> typed = text::typedKey(key->key(), key->modifiers(), key->text());
            // The character is judged against the text already in the box, and returning true
            // drops the key before the box sees it. When typed is empty there is no character to
            // judge, and the key goes through.
            if (typed && !text::decimalBoxAccepts(numeric->text(), *typed, NumericBoxLength))
                return true;
        }
    } else if (ui::refillOnFocus(event) && watched == BrandList && !m_loading) {
        // Reading again here picks up brands changed since the last read. The m_loading flag
        // starts out true, so focus gained while the form is being set up does not cause a read.
        try {
            requeryBrands();
        } catch (const db::Error& e) {
            // The list as it was still serves.
            qCWarning(inventoryLog).noquote() << "The brand list could not be read again:" << e.message();
        }
    }
    // Whatever was not used above gets the base class's answer, so ordinary typing and focus
    // changes still reach their control.
    return QDialog::eventFilter(watched, event);
}

} // namespace inventory
