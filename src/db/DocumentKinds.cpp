/*
 * Answers questions about document kinds by scanning the constant table in the header, so each
 * list comes out in the table's order, by number. The setting filter is built in one direction: a
 * stored value is parsed, its kinds are picked from the table, and only() normalises them. The
 * tests and texts made from the filter then read that sorted list, or the flag that says every
 * kind counts.
 */
#include "db/DocumentKinds.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace appdb {

const KindInfo& knownKind(int tranType)
{
    if (const KindInfo* k = documentKind(tranType))
        return *k;
    throw std::logic_error("no document kind of that number");
}

std::vector<int> kindsOf(KindSide side, std::initializer_list<KindRole> roles)
{
    std::vector<int> out;
    for (const KindInfo& k : documentKinds())
        if (k.side == side && std::find(roles.begin(), roles.end(), k.role) != roles.end())
            out.push_back(k.tranType);
    return out;
}

std::vector<int> kindsWithRoles(std::initializer_list<KindRole> roles)
{
    std::vector<int> out;
    for (const KindInfo& k : documentKinds())
        if (std::find(roles.begin(), roles.end(), k.role) != roles.end())
            out.push_back(k.tranType);
    return out;
}

std::vector<int> invoicingKinds(KindSide side)
{
    // The opening entry belongs to no side, so it is fetched apart; put first, it keeps the list
    // ascending: Sale gives 11, 31, 32.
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
    // Setting 22 yields 11, 22, 25, 32, 35, 43, 45, 47; setting 23 has 94 in place of 32.
    std::vector<int> kinds;
    for (const KindInfo& k : documentKinds())
        if (k.counted == Counted::Always || k.counted == own)
            kinds.push_back(k.tranType);
    return only(std::move(kinds));
}

CountedKinds CountedKinds::forSetting(const QVariant& stockMovement)
{
    if (stockMovement.isNull())
        return {};
    bool ok = false;
    // Text such as " 22 " is accepted, while "22.5" fails the conversion and leaves every kind
    // counted.
    const int value = stockMovement.toString().trimmed().toInt(&ok);
    return ok ? forSetting(value) : CountedKinds();
}

CountedKinds CountedKinds::only(std::vector<int> kinds)
{
    // counts() searches by halves and equality compares element by element, so both need the kinds
    // sorted and without repeats.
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
    // Commas on both sides of each number let a search for ",11," match only the whole number.
    QString text = QStringLiteral(",");
    for (int kind : m_kinds)
        text += QString::number(kind) + QLatin1Char(',');
    return m_kinds.empty() ? QVariant(QStringLiteral(",,")) : QVariant(text);
}

} // namespace appdb
