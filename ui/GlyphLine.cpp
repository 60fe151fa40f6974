/*
 * Collects the blocks of one line in text order and works out their display order while they are
 * appended. mBlocks owns the blocks; the visual, run and pending arrays only point into it. A
 * block with a direction joins the current run, and neutral ones wait until the next such block or
 * Finish settles them. Finished runs go into mVisual, so Finish must come after the last append
 * and before Place, which positions what mVisual holds. Position lookups walk the blocks in text
 * order, neighbour lookups in display order.
 */
#include "ui/GlyphLine.h"

#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(GlyphLine, CObject)

namespace {

void EraseBlock(std::vector<GlyphBlock*>& blocks, const GlyphBlock* block)
{
    blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
}

}  // namespace

GlyphLine::GlyphLine(const GlyphLine& other) : CObject(other) { *this = other; }

GlyphLine& GlyphLine::operator=(const GlyphLine& other)
{
    if (this == &other)
        return *this;
    Clear();
    for (const auto& block : other.mBlocks)
        mBlocks.push_back(std::make_unique<GlyphBlock>(*block));
    // The working arrays are rebuilt by block index.
    auto rebuild = [this](const std::vector<GlyphBlock*>& from, std::vector<GlyphBlock*>& to) {
        // The pointers belong to the other line, so each is replaced by the copy at the same
        // index. This relies on index being the block's place in mBlocks, as AppendBlock sets it.
        for (const GlyphBlock* block : from) {
            if (block->index >= 0 && block->index < GetBlockCount())
                to.push_back(mBlocks[static_cast<size_t>(block->index)].get());
        }
    };
    rebuild(other.mVisual, mVisual);
    rebuild(other.mLtrRun, mLtrRun);
    rebuild(other.mRtlRun, mRtlRun);
    rebuild(other.mPending, mPending);
    info = other.info;
    runDirection = other.runDirection;
    width = other.width;
    charCount = other.charCount;
    return *this;
}

void GlyphLine::Clear()
{
    // The pointer arrays are emptied along with the blocks they point to. The line's info is left
    // as it is.
    mVisual.clear();
    mLtrRun.clear();
    mRtlRun.clear();
    mPending.clear();
    mBlocks.clear();
    runDirection = 0;
    width = 0;
    charCount = 0;
}

void GlyphLine::ReleaseBlocks(std::vector<std::unique_ptr<GlyphBlock>>& out)
{
    for (auto& block : mBlocks)
        out.push_back(std::move(block));
    mBlocks.clear();
    Clear();
}

// The block must be measured already, as its width is added here.
void GlyphLine::AppendBlock(std::unique_ptr<GlyphBlock> block)
{
    GlyphBlock* added = block.get();
    added->index = GetBlockCount();
    mBlocks.push_back(std::move(block));
    width += added->GetWidth();
    charCount += added->GetLength();
    const int32_t direction = added->GetDirection();
    if (direction == GlyphStrip::kNeutral) {
        mPending.push_back(added);
        return;
    }
    // Neutral blocks between two of the same direction take that direction, others the
    // paragraph's. In a left-to-right paragraph a dash between a left-to-right and a right-to-left
    // word becomes left to right. They are added before the new block to keep the text order.
    ResolvePending(runDirection == direction ? direction : ParagraphDirection());
    AddToRun(added, direction);
}

void GlyphLine::ResolvePending(int32_t direction)
{
    for (GlyphBlock* block : mPending) {
        block->SetDirection(direction);
        AddToRun(block, direction);
    }
    mPending.clear();
}

void GlyphLine::AddToRun(GlyphBlock* block, int32_t direction)
{
    // A change of direction closes the run, so at most one of the two run arrays holds blocks at a
    // time.
    if (runDirection != direction)
        FlushRun();
    if (direction == GlyphStrip::kLeftToRight)
        mLtrRun.push_back(block);
    else
        mRtlRun.insert(mRtlRun.begin(), block);
    runDirection = direction;
}

void GlyphLine::FlushRun()
{
    std::vector<GlyphBlock*>& run = mLtrRun.empty() ? mRtlRun : mLtrRun;
    if (run.empty())
        return;
    // For text order A, X, Y, B with X and Y right to left, a left-to-right paragraph gives A Y X
    // B and a right-to-left one B Y X A, because there each later run goes to the left of the
    // earlier ones.
    if (ParagraphDirection() == GlyphStrip::kLeftToRight)
        mVisual.insert(mVisual.end(), run.begin(), run.end());
    else
        mVisual.insert(mVisual.begin(), run.begin(), run.end());
    run.clear();
}

void GlyphLine::Finish()
{
    ResolvePending(ParagraphDirection());
    FlushRun();
}

// The other arrays may still point to the block, so the caller must keep it alive or clear them;
// RemoveLastBlockEverywhere does the latter. The width subtracted is the current one, so the block
// must not have been measured anew since it was appended.
std::unique_ptr<GlyphBlock> GlyphLine::RemoveLastBlock()
{
    if (mBlocks.empty())
        return nullptr;
    std::unique_ptr<GlyphBlock> block = std::move(mBlocks.back());
    mBlocks.pop_back();
    width -= block->GetWidth();
    charCount -= block->GetLength();
    return block;
}

std::unique_ptr<GlyphBlock> GlyphLine::RemoveLastBlockEverywhere()
{
    std::unique_ptr<GlyphBlock> block = RemoveLastBlock();
    if (!block)
        return block;
    EraseBlock(mVisual, block.get());
    EraseBlock(mLtrRun, block.get());
    EraseBlock(mRtlRun, block.get());
    EraseBlock(mPending, block.get());
    return block;
}

