// The process heap made ready for the program's start.
//
// The start writes several megabytes of fresh heap (windows, fonts, the title list, the toolkit's
// backing store), and each fresh 4 KiB page costs a page fault the first time it is written; on a
// virtual machine a fault costs microseconds, which adds up to a good part of the start. The heap
// is therefore made to grow by a reserve at once, and the reserve is advised for large pages, so
// that the kernel brings it in 2 MiB at a time. Allocations below 32 MiB (the C library's own
// ceiling for its sliding threshold) come from the heap, which keeps up to twice that free at its
// top instead of giving it back at once. Without large pages the reserve works as plain memory.
//
// A 2 MiB range comes in as one large page only if none of its pages was written before the advice,
// so the advised part starts past everything the heap has written, and the heap's memory below it is
// taken by one block that is never written: what the program allocates next comes from the reserve.
//
// Only the C library's own allocator is set up; under another one (a sanitizer's) nothing changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr size_t kStartHeapReserve = size_t{16} << 20;

// The part of the heap advised for large pages; empty when none was.
struct StartHeapReserve {
    uintptr_t begin = 0;
    uintptr_t end = 0;

    bool empty() const { return begin >= end; }
};

// Sets the heap up as above; once per process, before the toolkit starts.
StartHeapReserve PrepareStartHeap(size_t reserve = kStartHeapReserve);

}  // namespace platform
