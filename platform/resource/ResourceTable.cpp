/*
 * Looks up records in a module's compiled table by number. Each lookup first gets the table from
 * ResourceTableOf and passes on its null, so the last error tells a bad handle or a module without
 * resources from a missing number. Strings are found by binary search, the other kinds by a scan
 * from the front. The pointers returned lead into the table itself and are not copies.
 */
#include "platform/resource/ResourceTable.h"

#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/winconst.h"

#include <algorithm>

namespace platform {

namespace {

template <typename Record>
const Record* FindById(const Record* records, uint32_t count, UINT id)
{
    // The first of several records with the same id wins. A count of 0 never touches `records`,
    // which may then be null.
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].id == id)
            return &records[i];
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

}  // namespace

const MtRcTable* ResourceTableOf(HINSTANCE module)
{
    // A null handle skips this test because it means the executable. For others an empty file name
    // means the module is not loaded, which must be settled before the table is asked for, or both
    // cases would report missing data.
    if (module && ModuleFileName(module).empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const MtRcTable* table = ModuleResources(module);
    if (table == nullptr)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return table;
}

const MtRcString* FindStringRecord(HINSTANCE module, UINT id)
{
    const MtRcTable* table = ResourceTableOf(module);
    if (table == nullptr)
        return nullptr;
    const MtRcString* begin = table->strings;
    const MtRcString* end = begin + table->stringCount;
    // Relies on the strings being sorted by id. With ids 10, 20 and 30 a search for 15 stops at
    // 20, and the id comparison below turns that into a miss.
    const MtRcString* it = std::lower_bound(begin, end, id, [](const MtRcString& s, UINT v) { return s.id < v; });
    if (begin == nullptr || it == end || it->id != id) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return it;
}

const MtRcMenu* FindMenuRecord(HINSTANCE module, UINT id)
{
    const MtRcTable* table = ResourceTableOf(module);
    return table ? FindById(table->menus, table->menuCount, id) : nullptr;
}

const MtRcAccelTable* FindAccelRecord(HINSTANCE module, UINT id)
{
    const MtRcTable* table = ResourceTableOf(module);
    return table ? FindById(table->accelTables, table->accelTableCount, id) : nullptr;
}

const MtRcDialog* FindDialogRecord(HINSTANCE module, UINT id)
{
    const MtRcTable* table = ResourceTableOf(module);
    return table ? FindById(table->dialogs, table->dialogCount, id) : nullptr;
}

const MtRcCursor* FindCursorRecord(HINSTANCE module, UINT id)
{
    const MtRcTable* table = ResourceTableOf(module);
    return table ? FindById(table->cursors, table->cursorCount, id) : nullptr;
}

}  // namespace platform
