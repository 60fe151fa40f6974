// One display line: its blocks in logical order (owned) and in visual order, the block-level
// bidirectional ordering that makes the visual order, the placement of the blocks and the
// three-pass draw. A left-to-right paragraph lists its runs from left to right and a right-to-left
// paragraph from right to left; the blocks of a right-to-left run stand in reverse order; neutral
// blocks take the direction of the runs on both sides when they agree, else the paragraph's.
#pragma once

#include "ui/GlyphBlock.h"
#include "ui/LineInfo.h"

#include "platform/window/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;

class GlyphLine : public CObject {
    DECLARE_DYNAMIC(GlyphLine)

public:
    GlyphLine() = default;
    GlyphLine(const GlyphLine& other);
    GlyphLine& operator=(const GlyphLine& other);
    ~GlyphLine() override = default;

    void Clear();
    // Clears the line, moving its blocks into `out` for reuse.
    void ReleaseBlocks(std::vector<std::unique_ptr<GlyphBlock>>& out);
    // Takes the block; its index becomes its place in the logical order.
    void AppendBlock(std::unique_ptr<GlyphBlock> block);
    // Resolves the waiting neutral blocks with the paragraph direction and ends the last run.
    void Finish();
    // From the logical order only (width and character count reduced); the block is given back.
    std::unique_ptr<GlyphBlock> RemoveLastBlock();
    // Also from the visual order and the working arrays.
    std::unique_ptr<GlyphBlock> RemoveLastBlockEverywhere();

    // Places the blocks in visual order from x (leftToRight) or leftwards from x, and marks the
    // first and last blocks so that points beside the line hit them.
    void Place(bool leftToRight, int32_t x, int32_t y, int32_t lineHeight, int32_t ascent, CDC& dc);
    // Breaks and whitespace first, then plain blocks, then italic blocks by their left edge.
    void Draw(CDC& dc);

    // ---- Look-ups (positions counted from the line's blockChars) ----
    GlyphBlock* BlockAtPoint(POINT point, int32_t* start) const;
    GlyphBlock* BlockAtPosition(int32_t pos, int32_t* start) const;
    int32_t PositionOfBlock(const GlyphBlock* block) const;
    int32_t VisualPositionOf(int32_t blockIndex) const;
    // 1: the previous block in visual order, else the next; null at the ends.
    GlyphBlock* NeighbourBlock(int direction, const GlyphBlock* block) const;
    // 1: the last block in visual order, else the first.
    GlyphBlock* EdgeBlock(int direction) const;
    GlyphBlock* BlockBeyondLine(POINT point) const;

    int32_t GetBlockCount() const { return static_cast<int32_t>(mBlocks.size()); }
    GlyphBlock* GetBlock(int32_t i) const { return mBlocks[static_cast<size_t>(i)].get(); }
    GlyphBlock* LastBlock() const { return mBlocks.empty() ? nullptr : mBlocks.back().get(); }
    const std::vector<GlyphBlock*>& Visual() const { return mVisual; }

    LineInfo info;
    int32_t runDirection = 0;
    int32_t width = 0;
    int32_t charCount = 0;

private:
    void AddToRun(GlyphBlock* block, int32_t direction);
    void FlushRun();
    void ResolvePending(int32_t direction);
    int32_t ParagraphDirection() const
    {
        return info.paragraphDirection == GlyphStrip::kRightToLeft ? GlyphStrip::kRightToLeft
                                                                   : GlyphStrip::kLeftToRight;
    }

    std::vector<std::unique_ptr<GlyphBlock>> mBlocks;
    std::vector<GlyphBlock*> mVisual;
    std::vector<GlyphBlock*> mLtrRun;
    std::vector<GlyphBlock*> mRtlRun;  // kept reversed
    std::vector<GlyphBlock*> mPending;
};
