/*
 * Translates between character codes and Unicode sequences. mEntries owns the records, while
 * mCodeIndex and mUnicodeIndex hold sorted pointers into it, so BuildIndexes must run after
 * mEntries changes and before the next lookup. Decoding goes through FindCodePosition, or straight
 * by position when mIdentity is set; encoding goes through FindLongestUnicode and its page tables.
 * A lookup that finds nothing returns mDefault, a space, instead of null.
 * CompiledCharMapTable::Load fills the entries from packed words and then builds the indexes.
 */
#include "foundation/CharMapTable.h"

#include <algorithm>

// Copies at most maximum codes and returns the number copied, so a longer sequence is cut off
// without notice.
uint32_t CharMapEntry::CopyCodes(uint16_t* buffer, uint32_t maximum) const
{
    const uint32_t n = std::min(codes.GetLength(), maximum);
    const char16_t* data = codes.GetData();
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = data[i];
    return n;
}

namespace {

// An index in entry order is often sorted already: checking costs one comparison per entry.
template <typename Less>
void SortUnlessSorted(std::vector<const CharMapEntry*>& index, Less less)
{
    if (!std::is_sorted(index.begin(), index.end(), less))
        std::sort(index.begin(), index.end(), less);
}

}  // namespace

CharMapTable::CharMapTable(unsigned sizeInWords) : mHeader(std::make_unique<CharMapHeader>())
{
    // A record with one Unicode unit takes three words, so 300 words reserve 101 places. This is
    // only an estimate; the vectors grow if it falls short.
    mEntries.reserve(sizeInWords / 3 + 1);
    mCodeIndex.reserve(sizeInWords / 3 + 1);
    mUnicodeIndex.reserve(sizeInWords / 3 + 1);
    mDefault.codes = UnicodeSequence(u' ');
    mDefault.unicode = UnicodeSequence(u' ');
    mDefault.flags = charmap::kDefaultEntry;
}

CharMapTable::~CharMapTable() = default;

// The index counts in code order, not in the order of mEntries, and encode-only entries can't be
// reached through it.
const CharMapEntry* CharMapTable::GetEntry(uint32_t index) const
{
    return index < mCodeIndex.size() ? mCodeIndex[index] : nullptr;
}

uint32_t CharMapTable::GetHighestCode() const
{
    uint32_t highest = 0;
    for (const CharMapEntry* entry : mCodeIndex)
        highest = std::max<uint32_t>(highest, entry->Code());
    return highest;
}

// Only a compiled header carries a pair code. The plain header made by the constructor gives -1,
// which turns pairs off in PairCode.
int CharMapTable::GetPairCodeBase() const
{
    const auto* compiled = dynamic_cast<const CompiledCharMapHeader*>(mHeader.get());
    return compiled ? compiled->mPairCode : -1;
}

// Folds a two-code line end into one code of its own: with a base of 200, 13 10 becomes 200 and 10
// 13 becomes 201.
int CharMapTable::PairCode(uint32_t code, uint32_t next) const
{
    if (!(GetFlags() & charmap::kLinePairs))
        return -1;
    const int p = GetPairCodeBase();
    if (p < 0)
        return -1;
    if (code == 13 && next == 10)
        return p;
    if (code == 10 && next == 13)
        return p + 1;
    return -1;
}

int CharMapTable::FindCodePosition(uint32_t code) const
{
    // In an identity table the code is the position, so no search is needed.
    if (mIdentity)
        return code < mCodeIndex.size() ? static_cast<int>(code) : -1;
    // Finds the first of several entries with the same code, which is the one that comes first in
    // mEntries.
    auto it = std::lower_bound(mCodeIndex.begin(), mCodeIndex.end(), code,
                               [](const CharMapEntry* e, uint32_t c) { return e->Code() < c; });
    if (it == mCodeIndex.end() || (*it)->Code() != code)
        return -1;
    return static_cast<int>(it - mCodeIndex.begin());
}

const CharMapEntry* CharMapTable::FindByCode(uint32_t code) const
{
    const int position = FindCodePosition(code);
    return position < 0 ? &mDefault : mCodeIndex[position];
}

const CharMapEntry* CharMapTable::FindByCodes(const uint16_t* codes, uint32_t count) const
{
    // A single code uses the fast lookup; longer sequences are compared one by one with the whole
    // index.
    if (count == 1)
        return FindByCode(codes[0]);
    std::vector<char16_t> key(codes, codes + count);
    const UnicodeSequence wanted(key.data(), count);
    for (const CharMapEntry* entry : mCodeIndex) {
        if (entry->codes == wanted)
            return entry;
    }
    return &mDefault;
}

