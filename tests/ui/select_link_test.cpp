// Hit-testing, selecting and link statics on the fixed-advance test fonts: every character is 10
// pixels wide and lines are 20 pixels high; a left-to-right line starts 2 pixels in, so character
// i of a line spans x = 2 + 10 i to 12 + 10 i.
#include "UiStyleSheet.h"
#include "UiTestSupport.h"

#include "ui/UnicodeLinkStatic.h"
#include "ui/UnicodeSelectStatic.h"

#include "platform/module/Module.h"
#include "platform/ole/Bstr.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/window/CursorState.h"
#include "platform/window/MessageLoop.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The casts through int16_t and WORD keep the low 16 bits of each coordinate, as mouse messages
// carry them, so a negative position survives: -1 travels as 0xFFFF.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}
// Two pixels inside the character's left edge, clear of the boundary with its neighbour. CharX(8)
// is 84, within the 82 to 92 of character 8.
int CharX(int i) { return 2 + 10 * i + 2; }

class SelectTest : public uitest::StaticWindowTest<UnicodeSelectStatic> {
protected:
    // The -9 start values cannot be a real position, so a GetSel that left one of them unwritten
    // would show up in the comparison.
    std::pair<int32_t, int32_t> Sel()
    {
        int32_t start = -9;
        int32_t end = -9;
        select.GetSel(&start, &end);
        return {start, end};
    }

    UnicodeSelectStatic& select = control;
};

// The first two numbers go to SetSel; the next two are what GetSel must answer after ordering and
// clamping.
struct SelCase {
    int32_t start;
    int32_t end;
    int32_t wantStart;
    int32_t wantEnd;
    bool selection;
};

class SetSelCases : public SelectTest, public ::testing::WithParamInterface<SelCase> {};

TEST_P(SetSelCases, OnHelloWorld)
{
    const SelCase& c = GetParam();
    Make(u"hello world", 300, 40);
    select.SetSel(c.start, c.end, FALSE);
    EXPECT_EQ(Sel(), std::make_pair(c.wantStart, c.wantEnd));
    EXPECT_EQ(select.HasSelection(), c.selection);
}

// The text has 11 characters. A reversed pair is put in order, and an end of -1 means the end of
// the text. Positions past the end are cut to 11, so 20 to 25 collapses to an empty range at 11,
// while 4 to 30 still selects 4 to 11.
INSTANTIATE_TEST_SUITE_P(Ranges, SetSelCases,
                         ::testing::Values(SelCase{5, 2, 2, 5, true}, SelCase{0, -1, 0, 11, true},
                                           SelCase{3, 3, 3, 3, false}, SelCase{20, 25, 11, 11, false},
                                           SelCase{4, 30, 4, 11, true}));

TEST_F(SelectTest, HitTestGivesTheBlockAndTheOffset)
{
    Make(u"hello world\u2029second", 300, 60);
    TextPosition pos;
    // x is 84, inside character 8, and "world" covers characters 6 to 10.
    GlyphBlock* block = select.HitTest(POINT{CharX(8), 5}, &pos);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(uitest::TextOf(block->Text()), u"world");
    EXPECT_EQ(pos.line, 0);
    EXPECT_EQ(pos.offset, 8);
    // y 25 falls in the second line, which covers 20 to 39. Offsets run through the whole text and
    // count the separator: "second" starts at 12, so its character 1 is 13.
    block = select.HitTest(POINT{CharX(1), 25}, &pos);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pos, (TextPosition{1, 13}));
    // Below the text: the end of the text on the last line.
    EXPECT_EQ(select.HitTest(POINT{CharX(1), 200}, &pos), nullptr);
    // 18 is the 12 where "second" starts plus its six letters. The position is filled in even
    // though no block is returned.
    EXPECT_EQ(pos, (TextPosition{1, 18}));
}

