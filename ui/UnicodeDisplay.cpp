/*
 * Shows formatted text in a scrolling window. The layout tools own text, fonts and line breaks;
 * the window turns their line count and line height into scroll sizes, visible lines and painting.
 * A layout runs whole or in timer-driven steps, and while steps remain the scroll range rests on
 * an estimated line count, so scrolling down first lays out the lines about to show. Resizing
 * starts one of two delay timers: one wraps the text again, the other only refreshes the scroll
 * sizes. Fonts and line metrics must be set before a layout, and a layout must precede the
 * computing of visible lines.
 */
#include "ui/UnicodeDisplay.h"

#include "foundation/ScriptTable.h"
#include "ui/GlyphBlock.h"
#include "ui/GlyphLine.h"

#include "platform/crt/Crt.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/WindowTable.h"

#include <algorithm>

namespace {

int32_t Height(const RECT& r) { return r.bottom - r.top; }
int32_t Width(const RECT& r) { return r.right - r.left; }

}  // namespace

IMPLEMENT_DYNAMIC(UnicodeDisplay, UnicodeScrollView)

BEGIN_MESSAGE_MAP(UnicodeDisplay, UnicodeScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCHITTEST()
ON_WM_WINDOWPOSCHANGED()
ON_WM_TIMER()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
ON_MESSAGE(WM_DISPLAY_SET_COLORS, OnSetColorsMessage)
ON_MESSAGE(WM_DISPLAY_SET_FONT_SIZE, OnSetFontSize)
ON_MESSAGE(WM_DISPLAY_SET_FONT_FACE, OnSetFontFace)
ON_MESSAGE(WM_DISPLAY_SET_LOGFONT, OnSetLogFont)
ON_MESSAGE(WM_DISPLAY_GET_LOGFONT, OnGetLogFont)
ON_MESSAGE(WM_DISPLAY_SET_SCRIPT_MASK, OnSetScriptMask)
ON_MESSAGE(WM_DISPLAY_SET_LOGFONT_FOR_DC, OnSetLogFontForDc)
ON_MESSAGE(WM_DISPLAY_GET_SCRIPT, OnGetScript)
ON_MESSAGE(WM_DISPLAY_SELECT_SCRIPT, OnSelectScript)
ON_MESSAGE(WM_DISPLAY_SHOW_STRESS, OnShowStress)
ON_MESSAGE(WM_DISPLAY_SELECT_LANGUAGE, OnSelectLanguage)
ON_MESSAGE(WM_DISPLAY_SELECT_CONVERSION, OnSelectConversion)
END_MESSAGE_MAP()

// ---- Construction and lifetime ----

UnicodeDisplay::UnicodeDisplay(const DefaultConversionList* conversions)
{
    // The list is copied because the tools are built later, on first use; the caller's list may be
    // gone by then.
    if (conversions)
        mPendingConversions = std::make_unique<DefaultConversionList>(*conversions);
}

UnicodeDisplay::~UnicodeDisplay()
{
    // Destroyed here, while the display's own handlers still run.
    if (m_hWnd)
        DestroyWindow();
}

BOOL UnicodeDisplay::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void UnicodeDisplay::InstallExtractTools()
{
    mTools.reset(CreateExtractTools(mPendingConversions.get()));
    mPendingConversions.reset();
}

UnicodeDisplayExtractTools& UnicodeDisplay::Tools()
{
    // Building on demand lets setters such as SetColors and SetAlignment run before the window
    // exists.
    if (!mTools)
        InstallExtractTools();
    return *mTools;
}

int UnicodeDisplay::OnCreate(LPCREATESTRUCT cs)
{
    // Created before the base class handles the message, so they exist by the time the first
    // layout in OnInitialUpdate wants to arm the step timer.
    mRescrollTimer = std::make_unique<DisplayTimer>(kRescrollTimer, this);
    mRewrapTimer = std::make_unique<DisplayTimer>(kRewrapTimer, this);
    mLayoutStepTimer = std::make_unique<DisplayTimer>(kLayoutStepTimer, this);
    if (UnicodeScrollView::OnCreate(cs) == -1)
        return -1;
    AttachOwnerToTools();
    // This rectangle is the size that OnWindowPosChanged compares later sizes with.
    GetWindowRect(&mWindowRect);
    OnInitialUpdate();
    return 0;
}

void UnicodeDisplay::OnInitialUpdate()
{
    UnicodeScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // Set before the first layout: OnPrepareDC calls this method while the flag is clear, and
    // OnWindowPosChanged ignores size changes until it is set.
    mInitialised = 1;
    UpdateLayout();
}

void UnicodeDisplay::OnDestroy()
{
    UnicodeScrollView::OnDestroy();
    for (std::unique_ptr<DisplayTimer>* timer : {&mRescrollTimer, &mRewrapTimer, &mLayoutStepTimer}) {
        if (*timer)
            (*timer)->Stop();
        // The other methods test these pointers, so a null one simply means that there is nothing
        // to start or stop.
        timer->reset();
    }
}

// ---- Values from the tools ----

int32_t UnicodeDisplay::GetLineHeight()
{
    // A height of 0 means that the metrics have not been computed yet; they are worked out here,
    // once, on first demand.
    UnicodeDisplayExtractTools& tools = Tools();
    if (tools.GetLineHeight() == 0)
        tools.RecomputeLineMetrics();
    return tools.GetLineHeight();
}

int32_t UnicodeDisplay::GetAscent()
{
    // Called for its side effect: it fills in the metrics if they are missing, and the ascent is
    // read from the same metrics.
    GetLineHeight();
    return Tools().GetMaxAscent();
}

int32_t UnicodeDisplay::GetLineCount() { return Tools().GetLineCount(); }

CSize UnicodeDisplay::GetTextExtent() { return CSize(Tools().GetAvailableWidth(), GetLineCount() * GetLineHeight()); }

uint32_t UnicodeDisplay::GetScriptMask() { return Tools().GetScriptMask(); }

int32_t UnicodeDisplay::GetLayoutMode() { return Tools().GetLayoutMode(); }

void UnicodeDisplay::GetText(UnicodeString& out) { Tools().GetText(out); }

void UnicodeDisplay::SetColors(COLORREF text, COLORREF background)
{
    Tools().SetColours(text, background);
    if (m_hWnd)
        Invalidate(TRUE);
}

void UnicodeDisplay::SetAlignment(int32_t alignment, BOOL repaint)
{
    // Out-of-range values go to the nearest end: -1 becomes 0 and 7 becomes 3. Only a repaint
    // follows, no new layout.
    Tools().SetAlignment(std::clamp(alignment, 0, 3));
    if (repaint && m_hWnd)
        Invalidate(TRUE);
}

void UnicodeDisplay::CopyFontsFrom(UnicodeDisplay& other, CDC* dc)
{
    // The order matters: fonts first, then the resolution of the device, and the line metrics last
    // because they are computed from both. No layout is started here.
    Tools().CopyFontsFrom(other.Tools(), this);
    if (dc)
        Tools().SetDeviceResolution(dc->GetDeviceCaps(LOGPIXELSY));
    Tools().RecomputeLineMetrics();
}

void UnicodeDisplay::SetFontsForDevice(CDC& dc)
{
    Tools().SetDeviceResolution(dc.GetDeviceCaps(LOGPIXELSY));
    Tools().RecomputeLineMetrics();
}

int32_t UnicodeDisplay::GetVisibleLineCount()
{
    RECT client;
    GetClientRect(&client);
    const int32_t h = GetLineHeight();
    // Counts whole lines only: a client height of 100 with lines of 16 gives 6.
    return h > 0 ? Height(client) / h : 0;
}

// ---- Layout ----

void UnicodeDisplay::Layout(int32_t fromLine, CWnd* progressWindow)
{
    // A negative fromLine means the whole text, otherwise the layout restarts at that line. Steps
    // are used only for a whole layout that has a window, no progress window and the consent of
    // LaysOutInSteps; a progress window therefore forces the layout to finish within this call.
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    BeforeLayout();
    UnicodeDisplayExtractTools& tools = Tools();
    const RECT area{0, 0, size.cx, size.cy};
    if (fromLine < 0 && !progressWindow && m_hWnd && LaysOutInSteps()) {
        // The first step covers what the view shows from its scroll position, and a margin.
        const int32_t h = std::max(GetLineHeight(), 1);
        // With the bar at 160, a client height of 100 and lines of 20, this is 260 / 20 = 13
        // lines, to which the margin is added.
        const int32_t inView = (GetBarPos(SB_VERT) + std::max<int32_t>(size.cy, 0)) / h;
        tools.SetProgressWindow(nullptr);
        tools.BeginLayoutAll(area, bars.cx, inView + kFirstStepMarginLines);
    } else if (fromLine < 0) {
        tools.SetProgressWindow(progressWindow);
        tools.LayoutAll(area, bars.cx);
    } else {
        tools.SetProgressWindow(nullptr);
        tools.LayoutFrom(fromLine, area, bars.cx);
    }
    AfterLayout();
    // The scroll sizes are set first, since the visible lines are computed from the bar's
    // position.
    LayoutForSize(size.cx, size.cy);
    ComputeVisibleLines();
    if (mLayoutStepTimer) {
        // A new layout gets a fresh allowance of put-offs, and a complete one stops a tick left
        // over from an earlier layout.
        mLayoutStepPassedBy = false;
        mLayoutStepPutOffs = 0;
        if (tools.IsLayoutComplete())
            mLayoutStepTimer->Stop();
        else
            ArmLayoutStep();
    }
}

void UnicodeDisplay::ArmLayoutStep()
{
    // The time and the paint count are the baseline from which ContinueLayoutStep tells whether
    // the thread was busy in the meantime.
    mLayoutStepArmedAt = GetTickCount();
    mLayoutStepArmedPaints = platform::PaintCount();
    if (mLayoutStepTimer)
        mLayoutStepTimer->Start(kLayoutStepDelayMs);
}

int32_t UnicodeDisplay::GetScrollLineCount()
{
    UnicodeDisplayExtractTools& tools = Tools();
    return tools.IsLayoutComplete() ? tools.GetLineCount() : tools.GetEstimatedLineCount();
}

void UnicodeDisplay::ContinueLayoutStep()
{
    // The steps take idle time only: while messages or paints wait, the next tick comes back. A
    // tick half a period late says that the thread was busy until now (a switch of screens that
    // began the layout, say): the step waits one period more, once, so that it does not follow that
    // work at once; and each step comes a full period after the one before. A window painted since
    // the step was armed says the same (the switch's own paints, input being answered): the step
    // waits a full period after the last paint, so it never runs between the paints of one piece of
    // work nor right after them. A step put off for kLayoutStepMostPutOffs periods in a row runs
    // whatever waits or paints, so that a window painting every period cannot hold the rest back.
    if (mLayoutStepPutOffs < kLayoutStepMostPutOffs) {
        // The unsigned subtraction stays right when the tick count wraps around. If the delay were
        // 40 ms, a tick more than 60 ms after arming would count as late.
        const bool late = GetTickCount() - mLayoutStepArmedAt > kLayoutStepDelayMs + kLayoutStepDelayMs / 2;
        const bool busy = (late && !mLayoutStepPassedBy) || platform::MessageQueue::Take(HWND(), 0, 0, false) ||
                          platform::WindowTable::FindNeedingPaint() || platform::PaintCount() != mLayoutStepArmedPaints;
        if (busy) {
            // Remembers that lateness has had its one put-off; from then on only waiting messages
            // or paints can delay this step, up to the limit.
            mLayoutStepPassedBy = mLayoutStepPassedBy || late;
            ++mLayoutStepPutOffs;
            ArmLayoutStep();
            return;
        }
    }
    mLayoutStepPassedBy = false;
    mLayoutStepPutOffs = 0;
    // A true result says that the text is laid out to its end. Otherwise the timer is armed only
    // after the step, so the time the step took does not shorten the pause.
    if (LayOutStep())
        CompleteLayout();
    else
        ArmLayoutStep();
}

bool UnicodeDisplay::LayOutStep()
{
    const DWORD began = GetTickCount();
    // Two limits bound a step: a number of lines, and a time budget that the tools check through
    // the callback, which answers true once the budget is spent.
    return Tools().ContinueLayout(kLayoutStepLines, [began] { return GetTickCount() - began >= kLayoutStepBudgetMs; });
}

void UnicodeDisplay::CompleteLayout()
{
    if (mLayoutStepTimer)
        mLayoutStepTimer->Stop();
    // HasTools is asked because Tools() would build the tools just to finish a layout that was not
    // begun.
    if (!m_hWnd || !HasTools())
        return;
    Tools().CompleteLayout();
    // Replaces the estimated scroll range by the real one; LayoutForSize clears
    // mScrollSizesEstimated now that the layout is complete.
    RefreshScrollSizes();
}

void UnicodeDisplay::RefreshScrollSizes()
{
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    LayoutForSize(size.cx, size.cy);
    ComputeVisibleLines();
}

void UnicodeDisplay::LayOutToScrollPosition(int64_t y)
{
    if (!mScrollSizesEstimated || !m_hWnd)
        return;
    // The end of the estimate's range asks for the end of the text: the whole layout.
    if (y >= GetBarLimit(SB_VERT)) {
        CompleteLayout();
        return;
    }
    RECT client;
    GetClientRect(&client);
    const int64_t h = std::max(GetLineHeight(), 1);
    // For y = 200, a client height of 100 and lines of 20 this asks for 300 / 20 + 2 = 17 lines;
    // the extra ones cover a partly shown line at the bottom. The sum is done in 64 bits and then
    // capped, so a huge y cannot overflow the 32-bit count.
    const int64_t lines = (std::max<int64_t>(y, 0) + Height(client)) / h + 2;
    Tools().CountLinesUpTo(static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX)));
    // Counting may have reached the end of the text; then the estimate must give way to the real
    // sizes.
    if (Tools().IsLayoutComplete())
        CompleteLayout();
}

