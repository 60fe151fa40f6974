/*
 * Checks how a MemoryPool places, splits, joins, slides and purges blocks, and how it asks its
 * clients for memory when nothing fits. Tests that need exact offsets and sizes build a pool of
 * their own with few zones, while the global functions are tried on the process-wide pool.
 * FillLocked creates the shortage: it takes all remaining room, so that a later request can
 * succeed only through the blocks the test then frees, unlocks or marks. A handle stays valid
 * while its block moves or is purged, so h->block has to be read again after any request that may
 * move blocks.
 */
#include "foundation/MemoryPool.h"
#include "foundation/PoolBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Info = MemoryPool::FreeBlockInfo;

// Keeps the order in which the pool lists its free blocks, so comparing the result checks the
// order as well as the sizes.
std::vector<int32_t> FreeSizes(const MemoryPool& pool)
{
    std::vector<int32_t> sizes;
    for (const Info& b : pool.FreeBlocks())
        sizes.push_back(b.size);
    return sizes;
}

// Takes the rest of every free block with locked handles, so that nothing more fits.
std::vector<PoolHandle> FillLocked(MemoryPool& pool)
{
    std::vector<PoolHandle> fillers;
    // Each round asks for exactly the largest free payload, so the request fits without moving or
    // purging anything. Blocks of payload 0 are used up too, by requests for 0 bytes. The loop
    // also ends when NewHandle refuses, for instance because the handles have run out.
    for (;;) {
        const auto blocks = pool.FreeBlocks();
        if (blocks.empty())
            break;
        const auto largest = std::max_element(blocks.begin(), blocks.end(),
                                              [](const Info& a, const Info& b) { return a.size < b.size; });
        PoolHandle h = pool.NewHandle(largest->size);
        if (!h)
            break;
        // Locked fillers cannot slide, so a later compaction can move only the blocks the test
        // itself left unlocked.
        pool.LockHandle(h);
        fillers.push_back(h);
    }
    return fillers;
}

// Steps of 7 modulo 256 repeat only after 256 bytes, so a copy shifted by any other distance is
// noticed. The seed tells blocks apart.
void Pattern(PoolHandle h, int32_t bytes, unsigned char seed)
{
    for (int32_t i = 0; i < bytes; ++i)
        h->block[i] = static_cast<char>(seed + i * 7);
}

bool HasPattern(PoolHandle h, int32_t bytes, unsigned char seed)
{
    for (int32_t i = 0; i < bytes; ++i) {
        if (h->block[i] != static_cast<char>(seed + i * 7))
            return false;
    }
    return true;
}

// A client that records each time it is asked and gives up one handle at most. Creating it
// registers it with the pool and destroying it takes it off again, so declare it after the pool,
// which must outlive it.
class CountingClient : public MemoryPoolClient {
public:
    CountingClient(MemoryPool& pool, int16_t priority, PoolHandle held) : MemoryPoolClient(priority, &pool), mHeld(held)
    {
    }
    int32_t Release(int32_t, PoolHandle protectedHandle, int pass) override
    {
        ++asked;
        passes.push_back(pass);
        // Nothing is given before the pass that equals the client's priority, nor when the held
        // handle is the one the pool is protecting.
        if (pass < mPriority || !mHeld || mHeld == protectedHandle)
            return 0;
        // The capacity has to be read before the disposal, which sets mHeld to null. That null
        // makes every later call return 0.
        const int32_t bytes = mPool->GetHandleCapacity(mHeld);
        mPool->DisposeHandle(&mHeld);
        return bytes;
    }
    int asked = 0;
    std::vector<int> passes;
    PoolHandle mHeld;
};

}  // namespace

// A static object that holds pool memory and is the first to reach the pool, as a source file's
// own static objects may be: the pool is made for it and outlives it at exit (the address sanitizer
// reports a use after free when the process's pool leaves first).
PoolBuffer gHeldUntilExit;

TEST(MemoryPool, MadeOnFirstUseAndKeptForStaticHolders)
{
    ASSERT_EQ(gHeldUntilExit.Pool(), MemoryPool::Global());
    // The memory reserved here is kept until the static object is destroyed at exit, which is what
    // puts the order of destruction to the test.
    ASSERT_TRUE(gHeldUntilExit.Reserve(1000));
    EXPECT_EQ(MemoryPool::Global()->ZoneCount(), 10);
    PoolHandle handle = PoolNewHandle(10);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(PoolDisposeHandle(&handle), 0);
}

