// The message interface of the Unicode displays, through which other parts set colours, fonts,
// script masks and conversions without knowing the display's class, and what the displays send.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/windef.h"

// Sent to the owner view on every mouse move (wParam and lParam 0).
constexpr UINT WM_DISPLAY_MOUSE_MOVE = 0x2620;
// lParam: DisplayColors*.
constexpr UINT WM_DISPLAY_SET_COLORS = 0x2621;
// wParam point size, lParam script mask (0: every script).
constexpr UINT WM_DISPLAY_SET_FONT_SIZE = 0x2622;
// lParam: the face name (8-bit, zero-terminated).
constexpr UINT WM_DISPLAY_SET_FONT_FACE = 0x2623;
// wParam script mask, lParam LOGFONT* (height in tenths of a point).
constexpr UINT WM_DISPLAY_SET_LOGFONT = 0x2624;
// wParam script mask, lParam LOGFONT* to fill (height in points).
constexpr UINT WM_DISPLAY_GET_LOGFONT = 0x2626;
// lParam script mask.
constexpr UINT WM_DISPLAY_SET_SCRIPT_MASK = 0x2627;
// wParam script mask, lParam DisplayLogFontForDc*.
constexpr UINT WM_DISPLAY_SET_LOGFONT_FOR_DC = 0x2628;
// Answers the script flag of the current conversion.
constexpr UINT WM_DISPLAY_GET_SCRIPT = 0x2629;
// wParam nonzero: lay out again; lParam script flag.
constexpr UINT WM_DISPLAY_SELECT_SCRIPT = 0x262a;
// wParam nonzero: show vowel and stress marks. Answers 0.
constexpr UINT WM_DISPLAY_SHOW_STRESS = 0x262b;
// wParam language id, lParam nonzero: lay out again.
constexpr UINT WM_DISPLAY_SELECT_LANGUAGE = 0x262c;
// wParam conversion id (low 12 bits), lParam nonzero: lay out again.
constexpr UINT WM_DISPLAY_SELECT_CONVERSION = 0x262d;

// WM_COMMAND to the owner view after the display scrolled to a position.
constexpr UINT ID_DISPLAY_SCROLLED = 9765;

struct DisplayColors {
    COLORREF text = 0;
    COLORREF background = 0;
};

struct DisplayLogFontForDc {
    const LOGFONT* font = nullptr;
    HDC dc;
};