void UnicodeDisplay::FollowThumb()
{
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    if (!GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
        return;
    // Read before the layout goes on, because that may replace the range, and the thumb has to be
    // scaled from the old range to the new one.
    const int32_t limit = GetBarLimit(SB_VERT);
    LayOutToScrollPosition(info.nTrackPos);
    const int32_t now = GetBarLimit(SB_VERT);
    // An unchanged range needs no correction, and the second test keeps the division below from
    // dividing by zero.
    if (now == limit || limit <= 0)
        return;
    // The range became the whole layout's under the thumb: the thumb keeps its place on the bar,
    // and one at the end of the bar shows the last line.
    const int64_t place = info.nTrackPos >= limit ? now : int64_t{std::max(info.nTrackPos, 0)} * now / limit;
    // If the limit went from 1000 to 1500, a thumb at 300 moves to 450 and one at 1000 goes to
    // 1500. The product is 64-bit so that long texts do not overflow it.
    platform::SetScrollTrackPos(m_hWnd, SB_VERT, static_cast<int>(place));
}

BOOL UnicodeDisplay::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll)
{
    // While the layout is in steps the bar's range is an estimate: the lines a scroll shows are
    // laid out as it comes (OnScrollBy), and a scroll to the end lays the whole text out.
    const UINT vertical = HIBYTE(scrollCode);
    // The vertical code is in the high byte. The thumb must be corrected before the base class
    // acts on the message.
    if (mScrollSizesEstimated && (vertical == SB_THUMBTRACK || vertical == SB_THUMBPOSITION))
        FollowThumb();
    return UnicodeScrollView::OnScroll(scrollCode, pos, doScroll);
}

