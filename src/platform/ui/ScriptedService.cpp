/*
 * Answers the program's dialogs from queues filled beforehand and notes each request in lists that
 * can be read back afterwards. Questions, open names, save names and folders have a queue each,
 * used up front to back, so the script must be queued in the order the code will ask. A question
 * the script cannot answer is counted, passed to the failure reporter and still given an answer,
 * so the calling code runs on. The reporter is shared by all instances; queues and records belong
 * to one.
 */
#include "platform/ui/ScriptedService.h"

#include <QDialog>
#include <QtDebug>

namespace ui {

namespace {

// Returned by reference so that setFailureReporter() can assign to it; built at first use.
ScriptedService::FailureReporter& failureReporter()
{
    static ScriptedService::FailureReporter reporter;
    return reporter;
}

void reportFailure(const QString& what)
{
    if (failureReporter())
        failureReporter()(what);
    else
        qCritical().noquote() << "ScriptedService:" << what;
}

bool offers(Buttons buttons, Button b)
{
    switch (buttons) {
    case Buttons::Ok: return b == Button::Ok;
    case Buttons::OkCancel: return b == Button::Ok || b == Button::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return b == Button::Yes || b == Button::No;
    case Buttons::YesNoCancel: return b == Button::Yes || b == Button::No || b == Button::Cancel;
    }
    return false;
}

// Buttons::Ok would get Cancel here, which that box lacks; messageBox() never asks for it.
Button safeAnswer(Buttons buttons)
{
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Button::No : Button::Cancel;
}

} // namespace

void ScriptedService::setFailureReporter(FailureReporter reporter)
{
    failureReporter() = std::move(reporter);
}

QStringList ScriptedService::messageTitles() const
{
    QStringList titles;
    for (const ShownMessage& m : messages_)
        titles << m.title;
    return titles;
}

void ScriptedService::clearRecords()
{
    messages_.clear();
    unanswered_ = 0;
    modals_.clear();
    fileDialogs_.clear();
    namesOffered_.clear();
    filesOpened_.clear();
    programs_.clear();
}

Button ScriptedService::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                   QWidget* about)
{
    // Runs before the queue is looked at, so an answer the hook queues can still serve this box,
    // which is not yet in messages_.
    if (messageHook_)
        messageHook_(text, title);
    Button answer = Button::Ok;
    if (buttons != Buttons::Ok) {
        if (answers_.isEmpty() && safeAnswers_) {
            answer = safeAnswer(buttons);
        } else if (answers_.isEmpty()) {
            answer = safeAnswer(buttons);
            ++unanswered_;
            reportFailure(QStringLiteral("unanswered question \"%1\" titled \"%2\"").arg(text, title));
        } else {
            // Taken off the queue even when it does not fit: with Ok, Yes queued, a YesNo question
            // uses up Ok, is answered No and counted, and the next question gets Yes. Safe answers
            // do not silence this case.
            answer = answers_.dequeue();
            if (!offers(buttons, answer)) {
                answer = safeAnswer(buttons);
                ++unanswered_;
                reportFailure(QStringLiteral("queued answer does not fit the buttons of \"%1\" titled \"%2\"")
                                  .arg(text, title));
            }
        }
    }
    messages_.append(ShownMessage{text, title, icon, buttons, answer, defaultButton(buttons), about});
    return answer;
}

QString ScriptedService::openFileName(QWidget*, const QString& caption, const QString&,
                                      const QString&)
{
    fileDialogs_ << caption;
    return openNames_.isEmpty() ? QString() : openNames_.dequeue();
}

QString ScriptedService::saveFileName(QWidget*, const QString& caption, const QString& suggested,
                                      const QString&)
{
    fileDialogs_ << caption;
    namesOffered_ << suggested;
    return saveNames_.isEmpty() ? QString() : saveNames_.dequeue();
}

QString ScriptedService::existingFolder(QWidget*, const QString& caption, const QString&)
{
    fileDialogs_ << caption;
    return folderNames_.isEmpty() ? QString() : folderNames_.dequeue();
}

int ScriptedService::showModal(QDialog& dialog)
{
    // Noted before the handler runs, so a dialog opened from within it is listed after this one.
    modals_ << (dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName());
    if (!modalHandler_)
        return QDialog::Rejected;
    return modalHandler_(dialog);
}

bool ScriptedService::openWithDefaultProgram(const QString& path)
{
    filesOpened_ << path;
    return !programsFail_;
}

bool ScriptedService::startProgram(const QString& program, const QStringList& arguments)
{
    programs_.append(StartedProgram{program, arguments});
    return !programsFail_;
}

} // namespace ui
