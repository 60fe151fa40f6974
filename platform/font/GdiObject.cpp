/*
 * Keeps drawing objects in one locked table, under handles numbered by a counter, and ties them to
 * their wrapper objects. The table owns each object from AddGdiObject until DeleteObject takes it
 * out. An object points to the wrapper attached to it, or else makes a borrowed wrapper on demand
 * and owns that one itself. Attaching, detaching and deleting keep the two sides' pointers in
 * step.
 */
#include "platform/font/GdiObject.h"

#include "platform/Immortal.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace {

struct Table {
    std::mutex lock;
    // Above the system colour indexes, which a window class's background gives as index + 1.
    uint32_t nextId = 0x100;
    std::unordered_map<uint32_t, std::unique_ptr<GdiObject>> objects;
    std::string lastMisuse;
};

Table& GetTable()
{
    static platform::Immortal<Table> table;  // outlives every static object that may still hold fonts
    return *table;
}

}  // namespace

CGdiObject* GdiObject::Wrapper()
{
    if (mAttached)
        return mAttached;
    if (!mBorrowed) {
        mBorrowed = MakeWrapper();
        // The mark keeps this wrapper from deleting the object, which owns the wrapper and not the
        // other way round.
        mBorrowed->mBorrowed = true;
    }
    return mBorrowed.get();
}

namespace platform {

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return HGDIOBJ();
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    const uint32_t id = table.nextId++;
    table.objects.emplace(id, std::move(object));
    return HGDIOBJ(id);
}

GdiObject* FindGdiObject(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    auto it = table.objects.find(handle.id);
    // The table holds objects by pointer, so the result survives later insertions, but not the
    // object's deletion.
    return it == table.objects.end() ? nullptr : it->second.get();
}

void ReportGdiMisuse(const std::string& text)
{
#ifdef NDEBUG
    (void)text;
#else
    std::fprintf(stderr, "drawing misuse: %s\n", text.c_str());
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    table.lastMisuse = text;
#endif
}

std::string LastGdiMisuse()
{
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    return table.lastMisuse;
}

void ClearGdiMisuse()
{
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    table.lastMisuse.clear();
}

}  // namespace platform

BOOL DeleteObject(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    std::unique_ptr<GdiObject> doomed;
    {
        Table& table = GetTable();
        std::unique_lock guard(table.lock);
        auto it = table.objects.find(handle.id);
        if (it == table.objects.end())
            return FALSE;
        // Stock objects stay in the table, yet the caller is told the deletion succeeded.
        if (it->second->IsStock())
            return TRUE;
        if (it->second->SelectionCount() > 0) {
            // ReportGdiMisuse may take this same lock, which is not recursive, so holding it here
            // would deadlock.
            guard.unlock();
            platform::ReportGdiMisuse("DeleteObject: object " + std::to_string(handle.id) +
                                      " is still selected into a device context");
            return FALSE;
        }
        doomed = std::move(it->second);
        table.objects.erase(it);
    }
    // The attached wrapper forgets the handle, so its destructor does not try to delete it a
    // second time.
    if (CGdiObject* attached = doomed->Attached())
        attached->m_hObject = HGDIOBJ();
    return TRUE;  // the object is destroyed outside the lock
}

CGdiObject::~CGdiObject()
{
    if (mBorrowed)
        return;
    DeleteObject();
    // Deletion is refused while the object is selected; the object then lives on, and this clears
    // its pointer to the wrapper being destroyed.
    Detach();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject || mBorrowed)
        return FALSE;
    const HGDIOBJ handle = m_hObject;
    if (!::DeleteObject(handle))
        return FALSE;
    m_hObject = HGDIOBJ();
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (m_hObject || !handle)
        return FALSE;
    m_hObject = handle;
    // The first wrapper attached keeps the link; a later one holds the handle only.
    if (GdiObject* object = platform::FindGdiObject(handle); object && !object->Attached())
        object->SetAttached(this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ handle = m_hObject;
    if (GdiObject* object = platform::FindGdiObject(handle); object && object->Attached() == this)
        object->SetAttached(nullptr);
    m_hObject = HGDIOBJ();
    return handle;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    GdiObject* object = platform::FindGdiObject(handle);
    if (!object)
        return nullptr;
    CGdiObject* wrapper = object->Wrapper();
    // A freshly made borrowed wrapper has no handle yet.
    wrapper->m_hObject = handle;
    return wrapper;
}

BOOL CGdiObject::TakeNew(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    return Attach(handle);
}