BOOL UnicodeDisplay::OnScrollBy(CSize scrollSize, BOOL doScroll)
{
    // Only scrolling down can reach lines not laid out yet, since the layout proceeds from the
    // top.
    if (mScrollSizesEstimated && scrollSize.cy > 0 && m_hWnd)
        LayOutToScrollPosition(int64_t{GetBarPos(SB_VERT)} + scrollSize.cy);
    return UnicodeScrollView::OnScrollBy(scrollSize, doScroll);
}

void UnicodeDisplay::UpdateLayout()
{
    // An empty text gets no progress window. With null here, Layout remains free to work in steps.
    CWnd* progress = mProgressOnLayout && Tools().GetTextLength() > 0 ? BeginLayoutProgress() : nullptr;
    Layout(-1, progress);
    EndLayoutProgress();
}

// Turns the present line count into total, page and line sizes for the scroll view, without
// breaking lines again. Both Layout and the re-scroll path end here, so a change to these sizes
// affects both.
void UnicodeDisplay::LayoutForSize(int32_t width, int32_t height)
{
    const int32_t h = GetLineHeight();
    CSize total(Tools().GetAvailableWidth(), GetScrollLineCount() * h);
    mScrollSizesEstimated = !Tools().IsLayoutComplete();
    // A direction for which the window was created without a bar gets no extent, so it does not
    // scroll.
    if (!CreatedWithHScroll())
        total.cx = 0;
    if (!CreatedWithVScroll())
        total.cy = 0;
    AdjustTotalSize(&total);
    // A page is a whole number of lines, so paging does not stop in the middle of one: a height of
    // 110 with lines of 20 gives 100. Without a vertical bar the full height is used instead.
    CSize page(width, h > 0 ? h * (height / h) : height);
    if (!(GetStyle() & WS_VSCROLL))
        page.cy = height;
    const CSize line(Tools().GetHorizontalScrollStep(), h);
    SetScrollSizes(MM_TEXT, total, page, line);
    ResetLayoutFrom(&total);
}

