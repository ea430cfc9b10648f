// What was made from what, through the windows, on every route of conversion: a second
// conversion asks first; the newer one deleted or cancelled leaves the source naming the one
// still live, which a conversion again asks about; an un-cancel asks where the source holds
// another live conversion; a reference typed by hand counts as a conversion; an order's other
// route and the documents between are asked about; a delete leaves what another document's user
// typed as typed.

#include "PurchaseOrderFixture.h"

#include "fixtures/AgingAgreement.h"
#include "platform/db/Connection.h"
#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SaleOrders.h"
#include "vouchers/sales/SalesWindows.h"

#include <functional>

namespace {

using namespace vouchers;

// One route as its windows show it.
struct Route {
    const char* name;
    const char* sourceWindow;
    const char* targetWindow;
    int sourceKind;
    int targetKind;
    const char* sourceName;    // as the questions name it
    const char* targetCaption; // "Sale Invoice"
    const char* mark;          // the source's column naming its conversion
    int guarded;               // 1: cancelling or deleting a target asks first (its source stays billed)
    std::function<QPushButton*(EntryForm*)> button;
    std::function<ui::DeferredTimer&(EntryForm*)> timer;
};

class ConversionRoutes : public PurchaseOrderTest {
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        if (HasFatalFailure())
            return;
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        vouchers::registerSalesWindows(*parent);
        reloadLists();
        parent->DCType = 1;
        parent->DCTM = 300;
        parent->show();
        QApplication::processEvents();
        activate();
    }

    static const std::vector<Route>& routes()
    {
        static const std::vector<Route> all{
            {"order into invoice", SaleOrderWindow, SaleInvoiceWindow, 93, 32, "sale order", "Sale Invoice", "text10", 0,
             [](EntryForm* f) { return static_cast<SaleOrders*>(f)->ConvertBttn4; },
             [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleOrders*>(f)->ConvertTimerInvoiceSimple; }},
            {"order into challan", SaleOrderWindow, DeliveryChallanWindow, 93, 94, "sale order", "Delivery Challan",
             "text9", 0, [](EntryForm* f) { return static_cast<SaleOrders*>(f)->ConvertBttn2; },
             [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleOrders*>(f)->ConvertTimerDC; }},
            {"invoice into challan", SaleInvoiceWindow, DeliveryChallanWindow, 32, 94, "sale invoice",
             "Delivery Challan", "D2", 1, [](EntryForm* f) { return static_cast<SaleInvoicesSimple*>(f)->ConvertBttn2; },
             [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<SaleInvoicesSimple*>(f)->ConvertTimerDC; }},
            {"challan into invoice", DeliveryChallanWindow, SaleInvoiceWindow, 94, 32, "delivery challan",
             "Sale Invoice", "text10", 0, [](EntryForm* f) { return static_cast<DeliveryChallans*>(f)->ConvertBttn4; },
             [](EntryForm* f) -> ui::DeferredTimer& {
                 return static_cast<DeliveryChallans*>(f)->ConvertTimerInvoice2;
             }},
            {"purchase order into bill", PurchaseOrderWindow, PurchaseBillWindow, 92, 22, "purchase order",
             "Purchase Bill", "text9", 0, [](EntryForm* f) { return static_cast<PurchaseOrders*>(f)->ConvertBttn3; },
             [](EntryForm* f) -> ui::DeferredTimer& { return static_cast<PurchaseOrders*>(f)->ConvertTimer2; }},
        };
        return all;
    }
    static const Route& route(int source, int target)
    {
        for (const Route& r : routes())
            if (r.sourceKind == source && r.targetKind == target)
                return r;
        throw std::logic_error("no route");
    }

