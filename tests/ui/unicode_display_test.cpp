// The Unicode display and its scroll view on the fixed-advance test fonts (20-pixel lines) and the
// virtual clock: visible and painted lines, scrolling lines into view, the debounced resize
// handling, the scroll view's bars and scroll messages, the display messages and the keys.
#include "UiTestSupport.h"

#include "ui/DisplayMessages.h"
#include "ui/UnicodeDisplay.h"
#include "ui/WindowClassRegistry.h"

#include "platform/gdi/PixelBuffer.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::kLineHeight;
using windowtest::RecordingWnd;

// Plain text tools that record which lines are filled for drawing.
class CountingTools : public uitest::PlainTextTools {
public:
    using PlainTextTools::PlainTextTools;
    // Records the index before handing on to the base, so drawing goes on as usual. Indexes land
    // in the order in which lines are requested, and repeats are kept, so the tests can compare
    // the whole vector.
    void FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line) override
    {
        filled.push_back(lineIndex);
        PlainTextTools::FillLine(dc, lineIndex, line);
    }
    std::vector<int32_t> filled;
};

// The display under test, with two hooks: its text comes from a member and its layouts are
// counted. The text has to be set before the window is created, as Make does, because
// CreateExtractTools passes it to the tools.
class TestDisplay : public UnicodeDisplay {
public:
    std::u16string text;
    // Goes up with each BeforeLayout call. Tests note the value after creation and compare
    // differences, so they do not depend on how many layouts creation takes.
    int layouts = 0;

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override
    {
        return new CountingTools(text, conversions);
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.lpszClass = WindowClassRegistry::Instance().GetStaticClass();
        return UnicodeDisplay::PreCreateWindow(cs);
    }
    void BeforeLayout() override { ++layouts; }
    // The unchecked cast holds because CreateExtractTools above returns a CountingTools; the two
    // must be changed together.
    CountingTools& Counting() { return static_cast<CountingTools&>(Tools()); }
};

// Builds lines that end in a letter instead of a number: "linea" to "linez", then "linea" again
// for index 26. A count of 0 gives an empty string.
std::u16string NumberedLines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        // The break goes before each line except the first, so 20 lines have 19 breaks and no
        // empty line follows the last one.
        if (i)
            text += u"\n";
        text += u"line" + std::u16string(1, char16_t(u'a' + i % 26));
    }
    return text;
}

// Gives each test a fresh display and a top-level owner whose received messages go to the shared
// log. Tests call Make first, clear the log where creation messages would disturb the result, and
// then filter it with Of.
class DisplayTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = Top("owner", RECT{0, 0, 600, 600});
        // These are the three messages the tests look up with Of; a test that checks another one
        // has to add it here.
        owner->watched = {WM_COMMAND, WM_DISPLAY_MOUSE_MOVE, WM_KEYDOWN};
    }
    void TearDown() override
    {
        // The child window goes first, before the base fixture cleans up. The display object is a
        // member and outlives this call.
        display.DestroyWindow();
        WindowTest::TearDown();
    }
    // Width and height are those of the whole window, placed at 10,10; the tests that resize keep
    // that origin so that nothing but the size changes. A failed ASSERT leaves this helper but not
    // the calling test, which would run on without a window.
    void Make(const std::u16string& text, int width, int height, DWORD style = WS_VSCROLL)
    {
        display.text = text;
        ASSERT_TRUE(display.Create(WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 10 + width, 10 + height}, owner, 50));
    }
    int ClientHeight()
    {
        RECT client;
        display.GetClientRect(&client);
        return client.bottom - client.top;
    }

    RecordingWnd* owner = nullptr;
    TestDisplay display;
};

