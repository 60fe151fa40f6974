/*
 * Stores the edit control's text in one fixed array with a movable gap at the caret and feeds it
 * to the inherited layout engine. SetCaret shifts units across the gap, Insert fills its front,
 * and the deletions widen it at either end. Readers go through UnitAt or copy the two halves. The
 * edits here do not touch the line table, so laying out again is a separate call.
 */
#include "ui/EditExtractTools.h"

#include "ui/TextInputServices.h"

#include "foundation/UnicodeCharDatabase.h"

#include <algorithm>
#include <cstring>

namespace {

bool ExtendsCluster(char16_t unit)
{
    // A control unit that counts as whitespace stays a cluster of its own, so deleting a letter
    // does not take it along.
    return UnicodeCharDatabase::IsNonSpacingOrControl(unit) && !UnicodeCharDatabase::IsWhitespace(unit);
}

}  // namespace

UnicodeEditExtractTools::UnicodeEditExtractTools(const DefaultConversionList* conversions)
    : UnicodeStaticExtractTools(conversions)
{
    GetTextInputServices().SetAccentCycling(false);
    GetTextInputServices().ResetAccentCycle();
}

// ---- The layout engine's operations ----

void UnicodeEditExtractTools::LayoutAll(const RECT& rect, int32_t scrollBarWidth)
{
    // LastBlockNotSpace gathers the maximum during the pass, so it has to start from zero.
    mWidestLine = 0;
    UnicodeStaticExtractTools::LayoutAll(rect, scrollBarWidth);
}

void UnicodeEditExtractTools::ReplaceText(const char16_t* text, int32_t length)
{
    GetStyleRunsToChange().RemoveAll();
    RestartStyles();
    const int32_t n = text ? std::clamp(length, 0, kCapacity) : 0;
    mBuffer.fill(0);
    if (n > 0)
        std::memcpy(mBuffer.data(), text, static_cast<size_t>(n) * sizeof(char16_t));
    mGapStart = n;
    mGapEnd = kCapacity;
    GetTextInputServices().SetAccentCycling(false);
    GetTextInputServices().ResetAccentCycle();
}

char16_t UnicodeEditExtractTools::UnitAt(int32_t position) const
{
    // The sum is the text length. With mGapStart 3 and mGapEnd 3998 it is 5, and position 3 reads
    // mBuffer[3998].
    if (position < 0 || position >= mGapStart + kCapacity - mGapEnd)
        return 0;
    return position < mGapStart ? mBuffer[static_cast<size_t>(position)]
                                : mBuffer[static_cast<size_t>(position + mGapEnd - mGapStart)];
}

void UnicodeEditExtractTools::GetText(UnicodeString& out)
{
    out.Empty();
    out.ConcatInPlace(mBuffer.data(), static_cast<uint32_t>(mGapStart));
    out.ConcatInPlace(mBuffer.data() + mGapEnd, static_cast<uint32_t>(kCapacity - mGapEnd));
}

void UnicodeEditExtractTools::GetTextRange(int32_t first, int32_t last, UnicodeString& out)
{
    out.Empty();
    first = std::max(first, 0);
    last = std::min(last, GetTextLength());
    for (int32_t i = first; i < last; ++i)
        out.AppendChar(UnitAt(i));
}

char16_t UnicodeEditExtractTools::PeekChar() { return UnitAt(info.start); }

// LineOverflows asks this once a line is wider than the available width, so it also records the
// widest line. Answering the wrap flag means that lines never overflow when wrapping is off.
bool UnicodeEditExtractTools::LastBlockNotSpace()
{
    const GlyphLine& line = LineInProgress();
    int32_t width = line.width;
    const bool wrap = NewlineEndsParagraph();
    // FindWrapBlock will carry the last block to the next line, so its width does not count here:
    // 210 with a last block of 30 counts as 180.
    if (wrap && line.LastBlock())
        width -= line.LastBlock()->GetWidth();
    mWidestLine = std::max(mWidestLine, width);
    return wrap;
}

// ---- The buffer ----

void UnicodeEditExtractTools::ZeroGap()
{
    std::fill(mBuffer.begin() + mGapStart, mBuffer.begin() + mGapEnd, char16_t{0});
}

void UnicodeEditExtractTools::SetCaret(int32_t offset)
{
    offset = std::clamp(offset, 0, GetTextLength());
    if (offset == mGapStart)
        return;
    GetTextInputServices().ResetAccentCycle();
    if (offset < mGapStart) {
        const int32_t moved = mGapStart - offset;
        // The two ranges can overlap when more units move than the gap holds, hence memmove. From
        // mGapStart 5 and mGapEnd 3998 to offset 2, three units go to 3995 and mGapEnd becomes
        // 3995.
        std::memmove(mBuffer.data() + mGapEnd - moved, mBuffer.data() + offset, static_cast<size_t>(moved) * 2);
        mGapStart = offset;
        mGapEnd -= moved;
    } else {
        const int32_t moved = offset - mGapStart;
        std::memmove(mBuffer.data() + mGapStart, mBuffer.data() + mGapEnd, static_cast<size_t>(moved) * 2);
        mGapStart += moved;
        mGapEnd += moved;
    }
    ZeroGap();
}

