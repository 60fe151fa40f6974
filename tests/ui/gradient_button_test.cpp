// Buttons drawn in code: the gradient box button's ramps, bevel and click, and the game button's
// chamfered corners, state 16 and caption font.
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/GradientBoxBtn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes buttons under a parent window that records messages, paints them at once with UpdateWindow
// and compares single pixels, or clicks them and checks what reached the parent. Gradient cases
// that compare ramp colours select an all-grey palette first, while game button cases compare
// fixed greys and outline colours. The fixtures build on each other: the first clears state shared
// between buttons and makes the parent, and the last adds fonts and a string module. Delivery
// matters to the message checks: a posted message is recorded only after PumpMessages, a sent one
// straight away.
constexpr UINT kClick = 4343;

// A palette of every grey, so that palette-relative greys draw exactly.
class GreyPalette {
public:
    // LOGPALETTE already ends with one entry, so adding 256 more leaves room to spare for indexes
    // 0 to 255.
    GreyPalette()
    {
        std::vector<uint8_t> record(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
        log->palNumEntries = 256;
        for (int i = 0; i < 256; ++i)
            log->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
        mPalette.CreatePalette(log);
    }
    CPalette* Get() { return &mPalette; }

private:
    CPalette mPalette;
};

class GradientButtonTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // This call and the next reset state that is not held by one button, so that nothing set
        // in an earlier test reaches this one.
        CCtlButt::ResetLastMousePoint();
        SetButtonPalette(nullptr);
        parent = Top("parent", RECT{0, 0, 200, 100});
        // The check that kClick did not arrive means something only because kClick is listed here.
        // Of gives each recorded message as the window's name and a number.
        parent->watched = {WM_COMMAND, kClick};
    }
    // Gives CLR_INVALID when the window has no pixels or the point lies outside them. No RGB value
    // equals it, so a missing surface fails the comparison.
    COLORREF Pixel(const CWnd& w, int x, int y) const
    {
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(w.m_hWnd);
        return pixels && pixels->Contains(x, y) ? platform::gdi::ColorOf(pixels->At(x, y)) : CLR_INVALID;
    }

    windowtest::RecordingWnd* parent = nullptr;
};

TEST(GradientRamp, FiveStepsFromWhiteToTheFaceColour)
{
    // The ramp starts at the first colour and stops one step short of the second: (255 - 100) / 5
    // = 31 a step, so it ends at 131, not 100. The top byte 0x02 marks a palette-relative colour.
    const std::vector<COLORREF> ramp = GradientBoxBtn::MakeRamp(0xFFFFFF, 0x646464, 5);
    const std::vector<COLORREF> expected{0x02FFFFFF, 0x02E0E0E0, 0x02C1C1C1, 0x02A2A2A2, 0x02838383};
    EXPECT_EQ(ramp, expected);  // channels 255, 224, 193, 162, 131
    EXPECT_TRUE(GradientBoxBtn::MakeRamp(0, 0xFFFFFF, 0).empty());
}

TEST_F(GradientButtonTest, StateZeroDrawsTheLightRampAlongTheTopAndTheDarkOneAlongTheBottom)
{
    // Declared before the button, so that the palette is destroyed after it.
    GreyPalette greys;
    GradientBoxBtn button;
    ASSERT_TRUE(button.Create("G", WS_VISIBLE, RECT{0, 0, 40, 20}, parent, parent, 1));
    button.SetPalette(greys.Get());
    button.UpdateWindow();
    const int channels[5] = {255, 224, 193, 162, 131};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pixel(button, 20, i), RGB(channels[i], channels[i], channels[i])) << i;
    // The dark ramp climbs from 0 towards the face's 100 by 20 a step, counted up from the bottom
    // edge. Step 0 would be row 20, outside a button whose last row is 19, so the loop starts at
    // 1: row 19 holds 20 and row 16 holds 80.
    const int dark[5] = {0, 20, 40, 60, 80};
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Pixel(button, 20, 20 - i), RGB(dark[i], dark[i], dark[i])) << i;
    EXPECT_EQ(Pixel(button, 20, 10), RGB(100, 100, 100));  // the face
}

