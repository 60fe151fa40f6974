// The shared Unicode drawing window and its global functions, on the fixed-advance test fonts
// (10 pixels a character, 20-pixel lines at 15 points, 16-pixel lines at 12 points): drawing at a
// point and in a rectangle, measuring, converting to 8-bit text, and the window put back after
// every call; with no main window nothing is drawn.
#include "UiTestSupport.h"

#include "ui/UnicodeTranslate.h"

#include "platform/framework/WinApp.h"
#include "platform/gdi/gdidef.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The canvas background. A pixel of another colour counts as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class SharedDrawingTest : public windowtest::WindowTest {
protected:
    // The shared window needs a main window as its parent, and finds it through the application
    // object.
    void SetUp() override
    {
        WindowTest::SetUp();
        main = Top("main", RECT{0, 0, 400, 300});
        app.m_pMainWnd = main;
    }
    // The shared window goes first, while its parent is still there, and the pointer is cleared
    // before the base class ends the windows. Some tests have already destroyed the shared window,
    // so the call must accept that there is none.
    void TearDown() override
    {
        DestroySharedUnicodeTranslate();
        app.m_pMainWnd = nullptr;
        WindowTest::TearDown();
    }
    // The smallest rectangle around everything drawn on the whole canvas. Tests compare its edges
    // to see how far a drawing moved, without knowing the shapes of the letters.
    static RECT Ink(testsupport::MemoryCanvas& canvas)
    {
        return testsupport::InkBounds(canvas.Dc(), RECT{0, 0, canvas.Width(), canvas.Height()}, kWhite);
    }
    // The shared window is idle: 30 by 30, empty, alignment 0, layout mode 0, free drawing.
    void ExpectIdle()
    {
        // The functions share one window and change its size, text and modes for each call.
        // Anything not put back would leak into the next call, so the tests run this after
        // drawing.
        UnicodeTranslate* shared = GetSharedUnicodeTranslate();
        ASSERT_NE(shared, nullptr);
        RECT r;
        shared->GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, 30);
        EXPECT_EQ(r.bottom - r.top, 30);
        EXPECT_EQ(shared->GetLineCount(), 0);
        EXPECT_EQ(shared->Tools().GetAlignment(), 0);
        EXPECT_EQ(shared->GetLayoutMode(), 0);
        EXPECT_FALSE(shared->TranslateTools().GetWrapToWindow());
    }

    CWinApp app;
    testsupport::RecordingWnd* main = nullptr;
};

TEST_F(SharedDrawingTest, TheWindowIsAHiddenChildOfTheMainWindow)
{
    CreateSharedUnicodeTranslate();
    UnicodeTranslate* shared = GetSharedUnicodeTranslate();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetDlgCtrlID(), 202);
    EXPECT_EQ(shared->GetParent(), main);
    EXPECT_FALSE(shared->IsWindowVisible());
    EXPECT_TRUE(shared->GetStyle() & WS_BORDER);
    EXPECT_TRUE(shared->GetExStyle() & WS_EX_TRANSPARENT);
    ExpectIdle();
    DestroySharedUnicodeTranslate();
    EXPECT_EQ(GetSharedUnicodeTranslate(), nullptr);
}

