/*
 * Hands out movable memory blocks from a few fixed zones, through handles whose block pointer the
 * pool may change. Each block starts with a two-word header, and free blocks form one list in
 * address order, linked by pool addresses. An allocation takes the best fit; when none exists it
 * compacts, then purges, then asks registered clients to release memory, and searches again. A
 * block pointer therefore holds across an allocation only while its handle is locked. The free
 * functions work on one process-wide pool, kept alive by a membership count.
 */
#include "foundation/MemoryPool.h"

#include "platform/crt/Crt.h"
#include "platform/memory/GlobalMemory.h"

#include <algorithm>
#include <cstring>

namespace {

// Owned through the membership count: made by the first join, deleted by the last leave.
MemoryPool* gPool = nullptr;
// Memberships still held, the process's own included; gPool exists while this is above zero.
int gMembers = 0;
// Set when the process's own membership has left at exit; the pool is not made again after it.
bool gProcessLeft = false;

// The process's own membership, the one every user of the process's pool shares.
struct ProcessMembership {
    // Joining in the constructor and leaving in the destructor ties the pool to the life of one
    // static object in Global.
    ProcessMembership() { AcquireMemoryPool(); }
    ~ProcessMembership()
    {
        ReleaseMemoryPool();
        // Set after the release, so later calls to Global skip the static object and return
        // whatever gPool still is: null, unless another membership keeps the pool.
        gProcessLeft = true;
    }
    // A copy would leave a second time for a membership that was joined once.
    ProcessMembership(const ProcessMembership&) = delete;
    ProcessMembership& operator=(const ProcessMembership&) = delete;
};

// A pool address has the zone index above bit 16 and the header's byte offset below it, so
// 0x00020010 is offset 16 in zone 2. 0 means "no block".
constexpr uint32_t kZoneShift = 16;
// The client list grows by this many pointers at a time.
constexpr int32_t kClientStep = 64;

// Rounds up to an even size, 5 to 6 and 6 to 6, so headers stay at even offsets.
int32_t EvenUp(int32_t size) { return (size + 1) & ~1; }

}  // namespace

// ---- header words and pool addresses ----

char* MemoryPool::HeaderAt(PoolAddress at) const { return mZones[at >> kZoneShift].base + (at & 0xFFFF); }

// The reverse of HeaderAt. The search ends at the first zone without a base, which relies on zones
// being filled from index 0 without gaps.
MemoryPool::PoolAddress MemoryPool::AddressOf(const char* header) const
{
    for (int i = 0; i <= kMaxZones && mZones[i].base; ++i) {
        const char* base = mZones[i].base;
        if (header >= base && header < base + mZones[i].bytes)
            return (static_cast<uint32_t>(i) << kZoneShift) | static_cast<uint32_t>(header - base);
    }
    return 0;
}

// Word 0 is the block's capacity without the header. Word 1 is the next free address in a free
// block and the requested size in a used one. Copying avoids misaligned reads, since headers are
// only sure to be even.
int32_t MemoryPool::ReadWord(const char* header, int word)
{
    int32_t value;
    std::memcpy(&value, header + 4 * word, sizeof(value));
    return value;
}

void MemoryPool::WriteWord(char* header, int word, int32_t value)
{
    std::memcpy(header + 4 * word, &value, sizeof(value));
}

MemoryPool::PoolAddress MemoryPool::NextFree(PoolAddress at) const
{
    return static_cast<PoolAddress>(ReadWord(HeaderAt(at), 1));
}

void MemoryPool::SetNextFree(PoolAddress at, PoolAddress next)
{
    // Address 0 stands for the list head, so callers whose block has no predecessor need no
    // special case.
    if (at == 0) {
        mFreeHead = next;
        return;
    }
    WriteWord(HeaderAt(at), 1, static_cast<int32_t>(next));
}

// ---- creation ----

