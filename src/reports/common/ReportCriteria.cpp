#include "reports/common/ReportCriteria.h"

#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace reports {

int ReportCriteria::add(Criterion criterion)
{
    if (criterion.key < 0)
        criterion.key = int(m_rows.size());
    m_rows.push_back(std::move(criterion));
    return m_rows.back().key;
}

const Criterion* ReportCriteria::find(int key) const
{
    for (const Criterion& c : m_rows)
        if (c.key == key)
            return &c;
    return nullptr;
}

void ReportCriteria::addDependent(int key, QAbstractButton* dependent)
{
    for (Criterion& c : m_rows)
        if (c.key == key)
            c.dependents.push_back(dependent);
}

bool ReportCriteria::isTicked(int key) const
{
    const Criterion* c = find(key);
    return c && (!c->box || c->box->isChecked());
}

void ReportCriteria::toggle(int key)
{
    const Criterion* c = find(key);
    if (!c || !c->box)
        return;
    const bool on = c->box->isChecked();
    for (QWidget* input : c->inputs) {
        input->setEnabled(on);
        if (!on && c->clearInputsOnUntick) {
            if (auto* edit = qobject_cast<QLineEdit*>(input))
                edit->clear();
            else if (auto* list = qobject_cast<QComboBox*>(input))
                list->setEditText(QString());
        }
    }
    for (QAbstractButton* dependent : c->dependents) {
        dependent->setEnabled(on);
        // Clearing it fires its own toggle, which disables its inputs.
        if (!on && dependent->isChecked())
            dependent->setChecked(false);
    }
}

void ReportCriteria::connectToggles()
{
    for (const Criterion& c : m_rows) {
        if (!c.box)
            continue;
        const int key = c.key;
        QObject::connect(c.box, &QAbstractButton::toggled, c.box, [this, key] { toggle(key); });
    }
    for (const Criterion& c : m_rows) {
        if (c.box)
            toggle(c.key);
    }
}

std::vector<int> ReportCriteria::keys(const std::vector<int>& order) const
{
    if (!order.empty())
        return order;
    std::vector<int> all;
    for (const Criterion& c : m_rows)
        all.push_back(c.key);
    return all;
}

bool ReportCriteria::check(const std::vector<int>& order) const
{
    for (int key : keys(order)) {
        const Criterion* c = find(key);
        if (!c || !isTicked(key) || !c->valid || c->valid())
            continue;
        QWidget* focus = c->focus ? c->focus : (c->inputs.empty() ? nullptr : c->inputs.front());
        if (focus && c->focusBeforeMessage)
            focus->setFocus();
        ui::messageBox(c->message, c->title, ui::Icon::Information);
        if (focus && !c->focusBeforeMessage)
            focus->setFocus();
        return false;
    }
    return true;
}

QString ReportCriteria::clauses(db::Params& params, const std::vector<int>& order) const
{
    QString sql;
    for (int key : keys(order)) {
        const Criterion* c = find(key);
        if (c && c->clause && isTicked(key))
            sql += c->clause(params);
    }
    return sql;
}

std::function<bool()> pickListChosen(const QComboBox* list)
{
    return [list] { return ui::pickListValue(list).has_value(); };
}

std::function<bool()> nameFilled(const QWidget* nameBox)
{
    return [nameBox] {
        if (auto* edit = qobject_cast<const QLineEdit*>(nameBox))
            return !edit->text().isEmpty();
        return !nameBox->property("text").toString().isEmpty();
    };
}

std::function<QString(db::Params&)> pickListClause(const QComboBox* list, const QString& clause)
{
    return [list, clause](db::Params& params) {
        params.push_back(QVariant::fromValue<qlonglong>(ui::pickListValue(list).value_or(0)));
        return clause;
    };
}

std::optional<QString> listTextValue(const QComboBox* list)
{
    const QString text = list->currentText();
    if (text.isEmpty())
        return std::nullopt;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return list->itemText(i);
    return std::nullopt;
}

std::function<QString(db::Params&)> listTextClause(const QComboBox* list, const QString& clause)
{
    return [list, clause](db::Params& params) {
        params.push_back(listTextValue(list).value_or(QString()));
        return clause;
    };
}

} // namespace reports
