/*
 * Runs a form's criteria panel from a table of rows: the form adds the rows, connects them, then
 * asks for a check and, once that passes, for the clauses. Rows are looked up by key, and
 * toggling, checking and clause building read the widgets at the moment of the call, so no choice
 * is stored here. The free functions build the closures a row carries and the standard controls;
 * the closures hold plain widget pointers, so the widgets must outlive their use.
 */
#include "reports/common/ReportCriteria.h"

#include "platform/db/Value.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace reports {

int ReportCriteria::add(Criterion criterion)
{
    // A row without a key takes its position: the third row added gets 2. Keys must differ,
    // explicit ones included, because find stops at the first match.
    if (criterion.key < 0)
        criterion.key = int(m_rows.size());
    m_rows.push_back(std::move(criterion));
    return m_rows.back().key;
}

// The pointer leads into the vector, so a later add may invalidate it; use it at once and do not
// keep it.
const Criterion* ReportCriteria::find(int key) const
{
    for (const Criterion& c : m_rows)
        if (c.key == key)
            return &c;
    return nullptr;
}

void ReportCriteria::addDependent(int key, QAbstractButton* dependent)
{
    // An unknown key is ignored. Nothing is enabled or cleared here, so add dependents before
    // connectToggles, whose first pass sets their state.
    for (Criterion& c : m_rows)
        if (c.key == key)
            c.dependents.push_back(dependent);
}

bool ReportCriteria::isTicked(int key) const
{
    const Criterion* c = find(key);
    // An unknown key counts as not ticked, while a row without a box counts as ticked at all
    // times.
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
        // Only line edits and combo boxes are emptied, and a combo box loses its text but keeps
        // its entries. Other kinds of input are just disabled.
        if (!on && c->clearInputsOnUntick) {
            if (auto* edit = qobject_cast<QLineEdit*>(input))
                edit->clear();
            else if (auto* list = qobject_cast<QComboBox*>(input))
                list->setEditText(QString());
        }
    }
    // Ticking a box only makes its dependents available; it does not tick them.
    for (QAbstractButton* dependent : c->dependents) {
        dependent->setEnabled(on);
        // Clearing it fires its own toggle, which disables its inputs.
        if (!on && dependent->isChecked())
            dependent->setChecked(false);
    }
}

void ReportCriteria::connectToggles()
{
    // All boxes are connected before the first toggle runs, since a dependent cleared in the
    // second pass relies on its own signal to disable its inputs.
    for (const Criterion& c : m_rows) {
        if (!c.box)
            continue;
        const int key = c.key;
        // The key is captured and not the row, whose address may change when rows are added. The
        // captured table itself must stay where it is while the boxes can still fire.
        QObject::connect(c.box, &QAbstractButton::toggled, c.box, [this, key] { toggle(key); });
    }
    for (const Criterion& c : m_rows) {
        if (c.box)
            toggle(c.key);
    }
}

std::vector<int> ReportCriteria::keys(const std::vector<int>& order) const
{
    // An empty order stands for the whole table, so it cannot be used to ask for no criteria.
    if (!order.empty())
        return order;
    std::vector<int> all;
    for (const Criterion& c : m_rows)
        all.push_back(c.key);
    return all;
}

bool ReportCriteria::check(const std::vector<int>& order, Wording wording) const
{
    for (int key : keys(order)) {
        const Criterion* c = find(key);
        // Passed over are unknown keys, unticked criteria, rows without a rule and valid choices;
        // what remains is refused.
        if (!c || !isTicked(key) || !c->valid || c->valid())
            continue;
        QWidget* focus = c->focus ? c->focus : (c->inputs.empty() ? nullptr : c->inputs.front());
        if (focus && c->focusBeforeMessage)
            focus->setFocus();
        const bool printWording = wording == Wording::Print && !c->printMessage.isEmpty();
        ui::messageBox(printWording ? c->printMessage : c->message, c->title, ui::Icon::Information);
        if (focus && !c->focusBeforeMessage)
            focus->setFocus();
        // Stops at the first refusal, so the user gets one message at a time and the order decides
        // which.
        return false;
    }
    return true;
}

QString ReportCriteria::clauses(db::Params& params, const std::vector<int>& order) const
{
    QString sql;
    // Text and values are appended in the same turn, so the placeholders and their values stay in
    // step whatever the order: with {5, 1} the values of 5 come before those of 1. Values for
    // placeholders earlier in the statement must already be in params.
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
        // Anything but a line edit is read through its "text" property; a widget without one gives
        // an empty text and so counts as not filled.
        if (auto* edit = qobject_cast<const QLineEdit*>(nameBox))
            return !edit->text().isEmpty();
        return !nameBox->property("text").toString().isEmpty();
    };
}

std::function<QString(db::Params&)> pickListClause(const QComboBox* list, const QString& clause)
{
    return [list, clause](db::Params& params) {
        // Without a chosen entry 0 is bound, so the clause's placeholder still has its value.
        params.push_back(QVariant::fromValue<qlonglong>(ui::pickListValue(list).value_or(0)));
        return clause;
    };
}