const CharMapEntry* CharMapTable::LookupByCode(uint32_t code, uint32_t next, int& consumed) const
{
    const int pair = PairCode(code, next);
    if (pair >= 0) {
        consumed = 2;
        return FindByCode(static_cast<uint32_t>(pair));
    }
    // One code is consumed even when it isn't found, so a caller stepping by consumed moves on.
    consumed = 1;
    if (mIdentity)
        return code < mCodeIndex.size() ? mCodeIndex[code] : &mDefault;
    return FindByCode(code);
}

const CharMapEntry* CharMapTable::FindLongestUnicode(const char16_t* units, uint32_t count) const
{
    if (count == 0)
        return &mDefault;
    const char16_t first = units[0];
    const uint16_t page = mPageOf[first >> 8];
    if (!page)
        return &mDefault;  // no sequence begins with a unit of this page
    // A slot holds 0 for no entry, an entry's place plus one, or kSearch when a longer sequence
    // may apply. Slot 5 means mEntries[4], found without a search.
    if (const uint16_t slot = mUnitPages[page - 1][first & 0xFF]; slot != kSearch)
        return slot ? &mEntries[slot - 1] : &mDefault;

    const uint32_t remaining = std::min(count, mLongestUnicode);
    // A one-unit sequence sorts ahead of the longer ones that begin with it, so the search lands
    // on the first candidate.
    const UnicodeSequence start(first);
    auto it = std::lower_bound(mUnicodeIndex.begin(), mUnicodeIndex.end(), start,
                               [](const CharMapEntry* e, const UnicodeSequence& s) { return e->unicode < s; });
    const CharMapEntry* best = nullptr;
    uint32_t bestLength = 0;
    for (; it != mUnicodeIndex.end(); ++it) {
        const UnicodeSequence& seq = (*it)->unicode;
        const char16_t* data = seq.GetData();
        const uint32_t length = seq.GetLength();
        if (length == 0 || data[0] != first)
            break;
        // Stop once past every sequence that extends the best one so far.
        if (best && (length < bestLength || !std::equal(data, data + bestLength, best->unicode.GetData())))
            break;
        // Skipped rather than ended, as shorter sequences can still follow; it also keeps the
        // comparison below inside the caller's units.
        if (length > remaining)
            continue;
        uint32_t same = 0;
        while (same < length && data[same] == units[same])
            ++same;
        if (same == length) {
            // Of equal sequences the first keeps its place.
            if (length > bestLength) {
                best = *it;
                bestLength = length;
            }
            continue;
        }
        // The index ascends, so later sequences are past the text too. For "abd" among "a", "ab",
        // "abc" and "abe", "ab" becomes the best, "abc" is passed over, and "abe" ends the loop.
        if (data[same] > units[same])
            break;
    }
    return best ? best : &mDefault;
}

// An entry outside mEntries, such as mDefault after a failed lookup, gives -1.
int CharMapTable::IndexOfEntry(const CharMapEntry* entry) const
{
    if (mEntries.empty() || entry < mEntries.data() || entry >= mEntries.data() + mEntries.size())
        return -1;
    return static_cast<int>(entry - mEntries.data());
}

// Cuts off unused entries at the end; a count larger than the table changes nothing. The indexes
// are rebuilt in either case.
void CharMapTable::SortIndexes(uint32_t count)
{
    if (count < mEntries.size())
        mEntries.resize(count);
    BuildIndexes();
}