int32_t UnicodeEditExtractTools::Insert(const char16_t* units, int32_t n)
{
    const int32_t length = GetTextLength();
    if (!units || n <= 0 || length >= mMaxLength)
        return 0;
    // This also keeps the copy inside the gap, since mMaxLength never exceeds kCapacity. At length
    // 3998 of 4000, five units are cut to two.
    n = std::min(n, mMaxLength - length);
    std::memcpy(mBuffer.data() + mGapStart, units, static_cast<size_t>(n) * sizeof(char16_t));
    mGapStart += n;
    GetTextInputServices().ResetAccentCycle();
    return n;
}

void UnicodeEditExtractTools::RemoveBeforeCaret(int32_t n)
{
    // Counts units, not clusters; asking for more than stand before the caret removes nothing.
    if (n <= 0 || mGapStart < n)
        return;
    mGapStart -= n;
    ZeroGap();
}

void UnicodeEditExtractTools::DeleteRange(int32_t first, int32_t last)
{
    first = std::clamp(first, 0, GetTextLength());
    // A reversed range becomes empty: nothing is deleted, but the caret still moves to `first`.
    last = std::clamp(last, first, GetTextLength());
    SetCaret(first);
    mGapEnd += last - first;
    ZeroGap();
}

int32_t UnicodeEditExtractTools::ClusterEndAfterCaret() const
{
    // An index into mBuffer, not a text position. The first unit is taken whatever it is, so the
    // caller must check that one exists.
    int32_t end = mGapEnd + 1;
    while (end < kCapacity && ExtendsCluster(mBuffer[static_cast<size_t>(end)]))
        ++end;
    return end;
}

int32_t UnicodeEditExtractTools::ClusterStartBeforeCaret() const
{
    int32_t start = mGapStart - 1;
    while (start > 0 && ExtendsCluster(mBuffer[static_cast<size_t>(start)]))
        --start;
    return start;
}

BOOL UnicodeEditExtractTools::DeleteAfterCaret()
{
    if (mGapEnd >= kCapacity)
        return FALSE;
    mGapEnd = ClusterEndAfterCaret();
    ZeroGap();
    return TRUE;
}

BOOL UnicodeEditExtractTools::DeleteBeforeCaret()
{
    if (mGapStart <= 0)
        return FALSE;
    mGapStart = ClusterStartBeforeCaret();
    ZeroGap();
    return TRUE;
}

// Offset 0 needs no search, which might have to lay out more lines.
int32_t UnicodeEditExtractTools::GetCaretLine() { return mGapStart == 0 ? 0 : FindLineOfPosition(mGapStart); }

int32_t UnicodeEditExtractTools::AdjacentLine(int32_t line, int direction)
{
    const LineInfo* entry = GetLineEntry(line);
    if (!entry)
        return line;
    const bool rightToLeft = entry->paragraphDirection == GlyphStrip::kRightToLeft;
    const bool previous = (direction == 1) != rightToLeft;
    const int32_t other = previous ? line - 1 : line + 1;
    return other >= 0 && other < GetLineCount() ? other : line;
}

int32_t UnicodeEditExtractTools::CycleAccentBeforeCaret(int direction, UnicodeString* oldText)
{
    if (mGapStart <= 0)
        return 0;
    const int32_t start = ClusterStartBeforeCaret();
    const UnicodeString cluster(mBuffer.data() + start, mGapStart - start);
    const uint32_t scripts = GetScriptFlagsOfText(cluster);
    if (scripts == 0)
        return 0;
    if (GetTextLength() - cluster.GetLength() >= static_cast<uint32_t>(mMaxLength))
        return 0;
    // Set before a variant is looked for, so it can hold the cluster even when the answer is 0.
    if (oldText)
        *oldText = cluster;
    TextInputServices& services = GetTextInputServices();
    UnicodeString variant;
    services.CycleAccent(cluster, direction, scripts, variant);
    if (variant.GetLength() == 0)
        return 0;
    services.SetAccentCycling(true);
    DeleteBeforeCaret();
    const int32_t inserted = Insert(variant.GetData(), static_cast<int32_t>(variant.GetLength()));
    services.SetAccentCycling(false);
    return inserted;
}

// Text already longer stays as it is; Insert then writes nothing until it is shorter.
void UnicodeEditExtractTools::SetMaxLength(int32_t maxLength) { mMaxLength = std::clamp(maxLength, 0, kCapacity); }
