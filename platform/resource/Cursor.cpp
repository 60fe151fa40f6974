/*
 * Builds a description of a system shape or of a module's cursor resource and stores it under a
 * handle. LoadCursor fills in the data and Remember either files it or returns the handle made
 * earlier for the same key; GetCursorData leads from the handle back to the data. Entries are not
 * removed, so handles last for the whole run.
 */
#include "platform/resource/Cursor.h"

#include "platform/Immortal.h"
#include "platform/LastError.h"
#include "platform/resource/ResourceTable.h"
#include "platform/winconst.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct CursorTable {
    std::mutex mutex;
    std::map<std::pair<uint32_t, UINT>, uint32_t> byResource;  // (module, id) -> handle; module 0 for system
    std::map<uint32_t, platform::CursorData> cursors;
    uint32_t nextId = 1;
};

CursorTable& Cursors()
{
    static platform::Immortal<CursorTable> table;
    return *table;
}

// The search and the insertion happen under one lock, so two threads loading the same cursor get
// the same handle. When the key is known, the new data is dropped and the first copy stays.
HCURSOR Remember(std::pair<uint32_t, UINT> key, platform::CursorData data)
{
    CursorTable& table = Cursors();
    std::lock_guard lock(table.mutex);
    auto it = table.byResource.find(key);
    if (it != table.byResource.end())
        return HCURSOR(it->second);
    uint32_t id = table.nextId++;
    table.cursors.emplace(id, std::move(data));
    table.byResource.emplace(key, id);
    return HCURSOR(id);
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE module, LPCSTR cursorName)
{
    if (!IS_INTRESOURCE(cursorName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // resources are numbered only
        return nullptr;
    }
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(cursorName));
    platform::CursorData data;
    if (!module) {
        if (!platform::IsSystemCursor(id)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        data.systemId = id;
        return Remember({0, id}, std::move(data));
    }
    const MtRcCursor* r = platform::FindCursorRecord(module, id);
    if (r == nullptr)
        return nullptr;
    data.systemId = r->systemId;
    data.width = r->width;
    data.height = r->height;
    data.hotX = r->hotX;
    data.hotY = r->hotY;
    // A 32 by 32 picture copies 1024 pixels; size_t makes the multiplication wide. Without pixels
    // the vector stays empty.
    if (r->pixels)
        data.pixels.assign(r->pixels, r->pixels + size_t{r->width} * r->height);
    return Remember({module.id, id}, std::move(data));
}

namespace platform {

// The pointer stays good after the lock is released, because map entries do not move when others
// are added.
const CursorData* GetCursorData(HCURSOR cursor)
{
    CursorTable& table = Cursors();
    std::lock_guard lock(table.mutex);
    auto it = table.cursors.find(cursor.id);
    return it == table.cursors.end() ? nullptr : &it->second;
}

}  // namespace platform
