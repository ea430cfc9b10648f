#include "platform/ui/InputIdioms.h"

#include "platform/db/Recordset.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace ui {

namespace {

class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn) {
            box_->selectAll();
            // A mouse click that brings the focus places the cursor after this event; select
            // again once the click has been handled.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QPointer<QLineEdit> box = box_;
                QTimer::singleShot(0, box_, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void selectAllOnFocus(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new SelectAllFilter(box));
}

void selectAllOnFocus(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        selectAllOnFocus(box);
}

void fillMasterList(QListWidget* list, const QStringList& names, int current)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(names);
    if (current >= 0 && current < list->count())
        list->setCurrentRow(current);
}

void fillMasterList(QListWidget* list, const db::Recordset& rs, QAnyStringView column)
{
    QStringList names;
    for (db::Recordset c = rs.clone(); c.hasRow(); c.next())
        names << c.text(column);
    fillMasterList(list, names, rs.hasRow() ? rs.at() : -1);
}

QMetaObject::Connection onMasterListPick(QListWidget* list, std::function<void(int position)> pick)
{
    return QObject::connect(list, &QListWidget::itemClicked, list,
                            [list, pick = std::move(pick)](QListWidgetItem* item) {
                                if (!item || !list->isEnabled())
                                    return;
                                const int position = list->row(item);
                                if (position >= 0)
                                    pick(position);
                            });
}

} // namespace ui
