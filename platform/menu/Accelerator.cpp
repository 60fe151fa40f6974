/*
 * Finds the first entry of an accelerator table that fits a key message and sends its command with
 * SendMessage, so the window has handled it before the call returns. Modifier keys are read
 * through GetKeyState.
 */
#include "platform/menu/Accelerator.h"

#include "platform/menu/Menu.h"
#include "platform/window/Input.h"
#include "platform/window/Wnd.h"

namespace {

bool Down(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

bool Matches(const ACCEL& entry, const MSG& msg)
{
    const bool alt = (entry.fVirt & FALT) != 0;
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return msg.wParam == entry.key && Down(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
               Down(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) && Down(VK_MENU) == alt;
    }
    return msg.message == (alt ? WM_SYSCHAR : WM_CHAR) && msg.wParam == entry.key;
}

}  // namespace

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    const std::vector<ACCEL>* entries = platform::AcceleratorEntries(table);
    if (!entries || !msg || !IsWindow(hwnd))
        return 0;
    for (const ACCEL& entry : *entries) {
        if (!Matches(entry, *msg))
            continue;
        const UINT state = GetMenuState(GetMenu(hwnd), entry.cmd, MF_BYCOMMAND);
        // GetMenuState gives -1 when the menu bar has no such item; the command is still sent
        // then, so a shortcut needs no menu item.
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