    // The window `window` in front, showing the saved document `tranNo`; messages forgotten.
    EntryForm* show(const char* window, qint64 tranNo)
    {
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(window), tranNo));
        EXPECT_TRUE(f);
        if (f)
            fixtures::activateWindow(f);
        svc.clearRecords();
        return f;
    }

    // A new document typed into `window`: its party, 3 cartons of coffee, and what `more` types;
    // saved with the Save button. Its key.
    qint64 enter(const char* window, const std::function<void(EntryForm*)>& more = {})
    {
        auto* f = qobject_cast<EntryForm*>(parent->windows().open(QString::fromLatin1(window)));
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        parent->show();
        fixtures::activateWindow(f);
        f->NewRecord();
        const bool buys = QLatin1String(window) == QLatin1String(PurchaseOrderWindow) ||
                          QLatin1String(window) == QLatin1String(PurchaseBillWindow);
        type(f->PartyCodeTxt, QString::number(buys ? vendor : customer));
        // A bill's vendor invoice number, an order's customer reference.
        if (QLatin1String(window) == QLatin1String(PurchaseBillWindow) ||
            QLatin1String(window) == QLatin1String(SaleOrderWindow))
            type(f->D1, QStringLiteral("KT-%1").arg(++references));
        EXPECT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("cof24")));
        EXPECT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("3")));
        if (more)
            more(f);
        f->Desc->setFocus();
        svc.clearRecords();
        const qint64 before = f->LastSavedTranNo;
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_NE(f->LastSavedTranNo, before);
        return f->LastSavedTranNo;
    }

    // Convert on `r`'s button of the saved source, the questions answered `answers`; the key of
    // the document made (0: none). What was said is in `said`.
    qint64 convert(const Route& r, qint64 source, std::initializer_list<ui::Button> answers = {})
    {
        EntryForm* f = show(r.sourceWindow, source);
        if (!f)
            return 0;
        for (ui::Button b : answers)
            svc.queueAnswer(b);
        const qint64 before = lastOf(r.targetKind);
        r.button(f)->click();
        if (r.timer(f).isArmed()) {
            EXPECT_TRUE(r.timer(f).fireNow());
        }
        EXPECT_EQ(svc.pendingAnswers(), 0);
        said = spoken();
        const qint64 made = lastOf(r.targetKind);
        return made != before ? made : 0;
    }

    // The saved document cancelled (or brought back) with its Cancel box and Save.
    void setCancelled(const char* window, qint64 tranNo, bool cancel, const std::vector<ui::Button>& answers = {})
    {
        EntryForm* f = show(window, tranNo);
        ASSERT_TRUE(f);
        ASSERT_NE(f->CancelOption->isChecked(), cancel);
        f->CancelOption->click();
        for (ui::Button b : answers)
            svc.queueAnswer(b);
        f->Desc->setFocus();
        f->SaveBttn->click();
        EXPECT_EQ(svc.pendingAnswers(), 0);
        said = spoken();
        if (!said.isEmpty() && f->CancelOption->isChecked() == cancel)
            f->NewRecord();
    }

    // Deleted with the Delete button, every question answered Yes.
    void remove(const char* window, qint64 tranNo, int questions = 1)
    {
        EntryForm* f = show(window, tranNo);
        ASSERT_TRUE(f);
        for (int i = 0; i < questions; ++i)
            svc.queueAnswer(ui::Button::Yes);
        f->DelBttn->click();
        EXPECT_EQ(svc.pendingAnswers(), 0);
        said = spoken();
        EXPECT_EQ(column(tranNo, QStringLiteral("TranNo")), "");
    }

    static std::vector<ui::Button> yes(int n) { return std::vector<ui::Button>(std::size_t(n), ui::Button::Yes); }

    QStringList spoken()
    {
        QStringList out;
        for (const auto& m : svc.messages())
            out << m.title + QStringLiteral(": ") + m.text;
        return out;
    }

    QString serial(qint64 tranNo) { return column(tranNo, QStringLiteral("DocNo")); }
    QString caption(int kind, qint64 tranNo)
    {
        return QString::fromLatin1(appdb::knownKind(kind).name) + QStringLiteral(" No. ") + serial(tranNo);
    }
    QString again(const Route& r, const QString& relation)
    {
        return QStringLiteral("Convert Again: This %1 %2. Convert it again?").arg(QLatin1String(r.sourceName), relation);
    }
    // Sources holding two live documents of the kind made from them: none may be.
    void clean()
    {
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (22, 32, 92, 93, 94)"));
        for (const char* w : {SaleOrderWindow, SaleInvoiceWindow, DeliveryChallanWindow, PurchaseOrderWindow,
                              PurchaseBillWindow})
            if (auto* f = qobject_cast<EntryForm*>(parent->windows().find(QString::fromLatin1(w))))
                f->NewRecord();
    }

    qint64 customer = 0;
    int references = 0;
    QStringList said;
};

