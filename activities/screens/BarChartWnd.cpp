// The score bar chart: its geometry, drawing and printing, and the clicks and hovering it reports.
#include "activities/screens/BarChartWnd.h"

#include "activities/screens/PrintDetails.h"
#include "foundation/GameScore.h"
#include "foundation/ResourceLanguage.h"
#include "platform/framework/ViewPrint.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/window/Paint.h"
#include "platform/window/WndMessageMap.h"
#include "shell/ColorScheme.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace bar_chart {

// A 600 x 300 client on a 4800 x 6600 page at 600 dpi both ways gives a chart height of 2400, both
// scales 8, an offset of 1680 and a label font of 96.
Scale ComputePrintScale(const RECT& client, int pageWidth, int pageHeight, int dpiX, int dpiY)
{
    Scale scale;
    const int64_t w = client.right - client.left;
    const int64_t h = client.bottom - client.top;
    if (w <= 0 || h <= 0 || client.right <= 0 || client.bottom <= 0 || pageWidth <= 0 || pageHeight <= 0 || dpiX <= 0 ||
        dpiY <= 0)
        return scale;
    // Multiplying before dividing keeps the precision, and the dpi ratio keeps the proportions on
    // a printer whose horizontal and vertical resolutions differ.
    const int64_t chartHeight = h * dpiY * pageWidth / (w * dpiX);
    scale.chartHeight = static_cast<int>(chartHeight);
    scale.x = static_cast<double>(pageWidth) / static_cast<double>(client.right);
    scale.y = static_cast<double>(chartHeight) / static_cast<double>(client.bottom);
    // Two fifths of the spare height go above the chart and three fifths below; the captions are
    // drawn from the page's top.
    scale.printOffset = static_cast<int>(2 * (static_cast<int64_t>(pageHeight) - chartHeight) / 5);
    scale.labelFontHeight = static_cast<int>(scale.x * kScreenLabelHeight);
    return scale;
}

// For a 600 x 300 client with 5 bars on the screen, the bar width is the smaller of 560 / 8 = 70
// and 40, the bottom is 280 and one percent is 2.7 pixels.
Layout ComputeLayout(int clientWidth, int clientHeight, int barCount, const Scale& scale)
{
    Layout layout;
    layout.barCount = std::clamp(barCount, 0, kMaxBars);
    layout.width = static_cast<int>(clientWidth * scale.x);
    layout.height = static_cast<int>(clientHeight * scale.y);
    const int maxWidth = static_cast<int>(40 * scale.x);
    // The count is clamped to at least 0 above, so the divisor is at least 3.
    layout.barWidth = std::min(static_cast<int>((layout.width - 40 * scale.x) / (layout.barCount + 3)), maxWidth);
    layout.bottom = layout.height - static_cast<int>(kBottomMargin * scale.y);
    layout.depthX = static_cast<int>(10 * scale.x);
    layout.depthY = static_cast<int>(10 * scale.y);
    // Three depths are held back from the height: at a height of 300 a bar of 100 percent is 270
    // tall, its front starts at 10 and its top face ends exactly at 0.
    layout.pixelsPerPercent = (layout.height - 3 * layout.depthY) * 0.01;
    return layout;
}

// The width is split into barCount + 2 slots and the first is left free. With width 600 and 5
// bars, bar 0 starts at 600 / 7 = 85; a value of 50 puts its top at 280 - 135 = 145.
RECT BarRect(const Layout& layout, int index, int value)
{
    const int left = static_cast<int>(static_cast<int64_t>(layout.width) * (index + 1) / (layout.barCount + 2));
    const int top = layout.bottom - static_cast<int>(value * layout.pixelsPerPercent);
    return RECT{left, top, left + layout.barWidth, layout.bottom};
}

}  // namespace bar_chart

// ---- The window ----

