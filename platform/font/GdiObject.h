// The handle table of drawing objects (fonts, pens, brushes, bitmaps, palettes and regions) and
// the framework's wrapper class of such a handle.
//
// A handle is a 32-bit id that is never reused during a run, so a stale handle finds nothing.
// An object selected into a device context cannot be deleted: DeleteObject refuses it (and says so
// in a debug build) until every context has let it go. Stock objects are never deleted.
// CGdiObject::FromHandle gives the wrapper attached to a handle, or a borrowed wrapper of the
// object's own kind that lives as long as the object and never deletes it.
#pragma once

#include "platform/windef.h"

#include <memory>
#include <string>

class CGdiObject;

class GdiObject {
public:
    virtual ~GdiObject() = default;

    // How many device contexts (and saved context states) hold the object selected.
    int SelectionCount() const { return mSelections; }
    void AddSelection() { ++mSelections; }
    void RemoveSelection() { --mSelections; }
    bool IsStock() const { return mStock; }
    void MarkStock() { mStock = true; }

    // The wrapper attached to the handle, else a borrowed one made on first use.
    CGdiObject* Wrapper();
    void SetAttached(CGdiObject* wrapper) { mAttached = wrapper; }
    CGdiObject* Attached() const { return mAttached; }

protected:
    // A wrapper object of the framework class for this kind (CFont for fonts, CPen for pens).
    virtual std::unique_ptr<CGdiObject> MakeWrapper() = 0;

private:
    int mSelections = 0;
    bool mStock = false;
    CGdiObject* mAttached = nullptr;
    std::unique_ptr<CGdiObject> mBorrowed;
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

// A call that breaks the drawing rules (deleting a selected object, releasing a device context
// twice) is refused by the caller; in a debug build it is also written to the error stream and
// kept as the last misuse, so that it is seen at once. Release builds ignore it silently.
void ReportGdiMisuse(const std::string& text);
// The last misuse reported (empty in release builds, or after ClearGdiMisuse).
std::string LastGdiMisuse();
void ClearGdiMisuse();

}  // namespace platform

// Deletes the object; FALSE for a null or unknown handle and for an object still selected into a
// device context. Deleting a stock object does nothing and answers TRUE.
BOOL DeleteObject(HGDIOBJ handle);

// The framework's drawing-object class: holds one handle and deletes it when destroyed.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Deletes the held object; FALSE when there is none or it cannot be deleted (it is then kept).
    BOOL DeleteObject();
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // The wrapper of a handle (see above); null for an unknown handle.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    HGDIOBJ m_hObject;

protected:
    // Takes a handle just made by a Create function.
    BOOL TakeNew(HGDIOBJ handle);

private:
    friend class GdiObject;
    bool mBorrowed = false;  // a wrapper made by FromHandle: never deletes its object
};