// Every route × every case, each from an empty book.
TEST_F(ConversionRoutes, EveryRouteAsksBeforeASecondLiveConversionAndItsMarkNamesTheLiveOne)
{
    for (const Route& r : routes()) {
        SCOPED_TRACE(r.name);
        const QString target = QString::fromLatin1(r.targetCaption);
        const QString mark = QString::fromLatin1(r.mark);
        {
            SCOPED_TRACE("second conversion");
            clean();
            const qint64 s = enter(r.sourceWindow);
            const qint64 first = convert(r, s);
            ASSERT_NE(first, 0) << said.join(u'\n').toStdString();
            EXPECT_EQ(said, QStringList());
            EXPECT_EQ(column(s, mark), serial(first));
            const qint64 rows = allRows();
            EXPECT_EQ(convert(r, s, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{again(r, QStringLiteral("was converted to ") + caption(r.targetKind, first))});
            EXPECT_EQ(allRows(), rows);
            const qint64 second = convert(r, s, {ui::Button::Yes});
            ASSERT_NE(second, 0);
            EXPECT_EQ(column(s, mark), serial(second));
            EXPECT_EQ(convert(r, s, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{again(r, QStringLiteral("was converted to %1 and to %2")
                                                     .arg(caption(r.targetKind, first), caption(r.targetKind, second)))});
        }
        for (const bool deleting : {true, false}) {
            SCOPED_TRACE(deleting ? "the newer deleted" : "the newer cancelled");
            clean();
            const qint64 s = enter(r.sourceWindow);
            const qint64 first = convert(r, s);
            const qint64 second = convert(r, s, {ui::Button::Yes});
            ASSERT_NE(second, 0);
            if (deleting)
                remove(r.targetWindow, second, 1 + r.guarded);
            else
                setCancelled(r.targetWindow, second, true, yes(r.guarded));
            // The source names the conversion still live, and a conversion again asks about it.
            EXPECT_EQ(column(s, mark), serial(first));
            EXPECT_EQ(convert(r, s, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{again(r, QStringLiteral("was converted to ") + caption(r.targetKind, first))});
            // The first one gone as well: nothing live, no question, nothing named.
            remove(r.targetWindow, first, 1 + r.guarded);
            EXPECT_EQ(column(s, mark), "");
            EXPECT_NE(convert(r, s), 0);
            EXPECT_EQ(said, QStringList());
        }
        {
            SCOPED_TRACE("un-cancel");
            clean();
            const qint64 s = enter(r.sourceWindow);
            const qint64 first = convert(r, s);
            setCancelled(r.targetWindow, first, true, yes(r.guarded));
            EXPECT_EQ(column(s, mark), "");
            // Cancelled, it is not asked about; the new one is.
            const qint64 second = convert(r, s);
            ASSERT_NE(second, 0);
            EXPECT_EQ(said, QStringList());
            // Bringing the first back while the second is live asks, No writing nothing.
            setCancelled(r.targetWindow, first, false, {ui::Button::No});
            const QString question = QStringLiteral("Converted Document: %1 was made from %2, which was converted to "
                                                    "%3. Undo its cancellation all the same?")
                                         .arg(caption(r.targetKind, first), caption(r.sourceKind, s),
                                              caption(r.targetKind, second));
            EXPECT_EQ(said, QStringList{question});
            EXPECT_EQ(column(first, QStringLiteral("Cancel")), "1");
            // The second deleted, the first brought back unasked; the source names it again and
            // a conversion asks about it.
            remove(r.targetWindow, second, 1 + r.guarded);
            setCancelled(r.targetWindow, first, false);
            EXPECT_EQ(said, QStringList());
            EXPECT_EQ(column(first, QStringLiteral("Cancel")), "0");
            EXPECT_EQ(column(s, mark), serial(first));
            EXPECT_EQ(convert(r, s, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{again(r, QStringLiteral("was converted to ") + caption(r.targetKind, first))});
        }
        {
            SCOPED_TRACE("a typed reference");
            clean();
            const qint64 s = enter(r.sourceWindow);
            QString relation;
            if (r.sourceKind == 93) {
                // The order's own box names a live document typed elsewhere.
                const qint64 typed = enter(r.targetWindow);
                EntryForm* f = show(r.sourceWindow, s);
                ASSERT_TRUE(f);
                auto* order = static_cast<SaleOrders*>(f);
                type(r.targetKind == 32 ? order->InvoiceNo : order->DCNo, serial(typed));
                f->Desc->setFocus();
                f->SaveBttn->click();
                ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
                relation = QStringLiteral("names ") + caption(r.targetKind, typed);
            } else {
                // A document of the target kind typed by hand naming the source in its reference.
                const qint64 typed = enter(r.targetWindow, [&](EntryForm* f) {
                    if (auto* challan = qobject_cast<DeliveryChallans*>(f))
                        type(challan->InvoiceNo, serial(s));
                    else
                        type(f->D2, serial(s));
                });
                relation = QStringLiteral("is named by ") + caption(r.targetKind, typed);
            }
            const qint64 rows = allRows();
            EXPECT_EQ(convert(r, s, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{again(r, relation)});
            EXPECT_EQ(allRows(), rows);
        }
    }
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

// Through the documents between: an order's challan's invoice stands in the way of the order's
// own invoice, and an order's invoice made straight in the way of its challan's invoice; a
// challan made from an invoice is billed by it. Each question says which way each step goes.
TEST_F(ConversionRoutes, TheOtherRouteOfAnOrderAndTheDocumentsBetweenAreAskedAbout)
{
    const Route& toInvoice = route(93, 32);
    const Route& toChallan = route(93, 94);
    const Route& challanToInvoice = route(94, 32);
    {
        SCOPED_TRACE("order, challan, invoice; then the order's own invoice");
        clean();
        const qint64 order = enter(SaleOrderWindow);
        const qint64 dc = convert(toChallan, order);
        const qint64 inv = convert(challanToInvoice, dc);
        ASSERT_NE(inv, 0);
        EXPECT_EQ(convert(toInvoice, order, {ui::Button::No}), 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This sale order was converted to %1, which was "
                                                   "converted to %2. Convert it again?")
                                        .arg(caption(94, dc), caption(32, inv))});
        // Cancelling (or deleting) the order names them too.
        setCancelled(SaleOrderWindow, order, true, {ui::Button::No});
        EXPECT_EQ(said, QStringList{QStringLiteral("Converted Document: This sale order was converted to %1, which was "
                                                   "converted to %2. Cancel it all the same?")
                                        .arg(caption(94, dc), caption(32, inv))});
        EXPECT_EQ(column(order, QStringLiteral("Cancel")), "0");
    }
    {
        SCOPED_TRACE("order, invoice straight; then its challan's invoice");
        clean();
        const qint64 order = enter(SaleOrderWindow);
        const qint64 inv = convert(toInvoice, order);
        // The order counts as billed while its invoice is live: its Convert D.C. asks first.
        const qint64 unasked = allRows();
        EXPECT_EQ(convert(toChallan, order, {ui::Button::No}), 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This sale order was converted to %1. Convert it "
                                                   "again?")
                                        .arg(caption(32, inv))});
        EXPECT_EQ(allRows(), unasked);
        const qint64 dc = convert(toChallan, order, {ui::Button::Yes});
        ASSERT_NE(dc, 0);
        const qint64 rows = allRows();
        EXPECT_EQ(convert(challanToInvoice, dc, {ui::Button::No}), 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This delivery challan was made from %1, which was "
                                                   "converted to %2. Convert it again?")
                                        .arg(caption(93, order), caption(32, inv))});
        EXPECT_EQ(allRows(), rows);
    }
    {
        SCOPED_TRACE("order delivered, not invoiced; then cancelled");
        clean();
        const qint64 order = enter(SaleOrderWindow);
        const qint64 dc = convert(toChallan, order);
        ASSERT_NE(dc, 0);
        setCancelled(SaleOrderWindow, order, true, {ui::Button::No});
        EXPECT_EQ(said, QStringList{QStringLiteral("Converted Document: This sale order was converted to %1. Cancel it "
                                                   "all the same?")
                                        .arg(caption(94, dc))});
        EXPECT_EQ(column(order, QStringLiteral("Cancel")), "0");
        setCancelled(SaleOrderWindow, order, true, {ui::Button::Yes});
        EXPECT_EQ(column(order, QStringLiteral("Cancel")), "1");
    }
    {
        SCOPED_TRACE("invoice into challan; then the challan into an invoice");
        clean();
        const qint64 inv = enter(SaleInvoiceWindow);
        const qint64 dc = convert(route(32, 94), inv);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(convert(challanToInvoice, dc, {ui::Button::No}), 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This delivery challan was made from %1. Convert it "
                                                   "again?")
                                        .arg(caption(32, inv))});
        // Cancelling the challan says the same way round.
        setCancelled(DeliveryChallanWindow, dc, true, {ui::Button::No});
        EXPECT_EQ(said, QStringList{QStringLiteral("Converted Document: This delivery challan was made from %1. Cancel "
                                                   "it all the same?")
                                        .arg(caption(32, inv))});
    }
}

