#pragma once
// The criteria panel of a report form as a table: one row per criterion, naming its check box,
// the inputs it enables, the rule that makes its choice valid, the refusal (message, title,
// focus) and the clause it adds to the report's statement with its bound values. The form
// declares the table once; toggling, checking and building the WHERE part follow from it.
//
//     reports::ReportCriteria criteria;
//     criteria.add({.box = SelectionOpt[6], .inputs = {RegionList1}, .dependents = {SelectionOpt[7]},
//                   .valid = reports::pickListChosen(RegionList1),
//                   .message = "Select a valid region to view report", .title = "Invalid Region",
//                   .clause = reports::pickListClause(RegionList1, " AND b.Region1ID = ?")});
//     criteria.connectToggles();           // CriteriaOptToggle
//     if (!criteria.check({0, 6, 7})) ...  // CriteriaCheck, in the form's order
//     query.sql += criteria.clauses(query.params, {5, 1, 4, 6, 7});

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace reports {

struct Criterion {
    // The check box (or option button) that ticks the criterion; its index in the form's
    // array is the criterion's key. Null: a criterion that always applies (a list that is
    // always enabled).
    QAbstractButton* box = nullptr;
    int key = -1; // the form's index; -1: the position in the table
    // Enabled while the box is ticked, disabled while it is clear.
    std::vector<QWidget*> inputs{};
    // Check boxes enabled with this one and, when it is cleared, cleared and disabled too
    // (a sub region that can be chosen only with its main region).
    std::vector<QAbstractButton*> dependents{};
    // Cleared when the box is cleared (code boxes whose form says so).
    bool clearInputsOnUntick = false;
    // Whether the current choice is valid; null: always valid.
    std::function<bool()> valid{};
    QString message{};
    // The refusal's text on Print, where the form words it otherwise; empty: `message`.
    QString printMessage{};
    QString title{};
    // The control that takes the focus on a refusal; null: the first input.
    QWidget* focus = nullptr;
    // Focus before the message (most forms) or after it.
    bool focusBeforeMessage = true;
    // The clause added while the box is ticked (text beginning " AND ..."), appending its
    // values to the params it is handed; null: adds nothing (a criterion that picks another
    // statement instead).
    std::function<QString(db::Params&)> clause{};
};

// Which button's wording a refusal takes.
enum class Wording { View, Print };

class ReportCriteria {
public:
    // Adds a row; returns its key.
    int add(Criterion criterion);

    const Criterion* find(int key) const;
    // Makes `dependent` follow the box of criterion `key` (see Criterion::dependents).
    void addDependent(int key, QAbstractButton* dependent);
    bool isTicked(int key) const;

    // CriteriaOptToggle on every box: ticking enables the criterion's inputs and dependents,
    // clearing disables them (clearing dependents too, which disables their inputs). Also
    // sets the inputs' initial state from the boxes.
    void connectToggles();
    // Applies the toggle rule for one criterion now.
    void toggle(int key);

    // CriteriaCheck: tests the ticked criteria in `order` (keys); the first whose choice is
    // not valid gets the focus and its message (information icon) and the check fails.
    // An empty order tests the table's order.
    bool check(const std::vector<int>& order = {}, Wording wording = Wording::View) const;

    // The clauses of the ticked criteria in `order` (keys; empty: the table's order), each
    // appending its values to `params`.
    QString clauses(db::Params& params, const std::vector<int>& order = {}) const;

private:
    std::vector<int> keys(const std::vector<int>& order) const;
    std::vector<Criterion> m_rows;
};

// Validity of a pick list (ui::makePickList): its text matches one of its entries.
std::function<bool()> pickListChosen(const QComboBox* list);
// Validity of a code box that its lookup fills a name box for: the name box is not empty.
std::function<bool()> nameFilled(const QWidget* nameBox);

// A clause with the pick list's chosen id bound to its one "?".
std::function<QString(db::Params&)> pickListClause(const QComboBox* list, const QString& clause);
// A clause with the list's matching entry text bound (a department: its name is its value).
std::function<QString(db::Params&)> listTextClause(const QComboBox* list, const QString& clause);

// Pick lists whose entries carry text codes (catalogue categories): the code of the entry the
// text names (ui::pickListEntry), nullopt when none; and a clause binding it, or a null that
// matches nothing when the text names no entry.
std::optional<QString> listCodeValue(const QComboBox* list);
std::function<bool()> listCodeChosen(const QComboBox* list);
std::function<QString(db::Params&)> listCodeClause(const QComboBox* list, const QString& clause);
// Fills a code list from a statement of (code, name) rows; the text is left as it was.
void fillCodeList(db::Connection& conn, QComboBox* list, const QString& sql, const db::Params& params = {});

// The matching entry's text of a list (without regard to case), nullopt when none matches.
std::optional<QString> listTextValue(const QComboBox* list);

// A criteria pick list (ui::makePickList) named `name`, at least `minWidth` wide.
QComboBox* criteriaPickList(const QString& name, int minWidth, QWidget* owner);

// A criterion choosing from a pick list: the check box `caption` named SelectionOpt<key> and
// the list named `name` (at least 200 wide), made in that order. Valid when the list's text
// names an entry; its clause (none when empty) binds the chosen id, or with `textValued` the
// entry's text.
struct ListCriterionSpec {
    int key = -1;
    QString caption{};
    QString name{};
    QString message{};
    QString printMessage{};
    QString title{};
    QString clause{};
    bool textValued = false;
};
struct ListCriterionBoxes {
    QCheckBox* box = nullptr;
    QComboBox* list = nullptr;
};
ListCriterionBoxes addPickListCriterion(ReportCriteria& criteria, QWidget* owner, const ListCriterionSpec& spec);

// A report form's heading: its caption, bold, `scale` times the form's font (dialogs: 1.4).
QLabel* reportHeading(const QString& caption, QWidget* owner, double scale = 1.5);

// The period criterion's controls: the "Period From" check box named `boxName`, the DateFrom
// and DateTo boxes ("dd-MM-yyyy", with a calendar) made in that order, and the "To" label
// EndLbl between them in one row closed by a stretch. `limitYears`: the boxes take the years
// 2000 to 2030 only.
struct PeriodBoxes {
    QCheckBox* box = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QLabel* endLabel = nullptr;
    QHBoxLayout* row = nullptr;
};
PeriodBoxes periodBoxes(QWidget* owner, const QString& boxName, bool limitYears);

// The party criterion's controls: the check box `caption` named SelectionOpt0, the code box
// ACodeTxt (8 characters) and the name box Acc (read-only, outside the Tab chain), made in that
// order; the two boxes side by side in one row, the name taking the room left.
struct CodeNameBoxes {
    QCheckBox* box = nullptr;
    QLineEdit* code = nullptr;
    QLineEdit* name = nullptr;
    QHBoxLayout* row = nullptr;
};
CodeNameBoxes partyCodeBoxes(QWidget* owner, const QString& caption);

} // namespace reports