BEGIN_MESSAGE_MAP(BarChartWnd, CView)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_MOUSEACTIVATE()
ON_COMMAND(BarChartWnd::kRepaintCommand, OnRepaintCommand)
ON_COMMAND(BarChartWnd::kPrintCommand, OnPrintCommand)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kChartBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// Fallback face colours when no colour scheme exists (top, front, side).
constexpr COLORREF kTopFace = 0xC0C0C0;
constexpr COLORREF kFrontFace = 0x808080;
constexpr COLORREF kSideFace = 0x606060;
constexpr int kLabelFont = 9;  // "RotatedLabelFont"
constexpr int kTextFont = 0;   // "StandardDisplayFont"

// A named font at another height; false when there is no font manager or no such font.
bool MakeFontOfHeight(CFont& font, int index, int height)
{
    FontManager* fonts = GetFontManager();
    LOGFONT logFont{};
    if (!fonts || !fonts->ReadNamedLogFont(logFont, index))
        return false;
    // Only the height is replaced; the face, weight and rotation of the named font stay as they
    // were read.
    logFont.lfHeight = height;
    return font.CreateFontIndirect(&logFont) != FALSE;
}

COLORREF SchemeColor(int index, COLORREF fallback)
{
    QvColorScheme* scheme = GetColorScheme();
    return scheme ? scheme->GetColor(index) : fallback;
}

}  // namespace

BarChartWnd::BarChartWnd() = default;

BarChartWnd::~BarChartWnd() = default;

