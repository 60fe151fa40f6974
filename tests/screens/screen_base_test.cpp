// The screen base on the started program: where the story window and its bar go, Escape stopping
// playback on key down and key up, the forwarding answers without a printed list, and the plain
// screen's gradient.
#include "screens/KestrelView.h"

#include "screens/ActivityBtnWnd.h"
#include "ui/bitmap/Image.h"

#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/Timers.h"
#include "platform/window/WndClass.h"
#include "screens/ScreenMessages.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "ui/ListBoxExtractTools.h"

#include <gtest/gtest.h>

// A video control that counts the stop requests it gets.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    static inline int stops = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIDEO_STOP)
            ++stops;
        if (message == WM_VIDEO_TRY_CLOSE || message == WM_VIDEO_GET_PLAYER_STATE)
            return 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

namespace {

struct PlacementCase {
    RECT requested;
    int lineHeight;
    bool reserve;
    bool keep;
    RECT story;
    RECT bar;
};

class StoryPlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(StoryPlacementTable, CutsTheStoryToWholeLinesAndPutsTheBarBelow)
{
    const PlacementCase& c = GetParam();
    const StoryPlacement placement = ComputeStoryPlacement(c.requested, c.lineHeight, c.reserve, c.keep);
    EXPECT_EQ(placement.story, c.story);
    EXPECT_EQ(placement.bar, c.bar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryPlacementTable,
    ::testing::Values(
        // 205 high at 20 a line: 5 left over, then the 18 pixels below the story.
        PlacementCase{{16, 42, 700, 247}, 20, false, false, {16, 42, 700, 224}, {16, 227, 700, 253}},
        // The lesson-complete reserve takes 30 more.
        PlacementCase{{16, 42, 700, 247}, 20, true, false, {16, 42, 700, 194}, {16, 197, 700, 223}},
        // The recording layout and the zoom screen keep the 18 pixels.
        PlacementCase{{16, 42, 700, 247}, 20, false, true, {16, 42, 700, 242}, {16, 245, 700, 271}},
        // A story without a line height is placed without dividing by it.
        PlacementCase{{16, 42, 700, 247}, 0, false, false, {16, 42, 700, 229}, {16, 232, 700, 258}},
        PlacementCase{{0, 0, 100, 60}, -3, false, true, {0, 0, 100, 60}, {0, 63, 100, 89}}));

class ScreenBase : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        CVideoQvX1Ctrl::stops = 0;
        MakeProgramFolder(false);
        ASSERT_TRUE(Start());
        view = new CKestrelView;  // deleted with its window
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(CS_DBLCLKS), "TestView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 400, 300}, Frame(), 60));
        view->ReleaseStartupItems();
        CVideoQvX1Ctrl::stops = 0;  // the start's own stops
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    CKestrelView* view = nullptr;
};

TEST_F(ScreenBase, EscapeStopsPlaybackOnKeyDownAndAgainOnKeyUp)
{
    ASSERT_TRUE(Frame()->GetVideoControl());
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 1);
    view->SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 2);
    // Ctrl and other keys stop nothing.
    view->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    view->SendMessage(WM_KEYUP, 'A', 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 2);
}

TEST_F(ScreenBase, ListRowsAreRefusedWhileNoListIsPrinted)
{
    EXPECT_EQ(view->SendMessage(WM_NEXT_CHECKWORD, 0, 0), 0);
    EXPECT_EQ(view->SendMessage(WM_NEXT_NOTE, 0, 0), 0);
}

TEST_F(ScreenBase, QuietMessagesAreAnsweredWithoutActing)
{
    for (UINT message : {6500u, 6505u, 6508u, 6512u, static_cast<UINT>(WM_STORY_CONTROL_KEY)})
        EXPECT_EQ(view->SendMessage(message, 0, 0), 1) << message;
    EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERY_1386, 0, 0), 0);
    EXPECT_EQ(view->SendMessage(WM_PLAY_SEGMENTS, 0, 0), 1);
    // Nothing is a check-word while no learner list is open.
    EXPECT_EQ(view->SendMessage(WM_IS_CHECKWORD, 0, 5), 0);
}

