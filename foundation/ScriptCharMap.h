// Maps every Unicode sequence that some entry of the conversion list can encode to the set of
// those entries (bit i for the entry with index i), so that a display can split text into runs
// that one font draws and choose the conversion of each run.
#pragma once

#include "foundation/UnicodeSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CodeConverter;
class DefaultConversionList;
class UnicodeString;

class ScriptCharMap {
public:
    static constexpr uint32_t kUnmapped = 0x8000000;

    explicit ScriptCharMap(const DefaultConversionList& list);

    // The set of every entry of the list: one bit per entry that exists.
    uint32_t GetAllEntriesSet() const { return mAllEntries; }
    size_t GetSequenceCount() const { return mSequences.size(); }

    // For each unit, the set of the longest known sequence that covers it; false when some unit is
    // unmapped (its element holds the all-entries set with kUnmapped).
    bool MapString(const UnicodeString& text, std::vector<uint32_t>& sets) const;
    // The set of the sequence at the start; kUnmapped when the first unit is unmapped.
    uint32_t MapFirst(const UnicodeString& text) const;
    // 0 when a unit is unmapped or its set holds no entry of `selectedSet`; 1 with the set of
    // entries that can draw the whole text in sets[0]; 2 when the units share no entry (also when
    // the list has no entries).
    int FindCommonScripts(const UnicodeString& text, std::vector<uint32_t>& sets, uint32_t selectedSet) const;
    // From `index`, intersects the sets while the intersection stays non-empty; returns it and
    // moves `index` past the run.
    static uint32_t ExtendCommonScriptRun(const std::vector<uint32_t>& sets, size_t& index);

private:
    // The element of the longest known sequence at the start of units[0..count); -1 when none.
    int Longest(const char16_t* units, uint32_t count) const;

    // Sorted, one per sequence; the sequences are those of the converters' tables, kept alive here.
    std::vector<std::pair<const UnicodeSequence*, uint32_t>> mSequences;
    std::vector<std::shared_ptr<CodeConverter>> mConverters;
    // The elements [start[u], start[u + 1]) of each unit u of a page are the sequences that start
    // with it (sorted, a page's sequences are side by side); kept for the 256-unit pages that some
    // sequence starts in (mPageOf: 1 + the page's place in mUnitRanges, or 0).
    struct UnitRanges {
        std::array<uint32_t, 257> start{};
    };
    std::array<uint16_t, 256> mPageOf{};
    std::vector<UnitRanges> mUnitRanges;
    uint32_t mLongest = 0;
    uint32_t mAllEntries = 0;
};
