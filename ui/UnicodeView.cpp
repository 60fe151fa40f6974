/*
 * Gives a window the painting, activation and scrolling of a view. UnicodeView turns a paint
 * message into OnPrepareDC followed by OnDraw, and can take the focus on a mouse click.
 * UnicodeScrollView stores total, page and line sizes, from which UpdateBars works out which bars
 * are needed and what range they get. The scroll position lives in the bars themselves;
 * OnPrepareDC derives the drawing origin from it. Bar messages go through OnScroll, which computes
 * the wanted move, to OnScrollBy, which clamps it and shifts the contents. Sizes set before the
 * window exists are only stored, and a later OnSize applies them.
 */
#include "ui/UnicodeView.h"

#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char kFrameOrViewClass[] = "AfxFrameOrView42s";

// Takes 64 bits so that callers can add a large move to a position without overflow. With limit
// 180, 250 becomes 180 and -20 becomes 0; a negative limit counts as 0, because std::clamp needs
// ordered bounds.
int32_t ClampPosition(int64_t position, int32_t limit)
{
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, std::max(limit, 0)));
}

// Sets a flag for the lifetime of a scope.
class ScopedFlag {
public:
    explicit ScopedFlag(int32_t& flag) : mFlag(flag) { mFlag = 1; }
    // Sets 0 rather than the earlier value, so two of these must not be nested on one flag.
    // UpdateBars tests the flag before making one.
    ~ScopedFlag() { mFlag = 0; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    int32_t& mFlag;
};

}  // namespace

// ---- UnicodeView ----

IMPLEMENT_DYNAMIC(UnicodeView, CQVWnd)

BEGIN_MESSAGE_MAP(UnicodeView, CQVWnd)
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

BOOL UnicodeView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        // Looked up first so that the class is registered once and later views reuse it.
        if (!platform::FindWindowClass(kFrameOrViewClass)) {
            WNDCLASS cls;
            cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            cls.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
            // Windows takes a system colour index plus one in place of a brush handle.
            cls.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
            cls.lpszClassName = kFrameOrViewClass;
            RegisterClass(&cls);
        }
        cs.lpszClass = kFrameOrViewClass;
    }
    return CQVWnd::PreCreateWindow(cs);
}

void UnicodeView::CalcWindowRect(RECT* clientRect, UINT adjustType)
{
    if (adjustType != adjustOutside) {
        CQVWnd::CalcWindowRect(clientRect, adjustType);
        return;
    }
    AdjustWindowRectEx(clientRect, 0, FALSE, GetExStyle());
    // With a border, the bar overlaps it by one pixel: a 17 pixel bar adds 16.
    const int less = (GetStyle() & WS_BORDER) ? 1 : 0;
    if (GetStyle() & WS_VSCROLL)
        clientRect->right += GetSystemMetrics(SM_CXVSCROLL) - less;
    if (GetStyle() & WS_HSCROLL)
        clientRect->bottom += GetSystemMetrics(SM_CYHSCROLL) - less;
}

void UnicodeView::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    (void)dc;
    // A maximum page of 0xFFFF means the page count is not known; printing then goes on for page 1
    // and stops at page 2. When painting, printInfo is null and nothing happens here.
    if (printInfo)
        printInfo->m_bContinuePrinting = printInfo->GetMaxPage() != 0xFFFF || printInfo->m_nCurPage == 1;
}

void UnicodeView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void UnicodeView::OnActivateView(BOOL activate, UnicodeView*, UnicodeView*)
{
    // The focus is taken only while the top-level parent is active, so a view in a background
    // window does not pull it over.
    if (activate && IsTopParentActive())
        SetFocus();
}

void UnicodeView::OnUpdate(UnicodeView*, LPARAM, CObject*) { Invalidate(TRUE); }

void UnicodeView::OnPaint()
{
    CPaintDC dc(this);
    // Must run before OnDraw, since the scroll view sets the origin for drawing here.
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

int UnicodeView::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message)
{
    const int answer = CQVWnd::OnMouseActivate(topLevel, hitTest, message);
    // The two answers that refuse activation leave the focus where it is.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        OnActivateView(TRUE, this, this);
    return answer;
}

