/*
 * Converts text between Unicode and the codes or bytes of one encoding, driven by a mapping table
 * that converters of that encoding share. The constructor derives the lookups once: entry classes
 * first, since the fast paths ask them, then contextual forms and mark variants. Decoding sizes a
 * buffer for the worst case and fills it in one pass with one code of look-ahead. Encoding either
 * streams straight through the fast table or, when glyphs depend on their neighbours, collects
 * entries in mGlyphs, reshapes them in passes and writes them out. That list and the two one-call
 * switches belong to the converter, so two encodings must not overlap on one object.
 */
#include "foundation/CodeConverter.h"

#include "foundation/CharMapData.h"
#include "foundation/ScriptTable.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"
#include "platform/Immortal.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace {

// Bits, not values: one entry can carry several of them, and the Is...Glyph tests mask out one at
// a time.
constexpr uint8_t kControlClass = 1;
constexpr uint8_t kMarkClass = 2;
constexpr uint8_t kWhitespaceClass = 4;

// Both are thrown as plain const char* values, so a handler has to catch that type; one for
// std::exception would miss them.
constexpr const char* kUnicodeTooBig = "Unicode string will be too big!";
constexpr const char* kGlyphsTooBig = "Glyph string will be too big!";

// Returns the class bits of an entry from its Unicode sequence; an empty sequence has none.
// Control and whitespace need a single unit, while a mark may be longer as long as each of its
// units is a non-spacing mark.
uint8_t ClassOf(const CharMapEntry& entry)
{
    namespace db = UnicodeCharDatabase;
    const uint32_t n = entry.unicode.GetLength();
    const char16_t* u = entry.unicode.GetData();
    if (n == 0)
        return 0;
    // One property lookup per unit.
    const db::UnitInfo first = db::GetUnitInfo(u[0]);
    uint8_t result = 0;
    // Line breaks stay out of the control class, so that encoding does not replace or drop them
    // along with the other controls.
    if (n == 1 && first.IsControl() && !db::IsLineBreak(u[0]))
        result |= kControlClass;
    if (n == 1 && first.IsWhitespace())
        result |= kWhitespaceClass;
    bool allMarks = first.IsNonSpacingMark();
    for (uint32_t i = 1; i < n && allMarks; ++i)
        allMarks = db::GetUnitInfo(u[i]).IsNonSpacingMark();
    if (allMarks)
        result |= kMarkClass;
    return result;
}

// The compiled-in table of an encoding, loaded once for the process: the words never change, so
// every converter of the encoding (each display's list has its own) reads the same table.
std::shared_ptr<const CharMapTable> LoadCompiledTable(int encoding)
{
    const CompiledCharMap* data = FindCompiledCharMap(encoding);
    // An unknown encoding gets a new table that is neither loaded nor cached, so the constructor
    // still has one to read.
    if (!data)
        return std::make_shared<const CompiledCharMapTable>(3);
    struct Loaded {
        std::mutex mutex;
        std::map<int, std::shared_ptr<const CharMapTable>> tables;
    };
    static platform::Immortal<Loaded> loaded;  // converters may still be made at exit
    // Held during the load as well, so that two threads asking for the same encoding cannot both
    // build its table or change the map together.
    std::lock_guard lock(loaded->mutex);
    std::shared_ptr<const CharMapTable>& table = loaded->tables[encoding];
    // The slot is filled only after Load has run. If building throws, the slot stays null and the
    // next request tries again.
    if (!table) {
        auto made = std::make_shared<CompiledCharMapTable>(data->size);
        made->Load(data->words, data->size);
        table = std::move(made);
    }
    return table;
}

bool IsSingle(const CharMapEntry* entry, char16_t unit)
{
    return entry->unicode.GetLength() == 1 && entry->unicode.GetData()[0] == unit;
}

}  // namespace

// Accepts an unknown encoding too; CreateCodeConverter is the way in that refuses one. The steps
// depend on their order: mPairCode and the entry classes must be ready before BuildFastPaths sorts
// entries into kinds.
CodeConverter::CodeConverter(int encoding) : mEncoding(encoding), mTable(LoadCompiledTable(encoding))
{
    if (const CompiledCharMap* data = FindCompiledCharMap(encoding)) {
        mGlyphList = data->glyphs;
        mGlyphListSize = data->glyphSize;
    }
    mPairCode = mTable->GetPairCodeBase();

    const char16_t zws = u'\u200B';
    // What the table writes for a zero-width space stands in for control characters. If the table
    // has no such entry, this is the default entry.
    const CharMapEntry* placeholder = mTable->FindLongestUnicode(&zws, 1);
    mPlaceholder.codes = placeholder->codes;
    mPlaceholder.unicode = placeholder->unicode;
    mPlaceholder.flags = placeholder->flags;

    ClassifyEntries();
    // Finds the most units one code can decode to. The default entry is counted below as well,
    // because codes missing from the table decode to it.
    for (uint32_t i = 0; i < mTable->GetCodeIndexSize(); ++i)
        mMaxDecodeUnits = std::max(mMaxDecodeUnits, mTable->GetEntry(i)->unicode.GetLength());
    mMaxDecodeUnits = std::max(mMaxDecodeUnits, mTable->GetDefaultEntry().unicode.GetLength());

    const uint32_t flags = mTable->GetFlags();
    if (flags & charmap::kContextualForms)
        BuildContextualForms();
    if (flags & charmap::kMarkVariants)
        BuildMarkVariants();
    BuildFastPaths();
}

