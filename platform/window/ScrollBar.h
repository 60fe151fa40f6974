// The standard scroll bars of a window (SB_HORZ, SB_VERT) and the state of a scroll-bar control
// (SB_CTL, kept by the control's own window): range, page, position and the 32-bit track position.
// A standard bar shows while its range needs scrolling and hides (or is disabled, with
// SIF_DISABLENOSCROLL) when it does not; showing or hiding one changes the client area.
#pragma once

#include "platform/windef.h"

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// EnableScrollBar arrows.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// Scroll-bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// ScrollWindowEx flags.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// Answers the position after the change (0 for a bad window or bar).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
// FALSE when max - min does not fit in 32 bits.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// `bar` SB_HORZ, SB_VERT or SB_BOTH.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// `bar` SB_HORZ, SB_VERT, SB_BOTH or SB_CTL; FALSE when the arrows were already so.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// Moves the client area's pixels by (dx, dy) and invalidates what was uncovered; with no
// rectangle the child windows move along.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);

namespace platform {
// While the thumb is dragged, the position it is at (what GetScrollInfo gives for SIF_TRACKPOS);
// ending the drag makes the track position follow the scroll position again.
void SetScrollTrackPos(HWND hwnd, int bar, int trackPos);
void EndScrollTrack(HWND hwnd, int bar);
}  // namespace platform
