/*
 * Composes the SQL that pairs documents with the orders they name, by conversion links first and
 * by the typed reference otherwise. Two fixed TypedReference descriptions say which column holds
 * the reference and how it is matched. namedDocumentsSql joins three SELECTs with UNION: one link
 * up, two links up, and the reference text for holders without such a link. Nothing is run here;
 * callers get the text with its values, which must stay in the order of their marks.
 */
#include "vouchers/common/NamingRules.h"

#include "db/ConversionLinks.h"
#include "db/DocumentKinds.h"

namespace vouchers {

const TypedReference& purchaseOrderReference()
{
    using namespace appdb;
    static const TypedReference ref{QStringLiteral("D2"), kindOf(KindSide::Purchase, KindRole::Order), true,
                                    QStringLiteral("D2Date"),
                                    kindsOf(KindSide::Purchase, {KindRole::TaxInvoice, KindRole::Invoice})};
    return ref;
}

const TypedReference& saleOrderReference()
{
    using namespace appdb;
    static const TypedReference ref{QStringLiteral("D1"), kindOf(KindSide::Sale, KindRole::Order), false,
                                    QStringLiteral("D1Date"),
                                    kindsOf(KindSide::Sale, {KindRole::TaxInvoice, KindRole::Invoice, KindRole::Challan})};
    return ref;
}

const std::vector<const TypedReference*>& typedReferences()
{
    // The pointers lead to function statics, which live until the program ends, so callers may
    // keep them.
    static const std::vector<const TypedReference*> all{&purchaseOrderReference(), &saleOrderReference()};
    return all;
}

namespace {

// The links from a holder h up to the document `named` it was made from, directly (`steps` 1)
// or through the document between (2): "<FROM item>" and "<condition tying it to h>".
std::pair<QString, QString> madeFrom(const QString& named, int steps)
{
    if (steps == 1)
        return {QStringLiteral("ConversionLinks l1 JOIN Transactions %1 ON %1.TranNo = l1.SourceTranNo").arg(named),
                QStringLiteral("l1.TargetTranNo = h.TranNo")};
    // If order 10 became challan 20 and that became invoice 30, then for h = 30 l2 is the link 20
    // to 30 and l1 the link 10 to 20, so the named document is 10.
    return {QStringLiteral("ConversionLinks l2 JOIN ConversionLinks l1 ON l1.TargetTranNo = l2.SourceTranNo "
                           "JOIN Transactions %1 ON %1.TranNo = l1.SourceTranNo")
                .arg(named),
            QStringLiteral("l2.TargetTranNo = h.TranNo")};
}

void append(SqlPart& to, const QString& sql, const db::Params& params = {})
{
    // Text and values grow together, which keeps the values in the order of the marks; a piece
    // added to the text alone would shift the later bindings.
    to.sql += sql;
    to.params += params;
}

} // namespace

SqlPart namedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                          const SqlPart& holders)
{
    const QString kind = QString::number(ref.namedKind);
    // An empty condition becomes 1, so that "AND (%1)" stays valid SQL and filters nothing.
    const QString hw = holderWhere.sql.isEmpty() ? QStringLiteral("1") : holderWhere.sql;
    const QString nw = namedWhere.sql.isEmpty() ? QStringLiteral("1") : namedWhere.sql;
    const auto conditions = [&](SqlPart& to) {
        append(to, QStringLiteral(" AND (%1)").arg(hw), holderWhere.params);
        append(to, QStringLiteral(" AND (%1)").arg(nw), namedWhere.params);
    };
    SqlPart out;
    // What it was made from, or what that was made from: the links, whatever the parties.
    for (int steps : {1, 2}) {
        const auto [links, tie] = madeFrom(QStringLiteral("o"), steps);
        append(out, QStringLiteral("%1SELECT h.TranNo AS HolderTranNo, o.TranNo AS NamedTranNo FROM ")
                        .arg(steps == 1 ? QString() : QStringLiteral(" UNION ")));
        append(out, holders.sql, holders.params);
        // A link can come from a document of another kind, so the kind is tested at both
        // distances.
        append(out, QStringLiteral(", %1 WHERE %2 AND o.TranType = %3").arg(links, tie, kind));
        conditions(out);
    }
    // Else what its reference names, of its own party and year, where no delete recorded that
    // the text names the deleted document of that serial.
    const QString column = ref.column; // a route's own name
    // The text match leaves out an empty reference, which would otherwise pair with orders whose
    // own reference is empty.
    const QString match = ref.bySerial
        ? appdb::namedSerialSql(QStringLiteral("h.") + column) + QStringLiteral(" = o.DocNo")
        : QStringLiteral("o.%1 = h.%1 COLLATE NOCASE AND h.%1 <> ''").arg(column);
    append(out, QStringLiteral(" UNION SELECT h.TranNo AS HolderTranNo, o.TranNo AS NamedTranNo FROM "));
    append(out, holders.sql, holders.params);
    // "WHERE 1" lets the conditions that follow start with AND, whichever of them are added.
    append(out, QStringLiteral(" JOIN Transactions o ON o.fyid = h.fyid AND o.TranType = %1 AND o.partycode2 = h.partycode2 "
                               "AND %2 WHERE 1")
                    .arg(kind, match));
    // This test does not look at namedWhere: a holder converted from an order which that condition
    // rejects gets no pair at all, rather than falling back to its reference text.
    out.sql += QStringLiteral(" AND NOT ") + madeFromKindSql(QStringLiteral("h.TranNo"), ref.namedKind);
    if (ref.bySerial)
        out.sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ForgottenReferences f WHERE f.HolderTranNo = h.TranNo "
                                  "AND f.NumberColumn = '%1' AND f.DocNo = o.DocNo)")
                       .arg(column);
    // The same two conditions go into the third SELECT too, so their values are bound three times
    // in all.
    conditions(out);
    return out;
}

QString madeFromKindSql(const QString& holder, int kind)
{
    QStringList parts;
    for (int steps : {1, 2}) {
        auto [links, tie] = madeFrom(QStringLiteral("x"), steps);
        // The tie is written for alias h; the caller's key expression takes its place so that the
        // condition fits other statements.
        tie.replace(QStringLiteral("h.TranNo"), holder);
        parts << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 AND x.TranType = %3)").arg(links, tie).arg(kind);
    }
    // The outer brackets let a caller put NOT in front; without them NOT would cover only the
    // first EXISTS.
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

SqlPart holderRow(const TypedReference& ref, qint64 tranNo, qint64 party, int fyId, const QString& reference)
{
    // The aliases must match the columns namedDocumentsSql reads from h. A holder condition used
    // with this row can refer to these four columns only.
    return {QStringLiteral("(SELECT ? AS TranNo, ? AS partycode2, ? AS fyid, ? AS %1) h").arg(ref.column),
            {tranNo, party, fyId, reference}};
}

} // namespace vouchers
