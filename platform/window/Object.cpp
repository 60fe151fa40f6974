/*
 * Links each class description to its base through a function pointer and files it by name in a
 * table. Registration objects fill that table during static initialisation; afterwards FromName
 * and CreateObject look classes up in it, and IsKindOf climbs the base links.
 */
#include "platform/window/Object.h"

#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, CRuntimeClass*>& ByName()
{
    // Made on first use, since registrations in other source files may run before this file's own
    // statics exist.
    static std::map<std::string, CRuntimeClass*> classes;
    return classes;
}

}  // namespace

namespace platform {
RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* cls)
{
    if (cls && cls->m_lpszClassName)
        ByName().emplace(cls->m_lpszClassName, cls);  // the first of a name stays
}
}  // namespace platform

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base)
        return FALSE;
    // Starts at the class itself, so a class counts as derived from itself. Descriptions are
    // compared by address, not by name.
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
        if (c == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    auto it = ByName().find(className);
    return it == ByName().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetThisClass()
{
    // The null base pointer ends the climb in IsDerivedFrom.
    static CRuntimeClass cls{"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
    return &cls;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

static const platform::RuntimeClassRegistration mtRuntimeClassRegistration_CObject(CObject::GetThisClass());
