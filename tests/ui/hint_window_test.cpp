// The hint window: measuring lines with font switches and rules, and painting them.
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tests/platform/WindowTestSupport.h"
#include "ui/controls/HintWnd.h"

#include <gtest/gtest.h>

namespace {

// Measures and paints hint texts with fonts of known advance, so that each expected size can be
// worked out by hand. MeasureText splits the text at breaks, obeys the switches that follow a
// backspace character and stores text and language; the paint test then sizes and shows the window
// and reads its pixels. The fixture sets up the conversion list and both fonts before a test makes
// its window.
constexpr int kEnglish = 3;

class HintWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        qvdata_test::BuildConversionList(fonts);
        // Bold advances by 5 + 2 = 7 pixels, so a width shows which font measured a line.
        fonts.SetBoldExtra(2);
        LOGFONT lf;
        lf.lfHeight = -10;  // advance 5, height 10
        SetLogFontFace(lf, "Arial");
        normal.CreateFontIndirect(&lf);
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
    }
    void TearDown() override
    {
        // The list was built with this fixture's font provider, so it goes before the provider is
        // withdrawn.
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
        WindowTest::TearDown();
    }

    FakeFontProvider fonts;
    CFont normal;
    CFont bold;
};

TEST_F(HintWindowTest, IsAHiddenBorderedPopupNamedHintWnd)
{
    CHintWnd hint(nullptr, &normal, &bold);
    EXPECT_FALSE(hint.IsWindowVisible());
    EXPECT_EQ(hint.GetWindowTextString(), "HintWnd");
    EXPECT_TRUE(hint.GetStyle() & WS_POPUP);
    EXPECT_TRUE(hint.GetStyle() & WS_BORDER);
    EXPECT_EQ(hint.GetParent(), nullptr);
}

TEST_F(HintWindowTest, MeasuresTheWidestLineAndTheSumOfTheHeights)
{
    CHintWnd hint(nullptr, &normal, &bold);
    const CSize size = hint.MeasureText("abc\nabcdef\nab", kEnglish);
    // The widest line has 6 characters of 5 pixels; the height, also 30, is 3 lines of 10.
    EXPECT_EQ(size.cx, 30);
    EXPECT_EQ(size.cy, 30);
    EXPECT_EQ(hint.GetText(), "abc\nabcdef\nab");
    EXPECT_EQ(hint.GetLanguage(), kEnglish);
}

TEST_F(HintWindowTest, TwoBreaksInARowGiveAnEmptyLine)
{
    CHintWnd hint(nullptr, &normal, &bold);
    EXPECT_EQ(hint.MeasureText("ab\n\ncd", kEnglish).cy, 30);
    EXPECT_EQ(hint.MeasureText("ab\r\rcd", kEnglish).cy, 30);
}

TEST_F(HintWindowTest, FontSwitchesTakeEffectFromTheirLineOn)
{
    CHintWnd hint(nullptr, &normal, &bold);
    // Bold advances by 7: "\bb" makes its own line and the next bold; "\bl" returns to normal.
    EXPECT_EQ(hint.MeasureText("aaaa\n\bbaa\naaaa", kEnglish).cx, 28);
    // The lines measure 20, 14 and 20. Above, the last line was still bold, giving 4 * 7 = 28.
    EXPECT_EQ(hint.MeasureText("aaaa\n\bbaa\n\blaaaa", kEnglish).cx, 20);
    // A switch with another letter is dropped and changes nothing.
    EXPECT_EQ(hint.MeasureText("aaaa\n\bxaa", kEnglish).cx, 20);
}

TEST_F(HintWindowTest, ARuleLineAddsTenPixelsAndItsTextCountsForTheWidth)
{
    CHintWnd hint(nullptr, &normal, &bold);
    const CSize size = hint.MeasureText("abc\n\bhabcdefgh", kEnglish);
    // The 8 letters after the "\bh" switch give 8 * 5 = 40. The height is two lines of 10 plus 10
    // for the rule.
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 30);
}

TEST_F(HintWindowTest, PaintsTheBackgroundTheRuleAndTheText)
{
    CHintWnd hint(nullptr, &normal, &bold);
    hint.SetTopMargin(2);
    hint.MeasureText("ab\n\bhcd", kEnglish);
    hint.SetWindowPos(nullptr, 0, 0, 60, 40, SWP_NOZORDER);
    hint.ShowWindow(SW_SHOWNOACTIVATE);
    hint.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(hint.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    RECT client;
    // The border takes part of the 60 by 40 window, so the right and bottom limits come from the
    // client area.
    hint.GetClientRect(&client);
    // A COLORREF holds blue in its high byte, so this is red 255, green 255, blue 228, a pale
    // yellow.
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(client.right - 1, client.bottom - 1)), 0xE4FFFFu);
    // The rule: 10 / 4 = 2 below the second line's top (2 + 10), from x 5 up to the width - 5.
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(5, 14)), RGB(0, 0, 0));
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(client.right - 6, 14)), RGB(0, 0, 0));
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(4, 13)), 0xE4FFFFu);
    // Text ink in the first line's band and below the rule.
    int firstLine = 0;
    int secondLine = 0;
    for (int x = 4; x < 20; ++x) {
        for (int y = 2; y < 12; ++y)
            firstLine += platform::gdi::ColorOf(pixels->At(x, y)) != 0xE4FFFFu;
        // Starting at row 16 keeps the rule on row 14 from being counted as text.
        for (int y = 16; y < 26; ++y)
            secondLine += platform::gdi::ColorOf(pixels->At(x, y)) != 0xE4FFFFu;
    }
    EXPECT_GT(firstLine, 0);
    EXPECT_GT(secondLine, 0);
}

}  // namespace
