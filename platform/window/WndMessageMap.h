// The typed message-map entries of window messages: each ON_WM_* entry decodes wParam and lParam
// into the framework's parameters for its handler (points as CPoint, windows as CWnd*, the key
// message's repeat count and flags apart), and answers the message's result. A handler whose type
// differs from its message's signature does not compile. CWnd declares a handler of each name
// that does the default handling, so a derived handler may call the base class's one.
// Included by Wnd.h; use the entries between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP.
#pragma once

#include "platform/Geometry.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Message.h"
#include "platform/window/WindowPos.h"
#include "platform/winconst.h"
#include "platform/windef.h"

class CWnd;
class CScrollBar;

namespace platform::msgmap {

// A window handle carried in a message parameter; null when the window is gone.
CWnd* WindowOf(uintptr_t handleId);
// The scroll-bar control that sent WM_HSCROLL or WM_VSCROLL; null for a window's own bars.
CScrollBar* ScrollBarOf(uintptr_t handleId);

inline UINT LowWord(LPARAM l) { return LOWORD(static_cast<uintptr_t>(l)); }
inline UINT HighWord(LPARAM l) { return HIWORD(static_cast<uintptr_t>(l)); }
// A hit-test code in a low word, signed (HTERROR, HTTRANSPARENT).
inline UINT HitCode(LPARAM l) { return static_cast<UINT>(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)))); }

template <typename T, auto Fn>
LRESULT Create(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, int(LPCREATESTRUCT)>, "ON_WM_CREATE handler: int OnCreate(LPCREATESTRUCT)");
    return (static_cast<T*>(t)->*Fn)(reinterpret_cast<LPCREATESTRUCT>(l));
}

// Messages without parameters: WM_DESTROY, WM_NCDESTROY, WM_PAINT, WM_CLOSE.
template <typename T, auto Fn>
LRESULT Void(CCmdTarget* t, WPARAM, LPARAM)
{
    static_assert(kIs<Fn, void()>, "handler: void Fn()");
    (static_cast<T*>(t)->*Fn)();
    return 0;
}

template <typename T, auto Fn>
LRESULT Size(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(UINT, int, int)>, "ON_WM_SIZE handler: void OnSize(UINT type, int cx, int cy)");
    (static_cast<T*>(t)->*Fn)(static_cast<UINT>(w), static_cast<int>(LowWord(l)), static_cast<int>(HighWord(l)));
    return 0;
}

template <typename T, auto Fn>
LRESULT Move(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, void(int, int)>, "ON_WM_MOVE handler: void OnMove(int x, int y)");
    (static_cast<T*>(t)->*Fn)(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    return 0;
}

template <typename T, auto Fn>
LRESULT ShowWindow(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(BOOL, UINT)>, "ON_WM_SHOWWINDOW handler: void OnShowWindow(BOOL show, UINT status)");
    (static_cast<T*>(t)->*Fn)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
}

template <typename T, auto Fn>
LRESULT Activate(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(UINT, CWnd*, BOOL)>,
                  "ON_WM_ACTIVATE handler: void OnActivate(UINT state, CWnd* other, BOOL minimized)");
    (static_cast<T*>(t)->*Fn)(LOWORD(w), WindowOf(static_cast<uintptr_t>(l)), HIWORD(w) != 0);
    return 0;
}

template <typename T, auto Fn>
LRESULT ActivateApp(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(BOOL, DWORD)>,
                  "ON_WM_ACTIVATEAPP handler: void OnActivateApp(BOOL active, DWORD thread)");
    (static_cast<T*>(t)->*Fn)(static_cast<BOOL>(w), static_cast<DWORD>(l));
    return 0;
}

// WM_SETFOCUS (the window that lost the focus), WM_KILLFOCUS (the one that takes it).
template <typename T, auto Fn>
LRESULT Focus(CCmdTarget* t, WPARAM w, LPARAM)
{
    static_assert(kIs<Fn, void(CWnd*)>, "ON_WM_SETFOCUS / ON_WM_KILLFOCUS handler: void Fn(CWnd* other)");
    (static_cast<T*>(t)->*Fn)(WindowOf(w));
    return 0;
}

template <typename T, auto Fn>
LRESULT CaptureChanged(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, void(CWnd*)>, "ON_WM_CAPTURECHANGED handler: void OnCaptureChanged(CWnd* newCapture)");
    (static_cast<T*>(t)->*Fn)(WindowOf(static_cast<uintptr_t>(l)));
    return 0;
}

template <typename T, auto Fn>
LRESULT Enable(CCmdTarget* t, WPARAM w, LPARAM)
{
    static_assert(kIs<Fn, void(BOOL)>, "ON_WM_ENABLE handler: void OnEnable(BOOL enable)");
    (static_cast<T*>(t)->*Fn)(static_cast<BOOL>(w));
    return 0;
}

template <typename T, auto Fn>
LRESULT Timer(CCmdTarget* t, WPARAM w, LPARAM)
{
    static_assert(kIs<Fn, void(UINT_PTR)>, "ON_WM_TIMER handler: void OnTimer(UINT_PTR id)");
    (static_cast<T*>(t)->*Fn)(static_cast<UINT_PTR>(w));
    return 0;
}

