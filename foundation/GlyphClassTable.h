// The classes of the codes of one converter (letter, case, digit, white space, mark, vowel or
// stress mark, punctuation), which the layout engine reads for every glyph it places.
#pragma once

#include "foundation/CodeTranscoder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CodeConverter;

class GlyphClassTable {
public:
    static constexpr uint16_t kLetter = 0x001;
    static constexpr uint16_t kUpper = 0x002;
    static constexpr uint16_t kLower = 0x004;
    static constexpr uint16_t kDigit = 0x008;
    static constexpr uint16_t kWhitespace = 0x020;
    static constexpr uint16_t kNonSpacingMark = 0x040;
    static constexpr uint16_t kVowelOrStressMark = 0x080;
    static constexpr uint16_t kPunctuation = 0x200;

    // With `withCaseTranscoders`, also the upper-casing and lower-casing transcoders of the
    // converter's codes.
    GlyphClassTable(const CodeConverter& converter, bool withCaseTranscoders = false);

    // The flag word of a code; 0 for codes without an entry.
    uint16_t GetFlags(uint32_t code) const
    {
        if (code > 0xFFFF)
            return 0;
        const uint16_t page = mPageOf[code >> 8];
        return page ? mPages[page - 1][code & 0xFF] : 0;
    }
    bool IsLetter(uint32_t code) const { return GetFlags(code) & kLetter; }
    bool IsMark(uint32_t code) const { return (GetFlags(code) & (kNonSpacingMark | kLetter)) == kNonSpacingMark; }
    bool IsVowelMark(uint32_t code) const
    {
        return (GetFlags(code) & (kVowelOrStressMark | kLetter)) == kVowelOrStressMark;
    }
    bool IsPunctuation(uint32_t code) const { return GetFlags(code) & kPunctuation; }
    bool IsDigit(uint32_t code) const { return GetFlags(code) & kDigit; }
    bool IsWhitespace(uint32_t code) const { return GetFlags(code) & kWhitespace; }
    bool IsZeroWidthSpace(uint32_t code) const
    {
        return mZeroWidthSpaceCode >= 0 && code == uint32_t(mZeroWidthSpaceCode);
    }
    bool IsCombining(uint32_t code) const { return IsMark(code); }
    // The codes of U+00A0 and U+200B; -1 when the table has none.
    int GetNoBreakSpaceCode() const { return mNoBreakSpaceCode; }
    int GetZeroWidthSpaceCode() const { return mZeroWidthSpaceCode; }
    const CodeTranscoder* GetUpperTranscoder() const { return mUpper.get(); }
    const CodeTranscoder* GetLowerTranscoder() const { return mLower.get(); }

private:
    // The flags by 256-code page, only for pages that hold a code: a table has a few hundred codes
    // spread from 0 up to the private-use area. mPageOf holds 1 + the page's place in mPages, or 0.
    std::array<uint16_t, 256> mPageOf{};
    std::vector<std::array<uint16_t, 256>> mPages;
    int mNoBreakSpaceCode = -1;
    int mZeroWidthSpaceCode = -1;
    std::unique_ptr<CodeTranscoder> mUpper;
    std::unique_ptr<CodeTranscoder> mLower;
};
