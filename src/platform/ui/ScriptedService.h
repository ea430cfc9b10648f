#pragma once
// A service for tests: every answer is given in advance and everything shown is recorded.
//
//   ui::ScriptedService svc;
//   ui::ScopedService use(svc);
//   svc.queueAnswer(ui::Button::Yes);          // the next question is answered Yes
//   form.DelBttn_Click();
//   EXPECT_EQ(svc.messages().at(0).title, "Delete Confirmation");
//
// Message boxes with only an OK button are answered OK at once and never take a queued
// answer, so informational messages between two questions do not shift the script.
// A question (any box with more than one button) takes the next queued answer. When no answer
// is queued, or the queued one is not among the box's buttons, the question is recorded as
// unanswered, the failure reporter is called (tests make it fail the test) and the box is
// answered with its safe choice: Cancel where there is one, else No — the answer that changes
// nothing.

#include "platform/ui/Service.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui {

struct ShownMessage {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Button answer = Button::Ok;
    Button defaultButton = Button::Ok; // the one Enter would press
    QPointer<QWidget> about;           // the control the message is about, if named
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

class ScriptedService final : public Service {
public:
    using ModalHandler = std::function<int(QDialog&)>;
    using FailureReporter = std::function<void(const QString&)>;

    // --- the script ---
    void queueAnswer(Button answer) { answers_.enqueue(answer); }
    // Names returned by the next open / save dialogs; an empty queue answers "" (cancelled).
    void queueOpenFileName(const QString& path) { openNames_.enqueue(path); }
    void queueSaveFileName(const QString& path) { saveNames_.enqueue(path); }
    // Folders returned by the next folder choices; an empty queue answers "" (cancelled).
    void queueFolderName(const QString& path) { folderNames_.enqueue(path); }
    void setScreenWidthTwips(int twips) { screenWidth_ = twips; }
    // Called for every modal dialog instead of exec(); its return is the dialog's result.
    // The dialog is not shown: a handler that needs it visible calls show() itself.
    // Without a handler the dialog is rejected at once.
    void setModalHandler(ModalHandler handler) { modalHandler_ = std::move(handler); }
    // Called as each message box comes up, before it is answered: what the program has on the
    // screen then, or what another copy of it does while the question waits.
    using MessageHook = std::function<void(const QString& text, const QString& title)>;
    void setMessageHook(MessageHook hook) { messageHook_ = std::move(hook); }
    // Makes openWithDefaultProgram() and startProgram() report failure (still recorded).
    void setProgramsFail(bool fail) { programsFail_ = fail; }
    // While on, a question with no answer queued takes its safe choice (Cancel where there is
    // one, else No) as its script: recorded, not reported (a walk that presses every button).
    void setSafeAnswers(bool on) { safeAnswers_ = on; }

    // Called whenever the script does not fit what the code asked (an unanswered question).
    // Default: a qCritical() line. Test executables install one that fails the current test.
    static void setFailureReporter(FailureReporter reporter);

    // --- what happened ---
    const QList<ShownMessage>& messages() const { return messages_; }
    // The last message shown; an empty one when none was.
    ShownMessage lastMessage() const { return messages_.isEmpty() ? ShownMessage{} : messages_.last(); }
    // Titles of the message boxes shown, in order (handy for one-line checks).
    QStringList messageTitles() const;
    int unansweredQuestions() const { return unanswered_; }
    int pendingAnswers() const { return int(answers_.size()); }
    // Each modal dialog shown: its objectName, or its window title when it has none.
    const QStringList& modalsShown() const { return modals_; }
    // Captions of the open, save and folder dialogs asked for, in order.
    const QStringList& fileDialogsShown() const { return fileDialogs_; }
    // The file names the save dialogs offered, in order.
    const QStringList& namesOffered() const { return namesOffered_; }
    const QStringList& filesOpened() const { return filesOpened_; }
    const QList<StartedProgram>& programsStarted() const { return programs_; }
    // Forgets everything recorded (not the script).
    void clearRecords();

    // --- Service ---
    Button messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      QWidget* about) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& dir) override;
    int showModal(QDialog& dialog) override;
    int screenWidthTwips() override { return screenWidth_; }
    bool openWithDefaultProgram(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    QQueue<Button> answers_;
    QQueue<QString> openNames_;
    QQueue<QString> saveNames_;
    QQueue<QString> folderNames_;
    int screenWidth_ = 19200; // 1280 pixels at 96 dpi
    ModalHandler modalHandler_;
    MessageHook messageHook_;
    bool programsFail_ = false;
    bool safeAnswers_ = false;

    QList<ShownMessage> messages_;
    int unanswered_ = 0;
    QStringList modals_;
    QStringList fileDialogs_;
    QStringList namesOffered_;
    QStringList filesOpened_;
    QList<StartedProgram> programs_;
};

} // namespace ui
