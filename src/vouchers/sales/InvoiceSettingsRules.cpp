/*
 * Maps layout codes to form options and back, checks the margin, and reads and writes both
 * settings; the two mapping functions must change together, because a code made by one is shown
 * again through the other.
 */
#include "vouchers/sales/InvoiceSettingsRules.h"

#include "platform/text/AmountInput.h"

namespace vouchers {

InvoiceOptions optionsForCode(int code)
{
    switch (code) {
    case 1: return {1, 1, false};
    case 2: return {1, 2, false};
    case 3: return {3, 2, false};
    case 4: return {4, 2, false};
    case 6: return {2, 1, false};
    case 7: return {2, 2, false};
    case 11: return {1, 1, true};
    case 12: return {1, 2, true};
    case 13: return {3, 2, true};
    case 14: return {4, 2, true};
    case 16: return {2, 1, true};
    case 17: return {2, 2, true};
    default: return {};
    }
}

// The A5 sizes ignore the discount choice, so {3, 1, true} gives 13, which loads again as {3, 2,
// true}. A4 and the roll need both choices and give nullopt without a discount choice.
std::optional<int> codeForOptions(const InvoiceOptions& o)
{
    std::optional<int> code;
    if (o.invType == 1 && o.invSize == 1)
        code = 1;
    else if (o.invType == 2 && o.invSize == 1)
        code = 2;
    else if (o.invSize == 3)
        code = 3;
    else if (o.invSize == 4)
        code = 4;
    else if (o.invType == 1 && o.invSize == 2)
        code = 6;
    else if (o.invType == 2 && o.invSize == 2)
        code = 7;
    if (code && o.headCheck)
        *code += 10;
    return code;
}

QString marginRefusal(const QString& marginText)
{
    const std::optional<double> margin = text::numericValue(marginText);
    if (!margin)
        return QStringLiteral("Please enter a numeric value between 200 and 4000");
    // Both limits are themselves accepted.
    if (*margin < MarginMinimum || *margin > MarginMaximum)
        return QStringLiteral("Please enter a value between 200 and 4000");
    return {};
}

InvoiceSettingsRow readInvoiceSettings(db::Connection& conn)
{
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT name, SIF, SITM FROM businessinfo LIMIT 1"));
    // An empty table gives three empty texts; a NULL column reads as empty too.
    if (rs.rows.empty())
        return {};
    const auto str = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    const std::vector<QVariant>& r = rs.rows.front();
    return {str(r[0]), str(r[1]), str(r[2])};
}

void writeInvoiceSettings(db::Connection& conn, int code, std::optional<int> topMargin)
{
    if (!topMargin) {
        // SITM is left out, so the margin stored earlier survives a save without own letterhead.
        conn.execute(QStringLiteral("UPDATE businessinfo SET SIF = ?"), {code});
        return;
    }
    conn.execute(QStringLiteral("UPDATE businessinfo SET SIF = ?, SITM = ?"), {code, *topMargin});
}

} // namespace vouchers
