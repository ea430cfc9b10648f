#pragma once
// The print settings of a document printed either with the company's letterhead (code 1) or
// on the company's own letterhead paper (code 2) below a top margin: the delivery challan's,
// and the purchase order's with other columns. Kept in the single business row and mirrored in
// the login state.

#include "shell/LoginState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

namespace vouchers {

struct LetterheadSettingsKind {
    QString windowName;   // "DCSettings"
    QString caption;      // "Delivery Challan Settings"
    QString codeColumn;   // businessinfo column of the layout code: "DCF"
    QString marginColumn; // and of the top margin: "DCTM"
    int marginMinimum = 300;
    int marginMaximum = 4000;
    // The login state's copies of the two.
    std::uint8_t shell::LoginState::*type = nullptr;
    std::int16_t shell::LoginState::*topMargin = nullptr;
};

inline constexpr int PrintedLetterhead = 1;
inline constexpr int OwnLetterhead = 2;

// The delivery challan's settings (DCF, DCTM; Parent.DCType, Parent.DCTM).
const LetterheadSettingsKind& deliveryChallanSettings();
// The purchase order's (POF, POTM; Parent.POType, Parent.POTM).
const LetterheadSettingsKind& purchaseOrderSettings();

// The margin box's checks, in order; an empty text when the margin is accepted. Both limits
// are accepted.
QString letterheadMarginRefusal(const LetterheadSettingsKind& kind, const QString& marginText);

struct LetterheadSettingsRow {
    QString name;   // the business name
    QString code;   // the layout code as stored
    QString margin; // the top margin as stored
};

// The business row's name and the kind's two settings as text (empty without a row).
LetterheadSettingsRow readLetterheadSettings(db::Connection& conn, const LetterheadSettingsKind& kind);
// Writes both in one update; without a margin (its box hidden) the stored one stays. Throws
// db::Error when they cannot be stored.
void writeLetterheadSettings(db::Connection& conn, const LetterheadSettingsKind& kind, int code,
                             std::optional<int> topMargin);

} // namespace vouchers
