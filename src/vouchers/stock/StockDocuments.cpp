/*
 * Turns one transaction type into a ready entry form for stock adjustments or transfers. stockSpec
 * picks the texts, find form and document kind for the type and supplies the callbacks for
 * checking, saving and printing; StockDocument then trims the grid and header that the base form
 * has built. Checking and saving are handed to validateStockDocument and postStockDocument, with
 * the main window's connection and session values read anew on each call. registerStockWindows
 * ties each window name to a factory with its type fixed.
 */
#include "vouchers/stock/StockDocuments.h"

#include "platform/text/Clock.h"
#include "shell/Parent.h"
#include "vouchers/stock/StockRules.h"
#include "vouchers/stock/StockVoucher.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace vouchers {

namespace {

EntryFormSpec stockSpec(int tranType)
{
    const bool transfer = tranType == TransferKind;
    EntryFormSpec spec;
    // stockKind returns null for a type other than the three, while the switch below would still
    // fill in the transfer's texts, so tranType has to be one of them.
    spec.kind = stockKind(tranType);
    spec.partyDocument = false;
    spec.serialMaxLength = 8;
    // A transfer gets no ledger lines in stockPosting, so there is no accounting voucher to offer
    // for it.
    spec.voucherButton = !transfer;
    spec.armsCostTimer = !transfer;
    // Without a party there is nothing to settle: the lines' gross is the document's total.
    spec.totalsPanel = false;
    // The item panel: picture, category and balance alone.
    spec.panelPrices = false;
    spec.panelHistory = false;
    switch (tranType) {
    case AddAdjustmentKind:
        spec.windowName = QString::fromLatin1(AddInventoryWindow);
        spec.caption = QStringLiteral("Add Inventory Adjustments");
        spec.heading = QStringLiteral("ADD INVENTORY ADJUSTMENTS");
        spec.find = addAdjustmentFind;
        spec.findFormName = QStringLiteral("FindAddAdjustments");
        break;
    case ReduceAdjustmentKind:
        spec.windowName = QString::fromLatin1(ReduceInventoryWindow);
        spec.caption = QStringLiteral("Reduce Inventory Adjustments");
        spec.heading = QStringLiteral("REDUCE INVENTORY ADJUSTMENTS");
        spec.find = reduceAdjustmentFind;
        spec.findFormName = QStringLiteral("FindReduceAdjustments");
        break;
    default:
        spec.windowName = QString::fromLatin1(InventoryTransfersWindow);
        spec.caption = QStringLiteral("Inventory Transfers");
        spec.heading = QStringLiteral("INVENTORY TRANSFERS");
        spec.locationCaption = QStringLiteral("Transfer From Location");
        spec.location2Caption = QStringLiteral("Transfer To Location ");
        spec.find = transferFind;
        spec.findFormName = QStringLiteral("FindTransfers");
        break;
    }
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printStockVoucher(form, tranNo);
        return true;
    };
    // Reads the main window when called, not when the spec is built, so a change of financial year
    // or user while the form is open reaches the next check or save. The values are matched by
    // position and must follow the field order of SessionValues.
    const auto session = [](EntryForm& form) {
        const shell::Parent& p = form.parentWindow();
        return SessionValues{p.FYID, p.FYStart, p.FYEnd, p.KLVXUser, p.CurrencySymbol};
    };
    // session is captured by value because the callback outlives stockSpec; a reference to the
    // local lambda would dangle.
    spec.validate = [session](EntryForm& form, const InvoiceEntry& entry, const std::optional<SavedDocument>& saved) {
        return validateStockDocument(form.parentWindow().KLVXconn, form.kind(), session(form), entry, saved);
    };
    // The entry is first turned into a PostedDocument, stamped with the time of the save, and then
    // written; editTranNo goes through unchanged to the writer.
    spec.post = [session](EntryForm& form, const InvoiceEntry& entry, qint64 editTranNo) {
        return postStockDocument(form.parentWindow().KLVXconn, form.kind(),
                                 stockPosting(form.kind(), session(form), entry, text::Clock::now()), editTranNo);
    };
    return spec;
}

} // namespace

StockDocument::StockDocument(shell::Parent& parent, int tranType, QWidget* owner)
    : EntryForm(parent, stockSpec(tranType), owner)
{
    // A refused value gives the cell its previous value back.
    Grid->setRefusalMode(ui::CellRefusals::Mode::Revert);
    // Item, description, cartons, pieces, rate and amount are shown; the rest is kept.
    for (int c : {BonusCol, BonusPcsCol, QuantityCol, UnitCol, DiscRateCol, DiscAmtCol, ItemValueCol, SchemeQtyCol,
                  FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);
    // Leading blanks are part of the captions and shift the text to the right within its column.
    const std::pair<int, const char*> captions[] = {
        {ItemCodeCol, "      Item Code"},      {ItemNameCol, "  Description"},      {CrtnCol, "      Quantity (Crtns)"},
        {CrtnPcsCol, "        Quantity (Pcs)"}, {RateCol, "                Rate"}, {GrossAmtCol, "              Amount"}};
    for (const auto& [column, caption] : captions)
        Lines->setCaption(column, QString::fromLatin1(caption));
    Grid->setColumnWidth(ItemCodeCol, 110);
    Grid->setColumnWidth(ItemNameCol, 350);
    Grid->setColumnWidth(CrtnCol, 130);
    Grid->setColumnWidth(CrtnPcsCol, 130);
    Grid->setColumnWidth(RateCol, 110);
    Grid->setColumnWidth(GrossAmtCol, 120);
    for (QLineEdit* b : {TBonus, TBonus2, Disc, TExc})
        b->hide();
    // The date picker takes the years these documents may carry.
    TrDate->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    DocNo->setAlignment(Qt::AlignCenter);
    // The header's party boxes are hidden: the serial keeps a serial's width and the lists
    // take the room.
    DocNo->setMaximumWidth(110);
    // A list may be null, for a form without that box, so each is tested before use.
    for (QComboBox* list : {LocationList, LocationList2, EmpList})
        if (list)
            list->setMinimumWidth(260);
}

void registerStockWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(AddInventoryWindow), [&parent] { return new StockDocument(parent, AddAdjustmentKind); });
    parent.registerChild(QString::fromLatin1(ReduceInventoryWindow), [&parent] { return new StockDocument(parent, ReduceAdjustmentKind); });
    parent.registerChild(QString::fromLatin1(InventoryTransfersWindow), [&parent] { return new StockDocument(parent, TransferKind); });
}

} // namespace vouchers