// A purchase order named by a bill typed by hand and converted into another: its delete names
// both bills, and leaves the typed bill's P.O. No. and date as typed; deleting a challan leaves
// the D.C. No. of the invoice made from it as printed.
TEST_F(ConversionRoutes, ADeleteLeavesWhatOtherDocumentsHoldAsTheyHoldIt)
{
    clean();
    const qint64 po = enter(PurchaseOrderWindow);
    const qint64 typed = enter(PurchaseBillWindow, [&](EntryForm* f) {
        type(f->D2, serial(po));
        type(f->D2Dt, QStringLiteral("05-12-2026"));
    });
    const qint64 bill = convert(route(92, 22), po, {ui::Button::Yes});
    ASSERT_NE(bill, 0);
    EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This purchase order is named by %1. Convert it again?")
                                    .arg(caption(22, typed))});
    const QString typedD2 = column(typed, QStringLiteral("D2")) + u'/' + column(typed, QStringLiteral("D2Date"));
    ASSERT_EQ(typedD2, serial(po) + QStringLiteral("/05-12-2026"));
    remove(PurchaseOrderWindow, po, 2);
    EXPECT_EQ(said.value(0), QStringLiteral("Converted Document: This purchase order was converted to %1 and is named "
                                            "by %2. Delete it all the same?")
                                 .arg(caption(22, bill), caption(22, typed)));
    EXPECT_EQ(column(typed, QStringLiteral("D2")) + u'/' + column(typed, QStringLiteral("D2Date")), typedD2);
    EXPECT_EQ(column(bill, QStringLiteral("D2")), "1");

    const qint64 dc = enter(DeliveryChallanWindow);
    const qint64 inv = convert(route(94, 32), dc);
    ASSERT_NE(inv, 0);
    const QString printed = column(inv, QStringLiteral("D2")) + u'/' + column(inv, QStringLiteral("D2Date"));
    remove(DeliveryChallanWindow, dc, 2);
    EXPECT_EQ(column(inv, QStringLiteral("D2")) + u'/' + column(inv, QStringLiteral("D2Date")), printed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ConversionLinks")), 0);
}

