// Window placement: the records of WM_WINDOWPOSCHANGING/CHANGED and WM_GETMINMAXINFO, z-order
// insert-after handles, GetWindow relations, and the calls on handles that place windows.
#pragma once

#include "platform/windef.h"

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Insert-after handles of SetWindowPos.
inline constexpr HWND HWND_TOP{};
inline constexpr HWND HWND_BOTTOM{1u};
inline constexpr HWND HWND_TOPMOST{0xFFFFFFFFu};
inline constexpr HWND HWND_NOTOPMOST{0xFFFFFFFEu};

// Set by the layer in WM_WINDOWPOSCHANGED when the client area kept its size or place.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// CalcWindowRect adjust types.
constexpr UINT adjustBorder = 0;
constexpr UINT adjustOutside = 1;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
// Siblings in z-order (top first); top-level windows are siblings of one another. GW_CHILD is
// the topmost child; GW_OWNER the owner of a top-level window.
HWND GetWindow(HWND hwnd, UINT relation);
// The topmost child of `hwnd`, or the topmost top-level window when `hwnd` is null.
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The visible, enabled window under a screen point, searched through the z-order; windows that
// answer WM_NCHITTEST with HTTRANSPARENT let the search go on below them. Null over no window.
HWND WindowFromPoint(POINT point);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
