// Windows: a tree of objects with 32-bit handles, ids, styles, geometry and visibility that take
// messages through their message maps. Child windows live in their parent's client area; other
// windows are top-level, optionally owned by another top-level window. Siblings, and top-level
// windows among themselves, are kept in z-order. The screen presence (ScreenPresence.h) mirrors
// the windows on the display; service windows (message-only) never show.
#pragma once

#include "platform/Geometry.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Message.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/WindowPos.h"
#include "platform/windef.h"
#include "platform/winconst.h"

#include <memory>
#include <string>
#include <vector>

class CFont;
class CMenu;
class CScrollBar;

class CDC;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    // The insert-after windows of SetWindowPos.
    static const CWnd& wndTop;
    static const CWnd& wndBottom;
    static const CWnd& wndTopMost;
    static const CWnd& wndNoTopMost;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Creation. PreCreateWindow may change the CREATESTRUCT (class, style, place) first; FALSE
    // cancels. A registered class gives the window its class style and cursor. WM_CREATE's lParam
    // points at the CREATESTRUCT and -1 aborts the creation, leaving no window. `parent`
    // HWND_MESSAGE makes a message-only window; a parent without WS_CHILD in the style makes an
    // owned top-level window (owned by the parent's top-level window).
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                          HWND parent, UINT id, LPVOID createParam = nullptr);
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID createParam = nullptr);
    BOOL CreateMessageOnly(const char* windowName = nullptr);
    virtual BOOL DestroyWindow();

    static CWnd* FromHandle(HWND hwnd);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now (for handlers that add to it).
    LRESULT Default();
    // WM_COMMAND: runs the command through OnCmdMsg; TRUE when something handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Keys and mouse messages pass here before dispatch; TRUE means consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Asks `target` for the state of each child control with an id, through its
    // ON_UPDATE_COMMAND_UI handlers (CmdUI.h); with `disableIfNoHandler`, a control whose command
    // has no handler at all is disabled. Control bars run it when the program is idle.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    // Timers.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Tree. GetParent answers the parent of a child window and the owner of a popup, as the
    // system call does; GetOwner the owner (or, without one, the parent).
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return mId; }
    void SetDlgCtrlID(int id) { mId = id; }
    // The children in z-order, topmost first.
    const std::vector<HWND>& Children() const { return mChildren; }
    BOOL IsChild(const CWnd* wnd) const;
    // The top-level window above this one, following parents and then owners.
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;

    // Styles.
    DWORD GetStyle() const { return mStyle; }
    DWORD GetExStyle() const { return mExStyle; }
    // Changing scroll-bar or frame bits recomputes the client area.
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL ModifyStyleEx(DWORD remove, DWORD add);
    const std::string& GetClassName() const { return mClassName; }

    // Visibility and state. Showing a top-level window activates it unless the command is
    // SW_SHOWNOACTIVATE, SW_SHOWNA or SW_SHOWMINNOACTIVE.
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const { return (mStyle & WS_MINIMIZE) != 0; }
    BOOL IsZoomed() const { return (mStyle & WS_MAXIMIZE) != 0; }
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return mEnabled; }
    void SetWindowText(const char* text);
    std::string GetWindowTextString() const { return mText; }
    int GetWindowText(char* buffer, int size) const;
    int GetWindowTextLength() const { return static_cast<int>(mText.size()); }

    // Geometry: the window rectangle is kept in the parent's client coordinates (screen
    // coordinates for top-level windows); the client area is what the frame, caption, edges and
    // visible scroll bars leave of it, and starts at 0,0.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    // Sends WM_WINDOWPOSCHANGING (whose handler may change the record; its default handling
    // keeps a top-level window within WM_GETMINMAXINFO's track sizes), places the window, then
    // WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE for a changed client area.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    // Centres on the owner's (or parent's) client area, a top-level window without one on the work area.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // Grows a client rectangle to the window rectangle for this window's styles; adjustBorder
    // leaves out the client edge.
    virtual void CalcWindowRect(RECT* clientRect, UINT adjustType = adjustBorder);
    void BringWindowToTop();

    // Activation of top-level windows.
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow();
    // Whether this window's top-level parent is the active window.
    BOOL IsTopParentActive() const;

    // Painting: invalid areas collect into an update rectangle; WM_PAINT is sent when the
    // queue is empty (or at once by UpdateWindow).
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    BOOL GetUpdateRect(RECT* rect) const;
    void UpdateWindow();
    bool NeedsPaint() const { return mNeedsPaint; }
    // Whether the WM_PAINT being sent should erase the background first.
    bool EraseOnPaint() const { return mEraseOnPaint; }
    void ScrollWindow(int dx, int dy, const RECT* rect = nullptr, const RECT* clip = nullptr);
    // Contexts on the window's back buffer (Paint.h): the client area's and the whole window's;
    // ReleaseDC gives either back.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // The window's own scroll bars (see ScrollBar.h).
    int SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    // The largest position: max - page + 1 with a page, else max.
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    BOOL EnableScrollBar(int bar, UINT arrows = ESB_DISABLE_BOTH);

    // Focus and capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // The caret (one for the program, owned by one window).
    void CreateSolidCaret(int width, int height);
    void CreateGrayCaret(int width, int height);
    void ShowCaret();
    void HideCaret();
    static void SetCaretPos(POINT point);
    static POINT GetCaretPos();

    // WM_SETFONT / WM_GETFONT; the font is not owned. GetFont answers an object valid until the
    // next call, or null when the window has no font.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    bool IsMessageOnly() const { return mMessageOnly; }

    // The menu bar of a top-level window (platform/menu/Menu.h). GetMenu answers the menu layer's
    // wrapper of the bar, null without one.
    BOOL SetMenu(CMenu* menu);
    CMenu* GetMenu() const;
    void DrawMenuBar();

    // Subclassing: this object, attached to no window yet, becomes the object of the existing
    // window `hwnd` (its handle, id, place, state and children move to it), so its message map sees
    // the window's messages first. The object it replaces is told nothing more and is deleted when
    // it deleted itself on destruction. FALSE for a stale handle or when this object has a window.
    BOOL SubclassWindow(HWND hwnd);
    // SubclassWindow of the child `id` of `parent` (a dialog's control).
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

