// A window's own scroll bars, ScrollWindow, the caret, fonts per window and dialog codes.
#include "WindowTestSupport.h"

#include "platform/font/CFont.h"
#include "platform/window/Caret.h"
#include "platform/window/DialogCodes.h"

#include <climits>
#include <cstring>

namespace {

using windowtest::RecordingWnd;
using windowtest::WindowTest;

using ScrollBars = WindowTest;

// The steps build on one another: each check starts from the range, page and position that the
// calls before it left on the same bar.
TEST_F(ScrollBars, RangePageAndPositionFollowTheSystemsRules)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* view = Child("view", top, RECT{0, 0, 200, 100}, 1, WS_VISIBLE | WS_VSCROLL);
    // A new bar has the range 0..100.
    int lo = -1, hi = -1;
    view->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);

    // A text of 1000 pixels in a 100-pixel client: range 0..999, page 100.
    SCROLLINFO si;
    // The mask names the fields the call reads, so the position is left out and stays 0, which is
    // also the position the call returns.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = 999;
    si.nPage = 100;
    EXPECT_EQ(view->SetScrollInfo(SB_VERT, &si), 0);
    // The limit is the highest position that still fills the page: 999 - 100 + 1 = 900.
    EXPECT_EQ(view->GetScrollLimit(SB_VERT), 900);
    EXPECT_EQ(view->SetScrollPos(SB_VERT, 5000), 0);  // the previous position
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 900);      // clamped to the limit
    view->SetScrollPos(SB_VERT, -5);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
    // A page bigger than the range is cut to it.
    si.fMask = SIF_PAGE;
    // The range 0..999 holds 1000 positions, so a page of 5000 is cut to 1000. The mask now names
    // the page alone, so the maximum stays 999.
    si.nPage = 5000;
    view->SetScrollInfo(SB_VERT, &si);
    SCROLLINFO out;
    view->GetScrollInfo(SB_VERT, &out, SIF_ALL);
    EXPECT_EQ(out.nPage, 1000u);
    EXPECT_EQ(out.nMax, 999);
    // Without a page the limit is the maximum.
    view->SetScrollRange(SB_HORZ, 0, 50, FALSE);
    EXPECT_EQ(view->GetScrollLimit(SB_HORZ), 50);
}

// The child starts without scroll bar styles, so its style bits tell at each step whether a bar is
// shown.
TEST_F(ScrollBars, ABarShowsOnlyWhileItsRangeNeedsScrolling)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* view = Child("view", top, RECT{0, 0, 200, 100}, 1);
    // With only WM_SIZE watched, the length of the log counts how often the client area changed
    // size.
    view->watched = {WM_SIZE};
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 999;
    si.nPage = 100;
    view->SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    RECT client;
    view->GetClientRect(&client);
    // The bar takes 16 pixels from the client width, leaving 184; the size message carries that
    // width in its low word and the height in its high word.
    EXPECT_EQ(client.right, 200 - 16);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].lParam, MAKELPARAM(184, 100));
    // Everything fits: hidden again.
    si.nPage = 1000;
    // A page of 1000 covers the whole range 0..999. The bar goes, the client gets its 16 pixels
    // back, and that is the second WM_SIZE.
    view->SetScrollInfo(SB_VERT, &si);
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(log.size(), 2u);
    // ...or shown disabled when asked to.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    view->SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    // The result tells whether the state changed: disabling a disabled bar gives FALSE, enabling
    // it then gives TRUE.
    EXPECT_FALSE(view->EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH));  // already disabled
    EXPECT_TRUE(view->EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH));
    // The older call hides a bar whose range is empty.
    view->SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    // A position change alone shows nothing.
    view->SetScrollPos(SB_HORZ, 10);
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    // An explicit call shows both bars whatever their ranges are; the vertical one is still the
    // empty 0..0.
    view->ShowScrollBar(SB_BOTH);
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    view->GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 184, 84}));
    // The distance from INT_MIN to INT_MAX does not fit in an int, so the range is refused.
    EXPECT_FALSE(SetScrollRange(view->m_hWnd, SB_VERT, INT_MIN, INT_MAX, FALSE));
}

