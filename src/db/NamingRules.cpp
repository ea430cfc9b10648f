#include "db/NamingRules.h"

#include "db/ConversionLinks.h"
#include "db/DocumentKinds.h"

#include <algorithm>
#include <utility>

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
    return {QStringLiteral("ConversionLinks l2 JOIN ConversionLinks l1 ON l1.TargetTranNo = l2.SourceTranNo "
                           "JOIN Transactions %1 ON %1.TranNo = l1.SourceTranNo")
                .arg(named),
            QStringLiteral("l2.TargetTranNo = h.TranNo")};
}

void append(SqlPart& to, const QString& sql, const db::Params& params = {})
{
    to.sql += sql;
    to.params += params;
}

// The holder's Dated box `column` as the book keeps dates ('YYYY-MM-DD'); NULL where it holds no
// date in the program's short form (dd-MM-yyyy), which matches no document's date.
QString datedSql(const QString& column)
{
    return QStringLiteral("(CASE WHEN trim(%1) GLOB '[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]' THEN "
                          "substr(trim(%1), 7, 4) || '-' || substr(trim(%1), 4, 2) || '-' || substr(trim(%1), 1, 2) END)")
        .arg(column);
}

// The candidates c that holder h's reference could name: documents of the named kind, of the
// holder's party and year, that its text names (by serial, unless a delete recorded it as naming
// the deleted one of that serial). `pinned`: the text is compared without an index on it, so that
// the statement reads the party's documents of one date instead (c's date is then its key).
QString candidatesSql(const TypedReference& ref, bool pinned)
{
    const QString column = ref.column; // a route's own name
    const QString kind = QString::number(ref.namedKind);
    if (ref.bySerial)
        return QStringLiteral("c.fyid = h.fyid AND c.TranType = %1 AND c.DocNo = %2 AND c.partycode2 = h.partycode2 "
                              "AND NOT EXISTS (SELECT 1 FROM ForgottenReferences f WHERE f.HolderTranNo = h.TranNo "
                              "AND f.NumberColumn = '%3' AND f.DocNo = c.DocNo)")
            .arg(kind, appdb::namedSerialSql(QStringLiteral("h.") + column), column);
    return QStringLiteral("%1c.%2 = h.%2 COLLATE NOCASE AND c.partycode2 = h.partycode2 AND c.fyid = h.fyid AND "
                          "c.TranType = %3")
        .arg(pinned ? QStringLiteral("+") : QString(), column, kind);
}

// The key of the one document holder h's typed reference names (NULL: none), by the rule of the
// header: of the candidates, the first of
//   1. a live one of the date its Dated box holds,
//   2. a cancelled one of that date,
//   3. a live one,
//   4. any,
// each time the one saved first. Each is one look-up by an index on what it asks, whatever the
// book's statistics: the first by the party's live documents of the kind, year and date
// (Transactions_PartyKind: the reference compared without its index, which would read the
// reference's every order); the others by the reference (Transactions_OrderRef, or the serial),
// their date and cancellation compared without an index (the + before them), so that none reads
// the party's every document. `before`: a document's date as it was before a re-date.
SqlPart pickSql(const TypedReference& ref, const DatedBefore* before)
{
    const QString dated = datedSql(QStringLiteral("h.") + ref.dateColumn);
    SqlPart dateOf{QStringLiteral("c.TranDate"), {}};
    if (before)
        dateOf = {QStringLiteral("(CASE c.TranNo WHEN ? THEN ? ELSE c.TranDate END)"),
                  {before->tranNo, before->date.toString(Qt::ISODate)}};
    const auto one = [&](bool pinned, const QString& condition, const db::Params& params = {},
                         const QString& order = QStringLiteral("c.TranNo")) {
        return SqlPart{QStringLiteral("(SELECT c.TranNo FROM Transactions c WHERE ") + candidatesSql(ref, pinned) +
                           condition + QStringLiteral(" ORDER BY %1 LIMIT 1)").arg(order),
                       params};
    };
    // A serial is one document's in its kind and year (every save checks it): there is nothing to
    // tell apart, and one look-up by the serial finds it (a live one first, should a book hold two).
    if (ref.bySerial)
        return one(false, {}, {}, QStringLiteral("c.Cancel <> 0, c.TranNo"));
    const SqlPart parts[] = {
        one(!before, QStringLiteral(" AND c.Cancel = 0 AND %1 = %2").arg(dateOf.sql, dated), dateOf.params),
        one(false, QStringLiteral(" AND %1 IS NOT NULL AND +c.Cancel <> 0 AND +%2 = %1").arg(dated, dateOf.sql),
            dateOf.params),
        one(false, QStringLiteral(" AND +c.Cancel = 0")),
        one(false, {}),
    };
    SqlPart out{QStringLiteral("COALESCE("), {}};
    for (const SqlPart& p : parts) {
        if (&p != parts)
            out.sql += QStringLiteral(", ");
        append(out, p.sql, p.params);
    }
    out.sql += QLatin1Char(')');
    return out;
}

} // namespace