// Prepares two shortcuts: a unit for each byte value, for decoding, and a slot for each first unit
// of a sequence, for encoding.
void CodeConverter::BuildFastPaths()
{
    const CharMapTable& table = *mTable;
    // Reading the index at position `code` is right only if positions equal codes, which is what
    // the identity test provides, and only if all 256 positions exist.
    mDirectBytes = !table.IsDoubleByte() && table.IsIdentity() && table.GetCodeIndexSize() >= 256;
    for (uint32_t code = 0; code < 256 && mDirectBytes; ++code) {
        const CharMapEntry* entry = table.GetEntry(code);
        // One entry with no unit or with several switches the shortcut off for the whole table,
        // because the direct loop writes exactly one unit per byte.
        if (entry->unicode.GetLength() != 1) {
            mDirectBytes = false;
            break;
        }
        mByteUnits[code] = entry->unicode.GetData()[0];
    }

    // The first pass numbers the pages in use from 1, with 0 for no page; the second fills them.
    // If the first sequence begins with U+05D0, mFastPageOf[0x05] becomes 1 and its slot is
    // mFastPages[0][0xD0].
    uint16_t pages = 0;
    for (const CharMapEntry* entry : table.GetUnicodeIndex()) {
        uint16_t& page = mFastPageOf[entry->unicode.GetData()[0] >> 8];
        if (!page)
            page = ++pages;
    }
    mFastPages.resize(pages);
    for (const CharMapEntry* entry : table.GetUnicodeIndex()) {
        const char16_t first = entry->unicode.GetData()[0];
        FastSlot& slot = mFastPages[mFastPageOf[first >> 8] - 1][first & 0xFF];
        // A longer sequence beginning with this unit forces a search, even if the unit also has an
        // entry alone. The mark holds in either order: it overwrites a single found earlier, and a
        // single found later sees the slot taken.
        if (entry->unicode.GetLength() > 1) {
            slot.kind = kFastSearch;
            continue;
        }
        if (slot.kind != kFastDefault)
            continue;  // the first of equal sequences is the one written
        const uint16_t code = entry->Code();
        slot.code = code;
        // Control is tested before never-written because the glyph passes also swap a control for
        // the placeholder before they look at its direction.
        if (mPairCode >= 0 && (code == mPairCode || code == mPairCode + 1))
            slot.kind = kFastPair;
        else if (IsControlGlyph(entry))
            slot.kind = kFastControl;
        else if (entry->Direction() == charmap::kNeverWritten)
            slot.kind = kFastNever;
        else
            slot.kind = kFastPlain;
    }
}

CodeConverter::~CodeConverter() = default;

// On success the caller owns the converter. On failure the pointer is null, so a stale value
// cannot be mistaken for a result.
bool CreateCodeConverter(int encoding, CodeConverter*& converter)
{
    converter = nullptr;
    if (!FindCompiledCharMap(encoding))
        return false;
    converter = new CodeConverter(encoding);
    return true;
}

// Stores the class bits at the same positions as the table's entries, so that later tests need an
// array read and no property lookups.
void CodeConverter::ClassifyEntries()
{
    mEntryClass.resize(mTable->GetEntryCount());
    for (uint32_t i = 0; i < mTable->GetEntryCount(); ++i)
        mEntryClass[i] = ClassOf(mTable->GetEntryAt(i));
}

// Table entries use the stored class. The default entry and mPlaceholder lie outside the entry
// array, give -1 and are classified on the spot. The mark and whitespace tests below work the same
// way.
bool CodeConverter::IsControlGlyph(const CharMapEntry* entry) const
{
    const int i = mTable->IndexOfEntry(entry);
    return (i >= 0 ? mEntryClass[i] : ClassOf(*entry)) & kControlClass;
}

bool CodeConverter::IsMarkGlyph(const CharMapEntry* entry) const
{
    const int i = mTable->IndexOfEntry(entry);
    return (i >= 0 ? mEntryClass[i] : ClassOf(*entry)) & kMarkClass;
}

bool CodeConverter::IsWhitespaceGlyph(const CharMapEntry* entry) const
{
    const int i = mTable->IndexOfEntry(entry);
    return (i >= 0 ? mEntryClass[i] : ClassOf(*entry)) & kWhitespaceClass;
}