// Scroll messages carry only 16 bits of position. There 70000 would arrive as 70000 - 65536 =
// 4464, so a handler for long ranges has to ask for the track position instead.
TEST_F(ScrollBars, TheTrackPositionIsThirtyTwoBitsWhileTheThumbIsDragged)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* view = Child("view", top, RECT{0, 0, 200, 100}, 1, WS_VISIBLE | WS_VSCROLL);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 99999;
    si.nPage = 100;
    si.nPos = 10;
    view->SetScrollInfo(SB_VERT, &si);
    SCROLLINFO out;
    view->GetScrollInfo(SB_VERT, &out, SIF_TRACKPOS);
    // With no drag going on, the track position is simply the position.
    EXPECT_EQ(out.nTrackPos, 10);
    // The dragged position is kept beside the real one: nPos stays 10 until somebody sets it, and
    // ending the drag brings the track position back to 10.
    platform::SetScrollTrackPos(view->m_hWnd, SB_VERT, 70000);
    view->GetScrollInfo(SB_VERT, &out, SIF_TRACKPOS | SIF_POS);
    EXPECT_EQ(out.nTrackPos, 70000);
    EXPECT_EQ(out.nPos, 10);
    platform::EndScrollTrack(view->m_hWnd, SB_VERT);
    view->GetScrollInfo(SB_VERT, &out, SIF_TRACKPOS);
    EXPECT_EQ(out.nTrackPos, 10);
}

TEST_F(ScrollBars, ScrollWindowInvalidatesWhatWasUncoveredAndMovesChildren)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* view = Child("view", top, RECT{0, 0, 200, 100}, 1);
    RecordingWnd* inner = Child("inner", view, RECT{10, 50, 30, 60}, 2);
    // Whatever already waits for painting is cleared first, so the update rectangle comes from the
    // scroll alone.
    view->ValidateRect(nullptr);
    // Moving the contents up by 30 uncovers the bottom strip 70..100. Without a rectangle the
    // children move too: inner goes from 50..60 to 20..30.
    view->ScrollWindow(0, -30);
    RECT update;
    ASSERT_TRUE(view->GetUpdateRect(&update));
    EXPECT_EQ(update, (RECT{0, 70, 200, 100}));
    RECT r;
    inner->GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{10, 20, 30, 30}));
    // Scrolling a part leaves the children where they are; what waited to be painted moves along.
    view->ValidateRect(nullptr);
    const RECT part{0, 0, 100, 100};
    const RECT waiting{10, 10, 20, 20};
    view->InvalidateRect(&waiting, FALSE);
    // The waiting 10..20 moves right by 40 to 50..60, and 0..40 is uncovered. The update rectangle
    // is the box around both, hence 0..60 over the full height.
    view->ScrollWindow(40, 0, &part, nullptr);
    view->GetUpdateRect(&update);
    EXPECT_EQ(update, (RECT{0, 0, 60, 100}));  // the moved 50..60 together with the uncovered 0..40
    inner->GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{10, 20, 30, 30}));
}

using Caret = WindowTest;

// A hide count decides whether the caret is seen. A new caret starts with one hide outstanding, so
// it needs one ShowCaret before it appears.
TEST_F(Caret, IsMadeHiddenAndShowsAfterAsManyShowsAsHides)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* edit = Child("edit", top, RECT{0, 0, 200, 100}, 1);
    RecordingWnd* other = Child("other", top, RECT{0, 0, 200, 100}, 2);
    edit->CreateSolidCaret(0, 14);  // the system's width, one line high
    platform::CaretInfo c = platform::CurrentCaret();
    EXPECT_EQ(c.owner, edit->m_hWnd);
    EXPECT_EQ(c.rect, (RECT{0, 0, 1, 14}));
    EXPECT_FALSE(c.visible);
    edit->ShowCaret();
    EXPECT_TRUE(platform::CurrentCaret().visible);
    // Two hides take two shows: after the first show one hide is still outstanding.
    edit->HideCaret();
    edit->HideCaret();
    edit->ShowCaret();
    EXPECT_FALSE(platform::CurrentCaret().visible);
    edit->ShowCaret();
    EXPECT_TRUE(platform::CurrentCaret().visible);
    // Extra shows are not saved up, so the single hide that follows is enough to hide the caret.
    edit->ShowCaret();  // already shown: stays so
    edit->HideCaret();
    EXPECT_FALSE(platform::CurrentCaret().visible);
    edit->ShowCaret();
    EXPECT_FALSE(ShowCaret(other->m_hWnd));  // not its caret
    CWnd::SetCaretPos(POINT{30, 40});
    EXPECT_EQ(CWnd::GetCaretPos(), (POINT{30, 40}));
    // Moving keeps the size of 1 by 14: 30 + 1 = 31 and 40 + 14 = 54.
    EXPECT_EQ(platform::CurrentCaret().rect, (RECT{30, 40, 31, 54}));
    // One caret for the program: a new one replaces it; the owner's destruction removes it.
    other->CreateGrayCaret(2, 10);
    EXPECT_EQ(platform::CurrentCaret().owner, other->m_hWnd);
    EXPECT_TRUE(platform::CurrentCaret().gray);
    // The former owner loses the caret but not its window.
    EXPECT_FALSE(edit->m_hWnd == HWND());
    other->DestroyWindow();
    EXPECT_FALSE(platform::CurrentCaret().owner);
    // With no caret left, both destroying and moving it report failure.
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(SetCaretPos(1, 1));
}

