#pragma once
// Pick lists with a text part (regions, sectors, account managers): an editable combo box
// whose entries show names and carry ids. The chosen value is the id of the entry picked
// (names may repeat: two employees called "Ali" are two managers); a typed text chooses the
// first entry it names; a text that matches no entry has no value. `regionListCascade` refills a sub-region list
// from the main region chosen in its main-region list; every form with the two lists calls it
// when the main region changes.

#include "accounts/AccountRules.h"

#include <optional>
#include <vector>

class QComboBox;

namespace db {
class Connection;
}

namespace accounts {

// Makes `list` an editable pick list (no free entries are added to it).
void makePickList(QComboBox* list);
// Replaces the entries; the text stays as it was, and the entry picked stays picked while it
// is still offered; else the text is matched against the new entries.
void fillPickList(QComboBox* list, const std::vector<ListEntry>& entries);
// The id of the entry picked while the text shows it, else of the first entry whose name
// equals the text (without regard to case); nullopt when the text matches none (an empty
// text matches none).
std::optional<qint64> pickListValue(const QComboBox* list);
// Shows the entry with `id`; with no such entry the text is emptied.
void setPickListValue(QComboBox* list, qint64 id);

// Refills `RegionList2` with the sub-regions of the main region that `RegionList1` names, by
// name; none when its text matches no main region. The text of `RegionList2` is kept: a
// sub-region of another main region no longer matches an entry.
void regionListCascade(db::Connection& conn, const QComboBox* RegionList1, QComboBox* RegionList2);

} // namespace accounts
