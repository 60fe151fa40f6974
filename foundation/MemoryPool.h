// The process-wide pool of movable blocks reached through handles. An owner keeps a handle, locks
// it while it uses the block's address, and lets the pool move unlocked blocks when it compacts.
// When the pool runs short it compacts, then frees purgeable blocks, then asks its registered
// clients (MemoryPoolClient) to give memory back. Zones are fixed blocks of 0xFE00 bytes from global
// memory; a request must be below that size.
//
// Block addresses are only 2-byte aligned (sizes are rounded to even numbers): read and write
// multi-byte values in pool blocks with memcpy, never through a cast pointer.
//
// All use is on the user-interface thread; the pool takes no lock.
#pragma once

#include "platform/windef.h"

#include <array>
#include <cstdint>
#include <vector>

class MemoryPoolClient;

// One handle-table entry. A handle is the address of its entry; read the block through it on every
// use, since an unlocked block moves when the pool compacts.
struct PoolHandleEntry {
    char* block = nullptr;  // the payload; null when the handle has no block
    uint16_t flags = 0;     // 0 free; else kPoolInUse, kPoolPurgeable, kPoolLocked
};
using PoolHandle = PoolHandleEntry*;

constexpr uint16_t kPoolInUse = 0x0001;
constexpr uint16_t kPoolPurgeable = 0x0040;
constexpr uint16_t kPoolLocked = 0x0080;

class MemoryPool {
public:
    static constexpr int32_t kZoneSize = 0xFE00;
    static constexpr int32_t kHeaderSize = 8;
    static constexpr int kHandleCount = 2048;
    // The handle table's share of the first zone (2048 entries of 6 bytes).
    static constexpr int32_t kHandleTableBytes = kHandleCount * 6;
    static constexpr int kMaxZones = 19;
    static constexpr int kDefaultZones = 10;

    // A pool of n zones (n outside 1..19 gives 10).
    explicit MemoryPool(int zones = kDefaultZones);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // The process's pool, made with 10 zones on first use and destroyed at exit once the last
    // membership has left; null after that.
    static MemoryPool* Global();

    PoolHandle NewHandle(int32_t size);
    int16_t DisposeHandle(PoolHandle* handle);
    // 0, or 1 when the block had to move and could not (locked, or no room).
    int16_t SetHandleSize(PoolHandle handle, int32_t size);
    int16_t LockHandle(PoolHandle handle);
    int16_t UnlockHandle(PoolHandle handle);
    int16_t SetPurgeable(PoolHandle handle, bool purgeable);
    uint16_t GetHandleState(PoolHandle handle) const;
    int32_t GetHandleSize(PoolHandle handle) const;
    // The block's payload capacity (even, at least the requested size); 0 without block.
    int32_t GetHandleCapacity(PoolHandle handle) const;

    void RegisterClient(MemoryPoolClient* client);
    void UnregisterClient(MemoryPoolClient* client);
    int ClientCount() const { return mClientCount; }

    // Introspection for tests and diagnostics.
    struct FreeBlockInfo {
        int zone;        // index of the zone
        int32_t offset;  // offset of the block header in its zone
        int32_t size;    // payload size
    };
    std::vector<FreeBlockInfo> FreeBlocks() const;
    int ZoneCount() const;
    int HandlesInUse() const;

private:
    // A position in the pool: zone index in the upper half, offset in the zone below; 0 is none
    // (zone 0 starts with the handle table, so no block header sits at its offset 0). Ordered as
    // the pool's addresses are.
    using PoolAddress = uint32_t;

    char* HeaderAt(PoolAddress at) const;
    PoolAddress AddressOf(const char* header) const;
    static int32_t ReadWord(const char* header, int word);
    static void WriteWord(char* header, int word, int32_t value);
    static char* HeaderOf(char* payload) { return payload - kHeaderSize; }
    PoolAddress NextFree(PoolAddress at) const;
    void SetNextFree(PoolAddress at, PoolAddress next);

    void AddZone(int index, HGLOBAL memory, char* base, int32_t bytes, int32_t start);
    // Best fit: the free block for size bytes (smallest, then lowest), with its predecessor.
    bool FindBestFit(int32_t size, PoolAddress& found, PoolAddress& previous) const;
    // A block of size bytes, making room when needed; its header's second word is left to the caller.
    char* AllocateBlock(int32_t size);
    char* TakeBlock(PoolAddress found, PoolAddress previous, int32_t size);
    void FreeBlock(char* header);
    int32_t MakeRoom(int32_t size);
    int32_t Compact(int32_t size);
    int32_t Purge(int32_t size);
    int32_t AskClients(int32_t size);
    PoolHandleEntry* FindBlockHandle(const char* header);

    uint16_t mClientCapacity = 0;
    uint16_t mClientCount = 0;
    PoolHandle mProtected = nullptr;
    PoolHandle mClients = nullptr;
    struct Zone {
        HGLOBAL memory;
        char* base = nullptr;
        int32_t bytes = 0;
    };
    std::array<Zone, kMaxZones + 1> mZones{};
    PoolAddress mFreeHead = 0;
    std::array<PoolHandleEntry, kHandleCount> mHandles{};
    // Entries marked purgeable: with none, a purge has nothing to walk the table for.
    int mPurgeableCount = 0;
};

// Base of every object that holds pool memory and can give some back. A client gives nothing in
// passes below its priority, never touches the protected handle, and returns the bytes it released.
class MemoryPoolClient {
public:
    // Registers with the pool (the process's pool when none is given).
    explicit MemoryPoolClient(int16_t priority, MemoryPool* pool = nullptr);
    virtual ~MemoryPoolClient();
    MemoryPoolClient(const MemoryPoolClient&) = delete;
    MemoryPoolClient& operator=(const MemoryPoolClient&) = delete;

    virtual int32_t Release(int32_t bytesNeeded, PoolHandle protectedHandle, int pass) = 0;

    MemoryPool* Pool() const { return mPool; }
    int16_t Priority() const { return mPriority; }

protected:
    MemoryPool* mPool;
    int16_t mPriority;
};

// Handle operations on the process's pool (made on first use); 16-bit status codes, 0 for success.
PoolHandle PoolNewHandle(int32_t size);
int16_t PoolDisposeHandle(PoolHandle* handle);
int16_t PoolSetHandleSize(PoolHandle handle, int32_t size);
int16_t PoolLockHandle(PoolHandle handle);
int16_t PoolUnlockHandle(PoolHandle handle);
uint16_t PoolGetHandleState(PoolHandle handle);
int32_t PoolGetHandleSize(PoolHandle handle);
// The block's current address (null without block); valid while locked or until the next allocation.
inline char* PoolHandleAddress(PoolHandle handle) { return handle ? handle->block : nullptr; }

// Joining and leaving the pool: the first join creates it with 10 zones, the last leave destroys it.
// The process holds one membership of its own, taken by the first use of the pool, so no user of
// the pool needs to join: a static object that holds pool memory reaches the pool while it is made
// (as every client does) and is therefore destroyed before the process's membership leaves.
void AcquireMemoryPool();
void ReleaseMemoryPool();

// A membership held for an object's lifetime, for code that must keep the pool beyond the process's
// own membership.
class MemoryPoolMembership {
public:
    MemoryPoolMembership() { AcquireMemoryPool(); }
    ~MemoryPoolMembership() { ReleaseMemoryPool(); }
    MemoryPoolMembership(const MemoryPoolMembership&) = delete;
    MemoryPoolMembership& operator=(const MemoryPoolMembership&) = delete;
};
