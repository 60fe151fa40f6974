// The key of the character mapping tables: a run of UTF-16 units, up to two kept inline and longer
// ones in a heap array of exactly their length. Ordered unit by unit (unsigned), a prefix first.
#pragma once

#include <compare>
#include <cstdint>

class UnicodeSequence {
public:
    UnicodeSequence() = default;
    explicit UnicodeSequence(char16_t unit);
    UnicodeSequence(const char16_t* units, uint32_t count);
    UnicodeSequence(const UnicodeSequence& other);
    UnicodeSequence(UnicodeSequence&& other) noexcept;
    UnicodeSequence& operator=(const UnicodeSequence& other);
    UnicodeSequence& operator=(UnicodeSequence&& other) noexcept;
    ~UnicodeSequence() { Clear(); }

    // Replaces the contents with count units.
    void Set(const char16_t* units, uint32_t count);
    void Clear();

    const char16_t* GetData() const { return mLength <= kInline ? mData.inl : mData.heap; }
    const char16_t* GetEnd() const { return GetData() + mLength; }
    uint32_t GetLength() const { return mLength; }
    bool IsInline() const { return mLength <= kInline; }

    bool operator==(const UnicodeSequence& other) const
    {
        if (mLength != other.mLength)
            return false;
        if (mLength <= kInline)
            return OrderKey() == other.OrderKey();
        return SameUnits(other);
    }
    // Sequences of up to two units, which are nearly all of them, compare without a call.
    std::strong_ordering operator<=>(const UnicodeSequence& other) const
    {
        const uint64_t key = OrderKey();
        const uint64_t otherKey = other.OrderKey();
        if (key != otherKey)
            return key <=> otherKey;
        if (mLength <= kInline && other.mLength <= kInline)
            return std::strong_ordering::equal;
        return CompareUnits(other);
    }

private:
    static constexpr uint32_t kInline = 2;

    // Orders sequences as their units do by the first two units (0 for the empty sequence): equal
    // keys leave only sequences longer than two units to compare further.
    uint64_t OrderKey() const
    {
        if (mLength == 0)
            return 0;
        const char16_t* data = GetData();
        const uint64_t first = (uint64_t{data[0]} + 1) << 17;
        return mLength == 1 ? first : first | (uint64_t{1} << 16) | data[1];
    }
    bool SameUnits(const UnicodeSequence& other) const;
    std::strong_ordering CompareUnits(const UnicodeSequence& other) const;
    union Data {
        char16_t inl[kInline];
        char16_t* heap;
    } mData{.heap = nullptr};
    uint32_t mLength = 0;
};
