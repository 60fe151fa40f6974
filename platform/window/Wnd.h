// Windows: a tree of objects with 32-bit handles, ids, styles, geometry and visibility that take
// messages through their message maps. A window with a screen presence is mirrored by a QWidget
// when a Qt application exists; service windows (message-only) never show.
#pragma once

#include "platform/window/CmdTarget.h"
#include "platform/window/Message.h"
#include "platform/windef.h"
#include "platform/winconst.h"

#include <string>
#include <vector>

class QWidget;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Creates the window: sends WM_CREATE (lParam points at the CREATESTRUCT) and fails, leaving
    // no window, when the handler answers -1. `parent` HWND_MESSAGE makes a message-only window.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, HWND parent, UINT id, LPVOID createParam = nullptr);
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID createParam = nullptr);
    BOOL CreateMessageOnly(const char* windowName = nullptr);
    virtual BOOL DestroyWindow();

    static CWnd* FromHandle(HWND hwnd);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: runs the command through OnCmdMsg; TRUE when something handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Keys and mouse messages pass here before dispatch; TRUE means consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Timers.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(int id) { m_id = id; }
    const std::vector<HWND>& Children() const { return m_children; }
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* GetTopLevelParent() const;

    // Styles.
    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL ModifyStyleEx(DWORD remove, DWORD add);
    const std::string& GetClassName() const { return m_className; }

    // Visibility and state.
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return m_enabled; }
    void SetWindowText(const char* text);
    std::string GetWindowTextString() const { return m_text; }
    int GetWindowText(char* buffer, int size) const;
    int GetWindowTextLength() const { return static_cast<int>(m_text.size()); }

    // Geometry: the window rectangle is kept in the parent's client coordinates (screen
    // coordinates for top-level windows); the client area starts at 0,0.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Painting: invalid areas collect into an update rectangle; WM_PAINT is sent when the
    // queue is empty (or at once by UpdateWindow).
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    BOOL GetUpdateRect(RECT* rect) const;
    void UpdateWindow();
    bool NeedsPaint() const { return m_needsPaint; }

    // Focus and capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    QWidget* Widget() const { return m_widget; }
    bool IsMessageOnly() const { return m_messageOnly; }

protected:
    // Called after the window is destroyed and its handle is stale; the last thing that happens to it.
    virtual void PostNcDestroy();
    // Windows that delete themselves when destroyed set this.
    bool m_bAutoDelete = false;

    DECLARE_MESSAGE_MAP()

private:
    friend struct WindowAccess;
    friend LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void DetachFromParent();
    void Reposition(const RECT& rect, bool move, bool size);

    int m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    HWND m_parent;
    std::vector<HWND> m_children;
    RECT m_rect;
    bool m_visible = false;
    bool m_enabled = true;
    bool m_messageOnly = false;
    bool m_needsPaint = false;
    bool m_eraseOnPaint = false;
    RECT m_updateRect;
    std::string m_text;
    std::string m_className;
    QWidget* m_widget = nullptr;
    int m_dispatchDepth = 0;
    bool m_deletePending = false;
};

// The Windows calls on handles; null or stale handles are harmless (0, FALSE).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND hwnd, int id);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL ReleaseCapture();
// The first top-level window (not message-only) with this class name and caption; either may be null.
// Windows of other programs are not seen.
HWND FindWindow(const char* className, const char* caption);

// Sends `message` to every descendant of `root`, depth first, hidden windows included.
void SendMessageToDescendants(HWND root, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {
// Window classes by name: the class style (CS_DBLCLKS decides double clicks) and cursor.
void RegisterWindowClass(const std::string& name, UINT classStyle);
UINT WindowClassStyle(const std::string& name);
// How many windows exist (tests check that destroying a tree leaves none behind).
int LiveWindowCount();
}  // namespace platform
