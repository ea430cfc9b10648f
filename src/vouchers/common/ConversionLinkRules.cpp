#include "vouchers/common/ConversionLinkRules.h"

#include "db/ConversionLinks.h"
#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"

#include <QDate>

#include <algorithm>
#include <deque>

namespace vouchers {

namespace {

// Dates kept in text columns: the program's short date form.
const QString TextDateFormat = QStringLiteral("dd-MM-yyyy");

// A family of documents is a handful (an order, its challans and invoices); a web of typed
// references is not followed further than this.
constexpr std::size_t MostDocuments = 500;

struct Document {
    qint64 tranNo = 0;
    int tranType = 0;
    qint64 docNo = 0;
    int fyid = 0;
    bool cancelled = false;
    qint64 party = 0;
};

const QString DocumentColumns = QStringLiteral("t.TranNo, t.TranType, t.DocNo, t.fyid, t.Cancel, t.partycode2");

std::vector<Document> documents(const db::ResultSet& rs)
{
    std::vector<Document> out;
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        out.push_back({db::value::toInteger(r.at(0)), int(db::value::toInteger(r.at(1))), db::value::toInteger(r.at(2)),
                       int(db::value::toInteger(r.at(3))), db::value::toInteger(r.at(4)) != 0,
                       db::value::toInteger(r.at(5))});
    return out;
}

std::optional<Document> readDocument(db::Connection& conn, qint64 tranNo)
{
    const auto found = documents(conn.select(
        QStringLiteral("SELECT ") + DocumentColumns + QStringLiteral(" FROM Transactions t WHERE t.TranNo = ?"), {tranNo}));
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::optional<qint64> namedSerial(const QVariant& value)
{
    bool number = false;
    const qint64 docNo = value.toString().trimmed().toLongLong(&number);
    if (!number || docNo <= 0)
        return std::nullopt;
    return docNo;
}

// The reference fields of kind `holder` (each column once per kind it names).
std::vector<const ConversionReference*> referencesHeldBy(int holder)
{
    std::vector<const ConversionReference*> out;
    for (const ConversionReference& r : conversionReferences())
        if (r.holderKind == holder && std::none_of(out.begin(), out.end(), [&r](const ConversionReference* o) {
                return o->numberColumn == r.numberColumn && o->namedKind == r.namedKind;
            }))
            out.push_back(&r);
    return out;
}

// The reference fields that name a document of kind `named` (each column once per holding kind).
std::vector<const ConversionReference*> referencesNaming(int named)
{
    std::vector<const ConversionReference*> out;
    for (const ConversionReference& r : conversionReferences())
        if (r.namedKind == named && std::none_of(out.begin(), out.end(), [&r](const ConversionReference* o) {
                return o->numberColumn == r.numberColumn && o->holderKind == r.holderKind;
            }))
            out.push_back(&r);
    return out;
}

// The documents `d` is linked with: what was made from it, what it was made from.
std::vector<std::pair<Document, Relation>> linkedWith(db::Connection& conn, const Document& d)
{
    std::vector<std::pair<Document, Relation>> out;
    for (const Document& n :
         documents(conn.select(QStringLiteral("SELECT ") + DocumentColumns +
                                   QStringLiteral(" FROM ConversionLinks l JOIN Transactions t ON t.TranNo = "
                                                  "l.TargetTranNo WHERE l.SourceTranNo = ? ORDER BY t.TranNo"),
                               {d.tranNo})))
        out.emplace_back(n, Relation::ConvertedTo);
    for (const Document& n :
         documents(conn.select(QStringLiteral("SELECT ") + DocumentColumns +
                                   QStringLiteral(" FROM ConversionLinks l JOIN Transactions t ON t.TranNo = "
                                                  "l.SourceTranNo WHERE l.TargetTranNo = ? ORDER BY t.TranNo"),
                               {d.tranNo})))
        out.emplace_back(n, Relation::MadeFrom);
    return out;
}

// The condition that holder `holder`'s reference in `column` does not name serial `serial`
// any more: it named a document of that serial that was deleted (forgetDeletedConversion).
QString notForgottenSql(const QString& holder, const QString& column, const QString& serial)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ForgottenReferences f WHERE f.HolderTranNo = %1 AND "
                          "f.NumberColumn = '%2' AND f.DocNo = %3)")
        .arg(holder, column, serial);
}

// The documents `d` is joined with by a reference a user types (or a conversion kept): what its
// own reference fields name and what names it in theirs, of its own party and year only.
std::vector<std::pair<Document, Relation>> referencedWith(db::Connection& conn, const Document& d)
{
    std::vector<std::pair<Document, Relation>> out;
    const std::vector<const ConversionReference*> held = referencesHeldBy(d.tranType);
    if (!held.empty()) {
        // The columns are the routes' own names, never typed text.
        QStringList columns;
        for (const ConversionReference* r : held)
            columns << r->numberColumn;
        const auto rs = conn.select(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM Transactions WHERE TranNo = ?"),
                                    {d.tranNo});
        for (std::size_t i = 0; !rs.rows.empty() && i < held.size(); ++i) {
            const std::optional<qint64> docNo = namedSerial(rs.rows.front().at(int(i)));
            if (!docNo)
                continue;
            for (const Document& n : documents(conn.select(
                     QStringLiteral("SELECT ") + DocumentColumns +
                         QStringLiteral(" FROM Transactions t WHERE t.fyid = ? AND t.TranType = ? AND t.DocNo = ? "
                                        "AND t.partycode2 IS ? AND ") +
                         notForgottenSql(QStringLiteral("?"), held[i]->numberColumn, QStringLiteral("t.DocNo")) +
                         QStringLiteral(" ORDER BY t.Cancel, t.TranNo"),
                     {d.fyid, held[i]->namedKind, *docNo, d.party, d.tranNo})))
                out.emplace_back(n, Relation::Names);
        }
    }
    for (const ConversionReference* r : referencesNaming(d.tranType))
        for (const Document& n : documents(conn.select(
                 QStringLiteral("SELECT ") + DocumentColumns +
                     QStringLiteral(" FROM Transactions t WHERE t.fyid = ? AND t.TranType = ? AND t.partycode2 IS ? "
                                    "AND ") +
                     appdb::namesSerialSql(QStringLiteral("t.") + r->numberColumn) + QStringLiteral(" AND ") +
                     notForgottenSql(QStringLiteral("t.TranNo"), r->numberColumn, QStringLiteral("?")) +
                     QStringLiteral(" ORDER BY t.TranNo"),
                 {d.fyid, r->holderKind, d.party, d.docNo, d.docNo})))
            out.emplace_back(n, Relation::NamedBy);
    // A sale order is named by the invoices and challans of its customer whose order-number box
    // holds its customer order reference, as the order tracking counts them.
    static const int orderKind = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order);
    static const std::vector<int> supplyKinds =
        appdb::kindsOf(appdb::KindSide::Sale, {appdb::KindRole::TaxInvoice, appdb::KindRole::Invoice, appdb::KindRole::Challan});
    const bool isOrder = d.tranType == orderKind;
    if (isOrder || std::find(supplyKinds.begin(), supplyKinds.end(), d.tranType) != supplyKinds.end()) {
        const QString ref = conn.scalar(QStringLiteral("SELECT D1 FROM Transactions WHERE TranNo = ?"), {d.tranNo})
                                .toString();
        if (!ref.isEmpty()) {
            QStringList kinds;
            for (const int k : isOrder ? supplyKinds : std::vector<int>{orderKind})
                kinds << QString::number(k);
            for (const Document& n : documents(conn.select(
                     QStringLiteral("SELECT ") + DocumentColumns +
                         QStringLiteral(" FROM Transactions t WHERE t.D1 = ? COLLATE NOCASE AND t.partycode2 IS ? "
                                        "AND t.fyid = ? AND t.TranType IN (%1) ORDER BY t.TranNo")
                             .arg(kinds.join(QLatin1Char(','))),
                     {ref, d.party, d.fyid})))
                out.emplace_back(n, isOrder ? Relation::NamedBy : Relation::Names);
        }
    }
    return out;
}

