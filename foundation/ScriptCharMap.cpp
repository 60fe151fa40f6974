#include "foundation/ScriptCharMap.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/UnicodeString.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Sequences no table has, which end every scan.
const char16_t kSentinelUnits[] = {0xFFFF, 0xFFFF};
const CharMapEntry kSentinels[] = {{UnicodeSequence(), UnicodeSequence(kSentinelUnits, 1)},
                                   {UnicodeSequence(), UnicodeSequence(kSentinelUnits, 2)}};
const CharMapEntry* const kSentinelIndex[] = {&kSentinels[0], &kSentinels[1]};

// The next sequence of a sorted index, and the entries that have every sequence of the index.
struct Cursor {
    const CharMapEntry* const* next;
    const CharMapEntry* const* end;
    uint32_t set;
};

bool Before(const Cursor& a, const Cursor& b) { return (*a.next)->unicode < (*b.next)->unicode; }

// Restores the order of a heap of cursors (the least sequence first) after its first cursor moved.
void SiftDown(std::vector<Cursor>& heap)
{
    const size_t n = heap.size();
    size_t at = 0;
    for (;;) {
        size_t least = at;
        const size_t left = 2 * at + 1;
        if (left < n && Before(heap[left], heap[least]))
            least = left;
        if (left + 1 < n && Before(heap[left + 1], heap[least]))
            least = left + 1;
        if (least == at)
            return;
        std::swap(heap[at], heap[least]);
        at = least;
    }
}

}  // namespace

ScriptCharMap::ScriptCharMap(const DefaultConversionList& list)
{
    const size_t entries = list.GetEntryCount();
    // One bit for each entry there is: bit i for the entry with index i.
    mAllEntries = entries >= 32 ? 0xFFFFFFFFu : static_cast<uint32_t>((uint64_t{1} << entries) - 1);

    // A cursor over the sorted Unicode index of each table, with the entries that read it: the
    // entries of one encoding share its table, whose sequences are then taken once for all.
    const size_t used = std::min<size_t>(entries, 32);
    std::vector<Cursor> cursors;
    cursors.reserve(used + 1);
    mConverters.reserve(used);
    size_t most = 0;
    for (size_t i = 0; i < used; ++i) {
        const std::shared_ptr<CodeConverter>& converter = list.GetEntry(i)->GetConverterSet().GetConverterOwner();
        if (!converter)
            continue;
        mConverters.push_back(converter);
        const std::vector<const CharMapEntry*>& index = converter->GetTable().GetUnicodeIndex();
        if (index.empty())
            continue;
        const uint32_t bit = uint32_t{1} << i;
        auto same =
            std::find_if(cursors.begin(), cursors.end(), [&index](const Cursor& c) { return c.next == index.data(); });
        if (same != cursors.end()) {
            same->set |= bit;
            continue;
        }
        cursors.push_back({index.data(), index.data() + index.size(), bit});
        most += index.size();
    }
    cursors.push_back({std::begin(kSentinelIndex), std::end(kSentinelIndex), mAllEntries});
    most += std::size(kSentinelIndex);

    // The indexes are sorted already: merged, they give the sorted distinct sequences, one element
    // each with the entries of all its copies. Only the distinct ones are written, however much
    // room the copies could take.
    mSequences.reserve(most);
    std::make_heap(cursors.begin(), cursors.end(), [](const Cursor& a, const Cursor& b) { return Before(b, a); });
    while (!cursors.empty()) {
        Cursor& least = cursors.front();
        const UnicodeSequence& sequence = (*least.next)->unicode;
        if (!mSequences.empty() && *mSequences.back().first == sequence)
            mSequences.back().second |= least.set;
        else
            mSequences.emplace_back(&sequence, least.set);
        if (++least.next == least.end) {
            least = cursors.back();
            cursors.pop_back();
        }
        SiftDown(cursors);
    }

    // The sequences that start with each unit, so that a look-up scans only those. Sorted, those of
    // one unit are side by side.
    uint16_t pages = 0;
    for (const auto& element : mSequences) {
        mLongest = std::max(mLongest, element.first->GetLength());
        if (element.first->GetLength() == 0)
            continue;
        uint16_t& page = mPageOf[element.first->GetData()[0] >> 8];
        if (!page)
            page = ++pages;
    }
    mUnitRanges.resize(pages);
    // Each unit's range starts where the first sequence of a unit at or after it does.
    UnitRanges* ranges = nullptr;
    uint32_t unset = 0;  // the first unit of the page whose start is not set yet
    auto finishPage = [&ranges, &unset](uint32_t end) {
        if (ranges)
            std::fill(ranges->start.begin() + unset, ranges->start.end(), end);
    };
    for (uint32_t i = 0; i < mSequences.size(); ++i) {
        const UnicodeSequence& sequence = *mSequences[i].first;
        if (sequence.GetLength() == 0)
            continue;
        const char16_t first = sequence.GetData()[0];
        UnitRanges* page = &mUnitRanges[mPageOf[first >> 8] - 1];
        if (page != ranges) {
            finishPage(i);
            ranges = page;
            unset = 0;
        }
        const uint32_t unit = first & 0xFF;
        if (unit >= unset) {
            std::fill(ranges->start.begin() + unset, ranges->start.begin() + unit + 1, i);
            unset = unit + 1;
        }
    }
    finishPage(static_cast<uint32_t>(mSequences.size()));
}

