/*
 * Edits the employees table through one data control, Emp, whose current row fills the bound
 * boxes. Picking a name in the list seeks Emp, and its row change leads to showCurrent. Each
 * change handler compares its control with the stored row and, on a difference, locks the list,
 * Add and Delete, so that an edit must end in Save or Cancel. Saves and deletes go through
 * m_shown, which can refuse them when the row was changed elsewhere. Clicks that write or drop a
 * row finish by refilling the list.
 */
#include "accounts/Employees.h"

#include "accounts/MasterListRules.h"
#include "platform/db/Connection.h"
#include "platform/db/DataControl.h"
#include "platform/text/Clock.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The index is both the place in EmpTxt and the number in the widget's object name, while the
// place in the table below sets the screen order. The two differ: 7 is laid out before 6.
struct TextBox {
    int index;
    const char* column;
    const char* label;
};

// The text boxes in the order they are laid out.
const TextBox TextBoxes[] = {
    {0, "EmpName", "Name"},       {1, "FatherName", "Father Name"}, {2, "Address", "Address"},
    {3, "Telephone", "Telephone"}, {4, "EMail", "E-Mail"},           {5, "NICNo", "N.I.C. No."},
    {7, "Designation", "Designation"}, {6, "Salary", "Salary"},     {9, "Remarks", "Remarks"},
    {10, "Reference", "Reference"},
};

void refuse(const QString& text, const QString& title)
{
    ui::messageBox(text, title, ui::Icon::Information);
}

QDateEdit* dateBox(QWidget* owner, const char* name)
{
    auto* edit = new ui::DateBox(QLatin1String(name), owner, QStringLiteral("dd-MMM-yyyy"));
    // The minimum stands for "no date".
    edit->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text in place of the minimum date, so 1 January 1900 appears as a blank box.
    edit->setSpecialValueText(QStringLiteral(" "));
    return edit;
}

} // namespace