SqlPart typedNamingSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                       const Holders& holders, NamingDrive drive, const DatedBefore* before)
{
    const QString column = ref.column; // a route's own name
    const QString kind = QString::number(ref.namedKind);
    const QString hw = holderWhere.sql.isEmpty() ? QStringLiteral("1") : holderWhere.sql;
    const QString nw = namedWhere.sql.isEmpty() ? QStringLiteral("1") : namedWhere.sql;
    const auto notMade = [&](const QString& holder) {
        return QStringLiteral(" AND NOT ") + madeFromKindSql(holder, ref.namedKind);
    };
    const auto conditions = [&](SqlPart& to) {
        append(to, QStringLiteral(" AND (%1)").arg(hw), holderWhere.params);
        append(to, QStringLiteral(" AND (%1)").arg(nw), namedWhere.params);
    };
    SqlPart out;
    if (holders.keyed) {
        // What it named at its save, by key: one look-up of the holder, or of the order (the
        // keys naming it by their index), whatever the texts read now.
        out.sql = QStringLiteral("SELECT h.TranNo AS HolderTranNo, o.TranNo AS NamedTranNo FROM ");
        if (drive == NamingDrive::Holders) {
            append(out, holders.from.sql, holders.from.params);
            out.sql += QStringLiteral(" CROSS JOIN TypedLinks k ON k.HolderTranNo = h.TranNo CROSS JOIN Transactions o "
                                      "ON o.TranNo = k.NamedTranNo WHERE o.TranType = %1")
                           .arg(kind);
        } else {
            out.sql += QStringLiteral("Transactions o CROSS JOIN TypedLinks k ON k.NamedTranNo = o.TranNo CROSS JOIN ");
            append(out, holders.from.sql, holders.from.params);
            out.sql += QStringLiteral(" ON h.TranNo = k.HolderTranNo WHERE o.TranType = %1").arg(kind);
        }
        // Asked of the link's holder key, so that only holders with a link are asked it.
        out.sql += notMade(QStringLiteral("k.HolderTranNo"));
        conditions(out);
        out.sql += QStringLiteral(" UNION ALL ");
    }
    // Else the one its text names by the rule.
    const SqlPart pick = pickSql(ref, before);
    out.sql += QStringLiteral("SELECT h.TranNo AS HolderTranNo, o.TranNo AS NamedTranNo FROM ");
    if (drive == NamingDrive::Holders) {
        // Each holder, then the one document it names by its key.
        append(out, holders.from.sql, holders.from.params);
        append(out, QStringLiteral(" CROSS JOIN Transactions o ON o.TranNo = ") + pick.sql, pick.params);
        out.sql += QStringLiteral(" WHERE 1");
    } else {
        // Each named document, then the holders whose text could name it (by the index on the
        // reference), each kept where it is the one they name.
        const QString match = ref.bySerial
            ? QStringLiteral("%1 = o.DocNo").arg(appdb::namedSerialSql(QStringLiteral("h.") + column))
            : QStringLiteral("h.%1 = o.%1 COLLATE NOCASE").arg(column);
        out.sql += QStringLiteral("Transactions o CROSS JOIN ");
        append(out, holders.from.sql, holders.from.params);
        out.sql += QStringLiteral(" ON %1 AND h.partycode2 = o.partycode2 AND h.fyid = o.fyid WHERE o.TranType = %2")
                       .arg(match, kind);
    }
    out.sql += QStringLiteral(" AND h.%1 <> ''").arg(column);
    // The one look-up of its key first: most saved holders have one, and are then not asked
    // what they were made from.
    if (holders.keyed)
        out.sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TypedLinks k WHERE k.HolderTranNo = h.TranNo)");
    out.sql += notMade(QStringLiteral("h.TranNo"));
    conditions(out);
    if (drive == NamingDrive::Named)
        append(out, QStringLiteral(" AND o.TranNo = ") + pick.sql, pick.params);
    return out;
}

