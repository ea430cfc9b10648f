#pragma once
// The sale invoice's print settings: the layout code and the top margin for printing on the
// business's own letterhead, kept in the single business row, and how the settings form's
// options map to the code and back.

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

namespace vouchers {

// The settings form's choices: paper size (1 "A4 Size Print", 2 the 80 mm roll, 3 A5
// landscape, 4 A5 portrait; 0 none), discount column (1 printed, 2 not; 0 none) and the
// own-letterhead box.
struct InvoiceOptions {
    int invSize = 0;
    int invType = 0;
    bool headCheck = false;
    bool operator==(const InvoiceOptions&) const = default;
};

// The options a stored code shows; a code without a layout chooses nothing.
InvoiceOptions optionsForCode(int code);

// The code the options make, 10 more on own letterhead; nullopt when no size is chosen.
std::optional<int> codeForOptions(const InvoiceOptions& options);

// The margin box's checks, in order; an empty text when the margin is accepted.
QString marginRefusal(const QString& marginText);

inline constexpr int MarginMinimum = 200;
inline constexpr int MarginMaximum = 4000;

struct InvoiceSettingsRow {
    QString name; // the business name
    QString SIF;  // the layout code as text
    QString SITM; // the top margin as text
};

// The business row's name and two settings as text.
InvoiceSettingsRow readInvoiceSettings(db::Connection& conn);
// Writes both settings in one update. Throws db::Error when they cannot be stored.
void writeInvoiceSettings(db::Connection& conn, int code, std::optional<int> topMargin);

} // namespace vouchers
