/*
 * Implements a growable, zero-terminated UTF-16 string. Strings without storage share one static
 * zero unit, and the first write that needs room moves them to a heap buffer. AllocBuffer provides
 * room, SetLengthAndTerminate restores the length and final zero, and changing methods report
 * through OnChanged. Assignments and substrings pass through AssignCopy, whereas trimming, case
 * mapping and mark removal work in place because their results never get longer.
 */
#include "foundation/UnicodeString.h"

#include "foundation/UnicodeCharDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The buffer of every string that has never needed room: one zero unit, never freed.
char16_t gSharedEmpty[1] = {0};

// The largest multiple of 16 that fits 32 bits, so rounding an accepted count up cannot overflow.
constexpr uint64_t kMaxCapacity = 0xFFFFFFF0u;

[[noreturn]] void FatalTooBig(uint64_t count)
{
    std::fprintf(stderr, "UnicodeString: a capacity of %llu units does not fit 32 bits\n",
                 static_cast<unsigned long long>(count));
    std::abort();
}

uint32_t RoundedCapacity(uint64_t count)
{
    if (count > kMaxCapacity)
        FatalTooBig(count);
    if (count == 0)
        return 16;
    // Rounds up to a multiple of 16: 1 and 16 give 16, 17 gives 32.
    return static_cast<uint32_t>((count + 15) & ~uint64_t{15});
}

}  // namespace

