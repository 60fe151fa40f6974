// The classes of the codes of one converter (letter, case, digit, white space, mark, vowel or
// stress mark, punctuation), which the layout engine reads for every glyph it places.
#pragma once

#include "foundation/CodeTranscoder.h"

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

    // The flag word of a code; 0 for codes beyond the table.
    uint16_t GetFlags(uint32_t code) const { return code < mFlags.size() ? mFlags[code] : 0; }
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
    std::vector<uint16_t> mFlags;
    int mNoBreakSpaceCode = -1;
    int mZeroWidthSpaceCode = -1;
    std::unique_ptr<CodeTranscoder> mUpper;
    std::unique_ptr<CodeTranscoder> mLower;
};