// A delete from the window whose question found nothing made from the source, while another copy
// converts it before the delete is confirmed: the delete is refused in words, the source stays.
TEST_F(ConversionRoutes, ADeleteFromTheWindowIsJudgedAgainAtItsWrite)
{
    for (const Route* r : {&route(94, 32), &route(93, 32), &route(92, 22)}) {
        SCOPED_TRACE(r->name);
        clean();
        const qint64 source = enter(r->sourceWindow);
        EntryForm* f = show(r->sourceWindow, source);
        ASSERT_TRUE(f);
        db::Connection other(db.path());
        vouchers::SessionValues session{parent->FYID, parent->FYStart, parent->FYEnd, parent->KLVXUser,
                                        parent->CurrencySymbol, qint64(parent->SLocation)};
        const vouchers::ConversionRoute* converting = nullptr;
        for (const vouchers::ConversionRoute* c : vouchers::conversionRoutes())
            if (c->source->tranType == r->sourceKind && c->target->tranType == r->targetKind)
                converting = c;
        ASSERT_TRUE(converting);
        // Another copy converts while this one's delete asks to be confirmed.
        qint64 made = 0;
        svc.setMessageHook([&](const QString&, const QString& title) {
            if (title == QLatin1String("Delete Confirmation") && made == 0)
                made = vouchers::convertDocument(other, *converting, source, session,
                                                 QDateTime(db.today(), QTime(12, 0))).tranNo;
        });
        svc.queueAnswer(ui::Button::Yes);
        f->DelBttn->click();
        svc.setMessageHook({});
        EXPECT_EQ(svc.pendingAnswers(), 0);
        ASSERT_NE(made, 0);
        EXPECT_EQ(column(source, QStringLiteral("TranNo")), QString::number(source));
        ASSERT_EQ(svc.messages().size(), 2);
        EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("This %1 was converted to %2 meanwhile elsewhere. It "
                                                                    "is not deleted.")
                                                         .arg(QLatin1String(r->sourceName), caption(r->targetKind, made))))
            << svc.lastMessage().text.toStdString();
    }
}

