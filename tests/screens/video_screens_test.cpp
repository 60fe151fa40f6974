// The reading, theater and full-screen screens in the started program: the real frame makes them
// by their class names and switches between them on the demo title, whose movie (an index file
// and a movie of the virtual movie engine) the video control opens. Covers the theater's movie
// sizes and text toggle, the 240-pixel column after the theater and full screen, the reading
// screen's introduction popup, the segment list on a typed character, the layout flags the frame
// clears on a switch, and a 320 x 240 client on every title screen.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/controls/UserInput.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "platform/video/testing/VirtualMovieEngine.h"
#include "platform/window/MessageLoop.h"
#include "screens/CheckWordsWindow.h"
#include "screens/IntroPopupDlg.h"
#include "screens/MMBigVideoView.h"
#include "screens/MMFullVideoView.h"
#include "screens/MMVideoView.h"
#include "screens/StoryCtl.h"
#include "screens/TextView.h"
#include "screens/VideoCtl.h"
#include "screens/ZoomView.h"
#include "shell/resource.h"
#include "tests/screens/StartedProgramSupport.h"
#include "tests/shell/ShellFixture.h"
#include "ui/controls/PictBtn.h"
#include "ui/story/StoryWindow.h"
#include "video/VideoSegmentFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

constexpr UINT kIntroPopupTemplate = IntroPopupDlg::kTemplate;
constexpr UINT kSegmentListTemplate = 636;

using screentest::WindowRectIn;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

class VideoScreens : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
        platform::audio::SetAudioDevice(&audio);
        platform::video::SetMovieEngine(&engine);
        MakeProgramFolder(true);
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        platform::video::SetMovieEngine(nullptr);
        platform::audio::SetAudioDevice(nullptr);
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
    }

    // The demo title's movie: three segments of two seconds, `width` x `height`.
    void AddDemoMovie(int width, int height)
    {
        const std::string folder = programFolder + "/";
        VideoSegmentFile index;
        VideoMovieInfo info;
        info.name = "FE01DEMO.mov";
        info.width = width;
        info.height = height;
        info.rate = 30;
        index.SetMovie(info);
        index.SetMovieName(info.name);
        for (int segment = 0; segment < 3; ++segment) {
            VideoSegment record;
            record.segment = segment;
            record.startFrame = segment * 60;
            record.endFrame = segment * 60 + 60;
            record.kind = 2;
            record.stillFrame = -1;
            index.AppendSegment(record);
        }
        ASSERT_TRUE(index.Save("FE01DEMO", folder, true, 8));
        std::ofstream(folder + "FE01DEMO.mov") << "movie";
        platform::video::testing::TestMovieDescription movie;
        movie.frames = 180;
        movie.width = width;
        movie.height = height;
        engine.Add(platform::ResolvePath(folder + "FE01DEMO.mov"), movie);
        indexPath = folder + "FE01DEMO.SU8";
    }

    // Starts on the demo title with a movie of the given size open in the frame's video control.
    void StartWithMovie(int width = 320, int height = 240)
    {
        AddDemoMovie(width, height);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(Running().IsSetUp());
        const HWND video = Services()->GetVideoControl();
        ASSERT_TRUE(video);
        ASSERT_EQ(::SendMessage(video, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(indexPath.c_str())), 1);
        ASSERT_NE(::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0), 0);
        SetClient(1000, 700);
    }

    // Makes the frame's client, and with it the current screen, `width` x `height`.
    void SetClient(int width, int height) { screentest::SetClient(*Services(), width, height); }

    void Switch(int viewId)
    {
        Services()->SwitchView(viewId);
        platform::PumpMessages();
    }

    CWnd* Current() const
    {
        ScreenView* screen = Services() ? Services()->GetCurrentScreen() : nullptr;
        return screen ? screen->GetScreenWindow() : nullptr;
    }
    template <class T>
    T* Screen(int viewId) const
    {
        ScreenView* screen = Running().GetScreen(viewId);
        return screen ? dynamic_cast<T*>(screen->GetScreenWindow()) : nullptr;
    }
    int Shown(UINT templateId) const
    {
        const auto& shown = platform::DialogScript::Shown();
        return static_cast<int>(std::count_if(
            shown.begin(), shown.end(), [&](const platform::ShownDialog& d) { return d.templateId == templateId; }));
    }
    SIZE DisplaySize() const
    {
        int size[2] = {0, 0};
        ::SendMessage(Services()->GetVideoControl(), WM_VIDEO_GET_DISPLAY_SIZE, 0, reinterpret_cast<LPARAM>(size));
        return SIZE{size[0], size[1]};
    }
    const FrameSharedWindows& Shared() const { return CKestrelView::SharedWindows(); }

    platform::audio::VirtualAudioDevice audio;
    platform::video::testing::VirtualMovieEngine engine;
    std::string indexPath;
};

