// Keyboard navigation of the story window: every move lands on a navigable word (a word item that
// is not a link) or beeps and leaves the current word where it was.
#include "ui/story/StoryWindow.h"

#include "ui/story/StoryExtractTools.h"

#include "QVData/QVDoc.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/winconst.h"

#include <algorithm>

namespace {

// An item may be drawn as several glyph blocks, and only the first piece of a split item counts as
// its start. Counting starts therefore counts items: three pieces of one word give one, not three.
bool StartsItem(const GlyphBlock& block) { return block.isItem && !(block.splitPiece && !block.firstPiece); }

// The sign bit of the key state means the key is down. The low bit, which only toggles, leaves the
// value non-negative and does not count.
bool KeyHeld(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

}  // namespace

// ---- Keys ----

void StoryWindow::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    switch (key) {
    case VK_CONTROL:
        // The owner view hears of Control going down with lParam 1, and OnKeyUp sends the matching
        // 0. Keyboard auto-repeat can send the 1 several times before the 0.
        if (CWnd* view = GetOwnerView())
            view->SendMessage(WM_STORY_CONTROL_KEY, 0, 1);
        return;
    case VK_LEFT: RunMove(&StoryWindow::MoveLeft); return;
    case VK_RIGHT: RunMove(&StoryWindow::MoveRight); return;
    case VK_UP: RunMove(&StoryWindow::LineUp); return;
    case VK_DOWN: RunMove(&StoryWindow::LineDown); return;
    case VK_SPACE: RunMove(shift ? &StoryWindow::PreviousWord : &StoryWindow::NextWord); return;
    case VK_HOME: RunMove(ctrl ? &StoryWindow::FirstWord : &StoryWindow::LineStart); return;
    case VK_END: RunMove(ctrl ? &StoryWindow::LastWord : &StoryWindow::LineEnd); return;
    case VK_PRIOR: RunMove(&StoryWindow::PageUp); return;
    case VK_NEXT: RunMove(&StoryWindow::PageDown); return;
    case VK_TAB: RunMove(shift ? &StoryWindow::PreviousSegment : &StoryWindow::NextSegment); return;
    // Keys that are not handled here must reach the base class, or its own key handling would be
    // lost.
    default: UnicodeLinkStatic::OnKeyDown(key, repeatCount, flags); return;
    }
}

void StoryWindow::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (key != VK_CONTROL) {
        UnicodeLinkStatic::OnKeyUp(key, repeatCount, flags);
        return;
    }
    if (CWnd* view = GetOwnerView())
        view->SendMessage(WM_STORY_CONTROL_KEY, 0, 0);
}

void StoryWindow::OnChar(UINT character, UINT, UINT)
{
    // Space and Tab were taken as keys.
    if (character == u' ' || character == u'\t')
        return;
    Default();
}

// ---- Blocks and items ----

int32_t StoryWindow::ItemOfBlock(const GlyphLine& line, int32_t index)
{
    // Item numbers are not stored in the blocks, so they are counted up from the line's first
    // item. With start 40 and the blocks word, non-item, first piece, second piece, word, index 4
    // gives 40 + 1 + 0 + 1 + 0 = 42. The result is the block's own item only if the block starts
    // one: index 3, the second piece, also gives 42, one past its item 41.
    int32_t item = line.info.start;
    for (int32_t k = 0; k < index && k < line.GetBlockCount(); ++k)
        item += StartsItem(*line.GetBlock(k)) ? 1 : 0;
    return item;
}

bool StoryWindow::IsNavigable(const GlyphLine& line, int32_t index)
{
    // Callers may pass an index from a failed search or past the line's end; it simply counts as
    // not navigable.
    if (index < 0 || index >= line.GetBlockCount())
        return false;
    const GlyphBlock& block = *line.GetBlock(index);
    // StartsItem has to come first, because ItemOfBlock gives the right item number for the link
    // test only on a block that starts an item.
    return StartsItem(block) && block.IsWordOrNumber() && !StoryTools().IsLinkAt(ItemOfBlock(line, index));
}

// Searches by position on screen, so it also works in lines that mix writing directions. The start
// position itself is left out: the number of visual blocks as fromVisual searches the whole line
// from its right edge. The result is a block index, not a visual position, or -1.
int32_t StoryWindow::FindWordLeft(const GlyphLine& line, int32_t fromVisual)
{
    const std::vector<GlyphBlock*>& visual = line.Visual();
    for (int32_t v = std::min<int32_t>(fromVisual, static_cast<int32_t>(visual.size())) - 1; v >= 0; --v) {
        const int32_t index = visual[static_cast<size_t>(v)]->index;
        if (IsNavigable(line, index))
            return index;
    }
    return -1;
}