// Builds one row per code index position with the glyph for each form: 0 isolated, 1 initial, 2
// final, 3 medial.
void CodeConverter::BuildContextualForms()
{
    // For each Unicode sequence, the first entry of each contextual form.
    std::map<UnicodeSequence, std::array<const CharMapEntry*, 4>> forms;
    for (uint32_t i = 0; i < mTable->GetEntryCount(); ++i) {
        const CharMapEntry& entry = mTable->GetEntryAt(i);
        int slot = 0;
        switch (entry.Form()) {
        case charmap::kInitial: slot = 1; break;
        case charmap::kFinal: slot = 2; break;
        case charmap::kMedial: slot = 3; break;
        // Isolated entries are passed over: this continue belongs to the for loop, not the switch.
        // Slot 0 is taken from the code index further down.
        default: continue;
        }
        // A new row starts as four null pointers, which is how the test below tells that a form
        // has not been seen yet.
        auto& row = forms[entry.unicode];
        if (!row[slot])
            row[slot] = &entry;
    }
    auto rows = std::make_unique<std::vector<ContextualRow>>(mTable->GetCodeIndexSize());
    bool anyForm = false;
    for (uint32_t i = 0; i < mTable->GetCodeIndexSize(); ++i) {
        const CharMapEntry* entry = mTable->GetEntry(i);
        ContextualRow& row = (*rows)[i];
        // Every form starts as the entry itself, so a missing form writes the plain glyph.
        // ApplyContextualForms relies on this: a form equal to forms[0] means the letter does not
        // join on that side.
        row.forms = {entry, entry, entry, entry};
        auto it = forms.find(entry->unicode);
        if (it == forms.end())
            continue;
        for (int slot = 1; slot < 4; ++slot) {
            if (it->second[slot]) {
                row.forms[slot] = it->second[slot];
                anyForm = anyForm || it->second[slot] != entry;
            }
        }
    }
    // Without a form that differs from its own entry the rows are dropped, and mContextual stays
    // null so that Encode can still stream.
    if (anyForm)
        mContextual = std::move(rows);
}

// Lists, for each code index position, the alternative entry with the same Unicode sequence, or
// null. Where several alternatives share a sequence, emplace keeps the first.
void CodeConverter::BuildMarkVariants()
{
    std::map<UnicodeSequence, const CharMapEntry*> alternatives;
    for (uint32_t i = 0; i < mTable->GetEntryCount(); ++i) {
        const CharMapEntry& entry = mTable->GetEntryAt(i);
        if (entry.flags & charmap::kMarkVariantMask)
            alternatives.emplace(entry.unicode, &entry);
    }
    auto table = std::make_unique<std::vector<const CharMapEntry*>>(mTable->GetCodeIndexSize(), nullptr);
    bool any = false;
    for (uint32_t i = 0; i < mTable->GetCodeIndexSize(); ++i) {
        const CharMapEntry* entry = mTable->GetEntry(i);
        // An entry that is itself an alternative keeps null, so it is not replaced again.
        if (entry->flags & charmap::kMarkVariantMask)
            continue;
        auto it = alternatives.find(entry->unicode);
        if (it == alternatives.end())
            continue;
        (*table)[i] = it->second;
        any = true;
    }
    // Both bits of the mask must be set; one alone does not ask for the ligature.
    if ((mTable->GetFlags() & charmap::kPairLigature) == charmap::kPairLigature) {
        // The one pair: lamed followed by holam writes the holam shaped for the lamed.
        const CharMapEntry* ligature = mTable->FindByCode(191);
        // An absent code yields the default entry, which must not be taken for the ligature.
        if (ligature != &mTable->GetDefaultEntry())
            mPairLigature = ligature;
    }
    // The ligature alone is enough to keep the table, even if it holds nothing but nulls, because
    // Encode runs the mark pass only when mMarkVariants is set.
    if (any || mPairLigature)
        mMarkVariants = std::move(table);
}

bool CodeConverter::HasPairLigature() const { return mPairLigature != nullptr; }

// Needs mContextual to be set. The row is found through the entry's code, so entries sharing a
// code share a row; a code outside the index gives null.
const CodeConverter::ContextualRow* CodeConverter::RowOf(const CharMapEntry* entry) const
{
    const int position = mTable->FindCodePosition(entry->Code());
    return position < 0 ? nullptr : &(*mContextual)[position];
}

// Needs mMarkVariants to be set. Null means either that the code is not in the index or that the
// mark has no alternative.
const CharMapEntry* CodeConverter::MarkAlternativeOf(const CharMapEntry* entry) const
{
    const int position = mTable->FindCodePosition(entry->Code());
    return position < 0 ? nullptr : (*mMarkVariants)[position];
}

// ------------------------------------------------------------------------------------------
// Decoding.

uint32_t CodeConverter::ReadDoubleByteCode(const uint8_t* bytes, uint32_t count, uint32_t at, uint32_t& code) const
{
    // Expects `at` below `count` and returns the bytes taken, 1 or 2. When the table has no pair
    // code, mPairCode is -1 and the limit below becomes 1, so a byte above 0x80 counts as single
    // whenever the code index has it.
    const uint8_t b = bytes[at];
    // Bytes up to 0x80 are codes of their own; so are the single-byte characters above the pair
    // codes that the code page has (the half-width katakana of code page 932), which would
    // otherwise swallow the next byte.
    if (b <= 0x80 || (static_cast<int>(b) > mPairCode + 2 && mTable->FindCodePosition(b) >= 0)) {
        code = b;
        return 1;
    }
    if (at + 1 >= count) {
        code = 0;  // a lead byte without its trail byte
        // A width of 1 moves the caller past the last byte, so its loop ends.
        return 1;
    }
    // The lead byte is the high half: 0x83 followed by 0x41 gives 0x8341, provided 0x83 is not a
    // code of its own.
    code = (static_cast<uint32_t>(b) << 8) | bytes[at + 1];
    return 2;
}

