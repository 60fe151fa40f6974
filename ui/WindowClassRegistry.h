// The window classes of the Unicode displays, one per kind of control, registered on first use
// and unregistered at program exit: statics ignore double clicks, selectors and list boxes take
// them, edits show the I-beam, links set their cursor themselves.
#pragma once

#include <string>

class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance();

    WindowClassRegistry(const WindowClassRegistry&) = delete;
    WindowClassRegistry& operator=(const WindowClassRegistry&) = delete;

    const char* GetStaticClass();
    const char* GetSelectClass();
    const char* GetEditClass();
    const char* GetLinkClass();

private:
    WindowClassRegistry() = default;
    ~WindowClassRegistry();

    std::string mStatic;
    std::string mSelect;
    std::string mEdit;
    std::string mLink;
};