// With leftToRight x is the line's left edge, otherwise its right edge; the display order is the
// same. Widths 30 and 20 give lefts 100 and 130 from x 100, and 250 and 280 from x 300.
void GlyphLine::Place(bool leftToRight, int32_t x, int32_t y, int32_t lineHeight, int32_t ascent, CDC& dc)
{
    if (leftToRight) {
        for (GlyphBlock* block : mVisual) {
            const int32_t blockWidth = block->GetWidth();
            block->Place(x, y, lineHeight, ascent, dc);
            x += blockWidth;
        }
    } else {
        for (auto it = mVisual.rbegin(); it != mVisual.rend(); ++it) {
            x -= (*it)->GetWidth();
            (*it)->Place(x, y, lineHeight, ascent, dc);
        }
    }
    for (GlyphBlock* block : mVisual) {
        DisplayInfo& blockInfo = block->Info();
        // A negated left marks the first block that starts at zero or beyond. Blocks before it
        // whose left is truly negative are flagged, so that their sign is not taken for the mark:
        // lefts -30, 10 and 40 become -30 with the flag, -10 and 40.
        if (blockInfo.StoredRect().left < 0) {
            blockInfo.SetNegativeLeftIsReal(true);
            continue;
        }
        blockInfo.StoredRect().left = -blockInfo.StoredRect().left;
        break;
    }
    if (!mVisual.empty())
        mVisual.back()->Info().StoredRect().right += DisplayInfo::kRightMark;
}

void GlyphLine::Draw(CDC& dc)
{
    CFont* remembered = dc.GetCurrentFont();
    std::vector<GlyphBlock*> italics;
    for (const auto& block : mBlocks) {
        // Spaces and breaks go first, so that the text drawn afterwards lies over them.
        if (block->IsBreakOrSpace())
            block->Draw(dc);
    }
    for (const auto& block : mBlocks) {
        if (block->kind == GlyphBlock::kEndOfText || block->IsBreakOrSpace())
            continue;
        if (block->italic) {
            italics.push_back(block.get());
            continue;
        }
        block->Draw(dc);
    }
    // Italic glyphs lean into their neighbours: drawn last, left to right.
    std::stable_sort(italics.begin(), italics.end(), [](const GlyphBlock* a, const GlyphBlock* b) {
        return a->Info().GetLeft() < b->Info().GetLeft();
    });
    for (GlyphBlock* block : italics)
        block->Draw(dc);
    if (remembered)
        dc.SelectObject(remembered);
}

GlyphBlock* GlyphLine::BlockAtPoint(POINT point, int32_t* start) const
{
    // Offsets add up in text order, so this walks mBlocks and not mVisual. Without a hit `start`
    // is left untouched.
    int32_t position = info.blockChars;
    for (const auto& block : mBlocks) {
        if (block->Info().HitRectContains(point)) {
            if (start)
                *start = position;
            return block.get();
        }
        position += block->GetLength();
    }
    return nullptr;
}

// Positions outside the line are drawn to its first or last block. With blockChars 100 and lengths
// 5 and 3, position 106 gives the second block with start 105, and so does 108, just past the end.
GlyphBlock* GlyphLine::BlockAtPosition(int32_t pos, int32_t* start) const
{
    if (mBlocks.empty())
        return nullptr;
    int32_t position = info.blockChars;
    if (pos < position) {
        if (start)
            *start = position;
        return mBlocks.front().get();
    }
    for (const auto& block : mBlocks) {
        if (block->ContainsPosition(pos, position)) {
            if (start)
                *start = position;
            return block.get();
        }
        position += block->GetLength();
    }
    if (start)
        *start = position - mBlocks.back()->GetLength();
    return mBlocks.back().get();
}

int32_t GlyphLine::PositionOfBlock(const GlyphBlock* block) const
{
    int32_t position = info.blockChars;
    for (const auto& candidate : mBlocks) {
        if (candidate.get() == block)
            return position;
        position += candidate->GetLength();
    }
    return -1;
}

int32_t GlyphLine::VisualPositionOf(int32_t blockIndex) const
{
    for (size_t i = 0; i < mVisual.size(); ++i) {
        if (mVisual[i]->index == blockIndex)
            return static_cast<int32_t>(i);
    }
    return -1;
}

GlyphBlock* GlyphLine::NeighbourBlock(int direction, const GlyphBlock* block) const
{
    // A block that is not in mVisual, as before Finish, has no neighbours.
    const auto it = std::find(mVisual.begin(), mVisual.end(), block);
    if (it == mVisual.end())
        return nullptr;
    if (direction == 1)
        return it == mVisual.begin() ? nullptr : *(it - 1);
    return it + 1 == mVisual.end() ? nullptr : *(it + 1);
}

GlyphBlock* GlyphLine::EdgeBlock(int direction) const
{
    if (mVisual.empty())
        return nullptr;
    // The end at which a caret moving in `direction` enters the line: moving left, it starts in
    // the rightmost block. This matches GlyphBlock::CaretToEdge.
    return direction == 1 ? mVisual.back() : mVisual.front();
}

GlyphBlock* GlyphLine::BlockBeyondLine(POINT point) const
{
    if (mVisual.empty())
        return nullptr;
    if (mVisual.back()->Info().GetRight() < point.x)
        return mVisual.back();
    // Any point not to the right of the line gets the first block, even one inside the line.
    return mVisual.front();
}