// Returns the units written. Nothing here checks the room in `out`, so the caller must provide
// enough for the longest result.
uint32_t CodeConverter::DecodeSingleByte(const uint8_t* bytes, uint32_t count, char16_t* out) const
{
    char16_t* start = out;
    const CharMapTable& table = *mTable;
    const bool pairs = (table.GetFlags() & charmap::kLinePairs) && mPairCode >= 0;
    if (mDirectBytes) {
        const char16_t pairUnit = pairs ? table.FindByCode(static_cast<uint32_t>(mPairCode))->unicode.GetData()[0] : 0;
        const char16_t reversedUnit =
            pairs ? table.FindByCode(static_cast<uint32_t>(mPairCode + 1))->unicode.GetData()[0] : 0;
        // The direct loop writes one unit for a line pair. If either pair code decodes to another
        // length, the general loop below does the work.
        const bool pairsAreSingle =
            !pairs || (table.FindByCode(static_cast<uint32_t>(mPairCode))->unicode.GetLength() == 1 &&
                       table.FindByCode(static_cast<uint32_t>(mPairCode + 1))->unicode.GetLength() == 1);
        if (pairsAreSingle) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t b = bytes[i];
                // Pairs are taken greedily from the left. The bytes 13, 13, 10 give the unit of a
                // lone 13 and then the pair unit, since the first 13 is not followed by 10.
                if (pairs && (b == 13 || b == 10) && i + 1 < count && bytes[i + 1] == (b == 13 ? 10 : 13)) {
                    *out++ = b == 13 ? pairUnit : reversedUnit;
                    ++i;
                    continue;
                }
                *out++ = mByteUnits[b];
            }
            return static_cast<uint32_t>(out - start);
        }
    }
    for (uint32_t i = 0; i < count;) {
        const uint32_t code = bytes[i];
        // After the last byte the look-ahead is 0, which cannot complete a pair because both
        // halves are 10 or 13.
        const uint32_t next = i + 1 < count ? bytes[i + 1] : 0;
        int consumed = 1;
        const CharMapEntry* entry;
        // With positions equal to codes the entry is read without a search. Only 10 and 13 still
        // need LookupByCode, and only when the table has line pairs.
        if (table.IsIdentity() && !(pairs && (code == 10 || code == 13)))
            entry = code < table.GetCodeIndexSize() ? table.GetEntry(code) : &table.GetDefaultEntry();
        else
            entry = table.LookupByCode(code, next, consumed);
        const uint32_t n = entry->unicode.GetLength();
        const char16_t* u = entry->unicode.GetData();
        for (uint32_t k = 0; k < n; ++k)
            *out++ = u[k];
        i += consumed;
    }
    return static_cast<uint32_t>(out - start);
}

// Keeps the current code and the one after it, so that the look-ahead becomes the next current
// code without being read twice.
uint32_t CodeConverter::DecodeDoubleByte(const uint8_t* bytes, uint32_t count, char16_t* out) const
{
    char16_t* start = out;
    uint32_t at = 0;
    uint32_t code = 0;
    uint32_t width = count ? ReadDoubleByteCode(bytes, count, 0, code) : 0;
    while (at < count) {
        uint32_t next = 0;
        uint32_t nextWidth = 0;
        if (at + width < count)
            nextWidth = ReadDoubleByteCode(bytes, count, at + width, next);
        int consumed = 1;
        const CharMapEntry* entry = mTable->LookupByCode(code, next, consumed);
        const uint32_t n = entry->unicode.GetLength();
        const char16_t* u = entry->unicode.GetData();
        for (uint32_t k = 0; k < n; ++k)
            *out++ = u[k];
        // A pair uses up both codes, so a fresh one must be read. For 13, 10, 0x41 the widths 1
        // and 1 move `at` to 2, where 0x41 is read next.
        if (consumed == 2) {
            at += width + nextWidth;
            if (at < count)
                width = ReadDoubleByteCode(bytes, count, at, code);
        } else {
            at += width;
            code = next;
            width = nextWidth;
        }
    }
    return static_cast<uint32_t>(out - start);
}

// Walks the input exactly as the decoders do and adds up lengths instead of writing. The two must
// stay in step, because BytesToUnicode sizes its buffer from this count for very large input.
uint32_t CodeConverter::CountUnicodeFromBytes(const uint8_t* bytes, uint32_t count) const
{
    // Summed in 64 bits, so that a total beyond 32 bits is noticed below instead of wrapping to a
    // small number.
    uint64_t total = 0;
    if (mTable->IsDoubleByte()) {
        uint32_t at = 0;
        uint32_t code = 0;
        uint32_t width = count ? ReadDoubleByteCode(bytes, count, 0, code) : 0;
        while (at < count) {
            uint32_t next = 0;
            uint32_t nextWidth = 0;
            if (at + width < count)
                nextWidth = ReadDoubleByteCode(bytes, count, at + width, next);
            int consumed = 1;
            total += mTable->LookupByCode(code, next, consumed)->unicode.GetLength();
            if (consumed == 2) {
                at += width + nextWidth;
                if (at < count)
                    width = ReadDoubleByteCode(bytes, count, at, code);
            } else {
                at += width;
                code = next;
                width = nextWidth;
            }
        }
    } else {
        for (uint32_t i = 0; i < count;) {
            int consumed = 1;
            const uint32_t next = i + 1 < count ? bytes[i + 1] : 0;
            total += mTable->LookupByCode(bytes[i], next, consumed)->unicode.GetLength();
            i += consumed;
        }
    }
    if (total > std::numeric_limits<uint32_t>::max())
        throw kUnicodeTooBig;
    return static_cast<uint32_t>(total);
}

