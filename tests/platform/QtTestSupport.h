// A fixture for tests of the Qt backends: one Qt application of type App for the whole test
// program, on Qt's offscreen platform and the real clock (Qt's events come in real time), and the
// window layer's settings, key and pointer state reset before each test.
#pragma once

#include "platform/time/Clock.h"
#include "platform/window/CursorState.h"
#include "platform/window/Input.h"
#include "platform/window/SystemMetrics.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace qttest {

template <typename App = QApplication>
class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "platform_qt_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new App(argc, argv);  // lives as long as the test program
        platform::Clock::UseVirtual(false);
    }
    void SetUp() override
    {
        platform::ResetSystemSettings();
        platform::ResetInput();
        platform::ResetCursorState();
    }
};

}  // namespace qttest
