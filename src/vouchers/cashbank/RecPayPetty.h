#pragma once
// `RecPayPetty`: the printed note of one petty voucher, a "RECEIPT NOTE" for a petty receipt
// (kind 39) and a "PAYMENT NOTE" for a petty payment (29): the letterhead, the date, serial,
// payment type and cheque details, one block per line of the voucher's other side with its
// description and amount, the total, the words, the remarks and the signatures.

#include "platform/db/Shape.h"
#include "platform/report/Layout.h"

#include <QtGlobal>

#include <functional>

class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {

// The layout as designed (run-time captions empty).
report::Layout recPayPettyLayout();

// What the note writes as it starts, by document kind.
struct PettyNoteCaptions {
    QString bizName;
    QString bizAdd;
    QString bizTel;
    QString currencySymbol;
    QString userName;
    int docType = 0;
};
void initRecPayPetty(report::Layout& layout, const PettyNoteCaptions& captions);

// Shows the note of the voucher `query` reads (parent: the voucher's row; chapter ChildCmd:
// its lines) through the print hand-over, with Parent.DocType = `docType`. Returns the
// preview's result.
int printRecPayPetty(shell::Parent& parent, int docType, const std::function<db::ShapeQuery()>& query,
                     QWidget* owner = nullptr);

} // namespace vouchers
