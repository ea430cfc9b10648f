#include "vouchers/common/ConversionRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Words.h"
#include "shell/ShellRules.h"

#include <algorithm>
#include <vector>

namespace vouchers {

namespace {

using text::Money;

// Dates kept in text columns.
const QString TextDateFormat = QStringLiteral("dd-MM-yyyy");

struct SourceLines {
    std::vector<StockLine> lines;
    Money net; // the sum of the lines' values
};

SourceLines readSourceLines(db::Connection& conn, const DocumentKind& source, qint64 tranNo)
{
    const auto rs = conn.select(QStringLiteral("SELECT ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, "
                                               "StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, "
                                               "SchemeQty, FOC, PackPcs FROM StockFlow WHERE TranNo = ? "
                                               "ORDER BY Serial, FlowId"),
                                {tranNo});
    const db::Columns cols(rs.columns);
    const bool in = source.stock == StockDirection::In;
    SourceLines out;
    out.lines.reserve(rs.rows.size());
    for (const auto& values : rs.rows) {
        const db::Record r(cols, values);
        StockLine l;
        l.itemCode = r.text("ItemCode");
        l.itemName = r.text("ItemName");
        l.crtn = r.real("Crtn");
        l.crtnPcs = r.real("CrtnPcs");
        l.bonus = r.real("Bonus");
        l.bonusPcs = r.real("BonusPcs");
        l.quantity = r.real(in ? "StockIn" : "StockOut");
        l.unit = r.text("Unit");
        l.rate = r.money("Rate");
        l.grossAmt = r.money("GrossAmt");
        l.discRate = r.real("DiscRate");
        l.discAmt = r.money("DiscAmt");
        l.itemValue = r.money("ItemValue");
        l.schemeQty = r.real("SchemeQty");
        l.foc = r.real("FOC");
        l.packPcs = r.real("PackPcs");
        // The packing text is not carried over.
        out.net += l.itemValue;
        out.lines.push_back(l);
    }
    return out;
}

} // namespace

const ConversionRoute& saleInvoiceToChallan()
{
    static const ConversionRoute route = [] {
        ConversionRoute r;
        r.source = &saleInvoiceKind();
        r.target = &deliveryChallanKind();
        r.right = 90;
        r.cancelledText =
            QStringLiteral("This sale invoice is cancelled. A cancelled sale invoice cannot be converted.");
        r.cancelledTitle = QStringLiteral("Cannot Save");
        r.saveMode = 4;
        r.sourceNumberText = 10;
        r.mark = ConversionMark::D2;
        r.targetWindow = QStringLiteral("DeliveryChallans");
        return r;
    }();
    return route;
}

std::optional<QString> conversionDateRefusal(const QDate& today, const QDate& fyStart, const QDate& fyEnd)
{
    if (today > fyEnd)
        return QStringLiteral("Transaction date cannot be after ending date of financial year.");
    if (today < fyStart)
        return QStringLiteral("Transaction date cannot be before starting date of financial year.");
    return std::nullopt;
}

DocumentHeader convertedHeader(const ConversionRoute& route, const DocumentHeader& source, Money linesNet,
                               qint64 docNo, const SessionValues& session, const QDateTime& now)
{
    DocumentHeader h;
    const QDate today = now.date();
    h.docNo = docNo;
    h.tranDate = today;
    h.dueDate = creditDueDate(today, source.nature).value_or(today);
    h.nature = source.nature;
    h.empId = 0;
    h.desc = source.desc;
    h.tranType = route.target->tranType;
    h.d1 = source.d1;
    h.d1Date = source.d1Date;
    h.partyCode = source.partyCode2;
    h.partyCode2 = source.partyCode2;
    h.texts[0] = source.texts[0];
    h.texts[1] = source.texts[1];
    h.texts[2] = source.texts[2];
    if (route.sourceNumberText >= 1 && route.sourceNumberText <= int(h.texts.size()))
        h.texts[std::size_t(route.sourceNumberText - 1)] = QString::number(source.docNo);
    h.tax1 = source.tax1;
    h.tax2 = source.tax2;
    h.additionalTax = source.additionalTax;
    h.trAmount = source.trAmount;
    h.balance = linesNet;
    // The words of the net total as its box reads: a negative total in parentheses reads 0.
    h.wordsAmt = text::amountInWordsOnly(std::max(Money(), source.trAmount));
    h.locationFrom = source.locationTo;
    h.locationTo = source.locationTo;
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = source.cancel;
    return h;
}

ConvertedDocument convertDocument(db::Connection& conn, const ConversionRoute& route, qint64 sourceTranNo,
                                  const SessionValues& session, const QDateTime& now)
{
    if (const auto refusal = conversionDateRefusal(now.date(), session.fyStart, session.fyEnd))
        throw ConversionRefused(QString::fromLatin1(CannotConvertTitle), *refusal);
    if (const auto caption = shell::withheldRight(conn, session.user, route.right))
        throw ConversionRefused(QString::fromLatin1(NotAllowedTitle),
                                QStringLiteral("You do not have access to ") + *caption);

    db::Transaction work(conn);
    const std::optional<LoadedDocument> source = readDocument(conn, *route.source, session.fyid, sourceTranNo);
    if (!source)
        throw ConversionRefused(QString::fromLatin1(CannotConvertTitle),
                                QStringLiteral("This transaction no longer exists. It may have been deleted."));
    if (source->header.cancel)
        throw ConversionRefused(route.cancelledTitle, route.cancelledText);

    SourceLines lines = readSourceLines(conn, *route.source, sourceTranNo);
    ConvertedDocument out;
    out.docNo = nextDocNo(conn, *route.target, session.fyid);
    PostedDocument target;
    target.header = convertedHeader(route, source->header, lines.net, out.docNo, session, now);
    target.lines = std::move(lines.lines);
    out.tranNo = postDocument(conn, *route.target, target);

    const QString mark = route.mark == ConversionMark::D1 ? QStringLiteral("UPDATE Transactions SET D1 = ?, D1Date = ? "
                                                                           "WHERE TranNo = ?")
                                                          : QStringLiteral("UPDATE Transactions SET D2 = ?, D2Date = ? "
                                                                           "WHERE TranNo = ?");
    conn.execute(mark, {QString::number(out.docNo), now.date().toString(TextDateFormat), sourceTranNo});
    work.commit();
    return out;
}

} // namespace vouchers
