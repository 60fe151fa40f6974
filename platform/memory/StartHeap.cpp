#include "platform/memory/StartHeap.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
constexpr int kHeapCeiling = 32 << 20;
// Larger than what the heap keeps free at its top before the reserve is set, so that asking for
// it makes the heap grow, by it and the reserve.
constexpr size_t kProbe = size_t{1} << 20;

}  // namespace

bool PrepareStartHeap(size_t reserve)
{
#if defined(__GLIBC__)
    if (reserve > static_cast<size_t>(std::numeric_limits<int>::max()) / 2)
        reserve = static_cast<size_t>(std::numeric_limits<int>::max()) / 2;
    if (mallopt(M_MMAP_THRESHOLD, kHeapCeiling) != 1)
        return false;
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapCeiling);
    mallopt(M_TOP_PAD, static_cast<int>(reserve));
    // Given back on return, to the top of the heap, which keeps it.
    const std::unique_ptr<void, void (*)(void*)> probe(std::malloc(kProbe), &std::free);
    if (!probe)
        return false;
    const auto at = reinterpret_cast<uintptr_t>(probe.get());
    // Only a heap grown with the program break is advised: a sanitizer's allocator serves from its
    // own mappings, and its statistics show no such heap.
    const auto top = reinterpret_cast<uintptr_t>(::sbrk(0));
    const struct mallinfo2 info = mallinfo2();
    const uintptr_t start = top - info.arena;
    if (info.arena == 0 || at < start || at >= top)
        return false;
    // The large pages start at the first boundary past what the heap has handed out so far.
    const uintptr_t from = (at + kLargePage - 1) & ~(kLargePage - 1);
    if (top <= from)
        return false;
    return ::madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) == 0;
#else
    (void)reserve;
    return false;
#endif
}

}  // namespace platform
