/*
 * Hands out numeric ids for object pointers and resolves them again. Two maps mirror each other,
 * id to pointer and type, and pointer to id; registering adds to both and forgetting removes from
 * both, under one mutex, so they stay in step.
 */
#include "platform/ObjectIds.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct Entry {
    void* object;
    std::type_index type;
};

struct Table {
    std::mutex lock;
    // Starts at 1 because 0 is the answer for a null object.
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Entry> byId;
    std::unordered_map<const void*, uint32_t> byObject;
};

Table& Ids()
{
    static Table table;
    return table;
}

}  // namespace

uint32_t RegisterObjectId(const void* object, std::type_index type)
{
    if (!object)
        return 0;
    Table& table = Ids();
    std::lock_guard guard(table.lock);
    // A repeated registration returns the first id and keeps the first type.
    if (const auto it = table.byObject.find(object); it != table.byObject.end())
        return it->second;
    const uint32_t id = table.nextId++;
    table.byId.emplace(id, Entry{const_cast<void*>(object), type});
    table.byObject.emplace(object, id);
    return id;
}

void* FindObjectById(uint32_t id, std::type_index type)
{
    Table& table = Ids();
    std::lock_guard guard(table.lock);
    const auto it = table.byId.find(id);
    if (it == table.byId.end() || it->second.type != type)
        return nullptr;
    return it->second.object;
}

void ForgetObjectId(const void* object)
{
    Table& table = Ids();
    std::lock_guard guard(table.lock);
    const auto it = table.byObject.find(object);
    if (it == table.byObject.end())
        return;
    // The id comes from the byObject entry, so that entry must be erased last.
    table.byId.erase(it->second);
    table.byObject.erase(it);
}

}  // namespace platform
