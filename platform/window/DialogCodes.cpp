/*
 * Decides whether a key message belongs to a control, by sending it WM_GETDLGCODE and matching the
 * flags it answers against the message and key.
 */
#include "platform/window/DialogCodes.h"

#include "platform/winconst.h"
#include "platform/window/Wnd.h"

UINT GetDlgCode(HWND control, const MSG* msg)
{
    const WPARAM key = msg ? msg->wParam : 0;
    return static_cast<UINT>(::SendMessage(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

bool platform::ControlWantsKey(HWND control, const MSG& msg)
{
    if (!IsWindow(control))
        return false;
    const UINT code = GetDlgCode(control, &msg);
    // Comes first, so such a control receives even Return and Escape, which are refused below.
    if (code & DLGC_WANTALLKEYS)
        return true;
    if (msg.message == WM_CHAR) {
        if (msg.wParam == '\t')
            return (code & DLGC_WANTTAB) != 0;
        if (msg.wParam == '\r' || msg.wParam == 27)
            return false;
        return (code & DLGC_WANTCHARS) != 0;
    }
    // Messages other than WM_CHAR and WM_KEYDOWN, such as a key release, go to the control.
    if (msg.message != WM_KEYDOWN)
        return true;
    switch (msg.wParam) {
    case VK_TAB: return (code & DLGC_WANTTAB) != 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return (code & DLGC_WANTARROWS) != 0;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL: return false;
    default: return true;
    }
}