int ScriptCharMap::Longest(const char16_t* units, uint32_t count) const
{
    if (count == 0)
        return -1;
    const char16_t first = units[0];
    const uint16_t page = mPageOf[first >> 8];
    if (!page)
        return -1;
    const UnitRanges& ranges = mUnitRanges[page - 1];
    const auto end = mSequences.begin() + ranges.start[(first & 0xFF) + 1];
    int best = -1;
    uint32_t bestLength = 0;
    for (auto it = mSequences.begin() + ranges.start[first & 0xFF]; it != end; ++it) {
        const char16_t* data = it->first->GetData();
        const uint32_t length = it->first->GetLength();
        if (length == 0 || data[0] != first)
            break;
        if (length > count)
            continue;  // longer than the rest of the text
        uint32_t same = 0;
        while (same < length && data[same] == units[same])
            ++same;
        if (same == length) {
            if (length > bestLength) {
                best = static_cast<int>(it - mSequences.begin());
                bestLength = length;
            }
            continue;
        }
        if (data[same] > units[same])
            break;
    }
    return best;
}

bool ScriptCharMap::MapString(const UnicodeString& text, std::vector<uint32_t>& sets) const
{
    const uint32_t count = text.GetLength();
    const char16_t* units = text.GetData();
    sets.assign(count, 0);
    bool allMapped = true;
    for (uint32_t i = 0; i < count;) {
        const int element = Longest(units + i, count - i);
        if (element < 0) {
            sets[i++] = mAllEntries | kUnmapped;
            allMapped = false;
            continue;
        }
        const uint32_t length = mSequences[element].first->GetLength();
        for (uint32_t k = 0; k < length; ++k)
            sets[i + k] = mSequences[element].second;
        i += length;
    }
    return allMapped;
}

uint32_t ScriptCharMap::MapFirst(const UnicodeString& text) const
{
    const int element = Longest(text.GetData(), text.GetLength());
    return element < 0 ? kUnmapped : mSequences[element].second;
}

int ScriptCharMap::FindCommonScripts(const UnicodeString& text, std::vector<uint32_t>& sets, uint32_t selectedSet) const
{
    if (mAllEntries == 0)
        return 2;
    MapString(text, sets);
    uint32_t common = mAllEntries;
    for (uint32_t set : sets) {
        if ((set & kUnmapped) || (set & selectedSet) == 0)
            return 0;
        common &= set;
    }
    if (common == 0)
        return 2;
    if (sets.empty())
        sets.push_back(0);
    sets[0] = common;
    return 1;
}

uint32_t ScriptCharMap::ExtendCommonScriptRun(const std::vector<uint32_t>& sets, size_t& index)
{
    if (index >= sets.size())
        return 0;
    uint32_t common = sets[index++];
    while (index < sets.size() && (common & sets[index]) != 0)
        common &= sets[index++];
    return common;
}
