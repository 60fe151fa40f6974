/*
 * Allocates the slots on first use and stamps each kept text with the generation that Find
 * compares.
 */
#include "QVData/PoolTextCache.h"

void PoolTextCache::Keep(int32_t reference, const UnicodeString& text)
{
    if (reference < 0)
        return;
    if (mSlots.empty())
        mSlots.resize(kSlots);
    Slot& slot = mSlots[static_cast<size_t>(reference) % kSlots];
    slot.reference = reference;
    slot.generation = mGeneration;
    slot.text = text;
}
