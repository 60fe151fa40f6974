/*
 * Adds hit testing and then mouse selection to a static text display. A client point is shifted by
 * the scroll position, matched to a line and a glyph block, and becomes a text position of line
 * and offset. Pressing the button sets the anchor, moving it drags the caret end, and releasing it
 * puts the two in order before the change is reported. HighlightBlock colours blocks from the same
 * anchor and caret, so these must be updated before a repaint. One laid-out line is cached for hit
 * tests and has to be dropped whenever the layout changes.
 */
#include "ui/UnicodeSelectStatic.h"

#include "ui/WindowClassRegistry.h"

#include "platform/gdi/DC.h"
#include "platform/window/Caret.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/winconst.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DWORD kNoHideSelection = 0x100;  // ES_NOHIDESEL

bool Inside(const RECT& client, POINT point)
{
    return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

}  // namespace

// ---- The hit-testing static ----

IMPLEMENT_DYNCREATE(UnicodeHitTestStatic, UnicodeStatic)

BEGIN_MESSAGE_MAP(UnicodeHitTestStatic, UnicodeStatic)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMove)
END_MESSAGE_MAP()

UnicodeHitTestStatic::UnicodeHitTestStatic(const DefaultConversionList* conversions) : UnicodeStatic(conversions) {}

POINT UnicodeHitTestStatic::ToDocument(POINT client)
{
    const CPoint scroll = GetDeviceScrollPosition();
    return POINT{client.x + scroll.x, client.y + scroll.y};
}

// Takes a point in document coordinates. A null result still fills pos: -1 as the line when there
// is no text, line height or window, and the end of the text for a point below the last line. A
// returned block comes from mHitLine, so it must not be used after that line is refilled or
// dropped.
GlyphBlock* UnicodeHitTestStatic::HitTest(POINT point, TextPosition* pos)
{
    *pos = TextPosition{-1, 0};
    UnicodeDisplayExtractTools& tools = Tools();
    const int32_t length = tools.GetTextLength();
    const int32_t count = GetLineCount();
    const int32_t h = GetLineHeight();
    if (length == 0 || count == 0 || h <= 0 || !m_hWnd)
        return nullptr;
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    tools.SetScrollOrigin(GetScrollOrigin());
    const int32_t row = point.y / h;
    const int32_t c = std::clamp(row, 0, count - 1);
    // Mouse moves tend to stay on one line, so the cached line is reused while its index matches.
    // A cached line without blocks is filled again.
    if (mHitLine.GetBlockCount() == 0 || mHitLine.info.lineIndex != c) {
        tools.FillLine(dc, c, mHitLine);
        tools.PlaceLine(dc, mHitLine);
    }
    if (row >= count) {
        *pos = TextPosition{count - 1, length};
        return nullptr;
    }
    int32_t start = 0;
    GlyphBlock* block = mHitLine.BlockAtPoint(point, &start);
    if (!block) {
        *pos = TextPosition{c, c == count - 1 ? 0 : -1};
        return nullptr;
    }
    POINT at = point;
    const uint32_t n = block->HitTest(dc, at);
    block->SetCaret(n);
    *pos = TextPosition{c, start + static_cast<int32_t>(n)};
    return block;
}

void UnicodeHitTestStatic::UpdateLayout()
{
    // The cache is recognised by line index alone, so a new layout could leave old blocks under a
    // matching index. The two relayout methods below drop it for the same reason.
    InvalidateHitLine();
    UnicodeStatic::UpdateLayout();
}

void UnicodeHitTestStatic::RelayoutFromLine(int32_t line, BOOL update)
{
    InvalidateHitLine();
    UnicodeStatic::RelayoutFromLine(line, update);
}

void UnicodeHitTestStatic::RelayoutAll(BOOL update)
{
    InvalidateHitLine();
    UnicodeStatic::RelayoutAll(update);
}

void UnicodeHitTestStatic::OnLButtonDown(UINT flags, CPoint point)
{
    // The first button pressed wins: a press is not recorded while the other button is held, so
    // the two flags are not set together.
    if (!mRightButtonDown)
        mLeftButtonDown = 1;
    UnicodeStatic::OnLButtonDown(flags, point);
}