TEST_F(VideoScreens, TheFrameMakesTheVideoScreensByTheirClassNames)
{
    StartWithMovie();
    EXPECT_NE(Screen<MMVideoView>(VIEW_READING), nullptr);
    EXPECT_NE(Screen<MMBigVideoView>(VIEW_THEATER), nullptr);
    EXPECT_NE(Screen<MMFullVideoView>(VIEW_FULL_SCREEN), nullptr);
    EXPECT_EQ(Screen<MMBigVideoView>(VIEW_THEATER)->GetHelpContext(1), 590);
    EXPECT_EQ(Screen<MMFullVideoView>(VIEW_FULL_SCREEN)->GetHelpContext(1), 590);
    EXPECT_EQ(Screen<MMVideoView>(VIEW_READING)->GetHelpContext(1), 260);
}

struct MovieCase {
    SIZE native;
    SIZE shown;
};

class TheaterMovie : public VideoScreens, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(TheaterMovie, ASmallMovieFillsThreeTwentyByTwoFortyALargerOneKeepsItsSize)
{
    const MovieCase& c = GetParam();
    StartWithMovie(c.native.cx, c.native.cy);
    Switch(VIEW_THEATER);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    EXPECT_EQ(DisplaySize().cx, c.shown.cx);
    EXPECT_EQ(DisplaySize().cy, c.shown.cy);
    const RECT video = TitleBaseView::LayoutResults().video;
    EXPECT_EQ(Width(video), c.shown.cx);
    EXPECT_EQ(Height(video), c.shown.cy);
    // Centred, with the video bar 30 high directly under it.
    EXPECT_EQ(video.left, (1000 - c.shown.cx) / 2);
    const RECT bar = WindowRectIn(CKestrelView::SharedVideoBar()->m_hWnd, *Current());
    EXPECT_EQ(bar, (RECT{video.left, video.bottom, video.right, video.bottom + 30}));
    EXPECT_TRUE(CKestrelView::SharedVideoBar()->IsWindowVisible());
    EXPECT_EQ(CKestrelView::SharedVideoBar()->GetLayoutKind(), 2);
    // The text lies below the video bar and above the translation window.
    auto* theater = Screen<MMBigVideoView>(VIEW_THEATER);
    EXPECT_GE(theater->GetTextRect().top, bar.bottom);
    EXPECT_LE(theater->GetTextRect().bottom, WindowRectIn(Shared().translationHelp->m_hWnd, *Current()).top);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TheaterMovie,
                         ::testing::Values(MovieCase{{160, 120}, {320, 240}}, MovieCase{{320, 240}, {320, 240}},
                                           MovieCase{{640, 480}, {640, 480}}));