// Mirror of FindWordLeft: a start of -1 takes in the whole line from its left edge.
int32_t StoryWindow::FindWordRight(const GlyphLine& line, int32_t fromVisual)
{
    const std::vector<GlyphBlock*>& visual = line.Visual();
    for (int32_t v = std::max(fromVisual + 1, 0); v < static_cast<int32_t>(visual.size()); ++v) {
        const int32_t index = visual[static_cast<size_t>(v)]->index;
        if (IsNavigable(line, index))
            return index;
    }
    return -1;
}

// Goes back in block order, not screen order. On the way *reached takes the number of each item
// start passed, links and non-words included, so after a failed search it tells how far back the
// line went. It stays as it was if no item start was passed, so the caller must set it first.
int32_t StoryWindow::FindWordBefore(const GlyphLine& line, int32_t fromIndex, int32_t* reached)
{
    for (int32_t k = std::min(fromIndex, line.GetBlockCount()) - 1; k >= 0; --k) {
        if (!StartsItem(*line.GetBlock(k)))
            continue;
        *reached = ItemOfBlock(line, k);
        if (IsNavigable(line, k))
            return k;
    }
    return -1;
}

// Forward search in block order, beginning after fromIndex; -1 takes in the whole line.
int32_t StoryWindow::FindWordAfter(const GlyphLine& line, int32_t fromIndex)
{
    for (int32_t k = std::max(fromIndex + 1, 0); k < line.GetBlockCount(); ++k) {
        if (IsNavigable(line, k))
            return k;
    }
    return -1;
}

// Blocks that are not navigable are listed too, marked as such. That keeps the extents in step
// with Visual(), so the position found can be used directly to look up the block.
int32_t StoryWindow::FindNearestWord(const GlyphLine& line, int32_t left, int32_t right)
{
    std::vector<StoryBlockExtent> extents;
    for (const GlyphBlock* block : line.Visual())
        extents.push_back(
            StoryBlockExtent{block->Info().GetLeft(), block->Info().GetRight(), IsNavigable(line, block->index)});
    const int32_t found = FindNearestStoryBlock(extents, left, right);
    return found < 0 ? -1 : line.Visual()[static_cast<size_t>(found)]->index;
}

// ---- Moving ----

void StoryWindow::RunMove(void (StoryWindow::*move)())
{
    // Without a current word there is no starting point, so the key does nothing and there is no
    // beep.
    if (!IsWordItem(GetCurrentItem()))
        return;
    Guarded([&] {
        PrepareMove();
        (this->*move)();
    });
}

void StoryWindow::PrepareMove()
{
    // The loaded line may be empty or belong to another item, so it is reused only when its index
    // matches the current item's line. The block is located in it afterwards, and the old span is
    // taken before the move changes the current item.
    const int32_t line = StoryTools().FindLineOfPosition(GetCurrentItem());
    if (mCurrentLine.GetBlockCount() == 0 || mCurrentLine.info.lineIndex != line)
        LoadLine(line);
    LocateCurrentBlock();
    RememberOldSpan();
}

// The index refers to mCurrentLine, so the line that was searched must still be the loaded one.
// The document gets the new item first, and only then is the current block located again.
void StoryWindow::MoveTo(int32_t index, int mode)
{
    mDocument->SetCurrentItem(ItemOfBlock(mCurrentLine, index));
    LocateCurrentBlock();
    NotifyAndScroll(mode);
}

void StoryWindow::NotifyAndScroll(int mode)
{
    // Whoever receives the notification may destroy this window. The handle is kept in a local so
    // that the check afterwards does not have to read the member.
    const HWND self = m_hWnd;
    Notify(WM_STORY_CURRENT_WORD_CHANGED);
    if (IsWindow(self))
        ScrollToCurrent(mode);
}

// A failed search leaves mCurrentLine on some other line or with nothing loaded. The current item
// itself was not changed, so reloading its line restores the state from before the key.
void StoryWindow::Fail()
{
    LoadCurrentItemLine();
    MessageBeep(MB_ICONEXCLAMATION);
}

void StoryWindow::MoveLeft() { MoveSideways(true); }

void StoryWindow::MoveRight() { MoveSideways(false); }

void StoryWindow::MoveSideways(bool left)
{
    // Read before the loop below replaces mCurrentLine, so the starting line sets the direction
    // for the whole move.
    const bool leftToRight = mCurrentLine.info.paragraphDirection != GlyphStrip::kRightToLeft;
    int32_t found =
        left ? FindWordLeft(mCurrentLine, mCurrentVisualIndex) : FindWordRight(mCurrentLine, mCurrentVisualIndex);
    if (found >= 0) {
        MoveTo(found, 0);
        return;
    }
    // On to the line that continues on this side, searched from its far end.
    const int32_t step = left == leftToRight ? -1 : 1;
    // Moving left goes to the previous line in a left-to-right paragraph but to the next in a
    // right-to-left one; moving right is the reverse. The loop ends when LoadLine refuses an index
    // outside the text.
    for (int32_t line = CurrentLineIndex() + step; LoadLine(line); line += step) {
        found = left ? FindWordLeft(mCurrentLine, static_cast<int32_t>(mCurrentLine.Visual().size()))
                     : FindWordRight(mCurrentLine, -1);
        if (found >= 0) {
            MoveTo(found, 0);
            return;
        }
    }
    Fail();
}