void UnicodeDisplay::ResetLayoutFrom(CSize*) { Tools().SetLayoutWidth(0); }

void UnicodeDisplay::RelayoutFromLine(int32_t line, BOOL update)
{
    if (!m_hWnd)
        return;
    // A negative line is raised to 0 because Layout takes a negative one as a request for the
    // whole text.
    Layout(std::max(line, 0), nullptr);
    Invalidate(TRUE);
    if (update)
        UpdateWindow();
}

void UnicodeDisplay::RelayoutAll(BOOL update)
{
    if (!m_hWnd)
        return;
    Layout(-1, nullptr);
    Invalidate(TRUE);
    if (update)
        UpdateWindow();
}

// ---- Visible lines and painting ----

void UnicodeDisplay::ComputeVisibleLines()
{
    const int32_t h = GetLineHeight();
    if (h <= 0 || !m_hWnd)
        return;
    const int32_t scrollY = GetBarPos(SB_VERT);
    RECT client;
    GetClientRect(&client);
    // Only fully visible lines count. With scrollY 30, lines of 20 and a client height of 100, the
    // first is 2 and the last is 130 / 20 - 1 = 5. In a view lower than one line the last comes
    // out before the first, a case GetScrollTargetY handles.
    mFirstVisibleLine = scrollY / h + (scrollY % h ? 1 : 0);
    mLastVisibleLine = (Height(client) + scrollY) / h - 1;
    Tools().SetScrollOrigin(POINT{-GetBarPos(SB_HORZ), -scrollY});
}

