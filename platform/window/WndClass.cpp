/*
 * Keeps one program-wide table of window classes and another of window factories, both looked up
 * by lower-cased name. Registration copies the caller's record into the table, and the class
 * queries and changes then work on that copy. Calls that take a window handle go from the handle
 * to the window's class name and then to the entry, so a changed value is seen through every
 * window of the class. Factories are stored apart from classes, so either can be registered
 * without the other and in any order.
 */
#include "platform/window/WndClass.h"

#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace platform {
namespace {

// After registration cls.lpszClassName points into name, so an entry must stay where it is: a
// copied entry would still point at the text of the first one.
struct ClassEntry {
    WNDCLASS cls;
    std::string name;  // as registered
    ATOM atom = 0;
};

// Map and set nodes do not move when others are added, which keeps the handed-out pointers to
// entries and generated names valid.
struct Registry {
    std::map<std::string, ClassEntry> classes;  // by lower-case name
    std::map<std::string, WindowFactory> factories;
    std::set<std::string> generatedNames;  // texts handed out by AfxRegisterWndClass
    ATOM nextAtom = 0xC000;
};

Registry& R()
{
    // Built on first use, so registrations made during static initialisation of other sources find
    // it ready.
    static Registry r;
    return r;
}

std::string Key(std::string_view name)
{
    std::string key(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

ClassEntry* Find(std::string_view name)
{
    auto it = R().classes.find(Key(name));
    return it == R().classes.end() ? nullptr : &it->second;
}

ClassEntry* ClassOfWindow(HWND hwnd)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? Find(w->GetClassName()) : nullptr;
}

}  // namespace

// For a known name only the style changes; its cursor, brush, icon and atom stay.
void RegisterWindowClass(const std::string& name, UINT classStyle)
{
    if (ClassEntry* e = Find(name)) {
        e->cls.style = classStyle;
        return;
    }
    WNDCLASS cls;
    cls.style = classStyle;
    cls.lpszClassName = name.c_str();
    ::RegisterClass(&cls);
}

UINT WindowClassStyle(const std::string& name)
{
    const ClassEntry* e = Find(name);
    return e ? e->cls.style : 0;
}

const WNDCLASS* FindWindowClass(const std::string& name)
{
    const ClassEntry* e = Find(name);
    return e ? &e->cls : nullptr;
}

void RegisterWindowFactory(const std::string& className, WindowFactory factory)
{
    R().factories[Key(className)] = std::move(factory);
}

// Answers a copy, or an empty function when nothing is registered; test it before the call, since
// calling an empty one throws.
WindowFactory FindWindowFactory(const std::string& className)
{
    auto it = R().factories.find(Key(className));
    return it == R().factories.end() ? WindowFactory() : it->second;
}

}  // namespace platform

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (!wndClass || !wndClass->lpszClassName || !*wndClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string name = wndClass->lpszClassName;
    auto& classes = platform::R().classes;
    const std::string key = platform::Key(name);
    // Tested before operator[] below, which would insert a blank entry for a new name.
    if (classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    platform::ClassEntry& e = classes[key];
    e.name = name;
    e.cls = *wndClass;
    // The struct copy brought in the caller's pointer, so it is turned to the entry's own text;
    // the caller's buffer may go away afterwards.
    e.cls.lpszClassName = e.name.c_str();
    e.cls.lpszMenuName = nullptr;
    e.atom = platform::R().nextAtom++;
    return e.atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    if (!className)
        return FALSE;
    auto& classes = platform::R().classes;
    auto it = classes.find(platform::Key(className));
    if (it == classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    const std::string name = it->second.name;
    if (platform::WindowTable::FindTopLevel(
            [&](const CWnd* w) { return platform::Key(w->GetClassName()) == it->first; })) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Ends the life of the record that FindWindowClass points to and of the name text in records
    // filled by GetClassInfo.
    classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out)
{
    const platform::ClassEntry* e = className ? platform::Find(className) : nullptr;
    if (!e) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (out)
        *out = e->cls;
    return TRUE;
}

DWORD GetClassLong(HWND hwnd, int index)
{
    const platform::ClassEntry* e = platform::ClassOfWindow(hwnd);
    if (!e)
        return 0;
    switch (index) {
    case GCL_STYLE: return e->cls.style;
    case GCL_HCURSOR: return e->cls.hCursor.id;
    case GCL_HBRBACKGROUND: return e->cls.hbrBackground.id;
    case GCL_HICON: return e->cls.hIcon.id;
    default: return 0;
    }
}

DWORD SetClassLong(HWND hwnd, int index, LONG value)
{
    platform::ClassEntry* e = platform::ClassOfWindow(hwnd);
    if (!e)
        return 0;
    // Read before the switch overwrites it. An unsupported index changes nothing and answers 0,
    // the same answer as a previous value of 0.
    const DWORD previous = GetClassLong(hwnd, index);
    const auto v = static_cast<uint32_t>(value);
    switch (index) {
    case GCL_STYLE: e->cls.style = v; break;
    case GCL_HCURSOR: e->cls.hCursor = HCURSOR(v); break;
    case GCL_HBRBACKGROUND: e->cls.hbrBackground = HBRUSH(v); break;
    case GCL_HICON: e->cls.hIcon = HICON(v); break;
    default: return 0;
    }
    return previous;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    const std::string& name = w->GetClassName();
    // One byte is kept for the terminator: with size 5, "Button" is cut to "Butt" and 4 is
    // returned.
    const size_t n = std::min(static_cast<size_t>(size - 1), name.size());
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    const HINSTANCE instance = GetModuleHandle(nullptr);
    char name[96];
    if (!cursor && !background && !icon)
        std::snprintf(name, sizeof name, "Afx:%x:%x", instance.id, classStyle);
    else
        std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x:%x", instance.id, classStyle, cursor.id, background.id,
                      icon.id);
    if (!platform::Find(name)) {
        WNDCLASS cls;
        cls.style = classStyle;
        cls.hInstance = instance;
        cls.hCursor = cursor;
        cls.hbrBackground = background;
        cls.hIcon = icon;
        cls.lpszClassName = name;
        RegisterClass(&cls);
    }
    // The set gives the text a lasting home, as the local buffer ends with the call. Equal values
    // make equal names, and inserting a duplicate yields the stored element, so repeated calls
    // answer the same pointer.
    return platform::R().generatedNames.insert(name).first->c_str();
}