uint32_t CodeConverter::CountUnicodeFromCodes(const uint16_t* codes, uint32_t count) const
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < count;) {
        int consumed = 1;
        const uint32_t next = i + 1 < count ? codes[i + 1] : 0;
        total += mTable->LookupByCode(codes[i], next, consumed)->unicode.GetLength();
        i += consumed;
    }
    if (total > std::numeric_limits<uint32_t>::max())
        throw kUnicodeTooBig;
    return static_cast<uint32_t>(total);
}

// Replaces the contents of `out` and returns its new length; null or empty input leaves it empty.
uint32_t CodeConverter::BytesToUnicode(const uint8_t* bytes, uint32_t count, UnicodeString& out)
{
    out.Empty();
    if (count == 0 || !bytes)
        return 0;
    // The worst case is cheap to compute and avoids a counting pass. Only when it comes near the
    // 32-bit limit is the input counted exactly, since the real length may still fit.
    uint64_t room = uint64_t{count} * MaxUnitsPerCode();
    if (room > std::numeric_limits<uint32_t>::max() - 16u)
        room = CountUnicodeFromBytes(bytes, count);  // throws when it cannot fit
    char16_t* buffer = out.GetBuffer(static_cast<uint32_t>(room));
    const uint32_t n =
        mTable->IsDoubleByte() ? DecodeDoubleByte(bytes, count, buffer) : DecodeSingleByte(bytes, count, buffer);
    out.ReleaseBuffer(static_cast<int>(n));
    return n;
}

// Works like BytesToUnicode, but each element is already a whole code, so there are no lead bytes
// to join; line pairs are still recognised.
uint32_t CodeConverter::CodesToUnicode(const uint16_t* codes, uint32_t count, UnicodeString& out)
{
    out.Empty();
    if (count == 0 || !codes)
        return 0;
    uint64_t room = uint64_t{count} * MaxUnitsPerCode();
    if (room > std::numeric_limits<uint32_t>::max() - 16u)
        room = CountUnicodeFromCodes(codes, count);
    char16_t* buffer = out.GetBuffer(static_cast<uint32_t>(room));
    char16_t* write = buffer;
    for (uint32_t i = 0; i < count;) {
        int consumed = 1;
        const uint32_t next = i + 1 < count ? codes[i + 1] : 0;
        const CharMapEntry* entry = mTable->LookupByCode(codes[i], next, consumed);
        const char16_t* u = entry->unicode.GetData();
        for (uint32_t k = 0; k < entry->unicode.GetLength(); ++k)
            *write++ = u[k];
        i += consumed;
    }
    const uint32_t n = static_cast<uint32_t>(write - buffer);
    out.ReleaseBuffer(static_cast<int>(n));
    return n;
}

// ------------------------------------------------------------------------------------------
// Encoding.

namespace {

// The number of bytes or codes one glyph writes before the placeholder and room rules.
inline uint32_t OutputSize(const CharMapEntry* entry, int pairCode, bool bytes, bool doubleByte)
{
    const uint16_t code = entry->Code();
    if (pairCode >= 0 && (code == pairCode || code == pairCode + 1))
        return 2;
    if (entry->Direction() == charmap::kNeverWritten)
        return 0;
    // The same glyph differs by output: code 0x8341 counts 2 as bytes of a double-byte table but 1
    // as a code.
    if (bytes && doubleByte && code > 255)
        return 2;
    return 1;
}

}  // namespace

// Counts before any control is handled, so a control that Encode would drop or replace still
// counts with the size of its own entry.
uint32_t CodeConverter::CountCodesFromUnicode(const char16_t* units, uint32_t count) const
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < count;) {
        const CharMapEntry* entry = mTable->FindLongestUnicode(units + i, count - i);
        total += OutputSize(entry, mPairCode, false, false);
        // The default entry means that nothing matched, so exactly one unit is skipped. Its own
        // length says nothing about the input, and a length of 0 would keep the loop in place.
        i += entry == &mTable->GetDefaultEntry() ? 1 : entry->unicode.GetLength();
    }
    if (total > std::numeric_limits<uint32_t>::max())
        throw kGlyphsTooBig;
    return static_cast<uint32_t>(total);
}

// Cuts the text into longest matches, left to right, and leaves their entries in mGlyphs for the
// passes that follow. The list holds pointers into the table, not copies.
uint64_t CodeConverter::MatchGlyphs(const char16_t* units, uint32_t count, bool bytes)
{
    mGlyphs.clear();
    uint64_t size = 0;
    const bool doubleByte = mTable->IsDoubleByte();
    for (uint32_t i = 0; i < count;) {
        const CharMapEntry* entry = mTable->FindLongestUnicode(units + i, count - i);
        mGlyphs.push_back(entry);
        size += OutputSize(entry, mPairCode, bytes, doubleByte);
        i += entry == &mTable->GetDefaultEntry() ? 1 : entry->unicode.GetLength();
    }
    return size;
}

