// The texts of the title's string pool read last, by reference: a word that recurs through a long
// title (an article, a name) is read from its pool page once, not at every occurrence. Without it a
// layout of a title larger than the memory pool's pages would read those pages again and again,
// the more often the longer the title. Direct-mapped: a reference has one slot, and the text read
// last for another reference of that slot takes it over.
//
// The title file is never written, so a text read once stays what the pool holds until the title
// is closed or read through another conversion: the owner clears the cache then. Clearing is one
// step (the slots of earlier generations no longer answer), so that a reader of many titles (the
// catalog's scan) pays nothing for it.
#pragma once

#include "foundation/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PoolTextCache {
public:
    static constexpr size_t kSlots = 8192;

    // The text kept for the reference; null when none is.
    const UnicodeString* Find(int32_t reference) const
    {
        if (reference < 0 || mSlots.empty())
            return nullptr;
        const Slot& slot = mSlots[static_cast<size_t>(reference) % kSlots];
        return slot.reference == reference && slot.generation == mGeneration ? &slot.text : nullptr;
    }
    void Keep(int32_t reference, const UnicodeString& text);
    void Clear() { ++mGeneration; }

private:
    struct Slot {
        int32_t reference = -1;
        uint32_t generation = 0;
        UnicodeString text;
    };
    std::vector<Slot> mSlots;
    uint32_t mGeneration = 1;
};