void UnicodeDisplay::ComputePaintLines(CDC* dc)
{
    ComputeVisibleLines();
    const int32_t h = GetLineHeight();
    if (h <= 0)
        return;
    const CPoint origin = GetScrollOrigin();
    RECT clip;
    dc->GetClipBox(&clip);
    // Moves the clip box from window to text coordinates: with an origin of -30, a clip from 0 to
    // 50 becomes 30 to 80.
    clip.top -= origin.y;
    clip.bottom -= origin.y;
    mFirstPaintLine = std::max(clip.top, 0) / h;
    mLastPaintLine = std::min(clip.bottom / h, Tools().CountLinesUpTo(clip.bottom / h + 1) - 1);
    Tools().SetScrollOrigin(origin);
}

void UnicodeDisplay::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    // A first paint that comes before the initial update performs it here, so that drawing finds a
    // layout.
    if (!mInitialised)
        OnInitialUpdate();
    UnicodeScrollView::OnPrepareDC(dc, printInfo);
    if (dc)
        dc->SetBkColor(Tools().GetBackgroundColour());
}

void UnicodeDisplay::OnDraw(CDC* dc)
{
    ComputePaintLines(dc);
    // Asking for one line is enough to detect an empty text without laying out the rest.
    if (Tools().CountLinesUpTo(1) == 0)
        return;
    DisplayInfo::SetDrawOrigin(GetScrollOrigin());
    UnicodeDisplayExtractTools& tools = Tools();
    // The order is fixed: the line is filled, its blocks get their colours in DrawLine, it is
    // placed, its background is painted, and only then the glyphs. A background painted later
    // would cover them.
    for (int32_t i = mFirstPaintLine; i <= mLastPaintLine; ++i) {
        GlyphLine line;
        tools.FillLine(*dc, i, line);
        DrawLine(line, dc);
        tools.PlaceLine(*dc, line);
        DrawLineBackground(line, dc);
        line.Draw(*dc);
        AfterDrawLine(line);
    }
}

// Gives the position at which the line's first block starts. AfterDrawBlock advances it by the
// length of the block, so styling and highlighting see a running position.
int32_t UnicodeDisplay::BeginDrawLine(GlyphLine& line, CDC*) { return line.info.blockChars; }

void UnicodeDisplay::AfterDrawBlock(GlyphBlock& block, BOOL, int32_t* position) { *position += block.GetLength(); }

void UnicodeDisplay::DrawLine(GlyphLine& line, CDC* dc)
{
    int32_t position = BeginDrawLine(line, dc);
    UnicodeDisplayExtractTools& tools = Tools();
    tools.RestartStyles();
    const int32_t count = line.GetBlockCount();
    for (int32_t i = 0; i < count; ++i) {
        GlyphBlock& block = *line.GetBlock(i);
        const BOOL styled = StyleBlock(position, block);
        // Highlighting comes after styling and so has the last word on the block's look. The
        // styles are then restarted for the next block to be styled afresh, and the default
        // colours apply only when neither took effect.
        if (HighlightBlock(position, block))
            tools.RestartStyles();
        else if (!styled)
            block.SetColours(tools.GetTextColour(), tools.GetBackgroundColour());
        // A piece of a split run ends it unless the next block continues the same run.
        const GlyphBlock* next = i + 1 < count ? line.GetBlock(i + 1) : nullptr;
        // A run split into three pieces reports FALSE, FALSE, TRUE. A following piece marked as
        // first belongs to another run, so the present one ends.
        const bool continues = block.splitPiece && next && next->splitPiece && !next->firstPiece;
        AfterDrawBlock(block, continues ? FALSE : TRUE, &position);
    }
    EndDrawLine(dc);
}

// Builds and places one line outside of painting, for example to measure it. DrawLine is not
// called, so the blocks do not get their display colours. On FALSE the line is left empty.
BOOL UnicodeDisplay::FillLineAt(int32_t index, GlyphLine& line)
{
    line.Clear();
    if (Tools().GetTextLength() == 0 || !m_hWnd)
        return FALSE;
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    Tools().SetScrollOrigin(GetScrollOrigin());
    Tools().FillLine(dc, index, line);
    Tools().PlaceLine(dc, line);
    return TRUE;
}

