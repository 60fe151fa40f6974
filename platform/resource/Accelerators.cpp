/*
 * Copies accelerator tables out of module resources into a process-wide table and hands out
 * numbers for them. LoadAccelerators finds the record and either returns the handle already made
 * for that module and id or stores a new copy; the other calls work from the handle alone. One
 * mutex guards the whole table.
 */
#include "platform/resource/Accelerators.h"

#include "platform/Immortal.h"
#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/resource/ResourceTable.h"
#include "platform/winconst.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The module and id are kept beside the entries so that a repeated load can be recognised.
struct LoadedTable {
    uint32_t module = 0;
    UINT id = 0;
    std::vector<ACCEL> entries;
};

struct AccelTables {
    std::mutex mutex;
    std::map<uint32_t, LoadedTable> tables;
    uint32_t nextId = 1;
};

AccelTables& Tables()
{
    static platform::Immortal<AccelTables> tables;
    return *tables;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE module, LPCSTR tableName)
{
    if (!IS_INTRESOURCE(tableName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // resources are numbered only
        return nullptr;
    }
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(tableName));
    // Null is replaced by the executable's real handle, so both ways of naming it lead to the same
    // stored table.
    if (!module)
        module = GetModuleHandle(nullptr);
    const MtRcAccelTable* r = platform::FindAccelRecord(module, id);
    if (r == nullptr)
        return nullptr;

    AccelTables& all = Tables();
    std::lock_guard lock(all.mutex);
    for (const auto& [handle, t] : all.tables) {
        if (t.module == module.id && t.id == id)
            return HACCEL(handle);
    }
    LoadedTable t;
    t.module = module.id;
    t.id = id;
    // The entries are copied, so the handle does not depend on the module's memory afterwards.
    for (uint32_t i = 0; i < r->count; ++i)
        t.entries.push_back({static_cast<BYTE>(r->entries[i].flags), r->entries[i].key, r->entries[i].command});
    uint32_t handle = all.nextId++;
    all.tables.emplace(handle, std::move(t));
    return HACCEL(handle);
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count)
{
    AccelTables& all = Tables();
    std::lock_guard lock(all.mutex);
    auto it = all.tables.find(table.id);
    if (it == all.tables.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::vector<ACCEL>& e = it->second.entries;
    if (entries == nullptr)
        return static_cast<int>(e.size());
    // A negative count copies nothing, and a count of 50 for a table of 8 copies 8.
    int n = std::clamp(count, 0, static_cast<int>(e.size()));
    std::copy(e.begin(), e.begin() + n, entries);
    return n;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    AccelTables& all = Tables();
    std::lock_guard lock(all.mutex);
    // Erasing also frees the entries, so a pointer from AcceleratorEntries must not be used after
    // this.
    if (all.tables.erase(table.id) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace platform {

// The pointer outlives the lock. Loading further tables does not move it, as map entries stay in
// place; it lasts until the handle is destroyed.
const std::vector<ACCEL>* AcceleratorEntries(HACCEL table)
{
    AccelTables& all = Tables();
    std::lock_guard lock(all.mutex);
    auto it = all.tables.find(table.id);
    return it == all.tables.end() ? nullptr : &it->second.entries;
}

}  // namespace platform
