#pragma once
// The conversion family, without windows: a saved document of one kind becomes a new
// document of another (a sale invoice a delivery challan; orders and challans add their own
// routes). A route is data; the service numbers the target in its own series, writes its
// header and lines from the saved source, and marks the source with the target's number and
// date, all in one db::Transaction. Every route refuses, before anything is written, a
// conversion on a day outside the financial year, a withheld right and a cancelled source.

#include "platform/text/Money.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace vouchers {

// The pair of source columns that names the document it was converted into.
enum class ConversionMark {
    D1, // D1 and D1Date
    D2, // D2 and D2Date
};

struct ConversionRoute {
    const DocumentKind* source = nullptr;
    const DocumentKind* target = nullptr;
    int right = 0;            // the target's right, tested before the source is saved
    QString cancelledText;    // the refusal of a cancelled source
    QString cancelledTitle;
    int saveMode = 0;         // the source form's save mode that ends in the conversion
    int sourceNumberText = 0; // textN of the target that keeps the source's number (1..12)
    ConversionMark mark = ConversionMark::D2;
    QString targetWindow;     // the entry form that shows the new document
};

// A sale invoice into a delivery challan ("Convert D.C.").
const ConversionRoute& saleInvoiceToChallan();

inline constexpr char CannotConvertTitle[] = "Cannot Convert";
inline constexpr char NotAllowedTitle[] = "Not Allowed";

// The refusal of a conversion made on `today` when it lies outside the financial year;
// nullopt inside it.
std::optional<QString> conversionDateRefusal(const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// A conversion the service will not make; nothing has been written. `title()` heads the
// message.
class ConversionRefused : public std::runtime_error {
public:
    ConversionRefused(const QString& title, const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_title(title)
    {
    }
    QString title() const { return m_title; }
    QString reason() const { return QString::fromStdString(what()); }

private:
    QString m_title;
};

// The target's header from the saved source header: dated `now`'s day, due that day plus the
// source's credit days, the same party, texts, remarks, order reference, quantities, net
// total, words and location; the source's number in the route's text column; no discount,
// carriage or amount received; `linesNet` (the sum of the source lines' values) as balance.
DocumentHeader convertedHeader(const ConversionRoute& route, const DocumentHeader& source, text::Money linesNet,
                               qint64 docNo, const SessionValues& session, const QDateTime& now);

struct ConvertedDocument {
    qint64 tranNo = 0;
    qint64 docNo = 0;
};

// Converts the saved source document `sourceTranNo` along `route`: the next number of the
// target kind in the year, its header and its lines (one per source line, in line order, at
// the source's location, packing empty), the source marked with that number and `now`'s date
// as "dd-MM-yyyy". Throws ConversionRefused (outside the year, right withheld from
// `session.user`, source missing or cancelled) or db::Error; either way nothing is written.
ConvertedDocument convertDocument(db::Connection& conn, const ConversionRoute& route, qint64 sourceTranNo,
                                  const SessionValues& session, const QDateTime& now);

} // namespace vouchers
