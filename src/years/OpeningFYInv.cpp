/*
 * Asks for a financial year and brings its closing balances into the current year's opening entry,
 * for accounts or for stock. OpeningFYDialog holds the whole sequence and knows neither kind: the
 * two classes derived from it fill a Spec with texts and callbacks that ask, import, switch the
 * calling form on or off and refresh it. A click checks the year, asks for consent, disables the
 * calling form and runs the import. The timer's tick then refreshes and enables that form and
 * closes the dialog, while an import that fails or finds nothing to carry leaves the dialog open
 * for another try.
 */
#include "years/OpeningFYInv.h"

#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"
#include "vouchers/common/LinesModel.h"
#include "years/CarryForward.h"
#include "years/OpeningBalancesInv.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <exception>

namespace years {

namespace {

// "line", "lines": the noun as `n` of them take it.
QString nounFor(int n, const char* noun)
{
    // Only 1 takes the singular, so 0 gives "0 lines".
    return QLatin1String(noun) + QLatin1String(n == 1 ? "" : "s");
}

// "1 line", "3 lines".
QString countOf(int n, const char* noun)
{
    return QStringLiteral("%1 %2").arg(n).arg(nounFor(n, noun));
}

// ", including 2 balances typed in this year's opening entry"; empty when none was typed.
// With `named`, the typed lines are named after it, the first few of many and how many more,
// by the noun, so that the count is not read as the last line's quantity or amount:
// "(Carriage & Freight Outwards 250.00 Dr, Discount Earned 250.00 Cr)", "(... and 1 more line)".
QString typedPart(int typed, const char* noun, const QStringList& named = {})
{
    if (typed == 0)
        return QString();
    // At most this many names are written out: 12 names give the first ten followed by "and 2 more
    // lines", while exactly ten give no such ending.
    constexpr int Shown = 10;
    QString names;
    if (!named.isEmpty()) {
        names = QStringLiteral(" (") + named.mid(0, Shown).join(QStringLiteral(", "));
        if (const int more = int(named.size()) - Shown; more > 0)
            names += QStringLiteral(" and %1 more %2").arg(more).arg(nounFor(more, noun));
        names += QLatin1Char(')');
    }
    // Both values go in with one arg() call, which does not look for placeholders inside inserted
    // text. An account name containing "%1" therefore stays as it is; with chained calls it could
    // be replaced.
    return QStringLiteral(", including %1 typed in this year's opening entry%2").arg(countOf(typed, noun), names);
}

} // namespace

OpeningFYDialog::OpeningFYDialog(shell::Parent& parent, Spec spec, QWidget* owner)
    : QDialog(owner), OBTimer(1000), m_parent(parent), m_spec(std::move(spec))
{
    // Reads m_spec and not the parameter, which the initialiser list has already moved from.
    setObjectName(m_spec.objectName);
    setWindowTitle(QStringLiteral("Import Opening Balances"));
    OBTimer.setWork([this] { OBTimer_Timer(); });
    Label2 = new QLabel(QStringLiteral("Select Financial Year to Import Balances from"), this);
    FinYearList = new QComboBox(this);
    FinYearList->setObjectName(QStringLiteral("FinYearList"));
    FinYearList->setEditable(true);
    FinYearList->setInsertPolicy(QComboBox::NoInsert);
    Label1 = new QLabel(m_spec.note, this);
    Label1->setWordWrap(true);
    ImportBttn = ui::formButton(QStringLiteral("Import Balances"), QStringLiteral("ImportBttn"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(FinYearList);
    layout->addWidget(Label1);
    layout->addWidget(ImportBttn, 0, Qt::AlignRight);
    resize(420, 200);
    connect(ImportBttn, &QPushButton::clicked, this, &OpeningFYDialog::ImportBttn_Click);

    const db::ResultSet years = m_parent.KLVXconn.select(
        QStringLiteral("SELECT FYID, Abbreviation FROM FinancialYear ORDER BY Abbreviation"));
    for (const auto& r : years.rows)
        FinYearList->addItem(r[1].toString(), r[0].toInt());
    // A combo box selects its first entry by itself when it is filled. Clearing that makes the
    // user name a year, so a quick click on Import ends in "Select correct financial year."
    FinYearList->setCurrentIndex(-1);
    ui::tabOrderFromScreen(this);
}

std::optional<int> OpeningFYDialog::chosenYear() const
{
    const QString text = FinYearList->currentText();
    // The whole text must match, in upper or lower case. An empty box never matches, even if a
    // year had an empty abbreviation, and of two equal abbreviations the first is used.
    for (int i = 0; i < FinYearList->count(); ++i)
        if (FinYearList->itemText(i).compare(text, Qt::CaseInsensitive) == 0 && !text.isEmpty())
            return FinYearList->itemData(i).toInt();
    return std::nullopt;
}

void OpeningFYDialog::ImportBttn_Click()
{
    const auto year = chosenYear();
    if (!year) {
        ui::messageBox(QStringLiteral("Select correct financial year."), QStringLiteral("Financial Year"),
                       ui::Icon::Information);
        return;
    }
    if (*year == m_parent.FYID) {
        ui::messageBox(QStringLiteral("Opening balances cannot be imported to the same financial year."),
                       QStringLiteral("Financial Year"), ui::Icon::Information);
        return;
    }
    // An empty answer means that there is nothing to replace, and the Spec's general question is
    // asked instead. Either way the import needs a Yes.
    const QString replacing = m_spec.replaceQuestion(*year, FinYearList->currentText());
    if (!ui::confirmDestroy(replacing.isEmpty() ? m_spec.question : replacing, QStringLiteral("Import Confirmation")))
        return;
    // From here until the timer's tick, an error or an import without result, the calling form
    // stays off, so nobody can edit lines that are being replaced.
    m_spec.setHostEnabled(false);
    ImportBttn->setEnabled(false);
    CarryCounts counts;
    try {
        counts = m_spec.import(*year);
    } catch (const std::exception& e) {
        // One transaction: nothing was imported. The calling form comes back as it was.
        m_spec.setHostEnabled(true);
        ImportBttn->setEnabled(true);
        ui::messageBox(db::failureText(QStringLiteral("The opening balances could not be imported."), e),
                       QStringLiteral("Import Opening Balances"), ui::Icon::Information);
        return;
    }
    // Tells three outcomes apart by the counts. With 0 lines and 12 removed, the removal is
    // reported and the refresh follows; with 0 and 0 the dialog stays open; with any lines it goes
    // straight to the timer. OpeningFYAcc leaves both texts empty, so there even 0 lines leads to
    // the timer.
    if (counts.lines == 0 && counts.removed > 0 && !m_spec.allRemoved.isEmpty()) {
        // The replacement agreed to removed what the entry held: said as such, then the
        // calling form is read again as after any import.
        ui::messageBox(m_spec.allRemoved.arg(FinYearList->currentText(), countOf(counts.removed, "line")),
                       QStringLiteral("Import Opening Balances"), ui::Icon::Information);
    } else if (counts.lines == 0 && !m_spec.nothingImported.isEmpty()) {
        // Nothing was written: the calling form stands as it was, and another year may be chosen.
        m_spec.setHostEnabled(true);
        ImportBttn->setEnabled(true);
        ui::messageBox(m_spec.nothingImported.arg(FinYearList->currentText()),
                       QStringLiteral("Import Opening Balances"), ui::Icon::Information);
        FinYearList->setFocus();
        return;
    }
    // Reached only when the calling form has to be read again. That form is still disabled here,
    // and it is the tick that enables it.
    OBTimer.arm();
}

void OpeningFYDialog::OBTimer_Timer()
{
    // The refresh runs while the form is still disabled, so it cannot be used with its old lines.
    // accept() comes last, since it ends the dialog.
    m_spec.refreshHost();
    m_spec.setHostEnabled(true);
    OBTimer.disarm();
    accept();
}

// Escape and the window's close button both end up here. Letting them through while the timer is
// armed would close the dialog over a calling form that still shows the old lines and is switched
// off.
void OpeningFYDialog::reject()
{
    // The calling form is refreshed and enabled by the timer's tick.
    if (OBTimer.isArmed())
        return;
    QDialog::reject();
}

OpeningFYAcc::OpeningFYAcc(shell::Parent& parent, Host host, QWidget* owner)
    : OpeningFYDialog(
          parent,
          Spec{QStringLiteral("OpeningFYAcc"),
               QStringLiteral("NOTE: This will import all accounts balances from a previous year selected, irrespective "
                              "of whether their opening balances have already been entered or not."),
               QStringLiteral("Are you sure, you want to import accounts balances?"),
               [&parent, tranNo = host.tranNo](int, const QString& year) {
                   // The entry number is copied when the dialog is built, unlike in OpeningFYInv,
                   // which reads it from the form at each use. The year's ID is not needed here,
                   // because only what this year already holds decides whether to ask about
                   // replacing.
                   if (!holdsOpeningBalances(parent.KLVXconn, tranNo, false))
                       return QString();
                   // The typed part brings its own leading comma or is empty, so the sentence
                   // reads correctly either way: "accounts balances, including 2 balances typed in
                   // ..." or just "accounts balances."
                   return QStringLiteral("This year's opening balances already hold accounts balances%1. They will be "
                                         "replaced by the closing balances of %2 as they stand now, each open invoice "
                                         "and bill at its open amount. Are you sure, you want to import accounts "
                                         "balances?")
                       .arg(typedPart(openingLines(parent.KLVXconn, tranNo, false).typed, "balance",
                                      typedLines(parent.KLVXconn, tranNo, false)),
                            year);
               },
               host.setEnabled,
               [&parent, tranNo = host.tranNo](int fyid) {
                   return carryAccountBalances(parent.KLVXconn, fyid, parent.FYID, tranNo, parent.InvMove);
               },
               QString(), QString(), host.refresh},
          owner)
{
    // Runs once the base dialog is built and before it can be used, so the account is seen to
    // ahead of any import.
    ensureProfitAndLossAccount(parent.KLVXconn);
}

OpeningFYInv::OpeningFYInv(shell::Parent& parent, OpeningBalancesInv& form, QWidget* owner)
    : OpeningFYDialog(
          parent,
          Spec{QStringLiteral("OpeningFYInv"),
               QStringLiteral("NOTE: This will import all items balances from a previous year selected, irrespective "
                              "of whether their opening balances have already been entered or not."),
               QStringLiteral("Are you sure, you want to import items balances?"),
               [&parent, &form](int fyid, const QString& year) {
                   // The form keeps the number as text in its hidden box; an empty box would give
                   // 0.
                   const qint64 tranNo = form.TranNo->text().toLongLong();
                   const OpeningLines held = openingLines(parent.KLVXconn, tranNo, true);
                   // Nothing held means nothing to lose, so the empty text leaves the general
                   // question to be asked.
                   if (held.lines == 0)
                       return QString();
                   // Worked out before the two cases part, since both questions mention typed
                   // lines. Its text is empty when none were typed.
                   const QString typed = typedPart(held.typed, "line", typedLines(parent.KLVXconn, tranNo, true));
                   // A year without stock leaves none: what goes is said before anything is done.
                   if (!yearHasStock(parent.KLVXconn, fyid, parent.InvMove))
                       return QStringLiteral("%1 ends with no stock: this year's opening stock of %2 will be "
                                             "removed%3. Are you sure, you want to import items balances?")
                           .arg(year, countOf(held.lines, "line"), typed);
                   // Names every location because the import is not limited to the one chosen in
                   // the form: carryStock below is given the years' data and the entry, but no
                   // location.
                   return QStringLiteral("This year's opening stock already holds items balances%1. The stock of "
                                         "every location will be replaced by the closing stock of %2 as it stands "
                                         "now. Are you sure, you want to import items balances?")
                       .arg(typed, year);
               },
               [&form](bool enabled) {
                   for (QPushButton* b : {form.CI, form.SaveBttn, form.CancelBttn, form.PrintBill, form.ImportBttn,
                                          form.ImportBal})
                       b->setEnabled(enabled);
                   // The grid goes off together with the buttons, so no cell can be typed into
                   // while the stored lines change underneath.
                   form.Grid->setEnabled(enabled);
                   // Back in the grid, not on Delete where the focus went while the buttons were off.
                   if (enabled)
                       form.Grid->setFocus();
               },
               [&parent, &form](int fyid) {
                   // Reads the entry number at the moment of the import and returns the counts by
                   // which ImportBttn_Click picks its message.
                   return carryStock(parent.KLVXconn, fyid, form.TranNo->text().toLongLong(), parent.InvMove);
               },
               QStringLiteral("The year %1 ends with no stock at any location: nothing was imported."),
               QStringLiteral("%1 ends with no stock: this year's opening stock of %2 was removed."),
               [&form] { form.reloadLines(); }},
          owner)
{
}

} // namespace years