protected:
    // Called on the new object after SubclassWindow moved a window to it, with the object it replaced
    // (still alive), so a control class can move its own state.
    virtual void TakeOverFrom(CWnd& previous);
    // Called after the window is destroyed and its handle is stale; the last thing that happens to it.
    virtual void PostNcDestroy();
    // Windows that delete themselves when destroyed set this.
    bool m_bAutoDelete = false;

    // The default handling of the typed messages (WndMessageMap.h), for derived handlers to call.
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD thread);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnCaptureChanged(CWnd* newCapture);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnChar(UINT character, UINT repeatCount, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnSysKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnSysChar(UINT character, UINT repeatCount, UINT flags);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint screenPoint);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);

    DECLARE_MESSAGE_MAP()

private:
    friend struct WindowAccess;
    friend LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    struct ScrollState {
        int min = 0;
        int max = 100;
        UINT page = 0;
        int pos = 0;
        int trackPos = 0;
        bool tracking = false;  // the thumb is being dragged
        UINT disabled = ESB_ENABLE_BOTH;
    };

    // DefWindowProc's handler of each message it answers (WndDefault.cpp).
    LRESULT DefaultClose();
    LRESULT DefaultSetText(const char* text);
    LRESULT DefaultGetText(size_t size, char* out) const;
    LRESULT DefaultNcHitTest(POINT screenPoint) const;
    int FrameEdgeHit(int x, int y, int width, int height) const;
    LRESULT DefaultMouseActivate(WPARAM wParam, LPARAM lParam);
    LRESULT DefaultSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT DefaultActivate(UINT state, bool minimized);
    LRESULT DefaultWindowPosChanging(WINDOWPOS* pos);
    LRESULT DefaultWindowPosChanged(const WINDOWPOS* pos);
    LRESULT DefaultSetFont(HFONT font, bool redraw);
    LRESULT DefaultPaint();
    LRESULT DefaultEraseBackground(HDC dc);
    LRESULT DefaultMouseWheel(WPARAM wParam, LPARAM lParam);

    void DetachFromParent();
    CWnd* TreeParent() const;
    CWnd* RootWindow() const;
    bool IsTopLevel() const { return !mMessageOnly && !mParent; }
    // A sizing frame, or a caption on a window that is not a popup: WM_GETMINMAXINFO's track
    // sizes bound its size.
    bool HasTrackLimits() const
    {
        return IsTopLevel() &&
               ((mStyle & WS_THICKFRAME) || ((mStyle & WS_CAPTION) == WS_CAPTION && !(mStyle & WS_POPUP)));
    }
    // The client area's offsets inside the window rectangle.
    RECT NonClientInsets() const;
    POINT ClientOrigin() const;  // in the parent's client coordinates (screen for top-level)
    void FrameChanged();
    void PlaceInZOrder(HWND insertAfter);
    void ApplyMaximize(bool maximize);
    MINMAXINFO QueryMinMaxInfo();
    void ApplyScrollVisibility(int bar, bool needed, bool disableInstead);
    ScrollState* BarState(int bar);
    const ScrollState* BarState(int bar) const;
    static void SetFocusInternal(HWND target);
    static void ActivateInternal(CWnd* target, WORD state);
    void ChooseNewActiveWindow();

    int mId = 0;
    DWORD mStyle = 0;
    DWORD mExStyle = 0;
    HWND mParent;
    HWND mOwner;
    std::vector<HWND> mChildren;  // z-order, topmost first
    RECT mRect;
    RECT mRestoreRect;  // the normal place while maximized
    RECT mLastClient;   // the client area last reported, in the parent's client coordinates
    bool mVisible = false;
    bool mEnabled = true;
    bool mMessageOnly = false;
    bool mNeedsPaint = false;
    int mWheelRest = 0;  // the wheel's turn not yet scrolled (less than a line's share of a notch)
    bool mEraseOnPaint = false;
    RECT mUpdateRect;
    std::string mText;
    std::string mClassName;
    int mDispatchDepth = 0;
    bool mDeletePending = false;
    ScrollState mScroll[3];  // SB_HORZ, SB_VERT, SB_CTL
    HFONT mFont;
    HMENU mMenuBar;
    mutable std::unique_ptr<CFont> mFontObject;
    // The message being handled, for Default().
    UINT mLastMessage = 0;
    WPARAM mLastWParam = 0;
    LPARAM mLastLParam = 0;
};