LRESULT UnicodeDisplay::OnEraseBackground(WPARAM wParam, LPARAM)
{
    CDC* dc = CDC::FromHandle(HDC(static_cast<uint32_t>(wParam)));
    if (!dc)
        return 1;
    const COLORREF colour = Tools().GetBackgroundColour();
    CBrush brush(colour);
    // The pen has the background's colour, so the rectangle's border does not show as a frame.
    CPen pen(PS_INSIDEFRAME, 2, colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    RECT client;
    GetClientRect(&client);
    dc->Rectangle(&client);
    // The old objects go back before the local brush and pen are destroyed, as GDI must not lose
    // an object that is still selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    return 1;
}

// ---- Scrolling ----

void UnicodeDisplay::ScrollToPosition(int32_t x, int32_t y)
{
    // The handle is copied because scrolling can lead to the window being destroyed; the check
    // below then avoids using members.
    const HWND self = m_hWnd;
    if (mScrollSizesEstimated && m_hWnd) {
        // The lines the view will show are laid out first, and the sizes cover them.
        RECT client;
        GetClientRect(&client);
        const int32_t h = std::max(GetLineHeight(), 1);
        Tools().CountLinesUpTo((std::max(y, 0) + Height(client)) / h + 2);
        RefreshScrollSizes();
    }
    UnicodeScrollView::ScrollToPosition(x, y);
    if (!IsWindow(self))
        return;
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_COMMAND, ID_DISPLAY_SCROLLED, 0);
}

BOOL UnicodeDisplay::GetScrollTargetX(int32_t* x)
{
    *x = 0;
    return FALSE;
}

BOOL UnicodeDisplay::GetScrollTargetY(int32_t first, int32_t last, int32_t* y, BOOL* forced)
{
    *forced = FALSE;
    *y = 0;
    // Finds the vertical position that brings lines first to last into view, and returns TRUE when
    // a scroll is needed. It relies on the visible range from the latest ComputeVisibleLines.
    first = std::max(first, 0);
    last = std::max(last, 0);
    const int32_t h = GetLineHeight();
    const int32_t top = first * h;
    const int32_t current = GetBarPos(SB_VERT);
    // No line fits completely, so the comparisons below would mean nothing: the view is simply put
    // on the first line, and the caller is told to scroll even if it only asked.
    if (mLastVisibleLine < mFirstVisibleLine) {
        if (top == current)
            return FALSE;
        *forced = TRUE;
        *y = top;
        return TRUE;
    }
    if (first < mFirstVisibleLine) {
        *y = top;
        return TRUE;
    }
    if (last <= mLastVisibleLine) {
        *y = current;
        return FALSE;
    }
    if (mLastVisibleLine - mFirstVisibleLine < last - first)
        *y = top;
    else
        *y = h * (mFirstVisibleLine + last - mLastVisibleLine);
    return TRUE;
}

BOOL UnicodeDisplay::ScrollLinesIntoView(int32_t first, int32_t last, BOOL askOnly)
{
    int32_t x = 0;
    int32_t y = 0;
    BOOL forced = FALSE;
    const BOOL needX = GetScrollTargetX(&x);
    const BOOL needY = GetScrollTargetY(first, last, &y, &forced);
    // A forced scroll is carried out even with askOnly; otherwise askOnly merely reports whether
    // one is needed.
    if (forced) {
        ScrollToPosition(x, y);
    } else if (!askOnly) {
        if (!needX && !needY)
            return FALSE;
        ScrollToPosition(x, y);
    }
    if (m_hWnd)
        ComputeVisibleLines();
    return needX || needY;
}

// ---- Resizing ----

void UnicodeDisplay::StopResizeTimers()
{
    if (mRescrollTimer)
        mRescrollTimer->Stop();
    if (mRewrapTimer)
        mRewrapTimer->Stop();
    // Takes the present size as dealt with, so a later position message with the same size does
    // not start the timers again.
    if (m_hWnd)
        GetWindowRect(&mWindowRect);
}

BOOL UnicodeDisplay::FlushResizeTimers()
{
    if (!mRewrapTimer || !mRescrollTimer)
        return FALSE;
    // A pending re-wrap makes the re-scroll superfluous, since a full layout also sets the scroll
    // sizes. It is run now instead of after the delay.
    if (mRewrapTimer->IsRunning()) {
        mRescrollTimer->Stop();
        mRewrapTimer->Fire(FALSE);
        return FALSE;
    }
    return mRescrollTimer->Fire(FALSE);
}

