// The program's own string of UTF-16 code units. Capacity is counted in units without the terminator,
// rounded up to a multiple of 16 (at least 16) and never reduced; an empty string that never needed
// room uses one shared buffer holding a single zero unit. Every other buffer belongs to one string.
// Nothing here knows about surrogate pairs.
#pragma once

#include <cstdint>

// The Unicode line and paragraph separators, which end lines and paragraphs in the program's texts.
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

class UnicodeString {
public:
    UnicodeString();
    UnicodeString(const UnicodeString& other);
    UnicodeString(const char16_t* text);
    UnicodeString(const char16_t* units, int count);
    UnicodeString(char16_t unit, int count);
    virtual ~UnicodeString();

    // Change hook: every operation that changes the text calls it with 1. Defined here, empty, so
    // that a call on a plain UnicodeString costs nothing.
    virtual void OnChanged(int change) {}
    // Gives the string a new buffer for at least count units (rounded up to 16, at least 16),
    // copying the current units when keep is true. The length is left to the caller.
    virtual void AllocBuffer(uint32_t count, bool keep);

    void AssignCopy(const char16_t* units, uint32_t count);
    void Fill(char16_t unit, uint32_t count);
    UnicodeString& operator=(const UnicodeString& other);
    void Copy(const UnicodeString& other);

    void AppendChar(char16_t unit)
    {
        if (mLength == mCapacity && !GrowWithinAllocation(uint64_t{mCapacity} + 16)) {
            AppendCharGrowing(unit);
            return;
        }
        mBuffer[mLength] = unit;
        mBuffer[++mLength] = 0;
        OnChanged(1);
    }
    void ConcatInPlace(const char16_t* units, uint32_t count)
    {
        if (count == 0)
            return;
        const uint64_t needed = uint64_t{mLength} + count;
        if (needed > mCapacity && !GrowWithinAllocation(needed)) {
            ConcatGrowing(units, count);
            return;
        }
        // The buffer stays where it is, so a piece of this string's own text copies safely; only
        // units that reach into the room behind the text can overlap where they go.
        char16_t* const end = mBuffer + mLength;
        const auto from = reinterpret_cast<uintptr_t>(units);
        const auto to = reinterpret_cast<uintptr_t>(end);
        const uintptr_t bytes = uintptr_t{count} * sizeof(char16_t);
        if (from + bytes <= to || from >= to + bytes)
            __builtin_memcpy(end, units, bytes);
        else
            __builtin_memmove(end, units, bytes);
        mLength = static_cast<uint32_t>(needed);
        mBuffer[mLength] = 0;
        OnChanged(1);
    }
    void Append(const UnicodeString& other);
    UnicodeString& operator+=(const UnicodeString& other);
    // Removes and returns the last unit; 0 on an empty string.
    char16_t RemoveLastChar();
    void Empty();
    void TrimLeft();
    void TrimRight();
    void MakeUpper();
    void MakeLower();
    // Removes every mark (general category M).
    void RemoveMarks();
    // Removes Hebrew points, Arabic vowel marks and the stress accent after a Cyrillic letter; each
    // unit is judged against the unit before it in the text as it was before the call.
    void RemoveVowelMarks();

    // No bounds checks: indexes stay below the length (index length reads the terminator).
    char16_t GetAt(uint32_t index) const { return mBuffer[index]; }
    void SetAt(uint32_t index, char16_t unit);
    char16_t* ElementAt(uint32_t index);
    // Makes room for n units when the length is below n (length becomes n); returns the buffer.
    char16_t* GetBuffer(uint32_t n);
    // After direct writes: n = -1 measures up to the first zero unit.
    void ReleaseBuffer(int n = -1);

    // The substring is written into result, which is returned.
    UnicodeString& Left(int n, UnicodeString& result) const;
    UnicodeString& Right(int n, UnicodeString& result) const;
    UnicodeString& Mid(int start, int count, UnicodeString& result) const;
    int Find(char16_t unit) const;
    int FindOneOf(const char16_t* set) const;
    bool operator==(const UnicodeString& other) const;
    bool operator!=(const UnicodeString& other) const { return !(*this == other); }

    uint32_t GetLength() const { return mLength; }
    const char16_t* GetData() const { return mBuffer; }
    bool IsEmpty() const { return mLength == 0; }

    // Read directly by callers; change them only through the operations above.
    uint32_t mLength = 0;
    uint32_t mCapacity = 0;
    char16_t* mBuffer;

private:
    // Raises the capacity to count rounded up to 16 when the allocation behind it already holds
    // that many units (never for the shared empty buffer, whose allocation counts 0).
    bool GrowWithinAllocation(uint64_t count)
    {
        if (count > mAllocated)
            return false;
        mCapacity = static_cast<uint32_t>((count + 15) & ~uint64_t{15});
        return true;
    }
    void SetLengthAndTerminate(uint32_t length);
    void AppendCharGrowing(char16_t unit);
    void ConcatGrowing(const char16_t* units, uint32_t count);
    // Units actually allocated behind mCapacity (without the terminator); the buffer grows
    // geometrically behind the reported capacity so that appending stays linear.
    uint32_t mAllocated = 0;
};

// Number of units before the first zero unit; 0 for a null pointer.
uint32_t UnicodeStrLen(const char16_t* text);
