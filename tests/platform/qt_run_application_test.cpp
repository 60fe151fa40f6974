// The framework's start: the Qt application comes up with the toolkit's global thread pool held to
// one drawing thread, the application object's InitInstance runs, and a refused start ends with a
// failure status, the start's own helper thread joined.
#include "platform/framework/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include <cstdlib>

namespace {

class RefusingApp : public CWinApp {
public:
    bool initialised = false;
    bool toolkitUp = false;
    int drawingThreads = 0;
    int exits = 0;

    BOOL InitInstance() override
    {
        initialised = true;
        toolkitUp = QApplication::instance() != nullptr;
        drawingThreads = QThreadPool::globalInstance()->maxThreadCount();
        return FALSE;
    }
    int ExitInstance() override
    {
        ++exits;
        return 0;
    }
};

TEST(RunApplication, StartsTheToolkitWithOneDrawingThreadAndEndsARefusedStartWithFailure)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RefusingApp app;
    char name[] = "run_application_test";
    char* arguments[] = {name, nullptr};
    EXPECT_NE(platform::RunApplication(1, arguments), 0);
    EXPECT_TRUE(app.initialised);
    EXPECT_TRUE(app.toolkitUp);
    EXPECT_EQ(app.drawingThreads, 1);
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(QApplication::instance(), nullptr);  // gone with the start
}

}  // namespace
