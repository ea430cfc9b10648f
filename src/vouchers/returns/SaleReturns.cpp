/*
 * Sets up the shared entry form for credit notes and fills the date picker from the sale invoice
 * named in D1. The look-up starts from two places, focus leaving D1 and a change of customer, and
 * both go through m_lookup. Clearing and loading a record run inside m_lookup.showing, so the
 * look-up is in control while the form's own code refills the boxes.
 */
#include "vouchers/returns/SaleReturns.h"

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
    , m_lookup(*this, D1,
               [this](const ReturnedDocument& invoice) { D1DtPicker->setDate(invoice.tranDate); })
{
    // A credit note has no print settings and converts nothing.
    SetBttn->hide();
    ConvertBttn2->hide();
    // Quantity, unit, scheme, pieces a carton and packing are kept, not shown.
    for (int c : {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);
    D1->installEventFilter(this);
    // The capture copies the handler already set before this assignment replaces it, so the
    // earlier one still runs, and runs first. It may be empty, hence the test.
    partyChanged = [this, before = partyChanged] {
        if (before)
            before();
        m_lookup.run();
    };
}

void SaleReturns::D1_LostFocus()
{
    m_lookup.left();
}

void SaleReturns::clearRecord()
{
    m_lookup.showing([this] { EntryForm::clearRecord(); });
}

void SaleReturns::showRecord()
{
    m_lookup.showing([this] { EntryForm::showRecord(); });
}

bool SaleReturns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == D1) {
        if (event->type() == QEvent::FocusOut)
            D1_LostFocus();
        // False lets D1 go on to handle the event itself, so its normal focus behaviour is kept;
        // the base filter is not asked about D1 from here.
        return false;
    }
    return EntryForm::eventFilter(watched, event);
}

} // namespace vouchers
