#include "vouchers/common/RecordCycle.h"
#include "vouchers/common/Log.h"
#include "vouchers/common/FillWatch.h"
#include "platform/ui/CellRefusals.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RowsShownAgain.h"
#include "platform/ui/Service.h"
#include "platform/ui/WindowKeys.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QAbstractButton>
#include <QKeySequence>
#include <QTimer>

#include <utility>

namespace vouchers {

namespace {

const QString NoRecordFound = QStringLiteral("No Record Found");
const QString RecordNotFound = QStringLiteral("Record Not Found");
const QString NotFoundText = QStringLiteral(
    "Last saved record not found. You may have deleted it or you may not have saved any record yet.");
const QString NoDateText = QStringLiteral("This document's date is missing or invalid; it cannot be shown.");

// A value in the words of a follow: "blank" for an empty one.
QString spoken(const QString& text)
{
    const QString t = text.simplified();
    return t.isEmpty() ? QStringLiteral("blank") : t;
}

// The words of a follow (`what`: "changed elsewhere meanwhile: ...", ending in a full stop) by
// what it stopped; `checkAgain`: the user may look and do it again.
QString followWords(RecordCycle::Follow why, const QString& what, bool checkAgain)
{
    using Follow = RecordCycle::Follow;
    const auto stopped = [&](const char* done, const char* again) {
        return QString::fromLatin1(done) + what +
               (checkAgain ? QStringLiteral(" Check it and %1 again.").arg(QLatin1String(again)) : QString());
    };
    switch (why) {
    case Follow::Save: return stopped("Not saved: ", "save");
    case Follow::Print: return stopped("Not saved or printed: ", "print");
    case Follow::Delete: return stopped("Not deleted: ", "delete");
    case Follow::Convert: return stopped("Not converted: ", "convert");
    case Follow::Notice: break;
    }
    return what.at(0).toUpper() + what.mid(1);
}

// Whether the current year holds a document of the kind; a failing query counts as none.
bool yearHasDocuments(shell::Parent& parent, const DocumentKind& kind)
{
    try {
        return lastDocument(parent.KLVXconn, kind, parent.FYID).has_value();
    } catch (const db::Error& e) {
        qCWarning(documentKitLog).noquote()
            << QStringLiteral("Browsing stopped: the documents (%1) of the year could not be read:").arg(kind.documentName)
            << e.message();
        return false;
    }
}

} // namespace

std::optional<qint64> employeeOf(const QComboBox* list)
{
    if (list->currentText().isEmpty())
        return 0;
    const int i = list->findText(list->currentText(), Qt::MatchFixedString);
    if (i < 0)
        return std::nullopt;
    return list->itemData(i).toLongLong();
}

RecordCycle::RecordCycle(shell::Parent& parent, const DocumentKind& kind) : m_parent(parent), m_kind(kind) {}

RecordCycle::~RecordCycle() = default;

void RecordCycle::setRecordParts(QWidget& form, RecordParts parts)
{
    m_parts = std::move(parts);
    m_form = &form;
    m_watch.watch(form, m_parts.grid->model());
    m_fills = new FillWatch(form, m_parts.grid);
    const std::pair<QPushButton*, void (RecordCycle::*)()> steps[] = {
        {m_parts.previous, &RecordCycle::PrevBttn_Click}, {m_parts.next, &RecordCycle::NextBttn_Click},
        {m_parts.add, &RecordCycle::AddBttn_Click},       {m_parts.cancel, &RecordCycle::CancelBttn_Click},
        {m_parts.retrieve, &RecordCycle::RetBttn_Click},  {m_parts.save, &RecordCycle::SaveBttn_Click},
        {m_parts.remove, &RecordCycle::DelBttn_Click}};
    for (const auto& [button, step] : steps)
        QObject::connect(button, &QPushButton::clicked, &form, [this, step = step] { (this->*step)(); });
    QObject::connect(m_parts.cancelled, &QCheckBox::toggled, &form, [this] { CancelOption_Click(); });
    // Ctrl+S leaves the box being typed in first, as a click on Save does.
    ui::clickShortcut(form, QKeySequence(Qt::CTRL | Qt::Key_S), m_parts.save);
}

void RecordCycle::fillEmployeeList()
{
    for (const auto& row :
         m_parent.KLVXconn
             .select(QStringLiteral("SELECT EmpID, EmpName FROM Employees WHERE status = 0 ORDER BY EmpName"))
             .rows)
        m_parts.employee->addItem(row.at(1).toString(), row.at(0).toLongLong());
}

void RecordCycle::loadRecords()
{
    LastSavedTranNo = 0;
    NewRecord();
    if (m_parent.LOpen) {
        LastSavedTranNo = m_parent.LedgerRef;
        EditingRecord();
    }
}

bool RecordCycle::unloadRecords()
{
    if (m_unloaded)
        return true;
    if (!mayDropDocument())
        return false;
    m_unloaded = true;
    m_parent.LedgerRef = 0;
    if (m_kind.armsDashboard)
        shell::armDashboardRefresh(m_parent);
    return true;
}

void RecordCycle::NewRecord()
{
    AddMode = true;
    m_shown.reset();
    clearRecord();
    // The serial is the year's highest plus one, and the browse position its last document.
    try {
        m_position = lastDocument(m_parent.KLVXconn, m_kind, m_parent.FYID);
        m_parts.serial->setText(QString::number(nextDocNo(m_parent.KLVXconn, m_kind, m_parent.FYID)));
    } catch (const db::Error& e) {
        m_position.reset();
        m_parts.serial->clear();
        ui::messageBox(db::failureText(QStringLiteral("The next serial number could not be read."), e),
                       QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    m_parts.tranNo->setText(m_position ? QString::number(m_position->tranNo) : QString());
    m_parts.date->setDate(text::Clock::today());
    m_parts.employee->setCurrentIndex(-1);
    m_parts.employee->setEditText(QString());
    m_parts.remarks->clear();
    m_parts.cancelled->setChecked(false);
    CancelOption_Click();
    recordTotals();
    m_parts.grid->setEnabled(true);
    gridFromFirstLine();
    setRecordButtonsEnabled(true);
    refreshPanels();
    acceptShown();
    focusFirstEntry();
}

void RecordCycle::EditingRecord()
{
    showSaved(m_parent.LedgerRef);
}

bool RecordCycle::showSaved(qint64 tranNo)
{
    std::optional<DocumentHeader> header;
    std::optional<qint64> version;
    try {
        // Before the record: a write in between makes the version older than what is shown, and
        // the next save shows that write first rather than overwrite it.
        version = documentVersion(m_parent.KLVXconn, tranNo);
        header = readRecord(tranNo);
    } catch (const db::Error& e) {
        // A failed read leaves the form on the document shown, without a word on screen.
        qCWarning(documentKitLog).noquote()
            << QStringLiteral("The %1 of TranNo %2 could not be shown:").arg(m_kind.documentName).arg(tranNo)
            << e.message();
        return false;
    }
    if (!header) {
        ui::messageBox(NotFoundText, RecordNotFound, ui::Icon::Information);
        return false;
    }
    // A date box cannot show a missing date: it would keep the previous document's, and a
    // save would write that into this document.
    if (!header->tranDate.isValid()) {
        ui::messageBox(NoDateText, RecordNotFound, ui::Icon::Information);
        return false;
    }
    AddMode = false;
    m_shown = DocumentRef{tranNo, header->docNo};
    m_known.reset();
    if (version)
        m_known = std::pair{tranNo, *version};
    m_shownCancelled = header->cancel;
    m_position = m_shown;
    m_parts.tranNo->setText(QString::number(tranNo));
    m_parts.serial->setText(QString::number(header->docNo));
    m_parts.date->setDate(header->tranDate);
    // The form's own boxes first: a party's change may propose an employee, and the saved
    // one set afterwards wins.
    showRecord();
    selectEmployee(m_parts.employee, header->empId);
    m_parts.remarks->setText(header->desc);
    m_parts.cancelled->setChecked(header->cancel);
    CancelOption_Click();
    recordTotals();
    m_parts.grid->setEnabled(true);
    // Followed, its lines kept their rows: the cell the user is at stays, an open editor too.
    if (!m_following || !m_parts.grid->currentIndex().isValid())
        gridFromFirstLine();
    m_parent.LOpen = false;
    refreshPanels();
    acceptShown();
    return true;
}

void RecordCycle::showSavedAgain(qint64 tranNo, Follow why)
{
    setRecordButtonsEnabled(true);
    m_parent.LedgerRef = std::int32_t(tranNo);
    const auto showing = [this, tranNo] { return !AddMode && m_shown && m_shown->tranNo == tranNo; };
    // Shown already: what changed since is shown, the typing kept.
    if (showing()) {
        followChanges(why);
        return;
    }
    // Just written from a new document: shown now, compared with what was written.
    if (m_known && m_known->first == tranNo) {
        QStringList changes;
        if (!followVersion(tranNo, changes, true)) {
            NewRecord();
            sayOnGrid(followWords(why, QStringLiteral("this %1 was deleted elsewhere meanwhile.").arg(m_kind.documentName),
                                  false));
            return;
        }
        if (!showing()) {
            NewRecord();
            return;
        }
        if (!changes.isEmpty())
            sayOnGrid(followWords(
                why, QStringLiteral("changed elsewhere meanwhile: ") + changes.join(QStringLiteral("; ")) + u'.', true));
        return;
    }
    if (!showSaved(tranNo))
        NewRecord();
}

std::optional<qint64> RecordCycle::knownVersion(qint64 tranNo) const
{
    if (m_known && m_known->first == tranNo)
        return m_known->second;
    return std::nullopt;
}

bool RecordCycle::ValidateRecord()
{
    // A conversion took the guard as its button was pressed, and its later steps give the
    // keyboard back or go on; a save or a print takes it here, and is done with it here.
    const bool own = !m_pressedIn;
    if (own)
        actionPressed(QApplication::focusWidget());
    const bool saved = checkAndSave();
    if (!saved)
        keyboardBack();
    else if (own)
        actionWentOn();
    return saved;
}

bool RecordCycle::checkAndSave()
{
    // A grid cell holding refused text stops the save, naming the cell; so does a fill of the
    // box left for the save's button, or of the cell committed now, that the user has not seen.
    // Either put the keyboard where it says.
    if (!m_fills->readyToSave()) {
        actionWentOn();
        return false;
    }
    // What another window or copy changed of the document since it was shown is shown first.
    if (followChanges(Follow::Save))
        return false;
    recordTotals();
    RecordCheck check;
    // A question answered Yes is kept by the form and the checks run again, once.
    for (bool asked = false;;) {
        try {
            check = checkRecord();
        } catch (const db::Error& e) {
            const QString text = db::failureText(documentFailedSentence(m_kind, QStringLiteral("saved")), e);
            check = RecordCheck{Validation{Validation::Verdict::Refuse, text}, std::nullopt};
        }
        const Validation& v = check.verdict;
        if (v.verdict != Validation::Verdict::Confirm || asked)
            break;
        asked = true;
        if (ui::messageBox(v.message, v.title, ui::Icon::Question, ui::Buttons::YesNoDefaultNo) != ui::Button::Yes) {
            QWidget* box = fieldBox(v.field);
            focusAbout(box && box->isVisible() ? box : nullptr);
            return false;
        }
        recordConfirmed(v);
    }
    const Validation& v = check.verdict;
    if (v.verdict == Validation::Verdict::Confirm) {
        // Asked once already: the form kept nothing that passes it. Nothing is written.
        qCWarning(documentKitLog).noquote() << "A question answered Yes was asked again:" << v.message;
        return false;
    }
    if (v.verdict == Validation::Verdict::Refuse) {
        ui::messageBox(v.message, QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
        if (check.cell) {
            m_parts.grid->setCurrentIndex(*check.cell);
            focusAbout(m_parts.grid);
        } else {
            QWidget* box = v.focusDocNo ? m_parts.serial : fieldBox(v.field);
            focusAbout(box && box->isVisible() ? box : nullptr);
        }
        return false;
    }
    if (v.verdict == Validation::Verdict::AskCreditLimit &&
        ui::messageBox(v.message, QString::fromLatin1(CreditLimitTitle), ui::Icon::Question, ui::Buttons::YesNo) !=
            ui::Button::Yes)
        return false;
    // A cancel not gone on with: the mark shows what the book holds, the document live.
    if (!AddMode && m_shown && m_parts.cancelled->isChecked() && !m_shownCancelled && !mayRemoveDocument(false)) {
        m_parts.cancelled->setChecked(false);
        return false;
    }
    if (!AddMode && m_shown && !m_parts.cancelled->isChecked() && m_shownCancelled && !mayRestoreDocument())
        return false;
    if (!SaveRecord())
        return false;
    recordSaved(SaveMode);
    return true;
}

bool RecordCycle::SaveRecord()
{
    setRecordButtonsEnabled(false);
    m_parts.grid->setEnabled(false);
    qint64 tranNo = 0;
    std::optional<std::pair<qint64, qint64>> written;
    try {
        // Written as shown only where the book still holds the version shown.
        const qint64 edit = AddMode || !m_shown ? 0 : m_shown->tranNo;
        const ShownVersion guard(m_parent.KLVXconn, edit, knownVersion(edit));
        tranNo = writeRecord(edit);
        written = guard.written();
    } catch (const std::exception& e) {
        // Nothing was written: the form keeps its entries, ready to save again.
        if ((dynamic_cast<const CarriedMeanwhile*>(&e) || dynamic_cast<const EditedMeanwhile*>(&e) ||
             dynamic_cast<const ChangedMeanwhile*>(&e)) &&
            !m_savingAgain) {
            // Changed elsewhere between the form's look and the write: shown now, the save stops
            // there; a change of nothing the screen shows is taken and the save goes on, once.
            // What it settles re-keyed meanwhile is followed so too; the refusal's words stand
            // only where the form could not follow it.
            m_parts.grid->setEnabled(true);
            setRecordButtonsEnabled(true);
            if (followChanges(Follow::Save))
                return false;
            const QScopedValueRollback again(m_savingAgain, true);
            return SaveRecord();
        }
        // A refusal of ours says all; a failure says what could not be done, then why
        // (failureText tells them apart).
        const auto* refused = dynamic_cast<const PostingRefused*>(&e);
        // Changed by another save while shown: Retrieve Last Saved reads it again, however it
        // was opened (browsed to, found), as the refusal tells.
        if (dynamic_cast<const ChangedMeanwhile*>(&e) && m_shown)
            LastSavedTranNo = m_shown->tranNo;
        const QString reason = db::failureText(documentFailedSentence(m_kind, QStringLiteral("saved")), e);
        ui::messageBox(reason, QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
        m_parts.grid->setEnabled(true);
        setRecordButtonsEnabled(true);
        // A cancel refused for what another copy made of the document meanwhile: the mark as
        // stored, and what else changed shown where the user did not type; the typing stays.
        if (dynamic_cast<const ConvertedMeanwhile*>(&e) && m_shown) {
            m_parts.cancelled->setChecked(m_shownCancelled);
            CancelOption_Click();
            followChanges(Follow::Notice);
        }
        // Another writer took the serial meanwhile: the serial is what to change.
        if (refused && reason == duplicateSerialText(m_kind))
            focusAbout(m_parts.serial);
        return false;
    }
    if (written)
        m_known = written;
    m_parts.tranNo->setText(QString::number(tranNo));
    LastSavedTranNo = tranNo;
    PrintTranNo = tranNo;
    // What the form shows is stored now: nothing on it is lost any more.
    acceptShown();
    noticeOtherWindows();
    return true;
}

void RecordCycle::noticeOtherWindows()
{
    ui::WindowRegistry& windows = m_parent.windows();
    for (const QString& name : windows.names()) {
        auto* other = dynamic_cast<RecordCycle*>(windows.find(name));
        if (other && other != this)
            other->bookChangedElsewhere();
    }
}

void RecordCycle::bookChangedElsewhere()
{
    followChanges(Follow::Notice);
}

void RecordCycle::sayOnGrid(const QString& text)
{
    if (ui::CellRefusals* line = ui::CellRefusals::of(m_parts.grid))
        line->say(text);
}

bool RecordCycle::followChanges(Follow why)
{
    if (why == Follow::Save && m_printing)
        why = Follow::Print;
    QStringList changes;
    {
        // A cell's editor open keeps its typing through the form's own follow too: its row told
        // of what it names now would set the cell's value into it.
        const ui::TypingHeld editing(
            qobject_cast<QLineEdit*>(m_parts.grid->indexWidget(m_parts.grid->currentIndex())));
        followCarried(changes);
        editing.putBack();
    }
    if (!AddMode && m_shown && !followVersion(m_shown->tranNo, changes, false)) {
        // The balances shown counted the document: read again without it.
        try {
            showBalances();
        } catch (const db::Error& e) {
            qCWarning(documentKitLog).noquote() << "The balances could not be read again:" << e.message();
        }
        sayOnGrid(followWords(why, QStringLiteral("this %1 was deleted elsewhere meanwhile.").arg(m_kind.documentName),
                              false));
        return true;
    }
    if (changes.isEmpty())
        return false;
    sayOnGrid(followWords(why, QStringLiteral("changed elsewhere meanwhile: ") + changes.join(QStringLiteral("; ")) + u'.',
                          true));
    return true;
}

bool RecordCycle::followVersion(qint64 tranNo, QStringList& changes, bool always)
{
    std::optional<qint64> now;
    try {
        now = documentVersion(m_parent.KLVXconn, tranNo);
    } catch (const db::Error& e) {
        // The save reads it again inside its transaction, and stops there if it changed.
        qCWarning(documentKitLog).noquote() << "The version of the document shown could not be read:" << e.message();
        return true;
    }
    if (!now)
        return false;
    if (!always && (!m_known || m_known->first != tranNo || m_known->second == *now))
        return true;
    // Shown again over what is shown, the typing put back: the grid keeps its rows throughout.
    const ui::FollowingRecord following;
    // What the form showed, and what the user made of it.
    const ui::Shown shown = m_watch.accepted();
    const ui::Shown typed = m_watch.shown();
    const std::any shownLines = m_shownLines;
    const std::any typedLines = keptLines();
    // Every box's cursor, not only the focused one's: the follow may come while another window
    // has the keyboard, which comes back to this form's box as the user left it.
    const ui::CursorsKept cursors(m_form);
    // A cell's editor open keeps its typing, whatever its cell reads in the book now: the cell
    // told of the change would set the book's value into it.
    const ui::TypingHeld editing(qobject_cast<QLineEdit*>(m_parts.grid->indexWidget(m_parts.grid->currentIndex())));
    m_following = true;
    const bool shownAgain = showSaved(tranNo);
    m_following = false;
    if (!shownAgain)
        return true;
    const ui::Shown book = m_watch.accepted();
    for (const auto& [box, held] : book.boxes) {
        const ui::Shown::Held* was = box ? shown.of(box) : nullptr;
        if (!was || was->value == held.value || followedOwnWay(box))
            continue;
        if (auto* tick = qobject_cast<QAbstractButton*>(box.data())) {
            changes << tick->text().remove(u'&').trimmed() +
                           (held.value == u'1' ? QStringLiteral(" now ticked") : QStringLiteral(" now not ticked"));
            continue;
        }
        QString caption = boxCaption(m_form, box);
        if (caption.isEmpty())
            caption = box->objectName();
        changes << caption + u' ' + spoken(was->text) + QStringLiteral(" now reads ") + spoken(held.text);
    }
    // The lines, each matched by its key: the book's where the user did not type, the typing
    // kept cell by cell where the user did.
    const std::any bookLines = m_shownLines;
    const LinesFollowed lines =
        followLines(gridLines(shownLines, shown), gridLines(typedLines, typed), gridLines(bookLines, book),
                    [this](int column, const QString& was, const QString& now) {
                        return m_parts.grid->isColumnHidden(column) ? QString() : cellChange(column, was, now);
                    });
    changes << lines.changes;
    // The typing put back where the user left it, and the boxes the form's own follow of carried
    // values set as it left them.
    for (const auto& [box, t] : typed.boxes) {
        const ui::Shown::Held* was = box ? shown.of(box) : nullptr;
        if (was && (was->value != t.value || followedOwnWay(box)))
            ui::showTyped(box, t.text);
    }
    if (!lines.asBook)
        putLinesBack(followedLines(typedLines, bookLines, lines.lines));
    editing.putBack();
    recordTotals();
    cursors.putBack();
    return true;
}

GridLines RecordCycle::gridLines(const std::any& lines, const ui::Shown& cells) const
{
    GridLines g;
    if (lines.has_value())
        g.lines = lineIdentities(lines);
    // The watch reads the grid row for row as the lines stand; a grid it did not read holds
    // nothing it can compare.
    if (cells.rows.size() == g.lines.size())
        g.cells = cells.rows;
    return g;
}

void RecordCycle::acceptShown()
{
    m_watch.accept();
    m_shownLines = keptLines();
}

bool RecordCycle::printInMode(int mode)
{
    const QScopedValueRollback printing(m_printing, true);
    return saveInMode(mode);
}

QString RecordCycle::cellChange(int column, const QString& was, const QString& now) const
{
    return m_parts.grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified() + u' ' +
           spoken(was) + QStringLiteral(" now reads ") + spoken(now);
}


void RecordCycle::recordSaved(int)
{
    NewRecord();
}

bool RecordCycle::mayDropDocument()
{
    return m_watch.mayDiscard(m_form ? m_form->windowTitle() : QString());
}

void RecordCycle::gridFromFirstLine()
{
    LinesGrid* grid = m_parts.grid;
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* columns = grid->horizontalHeader();
    int first = -1;
    for (int v = 0; v < columns->count() && first < 0; ++v)
        if (!columns->isSectionHidden(columns->logicalIndex(v)))
            first = columns->logicalIndex(v);
    if (model->rowCount() > 0 && first >= 0)
        grid->setCurrentIndex(model->index(0, first));
    grid->scrollToTop();
}

void RecordCycle::focusFirstEntry()
{
    QWidget* box = m_parts.firstEntry ? m_parts.firstEntry : m_parts.date;
    if (!box || !m_form || !m_form->isVisible())
        return;
    // A form in the background keeps to itself: the focus would bring it to the front.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() && area->activeSubWindow() != sub)
            return;
    ui::ControlAsLeft::typingOnAtEnd(box).giveBack();
}

void RecordCycle::focusOnOpening()
{
    QWidget* box = m_parts.firstEntry ? m_parts.firstEntry : m_parts.date;
    if (!box)
        return;
    ui::ControlAsLeft::typingOnAtEnd(box).giveBack();
    // The main window activates the new child after this, which puts the focus on its first
    // Tab stop: the entry box takes it back once that is done.
    QTimer::singleShot(0, box, [box] {
        if (box->isVisible() && box->isEnabled() && !box->hasFocus())
            ui::ControlAsLeft::typingOnAtEnd(box).giveBack();
    });
}

void RecordCycle::focusAbout(QWidget* about)
{
    if (!about || !m_form)
        return;
    m_pressedIn.reset();
    about->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(about))
        box->selectAll();
}

void RecordCycle::actionPressed(QWidget* button)
{
    m_pressedIn = ui::ControlAsLeft::beforePress(button);
}

void RecordCycle::keyboardBack()
{
    std::optional<ui::ControlAsLeft> back = std::exchange(m_pressedIn, std::nullopt);
    if (!back || !m_form)
        return;
    // A user gone on to another child window meanwhile stays there: the keyboard would bring
    // this one to the front over it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea(); area && area->currentSubWindow() && area->currentSubWindow() != sub)
            return;
    back->giveBack();
}

void RecordCycle::setRecordButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    for (QPushButton* b : m_parts.recordButtons)
        if (b)
            b->setEnabled(enabled);
}

void RecordCycle::addRecordButton(QPushButton* button)
{
    m_parts.recordButtons.push_back(button);
    button->setEnabled(m_buttonsEnabled);
}

void RecordCycle::showDocument(const DocumentRef& doc)
{
    m_parent.LedgerRef = std::int32_t(doc.tranNo);
    m_parent.LOpen = true;
    EditingRecord();
}

void RecordCycle::browse(bool forward)
{
    // Previous and Next stop without a document in the year or a position, or without the
    // browse right. While adding, the position is the year's last document, which Previous
    // shows; Next says there is nothing after. At either end the current document stays.
    if (!yearHasDocuments(m_parent, m_kind) || !m_position)
        return;
    if (!m_parent.UserRightCheck(m_kind.browseRight))
        return;
    std::optional<DocumentRef> target = m_position;
    if (AddMode && forward) {
        ui::messageBox(QStringLiteral("You have aleady been on the last record."), QStringLiteral("Last Record"),
                       ui::Icon::Information);
        return;
    }
    if (!AddMode)
        if (const auto next = adjacentDocument(m_parent.KLVXconn, m_kind, m_parent.FYID, *m_position, forward))
            target = next;
    if (mayDropDocument())
        showDocument(*target);
}

void RecordCycle::PrevBttn_Click()
{
    browse(false);
}

void RecordCycle::NextBttn_Click()
{
    browse(true);
}

void RecordCycle::AddBttn_Click()
{
    if (AddMode) {
        ui::messageBox(QStringLiteral("You have already been adding a new record. To clear the changes, click on "
                                      "CANCEL button."),
                       QStringLiteral("Cannot Add"), ui::Icon::Information);
        return;
    }
    if (mayDropDocument())
        NewRecord();
}

void RecordCycle::CancelBttn_Click()
{
    if (!mayDropDocument())
        return;
    // The form's own document, not Parent.LedgerRef: another form may have changed that since.
    if (AddMode || !m_shown)
        NewRecord();
    else
        showSaved(m_shown->tranNo);
}

void RecordCycle::RetBttn_Click()
{
    if (!yearHasDocuments(m_parent, m_kind) || !mayDropDocument())
        return;
    m_parent.LedgerRef = std::int32_t(LastSavedTranNo);
    EditingRecord();
}

void RecordCycle::SaveBttn_Click()
{
    // One Ctrl+S saves once, wherever it is pressed; a save under way has switched Save off.
    if (!m_parts.save->isEnabled())
        return;
    SaveMode = 0;
    ValidateRecord();
}

void RecordCycle::DelBttn_Click()
{
    if (AddMode) {
        ui::messageBox(QStringLiteral("Select a record to be deleted."), NoRecordFound, ui::Icon::Information);
        return;
    }
    if (!yearHasDocuments(m_parent, m_kind) || !m_shown) {
        ui::messageBox(QStringLiteral("There is no record to be deleted."), NoRecordFound, ui::Icon::Information);
        return;
    }
    // What another window or copy changed of it since it was shown is shown before it is asked.
    if (followChanges(Follow::Delete))
        return;
    // A refusal of ours (a settled invoice) says all; a failure says what could not be done
    // (failureText tells them apart). Either way nothing was deleted, the form as it was.
    const auto refused = [this](const std::exception& e) {
        ui::messageBox(db::failureText(documentFailedSentence(m_kind, QStringLiteral("deleted")), e),
                       accounts::CannotDeleteTitle, ui::Icon::Information);
    };
    // A settled invoice is refused before the question, which it would make pointless; the
    // delete judges again in its own transaction.
    try {
        if (const QString refusal = deleteRefusal(m_parent.KLVXconn, m_shown->tranNo);
            !refusal.isEmpty())
            throw PostingRefused(refusal);
    } catch (const std::exception& e) {
        refused(e);
        return;
    }
    if (!mayRemoveDocument(true))
        return;
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this transaction, Serial No. ") +
                                QString::number(m_shown->docNo) +
                                QStringLiteral("? Deleting this transaction will remove all the ledger entries in "
                                               "accounts relating to this transaction."),
                            QStringLiteral("Delete Confirmation")))
        return;
    const std::vector<qint64> asked = takeRemovalAsked();
    for (bool again = false;; again = true) {
        try {
            // Deleted only as shown: a write since is shown first.
            const ShownVersion guard(m_parent.KLVXconn, m_shown->tranNo, knownVersion(m_shown->tranNo));
            // The wait cursor while the book is written: what names an order may be many
            // documents.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            deleteDocument(m_parent.KLVXconn, m_shown->tranNo, asked);
            break;
        } catch (const EditedMeanwhile&) {
            // A change of nothing shown is taken and the delete goes on, once.
            if (again || followChanges(Follow::Delete))
                return;
        } catch (const std::exception& e) {
            refused(e);
            // Refused for what another copy made of it meanwhile: what changed shown where the
            // user did not type.
            if (dynamic_cast<const ConvertedMeanwhile*>(&e))
                followChanges(Follow::Notice);
            return;
        }
    }
    // The document is gone: nothing typed into it can be kept.
    acceptShown();
    noticeOtherWindows();
    NewRecord();
}

void RecordCycle::CancelOption_Click()
{
    QCheckBox* mark = m_parts.cancelled;
    QPalette p = mark->palette();
    p.setColor(QPalette::WindowText, mark->isChecked() ? QColor(0xFF, 0, 0) : QColor(0x40, 0x40, 0x40));
    mark->setPalette(p);
    QFont f = mark->font();
    f.setBold(mark->isChecked());
    mark->setFont(f);
}

BrowseButtons browseButtons(QWidget* form)
{
    BrowseButtons b{ui::formButton(QStringLiteral("<<"), QStringLiteral("PrevBttn"), form),
                    ui::formButton(QStringLiteral(">>"), QStringLiteral("NextBttn"), form)};
    b.previous->setToolTip(QStringLiteral("Previous Record"));
    b.next->setToolTip(QStringLiteral("Next Record"));
    for (QPushButton* button : {b.previous, b.next})
        button->setMaximumWidth(40);
    return b;
}

QWidget* handOverDocument(shell::Parent& parent, const QString& windowName, qint64 tranNo)
{
    // An open form first lets go of the document it shows, or keeps it and the hand-over stops.
    auto* openRecord = dynamic_cast<RecordCycle*>(parent.windows().find(windowName));
    if (openRecord && !openRecord->mayDropDocument())
        return parent.openWindow(windowName);
    parent.LedgerRef = std::int32_t(tranNo);
    parent.LOpen = true;
    // A form created now loads the document itself (its load sees LOpen); asking it again
    // would read the document twice and repeat a "Record Not Found".
    const bool wasOpen = parent.windows().find(windowName) != nullptr;
    QWidget* form = parent.openWindow(windowName);
    if (form && wasOpen)
        if (auto* record = dynamic_cast<RecordCycle*>(form))
            record->EditingRecord();
    return form;
}

} // namespace vouchers