TEST_F(SelectTest, DoubleClickSelectsAWordOrFromAWordToTheNext)
{
    Make(u"hello world", 300, 40);
    // Character 8 lies in "world", so the selection is that word, 6 to 11.
    select.SendMessage(WM_LBUTTONDBLCLK, 0, At(CharX(8), 10));
    EXPECT_EQ(Sel(), std::make_pair(6, 11));
    EXPECT_TRUE(select.HasSelection());
    select.SendMessage(WM_LBUTTONDBLCLK, 0, At(CharX(5), 10));  // the space after "hello"
    // On the space, the selection runs from the start of the word before it, 0, to the start of
    // the next word, 6, and so takes in the space.
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
}

TEST_F(SelectTest, DraggingSelectsAndReturningToThePressPointSelectsNothing)
{
    Make(u"hello world", 300, 40);
    // x 22 is the left edge of character 2 and x 62 that of character 6, so the drag selects 2 to
    // 6.
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(22, 10));
    select.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(62, 10));
    EXPECT_TRUE(select.HasSelection());
    select.SendMessage(WM_LBUTTONUP, 0, At(62, 10));
    EXPECT_EQ(Sel(), std::make_pair(2, 6));
    EXPECT_TRUE(select.HasSelection());

    // The new press has to drop the selection left by the first drag. Moving out to 62 and back to
    // 22 then leaves an empty range at 2, not the widest range reached.
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(22, 10));
    select.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(62, 10));
    select.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(22, 10));
    select.SendMessage(WM_LBUTTONUP, 0, At(22, 10));
    EXPECT_FALSE(select.HasSelection());
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
}

TEST_F(SelectTest, AClickBelowTheLastLinePutsTheCaretAtTheEnd)
{
    Make(u"ab\u2029cd", 300, 100);
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(CharX(0), 90));
    select.SendMessage(WM_LBUTTONUP, 0, At(CharX(0), 90));
    EXPECT_EQ(select.GetCaret(), (TextPosition{1, 5}));
    EXPECT_FALSE(select.HasSelection());
}

TEST_F(SelectTest, TheSelectionShowsOnlyWithFocusUnlessTheStyleSaysSo)
{
    Make(u"hello world", 300, 40);
    select.SetSel(1, 3, TRUE);
    GlyphLine line;
    ASSERT_TRUE(select.FillLineAt(0, line));
    GlyphBlock& hello = *line.GetBlock(0);
    // The range is set but the window has no focus yet, so the block must be left unhighlighted.
    EXPECT_FALSE(select.HighlightBlock(0, hello));
    select.SetFocus();
    ASSERT_TRUE(select.HighlightBlock(0, hello));
    // "h" plain, "el" highlighted, "lo" plain.
    const std::vector<ColourRun>& runs = hello.Info().Runs();
    // The selection 1 to 3 cuts the five letters into runs of 1, 2 and 2.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].count, 1);
    EXPECT_EQ(runs[1].count, 2);
    EXPECT_EQ(runs[1].back, select.GetHighlightColors().background);
    EXPECT_EQ(runs[2].count, 2);
    // The first argument is the text offset at which the block starts: block 0 is "hello", block 1
    // the space and block 2 "world" at 6.
    EXPECT_FALSE(select.HighlightBlock(6, *line.GetBlock(2)));  // "world" is outside
    // Focus goes back to the owner before the window is destroyed, and the same control object
    // then makes a second window with the other style.
    owner->SetFocus();
    select.DestroyWindow();

    Make(u"hello world", 300, 40, 0x100);  // ES_NOHIDESEL
    select.SetSel(0, 5, TRUE);
    ASSERT_TRUE(select.FillLineAt(0, line));
    // Highlighted without a SetFocus call on this window, which is what the style changes.
    EXPECT_TRUE(select.HighlightBlock(0, *line.GetBlock(0)));
}

