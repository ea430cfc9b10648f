/*
 * Reads what the side panels of the document forms show: an account's balance, an item's stock, an
 * item's latest lines, and the order behind a typed number. Balances come from kept yearly totals
 * and are turned into text separately, so a caller can have the amount and the wording. Item
 * history is built as a query first and then read by column position. Order look-ups rest on
 * namedDocumentsSql: namedOrder works from what the window holds, orderNamedBy from the saved
 * document, and heldOrder from the order's own key. The functions only read the database, through
 * the connection passed in.
 */
#include "vouchers/common/PanelRules.h"

#include "db/DocumentKinds.h"
#include "db/KeptTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "shell/StockBalance.h"
#include "vouchers/common/LookupRules.h"
#include "db/NamingRules.h"

namespace vouchers {

namespace val = db::value;

std::optional<text::Money> accountYearBalance(db::Connection& conn, qint64 accCode, int fyId)
{
    // The kept totals of the year, not the lines: a cash account's panel reads a few rows
    // however many lines it has. An account without a line has no balance.
    const appdb::TotalsPart year = appdb::accountTotalsThrough(fyId);
    db::Params params = year.params;
    // Bound last, because its mark stands after the subquery that uses the year's own values.
    params << accCode;
    std::optional<text::Money> balance;
    conn.forEachRow(QStringLiteral("SELECT SUM(Lines), SUM(Debit) - SUM(Credit) FROM (%1) WHERE AccCode = ?").arg(year.sql),
                    params, [&balance](const std::vector<QVariant>& r) {
                        // A SUM without GROUP BY returns one row even when no total matches the
                        // account, so the number of lines decides, not the presence of a row.
                        // Lines that cancel out give a balance of 0; no lines give nullopt.
                        if (val::toInteger(r[0]) > 0)
                            balance = val::toMoney(r[1]);
                        return false;
                    });
    return balance;
}

QString balanceText(const std::optional<text::Money>& balance)
{
    if (!balance)
        return NoBalanceText;
    // The balance is debit minus credit and its sign becomes the suffix: 250 reads as Dr, -250 as
    // the same amount with Cr. Exactly 0 is not above zero and reads as Cr.
    return balance->abs().toPlainString(2, text::Rounding::HalfAwayFromZero)
        + (*balance > text::Money() ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

std::optional<AccountBalance> shownAccountBalance(db::Connection& conn, const QString& codeText, int fyId)
{
    // Text that is not a plain code gives nullopt, so no balance is shown. A valid code without
    // lines still gives an AccountBalance, with amount 0 and NoBalanceText. The check also ensures
    // that toLongLong below succeeds.
    if (classifyCode(codeText) != CodeText::Code)
        return std::nullopt;
    const std::optional<text::Money> balance = accountYearBalance(conn, codeText.toLongLong(), fyId);
    return AccountBalance{balance.value_or(text::Money()), balanceText(balance)};
}

namespace {

// The quantity format of the item grids and the stock reports.
constexpr char16_t QuantityFormat[] = u"0.00;(0.00)";

} // namespace

QString stockBalanceText(db::Connection& conn, const QString& itemCode, const QString& unit, int fyId,
                         const appdb::CountedKinds& invMove)
{
    const std::optional<double> balance = shell::stockBalance(conn, itemCode, fyId, invMove);
    // At the quantity format of the grids and reports; what shows as no quantity there is "0".
    static const QString none = text::formatNumber(0.0, QuantityFormat);
    QString shown = balance ? text::formatNumber(*balance, QuantityFormat) : none;
    // The formatted texts are compared, not the numbers, so a remainder such as 0.001, which
    // rounds to 0.00, also shows as "0". An item without a balance takes the same path.
    if (shown == none)
        shown = QStringLiteral("0");
    return shown + QLatin1Char(' ') + unit;
}

LookupQuery itemHistoryQuery(const QString& itemCode, std::optional<qint64> partyCode, int fyId, const HistoryKind& kind)
{
    // The quantity column goes into the text itself, since a column name cannot be bound; it must
    // therefore come from the program and never from user input. itemHistory reads these columns
    // by position, so a change in their order must be made there too.
    const QString columns = QStringLiteral("SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, "
                                           "Transactions.text1, StockFlow.")
        + kind.quantityColumn + QStringLiteral(", StockFlow.Unit, StockFlow.Rate, StockFlow.GrossAmt ");
    // Within a date the later TranNo (or the lower DocNo) first sorts one date's lines at a
    // time. The lines carry their document's kind, year and party
    // (LineDate is its date), so the index holds exactly the lines asked for, newest first;
    // each document is looked up by its TranNo for what the panel shows.
    const QString within =
        kind.newestDocumentFirst ? QStringLiteral("StockFlow.TranNo DESC, ") : QStringLiteral("Transactions.DocNo, ");
    // SQLite refuses a statement whose INDEXED BY index is missing or cannot be used, so these
    // names and the conditions below must change together with the schema. The party index is
    // chosen exactly when the party condition is present.
    const QString index = partyCode ? QStringLiteral("StockFlow_ItemParty") : QStringLiteral("StockFlow_ItemNewest");
    const QString party = partyCode ? QStringLiteral("StockFlow.LineParty = ? AND ") : QString();
    // In SQLite, CROSS JOIN fixes the loop order: StockFlow is walked through the index and
    // Transactions is looked up for each line. Cancelled documents drop out at that look-up,
    // before LIMIT counts, so they do not use up the rows asked for.
    LookupQuery q{columns + QStringLiteral("FROM StockFlow INDEXED BY ") + index +
                      QStringLiteral(" CROSS JOIN Transactions ON Transactions.TranNo = StockFlow.TranNo "
                                     "WHERE StockFlow.ItemCode = ? AND ") +
                      party +
                      QStringLiteral("StockFlow.LineKind = ? AND StockFlow.LineYear = ? AND Transactions.Cancel = 0 "
                                     "ORDER BY StockFlow.LineDate DESC, ") +
                      within + QStringLiteral("StockFlow.Serial, StockFlow.FlowId LIMIT ?"),
                  {itemCode}};
    // The party's mark stands between the item and the kind, so its value must be added before the
    // rest. The full order is item, party if given, kind, year, row limit.
    if (partyCode)
        q.params << *partyCode;
    q.params << kind.tranType << fyId << kind.rows;
    return q;
}

std::vector<HistoryLine> itemHistory(db::Connection& conn, const QString& itemCode, std::optional<qint64> partyCode,
                                     int fyId, const HistoryKind& kind)
{
    const LookupQuery q = itemHistoryQuery(itemCode, partyCode, fyId, kind);
    const db::ResultSet rs = conn.select(q.sql, q.params);
    std::vector<HistoryLine> lines;
    lines.reserve(rs.rows.size());
    for (const auto& row : rs.rows) {
        HistoryLine l;
        // Positions 0 to 7 follow the SELECT list of itemHistoryQuery; position 4 is whichever
        // quantity column the kind names.
        l.tranNo = val::toInteger(row.at(0));
        l.docNo = val::toInteger(row.at(1));
        l.tranDate = val::toDate(row.at(2));
        l.party = val::toText(row.at(3));
        l.quantity = val::toReal(row.at(4));
        l.unit = val::toText(row.at(5));
        l.rate = val::toMoney(row.at(6));
        l.grossAmt = val::toMoney(row.at(7));
        lines.push_back(l);
    }
    return lines;
}

QString historyPartyText(bool hasParty, const QString& partyName)
{
    return hasParty ? partyName : QStringLiteral("All Parties");
}

// Tries three answers in turn: the order with the typed number that this holder names, then for a
// saved holder the order it names whatever the number, and last whether only other parties hold
// such an order. The first two need a party; the last also runs without one.
OrderFound namedOrder(db::Connection& conn, const TypedReference& ref, const QString& typed, qint64 holder, int fyId,
                      qint64 party)
{
    OrderFound found;
    if (typed.isEmpty())
        return found;
    const QString numberMatch =
        ref.bySerial ? QStringLiteral("o.DocNo = ?") : QStringLiteral("o.%1 = ? COLLATE NOCASE").arg(ref.column);
    // A serial is bound as a number, so " 007 " looks for 7. A customer's order reference is bound
    // as typed, blanks included, and compared without regard to case.
    const QVariant number = ref.bySerial ? QVariant(typed.trimmed().toLongLong()) : QVariant(typed);
    if (party > 0) {
        // The number condition applies to link matches as well: a holder converted from order 5
        // while its box reads 7 gets no pair here and goes on to the look-up by link below. The
        // holder is a row of values, so the number and party in the window count, not the saved
        // ones.
        const SqlPart pairs =
            namedDocumentsSql(ref, {}, {QStringLiteral("o.fyid = ? AND o.Cancel = 0 AND ") + numberMatch, {fyId, number}},
                              holderRow(ref, holder, party, fyId, typed));
        // Several orders may carry the same customer reference; the lowest TranNo is taken, so the
        // answer is the same on every call.
        const db::ResultSet rs = conn.select(QStringLiteral("SELECT o.TranDate, o.TranNo FROM (%1) p JOIN Transactions o "
                                                            "ON o.TranNo = p.NamedTranNo ORDER BY o.TranNo LIMIT 1")
                                                 .arg(pairs.sql),
                                             pairs.params);
        if (!rs.rows.empty()) {
            found.date = text::formatDate(val::toDate(rs.rows.front().at(0)), u"dd-MM-yyyy");
            found.tranNo = val::toInteger(rs.rows.front().at(1));
            return found;
        }
        // Links lead to saved documents, so a holder not saved yet has nothing to look up here.
        if (holder > 0) {
            // Whatever it names by another number, it names by its link: the order it was made from.
            const QString number = ref.bySerial ? QStringLiteral("o.DocNo") : QStringLiteral("o.") + ref.column;
            // The same rule without the number condition. The result goes into madeFrom and
            // madeFromDate and leaves found.tranNo alone, which lets the caller tell it from an
            // order that matches the typed number.
            const SqlPart made = namedDocumentsSql(ref, {}, {QStringLiteral("o.fyid = ? AND o.Cancel = 0"), {fyId}},
                                                   holderRow(ref, holder, party, fyId, typed));
            const db::ResultSet from =
                conn.select(QStringLiteral("SELECT %1, o.TranDate FROM (%2) p JOIN Transactions o ON o.TranNo = "
                                           "p.NamedTranNo ORDER BY o.TranNo LIMIT 1")
                                .arg(number, made.sql),
                            made.params);
            if (!from.rows.empty()) {
                found.madeFrom = val::toText(from.rows.front().at(0));
                found.madeFromDate = text::formatDate(val::toDate(from.rows.front().at(1)), u"dd-MM-yyyy");
                return found;
            }
        }
    }
    // It names none: whether another party holds one and this party none is said.
    const QString exists = QStringLiteral("EXISTS (SELECT 1 FROM Transactions o WHERE %1 AND o.TranType = ? AND "
                                          "o.fyid = ? AND o.Cancel = 0 AND o.partycode2 %2 ?)")
                               .arg(numberMatch);
    // The EXISTS text is used twice, with IS NOT for other parties and IS for this one, hence the
    // four values are bound twice. IS NOT also accepts an order whose party is NULL, which <>
    // would drop.
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT ") + exists.arg(QStringLiteral("IS NOT")) +
                                             QStringLiteral(", ") + exists.arg(QStringLiteral("IS")),
                                         {number, ref.namedKind, fyId, party, number, ref.namedKind, fyId, party});
    // A SELECT of two EXISTS without a FROM always yields one row, so front() is valid. With no
    // party chosen, another party's order is enough; otherwise this party must hold none under
    // that number. If both hold one, othersOnly is false.
    found.othersOnly = val::toInteger(rs.rows.front().at(0)) != 0 && (party <= 0 || val::toInteger(rs.rows.front().at(1)) == 0);
    return found;
}

namespace {

// An order's number as `ref` names it, its date and cancel flag: the columns of Transactions o.
QString heldColumns(const TypedReference& ref)
{
    // heldFrom reads these by position: number 0, date 1, cancel flag 2, TranNo 3. Both queries
    // that use it must select exactly this list.
    return (ref.bySerial ? QStringLiteral("o.DocNo") : QStringLiteral("o.") + ref.column) +
        QStringLiteral(", o.TranDate, o.Cancel, o.TranNo");
}

std::optional<HeldOrder> heldFrom(const db::ResultSet& rs)
{
    if (rs.rows.empty())
        return std::nullopt;
    const auto& r = rs.rows.front();
    return HeldOrder{val::toInteger(r.at(3)), val::toText(r.at(0)), text::formatDate(val::toDate(r.at(1)), u"dd-MM-yyyy"),
                     val::toInteger(r.at(2)) != 0};
}

} // namespace

// A cancelled order is returned with its flag set, whereas namedOrder leaves cancelled orders out.
// A TranNo that belongs to another kind of document gives nullopt.
std::optional<HeldOrder> heldOrder(db::Connection& conn, const TypedReference& ref, qint64 tranNo)
{
    return heldFrom(conn.select(QStringLiteral("SELECT %1 FROM Transactions o WHERE o.TranNo = ? AND o.TranType = ?")
                                    .arg(heldColumns(ref)),
                                {tranNo, ref.namedKind}));
}

std::optional<HeldOrder> orderNamedBy(db::Connection& conn, const TypedReference& ref, qint64 holder)
{
    // Without a holder row the default Transactions h is used, so the saved party, year and
    // reference decide. The empty second condition lets through orders of any year by link, and
    // cancelled ones too.
    const SqlPart pairs = namedDocumentsSql(ref, {QStringLiteral("h.TranNo = ?"), {holder}}, {});
    return heldFrom(conn.select(QStringLiteral("SELECT %1 FROM (%2) p JOIN Transactions o ON o.TranNo = p.NamedTranNo "
                                               "ORDER BY o.TranNo LIMIT 1")
                                    .arg(heldColumns(ref), pairs.sql),
                                pairs.params));
}

OrderFound saleOrderDate(db::Connection& conn, const QString& orderNo, int fyId, qint64 party, qint64 holder)
{
    // The order of the arguments differs: here the party comes before the holder, in namedOrder
    // the holder comes before the year and the party. They are all integers, so a swapped pair
    // would still compile.
    return namedOrder(conn, saleOrderReference(), orderNo, holder, fyId, party);
}

} // namespace vouchers
