// The link label, the scrolling text panel and the scoped cursor.
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/resource/Cursor.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "ui/controls/SmallControls.h"

#include <gtest/gtest.h>

namespace {

// Drives three small controls in real test windows and checks them through window messages, pixels
// and the cursor. The fixture gives each test a font provider with one face and a parent window
// that records WM_COMMAND. A link label is painted and clicked, text panels get scroll codes and
// repaints, and a scoped cursor is built and destroyed inside a block. The provider is a
// process-wide pointer to a fixture member, so it is set after the window setup and cleared before
// the fixture goes away.
class SmallControlsTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fonts.AddFace("Arial");
        platform::SetFontProvider(&fonts);
        parent = Top("parent", RECT{0, 0, 300, 200});
        parent->watched = {WM_COMMAND};
    }
    void TearDown() override
    {
        // The global provider must let go of the fonts member here, because the member is
        // destroyed right after the test.
        platform::SetFontProvider(nullptr);
        WindowTest::TearDown();
    }

    FakeFontProvider fonts;
    windowtest::RecordingWnd* parent = nullptr;
};

TEST_F(SmallControlsTest, ALinkLabelIsUnderlinedBlueAndSendsItsCommandWhenClicked)
{
    LinkLabel label;
    ASSERT_TRUE(label.Create(nullptr, "link", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, parent, 5));
    LOGFONT lf;
    lf.lfHeight = -10;
    SetLogFontFace(lf, "Arial");
    // The command id 3456 is separate from the control id 5 given to Create; the click must report
    // the former. The caller's font asks for no underline, so the label adds it itself.
    label.SetFontAndText(3456, lf, "More");
    EXPECT_EQ(label.GetLogFont().lfUnderline, 1);
    EXPECT_EQ(label.GetCommandId(), 3456);
    label.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(label.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    int blue = 0;
    // The loops cover the label's whole 100 by 20 pixel area, from the rectangle 10..110 by
    // 10..30.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            blue += platform::gdi::ColorOf(pixels->At(x, y)) == RGB(0, 0, 255);
    EXPECT_GT(blue, 0);

    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_CROSS));
    // The button-up message alone sends the command; no button-down comes before it.
    label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Of(WM_COMMAND), std::vector<std::string>{"parent:3456"});
}

class PanelTest : public SmallControlsTest {
protected:
    // Paints before returning, so the tests read the scroll range of a panel that has already been
    // drawn. A failed assertion here leaves only this helper, not the calling test.
    void Make(const std::string& text)
    {
        ASSERT_TRUE(
            panel.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 104, 100}, parent, 6));
        panel.SetText(text);
        panel.Invalidate();
        panel.UpdateWindow();
    }
    // The code travels in the low word and the position in the high word, so a position must fit
    // in 16 bits. Only the thumb codes need one.
    void Scroll(UINT code, UINT pos = 0) { panel.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0); }

    ScrollingTextPanel panel;
};

TEST_F(PanelTest, AShortTextGivesARangeOfItsHeightAndNoScrollingBeyondIt)
{
    Make("short");
    EXPECT_EQ(panel.GetScrollRange(), 16);
    // From 0 a page step would reach 50, but the position stops at the range of 16.
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 16);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(panel.GetScrollPosition(), 16);
    Scroll(SB_TOP);
    EXPECT_EQ(panel.GetScrollPosition(), 0);
    Scroll(SB_LINEUP);
    EXPECT_EQ(panel.GetScrollPosition(), 0);
}

TEST_F(PanelTest, ScrollsByLinesPagesAndTheThumb)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word ";
    Make(text);  // 16-pixel words of 8 pixels a character in a 96-pixel wide text
    const int range = panel.GetScrollRange();
    ASSERT_GT(range, 100);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 10);
    // A line step is 10 and a page step 50, so 10 becomes 60.
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 60);
    Scroll(SB_THUMBTRACK, static_cast<UINT>(range - 20));
    EXPECT_EQ(panel.GetScrollPosition(), range - 20);
    Scroll(SB_PAGEDOWN);  // 20 above the end: stops at the end
    EXPECT_EQ(panel.GetScrollPosition(), range);
    // The end-of-scroll notice carries no movement and leaves the position alone.
    Scroll(SB_ENDSCROLL);
    EXPECT_EQ(panel.GetScrollPosition(), range);
    Scroll(SB_LINEUP);
    EXPECT_EQ(panel.GetScrollPosition(), range - 10);
}

// A panel made without a scroll bar (as the introduction makes its text panel) shows one while its
// text is taller than the panel, and none for a text that fits.
TEST_F(SmallControlsTest, APanelShowsItsScrollBarWhileTheTextIsTallerThanItself)
{
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    const struct {
        const char* what;
        std::string text;
        bool bar;
    } cases[] = {{"short", "short", false}, {"long", longText, true}};
    for (const auto& c : cases) {
        ScrollingTextPanel panel;
        ASSERT_TRUE(panel.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 104, 100}, parent, 7));
        panel.SetText(c.text);
        // The bar is checked after several paints, so its state has to hold when the panel is
        // drawn again.
        for (int paint = 0; paint < 3; ++paint) {
            panel.Invalidate();
            panel.UpdateWindow();
        }
        EXPECT_EQ((panel.GetStyle() & WS_VSCROLL) != 0, c.bar) << c.what;
    }
}

TEST_F(SmallControlsTest, AScopedCursorShowsTheHourglassAndPutsThePreviousBack)
{
    const HCURSOR arrow = GetCursor();
    {
        StCursor wait(32514);
        EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(SmallControlsTest, AScopedCursorOfAnUnknownIdChangesAndRestoresNothing)
{
    const HCURSOR arrow = GetCursor();
    {
        // No cursor has this id, so the constructor leaves the arrow. The hand set inside the
        // block must survive the destructor, which has nothing to put back.
        StCursor none(31999);
        EXPECT_EQ(GetCursor(), arrow);
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_HAND));
    }
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_HAND));
}

}  // namespace
