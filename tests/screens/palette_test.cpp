// The word-spacing and slow-sound palettes: the slider's start from the preferences, values
// reported to the main window with the button's corner, the Apply button and the slow toggle.
#include "BarTestSupport.h"

#include "screens/SharedBars.h"
#include "screens/SliderPalettes.h"

namespace {

using bartest::BarTest;

// Drives two slider palettes with mouse messages and checks what the main window receives.
// MakeSlow and MakeWords store a preference and then create the palette, Drag moves its knob, and
// the recording main window is asked for the messages that arrived. The last test reaches the
// palettes through the shared bars instead, where showing and hiding go through toggle calls.
class PaletteTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        // The main window points at the fixture's own preferences, so a value written by MakeSlow
        // or MakeWords is there when the palette is created.
        main->preferences = &preferences;
    }
    void TearDown() override
    {
        // The palettes were created on the main window, so they are destroyed before the base
        // class takes its windows down.
        slow.reset();
        words.reset();
        BarTest::TearDown();
    }
    // A further call destroys the palette made before, so a reference from an earlier call must no
    // longer be used.
    SlowSoundCtl& MakeSlow(int slowFactor)
    {
        preferences.mSlowFactor = slowFactor;
        slow = std::make_unique<SlowSoundCtl>();
        slow->SetColorScheme(GetColorScheme());
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(slow->CreateCtl(main.get()));
        return *slow;
    }
    WordSpaceCtl& MakeWords(int spacing)
    {
        preferences.mWordSpacing = spacing;
        words = std::make_unique<WordSpaceCtl>();
        words->SetColorScheme(GetColorScheme());
        EXPECT_TRUE(words->CreateCtl(main.get()));
        return *words;
    }
    // Drags the knob by dy with the left button held.
    static void Drag(SliderControlWindow& slider, int dy)
    {
        // The press has to land on the knob, so its centre is worked out from its present place at
        // the start of every drag.
        const RECT knob = slider.GetKnobRect();
        const int x = (knob.left + knob.right) / 2;
        const int y = (knob.top + knob.bottom) / 2;
        slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        // Coordinates travel as 16-bit halves, so y + dy has to fit a signed 16-bit number. A dy
        // of 1000 either way runs past the end of the scale, and the knob has to stop there.
        slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + dy));
        slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y + dy));
    }

    LearnerPreferences preferences;
    std::unique_ptr<SlowSoundCtl> slow;
    std::unique_ptr<WordSpaceCtl> words;
};

TEST_F(PaletteTest, TheSlowFactorPutsTheKnobOnTheScale)
{
    struct Case {
        int slowFactor;
        int value;
    };
    // The value is 100 plus the factor, held between 0 and 90: -70 gives 30 and -10 gives 90,
    // while -120 would give -20 and becomes 0, and -5 would give 95 and becomes 90.
    for (const Case c : {Case{-70, 30}, Case{-10, 90}, Case{-120, 0}, Case{-5, 90}}) {
        SlowSoundCtl& p = MakeSlow(c.slowFactor);
        SliderControlWindow* slider = p.GetSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetValue(), c.value) << c.slowFactor;
        const int height = slider->GetScaleHeight();
        ASSERT_GT(height, 0);
        // The scale runs from 90 at the top to 30 at the bottom, where the knob's top equals the
        // scale height. The value 0 lies off the scale and is marked with -1 here.
        const int expectedTop = c.value == 30 ? height : c.value == 90 ? 0 : -1;
        if (expectedTop >= 0) {
            EXPECT_EQ(slider->GetKnobRect().top, expectedTop) << c.slowFactor;
        } else {
            EXPECT_GT(slider->GetKnobRect().top, height) << c.slowFactor;  // beyond the bottom end
        }
    }
}

TEST_F(PaletteTest, DraggingTheSlowKnobToTheTopReports90WithTheToggleCorner)
{
    SlowSoundCtl& p = MakeSlow(-70);
    EXPECT_FALSE(Visible(p));
    // The palette style is several bits together, so the masked result is compared with the whole
    // style and not just with zero.
    EXPECT_EQ(p.GetExStyle() & WS_EX_PALETTEWINDOW, WS_EX_PALETTEWINDOW);
    Drag(*p.GetSlider(), -1000);
    const auto values = main->Of(WM_SLOW_SPEED_CHANGED);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].wParam, 90u);
    EXPECT_NE(values[0].lParam, 0);
    // Emptying the record lets the second drag be counted from zero: it too must report exactly
    // once.
    main->received.clear();
    Drag(*p.GetSlider(), 1000);
    ASSERT_EQ(main->Of(WM_SLOW_SPEED_CHANGED).size(), 1u);
    EXPECT_EQ(main->Of(WM_SLOW_SPEED_CHANGED)[0].wParam, 30u);
    p.SetSliderValue(50);
    EXPECT_EQ(p.GetSlider()->GetValue(), 50);
}

