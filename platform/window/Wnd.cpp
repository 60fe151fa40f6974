#include "platform/window/Wnd.h"

#include "platform/LastError.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Timers.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowTable.h"
#include "platform/window/qt/WidgetBridge.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace platform {
namespace {

struct TableState {
    std::unordered_map<uint32_t, CWnd*> windows;
    std::map<uint32_t, CWnd*> ordered;  // creation order, for deterministic paint order
    uint32_t nextId = 0x100;
};

TableState& Table()
{
    static TableState t;
    return t;
}

std::map<std::string, UINT>& Classes()
{
    static std::map<std::string, UINT> classes;
    return classes;
}

HWND gFocus;
HWND gCapture;

}  // namespace

HWND WindowTable::Add(CWnd* wnd)
{
    const uint32_t id = Table().nextId++;
    Table().windows[id] = wnd;
    Table().ordered[id] = wnd;
    return HWND(id);
}

void WindowTable::Remove(HWND hwnd)
{
    Table().windows.erase(hwnd.id);
    Table().ordered.erase(hwnd.id);
}

CWnd* WindowTable::Find(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto it = Table().windows.find(hwnd.id);
    return it == Table().windows.end() ? nullptr : it->second;
}

int WindowTable::Count() { return static_cast<int>(Table().windows.size()); }

HWND WindowTable::FindTopLevel(const std::function<bool(const CWnd*)>& match)
{
    for (const auto& [id, wnd] : Table().ordered)
        if (match(wnd))
            return HWND(id);
    return HWND();
}

HWND WindowTable::FindNeedingPaint()
{
    for (const auto& [id, wnd] : Table().ordered)
        if (wnd->NeedsPaint() && !wnd->Widget())
            return HWND(id);
    return HWND();
}

void RegisterWindowClass(const std::string& name, UINT classStyle) { Classes()[name] = classStyle; }

UINT WindowClassStyle(const std::string& name)
{
    auto it = Classes().find(name);
    return it == Classes().end() ? 0 : it->second;
}

int LiveWindowCount() { return WindowTable::Count(); }

}  // namespace platform

using platform::WindowTable;

void WindowAccess::SetWidget(CWnd* w, QWidget* widget) { w->m_widget = widget; }

void WindowAccess::PaintDone(CWnd* w)
{
    w->m_needsPaint = false;
    w->m_updateRect = RECT{};
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd) {
        m_bAutoDelete = false;  // already being deleted
        DestroyWindow();
    }
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, HWND parent, UINT id, LPVOID createParam)
{
    if (m_hWnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool messageOnly = parent == HWND_MESSAGE;
    CWnd* parentWnd = messageOnly ? nullptr : WindowTable::Find(parent);
    if (parent && !messageOnly && !parentWnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    m_hWnd = WindowTable::Add(this);
    m_exStyle = exStyle;
    m_style = style;
    m_className = className ? className : "";
    m_text = windowName ? windowName : "";
    m_id = static_cast<int>(id);
    m_rect = rect;
    m_messageOnly = messageOnly;
    m_visible = !messageOnly && (style & WS_VISIBLE) != 0;
    m_enabled = (style & WS_DISABLED) == 0;
    if (parentWnd) {
        m_parent = parent;
        parentWnd->m_children.push_back(m_hWnd);
    }
    if (!messageOnly)
        platform::WidgetBridge::Create(this, parentWnd);

    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hwndParent = parent;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    const HWND self = m_hWnd;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (WindowTable::Find(self) == this)
            DestroyWindow();
        return FALSE;
    }
    if (WindowTable::Find(self) != this)
        return FALSE;
    SendMessage(WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(cs.cx), static_cast<WORD>(cs.cy)));
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(cs.x), static_cast<WORD>(cs.y)));
    if (m_visible)
        platform::WidgetBridge::SetVisible(this, true);
    return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID createParam)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id,
                    createParam);
}