TEST_F(DisplayTest, LaysOutOnCreationWithTheBarWidthTakenOff)
{
    Make(NumberedLines(20), 200, 45);
    EXPECT_TRUE(display.IsInitialised());
    EXPECT_EQ(display.GetLineCount(), 20);
    EXPECT_EQ(display.GetLineHeight(), kLineHeight);
    EXPECT_EQ(display.GetTextExtent().cy, 20 * kLineHeight);
    // The text does not fit: it is laid out beside the vertical bar, which shows.
    EXPECT_EQ(display.Tools().GetAvailableWidth(), 200 - 4 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(display.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(display.GetVisibleLineCount(), 2);
    EXPECT_EQ(display.GetFirstVisibleLine(), 0);
    EXPECT_EQ(display.GetLastVisibleLine(), 1);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The answer is expected from both the query and the
// scroll, and y is an absolute position, not a distance.
struct IntoViewCase {
    const char* name;
    int first;
    int last;
    BOOL answer;
    int y;  // target of the scroll
};

class ScrollIntoView : public DisplayTest, public ::testing::WithParamInterface<IntoViewCase> {};

// A 20-line display 45 pixels high scrolled to 20: lines 1 and 2 are wholly visible.
TEST_P(ScrollIntoView, AnswersAndScrolls)
{
    const IntoViewCase& c = GetParam();
    Make(NumberedLines(20), 200, 45);
    display.ScrollToPosition(0, 20);
    ASSERT_EQ(display.GetDeviceScrollPosition().y, 20);
    display.ScrollLinesIntoView(1, 1, TRUE);  // computes the visible lines
    ASSERT_EQ(display.GetFirstVisibleLine(), 1);
    ASSERT_EQ(display.GetLastVisibleLine(), 2);

    // Both start with values the test does not expect, so the call has to write them even when it
    // answers FALSE, as in the Visible row.
    int y = -1;
    BOOL forced = TRUE;
    EXPECT_EQ(display.GetScrollTargetY(c.first, c.last, &y, &forced), c.answer);
    EXPECT_EQ(y, c.y);
    EXPECT_FALSE(forced);
    // Asking only scrolls nothing; otherwise the view goes to the target.
    EXPECT_EQ(display.ScrollLinesIntoView(c.first, c.last, TRUE), c.answer);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, 20);
    // This call comes last because it moves the view. In the Visible row the target equals the
    // present 20, so the same check shows that nothing moved.
    EXPECT_EQ(display.ScrollLinesIntoView(c.first, c.last, FALSE), c.answer);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollIntoView,
    ::testing::Values(IntoViewCase{"AboveGoesToTop", 0, 0, TRUE, 0}, IntoViewCase{"MinusOneIsZero", -1, -1, TRUE, 0},
                      IntoViewCase{"Visible", 1, 2, FALSE, 20}, IntoViewCase{"JustBelow", 3, 3, TRUE, 40},
                      IntoViewCase{"FurtherBelow", 5, 6, TRUE, 100}, IntoViewCase{"TallerThanView", 3, 6, TRUE, 60},
                      IntoViewCase{"StartsAboveEndsBelow", 0, 5, TRUE, 0}),
    [](const ::testing::TestParamInfo<IntoViewCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, LowerThanOneLineForcesTheFirstLineToTheTop)
{
    Make(NumberedLines(20), 200, 15);
    display.ScrollToPosition(0, 20);
    EXPECT_FALSE(display.ScrollLinesIntoView(1, 1, TRUE));
    EXPECT_TRUE(display.ScrollLinesIntoView(2, 2, TRUE));
    EXPECT_EQ(display.GetDeviceScrollPosition().y, 40);
}

TEST_F(DisplayTest, ScrollingTellsTheOwner)
{
    Make(NumberedLines(20), 200, 45);
    log.clear();
    // The text is 400 pixels tall, so 9999 is beyond the end and is cut to the limit. The
    // one-element list then shows that a single scroll sends a single notification.
    display.ScrollToPosition(0, 9999);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, display.GetScrollLimit(SB_VERT));
    EXPECT_EQ(Of(WM_COMMAND), (std::vector<std::string>{"owner:" + std::to_string(ID_DISPLAY_SCROLLED)}));
}

TEST_F(DisplayTest, PaintsOnlyTheLinesTheClipBoxTouches)
{
    Make(NumberedLines(20), 200, 100);
    // Carries out the paint left over from creation, so that the list cleared next holds just the
    // lines of the band.
    display.UpdateWindow();
    display.Counting().filled.clear();
    RECT band{0, 40, 150, 59};
    display.InvalidateRect(&band, TRUE);
    display.UpdateWindow();
    EXPECT_EQ(display.Counting().filled, (std::vector<int32_t>{2}));

    display.ScrollToPosition(0, 30);
    // Cleared after the scroll, so that lines filled by the scroll itself are not mixed with those
    // of the full repaint.
    display.Counting().filled.clear();
    display.Invalidate(TRUE);
    display.UpdateWindow();
    // Scrolled by 30: lines 1 (half hidden) to 6 touch the 100-pixel client.
    EXPECT_EQ(display.Counting().filled, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DisplayTest, DrawsTheTextShiftedByTheScrollPosition)
{
    Make(u"aaaa\nbbbb\ncccc\ndddd\neeee\nffff", 200, 60);
    display.SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
    display.UpdateWindow();
    // Returns the rows, from the top down, that hold at least one pixel that is not white; the
    // break enters a row once. It relies on the white background set above. Missing pixels give an
    // empty list, which the ASSERTs on the results catch.
    auto inkRows = [&]() {
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(display.m_hWnd);
        std::vector<int> rows;
        for (int y = 0; pixels && y < pixels->Height(); ++y) {
            for (int x = 0; x < pixels->Width(); ++x) {
                if (pixels->At(x, y) != platform::gdi::PixelOf(RGB(255, 255, 255))) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    const std::vector<int> before = inkRows();
    ASSERT_FALSE(before.empty());
    display.ScrollToPosition(0, 20);
    display.Invalidate(TRUE);
    display.UpdateWindow();
    const std::vector<int> after = inkRows();
    ASSERT_FALSE(after.empty());
    // The first line's ink is gone from the top; the second line's ink moved up by one line.
    EXPECT_LT(before.front(), kLineHeight);
    // The shift is exactly one line and the glyphs of both lines begin at the same height, so the
    // first inked row stays the same.
    EXPECT_EQ(after.front(), before.front());
    EXPECT_EQ(
        std::count_if(after.begin(), after.end(), [](int y) { return y < kLineHeight; }),
        std::count_if(before.begin(), before.end(), [](int y) { return y >= kLineHeight && y < 2 * kLineHeight; }));
}

TEST_F(DisplayTest, TwentyResizesWithinTheDelayGiveOneRewrap)
{
    Make(NumberedLines(5) + u" with a longer line at the end", 300, 200);
    const int layouts = display.layouts;
    // Widths run from 300 down to 205 in steps 20 ms apart, 400 ms in all. Each new size arrives
    // before the delay has run out, so no layout has happened when the loop ends.
    for (int i = 0; i < 20; ++i) {
        display.MoveWindow(10, 10, 300 - 5 * i, 200);
        platform::AdvanceTime(20);
    }
    EXPECT_EQ(display.layouts, layouts);
    platform::AdvanceTime(500);
    EXPECT_EQ(display.layouts, layouts + 1);
    // The last width counts: 300 - 95 - 4 = 201. The text fits in the height, so no bar width
    // comes off.
    EXPECT_EQ(display.Tools().GetAvailableWidth(), 300 - 5 * 19 - 4);
    // A long further wait shows that no second re-wrap was still queued.
    platform::AdvanceTime(2000);
    EXPECT_EQ(display.layouts, layouts + 1);
}

TEST_F(DisplayTest, TheSameFontAgainLaysOutOnlyAWaitingResize)
{
    Make(NumberedLines(5) + u" with a longer line at the end", 300, 200);
    LOGFONT font;
    font.lfHeight = 120;
    SetLogFontFace(font, "Arial");
    int layouts = display.layouts;
    display.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    // The increment moves the expected count along with each layout that should happen; lines
    // without it expect no new layout.
    EXPECT_EQ(display.layouts, ++layouts);
    display.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    EXPECT_EQ(display.layouts, layouts);

    // Resized a moment ago: the request re-wraps at the new width now, and only once.
    display.MoveWindow(10, 10, 250, 200);
    display.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    EXPECT_EQ(display.layouts, ++layouts);
    EXPECT_EQ(display.Tools().GetAvailableWidth(), 250 - 4);
    // The waiting resize was used up by the font request, so letting its delay pass adds no
    // layout.
    platform::AdvanceTime(1000);
    EXPECT_EQ(display.layouts, layouts);

    font.lfHeight = 140;
    display.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    EXPECT_EQ(display.layouts, ++layouts);
}

TEST_F(DisplayTest, HeightChangesRescrollUnlessTheBarComesOrGoes)
{
    Make(NumberedLines(10), 200, 100);  // 200 pixels of text in 100: the bar shows
    const int layouts = display.layouts;
    display.MoveWindow(10, 10, 200, 150);  // still too tall: re-scroll only
    platform::AdvanceTime(600);
    EXPECT_EQ(display.layouts, layouts);
    int mode = 0;
    CSize total, page, line;
    display.GetDeviceScrollSizes(mode, total, page, line);
    // 150 pixels hold seven whole lines, 7 * 20 = 140.
    EXPECT_EQ(page.cy, 140);  // whole lines of the new height

    display.MoveWindow(10, 10, 200, 300);  // now it fits: the bar goes, the width changes
    platform::AdvanceTime(600);
    // Without the bar the text gets a wider area, so this height change needs a new layout and not
    // just a re-scroll.
    EXPECT_EQ(display.layouts, layouts + 1);
    EXPECT_EQ(display.Tools().GetAvailableWidth(), 196);
    EXPECT_FALSE(display.GetStyle() & WS_VSCROLL);
}

TEST_F(DisplayTest, FlushRunsPendingResizeWorkAtOnce)
{
    Make(NumberedLines(10), 200, 100);
    const int layouts = display.layouts;
    display.MoveWindow(10, 10, 150, 100);
    // A width change is laid out at once, yet the answer is FALSE. The height change below answers
    // TRUE without a layout, so FALSE does not mean that nothing was waiting.
    EXPECT_FALSE(display.FlushResizeTimers());
    EXPECT_EQ(display.layouts, layouts + 1);
    display.MoveWindow(10, 10, 150, 120);
    EXPECT_TRUE(display.FlushResizeTimers());
    EXPECT_FALSE(display.FlushResizeTimers());
    display.MoveWindow(10, 10, 100, 120);
    // Stopping drops the waiting work instead of running it: the change to width 100 never gets
    // its layout, and the count stays where the first flush left it.
    display.StopResizeTimers();
    platform::AdvanceTime(1000);
    EXPECT_EQ(display.layouts, layouts + 1);
}

TEST_F(DisplayTest, ScrollMessagesMoveByLinesPagesAndTrack)
{
    Make(NumberedLines(20), 200, 100);
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, kLineHeight);
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // A page is the 100-pixel client, five whole lines, so the position goes from 20 to 120.
    EXPECT_EQ(display.GetDeviceScrollPosition().y, kLineHeight + 100);
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, display.GetScrollLimit(SB_VERT));
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, 0);
    // Beyond the top nothing changes and nothing is scrolled.
    EXPECT_FALSE(display.OnScrollBy(CSize(0, -5), TRUE));
    // Thumb tracking reads the 32-bit track position, not the 16-bit one of the message.
    platform::SetScrollTrackPos(display.m_hWnd, SB_VERT, 150);
    // The message carries 7 and the bar's track position is 150; ending at 150 shows which one was
    // read. The track position has to be set before the message is sent.
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, 150);
    platform::EndScrollTrack(display.m_hWnd, SB_VERT);
}

TEST_F(DisplayTest, ThumbTracksTextsTallerThan32767Pixels)
{
    Make(NumberedLines(2000), 200, 100);  // 40,000 pixels of text
    // Guards the premise: with a limit of 32767 or less, a 16-bit position would do and the test
    // would prove nothing.
    ASSERT_GT(display.GetScrollLimit(SB_VERT), 32767);
    platform::SetScrollTrackPos(display.m_hWnd, SB_VERT, 39000);
    // The message's position holds only 16 bits (39000 would read as 39000 - 65536 signed).
    display.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(39000)), 0);
    EXPECT_EQ(display.GetDeviceScrollPosition().y, 39000);
    platform::EndScrollTrack(display.m_hWnd, SB_VERT);
}