int UnicodeView::OnCreate(LPCREATESTRUCT cs) { return CQVWnd::OnCreate(cs) == -1 ? -1 : 0; }

void UnicodeView::OnDestroy() { CQVWnd::OnDestroy(); }

LRESULT UnicodeView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

// ---- UnicodeScrollView ----

IMPLEMENT_DYNAMIC(UnicodeScrollView, UnicodeView)

BEGIN_MESSAGE_MAP(UnicodeScrollView, UnicodeView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

int UnicodeScrollView::OnCreate(LPCREATESTRUCT cs)
{
    // Remembered because ShowScrollBar later changes the live style bits. GetScrollBarSizes needs
    // to know that a bar can appear even while it is hidden.
    mCreatedWithVScroll = (cs->style & WS_VSCROLL) ? 1 : 0;
    mCreatedWithHScroll = (cs->style & WS_HSCROLL) ? 1 : 0;
    return UnicodeView::OnCreate(cs);
}

// Does not clamp x and y itself; ScrollToPosition and ComputeBarState limit them beforehand. The
// old positions are read before the bars are set, because the contents move by old minus new:
// going from 30 to 50 shifts them by -20.
void UnicodeScrollView::ScrollToDevicePosition(int32_t x, int32_t y)
{
    const int32_t oldX = GetBarPos(SB_HORZ);
    const int32_t oldY = GetBarPos(SB_VERT);
    SetBarPos(SB_HORZ, x);
    SetBarPos(SB_VERT, y);
    ShowCursor(FALSE);
    ScrollWindow(oldX - x, oldY - y);
    ShowCursor(TRUE);
}

void UnicodeScrollView::ClampScrollToEnabledBar(int bar, CSize* size)
{
    const DWORD styleBit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // A bar counts as enabled when it is a separate control or its style bit is set at the moment;
    // otherwise the move on that axis is dropped.
    if (GetScrollBarCtrl(bar) || (GetStyle() & styleBit))
        return;
    if (bar == SB_HORZ)
        size->cx = 0;
    else
        size->cy = 0;
}

int32_t UnicodeScrollView::GetBarPos(int bar) { return GetScrollPos(bar); }
void UnicodeScrollView::SetBarPos(int bar, int32_t pos) { SetScrollPos(bar, pos, TRUE); }
int32_t UnicodeScrollView::GetBarLimit(int bar) { return GetScrollLimit(bar); }

// When everything fits, the wanted position becomes 0, so a view that has grown large enough goes
// back to its start.
BOOL UnicodeScrollView::CanScrollX(CSize range, CPoint* move)
{
    if (range.cx > 0)
        return TRUE;
    move->x = 0;
    return FALSE;
}

BOOL UnicodeScrollView::CanScrollY(CSize range, CPoint* move)
{
    if (range.cy > 0)
        return TRUE;
    move->y = 0;
    return FALSE;
}

void UnicodeScrollView::SetScrollSizes(int mapMode, CSize total, CSize page, CSize line)
{
    const int32_t oldMode = mMapMode;
    mMapMode = mapMode;
    mTotalLog = total;
    mTotalDev = total;
    mPageDev = page;
    mLineDev = line;
    // Zero asks for a default: a page is a tenth of the total and a line a tenth of the page, so a
    // height of 2000 gives 200 and 20. The page must be settled before the line. The division
    // drops fractions, so a total of 50 gives a page of 5 and a line of 0.
    if (mPageDev.cx == 0)
        mPageDev.cx = mTotalDev.cx / 10;
    if (mPageDev.cy == 0)
        mPageDev.cy = mTotalDev.cy / 10;
    if (mLineDev.cx == 0)
        mLineDev.cx = mPageDev.cx / 10;
    if (mLineDev.cy == 0)
        mLineDev.cy = mPageDev.cy / 10;
    if (!m_hWnd)
        return;
    UpdateBars();
    if (oldMode != mMapMode)
        Invalidate(TRUE);
}

void UnicodeScrollView::SetScaleToFitSize(CSize total)
{
    mMapMode = kScaleToFit;
    mTotalLog = total;
    if (!m_hWnd)
        return;
    // The bars are hidden before the client area is measured, because a visible bar makes it
    // smaller. The device total then equals the client size, while mTotalLog keeps the caller's
    // total for the next OnSize.
    if (GetStyle() & (WS_HSCROLL | WS_VSCROLL)) {
        SetBarPos(SB_HORZ, 0);
        SetBarPos(SB_VERT, 0);
        ShowScrollBar(SB_BOTH, FALSE);
    }
    RECT client;
    GetClientRect(&client);
    mTotalDev = CSize(client.right - client.left, client.bottom - client.top);
    UpdateBars();
    Invalidate(TRUE);
}

void UnicodeScrollView::ScrollToPosition(int32_t x, int32_t y)
{
    ScrollToDevicePosition(ClampPosition(x, GetBarLimit(SB_HORZ)), ClampPosition(y, GetBarLimit(SB_VERT)));
}

CPoint UnicodeScrollView::GetDeviceScrollPosition() { return CPoint(GetBarPos(SB_HORZ), GetBarPos(SB_VERT)); }

void UnicodeScrollView::GetDeviceScrollSizes(int& mapMode, CSize& total, CSize& page, CSize& line) const
{
    mapMode = mMapMode;
    total = mTotalDev;
    page = mPageDev;
    line = mLineDev;
}

// Answers the room the window's own bars would take, shown or not: the vertical bar's width in cx
// and the horizontal bar's height in cy. A bar that is a separate control takes none and counts as
// 0.
CSize UnicodeScrollView::GetScrollBarSizes() const
{
    const int less = (GetStyle() & WS_BORDER) ? 1 : 0;
    CSize sizes(0, 0);
    if (mCreatedWithVScroll && !GetScrollBarCtrl(SB_VERT))
        sizes.cx = GetSystemMetrics(SM_CXVSCROLL) - less;
    if (mCreatedWithHScroll && !GetScrollBarCtrl(SB_HORZ))
        sizes.cy = GetSystemMetrics(SM_CYHSCROLL) - less;
    return sizes;
}

BOOL UnicodeScrollView::GetTrueClientSize(CSize& size, CSize& barSizes) const
{
    RECT client;
    GetClientRect(&client);
    size = CSize(client.right - client.left, client.bottom - client.top);
    barSizes = GetScrollBarSizes();
    // Adds back what a visible bar has taken, so the size is that of the window without bars: a
    // client width of 283 beside a 17 pixel bar gives 300. A hidden bar has taken nothing.
    if (barSizes.cx != 0 && (GetStyle() & WS_VSCROLL))
        size.cx += barSizes.cx;
    if (barSizes.cy != 0 && (GetStyle() & WS_HSCROLL))
        size.cy += barSizes.cy;
    return barSizes.cx < size.cx && barSizes.cy < size.cy;
}

void UnicodeScrollView::ComputeBarState(CSize client, CSize barSizes, bool barsInside, CSize& range, CPoint& move,
                                        BOOL& needH, BOOL& needV)
{
    range = CSize(mTotalDev.cx - client.cx, mTotalDev.cy - client.cy);
    move = GetDeviceScrollPosition();
    needH = CanScrollX(range, &move);
    if (needH && barsInside)
        range.cy += barSizes.cy;
    needV = CanScrollY(range, &move);
    if (needV && barsInside)
        range.cx += barSizes.cx;
    // Showing one bar can make the other necessary. With a client of 300 by 200, 17 pixel bars and
    // a total of 290 by 500, the width fits at first; the vertical bar then leaves a range of -10
    // + 17 = 7, so the horizontal bar is needed too and the vertical range grows from 300 to 317.
    if (needV && !needH && range.cx > 0 && barsInside) {
        needH = TRUE;
        range.cy += barSizes.cy;
    }
    // A position beyond a range that has shrunk is pulled back to its end.
    if (range.cx > 0 && move.x >= range.cx)
        move.x = range.cx;
    if (range.cy > 0 && move.y >= range.cy)
        move.y = range.cy;
}

void UnicodeScrollView::UpdateBars()
{
    // Showing or hiding a bar changes the client size and can lead back here through OnSize; the
    // flag ends such an inner call at once.
    if (mInsideUpdate || !m_hWnd)
        return;
    ScopedFlag inside(mInsideUpdate);

    CSize client;
    CSize barSizes = GetScrollBarSizes();
    bool barsInside = true;
    RECT placed{};
    CWnd* owner = GetOwnerView();
    // The owner view may decide the size: it fills the rectangle and answers nonzero. The bars
    // then count as lying outside that area, so one does not take room from the other axis in
    // ComputeBarState.
    if (owner && owner->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&placed)) != 0) {
        client = CSize(placed.right - placed.left, placed.bottom - placed.top);
        barsInside = false;
    } else if (!GetTrueClientSize(client, barSizes)) {
        RECT rect;
        GetClientRect(&rect);
        // There is no room for the bars, so both are hidden; a client area without width or height
        // is left alone.
        if (rect.right - rect.left >= 1 && rect.bottom - rect.top >= 1)
            ShowScrollBar(SB_BOTH, FALSE);
        return;
    }

    CSize range;
    CPoint move;
    BOOL needH = FALSE;
    BOOL needV = FALSE;
    ComputeBarState(client, barSizes, barsInside, range, move, needH, needV);
    if (needV)
        client.cx -= barSizes.cx;
    if (needH)
        client.cy -= barSizes.cy;

    // The ranges first: the layer keeps a position inside its bar's range.
    const int bars[] = {SB_HORZ, SB_VERT};
    for (const int bar : bars) {
        const BOOL needed = bar == SB_HORZ ? needH : needV;
        ShowScrollBar(bar, needed);
        if (!needed)
            continue;
        SCROLLINFO info;
        info.fMask = SIF_PAGE | SIF_RANGE;
        info.nMin = 0;
        // The last position a bar reaches is nMax - nPage + 1. A total of 500 with 200 visible
        // gives 499 - 200 + 1 = 300, which is the hidden part. The page is kept from going
        // negative because nPage is unsigned.
        info.nMax = (bar == SB_HORZ ? mTotalDev.cx : mTotalDev.cy) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(bar == SB_HORZ ? client.cx : client.cy, 0));
        SetScrollInfo(bar, &info, TRUE);
    }
    ScrollToDevicePosition(move.x, move.y);
}

