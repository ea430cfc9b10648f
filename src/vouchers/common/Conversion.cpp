#include "vouchers/common/Conversion.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/Settlements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace vouchers {

namespace {

// After a conversion that did not happen: the saved source again, the buttons on, and the
// keyboard where it was as Convert was pressed (its question or refusal was about the source,
// not about a box of it).
void showSource(EntryForm& form, qint64 tranNo, RecordCycle::Follow why = RecordCycle::Follow::Notice)
{
    form.showSavedAgain(tranNo, why);
    form.keyboardBack();
}

// The route's target window, open, holding typing not saved that the converted document would be
// shown over: asked before anything is written, the question naming the window and what it holds
// (No the default). True when the conversion may go on; the typing asked about is then let go
// as the new document is shown (EntryForm::convertOverTyping). `again`: asked at the tick, of
// typing done while the conversion waited, only when none was asked about before.
bool mayShowOverTarget(EntryForm& form, const ConversionRoute& route, bool again = false)
{
    auto* target = qobject_cast<EntryForm*>(form.parentWindow().windows().find(route.targetWindow));
    if (!target || target == &form || !target->documentChanged() || (again && form.convertOverTyping))
        return true;
    const auto& shown = target->shownDocument();
    const QString held = documentCaption(target->kind().tranType, shown ? shown->docNo : target->DocNo->text().toLongLong());
    if (ui::messageBox(targetTypingQuestion(target->windowTitle(), held, !shown), target->windowTitle(),
                       ui::Icon::Question, ui::Buttons::YesNoDefaultNo) != ui::Button::Yes)
        return false;
    form.convertOverTyping = true;
    return true;
}

// Inside the conversion's save: the source as stored against the source as the window loaded it.
void refuseCancelledMeanwhile(EntryForm& form, const ConversionRoute& route, qint64 editTranNo)
{
    const auto& loaded = form.loaded();
    if (editTranNo == 0 || !loaded || loaded->tranNo != editTranNo || loaded->header.cancel)
        return;
    const QVariant cancelled = form.parentWindow().KLVXconn.scalar(
        QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {editTranNo});
    if (cancelled.toLongLong() != 0)
        throw PostingRefused(cancelledMeanwhileRefusal(route));
}

// Right after the conversion's save, what the saved source goes with, read as that save left
// it. What the click's question did not name (a source never saved before has none; a save that
// gave it another serial or party makes it go with others) is asked now, as a saved source is
// asked before its save, No the default: the conversion then refuses only what is written after
// this reading. False when it is not to be converted.
bool mayConvertSaved(EntryForm& form, const ConversionRoute& route)
{
    std::vector<ConversionPath> reached;
    bool cut = false;
    try {
        reached = relatedDocuments(form.parentWindow().KLVXconn, form.LastSavedTranNo, convertAgainKinds(route), &cut);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The conversion could not be started."), e),
                       QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        return false;
    }
    const std::vector<qint64>& asked = form.convertingAgainOf;
    const auto wasAsked = [&asked](qint64 key) { return std::find(asked.begin(), asked.end(), key) != asked.end(); };
    const bool unasked = (cut && !wasAsked(NotAllSearched)) ||
                         std::any_of(reached.begin(), reached.end(),
                                     [&wasAsked](const ConversionPath& p) { return !wasAsked(p.back().tranNo); });
    if (!unasked)
        return true;
    if (ui::messageBox(convertAgainQuestion(route, reached, cut), QString::fromLatin1(ConvertAgainTitle),
                       ui::Icon::Question, ui::Buttons::YesNoDefaultNo) != ui::Button::Yes)
        return false;
    form.convertingAgainOf = askedKeys(reached, cut);
    return true;
}

} // namespace