TEST_F(SharedDrawingTest, SingleLineVerticalCentringDrawsAtSevenAndPutsTheWindowBack)
{
    CreateSharedUnicodeTranslate();
    // At 12 points a line is 16 pixels high, which gives the centring below a whole number of
    // pixels.
    GetSharedUnicodeTranslate()->SendMessage(WM_DISPLAY_SET_FONT_SIZE, 12, 0);
    ASSERT_EQ(GetSharedUnicodeTranslate()->GetLineHeight(), 16);

    testsupport::MemoryCanvas atTop(220, 60);
    // Drawn at 0,0 as the reference. The later checks measure only the shift from it.
    DrawUnicodeTextAt(u"Hello", 0, 0, atTop.Dc());
    const RECT reference = Ink(atTop);
    // An empty result would make every comparison below meaningless, so the reference must contain
    // ink.
    ASSERT_LT(reference.top, reference.bottom);

    testsupport::MemoryCanvas centred(220, 60);
    UnicodeString text(u"Hello");
    RECT rect{0, 0, 200, 30};
    EXPECT_EQ(DrawUnicodeText(centred.Dc(), text, &rect, DT_SINGLELINE | DT_VCENTER), 0);
    const RECT ink = Ink(centred);
    EXPECT_EQ(ink.top, reference.top + 7);
    EXPECT_EQ(ink.bottom, reference.bottom + 7);
    ExpectIdle();

    // Without a one-line mode the vertical flags do nothing.
    testsupport::MemoryCanvas multi(220, 60);
    DrawUnicodeText(multi.Dc(), text, &rect, DT_VCENTER);
    EXPECT_EQ(Ink(multi).top, reference.top);
    testsupport::MemoryCanvas bottom(220, 60);
    DrawUnicodeText(bottom.Dc(), text, &rect, DT_SINGLELINE | DT_BOTTOM);
    // At the bottom, all 14 spare pixels go above the line.
    EXPECT_EQ(Ink(bottom).top, reference.top + 30 - 16);
    ExpectIdle();
}

TEST_F(SharedDrawingTest, CalcRectAnswersTheSizeAtTheRectanglesWidthAndDrawsNothing)
{
    testsupport::MemoryCanvas canvas(200, 100);
    UnicodeString text(u"aaa bbb ccc");
    RECT rect{5, 5, 59, 50};  // 54 wide: one word a line
    // A word is 30 pixels wide and two words with their space are 70, more than the 54 available,
    // so each word gets a line and the height is 3 times 20. There is no create call here: the
    // drawing function makes the shared window itself.
    DrawUnicodeText(canvas.Dc(), text, &rect, DT_CALCRECT);
    // The answer is a size and not a place: the rectangle is moved to 0,0 and its old corner at
    // 5,5 is lost.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 3 * uitest::kLineHeight);
    EXPECT_GT(rect.right, 0);
    // Every one of the 20000 pixels is still white, so measuring has drawn nothing.
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 200, 100}, kWhite), 200 * 100);
    ExpectIdle();
}

TEST_F(SharedDrawingTest, ModifyStringGivesTheTextAsLaidOut)
{
    testsupport::MemoryCanvas canvas(200, 40);
    UnicodeString text(u"a\u2029b");
    RECT rect{0, 0, 100, 20};
    // In one-line mode the paragraph separator is laid out as a space. With the modify flag, that
    // laid-out text is written back into the caller's string.
    DrawUnicodeText(canvas.Dc(), text, &rect, DT_SINGLELINE | kDrawModifyString);
    EXPECT_EQ(uitest::TextOf(text), u"a b");
    ExpectIdle();
}

TEST_F(SharedDrawingTest, ConvertingAndMeasuring)
{
    // The old content shows that the result replaces the string and is not appended to it.
    std::string out = "old";
    ASSERT_TRUE(ConvertUnicodeToCString(u"A\u2029B", &out));
    EXPECT_EQ(out, "A\nB");
    ASSERT_TRUE(ConvertUnicodeToCString(u"a\tb", &out));
    // The tab must be gone, but what stands in its place is left open: only the characters at both
    // ends are checked.
    EXPECT_EQ(out.find('\t'), std::string::npos);
    EXPECT_EQ(out.front(), 'a');
    EXPECT_EQ(out.back(), 'b');

    testsupport::MemoryCanvas canvas(10, 10);
    // The width is that of the longest line, "abc" with 3 characters, and the height counts both
    // lines.
    const SIZE size = MeasureUnicodeText(u"abc\u2029de", canvas.Dc());
    EXPECT_EQ(size.cx, 3 * uitest::kAdvance);
    EXPECT_EQ(size.cy, 2 * uitest::kLineHeight);
}