// Follows block order, unlike MoveRight, which follows the screen. Later lines are loaded only
// while nothing has been found, and each is searched from its start.
void StoryWindow::NextWord()
{
    int32_t found = FindWordAfter(mCurrentLine, mCurrentBlockIndex);
    for (int32_t line = CurrentLineIndex() + 1; found < 0 && LoadLine(line); ++line)
        found = FindWordAfter(mCurrentLine, -1);
    if (found < 0) {
        Fail();
        return;
    }
    MoveTo(found, 0);
}

void StoryWindow::PreviousWord()
{
    // Starts at the current item, so a line with no item start before the current block does not
    // look as if it had gone below the first valid item.
    int32_t reached = GetCurrentItem();
    int32_t found = FindWordBefore(mCurrentLine, mCurrentBlockIndex, &reached);
    if (found < 0 && reached < mDocument->GetFirstValidItem()) {
        // Only items before the title's first word are left: that word again.
        mDocument->SetCurrentItem(mDocument->GetFirstValidItem());
        LoadCurrentItemLine();
        NotifyAndScroll(0);
        return;
    }
    // Here the whole line is searched from its last block, so the block count is passed as the
    // exclusive start.
    for (int32_t line = CurrentLineIndex() - 1; found < 0 && LoadLine(line); --line)
        found = FindWordBefore(mCurrentLine, mCurrentLine.GetBlockCount(), &reached);
    if (found < 0) {
        Fail();
        return;
    }
    MoveTo(found, 0);
}

void StoryWindow::LineUp() { LineVertical(-1); }

void StoryWindow::LineDown() { LineVertical(1); }

void StoryWindow::LineVertical(int32_t step)
{
    // The edges are copied before LoadLine changes the line, so lines without a word can be
    // skipped without losing the horizontal place. They come from the current word at each key
    // press; no column is remembered between presses.
    const int32_t left = mCurrentBlock.Info().GetLeft();
    const int32_t right = mCurrentBlock.Info().GetRight();
    for (int32_t line = CurrentLineIndex() + step; LoadLine(line); line += step) {
        const int32_t found = FindNearestWord(mCurrentLine, left, right);
        if (found >= 0) {
            MoveTo(found, 0);
            return;
        }
    }
    Fail();
}

void StoryWindow::PageUp() { PageMove(-1); }

void StoryWindow::PageDown() { PageMove(1); }

void StoryWindow::PageMove(int32_t step)
{
    const int32_t count = GetLineCount();
    // With no lines the upper bound below would be -1, and std::clamp must not be given a low
    // bound above its high one.
    if (count == 0)
        return;
    const int32_t target = std::clamp(CurrentLineIndex() + step * GetVisibleLineCount(), 0, count - 1);
    // The target line, then the lines beyond it in the direction of the move, then those behind.
    std::vector<int32_t> order{target};
    for (int32_t line = target + step; line >= 0 && line < count; line += step)
        order.push_back(line);
    for (int32_t line = target - step; line >= 0 && line < count; line -= step)
        order.push_back(line);
    for (int32_t line : order) {
        if (!LoadLine(line))
            continue;
        const int32_t found = FindWordAfter(mCurrentLine, -1);
        if (found >= 0) {
            MoveTo(found, 4);
            return;
        }
    }
    // No line has a word to go to: nothing changes, and there is no beep.
    LoadCurrentItemLine();
}

// Looks from the line's first block for a word in the same script conversion as the current one,
// compared by pointer. If none lies before the current word, the word stays, but the notification
// and the scroll still happen, without a beep.
void StoryWindow::LineStart()
{
    const ScriptConversion* script = mCurrentBlock.GetConversion();
    for (int32_t k = 0; k < mCurrentBlockIndex; ++k) {
        if (IsNavigable(mCurrentLine, k) && mCurrentLine.GetBlock(k)->GetConversion() == script) {
            MoveTo(k, 0);
            return;
        }
    }
    NotifyAndScroll(0);
}

// The same rule as LineStart, searched from the last block back to the current one.
void StoryWindow::LineEnd()
{
    const ScriptConversion* script = mCurrentBlock.GetConversion();
    for (int32_t k = mCurrentLine.GetBlockCount() - 1; k > mCurrentBlockIndex; --k) {
        if (IsNavigable(mCurrentLine, k) && mCurrentLine.GetBlock(k)->GetConversion() == script) {
            MoveTo(k, 0);
            return;
        }
    }
    NotifyAndScroll(0);
}

