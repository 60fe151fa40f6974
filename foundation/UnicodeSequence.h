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

    bool operator==(const UnicodeSequence& other) const;
    std::strong_ordering operator<=>(const UnicodeSequence& other) const;

private:
    static constexpr uint32_t kInline = 2;
    union Data {
        char16_t inl[kInline];
        char16_t* heap;
    } mData{.heap = nullptr};
    uint32_t mLength = 0;
};