SqlPart namedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                          const Holders& holders, NamingDrive drive, const DatedBefore* before)
{
    const QString kind = QString::number(ref.namedKind);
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
        append(out, holders.from.sql, holders.from.params);
        append(out, QStringLiteral(", %1 WHERE %2 AND o.TranType = %3").arg(links, tie, kind));
        conditions(out);
    }
    // Else the one its reference names.
    const SqlPart typed = typedNamingSql(ref, holderWhere, namedWhere, holders, drive, before);
    append(out, QStringLiteral(" UNION ") + typed.sql, typed.params);
    return out;
}

QString madeFromKindSql(const QString& holder, int kind)
{
    QStringList parts;
    for (int steps : {1, 2}) {
        auto [links, tie] = madeFrom(QStringLiteral("x"), steps);
        tie.replace(QStringLiteral("h.TranNo"), holder);
        parts << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 AND x.TranType = %3)").arg(links, tie).arg(kind);
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

Holders holderRow(const TypedReference& ref, qint64 tranNo, qint64 party, int fyId, const QString& reference)
{
    return {{QStringLiteral("(SELECT ? AS TranNo, ? AS partycode2, ? AS fyid, ? AS %1, NULL AS %2) h")
                 .arg(ref.column, ref.dateColumn),
             {tranNo, party, fyId, reference}},
            false};
}

const TypedReference* typedReferenceHeldBy(int holderKind)
{
    for (const TypedReference* t : typedReferences())
        if (std::find(t->holderKinds.begin(), t->holderKinds.end(), holderKind) != t->holderKinds.end())
            return t;
    return nullptr;
}

namespace {

const TypedReference* typedReferenceOfDocument(db::Connection& conn, qint64 tranNo)
{
    const QVariant kind = conn.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {tranNo});
    return kind.isNull() ? nullptr : typedReferenceHeldBy(kind.toInt());
}

} // namespace

QString typedReading(db::Connection& conn, qint64 tranNo)
{
    if (tranNo <= 0)
        return {};
    const TypedReference* ref = typedReferenceOfDocument(conn, tranNo);
    if (!ref)
        return {};
    // The columns are the reference's own names, never typed text.
    return conn
        .scalar(QStringLiteral("SELECT quote(%1) || ' ' || quote(%2) || ' ' || quote(partycode2) || ' ' || quote(fyid) "
                               "FROM Transactions WHERE TranNo = ?")
                    .arg(ref->column, ref->dateColumn),
                {tranNo})
        .toString();
}