TEST_F(PaletteTest, TheSlowToggleSendsItsCommandAndShowsTheFramesAnswer)
{
    SlowSoundCtl& p = MakeSlow(-70);
    main->received.clear();
    p.GetButton()->Click();
    // Messages the click may have queued are delivered before the commands are compared. The
    // comparison takes the whole list, so a second command would fail it.
    platform::PumpMessages();
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{ID_LESSON_TOGGLE_SLOW_SOUND});
    EXPECT_EQ(p.SendMessage(WM_SLOWCTL_SET_TOGGLE, 1, 0), 1);
    EXPECT_EQ(p.GetButton()->GetState(), 8);
    p.SendMessage(WM_SLOWCTL_SET_TOGGLE, 0, 0);
    EXPECT_EQ(p.GetButton()->GetState(), 0);
}

TEST_F(PaletteTest, TheWordSpacingRunsFromOneAtTheTopTo100AtTheBottomAndApplyHides)
{
    WordSpaceCtl& p = MakeWords(40);
    p.Show(SW_SHOW);
    Drag(*p.GetSlider(), -1000);
    Drag(*p.GetSlider(), 1000);
    // Both drags are read together, so their order counts: the upward one reports 1 and the
    // downward one 100.
    const auto values = main->Of(WM_WORD_SPACING_CHANGED);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].wParam, 1u);
    EXPECT_EQ(values[1].wParam, 100u);
    // The point is the Apply button's top-right corner on the screen.
    RECT button = p.GetButtonRect();
    // The reported point is in screen coordinates, so the button's rectangle is converted before
    // the two are compared.
    p.ClientToScreen(&button);
    EXPECT_EQ(main->lastPoint.x, button.right);
    EXPECT_EQ(main->lastPoint.y, button.top);
    EXPECT_EQ(p.GetButtonRect().top, 10);
    EXPECT_EQ(RectIn(*p.GetSlider()).top, p.GetButtonRect().bottom);
    p.GetButton()->Click();
    platform::PumpMessages();
    EXPECT_FALSE(Visible(p));
}

}  // namespace

namespace {

TEST_F(PaletteTest, TheFramesBarsStartHiddenAndTheSlowPaletteTogglesAtTheSlowFactor)
{
    std::unique_ptr<SharedBars> bars = MakeSharedBars();
    ASSERT_TRUE(bars->Create(main.get(), GetColorScheme()));
    for (CWnd* bar : {bars->VideoBar(), bars->StoryBar(), bars->BookmarkBar(), bars->PlainBar(),
                      bars->SlowSoundPalette(), bars->WordSpacingPalette()})
        EXPECT_FALSE(Visible(*bar));
    EXPECT_EQ(bars->BookmarkBar()->GetParent(), bars->StoryBar());
    EXPECT_EQ(RectIn(*bars->StoryBar()).top, 70);

    // The bars hand out a plain window pointer; the cast gives access to the slider and yields
    // null for another class.
    auto* slowPalette = dynamic_cast<SlowSoundCtl*>(bars->SlowSoundPalette());
    ASSERT_NE(slowPalette, nullptr);
    const RECT before = RectIn(*slowPalette);
    // A factor of -40 must put the slider at 100 - 40 = 60. The same call made again hides the
    // palette.
    bars->ToggleSlowSoundPalette(-40);
    EXPECT_TRUE(Visible(*slowPalette));
    EXPECT_EQ(slowPalette->GetSlider()->GetValue(), 60);
    EXPECT_EQ(RectIn(*slowPalette).left, before.left);
    bars->ToggleSlowSoundPalette(-40);
    EXPECT_FALSE(Visible(*slowPalette));
    bars->ToggleWordSpacingPalette();
    EXPECT_TRUE(Visible(*bars->WordSpacingPalette()));
    bars->ToggleWordSpacingPalette();
    EXPECT_FALSE(Visible(*bars->WordSpacingPalette()));
}

}  // namespace
