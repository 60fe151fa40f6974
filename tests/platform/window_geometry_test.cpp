// System metrics and colours, the client area inside the frame, placement messages, size limits,
// maximizing, centring, z-order and hit-testing.
#include "WindowTestSupport.h"

#include "platform/window/WindowPos.h"

namespace {

using windowtest::RecordingWnd;
using windowtest::WindowTest;

using Metrics = WindowTest;

// The geometry figures further down rest on these defaults: a caption of 19, a dialog frame of 3,
// a sizing frame of 4 and scroll bars of 16. Changing a default here therefore moves the expected
// rectangles of the other tests as well.
TEST_F(Metrics, WindowsLikeDefaultsThatTestsReplace)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // An index with no value behind it answers 0, as a caller of the real function would see, and
    // raises no error.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(GetDialogBaseUnits())), 8);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(GetDialogBaseUnits())), 16);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(192, 192, 192));

    platform::SetSystemMetric(SM_CXSCREEN, 1920);
    platform::SetSystemMetric(SM_CYSCREEN, 1080);
    platform::SetSysColorValue(COLOR_BTNFACE, RGB(1, 2, 3));
    platform::SetDialogBaseUnits(7, 15);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    // The width goes in the low word and the height in the high one, so 7 and 15 pack to 15 *
    // 65536 + 7 = 983047.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(7, 15));
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (RECT{0, 0, 1920, 1080}));  // no work area set: the whole screen
    // A work area set by hand takes the place of the screen's size, here ending 40 pixels above
    // its bottom edge.
    platform::SetWorkArea(RECT{0, 0, 1920, 1040});
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
    // An action that is not served reports failure, so a caller has to look at the result before
    // it reads the rectangle.
    EXPECT_FALSE(SystemParametersInfo(0x0001, 0, &work, 0));
    // Resetting drops the overrides: the button face goes from RGB(1, 2, 3) back to its default
    // grey.
    platform::ResetSystemSettings();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

// One row of the table below. The client rectangle is the same for each row, so the distance of an
// expected edge from 100 or 200 is the thickness of the frame on that side.
struct AdjustCase {
    // Printed when the row fails, since the rectangles alone don't tell which frame was meant.
    const char* what;
    DWORD style;
    DWORD exStyle;
    // A menu bar adds its 19 pixels at the top edge only.
    BOOL menu;
    RECT expected;  // from the client rectangle {100, 100, 200, 200}
};

// WindowTest brings the window set-up and WithParamInterface hands the body one row at a time
// through GetParam.
class AdjustWindowRects : public WindowTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustWindowRects, GrowTheClientByTheFrame)
{
    const AdjustCase& c = GetParam();
    RECT r{100, 100, 200, 200};
    // The rectangle is both input and output: it goes in as the client area and comes back as the
    // whole window. The menu flag comes before the extended style in the call, but after it in
    // AdjustCase.
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle));
    EXPECT_EQ(r, c.expected) << c.what;
}

