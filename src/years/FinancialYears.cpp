/*
 * Lists the financial years, shows the selected one in two date pickers and saves an added or
 * changed one in two steps. SaveBttn_Click checks the dates, copies them into m_pending and arms
 * Timer1; the tick writes them through m_shown, which stops the save when the stored dates are no
 * longer those shown. While the timer is armed the dialog refuses to close. readYears refills
 * m_years and FYList together, so that a list row is also an index into m_years, and m_showing
 * tells dates set by the program from dates typed by the user.
 */
#include "years/FinancialYears.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace years {

namespace {
// What a save compares of a year with the book's: its dates as stored.
const char* const YearStamp = "FinancialYearStart || '|' || FinancialYearEnd";
} // namespace

FinancialYears::FinancialYears(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), Timer1(1000), m_parent(parent)
{
    setObjectName(QStringLiteral("FinancialYears"));
    setWindowTitle(QStringLiteral("Financial Years"));
    Timer1.setWork([this] { Timer1_Timer(); });

    FYList = new QListWidget(this);
    FYList->setObjectName(QStringLiteral("FYList"));
    for (int i = 0; i < 2; ++i) {
        FYDate[i] = new ui::DateBox(QStringLiteral("FYDate%1").arg(i), this, QStringLiteral("dd-MMM-yyyy"));
        // The range is set before dateChanged is connected, so a date moved into the range here
        // does not count as the user's change.
        FYDate[i]->setDateRange(QDate(2000, 7, 1), QDate(2030, 6, 30));
        connect(FYDate[i], &QDateEdit::dateChanged, this, &FinancialYears::FYDate_Change);
    }
    FYAbbreviation = ui::textBox(QStringLiteral("FYAbbreviation"), 7, this);
    FYAbbreviation->setReadOnly(true);
    FID = ui::textBox(QStringLiteral("FID"), 10, this);
    FID->hide();
    AddBttn = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn"), this);
    AddBttn->setToolTip(QStringLiteral("Add New Financial Year"));
    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), this);
    SaveBttn->setToolTip(QStringLiteral("Save"));
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);
    CancelBttn->setToolTip(QStringLiteral("Cancel"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Starting Date"), this), 0, 0);
    fields->addWidget(FYDate[0], 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Ending Date"), this), 1, 0);
    fields->addWidget(FYDate[1], 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Abbreviation"), this), 2, 0);
    fields->addWidget(FYAbbreviation, 2, 1);
    fields->setRowStretch(3, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(FYList);
    middle->addLayout(fields, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddBttn);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headingLabel(QStringLiteral("Financial Years"), this, 1.5));
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(FYList, &QListWidget::itemClicked, this, &FinancialYears::FYList_Click);
    // Arrow keys change the row without a click, so both signals lead to FYList_Click. A disabled
    // list means a year is being edited, and a row change must not overwrite its dates then.
    connect(FYList, &QListWidget::currentRowChanged, this, [this] {
        if (FYList->isEnabled())
            FYList_Click();
    });
    connect(AddBttn, &QPushButton::clicked, this, &FinancialYears::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &FinancialYears::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &FinancialYears::CancelBttn_Click);
    ui::tabOrderFromScreen(this);

    // The dates saved over are the ones shown: another copy's dates stop the save.
    m_shown = new ui::ShownRecord(this, m_parent.KLVXconn, QStringLiteral("FinancialYear"), QStringLiteral("FYID"),
                                  [this]() -> std::optional<QVariant> {
                                      // The key is copied before readYears runs, because readYears
                                      // shows a row and so gives m_shown a record anew. If the
                                      // year is gone the list falls back to its first row, and the
                                      // empty result reports that this key no longer exists.
                                      const int fyid = m_shown->key().toInt();
                                      readYears(fyid);
                                      for (const Year& y : m_years)
                                          if (y.fyid == fyid)
                                              return y.stamp;
                                      return std::nullopt;
                                  });
    // This must be the expression readYears selects as its fifth column, or an unchanged year
    // would not compare equal.
    m_shown->stampedBy(QString::fromLatin1(YearStamp));
    m_shown->watch(FYDate[0], QStringLiteral("Starting Date"));
    m_shown->watch(FYDate[1], QStringLiteral("Ending Date"));

    Form_Load();
}

// Called at the constructor's end, since showing a year needs m_shown and the widgets. With -1 no
// particular year is asked for, and the first row is shown.
void FinancialYears::Form_Load()
{
    AddMode = false;
    readYears(-1);
}

// Reads the years again and shows the one whose FYID is `select`, or the first when none matches.
// With three years and the wanted one at index 2, row 2 is selected; an unknown id gives row 0,
// and an empty table gives -1, which clears the fields.
void FinancialYears::readYears(int select)
{
    m_years.clear();
    const db::ResultSet rs = m_parent.KLVXconn.select(
        QStringLiteral("SELECT FYID, FinancialYearStart, FinancialYearEnd, Abbreviation, %1 FROM FinancialYear "
                       "ORDER BY Abbreviation")
            .arg(QLatin1String(YearStamp)));
    for (const auto& r : rs.rows)
        m_years.push_back({int(db::value::toInteger(r[0])), db::value::toDate(r[1]), db::value::toDate(r[2]),
                           db::value::toText(r[3]), r[4]});
    // Without the blocker, clearing and refilling the list would run the row-changed handler
    // midway. The row is shown once instead, by the call at the end.
    const QSignalBlocker block(FYList);
    FYList->clear();
    int row = 0;
    for (int i = 0; i < int(m_years.size()); ++i) {
        auto* item = new QListWidgetItem(m_years[i].abbreviation, FYList);
        item->setData(Qt::UserRole, m_years[i].fyid);
        if (m_years[i].fyid == select)
            row = i;
    }
    if (!m_years.empty())
        FYList->setCurrentRow(row);
    showYear(m_years.empty() ? -1 : row);
}

// A row outside m_years empties the abbreviation and FID but leaves the pickers as they are;
// SaveBttn_Click takes the empty FID as nothing to save.
void FinancialYears::showYear(int row)
{
    // setDate emits dateChanged, which would otherwise lock the list as if the user had typed. The
    // earlier value comes back when the function ends.
    const QScopedValueRollback showing(m_showing, true);
    if (row >= 0 && row < int(m_years.size())) {
        const Year& y = m_years[row];
        FYDate[0]->setDate(y.start);
        FYDate[1]->setDate(y.end);
        FYAbbreviation->setText(y.abbreviation);
        FID->setText(QString::number(y.fyid));
        m_shown->shown(y.fyid, y.stamp);
    } else {
        FYAbbreviation->clear();
        FID->clear();
        m_shown->none();
    }
}

void FinancialYears::FYList_Click()
{
    showYear(FYList->currentRow());
}

// The first date the user changes locks the list and Add, so that another year cannot replace the
// unsaved dates until a save or a cancel.
void FinancialYears::FYDate_Change()
{
    if (m_showing)
        return;
    FYList->setEnabled(false);
    AddBttn->setEnabled(false);
}

void FinancialYears::AddBttn_Click()
{
    FYList->setEnabled(false);
    AddBttn->setEnabled(false);
    // The new id goes into FID now and is the one saved later; no row is written until the timer's
    // tick.
    const int id = nextYearId(m_parent.KLVXconn);
    AddMode = true;
    {
        const QScopedValueRollback showing(m_showing, true);
        FYDate[0]->setDate(text::Clock::today());
        FYDate[1]->setDate(text::Clock::today());
        FYAbbreviation->clear();
    }
    FID->setText(QString::number(id));
    // A year being added has no stored dates to compare, so no record is shown.
    m_shown->none();
}

void FinancialYears::SaveBttn_Click()
{
    const QDate start = FYDate[0]->date();
    const QDate end = FYDate[1]->date();
    if (!validYearDates(start, end)) {
        ui::messageBox(QString::fromLatin1(InvalidYearDatesMessage), QString::fromLatin1(InvalidYearDatesTitle),
                       ui::Icon::Information);
        return;
    }
    if (FID->text().isEmpty())
        return; // a book without years: nothing is shown to save
    AddBttn->setEnabled(false);
    SaveBttn->setEnabled(false);
    CancelBttn->setEnabled(false);
    FYAbbreviation->setText(appdb::yearAbbreviation(start, end));
    // The tick writes this copy, so what is stored is what was checked above, even if a picker
    // changes in the meantime. The abbreviation is not part of it.
    m_pending = {FID->text().toInt(), start, end};
    Timer1.arm();
}

// Every path has to disarm the timer, because closeEvent and reject refuse while it is armed. It
// stays armed during the write itself.
void FinancialYears::Timer1_Timer()
{
    bool written = false;
    try {
        written = m_shown->write(ui::ShownRecord::Action::Save, [this] {
            saveFinancialYear(m_parent.KLVXconn, m_pending, AddMode, m_parent.KLVXUser, text::Clock::now());
            return QVariant(m_pending.fyid);
        });
    } catch (const std::exception& e) {
        // Nothing was stored: the year stays as the user left it, to correct or cancel.
        Timer1.disarm();
        // AddMode, FID and the disabled Add button are left alone, so that a second Save tries the
        // same addition or change again.
        SaveBttn->setEnabled(true);
        CancelBttn->setEnabled(true);
        ui::messageBox(db::failureText(QStringLiteral("The financial year could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    if (!written) {
        // Changed elsewhere: the book's dates are shown where the user typed none, and said.
        Timer1.disarm();
        SaveBttn->setEnabled(true);
        CancelBttn->setEnabled(true);
        return;
    }
    AddMode = false;
    // Reading again shows the saved year with its new stamp, against which the next save will
    // compare.
    readYears(m_pending.fyid);
    setBrowsing();
    Timer1.disarm();
}

void FinancialYears::setBrowsing()
{
    FYList->setEnabled(true);
    AddBttn->setEnabled(true);
    SaveBttn->setEnabled(true);
    CancelBttn->setEnabled(true);
}

void FinancialYears::CancelBttn_Click()
{
    // Puts the stored dates back. After Add the new id is in no row, so the first year is shown;
    // an empty FID converts to 0.
    readYears(FID->text().toInt());
    FYList->setEnabled(true);
    AddBttn->setEnabled(true);
    AddMode = false;
    // The base class is called directly: this button is disabled while a save is pending, so the
    // check in the override is not needed.
    QDialog::reject();
}

void FinancialYears::closeEvent(QCloseEvent* event)
{
    // The year's entries are still to be written.
    if (Timer1.isArmed()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc reaches reject() without a close event, so the pending save has to be guarded here as well
// as in closeEvent.
void FinancialYears::reject()
{
    if (Timer1.isArmed())
        return;
    QDialog::reject();
}

} // namespace years
