// Mouse routing with capture and hit-testing, the cursor, and the keyboard's messages and state.
#include "WindowTestSupport.h"

#include "platform/framework/WinApp.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Activation.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/WndClass.h"

namespace {

using windowtest::RecordingWnd;
using windowtest::Sent;
using windowtest::WindowTest;

POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

using Mouse = WindowTest;

TEST_F(Mouse, MovesGoToTheWindowUnderThePointerAfterWmSetCursor)
{
    RecordingWnd* top = Top("top", RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* child = Child("child", top, RECT{50, 50, 150, 150});
    top->watched = child->watched = {WM_SETCURSOR, WM_MOUSEMOVE};
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{160, 170}, 0);
    platform::PumpMessages();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].window, "child");
    EXPECT_EQ(log[0].message, WM_SETCURSOR);
    EXPECT_EQ(static_cast<uint32_t>(log[0].wParam), child->m_hWnd.id);
    EXPECT_EQ(log[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(log[1].window, "top");  // the default handling asks the parent first
    EXPECT_EQ(log[1].message, WM_SETCURSOR);
    EXPECT_EQ(log[2].window, "child");
    EXPECT_EQ(log[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(PointOf(log[2].lParam), (POINT{10, 20}));
    POINT pos;
    GetCursorPos(&pos);
    EXPECT_EQ(pos, (POINT{160, 170}));
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetMessagePos(), (POINT{160, 170}));
}

TEST_F(Mouse, TheCaptureWindowGetsMovesAndReleasesEvenOutsideItsClientArea)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 400, 400}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* slider = Child("slider", top, RECT{100, 100, 200, 120});
    RecordingWnd* other = Child("other", top, RECT{0, 300, 400, 400});
    slider->watched = other->watched = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_SETCURSOR, WM_CAPTURECHANGED};
    POINT inside{110, 110};
    platform::DeliverMouse(WM_LBUTTONDOWN, inside, MK_LBUTTON);
    slider->SetCapture();
    EXPECT_EQ(GetCapture(), slider->m_hWnd);
    platform::PumpMessages();
    log.clear();
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{50, 350}, MK_LBUTTON);  // over the other window
    platform::DeliverMouse(WM_LBUTTONUP, POINT{450, 90}, 0);           // outside the program
    platform::PumpMessages();
    std::vector<std::string> got;
    for (const Sent& s : log)
        got.push_back(s.window + ":" + std::to_string(s.message));
    EXPECT_EQ(got, (std::vector<std::string>{"slider:" + std::to_string(WM_MOUSEMOVE),
                                             "slider:" + std::to_string(WM_LBUTTONUP)}));  // no WM_SETCURSOR
    EXPECT_EQ(PointOf(log[0].lParam), (POINT{-50, 250}));
    EXPECT_EQ(PointOf(log[1].lParam), (POINT{350, -10}));
    EXPECT_EQ(log[0].wParam, MK_LBUTTON);

    // Taking the capture away tells the window that had it, with the new capture's handle.
    log.clear();
    other->SetCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, "slider");
    EXPECT_EQ(log[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(static_cast<uint32_t>(log[0].lParam), other->m_hWnd.id);
    log.clear();
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, "other");
    EXPECT_EQ(log[0].lParam, 0);
    EXPECT_FALSE(GetCapture());
    // A destroyed capture window leaves no capture.
    slider->SetCapture();
    slider->DestroyWindow();
    EXPECT_FALSE(GetCapture());
}

// Answers HTNOWHERE or HTCAPTION, as the story window's "ignore hits" and a dragged bar do.
class NcWnd : public RecordingWnd {
public:
    LRESULT code = HTNOWHERE;
    LRESULT OnNcHitTest(WPARAM, LPARAM) { return code; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NcWnd, RecordingWnd)
ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
END_MESSAGE_MAP()

TEST_F(Mouse, NonClientHitsGetNonClientMessagesInScreenCoordinates)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 200, 200}, WS_POPUP | WS_VISIBLE);
    NcWnd story;
    story.name = "story";
    story.log = &log;
    ASSERT_TRUE(story.CreateEx(0, "Test", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 110}, top->m_hWnd, 1));
    story.watched = {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_NCLBUTTONDBLCLK};
    platform::DeliverClick(story.m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    ASSERT_EQ(log.size(), 1u);  // HTNOWHERE: no client click reaches it
    EXPECT_EQ(log[0].message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(HTNOWHERE));
    log.clear();
    story.code = HTCAPTION;
    platform::AdvanceTime(1000);  // well after the first click
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{20, 30}, 0);
    platform::DeliverDoubleClick(story.m_hWnd, POINT{5, 5});  // non-client double clicks need no class style
    platform::PumpMessages();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].message, WM_NCMOUSEMOVE);
    EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(PointOf(log[0].lParam), (POINT{20, 30}));
    EXPECT_EQ(log[1].message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(log[2].message, WM_NCLBUTTONDBLCLK);
}

