/*
 * Keeps all items of a list in one string and finds an item again through the line table of the
 * last layout. Adding appends text, while reading and deleting turn line numbers into text
 * offsets, so those numbers hold only until the text changes and is laid out again. Tabs are
 * widened whenever a line is filled, and the widest line is taken from these corrected widths. The
 * row lists rebuild the string from their owner's answers and record one number per row, by which
 * a row is found later.
 */
#include "ui/ListBoxExtractTools.h"

#include "foundation/UnicodeString.h"
#include "ui/GlyphLine.h"
#include "ui/ScreenContext.h"

#include "platform/gdi/DC.h"
#include "platform/window/SystemMetrics.h"

#include <algorithm>

namespace {

std::u16string ToU16(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

}  // namespace

UnicodeListBoxExtractTools::UnicodeListBoxExtractTools(const DefaultConversionList* conversions, CWnd* owner)
    : UnicodeDisplayFormattedTextExtractTools(conversions), mOwner(owner)
{
}

void UnicodeListBoxExtractTools::LayoutAll(const RECT& rect, int32_t scrollBarWidth)
{
    // The base layout must come first, because the loop below reads the line table it builds.
    mWidestLine = 0;
    UnicodeDisplayFormattedTextExtractTools::LayoutAll(rect, scrollBarWidth);
    // The lines of a list never wrap, so the widest is found by filling each once.
    ScreenContext screen;
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        GlyphLine line;
        FillLine(screen.Dc(), i, line);
        mWidestLine = std::max(mWidestLine, line.width);
    }
}

void UnicodeListBoxExtractTools::PlaceTab(GlyphBlock& block, int32_t tabNumber, int32_t lineWidth)
{
    // At least 1, since the width is used as a divisor below.
    const int32_t w = std::max(GetMaxAveCharWidth(), 1);
    const int32_t stop = TabStop(tabNumber);
    // A stop counts only when it lies at least two character widths ahead; otherwise the tab runs
    // to a multiple of the character width. With w = 8 and the line at 50, a stop at 100 gives a
    // tab of 50, while a stop at 60 is too near and the tab gets 16 - 2 = 14, ending at 64.
    const int32_t width = stop != 0 && stop >= lineWidth + 2 * w ? stop - lineWidth : 2 * w - lineWidth % w;
    DisplayInfo& info = block.Info();
    RECT r = info.GetRect();
    info.SetRect(r.left, r.top, r.left + width, r.bottom);
}

void UnicodeListBoxExtractTools::FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line)
{
    UnicodeDisplayFormattedTextExtractTools::FillLine(dc, lineIndex, line);
    int32_t x = 0;
    int32_t tabNumber = 0;
    for (int32_t i = 0; i < line.GetBlockCount(); ++i) {
        GlyphBlock& block = *line.GetBlock(i);
        if (block.IsTab()) {
            const int32_t before = block.GetWidth();
            // The tab number advances even when its stop was passed over, so the n-th tab of a
            // line looks only at the n-th stop.
            PlaceTab(block, tabNumber++, x);
            // The line width already holds the tab's former width, so only the difference is
            // added.
            line.width += block.GetWidth() - before;
        }
        x += block.GetWidth();
    }
}

void UnicodeListBoxExtractTools::ReplaceText(const char16_t* text, int32_t length)
{
    GetStyleRunsToChange().RemoveAll();
    mText.assign(text ? text : u"", text && length > 0 ? static_cast<size_t>(length) : 0);
}

char16_t UnicodeListBoxExtractTools::PeekChar()
{
    // Reads at the layout position without moving it; a position outside the text gives 0.
    const int32_t at = info.start;
    return at >= 0 && at < GetTextLength() ? mText[static_cast<size_t>(at)] : char16_t(0);
}

void UnicodeListBoxExtractTools::GetText(UnicodeString& out)
{
    out = UnicodeString(mText.data(), static_cast<int>(mText.size()));
}

void UnicodeListBoxExtractTools::AppendItem(const UnicodeString& item)
{
    mText += ToU16(item);
    mText += kParagraphSeparator;
}

void UnicodeListBoxExtractTools::AddItem(const UnicodeString& item)
{
    // The hook runs while the text is still without the new item.
    BeforeAddItem(item);
    AppendItem(item);
    ++mItemCount;
}

int32_t UnicodeListBoxExtractTools::LineStartOrEnd(int32_t line) const
{
    const LineInfo* entry = GetLineEntry(line);
    // Without an entry the end of the text is the answer, so the line after the last one can serve
    // as the end of the last item.
    return entry ? entry->start : static_cast<int32_t>(mText.size());
}

int32_t UnicodeListBoxExtractTools::DeleteItemLines(int32_t firstLine, int32_t endLine)
{
    const int32_t from = LineStartOrEnd(firstLine);
    const int32_t to = std::max(from, LineStartOrEnd(endLine));
    mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    ShiftLinePositions(-(to - from), firstLine + 1);
    --mItemCount;
    return firstLine;
}

