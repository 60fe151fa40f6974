// Window classes by name: what windows of a class share (class style, cursor, background brush,
// icon). The class style decides whether double clicks are made (CS_DBLCLKS); the cursor is what
// the default WM_SETCURSOR handling shows in the client area. Names compare without regard to case.
#pragma once

#include "platform/windef.h"

#include <functional>
#include <string>

class CWnd;

struct WNDCLASS {
    UINT style = 0;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, or a system colour index + 1
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// GetClassLong/SetClassLong indexes.
constexpr int GCL_HBRBACKGROUND = -10;
constexpr int GCL_HCURSOR = -12;
constexpr int GCL_HICON = -14;
constexpr int GCL_STYLE = -26;

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;

// A nonzero atom; 0 with ERROR_CLASS_ALREADY_EXISTS when the name is taken.
ATOM RegisterClass(const WNDCLASS* wndClass);
// FALSE when there is no such class or windows of it still exist.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
// The class values of a window's class (0 for an unknown window or a window of no registered class).
DWORD GetClassLong(HWND hwnd, int index);
// Changes a value of the window's class for every window of it; answers the previous value.
DWORD SetClassLong(HWND hwnd, int index, LONG value);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// Registers (once) a class with these values and answers its generated name
// ("Afx:<instance>:<style>" or "Afx:<instance>:<style>:<cursor>:<brush>:<icon>", numbers in hex).
// The text stays valid for the whole run.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = HCURSOR(), HBRUSH background = HBRUSH(),
                           HICON icon = HICON());

namespace platform {
// Shortcut for tests and the layer: registers `name` with a class style only (replacing it).
void RegisterWindowClass(const std::string& name, UINT classStyle);
// 0 for an unknown class.
UINT WindowClassStyle(const std::string& name);
// The registered class of this name, or null.
const WNDCLASS* FindWindowClass(const std::string& name);

// Makes the window object for CreateWindowEx of a class name (standard controls, custom controls
// of dialog templates). The object must set m_bAutoDelete or be owned elsewhere.
using WindowFactory = std::function<CWnd*()>;
void RegisterWindowFactory(const std::string& className, WindowFactory factory);
WindowFactory FindWindowFactory(const std::string& className);
}  // namespace platform
