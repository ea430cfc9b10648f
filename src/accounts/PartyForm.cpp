/*
 * Builds and handles the fifteen detail boxes that the party forms share, from a table of labels
 * and limits and a list of grid rows. Showing an account copies its columns into the boxes; saving
 * copies them back, checks them and adds the customer columns through a virtual method. The
 * derived constructors must set their box indexes and create their own lists before they call
 * Form_Load, because loading fills the boxes.
 */
#include "accounts/PartyForm.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/ShownRecord.h"
#include "shell/Parent.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

namespace accounts {

namespace {

// This index is the same in all the forms, unlike those of the web site and the credit days, which
// a form may change.
constexpr int CreditLimitBox = 12;

bool isMultiLine(int index)
{
    return index == 1 || index == 14;
}

// The several-line boxes select their whole text on focus like the one-line boxes, so that
// typing replaces the old value.
class SelectAllText : public QObject {
public:
    // The box is the parent of its filter and deletes it, so the plain pointer box_ lasts as long
    // as it is needed.
    explicit SelectAllText(QPlainTextEdit* box) : QObject(box), box_(box) {}

protected:
    // Returns false in all cases, so the box still handles the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn) {
            box_->selectAll();
            // A click places the cursor after the focus arrives: select again once it is handled.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QPointer<QPlainTextEdit> box = box_;
                // A delay of 0 runs the selection once control is back in the event loop. By then
                // the focus may have moved on, hence the hasFocus test.
                QTimer::singleShot(0, box_, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        }
        return false;
    }

private:
    QPlainTextEdit* box_;
};

} // namespace

PartyForm::PartyForm(shell::Parent& parent, ChartForm form, qint64 mainType, const PanelCaptions& captions,
                     const std::array<BoxSpec, 15>& boxes, const std::vector<BoxRow>& rows, QWidget* owner)
    : AccountPanels(parent, form, captions, owner), m_mainType(mainType)
{
    // All fifteen boxes are created, including those a form never shows, so that reading and
    // writing by index works in every form.
    for (int i = 0; i < 15; ++i) {
        const BoxSpec& spec = boxes[std::size_t(i)];
        QWidget* w = nullptr;
        if (isMultiLine(i)) {
            auto* edit = new QPlainTextEdit(L3Frame);
            // Without this, Tab would insert a tab character instead of moving to the next box.
            edit->setTabChangesFocus(true);
            // Two lines, scrolling for more.
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 2 + 2 * edit->frameWidth() + 8);
            edit->installEventFilter(new SelectAllText(edit));
            const int limit = spec.limit;
            connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, limit] {
                // QPlainTextEdit has no maximum length, so the text is cut after the change. With
                // limit 255, pasting 300 characters keeps the first 255 and puts the cursor at the
                // end. setPlainText fires textChanged again, but the nested call finds 255
                // characters and does not cut again.
                if (limit > 0 && edit->toPlainText().size() > limit) {
                    QTextCursor end = edit->textCursor();
                    edit->setPlainText(edit->toPlainText().left(limit));
                    end.movePosition(QTextCursor::End);
                    edit->setTextCursor(end);
                }
                // textChanged also fires when an account is being shown, which is not an edit. The
                // one-line boxes use textEdited and need no such test.
                if (!showing())
                    accountEdited();
            });
            w = edit;
        } else {
            auto* edit = new QLineEdit(L3Frame);
            // 32767 is the default maximum of QLineEdit and stands for no limit.
            edit->setMaxLength(spec.limit > 0 ? spec.limit : 32767);
            connect(edit, &QLineEdit::textEdited, this, [this] { accountEdited(); });
            ui::selectAllOnFocus(edit);
            w = edit;
        }
        w->setObjectName(QStringLiteral("AccBox%1").arg(i));
        // A hidden box still holds its value and takes part in saving.
        w->setVisible(!spec.label.isEmpty());
        AccBox[std::size_t(i)] = w;
        m_shownAccount->watch(w, spec.label.trimmed());
    }

    // Boxes start at grid row 2 of the account panel. A single box has its label in column 0 and
    // spans columns 1 to 3; for the pair {6, 7} the labels go in columns 0 and 2 and the boxes in
    // 1 and 3.
    int gridRow = 2;
    for (const BoxRow& row : rows) {
        int column = 0;
        for (int index : row) {
            auto* label = new QLabel(boxes[std::size_t(index)].label, L3Frame);
            m_accountGrid->addWidget(label, gridRow, column);
            if (row.size() == 1)
                m_accountGrid->addWidget(AccBox[std::size_t(index)], gridRow, column + 1, 1, 3);
            else
                m_accountGrid->addWidget(AccBox[std::size_t(index)], gridRow, column + 1);
            column += 2;
        }
        ++gridRow;
    }
    m_nextGridRow = gridRow;
}