TEST_F(SelectTest, HoldingTheMouseBelowScrollsALineEveryQuarterSecond)
{
    std::u16string text;
    // The separator goes in front of every line but the first, so the text has exactly ten lines
    // and no empty one at the end. At 20 pixels each they need 200 pixels in a view of 60.
    for (int i = 0; i < 10; ++i)
        text += (i ? u"\u2029" : u"") + std::u16string(u"line");
    Make(text, 200, 60, WS_VSCROLL);
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(CharX(1), 10));
    // The pointer is now below the 60-pixel view. The move alone must not scroll; only the timer
    // does.
    select.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(CharX(2), 100));  // not straight down: a selection
    EXPECT_EQ(select.GetDeviceScrollPosition().y, 0);

    platform::AdvanceTime(250);
    EXPECT_EQ(select.GetDeviceScrollPosition().y, 20);
    EXPECT_EQ(select.GetCaret().line, 3);  // the bottom line of the view
    platform::AdvanceTime(250);
    EXPECT_EQ(select.GetDeviceScrollPosition().y, 40);
    EXPECT_EQ(select.GetCaret().line, 4);
    select.SendMessage(WM_LBUTTONUP, 0, At(CharX(2), 100));
    // Time enough for four more ticks. The scroll position must not move, because releasing the
    // button ended the scrolling.
    platform::AdvanceTime(1000);
    EXPECT_EQ(select.GetDeviceScrollPosition().y, 40);  // the timer is gone
    EXPECT_TRUE(select.HasSelection());
}

TEST_F(SelectTest, OneMouseButtonBlocksTheOther)
{
    Make(u"hello", 300, 40);
    select.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
    EXPECT_TRUE(select.IsRightButtonDown());
    // While the right button is held, a left press is ignored. Both buttons are released before
    // the reverse case is tried.
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_FALSE(select.IsLeftButtonDown());
    select.SendMessage(WM_RBUTTONUP, 0, At(5, 5));
    select.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_TRUE(select.IsLeftButtonDown());
    select.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
    EXPECT_FALSE(select.IsRightButtonDown());
    // A mouse move outside the client area makes the control forget the held button, with no
    // button-up message.
    select.SendMessage(WM_NCMOUSEMOVE, 0, 0);
    EXPECT_FALSE(select.IsLeftButtonDown());
}

TEST_F(SelectTest, MessagesAndSetText)
{
    Make(u"hello", 300, 40);
    EXPECT_EQ(select.SendMessage(WM_GETDLGCODE, 0, 0), 0x108);
    SelectHighlightColors colours{RGB(1, 2, 3), RGB(4, 5, 6)};
    EXPECT_EQ(select.SendMessage(WM_SELECT_SET_HIGHLIGHT_COLORS, 0, reinterpret_cast<LPARAM>(&colours)), 1);
    EXPECT_EQ(select.GetHighlightColors().text, RGB(1, 2, 3));
    EXPECT_EQ(select.GetHighlightColors().background, RGB(4, 5, 6));
    select.SetSel(0, -1, TRUE);
    // The whole old text was selected. Its offsets mean nothing in the new text, so setting text
    // has to clear the selection.
    select.SetText(u"other text");
    EXPECT_FALSE(select.HasSelection());
}

// ---- Link statics ----

class LinkTest : public windowtest::WindowTest {
protected:
    // In "see here now", "here" is characters 4 to 7 and "now" 9 to 11. The tests put their style
    // runs on 4 to 8 and 9 to 12, with the end not included.
    void SetUp() override
    {
        uitest::UseUiStyleSheet();
        WindowTest::SetUp();
        owner = Top("owner", RECT{0, 0, 600, 600});
        owner->watched = {WM_LINK_CLICKED};
        ASSERT_TRUE(link.CreateWithText(u"see here now", WS_CHILD | WS_VISIBLE, RECT{10, 10, 310, 50}, owner, 70));
    }
    void TearDown() override
    {
        // Each message carries a BSTR in lParam that now belongs to the receiver, so the fixture
        // frees it. This is the only place that does, and it must run before the base class takes
        // the log and windows down.
        for (const testsupport::Sent& s : log)
            if (s.message == WM_LINK_CLICKED)
                SysFreeString(reinterpret_cast<BSTR>(s.lParam));
        link.DestroyWindow();
        WindowTest::TearDown();
    }
    // The control posts its message to the owner and does not send it, so the queue must be pumped
    // before the log can hold it.
    void Click(int x, int y)
    {
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        link.SendMessage(WM_LBUTTONUP, 0, At(x, y));
        platform::PumpMessages();
    }
    // Copies each string with the length stored in the BSTR and leaves the original alone, so a
    // test may call this more than once and TearDown can still free it.
    std::vector<std::pair<WPARAM, std::u16string>> Posted()
    {
        std::vector<std::pair<WPARAM, std::u16string>> out;
        for (const testsupport::Sent& s : log) {
            if (s.message != WM_LINK_CLICKED)
                continue;
            const auto text = reinterpret_cast<BSTR>(s.lParam);
            out.emplace_back(s.wParam, std::u16string(text, SysStringLen(text)));
        }
        return out;
    }

