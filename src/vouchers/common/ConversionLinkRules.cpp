#include "vouchers/common/ConversionLinkRules.h"

#include "db/ConversionLinks.h"
#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/ConversionRules.h"
#include "db/NamingRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"

#include <QDate>

#include <algorithm>
#include <deque>
#include <unordered_set>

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

// The typed reference (an order number a user types) that a reference field of kind `holder`
// in `column` naming kind `named` is, if it is one: what such a field names is decided by the one
// naming rule (typedNamingSql), not by its serial alone.
const TypedReference* typedReferenceOf(int holder, const QString& column, int named)
{
    for (const TypedReference* t : typedReferences())
        if (t->column == column && t->namedKind == named &&
            std::find(t->holderKinds.begin(), t->holderKinds.end(), holder) != t->holderKinds.end())
            return t;
    return nullptr;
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

// What one document leads to, read up to a number of rows a statement: `whole` false when a
// statement held more.
struct Reached {
    std::vector<std::pair<Document, Relation>> documents;
    bool whole = true;
};

// The rows of `sql` (ending where a LIMIT may follow), `most` of them at most, each reached as
// `how`.
void reach(db::Connection& conn, Reached& out, const QString& sql, db::Params params, std::size_t most, Relation how)
{
    params << qint64(most + 1);
    std::vector<Document> found = documents(conn.select(sql + QStringLiteral(" LIMIT ?"), params));
    if (found.size() > most) {
        found.resize(most);
        out.whole = false;
    }
    for (const Document& n : found)
        out.documents.emplace_back(n, how);
}

// The documents `d` is linked with: what was made from it, what it was made from.
Reached linkedWith(db::Connection& conn, const Document& d, std::size_t most)
{
    Reached out;
    reach(conn, out,
          QStringLiteral("SELECT ") + DocumentColumns +
              QStringLiteral(" FROM ConversionLinks l JOIN Transactions t ON t.TranNo = l.TargetTranNo WHERE "
                             "l.SourceTranNo = ? ORDER BY t.TranNo"),
          {d.tranNo}, most, Relation::ConvertedTo);
    reach(conn, out,
          QStringLiteral("SELECT ") + DocumentColumns +
              QStringLiteral(" FROM ConversionLinks l JOIN Transactions t ON t.TranNo = l.SourceTranNo WHERE "
                             "l.TargetTranNo = ? ORDER BY t.TranNo"),
          {d.tranNo}, most, Relation::MadeFrom);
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
// own reference fields name and what names it in theirs, of its own party and year only. Each
// statement is served by an index on what it asks (the serial named, its kind and year; a
// customer order reference), never by the party's every document.
Reached referencedWith(db::Connection& conn, const Document& d, std::size_t most)
{
    Reached out;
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
            if (!docNo || typedReferenceOf(d.tranType, held[i]->numberColumn, held[i]->namedKind))
                continue;
            reach(conn, out,
                  QStringLiteral("SELECT ") + DocumentColumns +
                      QStringLiteral(" FROM Transactions t WHERE t.fyid = ? AND t.TranType = ? AND t.DocNo = ? "
                                     "AND t.partycode2 IS ? AND ") +
                      notForgottenSql(QStringLiteral("?"), held[i]->numberColumn, QStringLiteral("t.DocNo")) +
                      QStringLiteral(" AND NOT ") + madeFromKindSql(QStringLiteral("?"), held[i]->namedKind) +
                      QStringLiteral(" ORDER BY t.Cancel, t.TranNo"),
                  {d.fyid, held[i]->namedKind, *docNo, d.party, d.tranNo, d.tranNo, d.tranNo}, most, Relation::Names);
        }
    }
    if (d.docNo > 0)
        for (const ConversionReference* r : referencesNaming(d.tranType)) {
            if (typedReferenceOf(r->holderKind, r->numberColumn, r->namedKind))
                continue;
            reach(conn, out,
                  QStringLiteral("SELECT ") + DocumentColumns +
                      QStringLiteral(" FROM Transactions t WHERE ") +
                      appdb::namesSerialSql(QStringLiteral("t.") + r->numberColumn) +
                      QStringLiteral(" AND t.TranType = ? AND t.fyid = ? AND t.partycode2 IS ? AND ") +
                      notForgottenSql(QStringLiteral("t.TranNo"), r->numberColumn, QStringLiteral("?")) +
                      QStringLiteral(" AND NOT ") + madeFromKindSql(QStringLiteral("t.TranNo"), d.tranType) +
                      QStringLiteral(" ORDER BY t.TranNo"),
                  {d.docNo, r->holderKind, d.fyid, d.party, d.docNo}, most, Relation::NamedBy);
        }
    // An order is named by the documents of its party whose order-number box names it by the one
    // rule (typedNamingSql: of two orders sharing that reference, the one of the date beside it),
    // as the order tracking counts them; such a document names that one order.
    for (const TypedReference* ref : typedReferences()) {
        const bool isOrder = d.tranType == ref->namedKind;
        const bool holds = std::find(ref->holderKinds.begin(), ref->holderKinds.end(), d.tranType) != ref->holderKinds.end();
        if (!isOrder && !holds)
            continue;
        const SqlPart pairs =
            isOrder ? typedNamingSql(*ref, {QStringLiteral("h.TranType IN (%1)").arg(appdb::kindList(ref->holderKinds)), {}},
                                     {QStringLiteral("o.TranNo = ?"), {d.tranNo}}, Holders{},
                                     NamingDrive::Named)
                    : typedNamingSql(*ref, {QStringLiteral("h.TranNo = ?"), {d.tranNo}}, {});
        reach(conn, out,
              QStringLiteral("SELECT ") + DocumentColumns +
                  QStringLiteral(" FROM (%1) p JOIN Transactions t ON t.TranNo = p.%2 ORDER BY t.TranNo")
                      .arg(pairs.sql, isOrder ? QStringLiteral("HolderTranNo") : QStringLiteral("NamedTranNo")),
              pairs.params, most, isOrder ? Relation::NamedBy : Relation::Names);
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

// What is said of each document stays with it: the documents with conversions of their own come
// after the others of their verb, and the verb holding one after the other verbs, so that a
// ", which …" clause runs to the end of the sentence; a clause something else follows is closed
// in brackets. Else "Delivery Challan No. 3, which was converted to Sale Invoice No. 7 and to Sale
// Invoice No. 5" would hang on the challan what was made from the order. `followed`: the sentence
// goes on after these words.
QString branchesText(const std::vector<Branch>& level, bool followed = false)
{
    struct Group {
        const Verb* verb;
        std::vector<const Branch*> items;
        bool said = false; // one of its items has a clause of its own
    };
    std::vector<Group> groups;
    for (const Verb& v : Verbs) {
        Group g{&v, {}};
        for (const Branch& b : level)
            if (b.step.how == v.how)
                g.items.push_back(&b);
        if (g.items.empty())
            continue;
        std::stable_partition(g.items.begin(), g.items.end(), [](const Branch* b) { return b->next.empty(); });
        g.said = !g.items.back()->next.empty();
        groups.push_back(std::move(g));
    }
    std::stable_partition(groups.begin(), groups.end(), [](const Group& g) { return !g.said; });
    QStringList out;
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        QStringList items;
        for (std::size_t i = 0; i < g.items.size(); ++i) {
            const Branch& b = *g.items[i];
            QString item = documentCaption(b.step.tranType, b.step.docNo);
            if (!b.next.empty()) {
                const bool last = !followed && gi + 1 == groups.size() && i + 1 == g.items.size();
                item += last ? QStringLiteral(", which ") + branchesText(b.next)
                             : QStringLiteral(" (which ") + branchesText(b.next) + u')';
            }
            items << item;
        }
        out << QLatin1String(g.verb->words) + items.join(QLatin1String(g.verb->joiner));
    }
    return out.join(QStringLiteral(" and "));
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
        bool linksRead = false;
    };
    std::vector<Met> met{{*start, Relation::ConvertedTo, 0}};
    std::unordered_set<qint64> seen{start->tranNo};
    // Every document met is read (what it leads to asked), so that a family of 501 is counted,
    // not guessed at. Once the search has met more than MostDocuments others, a document read
    // that leads to one more ends it, and so does a statement holding more rows than it read:
    // then a document is left unread and the search is cut.
    bool stopped = false;
    const auto full = [&met] { return met.size() - 1 > MostDocuments; };
    // A statement reads no more rows than could still be new before the search is full.
    const auto most = [&met] { return met.size() + MostDocuments; };
    const auto meet = [&met, &seen, &stopped, &full](std::deque<std::size_t>& pending, std::size_t at,
                                                     const Reached& next) {
        const bool wasFull = full();
        if (!next.whole)
            stopped = true;
        for (const auto& [doc, how] : next.documents) {
            if (seen.count(doc.tranNo))
                continue;
            if (wasFull) {
                stopped = true;
                return;
            }
            seen.insert(doc.tranNo);
            met.push_back({doc, how, at});
            pending.push_back(met.size() - 1);
        }
    };
    std::deque<std::size_t> pending{0};
    while (!pending.empty() && !stopped) {
        const std::size_t at = pending.front();
        pending.pop_front();
        meet(pending, at, linkedWith(conn, met[at].doc, most()));
        met[at].linksRead = true;
    }
    // Then the references of each, and whatever those lead to, links and references alike.
    pending.clear();
    for (std::size_t i = 0; i < met.size(); ++i)
        pending.push_back(i);
    while (!pending.empty() && !stopped) {
        const std::size_t at = pending.front();
        pending.pop_front();
        if (!met[at].linksRead) {
            meet(pending, at, linkedWith(conn, met[at].doc, most()));
            met[at].linksRead = true;
        }
        if (!stopped)
            meet(pending, at, referencedWith(conn, met[at].doc, most()));
    }
    if (cut)
        *cut = stopped;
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

namespace {

// A message names the first few; a standing order delivered hundreds of times says how many.
constexpr std::size_t MostNamed = 10;

QString treeText(const std::vector<ConversionPath>& paths, bool followed);

// The first few named; `followed`: the sentence goes on to count the others.
QString namedText(const std::vector<ConversionPath>& paths, bool followed = false)
{
    const std::size_t named = std::min(paths.size(), MostNamed);
    return treeText(std::vector<ConversionPath>(paths.begin(), paths.begin() + std::ptrdiff_t(named)), followed);
}

// How many others the paths beyond the named ones count: "goes with 392 other documents"; empty
// when all are named.
QString countedText(const std::vector<ConversionPath>& paths)
{
    if (paths.size() <= MostNamed)
        return {};
    return QStringLiteral("goes with %1 other documents").arg(paths.size() - MostNamed);
}

QString joined(const QString& first, const QString& then)
{
    if (first.isEmpty() || then.isEmpty())
        return first + then;
    return first + QStringLiteral(", and ") + then;
}

// A cut search met more than MostDocuments others and left one unread: beside the ones named, it
// goes with more than MostDocuments less those. "goes with more than 490 other documents, too
// many to search them all" after ten named.
QString uncountedText(const std::vector<ConversionPath>& paths, const QString& verb = QStringLiteral("goes"),
                      const QString& meanwhile = {})
{
    return QStringLiteral("%1 with more than %2 other documents%3, too many to search them all")
        .arg(verb, QString::number(MostDocuments - std::min(paths.size(), MostNamed)), meanwhile);
}

} // namespace

QString relationText(const std::vector<ConversionPath>& paths, bool cut)
{
    const QString others = cut ? uncountedText(paths) : countedText(paths);
    return joined(namedText(paths, !others.isEmpty()), others);
}

QString relationTextMeanwhile(const std::vector<ConversionPath>& paths, bool cut)
{
    const QString meanwhile = QStringLiteral(" meanwhile elsewhere");
    if (!cut)
        return joined(namedText(paths, !countedText(paths).isEmpty()), countedText(paths)) + meanwhile;
    // What was written meanwhile comes first; that the search could not read it all after.
    const QString named = namedText(paths, true);
    if (named.isEmpty())
        return uncountedText(paths, QStringLiteral("came to go"), meanwhile);
    return named + meanwhile + QStringLiteral(", and ") + uncountedText(paths);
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
    return treeText(paths, false);
}

namespace {

QString treeText(const std::vector<ConversionPath>& paths, bool followed)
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
    return branchesText(roots, followed);
}

} // namespace

