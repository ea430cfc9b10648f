#pragma once
// `regionListCascade` refills a sub-region list from the main region chosen in its
// main-region list; every form with the two lists calls it when the main region changes.
// The lists themselves are the platform's pick lists (ui::makePickList and its kin).

#include "accounts/AccountRules.h"
#include "platform/ui/PickList.h"

class QComboBox;

namespace db {
class Connection;
}

namespace accounts {

// Refills `RegionList2` with the sub-regions of the main region picked in `RegionList1`;
// none when its text matches no main region. The text of `RegionList2` is kept: a
// sub-region of another main region no longer matches an entry.
void regionListCascade(db::Connection& conn, const QComboBox* RegionList1, QComboBox* RegionList2);

} // namespace accounts