void CharMapTable::BuildIndexes()
{
    mCodeIndex.clear();
    mUnicodeIndex.clear();
    mIdentity = true;
    mLongestUnicode = 0;
    const bool firstOnly = (GetFlags() & charmap::kFirstOfSameCodeDecodes) != 0;
    for (const CharMapEntry& entry : mEntries) {
        // Measured before entries are filtered out, so it is an upper limit on the sequences in
        // mUnicodeIndex.
        mLongestUnicode = std::max(mLongestUnicode, entry.unicode.GetLength());
        if (entry.Direction() == charmap::kEncodeOnly)
            continue;
        // Compares with the last indexed entry only, so repeats are dropped when they follow one
        // another in mEntries.
        if (firstOnly && !mCodeIndex.empty() && mCodeIndex.back()->codes == entry.codes)
            continue;
        // Identity means single codes running 0, 1, 2 without a gap. A code 3 arriving at position
        // 2 ends it, and the index is then sorted and searched.
        if (entry.codes.GetLength() != 1 || entry.Code() != mCodeIndex.size())
            mIdentity = false;
        mCodeIndex.push_back(&entry);
    }
    // Keyboard layouts fill their entries in any order; compiled tables are mostly in code order
    // already. Equal keys keep the entries' order (the pointers run in that order), without the
    // buffer a stable sort would allocate.
    if (!mIdentity)
        SortUnlessSorted(mCodeIndex, [](const CharMapEntry* a, const CharMapEntry* b) {
            const auto order = a->codes <=> b->codes;
            return order != 0 ? order < 0 : a < b;
        });

    for (const CharMapEntry& entry : mEntries) {
        if (entry.Direction() == charmap::kDecodeOnly || entry.Direction() == charmap::kNeverWritten)
            continue;
        // Empty sequences must stay out: the page tables below read the first unit of each indexed
        // entry.
        if (entry.Form() != charmap::kIsolated || entry.unicode.GetLength() == 0)
            continue;
        mUnicodeIndex.push_back(&entry);
    }
    SortUnlessSorted(mUnicodeIndex, [](const CharMapEntry* a, const CharMapEntry* b) {
        const auto order = a->unicode <=> b->unicode;
        return order != 0 ? order < 0 : a < b;
    });

    mPageOf.fill(0);
    uint16_t pages = 0;
    for (const CharMapEntry* entry : mUnicodeIndex) {
        // Pages are numbered from 1 in order of first use, leaving 0 to mean that no sequence
        // starts in that page.
        uint16_t& page = mPageOf[entry->unicode.GetData()[0] >> 8];
        if (!page)
            page = ++pages;
    }
    mUnitPages.assign(pages, {});
    for (const CharMapEntry* entry : mUnicodeIndex) {
        const char16_t first = entry->unicode.GetData()[0];
        uint16_t& slot = mUnitPages[mPageOf[first >> 8] - 1][first & 0xFF];
        const size_t place = static_cast<size_t>(entry - mEntries.data());
        // A longer sequence turns its first unit's slot into kSearch even if a single-unit entry
        // was there. Places too large to store below kSearch are searched for as well.
        if (entry->unicode.GetLength() > 1 || place + 1 >= kSearch)
            slot = kSearch;
        else if (!slot)
            slot = static_cast<uint16_t>(place + 1);
    }
}

bool CompiledCharMapTable::Load(const uint16_t* words, uint32_t size)
{
    // A refused table leaves the current entries and indexes as they were.
    if (!words || size < 3)
        return false;
    // The low half comes first: words 0x0002 and 0x0001 give flags 0x00010002.
    const uint32_t flags = words[0] | (static_cast<uint32_t>(words[1]) << 16);
    mHeader = std::make_unique<CompiledCharMapHeader>(flags, words[2]);
    mEntries.clear();
    uint32_t at = static_cast<uint32_t>(mHeader->GetHeaderSize());
    while (at + 2 <= size) {
        const uint16_t code = words[at];
        const uint16_t countAndFlags = words[at + 1];
        // A zero word in this place ends the list.
        if (countAndFlags == 0)
            break;
        // The low byte counts the units and the high byte holds the flags: 0x0102 means two units
        // and flags 1, and the next record starts four words on.
        const uint32_t count = countAndFlags & 0xFF;
        if (at + 2 + count > size)
            break;  // a record cut off by the table's end
        // Filled in place, without a temporary entry to move.
        CharMapEntry& entry = mEntries.emplace_back();
        const char16_t unit = static_cast<char16_t>(code);
        entry.codes.Set(&unit, 1);
        // Large enough for the highest count a byte can hold, 255.
        char16_t text[0xFF];
        std::copy(words + at + 2, words + at + 2 + count, text);
        entry.unicode.Set(text, count);
        entry.flags = countAndFlags >> 8;
        at += 2 + count;
    }
    // The joiners encode to codes of their own.
    for (char16_t joiner : {u'\u200D', u'\u200C'}) {
        // Marked encode-only, so BuildIndexes leaves them out of the code index and they can't
        // disturb decoding.
        CharMapEntry& entry = mEntries.emplace_back();
        entry.codes.Set(&joiner, 1);
        entry.unicode.Set(&joiner, 1);
        entry.flags = charmap::kEncodeOnly;
    }
    // Has to come last: adding entries can move the vector's storage, which would leave the index
    // pointers dangling.
    BuildIndexes();
    return true;
}