    testsupport::RecordingWnd* owner = nullptr;
    UnicodeLinkStatic link;
};

TEST_F(LinkTest, AnActivityLinkPostsItsCodeAndArguments)
{
    link.AddStyleRun(u"kes_link", u"WordDictation 12", 4, 8);
    EXPECT_EQ(link.GetLinkOwner(), owner->m_hWnd);
    Click(CharX(5), 10);
    EXPECT_TRUE(link.WasLinkTaken());
    // The first word of the argument, the activity's name, is turned into the code 5. What follows
    // it, "12", goes along as text.
    EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, std::u16string>>{{5, u"12"}}));
}

TEST_F(LinkTest, AWebAddressIsPassedOnAsData)
{
    link.AddStyleRun(u"url_link", u"http://example.org/", 4, 8);
    // A second link of another kind on the same line shows that the code depends on the style: 17
    // for url_link and 16 for exe_link, each with its argument unchanged.
    link.AddStyleRun(u"exe_link", u"tool.exe", 9, 12);
    Click(CharX(5), 10);
    Click(CharX(10), 10);
    EXPECT_EQ(Posted(),
              (std::vector<std::pair<WPARAM, std::u16string>>{{17, u"http://example.org/"}, {16, u"tool.exe"}}));
}

TEST_F(LinkTest, APlainWordPostsNothingAndIsNotTaken)
{
    link.AddStyleRun(u"url_link", u"http://example.org/", 4, 8);
    // Character 1 is in "see", before the link begins at 4.
    Click(CharX(1), 10);
    EXPECT_FALSE(link.WasLinkTaken());
    EXPECT_TRUE(Posted().empty());
    // Past the end of the line: no block rectangle under the point, taken, nothing posted.
    Click(290, 10);
    EXPECT_TRUE(link.WasLinkTaken());
    EXPECT_TRUE(Posted().empty());
    // Asks by text offset: 5 is inside "here" and 1 is inside "see".
    EXPECT_TRUE(link.LinkTools().IsLinkAt(5));
    EXPECT_FALSE(link.LinkTools().IsLinkAt(1));
}

TEST_F(LinkTest, TheCursorShowsTheLinkCursorOnlyOverLinks)
{
    HMODULE module = LoadLibrary(ENGRES_PATH);
    ASSERT_NE(module, HMODULE());
    // The link cursor is a resource of this module, so it has to be the framework's resource
    // source before the mouse moves.
    AfxSetResourceHandle(module);
    link.AddStyleRun(u"title_link", u"T2", 4, 8);
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    const HCURSOR hand = LoadCursor(module, MAKEINTRESOURCE(IDC_LINK_CURSOR));
    // Without this check, a cursor that failed to load would compare equal to a missing one and
    // the test would pass for the wrong reason.
    ASSERT_NE(hand, HCURSOR());
    link.SendMessage(WM_MOUSEMOVE, 0, At(CharX(5), 10));
    EXPECT_EQ(GetCursor(), hand);
    link.SendMessage(WM_MOUSEMOVE, 0, At(CharX(1), 10));
    EXPECT_EQ(GetCursor(), arrow);
    link.SendMessage(WM_MOUSEMOVE, 0, At(290, 10));  // beside the line's last block
    EXPECT_EQ(GetCursor(), arrow);
    // The framework's handle is cleared before the module is freed, so that later tests do not
    // look for resources in an unloaded module.
    AfxSetResourceHandle(HINSTANCE());
    FreeLibrary(module);
}

}  // namespace