TEST_F(GradientButtonTest, ZeroStepsDrawAFlatFace)
{
    GreyPalette greys;
    GradientBoxBtn button;
    ASSERT_TRUE(button.Create("G", WS_VISIBLE, RECT{0, 0, 30, 12}, parent, parent, 1));
    button.SetPalette(greys.Get());
    // Without steps the ramps are empty, so the face colour has to reach the outermost rows and
    // columns too.
    button.SetGradientSteps(0);
    button.UpdateWindow();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(Pixel(button, x, y), RGB(100, 100, 100)) << x << "," << y;
}

TEST_F(GradientButtonTest, AfterAClickItStaysCheckedAndPostsTheClickWithTheCheckValue)
{
    GradientBoxBtn button;
    ASSERT_TRUE(button.Create("G", WS_VISIBLE, RECT{0, 0, 30, 12}, parent, parent, 1));
    button.SetClickMessages(0, kClick, 0);
    button.SetGradientSteps(0);
    button.SetCheck(0);
    button.Click();
    EXPECT_EQ(button.GetState(), 8);
    // State 8 is set within Click itself, but the message is only queued and reaches the parent
    // here.
    platform::PumpMessages();
    EXPECT_EQ(Of(kClick), std::vector<std::string>{"parent:0"});
    button.UpdateWindow();
    EXPECT_EQ(Pixel(button, 10, 6), RGB(192, 192, 192));  // the light-grey face
    EXPECT_EQ(button.GetBitmapWidth(), 30);
    EXPECT_EQ(button.GetBitmapHeight(), 12);
}

class GameButtonTest : public GradientButtonTest {};