void UnicodeHitTestStatic::OnLButtonUp(UINT flags, CPoint point)
{
    mLeftButtonDown = 0;
    UnicodeStatic::OnLButtonUp(flags, point);
}

void UnicodeHitTestStatic::OnRButtonDown(UINT, CPoint)
{
    if (!mLeftButtonDown)
        mRightButtonDown = 1;
    Default();
}

void UnicodeHitTestStatic::OnRButtonUp(UINT, CPoint)
{
    mRightButtonDown = 0;
    Default();
}

void UnicodeHitTestStatic::OnKillFocus(CWnd*)
{
    // The release may now go to another window, so both buttons are treated as up.
    mLeftButtonDown = mRightButtonDown = 0;
    Default();
}

LRESULT UnicodeHitTestStatic::OnNcMouseMove(WPARAM, LPARAM)
{
    mLeftButtonDown = mRightButtonDown = 0;
    return Default();
}

// ---- The selecting static ----

IMPLEMENT_DYNCREATE(UnicodeSelectStatic, UnicodeHitTestStatic)

BEGIN_MESSAGE_MAP(UnicodeSelectStatic, UnicodeHitTestStatic)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_MESSAGE(WM_SELECT_SET_HIGHLIGHT_COLORS, OnSetHighlightColors)
END_MESSAGE_MAP()

UnicodeSelectStatic::UnicodeSelectStatic(const DefaultConversionList* conversions) : UnicodeHitTestStatic(conversions)
{
    mHighlight.text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    mHighlight.background = GetSysColor(COLOR_HIGHLIGHT);
}

BOOL UnicodeSelectStatic::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WindowClassRegistry::Instance().GetSelectClass();
    return UnicodeHitTestStatic::PreCreateWindow(cs);
}

void UnicodeSelectStatic::GetSel(int32_t* start, int32_t* end) const
{
    *start = std::min(mAnchor.offset, mCaret.offset);
    *end = std::max(mAnchor.offset, mCaret.offset);
}

// Accepts the ends in either order, so 8 and 3 select 3 to 8. An end of -1 selects the whole text
// whatever the start, provided the start is not negative.
void UnicodeSelectStatic::SetSel(int32_t start, int32_t end, BOOL noScroll)
{
    UnicodeDisplayExtractTools& tools = Tools();
    const int32_t n = tools.GetTextLength();
    mHasSelection = 0;
    if (start != end && start >= 0 && end >= -1 && n > 0) {
        mHasSelection = 1;
        if (end == -1) {
            start = 0;
            end = n;
        }
        if (start > end)
            std::swap(start, end);
    }
    // The unsigned comparison catches negative numbers as well as those past the end. With 10
    // characters, a start of -1 or 99 becomes 10 and cancels the selection, and Normalise then
    // moves the caret there too.
    if (static_cast<uint32_t>(start) > static_cast<uint32_t>(n)) {
        start = n;
        mHasSelection = 0;
    }
    if (static_cast<uint32_t>(end) > static_cast<uint32_t>(n))
        end = n;
    mAnchor = TextPosition{tools.FindLineOfPosition(start), start};
    mCaret = TextPosition{tools.FindLineOfPosition(end), end};
    Normalise();
    if (!m_hWnd)
        return;
    ScrollLinesIntoView(mAnchor.line, mAnchor.line, noScroll);
    Invalidate(FALSE);
}

void UnicodeSelectStatic::Normalise()
{
    // Saved before the swap, because OnLButtonUp scrolls to the place where the drag ended.
    // Dragging back from 9 to 4 leaves anchor 4, caret 9 and previous caret 4.
    mPreviousCaret = mCaret;
    if (!mHasSelection) {
        mCaret = mAnchor;
        return;
    }
    if (mCaret.offset < mAnchor.offset)
        std::swap(mAnchor, mCaret);
    const int32_t n = Tools().GetTextLength();
    // A range of no characters is no selection.
    if (mAnchor.offset >= n || mCaret.offset == mAnchor.offset)
        mHasSelection = 0;
    else
        mCaret.offset = std::min(mCaret.offset, n);
}

