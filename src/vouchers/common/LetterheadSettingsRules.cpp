/*
 * Holds the dialog's rules and database access apart from its widgets. A kind ties one document to
 * its two businessinfo columns and to the login state's copies of them; the check, the read and
 * the write all take a kind, so a further document needs just another one.
 */
#include "vouchers/common/LetterheadSettingsRules.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"

namespace vouchers {

const LetterheadSettingsKind& deliveryChallanSettings()
{
    // Being static, the kind lives until the program ends, so callers may keep the reference. The
    // values are set by position and must follow the struct's order; two swapped column names
    // would still compile.
    static const LetterheadSettingsKind kind{QStringLiteral("DCSettings"),
                                             QStringLiteral("Delivery Challan Settings"),
                                             QStringLiteral("DCF"),
                                             QStringLiteral("DCTM"),
                                             300,
                                             4000,
                                             &shell::LoginState::DCType,
                                             &shell::LoginState::DCTM};
    return kind;
}

const LetterheadSettingsKind& purchaseOrderSettings()
{
    static const LetterheadSettingsKind kind{QStringLiteral("POSettings"),
                                             QStringLiteral("Purchase Order Settings"),
                                             QStringLiteral("POF"),
                                             QStringLiteral("POTM"),
                                             300,
                                             4000,
                                             &shell::LoginState::POType,
                                             &shell::LoginState::POTM};
    return kind;
}

// With limits 300 and 4000, "abc" and an empty box get the numeric message, "299" gets the range
// message, and "300" returns an empty text, which means accepted.
QString letterheadMarginRefusal(const LetterheadSettingsKind& kind, const QString& marginText)
{
    const QString range = QStringLiteral("between %1 and %2").arg(kind.marginMinimum).arg(kind.marginMaximum);
    const std::optional<double> margin = text::numericValue(marginText);
    if (!margin)
        return QStringLiteral("Please enter a numeric value ") + range;
    if (*margin < kind.marginMinimum || *margin > kind.marginMaximum)
        return QStringLiteral("Please enter a value ") + range;
    return {};
}

LetterheadSettingsRow readLetterheadSettings(db::Connection& conn, const LetterheadSettingsKind& kind)
{
    // The column names are the kind's own, never typed text.
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT name, %1, %2 FROM businessinfo ORDER BY ID LIMIT 1")
                                             .arg(kind.codeColumn, kind.marginColumn));
    // Without a business row the three texts are empty, which the dialog shows as a clear box.
    if (rs.rows.empty())
        return {};
    const auto str = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    const std::vector<QVariant>& r = rs.rows.front();
    // The order name, code, margin has to match both the SELECT list and the struct's fields.
    return {str(r[0]), str(r[1]), str(r[2])};
}

void writeLetterheadSettings(db::Connection& conn, const LetterheadSettingsKind& kind, int code,
                             std::optional<int> topMargin)
{
    // Leaving the margin column out of the statement, rather than writing 0 or null, brings the
    // earlier margin back when own paper is chosen again. Neither update has a WHERE clause: both
    // count on businessinfo holding a single row.
    if (!topMargin) {
        conn.execute(QStringLiteral("UPDATE businessinfo SET %1 = ?").arg(kind.codeColumn), {code});
        return;
    }
    conn.execute(QStringLiteral("UPDATE businessinfo SET %1 = ?, %2 = ?").arg(kind.codeColumn, kind.marginColumn),
                 {code, *topMargin});
}

} // namespace vouchers
