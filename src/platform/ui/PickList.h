#pragma once
// Pick lists with a text part (regions, sectors, account managers, brands): an editable combo
// box whose entries show names and carry ids. The chosen value is the id of the entry picked
// (names may repeat: two employees called "Ali" are two managers); a typed text chooses the
// first entry it names; a text that matches no entry has no value.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class QComboBox;

namespace ui {

// A row of a pick list.
struct PickEntry {
    qint64 id = 0;
    QString name;
};

// Makes `list` an editable pick list (no free entries are added to it).
void makePickList(QComboBox* list);
// Replaces the entries; the text stays as it was, and the entry picked stays picked while it
// is still offered; else the text is matched against the new entries. Unchanged entries are
// left alone.
void fillPickList(QComboBox* list, const std::vector<PickEntry>& entries);
// The id of the entry picked while the text shows it, else of the first entry whose name
// equals the text (without regard to case); nullopt when the text matches none (an empty
// text matches none).
std::optional<qint64> pickListValue(const QComboBox* list);
// The index of the entry chosen, by the rule of pickListValue; -1 when the text matches none.
int pickListEntry(const QComboBox* list);
// Shows the entry with `id`; with no such entry the text is emptied.
void setPickListValue(QComboBox* list, qint64 id);

} // namespace ui