// Thicknesses add up: a static edge of 1 and a border of 1 make 2. WS_CAPTION already contains the
// border and dialog frame bits, yet its sides are 3 and not 4, because the dialog frame takes the
// border's place. The top edge also carries the caption, so it is 97 - 19 = 78, with a menu and
// sizing frame 96 - 19 - 19 = 58, and with the smaller tool window caption 97 - 15 = 82.
INSTANTIATE_TEST_SUITE_P(
    Table, AdjustWindowRects,
    ::testing::Values(
        AdjustCase{"plain child", WS_CHILD, 0, FALSE, RECT{100, 100, 200, 200}},
        AdjustCase{"border", WS_CHILD | WS_BORDER, 0, FALSE, RECT{99, 99, 201, 201}},
        AdjustCase{"client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, RECT{98, 98, 202, 202}},
        AdjustCase{"static edge and border", WS_CHILD | WS_BORDER, WS_EX_STATICEDGE, FALSE, RECT{98, 98, 202, 202}},
        AdjustCase{"dialog frame", WS_POPUP | WS_DLGFRAME, 0, FALSE, RECT{97, 97, 203, 203}},
        AdjustCase{"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, RECT{97, 97, 203, 203}},
        AdjustCase{"caption", WS_POPUP | WS_CAPTION, 0, FALSE, RECT{97, 97 - 19, 203, 203}},
        AdjustCase{"overlapped window with menu", WS_OVERLAPPEDWINDOW, 0, TRUE, RECT{96, 96 - 19 - 19, 204, 204}},
        AdjustCase{"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE,
                   RECT{97, 97 - 15, 203, 203}}));

using Geometry = WindowTest;

TEST_F(Geometry, TheClientAreaIsWhatFrameAndScrollBarsLeave)
{
    RecordingWnd* top = Top("top", RECT{100, 50, 500, 450}, WS_VISIBLE | WS_POPUP | WS_CAPTION);
    RecordingWnd* child = Child("child", top, RECT{10, 20, 110, 120}, 3, WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    RECT cr;
    top->GetClientRect(&cr);
    // The window is 400 by 400. The dialog frame takes 3 on each side and the caption 19 more at
    // the top, which leaves 394 by 375.
    EXPECT_EQ(cr, (RECT{0, 0, 400 - 6, 400 - 6 - 19}));
    child->GetClientRect(&cr);
    // The border takes 1 on each side and the vertical scroll bar 16 of the width: 82 by 98 remain
    // of 100 by 100.
    EXPECT_EQ(cr, (RECT{0, 0, 100 - 2 - 16, 100 - 2}));
    POINT p{0, 0};
    child->ClientToScreen(&p);
    // A child is placed in its parent's client area, so the sum runs through both frames: the
    // parent's corner, its frame and caption, the child's offset, then the child's own border.
    // That gives (114, 93).
    EXPECT_EQ(p, (POINT{100 + 3 + 10 + 1, 50 + 3 + 19 + 20 + 1}));
    child->ScreenToClient(&p);
    EXPECT_EQ(p, (POINT{0, 0}));
    RECT wr;
    child->GetWindowRect(&wr);
    // The window rectangle starts at the outside of the border, one pixel up and left of the
    // client origin found above.
    EXPECT_EQ(wr, (RECT{113, 92, 213, 192}));
    // The framework's window calculation: with the client edge only when asked for the outside.
    child->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    RECT calc{0, 0, 50, 50};
    // With adjustBorder the client edge is left out and only the border's 1 pixel is added,
    // although the style is set.
    child->CalcWindowRect(&calc, adjustBorder);
    EXPECT_EQ(calc, (RECT{-1, -1, 51, 51}));
    // CalcWindowRect grows the rectangle in place, so it has to be filled again before the second
    // call.
    calc = RECT{0, 0, 50, 50};
    child->CalcWindowRect(&calc, adjustOutside);
    // Border and client edge together: 1 + 2 = 3 on each side.
    EXPECT_EQ(calc, (RECT{-3, -3, 53, 53}));
}

TEST_F(Geometry, PlacementMessagesCanChangeThePlaceAndReportTheClientArea)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 300, 300});
    RecordingWnd* list = Child("list", top, RECT{0, 0, 100, 100}, 100, WS_VISIBLE | WS_BORDER);
    // Set after the window was created, so the log holds just what the move below causes and its
    // indexes can be relied on.
    list->watched = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    // A list box keeps an integral height: its WM_WINDOWPOSCHANGING trims the height to whole lines.
    list->onMessage = [](UINT m, WPARAM, LPARAM lp) {
        if (m != WM_WINDOWPOSCHANGING)
            return;
        auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
        // With SWP_NOSIZE the height in the structure carries no request, so it is left as it is.
        // Otherwise the 2 pixels of border are taken off before the rest is cut to lines of 16:
        // for 100 the remainder of 98 is 2, and 98 is left, which is six lines and the border.
        if (!(wp->flags & SWP_NOSIZE))
            wp->cy -= (wp->cy - 2) % 16;
    };
    list->MoveWindow(5, 6, 120, 100);
    RECT r;
    list->GetWindowRect(&r);
    // The handler's change to the structure decides the final height: 98 and not the 100 asked
    // for.
    EXPECT_EQ(r, (RECT{5, 6, 125, 6 + 98}));
    std::vector<UINT> order;
    for (const auto& s : log)
        order.push_back(s.message);
    // The order matters to a handler: the place can still be changed in the first message, while
    // the other three report what has been settled.
    EXPECT_EQ(order, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(log[3].lParam, MAKELPARAM(118, 96));  // client size inside the border
    EXPECT_EQ(log[2].lParam, MAKELPARAM(6, 7));     // client origin in the parent

    // Nothing changes: no WM_MOVE, no WM_SIZE.
    log.clear();
    // The height is 98 already, so the handler trims nothing ((98 - 2) % 16 is 0) and the place
    // stays identical.
    list->SetWindowPos(nullptr, 5, 6, 120, 98, SWP_NOZORDER);
    for (const auto& s : log)
        EXPECT_TRUE(s.message == WM_WINDOWPOSCHANGING || s.message == WM_WINDOWPOSCHANGED) << s.message;
    // Showing a scroll bar narrows the client area: WM_SIZE without a move.
    log.clear();
    list->ShowScrollBar(SB_VERT, TRUE);
    // The window rectangle stays the same here; it is the client width that drops from 118 to 102,
    // and that alone calls for WM_SIZE.
    ASSERT_EQ(Of(WM_SIZE).size(), 1u);
    EXPECT_TRUE(Of(WM_MOVE).empty());
    EXPECT_EQ(log.back().lParam, MAKELPARAM(118 - 16, 96));
}

// A frame that bounds its size as the main frame does with "LockSize".
class LockedFrame : public RecordingWnd {
public:
    // Registered through ON_MESSAGE, so it gets the raw parameters and has to cast lp itself. When
    // lockTo.x is 0 the structure keeps the values it came with, which is how the window is
    // unlocked.
    LRESULT OnGetMinMaxInfo(WPARAM, LPARAM lp)
    {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        ++asked;
        if (lockTo.x) {
            // Equal lower and upper bounds leave one possible size. ptMaxSize is not touched: the
            // upper track size bounds the maximized window too.
            info->ptMinTrackSize = lockTo;
            info->ptMaxTrackSize = lockTo;
            // Centres 800 by 600 on a screen of 1920 by 1080: (1920 - 800) / 2 = 560 and (1080 -
            // 600) / 2 = 240.
            info->ptMaxPosition = POINT{560, 240};
        }
        return 0;
    }
    // Has to be set before CreateEx, because the handler is already called during creation.
    POINT lockTo;
    int asked = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LockedFrame, RecordingWnd)
ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
END_MESSAGE_MAP()

TEST_F(Geometry, TrackSizesBoundASizeableWindowAndItsMaximizedSize)
{
    platform::SetSystemMetric(SM_CXSCREEN, 1920);
    platform::SetSystemMetric(SM_CYSCREEN, 1080);
    LockedFrame frame;
    frame.lockTo = POINT{800, 600};
    ASSERT_TRUE(frame.CreateEx(0, "Frame", "f", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, RECT{0, 0, 1920, 1080}, HWND(), 0));
    EXPECT_GE(frame.asked, 1);  // asked before its creation message
    RECT r;
    frame.GetWindowRect(&r);
    // The rectangle passed to CreateEx covers the screen, but the maximized place comes from the
    // handler: 560 + 800 = 1360 and 240 + 600 = 840.
    EXPECT_EQ(r, (RECT{560, 240, 1360, 840}));
    EXPECT_TRUE(frame.IsZoomed());
    // Restored, it keeps within the track sizes too.
    frame.ShowWindow(SW_RESTORE);
    frame.MoveWindow(0, 0, 1000, 300);
    frame.GetWindowRect(&r);
    // Both bounds act in one call: the width of 1000 is cut to 800 and the height of 300 is raised
    // to 600.
    EXPECT_EQ(r, (RECT{0, 0, 800, 600}));
    // Unlocked, a maximized window covers the work area with its frame outside it.
    frame.lockTo = POINT{};
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    frame.GetWindowRect(&r);
    // With no work area set, the whole screen counts. The sizing frame of 4 lies beyond each edge,
    // so the range is -4 to 1920 + 4 across and -4 to 1080 + 4 down.
    EXPECT_EQ(r, (RECT{-4, -4, 1924, 1084}));
    frame.ShowWindow(SW_RESTORE);
    frame.GetWindowRect(&r);
    // The place held before maximizing is remembered and comes back.
    EXPECT_EQ(r, (RECT{0, 0, 800, 600}));
}

TEST_F(Geometry, CentringUsesTheParentTheOwnerOrTheWorkArea)
{
    platform::SetWorkArea(RECT{0, 20, 1000, 720});
    RecordingWnd* owner = Top("owner", RECT{100, 100, 500, 400}, WS_VISIBLE | WS_POPUP);
    RecordingWnd* owned = Top("owned", RECT{0, 0, 100, 50}, WS_POPUP, 0, owner);
    owned->CenterWindow();
    RECT r;
    owned->GetWindowRect(&r);
    // The owner's middle is (300, 250); half of 100 by 50 taken off gives the corner (250, 225).
    EXPECT_EQ(r, (RECT{250, 225, 350, 275}));
    RecordingWnd* alone = Top("alone", RECT{0, 0, 200, 100}, WS_POPUP);
    alone->CenterWindow();
    alone->GetWindowRect(&r);
    // Without an owner the work area counts, not the screen. Its middle is (500, 370), as it
    // starts at 20 and ends at 720.
    EXPECT_EQ(r, (RECT{400, 320, 600, 420}));
    RecordingWnd* child = Child("child", owner, RECT{0, 0, 40, 20});
    child->CenterWindow();
    child->GetWindowRect(&r);
    // A child is centred in its parent's client area, 400 by 300 here: (400 - 40) / 2 = 180 and
    // (300 - 20) / 2 = 140. GetWindowRect answers in screen coordinates, hence the 100 added to
    // each.
    EXPECT_EQ(r, (RECT{100 + 180, 100 + 140, 100 + 220, 100 + 160}));
}

TEST_F(Geometry, APopupWithAParentIsAnOwnedTopLevelWindow)
{
    RecordingWnd* frame = Top("frame", RECT{100, 100, 500, 500});
    RecordingWnd* view = Child("view", frame, RECT{0, 0, 400, 400});
    RecordingWnd* hint = Top("hint", RECT{600, 10, 700, 40}, WS_POPUP, 0, view);
    // Screen coordinates, owned by the view's top-level window, found by GetParent as Windows does.
    RECT r;
    hint->GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{600, 10, 700, 40}));
    // The view was passed as the parent, but a child window can't own another, so its top-level
    // window becomes the owner.
    EXPECT_EQ(GetWindow(hint->m_hWnd, GW_OWNER), frame->m_hWnd);
    EXPECT_EQ(hint->GetParent(), frame);
    // Ownership is not parenthood: GetParent answers the frame, and yet the popup is no child of
    // it.
    EXPECT_FALSE(frame->IsChild(hint));
    EXPECT_EQ(hint->GetTopLevelParent(), frame);
    // An owned window goes with its owner.
    const HWND h = hint->m_hWnd;
    // The popup's handle was copied beforehand, so that it can still be asked about once the
    // window is gone.
    frame->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
}