void CodeConverter::ApplyContextualForms()
{
    const size_t n = mGlyphs.size();
    // Results go to a copy, so each decision sees the unshaped neighbours. A glyph already shaped
    // has another code and so another row, where the comparison with forms[0] could wrongly say
    // that it does not join.
    std::vector<const CharMapEntry*> shaped(mGlyphs);
    auto isJoiner = [](const CharMapEntry* e) { return IsSingle(e, u'\u200C') || IsSingle(e, u'\u200D'); };
    for (size_t k = 0; k < n; ++k) {
        const CharMapEntry* glyph = mGlyphs[k];
        // Marks and joiners keep their own glyph; they only influence, or are skipped by, the
        // letters around them.
        if (IsMarkGlyph(glyph) || isJoiner(glyph))
            continue;
        const ContextualRow* row = RowOf(glyph);
        if (!row)
            continue;

        // The neighbours, past marks.
        ptrdiff_t prev = static_cast<ptrdiff_t>(k) - 1;
        // The index is signed so that it can reach -1 when only marks come before the glyph.
        while (prev >= 0 && IsMarkGlyph(mGlyphs[prev]))
            --prev;
        size_t next = k + 1;
        while (next < n && IsMarkGlyph(mGlyphs[next]))
            ++next;

        const bool start = k == 0 || prev < 0 || IsWhitespaceGlyph(mGlyphs[prev]);
        const bool end = next >= n || IsWhitespaceGlyph(mGlyphs[next]);

        // The next letter accepts a join if it has a final form different from its plain one.
        // U+200D forces a join and U+200C prevents it.
        bool joinsNext = false;
        if (next < n) {
            const CharMapEntry* other = mGlyphs[next];
            if (IsSingle(other, u'\u200D')) {
                joinsNext = true;
            } else if (!IsSingle(other, u'\u200C')) {
                const ContextualRow* otherRow = RowOf(other);
                joinsNext = otherRow && otherRow->forms[2] != otherRow->forms[0];
            }
        }
        // The mirror case: the previous letter reaches forward if it has an initial form of its
        // own.
        bool joinsPrevious = false;
        if (prev >= 0) {
            const CharMapEntry* other = mGlyphs[prev];
            if (IsSingle(other, u'\u200D')) {
                joinsPrevious = true;
            } else if (!IsSingle(other, u'\u200C')) {
                const ContextualRow* otherRow = RowOf(other);
                joinsPrevious = otherRow && otherRow->forms[1] != otherRow->forms[0];
            }
        }

        // In a word of three letters that have all forms, the first gets 1, the middle 3 and the
        // last 2. If the first has no initial form, the middle one cannot join backwards and gets
        // 1 instead. At the start of a word only the next letter counts, at the end only the
        // previous one.
        int form = 0;
        if (start)
            form = joinsNext ? 1 : 0;
        else if (end)
            form = joinsPrevious ? 2 : 0;
        else if (joinsNext && joinsPrevious)
            form = 3;
        else if (joinsNext)
            form = 1;
        else if (joinsPrevious)
            form = 2;
        shaped[k] = row->forms[form];
    }
    mGlyphs.swap(shaped);
}

// Replaces marks according to the letter they sit on, which is the last glyph that is not a mark.
// Several marks in a row therefore share one base. The first glyph serves as a base even if it is
// a mark itself.
void CodeConverter::ApplyMarkVariants()
{
    const CharMapEntry* base = mGlyphs.empty() ? nullptr : mGlyphs[0];
    for (size_t k = 1; k < mGlyphs.size(); ++k) {
        const CharMapEntry* glyph = mGlyphs[k];
        if (!IsMarkGlyph(glyph)) {
            base = glyph;
            continue;
        }
        // Tested before the general rule, so that U+05B9 on U+05DC gets the ligature whatever
        // flags the base has. Other marks between the two do not matter, since the base stays the
        // same.
        if (mPairLigature && IsSingle(base, u'\u05DC') && IsSingle(glyph, u'\u05B9')) {
            mGlyphs[k] = mPairLigature;
            continue;
        }
        // Only a base reaching below the baseline or above the usual height gets in the way of a
        // mark; on others the normal mark stays.
        if (!(base->flags & (charmap::kDescender | charmap::kAscender)))
            continue;
        if (const CharMapEntry* alternative = MarkAlternativeOf(glyph))
            mGlyphs[k] = alternative;
    }
}

// Drops controls if the one-call switch asks for it, otherwise points each at mPlaceholder.
void CodeConverter::ApplyControlPlaceholders()
{
    if (mDropControls) {
        std::erase_if(mGlyphs, [this](const CharMapEntry* e) { return IsControlGlyph(e); });
        return;
    }
    for (const CharMapEntry*& glyph : mGlyphs) {
        if (IsControlGlyph(glyph))
            glyph = &mPlaceholder;
    }
}

namespace {

// Writes one glyph; returns false when the room ran out.
template <typename Unit>
inline bool WriteGlyph(const CharMapEntry* entry, int pairCode, bool bytes, bool doubleByte, Unit*& out, uint32_t& room)
{
    // False tells the caller to stop. A full buffer ends the output even if this glyph would have
    // written nothing.
    if (room == 0)
        return false;
    if (entry->Direction() == charmap::kNeverWritten)
        return true;
    const uint16_t code = entry->Code();
    if (pairCode >= 0 && (code == pairCode || code == pairCode + 1)) {
        // A two-unit output is not split. With one place left, a 0 fills it, and that 0 is part of
        // the count the caller returns.
        if (room < 2) {
            *out++ = 0;
            --room;
            return false;
        }
        *out++ = 13;
        *out++ = 10;
        room -= 2;
        return true;
    }
    if (bytes && pairCode >= 0 && code == pairCode + 2)
        return true;  // the placeholder takes no byte
    if (bytes && doubleByte && code > 255) {
        // Same rule as for the line pair: a lead byte is not written without its trail byte.
        // Otherwise the high byte goes first, as ReadDoubleByteCode expects it.
        if (room < 2) {
            *out++ = 0;
            --room;
            return false;
        }
        *out++ = static_cast<Unit>(code >> 8);
        *out++ = static_cast<Unit>(code & 0xFF);
        room -= 2;
        return true;
    }
    *out++ = static_cast<Unit>(bytes ? (code & 0xFF) : code);
    --room;
    return true;
}

}  // namespace

