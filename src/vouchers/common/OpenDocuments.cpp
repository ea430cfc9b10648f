#include "vouchers/common/OpenDocuments.h"

#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"

namespace vouchers {

std::vector<AgingBalance> openDocuments(db::Connection& conn, AgingLedger ledger, int fyid,
                                        std::optional<qint64> partyCode)
{
    AgingQuery q;
    q.ledger = ledger;
    q.fyid = fyid;
    q.partyCode = partyCode;
    q.openOnly = true;
    return agingBalances(conn, q);
}

const AgingBalance* findOpenDocument(const std::vector<AgingBalance>& docs, AgingLedger ledger, const QString& typed)
{
    if (ledger == AgingLedger::Payables) {
        if (typed.isEmpty())
            return nullptr;
        for (const AgingBalance& d : docs)
            if (db::value::sameText(d.vendorInvNo, typed))
                return &d;
        return nullptr;
    }
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return nullptr;
    for (QChar c : t)
        if (!c.isDigit())
            return nullptr;
    bool ok = false;
    const qint64 number = t.toLongLong(&ok);
    if (!ok)
        return nullptr;
    for (const AgingBalance& d : docs)
        if (d.docNo == number)
            return &d;
    return nullptr;
}

} // namespace vouchers
