// Every test executable runs inside one QApplication, headless unless a display is asked for.
// A question that a test's scripted service was not told how to answer fails that test.
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/ScriptedService.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ui::ScriptedService::setFailureReporter([](const QString& message) {
        ADD_FAILURE() << message.toStdString();
    });
    ui::DeferredTimer::holdCountdowns(true);
    return RUN_ALL_TESTS();
}