uint32_t UnicodeStrLen(const char16_t* text)
{
    // Null counts as empty, which lets the constructor from text accept a null pointer.
    if (!text)
        return 0;
    uint32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

UnicodeString::UnicodeString() : mBuffer(gSharedEmpty) {}

UnicodeString::UnicodeString(const UnicodeString& other) : mBuffer(gSharedEmpty)
{
    AssignCopy(other.mBuffer, other.mLength);
}

UnicodeString::UnicodeString(const char16_t* text) : mBuffer(gSharedEmpty) { AssignCopy(text, UnicodeStrLen(text)); }

UnicodeString::UnicodeString(const char16_t* units, int count) : mBuffer(gSharedEmpty)
{
    // The count must not be negative: -1 turns into 0xFFFFFFFF and AllocBuffer aborts the program.
    AssignCopy(units, static_cast<uint32_t>(count));
}

UnicodeString::UnicodeString(char16_t unit, int count) : mBuffer(gSharedEmpty)
{
    Fill(unit, static_cast<uint32_t>(count));
}

UnicodeString::~UnicodeString()
{
    if (mBuffer != gSharedEmpty)
        delete[] mBuffer;
    mBuffer = gSharedEmpty;
    mLength = 0;
    mCapacity = 0;
    mAllocated = 0;
}

// Makes room for count units. mCapacity is the rounded size asked for and mAllocated the size
// really held, which may be larger. The new buffer is not terminated and mLength is left alone, so
// callers must follow with SetLengthAndTerminate.
void UnicodeString::AllocBuffer(uint32_t count, bool keep)
{
    const uint32_t capacity = RoundedCapacity(count);
    // The spare room is used before new memory is taken. This can also lower mCapacity, so callers
    // that must not lose capacity ask for at least the current one.
    if (mBuffer != gSharedEmpty && mAllocated >= capacity) {
        mCapacity = capacity;
        return;
    }
    uint64_t allocate = capacity;
    if (mBuffer != gSharedEmpty) {
        // Doubling keeps repeated appends cheap: with 32 units held, a request for 33 sets the
        // capacity to 48 but allocates 64, so the next step to 64 needs no copy.
        const uint64_t doubled = uint64_t{mAllocated} * 2;
        if (doubled > allocate)
            allocate = doubled > kMaxCapacity ? kMaxCapacity : doubled;
    }
    // One unit more than the capacity, for the final zero.
    char16_t* buffer = new char16_t[allocate + 1];
    if (keep && mLength)
        std::memcpy(buffer, mBuffer, mLength * sizeof(char16_t));
    if (mBuffer != gSharedEmpty)
        delete[] mBuffer;
    mBuffer = buffer;
    mCapacity = capacity;
    mAllocated = static_cast<uint32_t>(allocate);
}

void UnicodeString::SetLengthAndTerminate(uint32_t length)
{
    mLength = length;
    // The shared buffer already holds its zero and is never written, since all empty strings read
    // it; its length can only be 0.
    if (mBuffer != gSharedEmpty)
        mBuffer[length] = 0;
}

void UnicodeString::AssignCopy(const char16_t* units, uint32_t count)
{
    // Keeps the buffer for reuse and does not touch units, which may be null here.
    if (count == 0) {
        Empty();
        return;
    }
    if (mCapacity < count)
        AllocBuffer(count, false);
    // The units may overlap this buffer, as when a string is its own result in Mid. Such a part is
    // never longer than the capacity, so the buffer was not replaced above.
    std::memmove(mBuffer, units, count * sizeof(char16_t));
    SetLengthAndTerminate(count);
    OnChanged(1);
}

void UnicodeString::Fill(char16_t unit, uint32_t count)
{
    if (count == 0) {
        Empty();
        return;
    }
    if (mCapacity < count)
        AllocBuffer(count, false);
    for (uint32_t i = 0; i < count; ++i)
        mBuffer[i] = unit;
    SetLengthAndTerminate(count);
    OnChanged(1);
}

UnicodeString& UnicodeString::operator=(const UnicodeString& other)
{
    // Self-assignment is harmless, as the units move onto themselves, but it still calls
    // OnChanged; Copy skips it.
    AssignCopy(other.mBuffer, other.mLength);
    return *this;
}

void UnicodeString::Copy(const UnicodeString& other)
{
    if (&other != this)
        AssignCopy(other.mBuffer, other.mLength);
}

void UnicodeString::AppendCharGrowing(char16_t unit)
{
    // Asks for one rounding step more, 16 to 32 for example, and relies on the doubling in
    // AllocBuffer to make reallocation rare.
    AllocBuffer(mCapacity + 16u, true);
    mBuffer[mLength] = unit;
    SetLengthAndTerminate(mLength + 1);
    OnChanged(1);
}

void UnicodeString::ConcatGrowing(const char16_t* units, uint32_t count)
{
    // Added in 64 bits, so that a sum too large for 32 bits is caught and not wrapped to a small
    // one.
    const uint64_t needed = uint64_t{mLength} + count;
    if (needed > kMaxCapacity)
        FatalTooBig(needed);
    if (units >= mBuffer && units < mBuffer + mLength) {
        // The units live in this string's own buffer, which is about to be replaced.
        std::vector<char16_t> copy(units, units + count);
        // Recurses only once, because the copy lies outside mBuffer.
        ConcatGrowing(copy.data(), count);
        return;
    }
    AllocBuffer(static_cast<uint32_t>(needed), true);
    std::memcpy(mBuffer + mLength, units, count * sizeof(char16_t));
    SetLengthAndTerminate(static_cast<uint32_t>(needed));
    OnChanged(1);
}

void UnicodeString::Append(const UnicodeString& other)
{
    if (&other == this) {
        // The copy keeps source and length fixed while this string grows: "ab" becomes "abab".
        const UnicodeString copy(other);
        ConcatInPlace(copy.mBuffer, copy.mLength);
        return;
    }
    ConcatInPlace(other.mBuffer, other.mLength);
}

UnicodeString& UnicodeString::operator+=(const UnicodeString& other)
{
    Append(other);
    return *this;
}

char16_t UnicodeString::RemoveLastChar()
{
    // Zero stands for an empty string, but a stored zero unit gives the same answer. A surrogate
    // pair takes two calls to remove.
    if (mLength == 0)
        return 0;
    const char16_t last = mBuffer[mLength - 1];
    SetLengthAndTerminate(mLength - 1);
    OnChanged(1);
    return last;
}

void UnicodeString::Empty()
{
    SetLengthAndTerminate(0);
    OnChanged(1);
}

void UnicodeString::TrimLeft()
{
    uint32_t skip = 0;
    while (skip < mLength && UnicodeCharDatabase::IsWhitespace(mBuffer[skip]))
        ++skip;
    // Nothing to trim means no change, so OnChanged is not called.
    if (skip == 0)
        return;
    // Source and target overlap, hence memmove. If the whole string is white space, nothing moves
    // and the length becomes 0.
    std::memmove(mBuffer, mBuffer + skip, (mLength - skip) * sizeof(char16_t));
    SetLengthAndTerminate(mLength - skip);
    OnChanged(1);
}

void UnicodeString::TrimRight()
{
    if (mLength == 0 || !UnicodeCharDatabase::IsWhitespace(mBuffer[mLength - 1]))
        return;
    uint32_t end = mLength;
    while (end > 0 && UnicodeCharDatabase::IsWhitespace(mBuffer[end - 1]))
        --end;
    if (end == 0) {
        Empty();
        return;
    }
    SetLengthAndTerminate(end);
    OnChanged(1);
}

void UnicodeString::MakeUpper()
{
    OnChanged(1);
    // Each unit maps to exactly one unit, so the length stays the same and no room is needed.
    for (uint32_t i = 0; i < mLength; ++i)
        mBuffer[i] = static_cast<char16_t>(UnicodeCharDatabase::ToUpper(mBuffer[i]));
}

void UnicodeString::MakeLower()
{
    OnChanged(1);
    for (uint32_t i = 0; i < mLength; ++i)
        mBuffer[i] = static_cast<char16_t>(UnicodeCharDatabase::ToLower(mBuffer[i]));
}

void UnicodeString::RemoveMarks()
{
    OnChanged(1);
    uint32_t out = 0;
    for (uint32_t i = 0; i < mLength; ++i) {
        // Kept units slide down over removed ones; out never passes i, so no unread unit is
        // overwritten. Precomposed letters such as U+00E9 are not marks and stay as they are.
        if (!UnicodeCharDatabase::IsMark(mBuffer[i]))
            mBuffer[out++] = mBuffer[i];
    }
    SetLengthAndTerminate(out);
}

void UnicodeString::RemoveVowelMarks()
{
    OnChanged(1);
    uint32_t out = 0;
    char16_t previous = 0;
    for (uint32_t i = 0; i < mLength; ++i) {
        const char16_t unit = mBuffer[i];
        if (!UnicodeCharDatabase::IsVowelOrStressMark(unit, previous))
            mBuffer[out++] = unit;
        // Takes the original unit even if it was dropped. In U+0430 U+0301 U+0301 the first accent
        // goes, but the second follows an accent, not a letter, and stays.
        previous = unit;
    }
    SetLengthAndTerminate(out);
}

void UnicodeString::SetAt(uint32_t index, char16_t unit)
{
    // The index is not checked and must be below the length; on a string without storage, the
    // write would alter the shared empty buffer.
    mBuffer[index] = unit;
    OnChanged(1);
}

char16_t* UnicodeString::ElementAt(uint32_t index)
{
    // Called before the caller writes, since writes through the returned pointer cannot be
    // noticed. The pointer is good only until the buffer is replaced.
    OnChanged(1);
    return mBuffer + index;
}

// Makes the string at least n units long, for direct writing: length 3 and n 10 gives units 3 to 9
// as zeros and length 10. ReleaseBuffer then sets the final length. A string already that long is
// returned unchanged.
char16_t* UnicodeString::GetBuffer(uint32_t n)
{
    if (mLength < n) {
        // Never reduce the capacity: ask for at least what the string holds already.
        AllocBuffer(n > mCapacity ? n : mCapacity, true);
        std::memset(mBuffer + mLength, 0, (n - mLength) * sizeof(char16_t));
        SetLengthAndTerminate(n);
        OnChanged(1);
    }
    return mBuffer;
}

void UnicodeString::ReleaseBuffer(int n)
{
    uint32_t length;
    if (n < 0) {
        length = 0;
        // Bounded by the capacity, as the caller may have overwritten the final zero.
        while (length < mCapacity && mBuffer[length])
            ++length;
    } else {
        length = static_cast<uint32_t>(n) > mCapacity ? mCapacity : static_cast<uint32_t>(n);
    }
    SetLengthAndTerminate(length);
    OnChanged(1);
}

UnicodeString& UnicodeString::Left(int n, UnicodeString& result) const
{
    uint32_t count = n < 0 ? 0 : static_cast<uint32_t>(n);
    if (count > mLength)
        count = mLength;
    // The result may be this string itself; AssignCopy copes with the overlap.
    result.AssignCopy(mBuffer, count);
    return result;
}

UnicodeString& UnicodeString::Right(int n, UnicodeString& result) const
{
    uint32_t count = n < 0 ? 0 : static_cast<uint32_t>(n);
    if (count > mLength)
        count = mLength;
    result.AssignCopy(mBuffer + (mLength - count), count);
    return result;
}

UnicodeString& UnicodeString::Mid(int start, int count, UnicodeString& result) const
{
    uint32_t first = start < 0 ? 0 : static_cast<uint32_t>(start);
    if (first > mLength)
        first = mLength;
    uint32_t n = count < 0 ? 0 : static_cast<uint32_t>(count);
    // Compares with what remains, so no sum can overflow: length 5, start 3 and count 10 give 2
    // units. The clamped start keeps the subtraction from wrapping.
    if (n > mLength - first)
        n = mLength - first;
    result.AssignCopy(mBuffer + first, n);
    return result;
}

int UnicodeString::Find(char16_t unit) const
{
    // Searches the length only, so the final zero is not found when looking for 0.
    for (uint32_t i = 0; i < mLength; ++i) {
        if (mBuffer[i] == unit)
            return static_cast<int>(i);
    }
    return -1;
}

int UnicodeString::FindOneOf(const char16_t* set) const
{
    if (!set || !set[0])
        return -1;
    for (uint32_t i = 0; i < mLength; ++i) {
        // The earliest position in the string wins, not the order of the set: "xbya" with set "ab"
        // gives 1.
        for (const char16_t* s = set; *s; ++s) {
            if (*s == mBuffer[i])
                return static_cast<int>(i);
        }
    }
    return -1;
}

bool UnicodeString::operator==(const UnicodeString& other) const
{
    // Compares raw units, embedded zeros included, so a precomposed letter differs from the same
    // letter with a separate accent.
    return mLength == other.mLength && std::memcmp(mBuffer, other.mBuffer, mLength * sizeof(char16_t)) == 0;
}
