/*
 * Holds one text and lays it out either wrapped, in mode 0, or on a single line in the other
 * modes. A single line that is too wide is left alone in modes 1 and 3, set in smaller type in
 * mode 4, cut at a word in mode 5 and shortened with an ellipsis otherwise. Filling a line in mode
 * 4 changes the point size of the tools, which lasts until RestorePointSize is called. The second
 * class chooses between wrapping and one line by a flag of its own.
 */
#include "ui/StaticExtractTools.h"

#include "foundation/ScriptTable.h"
#include "ui/GlyphLine.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool IsLineBreak(char16_t c) { return c == 0x2029 || c == 0x2028 || c == u'\n' || c == u'\r' || c == 0x0085; }

}  // namespace

UnicodeStaticExtractTools::UnicodeStaticExtractTools(const DefaultConversionList* conversions)
    : UnicodeStaticExtractTools(SharedConversions::OwnCopyOf(conversions))
{
}

UnicodeStaticExtractTools::UnicodeStaticExtractTools(SharedConversions shared)
    : UnicodeDisplayFormattedTextExtractTools(std::move(shared))
{
}

bool UnicodeStaticExtractTools::LastBlockNotSpace()
{
    if (mLayoutMode != 0)
        return false;  // one-line modes never wrap
    return UnicodeDisplayFormattedTextExtractTools::LastBlockNotSpace();
}

void UnicodeStaticExtractTools::ReplaceText(const char16_t* text, int32_t length)
{
    GetStyleRunsToChange().RemoveAll();
    SetTextCopy(text, length);
}

char16_t UnicodeStaticExtractTools::PeekChar()
{
    const int32_t at = info.start;
    return at >= 0 && at < GetTextLength() ? mText[static_cast<size_t>(at)] : char16_t(0);
}

void UnicodeStaticExtractTools::GetText(UnicodeString& out)
{
    out = UnicodeString(mText.data(), static_cast<int>(mText.size()));
}

void UnicodeStaticExtractTools::SetTextWithRuns(const char16_t* text, int32_t length, const StyleRunList& runs)
{
    // The runs still fit the text after SetTextCopy, because line breaks are replaced one for one
    // and the length stays the same.
    GetStyleRunsToChange().Assign(runs.GetRuns());
    SetTextCopy(text, length);
}

void UnicodeStaticExtractTools::GetTextRange(int32_t first, int32_t last, UnicodeString& out)
{
    // Clamping the end against the start makes a reversed range empty.
    first = std::clamp(first, 0, GetTextLength());
    last = std::clamp(last, first, GetTextLength());
    out = UnicodeString(mText.data() + first, last - first);
}

void UnicodeStaticExtractTools::SetTextCopy(const char16_t* text, int32_t length)
{
    if (!text || length < 0)
        length = 0;
    mText.assign(text ? text : u"", static_cast<size_t>(length));
    // A CR LF pair becomes two spaces.
    if (mLayoutMode != 0)
        std::replace_if(mText.begin(), mText.end(), IsLineBreak, u' ');
}

void UnicodeStaticExtractTools::SetLayoutMode(int32_t mode)
{
    mLayoutMode = mode;
    // The breaks are lost for good: going back to mode 0 does not restore them unless the text is
    // set again.
    if (mLayoutMode != 0)
        std::replace_if(mText.begin(), mText.end(), IsLineBreak, u' ');
}

void UnicodeStaticExtractTools::RestorePointSize()
{
    // Takes effect only while mode 4 is still set, so it has to be called before the mode changes.
    // A saved size of -1 means nothing was shrunk.
    if (mLayoutMode != 4 || mSavedPointSize < 0)
        return;
    SetPointSize(mSavedPointSize, kAllScripts, nullptr);
    mSavedPointSize = -1;
}

// ---- One-line modes ----

