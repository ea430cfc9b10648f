/*
 * Puts a scripted service in the place of the desktop one, makes the calls a form would make, and
 * checks both the value each caller gets back and the record the service keeps. A test first
 * queues answers or file names, or sets a handler, then makes its calls, then reads the records,
 * so the script has to be ready before the call that uses it. What the service reports as a
 * failure is collected in the fixture's list, which lets a test expect such a report.
 */
#include "platform/ui/ScriptedService.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class ScriptedServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reporter is set through the class, not through svc, and its lambda holds this
        // fixture. TearDown therefore puts an empty one in its place before the fixture is
        // destroyed.
        ui::ScriptedService::setFailureReporter([this](const QString& m) { failures << m; });
    }
    void TearDown() override { ui::ScriptedService::setFailureReporter({}); }

    ui::ScriptedService svc;
    // Declared after svc, so it is destroyed before it: the service is uninstalled while it still
    // exists.
    ui::ScopedService use{svc};
    QStringList failures;
};

TEST_F(ScriptedServiceTest, QuestionsTakeQueuedAnswersInOrderAndOkBoxesTakeNone)
{
    // Yes is for the second box and Cancel for the fourth. The first and third offer OK alone and
    // leave the queue as it is.
    svc.queueAnswer(ui::Button::Yes);
    svc.queueAnswer(ui::Button::Cancel);

    EXPECT_EQ(ui::messageBox("Invalid Party", "Invalid Party", ui::Icon::Information),
              ui::Button::Ok);
    EXPECT_EQ(ui::messageBox("Deleting this transaction will remove all the ledger entries in "
                             "accounts relating to this transaction.",
                             "Delete Confirmation", ui::Icon::None, ui::Buttons::YesNo),
              ui::Button::Yes);
    EXPECT_EQ(ui::messageBox("Record saved.", "Saved", ui::Icon::Information), ui::Button::Ok);
    EXPECT_EQ(ui::messageBox("Do you want to save back-up of your data?", "Back-Up Confirmation",
                             ui::Icon::None, ui::Buttons::YesNoCancel),
              ui::Button::Cancel);

    EXPECT_EQ(svc.pendingAnswers(), 0);
    EXPECT_EQ(svc.unansweredQuestions(), 0);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(svc.messageTitles(), (QStringList{"Invalid Party", "Delete Confirmation", "Saved",
                                                "Back-Up Confirmation"}));
    // Index 1 because OK boxes are recorded too, in the order shown: the party message is 0 and
    // the delete question 1.
    const ui::ShownMessage& del = svc.messages().at(1);
    EXPECT_EQ(del.text, "Deleting this transaction will remove all the ledger entries in "
                        "accounts relating to this transaction.");
    EXPECT_EQ(del.icon, ui::Icon::None);
    EXPECT_EQ(del.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(del.answer, ui::Button::Yes);
    EXPECT_EQ(svc.messages().at(0).icon, ui::Icon::Information);
    EXPECT_EQ(svc.lastMessage().title, "Back-Up Confirmation");
    EXPECT_EQ(svc.lastMessage().answer, ui::Button::Cancel);
}

TEST_F(ScriptedServiceTest, DestructiveQuestionsHaveNoAsDefaultAndTheRecordNamesTheControl)
{
    QWidget window;
    auto* serial = new QLineEdit(QStringLiteral("17"), &window);
    svc.queueAnswer(ui::Button::Yes);
    svc.queueAnswer(ui::Button::No);
    EXPECT_TRUE(ui::confirmDestroy("Are you sure, you want to clear your transactions?", "Confirmation"));
    // Takes the second queued answer, No, which means the changes are kept, so the call gives
    // false. Its text is checked from the record below.
    EXPECT_FALSE(ui::discardChanges("Sale Invoices"));
    ui::messageBox("Serial No. 17 already exists.", "Cannot Save", ui::Icon::Information, ui::Buttons::Ok, serial);

    ASSERT_EQ(svc.messages().size(), 3);
    const ui::ShownMessage& clear = svc.messages().at(0);
    EXPECT_EQ(clear.buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(clear.defaultButton, ui::Button::No);
    EXPECT_EQ(clear.icon, ui::Icon::None);
    // A question asked without a control records a null pointer, while the last box records the
    // very line edit it was given.
    EXPECT_EQ(clear.about, nullptr);
    EXPECT_EQ(svc.messages().at(1).text, "Discard the changes?");
    EXPECT_EQ(svc.messages().at(1).defaultButton, ui::Button::No);
    EXPECT_EQ(svc.messages().at(2).about, serial);
    EXPECT_EQ(svc.messages().at(2).defaultButton, ui::Button::Ok);
    EXPECT_TRUE(failures.isEmpty());
}

// One question with no usable answer in the queue, and the button its caller must get instead.
struct Unanswered {
    ui::Buttons buttons;
    bool queueWrongAnswer; // queue Yes, which an OK/Cancel box does not offer
    ui::Button expected;
};

class ScriptedUnanswered : public ScriptedServiceTest,
                           public ::testing::WithParamInterface<Unanswered> {};

TEST_P(ScriptedUnanswered, GetsTheSafeAnswerAndIsReported)
{
    const Unanswered c = GetParam();
    if (c.queueWrongAnswer)
        svc.queueAnswer(ui::Button::Yes);
    // The fallback is Cancel where the box has one and otherwise No, so code under test never goes
    // ahead on an answer the test did not give.
    EXPECT_EQ(ui::messageBox("Proceed?", "Confirm", ui::Icon::Question, c.buttons), c.expected);
    EXPECT_EQ(svc.unansweredQuestions(), 1);
    ASSERT_EQ(failures.size(), 1);
    // The report quotes both the text and the title, so that a failing test shows which question
    // lacked its answer.
    EXPECT_TRUE(failures[0].contains("\"Proceed?\" titled \"Confirm\"")) << failures[0].toStdString();
    EXPECT_EQ(svc.lastMessage().answer, c.expected);
}

// In the last row Yes is queued for an OK/Cancel box: it is not passed on, the caller gets Cancel,
// and the question counts as unanswered just as with an empty queue.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedUnanswered,
    ::testing::Values(Unanswered{ui::Buttons::YesNo, false, ui::Button::No},
                      Unanswered{ui::Buttons::YesNoCancel, false, ui::Button::Cancel},
                      Unanswered{ui::Buttons::OkCancel, false, ui::Button::Cancel},
                      Unanswered{ui::Buttons::OkCancel, true, ui::Button::Cancel}));

TEST_F(ScriptedServiceTest, FileDialogsReturnQueuedNamesThenCancel)
{
    // Open, save and folder names wait in separate queues. The second open dialog finds its own
    // queue empty and gets an empty name, although the folder name is still waiting.
    svc.queueOpenFileName("/tmp/logo.jpg");
    svc.queueSaveFileName("/tmp/Sale Register.xlsx");
    svc.queueFolderName("/tmp/Copies");

    EXPECT_EQ(ui::service().openFileName(nullptr, "Select Logo", ".", "Pictures (*.jpg)"),
              "/tmp/logo.jpg");
    EXPECT_EQ(ui::service().saveFileName(nullptr, "Export", "report.xlsx", "Workbooks (*.xlsx)"),
              "/tmp/Sale Register.xlsx");
    EXPECT_EQ(ui::service().openFileName(nullptr, "Select Picture", ".", ""), QString());
    EXPECT_EQ(ui::service().saveFileName(nullptr, "Export again", "", ""), QString());
    EXPECT_EQ(ui::service().existingFolder(nullptr, "Back-Up Folder", "/tmp"), "/tmp/Copies");
    EXPECT_EQ(ui::service().existingFolder(nullptr, "Back-Up Folder", "/tmp"), QString());
    // The titles of the three kinds of dialog go into one list in the order asked, cancelled ones
    // included: six calls, six titles.
    EXPECT_EQ(svc.fileDialogsShown(), (QStringList{"Select Logo", "Export", "Select Picture", "Export again",
                                                   "Back-Up Folder", "Back-Up Folder"}));
}

TEST_F(ScriptedServiceTest, ModalWithoutHandlerIsRecordedAndRejectedUnshown)
{
    QDialog named;
    named.setObjectName("CompanyInfo");
    named.setWindowTitle("My Company");
    QDialog untitled;
    untitled.setWindowTitle("About");

    EXPECT_EQ(ui::service().showModal(named), QDialog::Rejected);
    EXPECT_EQ(ui::service().showModal(untitled), QDialog::Rejected);
    EXPECT_FALSE(named.isVisible());
    // A dialog is recorded by its object name if it has one, here CompanyInfo and not My Company,
    // and by its window title if it has none.
    EXPECT_EQ(svc.modalsShown(), (QStringList{"CompanyInfo", "About"}));
}

TEST_F(ScriptedServiceTest, ModalHandlerDrivesTheDialogAndGivesItsResult)
{
    QDialog dialog;
    dialog.setObjectName("Password");
    QDialog* seen = nullptr;
    // The handler stands in for the dialog's event loop: what it returns is what showModal
    // returns. Here accept() sets the result that d.result() then reads.
    svc.setModalHandler([&](QDialog& d) {
        seen = &d;
        d.accept();
        return d.result();
    });
    EXPECT_EQ(ui::service().showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(svc.modalsShown(), QStringList{"Password"});
}

TEST_F(ScriptedServiceTest, ProgramsAndOpenedFilesAreRecordedAndCanFail)
{
    EXPECT_TRUE(ui::service().startProgram("Back-Up Utility.exe", {}));
    EXPECT_TRUE(ui::service().openWithDefaultProgram("/tmp/Sale Summary.xlsx"));
    svc.setProgramsFail(true);
    EXPECT_FALSE(ui::service().startProgram("Back-Up Utility.exe", {"a", "b"}));
    EXPECT_FALSE(ui::service().openWithDefaultProgram("/tmp/x.pdf"));

    // The failed start is recorded as well as the successful one, hence two entries. The same
    // holds for the opened files below.
    ASSERT_EQ(svc.programsStarted().size(), 2);
    EXPECT_EQ(svc.programsStarted()[0].program, "Back-Up Utility.exe");
    EXPECT_TRUE(svc.programsStarted()[0].arguments.isEmpty());
    EXPECT_EQ(svc.programsStarted()[1].arguments, (QStringList{"a", "b"}));
    EXPECT_EQ(svc.filesOpened(), (QStringList{"/tmp/Sale Summary.xlsx", "/tmp/x.pdf"}));
}

TEST_F(ScriptedServiceTest, ScreenWidthIsWhatTheTestSets)
{
    svc.setScreenWidthTwips(12000);
    EXPECT_EQ(ui::service().screenWidthTwips(), 12000);
}

TEST_F(ScriptedServiceTest, ClearRecordsKeepsTheScript)
{
    svc.queueAnswer(ui::Button::No);
    ui::messageBox("first", "T");
    ui::service().startProgram("p", {});
    // Empties the records of the message and the program start above, but leaves queued answers
    // alone.
    svc.clearRecords();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(svc.programsStarted().isEmpty());
    EXPECT_EQ(ui::messageBox("Sure?", "T", ui::Icon::None, ui::Buttons::YesNo), ui::Button::No);
}

} // namespace