void StoryWindow::FirstWord()
{
    const int32_t first = mDocument->GetFirstValidItem();
    mDocument->SetCurrentItem(first);
    // MoveSideways starts from the loaded line and block, so they must match the first item before
    // it runs. It is needed only when that item is a link, which may not become the current word.
    LoadCurrentItemLine();
    if (StoryTools().IsLinkAt(first))
        MoveSideways(false);
    LoadCurrentItemLine();
    NotifyAndScroll(1);
}

void StoryWindow::LastWord()
{
    const int32_t last = mDocument->GetLastValidItem();
    mDocument->SetCurrentItem(last);
    // As in FirstWord, the line is loaded before a link at the end is left, here towards the left.
    LoadCurrentItemLine();
    if (StoryTools().IsLinkAt(last))
        MoveSideways(true);
    LoadCurrentItemLine();
    NotifyAndScroll(2);
}

void StoryWindow::NextSegment()
{
    // The document moves its current item itself, so on success only the line has to be loaded
    // again.
    if (!mDocument->GoToNextSegment()) {
        Fail();
        return;
    }
    LoadCurrentItemLine();
    NotifyAndScroll(3);
}

void StoryWindow::PreviousSegment()
{
    const int32_t segment = mDocument->GetSegmentOfWord(GetCurrentItem());
    // There is no segment before the first, so this beeps. From segment 1 the target is simply the
    // first valid item.
    if (segment == 0) {
        Fail();
        return;
    }
    int32_t item = mDocument->GetFirstValidItem();
    if (segment > 1) {
        // The last word of the segment two back, then the first word after it.
        mDocument->GoToPreviousSegment();
        mDocument->GoToPreviousSegment();
        item = GetCurrentItem() + 1;
        // From segment 3 the two steps back end in segment 1, and the next word item opens segment
        // 2. Items that are not words are skipped; the loop has no bound of its own and relies on
        // a word following.
        while (mDocument->GetItemTypeChecked(item) != kItemWord)
            ++item;
    }
    mDocument->SetCurrentItem(item);
    LoadCurrentItemLine();
    NotifyAndScroll(3);
}

// ---- After the scroll bar was let go ----

void StoryWindow::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The base handler may let the window be destroyed, so the handle is kept and tested before
    // any member is used. Only the end of a scroll matters, not each step while dragging.
    const HWND self = m_hWnd;
    UnicodeLinkStatic::OnVScroll(code, pos, bar);
    if (code != static_cast<UINT>(SB_ENDSCROLL) || !IsWindow(self) || !IsWordItem(GetCurrentItem()))
        return;
    Guarded([&] { OnEndScroll(); });
}

void StoryWindow::OnEndScroll()
{
    const int32_t firstVisible = GetFirstVisibleLine();
    const int32_t lastVisible = GetLastVisibleLine();
    const int32_t line = StoryTools().FindLineOfPosition(GetCurrentItem());
    // While the current word's line is still in view, scrolling does not change the current word.
    if (firstVisible > lastVisible || (line >= firstVisible && line <= lastVisible))
        return;
    RememberOldSpan();
    StoryExtractTools& tools = StoryTools();
    int32_t start = 0;
    int32_t next = 0;
    // The first call gives the start of the top line, the second the end of the bottom line. The
    // value in next is only a placeholder between them, and limit is exclusive.
    tools.GetLineItems(firstVisible, &start, &next);
    int32_t limit = 0;
    tools.GetLineItems(lastVisible, &next, &limit);
    // Keeps the search off items after the last valid one: a limit of 120 with last valid item 110
    // becomes 111.
    limit = std::min(limit, mDocument->GetLastValidItem() + 1);
    // Asks the document about item numbers instead of using IsNavigable, which would need each
    // visible line loaded as glyph blocks.
    const auto navigable = [&](int32_t item) {
        return mDocument->GetItemTypeChecked(item) == kItemWord && !tools.IsLinkAt(item);
    };
    int32_t chosen = -1;
    if (line < firstVisible) {
        // The first word at or after the top of the view.
        for (int32_t item = std::max(start, 0); item < limit && chosen < 0; ++item)
            chosen = navigable(item) ? item : -1;
    } else {
        // The last word at or before the bottom of the view.
        for (int32_t item = limit - 1; item >= std::max(start, 0) && chosen < 0; --item)
            chosen = navigable(item) ? item : -1;
    }
    // If the view holds no navigable word, the current item stays, and the steps below still run
    // for it.
    if (chosen >= 0)
        mDocument->SetCurrentItem(chosen);
    LoadCurrentItemLine();
    NotifyAndScroll(5);
}