Employees::Employees(shell::Parent& parent, QWidget* owner) : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("Employees"));
    setWindowTitle(QStringLiteral("Employees"));

    QLabel* heading = ui::centredHeading(QStringLiteral("EMPLOYEES"), this);

    EmpList = new QListWidget(this);
    EmpList->setObjectName(QStringLiteral("EmpList"));
    ui::takeRoomBeside(EmpList, 200);
    // Slot 8 is not in the table and stays null, so code that visits the boxes goes through
    // TextBoxes and not through EmpTxt itself.
    for (const TextBox& t : TextBoxes)
        EmpTxt[std::size_t(t.index)] = ui::textBox(QStringLiteral("EmpTxt%1").arg(t.index), 200, this);
    EmpID = new QLineEdit(this);
    EmpID->setObjectName(QStringLiteral("EmpID"));
    EmpID->setVisible(false);
    EmpDeptt = new QComboBox(this);
    EmpDeptt->setObjectName(QStringLiteral("EmpDeptt"));
    EmpDeptt->setEditable(true);
    // A new department may be typed without joining the list at once. It appears there after the
    // employee is saved and the list is refilled on focus.
    EmpDeptt->setInsertPolicy(QComboBox::NoInsert);
    EmpDeptt->lineEdit()->setMaxLength(200);
    DoB = dateBox(this, "DoB");
    JDt = dateBox(this, "JDt");
    LDt = dateBox(this, "LDt");
    StatusOpt = new QCheckBox(QStringLiteral("Job Left"), this);
    StatusOpt->setObjectName(QStringLiteral("StatusOpt"));
    AddBttn = new QPushButton(QStringLiteral("Add"), this);
    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    DelBttn = new QPushButton(QStringLiteral("Delete"), this);
    // In a dialog, Enter would otherwise press one of these buttons while the user is still typing
    // in a box.
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, DelBttn})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // The row counter is captured by reference, so each call lands one row below the last,
    // including rows added outside this lambda.
    auto addRow = [&](QWidget* label, QWidget* w) {
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    for (const TextBox& t : TextBoxes) {
        // The controls that are not text boxes are slotted in before a given box: birth date and
        // department before Designation (7), joining and leaving dates before Remarks (9).
        if (t.index == 7) {
            addRow(caption(QStringLiteral("Date of Birth")), DoB);
            addRow(caption(QStringLiteral("Department")), EmpDeptt);
        }
        if (t.index == 9) {
            addRow(caption(QStringLiteral("Joining Date")), JDt);
            auto* leaving = new QHBoxLayout;
            leaving->addWidget(caption(QStringLiteral("Leaving Date")));
            leaving->addWidget(LDt, 1);
            grid->addWidget(StatusOpt, row, 0);
            grid->addLayout(leaving, row, 1);
            ++row;
        }
        addRow(caption(QString::fromLatin1(t.label)), EmpTxt[std::size_t(t.index)]);
    }
    grid->setRowStretch(row, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(EmpList, 2);
    top->addLayout(grid, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, DelBttn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(660, 520);

    Emp = new db::DataControl(this);
    for (const TextBox& t : TextBoxes)
        Emp->bind(EmpTxt[std::size_t(t.index)], QLatin1String(t.column));
    // Bound by its text, because the table keeps the department's name itself and the list is
    // drawn from those same names.
    Emp->bind(EmpDeptt, QStringLiteral("Department"), db::DataControl::ComboValue::Text);
    Emp->bind(DoB, QStringLiteral("DateofBirth"));
    Emp->bind(JDt, QStringLiteral("DateJoin"));
    Emp->bind(LDt, QStringLiteral("DateLeft"));
    Emp->bind(StatusOpt, QStringLiteral("Status"));
    Emp->setRecordset(openEmployees(parent.KLVXconn));
    connect(Emp, &db::DataControl::currentRowChanged, this, &Employees::showCurrent);
    m_shown = ui::ShownRecord::ofRows(this, parent.KLVXconn, *Emp, QStringLiteral("Employees"), QStringLiteral("EmpID"),
                                      [this] { ui::fillMasterList(EmpList, Emp->recordset(), "EmpName"); });
    // The boxes in the order they are laid out, named as their labels name them.
    for (const TextBox& t : TextBoxes) {
        if (t.index == 7) {
            m_shown->watch(DoB, QStringLiteral("Date of Birth"));
            m_shown->watch(EmpDeptt, QStringLiteral("Department"));
        }
        if (t.index == 9) {
            m_shown->watch(JDt, QStringLiteral("Joining Date"));
            m_shown->watch(StatusOpt, QStringLiteral("Job Left"));
            m_shown->watch(LDt, QStringLiteral("Leaving Date"));
        }
        m_shown->watch(EmpTxt[std::size_t(t.index)], QString::fromLatin1(t.label));
    }

    for (const TextBox& t : TextBoxes) {
        QLineEdit* box = EmpTxt[std::size_t(t.index)];
        ui::selectAllOnFocus(box);
        // textEdited comes only from the user's typing, so filling the boxes from another row does
        // not set the editing lock.
        connect(box, &QLineEdit::textEdited, this, &Employees::EmpTxt_Change);
    }
    ui::onMasterListPick(EmpList, [this](int position) { EmpList_Click(position); });
    // dateChanged also comes when a row is shown or code sets the date. The handlers therefore
    // compare with the stored value before they lock.
    connect(DoB, &QDateEdit::dateChanged, this, &Employees::DoB_Change);
    connect(JDt, &QDateEdit::dateChanged, this, &Employees::JDt_Change);
    connect(LDt, &QDateEdit::dateChanged, this, &Employees::LDt_Change);
    connect(StatusOpt, &QCheckBox::clicked, this, &Employees::StatusOpt_Click);
    // The leaving date follows the box however it changes (a click or another row shown).
    connect(StatusOpt, &QCheckBox::toggled, LDt, &QWidget::setEnabled);
    // The box and its inner line edit are separate objects and either may receive the focus event,
    // so both are watched.
    EmpDeptt->installEventFilter(this);
    EmpDeptt->lineEdit()->installEventFilter(this);
    connect(AddBttn, &QPushButton::clicked, this, &Employees::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &Employees::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &Employees::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &Employees::DelBttn_Click);

    Form_Load();
    ui::tabOrderFromScreen(this);
}

Employees::~Employees()
{
    DeptRst.close();
}

void Employees::Form_Load()
{
    EmpDeptt_GotFocus();
    setBrowsing(true);
    // Set directly because toggled is silent when the box keeps its state: an unticked box showing
    // an unticked row would leave the leaving date enabled.
    LDt->setEnabled(StatusOpt->isChecked());
    Emp->first();
    showList();
}

void Employees::showList()
{
    ui::fillMasterList(EmpList, Emp->recordset(), "EmpName");
    showCurrent();
}

void Employees::showCurrent()
{
    const db::Recordset& rs = Emp->recordset();
    EmpID->setText(rs.hasRow() ? rs.text("EmpID") : QString());
    LDt->setEnabled(StatusOpt->isChecked());
}

// With false, the user cannot leave the row being edited, add another or delete it. Save and
// Cancel are not touched, since they are the ways out.
void Employees::setBrowsing(bool browsing)
{
    AddBttn->setEnabled(browsing);
    DelBttn->setEnabled(browsing);
    EmpList->setEnabled(browsing);
}

// Only ever locks. Changing a salary from 500 to 5000 and back to 500 leaves the lock on until
// Save or Cancel.
void Employees::lockIf(bool changed)
{
    if (changed)
        setBrowsing(false);
}

bool Employees::dateChanged(QDateEdit* edit, const char* column) const
{
    const db::Recordset& rs = Emp->recordset();
    if (!rs.hasRow())
        return false;
    const QDate stored = rs.date(column);
    // A row without a date is compared as the minimum date, which is what its box holds, so an
    // untouched blank does not count as a change. Once 5 March is entered there, it does.
    return edit->date() != (stored.isValid() ? stored : edit->minimumDate());
}

void Employees::EmpList_Click(int position)
{
    Emp->seek(position);
}

void Employees::EmpTxt_Change()
{
    const db::Recordset& rs = Emp->recordset();
    if (!rs.hasRow())
        return;
    bool changed = false;
    // All the boxes are compared, not just the edited one, and the first difference settles it.
    for (const TextBox& t : TextBoxes)
        changed = changed || EmpTxt[std::size_t(t.index)]->text() != rs.text(t.column);
    lockIf(changed);
}

void Employees::DoB_Change()
{
    lockIf(dateChanged(DoB, "DateofBirth"));
}

void Employees::JDt_Change()
{
    lockIf(dateChanged(JDt, "DateJoin"));
}

void Employees::LDt_Change()
{
    lockIf(dateChanged(LDt, "DateLeft"));
}

void Employees::StatusOpt_Click()
{
    const db::Recordset& rs = Emp->recordset();
    lockIf(rs.hasRow() && StatusOpt->isChecked() != rs.boolean("Status"));
    LDt->setEnabled(StatusOpt->isChecked());
}

void Employees::EmpDeptt_GotFocus()
{
    // Opened afresh on each focus, so departments saved since the last time are offered.
    if (DeptRst.isOpen())
        DeptRst.close();
    DeptRst = db::Recordset::open(m_parent.KLVXconn, departmentsQuery());
    // Refilling the list must not change what the box shows.
    const QSignalBlocker quiet(EmpDeptt);
    const QString shown = EmpDeptt->currentText();
    EmpDeptt->clear();
    for (DeptRst.first(); DeptRst.hasRow(); DeptRst.next())
        EmpDeptt->addItem(DeptRst.text("Department"));
    // Filling an empty combo box makes its first item current. Index -1 undoes that but also
    // blanks the text, so the saved text is put back last.
    EmpDeptt->setCurrentIndex(-1);
    EmpDeptt->setEditText(shown);
}

bool Employees::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == EmpDeptt || watched == EmpDeptt->lineEdit()) && ui::refillOnFocus(event))
        EmpDeptt_GotFocus();
    return QDialog::eventFilter(watched, event);
}