MemoryPool::MemoryPool(int zones)
{
    if (zones < 1 || zones > kMaxZones)
        zones = kDefaultZones;
    for (int i = 0; i < zones; ++i) {
        HGLOBAL memory = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, kZoneSize);
        char* base = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr;
        const int32_t bytes = memory ? static_cast<int32_t>(GlobalSize(memory)) : 0;
        // The first failure ends the loop and keeps the zones made so far. A first zone that is
        // too small is refused, leaving a pool in which every allocation fails.
        if (!base || (i == 0 && bytes < 0x9400)) {
            if (memory)
                GlobalFree(memory);
            break;
        }
        AddZone(i, memory, base, bytes, i == 0 ? kHandleTableBytes : 0);
    }
}

// Frees the zones whole, with any blocks still in use, so no handle may be used afterwards.
MemoryPool::~MemoryPool()
{
    for (Zone& zone : mZones) {
        if (!zone.base)
            break;
        GlobalUnlock(zone.memory);
        GlobalFree(zone.memory);
        zone = Zone{};
    }
}

void MemoryPool::AddZone(int index, HGLOBAL memory, char* base, int32_t bytes, int32_t start)
{
    // The zone has to be entered first, because FreeBlock finds the header's address by searching
    // mZones.
    mZones[index] = Zone{memory, base, bytes};
    char* header = base + start;
    // The zone begins as one free block. In zone 0 it starts after kHandleTableBytes, which keeps
    // address 0 from naming a block.
    WriteWord(header, 0, bytes - start - kHeaderSize);
    WriteWord(header, 1, 0);
    FreeBlock(header);
}

// ---- free list ----

bool MemoryPool::FindBestFit(int32_t size, PoolAddress& found, PoolAddress& previous) const
{
    found = 0;
    int32_t best = 0;
    PoolAddress before = 0;
    for (PoolAddress at = mFreeHead; at; before = at, at = NextFree(at)) {
        const int32_t free = ReadWord(HeaderAt(at), 0);
        // Only a strictly smaller fit replaces the current one, so equal blocks go to the lowest
        // address: for 20 bytes, free blocks of 40, 24 and 24 yield the second.
        if (free < size || (found && free >= best))
            continue;
        found = at;
        previous = before;
        best = free;
    }
    return found != 0;
}

char* MemoryPool::TakeBlock(PoolAddress found, PoolAddress previous, int32_t size)
{
    char* header = HeaderAt(found);
    const int32_t even = EvenUp(size);
    const int32_t free = ReadWord(header, 0);
    const PoolAddress next = NextFree(found);
    // The rest is split off only if it can hold a header, even one with no bytes behind it.
    // Otherwise the caller gets the whole block and its capacity stays larger than asked.
    if (free - even >= kHeaderSize) {
        // The rest stays free, in the chosen block's place in the list.
        const PoolAddress rest = found + static_cast<PoolAddress>(kHeaderSize + even);
        char* restHeader = HeaderAt(rest);
        WriteWord(restHeader, 0, free - even - kHeaderSize);
        WriteWord(restHeader, 1, static_cast<int32_t>(next));
        SetNextFree(previous, rest);
        WriteWord(header, 0, even);
    } else {
        SetNextFree(previous, next);
    }
    return header;
}

// Inserts the block in address order, which makes its list neighbours the only candidates for
// merging.
void MemoryPool::FreeBlock(char* header)
{
    const PoolAddress at = AddressOf(header);
    PoolAddress previous = 0;
    PoolAddress next = mFreeHead;
    while (next && next < at) {
        previous = next;
        next = NextFree(next);
    }
    WriteWord(header, 1, static_cast<int32_t>(next));
    SetNextFree(previous, at);
    // Merge with the following free block, then the preceding one with this.
    const int32_t size = ReadWord(header, 0);
    // Zones are separate pieces of memory, so neighbouring addresses in different zones must not
    // be joined.
    if (next && next == at + static_cast<PoolAddress>(kHeaderSize + size) &&
        (next >> kZoneShift) == (at >> kZoneShift)) {
        const char* nextHeader = HeaderAt(next);
        WriteWord(header, 0, size + kHeaderSize + ReadWord(nextHeader, 0));
        WriteWord(header, 1, ReadWord(nextHeader, 1));
    }
    if (previous) {
        char* previousHeader = HeaderAt(previous);
        const int32_t previousSize = ReadWord(previousHeader, 0);
        // Done second, so that the preceding block takes over a size and link that already include
        // the following one.
        if (previous + static_cast<PoolAddress>(kHeaderSize + previousSize) == at) {
            WriteWord(previousHeader, 0, previousSize + kHeaderSize + ReadWord(header, 0));
            WriteWord(previousHeader, 1, ReadWord(header, 1));
        }
    }
}