// The cast relies on the constructor making each box either a QLineEdit or a QPlainTextEdit; a
// third kind of widget would need a case here and in setBoxText.
QString PartyForm::boxText(int index) const
{
    QWidget* w = AccBox.at(std::size_t(index));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

void PartyForm::setBoxText(int index, const QString& text)
{
    QWidget* w = AccBox.at(std::size_t(index));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else
        static_cast<QPlainTextEdit*>(w)->setPlainText(text);
}

// Called from the derived constructors and not from this one, because virtual calls made during
// the base constructor would not reach the overrides of the derived form.
void PartyForm::Form_Load()
{
    // The account master edits the same rows: it is never open together with a party form.
    m_parent.windows().close(QStringLiteral("ModifyAccounts"));
    L2AddMode = false;
    L3AddMode = false;
    try {
        reloadSubTypes();
    } catch (const db::Error& e) {
        reportFailure(windowTitle(), db::failureText(QStringLiteral("The lists of this window could not be read."), e));
    }
}

// A null row empties all the boxes. The web site and the credit days go to the boxes named by the
// two index members.
void PartyForm::showAccountDetails(const AccountRow* row)
{
    if (!row) {
        for (int i = 0; i < 15; ++i)
            setBoxText(i, QString());
        return;
    }
    setBoxText(0, row->Contact);
    setBoxText(1, row->Address);
    setBoxText(2, row->Branch);
    setBoxText(3, row->AccountTitle);
    setBoxText(4, row->AccountNo);
    setBoxText(5, row->Phone);
    setBoxText(6, row->Mobile);
    setBoxText(7, row->Fax);
    setBoxText(8, row->EMail);
    setBoxText(m_websiteBox, row->Website);
    setBoxText(10, row->SalesTaxRegnNo);
    setBoxText(11, row->NTN);
    setBoxText(CreditLimitBox, creditLimitText(row->CreditLimit));
    setBoxText(m_creditDaysBox, QString::number(row->CreditTerms));
    setBoxText(14, row->Remarks);
}

void PartyForm::presetNewAccount()
{
    setBoxText(CreditLimitBox, QStringLiteral("0"));
    // The bank form never shows its credit days: they stay empty and are saved as 0.
    if (m_form != ChartForm::Banks)
        setBoxText(m_creditDaysBox, QStringLiteral("0"));
}

// Works on a copy, so a refusal leaves the caller's row untouched. The credit limit and credit
// days are passed to the check as text and are not set here.
std::optional<Refusal> PartyForm::gatherAccountDetails(AccountRow& row)
{
    AccountRow details = row;
    details.Contact = boxText(0);
    details.Address = boxText(1);
    details.Branch = boxText(2);
    details.AccountTitle = boxText(3);
    details.AccountNo = boxText(4);
    details.Phone = boxText(5);
    details.Mobile = boxText(6);
    details.Fax = boxText(7);
    details.EMail = boxText(8);
    details.Website = boxText(m_websiteBox);
    details.SalesTaxRegnNo = boxText(10);
    details.NTN = boxText(11);
    details.Remarks = boxText(14);
    if (auto refusal = checkPartyDetails(m_form, listsMatch(), boxText(CreditLimitBox), boxText(m_creditDaysBox), details))
        return refusal;
    // Must follow the check: an override may replace an unmatched list by a default, which would
    // hide the mismatch from the user.
    writeCustomerColumns(details);
    row = details;
    return std::nullopt;
}

void PartyForm::writeCustomerColumns(AccountRow& row) const
{
    row.EmpID = 0;
    row.SectorID = 1;
    row.Region1ID = 1;
    row.Region2ID = 1;
}

void PartyForm::focusFor(Focus focus)
{
    switch (focus) {
    case Focus::CreditLimit:
        AccBox[CreditLimitBox]->setFocus();
        break;
    case Focus::CreditDays:
        AccBox[std::size_t(m_creditDaysBox)]->setFocus();
        break;
    default:
        AccountPanels::focusFor(focus);
        break;
    }
}

// Returning true swallows the key before the box sees it; keys for which typedKey gives nothing
// pass through. The cast holds because neither credit box is one of the several-line boxes.
bool PartyForm::eventFilter(QObject* watched, QEvent* event)
{
    // The credit boxes of the customer and supplier forms take Backspace, digits and one point.
    if (event->type() == QEvent::KeyPress && m_form != ChartForm::Banks &&
        (watched == AccBox[CreditLimitBox] || watched == AccBox[std::size_t(m_creditDaysBox)])) {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<QChar> typed = text::typedKey(key->key(), key->modifiers(), key->text());
        if (typed && !text::decimalBoxAccepts(static_cast<QLineEdit*>(watched)->text(), *typed))
            return true;
    }
    return AccountPanels::eventFilter(watched, event);
}

} // namespace accounts
