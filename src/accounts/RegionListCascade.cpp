#include "accounts/RegionListCascade.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace accounts {

void makePickList(QComboBox* list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // Typing completes from the entries, as a list with a text part does.
    list->setCompleter(nullptr);
}

void fillPickList(QComboBox* list, const std::vector<ListEntry>& entries)
{
    const QString text = list->currentText();
    {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const ListEntry& e : entries)
            list->addItem(e.name, e.id);
        list->setCurrentIndex(-1);
        list->setEditText(text);
    }
    // The shown text is matched again against the fresh entries.
    const int match = list->findText(text, Qt::MatchFixedString);
    if (match >= 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(match);
        list->setEditText(text);
    }
}

std::optional<qint64> pickListValue(const QComboBox* list)
{
    const QString text = list->currentText();
    if (text.isEmpty())
        return std::nullopt;
    const int match = list->findText(text, Qt::MatchFixedString);
    if (match < 0)
        return std::nullopt;
    return list->itemData(match).toLongLong();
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

void regionListCascade(db::Connection& conn, const QComboBox* RegionList1, QComboBox* RegionList2)
{
    fillPickList(RegionList2, readSubRegions(conn, pickListValue(RegionList1)));
}

} // namespace accounts