struct Verb {
    Relation how;
    const char* words;  // before the first document
    const char* joiner; // between two documents of one verb
};
constexpr Verb Verbs[] = {
    {Relation::ConvertedTo, "was converted to ", " and to "},
    {Relation::MadeFrom, "was made from ", " and from "},
    {Relation::NamedBy, "is named by ", " and by "},
    {Relation::Names, "names ", " and "},
};

struct Branch {
    ConvertedStep step;
    std::vector<Branch> next;
};

QString branchesText(const std::vector<Branch>& level)
{
    QStringList groups;
    for (const Verb& v : Verbs) {
        QStringList items;
        for (const Branch& b : level)
            if (b.step.how == v.how)
                items << documentCaption(b.step.tranType, b.step.docNo) +
                             (b.next.empty() ? QString() : QStringLiteral(", which ") + branchesText(b.next));
        if (!items.isEmpty())
            groups << QLatin1String(v.words) + items.join(QLatin1String(v.joiner));
    }
    return groups.join(QStringLiteral(" and "));
}

const appdb::ConversionColumns* conversionBetween(int source, int target)
{
    for (const appdb::ConversionColumns& c : appdb::conversionColumns())
        if (c.source == source && c.target == target)
            return &c;
    return nullptr;
}

QString textDate(const QVariant& isoDate)
{
    const QDate d = QDate::fromString(isoDate.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(TextDateFormat) : QString();
}

// The source `source`'s mark of its conversions of kind `targetKind`, as its links say.
void refreshMark(db::Connection& conn, qint64 source, int sourceKind, int targetKind, qint64 gone)
{
    const appdb::ConversionColumns* route = conversionBetween(sourceKind, targetKind);
    if (!route || *route->mark == '\0')
        return;
    auto found = conn.select(QStringLiteral("SELECT t.DocNo, t.TranDate FROM ConversionLinks l JOIN Transactions t ON "
                                            "t.TranNo = l.TargetTranNo WHERE l.SourceTranNo = ? AND t.TranType = ? "
                                            "AND t.Cancel = 0 AND t.TranNo <> ? ORDER BY t.TranNo DESC LIMIT 1"),
                             {source, targetKind, gone});
    // The column that also keeps what the source was made from (an invoice's D2 names its
    // challan either way) names that again when no live conversion is left.
    const appdb::ConversionColumns* back = conversionBetween(targetKind, sourceKind);
    if (found.rows.empty() && back && QLatin1String(back->back) == QLatin1String(route->mark))
        found = conn.select(QStringLiteral("SELECT s.DocNo, s.TranDate FROM ConversionLinks l JOIN Transactions s ON "
                                           "s.TranNo = l.SourceTranNo WHERE l.TargetTranNo = ? AND s.TranType = ? "
                                           "AND s.TranNo <> ? ORDER BY s.TranNo DESC LIMIT 1"),
                            {source, targetKind, gone});
    const QString number = found.rows.empty() ? QString() : found.rows.front().at(0).toString();
    const QString date = found.rows.empty() ? QString() : textDate(found.rows.front().at(1));
    // The mark's columns are the routes' own names, never typed text.
    QString sql = QStringLiteral("UPDATE Transactions SET %1 = ?").arg(QLatin1String(route->mark));
    db::Params params{number};
    if (*route->markDate != '\0') {
        sql += QStringLiteral(", %1 = ?").arg(QLatin1String(route->markDate));
        params << date;
    }
    params << source;
    conn.execute(sql + QStringLiteral(" WHERE TranNo = ?"), params);
}

} // namespace