// ---- making room ----

char* MemoryPool::AllocateBlock(int32_t size)
{
    // Each round searches again, because the bytes MakeRoom reports may lie in several holes that
    // only the next round's Compact can join.
    for (;;) {
        PoolAddress found, previous;
        if (FindBestFit(size, found, previous))
            return TakeBlock(found, previous, size);
        if (MakeRoom(size) == 0)
            return nullptr;
    }
}

// Tries the mildest means first: moving blocks loses nothing, purging drops contents, and clients
// come last. With 1000 bytes wanted and 300 purged, they are asked for 700.
int32_t MemoryPool::MakeRoom(int32_t size)
{
    const int32_t compacted = Compact(size);
    if (compacted >= size)
        return compacted;
    const int32_t purged = Purge(size);
    if (purged >= size)
        return purged;
    return purged + AskClients(size - purged);
}

// Finds the owner of a block, so that its pointer can be corrected after a move. Null means no
// handle refers to the block yet, and Compact then leaves it in place.
PoolHandleEntry* MemoryPool::FindBlockHandle(const char* header)
{
    for (PoolHandleEntry& entry : mHandles) {
        if (entry.flags && entry.block && HeaderOf(entry.block) == header)
            return &entry;
    }
    return nullptr;
}

// Returns the largest free block it reached, or 0 without moving anything when all free bytes
// together fall short. Blocks already moved stay moved even if the size is not reached.
int32_t MemoryPool::Compact(int32_t size)
{
    int64_t total = 0;
    for (PoolAddress at = mFreeHead; at; at = NextFree(at))
        total += ReadWord(HeaderAt(at), 0);
    if (total < size)
        return 0;
    int32_t largest = 0;
    PoolAddress previous = 0;
    for (PoolAddress at = mFreeHead; at; previous = at, at = NextFree(at)) {
        int32_t free = ReadWord(HeaderAt(at), 0);
        // Slide the blocks that follow this free space down over it, one by one.
        while (free < size) {
            // The free space reaches the end of its zone, and blocks are never moved between
            // zones.
            if ((at & 0xFFFF) + kHeaderSize + free >= static_cast<uint32_t>(mZones[at >> kZoneShift].bytes))
                break;
            char* header = HeaderAt(at);
            const char* after = header + kHeaderSize + free;
            PoolHandleEntry* entry = FindBlockHandle(after);
            // A locked block stops the sliding, because its owner may be holding a direct pointer.
            if (!entry || (entry->flags & kPoolLocked))
                break;
            // Read before the move, which overwrites the free block's header.
            const PoolAddress next = NextFree(at);
            const int32_t moved = kHeaderSize + ReadWord(after, 0);
            std::memmove(header, after, moved);
            entry->block = header + kHeaderSize;
            at += static_cast<PoolAddress>(moved);
            char* freeHeader = HeaderAt(at);
            WriteWord(freeHeader, 0, free);
            WriteWord(freeHeader, 1, static_cast<int32_t>(next));
            SetNextFree(previous, at);
            // The free space has now reached the next hole and takes it in, which may already make
            // it large enough.
            if (next && next == at + static_cast<PoolAddress>(kHeaderSize + free)) {
                const char* nextHeader = HeaderAt(next);
                free += kHeaderSize + ReadWord(nextHeader, 0);
                WriteWord(freeHeader, 0, free);
                WriteWord(freeHeader, 1, ReadWord(nextHeader, 1));
            }
        }
        largest = std::max(largest, free);
        if (largest >= size)
            break;
    }
    return largest;
}