void UnicodeScrollView::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    if (dc && dc->IsPrinting()) {
        mOrigin = CPoint(0, 0);
    } else {
        const CPoint position = GetDeviceScrollPosition();
        // Position 120 gives origin -120, which puts the start of the contents above the client
        // area. Printing starts at 0 whatever the bars say.
        mOrigin = CPoint(-position.x, -position.y);
    }
    UnicodeView::OnPrepareDC(dc, printInfo);
}

void UnicodeScrollView::CalcWindowRect(RECT* clientRect, UINT adjustType)
{
    if (adjustType != adjustOutside) {
        CWnd::CalcWindowRect(clientRect, adjustBorder);
        return;
    }
    // Measured before AdjustWindowRectEx enlarges the rectangle, because the totals below are
    // compared with the client size. A total taller than the client adds width for the vertical
    // bar, and a wider one adds height for the horizontal bar.
    const int32_t width = clientRect->right - clientRect->left;
    const int32_t height = clientRect->bottom - clientRect->top;
    AdjustWindowRectEx(clientRect, 0, FALSE, GetExStyle());
    if (mMapMode == kScaleToFit)
        return;
    const CSize bars = GetScrollBarSizes();
    if (mTotalDev.cy > height)
        clientRect->right += bars.cx;
    if (mTotalDev.cx > width)
        clientRect->bottom += bars.cy;
}