std::vector<ConversionPath> relatedDocuments(db::Connection& conn, qint64 tranNo, const std::vector<int>& kinds,
                                             bool* cut)
{
    if (cut)
        *cut = false;
    const std::optional<Document> start = readDocument(conn, tranNo);
    if (!start)
        return {};
    // Breadth first, so that each document is reached the shortest way; every document is read
    // once. What was made by conversion is followed whole first, so that typed references,
    // which may be many (a standing order named by every delivery), never hide it.
    struct Met {
        Document doc;
        Relation how;
        std::size_t from; // index of the document before; the start is its own
    };
    std::vector<Met> met{{*start, Relation::ConvertedTo, 0}};
    const auto meet = [&met](std::deque<std::size_t>& pending, std::size_t at,
                             const std::vector<std::pair<Document, Relation>>& next) {
        for (const auto& [doc, how] : next) {
            if (std::any_of(met.begin(), met.end(), [&](const Met& m) { return m.doc.tranNo == doc.tranNo; }))
                continue;
            met.push_back({doc, how, at});
            pending.push_back(met.size() - 1);
        }
    };
    bool stopped = false;
    std::deque<std::size_t> pending{0};
    while (!pending.empty() && !(stopped = met.size() >= MostDocuments)) {
        const std::size_t at = pending.front();
        pending.pop_front();
        meet(pending, at, linkedWith(conn, met[at].doc));
    }
    // Then the references of each, and whatever those lead to, links and references alike.
    for (std::size_t i = 0; i < met.size(); ++i)
        pending.push_back(i);
    std::vector<bool> referencesRead(met.size(), false);
    while (!stopped && !pending.empty() && !(stopped = met.size() >= MostDocuments)) {
        const std::size_t at = pending.front();
        pending.pop_front();
        if (at < referencesRead.size() && referencesRead[at])
            continue;
        if (at < referencesRead.size())
            referencesRead[at] = true;
        else
            meet(pending, at, linkedWith(conn, met[at].doc));
        meet(pending, at, referencedWith(conn, met[at].doc));
    }
    if (cut)
        *cut = stopped && !pending.empty();
    std::vector<ConversionPath> out;
    for (std::size_t i = 1; i < met.size(); ++i) {
        if (std::find(kinds.begin(), kinds.end(), met[i].doc.tranType) == kinds.end() || met[i].doc.cancelled)
            continue;
        ConversionPath path;
        for (std::size_t j = i; j != 0; j = met[j].from)
            path.insert(path.begin(), {met[j].doc.tranType, met[j].doc.tranNo, met[j].doc.docNo, met[j].how});
        out.push_back(std::move(path));
    }
    return out;
}