// Scores are copied here, but the labels read the list again at each drawing, so call this again
// when the list changes.
void BarChartWnd::SetList(GameScoreList* list, int listMode)
{
    mList = list;
    mListMode = listMode;
    const int count = list ? std::min(list->GetCount(), bar_chart::kMaxBars) : 0;
    mBarCount = count;
    // Empty rectangles match no mouse position, so hovering and clicking find no bar until the
    // next screen paint fills them in.
    mBarRects.fill(RECT{0, 0, 0, 0});
    for (int j = 0; j < count; ++j) {
        // Bars run against the list order: with 25 results 20 are shown, bar 0 takes index 19 and
        // bar 19 takes index 0.
        const int index = count - 1 - j;
        GameScore* score = list->GetNth(index);
        mBarResults[static_cast<size_t>(j)] = index;
        mBarValues[static_cast<size_t>(j)] = score ? score->mScore : 0;
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void BarChartWnd::SetCaptions(const std::string& titleName, const std::string& line1, const std::string& line2)
{
    mTitleName = titleName;
    mLine1 = line1;
    mLine2 = line2;
}

// The index is only compared while drawing, so a value that matches no bar simply highlights
// nothing.
void BarChartWnd::SetHighlight(int bar)
{
    mHighlight = bar;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void BarChartWnd::ShowLabels()
{
    // Shown labels also switch off the delayed hint, as OnMouseMove returns before it starts the
    // timer.
    mLabels = true;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void BarChartWnd::HideLabels()
{
    mLabels = false;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void BarChartWnd::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

// Serves both the screen and the printer. For a page, OnPrepareDC must have run first, since it
// sets the scale, the page height and the print fonts used here.
void BarChartWnd::OnDraw(CDC* dc)
{
    // The flag is set only during a page drawing; a paint arriving in that time is dropped, and
    // Print repaints the window afterwards.
    if (mDrawing)
        return;
    const bool printing = dc->IsPrinting() != FALSE;
    mDrawing = printing;
    QvColorScheme* scheme = GetColorScheme();
    CPalette* oldPalette = nullptr;
    if (scheme && scheme->GetPalette()) {
        oldPalette = dc->SelectPalette(scheme->GetPalette(), FALSE);
        dc->RealizePalette();
    }
    dc->SetBkMode(TRANSPARENT);
    RECT client{};
    GetClientRect(&client);
    // The screen takes a fresh default scale instead of mScale, which may hold a printer's values.
    const bar_chart::Scale scale = printing ? mScale : bar_chart::Scale{};
    const bar_chart::Layout layout =
        bar_chart::ComputeLayout(client.right - client.left, client.bottom - client.top, mBarCount, scale);
    const int offset = scale.printOffset;
    CFont screenFont;
    CFont* labelFont = &mPrintLabelFont;
    if (!printing) {
        labelFont = &screenFont;
        if (FontManager* fonts = GetFontManager())
            fonts->CreateNamedFont(screenFont, kLabelFont);
    }
    // Without a usable font the device context keeps its current one, and the null pointer tells
    // the end of the method that there is nothing to restore.
    CFont* oldFont = labelFont->GetSafeHandle() ? dc->SelectObject(labelFont) : nullptr;
    CPen pen(PS_SOLID, 2, kChartBlack);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush white(kWhite);
    const RECT area{0, offset, layout.width, offset + layout.height};
    dc->FillRect(&area, &white);
    for (int j = 0; j < mBarCount; ++j) {
        const int index = mBarResults[static_cast<size_t>(j)];
        const RECT bar = bar_chart::BarRect(layout, j, mBarValues[static_cast<size_t>(j)]);
        // The mouse finds the bars where the screen shows them, not where a page had them.
        if (!printing)
            mBarRects[static_cast<size_t>(j)] = bar;
        DrawBar(dc, bar, j == mHighlight, layout.depthX, layout.depthY, offset);
        // A result the list no longer gives ends the loop: its bar is already drawn, but it gets
        // no label and the bars to its right are left out.
        if (!mList || !mList->GetNth(index))
            break;
        if (mLabels) {
            const std::string label = LabelText(index);
            dc->TextOut(bar.left + static_cast<int>(10 * scale.x), offset + bar.bottom - static_cast<int>(10 * scale.y),
                        label.c_str(), static_cast<int>(label.size()));
        }
    }
    if (printing)
        DrawPrintPage(dc);
    // The old objects go back before the local pen and font are destroyed, because GDI objects
    // must not be deleted while selected.
    dc->SelectObject(oldPen);
    if (oldFont)
        dc->SelectObject(oldFont);
    if (oldPalette)
        dc->SelectPalette(oldPalette, FALSE);
    if (FontManager* fonts = GetFontManager())
        fonts->DeleteFont(&screenFont);
    mDrawing = false;
}

void BarChartWnd::DrawPrintPage(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    // The frame's margin and its line inset grow with the horizontal scale, so at scale 8 they are
    // 48 printer pixels.
    const int inset = static_cast<int>(6 * mScale.x);
    const RECT frame{client.left + inset, client.top + inset, static_cast<int>(client.right * mScale.x) - inset,
                     mPageHeight - 2 - inset};
    CFont* oldFont = mPrintTextFont.GetSafeHandle() ? dc->SelectObject(&mPrintTextFont) : nullptr;
    // A tenth of the page height is both the left and the top margin. For a height of 6600 and a
    // text height of 96, the three lines start at 660, 766 and 872.
    const int n = mPageHeight / 10;
    const int c = static_cast<int>(dc->GetTextExtent(mLine1).cy);
    dc->TextOut(n, n, mLine1);
    dc->TextOut(n, n + c + 10, mLine2);
    dc->TextOut(n, n + 2 * c + 20, mTitleName);
    if (oldFont)
        dc->SelectObject(oldFont);
    if (QvColorScheme* scheme = GetColorScheme())
        scheme->DrawPanelFrame(dc, frame, 0, inset);
}

void BarChartWnd::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    const bool printing = dc && dc->IsPrinting();
    // A call that comes while a page is being drawn must not replace the scale and fonts in use;
    // it only stops further printing.
    if (mDrawing) {
        if (printing && printInfo)
            printInfo->m_bContinuePrinting = FALSE;
        return;
    }
    if (printing) {
        RECT client{};
        GetClientRect(&client);
        mPageHeight = dc->GetDeviceCaps(VERTRES);
        mScale = bar_chart::ComputePrintScale(client, dc->GetDeviceCaps(HORZRES), mPageHeight,
                                              dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
        // This can run more than once in a print job, so the old fonts are released before new
        // ones are attached to the same objects.
        mPrintLabelFont.DeleteObject();
        mPrintTextFont.DeleteObject();
        MakeFontOfHeight(mPrintLabelFont, kLabelFont, mScale.labelFontHeight);
        MakeFontOfHeight(mPrintTextFont, kTextFont, mScale.labelFontHeight);
    } else {
        mScale = bar_chart::Scale{};
    }
    // The framework's: one page, as the chart does not know of more.
    if (printInfo && printInfo->GetMaxPage() == 0xFFFF && printInfo->m_nCurPage != 1)
        printInfo->m_bContinuePrinting = FALSE;
}

BOOL BarChartWnd::OnPreparePrinting(CPrintInfo* printInfo) { return platform::ShowPrintDialog(this, *printInfo); }

// Returns the chart to its screen state; hovering also depends on the reset, as OnMouseMove
// multiplies its limit by mScale.y.
void BarChartWnd::OnEndPrinting(CDC* dc, CPrintInfo* printInfo)
{
    mDrawing = false;
    mScale = bar_chart::Scale{};
    mPrintLabelFont.DeleteObject();
    mPrintTextFont.DeleteObject();
}

bool BarChartWnd::Print()
{
    // The steps capture this and call the virtual handlers, so a derived chart can change each
    // one; the chart must live until PrintView returns.
    platform::ViewPrintSteps steps;
    steps.preparePrinting = [this](CPrintInfo& info) { return OnPreparePrinting(&info) != FALSE; };
    steps.prepareDC = [this](CDC& dc, CPrintInfo& info) { OnPrepareDC(&dc, &info); };
    steps.print = [this](CDC& dc, CPrintInfo&) { OnDraw(&dc); };
    steps.endPrinting = [this](CDC& dc, CPrintInfo& info) { OnEndPrinting(&dc, &info); };
    const bool printed =
        platform::PrintView(this, mLine1, steps, score_table::PrintFailedText()) == platform::ViewPrintResult::Printed;
    // Repaints whatever the result, since a paint dropped during the page drawing would otherwise
    // leave the window stale.
    if (GetSafeHwnd())
        Invalidate(TRUE);
    return printed;
}

void BarChartWnd::OnPrintCommand() { Print(); }

// The offset moves the bar down the page only. A bar from 85 to 125 with top 145 and depth 10 has
// a top face through (85,145), (125,145), (135,135) and (95,135).
void BarChartWnd::DrawBar(CDC* dc, const RECT& bar, bool highlighted, int depthX, int depthY, int offset)
{
    const int x0 = bar.left;
    const int x1 = bar.right;
    const int top = offset + bar.top;
    const int bottom = offset + bar.bottom;
    const POINT topFace[] = {{x0, top}, {x1, top}, {x1 + depthX, top - depthY}, {x0 + depthX, top - depthY}};
    const POINT frontFace[] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
    const POINT sideFace[] = {{x1, top}, {x1, bottom}, {x1 + depthX, bottom - depthY}, {x1 + depthX, top - depthY}};
    struct Face {
        const POINT* points;
        COLORREF colour;
    };
    CBrush outline(kChartBlack);
    // The faces share edges but do not overlap. Region and brush are made anew for each face, as a
    // CRgn or CBrush holds one GDI object at a time.
    for (const Face face : {Face{topFace, SchemeColor(3, kTopFace)}, Face{frontFace, SchemeColor(1, kFrontFace)},
                            Face{sideFace, SchemeColor(2, kSideFace)}}) {
        CRgn region;
        region.CreatePolygonRgn(face.points, 4, ALTERNATE);
        CBrush brush(face.colour);
        dc->FillRgn(&region, &brush);
        if (highlighted)
            dc->FrameRgn(&region, &outline, 2, 2);
    }
}

// List mode 1 names the player and any other mode the date, as in "15 March 2006    85%  ". Text
// beyond 159 characters is cut by snprintf; a missing result gives an empty label.
std::string BarChartWnd::LabelText(int resultIndex)
{
    GameScore* score = mList ? mList->GetNth(resultIndex) : nullptr;
    if (!score)
        return {};
    const std::string who = mListMode == 1 ? score_table::TrimmedName(score->mUser) : std::string(score->mDateText);
    char text[160] = {};
    std::snprintf(text, sizeof text, "%s    %d%%  ", who.c_str(), score->mScore);
    return text;
}

// Looks at the horizontal position alone, so the space above a short bar counts as that bar; the
// edges themselves do not.
int BarChartWnd::BarAt(int x) const
{
    for (int j = 0; j < mBarCount; ++j) {
        const RECT& bar = mBarRects[static_cast<size_t>(j)];
        if (bar.left < x && x < bar.right)
            return j;
    }
    return -1;
}

void BarChartWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // Both timers stop first, so that no pending hint appears over what the parent shows for the
    // click.
    KillTimer(kHintTimer);
    KillTimer(kHintEndTimer);
    for (int j = 0; j < mBarCount; ++j) {
        const RECT& bar = mBarRects[static_cast<size_t>(j)];
        if (!(bar.left < point.x && point.x < bar.right))
            continue;
        mHighlight = j;
        Invalidate(TRUE);
        // Paints the highlight at once, because SendMessage below returns only when the parent has
        // finished handling the click.
        UpdateWindow();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_SCORES_BAR_CLICKED, static_cast<WPARAM>(mBarResults[static_cast<size_t>(j)]));
        Invalidate(TRUE);
    }
}

void BarChartWnd::OnMouseMove(UINT flags, CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    const int hoverLimit = static_cast<int>(bar_chart::kHoverLimit * mScale.y);
    // The strip at the top and everything from the client's bottom edge on count as outside the
    // bars: with a limit of 20, y = 20 is outside and y = 21 inside.
    const int bar = hoverLimit < point.y && point.y < client.bottom ? BarAt(point.x) : -1;
    if (bar < 0) {
        LeaveBars();
        return;
    }
    // Messages to the parent and mHovered carry the index in the list, not the bar's position on
    // the screen.
    const int index = mBarResults[static_cast<size_t>(bar)];
    CWnd* parent = GetParent();
    if (parent)
        parent->PostMessage(WM_SCORES_BAR_HOVERED, static_cast<WPARAM>(index));
    // Still on the same result, the running wait must go on; restarting it at each move would hold
    // the hint back until the mouse rests.
    if (index == mHovered || mLabels)
        return;
    if (parent)
        parent->SendMessage(BarChartWnd::WM_SCORES_HINT_ENDED);
    // Setting a timer with an id already in use replaces it, so moving to another bar starts the
    // full 750 ms again.
    SetTimer(kHintTimer, kHintDelay);
    mHovered = index;
}

void BarChartWnd::LeaveBars()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(BarChartWnd::WM_SCORES_HINT_ENDED);
    // Forgetting the result lets a return to the same bar count as new and start another wait.
    mHovered = -1;
    KillTimer(kHintTimer);
}

void BarChartWnd::OnTimer(UINT_PTR id)
{
    // Windows timers repeat until killed, so this makes each of them fire once.
    KillTimer(id);
    CWnd* parent = GetParent();
    if (id == kHintTimer) {
        // Turns the list index back into a bar, the reverse of the mapping in SetList: with 5
        // bars, result 4 is bar 0 and result 0 is bar 4.
        if (mHovered >= 0)
            SetHighlight(mBarCount - mHovered - 1);
        if (parent)
            parent->PostMessage(WM_SCORES_BAR_HINT, static_cast<WPARAM>(mHovered), mHovered);
        // The second timer limits how long the hint stays, even when the mouse does not move
        // again.
        SetTimer(kHintEndTimer, kHintShown);
        return;
    }
    if (id == kHintEndTimer && parent)
        parent->SendMessage(BarChartWnd::WM_SCORES_HINT_ENDED);
}

// MA_ACTIVATE activates the window without discarding the mouse message, so the click that
// activates it can also choose a bar.
int BarChartWnd::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) { return MA_ACTIVATE; }

void BarChartWnd::OnRepaintCommand() { Invalidate(TRUE); }