// A reference names a document of its own party only: a sale order named by an invoice or challan
// typed with its customer order reference (in any case) is asked about before it is converted,
// another customer's document with the same reference is not; a serial taken again after a
// delete is not named by what named the deleted document.
TEST_F(ConversionRoutes, ATypedReferenceNamesOnlyItsOwnPartysDocument)
{
    const qint64 ali = customer;
    const qint64 bilal = db.addAccount(12002, QStringLiteral("Bilal Stores"));
    reloadLists();
    const auto asCustomer = [this](qint64 party, const std::function<qint64()>& work) {
        const qint64 was = std::exchange(customer, party);
        const qint64 made = work();
        customer = was;
        return made;
    };
    struct Typed {
        const char* name;
        const char* window; // typed by hand with the order's reference in its Purchase Order No.
        int kind;
        int route; // the order's conversion asked about
    };
    const Typed typedRows[] = {
        {"invoice typed with the order's reference", SaleInvoiceWindow, 32, 32},
        {"challan typed with the order's reference", DeliveryChallanWindow, 94, 94},
        {"invoice typed, then the order delivered", SaleInvoiceWindow, 32, 94},
    };
    for (const Typed& t : typedRows) {
        SCOPED_TRACE(t.name);
        clean();
        const qint64 order = enter(SaleOrderWindow);
        const QString ref = column(order, QStringLiteral("D1"));
        // Another customer's document with the same reference names nothing of Ali's.
        asCustomer(bilal, [&] { return enter(t.window, [&](EntryForm* f) { type(f->D1, ref); }); });
        const qint64 typed = enter(t.window, [&](EntryForm* f) { type(f->D1, ref.toLower()); });
        const qint64 rows = allRows();
        EXPECT_EQ(convert(route(93, t.route), order, {ui::Button::No}), 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This sale order is named by %1. Convert it again?")
                                        .arg(caption(t.kind, typed))});
        EXPECT_EQ(allRows(), rows);
        EXPECT_NE(convert(route(93, t.route), order, {ui::Button::Yes}), 0);
    }
    {
        SCOPED_TRACE("another customer's invoice typed with a challan's serial");
        clean();
        const qint64 dc = enter(DeliveryChallanWindow);
        const qint64 typed = asCustomer(bilal, [&] {
            return enter(SaleInvoiceWindow, [&](EntryForm* f) { type(f->D2, serial(dc)); });
        });
        ASSERT_EQ(column(typed, QStringLiteral("D2")), serial(dc));
        EXPECT_NE(convert(route(94, 32), dc), 0);
        EXPECT_EQ(said, QStringList());
    }
    {
        SCOPED_TRACE("a challan's serial taken again after a delete");
        clean();
        const qint64 dc = enter(DeliveryChallanWindow);
        const qint64 inv = convert(route(94, 32), dc);
        ASSERT_NE(inv, 0);
        remove(DeliveryChallanWindow, dc, 2);
        ASSERT_EQ(column(inv, QStringLiteral("D2")), "1");
        for (const qint64 party : {bilal, ali}) {
            const qint64 again = asCustomer(party, [&] { return enter(DeliveryChallanWindow); });
            ASSERT_EQ(serial(again), "1");
            EXPECT_NE(convert(route(94, 32), again), 0);
            EXPECT_EQ(said, QStringList());
            // Its own invoice is asked about; the old one's D.C. No. stays as printed.
            EXPECT_EQ(convert(route(94, 32), again, {ui::Button::No}), 0);
            EXPECT_EQ(said.size(), 1);
            EXPECT_EQ(column(inv, QStringLiteral("D2")), "1");
            db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ? OR TranNo IN (SELECT TargetTranNo "
                                             "FROM ConversionLinks WHERE SourceTranNo = ?)"),
                              {again, again});
        }
    }
}