int32_t MemoryPool::Purge(int32_t size)
{
    int32_t freed = 0;
    if (mPurgeableCount == 0)
        return freed;
    // Goes in table order, not by age or size. A purged handle stays valid with a null block, so
    // owners of purgeable handles must test the block before using it.
    for (PoolHandleEntry& entry : mHandles) {
        if (!entry.block || !(entry.flags & kPoolPurgeable) || (entry.flags & kPoolLocked))
            continue;
        // SetHandleSize still has to copy from this block.
        if (&entry == mProtected)
            continue;
        char* header = HeaderOf(entry.block);
        freed += ReadWord(header, 0);
        entry.block = nullptr;
        FreeBlock(header);
        if (freed >= size)
            break;
    }
    return freed;
}

int32_t MemoryPool::AskClients(int32_t size)
{
    if (mClientCount == 0)
        return 0;
    int32_t needed = size;
    int32_t given = 0;
    // Moves on to the next pass number only when a whole sweep released nothing; a sweep that gave
    // something is repeated at the same level.
    for (int pass = 0; pass <= 3;) {
        const int count = mClientCount;
        // A start taken from the clock keeps the first client in the list from always being asked
        // first.
        const int start = static_cast<int>(static_cast<uint32_t>(platform::clock()) % static_cast<uint32_t>(count));
        int32_t sweep = 0;
        // The count and the list's address are read again each time, since a client may unregister
        // or cause blocks to move while it releases memory.
        for (int i = 0; i < count && i < mClientCount; ++i) {
            MemoryPoolClient* client;
            std::memcpy(&client, mClients->block + sizeof(client) * ((start + i) % mClientCount), sizeof(client));
            const int32_t answer = client->Release(needed, mProtected, pass);
            sweep += answer;
            given += answer;
            needed -= answer;
            if (needed <= 0)
                return given;
        }
        if (sweep == 0)
            ++pass;
    }
    return given;
}

// ---- handles ----

PoolHandle MemoryPool::NewHandle(int32_t size)
{
    // A block cannot span zones, so a size of a whole zone or more is refused. Size 0 is allowed.
    if (size < 0 || size >= kZoneSize)
        return nullptr;
    char* header = AllocateBlock(size);
    if (!header)
        return nullptr;
    // The entry is chosen after the allocation, because clients asked for memory could have taken
    // a free entry meanwhile.
    for (PoolHandleEntry& entry : mHandles) {
        if (entry.flags)
            continue;
        entry.flags = kPoolInUse;
        entry.block = header + kHeaderSize;
        WriteWord(header, 1, size);
        // Clears the full capacity, not just the requested size.
        std::memset(entry.block, 0, ReadWord(header, 0));
        return &entry;
    }
    FreeBlock(header);
    return nullptr;
}

// Takes the handle's address so it can set the caller's variable to null, which makes a second
// call harmless. Blocks are freed even when locked.
int16_t MemoryPool::DisposeHandle(PoolHandle* handle)
{
    if (!handle || !*handle)
        return 0;
    PoolHandle h = *handle;
    if (h->block)
        FreeBlock(HeaderOf(h->block));
    if (h->flags & kPoolPurgeable)
        --mPurgeableCount;
    h->block = nullptr;
    h->flags = 0;
    *handle = nullptr;
    return 0;
}

