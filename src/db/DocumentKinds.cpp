#include "db/DocumentKinds.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace appdb {

namespace {

using S = KindSide;
using R = KindRole;
using C = Counted;

// The add and reduce adjustments share one window's right.
const KindInfo Kinds[] = {
    {11, "Opening Entry", "OE", S::None, R::Opening, C::Always, {"OpeningBalancesAcc", 14, false},
     {"OpeningBalancesInv", 24, false}},
    {21, "Sales Tax Purchase", "STP", S::Purchase, R::TaxInvoice, C::Never, {}, {}},
    {22, "Purchase Bill", "PB", S::Purchase, R::Invoice, C::Always, {"PurchaseBillsSimple", 59}, {}},
    {25, "Purchase Return", "PR", S::Purchase, R::Return, C::Always, {"PurchaseReturns", 62}, {}},
    {28, "Vendor Payment", "VP", S::Purchase, R::Payment, C::Never, {"BankPayments", 66}, {}},
    {29, "Petty Payment", "PCP", S::None, R::Payment, C::Never, {"CashPayments", 70}, {}},
    {31, "Sales Tax Invoice", "STI", S::Sale, R::TaxInvoice, C::Never, {}, {}},
    {32, "Sale Invoice", "SI", S::Sale, R::Invoice, C::WhenInvoicesMove, {"SaleInvoicesSimple", 94}, {}},
    {35, "Sale Return", "SR", S::Sale, R::Return, C::Always, {"SaleReturns", 100}, {}},
    {38, "Customer Receipt", "CR", S::Sale, R::Receipt, C::Never, {"BankReceipts", 104}, {}},
    {39, "Petty Receipt", "PCR", S::None, R::Receipt, C::Never, {"CashReceipts", 108}, {}},
    {41, "General Journal", "JV", S::None, R::Journal, C::Never, {"GeneralJournal", 124}, {}},
    {42, "Production", "PRD", S::None, R::Production, C::Never, {}, {}},
    {43, "Inventory Transfer", "IT", S::None, R::Transfer, C::Always, {"InventoryTransfers", 128}, {}},
    {45, "Add Inventory", "AI", S::None, R::StockIn, C::Always, {"AddInventory", 144}, {}},
    {47, "Reduce Inventory", "RI", S::None, R::StockOut, C::Always, {"ReduceInventory", 144}, {}},
    {51, "Closing Entry", "CE", S::None, R::Closing, C::Never, {}, {}},
    {92, "Purchase Order", "PO", S::Purchase, R::Order, C::Never, {"PurchaseOrders", 54}, {}},
    {93, "Sale Order", "SO", S::Sale, R::Order, C::Never, {"SaleOrders", 88}, {}},
    {94, "Delivery Challan", "DC", S::Sale, R::Challan, C::WhenChallansMove, {"DeliveryChallans", 92}, {}},
    {95, "Bill of Material", "BM", S::None, R::BillOfMaterial, C::Never, {}, {}},
};

} // namespace

std::span<const KindInfo> documentKinds()
{
    return Kinds;
}

const KindInfo* documentKind(int tranType)
{
    for (const KindInfo& k : Kinds)
        if (k.tranType == tranType)
            return &k;
    return nullptr;
}

int kindOf(KindSide side, KindRole role)
{
    const std::vector<int> found = kindsOf(side, {role});
    if (found.size() != 1)
        throw std::logic_error("no single document kind of that side and role");
    return found.front();
}

std::vector<int> kindsOf(KindSide side, std::initializer_list<KindRole> roles)
{
    std::vector<int> out;
    for (const KindInfo& k : Kinds)
        if (k.side == side && std::find(roles.begin(), roles.end(), k.role) != roles.end())
            out.push_back(k.tranType);
    return out;
}

std::vector<int> invoicingKinds(KindSide side)
{
    std::vector<int> out = kindsOf(KindSide::None, {KindRole::Opening});
    for (int kind : kindsOf(side, {KindRole::TaxInvoice, KindRole::Invoice}))
        out.push_back(kind);
    return out;
}

std::vector<int> tradeKinds(KindSide side)
{
    return kindsOf(side, {KindRole::TaxInvoice, KindRole::Invoice, KindRole::Return});
}

QString kindList(const std::vector<int>& kinds)
{
    QStringList list;
    for (int kind : kinds)
        list << QString::number(kind);
    return list.join(QStringLiteral(", "));
}

CountedKinds CountedKinds::forSetting(int stockMovement)
{
    Counted own;
    if (stockMovement == InvoicesMoveStock)
        own = Counted::WhenInvoicesMove;
    else if (stockMovement == ChallansMoveStock)
        own = Counted::WhenChallansMove;
    else
        return {};
    std::vector<int> kinds;
    for (const KindInfo& k : Kinds)
        if (k.counted == Counted::Always || k.counted == own)
            kinds.push_back(k.tranType);
    return only(std::move(kinds));
}

CountedKinds CountedKinds::forSetting(const QVariant& stockMovement)
{
    if (stockMovement.isNull())
        return {};
    bool ok = false;
    const int value = stockMovement.toString().trimmed().toInt(&ok);
    return ok ? forSetting(value) : CountedKinds();
}

CountedKinds CountedKinds::only(std::vector<int> kinds)
{
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    CountedKinds c;
    c.m_every = false;
    c.m_kinds = std::move(kinds);
    return c;
}

bool CountedKinds::counts(int tranType) const
{
    return m_every || std::binary_search(m_kinds.begin(), m_kinds.end(), tranType);
}

QString CountedKinds::sql(const QString& alias) const
{
    if (m_every)
        return {};
    if (m_kinds.empty())
        return QStringLiteral(" AND 0");
    return QStringLiteral(" AND %1.TranType IN (%2)").arg(alias, kindList(m_kinds));
}

QVariant CountedKinds::storedKinds() const
{
    if (m_every)
        return {};
    QString text = QStringLiteral(",");
    for (int kind : m_kinds)
        text += QString::number(kind) + QLatin1Char(',');
    return m_kinds.empty() ? QVariant(QStringLiteral(",,")) : QVariant(text);
}

} // namespace appdb