// Key messages: the key or character, the repeat count and the flags (bits 16 to 31 of lParam).
template <typename T, auto Fn>
LRESULT Key(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(UINT, UINT, UINT)>, "key handler: void Fn(UINT key, UINT repeatCount, UINT flags)");
    (static_cast<T*>(t)->*Fn)(static_cast<UINT>(w), LowWord(l), HighWord(l));
    return 0;
}

// Mouse messages in the client area: the MK_* flags and the point in client coordinates.
template <typename T, auto Fn>
LRESULT Mouse(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(UINT, CPoint)>, "mouse handler: void Fn(UINT flags, CPoint point)");
    (static_cast<T*>(t)->*Fn)(static_cast<UINT>(w), CPoint(l));
    return 0;
}

template <typename T, auto Fn>
LRESULT Scroll(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, void(UINT, UINT, CScrollBar*)>,
                  "ON_WM_HSCROLL / ON_WM_VSCROLL handler: void Fn(UINT code, UINT pos, CScrollBar* bar)");
    (static_cast<T*>(t)->*Fn)(LOWORD(w), HIWORD(w), ScrollBarOf(static_cast<uintptr_t>(l)));
    return 0;
}

template <typename T, auto Fn>
LRESULT SetCursor(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, BOOL(CWnd*, UINT, UINT)>,
                  "ON_WM_SETCURSOR handler: BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)");
    return (static_cast<T*>(t)->*Fn)(WindowOf(w), HitCode(l), HighWord(l));
}

template <typename T, auto Fn>
LRESULT MouseActivate(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, int(CWnd*, UINT, UINT)>,
                  "ON_WM_MOUSEACTIVATE handler: int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message)");
    return (static_cast<T*>(t)->*Fn)(WindowOf(w), HitCode(l), HighWord(l));
}

template <typename T, auto Fn>
LRESULT NcHitTest(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, LRESULT(CPoint)>, "ON_WM_NCHITTEST handler: LRESULT OnNcHitTest(CPoint screenPoint)");
    return (static_cast<T*>(t)->*Fn)(CPoint(l));
}

template <typename T, auto Fn>
LRESULT GetMinMaxInfo(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, void(MINMAXINFO*)>, "ON_WM_GETMINMAXINFO handler: void OnGetMinMaxInfo(MINMAXINFO*)");
    (static_cast<T*>(t)->*Fn)(reinterpret_cast<MINMAXINFO*>(l));
    return 0;
}

template <typename T, auto Fn>
LRESULT WindowPosChange(CCmdTarget* t, WPARAM, LPARAM l)
{
    static_assert(kIs<Fn, void(WINDOWPOS*)>, "ON_WM_WINDOWPOSCHANGING / CHANGED handler: void Fn(WINDOWPOS*)");
    (static_cast<T*>(t)->*Fn)(reinterpret_cast<WINDOWPOS*>(l));
    return 0;
}

}  // namespace platform::msgmap

// One entry: message `msg` decoded by `decoder` for the handler `fn` of this class.
#define MT_ON_WM(msg, decoder, fn) {msg, 0, 0, 0, &platform::msgmap::decoder<ThisClass, &ThisClass::fn>},

#define ON_WM_CREATE() MT_ON_WM(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() MT_ON_WM(WM_DESTROY, Void, OnDestroy)
#define ON_WM_NCDESTROY() MT_ON_WM(WM_NCDESTROY, Void, OnNcDestroy)
#define ON_WM_CLOSE() MT_ON_WM(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() MT_ON_WM(WM_PAINT, Void, OnPaint)
#define ON_WM_SIZE() MT_ON_WM(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() MT_ON_WM(WM_MOVE, Move, OnMove)
#define ON_WM_SHOWWINDOW() MT_ON_WM(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_ACTIVATE() MT_ON_WM(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() MT_ON_WM(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_SETFOCUS() MT_ON_WM(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() MT_ON_WM(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_CAPTURECHANGED() MT_ON_WM(WM_CAPTURECHANGED, CaptureChanged, OnCaptureChanged)
#define ON_WM_ENABLE() MT_ON_WM(WM_ENABLE, Enable, OnEnable)
#define ON_WM_TIMER() MT_ON_WM(WM_TIMER, Timer, OnTimer)
#define ON_WM_KEYDOWN() MT_ON_WM(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() MT_ON_WM(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_CHAR() MT_ON_WM(WM_CHAR, Key, OnChar)
#define ON_WM_SYSKEYDOWN() MT_ON_WM(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() MT_ON_WM(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_SYSCHAR() MT_ON_WM(WM_SYSCHAR, Key, OnSysChar)
#define ON_WM_MOUSEMOVE() MT_ON_WM(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MT_ON_WM(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() MT_ON_WM(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MT_ON_WM(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MT_ON_WM(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() MT_ON_WM(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() MT_ON_WM(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() MT_ON_WM(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() MT_ON_WM(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_HSCROLL() MT_ON_WM(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_VSCROLL() MT_ON_WM(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_SETCURSOR() MT_ON_WM(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_MOUSEACTIVATE() MT_ON_WM(WM_MOUSEACTIVATE, MouseActivate, OnMouseActivate)
#define ON_WM_NCHITTEST() MT_ON_WM(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_GETMINMAXINFO() MT_ON_WM(WM_GETMINMAXINFO, GetMinMaxInfo, OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() MT_ON_WM(WM_WINDOWPOSCHANGING, WindowPosChange, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() MT_ON_WM(WM_WINDOWPOSCHANGED, WindowPosChange, OnWindowPosChanged)
