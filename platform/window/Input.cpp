/*
 * Turns pointer, wheel and key events into queued messages and answers the cursor, capture and key
 * state calls from the same data. A mouse event records the cursor and button, picks a target
 * window, settles activation and cursor shape through sent messages, and only then posts its own
 * message. Key state is kept twice: asyncKeys changes as an event is delivered, keys when
 * NoteInputRetrieved sees the posted message being taken. The two differ while input waits in the
 * queue, so code that adds a path must update the right one.
 */
#include "platform/window/Input.h"

#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndClass.h"
#include "platform/window/ScreenPresence.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
// Non-client mouse messages lie this far below their client counterparts.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// The press that a later one may pair with. A pair empties it, so of three quick presses the
// second is a double click and the third a single one.
struct LastPress {
    HWND hwnd;
    UINT message = 0;
    uint64_t timeMs = 0;
    POINT pt;
};

struct InputState {
    std::array<BYTE, 256> keys{};       // as of the messages taken from the queue
    std::array<BYTE, 256> asyncKeys{};  // as of the events delivered
    POINT cursor;
    std::optional<RECT> clip;
    std::optional<LastPress> lastPress;
};

InputState& TheInput()
{
    static InputState s;
    return s;
}

bool IsDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }
bool IsDoubleClick(UINT m) { return m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK; }
bool IsUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

// Answers 0 for a message without a button, such as a move, which callers use as the test for a
// button message.
UINT ButtonKey(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return VK_MBUTTON;
    default: return 0;
    }
}

WPARAM ButtonFlag(UINT m)
{
    switch (ButtonKey(m)) {
    case VK_LBUTTON: return MK_LBUTTON;
    case VK_RBUTTON: return MK_RBUTTON;
    case VK_MBUTTON: return MK_MBUTTON;
    default: return 0;
    }
}

// The generic key of a left or right key (VK_LSHIFT -> VK_SHIFT), or 0.
UINT GenericKey(UINT vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return 0;
    }
}

bool Toggles(UINT vk) { return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

// A change of a left or right key is also written to its generic key; the recursion ends there, as
// a generic key has none of its own. The toggle bit stays as it was.
void SetDown(std::array<BYTE, 256>& table, UINT vk, bool down)
{
    vk &= 0xFF;
    if (down)
        table[vk] |= kDown;
    else
        table[vk] &= static_cast<BYTE>(~kDown);
    if (UINT generic = GenericKey(vk))
        SetDown(table, generic, down);
}

// Flips the toggle on the first press only, since the auto-repeat of a held Caps Lock would
// otherwise switch it back and forth.
void Press(std::array<BYTE, 256>& table, UINT vk, bool down, bool firstPress)
{
    if (down && firstPress && Toggles(vk))
        table[vk & 0xFF] ^= kToggled;
    SetDown(table, vk, down);
}

bool AsyncDown(UINT vk) { return (TheInput().asyncKeys[vk & 0xFF] & kDown) != 0; }

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = pt;
    // NoteInputRetrieved changes the key table only for messages with this mark, so a key message
    // the program posts itself leaves GetKeyState alone.
    m.lPrivate = kHardwareInput;
    MessageQueue::Post(m);
}