TEST_F(Mouse, TheClassCursorIsTheDefaultAndTheCursorChangesOnlyWhenDifferent)
{
    WNDCLASS cls;
    cls.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    cls.lpszClassName = "IBeamClass";
    RegisterClass(&cls);
    RecordingWnd* edit = Top("edit", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, 0, nullptr, "IBeamClass");
    RecordingWnd* plain = Top("plain", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE);
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    EXPECT_EQ(GetCursor(), arrow);
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{10, 10}, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_IBEAM));
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{210, 10}, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_IBEAM));  // no class cursor: unchanged
    EXPECT_EQ(SetCursor(arrow), LoadCursor(HINSTANCE(), IDC_IBEAM));
    EXPECT_EQ(SetCursor(arrow), arrow);
    // A window that sets its own cursor and answers TRUE.
    plain->onMessage = [](UINT m, WPARAM, LPARAM) {
        if (m == WM_SETCURSOR)
            SetCursor(LoadCursor(HINSTANCE(), IDC_CROSS));
    };
    plain->answers[WM_SETCURSOR] = TRUE;
    platform::DeliverMouse(WM_MOUSEMOVE, POINT{220, 10}, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_CROSS));
    UnregisterClass("IBeamClass", HINSTANCE());
    edit->DestroyWindow();
    EXPECT_TRUE(UnregisterClass("IBeamClass", HINSTANCE()));
}

TEST_F(Mouse, TheDisplayCountAndTheNestedWaitCursor)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);

    const HCURSOR cross = LoadCursor(HINSTANCE(), IDC_CROSS);
    const HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    SetCursor(cross);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            EXPECT_EQ(platform::WaitCursorCount(), 2);
        }
        EXPECT_EQ(GetCursor(), wait);  // still waiting
        // Something else changed the cursor; the mouse moving over a top-level window's default
        // handling keeps the hourglass, as does Restore.
        SetCursor(cross);
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
        RecordingWnd* top = Top("top", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
        SetCursor(cross);
        platform::DeliverMouse(WM_MOUSEMOVE, POINT{10, 10}, 0);
        EXPECT_EQ(GetCursor(), wait);
        top->DestroyWindow();
    }
    EXPECT_EQ(platform::WaitCursorCount(), 0);
    EXPECT_EQ(GetCursor(), cross);  // the cursor from before the wait
    platform::WaitCursor(-1);       // an end without a begin changes nothing
    EXPECT_EQ(platform::WaitCursorCount(), 0);
}

TEST_F(Mouse, SetCursorPosMovesThePointerWithinTheClipRectangle)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    top->watched = {WM_MOUSEMOVE};
    SetCursorPos(30, 40);
    platform::PumpMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(PointOf(log[0].lParam), (POINT{30, 40}));
    const RECT clip{10, 10, 50, 50};
    ClipCursor(&clip);
    RECT got;
    GetClipCursor(&got);
    EXPECT_EQ(got, clip);
    SetCursorPos(500, 0);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p, (POINT{49, 10}));
    ClipCursor(nullptr);
    GetClipCursor(&got);
    EXPECT_EQ(got, (RECT{0, 0, 1024, 768}));
}

using Keyboard = WindowTest;

struct LParamCase {
    UINT repeat;
    UINT scan;
    bool extended, alt, wasDown, released;
    uint32_t expected;
};

using Wheel = WindowTest;