void Employees::AddBttn_Click()
{
    // Locked first, so the list cannot move away from the row that is about to be added.
    setBrowsing(false);
    Emp->recordset().addNew();
    Emp->refresh();
    // The new row has no earlier stored state to compare with, and no number yet, so both are
    // cleared.
    m_shown->none();
    EmpID->clear();
    EmpList->clearSelection();
    const QDate today = text::Clock::today();
    // These come after refresh, so that showing the new row does not replace the starting values.
    DoB->setDate(today);
    JDt->setDate(today);
    LDt->setDate(today);
    StatusOpt->setChecked(false);
}

void Employees::SaveBttn_Click()
{
    if (EmpTxt[0]->text().isEmpty()) {
        refuse(QStringLiteral("Give employee name to save record."), QStringLiteral("Cannot Save"));
        return;
    }
    if (!Emp->recordset().hasRow())
        return;
    try {
        // Refused, writing nothing, when the employee was saved elsewhere since shown.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                // The number is read after the update, so it is the one the written row carries.
                Emp->update();
                return Emp->recordset().value("EmpID");
            }))
            return;
    } catch (const db::Error& e) {
        // The lock and the typed values stay after a failure, so the user can correct them and
        // save again, or cancel.
        refuse(db::failureText(QStringLiteral("The change could not be saved."), e), QStringLiteral("Cannot Save"));
        return;
    }
    setBrowsing(true);
    // Not read again: the saved employee stays current where it is in the list.
    showList();
}