using StandardMessages = WindowTest;

TEST_F(StandardMessages, EachWindowKeepsItsFont)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* a = Child("a", top, RECT{0, 0, 10, 10}, 1);
    RecordingWnd* b = Child("b", top, RECT{0, 0, 10, 10}, 2);
    EXPECT_EQ(a->GetFont(), nullptr);
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // Starts with nothing to paint, so NeedsPaint shows only what the redraw argument of SetFont
    // did.
    a->ValidateRect(nullptr);
    a->SetFont(&font, FALSE);
    EXPECT_FALSE(a->NeedsPaint());
    EXPECT_EQ(static_cast<uint32_t>(a->SendMessage(WM_GETFONT)), font.GetSafeHandle().id);
    ASSERT_NE(a->GetFont(), nullptr);
    // Compares the handles, not the CFont objects, since the handle is what identifies the font.
    EXPECT_EQ(a->GetFont()->GetSafeHandle(), font.GetSafeHandle());
    EXPECT_EQ(b->GetFont(), nullptr);
    b->ValidateRect(nullptr);
    b->SetFont(&font, TRUE);
    EXPECT_TRUE(b->NeedsPaint());
    // GetLogFont still succeeds afterwards, which it could not if the window had deleted the font
    // along with itself.
    a->DestroyWindow();  // the font stays the caller's
    LOGFONT back{};
    EXPECT_NE(font.GetLogFont(&back), 0);
}

// Answers a fixed WM_GETDLGCODE.
class CodeWnd : public RecordingWnd {
public:
    // Changed between the cases, so that one window can stand for every kind of control.
    UINT code = 0;
    LRESULT OnGetDlgCode(WPARAM, LPARAM) { return code; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CodeWnd, RecordingWnd)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

TEST_F(StandardMessages, DialogNavigationHonoursTheDialogCode)
{
    RecordingWnd* dialog = Top("dialog", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    CodeWnd control;
    ASSERT_TRUE(control.CreateEx(0, "Test", "", WS_CHILD, RECT{}, dialog->m_hWnd, 1));
    auto key = [](UINT vk) {
        MSG m;
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        return m;
    };
    MSG ch;
    ch.message = WM_CHAR;
    ch.wParam = 'a';
    struct Case {
        UINT code;
        MSG msg;
        bool wanted;
    };
    // The codes are sums of DLGC bits: 0x83 is 0x80 + 2 + 1 and 0x89 is 0x80 + 8 + 1. The second
    // lacks the tab bit 2, so Tab stays with the dialog while arrows and characters go to the
    // control. Return needs DLGC_WANTALLKEYS.
    const Case cases[] = {
        {0, key(VK_TAB), false},
        {0x83, key(VK_TAB), true},   // chars, tab and arrows (the edit control's answer)
        {0x89, key(VK_TAB), false},  // chars, selection and arrows
        {0x89, key(VK_DOWN), true},
        {DLGC_WANTARROWS, key(VK_LEFT), true},
        {0x100, key(VK_LEFT), false},  // a static
        {0x89, key(VK_RETURN), false},
        {DLGC_WANTALLKEYS, key(VK_RETURN), true},
        {0x89, key('A'), true},
        {0x89, ch, true},
        {0x100, ch, false},
    };
    for (const Case& c : cases) {
        control.code = c.code;
        EXPECT_EQ(platform::ControlWantsKey(control.m_hWnd, c.msg), c.wanted)
            << "code " << c.code << " message " << c.msg.message << " key " << c.msg.wParam;
    }
    // The control still holds the code of the last case, 0x100; without a message the question is
    // a general one.
    EXPECT_EQ(GetDlgCode(control.m_hWnd, nullptr), 0x100u);
    EXPECT_FALSE(platform::ControlWantsKey(HWND(), key(VK_TAB)));
}

TEST_F(StandardMessages, DefaultRunsTheDefaultHandlingOfTheCurrentMessage)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    LRESULT viaDefault = 0;
    // The hook runs while the message is being handled, which is when Default has a current
    // message to work on. The test on m leaves other messages out of the result.
    top->onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m == WM_GETTEXTLENGTH)
            viaDefault = top->Default();
    };
    top->SetWindowText("abcd");
    top->SendMessage(WM_GETTEXTLENGTH);
    // The variable began at 0, so 4, the length of "abcd", can only have come from Default.
    EXPECT_EQ(viaDefault, 4);
}

}  // namespace
