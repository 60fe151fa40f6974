// The control bar base and the slider: placement, background kinds, tip relay, knob positions
// from values, dragging (with the range and empty-scale mends) and cursors.
#include "BarTestSupport.h"

#include "screens/ControlsWindow.h"
#include "screens/SliderControlWindow.h"
#include "tools/bitmaps/BmpWriter.h"

namespace {

using bartest::BarTest;

// Builds bars and sliders on the fixture's owner window, drives them with sent messages, and
// checks rectangles, pixels read back from the windows and the messages the owner recorded. The
// bar tests use two helper windows, one counting layouts and one painting a reference brush. The
// slider tests first write their own pictures, because the expected rectangles follow from the
// picture sizes. Make then sets up a slider, Drag plays a mouse gesture on it, and Values reads
// what the owner has received since its record was last cleared.
constexpr UINT kValueMessage = 0x7777;

class CountingBar : public ControlsWindow {
public:
    // Sets the two members directly and moves nothing; the window takes the new size at the next
    // MoveTo.
    void SetSize(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
    // Counts the calls instead of placing buttons, so a test can see how often a layout was asked
    // for.
    void LayoutButtons() override { ++layouts; }
    int layouts = 0;
};

// Fills its client area with one scheme brush, for comparing a bar's background with.
class SchemeSample : public CWnd {
public:
    int brush = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        CPalette* previous = nullptr;
        GetColorScheme()->FillSchemeRect(&dc, client, brush, &previous);
        if (previous)
            dc.SelectPalette(previous, FALSE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SchemeSample, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

uint32_t PixelAt(CWnd& wnd, int x, int y)
{
    // UpdateWindow has the window paint at once, so the buffer read below already holds the new
    // drawing. Invalidating without erasing asks for no background fill, which matters for the bar
    // that paints nothing itself.
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(wnd.m_hWnd);
    return pixels ? pixels->At(x, y) : 0;
}

TEST_F(BarTest, MoveToPlacesTheBarAtItsSizeAndLaysItOutAgain)
{
    CountingBar bar;
    ASSERT_TRUE(bar.Create(main.get(), 1, false));
    bar.SetSize(500, 27);
    bar.MoveTo(POINT{20, 70});
    EXPECT_EQ(*bar.GetRect(), (RECT{20, 70, 520, 97}));
    EXPECT_EQ(RectIn(bar), (RECT{20, 70, 520, 97}));
    EXPECT_EQ(bar.layouts, 1);
    EXPECT_EQ(bar.GetWindowTextString(), "ControlsWindow");
    EXPECT_TRUE(bar.GetExStyle() & WS_EX_TRANSPARENT);
}

TEST_F(BarTest, TheBackgroundKindChoosesTheSchemeBrush)
{
    // Indexed by brush number; entries 2 and 3 stay zero because no case refers to them.
    uint32_t brush[5] = {};
    for (int b : {0, 1, 4}) {
        SchemeSample sample;
        sample.brush = b;
        ASSERT_TRUE(sample.CreateEx(0, AfxRegisterWndClass(0), "Sample", WS_CHILD | WS_VISIBLE, RECT{0, 0, 30, 30},
                                    main->m_hWnd, 0));
        brush[b] = PixelAt(sample, 5, 5);
    }
    // If brushes 0 and 4 looked the same, a bar of kind 2 could pass with the wrong one.
    ASSERT_NE(brush[0], brush[4]);
    struct Case {
        int kind;
        int brush;
    };
    // Kinds 0 and 1 use the brush of the same number, kind 2 uses brush 4, and the unlisted kind 7
    // falls back to brush 0.
    for (const Case c : {Case{2, 4}, Case{0, 0}, Case{1, 1}, Case{7, 0}}) {
        CountingBar bar;
        ASSERT_TRUE(bar.Create(main.get(), c.kind, false));
        bar.SetSize(30, 30);
        bar.MoveTo(POINT{0, 0});
        EXPECT_EQ(PixelAt(bar, 5, 5), brush[c.brush]) << c.kind;
    }
    CountingBar none;
    // Kind -1 gets no scheme brush, so its pixel must differ from all three samples.
    ASSERT_TRUE(none.Create(main.get(), -1, false));
    none.SetSize(30, 30);
    none.MoveTo(POINT{0, 0});
    const uint32_t untouched = PixelAt(none, 5, 5);
    for (int b : {0, 1, 4})
        EXPECT_NE(untouched, brush[b]) << b;
}

TEST_F(BarTest, AButtonsTipReachesTheOwnerAsTextWithWParamZero)
{
    CountingBar bar;
    ASSERT_TRUE(bar.Create(main.get(), 1, false));
    static const char tip[] = "tip";
    // The 5 must not come through: the owner sees wParam 0 and the very same text pointer,
    // compared by address.
    bar.SendMessage(WM_SHOW_TIP, 5, reinterpret_cast<LPARAM>(tip));
    const auto tips = main->Of(WM_SHOW_TIP);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].wParam, 0u);
    EXPECT_EQ(tips[0].lParam, reinterpret_cast<LPARAM>(tip));
}

// ---- Slider ----

class SliderTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        WritePicture("TEST_KNOB.BMP", 10, 8);
        WritePicture("TEST_SCALE99.BMP", 6, 99);
        WritePicture("TEST_SCALE11.BMP", 6, 11);
        // Values finds nothing unless the owner also watches for the slider's message.
        main->watched.push_back(kValueMessage);
    }
    static void WritePicture(const std::string& name, int width, int height)
    {
        std::vector<bmpwriter::Colour> palette(256);
        for (int i = 0; i < 256; ++i)
            palette[i] = bmpwriter::Colour{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128};
        bmpwriter::Picture picture(width, height, 8, palette, [](int x, int y) { return (x + y) % 2 ? 15u : 40u; });
        bmpwriter::WriteFile(platform::ProgramFolder() + "KestrelBitmaps/" + name, bmpwriter::Encode(picture));
    }
    // Each call replaces the slider, so a reference from an earlier call must not be used
    // afterwards. Setup is checked with EXPECT because ASSERT needs a function that returns void.
    SliderControlWindow& Make(const char* scale, int minimum, int maximum, int value)
    {
        slider = std::make_unique<SliderControlWindow>();
        EXPECT_TRUE(slider->Setup(main.get(), "KestrelBitmaps\\TEST_KNOB.BMP", scale, RECT{10, 37, 0, 0}, 1, minimum,
                                  maximum, value, 3, kValueMessage));
        return *slider;
    }
    // Presses the knob at its middle and moves the mouse by dy with the button held; answers the
    // values the owner was sent.
    std::vector<WPARAM> Drag(int dy)
    {
        // Taken before the press, as the move changes the knob's place. With the knob top at 11
        // the middle is y = 15, so Drag(-1000) moves to -985, which still fits the signed 16 bits
        // of a mouse coordinate.
        const RECT knob = slider->GetKnobRect();
        const int x = (knob.left + knob.right) / 2;
        const int y = (knob.top + knob.bottom) / 2;
        slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + dy));
        slider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y + dy));
        return Values();
    }
    std::vector<WPARAM> Values() const
    {
        std::vector<WPARAM> values;
        for (const auto& r : main->Of(kValueMessage))
            values.push_back(r.wParam);
        return values;
    }

    std::unique_ptr<SliderControlWindow> slider;
};

