/*
 * Builds in advance the flag words that GetFlags then finds by index alone. A first pass over the
 * converter's entries numbers the 256-code pages in use; a second one ORs together the properties
 * of each entry's Unicode units and stores the result under the entry's code.
 */
#include "foundation/GlyphClassTable.h"

#include "foundation/CodeConverter.h"
#include "foundation/UnicodeCharDatabase.h"

GlyphClassTable::GlyphClassTable(const CodeConverter& converter, bool withCaseTranscoders)
{
    namespace db = UnicodeCharDatabase;
    const CharMapTable& table = converter.GetTable();
    const uint32_t count = table.GetCodeIndexSize();
    // The pages first, so that the page vector is made once.
    uint16_t pages = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t& page = mPageOf[table.GetEntry(i)->Code() >> 8];
        // Numbers start at 1 because 0 marks a page without codes: codes 0x0041 and 0xE001, in
        // that order, get numbers 1 and 2 and places 0 and 1.
        if (!page)
            page = ++pages;
    }
    // New pages are zeroed, so a code without an entry on a used page also reads 0.
    mPages.resize(pages);
    // One property lookup per unit answers every question about it.
    const db::UnitInfo none = db::GetUnitInfo(0);
    for (uint32_t i = 0; i < count; ++i) {
        const CharMapEntry* entry = table.GetEntry(i);
        const char16_t* u = entry->unicode.GetData();
        const uint32_t n = entry->unicode.GetLength();
        uint16_t flags = 0;
        // Starts afresh for each entry, so that a mark is not judged by the last unit of the entry
        // before.
        db::UnitInfo previous = none;
        for (uint32_t k = 0; k < n; ++k) {
            const db::UnitInfo info = db::GetUnitInfo(u[k]);
            if (info.IsLetter())
                flags |= kLetter;
            if (info.IsUpper())
                flags |= kUpper;
            if (info.IsLower())
                flags |= kLower;
            if (info.IsDecimalDigit())
                flags |= kDigit;
            if (info.IsWhitespace())
                flags |= kWhitespace;
            if (info.IsNonSpacingMark())
                flags |= kNonSpacingMark;
            if (db::IsVowelOrStressMark(info, previous))
                flags |= kVowelOrStressMark;
            if (info.IsPunctuation())
                flags |= kPunctuation;
            previous = info;
        }
        // A letter that carries a mark is a letter.
        if ((flags & kNonSpacingMark) && (flags & kLetter))
            flags &= ~kNonSpacingMark;
        const uint16_t code = entry->Code();
        mPages[mPageOf[code >> 8] - 1][code & 0xFF] = flags;
        // Only an entry that is this single unit counts, not one that merely contains it.
        if (n == 1 && u[0] == 0x00A0)
            mNoBreakSpaceCode = code;
        if (n == 1 && u[0] == 0x200B)
            mZeroWidthSpaceCode = code;
    }
    if (withCaseTranscoders) {
        mUpper = std::make_unique<CodeTranscoder>(converter, converter, CodeTranscoder::kUpperCase);
        mLower = std::make_unique<CodeTranscoder>(converter, converter, CodeTranscoder::kLowerCase);
    }
}