int16_t MemoryPool::SetHandleSize(PoolHandle handle, int32_t size)
{
    if (!handle || size < 0 || size >= kZoneSize)
        return 1;
    // Saved and restored because a client asked for memory may resize a handle of its own inside
    // this call.
    const PoolHandle outer = mProtected;
    mProtected = handle;
    int16_t status = 0;
    const int32_t capacity = handle->block ? ReadWord(HeaderOf(handle->block), 0) : 0;
    if (size > capacity) {
        // Growing past the capacity needs a new block, which a locked handle may not get. On
        // failure the old block and size remain.
        char* header = (handle->flags & kPoolLocked) ? nullptr : AllocateBlock(size);
        if (!header) {
            status = 1;
        } else {
            // Making room may have moved this block: read its address again.
            if (handle->block) {
                char* old = HeaderOf(handle->block);
                std::memcpy(header + kHeaderSize, handle->block, ReadWord(old, 0));
                FreeBlock(old);
            }
            WriteWord(header, 1, size);
            handle->block = header + kHeaderSize;
        }
    } else {
        char* header = HeaderOf(handle->block);
        WriteWord(header, 1, size);
        const int32_t even = EvenUp(size);
        // A shrinking block stays where it is and gives back its tail if that can hold a header:
        // from 100 to 41 bytes keeps 42 and leaves 58 for header and free space.
        if (capacity - even >= kHeaderSize) {
            WriteWord(header, 0, even);
            char* tail = handle->block + even;
            WriteWord(tail, 0, capacity - even - kHeaderSize);
            FreeBlock(tail);
        }
    }
    mProtected = outer;
    return status;
}

// The lock is a flag, not a count: one unlock ends any number of locks. While it is set, Compact,
// Purge and SetHandleSize leave the block in place.
int16_t MemoryPool::LockHandle(PoolHandle handle)
{
    if (handle)
        handle->flags |= kPoolLocked;
    return 0;
}

int16_t MemoryPool::UnlockHandle(PoolHandle handle)
{
    if (handle)
        handle->flags &= static_cast<uint16_t>(~kPoolLocked);
    return 0;
}

int16_t MemoryPool::SetPurgeable(PoolHandle handle, bool purgeable)
{
    if (!handle)
        return 0;
    const bool was = (handle->flags & kPoolPurgeable) != 0;
    if (purgeable)
        handle->flags |= kPoolPurgeable;
    else
        handle->flags &= static_cast<uint16_t>(~kPoolPurgeable);
    // Changes only when the flag does, so marking a handle twice counts once. Purge skips its scan
    // when the count is 0.
    mPurgeableCount += (purgeable ? 1 : 0) - (was ? 1 : 0);
    return 0;
}

uint16_t MemoryPool::GetHandleState(PoolHandle handle) const { return handle ? handle->flags : 0; }

// The size last asked for; GetHandleCapacity gives the room really there, such as 42 or more for
// 41. Both are 0 for a purged handle.
int32_t MemoryPool::GetHandleSize(PoolHandle handle) const
{
    if (!handle || !handle->block)
        return 0;
    return ReadWord(HeaderOf(handle->block), 1);
}

int32_t MemoryPool::GetHandleCapacity(PoolHandle handle) const
{
    if (!handle || !handle->block)
        return 0;
    return ReadWord(HeaderOf(handle->block), 0);
}

// ---- clients ----

void MemoryPool::RegisterClient(MemoryPoolClient* client)
{
    constexpr int32_t entry = sizeof(MemoryPoolClient*);
    // The list lives in a pool block itself. The new client is entered only after the list has
    // grown, so that growth cannot call it; if growing fails, it is not registered.
    if (mClientCount == mClientCapacity) {
        const int32_t capacity = mClientCapacity + kClientStep;
        if (!mClients) {
            mClients = NewHandle(capacity * entry);
        } else if (SetHandleSize(mClients, capacity * entry) != 0) {
            return;
        }
        if (!mClients)
            return;
        mClientCapacity = static_cast<uint16_t>(capacity);
    }
    std::memcpy(mClients->block + entry * mClientCount, &client, entry);
    ++mClientCount;
}