TEST_F(GameButtonTest, ChamferedCornersTakeTheOutlineColoursAndShortenTheOuterBevel)
{
    GameButton button;
    ASSERT_TRUE(button.Create("Game", WS_VISIBLE, RECT{0, 0, 40, 20}, parent, parent, 1));
    button.SetCornerSize(3);
    button.SetGradientSteps(5);
    button.SetOutlineColors(RGB(255, 0, 0), RGB(0, 0, 255));
    button.UpdateWindow();
    // The corner pixels lie outside the chamfer's diagonals. The first outline colour fills the
    // top pair and the second the bottom pair.
    EXPECT_EQ(Pixel(button, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(button, 39, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(button, 0, 19), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(button, 39, 19), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(button, 3, 0), RGB(0, 0, 0));          // the corner diagonal meets the top line
    EXPECT_EQ(Pixel(button, 20, 0), RGB(0, 0, 0));         // the outermost bevel line, black in state 0
    EXPECT_EQ(Pixel(button, 20, 10), RGB(204, 204, 204));  // the face
}

TEST_F(GameButtonTest, StateSixteenDrawsFaceAndCaptionWithoutBevel)
{
    GameButton button;
    ASSERT_TRUE(button.Create("Game", WS_VISIBLE, RECT{0, 0, 40, 20}, parent, parent, 1));
    button.SetCornerSize(3);
    button.SetOutlineColors(RGB(255, 0, 0), RGB(0, 0, 255));
    button.SetState(16);
    button.UpdateWindow();
    // The scan includes the corners, so neither the chamfer nor the red and blue set above may
    // leave a trace in this state.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Pixel(button, x, y), RGB(153, 153, 153)) << x << "," << y;
}

TEST_F(GameButtonTest, TakesTheMouseAsAPictureButtonAndCopiesItsCaptionFont)
{
    FakeFontProvider fonts;
    fonts.AddFace("Arial");
    platform::SetFontProvider(&fonts);
    {
        GameButton button;
        ASSERT_TRUE(button.Create("Game", WS_VISIBLE, RECT{0, 0, 40, 20}, parent, parent, 1));
        button.SetClickMessages(0, kClick, 0);
        button.Click();
        EXPECT_EQ(button.GetState(), 0);  // push mode, not the gradient button's state 8
        ASSERT_FALSE(Of(WM_COMMAND).empty());
        EXPECT_EQ(Of(WM_COMMAND).back(), "parent:" + std::to_string(kClick));  // after the tip hides
        EXPECT_TRUE(Of(kClick).empty());  // sent as a command, not posted as the gradient button does

        // The steps belong to the class, not to one button, hence the reset to 0, 0 below. The
        // first takes 2 off the copied font's size, -12 to -10; the second does not show in the
        // height.
        GameButton::SetCaptionSteps(2, 3);
        LOGFONT lf;
        lf.lfHeight = -12;
        SetLogFontFace(lf, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        button.SetCaptionId(1, &font);
        ASSERT_NE(button.GetOwnFont(), nullptr);
        LOGFONT copied;
        button.GetOwnFont()->GetLogFont(&copied);
        EXPECT_EQ(copied.lfHeight, -10);
        GameButton::SetCaptionSteps(0, 0);
    }
    platform::SetFontProvider(nullptr);
}

TEST_F(GameButtonTest, SchemeColoursAreAskedOfTheSchemeWindow)
{
    windowtest::RecordingWnd* scheme = Top("scheme", RECT{0, 0, 10, 10});
    scheme->watched = {WM_SCHEME_GET_COLOR};
    GameButton button;
    ASSERT_TRUE(button.Create("Game", WS_VISIBLE, RECT{0, 0, 40, 20}, parent, parent, 1));
    button.TakeSchemeColors(scheme);
    // Nothing is pumped before this check, so the three questions must be sent, and in this order.
    EXPECT_EQ(Of(WM_SCHEME_GET_COLOR), (std::vector<std::string>{"scheme:2", "scheme:3", "scheme:0"}));
}

}  // namespace

namespace {

// Captions come from the interface language's module (the test module's strings 57012 "English"
// and 57016 "French").
class CaptionedGameButton : public GameButtonTest {
protected:
    void SetUp() override
    {
        GameButtonTest::SetUp();
        fonts.AddFace("Arial");
        platform::SetFontProvider(&fonts);
        module = LoadLibrary(TEST_MODULE_DIR "/EngRes.DLL");
        ASSERT_TRUE(module);
        AfxSetResourceHandle(module);
        LOGFONT lf;
        lf.lfHeight = -12;
        SetLogFontFace(lf, "Arial");
        oneLine.CreateFontIndirect(&lf);
        // Different heights let a test tell from a button's own font which of the two was chosen.
        lf.lfHeight = -9;
        twoLines.CreateFontIndirect(&lf);
    }
    void TearDown() override
    {
        // The default handle is reset before the module is freed, so that it does not go on naming
        // an unloaded module.
        AfxSetResourceHandle(HINSTANCE());
        FreeLibrary(module);
        platform::SetFontProvider(nullptr);
        GameButtonTest::TearDown();
    }
    // The button must already have its own font, as the pointer is used unchecked.
    int OwnFontHeight(const GameButton& button) const
    {
        LOGFONT lf;
        button.GetOwnFont()->GetLogFont(&lf);
        return lf.lfHeight;
    }

    // Declared before the two CFont members, so it is destroyed after them.
    FakeFontProvider fonts;
    HMODULE module;
    CFont oneLine;
    CFont twoLines;
};

TEST_F(CaptionedGameButton, TakesItsCaptionLinesTheFontForThemAndItsClick)
{
    GameButton two;
    // Both strings exist, so the two-line font, passed ahead of the one-line font, is taken. The
    // single colour argument sets both outlines.
    EXPECT_TRUE(two.CreateCaptioned(parent, parent, 57012, 57016, 7001, nullptr, &twoLines, &oneLine, RGB(1, 2, 3)));
    EXPECT_EQ(two.GetWindowTextString(), "English");
    EXPECT_EQ(two.GetCaptionLine1(), "English");
    EXPECT_EQ(two.GetCaptionLine2(), "French");
    EXPECT_EQ(OwnFontHeight(two), -9);
    EXPECT_EQ(two.GetOutlineColorA(), RGB(1, 2, 3));
    EXPECT_EQ(two.GetOutlineColorB(), RGB(1, 2, 3));
    two.MoveWindow(0, 0, 60, 20);  // made without a place: its owner places it
    two.Click();
    EXPECT_EQ(Of(WM_COMMAND).back(), "parent:7001");

    GameButton one;
    // 64000 has no string here: the button is still made, with one line and the font for one line.
    EXPECT_TRUE(one.CreateCaptioned(parent, parent, 57012, 64000, 7002, nullptr, &twoLines, &oneLine, 0));
    EXPECT_EQ(OwnFontHeight(one), -12);

    GameButton none;
    // With neither string found, creation reports failure.
    EXPECT_FALSE(none.CreateCaptioned(parent, parent, 64000, 64001, 7003, nullptr, &twoLines, &oneLine, 0));
}

}  // namespace