TEST_F(ScreenBase, TheVideoTimerIsOneShot)
{
    view->SendMessage(WM_COMMAND, ID_START_VIDEO_TIMER, 0);
    EXPECT_TRUE(platform::TimerExists(view->m_hWnd, CKestrelView::kVideoTimer));
    platform::AdvanceTime(500);
    platform::PumpMessages();
    EXPECT_FALSE(platform::TimerExists(view->m_hWnd, CKestrelView::kVideoTimer));
}

TEST_F(ScreenBase, ThePlainScreenIsAGradientFromCyanToNavy)
{
    view->Invalidate(FALSE);
    view->UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(view->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->At(0, 0), platform::gdi::PixelOf(0x66CCCC));
    const COLORREF bottom = platform::gdi::ColorOf(pixels->At(0, 299));
    EXPECT_NEAR(GetRValue(bottom), 0x66, 2);
    EXPECT_NEAR(GetBValue(bottom), 0x22, 2);
    EXPECT_EQ(view->GetViewName(), "TestView");
}

TEST_F(ScreenBase, FoldFlagsLiveWhileAHolderDoes)
{
    CKestrelView::ResetSharedState();
    auto* first = new CKestrelView;
    ASSERT_TRUE(first->Create(AfxRegisterWndClass(0), "First", WS_CHILD, RECT{0, 0, 10, 10}, Frame(), 61));
    std::shared_ptr<CKestrelView::FoldFlags> flags = CKestrelView::GetFoldFlags();
    ASSERT_TRUE(flags);
    first->ReleaseStartupItems();
    auto* second = new CKestrelView;
    ASSERT_TRUE(second->Create(AfxRegisterWndClass(0), "Second", WS_CHILD, RECT{0, 0, 10, 10}, Frame(), 62));
    std::weak_ptr<CKestrelView::FoldFlags> watch = flags;
    flags.reset();
    first->DestroyWindow();
    // The second screen still holds them; a panel may take them from there.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(CKestrelView::GetFoldFlags());
    second->DestroyWindow();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(CKestrelView::GetFoldFlags());
}

struct LogoCase {
    int width;
    int height;
};

class StartupLogo : public ScreenBase, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(StartupLogo, IsCentredAcrossAndAtThreeQuartersOfTheMiddleDown)
{
    CKestrelView::ResetSharedState();
    auto* first = new CKestrelView;
    ASSERT_TRUE(first->Create(AfxRegisterWndClass(0), "Plain", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, Frame(), 63));
    ActivityBtnWnd* logo = CKestrelView::GetLogoWindow();
    ASSERT_NE(logo, nullptr);
    const Image* picture = logo->GetPicture(0, ActivityBtnWnd::kNormal);
    ASSERT_NE(picture, nullptr);
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    ASSERT_GT(w, 0);
    first->MoveWindow(RECT{0, 0, GetParam().width, GetParam().height}, TRUE);
    RECT place;
    logo->GetWindowRect(&place);
    first->ScreenToClient(&place);
    const int left = GetParam().width / 2 - w / 2;
    const int top = GetParam().height / 2 * 3 / 4 - h / 2;
    EXPECT_EQ(place, (RECT{left, top, left + w, top + h}));
    EXPECT_TRUE(logo->IsWindowVisible());
    // Painting gives the logo the gradient's colours at its edges.
    first->Invalidate(FALSE);
    first->UpdateWindow();
    // Once released, no logo is left and no later screen makes one.
    first->ReleaseStartupItems();
    EXPECT_EQ(CKestrelView::GetLogoWindow(), nullptr);
    auto* later = new CKestrelView;
    ASSERT_TRUE(later->Create(AfxRegisterWndClass(0), "Later", WS_CHILD, RECT{0, 0, 10, 10}, Frame(), 64));
    EXPECT_EQ(CKestrelView::GetLogoWindow(), nullptr);
}

// A window smaller than the logo still centres it, starting above and left of the client.
INSTANTIATE_TEST_SUITE_P(Sizes, StartupLogo, ::testing::Values(LogoCase{800, 600}, LogoCase{801, 457}, LogoCase{8, 6}));

}  // namespace
