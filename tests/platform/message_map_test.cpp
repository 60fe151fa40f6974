// Typed message-map entries: each ON_WM_* entry hands its handler the framework's decoded
// parameters and answers the handler's result; the base handlers do the default handling.
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes "null" for a missing window, so the expected texts can tell it from a window that was
// found.
std::string Name(const CWnd* w) { return w ? w->GetWindowTextString() : "null"; }
std::string Pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Writes each call with its decoded parameters.
class TypedWnd : public CWnd {
public:
    // Holds the calls in the order they came. It also collects messages sent while the window is
    // created, so it is cleared before anything is compared.
    std::vector<std::string> calls;

protected:
    void Note(std::string call) { calls.push_back(std::move(call)); }

    // Returning 0 lets the creation go on; -1 would abandon it. The name is read without a null
    // check, so a window of this class needs a title.
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        Note("Create " + std::string(cs->lpszName));
        return 0;
    }
    afx_msg void OnDestroy() { Note("Destroy"); }
    // Leaves out the base handler, which would destroy the window; the later rows of the table
    // still need it.
    afx_msg void OnClose() { Note("Close"); }
    afx_msg void OnPaint() { Note("Paint"); }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        Note("Size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnMove(int x, int y) { Note("Move " + Pt(CPoint(x, y))); }
    afx_msg void OnShowWindow(BOOL show, UINT status)
    {
        Note("ShowWindow " + std::to_string(show) + " " + std::to_string(status));
    }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized)
    {
        Note("Activate " + std::to_string(state) + " " + Name(other) + " " + std::to_string(minimized));
    }
    afx_msg void OnSetFocus(CWnd* old) { Note("SetFocus " + Name(old)); }
    afx_msg void OnKillFocus(CWnd* next) { Note("KillFocus " + Name(next)); }
    afx_msg void OnTimer(UINT_PTR id) { Note("Timer " + std::to_string(id)); }
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags) { Key("KeyDown", key, repeat, flags); }
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags) { Key("KeyUp", key, repeat, flags); }
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags) { Key("Char", ch, repeat, flags); }
    afx_msg void OnMouseMove(UINT flags, CPoint p) { Mouse("MouseMove", flags, p); }
    afx_msg void OnLButtonDown(UINT flags, CPoint p) { Mouse("LButtonDown", flags, p); }
    afx_msg void OnLButtonUp(UINT flags, CPoint p) { Mouse("LButtonUp", flags, p); }
    afx_msg void OnLButtonDblClk(UINT flags, CPoint p) { Mouse("LButtonDblClk", flags, p); }
    afx_msg void OnRButtonDown(UINT flags, CPoint p) { Mouse("RButtonDown", flags, p); }
    afx_msg void OnRButtonUp(UINT flags, CPoint p) { Mouse("RButtonUp", flags, p); }
    // The bar is null when the message names no scroll-bar control, as with a window's own scroll
    // bars.
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        Note("VScroll " + std::to_string(code) + " " + std::to_string(pos) + " " + Name(bar));
    }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        Note("HScroll " + std::to_string(code) + " " + std::to_string(pos) + " " + Name(bar));
    }
    // The hit code is printed as a signed number because HTERROR is -2; as a UINT it would read
    // 4294967294. TRUE is returned so that the test can see the handler's own answer come back.
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message)
    {
        Note("SetCursor " + Name(wnd) + " " + std::to_string(static_cast<int>(hit)) + " " + std::to_string(message));
        return TRUE;
    }
    afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message)
    {
        Note("MouseActivate " + Name(top) + " " + std::to_string(hit) + " " + std::to_string(message));
        // A non-zero answer, so a result dropped on the way back to SendMessage would show up as a
        // mismatch.
        return MA_NOACTIVATE;
    }
    afx_msg LRESULT OnNcHitTest(CPoint p)
    {
        Note("NcHitTest " + Pt(p));
        return HTCAPTION;
    }
    afx_msg void OnCaptureChanged(CWnd* next) { Note("CaptureChanged " + Name(next)); }
    afx_msg void OnEnable(BOOL on) { Note("Enable " + std::to_string(on)); }
    // The pointer leads to the sender's own structure, so the size printed is the one the test put
    // there.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { Note("GetMinMaxInfo " + Pt(info->ptMaxSize)); }