void UnicodeStaticExtractTools::FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line)
{
    UnicodeDisplayFormattedTextExtractTools::FillLine(dc, lineIndex, line);
    if (mLayoutMode == 0 || mLayoutMode == 1 || mLayoutMode == 3)
        return;
    const int32_t available = GetAvailableWidth();
    if (line.width <= available)
        return;
    if (mLayoutMode == 4) {
        const int32_t size = GetPointSize();
        // Scales the size by the room available: size 12 with a line of 200 and room for 150 gives
        // 9. The product is formed in 64 bits so that it cannot overflow.
        const int32_t shrunk = line.width > 0 ? static_cast<int32_t>(int64_t{size} * available / line.width) : size;
        // Only the first shrink saves the size; a later fill would otherwise save an already
        // reduced one.
        if (mSavedPointSize < 0)
            mSavedPointSize = size;
        SetPointSize(std::max(shrunk, kMinimumShrunkPointSize), kAllScripts, nullptr);
        // The blocks were measured at the old size, so the line is filled again. It can still be
        // too wide, as the size has a lower limit and widths need not scale exactly.
        UnicodeDisplayFormattedTextExtractTools::FillLine(dc, lineIndex, line);
        if (line.width > available)
            CutWithEllipsis(dc, line);
        return;
    }
    if (mLayoutMode == 5)
        CutAfterWholeWord(line);
    else
        CutWithEllipsis(dc, line);
}

void UnicodeStaticExtractTools::CutWithEllipsis(CDC& dc, GlyphLine& line)
{
    const int32_t available = GetAvailableWidth();
    while (line.GetBlockCount() > 1) {
        std::unique_ptr<GlyphBlock> removed = line.RemoveLastBlockEverywhere();
        // Words are dropped whole, and the next block that is not a word becomes the ellipsis.
        // "one two three" is tried with the ellipsis after "two", then after "one".
        if (removed->kind == GlyphBlock::kWord)
            continue;
        removed->ReplaceWithEllipsis(dc);
        line.AppendBlock(std::move(removed));
        line.Finish();
        if (line.width <= available)
            return;
        // Still too wide, so the ellipsis goes too and the loop carries on with the block before
        // it.
        line.RemoveLastBlockEverywhere();
    }
    if (line.GetBlockCount() == 0)
        return;
    // One block is left, and it is now shortened by characters.
    std::unique_ptr<GlyphBlock> whole = line.RemoveLastBlockEverywhere();
    GlyphBlock ellipsis(*whole);
    ellipsis.ReplaceWithEllipsis(dc);
    const int32_t n = whole->GetLength();
    std::unique_ptr<GlyphBlock> best;
    // i is the number of characters given up: a block of 5 is tried with 4, 3, 2 and 1 of them. If
    // none fits, the shortest try is kept, and a block of one character goes back unchanged.
    for (int32_t i = 1; i < n; ++i) {
        auto copy = std::make_unique<GlyphBlock>(*whole);
        UnicodeString prefix;
        whole->Text().Left(n - i, prefix);
        prefix.Append(ellipsis.Text());
        copy->Text() = prefix;
        copy->Measure(dc);
        const bool fits = copy->GetWidth() <= available;
        best = std::move(copy);
        if (fits)
            break;
    }
    line.AppendBlock(best ? std::move(best) : std::move(whole));
    line.Finish();
}

void UnicodeStaticExtractTools::CutAfterWholeWord(GlyphLine& line)
{
    const int32_t available = GetAvailableWidth();
    while (line.GetBlockCount() > 1) {
        const std::unique_ptr<GlyphBlock> removed = line.RemoveLastBlockEverywhere();
        // Stops only on removing a block that is not a word, so the cut falls at a gap and not
        // directly after it. The first block stays even when it is too wide by itself.
        if (removed->kind != GlyphBlock::kWord && line.width <= available)
            break;
    }
    line.Finish();
}

// ---- The shared drawing window's tools ----

bool UnicodeTranslateExtractTools::LastBlockNotSpace()
{
    if (!mWrapToWindow)
        return false;
    return UnicodeStaticExtractTools::LastBlockNotSpace();
}

void UnicodeTranslateExtractTools::PlaceLineAt(int32_t x0, int32_t y0, CDC& dc, GlyphLine& line)
{
    if (mWrapToWindow) {
        UnicodeStaticExtractTools::PlaceLineAt(x0, y0, dc, line);
        return;
    }
    const bool rightToLeft = line.info.paragraphDirection == GlyphStrip::kRightToLeft;
    const int32_t y = y0 + GetLineHeight() * line.info.lineIndex;
    // Place runs leftwards for right-to-left text, so it starts at the right edge and x0 is the
    // left edge either way: x0 = 10 and width 100 give a start of 110.
    line.Place(!rightToLeft, rightToLeft ? x0 + line.width : x0, y, GetLineHeight(), GetMaxAscent(), dc);
}