// A notch of the wheel where the pointer is: a window with a vertical scroll bar that has somewhere
// to go scrolls by the lines per notch (3 by default) and ends the scroll; a window without one
// that holds a shown vertical scroll-bar control scrolls by that control over the rows beside it
// (left of it) and the bar itself, the steps coming with the control's handle; a child without
// either, or with nothing to scroll, passes the wheel to its parent; a fine wheel's small turns add
// up to lines.
TEST_F(Wheel, ScrollsTheWindowWithAScrollBarOrPassesToTheParent)
{
    const std::string down = std::to_string(SB_LINEDOWN);
    const std::string up = std::to_string(SB_LINEUP);
    const std::string end = std::to_string(SB_ENDSCROLL);
    struct Case {
        const char* name;
        POINT at;
        std::vector<int> turns;
        std::vector<std::string> scrolls;  // "window:code" of the WM_VSCROLL messages sent
    };
    const Case cases[] = {
        {"a notch down over a list",
         {300, 100},
         {-120},
         {"list:" + down, "list:" + down, "list:" + down, "list:" + end}},
        {"two notches up over a list",
         {300, 100},
         {240},
         {"list:" + up, "list:" + up, "list:" + up, "list:" + up, "list:" + up, "list:" + up, "list:" + end}},
        {"a pane without a scroll bar",
         {100, 100},
         {-120},
         {"top:" + down, "top:" + down, "top:" + down, "top:" + end}},
        {"a scroll bar with nothing to scroll",
         {100, 300},
         {120},
         {"top:" + up, "top:" + up, "top:" + up, "top:" + end}},
        {"a fine wheel's small turns",
         {300, 100},
         {-20, -20, -40},
         {"list:" + down, "list:" + end, "list:" + down, "list:" + end}},
        {"rows beside their scroll-bar control",
         {450, 100},
         {-120},
         {"rows:" + down + " by bar", "rows:" + down + " by bar", "rows:" + down + " by bar",
          "rows:" + end + " by bar"}},
        {"the scroll-bar control itself",
         {567, 100},
         {120},
         {"rows:" + up + " by bar", "rows:" + up + " by bar", "rows:" + up + " by bar", "rows:" + end + " by bar"}},
        {"a pane right of the scroll-bar control",
         {600, 100},
         {-120},
         {"top:" + down, "top:" + down, "top:" + down, "top:" + end}},
        {"rows beside a hidden scroll-bar control",
         {450, 300},
         {-120},
         {"top:" + down, "top:" + down, "top:" + down, "top:" + end}},
    };
    RecordingWnd* top = Top("top", RECT{0, 0, 640, 400}, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    RecordingWnd* pane = Child("pane", top, RECT{10, 10, 200, 200});
    RecordingWnd* list = Child("list", top, RECT{210, 10, 390, 200}, 0, WS_VISIBLE | WS_VSCROLL);
    RecordingWnd* full = Child("full", top, RECT{10, 210, 200, 390}, 0, WS_VISIBLE | WS_VSCROLL);
    // Rows that a scroll-bar control beside them scrolls (a title list and its bar) with a pane right
    // of the bar (a description), and rows whose bar is hidden (everything fits).
    RecordingWnd* rows = Child("rows", top, RECT{400, 10, 620, 200});
    Child("row", rows, RECT{0, 0, 150, 24});
    RecordingWnd* bar = Child("bar", rows, RECT{160, 0, 175, 190}, 0, WS_VISIBLE | SBS_VERT, "ScrollBar");
    Child("aside", rows, RECT{180, 0, 220, 190});
    RecordingWnd* fitting = Child("fitting", top, RECT{400, 210, 620, 390});
    RecordingWnd* hidden = Child("hidden", fitting, RECT{160, 0, 175, 190}, 0, SBS_VERT, "ScrollBar");
    ::SetScrollRange(top->m_hWnd, SB_VERT, 0, 100, FALSE);
    ::SetScrollRange(list->m_hWnd, SB_VERT, 0, 40, FALSE);
    ::SetScrollRange(full->m_hWnd, SB_VERT, 0, 0, FALSE);
    ::SetScrollRange(bar->m_hWnd, SB_CTL, 0, 400, FALSE);
    ::SetScrollRange(hidden->m_hWnd, SB_CTL, 0, 400, FALSE);
    for (RecordingWnd* w : {top, pane, list, full, rows, fitting})
        w->watched = {WM_VSCROLL};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        for (const int turn : c.turns) {
            platform::DeliverWheel(c.at, turn, 0);
            platform::PumpMessages();
        }
        std::vector<std::string> got;
        for (const Sent& s : log) {
            got.push_back(s.window + ":" + std::to_string(LOWORD(s.wParam)));
            if (s.lParam == static_cast<LPARAM>(bar->m_hWnd.id))
                got.back() += " by bar";
            else if (s.lParam != 0)
                got.back() += " by another window";
        }
        EXPECT_EQ(got, c.scrolls);
    }
}

