// The video bar: media modes and positions, right-to-left exchange of tips and commands, the
// compact row, the counter's width fallbacks and the segment step buttons.
#include "BarTestSupport.h"

#include "platform/Geometry.h"
#include "platform/resource/Resources.h"
#include "screens/VideoCtl.h"

namespace {

using bartest::BarTest;

// Builds a video bar under the fixture's main window and checks it from outside: which buttons
// show, where they lie, and what tips, states and commands they carry. Make creates the control,
// then applies layout kind, size and position; the tests drive it with media modes or layout calls
// and read the buttons back. The main window's direction and panel state feed the result, so a
// test sets them before Make, or before the layout call that has to see them.
class VideoBarTest : public BarTest {
protected:
    void TearDown() override
    {
        // The bar was created with main as its parent, so it goes before the base fixture is torn
        // down.
        video.reset();
        BarTest::TearDown();
    }
    // Each call replaces the bar held by the fixture, so a reference returned by an earlier call
    // dangles afterwards.
    VideoCtl& Make(int kind = 1, int width = 240, int height = 26)
    {
        video = std::make_unique<VideoCtl>();
        EXPECT_TRUE(video->CreateCtl(main.get(), POINT{0, 50}));
        video->SetLayoutKind(kind);
        video->SetBarSize(width, height);
        video->MoveTo(POINT{0, 50});
        return *video;
    }
    std::unique_ptr<VideoCtl> video;
};

TEST_F(VideoBarTest, TheMediaModePositionsHideThePreviousOrNextButton)
{
    for (bool rtl : {false, true}) {
        main->rightToLeft = rtl;
        VideoCtl& v = Make();
        // Right to left, the two buttons trade roles, so the one acting as "previous" is
        // NextVideoBtn. The cast gives both branches the type CWnd, and the reference binds to the
        // button itself.
        CWnd& previous = rtl ? static_cast<CWnd&>(v.NextVideoBtn()) : v.PrevVideoBtn();
        CWnd& next = rtl ? static_cast<CWnd&>(v.PrevVideoBtn()) : v.NextVideoBtn();
        v.SetMediaMode(2, -1);
        EXPECT_FALSE(Visible(previous)) << rtl;
        EXPECT_TRUE(Visible(next)) << rtl;
        v.SetMediaMode(2, 1);
        EXPECT_FALSE(Visible(next)) << rtl;
        v.SetMediaMode(2, 1000);
        EXPECT_FALSE(Visible(next)) << rtl;
        // State 4 takes the button off the bar, so the next SetMediaMode has to bring it back, not
        // merely leave it showing.
        v.CurVideoBtn().SetState(4);
        EXPECT_FALSE(Visible(v.CurVideoBtn()));
        v.SetMediaMode(2, 99);
        EXPECT_TRUE(Visible(v.CurVideoBtn())) << rtl;
        EXPECT_TRUE(Visible(rtl ? v.AllVideoRtlBtn() : v.AllVideoBtn())) << rtl;
        EXPECT_FALSE(Visible(rtl ? v.AllVideoBtn() : v.AllVideoRtlBtn())) << rtl;
        EXPECT_TRUE(Visible(next)) << rtl;
        EXPECT_EQ(v.GetVideoMode(), 2);
        EXPECT_EQ(v.GetMediaMode(), 2);
    }
}

TEST_F(VideoBarTest, ARightToLeftTitleGivesTheLeftArrowTheNextCommandAndPlacesItAfterTheAllButton)
{
    main->rightToLeft = true;
    VideoCtl& v = Make();
    v.SetMediaMode(2, 0);
    EXPECT_EQ(v.PrevVideoBtn().GetTipId(), 35256);
    EXPECT_EQ(v.NextVideoBtn().GetTipId(), 35254);
    // Emptied first, so that the comparison below proves this click sent exactly one command.
    main->received.clear();
    v.PrevVideoBtn().Click();
    platform::PumpMessages();
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{ID_VIDEO_NEXT});
    EXPECT_EQ(RectIn(v.AllVideoRtlBtn()).left, v.GetRowStart());
    EXPECT_EQ(RectIn(v.PrevVideoBtn()).left, RectIn(v.AllVideoRtlBtn()).right + 4);
    EXPECT_EQ(RectIn(v.CurVideoBtn()).left, RectIn(v.PrevVideoBtn()).right + 4);
    EXPECT_TRUE(Visible(v.PrevVideoBtn()));
    EXPECT_FALSE(Visible(v.NextVideoBtn()));
}