// What a challan's delete recorded of the invoice's D.C. No. that named it speaks only for the
// text it held then: saved again with other text (changed and typed back, or cleared and typed
// back), the D.C. No. names by the rules again and the new Retail Mart challan No. 1's Convert
// Invoice asks; saved with the text as it was, it still names the deleted one. A challan moved to
// another customer before its delete leaves its invoice naming none of Retail Mart's.
TEST_F(ConversionRoutes, WhatADeleteRecordedSpeaksOnlyForTheTextHeldThen)
{
    const qint64 ali = customer;
    const qint64 bilal = db.addAccount(12002, QStringLiteral("Bilal Stores"));
    reloadLists();
    struct Case {
        const char* name;
        bool challanToBilal;            // the challan's customer changed before its delete
        std::vector<const char*> saves; // the invoice's D.C. No. as each later save holds it
        bool asks;
    };
    const Case cases[] = {
        {"saved with the D.C. No. as it was", false, {"1"}, false},
        {"changed to 2, saved, then 1, saved", false, {"2", "1"}, true},
        {"cleared, saved, then 1, saved", false, {"", "1"}, true},
        {"the challan moved to Bilal Stores before its delete", true, {}, false},
    };
    // The saved document shown in `window`, `text` typed into one box, saved without a word.
    const auto saveTyped = [this](const char* window, qint64 tranNo, QLineEdit* EntryForm::*box, const QString& text) {
        EntryForm* f = show(window, tranNo);
        ASSERT_TRUE(f);
        type(f->*box, text);
        f->Desc->setFocus();
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        const qint64 dc = enter(DeliveryChallanWindow);
        const qint64 inv = convert(route(94, 32), dc);
        ASSERT_NE(inv, 0);
        if (c.challanToBilal) {
            saveTyped(DeliveryChallanWindow, dc, &EntryForm::PartyCodeTxt, QString::number(bilal));
            ASSERT_EQ(column(dc, QStringLiteral("partycode2")), QString::number(bilal));
        }
        remove(DeliveryChallanWindow, dc, 2);
        const qint64 again = enter(DeliveryChallanWindow);
        ASSERT_EQ(serial(again), "1");
        ASSERT_EQ(column(again, QStringLiteral("partycode2")), QString::number(ali));
        for (const char* dcNo : c.saves) {
            saveTyped(SaleInvoiceWindow, inv, &EntryForm::D2, QString::fromLatin1(dcNo));
            ASSERT_EQ(column(inv, QStringLiteral("D2")), QString::fromLatin1(dcNo));
        }
        const qint64 rows = allRows();
        if (c.asks) {
            EXPECT_EQ(convert(route(94, 32), again, {ui::Button::No}), 0);
            EXPECT_EQ(said, QStringList{QStringLiteral("Convert Again: This delivery challan is named by Sale Invoice "
                                                       "No. 1. Convert it again?")});
            EXPECT_EQ(allRows(), rows);
        } else {
            EXPECT_NE(convert(route(94, 32), again), 0);
            EXPECT_EQ(said, QStringList());
        }
    }
}

// A re-key of a purchase order carries its serial and its date to every field of its vendor's
// documents that names it (the bill made from it and a bill typed with its number), a re-key of
// the date alone too; a date the user typed over beside its number keeps its text; another
// vendor's bill typed with the same number stays as typed.
TEST_F(ConversionRoutes, AReKeyCarriesSerialAndDate)
{
    clean();
    const qint64 po = enter(PurchaseOrderWindow);
    const qint64 bill = convert(route(92, 22), po);
    ASSERT_NE(bill, 0);
    const qint64 typed = enter(PurchaseBillWindow, [&](EntryForm* f) { type(f->D2, serial(po)); });
    const qint64 typedOver = enter(PurchaseBillWindow, [&](EntryForm* f) {
        type(f->D2, serial(po));
        type(f->D2Dt, QStringLiteral("03-12-2026"));
    });
    const qint64 otherVendor = db.addAccount(21002, QStringLiteral("Lahore Traders"));
    reloadLists();
    const qint64 was = std::exchange(vendor, otherVendor);
    const qint64 other = enter(PurchaseBillWindow, [&](EntryForm* f) {
        type(f->D2, serial(po));
        type(f->D2Dt, QStringLiteral("01-12-2026"));
    });
    vendor = was;
    struct ReKey {
        const char* serial; // empty: the serial as it is
        QDate date;
        const char* named;
    };
    const ReKey rekeys[] = {
        {"20", QDate(2026, 12, 6), "20/06-12-2026"},
        {"", QDate(2026, 12, 9), "20/09-12-2026"},
    };
    for (const ReKey& r : rekeys) {
        SCOPED_TRACE(r.named);
        EntryForm* f = show(PurchaseOrderWindow, po);
        ASSERT_TRUE(f);
        if (*r.serial)
            type(f->DocNo, QString::fromLatin1(r.serial));
        f->TrDate->setDate(r.date);
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        for (const qint64 naming : {bill, typed})
            EXPECT_EQ(column(naming, QStringLiteral("D2")) + u'/' + column(naming, QStringLiteral("D2Date")),
                      QString::fromLatin1(r.named));
        EXPECT_EQ(column(typedOver, QStringLiteral("D2")) + u'/' + column(typedOver, QStringLiteral("D2Date")),
                  "20/03-12-2026");
        EXPECT_EQ(column(other, QStringLiteral("D2")) + u'/' + column(other, QStringLiteral("D2Date")), "1/01-12-2026");
    }
}

} // namespace

