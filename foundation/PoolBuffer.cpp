/*
 * Keeps one pool block whose size Reserve rounds up to whole steps, and cuts it back to the used
 * size when Release is asked for memory. A caller records its used size before further pool
 * requests, since a trim keeps just that many bytes.
 */
#include "foundation/PoolBuffer.h"

PoolBuffer::PoolBuffer(int32_t step, MemoryPool* pool) : MemoryPoolClient(0, pool), mStep(step > 0 ? step : 64) {}

PoolBuffer::~PoolBuffer()
{
    if (mPool)
        mPool->DisposeHandle(&mHandle);
}

bool PoolBuffer::Reserve(int32_t size)
{
    if (!mPool || size < 0)
        return false;
    if (mHandle && size <= mAllocated)
        return true;
    // With a step of 64, 100 bytes give 163 / 64 * 64 = 128. The 64-bit sum cannot overflow for
    // sizes near INT32_MAX.
    const int64_t rounded = (int64_t{size} + mStep - 1) / mStep * mStep;
    if (rounded >= MemoryPool::kZoneSize)
        return false;
    const int32_t bytes = static_cast<int32_t>(rounded);
    if (!mHandle) {
        mHandle = mPool->NewHandle(bytes);
        if (!mHandle)
            return false;
    } else if (mPool->SetHandleSize(mHandle, bytes) != 0) {
        return false;
    }
    mAllocated = bytes;
    return true;
}

int32_t PoolBuffer::Release(int32_t, PoolHandle protectedHandle, int pass)
{
    if (pass < mPriority || !mHandle || mHandle == protectedHandle)
        return 0;
    const int32_t before = mPool->GetHandleCapacity(mHandle);
    mPool->SetHandleSize(mHandle, mUsed);
    mAllocated = mUsed;
    return before - mPool->GetHandleCapacity(mHandle);
}