TEST_F(SliderTest, TheKnobTopRunsFromZeroAtTheMinimumToTheScaleHeightAtTheMaximum)
{
    struct Case {
        int value;
        int top;
    };
    // The scale has 99 pixels for the 99 steps from 1 to 100, one pixel a step, so value 50 puts
    // the top at 49.
    for (const Case c : {Case{1, 0}, Case{50, 49}, Case{100, 99}}) {
        SliderControlWindow& s = Make("KestrelBitmaps\\TEST_SCALE99.BMP", 1, 100, c.value);
        EXPECT_EQ(s.GetKnobRect(), (RECT{6, c.top, 16, c.top + 8})) << c.value;
        EXPECT_EQ(s.GetScaleRect(), (RECT{0, 5, 6, 104}));
        // The zero right and bottom given to Setup are replaced: the width is scale plus knob, 6 +
        // 10, and the height is knob plus scale, 8 + 99.
        EXPECT_EQ(*s.GetRect(), (RECT{10, 37, 26, 37 + 8 + 99}));
    }
}

TEST_F(SliderTest, SetValueOutsideTheRangeStopsAtTheTopButNotBelowTheScale)
{
    SliderControlWindow& s = Make("KestrelBitmaps\\TEST_SCALE99.BMP", 1, 100, 50);
    s.SetValue(-20);
    EXPECT_EQ(s.GetKnobRect().top, 0);
    EXPECT_EQ(s.GetKnobRect().bottom, 8);
    // Above the maximum nothing is held back: 150 - 1 = 149 pixels, past the 99 of the scale, and
    // the value stays 150.
    s.SetValue(150);
    EXPECT_EQ(s.GetKnobRect().top, 149);
    EXPECT_EQ(s.GetValue(), 150);
}