std::optional<QString> listTextValue(const QComboBox* list)
{
    const QString text = list->currentText();
    if (text.isEmpty())
        return std::nullopt;
    // Returns the entry's own spelling, not the typed one: "stores" typed against an entry
    // "Stores" gives "Stores".
    for (int i = 0; i < list->count(); ++i)
        if (db::value::sameText(list->itemText(i), text))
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

std::optional<QString> listCodeValue(const QComboBox* list)
{
    // A negative position means that the text names no entry; otherwise the code is the entry's
    // item data.
    const int at = ui::pickListEntry(list);
    if (at < 0)
        return std::nullopt;
    return list->itemData(at).toString();
}

std::function<bool()> listCodeChosen(const QComboBox* list)
{
    return [list] { return listCodeValue(list).has_value(); };
}

std::function<QString(db::Params&)> listCodeClause(const QComboBox* list, const QString& clause)
{
    return [list, clause](db::Params& params) {
        // A text naming no entry binds a null, which equals nothing.
        const std::optional<QString> code = listCodeValue(list);
        params.push_back(code ? QVariant(*code) : QVariant());
        return clause;
    };
}

void fillCodeList(db::Connection& conn, QComboBox* list, const QString& sql, const db::Params& params)
{
    const QString text = list->currentText();
    // Keeps the list's signals quiet while it is emptied and refilled, so that listeners do not
    // react to passing states.
    const QSignalBlocker quiet(list);
    list->clear();
    conn.forEachRow(sql, params, [list](const std::vector<QVariant>& r) {
        list->addItem(db::value::toText(r[1]), db::value::toText(r[0]));
        return true;
    });
    // The entry is selected first and the text set after it, because selecting replaces the text,
    // and an index of -1 empties it. A text that is no longer listed thus stays visible but
    // selects nothing.
    list->setCurrentIndex(list->findText(text, Qt::MatchFixedString));
    list->setEditText(text);
}

QComboBox* criteriaPickList(const QString& name, int minWidth, QWidget* owner)
{
    auto* list = new QComboBox(owner);
    list->setObjectName(name);
    list->setMinimumWidth(minWidth);
    ui::makePickList(list);
    return list;
}

ListCriterionBoxes addPickListCriterion(ReportCriteria& criteria, QWidget* owner, const ListCriterionSpec& spec)
{
    ListCriterionBoxes b;
    b.box = new QCheckBox(spec.caption, owner);
    // The name is made from the key as given, before add could replace -1 by a position, so state
    // the key in the spec.
    b.box->setObjectName(QStringLiteral("SelectionOpt%1").arg(spec.key));
    b.list = criteriaPickList(spec.name, 200, owner);
    Criterion c;
    c.box = b.box;
    c.key = spec.key;
    c.inputs = {b.list};
    c.valid = pickListChosen(b.list);
    c.message = spec.message;
    c.printMessage = spec.printMessage;
    c.title = spec.title;
    if (!spec.clause.isEmpty())
        c.clause = spec.textValued ? listTextClause(b.list, spec.clause) : pickListClause(b.list, spec.clause);
    criteria.add(std::move(c));
    return b;
}

QLabel* reportHeading(const QString& caption, QWidget* owner, double scale)
{
    auto* heading = new QLabel(caption, owner);
    QFont big = heading->font();
    // Scales the font the label got from its owner: 10 points become 15 at the default scale.
    big.setPointSizeF(big.pointSizeF() * scale);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

PeriodBoxes periodBoxes(QWidget* owner, const QString& boxName, bool limitYears)
{
    PeriodBoxes p;
    p.box = new QCheckBox(QStringLiteral("Period From"), owner);
    p.box->setObjectName(boxName);
    p.from = new ui::DateBox(QStringLiteral("DateFrom"), owner);
    p.to = new ui::DateBox(QStringLiteral("DateTo"), owner);
    if (limitYears) {
        // Both end days belong to the range.
        for (QDateEdit* d : {p.from, p.to})
            d->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    }
    p.endLabel = new QLabel(QStringLiteral("To"), owner);
    p.endLabel->setObjectName(QStringLiteral("EndLbl"));
    // The row has no parent yet, unlike the widgets, so the caller must put it into a layout,
    // which then owns it.
    p.row = new QHBoxLayout;
    p.row->addWidget(p.from);
    p.row->addWidget(p.endLabel);
    p.row->addWidget(p.to);
    p.row->addStretch(1);
    return p;
}

CodeNameBoxes partyCodeBoxes(QWidget* owner, const QString& caption)
{
    CodeNameBoxes b;
    b.box = new QCheckBox(caption, owner);
    b.box->setObjectName(QStringLiteral("SelectionOpt0"));
    b.code = new QLineEdit(owner);
    b.code->setObjectName(QStringLiteral("ACodeTxt"));
    b.code->setMaxLength(8);
    b.code->setFixedWidth(90);
    b.name = new QLineEdit(owner);
    b.name->setObjectName(QStringLiteral("Acc"));
    // The name is for display and is filled by code, not typed; nameFilled can then use it to
    // judge the code.
    b.name->setReadOnly(true);
    b.name->setFocusPolicy(Qt::NoFocus);
    b.name->setMinimumWidth(220);
    b.row = new QHBoxLayout;
    b.row->addWidget(b.code);
    b.row->addWidget(b.name, 1);
    return b;
}

} // namespace reports
