// Subclassing: another object takes over an existing window.
#include "platform/LastError.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"

#include <utility>

void CWnd::TakeOverFrom(CWnd&) {}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    CWnd* previous = platform::WindowTable::Find(hwnd);
    if (!previous || m_hWnd || previous == this) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    m_hWnd = hwnd;
    m_id = previous->m_id;
    m_style = previous->m_style;
    m_exStyle = previous->m_exStyle;
    m_parent = previous->m_parent;
    m_owner = previous->m_owner;
    m_children = std::move(previous->m_children);
    m_rect = previous->m_rect;
    m_restoreRect = previous->m_restoreRect;
    m_lastClient = previous->m_lastClient;
    m_visible = previous->m_visible;
    m_enabled = previous->m_enabled;
    m_messageOnly = previous->m_messageOnly;
    m_needsPaint = previous->m_needsPaint;
    m_eraseOnPaint = previous->m_eraseOnPaint;
    m_updateRect = previous->m_updateRect;
    m_text = std::move(previous->m_text);
    m_className = std::move(previous->m_className);
    for (int bar = 0; bar < 3; ++bar)
        m_scroll[bar] = previous->m_scroll[bar];
    m_font = previous->m_font;
    m_menuBar = previous->m_menuBar;
    platform::WindowTable::Replace(hwnd, this);
    previous->m_hWnd = HWND();
    TakeOverFrom(*previous);
    if (previous->m_bAutoDelete) {
        if (previous->m_dispatchDepth > 0)
            previous->m_deletePending = true;
        else
            delete previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (!item) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SubclassWindow(item->m_hWnd);
}