TEST_F(DisplayTest, CursorIsHiddenWhileTheContentsScroll)
{
    Make(NumberedLines(20), 200, 100);
    // ShowCursor returns the new display count, so raising and lowering it reads the count without
    // changing it. The same reading after the scroll must match, which shows that hiding and
    // showing were balanced.
    const int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    display.ScrollToDevicePosition(0, 40);
    EXPECT_EQ(ShowCursor(TRUE), count);
    ShowCursor(FALSE);
}

TEST(ScrollSizes, ZeroPageAndLineAreTenths)
{
    // No window is created here; the sizes are worked out on the bare object.
    TestDisplay unmade;
    unmade.SetScrollSizes(MM_TEXT, CSize(1000, 500));
    int mode = 0;
    CSize total, page, line;
    unmade.GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_TEXT);
    // With page and line left out, the page is a tenth of the total, 1000 / 10 = 100 and 500 / 10
    // = 50, and the line is a tenth of the page, 10 and 5.
    EXPECT_EQ(page, CSize(100, 50));
    EXPECT_EQ(line, CSize(10, 5));
}

TEST_F(DisplayTest, WithoutVScrollThereIsNoBarSize)
{
    Make(NumberedLines(20), 200, 45, 0);
    EXPECT_EQ(display.GetScrollBarSizes().cx, 0);
    // Adding the style to the existing window does not bring the bar size back. The text, 400
    // pixels tall in a height of 45, keeps the full 200 - 4 = 196.
    display.ModifyStyle(0, WS_VSCROLL);
    EXPECT_EQ(display.GetScrollBarSizes().cx, 0);
    EXPECT_EQ(display.GetTextExtent().cx, 196);
}