void linkConversion(db::Connection& conn, qint64 source, qint64 target)
{
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ConversionLinks (SourceTranNo, TargetTranNo) VALUES (?, ?)"),
                 {source, target});
    // Made from an order (or from what was made from one), it names that order by the link: what
    // its save found its typed reference to name is not kept beside it.
    for (const TypedReference* ref : typedReferences())
        conn.execute(QStringLiteral("DELETE FROM TypedLinks WHERE HolderTranNo = ? AND ") +
                         madeFromKindSql(QStringLiteral("TypedLinks.HolderTranNo"), ref->namedKind),
                     {target});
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

namespace {

// The SET item that carries the date box `column` (a route's own name, never typed text) where it
// still holds the date it was written with, the two dates bound in that order; other text the
// user typed there stays.
QString carriedDateSql(const QString& column)
{
    return QStringLiteral("%1 = CASE trim(%1) WHEN ? THEN ? ELSE %1 END").arg(column);
}

} // namespace

void carryConversionMarks(db::Connection& conn, const Rekey& k)
{
    if (k.from <= 0)
        return; // a document without a serial is named by none
    // A document that had no date left no box holding it: none matches.
    const db::Params dates{k.fromDate.isValid() ? QVariant(k.fromDate.toString(TextDateFormat)) : QVariant(),
                           k.toDate.toString(TextDateFormat)};
    // What was made from it names it by its link, whatever party either holds now: each
    // document's column that keeps its serial, where it still names it, and the date beside.
    for (const appdb::ConversionColumns& c : appdb::conversionColumns()) {
        if (c.source != k.tranType || *c.back == '\0')
            continue;
        // The columns are the routes' own names, never typed text.
        const auto made = conn.select(QStringLiteral("SELECT t.TranNo, t.%1 FROM ConversionLinks l JOIN Transactions t "
                                                     "ON t.TranNo = l.TargetTranNo WHERE l.SourceTranNo = ? AND "
                                                     "t.TranType = ?")
                                          .arg(QLatin1String(c.back)),
                                      {k.tranNo, c.target});
        QString sql = QStringLiteral("UPDATE Transactions SET %1 = ?").arg(QLatin1String(c.back));
        if (*c.backDate != '\0')
            sql += QStringLiteral(", ") + carriedDateSql(QLatin1String(c.backDate));
        sql += QStringLiteral(" WHERE TranNo = ?");
        for (const auto& r : made.rows) {
            if (namedSerial(r.at(1)) != k.from)
                continue;
            db::Params params{QString::number(k.to)};
            if (*c.backDate != '\0')
                params += dates;
            params << r.at(0);
            conn.execute(sql, params);
        }
    }
    // What it was made from names it by the source's mark, which the links give
    // (refreshSourceMarks). Then the references of its party's documents that name it by their
    // text, typed or kept from before, unless made from another document of its kind: that one is
    // what they name, whatever the text reads.
    for (const ConversionReference* r : referencesNaming(k.tranType)) {
        // A typed reference is carried by the one rule before the header was written
        // (carryOwnReference).
        if (typedReferenceOf(r->holderKind, r->numberColumn, r->namedKind))
            continue;
        // The columns are the routes' own names, never typed text.
        QString sql = QStringLiteral("UPDATE Transactions SET %1 = ?").arg(r->numberColumn);
        db::Params params{QString::number(k.to)};
        if (!r->dateColumn.isEmpty()) {
            sql += QStringLiteral(", ") + carriedDateSql(r->dateColumn);
            params += dates;
        }
        params << k.from << r->holderKind << k.fyid << k.party << k.from;
        // A holder carried onto another serial loses what a delete recorded of its old text
        // (ForgottenReferences_Retyped): it names by the rules again.
        conn.execute(sql + QStringLiteral(" WHERE ") + appdb::namesSerialSql(r->numberColumn) +
                         QStringLiteral(" AND TranType = ? AND fyid = ? AND partycode2 IS ? AND ") +
                         notForgottenSql(QStringLiteral("Transactions.TranNo"), r->numberColumn, QStringLiteral("?")) +
                         QStringLiteral(" AND NOT ") + madeFromKindSql(QStringLiteral("Transactions.TranNo"), k.tranType),
                     params);
    }
    // Then the date box beside each typed reference that names it by its own reference rather
    // than its serial (a sale order's date beside its customer order reference), in every
    // document the one rule says named it before the save (its header is written already: the
    // rule is asked as of its old date): what was made from it or from what was made from it (an
    // order's challan's invoice), and what its party's documents name it by (of two orders of
    // the reference and that day, the one the rule chose). So what names it by its date names it
    // by its new date. A reference by serial carries its date with its serial, above.
    const DatedBefore before{k.tranNo, k.fromDate};
    for (const TypedReference* ref : typedReferences()) {
        if (ref->namedKind != k.tranType || ref->bySerial)
            continue;
        // The columns are the reference's own names, never typed text.
        const SqlPart holders = namedDocumentsSql(
            *ref,
            {QStringLiteral("h.TranType IN (%1) AND trim(h.%2) = ?").arg(appdb::kindList(ref->holderKinds), ref->dateColumn),
             {dates.front()}},
            {QStringLiteral("o.TranNo = ?"), {k.tranNo}}, Holders{}, NamingDrive::Named,
            &before);
        // A holder made from another document of that day as well may hold that one's date. One
        // statement for every holder, however many.
        const QString held = QStringLiteral("SELECT HolderTranNo FROM (%1)").arg(holders.sql);
        const SqlPart others = namedDocumentsSql(*ref, {QStringLiteral("h.TranNo IN (%1)").arg(held), holders.params},
                                                 {QStringLiteral("o.TranNo <> ? AND o.TranDate = ?"), {k.tranNo, k.fromDate}},
                                                 Holders{}, NamingDrive::Holders, &before);
        conn.execute(QStringLiteral("UPDATE Transactions SET %1 = ? WHERE TranNo IN (%2) AND TranNo NOT IN (SELECT "
                                    "HolderTranNo FROM (%3))")
                         .arg(ref->dateColumn, held, others.sql),
                     db::Params{dates.back()} + holders.params + others.params);
    }
}