// The scroll-bar control (SB_CTL) as WM_HSCROLL and WM_VSCROLL name it.
class CScrollBar : public CWnd {};

#include "platform/window/WndMessageMap.h"

// The Windows calls on handles; null or stale handles are harmless (0, FALSE).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND hwnd, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
// Creates a window of a class by name: the object comes from the class's window factory
// (platform::RegisterWindowFactory) or is a plain CWnd; either deletes itself when destroyed.
// `menuOrId` is the child id of a child window.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// The first top-level window (not message-only) with this class name and caption; either may be null.
// Windows of other programs are not seen.
HWND FindWindow(const char* className, const char* caption);

// Sends `message` to every descendant of `root`, depth first, hidden windows included.
void SendMessageToDescendants(HWND root, UINT message, WPARAM wParam, LPARAM lParam);

// GetWindowLong indexes.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_ID = -12;

namespace platform {
// How many windows exist (tests check that destroying a tree leaves none behind).
int LiveWindowCount();
// The top-level windows in z-order, topmost first (message-only windows are not among them).
std::vector<HWND> TopLevelWindows();
// The menu bar of a top-level window takes SM_CYMENU of its height; the menu layer reports it here.
void SetMenuBar(HWND hwnd, HMENU menu);
HMENU MenuBarOf(HWND hwnd);
// The window class cursor and style live in WndClass.h; these stay for existing callers.
void RegisterWindowClass(const std::string& name, UINT classStyle);
UINT WindowClassStyle(const std::string& name);
}  // namespace platform