void nameTypedReference(db::Connection& conn, qint64 tranNo, bool anew, qint64 chosen)
{
    const TypedReference* ref = typedReferenceOfDocument(conn, tranNo);
    if (!ref)
        return;
    if (anew || chosen > 0)
        conn.execute(QStringLiteral("DELETE FROM TypedLinks WHERE HolderTranNo = ?"), {tranNo});
    if (chosen > 0) {
        // Unless it was made from an order: that one it names by its link.
        conn.execute(QStringLiteral("INSERT INTO TypedLinks (HolderTranNo, NamedTranNo) SELECT ?, o.TranNo FROM "
                                    "Transactions o WHERE o.TranNo = ? AND o.TranType = ? AND NOT ") +
                         madeFromKindSql(QStringLiteral("?"), ref->namedKind),
                     {tranNo, chosen, ref->namedKind, tranNo, tranNo});
        return;
    }
    // No reference typed: it names nothing by it (what it was made from it names by its links).
    // The column is the reference's own name, never typed text.
    if (conn.scalar(QStringLiteral("SELECT trim(%1) = '' FROM Transactions WHERE TranNo = ?").arg(ref->column), {tranNo})
            .toInt() != 0)
        return;
    const SqlPart named = typedNamingSql(*ref, {QStringLiteral("h.TranNo = ?"), {tranNo}}, {},
                                         {{QStringLiteral("Transactions h"), {}}, false});
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO TypedLinks (HolderTranNo, NamedTranNo) SELECT HolderTranNo, "
                                "NamedTranNo FROM (%1)")
                     .arg(named.sql),
                 named.params);
}

QString namedReferenceSql(const TypedReference& ref, const QString& alias)
{
    return ref.bySerial ? QStringLiteral("CAST(%1.DocNo AS TEXT)").arg(alias) : QStringLiteral("%1.%2").arg(alias, ref.column);
}

SqlPart keptNamedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                              NamingDrive drive)
{
    const QString hw = holderWhere.sql.isEmpty() ? QStringLiteral("1") : holderWhere.sql;
    const QString nw = namedWhere.sql.isEmpty() ? QStringLiteral("1") : namedWhere.sql;
    SqlPart out;
    // The holder's kind keeps the pairs of the other reference out (the kinds are apart).
    const QString kinds = appdb::kindList(ref.holderKinds);
    if (drive == NamingDrive::Holders)
        out.sql = QStringLiteral("SELECT p.HolderTranNo AS HolderTranNo, p.NamedTranNo AS NamedTranNo FROM NamePairs p "
                                 "CROSS JOIN Transactions h ON h.TranNo = p.HolderTranNo CROSS JOIN Transactions o "
                                 "ON o.TranNo = p.NamedTranNo WHERE h.TranType IN (%1) AND o.TranType = %2")
                      .arg(kinds)
                      .arg(ref.namedKind);
    else
        out.sql = QStringLiteral("SELECT p.HolderTranNo AS HolderTranNo, p.NamedTranNo AS NamedTranNo FROM Transactions o "
                                 "CROSS JOIN NamePairs p ON p.NamedTranNo = o.TranNo CROSS JOIN Transactions h "
                                 "ON h.TranNo = p.HolderTranNo WHERE h.TranType IN (%1) AND o.TranType = %2")
                      .arg(kinds)
                      .arg(ref.namedKind);
    append(out, QStringLiteral(" AND (%1)").arg(hw), holderWhere.params);
    append(out, QStringLiteral(" AND (%1)").arg(nw), namedWhere.params);
    return out;
}