std::vector<ConversionPath> relatedDocuments(db::Connection& conn, qint64 tranNo, int kind, bool* cut)
{
    return relatedDocuments(conn, tranNo, std::vector<int>{kind}, cut);
}

std::vector<qint64> askedKeys(const std::vector<ConversionPath>& paths, bool cut)
{
    std::vector<qint64> out = pathEnds(paths);
    if (cut)
        out.push_back(NotAllSearched);
    return out;
}

std::vector<ConversionPath> unaskedRelated(db::Connection& conn, qint64 tranNo, const std::vector<int>& kinds,
                                           const std::vector<qint64>& asked, bool* cutUnasked)
{
    bool cut = false;
    std::vector<ConversionPath> unasked = relatedDocuments(conn, tranNo, kinds, &cut);
    std::erase_if(unasked, [&asked](const ConversionPath& p) {
        return std::find(asked.begin(), asked.end(), p.back().tranNo) != asked.end();
    });
    if (cutUnasked)
        *cutUnasked = cut && std::find(asked.begin(), asked.end(), NotAllSearched) == asked.end();
    return unasked;
}

QString relationText(const std::vector<ConversionPath>& paths, bool cut)
{
    // A message names the first few; a standing order delivered hundreds of times says how many.
    constexpr std::size_t MostNamed = 10;
    const std::size_t named = std::min(paths.size(), MostNamed);
    const QString known = relationText(std::vector<ConversionPath>(paths.begin(), paths.begin() + std::ptrdiff_t(named)));
    QString more;
    if (cut)
        more = QStringLiteral("goes with more than %1 other documents, too many to search them all").arg(MostDocuments);
    else if (paths.size() > named)
        more = QStringLiteral("goes with %1 other documents").arg(paths.size() - named);
    if (more.isEmpty())
        return known;
    return known.isEmpty() ? more : known + QStringLiteral(", and ") + more;
}

std::vector<qint64> pathEnds(const std::vector<ConversionPath>& paths)
{
    std::vector<qint64> out;
    for (const ConversionPath& p : paths)
        if (!p.empty())
            out.push_back(p.back().tranNo);
    return out;
}

QString relationText(const std::vector<ConversionPath>& paths)
{
    // The paths as a tree, so that a document on the way to two is named once.
    std::vector<Branch> roots;
    for (const ConversionPath& p : paths) {
        std::vector<Branch>* level = &roots;
        for (const ConvertedStep& s : p) {
            auto it = std::find_if(level->begin(), level->end(),
                                   [&s](const Branch& b) { return b.step.tranNo == s.tranNo; });
            if (it == level->end()) {
                level->push_back({s, {}});
                it = level->end() - 1;
            }
            level = &it->next;
        }
    }
    return branchesText(roots);
}