void UnicodeSelectStatic::SetText(const char16_t* text)
{
    // The selection refers to offsets in the old text, so it goes first. ValidateRect then cancels
    // the repaint that SetSel asked for, which would draw the outgoing text.
    SetSel(-1, 0, TRUE);
    if (m_hWnd)
        ValidateRect(nullptr);
    UnicodeHitTestStatic::SetText(text);
}

BOOL UnicodeSelectStatic::HighlightBlock(int32_t position, GlyphBlock& block)
{
    if (!mHasSelection)
        return FALSE;
    if (CWnd::GetFocus() != this && !(GetStyle() & kNoHideSelection))
        return FALSE;
    // Ordered here again because anchor and caret are sorted on release, while this also runs
    // during a drag, when the caret may lie before the anchor.
    const int32_t lo = std::min(mAnchor.offset, mCaret.offset);
    const int32_t hi = std::max(mAnchor.offset, mCaret.offset);
    const int32_t p = position;
    const int32_t length = block.GetLength();
    const bool overlaps = (p >= lo && p < hi) || (lo >= p && lo < p + length) || (p < hi && hi < p + length);
    if (!overlaps)
        return FALSE;
    // A block at 10 with 8 characters and a selection from 12 to 15 gives prefix 2 and suffix 3,
    // so 3 characters in the middle are highlighted.
    const int32_t prefix = std::max(0, lo - p);
    const int32_t suffix = std::max(0, p + length - hi);
    UnicodeDisplayExtractTools& tools = Tools();
    if (prefix == 0 && suffix == 0) {
        block.SetColours(mHighlight.text, mHighlight.background);
        return TRUE;
    }
    block.SetHighlightColours(tools.GetTextColour(), tools.GetBackgroundColour(), mHighlight.text,
                              mHighlight.background, prefix, length - prefix - suffix);
    return TRUE;
}

// ---- Mouse ----

TextPosition UnicodeSelectStatic::HitPosition(POINT clientPoint)
{
    TextPosition pos;
    HitTest(ToDocument(clientPoint), &pos);
    return pos;
}

void UnicodeSelectStatic::InvalidateLinesBetween(const TextPosition& a, const TextPosition& b)
{
    const int32_t h = GetLineHeight();
    const int32_t first = std::min(a.line, b.line);
    const int32_t last = std::max(a.line, b.line);
    RECT client;
    GetClientRect(&client);
    const CPoint scroll = GetDeviceScrollPosition();
    RECT band{client.left, h * first - scroll.y, client.right, h * (last + 1) - scroll.y};
    InvalidateRect(&band, FALSE);
    UpdateWindow();
}

void UnicodeSelectStatic::OnLButtonDown(UINT flags, CPoint point)
{
    if (mAnchor.offset != mCaret.offset) {
        // The flag is cleared first because the next call paints at once and must draw the old
        // range without its highlight.
        mHasSelection = 0;
        InvalidateLinesBetween(mAnchor, mCaret);
    }
    mAnchor = HitPosition(point);
    mCaret = mPreviousCaret = mAnchor;
    mDownPoint = point;
    mHasSelection = 0;
    // Capture keeps mouse moves coming after the pointer leaves the window, which the drag
    // scrolling depends on.
    SetCapture();
    UnicodeHitTestStatic::OnLButtonDown(flags, point);
}

void UnicodeSelectStatic::ExtendTo(POINT clientPoint)
{
    const TextPosition old = mCaret;
    mCaret = mHasSelection ? HitPosition(clientPoint) : mAnchor;
    InvalidateLinesBetween(old, mCaret);
}

void UnicodeSelectStatic::OnMouseMove(UINT flags, CPoint point)
{
    if (IsLeftButtonDown()) {
        // A drag counts as a selection once the caret has left the anchor or x differs from the
        // press point, so a plain click selects nothing.
        mHasSelection = mCaret == mAnchor && point.x == mDownPoint.x ? 0 : 1;
        RECT client;
        GetClientRect(&client);
        const bool outsideX = point.x < 0 || point.x >= client.right;
        const bool outsideY = point.y < 0 || point.y >= client.bottom;
        if (outsideX || outsideY) {
            // Started once per excursion, since setting a running timer again would restart its
            // interval and delay the scrolling while the mouse moves.
            if (!DragTimerRunning())
                SetTimer(kDragScrollTimer, kDragScrollMs);
            mDragPoint = point;
        } else {
            if (DragTimerRunning())
                KillTimer(kDragScrollTimer);
            mDragPoint = POINT{0, 0};
            ExtendTo(point);
        }
    }
    UnicodeHitTestStatic::OnMouseMove(flags, point);
}