private:
    // Shared by the three key handlers: repeat is the low word of lParam and flags the high word,
    // both printed in decimal.
    void Key(const char* what, UINT key, UINT repeat, UINT flags)
    {
        Note(std::string(what) + " " + std::to_string(key) + " " + std::to_string(repeat) + " " +
             std::to_string(flags));
    }
    // Shared by the mouse handlers: flags come from wParam, the point from the two halves of
    // lParam.
    void Mouse(const char* what, UINT flags, CPoint p)
    {
        Note(std::string(what) + " " + std::to_string(flags) + " " + Pt(p));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TypedWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_SHOWWINDOW()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_SETCURSOR()
ON_WM_MOUSEACTIVATE()
ON_WM_NCHITTEST()
ON_WM_CAPTURECHANGED()
ON_WM_ENABLE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

LPARAM Packed(int lo, int hi) { return MAKELPARAM(static_cast<WORD>(lo), static_cast<WORD>(hi)); }

// Keeps one window that records its calls and two others for its messages to refer to. Their
// titles, "other" and "bar", are what the expected texts contain.
class TypedEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the body can rely on
        // three live windows.
        ASSERT_TRUE(other.CreateEx(0, "Test", "other", 0, RECT{0, 0, 10, 10}, HWND(), 0));
        ASSERT_TRUE(bar.CreateEx(0, "ScrollBar", "bar", 0, RECT{0, 0, 10, 10}, HWND(), 0));
        ASSERT_TRUE(w.CreateEx(0, "Test", "typed", 0, RECT{0, 0, 100, 100}, HWND(), 0));
        // Creating the window has already run some handlers; their notes are dropped.
        w.calls.clear();
    }
    // Gives the number of a window's handle, which is how messages carry a window in wParam or
    // lParam.
    WPARAM Id(const CWnd& wnd) const { return wnd.m_hWnd.id; }

    CWnd other;
    // Declared as a CScrollBar so that its handle leads back to a scroll-bar object; the plain
    // window beside it is the counter-example for WM_HSCROLL.
    CScrollBar bar;
    TypedWnd w;
};

