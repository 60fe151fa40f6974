/*
 * Keeps the program's single caret in one static record and reports changes of it to the screen
 * presence. CreateCaret fills the record, ShowCaret and HideCaret count its hide count down and
 * up, and the caret is visible at 0. CurrentCaret turns the record into the CaretInfo that Changed
 * hands over. The CWnd members forward to the functions on handles.
 */
#include "platform/window/Caret.h"

#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "platform/window/ScreenPresence.h"

namespace platform {
namespace {

struct CaretState {
    HWND owner;
    int width = 0;
    int height = 0;
    POINT pos;
    int hideCount = 0;
    bool gray = false;
};

CaretState& TheCaret()
{
    static CaretState s;
    return s;
}

void Changed() { Presence().CaretChanged(CurrentCaret()); }

// The caret's window when `hwnd` may act on it.
bool MayUse(HWND hwnd)
{
    const CaretState& s = TheCaret();
    // The owner is checked again on each use, since its window may be gone while the record still
    // names it.
    return s.owner && IsWindow(s.owner) && (!hwnd || hwnd == s.owner);
}

}  // namespace

CaretInfo CurrentCaret()
{
    const CaretState& s = TheCaret();
    CaretInfo info;
    if (!s.owner)
        return info;
    info.owner = s.owner;
    // A caret of 2 by 16 at (10, 20) gives the rectangle (10, 20, 12, 36).
    info.rect = RECT{s.pos.x, s.pos.y, s.pos.x + s.width, s.pos.y + s.height};
    info.hideCount = s.hideCount;
    info.visible = s.hideCount == 0;
    info.gray = s.gray;
    return info;
}

void ForgetWindowCaret(HWND hwnd)
{
    if (TheCaret().owner == hwnd)
        DestroyCaret();
}

}  // namespace platform

using platform::TheCaret;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!IsWindow(hwnd))
        return FALSE;
    auto& s = TheCaret();
    // Drops an earlier caret, whichever window owned it, together with its position and hide
    // count.
    s = platform::CaretState{};
    s.owner = hwnd;
    s.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    s.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    s.gray = bitmap.id == 1;
    s.hideCount = 1;
    platform::Changed();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!TheCaret().owner)
        return FALSE;
    TheCaret() = platform::CaretState{};
    platform::Changed();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    if (!platform::MayUse(hwnd))
        return FALSE;
    auto& s = TheCaret();
    // Only the step from 1 to 0 is reported. At 0 a further call changes nothing, so extra shows
    // are not saved up against a later HideCaret.
    if (s.hideCount > 0 && --s.hideCount == 0)
        platform::Changed();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!platform::MayUse(hwnd))
        return FALSE;
    // Hiding twice takes the count from 0 to 2, and two ShowCaret calls must follow before the
    // caret is seen again.
    if (TheCaret().hideCount++ == 0)
        platform::Changed();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!platform::MayUse(HWND()))
        return FALSE;
    TheCaret().pos = POINT{x, y};
    platform::Changed();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = TheCaret().pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }

void CWnd::CreateSolidCaret(int width, int height) { ::CreateCaret(m_hWnd, HBITMAP(), width, height); }

void CWnd::CreateGrayCaret(int width, int height) { ::CreateCaret(m_hWnd, HBITMAP(1u), width, height); }

void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }

void CWnd::HideCaret() { ::HideCaret(m_hWnd); }

void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }

POINT CWnd::GetCaretPos()
{
    POINT p;
    ::GetCaretPos(&p);
    return p;
}
