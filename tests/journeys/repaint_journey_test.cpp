// The title selection after the folder browser closed over it and the window was resized, between
// the sizes learners' windows have: each tab of the tab bar shows its own outline only, none of the
// edges it had at the other width, and what the learner sees is what the screen paints afresh.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "platform/dialog/Dialog.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Paint.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

// Every window of the tree painted afresh.
void PaintAfresh(CWnd& window)
{
    window.Invalidate(TRUE);
    window.UpdateWindow();
    for (HWND child : window.Children())
        if (CWnd* w = CWnd::FromHandle(child))
            PaintAfresh(*w);
}

// The box around the pixels where two pictures differ; empty when none does.
QRect Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The columns inside a tab that its outline's colour fills from below the rounded top to the
// bottom: edges of an outline the tab no longer has.
std::vector<int> GhostEdges(CWnd& tab)
{
    std::vector<int> columns;
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(tab.m_hWnd);
    if (!pixels)
        return columns;
    for (int x = 6; x < pixels->Width() - 6; ++x) {
        bool line = pixels->Height() > 16;
        for (int y = 10; line && y < pixels->Height() - 4; ++y)
            line = (pixels->At(x, y) & 0xFFFFFF) == OneTab::kOutlineColor;
        if (line)
            columns.push_back(x);
    }
    return columns;
}

struct Size {
    int width;
    int height;
};

TEST(RepaintJourney, AfterTheFolderBrowserAndResizesTheTabsShowNoOldEdges)
{
    ProgramFolder folder;
    RunOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 1024;
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        learner.SetClientSize(800, 540);
        learner.Pause(300);
        ASSERT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        QWidget* window = platform::WidgetOf(&learner.Program().Window());
        ASSERT_NE(window, nullptr);
        for (const Size size : {Size{1280, 964}, Size{800, 540}, Size{1280, 964}}) {
            const std::string at = " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            // The folder browser over the screen for a moment, then cancelled.
            platform::DialogScript::Add({[&](CDialog&) { learner.Pause(300); }});
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Install a Title..."}));
            // The window resized as the window manager resizes it.
            window->resize(size.width, size.height);
            learner.Pause(500);
            for (const std::string& name : journey::TabNames()) {
                CWnd* tab = journey::Tab(name);
                ASSERT_NE(tab, nullptr) << name;
                for (const int x : GhostEdges(*tab))
                    ADD_FAILURE() << "the tab \"" << name << "\" shows an old edge at " << x << at;
            }
            const QImage seen = window->grab().toImage();
            PaintAfresh(learner.Program().Window());
            const QImage fresh = window->grab().toImage();
            const QRect box = Differences(seen, fresh);
            EXPECT_TRUE(box.isEmpty()) << "left unpainted" << at << ": " << box.x() << "," << box.y() << " "
                                       << box.width() << "x" << box.height();
        }
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
