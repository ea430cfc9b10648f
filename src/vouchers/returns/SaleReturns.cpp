#include "vouchers/returns/SaleReturns.h"
#include "vouchers/returns/Log.h"

#include "shell/Parent.h"
#include "vouchers/returns/ReturnNote.h"
#include "vouchers/returns/ReturnRules.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec saleReturnSpec()
{
    EntryFormSpec spec;
    spec.kind = &saleReturnKind();
    spec.windowName = QString::fromLatin1(SaleReturnWindow);
    spec.caption = QStringLiteral("Sale Returns / Credit Notes");
    spec.heading = QStringLiteral("SALE RETURNS / CREDIT NOTES");
    spec.accountCaption = QStringLiteral("Income Account");
    spec.d1Caption = QStringLiteral("Sale Invoice No.");
    spec.receivedCaption = QStringLiteral("Amount Received");
    spec.partyFillsEmployee = true;
    spec.newPartyButton = NewCustomerButton;
    spec.d1DatePicker = true;
    spec.d2Boxes = false;
    // D1 names the sale invoice taken back, not a sale order.
    spec.orderDateWatch = false;
    spec.panelHistory = false;
    spec.find = saleReturnFind;
    spec.findFormName = QStringLiteral("FindSReturns");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printReturnNote(form, ReturnNote::Credit, tranNo);
        return true;
    };
    return spec;
}

} // namespace

SaleReturns::SaleReturns(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, saleReturnSpec(), owner)
{
    // A credit note has no print settings and converts nothing.
    SetBttn->hide();
    ConvertBttn2->hide();
    // Quantity, unit, scheme, pieces a carton and packing are kept, not shown.
    for (int c : {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);
    D1->installEventFilter(this);
}

void SaleReturns::D1_LostFocus()
{
    std::optional<ReturnedDocument> invoice;
    const qint64 party = PartyCodeTxt->text().trimmed().toLongLong();
    try {
        invoice = returnedDocument(parentWindow().KLVXconn, kind(), D1->text(), party, parentWindow().FYID);
    } catch (const db::Error& e) {
        // The look-up ends quietly on screen.
        qCWarning(returnsLog).noquote() << "The returned invoice" << D1->text() << "could not be looked up:"
                                        << e.message();
        return;
    }
    if (!invoice)
        return;
    D1DtPicker->setDate(invoice->tranDate);
    setNamedFound(invoice->own ? std::optional(settledIdentity(kind().aging, 0, D1->text().trimmed().toLongLong(),
                                                                invoice->tranDate, party, parentWindow().FYID))
                               : std::nullopt);
}

bool SaleReturns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == D1) {
        if (event->type() == QEvent::FocusOut)
            D1_LostFocus();
        return false;
    }
    return EntryForm::eventFilter(watched, event);
}

} // namespace vouchers