namespace {

// The pairs of the holders of `ref` whose keys the SQL `holders` selects, fresh by the rule;
// without values to bind (what a trigger can hold).
QString namingOf(const TypedReference& ref, const QString& holders)
{
    // One key (a trigger's row) by equality, which its plan looks up at once.
    const QString which = holders.startsWith(QLatin1String("SELECT")) ? QStringLiteral("h.TranNo IN (%1)").arg(holders)
                                                                       : QStringLiteral("h.TranNo = %1").arg(holders);
    const SqlPart named =
        namedDocumentsSql(ref, {QStringLiteral("%1 AND h.TranType IN (%2)").arg(which, appdb::kindList(ref.holderKinds)), {}},
                          {});
    Q_ASSERT(named.params.isEmpty());
    return named.sql;
}

QString kindsOfEither(bool holders)
{
    QStringList kinds;
    for (const TypedReference* ref : typedReferences())
        kinds << (holders ? appdb::kindList(ref->holderKinds) : QString::number(ref->namedKind));
    return kinds.join(QStringLiteral(", "));
}

// The holders whose typed text could name the order of the trigger's row `order` (new or old):
// of either reference, those of its party and year holding its reference (its serial), by the
// indexes on what they hold, that name nothing by key (a key, or a link, names whatever the
// texts read). A superset of those it names: each is named anew by the rule.
QString textHoldersOf(const QString& order)
{
    QStringList parts;
    for (const TypedReference* ref : typedReferences()) {
        const QString match = ref->bySerial
            ? QStringLiteral("%1 = %2.DocNo").arg(appdb::namedSerialSql(QStringLiteral("h.") + ref->column), order)
            : QStringLiteral("h.%1 = %2.%1 COLLATE NOCASE").arg(ref->column, order);
        parts << QStringLiteral("SELECT h.TranNo FROM Transactions h WHERE %1.TranType = %2 AND %3 AND h.partycode2 = "
                                "%1.partycode2 AND h.fyid = %1.fyid AND h.TranType IN (%4) AND NOT EXISTS (SELECT 1 "
                                "FROM TypedLinks k WHERE k.HolderTranNo = h.TranNo)")
                     .arg(order)
                     .arg(ref->namedKind)
                     .arg(match, appdb::kindList(ref->holderKinds));
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The reference of an order of either kind (namedReferenceSql by its kind).
QString orderReferenceOf(const QString& alias)
{
    QStringList whens;
    for (const TypedReference* ref : typedReferences())
        whens << QStringLiteral("WHEN %1 THEN %2").arg(ref->namedKind).arg(namedReferenceSql(*ref, alias));
    return QStringLiteral("(CASE %1.TranType %2 END)").arg(alias, whens.join(QLatin1Char(' ')));
}

// The place (1, 2, 3) of a supplying document's kind among its reference's holding kinds.
constexpr int HolderSlots = 3;
QString holderSlotOf(const QString& alias)
{
    QStringList whens;
    for (const TypedReference* ref : typedReferences()) {
        Q_ASSERT(ref->holderKinds.size() <= std::size_t(HolderSlots));
        for (std::size_t i = 0; i < ref->holderKinds.size(); ++i)
            whens << QStringLiteral("WHEN %1 THEN %2").arg(ref->holderKinds[i]).arg(i + 1);
    }
    return QStringLiteral("(CASE %1.TranType %2 END)").arg(alias, whens.join(QLatin1Char(' ')));
}

// The columns of an order line group's key taken from the order of alias `alias`, and an item
// (an expression; NULL: every item).
QString orderKeyOf(const QString& alias, const QString& item)
{
    return QStringLiteral("%1.fyid AS KFy, %1.TranType AS KKind, %1.partycode2 AS KParty, %2 COLLATE NOCASE AS KRef, "
                          "%1.TranDate AS KDate, %1.text1 AS KName, %3 AS KItem")
        .arg(alias, orderReferenceOf(alias), item);
}

// The live orders o of the group of key k.
QString groupOrders(const QString& o, const QString& k)
{
    return QStringLiteral("%1.partycode2 = %2.KParty AND %1.TranType = %2.KKind AND %1.fyid = %2.KFy AND %1.Cancel = 0 "
                          "AND %1.TranDate IS %2.KDate AND %1.text1 IS %2.KName AND %3 = %2.KRef COLLATE NOCASE")
        .arg(o, k, orderReferenceOf(o));
}

// The tracked lines of the groups (and items) the SELECT of keys `keys` gives, fresh: each line of
// their live orders sharing serial, item and name, with what the supplying documents of the
// order's year that name one of those orders (each once) hold of its item, by the holder's kind.
QString trackedLinesOf(const QString& keys)
{
    const QString k = QStringLiteral("(SELECT DISTINCT KFy, KKind, KParty, KRef, KDate, KName, KItem FROM (%1))").arg(keys);
    QStringList sums, taken;
    for (int slot = 1; slot <= HolderSlots; ++slot) {
        for (const char* side : {"In", "Out"}) {
            sums << QStringLiteral("SUM(CASE %1 WHEN %2 THEN f2.Stock%3 END) AS S%2%3")
                        .arg(holderSlotOf(QStringLiteral("h")))
                        .arg(slot)
                        .arg(QLatin1String(side));
            taken << QStringLiteral("s.S%1%2").arg(slot).arg(QLatin1String(side));
        }
    }
    const QString supplied =
        QStringLiteral("(SELECT x.KFy AS SFy, x.KKind AS SKind, x.KParty AS SParty, x.KRef AS SRef, x.KDate AS SDate, "
                       "x.KName AS SName, f2.ItemCode AS SItem, %1 FROM (SELECT DISTINCT k2.KFy, k2.KKind, k2.KParty, "
                       "k2.KRef, k2.KDate, k2.KName, k2.KItem, p.HolderTranNo AS Holder FROM %2 k2 CROSS JOIN "
                       "Transactions o2 ON %3 CROSS JOIN NamePairs p ON p.NamedTranNo = o2.TranNo) x "
                       "CROSS JOIN Transactions h ON h.TranNo = x.Holder CROSS JOIN StockFlow f2 ON f2.TranNo = h.TranNo "
                       "WHERE h.Cancel = 0 AND h.fyid = x.KFy AND (x.KItem IS NULL OR f2.ItemCode = x.KItem) "
                       "GROUP BY x.KFy, x.KKind, x.KParty, x.KRef, x.KDate, x.KName, f2.ItemCode)")
            .arg(sums.join(QStringLiteral(", ")), k, groupOrders(QStringLiteral("o2"), QStringLiteral("k2")));
    return QStringLiteral("SELECT k.KFy, k.KKind, k.KParty, %1, o.TranDate, o.text1, f.Serial, f.ItemCode, f.ItemName, "
                          "SUM(f.StockIn), SUM(f.StockOut), MIN(o.TranNo), %2 FROM %3 k CROSS JOIN Transactions o ON %4 "
                          "CROSS JOIN StockFlow f ON f.TranNo = o.TranNo LEFT JOIN %5 s ON s.SFy = k.KFy AND s.SKind = "
                          "k.KKind AND s.SParty = k.KParty AND s.SRef = k.KRef AND s.SDate IS k.KDate AND s.SName IS "
                          "k.KName AND s.SItem = f.ItemCode WHERE (k.KItem IS NULL OR f.ItemCode = k.KItem) "
                          "GROUP BY k.KFy, k.KKind, k.KParty, k.KRef, k.KDate, k.KName, f.Serial, f.ItemCode, f.ItemName")
        .arg(orderReferenceOf(QStringLiteral("o")), taken.join(QStringLiteral(", ")), k,
             groupOrders(QStringLiteral("o"), QStringLiteral("k")), supplied);
}

const QString TrackedColumns = QStringLiteral(
    "fyid, OrderKind, PartyCode2, Ref, TranDate, Text1, Serial, ItemCode, ItemName, OrderIn, OrderOut, OrderTranNo, "
    "Supplied1In, Supplied1Out, Supplied2In, Supplied2Out, Supplied3In, Supplied3Out");

// Every order's group.
QString everyGroup()
{
    return QStringLiteral("SELECT %1 FROM Transactions o WHERE o.TranType IN (%2)")
        .arg(orderKeyOf(QStringLiteral("o"), QStringLiteral("NULL")), kindsOfEither(false));
}
} // namespace

QString freshNamePairsSql()
{
    QStringList parts;
    for (const TypedReference* ref : typedReferences())
        parts << namedDocumentsSql(*ref,
                                   {QStringLiteral("h.TranType IN (%1)").arg(appdb::kindList(ref->holderKinds)), {}}, {})
                     .sql;
    return QStringLiteral("SELECT HolderTranNo, NamedTranNo FROM (%1) WHERE 1%2")
        .arg(parts.join(QStringLiteral(" UNION ")), QStringLiteral("%1"));
}

QString freshTrackedLinesSql()
{
    return QStringLiteral("SELECT * FROM (%1) WHERE 1%2").arg(trackedLinesOf(everyGroup()), QStringLiteral("%1"));
}

QString keptTrackedLinesSql()
{
    return QStringLiteral("SELECT %1 FROM TrackedOrderLines").arg(TrackedColumns);
}

QString trackedLinesInsertSql()
{
    return QStringLiteral("INSERT INTO TrackedOrderLines (%1) %2").arg(TrackedColumns, trackedLinesOf(everyGroup()));
}

QString withNamingRules(const QString& script)
{
    // The innermost token first, so that a token's argument may hold another.
    QString out = script;
    for (;;) {
        const qsizetype close = out.indexOf(QStringLiteral("}}"));
        if (close < 0)
            return out;
        const qsizetype open = out.lastIndexOf(QStringLiteral("{{"), close);
        Q_ASSERT(open >= 0);
        const QString token = out.mid(open + 2, close - open - 2).trimmed();
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? token : token.left(colon).trimmed();
        const QString arg = colon < 0 ? QString() : token.mid(colon + 1).trimmed();
        QString written;
        if (name == QLatin1String("rename")) {
            // Queued: each holder is named anew once by the queue's own trigger.
            written = QStringLiteral("INSERT OR IGNORE INTO NameStale (HolderTranNo) %1")
                          .arg(arg.startsWith(QLatin1String("SELECT")) ? arg : QStringLiteral("VALUES (%1)").arg(arg));
        } else if (name == QLatin1String("rename-one")) {
            // Only what changed is written (each pair written or deleted writes its order's group
            // anew): what it names now is set aside, what it no longer names goes, what it names
            // newly is added.
            QStringList statements;
            for (const TypedReference* ref : typedReferences())
                statements << QStringLiteral("INSERT INTO NameFresh (HolderTranNo, NamedTranNo) SELECT HolderTranNo, "
                                             "NamedTranNo FROM (%1)")
                                  .arg(namingOf(*ref, arg));
            statements << QStringLiteral("DELETE FROM NamePairs WHERE HolderTranNo = %1 AND NOT EXISTS (SELECT 1 FROM "
                                         "NameFresh f WHERE f.NamedTranNo = NamePairs.NamedTranNo)")
                              .arg(arg)
                       << QStringLiteral("INSERT OR IGNORE INTO NamePairs (HolderTranNo, NamedTranNo) SELECT HolderTranNo, "
                                         "NamedTranNo FROM NameFresh")
                       << QStringLiteral("DELETE FROM NameFresh");
            written = statements.join(QStringLiteral("; "));
        } else if (name == QLatin1String("rename-queued")) {
            // Every holder queued at once: what they name now set aside, what they no longer name
            // goes, what they name newly is added.
            const QString queued = QStringLiteral("SELECT HolderTranNo FROM NameStale");
            QStringList statements;
            for (const TypedReference* ref : typedReferences())
                statements << QStringLiteral("INSERT OR IGNORE INTO NameFresh (HolderTranNo, NamedTranNo) SELECT "
                                             "HolderTranNo, NamedTranNo FROM (%1)")
                                  .arg(namingOf(*ref, queued));
            statements << QStringLiteral("DELETE FROM NamePairs WHERE HolderTranNo IN (%1) AND NOT EXISTS (SELECT 1 FROM "
                                         "NameFresh f WHERE f.HolderTranNo = NamePairs.HolderTranNo AND f.NamedTranNo = "
                                         "NamePairs.NamedTranNo)")
                              .arg(queued)
                       << QStringLiteral("INSERT OR IGNORE INTO NamePairs (HolderTranNo, NamedTranNo) SELECT HolderTranNo, "
                                         "NamedTranNo FROM NameFresh")
                       << QStringLiteral("DELETE FROM NameFresh") << QStringLiteral("DELETE FROM NameStale");
            written = statements.join(QStringLiteral("; "));
        } else if (name == QLatin1String("track")) {
            // Queued: each group is written anew by the queue's own trigger.
            written = QStringLiteral("INSERT INTO TrackStale (KFy, KKind, KParty, KRef, KDate, KName, KItem) %1").arg(arg);
        } else if (name == QLatin1String("track-now")) {
            written = QStringLiteral("DELETE FROM TrackedOrderLines WHERE rowid IN (SELECT t.rowid FROM (SELECT DISTINCT "
                                     "KFy, KKind, KParty, KRef, KDate, KName, KItem FROM (%1)) k CROSS JOIN "
                                     "TrackedOrderLines t ON t.fyid = k.KFy AND t.OrderKind = k.KKind AND t.PartyCode2 = "
                                     "k.KParty AND t.Ref = k.KRef AND t.TranDate IS k.KDate AND t.Text1 IS k.KName AND "
                                     "(k.KItem IS NULL OR t.ItemCode = k.KItem)); INSERT INTO TrackedOrderLines (%2) %3")
                          .arg(arg, TrackedColumns, trackedLinesOf(arg));
        } else if (name == QLatin1String("order-key")) {
            const qsizetype comma = arg.indexOf(QLatin1Char(','));
            written = orderKeyOf(arg.left(comma).trimmed(), arg.mid(comma + 1).trimmed());
        } else if (name == QLatin1String("text-holders")) {
            written = textHoldersOf(arg);
        } else if (name == QLatin1String("holder-kinds") || name == QLatin1String("order-kinds")) {
            written = kindsOfEither(name == QLatin1String("holder-kinds"));
        } else {
            Q_ASSERT_X(false, "withNamingRules", "unknown token");
        }
        out.replace(open, close + 2 - open, written);
    }
}

void nameTypedReferencesOfBook(db::Connection& conn)
{
    for (const TypedReference* ref : typedReferences()) {
        const SqlPart named = typedNamingSql(
            *ref, {QStringLiteral("h.TranType IN (%1)").arg(appdb::kindList(ref->holderKinds)), {}}, {},
            {{QStringLiteral("Transactions h"), {}}, false});
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO TypedLinks (HolderTranNo, NamedTranNo) SELECT HolderTranNo, "
                                    "NamedTranNo FROM (%1)")
                         .arg(named.sql),
                     named.params);
    }
}

GatheredNaming::GatheredNaming(db::Connection& conn) : m_conn(conn)
{
    m_conn.execute(QStringLiteral("INSERT INTO NamingGathered (Id) VALUES (NULL)"));
    m_id = m_conn.lastInsertId();
}

GatheredNaming::~GatheredNaming()
{
    if (m_id == 0)
        return;
    // Given up by a failure: settled all the same, so that the transaction, should it go on,
    // does not gather every write after it.
    try {
        settle();
    } catch (const std::exception&) {
    }
}

void GatheredNaming::settle()
{
    const qint64 id = std::exchange(m_id, 0);
    m_conn.execute(QStringLiteral("DELETE FROM NamingGathered WHERE Id = ?"), {id});
}

} // namespace vouchers
