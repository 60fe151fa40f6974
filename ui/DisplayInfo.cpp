/*
 * Draws and measures one block of glyph codes from its stored rectangle, colour runs and the
 * shared drawing origin. Drawing uses the true edges, with the line-end marks removed, while hit
 * tests use the stored ones. The origin must be set before drawing, since it is added at paint
 * time and never stored in a block.
 */
#include "ui/DisplayInfo.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {
// Shared by every block: the displays set it to their scroll origin before they draw.
POINT gDrawOrigin{0, 0};
}  // namespace

void DisplayInfo::SetDrawOrigin(POINT origin) { gDrawOrigin = origin; }
POINT DisplayInfo::GetDrawOrigin() { return gDrawOrigin; }

int32_t DisplayInfo::GetLeft() const
{
    // A stored left of -40 means 40, unless the flag says that the block really starts at -40.
    if (mRect.left < 0 && !mNegativeLeftIsReal)
        return -mRect.left;
    return mRect.left;
}

// A stored right of 0x7FFF + 300 gives 300; smaller values carry no mark and pass through.
int32_t DisplayInfo::GetRight() const { return mRect.right >= kRightMark ? mRect.right - kRightMark : mRect.right; }

RECT DisplayInfo::GetRect() const { return RECT{GetLeft(), mRect.top, GetRight(), mRect.bottom}; }

bool DisplayInfo::HitRectContains(POINT point) const
{
    // With a stored left of -40 (true left 40), a point at x 10 still hits. The right and bottom
    // edges are exclusive.
    return point.x >= mRect.left && point.x < mRect.right && point.y >= mRect.top && point.y < mRect.bottom;
}

void DisplayInfo::SetBackgroundOfAllRuns(COLORREF colour)
{
    for (ColourRun& run : mRuns)
        run.back = colour;
}

COLORREF DisplayInfo::TabFillColour() const { return mRuns.empty() ? kDefaultTabFill : mRuns.front().back; }

void DisplayInfo::Draw(CDC& dc) const
{
    if (mRuns.empty() || mCodes.empty())
        return;
    dc.MoveTo(GetLeft() + gDrawOrigin.x, mRect.top + mTextOffset + gDrawOrigin.y);
    // With TA_UPDATECP, TextOut ignores its 0, 0 and continues from the current position, so each
    // run starts where the one before ended.
    const UINT oldAlign = dc.SetTextAlign(TA_UPDATECP);
    const COLORREF oldText = dc.GetTextColor();
    const COLORREF oldBack = dc.GetBkColor();
    int32_t at = 0;
    const int32_t total = GetCodeCount();
    for (const ColourRun& run : mRuns) {
        // Runs of 3 and 5 over 6 codes draw 3 and 3; an empty run ends the drawing.
        const int32_t count = std::min(run.count, total - at);
        if (count <= 0)
            break;
        dc.SetTextColor(run.text);
        dc.SetBkColor(run.back);
        dc.TextOut(0, 0, reinterpret_cast<const WCHAR*>(mCodes.data() + at), count);
        at += count;
    }
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SetTextAlign(oldAlign);
}

void DisplayInfo::FillTab(CDC& dc) const
{
    RECT area = GetRect();
    area.left += gDrawOrigin.x;
    area.right += gDrawOrigin.x;
    area.top += gDrawOrigin.y;
    area.bottom += gDrawOrigin.y;
    CBrush brush(TabFillColour());
    dc.FillRect(&area, &brush);
}

int32_t DisplayInfo::RightEdgeInSpaces(CDC& dc) const
{
    const CSize space = dc.GetTextExtent(" ", 1);
    if (space.cx <= 0)
        return 0;
    return (GetRight() + gDrawOrigin.x) / space.cx;
}