void carryOwnReference(db::Connection& conn, qint64 tranNo, int tranType, const OwnReference& to)
{
    for (const TypedReference* ref : typedReferences()) {
        if (ref->namedKind != tranType)
            continue;
        // The column is the reference's own name, never typed text.
        const auto stored = conn.select(QStringLiteral("SELECT %1, TranDate FROM Transactions WHERE TranNo = ?")
                                            .arg(ref->bySerial ? QStringLiteral("DocNo") : ref->column),
                                        {tranNo});
        if (stored.rows.empty())
            return;
        const QString was = db::value::toText(stored.rows.front().at(0));
        const QDate dated = QDate::fromString(db::value::toText(stored.rows.front().at(1)).left(10), Qt::ISODate);
        const QString now = ref->bySerial ? QString::number(to.serial) : to.text;
        const bool rekeyed = now != was;
        // The date box beside a serial goes with it; beside a customer order reference it is
        // carried by the rule as of the old date, after the header (carryConversionMarks).
        const bool redated = ref->bySerial && dated.isValid() && dated != to.date;
        if (was.trimmed().isEmpty() || (!rekeyed && !redated))
            continue;
        QStringList set;
        db::Params params;
        if (rekeyed) {
            set << QStringLiteral("%1 = ?").arg(ref->column);
            params << now;
        }
        if (redated) {
            set << carriedDateSql(ref->dateColumn);
            params << dated.toString(TextDateFormat) << to.date.toString(TextDateFormat);
        }
        const SqlPart holders =
            keptNamedDocumentsSql(*ref, {}, {QStringLiteral("o.TranNo = ?"), {tranNo}}, NamingDrive::Named);
        params += holders.params;
        const QString reads = ref->bySerial ? appdb::namesSerialSql(ref->column)
                                            : QStringLiteral("trim(%1) = trim(?) COLLATE NOCASE").arg(ref->column);
        params << (ref->bySerial ? QVariant(was.toLongLong()) : QVariant(was));
        conn.execute(QStringLiteral("UPDATE Transactions SET %1 WHERE TranNo IN (SELECT HolderTranNo FROM (%2)) AND %3")
                         .arg(set.join(QStringLiteral(", ")), holders.sql, reads),
                     params);
    }
}