template <typename Unit>
uint32_t CodeConverter::WriteGlyphs(Unit* buffer, uint32_t room, bool bytes) const
{
    Unit* out = buffer;
    const bool doubleByte = mTable->IsDoubleByte();
    for (const CharMapEntry* glyph : mGlyphs) {
        if (!WriteGlyph(glyph, mPairCode, bytes, doubleByte, out, room))
            break;
    }
    const uint32_t written = static_cast<uint32_t>(out - buffer);
    // The terminator is written only if room is left and is not counted; output that fills the
    // buffer exactly has none.
    if (room > 0)
        *out = 0;
    return written;
}

template <typename Unit>
uint32_t CodeConverter::EncodeStreaming(const char16_t* units, uint32_t count, Unit* buffer, uint32_t room, bool bytes)
{
    // No glyph depends on its neighbours here, so each is written as soon as it is matched and
    // mGlyphs is not touched.
    Unit* out = buffer;
    const bool doubleByte = mTable->IsDoubleByte();
    const CharMapEntry* defaultEntry = &mTable->GetDefaultEntry();
    const uint16_t defaultCode = defaultEntry->Code();
    // Codes are unsigned, so -1 matches none of them. Code output, and tables without a pair code,
    // thus write the placeholder like any other code.
    const int placeholder = bytes && mPairCode >= 0 ? mPairCode + 2 : -1;
    // Read once: byte output may alias any member, which would make the loop read it again.
    const std::array<FastSlot, 256>* fastPages = mFastPages.data();
    for (uint32_t i = 0; i < count;) {
        // Most units need no search: what they write is in the fast table.
        const char16_t unit = units[i];
        const uint16_t page = mFastPageOf[unit >> 8];
        // A unit whose page is absent gets an empty slot, whose kind leads to the default code.
        const FastSlot slot = page ? fastPages[page - 1][unit & 0xFF] : FastSlot{};
        if (slot.kind != kFastSearch) {
            ++i;
            uint16_t code = slot.code;
            // Inside this switch, break goes on to the common writing below, while continue moves
            // to the next unit.
            switch (slot.kind) {
            case kFastDefault: code = defaultCode; break;
            case kFastPair:
                if (room < 2) {
                    if (room > 0) {
                        *out++ = 0;
                        --room;
                    }
                    // This break leaves only the switch; the zero room is what makes the test
                    // after it leave the loop.
                    room = 0;
                    break;
                }
                *out++ = 13;
                *out++ = 10;
                room -= 2;
                continue;
            case kFastControl:
                if (mDropControls)
                    continue;
                // The replacement goes through the same checks as an ordinary code, so in byte
                // output it may still take no byte.
                code = mPlaceholder.Code();
                break;
            case kFastNever: continue;
            default: break;
            }
            if (room == 0)
                break;
            if (code == placeholder)
                continue;  // the placeholder takes no byte
            if (bytes && doubleByte && code > 255) {
                if (room < 2) {
                    *out++ = 0;
                    room = 0;
                    break;
                }
                *out++ = static_cast<Unit>(code >> 8);
                *out++ = static_cast<Unit>(code & 0xFF);
                room -= 2;
                continue;
            }
            *out++ = static_cast<Unit>(bytes ? (code & 0xFF) : code);
            --room;
            continue;
        }
        // Only units that can begin a longer sequence come here, because the match depends on the
        // units after them.
        const CharMapEntry* entry = mTable->FindLongestUnicode(units + i, count - i);
        i += entry == defaultEntry ? 1 : entry->unicode.GetLength();
        if (IsControlGlyph(entry)) {
            if (mDropControls)
                continue;
            entry = &mPlaceholder;
        }
        if (!WriteGlyph(entry, mPairCode, bytes, doubleByte, out, room))
            break;
    }
    const uint32_t written = static_cast<uint32_t>(out - buffer);
    if (room > 0)
        *out = 0;
    return written;
}

template <typename Unit>
uint32_t CodeConverter::Encode(const char16_t* units, uint32_t count, Unit* buffer, uint32_t room, bool bytes)
{
    uint32_t written;
    // Decided by what the table needs, not by the switches: a table with contextual forms takes
    // the glyph list even when this call skips them.
    if (!mContextual && !mMarkVariants) {
        written = EncodeStreaming(units, count, buffer, room, bytes);
    } else {
        MatchGlyphs(units, count, bytes);
        // The order matters. Marks look at the flags of the base as shaped, so forms come first.
        // Controls go last, because dropping one earlier would make the letters around it
        // neighbours and let them join.
        if (mContextual && !mSkipContextualForms)
            ApplyContextualForms();
        if (mMarkVariants)
            ApplyMarkVariants();
        ApplyControlPlaceholders();
        written = WriteGlyphs(buffer, room, bytes);
    }
    // Both switches hold for one call only and must be set again before the next.
    mSkipContextualForms = 0;
    mDropControls = 0;
    return written;
}