using ZOrder = WindowTest;

TEST_F(ZOrder, SiblingsStackNewestBelowAndMoveOnRequest)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 100, 100});
    RecordingWnd* a = Child("a", top, RECT{});
    RecordingWnd* b = Child("b", top, RECT{});
    RecordingWnd* c = Child("c", top, RECT{});
    // Walks the siblings from the top of the stack to the bottom and joins their one-letter names.
    // The cast relies on each child of top being a RecordingWnd.
    auto order = [&] {
        std::string s;
        for (HWND h = GetWindow(top->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            s += static_cast<RecordingWnd*>(CWnd::FromHandle(h))->name;
        return s;
    };
    EXPECT_EQ(order(), "abc");  // creation order, first on top (the tab order of dialogs)
    EXPECT_EQ(GetTopWindow(top->m_hWnd), a->m_hWnd);
    EXPECT_EQ(GetWindow(c->m_hWnd, GW_HWNDPREV), b->m_hWnd);
    EXPECT_EQ(GetWindow(a->m_hWnd, GW_HWNDLAST), c->m_hWnd);
    c->BringWindowToTop();
    EXPECT_EQ(order(), "cab");
    // The zeros for place and size are ignored because of the two flags; only the order changes.
    c->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "abc");
    a->SetWindowPos(b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // just below b
    // The window passed is the one to be placed under: taking a out of "abc" leaves "bc", and
    // behind b it makes "bac".
    EXPECT_EQ(order(), "bac");
    // Moving without changing the order.
    b->SetWindowPos(nullptr, 5, 5, 10, 10, SWP_NOZORDER);
    EXPECT_EQ(order(), "bac");
    // A window moved to another parent comes to the top there.
    RecordingWnd* other = Top("other", RECT{0, 0, 100, 100});
    RecordingWnd* d = Child("d", other, RECT{});
    a->SetParent(other);
    EXPECT_EQ(GetWindow(other->m_hWnd, GW_CHILD), a->m_hWnd);
    EXPECT_EQ(GetWindow(a->m_hWnd, GW_HWNDNEXT), d->m_hWnd);
    // The old parent's chain closes over the gap that a leaves.
    EXPECT_EQ(order(), "bc");
}

TEST_F(ZOrder, TopmostWindowsStayAboveTheOthers)
{
    RecordingWnd* a = Top("a", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* b = Top("b", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
    // The same walk for top-level windows, which have no common parent to start from and come from
    // the platform's own list, topmost first.
    auto names = [] {
        std::string s;
        for (HWND h : platform::TopLevelWindows())
            s += static_cast<RecordingWnd*>(CWnd::FromHandle(h))->name;
        return s;
    };
    EXPECT_EQ(names(), "ba");  // a new top-level window comes on top
    a->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(a->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(names(), "ab");
    b->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(names(), "ab");  // the top of the ordinary windows is below the topmost ones
    RecordingWnd* c = Top("c", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
    // The list has two bands. A new window goes to the top of the ordinary band, above b but still
    // below the topmost a.
    EXPECT_EQ(names(), "acb");
    a->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(a->GetExStyle() & WS_EX_TOPMOST);
    // Losing the topmost place puts a at the head of the ordinary band, which is where it already
    // stood.
    EXPECT_EQ(names(), "acb");
    // Makes c topmost first, so that the next call has a topmost style to take away.
    c->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    c->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(c->GetExStyle() & WS_EX_TOPMOST);  // the bottom loses the topmost place
    EXPECT_EQ(names(), "abc");
}

TEST_F(ZOrder, OwnedWindowsStayAboveTheirOwner)
{
    RecordingWnd* owner = Top("owner", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* tool = Top("tool", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, 0, owner);
    RecordingWnd* other = Top("other", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE);
    (void)tool;
    other->BringWindowToTop();
    // Raising the owner carries its owned window along: tool ends above owner, and both pass
    // other, which had just been put on top.
    owner->BringWindowToTop();
    std::string s;
    for (HWND h : platform::TopLevelWindows())
        s += static_cast<RecordingWnd*>(CWnd::FromHandle(h))->name + " ";
    EXPECT_EQ(s, "tool owner other ");
}

using HitTesting = WindowTest;

// Answers a fixed hit-test code.
class HitWnd : public RecordingWnd {
public:
    // Changed by the test between queries; the answer is the same for each point.
    LRESULT code = HTCLIENT;
    LRESULT OnNcHitTest(WPARAM, LPARAM) { return code; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HitWnd, RecordingWnd)
ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
END_MESSAGE_MAP()

TEST_F(HitTesting, TheDeepestVisibleEnabledWindowUnlessItIsTransparent)
{
    RecordingWnd* top = Top("top", RECT{0, 0, 200, 200}, WS_VISIBLE | WS_POPUP);
    RecordingWnd* panel = Child("panel", top, RECT{10, 10, 110, 110});
    HitWnd over;
    over.name = "over";
    ASSERT_TRUE(over.CreateEx(0, "Test", "", WS_CHILD | WS_VISIBLE, RECT{20, 20, 60, 60}, panel->m_hWnd, 1));
    // The point (40, 40) lies in all three windows, (15, 15) in panel and top, and (150, 150) in
    // top alone.
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), over.m_hWnd);
    EXPECT_EQ(WindowFromPoint(POINT{15, 15}), panel->m_hWnd);
    EXPECT_EQ(WindowFromPoint(POINT{150, 150}), top->m_hWnd);
    EXPECT_FALSE(WindowFromPoint(POINT{250, 250}));
    over.code = HTTRANSPARENT;
    // A transparent answer hands the search on to the window underneath, here the parent.
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), panel->m_hWnd);
    // Each obstacle is undone before the next one is tried, so that a single cause explains each
    // answer.
    over.code = HTCLIENT;
    over.EnableWindow(FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), panel->m_hWnd);
    over.EnableWindow(TRUE);
    over.ShowWindow(SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), panel->m_hWnd);
}

TEST_F(HitTesting, DefaultAnswersFollowTheFrame)
{
    RecordingWnd* top = Top("top", RECT{100, 100, 300, 300}, WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL);
    // The message carries screen coordinates packed as two words, hence the casts before
    // MAKELPARAM.
    auto hit = [&](int x, int y) {
        return top->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    };
    EXPECT_EQ(hit(150, 150), HTCLIENT);
    // The caption lies inside the sizing frame, from 104 to 123 down, so 110 hits it and the
    // client area begins below.
    EXPECT_EQ(hit(150, 110), HTCAPTION);
    EXPECT_EQ(hit(101, 150), HTLEFT);
    // The corner wins over the plain edges when a point lies in both the right and the bottom
    // frame.
    EXPECT_EQ(hit(299, 299), HTBOTTOMRIGHT);
    // The scroll bar takes the 16 pixels inside the right frame, from 280 to 296; this is its
    // middle, 288.
    EXPECT_EQ(hit(300 - 4 - 8, 150), HTVSCROLL);
    EXPECT_EQ(hit(50, 50), HTNOWHERE);
}

}  // namespace
