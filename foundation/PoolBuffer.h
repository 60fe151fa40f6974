// A growable buffer in a pool handle, grown in steps; as a pool client (priority 0) it trims its
// block to the used size when the pool runs short.
#pragma once

#include "foundation/MemoryPool.h"

#include <cstdint>

class PoolBuffer : public MemoryPoolClient {
public:
    explicit PoolBuffer(int32_t step = 64, MemoryPool* pool = nullptr);
    ~PoolBuffer() override;

    // Makes room for at least size bytes (rounded up to the step); false when the pool has none.
    bool Reserve(int32_t size);
    void SetUsedSize(int32_t used) { mUsed = used; }

    int32_t Release(int32_t bytesNeeded, PoolHandle protectedHandle, int pass) override;

private:
    PoolHandle mHandle = nullptr;
    int32_t mStep;
    int32_t mAllocated = 0;
    int32_t mUsed = 0;
};