uint32_t CodeConverter::UnicodeToCodes(const char16_t* units, uint32_t count, uint16_t* buffer, uint32_t room)
{
    return Encode(units, count, buffer, room, false);
}

uint32_t CodeConverter::UnicodeToBytes(const char16_t* units, uint32_t count, uint8_t* buffer, uint32_t room)
{
    return Encode(units, count, buffer, room, true);
}

// The caller owns the array and releases it with delete[]. The length leaves out the closing 0.
char* CodeConverter::UnicodeToNewBytes(const char16_t* units, uint32_t count, uint32_t& length)
{
    // No unit gives more than two bytes.
    const uint64_t room = uint64_t{count} * 2 + 1;
    // The extra place is for the terminator, so 3 units ask for 7 bytes. The largest count
    // accepted is 2147483647, which needs exactly 4294967295.
    if (room > std::numeric_limits<uint32_t>::max())
        throw kGlyphsTooBig;
    char* result = new char[room];
    length = UnicodeToBytes(units, count, reinterpret_cast<uint8_t*>(result), static_cast<uint32_t>(room));
    return result;
}

// True only if the whole text is the sequence of one entry. Two letters that could each be written
// alone still give false unless the table has them as a unit.
bool CodeConverter::CanEncode(const char16_t* units, uint32_t count) const
{
    if (count == 0)
        return false;
    const CharMapEntry* entry = mTable->FindLongestUnicode(units, count);
    return entry != &mTable->GetDefaultEntry() && entry->unicode.GetLength() == count;
}

bool CodeConverter::IsDescenderCode(uint16_t code) const
{
    // A code missing from the table is answered with the flags of the default entry.
    return (mTable->FindByCode(code)->flags & charmap::kDescender) != 0;
}

// ------------------------------------------------------------------------------------------
// Drawing.

std::shared_ptr<const FontCodeMap> CodeConverter::GetFontCodeMap(uint8_t charset)
{
    // Built once per charset and then shared; the result stays valid for its holder even after the
    // converter is gone.
    auto cached = mFontCodeMaps.find(charset);
    if (cached != mFontCodeMaps.end())
        return cached->second;

    std::vector<FontCodeGlyphs> entries;
    const CharMapTable& table = *mTable;
    for (uint32_t i = 0; i < table.GetCodeIndexSize(); ++i) {
        const CharMapEntry* entry = table.GetEntry(i);
        const uint16_t code = entry->Code();
        if (mPairCode >= 0 && (code == mPairCode || code == mPairCode + 1))
            continue;  // written as CR LF, never drawn
        const uint32_t n = entry->unicode.GetLength();
        const char16_t* u = entry->unicode.GetData();
        // Zero-width characters map to an empty string, so that their codes draw nothing instead
        // of some glyph of the font.
        if (n == 1 && (u[0] == 0x200B || u[0] == 0x200C || u[0] == 0x200D)) {
            entries.push_back(FontCodeGlyphs{code, u"", 0});
            continue;
        }
        if (code >= 0x100 || n != 1 || u[0] == 0xFFFF || u[0] < 0x20 || (u[0] >= 0x7F && u[0] < 0xA0))
            continue;
        // Only differences are listed: where the charset already gives the same character for the
        // code, no entry is needed.
        if (u[0] != platform::CharsetCharacterOfCode(charset, code))
            entries.push_back(FontCodeGlyphs{code, std::u16string(1, u[0]), 0});
    }
    // The joiners the table adds encode to codes of their own, which draw nothing.
    for (char16_t joiner : {u'\u200C', u'\u200D'})
        entries.push_back(FontCodeGlyphs{joiner, u"", 0});
    // The font encoding's own glyph list comes last and wins.
    for (uint32_t at = 0; at + 3 <= mGlyphListSize;) {
        // Each record is a code, a raise, a length and that many units. The raise is signed but
        // stored in an unsigned word, so 0xFFFE reads as -2; a record with two units takes five
        // words.
        const uint16_t code = mGlyphList[at];
        const int16_t raise = static_cast<int16_t>(mGlyphList[at + 1]);
        const uint16_t n = mGlyphList[at + 2];
        // A record that claims more units than the list has left ends the reading, so nothing past
        // the end is touched.
        if (at + 3 + n > mGlyphListSize)
            break;
        std::u16string chars(mGlyphList + at + 3, mGlyphList + at + 3 + n);
        entries.push_back(FontCodeGlyphs{code, std::move(chars), raise});
        at += 3 + n;
    }
    auto map = std::make_shared<const FontCodeMap>(std::move(entries));
    mFontCodeMaps.emplace(charset, map);
    return map;
}

// Loads the tables of each script sharing a bit with the mask, so that the first converter does
// not have to wait. The returned pointers can be dropped because the process-wide cache keeps the
// tables.
void PreloadScriptTables(uint32_t scriptMask)
{
    for (const ScriptRow& row : GetScriptTable()) {
        if (!(row.flag & scriptMask))
            continue;
        for (int d = 0; d < row.descriptorCount; ++d) {
            for (const int encoding : {row.descriptors[d].encoding, row.descriptors[d].alternativeEncoding}) {
                // Without this test, an encoding that has no table would cost an empty one, made
                // and thrown away.
                if (FindCompiledCharMap(encoding))
                    LoadCompiledTable(encoding);
            }
        }
    }
}