void linkConversion(db::Connection& conn, qint64 source, qint64 target)
{
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ConversionLinks (SourceTranNo, TargetTranNo) VALUES (?, ?)"),
                 {source, target});
    refreshSourceMarks(conn, target);
}

void refreshSourceMarks(db::Connection& conn, qint64 tranNo, qint64 gone)
{
    const auto rs = conn.select(QStringLiteral("SELECT s.TranNo, s.TranType, t.TranType FROM ConversionLinks l JOIN "
                                               "Transactions s ON s.TranNo = l.SourceTranNo JOIN Transactions t ON "
                                               "t.TranNo = l.TargetTranNo WHERE l.TargetTranNo = ?"),
                                {tranNo});
    for (const auto& r : rs.rows)
        refreshMark(conn, db::value::toInteger(r.at(0)), int(db::value::toInteger(r.at(1))),
                    int(db::value::toInteger(r.at(2))), gone);
}

void carryConversionMarks(db::Connection& conn, int tranType, int fyid, qint64 party, qint64 from, qint64 to,
                          const QString& toDate)
{
    for (const ConversionReference* r : referencesNaming(tranType)) {
        // The columns are the routes' own names, never typed text.
        QString sql = QStringLiteral("UPDATE Transactions SET %1 = ?").arg(r->numberColumn);
        db::Params params{QString::number(to)};
        if (!r->dateColumn.isEmpty()) {
            sql += QStringLiteral(", %1 = ?").arg(r->dateColumn);
            params << toDate;
        }
        params << fyid << r->holderKind << party << from << from;
        conn.execute(sql + QStringLiteral(" WHERE fyid = ? AND TranType = ? AND partycode2 IS ? AND ") +
                         appdb::namesSerialSql(r->numberColumn) + QStringLiteral(" AND ") +
                         notForgottenSql(QStringLiteral("Transactions.TranNo"), r->numberColumn, QStringLiteral("?")),
                     params);
    }
}

void forgetDeletedConversion(db::Connection& conn, qint64 tranNo)
{
    refreshSourceMarks(conn, tranNo, tranNo);
    const std::optional<Document> d = readDocument(conn, tranNo);
    if (!d)
        return;
    // What names it keeps its text; whatever takes its serial later is not what it names.
    for (const ConversionReference* r : referencesNaming(d->tranType))
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO ForgottenReferences (HolderTranNo, NumberColumn, DocNo) "
                                    "SELECT t.TranNo, '%1', ? FROM Transactions t WHERE t.fyid = ? AND t.TranType = ? "
                                    "AND t.partycode2 IS ? AND ")
                             .arg(r->numberColumn) +
                         appdb::namesSerialSql(QStringLiteral("t.") + r->numberColumn),
                     {d->docNo, d->fyid, r->holderKind, d->party, d->docNo});
}

QString restoreConvertedQuestion(db::Connection& conn, qint64 tranNo, std::vector<qint64>* asked)
{
    const std::optional<Document> d = readDocument(conn, tranNo);
    if (!d)
        return {};
    bool cut = false;
    const std::vector<ConversionPath> related = relatedDocuments(conn, tranNo, d->tranType, &cut);
    if (asked)
        *asked = askedKeys(related, cut);
    if (related.empty() && !cut)
        return {};
    return QStringLiteral("%1 %2. Undo its cancellation all the same?")
        .arg(documentCaption(d->tranType, d->docNo), relationText(related, cut));
}

void refuseUnaskedRestore(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked)
{
    const std::optional<Document> d = readDocument(conn, tranNo);
    if (!d)
        return;
    bool cut = false;
    const std::vector<ConversionPath> unasked = unaskedRelated(conn, tranNo, {d->tranType}, asked, &cut);
    if (!unasked.empty() || cut)
        throw PostingRefused(QStringLiteral("%1 %2 meanwhile elsewhere. Its cancellation is not undone.")
                                 .arg(documentCaption(d->tranType, d->docNo), relationText(unasked, cut)));
}

} // namespace vouchers