void forgetDeletedConversion(db::Connection& conn, qint64 tranNo)
{
    refreshSourceMarks(conn, tranNo, tranNo);
    const std::optional<Document> d = readDocument(conn, tranNo);
    if (!d || d->docNo <= 0)
        return;
    // What names it keeps its text; whatever takes its serial later is not what it names. The
    // holders of its serial recorded are those the one rule says name it, as its question found
    // them: what is linked with it, whatever party either holds now; else those of its party not
    // made from another document of its kind.
    // A typed reference keyed to it is among them whatever its party; one keyed to another is not.
    for (const ConversionReference* r : referencesNaming(d->tranType)) {
        const bool typed = typedReferenceOf(r->holderKind, r->numberColumn, r->namedKind) != nullptr;
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO ForgottenReferences (HolderTranNo, NumberColumn, DocNo) "
                                    "SELECT t.TranNo, '%1', ? FROM Transactions t WHERE ")
                             .arg(r->numberColumn) +
                         appdb::namesSerialSql(QStringLiteral("t.") + r->numberColumn) +
                         QStringLiteral(" AND t.TranType = ? AND t.fyid = ? AND (EXISTS (SELECT 1 FROM ConversionLinks l "
                                        "WHERE (l.SourceTranNo = ? AND l.TargetTranNo = t.TranNo) OR (l.SourceTranNo = "
                                        "t.TranNo AND l.TargetTranNo = ?)) OR EXISTS (SELECT 1 FROM TypedLinks k WHERE "
                                        "k.HolderTranNo = t.TranNo AND k.NamedTranNo = ?) OR (t.partycode2 IS ? AND NOT ") +
                         madeFromKindSql(QStringLiteral("t.TranNo"), d->tranType) +
                         (typed ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TypedLinks k WHERE k.HolderTranNo = "
                                                 "t.TranNo)")
                                : QString()) +
                         QStringLiteral("))"),
                     {d->docNo, d->docNo, r->holderKind, d->fyid, d->tranNo, d->tranNo, d->tranNo, d->party});
    }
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
        throw PostingRefused(QStringLiteral("%1 %2. Its cancellation is not undone.")
                                 .arg(documentCaption(d->tranType, d->docNo), relationTextMeanwhile(unasked, cut)));
}

} // namespace vouchers
