// The heap made ready for the start: allocations still work as before, and with the C library's
// allocator the reserve the heap grew by lies in memory advised for large pages, untouched until
// the next allocations use it.
#include "platform/memory/StartHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The VmFlags line of the mapping that holds `address`; empty when none does.
std::string FlagsOfMappingAt(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::unique_ptr<FILE, int (*)(FILE*)> maps(std::fopen("/proc/self/smaps", "r"), &std::fclose);
    if (!maps)
        return {};
    char line[512];
    bool inside = false;
    while (std::fgets(line, sizeof line, maps.get())) {
        unsigned long long low = 0;
        unsigned long long high = 0;
        if (std::sscanf(line, "%llx-%llx ", &low, &high) == 2 && std::strchr(line, '-') < std::strchr(line, ' '))
            inside = at >= low && at < high;
        else if (inside && std::strncmp(line, "VmFlags:", 8) == 0)
            return line;
    }
    return {};
}

TEST(StartHeap, TheReserveIsAdvisedForLargePagesAndServesAllocations)
{
    const platform::StartHeapReserve reserve = platform::PrepareStartHeap();
    // No page of the advised part is in memory yet: a 2 MiB range with a page written before the
    // advice would stay in small pages.
    if (!reserve.empty()) {
        ASSERT_EQ(reserve.begin % (uintptr_t{2} << 20), 0u);
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        static unsigned char resident[(size_t{64} << 20) / 4096];
        const size_t length = std::min<size_t>(reserve.end - reserve.begin, sizeof resident * page);
        ASSERT_EQ(::mincore(reinterpret_cast<void*>(reserve.begin), length, resident), 0);
        size_t inMemory = 0;
        for (size_t i = 0; i < length / page; ++i)
            inMemory += resident[i] & 1;
        EXPECT_EQ(inMemory, 0u);
        // The next block comes from the advised part, not from the heap's memory below it.
        void* next = std::malloc(size_t{256} << 10);
        const auto at = reinterpret_cast<uintptr_t>(next);
        EXPECT_GE(at, reserve.begin);
        EXPECT_LT(at, reserve.end);
        std::free(next);
    }
    // Blocks of every size class still come and go, and the memory holds what is written.
    for (size_t bytes : {size_t{1}, size_t{4000}, size_t{300} << 10, size_t{3} << 20, size_t{40} << 20}) {
        auto* block = static_cast<unsigned char*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        std::memset(block, 0x5A, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5A);
        std::free(block);
    }
    if (reserve.empty())
        GTEST_SKIP() << "the allocator in use is not the C library's heap (a sanitizer's, say)";
    // A block of a few megabytes now comes from the heap's reserve, not from a mapping of its own,
    // and lies in memory advised for large pages ("hg").
    auto* block = static_cast<char*>(std::malloc(size_t{4} << 20));
    ASSERT_NE(block, nullptr);
    const std::string flags = FlagsOfMappingAt(block + (size_t{2} << 20));
    std::free(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

}  // namespace
