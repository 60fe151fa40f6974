// 32-bit ids for the program's objects, for fixed-layout records whose pointer fields are 32 bits
// wide (records that separately built modules read). The owner registers an object and stores its
// id; a reader resolves the id back, checked against the type it was registered as. Ids are never
// reused in a run, so an id of an object that is gone resolves to null. Window handles need none:
// they already are 32-bit ids.
#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>

namespace platform {

// The object's id, registering it under its type on first use; 0 for null.
uint32_t RegisterObjectId(const void* object, std::type_index type);
// The object registered under the id and type; null for 0, an unknown or forgotten id, or
// another type.
void* FindObjectById(uint32_t id, std::type_index type);
// Forgets the object's id (call it before the object goes).
void ForgetObjectId(const void* object);

template <typename T>
uint32_t ObjectId(T* object)
{
    return RegisterObjectId(object, typeid(T));
}

template <typename T>
T* ObjectFromId(uint32_t id)
{
    return static_cast<T*>(FindObjectById(id, typeid(T)));
}

}  // namespace platform
