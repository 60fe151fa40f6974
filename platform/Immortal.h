// A process-wide object that is made on first use and never destroyed: the layer's handle tables
// and services that other objects' static destructors may still reach at exit (a module freed, a
// block released, a font deleted). Declare it as a function-local static, so it is made when the
// function first runs, under the compiler's thread-safe initialisation:
//
//     Table& Tables()
//     {
//         static platform::Immortal<Table> table;
//         return *table;
//     }
//
// The object lives in the holder's own static storage, not on the heap, so the leak checker sees
// everything it holds as reachable; nothing is left to a bare `new`.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace platform {

template <typename T>
class Immortal {
public:
    template <typename... Args>
    explicit Immortal(Args&&... args)
    {
        ::new (static_cast<void*>(mStorage)) T(std::forward<Args>(args)...);
    }
    // The object stays: its destructor never runs.
    ~Immortal() = default;
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return *Get(); }
    T* operator->() { return Get(); }
    T* Get() { return std::launder(reinterpret_cast<T*>(mStorage)); }

private:
    alignas(T) std::byte mStorage[sizeof(T)];
};

}  // namespace platform
