// The program's tests run inside the program's own application object, so that what reaches
// the event loop is handled as it is for a user.
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedService.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ui::ScriptedService::setFailureReporter([](const QString& message) {
        ADD_FAILURE() << message.toStdString();
    });
    return RUN_ALL_TESTS();
}
