#include "vouchers/purchases/PurchaseBillsSimple.h"

#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/purchases/PurchaseBill.h"
#include "vouchers/purchases/PurchaseRules.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec purchaseBillSpec()
{
    EntryFormSpec spec;
    spec.kind = &purchaseBillKind();
    spec.windowName = QString::fromLatin1(PurchaseBillWindow);
    spec.caption = QStringLiteral("Purchases");
    spec.heading = QStringLiteral("PURCHASES");
    spec.accountCaption = QStringLiteral("Expense Account");
    spec.d1Caption = QStringLiteral("Vendor Invoice No.");
    spec.d2Caption = QStringLiteral("Purchase Order No.");
    spec.receivedCaption = QStringLiteral("Amount Paid");
    spec.partyFillsEmployee = false;
    return spec;
}

const MasterFormButton NewVendorButton{QStringLiteral("New Vendor"), QStringLiteral("CA"), 12,
                                       QStringLiteral("ModifySuppliers")};

// The layout (a row or grid) of `form` that holds `widget` directly.
template <typename L>
L* layoutHolding(QWidget* form, QWidget* widget)
{
    QLayout* outer = form->layout();
    for (int i = 0; outer && i < outer->count(); ++i)
        if (auto* l = qobject_cast<L*>(outer->itemAt(i)->layout()); l && l->indexOf(widget) >= 0)
            return l;
    return nullptr;
}

} // namespace

PurchaseBillsSimple::PurchaseBillsSimple(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, purchaseBillSpec(), owner)
{
    // The purchase bill has no print settings and converts nothing.
    SetBttn->hide();
    ConvertBttn2->hide();
    // Quantity, unit, scheme, pieces a carton and packing are kept, not shown.
    for (int c : {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);

    // The vendor's balance beside the vendor's boxes.
    PartyBal = new QLineEdit(this);
    PartyBal->setObjectName(QStringLiteral("PartyBal"));
    PartyBal->setReadOnly(true);
    PartyBal->setFocusPolicy(Qt::NoFocus);
    PartyBal->setAlignment(Qt::AlignRight);
    if (auto* header = layoutHolding<QGridLayout>(this, PartyCodeTxt)) {
        header->addWidget(new QLabel(QStringLiteral("Balance"), this), 5, 0);
        header->addWidget(PartyBal, 5, 1);
    }

    // New Vendor and New Item, after Find.
    CA = masterFormButton(parent, NewVendorButton, this);
    CI = masterFormButton(parent, NewItemButton, this);
    if (auto* row = layoutHolding<QBoxLayout>(this, EditBttn)) {
        const int at = row->indexOf(EditBttn) + 1;
        row->insertWidget(at, CI);
        row->insertWidget(at, CA);
    }
    addRecordButton(CA);
    addRecordButton(CI);

    // The account lookups: vendors for the vendor's code, purchase accounts for the expense
    // account. The form fills the names itself; the vendor's change also shows its balance.
    PartyList = new SharedListLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("PartyList"),
                                     QStringLiteral("AccCodeTxt"),
                                     {{PartyCodeTxt, PartyNameTxt, {VendorsType}, 6480, [] {}},
                                      {IncomeCode, IncomeAcc, {PurchaseAccountsType}, 6000, [] {}}});
    partyChanged = [this] { ShowAccountBalance(); };

    // The item list under the code column, with the stock panel and the last purchase rate.
    ItemCodeList = new GridColumnLookup(*this, parent.KLVXconn, *Grid, nullptr);
    StockPanel::Sources s;
    s.items = &ItemCodeList->lookup().codes;
    s.itemCode = ItemCodeList->lookup().boundCode;
    s.partyCode = PartyCodeTxt;
    s.partyName = PartyNameTxt;
    s.priceColumn = QStringLiteral("PurchasePrice");
    s.priceCaption = QStringLiteral("Purchase Price ");
    s.history.tranType = purchaseBillKind().tranType;
    s.history.rows = 1;
    s.history.quantityColumn = QStringLiteral("StockIn");
    s.history.newestDocumentFirst = true;
    s.showHistory = false;
    StockBox = new StockPanel(parent, s, this);
    ItemCodeList->lookup().companion = StockBox;
    ItemCodeList->fill = [this](const db::Record& item) {
        putItem(Grid->currentIndex().row(), item.text("ItemCode"));
    };
    codeCellEntered = [this](int row) {
        ItemCodeList->lookup().codes.first();
        ItemCodeList->showUnder(Grid->visualRect(Lines->index(row, ItemCodeCol)));
    };
    codeCellTyped = [this](const QString& text) { ItemCodeList->typed(text); };
    codeColumnLeft = [this] { ItemCodeList->leaveCode(); };

    connect(EditBttn, &QPushButton::clicked, this, &PurchaseBillsSimple::EditBttn_Click);
    wireButton(EditBttn);
    for (int i = 0; i < 2; ++i) {
        connect(PrintBill[std::size_t(i)], &QPushButton::clicked, this, [this, i] { PrintBill_Click(i); });
        wireButton(PrintBill[std::size_t(i)]);
    }
    afterSave = [this](int mode) {
        if (mode == 1) {
            // The bill stays on the form while its print is shown; the form clears after.
            printPurchaseBill(*this, PrintTranNo);
            NewRecord();
        } else {
            PrintTimer.start();
        }
    };
    PrintTimer.setInterval(1000);
    PrintTimer.setSingleShot(true);
    connect(&PrintTimer, &QTimer::timeout, this, &PurchaseBillsSimple::PrintTimer_Timer);

    D2->installEventFilter(this);
    ShowAccountBalance();
}

bool PurchaseBillsSimple::eventFilter(QObject* watched, QEvent* event)
{
    // D2 is a plain text box: the form's own filter would treat it as an amount box.
    if (watched == D2) {
        if (event->type() == QEvent::FocusOut)
            D2_LostFocus();
        return false;
    }
    return EntryForm::eventFilter(watched, event);
}

void PurchaseBillsSimple::EditBttn_Click()
{
    FindForm find(parentWindow(), purchaseBillFind(), this);
    find.setObjectName(QStringLiteral("FindPurchasesSimple"));
    ui::service().showModal(find);
}

void PurchaseBillsSimple::PrintBill_Click(int index)
{
    if (!PrintBill[std::size_t(index)]->isEnabled())
        return;
    SaveMode = index == 0 ? 1 : 2;
    ValidateRecord();
}

void PurchaseBillsSimple::PrintTimer_Timer()
{
    PrintTimer.stop();
    printAccountingVoucher(parentWindow(), PrintTranNo, purchaseBillKind().tranType, this);
    NewRecord();
}

void PurchaseBillsSimple::D2_LostFocus()
{
    try {
        if (const auto date = purchaseOrderDate(parentWindow().KLVXconn, D2->text(), parentWindow().FYID))
            D2Dt->setText(*date);
    } catch (const db::Error&) {
        // The date box keeps what it has.
    }
}

void PurchaseBillsSimple::ShowAccountBalance()
{
    vouchers::ShowAccountBalance(parentWindow().KLVXconn, parentWindow().FYID, PartyCodeTxt, PartyBal, m_partyBalance);
}

} // namespace vouchers
