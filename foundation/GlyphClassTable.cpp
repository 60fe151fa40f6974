#include "foundation/GlyphClassTable.h"

#include "foundation/CodeConverter.h"
#include "foundation/UnicodeCharDatabase.h"

GlyphClassTable::GlyphClassTable(const CodeConverter& converter, bool withCaseTranscoders)
{
    namespace db = UnicodeCharDatabase;
    const CharMapTable& table = converter.GetTable();
    for (uint32_t i = 0; i < table.GetCodeIndexSize(); ++i) {
        const CharMapEntry* entry = table.GetEntry(i);
        const char16_t* u = entry->unicode.GetData();
        const uint32_t n = entry->unicode.GetLength();
        uint16_t flags = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const int unit = u[k];
            if (db::IsLetter(unit))
                flags |= kLetter;
            if (db::IsUpper(unit))
                flags |= kUpper;
            if (db::IsLower(unit))
                flags |= kLower;
            if (db::IsDecimalDigit(unit))
                flags |= kDigit;
            if (db::IsWhitespace(unit))
                flags |= kWhitespace;
            if (db::IsNonSpacingMark(unit))
                flags |= kNonSpacingMark;
            if (db::IsVowelOrStressMark(unit, k > 0 ? u[k - 1] : 0))
                flags |= kVowelOrStressMark;
            if (db::IsPunctuation(unit))
                flags |= kPunctuation;
        }
        // A letter that carries a mark is a letter.
        if ((flags & kNonSpacingMark) && (flags & kLetter))
            flags &= ~kNonSpacingMark;
        const uint16_t code = entry->Code();
        uint16_t& page = mPageOf[code >> 8];
        if (!page) {
            mPages.emplace_back();
            page = static_cast<uint16_t>(mPages.size());
        }
        mPages[page - 1][code & 0xFF] = flags;
        if (n == 1 && u[0] == 0x00A0)
            mNoBreakSpaceCode = entry->Code();
        if (n == 1 && u[0] == 0x200B)
            mZeroWidthSpaceCode = entry->Code();
    }
    if (withCaseTranscoders) {
        mUpper = std::make_unique<CodeTranscoder>(converter, converter, CodeTranscoder::kUpperCase);
        mLower = std::make_unique<CodeTranscoder>(converter, converter, CodeTranscoder::kLowerCase);
    }
}
