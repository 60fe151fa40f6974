// A block's text as the 16-bit glyph codes of its script font, in display order, with the
// DisplayInfo that draws them. Setting glyphs puts them into display order: with a marks-first
// font each base glyph moves behind the combining marks that follow it, and a right-to-left strip
// is reversed except for numbers (a digit with the digits and inner punctuation that follow it),
// which keep their own order.
#pragma once

#include "ui/DisplayInfo.h"

#include "platform/window/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;
class GlyphClassTable;
class ScriptConversion;

class GlyphStrip : public CObject {
    DECLARE_DYNAMIC(GlyphStrip)

public:
    static constexpr int32_t kRightToLeft = 1;
    static constexpr int32_t kLeftToRight = 2;
    static constexpr int32_t kNeutral = 3;

    GlyphStrip() = default;
    GlyphStrip(const GlyphStrip&) = default;
    GlyphStrip& operator=(const GlyphStrip&) = default;
    ~GlyphStrip() override = default;

    // The conversion whose class table and font rules the strip follows (not owned).
    void SetConversion(ScriptConversion* conversion);
    ScriptConversion* GetConversion() const { return mConversion; }
    const GlyphClassTable* GetClasses() const { return mClasses; }

    // Copies the codes (in logical order) and puts them into display order.
    void SetGlyphs(const uint16_t* codes, int32_t count);
    void ApplyOrder();
    const std::vector<uint16_t>& GetGlyphs() const { return mGlyphs; }
    int32_t GetGlyphCount() const { return static_cast<int32_t>(mGlyphs.size()); }
    void ClearGlyphs() { mGlyphs.clear(); }
    // Empty again, keeping the room already allocated.
    void Reset()
    {
        mInfo.Reset();
        mGlyphs.clear();
        mClasses = nullptr;
        mConversion = nullptr;
        mDirection = 0;
    }

    int32_t GetDirection() const { return mDirection; }
    void SetDirection(int32_t direction) { mDirection = direction; }

    // Cluster edges in display order: the start of the cluster that ends just before `index`, and
    // the end of the cluster that starts at `index`.
    int32_t PreviousClusterStart(int32_t index) const;
    int32_t NextClusterEnd(int32_t index) const;

    // The low bytes of the glyphs in [from, to), for the plain-text export.
    std::string CodesToLowBytes(int32_t from, int32_t to) const;

    // Measures the stored codes with `font` (as selected into a context it would measure them).
    void MeasureCodes(HFONT font);
    // Extent of the first `codeCount` stored codes.
    int32_t MeasurePrefix(CDC& dc, int32_t codeCount) const;

    DisplayInfo& Info() { return mInfo; }
    const DisplayInfo& Info() const { return mInfo; }

private:
    bool MarksPrecedeBase() const;
    bool IsMark(uint16_t code) const;
    bool IsDigit(uint16_t code) const;
    bool IsPunctuation(uint16_t code) const;
    void MoveBasesBehindMarks();
    void ReverseKeepingNumbers();

    DisplayInfo mInfo;
    std::vector<uint16_t> mGlyphs;
    const GlyphClassTable* mClasses = nullptr;
    ScriptConversion* mConversion = nullptr;
    int32_t mDirection = 0;
};

// Whether a script font puts combining marks before their base in its glyph codes (the font's
// third descriptor byte, set only for the Hebrew row).
bool ScriptMarksPrecedeBase(const ScriptConversion* conversion);
