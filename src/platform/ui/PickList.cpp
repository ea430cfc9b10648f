#include "platform/ui/PickList.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ui {

void makePickList(QComboBox* list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // Typing completes from the entries, as a list with a text part does.
    list->setCompleter(nullptr);
}

namespace {

// The entry chosen: the current entry while the text still shows it (two entries may share a
// name, so the name alone cannot tell which one was picked); otherwise the first entry the
// typed text names, without regard to case; -1 for none.
int chosenEntry(const QComboBox* list)
{
    const QString text = list->currentText();
    if (text.isEmpty())
        return -1;
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == text)
        return current;
    return list->findText(text, Qt::MatchFixedString);
}

bool sameEntries(const QComboBox* list, const std::vector<PickEntry>& entries)
{
    if (list->count() != int(entries.size()))
        return false;
    for (int i = 0; i < list->count(); ++i) {
        const PickEntry& e = entries[std::size_t(i)];
        if (list->itemText(i) != e.name || list->itemData(i).toLongLong() != e.id)
            return false;
    }
    return true;
}

} // namespace

void fillPickList(QComboBox* list, const std::vector<PickEntry>& entries)
{
    // Unchanged entries are left alone: the list keeps its pick and its pop-up state.
    if (sameEntries(list, entries))
        return;
    const QString text = list->currentText();
    const int chosen = chosenEntry(list);
    const QVariant chosenId = chosen >= 0 ? list->itemData(chosen) : QVariant();
    const QSignalBlocker quiet(list);
    list->clear();
    for (const PickEntry& e : entries)
        list->addItem(e.name, e.id);
    // The entry chosen stays chosen when it is still offered under the name shown; else the
    // shown text is matched again against the fresh entries.
    int match = chosenId.isValid() ? list->findData(chosenId) : -1;
    if (match >= 0 && list->itemText(match).compare(text, Qt::CaseInsensitive) != 0)
        match = -1;
    if (match < 0)
        match = list->findText(text, Qt::MatchFixedString);
    list->setCurrentIndex(match);
    list->setEditText(text);
}

std::optional<qint64> pickListValue(const QComboBox* list)
{
    const int chosen = chosenEntry(list);
    if (chosen < 0)
        return std::nullopt;
    return list->itemData(chosen).toLongLong();
}

int pickListEntry(const QComboBox* list)
{
    return chosenEntry(list);
}

void setPickListValue(QComboBox* list, qint64 id)
{
    const int at = list->findData(id);
    if (at >= 0) {
        list->setCurrentIndex(at);
        list->setEditText(list->itemText(at));
    } else {
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    }
}

} // namespace ui
