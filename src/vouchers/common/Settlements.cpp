#include "vouchers/common/Settlements.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/AgingBalance.h"

#include <QStringList>

namespace vouchers {

namespace {

QString agingTable(AgingLedger ledger)
{
    return ledger == AgingLedger::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

std::vector<SettledIdentity> settledIdentities(db::Connection& conn, AgingLedger ledger, qint64 tranNo)
{
    const std::vector<int> own = originatingKinds(ledger);
    if (own.empty())
        return {};
    const bool payables = ledger == AgingLedger::Payables;
    const db::ResultSet rs =
        conn.select(QStringLiteral("SELECT DocNo, TranDate, PartyCode, FYID, ") +
                        (payables ? QStringLiteral("VendorInvNo") : QStringLiteral("NULL")) + QStringLiteral(" FROM ") +
                        agingTable(ledger) +
                        QStringLiteral(" WHERE TranNo = ? AND TranType IN (?, ?, ?) ORDER BY Serial"),
                    {tranNo, own.at(0), own.at(1), own.at(2)});
    std::vector<SettledIdentity> out;
    for (const auto& r : rs.rows) {
        SettledIdentity s;
        s.ledger = ledger;
        s.tranNo = tranNo;
        s.docNo = db::value::toInteger(r.at(0));
        s.tranDate = db::value::toDate(r.at(1));
        s.partyCode = db::value::toInteger(r.at(2));
        s.fyid = int(db::value::toInteger(r.at(3)));
        if (payables)
            s.vendorInvNo = db::value::isNull(r.at(4)) ? QVariant() : QVariant(db::value::toText(r.at(4)));
        out.push_back(s);
    }
    return out;
}

bool settledStands(db::Connection& conn, const SettledIdentity& settled)
{
    const std::vector<int> own = originatingKinds(settled.ledger);
    if (own.empty())
        return false;
    return !conn.select(QStringLiteral("SELECT 1 FROM ") + agingTable(settled.ledger) +
                            QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo "
                                           "WHERE a.PartyCode = ? AND a.DocNo = ? AND a.TranDate IS ? AND a.FYID = ? "
                                           "AND a.TranType IN (?, ?, ?) AND t.Cancel = 0 LIMIT 1"),
                        {settled.partyCode, settled.docNo, dateOrNull(settled.tranDate), settled.fyid, own.at(0),
                         own.at(1), own.at(2)})
                .rows.empty();
}

QString rowsNaming(const SettledIdentity& settled, bool originating, bool liveOnly, db::Params& params)
{
    const bool payables = settled.ledger == AgingLedger::Payables;
    const std::vector<int> own = originatingKinds(settled.ledger);
    params = {settled.partyCode, settled.docNo, dateOrNull(settled.tranDate), settled.fyid};
    if (payables)
        params << settled.vendorInvNo;
    params << own.at(0) << own.at(1) << own.at(2) << settled.tranNo;
    return QStringLiteral(" FROM ") + agingTable(settled.ledger) +
           QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo "
                          "WHERE a.PartyCode = ? AND a.DocNo = ? AND a.TranDate IS ? AND a.FYID = ?") +
           (payables ? QStringLiteral(" AND a.VendorInvNo IS ?") : QString()) +
           (originating ? QStringLiteral(" AND a.TranType IN (?, ?, ?)") : QStringLiteral(" AND a.TranType NOT IN (?, ?, ?)")) +
           QStringLiteral(" AND a.TranNo <> ?") + (liveOnly ? QStringLiteral(" AND t.Cancel = 0") : QString());
}

std::vector<Settlement> settlementsOf(db::Connection& conn, const SettledIdentity& settled)
{
    if (originatingKinds(settled.ledger).empty())
        return {};
    db::Params params;
    const QString from = rowsNaming(settled, false, true, params);
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT a.TranNo, t.TranType, t.DocNo") + from + QStringLiteral(" GROUP BY a.TranNo ORDER BY a.TranNo"),
        params);
    std::vector<Settlement> out;
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        out.push_back({db::value::toInteger(r.at(0)), int(db::value::toInteger(r.at(1))),
                       db::value::toInteger(r.at(2))});
    return out;
}

QString documentCaption(int tranType, qint64 docNo)
{
    const appdb::KindInfo* kind = appdb::documentKind(tranType);
    const QString name = kind ? QString::fromLatin1(kind->name) : QStringLiteral("Document");
    return name + QStringLiteral(" No. ") + QString::number(docNo);
}

QString settledRefusal(const QString& settled, AgingLedger ledger, SettledChange change,
                       const std::vector<Settlement>& settlements)
{
    QString verb;
    switch (change) {
    case SettledChange::Delete: verb = QStringLiteral("deleted"); break;
    case SettledChange::Cancel: verb = QStringLiteral("cancelled"); break;
    case SettledChange::OtherParty: verb = QStringLiteral("given to another party"); break;
    case SettledChange::OtherYear: verb = QStringLiteral("moved to another year"); break;
    case SettledChange::Renumber: verb = QStringLiteral("given a number and date already in use"); break;
    }
    QStringList names;
    for (const Settlement& s : settlements)
        names << documentCaption(s.tranType, s.docNo);
    QString list = names.value(0);
    if (names.size() > 1)
        list = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
    const bool one = names.size() == 1;
    const QString noun = ledger == AgingLedger::Payables ? QStringLiteral("bill") : QStringLiteral("invoice");
    return settled + QStringLiteral(" cannot be ") + verb + QStringLiteral(": ") + list +
           (one ? QStringLiteral(" settles it. Delete it or take this ") : QStringLiteral(" settle it. Delete those or take this ")) +
           noun + (one ? QStringLiteral(" out of it first.") : QStringLiteral(" out of them first."));
}

QString refusalWhileSettled(db::Connection& conn, const QString& caption, const SettledIdentity& settled,
                            SettledChange change)
{
    const std::vector<Settlement> by = settlementsOf(conn, settled);
    return by.empty() ? QString() : settledRefusal(caption, settled.ledger, change, by);
}

QString goneSettledRefusal(const QString& settled, const QString& settler, const QString& wayOut)
{
    return settled + QStringLiteral(" that this ") + settler +
           QStringLiteral(" settles has been deleted, cancelled or given to another party. ") + wayOut +
           QStringLiteral(" or leave the ") + settler + QStringLiteral(" cancelled.");
}

} // namespace vouchers
