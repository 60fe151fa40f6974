#include "platform/font/GdiObject.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Table {
    std::mutex lock;
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, std::unique_ptr<GdiObject>> objects;
};

Table& GetTable()
{
    static Table* table = new Table;  // outlives every static object that may still hold fonts
    return *table;
}

}  // namespace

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
    return it == table.objects.end() ? nullptr : it->second.get();
}

}  // namespace platform

BOOL DeleteObject(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    std::unique_ptr<GdiObject> doomed;
    {
        Table& table = GetTable();
        std::lock_guard guard(table.lock);
        auto it = table.objects.find(handle.id);
        if (it == table.objects.end())
            return FALSE;
        doomed = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE;  // the object is destroyed outside the lock
}