void UnicodeDisplay::OnWindowPosChanged(WINDOWPOS* pos)
{
    UnicodeScrollView::OnWindowPosChanged(pos);
    if (!mInitialised || !mRewrapTimer || !mRescrollTimer)
        return;
    RECT now;
    GetWindowRect(&now);
    const bool sameWidth = Width(now) == Width(mWindowRect);
    const bool sameHeight = Height(now) == Height(mWindowRect);
    // The window is back at the size last laid out, so the pending work is dropped: a width going
    // from 300 to 320 and back to 300 before the timer fires costs nothing.
    if (sameWidth && sameHeight) {
        mRescrollTimer->Stop();
        mRewrapTimer->Stop();
        return;
    }
    if (sameWidth) {
        // A new height only re-scrolls unless the vertical bar comes or goes.
        const int32_t textHeight = GetScrollLineCount() * GetLineHeight();
        RECT client;
        GetClientRect(&client);
        const int32_t page = GetPageSize().cy;
        // For a text 400 high, a page going from 300 to 350 keeps the bar and needs only a
        // re-scroll. Growing to 450 removes the bar, which changes the width available for the
        // lines, so the text must be wrapped again.
        const bool wasTall = page != 0 && page < textHeight;
        const bool isTall = Height(client) < textHeight;
        if (wasTall == isTall) {
            mRescrollTimer->Start(kResizeDelayMs);
            mRewrapTimer->Stop();
            return;
        }
    }
    mRescrollTimer->Stop();
    mRewrapTimer->Start(kResizeDelayMs);
}

void UnicodeDisplay::OnTimer(UINT_PTR id)
{
    if (id == static_cast<UINT_PTR>(kRewrapTimer))
        RewrapNow();
    else if (id == static_cast<UINT_PTR>(kRescrollTimer))
        RescrollNow();
    else if (id == static_cast<UINT_PTR>(kLayoutStepTimer))
        ContinueLayoutStep();
}

void UnicodeDisplay::RewrapNow()
{
    CWaitCursor wait;
    if (mRewrapTimer)
        mRewrapTimer->Stop();
    // Recorded before the layout, so that size changes from now on are measured against the size
    // being laid out.
    GetWindowRect(&mWindowRect);
    CWnd* progress = mProgressOnRelayout && Tools().GetTextLength() > 0 ? BeginRelayoutProgress() : nullptr;
    Layout(-1, progress);
    EndRelayoutProgress();
    Invalidate(TRUE);
}

void UnicodeDisplay::RescrollNow()
{
    if (mRescrollTimer)
        mRescrollTimer->Stop();
    // The width is unchanged, so the line breaks stay valid and only the scroll sizes and visible
    // lines are computed again.
    GetWindowRect(&mWindowRect);
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    LayoutForSize(size.cx, size.cy);
    ComputeVisibleLines();
}

// ---- Input ----

LRESULT UnicodeDisplay::OnNcHitTest(CPoint screenPoint)
{
    const LRESULT answer = UnicodeScrollView::OnNcHitTest(screenPoint);
    // With mIgnoreClientHits alone, hits on the scroll bars and the frame still count; only those
    // in the client area are dropped.
    if (mIgnoreAllHits || (mIgnoreClientHits && answer == HTCLIENT))
        return HTNOWHERE;
    return answer;
}

void UnicodeDisplay::OnMouseMove(UINT flags, CPoint point)
{
    const HWND self = m_hWnd;
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_DISPLAY_MOUSE_MOVE, 0, 0);
    // The owner may destroy this window while handling the message, so the base class is called
    // only if the window still exists.
    if (!IsWindow(self))
        return;
    UnicodeScrollView::OnMouseMove(flags, point);
}

void UnicodeDisplay::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (!mKeysToOwner) {
        UnicodeScrollView::OnKeyDown(key, repeatCount, flags);
        return;
    }
    // Repeat count in the low word and flags in the high word rebuild the lParam of a WM_KEYDOWN.
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_KEYDOWN, key, MAKELPARAM(static_cast<WORD>(repeatCount), static_cast<WORD>(flags)));
}

BOOL UnicodeDisplay::PreTranslateMessage(MSG* msg)
{
    if (UnicodeScrollView::PreTranslateMessage(msg))
        return TRUE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    if (mForwardKeys && mKeysToOwner) {
        if (CWnd* owner = GetOwnerView())
            owner->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    }
    // With mForwardKeys set, keyboard messages end here, whether or not an owner was there to
    // receive them.
    return mForwardKeys ? TRUE : FALSE;
}

// ---- Display messages ----

LRESULT UnicodeDisplay::OnSetColorsMessage(WPARAM, LPARAM lParam)
{
    if (const auto* colors = reinterpret_cast<const DisplayColors*>(lParam))
        SetColors(colors->text, colors->background);
    return 1;
}

LRESULT UnicodeDisplay::OnSetFontSize(WPARAM wParam, LPARAM lParam)
{
    // A script mask of 0 means all scripts.
    const uint32_t mask = lParam ? static_cast<uint32_t>(lParam) : kAllScripts;
    // The whole layout that follows replaces one still in steps.
    Tools().DiscardPendingLayout();
    Tools().SetPointSize(static_cast<int>(wParam), mask, this);
    Redraw();
    return 1;
}