TEST_F(VideoScreens, TheTextToggleHidesTheStoryAndShowsChecked)
{
    StartWithMovie();
    Switch(VIEW_THEATER);
    auto* theater = Screen<MMBigVideoView>(VIEW_THEATER);
    ASSERT_NE(theater->GetTextToggle(), nullptr);
    EXPECT_EQ(theater->GetTextToggle()->GetState(), 0);
    for (const int state : {0, 1, 4, 8})
        EXPECT_NE(theater->GetTextToggle()->GetStateImage(state), nullptr) << state;
    StoryWindow* story = Shared().storyWindow;
    EXPECT_GT(Height(WindowRectIn(story->m_hWnd, *theater)), 0);
    EXPECT_TRUE(story->IsWindowVisible());

    theater->SendMessage(WM_COMMAND, ID_THEATER_TEXT_TOGGLE, 0);
    EXPECT_FALSE(theater->IsTextShown());
    EXPECT_EQ(Height(WindowRectIn(story->m_hWnd, *theater)), 0);
    EXPECT_FALSE(story->IsWindowVisible());
    EXPECT_EQ(theater->GetTextToggle()->GetState(), 8);

    // A click on the button itself brings the text back.
    theater->GetTextToggle()->Click();
    platform::PumpMessages();
    EXPECT_TRUE(theater->IsTextShown());
    EXPECT_GT(Height(WindowRectIn(story->m_hWnd, *theater)), 0);
    EXPECT_EQ(theater->GetTextToggle()->GetState(), 0);

    // The button lives only while the screen is current.
    Switch(VIEW_TEXT);
    EXPECT_EQ(theater->GetTextToggle(), nullptr);
}

TEST_F(VideoScreens, LeavingTheTheaterOrFullScreenGivesTheColumnItsTwoHundredFortyPixels)
{
    StartWithMovie(640, 480);
    for (const int wide : {VIEW_THEATER, VIEW_FULL_SCREEN}) {
        Switch(wide);
        ASSERT_EQ(Services()->GetCurrentViewId(), wide);
        EXPECT_GT(TitleBaseView::LayoutValues().videoWidth, 240) << wide;
        Switch(VIEW_TEXT);
        EXPECT_EQ(TitleBaseView::LayoutValues().videoWidth, 240) << wide;
        EXPECT_EQ(TitleBaseView::LayoutResults().mediaLeft, 1000 - 10 - 240 - 12) << wide;
        Switch(wide);
        Switch(VIEW_READING);
        ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
        const TitleLayoutResults& r = TitleBaseView::LayoutResults();
        EXPECT_EQ(r.mediaLeft, 738) << wide;
        EXPECT_EQ(Width(r.video), 240) << wide;
        EXPECT_EQ(Width(r.videoBar), 240) << wide;
    }
}

TEST_F(VideoScreens, TheTextScreenKeepsTwentyPixelsAboveTheStoryBarTheMediaScreensNone)
{
    StartWithMovie();
    Switch(VIEW_TEXT);
    auto* text = Screen<TextView>(VIEW_TEXT);
    EXPECT_EQ(text->GetStoryBottomMargin(), 20);
    EXPECT_EQ(TitleBaseView::LayoutResults().mediaLeft, 738);
    EXPECT_EQ(WindowRectIn(Shared().textStrip->m_hWnd, *text), (RECT{10, 5, 653, 31}));
    Switch(VIEW_READING);
    auto* reading = Screen<MMVideoView>(VIEW_READING);
    EXPECT_EQ(reading->GetStoryBottomMargin(), 0);
    // The story runs down to the story bar's slot above the translation window, less nothing.
    StoryWindow* story = Shared().storyWindow;
    const int bottom = reading->GetStoryBottom() - 5 - 6;
    const StoryPlacement expected =
        ComputeStoryPlacement(RECT{16, 42, reading->GetStoryRight(), bottom}, story->GetLineHeight(), false, false);
    EXPECT_EQ(WindowRectIn(story->m_hWnd, *reading), expected.story);
    EXPECT_EQ(reading->GetStoryRight(), 738 - 20 - 6);
}

// The reading screen's popup waits for the virtual clock.
TEST_F(VideoScreens, TheReadingPopupComesOncePerActivationSequence)
{
    StartWithMovie();
    ASSERT_TRUE(WriteMainIniInt("ShowPopup", "PopupTheater", 0));
    Switch(VIEW_READING);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    ASSERT_TRUE(WriteMainIniInt("ShowPopup", "PopupReading", 1));
    const int before = Shown(kIntroPopupTemplate);
    platform::AdvanceTime(150);
    EXPECT_EQ(Shown(kIntroPopupTemplate), before + 1);
    Switch(VIEW_TEXT);
    Switch(VIEW_READING);
    platform::AdvanceTime(150);
    EXPECT_EQ(Shown(kIntroPopupTemplate), before + 1);
    // Asked for, it comes again.
    Screen<MMVideoView>(VIEW_READING)->ShowHelpPopup(false);
    EXPECT_EQ(Shown(kIntroPopupTemplate), before + 2);
}