TEST_F(SliderTest, ADownwardScaleReportsItsEndsAndNeverLeavesItsRange)
{
    // The minimum is larger than the maximum, so moving down lowers the value: 60 units over 11
    // pixels, about 5.45 a pixel.
    SliderControlWindow& s = Make("KestrelBitmaps\\TEST_SCALE11.BMP", 90, 30, 90);
    EXPECT_EQ(s.GetKnobRect().top, 0);
    const std::vector<WPARAM> down = Drag(1000);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0], 30u);  // the single-precision step alone would give 29
    EXPECT_EQ(s.GetKnobRect().top, 11);
    EXPECT_EQ(s.GetValue(), 90);  // a drag only reports
    // Values returns everything since the last clear, so the first drag's report has to go before
    // the second is counted.
    main->received.clear();
    const std::vector<WPARAM> up = Drag(-1000);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], 90u);
    EXPECT_EQ(s.GetKnobRect().top, 0);
    for (int top = 0; top <= 11; ++top) {
        main->received.clear();
        // The knob stays where the last drag left it, so the difference puts its top on each pixel
        // in turn. The first pass moves by zero, and the loop accepts a drag that reports nothing.
        Drag(top - s.GetKnobRect().top);
        for (WPARAM v : Values()) {
            EXPECT_GE(static_cast<int>(v), 30);
            EXPECT_LE(static_cast<int>(v), 90);
        }
    }
}

TEST_F(SliderTest, AnEmptyRangeOrAScaleWithoutHeightKeepsTheKnobAtTheTopAndReportsTheMinimum)
{
    struct Case {
        const char* scale;
        int minimum;
        int maximum;
    };
    // No fallback picture: a scale that cannot be loaded has no height.
    Image::SetFallbackImage("");
    // The first case has no range to divide by and the second no height. The value 70 lies above
    // both minimums, yet the knob must stay at the top.
    for (const Case c :
         {Case{"KestrelBitmaps\\TEST_SCALE99.BMP", 40, 40}, Case{"KestrelBitmaps\\NO_SUCH_SCALE.BMP", 1, 100}}) {
        main->received.clear();
        SliderControlWindow& s = Make(c.scale, c.minimum, c.maximum, 70);
        EXPECT_EQ(s.GetKnobRect().top, 0) << c.scale;
        const std::vector<WPARAM> values = Drag(30);
        ASSERT_EQ(values.size(), 1u) << c.scale;
        EXPECT_EQ(static_cast<int>(values[0]), c.minimum) << c.scale;
    }
    // The fallback picture is shared by the whole Image class, so it is set again for the tests
    // that follow.
    Image::SetFallbackImage(platform::ProgramFolder() + "KestrelBitmaps/MissingBitmap.bmp");
}

TEST_F(SliderTest, APressBesideTheKnobStartsNoDragAndAMoveOnlyChangesTheCursor)
{
    SliderControlWindow& s = Make("KestrelBitmaps\\TEST_SCALE99.BMP", 1, 100, 1);
    // The knob covers x 6 to 16 and y 0 to 8, so this point lies on the scale but beside the knob.
    s.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 60));
    EXPECT_FALSE(s.IsDragging());
    s.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 80));
    EXPECT_TRUE(Values().empty());
    EXPECT_EQ(s.GetKnobRect().top, 0);
    const HCURSOR arrow = s.GetCurrentCursor();
    s.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 3));  // over the knob
    EXPECT_NE(s.GetCurrentCursor(), arrow);
}

}  // namespace