TEST_F(Keyboard, KeyLParamIsPackedAsTheSystemPacksIt)
{
    const LParamCase cases[] = {
        {1, 0x1E, false, false, false, false, 0x001E0001u},
        {3, 0x1E, false, false, true, false, 0x401E0003u},
        {1, 0x48, true, false, true, true, 0xC1480001u},
        {1, 0x3E, false, true, false, false, 0x203E0001u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            static_cast<uint32_t>(platform::MakeKeyLParam(c.repeat, c.scan, c.extended, c.alt, c.wasDown, c.released)),
            c.expected);
}

TEST_F(Keyboard, KeysGoToTheFocusWindowAndTheStateFollowsTheTakenMessages)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* edit = Child("edit", top, RECT{0, 0, 50, 20});
    edit->SetFocus();
    std::vector<SHORT> ctrlWhenHandled;
    edit->watched = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP};
    edit->onMessage = [&](UINT m, WPARAM wp, LPARAM) {
        if ((m == WM_KEYDOWN || m == WM_KEYUP) && wp == 'C')
            ctrlWhenHandled.push_back(GetKeyState(VK_CONTROL));
    };
    platform::DeliverKey(VK_CONTROL, true);
    platform::DeliverKey('C', true);
    platform::DeliverKey('C', true);  // held: a repeat
    platform::DeliverKey(VK_CONTROL, false);
    platform::DeliverKey('C', false);
    // Not yet taken from the queue: GetKeyState has not seen them, GetAsyncKeyState has.
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState('C') & 0x8000, 0);
    platform::PumpMessages();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1].lParam & (1 << 30), 0);
    EXPECT_NE(log[2].lParam & (1 << 30), 0);  // the repeat says the key was down
    EXPECT_NE(static_cast<uint32_t>(log[4].lParam) & 0x80000000u, 0u);
    ASSERT_EQ(ctrlWhenHandled.size(), 3u);
    EXPECT_TRUE(ctrlWhenHandled[0] & 0x8000);
    EXPECT_TRUE(ctrlWhenHandled[1] & 0x8000);
    EXPECT_FALSE(ctrlWhenHandled[2] & 0x8000);  // released before the last C went up
    EXPECT_LT(ctrlWhenHandled[0], 0);           // a down key reads negative as a SHORT
}

TEST_F(Keyboard, CapsLockTogglesOnEachPressAndTestsCanSetKeys)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    (void)top;
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    platform::DeliverKey(VK_CAPITAL, true);
    platform::DeliverKey(VK_CAPITAL, true);  // a repeat does not toggle
    platform::DeliverKey(VK_CAPITAL, false);
    platform::PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    platform::DeliverKey(VK_CAPITAL, true);
    platform::PumpMessages();
    EXPECT_EQ(static_cast<uint16_t>(GetKeyState(VK_CAPITAL)), 0x8000);
    platform::SetKeyState(VK_SHIFT, true);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    platform::SetKeyState(VK_NUMLOCK, false, true);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK), 1);
    // Left and right keys also move their common key.
    platform::DeliverKey(VK_LCONTROL, true);
    platform::PumpMessages();
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_LCONTROL) & 0x8000);
}

TEST_F(Keyboard, AltMakesSystemKeysAndWithoutFocusTheActiveWindowGetsThem)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    top->watched = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP, WM_SYSCHAR, WM_CHAR};
    ASSERT_EQ(GetFocus(), top->m_hWnd);
    platform::DeliverKey(VK_MENU, true);
    platform::DeliverKey('F', true);
    platform::DeliverChar('f', platform::MakeKeyLParam(1, 0, false, true, false, false));
    platform::DeliverKey('F', false);
    platform::DeliverKey(VK_MENU, false);
    platform::DeliverKey(VK_F10, true);
    SetFocus(HWND());
    platform::DeliverKey('X', true);
    platform::PumpMessages();
    std::vector<UINT> got;
    for (const Sent& s : log)
        got.push_back(s.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP, WM_SYSKEYDOWN,
                                      WM_SYSKEYDOWN}));
    EXPECT_NE(log[1].lParam & (1 << 29), 0);  // Alt held
    EXPECT_EQ(log[5].lParam & (1 << 29), 0);  // F10 alone
}

}  // namespace