void UnicodeSelectStatic::OnTimer(UINT_PTR id)
{
    if (id == kDragScrollTimer && DragTimerRunning()) {
        const HWND self = m_hWnd;
        RECT client;
        GetClientRect(&client);
        POINT point = mDragPoint;
        if (mDragPoint.x < 0) {
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            point.x = 0;
        } else {
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            point.x = client.right - 1;
        }
        if (!IsWindow(self))
            return;
        if (mDragPoint.y < 0) {
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            point.y = 0;
        } else {
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            point.y = client.bottom - 1;
        }
        if (!IsWindow(self))
            return;
        // Done after the scrolling, so the same client point now maps to the text that has just
        // come into view.
        ExtendTo(point);
    }
    UnicodeHitTestStatic::OnTimer(id);
}

void UnicodeSelectStatic::OnLButtonUp(UINT flags, CPoint point)
{
    if (IsLeftButtonDown()) {
        if (DragTimerRunning())
            KillTimer(kDragScrollTimer);
        mDragPoint = POINT{0, 0};
        ReleaseCapture();
        RECT client;
        GetClientRect(&client);
        // A release outside the window keeps the caret from the last ExtendTo. Normalise has to
        // follow, so that OnSelectionChanged sees ordered ends, or none after a plain click.
        if (Inside(client, point))
            mCaret = HitPosition(point);
        Normalise();
        const HWND self = m_hWnd;
        OnSelectionChanged();
        if (!IsWindow(self))
            return;
        if (!ScrollLinesIntoView(mPreviousCaret.line, mPreviousCaret.line, FALSE))
            Invalidate(FALSE);
    }
    UnicodeHitTestStatic::OnLButtonUp(flags, point);
}

void UnicodeSelectStatic::OnLButtonDblClk(UINT, CPoint point)
{
    TextPosition pos;
    GlyphBlock* block = HitTest(ToDocument(point), &pos);
    mAnchor = mCaret = mPreviousCaret = pos;
    mDownPoint = point;
    if (block) {
        const GlyphLine& line = HitLine();
        int32_t i = block->index;
        // Goes back to the nearest word, or to the first block. For "foo bar", a click on "bar"
        // selects 4 to 7; a click on the space selects from 0 up to the start of the next word, 4.
        while (i > 0 && line.GetBlock(i)->kind != GlyphBlock::kWord)
            --i;
        const int32_t start = line.PositionOfBlock(line.GetBlock(i));
        int32_t end = 0;
        if (block->kind == GlyphBlock::kWord) {
            end = line.PositionOfBlock(block) + block->GetLength();
        } else {
            int32_t j = block->index;
            while (j < line.GetBlockCount() - 1 && line.GetBlock(j)->kind != GlyphBlock::kWord)
                ++j;
            end = line.PositionOfBlock(line.GetBlock(j));
        }
        SetSel(start, end, FALSE);
    }
    Default();
}

// ---- Focus and messages ----

void UnicodeSelectStatic::OnSetFocus(CWnd*)
{
    Default();
    CreateSolidCaret(0, GetLineHeight());
}

void UnicodeSelectStatic::OnKillFocus(CWnd* other)
{
    UnicodeHitTestStatic::OnKillFocus(other);
    // A thread's windows share one caret, so the one made in OnSetFocus is given up with the
    // focus.
    DestroyCaret();
}

LRESULT UnicodeSelectStatic::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_STATIC | DLGC_HASSETSEL; }

LRESULT UnicodeSelectStatic::OnSetHighlightColors(WPARAM, LPARAM lParam)
{
    if (const auto* colours = reinterpret_cast<const SelectHighlightColors*>(lParam))
        mHighlight = *colours;
    if (m_hWnd)
        Invalidate(TRUE);
    return 1;
}