TEST(MemoryPool, ZonesOfferTheirPayloadAsOneFreeBlock)
{
    MemoryPool one(1);
    ASSERT_EQ(one.ZoneCount(), 1);
    ASSERT_EQ(one.FreeBlocks().size(), 1u);
    // The first zone has less room than the others because its payload starts at 12288: 65016 -
    // 12288 = 52728.
    EXPECT_EQ(one.FreeBlocks()[0].offset, 12288);
    EXPECT_EQ(one.FreeBlocks()[0].size, 52728);
    MemoryPool three(3);
    EXPECT_EQ(FreeSizes(three), (std::vector<int32_t>{52728, 65016, 65016}));
    // A count of 25 is not taken as given: the pool falls back to 10 zones, as many as the global
    // pool has.
    MemoryPool fallback(25);
    EXPECT_EQ(fallback.ZoneCount(), 10);
    ASSERT_NE(MemoryPool::Global(), nullptr);
    EXPECT_EQ(MemoryPool::Global()->ZoneCount(), 10);
}

TEST(MemoryPool, RequestSizes)
{
    MemoryPool pool(2);
    PoolHandle zero = pool.NewHandle(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(pool.GetHandleCapacity(zero), 0);
    EXPECT_EQ(pool.GetHandleState(zero), kPoolInUse);
    EXPECT_EQ(pool.NewHandle(0xFE00), nullptr);
    EXPECT_EQ(pool.NewHandle(-1), nullptr);
    // Best fit puts the small handles into the first zone, whose 52728 bytes are the smaller
    // block. The second zone stays whole for the request of 65016 below.
    PoolHandle held = pool.NewHandle(100);
    CountingClient client(pool, 0, held);
    // These sizes exceed the largest payload, 65016, yet lie below 0xFE00 (65024). They go through
    // the search and reach the client before they fail.
    for (int32_t size = 65017; size <= 65023; ++size)
        EXPECT_EQ(pool.NewHandle(size), nullptr) << size;
    EXPECT_GT(client.asked, 0);
    PoolHandle big = pool.NewHandle(65016);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.GetHandleSize(big), 65016);
    // New blocks are zero-filled.
    EXPECT_TRUE(std::all_of(big->block, big->block + 65016, [](char c) { return c == 0; }));
}

// The separators keep the freed blocks from joining, which leaves holes of 104, 200 and 104 bytes.
// They are freed out of address order, so the choice cannot come from the order of freeing.
TEST(MemoryPool, BestFitTakesTheSmallestThenTheLowestBlock)
{
    MemoryPool pool(1);
    PoolHandle a = pool.NewHandle(104);
    PoolHandle sep1 = pool.NewHandle(10);
    PoolHandle b = pool.NewHandle(200);
    PoolHandle sep2 = pool.NewHandle(10);
    PoolHandle c = pool.NewHandle(104);
    PoolHandle sep3 = pool.NewHandle(10);
    char* aBlock = a->block;
    char* bBlock = b->block;
    pool.DisposeHandle(&b);
    pool.DisposeHandle(&a);
    pool.DisposeHandle(&c);
    EXPECT_EQ(a, nullptr);
    PoolHandle first = pool.NewHandle(100);
    EXPECT_EQ(first->block, aBlock);
    // Taking 100 of 104 bytes would leave 4, too few for a header, so the whole block is handed
    // out. The size still reports the 100 asked for.
    EXPECT_EQ(pool.GetHandleCapacity(first), 104);
    EXPECT_EQ(pool.GetHandleSize(first), 100);
    // The other hole of 104 is a tighter fit than b's 200, although b lies lower.
    PoolHandle second = pool.NewHandle(100);
    EXPECT_NE(second->block, bBlock);
    PoolHandle third = pool.NewHandle(150);
    EXPECT_EQ(third->block, bBlock);
    (void)sep1, (void)sep2, (void)sep3;
}

