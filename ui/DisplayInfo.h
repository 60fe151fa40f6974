// What a glyph block hands to the text device: its 16-bit glyph codes in display order, its
// rectangle in the line and its colour runs. Codes are drawn and measured as they are (the text
// device draws one glyph per code, left to right); 8-bit bytes exist only for the plain-text export.
//
// The rectangle carries two marks that line placement sets: the stored left of a line's first
// block is negated (a real negative left is flagged instead) and the stored right of the line's
// last block is raised by kRightMark, so that hit tests on the stored rectangle catch points left
// and right of the line. GetLeft, GetRight and GetRect give the true values.
//
// Every block is drawn shifted by one drawing origin shared by all blocks (the scroll origin of the
// display being painted), set with SetDrawOrigin.
#pragma once

#include "platform/Geometry.h"
#include "platform/window/Object.h"
#include "platform/windef.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;

struct ColourRun {
    int32_t count = 0;  // glyph codes the run covers
    COLORREF text = 0;
    COLORREF back = 0;
};

class DisplayInfo : public CObject {
public:
    static constexpr int32_t kRightMark = 0x7FFF;
    static constexpr COLORREF kDefaultTabFill = 0xFFFFFF;

    DisplayInfo() = default;
    DisplayInfo(const DisplayInfo&) = default;
    DisplayInfo& operator=(const DisplayInfo&) = default;
    ~DisplayInfo() override = default;

    void SetCodes(const uint16_t* codes, int32_t count) { mCodes.assign(codes, codes + count); }
    // Empty again, keeping the room already allocated.
    void Reset()
    {
        mCodes.clear();
        mRect = RECT{};
        mNegativeLeftIsReal = 0;
        mTextOffset = 0;
        mRuns.clear();
    }
    const std::vector<uint16_t>& GetCodes() const { return mCodes; }
    std::vector<uint16_t>& MutableCodes() { return mCodes; }
    int32_t GetCodeCount() const { return static_cast<int32_t>(mCodes.size()); }

    // The stored (marked) rectangle and its parts.
    RECT& StoredRect() { return mRect; }
    const RECT& StoredRect() const { return mRect; }
    void SetRect(int left, int top, int right, int bottom) { mRect = RECT{left, top, right, bottom}; }
    void SetNegativeLeftIsReal(bool real) { mNegativeLeftIsReal = real ? 1 : 0; }
    void SetTextOffset(int32_t offset) { mTextOffset = offset; }

    int32_t GetLeft() const;
    int32_t GetRight() const;
    RECT GetRect() const;
    int32_t GetWidth() const { return GetRight() - GetLeft(); }
    bool HitRectContains(POINT point) const;

    std::vector<ColourRun>& Runs() { return mRuns; }
    const std::vector<ColourRun>& Runs() const { return mRuns; }
    void SetBackgroundOfAllRuns(COLORREF colour);
    // The first run's background, white without runs.
    COLORREF TabFillColour() const;

    // Draws the codes run by run from the rectangle's left and the text offset, shifted by the
    // drawing origin, with the font selected in the context.
    void Draw(CDC& dc) const;
    // Fills the true rectangle, shifted by the drawing origin, with TabFillColour.
    void FillTab(CDC& dc) const;
    // The column, counted in spaces of the selected font, at which the block ends.
    int32_t RightEdgeInSpaces(CDC& dc) const;

    static void SetDrawOrigin(POINT origin);
    static POINT GetDrawOrigin();

private:
    std::vector<uint16_t> mCodes;
    RECT mRect;
    uint8_t mNegativeLeftIsReal = 0;
    int32_t mTextOffset = 0;
    std::vector<ColourRun> mRuns;
};