// A challan's cancel or delete refused because another copy converted it again while the question
// waited: the window shows the book as it stands now (Invoice No. naming the invoice just made,
// the Cancel box as stored), not the copy it showed before. No to the question leaves the Cancel
// box as the book holds it, and nothing on the window counts as changed.
TEST_F(ConversionRoutes, AfterARefusalOrANoTheWindowShowsTheSourceAsTheBookHoldsIt)
{
    const Route& r = route(94, 32);
    clean();
    const qint64 dc = enter(DeliveryChallanWindow);
    std::vector<qint64> made{convert(r, dc)};
    ASSERT_NE(made.back(), 0);
    const vouchers::ConversionRoute* converting = nullptr;
    for (const vouchers::ConversionRoute* c : vouchers::conversionRoutes())
        if (c->source->tranType == 94 && c->target->tranType == 32)
            converting = c;
    ASSERT_TRUE(converting);
    db::Connection other(db.path());
    const vouchers::SessionValues session{parent->FYID,    parent->FYStart,       parent->FYEnd,
                                          parent->KLVXUser, parent->CurrencySymbol, qint64(parent->SLocation)};

    {
        SCOPED_TRACE("No to the question");
        auto* f = static_cast<DeliveryChallans*>(show(DeliveryChallanWindow, dc));
        ASSERT_TRUE(f);
        f->CancelOption->click();
        svc.queueAnswer(ui::Button::No);
        f->Desc->setFocus();
        f->SaveBttn->click();
        EXPECT_EQ(spoken(), QStringList{QStringLiteral("Converted Document: This delivery challan was converted to %1. "
                                                       "Cancel it all the same?")
                                            .arg(caption(32, made.back()))});
        EXPECT_FALSE(f->CancelOption->isChecked());
        EXPECT_FALSE(f->entriesChanged());
        EXPECT_EQ(column(dc, QStringLiteral("Cancel")), "0");
    }
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "a delete" : "a cancel");
        auto* f = static_cast<DeliveryChallans*>(show(DeliveryChallanWindow, dc));
        ASSERT_TRUE(f);
        const QString shownBefore = f->InvoiceNo->text();
        EXPECT_EQ(shownBefore, serial(made.back()));
        // Another copy converts the challan again while this one's question waits.
        qint64 meanwhile = 0;
        svc.setMessageHook([&](const QString&, const QString& title) {
            if (title == QLatin1String(vouchers::ConvertedDocumentTitle) && meanwhile == 0)
                meanwhile = vouchers::convertDocument(other, *converting, dc, session,
                                                      QDateTime(db.today(), QTime(12, 0)), made)
                                .tranNo;
        });
        svc.queueAnswer(ui::Button::Yes);
        if (deleting) {
            svc.queueAnswer(ui::Button::Yes);
            f->DelBttn->click();
        } else {
            f->CancelOption->click();
            f->Desc->setFocus();
            f->SaveBttn->click();
        }
        svc.setMessageHook({});
        EXPECT_EQ(svc.pendingAnswers(), 0);
        ASSERT_NE(meanwhile, 0);
        EXPECT_TRUE(svc.lastMessage().text.endsWith(
            QStringLiteral("This delivery challan was converted to %1 meanwhile elsewhere. It is not %2.")
                .arg(caption(32, meanwhile), deleting ? QStringLiteral("deleted") : QStringLiteral("cancelled"))))
            << svc.lastMessage().text.toStdString();
        EXPECT_EQ(column(dc, QStringLiteral("TranNo")), QString::number(dc));
        EXPECT_EQ(column(dc, QStringLiteral("Cancel")), "0");
        // The window: the challan as stored now, nothing typed.
        EXPECT_EQ(f->shownDocument() ? f->shownDocument()->tranNo : 0, dc);
        EXPECT_NE(f->InvoiceNo->text(), shownBefore);
        EXPECT_EQ(f->InvoiceNo->text(), serial(meanwhile));
        EXPECT_FALSE(f->CancelOption->isChecked());
        EXPECT_FALSE(f->entriesChanged());
        made.push_back(meanwhile);
    }
}
