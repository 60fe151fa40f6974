// The handle table of drawing objects (fonts here; pens, brushes, bitmaps and regions share it).
// A handle is a 32-bit id that is never reused during a run, so a stale handle finds nothing.
#pragma once

#include "platform/windef.h"

#include <memory>

class GdiObject {
public:
    virtual ~GdiObject() = default;
};

namespace platform {

// Takes ownership and returns the new handle.
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
// The object behind a handle; null for a null, stale or deleted handle.
GdiObject* FindGdiObject(HGDIOBJ handle);

template <typename T>
T* FindGdiObjectOf(HGDIOBJ handle)
{
    return dynamic_cast<T*>(FindGdiObject(handle));
}

}  // namespace platform

// Deletes the object; FALSE for a null or unknown handle.
BOOL DeleteObject(HGDIOBJ handle);