TEST_F(DisplayTest, MessagesSetColoursFontsAndScripts)
{
    Make(u"text", 200, 100);
    DisplayColors colours{RGB(1, 2, 3), RGB(4, 5, 6)};
    EXPECT_EQ(display.SendMessage(WM_DISPLAY_SET_COLORS, 0, reinterpret_cast<LPARAM>(&colours)), 1);
    EXPECT_EQ(display.Tools().GetBackgroundColour(), RGB(4, 5, 6));

    // Size 30 for every script (lParam 0): 40-pixel cells.
    const int layouts = display.layouts;
    EXPECT_EQ(display.SendMessage(WM_DISPLAY_SET_FONT_SIZE, 30, 0), 1);
    EXPECT_EQ(display.GetLineHeight(), 40);
    EXPECT_EQ(display.layouts, layouts + 1);
    LOGFONT font;
    EXPECT_EQ(display.SendMessage(WM_DISPLAY_GET_LOGFONT, kScriptHebrew, reinterpret_cast<LPARAM>(&font)), 1);
    // Hebrew was not named in the size message, so finding 30 here shows that it reached this
    // script too.
    EXPECT_EQ(font.lfHeight, 30);

    EXPECT_EQ(display.SendMessage(WM_DISPLAY_SELECT_SCRIPT, 1, kScriptHebrew), 1);
    EXPECT_EQ(display.Tools().GetPreferredConversion()->GetScriptFlag(), kScriptHebrew);
    // The preferred conversion draws the text, so it is the current one after the layout.
    EXPECT_EQ(display.SendMessage(WM_DISPLAY_GET_SCRIPT), static_cast<LRESULT>(kScriptHebrew));

    // Clears the waiting paint, so that the NeedsPaint check below can only be met by the message
    // that follows.
    display.UpdateWindow();
    EXPECT_EQ(display.SendMessage(WM_DISPLAY_SHOW_STRESS, 0, 0), 0);
    EXPECT_FALSE(display.Tools().GetShowVowelMarks());
    EXPECT_TRUE(display.NeedsPaint());
    EXPECT_FALSE(display.EraseOnPaint());
}