void MemoryPool::UnregisterClient(MemoryPoolClient* client)
{
    constexpr int32_t entry = sizeof(MemoryPoolClient*);
    for (int i = 0; i < mClientCount; ++i) {
        MemoryPoolClient* registered;
        std::memcpy(&registered, mClients->block + entry * i, entry);
        if (registered != client)
            continue;
        // Closes the gap and keeps the order: removing entry 1 of 5 moves three pointers. The
        // capacity is not reduced.
        std::memmove(mClients->block + entry * i, mClients->block + entry * (i + 1), entry * (mClientCount - i - 1));
        --mClientCount;
        return;
    }
}

// ---- introspection ----

std::vector<MemoryPool::FreeBlockInfo> MemoryPool::FreeBlocks() const
{
    std::vector<FreeBlockInfo> blocks;
    for (PoolAddress at = mFreeHead; at; at = NextFree(at))
        blocks.push_back(
            {static_cast<int>(at >> kZoneShift), static_cast<int32_t>(at & 0xFFFF), ReadWord(HeaderAt(at), 0)});
    return blocks;
}

int MemoryPool::ZoneCount() const
{
    int n = 0;
    while (n <= kMaxZones && mZones[n].base)
        ++n;
    return n;
}

int MemoryPool::HandlesInUse() const
{
    // Counts purged handles too, and the one that holds the client list.
    return static_cast<int>(
        std::count_if(mHandles.begin(), mHandles.end(), [](const PoolHandleEntry& e) { return e.flags != 0; }));
}

// ---- the process's pool ----

MemoryPool* MemoryPool::Global()
{
    // Made on first use, so it is destroyed at exit after every object that reached the pool
    // while being made (each client does, in its constructor).
    if (!gProcessLeft) {
        static ProcessMembership process;
    }
    return gPool;
}

void AcquireMemoryPool()
{
    // Each call needs one matching ReleaseMemoryPool, or the pool outlives its users.
    if (gMembers++ == 0)
        gPool = new MemoryPool(MemoryPool::kDefaultZones);
}

void ReleaseMemoryPool()
{
    if (gMembers == 0)
        return;
    if (--gMembers == 0) {
        delete gPool;
        gPool = nullptr;
    }
}

PoolHandle PoolNewHandle(int32_t size)
{
    MemoryPool* pool = MemoryPool::Global();
    return pool ? pool->NewHandle(size) : nullptr;
}

int16_t PoolDisposeHandle(PoolHandle* handle)
{
    MemoryPool* pool = MemoryPool::Global();
    return pool ? pool->DisposeHandle(handle) : 0;
}

int16_t PoolSetHandleSize(PoolHandle handle, int32_t size)
{
    MemoryPool* pool = MemoryPool::Global();
    // Without a pool, resizing reports failure, while disposing, locking and unlocking report
    // success because there is nothing to do.
    return pool ? pool->SetHandleSize(handle, size) : 1;
}

int16_t PoolLockHandle(PoolHandle handle)
{
    MemoryPool* pool = MemoryPool::Global();
    return pool ? pool->LockHandle(handle) : 0;
}

int16_t PoolUnlockHandle(PoolHandle handle)
{
    MemoryPool* pool = MemoryPool::Global();
    return pool ? pool->UnlockHandle(handle) : 0;
}

uint16_t PoolGetHandleState(PoolHandle handle) { return handle ? handle->flags : 0; }

int32_t PoolGetHandleSize(PoolHandle handle)
{
    MemoryPool* pool = MemoryPool::Global();
    return pool ? pool->GetHandleSize(handle) : 0;
}

// ---- clients ----

MemoryPoolClient::MemoryPoolClient(int16_t priority, MemoryPool* pool)
    : mPool(pool ? pool : MemoryPool::Global()), mPriority(priority)
{
    // The client does not join the membership count, so a pool passed in has to outlive it: the
    // destructor uses the stored pointer.
    if (mPool)
        mPool->RegisterClient(this);
}

MemoryPoolClient::~MemoryPoolClient()
{
    if (mPool)
        mPool->UnregisterClient(this);
}