bool UnicodeListBoxExtractTools::SetTabStops(int32_t count, const int32_t* values)
{
    // All checks come before the old stops are touched, so a refused call leaves them in force. A
    // count of 0 removes them.
    if (count < 0 || (count > 0 && !values))
        return false;
    for (int32_t i = 1; i < count; ++i) {
        if (values[i] <= values[i - 1])
            return false;
    }
    const int32_t unit = LOWORD(GetDialogBaseUnits());
    mTabStops.assign(values, values + count);
    for (int32_t& stop : mTabStops)
        stop *= unit;
    return true;
}

int32_t UnicodeListBoxExtractTools::TabStop(int32_t n) const
{
    // PlaceTab takes 0 to mean that there is no such stop.
    return n >= 0 && n < static_cast<int32_t>(mTabStops.size()) ? mTabStops[static_cast<size_t>(n)] : 0;
}

int32_t UnicodeListBoxExtractTools::GetItemText(int32_t firstLine, int32_t endLine, std::u16string& buffer)
{
    const int32_t start = LineStartOrEnd(firstLine);
    // An item "abc" from 10 with the next line at 14 has length 14 - 10 - 1 = 3.
    const int32_t length = LineStartOrEnd(endLine) - start - SeparatorLength();
    buffer.clear();
    if (length < 0)
        return -1;
    buffer = mText.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    return length;
}

// ---- Multi-line lists ----

void UnicodeMultiLineListBoxExtractTools::AppendItem(const UnicodeString& item)
{
    // The two separators must agree with SeparatorLength, which GetItemText takes off again.
    TextBuffer() += ToU16(item);
    TextBuffer() += kParagraphSeparator;
    TextBuffer() += kParagraphSeparator;
}

bool UnicodeMultiLineListBoxExtractTools::StartsWithSeparator(int32_t offset)
{
    return offset >= 0 && offset < GetTextLength() && TextBuffer()[static_cast<size_t>(offset)] == kParagraphSeparator;
}

// ---- Row lists ----

int32_t FindRowIn(const std::vector<int32_t>& rows, int32_t value)
{
    if (rows.empty())
        return -1;
    size_t low = 0;
    size_t high = rows.size();
    // The value, if present, stays within [low, high). For 70 in the ten rows 0, 10 to 90, low
    // goes to 5 and then 7, and the scan finds row 7.
    while (high - low > 4) {
        const size_t middle = low + (high - low) / 2;
        if (rows[middle] <= value)
            low = middle;
        else
            high = middle;
    }
    for (size_t i = low; i < high; ++i) {
        if (rows[i] == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

namespace {

// A line that starts a row: left to right in the selected conversion of script 1.
void StartRowLeftToRight(LineInfo& info, ScriptConversion* conversion, int32_t level)
{
    info.level = level;
    info.paragraphDirection = GlyphStrip::kLeftToRight;
    // With no conversion found, the one in force stays.
    if (conversion)
        info.currentConversion = conversion;
}

}  // namespace

void CheckwordSelectListExtractTools::Refill()
{
    // Cleared together with the text in PullRows, so that an index here is also the row number.
    mItemNumbers.clear();
    PullRows<CheckwordRowQuery>(WM_NEXT_CHECKWORD, mListKind, [this](const CheckwordRowQuery& query) {
        TextBuffer() += ToU16(query.texts[0]);
        if (mItemNumbers.size() == mItemNumbers.capacity())
            mItemNumbers.reserve(mItemNumbers.size() + 10);
        mItemNumbers.push_back(query.itemNumber);
    });
}

void CheckwordSelectListExtractTools::FindParagraphDirection(CDC& dc)
{
    (void)dc;
    StartRowLeftToRight(info, FindConversion(1), GetLevel());
}

void HintListExtractTools::Refill()
{
    mRowEnds.clear();
    PullRows<NoteRowQuery>(WM_NEXT_NOTE, mListKind, [this](const NoteRowQuery& query) {
        TextBuffer() += ToU16(query.texts[2]);
        if (mRowEnds.size() == mRowEnds.capacity())
            mRowEnds.reserve(mRowEnds.size() + 10);
        // The offset of the row's last character: rows of 12 and 8 characters give 11 and 19.
        mRowEnds.push_back(GetTextLength() - 1);
    });
}

void HintListExtractTools::FindParagraphDirection(CDC& dc)
{
    const int32_t start = info.start;
    // A row starts at 0 or just after a recorded row end; later paragraphs inside a row have their
    // direction found by the base class.
    if (start == 0 || std::binary_search(mRowEnds.begin(), mRowEnds.end(), start - 1)) {
        StartRowLeftToRight(info, FindConversion(1), GetLevel());
        return;
    }
    UnicodeMultiLineListBoxExtractTools::FindParagraphDirection(dc);
}
