#include "platform/memory/GlobalMemory.h"

#include "platform/Immortal.h"
#include "platform/LastError.h"
#include "platform/winconst.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Block {
    void* data = nullptr;
    size_t size = 0;      // the size asked for
    size_t capacity = 0;  // bytes allocated (at least 1)
    bool moveable = false;
    bool mapped = false;  // pages of its own (see Obtain), not heap memory
    unsigned lockCount = 0;
};

struct BlockTable {
    std::mutex mutex;
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Block> blocks;
    std::unordered_map<const void*, uint32_t> byAddress;
};

// Intentionally never destroyed: blocks may be freed by other objects' destructors at exit.
BlockTable& Table()
{
    static platform::Immortal<BlockTable> table;
    return *table;
}

Block* Find(BlockTable& table, HGLOBAL memory)
{
    const auto it = table.blocks.find(memory.id);
    return it == table.blocks.end() ? nullptr : &it->second;
}

// Bytes to allocate for a request: at least one, so that every block has an address of its own.
size_t CapacityFor(size_t bytes) { return bytes == 0 ? 1 : bytes; }

// Zero-filled blocks from this size on get fresh pages of their own, which the system hands out
// zero-filled and backs only where they are written; the heap would write zeros over every page
// at once, and each fresh page written costs a page fault (the memory pool's zones, made at
// start-up and mostly unused for a while, are such blocks, of 0xFE00 bytes each).
constexpr size_t kOwnPagesFrom = size_t{32} << 10;

size_t PageBytes() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

size_t MappedBytes(size_t capacity) { return (capacity + PageBytes() - 1) / PageBytes() * PageBytes(); }

// Memory for a block of `capacity` bytes, zero-filled when asked; null when there is none.
void* Obtain(size_t capacity, bool zeroFilled, bool& mapped)
{
    mapped = zeroFilled && capacity >= kOwnPagesFrom;
    if (!mapped)
        return zeroFilled ? std::calloc(capacity, 1) : std::malloc(capacity);
    void* data = ::mmap(nullptr, MappedBytes(capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : data;
}

void Give(const Block& block)
{
    if (block.mapped)
        ::munmap(block.data, MappedBytes(block.capacity));
    else
        std::free(block.data);
}

constexpr UINT kLockLimit = GMEM_LOCKCOUNT;

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    const size_t capacity = CapacityFor(bytes);
    bool mapped = false;
    void* data = Obtain(capacity, (flags & GMEM_ZEROINIT) != 0, mapped);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (table.nextId == std::numeric_limits<uint32_t>::max()) {
        Give(Block{.data = data, .capacity = capacity, .mapped = mapped});
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    const uint32_t id = table.nextId++;
    Block block;
    block.data = data;
    block.size = bytes;
    block.capacity = capacity;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    block.mapped = mapped;
    table.blocks.emplace(id, block);
    table.byAddress.emplace(data, id);
    return HGLOBAL(id);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->moveable && block->lockCount < kLockLimit) {
        ++block->lockCount;
    }
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->lockCount;
    if (block->lockCount == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HGLOBAL();
    }
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE) {
            block->moveable = true;
        }
        return memory;
    }
    if (bytes <= block->capacity) {
        if (bytes > block->size && (flags & GMEM_ZEROINIT)) {
            std::memset(static_cast<char*>(block->data) + block->size, 0, bytes - block->size);
        }
        block->size = bytes;
        return memory;
    }
    const bool mayMove = (flags & GMEM_MOVEABLE) || (block->moveable && block->lockCount == 0);
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    void* data = std::malloc(bytes);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HGLOBAL();
    }
    std::memcpy(data, block->data, block->size);
    if (flags & GMEM_ZEROINIT) {
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    }
    table.byAddress.erase(block->data);
    Give(*block);
    block->data = data;
    block->size = bytes;
    block->capacity = bytes;
    block->mapped = false;
    table.byAddress.emplace(data, memory.id);
    return memory;
}

size_t GlobalSize(HGLOBAL memory)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    const Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.blocks.find(memory.id);
    if (it == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    table.byAddress.erase(it->second.data);
    Give(it->second);
    table.blocks.erase(it);
    return HGLOBAL();
}

UINT GlobalFlags(HGLOBAL memory)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    const Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    return block->lockCount & GMEM_LOCKCOUNT;
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    BlockTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.byAddress.find(address);
    if (it == table.byAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HGLOBAL();
    }
    return HGLOBAL(it->second);
}