void UnicodeScrollView::OnSize(UINT type, int cx, int cy)
{
    UnicodeView::OnSize(type, cx, cy);
    if (mMapMode == kScaleToFit)
        SetScaleToFitSize(mTotalLog);
    else
        UpdateBars();
}

void UnicodeScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The bar is null for the window's own bars, as is GetScrollBarCtrl then; messages from other
    // scroll bar controls are ignored.
    if (bar != GetScrollBarCtrl(SB_HORZ))
        return;
    // 0xFF in the other byte matches no case in OnScroll, so the vertical position stays put.
    OnScroll(MAKEWORD(code, 0xFF), pos, TRUE);
}

void UnicodeScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar != GetScrollBarCtrl(SB_VERT))
        return;
    OnScroll(MAKEWORD(0xFF, code), pos, TRUE);
}

BOOL UnicodeScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll)
{
    const CPoint old = GetDeviceScrollPosition();
    // 64 bits keep sums and differences from overflowing. SB_BOTTOM asks for INT_MAX and leaves it
    // to OnScrollBy to cut the move down to the bar's limit.
    int64_t x = old.x;
    int64_t y = old.y;
    const CSize line = GetLineSize();
    const CSize page = GetPageSize();
    switch (LOBYTE(scrollCode)) {
    case SB_LINEUP: x -= line.cx; break;
    case SB_LINEDOWN: x += line.cx; break;
    case SB_PAGEUP: x -= page.cx; break;
    case SB_PAGEDOWN: x += page.cx; break;
    case SB_THUMBTRACK: x = static_cast<int>(pos); break;
    case SB_TOP: x = 0; break;
    case SB_BOTTOM: x = INT_MAX; break;
    default: break;
    }
    switch (HIBYTE(scrollCode)) {
    case SB_LINEUP: y -= line.cy; break;
    case SB_LINEDOWN: y += line.cy; break;
    case SB_PAGEUP: y -= page.cy; break;
    case SB_PAGEDOWN: y += page.cy; break;
    case SB_THUMBTRACK: {
        // The 32-bit track position: texts taller than 32767 pixels track correctly.
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        // If the call fails, y keeps the old position and the view does not move vertically.
        if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
            y = info.nTrackPos;
        break;
    }
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = INT_MAX; break;
    default: break;
    }
    const CSize delta(static_cast<int>(std::clamp<int64_t>(x - old.x, INT_MIN, INT_MAX)),
                      static_cast<int>(std::clamp<int64_t>(y - old.y, INT_MIN, INT_MAX)));
    const BOOL scrolled = OnScrollBy(delta, doScroll);
    // Paints the uncovered strip at once instead of waiting for the next paint message.
    if (scrolled && doScroll)
        UpdateWindow();
    return scrolled;
}

// Answers whether the position would change, and with doScroll FALSE does no more than that. At
// 170 with limit 180, a move of 20 ends at 180 and shifts the contents by -10; the same move from
// 180 answers FALSE.
BOOL UnicodeScrollView::OnScrollBy(CSize scrollSize, BOOL doScroll)
{
    ClampScrollToEnabledBar(SB_VERT, &scrollSize);
    ClampScrollToEnabledBar(SB_HORZ, &scrollSize);
    const int32_t oldX = GetBarPos(SB_HORZ);
    const int32_t oldY = GetBarPos(SB_VERT);
    const int32_t x = ClampPosition(int64_t{oldX} + scrollSize.cx, GetBarLimit(SB_HORZ));
    const int32_t y = ClampPosition(int64_t{oldY} + scrollSize.cy, GetBarLimit(SB_VERT));
    if (x == oldX && y == oldY)
        return FALSE;
    if (doScroll) {
        ScrollWindow(oldX - x, oldY - y);
        if (x != oldX)
            SetBarPos(SB_HORZ, x);
        if (y != oldY)
            SetBarPos(SB_VERT, y);
    }
    return TRUE;
}