// Each coordinate keeps its low 16 bits, so -5 travels as 0xFFFB and the receiver must read it as
// a signed short.
LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Whether a press at `pt` completes a double click with the press before it; either way a
// completed pair starts the count again.
bool CompletesDoubleClick(HWND hwnd, UINT message, POINT pt)
{
    auto& last = TheInput().lastPress;
    const uint64_t now = Clock::NowMs();
    // Half the metric counts to either side: with a width of 4, a shift of 2 still pairs and one
    // of 3 does not.
    const bool pair = last && last->hwnd == hwnd && last->message == message &&
                      now - last->timeMs <= GetDoubleClickTime() &&
                      std::abs(pt.x - last->pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(pt.y - last->pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (pair)
        last.reset();
    else
        last = LastPress{hwnd, message, now, pt};
    return pair;
}

}  // namespace

POINT LastCursorPos() { return TheInput().cursor; }

void NoteInputRetrieved(const MSG& m)
{
    if (m.lPrivate != kHardwareInput)
        return;
    auto& keys = TheInput().keys;
    switch (m.message) {
    case WM_KEYDOWN:
    // Bit 30 is the previous key state; clear means a first press, which may toggle.
    case WM_SYSKEYDOWN: Press(keys, static_cast<UINT>(m.wParam), true, (m.lParam & (LPARAM{1} << 30)) == 0); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: Press(keys, static_cast<UINT>(m.wParam), false, false); return;
    default: break;
    }
    if (UINT vk = ButtonKey(m.message))
        SetDown(keys, vk, !IsUp(m.message));
}

// Without this, a press remembered for the handle could still pair with a later press on the same
// handle.
void ForgetWindowInput(HWND hwnd)
{
    if (TheInput().lastPress && TheInput().lastPress->hwnd == hwnd)
        TheInput().lastPress.reset();
}

LPARAM MakeKeyLParam(UINT repeatCount, UINT scanCode, bool extended, bool altDown, bool wasDown, bool released)
{
    // Count 1 and scan code 0x1E give 0x001E0001; a release adds bits 30 and 31, making
    // 0xC01E0001. The signed cast at the end makes a release negative, also where LPARAM is wider
    // than 32 bits.
    uint32_t v = (repeatCount & 0xFFFF) | ((scanCode & 0xFF) << 16);
    if (extended)
        v |= 1u << 24;
    if (altDown)
        v |= 1u << 29;
    if (wasDown)
        v |= 1u << 30;
    if (released)
        v |= 1u << 31;
    return static_cast<LPARAM>(static_cast<int32_t>(v));
}

void DeliverMouse(UINT message, POINT pt, WPARAM keys)
{
    if (IsDoubleClick(message))
        message -= 2;  // the layer decides about double clicks itself
    auto& s = TheInput();
    s.cursor = pt;
    // Recorded before any routing, so the immediate state is right even when no window gets the
    // event.
    if (UINT vk = ButtonKey(message))
        SetDown(s.asyncKeys, vk, !IsUp(message));
    // With a capture the hit code stays HTCLIENT, so that window gets client messages wherever the
    // pointer is, and the activation and WM_SETCURSOR steps are skipped.
    const HWND capture = Globals().capture;
    HWND target = capture;
    int hit = HTCLIENT;
    if (!target) {
        std::tie(target, hit) = HitTestScreen(pt);
        if (!target || hit == HTERROR) {
            if (target && IsDown(message))
                MessageBeep(0);  // a click on a window that a modal window disabled
            return;
        }
    }
    if (IsDown(message) && !capture) {
        CWnd* w = CWnd::FromHandle(target);
        CWnd* root = w;
        while (CWnd* p = WindowAccess::TreeParent(root))
            root = p;
        // The target is asked, but its topmost tree parent is what gets activated. A press in the
        // window that is already active asks nothing.
        if (w != CWnd::GetActiveWindow()) {
            const LRESULT answer = ::SendMessage(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(root->m_hWnd.id),
                                                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
            // The handler just called may have destroyed the root or activated it, so both are
            // looked up again.
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(root->m_hWnd) &&
                CWnd::GetActiveWindow() != root)
                WindowAccess::Activate(root, WA_CLICKACTIVE);
            // An eaten press posts nothing: asyncKeys shows the button down while keys never
            // learns of it.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                return;
        }
    }
    // Activation runs handlers that may destroy the target; the same holds after WM_SETCURSOR
    // below, before the window is dereferenced.
    if (!IsWindow(target))
        return;
    if (!capture && (message == WM_MOUSEMOVE || IsDown(message)))
        ::SendMessage(target, WM_SETCURSOR, static_cast<WPARAM>(target.id),
                      MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (!IsWindow(target))
        return;
    CWnd* w = CWnd::FromHandle(target);
    if (hit == HTCLIENT) {
        UINT out = message;
        // CompletesDoubleClick changes the remembered press, so it stands before the class style
        // test: the count then runs alike for classes without CS_DBLCLKS.
        if (IsDown(message) && CompletesDoubleClick(target, message, pt) &&
            (GetClassLong(target, GCL_STYLE) & CS_DBLCLKS))
            out = message + 2;
        POINT client = pt;
        w->ScreenToClient(&client);
        PostInput(target, out, keys, PointParam(client), pt);
        return;
    }
    // The offset is 0x200 - 0xA0 = 0x160, so WM_LBUTTONDOWN 0x201 becomes 0xA1, and 0xA3 as a
    // double click. These messages carry the hit code in wParam and screen coordinates in lParam.
    UINT out = message - kNonClientOffset;
    // Non-client double clicks come whatever the class style.
    if (IsDown(message) && CompletesDoubleClick(target, message, pt))
        out += 2;
    PostInput(target, out, static_cast<WPARAM>(hit), PointParam(pt), pt);
}

void DeliverWheel(POINT pt, int delta, WPARAM keys)
{
    TheInput().cursor = pt;
    HWND target = Globals().capture;
    if (!target) {
        int hit = HTCLIENT;
        std::tie(target, hit) = HitTestScreen(pt);
        if (!target || hit == HTERROR)
            return;
    }
    // Delta goes through short into the high word: -120 becomes 0xFF88. Unlike a press, the wheel
    // neither activates the window nor asks for a cursor.
    PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(delta))),
              PointParam(pt), pt);
}

