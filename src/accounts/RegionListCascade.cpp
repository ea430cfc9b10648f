/*
 * The picked entry's key selects the rows; the list is refilled from them.
 */
#include "accounts/RegionListCascade.h"

namespace accounts {

void regionListCascade(db::Connection& conn, const QComboBox* RegionList1, QComboBox* RegionList2)
{
    ui::fillPickList(RegionList2, readSubRegions(conn, ui::pickListValue(RegionList1)));
}

} // namespace accounts