BOOL CWnd::CreateMessageOnly(const char* windowName)
{
    return CreateEx(0, "Message", windowName, 0, RECT{}, HWND_MESSAGE, 0, nullptr);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const HWND self = m_hWnd;
    platform::WidgetBridge::SetVisible(this, false);
    SendMessage(WM_DESTROY);
    const std::vector<HWND> children = m_children;
    for (HWND child : children)
        if (CWnd* c = WindowTable::Find(child))
            c->DestroyWindow();
    platform::KillWindowTimers(self);
    platform::MessageQueue::RemoveIf([self](const MSG& m) { return m.hwnd == self; });
    if (platform::gFocus == self)
        platform::gFocus = HWND();
    if (platform::gCapture == self)
        platform::gCapture = HWND();
    SendMessage(WM_NCDESTROY);
    DetachFromParent();
    platform::WidgetBridge::Destroy(this);
    WindowTable::Remove(self);
    m_hWnd = HWND();
    PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy()
{
    if (!m_bAutoDelete)
        return;
    // Deleted only after every handler running on it has returned.
    if (m_dispatchDepth > 0) {
        m_deletePending = true;
        return;
    }
    delete this;
}

void CWnd::DetachFromParent()
{
    if (CWnd* p = WindowTable::Find(m_parent))
        std::erase(p->m_children, m_hWnd);
    m_parent = HWND();
}

CWnd* CWnd::FromHandle(HWND hwnd) { return WindowTable::Find(hwnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    const MessageMapEntry* e = FindEntry(message, 0, 0);
    if (!e)
        return DefWindowProc(message, wParam, lParam);
    switch (e->sig) {
    case MessageSig::Message:
        return (this->*e->handler.message)(wParam, lParam);
    case MessageSig::Timer:
        (this->*e->handler.timer)(static_cast<UINT_PTR>(wParam));
        return 0;
    case MessageSig::Create:
        return (this->*e->handler.create)(reinterpret_cast<CREATESTRUCT*>(lParam));
    case MessageSig::Void:
    case MessageSig::Command:
        (this->*e->handler.command)();
        return 0;
    case MessageSig::CommandRange:
        (this->*e->handler.commandRange)(static_cast<UINT>(wParam));
        return 0;
    case MessageSig::End:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        platform::WidgetBridge::SetTitle(this, m_text);
        return TRUE;
    case WM_GETTEXT: {
        const size_t size = wParam;
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || size == 0)
            return 0;
        const size_t n = std::min(size - 1, m_text.size());
        std::memcpy(out, m_text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_PAINT:
        WindowAccess::PaintDone(this);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), static_cast<int>(HIWORD(wParam)));
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) { return ::SetTimer(m_hWnd, id, elapseMs); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

CWnd* CWnd::GetParent() const { return WindowTable::Find(m_parent); }

CWnd* CWnd::SetParent(CWnd* newParent)
{
    CWnd* old = GetParent();
    if (!m_hWnd || newParent == this)
        return old;
    DetachFromParent();
    if (newParent && newParent->m_hWnd) {
        m_parent = newParent->m_hWnd;
        newParent->m_children.push_back(m_hWnd);
    }
    platform::WidgetBridge::Reparent(this, newParent);
    return old;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    for (HWND child : m_children) {
        CWnd* c = WindowTable::Find(child);
        if (c && c->m_id == id)
            return c;
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    for (CWnd* p = wnd ? wnd->GetParent() : nullptr; p; p = p->GetParent())
        if (p == this)
            return TRUE;
    return FALSE;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    while (CWnd* p = w->GetParent())
        w = p;
    return const_cast<CWnd*>(w);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD before = m_style;
    m_style = (m_style & ~remove) | add;
    return before != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add)
{
    const DWORD before = m_exStyle;
    m_exStyle = (m_exStyle & ~remove) | add;
    platform::WidgetBridge::ApplyExStyle(this);
    return before != m_exStyle;
}

BOOL CWnd::ShowWindow(int cmd)
{
    const bool wasVisible = m_visible;
    if (!m_hWnd || m_messageOnly)
        return FALSE;
    const bool show = cmd != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!m_hWnd)
            return wasVisible;
        m_visible = show;
        m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
        platform::WidgetBridge::SetVisible(this, show, cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd)
        return FALSE;
    for (const CWnd* w = this; w; w = w->GetParent())
        if (!w->m_visible)
            return FALSE;
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    const bool wasDisabled = !m_enabled;
    if (m_enabled != (enable != FALSE)) {
        m_enabled = enable != FALSE;
        m_style = m_enabled ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
        SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
        platform::WidgetBridge::SetEnabled(this, m_enabled);
    }
    return wasDisabled ? TRUE : FALSE;
}

void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

int CWnd::GetWindowText(char* buffer, int size) const
{
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                          reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::Reposition(const RECT& rect, bool move, bool size)
{
    const RECT old = m_rect;
    m_rect = rect;
    platform::WidgetBridge::SetGeometry(this);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (move && (old.left != rect.left || old.top != rect.top))
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
    if (size && (old.right - old.left != w || old.bottom - old.top != h))
        SendMessage(WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    Reposition(RECT{x, y, x + width, y + height}, true, true);
    if (repaint)
        Invalidate();
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    RECT r = m_rect;
    if (!(flags & SWP_NOMOVE)) {
        r.right = x + (r.right - r.left);
        r.bottom = y + (r.bottom - r.top);
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    if (!(flags & SWP_NOZORDER))
        platform::WidgetBridge::Restack(this, insertAfter);
    Reposition(r, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
    if (flags & SWP_SHOWWINDOW)
        ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(RECT* rect) const
{
    *rect = m_rect;
    if (CWnd* p = GetParent())
        p->ClientToScreen(rect);
}

void CWnd::GetClientRect(RECT* rect) const
{
    *rect = RECT{0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
}

void CWnd::ClientToScreen(POINT* point) const
{
    for (const CWnd* w = this; w; w = w->GetParent()) {
        point->x += w->m_rect.left;
        point->y += w->m_rect.top;
    }
}

void CWnd::ClientToScreen(RECT* rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(POINT* point) const
{
    for (const CWnd* w = this; w; w = w->GetParent()) {
        point->x -= w->m_rect.left;
        point->y -= w->m_rect.top;
    }
}

void CWnd::ScreenToClient(RECT* rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT area;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    if (owner) {
        owner->GetClientRect(&area);
    } else {
        area = platform::WidgetBridge::ScreenRect();
    }
    const int w = m_rect.right - m_rect.left;
    const int h = m_rect.bottom - m_rect.top;
    const int x = area.left + ((area.right - area.left) - w) / 2;
    const int y = area.top + ((area.bottom - area.top) - h) / 2;
    MoveWindow(x, y, w, h, FALSE);
}

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    RECT r = rect ? *rect : client;
    if (m_needsPaint) {
        r.left = std::min(r.left, m_updateRect.left);
        r.top = std::min(r.top, m_updateRect.top);
        r.right = std::max(r.right, m_updateRect.right);
        r.bottom = std::max(r.bottom, m_updateRect.bottom);
    }
    m_updateRect = r;
    m_needsPaint = true;
    m_eraseOnPaint = m_eraseOnPaint || erase;
    platform::WidgetBridge::Update(this, rect);
}

void CWnd::ValidateRect(const RECT*)
{
    m_needsPaint = false;
    m_updateRect = RECT{};
}

BOOL CWnd::GetUpdateRect(RECT* rect) const
{
    if (rect)
        *rect = m_needsPaint ? m_updateRect : RECT{};
    return m_needsPaint ? TRUE : FALSE;
}

void CWnd::UpdateWindow()
{
    if (!m_needsPaint)
        return;
    if (m_widget) {
        platform::WidgetBridge::RepaintNow(this);
        return;
    }
    SendMessage(WM_PAINT);
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = WindowTable::Find(platform::gFocus);
    if (old == this)
        return old;
    const HWND oldHwnd = platform::gFocus;
    platform::gFocus = m_hWnd;
    if (old)
        ::SendMessage(oldHwnd, WM_KILLFOCUS, static_cast<WPARAM>(m_hWnd.id), 0);
    SendMessage(WM_SETFOCUS, static_cast<WPARAM>(oldHwnd.id), 0);
    platform::WidgetBridge::Focus(this);
    return old;
}

CWnd* CWnd::GetFocus() { return WindowTable::Find(platform::gFocus); }

CWnd* CWnd::SetCapture()
{
    CWnd* old = WindowTable::Find(platform::gCapture);
    platform::gCapture = m_hWnd;
    if (old && old != this)
        ::SendMessage(old->m_hWnd, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(m_hWnd.id));
    return old;
}

CWnd* CWnd::GetCapture() { return WindowTable::Find(platform::gCapture); }

BOOL ReleaseCapture()
{
    platform::gCapture = HWND();
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return 0;
    ++w->m_dispatchDepth;
    const LRESULT result = w->WindowProc(message, wParam, lParam);
    if (--w->m_dispatchDepth == 0 && w->m_deletePending)
        delete w;
    return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !WindowTable::Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    platform::MessageQueue::Post(m);
    return TRUE;
}

HWND FindWindow(const char* className, const char* caption)
{
    return platform::WindowTable::FindTopLevel([&](const CWnd* w) {
        if (w->GetParent() || w->IsMessageOnly())
            return false;
        if (className && w->GetClassName() != className)
            return false;
        return !caption || w->GetWindowTextString() == caption;
    });
}

BOOL IsWindow(HWND hwnd) { return WindowTable::Find(hwnd) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->DestroyWindow() : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->IsWindowVisible() : FALSE;
}

HWND GetParent(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    CWnd* p = w ? w->GetParent() : nullptr;
    return p ? p->m_hWnd : HWND();
}

HWND GetDlgItem(HWND hwnd, int id)
{
    CWnd* w = WindowTable::Find(hwnd);
    CWnd* c = w ? w->GetDlgItem(id) : nullptr;
    return c ? c->m_hWnd : HWND();
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->ShowWindow(cmd) : FALSE;
}

void SendMessageToDescendants(HWND root, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = WindowTable::Find(root);
    if (!w)
        return;
    const std::vector<HWND> children = w->Children();
    for (HWND child : children) {
        ::SendMessage(child, message, wParam, lParam);
        SendMessageToDescendants(child, message, wParam, lParam);
    }
}