TEST(MemoryPool, SplitOnlyWhenTheRestHoldsAHeader)
{
    // A header takes 8 bytes. From a hole of 104, a request of 96 leaves exactly 8, while 97
    // leaves 7 and 98 leaves 6.
    for (int32_t request : {96, 97, 98}) {
        MemoryPool pool(1);
        PoolHandle hole = pool.NewHandle(104);
        PoolHandle sep = pool.NewHandle(10);
        pool.DisposeHandle(&hole);
        const size_t freeBefore = pool.FreeBlocks().size();
        PoolHandle h = pool.NewHandle(request);
        const int32_t expected = request == 96 ? 96 : 104;
        EXPECT_EQ(pool.GetHandleCapacity(h), expected) << request;
        // 96 leaves a free block of payload 0 in the hole; 97 and 98 take the whole block.
        EXPECT_EQ(pool.FreeBlocks().size(), request == 96 ? freeBefore : freeBefore - 1) << request;
        if (request == 96) {
            EXPECT_EQ(pool.FreeBlocks()[0].size, 0);
        }
        (void)sep;
    }
}

TEST(MemoryPool, FreeingNeighboursInAnyOrderLeavesOneBlock)
{
    std::vector<int> order = {0, 1, 2};
    // next_permutation visits all six orders only because the vector starts out sorted. Between
    // them they cover joining with the block below, the block above and both at once.
    do {
        MemoryPool pool(1);
        PoolHandle h[3] = {pool.NewHandle(100), pool.NewHandle(50), pool.NewHandle(300)};
        for (int i : order)
            pool.DisposeHandle(&h[i]);
        EXPECT_EQ(FreeSizes(pool), (std::vector<int32_t>{52728}));
        EXPECT_EQ(pool.HandlesInUse(), 0);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(MemoryPool, ResizeInPlaceAndRefusals)
{
    MemoryPool pool(1);
    PoolHandle h = pool.NewHandle(200);
    PoolHandle after = pool.NewHandle(10);
    Pattern(h, 200, 3);
    char* block = h->block;
    pool.LockHandle(h);
    EXPECT_EQ(pool.GetHandleState(h), kPoolInUse | kPoolLocked);
    // Shrinking works on a locked handle because the block stays where it is and only its end is
    // cut off.
    EXPECT_EQ(pool.SetHandleSize(h, 50), 0);
    EXPECT_EQ(h->block, block);
    EXPECT_EQ(pool.GetHandleSize(h), 50);
    EXPECT_EQ(pool.GetHandleCapacity(h), 50);
    EXPECT_TRUE(HasPattern(h, 50, 3));
    // One byte more than the capacity would need another block, which a lock forbids. The refusal
    // returns 1 and leaves block and size as they were.
    EXPECT_EQ(pool.SetHandleSize(h, 51), 1);
    EXPECT_EQ(h->block, block);
    EXPECT_EQ(pool.GetHandleSize(h), 50);
    pool.UnlockHandle(h);
    // Once unlocked, the handle may move. Only the 50 bytes that survived the shrinking are
    // checked afterwards.
    EXPECT_EQ(pool.SetHandleSize(h, 400), 0);
    EXPECT_EQ(pool.GetHandleSize(h), 400);
    EXPECT_TRUE(HasPattern(h, 50, 3));
    EXPECT_EQ(pool.SetHandleSize(h, 0xFE00), 1);
    (void)after;
}

TEST(MemoryPool, AllHandlesInUse)
{
    MemoryPool pool(1);
    std::vector<PoolHandle> handles;
    // Requests of 0 bytes use up the handles long before the payload, so the refusal below is due
    // to handles and not to room.
    for (int i = 0; i < MemoryPool::kHandleCount; ++i) {
        PoolHandle h = pool.NewHandle(0);
        ASSERT_NE(h, nullptr) << i;
        handles.push_back(h);
    }
    const auto before = FreeSizes(pool);
    EXPECT_EQ(pool.NewHandle(10), nullptr);
    // The failed request must not leave a block split or taken.
    EXPECT_EQ(FreeSizes(pool), before);
    pool.DisposeHandle(&handles[7]);
    PoolHandle again = pool.NewHandle(10);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pool.GetHandleState(again), kPoolInUse);
}

TEST(MemoryPool, CompactionSlidesUnlockedBlocksDown)
{
    MemoryPool pool(1);
    std::vector<PoolHandle> gaps, kept;
    for (int i = 0; i < 8; ++i) {
        gaps.push_back(pool.NewHandle(1000));
        kept.push_back(pool.NewHandle(1000));
        Pattern(kept.back(), 1000, static_cast<unsigned char>(i));
    }
    auto fillers = FillLocked(pool);
    for (PoolHandle& g : gaps)
        pool.DisposeHandle(&g);
    // Every gap holds 1000 bytes, so 5000 fits only after sliding. With their headers of 8 bytes
    // the eight gaps join into 8 * 1008 = 8064 bytes.
    ASSERT_EQ(pool.FreeBlocks().size(), 8u);
    PoolHandle big = pool.NewHandle(5000);
    ASSERT_NE(big, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(HasPattern(kept[i], 1000, static_cast<unsigned char>(i))) << i;
    EXPECT_EQ(pool.GetHandleSize(big), 5000);
}

TEST(MemoryPool, LockedBlockEndsTheSliding)
{
    MemoryPool pool(1);
    PoolHandle gap1 = pool.NewHandle(1000);
    PoolHandle locked = pool.NewHandle(1000);
    PoolHandle gap2 = pool.NewHandle(1000);
    auto fillers = FillLocked(pool);
    pool.LockHandle(locked);
    char* where = locked->block;
    pool.DisposeHandle(&gap1);
    pool.DisposeHandle(&gap2);
    // The two gaps of 1000 lie on either side of the locked block and cannot join, so 1500 is
    // refused. Once it is unlocked and slides down, they form one gap of 2008.
    EXPECT_EQ(pool.NewHandle(1500), nullptr);
    EXPECT_EQ(locked->block, where);
    pool.UnlockHandle(locked);
    EXPECT_NE(pool.NewHandle(1500), nullptr);
    EXPECT_NE(locked->block, where);
}

TEST(MemoryPool, PurgeFreesPurgeableBlocksButKeepsTheirHandles)
{
    MemoryPool pool(1);
    PoolHandle purgeable = pool.NewHandle(3000);
    pool.SetPurgeable(purgeable, true);
    auto fillers = FillLocked(pool);
    // The pool is full of locked fillers, so the 2000 bytes can come only from the purgeable block
    // of 3000.
    PoolHandle h = pool.NewHandle(2000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(purgeable->block, nullptr);
    EXPECT_EQ(pool.GetHandleState(purgeable), kPoolInUse | kPoolPurgeable);
    EXPECT_EQ(pool.GetHandleSize(purgeable), 0);
    // A handle without block can be given one again.
    pool.DisposeHandle(&h);
    EXPECT_EQ(pool.SetHandleSize(purgeable, 100), 0);
    EXPECT_NE(purgeable->block, nullptr);
}

// The purge counts on knowing which handles are purgeable: one that stops being purgeable, or goes,
// leaves the others purgeable.
TEST(MemoryPool, PurgeFindsThePurgeableHandleLeftAfterOthersStopBeingPurgeable)
{
    MemoryPool pool(1);
    PoolHandle once = pool.NewHandle(1000);
    PoolHandle gone = pool.NewHandle(1000);
    PoolHandle plain = pool.NewHandle(500);
    PoolHandle purgeable = pool.NewHandle(3000);
    for (PoolHandle h : {once, gone, purgeable})
        pool.SetPurgeable(h, true);
    // Setting or clearing the mark twice must count as once and not upset what the pool knows
    // about the other handles.
    pool.SetPurgeable(once, true);
    pool.SetPurgeable(once, false);
    pool.SetPurgeable(once, false);
    pool.LockHandle(once);
    pool.DisposeHandle(&gone);
    pool.DisposeHandle(&plain);
    // The fillers also take the hole left by gone and plain, so only the purgeable block of 3000
    // can make room for 2000.
    auto fillers = FillLocked(pool);
    EXPECT_NE(pool.NewHandle(2000), nullptr);
    EXPECT_EQ(purgeable->block, nullptr);
    EXPECT_NE(once->block, nullptr);
}

// Growing a purgeable handle must not purge the handle itself and copy from its freed block.
TEST(MemoryPool, ResizeProtectsItsHandleFromThePurge)
{
    MemoryPool pool(1);
    PoolHandle h = pool.NewHandle(1000);
    PoolHandle lockedAfter = pool.NewHandle(10);
    PoolHandle other = pool.NewHandle(3000);
    // The locked neighbour keeps h's block from joining the one of other, so the 2000 bytes have
    // to come from purging other.
    pool.LockHandle(lockedAfter);
    pool.SetPurgeable(h, true);
    pool.SetPurgeable(other, true);
    Pattern(h, 1000, 42);
    auto fillers = FillLocked(pool);
    ASSERT_EQ(pool.SetHandleSize(h, 2000), 0);
    ASSERT_NE(h->block, nullptr);
    EXPECT_TRUE(HasPattern(h, 1000, 42));
    EXPECT_EQ(other->block, nullptr);
}

// Growing a handle whose own block the compaction moves copies from the block's new place.
TEST(MemoryPool, ResizeReadsTheAddressAgainAfterCompaction)
{
    MemoryPool pool(1);
    PoolHandle before = pool.NewHandle(600);
    PoolHandle h = pool.NewHandle(1000);
    PoolHandle after = pool.NewHandle(700);
    PoolHandle wall = pool.NewHandle(10);
    pool.LockHandle(wall);
    auto fillers = FillLocked(pool);
    Pattern(h, 1000, 9);
    pool.DisposeHandle(&before);
    pool.DisposeHandle(&after);
    char* old = h->block;
    // Neither 600 nor 700 bytes are enough for 1200. Sliding h down by 608 joins both gaps into
    // 600 + 8 + 700 = 1308, and the contents must then be copied from where h lies after the
    // slide.
    ASSERT_EQ(pool.SetHandleSize(h, 1200), 0);
    EXPECT_NE(h->block, old);
    EXPECT_TRUE(HasPattern(h, 1000, 9));
    EXPECT_EQ(pool.GetHandleSize(h), 1200);
}

TEST(MemoryPool, ClientsAreAskedPassByPass)
{
    MemoryPool pool(1);
    PoolHandle held = pool.NewHandle(8192);
    CountingClient client(pool, 3, held);
    auto fillers = FillLocked(pool);
    PoolHandle h = pool.NewHandle(8000);
    ASSERT_NE(h, nullptr);
    // Passes 0 to 2 get nothing from a client of priority 3, and pass 3 frees the 8192 bytes. The
    // count also shows that FillLocked never had to ask it.
    EXPECT_EQ(client.asked, 4);
    EXPECT_EQ(client.passes, (std::vector<int>{0, 1, 2, 3}));
    // Only 184 bytes are left of the freed block, and the client has nothing more to give.
    EXPECT_EQ(pool.NewHandle(8000), nullptr);
}

TEST(MemoryPool, ClientRegistryGrowsAndKeepsOrder)
{
    MemoryPool pool(1);
    // The clients are held by pointer, so they stay at their addresses while the vector grows.
    std::vector<std::unique_ptr<CountingClient>> clients;
    for (int i = 0; i < 130; ++i)
        clients.push_back(std::make_unique<CountingClient>(pool, 0, nullptr));
    EXPECT_EQ(pool.ClientCount(), 130);
    clients.erase(clients.begin() + 5);
    EXPECT_EQ(pool.ClientCount(), 129);
    clients.clear();
    EXPECT_EQ(pool.ClientCount(), 0);
}

TEST(MemoryPool, GlobalHandleFunctions)
{
    PoolHandle h = PoolNewHandle(10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PoolGetHandleSize(h), 10);
    EXPECT_EQ(PoolLockHandle(h), 0);
    EXPECT_EQ(PoolGetHandleState(h), kPoolInUse | kPoolLocked);
    // The global functions return 0 for success and 1 for a refusal, here because the handle is
    // locked.
    EXPECT_EQ(PoolSetHandleSize(h, 5000), 1);
    EXPECT_EQ(PoolUnlockHandle(h), 0);
    EXPECT_EQ(PoolSetHandleSize(h, 5000), 0);
    EXPECT_NE(PoolHandleAddress(h), nullptr);
    EXPECT_EQ(PoolDisposeHandle(&h), 0);
    EXPECT_EQ(h, nullptr);
    // Disposing sets the caller's handle to null, and disposing that null again counts as success.
    EXPECT_EQ(PoolDisposeHandle(&h), 0);
    EXPECT_EQ(PoolGetHandleState(nullptr), 0);
    EXPECT_EQ(PoolGetHandleSize(nullptr), 0);
}
