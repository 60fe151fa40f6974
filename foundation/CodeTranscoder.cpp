/*
 * Translates codes through a table built once in the constructor, so a later lookup is a plain
 * array read. For each source code the constructor takes its Unicode text, applies the changes the
 * flags ask for and encodes the result with the target. It keeps one result per code when source
 * and target are the same object, two otherwise. Map and MapSecond read that table, and
 * TranscodeToNew strings their answers together. No reference to either converter is kept, so both
 * may go away once construction ends.
 */
#include "foundation/CodeTranscoder.h"

#include "foundation/CodeConverter.h"
#include "foundation/UnicodeString.h"

#include <algorithm>

namespace {

// Plain longest-match encoding of a short text with the target into at most three codes.
int EncodePlain(const CharMapTable& target, const UnicodeString& text, uint16_t codes[3])
{
    int n = 0;
    const char16_t* units = text.GetData();
    const uint32_t count = text.GetLength();
    for (uint32_t i = 0; i < count && n < 3;) {
        const CharMapEntry* entry = target.FindLongestUnicode(units + i, count - i);
        codes[n++] = entry->Code();
        // The default entry stands for no match, so its own text length says nothing about the
        // input; one unit is skipped instead.
        i += entry == &target.GetDefaultEntry() ? 1 : entry->unicode.GetLength();
    }
    return n;
}

bool IsLineBreakText(const UnicodeString& text)
{
    return text.GetLength() == 1 &&
           (text.GetAt(0) == 0x2029 || text.GetAt(0) == 0x2028 || text.GetAt(0) == 10 || text.GetAt(0) == 13);
}

}  // namespace

CodeTranscoder::CodeTranscoder(const CodeConverter& source, const CodeConverter& target, uint32_t flags)
    : mSame(&source == &target)
{
    const CharMapTable& from = source.GetTable();
    const CharMapTable& to = target.GetTable();
    // One past the highest code, so that code has a slot too: 255 gives 256. With 0, the lookups
    // answer any code with the default.
    mCodeCount = from.GetCodeIndexSize() ? from.GetHighestCode() + 1 : 0;
    const int width = mSame ? 1 : 2;
    mMap.assign(size_t{mCodeCount} * width, 0);
    const int targetPair = to.GetPairCodeBase();

    auto mapOne = [&](const CharMapEntry* entry, uint32_t code, uint16_t* out) {
        UnicodeString text(entry->unicode.GetData(),
                           static_cast<int>(std::min<uint32_t>(entry->unicode.GetLength(), 5)));
        // Line breaks keep their own byte, so CR LF stays CR LF.
        if (IsLineBreakText(text)) {
            out[0] = static_cast<uint16_t>(code);
            return;
        }
        if (flags & kRemoveMarks)
            text.RemoveMarks();
        if (flags & kRemoveVowelMarks)
            text.RemoveVowelMarks();
        if (flags & kUpperCase)
            text.MakeUpper();
        if (flags & kLowerCase)
            text.MakeLower();
        uint16_t codes[3] = {0, 0, 0};
        const int n = EncodePlain(to, text, codes);
        // Text that has become empty gives n = 0 and leaves the slots at 0, which TranscodeToNew
        // skips. With width 1 a second code is dropped.
        for (int i = 0; i < std::min(n, width); ++i)
            out[i] = codes[i];
        if (targetPair >= 0 && (out[0] == targetPair || out[0] == targetPair + 1))
            out[0] = static_cast<uint16_t>(code < 256 ? code : 13);
    };

    for (uint32_t code = 0; code < mCodeCount; ++code) {
        const CharMapEntry* entry = from.FindByCode(code);
        if (entry == &from.GetDefaultEntry())
            continue;  // filled from the default below
        mapOne(entry, code, &mMap[size_t{code} * width]);
    }
    // Has to run before the second pass, which copies mDefault into the slots skipped above. The
    // 32 plays the source code, so a default that is a line break comes out as 32.
    mapOne(&from.GetDefaultEntry(), 32, mDefault);
    for (uint32_t code = 0; code < mCodeCount; ++code) {
        if (from.FindByCode(code) != &from.GetDefaultEntry())
            continue;
        mMap[size_t{code} * width] = mDefault[0];
        if (width == 2)
            mMap[size_t{code} * width + 1] = mDefault[1];
    }
}

uint16_t CodeTranscoder::Map(uint32_t code) const
{
    if (code >= mCodeCount)
        return mDefault[0];
    return mMap[size_t{code} * (mSame ? 1 : 2)];
}

uint16_t CodeTranscoder::MapSecond(uint32_t code) const
{
    if (mSame)
        return 0;
    if (code >= mCodeCount)
        return mDefault[1];
    return mMap[size_t{code} * 2 + 1];
}

bool CodeTranscoder::TranscodeToNew(const uint8_t* bytes, uint32_t count, char*& out) const
{
    out = nullptr;
    if (!bytes && count)
        return false;
    // Widened before doubling, as a count from 2^31 up would overflow 32 bits. A byte gives at
    // most two codes, and one more byte holds the terminator: 3 bytes in, 7 allocated.
    const uint64_t room = uint64_t{count} * 2;
    out = new char[room + 1];
    uint64_t at = 0;
    for (uint32_t i = 0; i < count && at < room; ++i) {
        const uint16_t first = Map(bytes[i]);
        if (first != 0)
            out[at++] = static_cast<char>(first & 0xFF);
        const uint16_t second = MapSecond(bytes[i]);
        if (second != 0 && at < room)
            out[at++] = static_cast<char>(second & 0xFF);
    }
    out[at] = 0;
    return true;
}