TEST_F(VideoScreens, TheReadingPopupNeverComesByItselfOnceItsBoxWasTicked)
{
    StartWithMovie();
    ASSERT_TRUE(WriteMainIniInt("ShowPopup", "PopupTheater", 0));
    Switch(VIEW_READING);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    ASSERT_TRUE(WriteMainIniInt("ShowPopup", "PopupReading", 0));
    const int before = Shown(kIntroPopupTemplate);
    platform::AdvanceTime(150);
    Switch(VIEW_TEXT);
    Switch(VIEW_READING);
    platform::AdvanceTime(150);
    EXPECT_EQ(Shown(kIntroPopupTemplate), before);
    // Asked for, it comes all the same.
    Screen<MMVideoView>(VIEW_READING)->ShowHelpPopup(false);
    EXPECT_EQ(Shown(kIntroPopupTemplate), before + 1);
}

TEST_F(VideoScreens, ATypedCharacterOpensTheSegmentListOnTheReadingAndFullScreens)
{
    StartWithMovie();
    for (const int view : {VIEW_READING, VIEW_FULL_SCREEN}) {
        Switch(view);
        const int before = Shown(kSegmentListTemplate);
        Current()->SendMessage(WM_CHAR, 'a', 0);
        EXPECT_EQ(Shown(kSegmentListTemplate), before + 1) << view;
        EXPECT_EQ(Services()->GetCurrentViewId(), view);
    }
}

TEST_F(VideoScreens, TheFrameClearsTheZoomAndRecordingFlagsOnEverySwitch)
{
    StartWithMovie();
    Switch(VIEW_ZOOM);
    EXPECT_TRUE(TitleBaseView::IsZoomLayout());
    Switch(VIEW_TEXT);
    EXPECT_FALSE(TitleBaseView::IsZoomLayout());
    CKestrelView::SetRecordingLayout(true);
    TitleBaseView::SetZoomLayout(true);
    Switch(VIEW_TITLE_SELECTION);
    EXPECT_FALSE(CKestrelView::IsRecordingLayout());
    EXPECT_FALSE(TitleBaseView::IsZoomLayout());
}

// ---- The movie found beside the title ----

std::string IniValue(const std::string& ini, const char* section, const char* key)
{
    char value[1024] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, ini.c_str());
    return value;
}

// The demo title's sound, movie and index lie beside it, and the main INI file names the program
// folder as its media folder: the title opens with its movie, on the theater, asking nothing.
TEST_F(VideoScreens, ATitleOpensWithTheMovieItsMediaFolderHolds)
{
    const std::string ini = programFolder + "/MRDT.ini";
    WritePrivateProfileString("@MediaLocation", "FE01DEMO", "./", ini.c_str());
    AddDemoMovie(320, 240);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_TRUE(Services()->IsSoundAvailable());
    EXPECT_TRUE(Services()->IsVideoAvailable());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    Running().Window().SendMessage(WM_COMMAND, ID_VIEW_READING, 0);
    Running().Window().SendMessage(WM_COMMAND, ID_VIEW_THEATER, 0);
    platform::PumpMessages();
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    EXPECT_EQ(Shown(IDD_MEDIA_LOCATION), 0);
    // The title's section holds what the open learned: its languages, format and video.
    EXPECT_EQ(IniValue(ini, "@FE01DEMO", "VideoType"), "1");
    for (const char* key : {"TitleLanguage", "TargetLanguage", "TitleVersion"})
        EXPECT_NE(IniValue(ini, "@FE01DEMO", key), "-1") << key;
    EXPECT_EQ(IniValue(ini, "@VideoLoc", "FE01DEMO"), programFolder + "/");
}

bool Shows(CWnd* window) { return window && window->GetSafeHwnd() && window->IsWindowVisible(); }

