// A character mapping table: for one font or code-page encoding, which Unicode sequence each code
// stands for and which code to write for each Unicode sequence, with flags for direction, glyph
// shape and contextual form. The code converters are built on the compiled-in tables; the
// on-screen keyboard layouts fill entries of their own and sort them with SortIndexes.
#pragma once

#include "foundation/UnicodeSequence.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Entry flags.
namespace charmap {
constexpr uint16_t kDirectionMask = 0x03;
constexpr uint16_t kBothWays = 0;
constexpr uint16_t kDecodeOnly = 1;
constexpr uint16_t kEncodeOnly = 2;
constexpr uint16_t kNeverWritten = 3;
constexpr uint16_t kDescender = 0x04;        // the glyph reaches below the baseline
constexpr uint16_t kAscender = 0x08;         // the glyph reaches above the usual height
constexpr uint16_t kMarkVariantMask = 0x30;  // the alternative form of a mark (0x10 below, 0x20 above)
constexpr uint16_t kFormMask = 0xC0;         // contextual form
constexpr uint16_t kIsolated = 0x00;
constexpr uint16_t kInitial = 0x80;
constexpr uint16_t kFinal = 0x40;
constexpr uint16_t kMedial = 0xC0;
constexpr uint16_t kDefaultEntry = 0x100;  // only on a table's default entry

// Header flags.
constexpr uint32_t kContextualForms = 0x10;
constexpr uint32_t kMarkVariants = 0x20;
constexpr uint32_t kFirstOfSameCodeDecodes = 0x40;
constexpr uint32_t kPairLigature = 0xC00;
constexpr uint32_t kByteKindMask = 0xF00;
constexpr uint32_t kDoubleByte = 0x600;
constexpr uint32_t kLinePairs = 0x100000;
}  // namespace charmap

struct CharMapEntry {
    UnicodeSequence codes;  // the code as one unit
    UnicodeSequence unicode;
    uint16_t flags = 0;

    // Copies the code units into buffer (at most `maximum`); returns how many were copied.
    uint32_t CopyCodes(uint16_t* buffer, uint32_t maximum) const;
    uint16_t Code() const { return codes.GetLength() ? codes.GetData()[0] : 0; }
    int Direction() const { return flags & charmap::kDirectionMask; }
    int Form() const { return flags & charmap::kFormMask; }
};

class CharMapHeader {
public:
    explicit CharMapHeader(uint32_t flags = 0) : mFlags(flags) {}
    virtual ~CharMapHeader() = default;
    // Size in words: 2 for the flags alone.
    virtual int GetHeaderSize() const { return 2; }

    uint32_t mFlags;
};

// The header of a compiled-in table, which also holds the pair code P (P + 1 follows it).
class CompiledCharMapHeader : public CharMapHeader {
public:
    CompiledCharMapHeader(uint32_t flags, uint16_t pairCode) : CharMapHeader(flags), mPairCode(pairCode) {}
    int GetHeaderSize() const override { return 3; }

    uint16_t mPairCode;
};

class CharMapTable {
public:
    // Room for sizeInWords / 3 + 1 entries and as many index slots.
    explicit CharMapTable(unsigned sizeInWords);
    CharMapTable(const CharMapTable&) = delete;
    CharMapTable& operator=(const CharMapTable&) = delete;
    virtual ~CharMapTable();

    // Builds the entries and both indexes from a table's words; false when the words cannot hold
    // a header.
    virtual bool Load(const uint16_t* words, uint32_t size) = 0;

    // The entry at a position of the code index (null past its end).
    const CharMapEntry* GetEntry(uint32_t index) const;
    uint32_t GetCodeIndexSize() const { return static_cast<uint32_t>(mCodeIndex.size()); }
    // The highest code of the code index (0 when it is empty).
    uint32_t GetHighestCode() const;
    // Decoding lookup with the next code as look-ahead: the pair code of (code, next) when there
    // is one (2 codes consumed), else the entry of the code (1 consumed) or the default entry.
    const CharMapEntry* LookupByCode(uint32_t code, uint32_t next, int& consumed) const;
    // The entry whose code sequence is this code or these codes; the default entry when absent.
    const CharMapEntry* FindByCode(uint32_t code) const;
    const CharMapEntry* FindByCodes(const uint16_t* codes, uint32_t count) const;
    // The position of the code in the code index, -1 when absent.
    int FindCodePosition(uint32_t code) const;
    // The entry with the longest Unicode sequence that begins the text (at most the table's
    // longest sequence); the default entry when none does. Of equal sequences the first in table
    // order is used.
    const CharMapEntry* FindLongestUnicode(const char16_t* units, uint32_t count) const;
    // Cuts the entries to count and rebuilds both indexes.
    void SortIndexes(uint32_t count);
    // With header flag 0x100000: P for (13, 10), P + 1 for (10, 13); otherwise -1.
    int PairCode(uint32_t code, uint32_t next) const;

    uint32_t GetFlags() const { return mHeader->mFlags; }
    // P, or -1 for a header without one.
    int GetPairCodeBase() const;
    bool IsDoubleByte() const { return (GetFlags() & charmap::kByteKindMask) == charmap::kDoubleByte; }
    uint32_t GetLongestUnicode() const { return mLongestUnicode; }
    const CharMapEntry& GetDefaultEntry() const { return mDefault; }
    bool IsIdentity() const { return mIdentity; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(mEntries.size()); }
    const CharMapEntry& GetEntryAt(uint32_t i) const { return mEntries[i]; }
    // Position of an entry in the entry array, -1 for the default entry or a foreign one.
    int IndexOfEntry(const CharMapEntry* entry) const;
    // The Unicode index (entries that encode, contextual form 0), sorted by sequence.
    const std::vector<const CharMapEntry*>& GetUnicodeIndex() const { return mUnicodeIndex; }

protected:
    std::vector<CharMapEntry> mEntries;
    std::vector<const CharMapEntry*> mCodeIndex;
    std::vector<const CharMapEntry*> mUnicodeIndex;
    std::unique_ptr<CharMapHeader> mHeader;
    uint32_t mLongestUnicode = 0;
    CharMapEntry mDefault;
    bool mIdentity = true;

    // Rebuilds the code index, the Unicode index and the single-unit lookups from the entries.
    void BuildIndexes();

private:
    // Single-unit lookups without a search, kept for the 256-unit pages that some sequence begins
    // in (mPageOf: 1 + the page's place in mUnitPages, or 0). Per unit: 0 when no sequence begins
    // with it, kSearch when a longer one does (or, in a table of kSearch entries or more, the entry's
    // place does not fit), else 1 + its entry's place in mEntries.
    static constexpr uint16_t kSearch = 0xFFFF;
    std::array<uint16_t, 256> mPageOf{};
    std::vector<std::array<uint16_t, 256>> mUnitPages;
};

// A table loaded from its compiled-in words.
class CompiledCharMapTable : public CharMapTable {
public:
    explicit CompiledCharMapTable(unsigned sizeInWords) : CharMapTable(sizeInWords) {}
    bool Load(const uint16_t* words, uint32_t size) override;
};