bool mayRestoreConverted(EntryForm& form)
{
    const auto& shown = form.shownDocument();
    if (!shown)
        return true;
    QString question;
    form.restoringBeside.clear();
    std::vector<qint64> asked;
    try {
        question = restoreConvertedQuestion(form.parentWindow().KLVXconn, shown->tranNo, &asked);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("What this document was converted from could not be read."), e),
                       QString::fromLatin1(ConvertedDocumentTitle), ui::Icon::Information);
        return false;
    }
    if (!question.isEmpty() && ui::messageBox(question, QString::fromLatin1(ConvertedDocumentTitle), ui::Icon::Question,
                                              ui::Buttons::YesNoDefaultNo) != ui::Button::Yes)
        return false;
    // The save judges it again, and refuses what was written meanwhile beside these.
    form.restoringBeside = std::move(asked);
    return true;
}

bool conversionAvailable(shell::Parent& parent, const ConversionRoute& route)
{
    return parent.windows().isRegistered(route.targetWindow);
}

bool conversionMayStart(EntryForm& form, const ConversionRoute& route)
{
    shell::Parent& parent = form.parentWindow();
    if (!parent.UserRightCheck(route.right))
        return false;
    if (form.CancelOption->isChecked()) {
        ui::messageBox(route.cancelledText, route.cancelledTitle, ui::Icon::Information);
        return false;
    }
    if (const auto refusal = conversionDateRefusal(text::Clock::today(), parent.FYStart, parent.FYEnd)) {
        ui::messageBox(*refusal, QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        return false;
    }
    // A source that already goes with a live document of the target kind (converted to it,
    // directly or through another conversion such as an order's challan, made from it, or named
    // by its reference) would make a second one, with its stock (and balance) twice: asked
    // first, No the default. What was asked goes to the conversion, which reads the links again.
    form.convertingAgainOf.clear();
    if (const auto& shown = form.shownDocument()) {
        std::vector<ConversionPath> reached;
        bool cut = false;
        try {
            reached = relatedDocuments(parent.KLVXconn, shown->tranNo, convertAgainKinds(route), &cut);
        } catch (const db::Error& e) {
            ui::messageBox(db::failureText(QStringLiteral("The conversion could not be started."), e),
                           QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
            return false;
        }
        if ((!reached.empty() || cut) &&
            ui::messageBox(convertAgainQuestion(route, reached, cut), QString::fromLatin1(ConvertAgainTitle),
                           ui::Icon::Question, ui::Buttons::YesNoDefaultNo) != ui::Button::Yes)
            return false;
        form.convertingAgainOf = askedKeys(reached, cut);
    }
    return true;
}

bool mayRemoveConverted(EntryForm& form, const ConversionRoute& route, bool deleting)
{
    const auto& shown = form.shownDocument();
    if (!shown)
        return true;
    std::vector<ConversionPath> reached;
    bool cut = false;
    try {
        reached = relatedDocuments(form.parentWindow().KLVXconn, shown->tranNo, convertAgainKinds(route), &cut);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("What this %1 was converted to could not be read.")
                                           .arg(route.sourceName),
                                       e),
                       QString::fromLatin1(ConvertedDocumentTitle), ui::Icon::Information);
        return false;
    }
    if ((!reached.empty() || cut) &&
        ui::messageBox(removeConvertedQuestion(route, reached, deleting, cut),
                       QString::fromLatin1(ConvertedDocumentTitle), ui::Icon::Question,
                       ui::Buttons::YesNoDefaultNo) != ui::Button::Yes)
        return false;
    // The cancel's save or the delete reads the links again, and refuses what was written
    // meanwhile beside these.
    form.removingBeside = askedKeys(reached, cut);
    return true;
}

void conversionButtonClick(EntryForm& form, QPushButton* button, const ConversionRoute& route)
{
    if (!button->isEnabled() || !form.isEnabled())
        return;
    // The one guard of the keyboard, from here to every end of the conversion.
    form.actionPressed(button);
    form.convertOverTyping = false;
    if (!conversionMayStart(form, route) || !mayShowOverTarget(form, route)) {
        form.keyboardBack();
        return;
    }
    // A save that does not go on gives the keyboard back itself, or puts it where its message
    // says; a save done goes on to the conversion's own steps, which keep the guard.
    form.saveInMode(route.saveMode);
}