void Employees::CancelBttn_Click()
{
    // Reading the table again drops the unsaved row or changes. Browsing is allowed only once the
    // list matches it.
    Emp->requery();
    showList();
    setBrowsing(true);
}

void Employees::DelBttn_Click()
{
    db::Recordset& rs = Emp->recordset();
    // At least one employee stays in the register; this is checked before anything is looked up.
    if (rs.count() == 1) {
        refuse(QStringLiteral("You cannot delete the last employee in record."), QStringLiteral("Cannot Delete"));
        EmpTxt[0]->setFocus();
        return;
    }
    // No employee shown (an empty register): nothing to look up or delete.
    if (!rs.hasRow() || EmpID->text().isEmpty())
        return;
    const qint64 id = EmpID->text().toLongLong();
    if (employeeInDocuments(m_parent.KLVXconn, id)) {
        refuse(QStringLiteral("There have been transactions recorded for the selected employee."),
               QStringLiteral("Cannot Delete"));
        return;
    }
    if (employeeManagesAccounts(m_parent.KLVXconn, id)) {
        refuse(QStringLiteral("There have been customers linked with the selected employee."),
               QStringLiteral("Cannot Delete"));
        return;
    }
    // Asked after the checks for use, so the user confirms only a deletion that those checks
    // allow.
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this employee, ") + rs.text("EmpName") + QLatin1Char('?'),
                            QStringLiteral("Delete Confirmation")))
        return;
    try {
        if (!m_shown->write(ui::ShownRecord::Action::Delete, [&] {
                // The empty value returned tells that no row is left to name, where Save returns
                // the employee's number.
                rs.remove();
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        // There is no return here: after a failed delete the table is read again too, so the list
        // shows what it really holds.
        refuse(db::failureText(QStringLiteral("The entry could not be deleted."), e), QStringLiteral("Cannot Delete"));
    }
    Emp->requery();
    showList();
}

void Employees::closeEvent(QCloseEvent* event)
{
    // Closing drops an unsaved addition or change.
    Emp->requery();
    QDialog::closeEvent(event);
}

} // namespace accounts