TEST_F(VideoBarTest, PicturesWithSoundAndNoMediaChangeTipsAndButtons)
{
    VideoCtl& v = Make();
    v.SetMediaMode(1, 0);
    EXPECT_EQ(v.PrevVideoBtn().GetTipId(), 35274);
    EXPECT_EQ(v.NextVideoBtn().GetTipId(), 35275);
    EXPECT_TRUE(Visible(v.CurStillPlusVideoBtn()));
    EXPECT_FALSE(Visible(v.CurVideoBtn()));
    EXPECT_FALSE(Visible(v.AllVideoBtn()));
    v.SetMediaMode(0, 0);
    for (CWnd* hidden : {static_cast<CWnd*>(&v.PrevVideoBtn()), static_cast<CWnd*>(&v.CurStillPlusVideoBtn()),
                         static_cast<CWnd*>(&v.CurVideoBtn()), static_cast<CWnd*>(&v.NextVideoBtn()),
                         static_cast<CWnd*>(&v.AllVideoBtn()), static_cast<CWnd*>(&v.AllVideoRtlBtn())})
        EXPECT_FALSE(Visible(*hidden));
}

TEST_F(VideoBarTest, TheLayoutKindAsksThePanelStateForTheVideoButtons)
{
    main->panelState = 1;
    VideoCtl& v = Make(1);
    EXPECT_FALSE(Visible(v.CurVideoBtn()));
    main->panelState = 2;
    // The same kind is set again on purpose: the changed panel state must be picked up even though
    // the kind stays 1.
    v.SetLayoutKind(1);
    EXPECT_TRUE(Visible(v.CurVideoBtn()));
    EXPECT_TRUE(v.IsCompact());
    v.SetLayoutKind(2);
    EXPECT_FALSE(v.IsCompact());
}

TEST_F(VideoBarTest, TheCounterFallsBackTo100AndThenToTheSpareRoom)
{
    VideoCtl& wide = Make(2, 600, 26);
    EXPECT_EQ(wide.GetCounterWidth(), 64);  // the resource module's value
    EXPECT_TRUE(Visible(wide.CounterBtn()));
    EXPECT_EQ(RectIn(wide.CounterBtn()).left, 10);
    EXPECT_EQ(RectIn(wide.CounterBtn()).right, 74);

    // Without a module answering, the layout value stays "not set" (7777): too wide for any bar.
    const HINSTANCE module = AfxGetResourceHandle();
    AfxSetResourceHandle(HINSTANCE());
    // The width of this bar is checked before the next Make destroys it.
    VideoCtl& fallback = Make(2, 600, 26);
    EXPECT_EQ(fallback.GetCounterWidth(), 100);
    VideoCtl& cramped = Make(2, 200, 26);
    // The resource handle outlives this test, so it is put back before the remaining checks.
    AfxSetResourceHandle(module);
    // The spare room only: the counter ends where the video buttons begin.
    EXPECT_EQ(RectIn(cramped.CounterBtn()).right - RectIn(cramped.CounterBtn()).left, cramped.GetCounterWidth());
    EXPECT_LE(RectIn(cramped.CounterBtn()).right + 4, RectIn(cramped.CurVideoBtn()).left);
}

struct BarCase {
    int kind;
    int width;
};

class VideoBarWidth : public VideoBarTest, public ::testing::WithParamInterface<BarCase> {};

// The reading screen's bar is as wide as its 240-pixel column, the theater's as its 320-pixel
// movie: the video buttons stay clear of the magnify or shrink button at the right edge.
TEST_P(VideoBarWidth, NoTwoShownButtonsOverlapAndNoneLeavesTheBar)
{
    // Mode 2 at position 0 still hides the "previous" button, so the check covers the row without
    // it.
    VideoCtl& v = Make(GetParam().kind, GetParam().width, 30);
    v.SetMediaMode(2, 0);
    v.LayoutButtons();
    ExpectShownButtonsApartWithin(v, GetParam().width, 4u);
}

INSTANTIATE_TEST_SUITE_P(Bars, VideoBarWidth,
                         ::testing::Values(BarCase{1, 240}, BarCase{2, 320}, BarCase{2, 400}, BarCase{1, 320}));

TEST_F(VideoBarTest, TheCounterTextAndTheSegmentButtons)
{
    VideoCtl& v = Make();
    // Both numbers are passed from zero and shown from one: 0 and 0 read "1 - 1".
    v.SetCounterText(0, 0);
    EXPECT_EQ(v.GetCounterText(), "1 - 1");
    v.EnableSegmentButtons(true, false);
    EXPECT_EQ(v.SegCurrentBtn().GetState(), 0);
    // Without sound, a request for state 1 leaves the step button at 0.
    v.SetSoundAvailable(false);
    v.SetSegStepBtnsState(1);
    EXPECT_EQ(v.SegNextBtn().GetState(), 0);
    // Back to 0 before sound returns, so the 1 read below comes from the last request and not from
    // the refused one.
    v.SetSegStepBtnsState(0);
    v.SetSoundAvailable(true);
    v.SetSegStepBtnsState(1);
    EXPECT_EQ(v.SegNextBtn().GetState(), 1);
    EXPECT_EQ(v.SegNextRtlBtn().GetState(), 1);
}

}  // namespace