TEST_F(DisplayTest, MouseMovesAndKeysGoToTheOwner)
{
    Make(u"text", 200, 100);
    log.clear();
    display.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Of(WM_DISPLAY_MOUSE_MOVE).size(), 1u);
    // A plain move with no button down also sends the owner this command, besides the mouse
    // message itself.
    EXPECT_EQ(Of(WM_COMMAND), (std::vector<std::string>{"owner:" + std::to_string(ID_CONTROL_CLICKED)}));
    display.SendMessage(WM_KEYDOWN, 'X', MAKELPARAM(1, 0));
    // The log shows the key code: 'X' is 88, and 'Y' below is 89.
    EXPECT_EQ(Of(WM_KEYDOWN), (std::vector<std::string>{"owner:88"}));

    // With forwardKeys, every key message reaches the owner as WM_KEYDOWN and is eaten.
    display.SetForwardKeys(true);
    MSG up;
    up.hwnd = display.m_hWnd;
    up.message = WM_KEYUP;
    up.wParam = 'Y';
    EXPECT_TRUE(display.PreTranslateMessage(&up));
    EXPECT_EQ(Of(WM_KEYDOWN), (std::vector<std::string>{"owner:88", "owner:89"}));
    // With keys to the owner switched off, the message is still eaten but no longer passed on, so
    // the count stays at two.
    display.SetKeysToOwner(false);
    EXPECT_TRUE(display.PreTranslateMessage(&up));
    EXPECT_EQ(Of(WM_KEYDOWN).size(), 2u);
}