void DeliverClick(HWND hwnd, POINT clientPoint, UINT downMessage)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w || !IsDown(downMessage))
        return;
    POINT pt = clientPoint;
    w->ClientToScreen(&pt);
    WPARAM keys = 0;
    if (AsyncDown(VK_SHIFT))
        keys |= MK_SHIFT;
    if (AsyncDown(VK_CONTROL))
        keys |= MK_CONTROL;
    // The press carries its own button's flag and the release does not; the up message is the down
    // message plus one. Both are routed by screen point, so a capture or a window on top gets them
    // instead of hwnd.
    DeliverMouse(downMessage, pt, keys | ButtonFlag(downMessage));
    DeliverMouse(downMessage + 1, pt, keys);
}

void DeliverDoubleClick(HWND hwnd, POINT clientPoint, UINT downMessage)
{
    // Nothing is marked as double here; CompletesDoubleClick has to pair the two presses by
    // window, time and place.
    DeliverClick(hwnd, clientPoint, downMessage);
    DeliverClick(hwnd, clientPoint, downMessage);
}

void DeliverKey(UINT vk, bool down, UINT repeatCount, UINT scanCode, bool extended, HWND target)
{
    vk &= 0xFF;
    auto& g = Globals();
    bool noFocus = false;
    if (!target) {
        target = g.focus;
        if (!target) {
            target = g.active;
            noFocus = true;
        }
    }
    // Read before Press changes the table, because the key itself may be Alt.
    const bool altBefore = AsyncDown(VK_MENU);
    const bool ctrl = AsyncDown(VK_CONTROL);
    const bool wasDown = AsyncDown(vk);
    Press(TheInput().asyncKeys, vk, down, !wasDown);
    if (!target)
        return;
    const bool isAlt = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
    // Alt+F and F10 are system keys, but Ctrl+Alt+F is an ordinary one; with no focus window every
    // key is a system key.
    const bool sys = noFocus || ((altBefore || isAlt || vk == VK_F10) && !ctrl);
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // When Alt itself is released the table already shows it up, so the earlier reading supplies
    // the context bit.
    const bool altHeld = down ? AsyncDown(VK_MENU) : altBefore;
    const LPARAM lp = MakeKeyLParam(repeatCount, scanCode, extended, altHeld && sys, down ? wasDown : true, !down);
    PostInput(target, message, vk, lp, TheInput().cursor);
}

void DeliverChar(UINT character, LPARAM keyLParam, HWND target)
{
    // Unlike DeliverKey this does not fall back to the active window: without a focus the
    // character is dropped.
    if (!target)
        target = Globals().focus;
    if (!target)
        return;
    const bool sys = AsyncDown(VK_MENU) && !AsyncDown(VK_CONTROL);
    PostInput(target, sys ? WM_SYSCHAR : WM_CHAR, character, keyLParam, TheInput().cursor);
}

