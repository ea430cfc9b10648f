#pragma once
// What the login hands to the main window and every window reads for the rest of the run:
// the user, the financial year, the company's letterhead, print layout settings, currency,
// default stock location and the stock-movement filter.

#include "db/DocumentKinds.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace shell {

struct LoginState {
    std::int16_t FYID = 0;
    QDate FYStart;
    QDate FYEnd;
    QString BizName;
    QString BizAdd;
    QString BizTel;   // "Tel: " and the telephones
    QString BizEMail; // "E-Mail: " and the e-mail address
    std::uint8_t POType = 0;
    std::int16_t POTM = 0;
    std::uint8_t DCType = 0;
    std::int16_t DCTM = 0;
    std::uint8_t InvoiceType = 0;
    std::int16_t InvoiceTM = 0;
    QString CurrencyName;
    QString CurrencySymbol;
    std::int16_t SLocation = 0;
    QString UName;
    std::uint8_t KLVXUser = 0; // 1 is the administrator
    // The kinds whose stock lines count under the stock-movement setting; every stock-quantity
    // query renders it for its own alias.
    appdb::CountedKinds InvMove;
};

} // namespace shell