TEST_F(DisplayTest, HitTestsCanBeIgnored)
{
    Make(u"text", 200, 100);
    RECT window;
    display.GetWindowRect(&window);
    // WM_NCHITTEST takes screen coordinates, so the point is worked out from the window rectangle
    // and not from the client area.
    const LPARAM inside = MAKELPARAM(window.left + 5, window.top + 5);
    EXPECT_EQ(display.SendMessage(WM_NCHITTEST, 0, inside), HTCLIENT);
    display.SetIgnoreClientHits(true);
    EXPECT_EQ(display.SendMessage(WM_NCHITTEST, 0, inside), HTNOWHERE);
    // Switched off again first, so that the last HTNOWHERE can come only from the other setting.
    display.SetIgnoreClientHits(false);
    display.SetIgnoreAllHits(true);
    EXPECT_EQ(display.SendMessage(WM_NCHITTEST, 0, inside), HTNOWHERE);
}

TEST_F(DisplayTest, EmptyTextPaintsOnlyTheBackground)
{
    Make(u"", 100, 40);
    display.SetColors(RGB(0, 0, 0), RGB(0, 0, 255));
    display.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(display.m_hWnd);
    // Stops the test before the loops would use a null pointer. The ASSERT inside them ends at the
    // first wrong pixel and prints its position, instead of reporting each one.
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            ASSERT_EQ(pixels->At(x, y), platform::gdi::PixelOf(RGB(0, 0, 255))) << x << "," << y;
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(display.GetLineCount(), 0);
}

}  // namespace