TEST_F(SharedDrawingTest, TheDrawingFontsFollowADisplayAndTheScriptMask)
{
    UnicodeStatic display;
    ASSERT_TRUE(display.CreateWithText(u"x", WS_CHILD, RECT{0, 0, 100, 40}, main, 77));
    display.SendMessage(WM_DISPLAY_SET_FONT_SIZE, 12, 0);
    ASSERT_EQ(display.GetLineHeight(), 16);
    testsupport::MemoryCanvas canvas(10, 10);
    // The display is an ordinary control with its own font size. The shared window has to take
    // over its 12 points, seen here as the line height of 16.
    MatchUnicodeDrawFonts(display, canvas.Dc());
    EXPECT_EQ(GetSharedUnicodeTranslate()->GetLineHeight(), 16);
    EXPECT_EQ(GetSharedUnicodeTranslate()->GetScriptMask(), display.GetScriptMask());
    display.SendMessage(WM_DISPLAY_SET_SCRIPT_MASK, 0, 0x3);  // what a display makes of the mask
    SetUnicodeDrawScripts(0x3);
    // Compared with the display's own mask and not with 0x3, because a display may turn the value
    // it is given into another one.
    EXPECT_EQ(GetSharedUnicodeTranslate()->GetScriptMask(), display.GetScriptMask());
    display.DestroyWindow();
}

TEST_F(SharedDrawingTest, WithoutTheWindowNothingHappens)
{
    // With no main window there is no parent for the shared window, so each call below must return
    // without making one.
    app.m_pMainWnd = nullptr;
    testsupport::MemoryCanvas canvas(100, 40);
    UnicodeString text(u"Hello");
    RECT rect{0, 0, 100, 40};
    DrawUnicodeText(canvas.Dc(), text, &rect, DT_SINGLELINE);
    DrawUnicodeTextAt(u"Hello", 0, 0, canvas.Dc());
    SetUnicodeDrawScripts(3);
    SetUnicodeDrawFont(nullptr, 1, canvas.Dc());
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), rect, kWhite), 100 * 40);
    std::string out = "old";
    // Failure is reported, and the string is emptied too, so a caller that ignores the result does
    // not go on with old text.
    EXPECT_FALSE(ConvertUnicodeToCString(u"abc", &out));
    EXPECT_EQ(out, "");
    const SIZE size = MeasureUnicodeText(u"abc", canvas.Dc());
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // None of the calls above made a window along the way.
    EXPECT_EQ(GetSharedUnicodeTranslate(), nullptr);

    // The main window's end takes the shared window with it: the functions then do nothing.
    app.m_pMainWnd = main;
    CreateSharedUnicodeTranslate();
    ASSERT_NE(GetSharedUnicodeTranslate(), nullptr);
    // The application's pointer still names this window after its end, so the functions cannot
    // rely on that pointer being set; they have to notice that the window is gone.
    main->DestroyWindow();
    DrawUnicodeTextAt(u"Hello", 0, 0, canvas.Dc());
    EXPECT_FALSE(ConvertUnicodeToCString(u"abc", &out));
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), rect, kWhite), 100 * 40);

    // A main window made after it (a program started again in the same process) gets a shared
    // window of its own, and the functions work again.
    testsupport::RecordingWnd* next = Top("next main", RECT{0, 0, 400, 300});
    app.m_pMainWnd = next;
    // This call makes the new shared window by itself, under the main window that is current now.
    EXPECT_TRUE(ConvertUnicodeToCString(u"abc", &out));
    EXPECT_EQ(out, "abc");
    ASSERT_NE(GetSharedUnicodeTranslate(), nullptr);
    EXPECT_EQ(GetSharedUnicodeTranslate()->GetParent(), next);
}

}  // namespace
