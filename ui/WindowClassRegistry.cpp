/*
 * Each getter passes its own name string, style and cursor to Register, which registers a class
 * only while that string is empty and afterwards hands back the stored name; the destructor
 * unregisters the names that were filled.
 */
#include "ui/WindowClassRegistry.h"

#include "platform/resource/Cursor.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "platform/winconst.h"

namespace {

// A class background given as a system colour is its index plus one, which keeps colour 0 apart
// from a null brush.
const HBRUSH kWindowBrush{static_cast<uint32_t>(COLOR_WINDOW + 1)};

const char* Register(std::string& name, UINT style, HCURSOR cursor)
{
    if (name.empty())
        name = AfxRegisterWndClass(style, cursor, kWindowBrush);
    // Points into the registry's own string, so it is valid until the registry is destroyed.
    return name.c_str();
}

}  // namespace

WindowClassRegistry& WindowClassRegistry::Instance()
{
    // The layer's class table is made first, so that it still exists when this registry
    // unregisters its classes at exit.
    platform::FindWindowClass(std::string());
    static WindowClassRegistry registry;
    return registry;
}

WindowClassRegistry::~WindowClassRegistry()
{
    for (const std::string* name : {&mStatic, &mSelect, &mEdit, &mLink}) {
        if (!name->empty())
            UnregisterClass(name->c_str(), HINSTANCE());
    }
}

const char* WindowClassRegistry::GetStaticClass() { return Register(mStatic, 0, LoadCursor(HINSTANCE(), IDC_ARROW)); }

const char* WindowClassRegistry::GetSelectClass()
{
    return Register(mSelect, CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW));
}

const char* WindowClassRegistry::GetEditClass()
{
    return Register(mEdit, CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_IBEAM));
}

const char* WindowClassRegistry::GetLinkClass() { return Register(mLink, CS_DBLCLKS, HCURSOR()); }