LRESULT UnicodeDisplay::OnSetFontFace(WPARAM, LPARAM lParam)
{
    Tools().DiscardPendingLayout();
    if (const auto* face = reinterpret_cast<const char*>(lParam))
        Tools().SelectFontFace(face, this);
    Redraw();
    return 1;
}

LRESULT UnicodeDisplay::OnSetLogFont(WPARAM wParam, LPARAM lParam)
{
    // The same font again keeps the layout (laying a long text out again is slow), unless a resize
    // is still waiting to re-wrap it: then that is done now, once.
    const auto* font = reinterpret_cast<const LOGFONT*>(lParam);
    // A change is laid out whole at once: a layout still in steps for the old fonts is dropped.
    if (!font || Tools().WouldChangeFonts(*font, static_cast<uint32_t>(wParam)))
        Tools().DiscardPendingLayout();
    const bool unchanged = font && !Tools().ApplyLogFont(*font, static_cast<uint32_t>(wParam), nullptr);
    if (unchanged) {
        // Same font and no re-wrap waiting: the layout is kept, and only a pending re-scroll is
        // carried out.
        if (!mRewrapTimer || !mRewrapTimer->IsRunning()) {
            FlushResizeTimers();
            return 1;
        }
        // The redraw below does the waiting re-wrap's work, so its timer must not fire and do it
        // again.
        StopResizeTimers();
    }
    Redraw();
    return 1;
}

LRESULT UnicodeDisplay::OnGetLogFont(WPARAM wParam, LPARAM lParam)
{
    auto* font = reinterpret_cast<LOGFONT*>(lParam);
    if (!font)
        return 1;
    Tools().GetMergedLogFont(*font, static_cast<uint32_t>(wParam));
    CClientDC dc(this);
    const int pixelsPerInch = dc.GetDeviceCaps(LOGPIXELSY);
    // Converts the height from pixels to points and flips its sign: -16 at 96 pixels per inch
    // becomes 12.
    if (pixelsPerInch > 0)
        font->lfHeight = -platform::MulDiv(72, font->lfHeight, pixelsPerInch);
    return 1;
}

LRESULT UnicodeDisplay::OnSetScriptMask(WPARAM, LPARAM lParam)
{
    const uint32_t mask = static_cast<uint32_t>(lParam);
    const uint32_t old = Tools().GetScriptMask();
    // A mask of 0 is compared as 1, so asking for 0 while 1 is in force does not drop a layout
    // still in steps.
    if ((mask ? mask : 1) != old)
        Tools().DiscardPendingLayout();
    Tools().SetScriptMask(mask);
    // The mask is read back from the tools, so the text is laid out again only if the value in
    // force really changed.
    if (Tools().GetScriptMask() != old)
        RelayoutAll(TRUE);
    return 1;
}

LRESULT UnicodeDisplay::OnSetLogFontForDc(WPARAM wParam, LPARAM lParam)
{
    const auto* request = reinterpret_cast<const DisplayLogFontForDc*>(lParam);
    Tools().DiscardPendingLayout();
    if (request && request->font)
        Tools().ApplyLogFont(*request->font, static_cast<uint32_t>(wParam), this);
    Redraw();
    return 1;
}

LRESULT UnicodeDisplay::OnGetScript(WPARAM, LPARAM) { return static_cast<LRESULT>(Tools().GetCurrentScript()); }

LRESULT UnicodeDisplay::OnSelectScript(WPARAM wParam, LPARAM lParam)
{
    Tools().SetPreferredScript(static_cast<uint32_t>(lParam));
    // Without wParam the preference is only stored, and no layout starts here.
    if (wParam && m_hWnd)
        Layout(-1, nullptr);
    return 1;
}

LRESULT UnicodeDisplay::OnShowStress(WPARAM wParam, LPARAM)
{
    Tools().SetShowVowelMarks(wParam != 0);
    // Only a repaint is requested, without erasing first; the line breaks are kept.
    Invalidate(FALSE);
    return 0;
}

LRESULT UnicodeDisplay::OnSelectLanguage(WPARAM wParam, LPARAM lParam)
{
    Tools().SetPreferredLanguage(static_cast<int>(wParam));
    if (lParam && m_hWnd)
        Layout(-1, nullptr);
    return 1;
}

LRESULT UnicodeDisplay::OnSelectConversion(WPARAM wParam, LPARAM lParam)
{
    // Only the low 12 bits carry the id: 0x5012 selects 0x012.
    Tools().SetPreferredConversionId(static_cast<int>(wParam & 0x0FFF));
    if (lParam && m_hWnd)
        Layout(-1, nullptr);
    return 1;
}