TEST_F(TypedEntries, DecodeTheParametersForTheirHandlers)
{
    // Both structures must outlive the loop, since the table stores their addresses as LPARAM
    // values.
    MINMAXINFO info;
    info.ptMaxSize = POINT{640, 480};
    CREATESTRUCT cs;
    cs.lpszName = "made";
    const WPARAM otherId = Id(other);
    // A row holds the message as sent, the text its handler should note and the result SendMessage
    // should return. Words are widened by meaning: 40000 stays 40000 as a size, though as a signed
    // word it would be -25536, while -8 is packed as 65528 and must come back as -8. For
    // WM_KEYDOWN, the low word 3 is the repeat count and the high word 0x401E prints as 16414.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
        LRESULT result;
    } cases[] = {
        {WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), "Create made", 0},
        {WM_DESTROY, 0, 0, "Destroy", 0},
        {WM_CLOSE, 0, 0, "Close", 0},
        {WM_PAINT, 0, 0, "Paint", 0},
        {WM_SIZE, 2, Packed(300, 200), "Size 2 300x200", 0},
        {WM_SIZE, 0, Packed(40000, 5), "Size 0 40000x5", 0},  // sizes are unsigned
        {WM_MOVE, 0, Packed(-8, 12), "Move -8,12", 0},        // places are signed
        {WM_SHOWWINDOW, TRUE, 3, "ShowWindow 1 3", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), static_cast<LPARAM>(otherId), "Activate 2 other 1", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0, "Activate 0 null 0", 0},
        {WM_SETFOCUS, otherId, 0, "SetFocus other", 0},
        {WM_KILLFOCUS, 0, 0, "KillFocus null", 0},
        {WM_TIMER, 77, 0, "Timer 77", 0},
        {WM_KEYDOWN, 'A', Packed(3, 0x401E), "KeyDown 65 3 16414", 0},
        {WM_KEYUP, 'A', Packed(1, 0xC01E), "KeyUp 65 1 49182", 0},
        {WM_CHAR, 'a', Packed(1, 0x1E), "Char 97 1 30", 0},
        {WM_MOUSEMOVE, MK_LBUTTON, Packed(-3, 4), "MouseMove 1 -3,4", 0},
        {WM_LBUTTONDOWN, MK_SHIFT, Packed(5, 6), "LButtonDown 4 5,6", 0},
        {WM_LBUTTONUP, 0, Packed(5, 6), "LButtonUp 0 5,6", 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, Packed(7, 8), "LButtonDblClk 1 7,8", 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, Packed(1, 2), "RButtonDown 2 1,2", 0},
        {WM_RBUTTONUP, 0, Packed(1, 2), "RButtonUp 0 1,2", 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42), 0, "VScroll 5 42 null", 0},
        {WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), static_cast<LPARAM>(Id(bar)), "HScroll 1 0 bar", 0},
        // A plain window is no scroll-bar control.
        {WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), static_cast<LPARAM>(otherId), "HScroll 1 0 null", 0},
        {WM_SETCURSOR, otherId, Packed(HTERROR, WM_LBUTTONDOWN), "SetCursor other -2 513", TRUE},
        {WM_MOUSEACTIVATE, otherId, Packed(HTCLIENT, WM_LBUTTONDOWN), "MouseActivate other 1 513", MA_NOACTIVATE},
        {WM_NCHITTEST, 0, Packed(-20, 30), "NcHitTest -20,30", HTCAPTION},
        {WM_CAPTURECHANGED, 0, static_cast<LPARAM>(otherId), "CaptureChanged other", 0},
        {WM_ENABLE, FALSE, 0, "Enable 0", 0},
        {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), "GetMinMaxInfo 640,480", 0},
    };
    for (const Case& c : cases) {
        // Without this, notes from earlier rows would remain and the comparison with a single call
        // would fail.
        w.calls.clear();
        EXPECT_EQ(w.SendMessage(c.message, c.wParam, c.lParam), c.result) << c.call;
        // Compares the whole list, so a handler that ran twice, or a second handler set off by the
        // message, fails the row too.
        EXPECT_EQ(w.calls, std::vector<std::string>{c.call});
    }
}

// A handler that calls the base class's handler gets the default handling.
class ClosingWnd : public CWnd {
public:
    // Counted in the C++ object, so it can still be read after the window itself is destroyed.
    int closes = 0;
    bool cursorDefault = false;

protected:
    // Counts before calling the base handler, because that call destroys the window.
    afx_msg void OnClose()
    {
        ++closes;
        CWnd::OnClose();
    }
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message)
    {
        cursorDefault = true;
        // The base answer is passed on unchanged, so the sender sees the default result and not
        // one made up here.
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingWnd, CWnd)
ON_WM_CLOSE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST(TypedHandlers, TheBaseHandlerDoesTheDefaultHandling)
{
    // The object lives on the stack and is separate from its window, so its members stay valid
    // after WM_CLOSE.
    ClosingWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", 0, RECT{0, 0, 50, 50}, HWND(), 0));
    // Over no part of the window the default answer is FALSE.
    EXPECT_EQ(w.SendMessage(WM_SETCURSOR, w.m_hWnd.id, Packed(HTNOWHERE, WM_MOUSEMOVE)), FALSE);
    // Shows that the FALSE above came through the override and its base call, not from a message
    // that missed the map.
    EXPECT_TRUE(w.cursorDefault);
    w.SendMessage(WM_CLOSE);
    // One close message means one call: the default handling must not send WM_CLOSE to the handler
    // again.
    EXPECT_EQ(w.closes, 1);
    EXPECT_FALSE(w.m_hWnd);  // the default handling of WM_CLOSE destroys the window
}

}  // namespace
