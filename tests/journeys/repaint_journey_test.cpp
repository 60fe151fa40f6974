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
#include "messages/VideoMessages.h"
#include "screens/KestrelView.h"
#include "screens/VideoCtl.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/story/StoryWindow.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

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

// What the learner sees of the main window once it settled: each tab of the tab bar shows its own
// outline only, and the whole window is what its windows paint afresh, but for `moving` (a movie,
// which a paint takes back to its segment's first frame).
void ExpectAFreshPicture(Learner& learner, const std::string& at, const CWnd* moving = nullptr)
{
    QWidget* window = platform::WidgetOf(&learner.Program().Window());
    ASSERT_NE(window, nullptr);
    for (const std::string& name : journey::TabNames()) {
        CWnd* tab = journey::Tab(name);
        ASSERT_NE(tab, nullptr) << name;
        for (const int x : GhostEdges(*tab))
            ADD_FAILURE() << "the tab \"" << name << "\" shows an old edge at " << x << at;
    }
    QImage seen = window->grab().toImage();
    journey::PaintAfresh(learner.Program().Window());
    QImage fresh = window->grab().toImage();
    if (moving) {
        RECT place = Learner::Place(*moving);
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        const QRect area(place.left - origin.x(), place.top - origin.y(), place.right - place.left,
                         place.bottom - place.top);
        for (QImage* picture : {&seen, &fresh}) {
            QPainter painter(picture);
            painter.fillRect(area, Qt::black);
        }
    }
    const QRect box = journey::Differences(seen, fresh);
    EXPECT_TRUE(box.isEmpty()) << "left unpainted" << at << ": " << box.x() << "," << box.y() << " " << box.width()
                               << "x" << box.height();
}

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
            ExpectAFreshPicture(learner, at);
        }
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// The reading screen with the movie shown beside the story, resized between the sizes learners'
// windows have and back: the movie keeps showing its frame, the story is wrapped for the width it
// has, the tabs show no old edges and nothing is left unpainted.
TEST(RepaintJourney, TheReadingScreenWithTheMovieShowsNoOldEdgesAfterResizes)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6"});
    options.screenWidth = 1280;
    options.screenHeight = 1024;
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        QWidget* window = platform::WidgetOf(&learner.Program().Window());
        ASSERT_NE(window, nullptr);
        window->resize(1280, 964);
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr) << testing::PrintToString(journey::TabNames());
        learner.Click(*readingTab);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));
        // The video bar's button of the current segment opens the movie's column and plays it.
        VideoCtl* bar = CKestrelView::SharedVideoBar();
        ASSERT_NE(bar, nullptr);
        learner.Click(bar->CurVideoBtn());
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        ASSERT_TRUE(learner.WaitUntil([&] { return video->IsWindowVisible() != FALSE; })) << "the movie did not show";
        CWnd* movie = learner.Find({"", -1, "mpVideoWindowLocal"}, video);
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return journey::ShowsAPicture(*movie); })) << "no frame of the movie shows";
        EXPECT_TRUE(learner.WaitUntil([&] { return ::SendMessage(video->m_hWnd, WM_VIDEO_IS_PLAYING, 0, 0) == 0; }))
            << "the segment's movie did not stop";
        for (const Size size : {Size{800, 540}, Size{1280, 964}, Size{800, 540}}) {
            const std::string at = " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            window->resize(size.width, size.height);
            learner.Pause(500);
            ASSERT_EQ(learner.Screen(), VIEW_READING);
            EXPECT_TRUE(video->IsWindowVisible()) << "the movie went" << at;
            EXPECT_TRUE(journey::ShowsAPicture(*movie)) << "the movie shows no frame" << at;
            StoryWindow* story = journey::Story();
            ASSERT_NE(story, nullptr);
            journey::ExpectTheStoryWrapsAtItsWidth(learner, *story, "the reading screen" + at);
            // The story and the movie's column side by side.
            const RECT storyPlace = Learner::Place(*story);
            const RECT moviePlace = Learner::Place(*video);
            EXPECT_LE(storyPlace.right, moviePlace.left) << "the story reaches under the movie" << at;
            ExpectAFreshPicture(learner, at, video);
        }
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
