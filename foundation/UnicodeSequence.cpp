/*
 * Stores short unit runs inside the object and longer ones on the heap, with mLength alone telling
 * which member of the union is in use. Copies and assignments go through Set, while moves take
 * over the union and empty the source. The comparison functions here finish what the inline
 * operators in the header could not settle.
 */
#include "foundation/UnicodeSequence.h"

#include <algorithm>
#include <cstring>

UnicodeSequence::UnicodeSequence(char16_t unit)
{
    mData.inl[0] = unit;
    mLength = 1;
}

UnicodeSequence::UnicodeSequence(const char16_t* units, uint32_t count) { Set(units, count); }

UnicodeSequence::UnicodeSequence(const UnicodeSequence& other) { Set(other.GetData(), other.mLength); }

UnicodeSequence::UnicodeSequence(UnicodeSequence&& other) noexcept : mData(other.mData), mLength(other.mLength)
{
    // The source must end up with length 0, or its destructor would free the array this object now
    // owns.
    other.mData.heap = nullptr;
    other.mLength = 0;
}

UnicodeSequence& UnicodeSequence::operator=(const UnicodeSequence& other)
{
    // Without this, Clear would free the very units that Set is about to copy.
    if (&other == this)
        return *this;
    Clear();
    Set(other.GetData(), other.mLength);
    return *this;
}

UnicodeSequence& UnicodeSequence::operator=(UnicodeSequence&& other) noexcept
{
    if (&other == this)
        return *this;
    Clear();
    mData = other.mData;
    mLength = other.mLength;
    other.mData.heap = nullptr;
    other.mLength = 0;
    return *this;
}

void UnicodeSequence::Set(const char16_t* units, uint32_t count)
{
    // Frees the old array first, so units must not point into this sequence.
    Clear();
    if (count == 0)
        return;
    if (count <= kInline) {
        std::memcpy(mData.inl, units, count * sizeof(char16_t));
    } else {
        char16_t* heap = new char16_t[count];
        std::memcpy(heap, units, count * sizeof(char16_t));
        mData.heap = heap;
    }
    // Set last: if new throws, the sequence is still validly empty.
    mLength = count;
}

void UnicodeSequence::Clear()
{
    if (mLength > kInline)
        delete[] mData.heap;
    mData.heap = nullptr;
    mLength = 0;
}

bool UnicodeSequence::SameUnits(const UnicodeSequence& other) const
{
    // The length test also keeps std::equal from reading past the end of other.
    return mLength == other.mLength && std::equal(GetData(), GetEnd(), other.GetData());
}

std::strong_ordering UnicodeSequence::CompareUnits(const UnicodeSequence& other) const
{
    return std::lexicographical_compare_three_way(GetData(), GetEnd(), other.GetData(), other.GetEnd());
}