// A title whose movie opens with it shows the movie column on the reading screen at once, with the
// bar's shrink button; the theater's bar offers the full screen (magnify), whether the reading
// screen's column is open or was closed with shrink.
TEST_F(VideoScreens, AMovieOpensTheReadingColumnAndTheTheaterOffersTheFullScreen)
{
    WritePrivateProfileString("@MediaLocation", "FE01DEMO", "./", (programFolder + "/MRDT.ini").c_str());
    AddDemoMovie(320, 240);
    ASSERT_TRUE(Start({"FE01DEMO.QV6,V"}));
    ASSERT_TRUE(Services()->IsVideoAvailable());
    SetClient(1000, 700);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    VideoCtl* bar = CKestrelView::SharedVideoBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Height(TitleBaseView::LayoutResults().video), 180) << "the movie column is closed";
    EXPECT_TRUE(Shows(bar->ShrinkBtn()));
    EXPECT_FALSE(Shows(bar->MagnifyBtn()));
    for (const bool columnOpen : {true, false}) {
        SCOPED_TRACE(columnOpen ? "column open" : "column closed");
        Switch(VIEW_READING);
        if (!columnOpen) {
            Running().Window().SendMessage(WM_COMMAND, ID_HIDE_VIDEO_AREA, 0);
            platform::PumpMessages();
            EXPECT_EQ(Height(TitleBaseView::LayoutResults().video), 0);
        }
        Switch(VIEW_THEATER);
        ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
        EXPECT_TRUE(Shows(bar->MagnifyBtn())) << "no way on to the full screen";
        EXPECT_FALSE(Shows(bar->ShrinkBtn())) << "a shrink button that changes nothing";
    }
}

struct AskAgainCase {
    bool ticked;
    int prompts;
};

class TheaterWithoutMovie : public VideoScreens, public ::testing::WithParamInterface<AskAgainCase> {};

// A title without a movie: the theater tab brings the media-location dialog, and again on the
// next click only when the learner ticked "Ask me again".
TEST_P(TheaterWithoutMovie, AsksAgainOnlyWhenTheLearnerSaidSo)
{
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_FALSE(Services()->IsVideoAvailable());
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    const bool ticked = GetParam().ticked;
    for (int click = 0; click < 2; ++click) {
        platform::DialogScript::Add({[ticked](CDialog& dialog) {
            if (ticked)
                platform::ClickDialogButton(dialog, IDC_MEDIA_REMIND);
            platform::ClickDialogButton(dialog, IDC_MEDIA_CONTINUE);
        }});
        Running().Window().SendMessage(WM_COMMAND, ID_VIEW_THEATER, 0);
        platform::PumpMessages();
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    }
    EXPECT_EQ(Shown(IDD_MEDIA_LOCATION), GetParam().prompts);
}

INSTANTIATE_TEST_SUITE_P(Ticked, TheaterWithoutMovie, ::testing::Values(AskAgainCase{false, 1}, AskAgainCase{true, 2}));

TEST_F(VideoScreens, ATinyClientGivesNoWindowANegativeSize)
{
    StartWithMovie(640, 480);
    for (const int view : {VIEW_TEXT, VIEW_READING, VIEW_THEATER, VIEW_FULL_SCREEN, VIEW_ZOOM, VIEW_READING}) {
        Switch(view);
        ASSERT_EQ(Services()->GetCurrentViewId(), view);
        SetClient(320, 240);
        CWnd* screen = Current();
        std::vector<HWND> windows = {Services()->GetVideoControl()};
        for (CWnd* wnd :
             {Shared().textStrip, static_cast<CWnd*>(Shared().storyWindow),
              static_cast<CWnd*>(CKestrelView::SharedStoryBar()), static_cast<CWnd*>(CKestrelView::SharedVideoBar()),
              Shared().translationHelp, Shared().checkWords})
            if (wnd && wnd->GetSafeHwnd())
                windows.push_back(wnd->m_hWnd);
        if (auto* theater = dynamic_cast<MMBigVideoView*>(screen); theater && theater->GetTextToggle())
            windows.push_back(theater->GetTextToggle()->m_hWnd);
        for (const HWND wnd : windows) {
            const RECT rect = WindowRectIn(wnd, *screen);
            EXPECT_GE(Width(rect), 0) << view;
            EXPECT_GE(Height(rect), 0) << view;
        }
        SetClient(1000, 700);
    }
}

}  // namespace
