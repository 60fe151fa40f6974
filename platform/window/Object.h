// The framework's object root with run-time class information: each class that declares it can
// be asked for its class (name, base) and, with dynamic creation, made from its class or from its
// class name alone, as the frame and the displays create their windows.
#pragma once

#include "platform/windef.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                         // 0xFFFF for classes without serialisation
    CObject* (*m_pfnCreateObject)();        // null when the class cannot be created dynamically
    CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject

    // A new object of the class, or null when the class has no dynamic creation.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

    // The class registered under this name (case matters), or null.
    static CRuntimeClass* FromName(const char* className);
    // A new object of the class of this name, or null when there is none or it is not creatable.
    static CObject* CreateObject(const char* className);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    static CRuntimeClass* GetThisClass();

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace platform {
// Puts a class into the by-name table; the IMPLEMENT_ macros do it at load time.
struct RuntimeClassRegistration {
    explicit RuntimeClassRegistration(CRuntimeClass* cls);
};
}  // namespace platform

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)       \
public:                                   \
    static CRuntimeClass* GetThisClass(); \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define MT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                      \
    CRuntimeClass* class_name::GetThisClass()                                                       \
    {                                                                                               \
        static CRuntimeClass cls{#class_name, static_cast<int>(sizeof(class_name)), schema, create, \
                                 &base_class_name::GetThisClass};                                   \
        return &cls;                                                                                \
    }                                                                                               \
    CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }                   \
    static const platform::RuntimeClassRegistration mtRuntimeClassRegistration_##class_name(class_name::GetThisClass());

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    MT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
    CObject* class_name::CreateObject() { return new class_name; } \
    MT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)
