/*
 * Answers metrics, colours, dialog units, the work area and the double-click time, and computes
 * window rectangles from them. Each query looks first for an override in the one shared Settings
 * object and falls back to a built-in default or to what Presence reports. Defaults that build on
 * other metrics ask GetSystemMetrics or WorkArea again, so an override of one value carries
 * through to those derived from it.
 */
#include "platform/window/SystemMetrics.h"

#include "platform/winconst.h"
#include "platform/window/ScreenPresence.h"

#include <map>
#include <optional>

namespace platform {
namespace {

// The maps and optionals hold overrides only; a missing entry means the default applies.
struct Settings {
    std::map<int, int> metrics;
    std::map<int, COLORREF> colors;
    std::optional<LONG> baseUnits;
    std::optional<RECT> workArea;
    UINT doubleClickMs = 500;
};

// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
Settings& TheSettings()
{
    static Settings s;
    return s;
}

// Has to equal the initial value of Settings::doubleClickMs, or setting 0 and ResetSystemSettings
// would lead to different times.
constexpr UINT kDefaultDoubleClickMs = 500;

// The classic colour scheme.
COLORREF DefaultColor(int index)
{
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    // 0 is also black, so the result alone does not tell an unknown index from a black entry.
    default: return 0;
    }
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT SystemScreen() { return Presence().ScreenGeometry(); }

int DefaultMetric(int index)
{
    switch (index) {
    // Reads the real screen; an override never gets here, as GetSystemMetrics has already answered
    // with it. The screen metrics must not depend on WorkArea, which can itself ask for them
    // through ScreenArea.
    case SM_CXSCREEN: return Width(SystemScreen());
    case SM_CYSCREEN: return Height(SystemScreen());
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXFULLSCREEN: return Width(WorkArea());
    // The height left under a caption: a work area 768 high gives 768 - 19 = 749.
    case SM_CYFULLSCREEN: return Height(WorkArea()) - GetSystemMetrics(SM_CYCAPTION);
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMAXTRACK: return GetSystemMetrics(SM_CXSCREEN) + 12;
    case SM_CYMAXTRACK: return GetSystemMetrics(SM_CYSCREEN) + 12;
    // A maximized window reaches past the work area by one frame on each side: 1024 + 2 * 4 =
    // 1032.
    case SM_CXMAXIMIZED: return Width(WorkArea()) + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXIMIZED: return Height(WorkArea()) + 2 * GetSystemMetrics(SM_CYFRAME);
    default: return 0;
    }
}

}  // namespace

void SetSystemMetric(int index, int value) { TheSettings().metrics[index] = value; }
void SetSysColorValue(int index, COLORREF color) { TheSettings().colors[index] = color; }
void SetDialogBaseUnits(int width, int height)
{
    // Each value is cut to 16 bits. Width 8 and height 16 pack to 0x00100008.
    TheSettings().baseUnits = static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
}
void SetWorkArea(const RECT& area) { TheSettings().workArea = area; }

RECT ScreenArea() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// An explicit work area wins, then an overridden screen size, then the area Presence reports, and
// last the whole screen. Overriding just one of the two screen sizes is enough to bypass Presence.
RECT WorkArea()
{
    if (TheSettings().workArea)
        return *TheSettings().workArea;
    // A test that sets the screen size without a work area gets the whole screen.
    if (TheSettings().metrics.count(SM_CXSCREEN) || TheSettings().metrics.count(SM_CYSCREEN))
        return ScreenArea();
    return Presence().WorkArea().value_or(ScreenArea());
}

// Assigning a fresh object also covers fields added to Settings later.
void ResetSystemSettings() { TheSettings() = Settings{}; }

}  // namespace platform

int GetSystemMetrics(int index)
{
    auto& metrics = platform::TheSettings().metrics;
    // Looked up with find because operator[] would insert a 0 that then passes for an override,
    // and WorkArea checks whether the screen entries exist.
    if (auto it = metrics.find(index); it != metrics.end())
        return it->second;
    return platform::DefaultMetric(index);
}

DWORD GetSysColor(int index)
{
    auto& colors = platform::TheSettings().colors;
    if (auto it = colors.find(index); it != colors.end())
        return it->second;
    return platform::DefaultColor(index);
}

LONG GetDialogBaseUnits()
{
    if (platform::TheSettings().baseUnits)
        return *platform::TheSettings().baseUnits;
    return static_cast<LONG>(MAKELONG(8, 16));
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT)
{
    // A null `pvParam` falls through to the FALSE below, as an unsupported action does.
    if (action == SPI_GETWHEELSCROLLLINES && pvParam) {
        *static_cast<UINT*>(pvParam) = platform::Presence().WheelScrollLines();
        return TRUE;
    }
    if (action != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    *static_cast<RECT*>(pvParam) = platform::WorkArea();
    return TRUE;
}

// Grows the rectangle in place. With default metrics, a 100 by 50 client at (0, 0) with WS_CAPTION
// and a menu gets a dialog frame of 3, then 19 for the caption and 19 for the menu: left -3, top
// -41, right 103, bottom 53.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    int dx = 0;
    int dy = 0;
    // Only one of the three frames counts, the sizing frame first. The client and static edges
    // below are added on top of it.
    if (style & WS_THICKFRAME) {
        dx = GetSystemMetrics(SM_CXFRAME);
        dy = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        dx = GetSystemMetrics(SM_CXDLGFRAME);
        dy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        dx = GetSystemMetrics(SM_CXBORDER);
        dy = GetSystemMetrics(SM_CYBORDER);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        dx += GetSystemMetrics(SM_CXEDGE);
        dy += GetSystemMetrics(SM_CYEDGE);
    }
    if (exStyle & WS_EX_STATICEDGE) {
        dx += GetSystemMetrics(SM_CXBORDER);
        dy += GetSystemMetrics(SM_CYBORDER);
    }
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; a plain
    // border does not earn a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        rect->top -= GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu)
        rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

UINT GetDoubleClickTime() { return platform::TheSettings().doubleClickMs; }

BOOL SetDoubleClickTime(UINT ms)
{
    platform::TheSettings().doubleClickMs = ms == 0 ? platform::kDefaultDoubleClickMs : ms;
    return TRUE;
}
