/*
 * Sets up the shared entry form for debit notes from a set of parameters and joins it to the
 * look-up of the purchase being returned. Leaving the D2 box or changing the party runs the
 * look-up, whose callback fills D1, D1Dt and the D2 date picker. Clearing and loading a record go
 * through the same object, so that what they show counts as already filled.
 */
#include "vouchers/returns/PurchaseReturns.h"

#include "shell/Parent.h"
#include "vouchers/returns/ReturnNote.h"
#include "vouchers/returns/ReturnRules.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec purchaseReturnSpec()
{
    EntryFormSpec spec;
    spec.kind = &purchaseReturnKind();
    spec.panelHistory = false;
    spec.windowName = QString::fromLatin1(PurchaseReturnWindow);
    spec.caption = QStringLiteral("Purchase Returns / Debit Notes");
    spec.heading = QStringLiteral("PURCHASE RETURNS / DEBIT NOTES");
    spec.accountCaption = QStringLiteral("Expense Account");
    spec.d1Caption = QStringLiteral("Vendor Invoice No.");
    spec.d2Caption = QStringLiteral("Purchase No.");
    spec.receivedCaption = QStringLiteral("Amount Paid");
    spec.partyFillsEmployee = false;
    spec.newPartyButton = NewVendorButton;
    spec.d2DatePicker = true;
    spec.d2First = true;
    spec.find = purchaseReturnFind;
    spec.findFormName = QStringLiteral("FindPReturns");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printReturnNote(form, ReturnNote::Debit, tranNo);
        return true;
    };
    return spec;
}

} // namespace

// The base class must build the boxes first: the look-up reads the party and D2 boxes while it is
// being constructed.
PurchaseReturns::PurchaseReturns(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, purchaseReturnSpec(), owner)
    , m_lookup(*this, D2, [this](const ReturnedDocument& purchase) {
        D1->setText(purchase.d1);
        D1Dt->setText(purchase.d1Date);
        D2DtPicker->setDate(purchase.tranDate);
    })
{
    // A debit note has no print settings and converts nothing.
    SetBttn->hide();
    ConvertBttn2->hide();
    // Quantity, unit, scheme, pieces a carton and packing are kept, not shown.
    for (int c : {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);
    D2->installEventFilter(this);
    // The handler already in place is kept and runs first, so that the look-up reads the party as
    // that handler leaves it.
    partyChanged = [this, before = partyChanged] {
        if (before)
            before();
        m_lookup.run();
    };
}

void PurchaseReturns::D2_LostFocus()
{
    m_lookup.left();
}

void PurchaseReturns::clearRecord()
{
    m_lookup.showing([this] { EntryForm::clearRecord(); });
}

void PurchaseReturns::showRecord()
{
    m_lookup.showing([this] { EntryForm::showRecord(); });
}

bool PurchaseReturns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == D2) {
        if (event->type() == QEvent::FocusOut)
            D2_LostFocus();
        // False lets the box handle its own loss of focus too; the event is only watched here.
        return false;
    }
    return EntryForm::eventFilter(watched, event);
}

} // namespace vouchers