void SetKeyState(UINT vk, bool down, bool toggled)
{
    // Both tables are set directly with no message posted; the toggle goes to the given key alone,
    // not to its generic key.
    for (auto* table : {&TheInput().keys, &TheInput().asyncKeys}) {
        SetDown(*table, vk, down);
        if (toggled)
            (*table)[vk & 0xFF] |= kToggled;
        else
            (*table)[vk & 0xFF] &= static_cast<BYTE>(~kToggled);
    }
}

void ResetInput()
{
    auto& s = TheInput();
    s = InputState{};
    // The capture lives outside InputState, so it is cleared separately. The presence is told, but
    // the window gets no WM_CAPTURECHANGED.
    if (Globals().capture) {
        Globals().capture = HWND();
        Presence().CaptureChanged(nullptr);
    }
}

}  // namespace platform

using platform::Globals;
using platform::TheInput;

// The presence's pointer position comes first; the last delivered position stands in when it has
// none.
BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = platform::Presence().PointerPos().value_or(TheInput().cursor);
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    POINT p{x, y};
    RECT bounds;
    GetClipCursor(&bounds);
    // Right and bottom are exclusive: bounds of 0 to 640 let x reach 639. The rectangle must be at
    // least one pixel wide and high, as std::clamp needs its low bound not above its high one.
    p.x = std::clamp<LONG>(p.x, bounds.left, bounds.right - 1);
    p.y = std::clamp<LONG>(p.y, bounds.top, bounds.bottom - 1);
    // A real pointer reports its own moves; the layer's own pointer is moved here.
    if (platform::Presence().MovePointer(p)) {
        TheInput().cursor = p;
        return TRUE;
    }
    // Held buttons and modifiers are rebuilt from the immediate state, so a move made here during
    // a drag still looks like one.
    WPARAM keys = 0;
    if (platform::AsyncDown(VK_LBUTTON))
        keys |= MK_LBUTTON;
    if (platform::AsyncDown(VK_RBUTTON))
        keys |= MK_RBUTTON;
    if (platform::AsyncDown(VK_MBUTTON))
        keys |= MK_MBUTTON;
    if (platform::AsyncDown(VK_SHIFT))
        keys |= MK_SHIFT;
    if (platform::AsyncDown(VK_CONTROL))
        keys |= MK_CONTROL;
    platform::DeliverMouse(WM_MOUSEMOVE, p, keys);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    if (rect)
        TheInput().clip = *rect;
    else
        TheInput().clip.reset();
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect)
        return FALSE;
    *rect = TheInput().clip ? *TheInput().clip : platform::ScreenArea();
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    auto& g = Globals();
    const HWND old = g.capture;
    // An invalid or null handle changes nothing, so a capture is given up through ReleaseCapture,
    // not by passing null.
    if (!IsWindow(hwnd) || old == hwnd)
        return old;
    // Stored before the old window is told, so its handler already sees the new capture.
    g.capture = hwnd;
    platform::Presence().CaptureChanged(CWnd::FromHandle(hwnd));
    if (IsWindow(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.id));
    return old;
}

HWND GetCapture() { return Globals().capture; }

BOOL ReleaseCapture()
{
    auto& g = Globals();
    const HWND old = g.capture;
    if (!old)
        return TRUE;
    // Cleared before the message goes out: a handler that calls ReleaseCapture again then returns
    // at the test above instead of recursing.
    g.capture = HWND();
    platform::Presence().CaptureChanged(nullptr);
    ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

SHORT GetKeyState(int vk)
{
    const BYTE state = TheInput().keys[static_cast<UINT>(vk) & 0xFF];
    // A key that is down and toggled gives 0x8001, negative as a SHORT, so a test for less than
    // zero means down.
    return static_cast<SHORT>(((state & platform::kDown) ? 0x8000 : 0) | (state & platform::kToggled));
}

// Reports the down bit alone; the toggle is available through GetKeyState.
SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>(platform::AsyncDown(static_cast<UINT>(vk)) ? 0x8000 : 0); }