void wireConversion(EntryForm& form, QPushButton* button, ui::DeferredTimer& timer, const ConversionRoute& route)
{
    if (!conversionAvailable(form.parentWindow(), route))
        return;
    timer.setWork([&form, &route] { convertSavedDocument(form, route); });
    QObject::connect(button, &QPushButton::clicked, &form,
                     [&form, button, &route] { conversionButtonClick(form, button, route); });
    form.wireButton(button);
    // A source converted to a live invoice or bill is not cancelled or deleted unasked: the
    // invoice would bill goods the source no longer moves or tracks.
    if (route.target->aging != AgingLedger::None)
        form.mayRemove = [&form, &route, before = form.mayRemove](bool deleting) {
            return (!before || before(deleting)) && mayRemoveConverted(form, route, deleting);
        };
    // The conversion's save writes the source as the window shows it: one cancelled meanwhile by
    // another copy of the program is refused, not brought back by a window that showed it live.
    form.insideSave = [&form, &route, before = form.insideSave](qint64 editTranNo) {
        if (before)
            before(editTranNo);
        if (form.SaveMode == route.saveMode)
            refuseCancelledMeanwhile(form, route, editTranNo);
    };
    // The conversion's save leaves the saved source on the screen with the whole form held
    // until the tick, once what it goes with now was asked about; every other save mode goes on
    // as before.
    form.afterSave = [&form, &timer, &route, before = form.afterSave](int saveMode) {
        if (saveMode == route.saveMode) {
            if (!mayConvertSaved(form, route)) {
                form.convertingAgainOf.clear();
                showSource(form, form.LastSavedTranNo);
                return;
            }
            form.setEnabled(false);
            timer.arm();
        } else if (before) {
            before(saveMode);
        } else {
            form.NewRecord();
        }
    };
}

void convertSavedDocument(EntryForm& form, const ConversionRoute& route)
{
    shell::Parent& parent = form.parentWindow();
    form.setEnabled(true);
    const qint64 source = form.LastSavedTranNo;
    const std::vector<qint64> againOf = std::exchange(form.convertingAgainOf, {});
    // Typing in the target window done while the conversion waited is asked about before the
    // write too: the new document is never written and left unshown.
    if (!mayShowOverTarget(form, route, true)) {
        showSource(form, source);
        return;
    }
    const SessionValues session{parent.FYID,           parent.FYStart,        parent.FYEnd,
                                parent.KLVXUser,       parent.CurrencySymbol, qint64(parent.SLocation)};
    ConvertedDocument converted;
    try {
        // The source as its save left it: written since by another window or copy, it is shown
        // again, not converted.
        const ShownVersion guard(parent.KLVXconn, source, form.knownVersion(source));
        converted = convertDocument(parent.KLVXconn, route, source, session, text::Clock::now(), againOf);
    } catch (const EditedMeanwhile&) {
        showSource(form, source, RecordCycle::Follow::Convert);
        return;
    } catch (const ConversionRefused& refused) {
        ui::messageBox(refused.reason(), refused.title(), ui::Icon::Information);
        showSource(form, source);
        return;
    } catch (const PostingRefused& refused) {
        ui::messageBox(refused.reason(), QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        showSource(form, source);
        return;
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The conversion could not be saved."), e),
                       QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        showSource(form, source);
        return;
    }
    // The source is done with: the keyboard goes into the new document's window, in its first
    // box to type on, not to the box it had before it was handed the document. The typing the
    // user agreed to let go there goes without a second question.
    form.actionWentOn();
    form.NewRecord();
    if (auto* held = qobject_cast<EntryForm*>(parent.windows().find(route.targetWindow));
        held && held != &form && std::exchange(form.convertOverTyping, false))
        held->acceptAsShown();
    EntryForm* target = ledgerRefHandOver(parent, route.targetWindow, converted.tranNo);
    if (target && target->shownDocument() && target->shownDocument()->tranNo == converted.tranNo)
        target->focusFirstEntry();
}

} // namespace vouchers
