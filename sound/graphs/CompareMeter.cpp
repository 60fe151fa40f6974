/*
 * Draws a dial gauge with a needle and manages the button on it. RebuildGauge does the costly
 * drawing into a memory DC and leaves mArc, mCentreX and mGauge behind, which the text layout and
 * the needle then read. Score changes only invalidate the window, while colours and size go
 * through a rebuild. Labels set by SetLabels appear at the next rebuild, and a rebuild needs an
 * existing window.
 */
#include "sound/graphs/CompareMeter.h"

#include "platform/window/Paint.h"
#include "sound/graphs/FontHeight.h"
#include "messages/GraphMessages.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kMeterBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLeftZone = RGB(230, 230, 230);
constexpr COLORREF kMiddleZone = RGB(255, 255, 0);
constexpr COLORREF kRightZone = RGB(20, 180, 20);
constexpr int kDefaultButtonBackground = 42;
constexpr int kBitmapBackgroundIndex = 15;
constexpr int kMeterHiddenState = 4;

// One step of the font fitting: 2 units smaller, the sign of the height kept, never below the
// smallest height. False when the font is already as small as it may be.
bool ShrinkHeight(LONG& height)
{
    const LONG magnitude = std::labs(height);
    if (magnitude <= CompareMeter::kSmallestTextHeight)
        return false;
    // Near the limit the step is cut short: -16 becomes -14, then -13, and the next call returns
    // false.
    const LONG smaller = std::max<LONG>(magnitude - 2, CompareMeter::kSmallestTextHeight);
    height = height < 0 ? -smaller : smaller;
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CompareMeter, CWnd)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_CLOSE_HINT, OnCloseHint)
ON_MESSAGE(WM_METER_SET_COLORS, OnSetColors)
END_MESSAGE_MAP()

CompareMeter::CompareMeter(HWND notify) : mNotify(notify) {}

// The button is released first, because destroying the meter's window would also destroy the
// button's child window while its object still exists.
CompareMeter::~CompareMeter()
{
    mCompareButton.reset();
    FreeGauge();
    if (m_hWnd)
        DestroyWindow();
}

// A bitmap must not be deleted while it is selected into a DC, so the DC gets its former bitmap
// back first. A null mMemoryDc means there is nothing to free, which makes repeated calls
// harmless.
void CompareMeter::FreeGauge()
{
    if (!mMemoryDc)
        return;
    if (mPreviousBitmap)
        mMemoryDc->SelectObject(mPreviousBitmap);
    mPreviousBitmap = nullptr;
    mBitmap.DeleteObject();
    mMemoryDc.reset();
}

// Each call replaces the button object, and the new one starts in the hidden state. It is created
// with an empty rectangle because its size comes from the loaded bitmaps, so LayoutButtons must
// run after LoadBitmaps.
void CompareMeter::SetColorScheme(int buttonBackground, CWnd* soundWindow)
{
    mButtonBackground = buttonBackground;
    RebuildGauge();
    const int background = mButtonBackground == kNoScheme ? kDefaultButtonBackground : mButtonBackground;
    mCompareButton = std::make_unique<CPictBtn>();
    mCompareButton->Create("CompareMeterCompareBtn", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, soundWindow, 0);
    mCompareButton->LoadBitmaps(
        "KestrelBitmaps\\ID_BTN_SndPal_Compare_RES.BMP", "KestrelBitmaps\\ID_BTN_SndPal_Compare_SEL.BMP", "",
        "KestrelBitmaps\\ID_BTN_SndPal_Compare_DIS.BMP", "", "", kBitmapBackgroundIndex, background);
    mCompareButton->SetTipIds(IDS_COMPARE_TIP, IDS_COMPARE_TIP, true);
    mCompareButton->SetClickMessages(0, ID_COMPARE_PLAY, 0);
    mCompareButton->SetTipWindowHandle(mNotify);
    mCompareButton->SetHideFlag(true);
    mCompareButton->SetState(kMeterHiddenState);
    mCompareButton->SetButtonMode(3);
    LayoutButtons();
}

// Keeps the texts and the enlarged bold font without drawing; the caller has to cause a rebuild.
// mFitTexts tells DrawTexts that a font is there to be fitted, and until then the DC's own font is
// used.
void CompareMeter::SetLabels(std::string a, std::string b, std::string c, std::string d, LOGFONT font)
{
    mTextA = std::move(a);
    mTextB = std::move(b);
    mTextC = std::move(c);
    mTextD = std::move(d);
    mTextLogFont = font;
    mTextLogFont.lfWeight = 700;
    mTextLogFont.lfHeight = GrowLogFontHeight(mTextLogFont.lfHeight, 2);
    mFitTexts = true;
}

// Invalidating is enough, since the needle is not part of the stored bitmap.
void CompareMeter::SetScore(int percent)
{
    mScore = percent;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CompareMeter::SetCompareButtonState(int state)
{
    if (!mCompareButton || !mCompareButton->m_hWnd)
        return;
    mCompareButton->SetState(state);
    if (state == kMeterHiddenState)
        SetScore(0);
}

void CompareMeter::Reset()
{
    SetCompareButtonState(kMeterHiddenState);
    // Needed in addition to the hidden state, because SetCompareButtonState returns early when
    // there is no button window.
    SetScore(0);
}

void CompareMeter::LayoutButtons()
{
    if (!mCompareButton || !mCompareButton->m_hWnd)
        return;
    const int w = mCompareButton->GetBitmapWidth();
    const int h = mCompareButton->GetBitmapHeight();
    mCompareButton->MoveWindow(5, 5, w, h);
}

void CompareMeter::SetColors(COLORREF a, COLORREF b)
{
    mColorA = a;
    mColorB = b;
    RebuildGauge();
}

// Builds the dial from back to front: gradient, arc, zone lines, zone colours, texts. Without a
// window it returns and keeps whatever gauge there is.
void CompareMeter::RebuildGauge()
{
    if (!m_hWnd)
        return;
    FreeGauge();
    RECT client;
    GetClientRect(&client);
    CClientDC screen(this);
    mMemoryDc = std::make_unique<CDC>();
    mMemoryDc->CreateCompatibleDC(&screen);
    // The bitmap is made compatible with the window's DC, because a new memory DC holds a
    // monochrome bitmap and would yield another one.
    mBitmap.CreateCompatibleBitmap(&screen, client.right - client.left, client.bottom - client.top);
    mPreviousBitmap = mMemoryDc->SelectObject(&mBitmap);
    mGauge = client;
    const auto [l, t, r, b] = client;
    CDC* dc = mMemoryDc.get();

    DrawGradientBox(dc, client, mColorA, mColorB, true);
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    mCentreX = l + (r - l) / 2;

    CPen arcPen(PS_SOLID, 2, kMeterBlack);
    CPen* previousPen = dc->SelectObject(&arcPen);
    // The two middle control points lie above the client area because the curve only reaches three
    // quarters of the way to them. With t = 0, b = 100 and no lift they are at y -15, and the top
    // of the arc is near 100 / 4 - 15 * 3 / 4 = 13.75.
    const POINT controls[4] = {{l + 2, b}, {l + 2, t - mArcLift - 15}, {r, t - mArcLift - 15}, {r, b}};
    mArc.Compute(controls);
    mArc.Draw(dc);

    POINT zone1;
    POINT zone2;
    mArc.GetZonePoints(zone1, zone2);
    // The two lines from the bottom centre and the base line close the arc into three areas with
    // black borders. The flood fills below rely on this, as a gap would let a colour run into its
    // neighbour.
    dc->MoveTo(mCentreX, b);
    dc->LineTo(zone1);
    dc->MoveTo(mCentreX, b);
    dc->LineTo(zone2);
    dc->MoveTo(l + 2, b - 1);
    dc->LineTo(r - 2, b - 1);

    const struct {
        int x;
        COLORREF colour;
    } zones[] = {{l + 10, kLeftZone}, {mCentreX, kMiddleZone}, {r - 10, kRightZone}};
    for (const auto& zone : zones) {
        CBrush brush(zone.colour);
        CBrush* old = dc->SelectObject(&brush);
        dc->FloodFill(zone.x, b - 10, kMeterBlack);
        dc->SelectObject(old);
    }

    // The texts come after the fills, since black letters would act as borders for the flood fill.
    DrawTexts(dc);
    dc->SelectObject(previousPen);
    dc->SelectObject(previousBrush);
}

// Only text A is measured. The font is taken out of the DC before it is deleted and recreated, and
// the reduced height is written back to mTextLogFont. On return the DC has its earlier font again,
// so the caller must select mTextFont itself.
void CompareMeter::FitTextFont(CDC* dc, int limit)
{
    mTextFont.DeleteObject();
    mTextFont.CreateFontIndirect(&mTextLogFont);
    CFont* previous = dc->SelectObject(&mTextFont);
    while (dc->GetTextExtent(mTextA).cx >= limit && ShrinkHeight(mTextLogFont.lfHeight)) {
        dc->SelectObject(previous);
        mTextFont.DeleteObject();
        mTextFont.CreateFontIndirect(&mTextLogFont);
        dc->SelectObject(&mTextFont);
    }
    dc->SelectObject(previous);
}

void CompareMeter::DrawTexts(CDC* dc)
{
    const auto [l, t, r, b] = mGauge;
    CFont* previousFont = nullptr;
    if (mFitTexts) {
        FitTextFont(dc, (r - l) / 3);
        previousFont = dc->SelectObject(&mTextFont);
    }
    CGdiObject* previousPen = dc->SelectStockObject(BLACK_PEN);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kMeterBlack);
    const CSize a = dc->GetTextExtent(mTextA);
    const CSize bSize = dc->GetTextExtent(mTextB);
    const CSize c = dc->GetTextExtent(mTextC);
    const CSize d = dc->GetTextExtent(mTextD);
    // A and B share a left edge, placed so that the wider one is centred in the left half. With l
    // = 0, a centre of 150 and widths 60 and 40, both start at x 45. D is centred in the right
    // half in the same way.
    const int leftX = l + ((mCentreX - l) - std::max(a.cx, bSize.cx)) / 2;
    dc->TextOut(leftX, b - 2 * a.cy - 5, mTextA);
    dc->TextOut(leftX, b - a.cy - 5, mTextB);
    dc->TextOut(mCentreX - c.cx / 2, mArc.PointAtPercent(50).y + 5, mTextC);
    dc->TextOut(mCentreX + ((mCentreX - l) - d.cx) / 2, b - d.cy - 5, mTextD);
    dc->SelectObject(previousPen);
    if (previousFont)
        dc->SelectObject(previousFont);
}

// Draws a line from the bottom centre to the arc point of the score, then a filled triangle as its
// head. PointAtPercent limits scores outside 0 to 100 to the ends of the arc.
void CompareMeter::DrawNeedle(CDC* dc, const RECT& gauge)
{
    CPen pen(PS_SOLID, 3, kRed);
    CBrush brush(kRed);
    CPen* previousPen = dc->SelectObject(&pen);
    CBrush* previousBrush = dc->SelectObject(&brush);

    const POINT tip = mArc.PointAtPercent(mScore);
    dc->MoveTo(mCentreX, gauge.bottom);
    dc->LineTo(tip);

    const double dx = tip.x - mCentreX;
    const double dy = tip.y - gauge.bottom;
    // The sign is turned because y grows downwards on the screen; (s, c) is then a unit vector at
    // right angles to the needle.
    const double angle = -std::atan2(dy, dx);
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double baseX = tip.x - 0.25 * dx;
    const double baseY = tip.y - 0.25 * dy;
    const int quarter = mCentreX / 4;
    // The head starts a quarter of the needle's length behind the tip and reaches h to one side
    // and h - 2 to the other. With mCentreX = 160 these are 12 and 10 pixels.
    const double h = quarter * 0.25 + 2;
    const POINT head[3] = {tip,
                           {static_cast<LONG>(baseX + h * s), static_cast<LONG>(baseY + h * c)},
                           {static_cast<LONG>(baseX - (h - 2) * s), static_cast<LONG>(baseY - (h - 2) * c)}};
    CRgn region;
    region.CreatePolygonRgn(head, 3, ALTERNATE);
    dc->FillRgn(&region, &brush);

    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

// Reports the background as erased without drawing, so the old picture stays until OnPaint copies
// the new one over it and does not flicker.
LRESULT CompareMeter::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }

void CompareMeter::OnPaint()
{
    // Constructed before the early return, because it validates the window; otherwise Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!mMemoryDc)
        return;
    RECT client;
    GetClientRect(&client);
    dc.BitBlt(0, 0, client.right, client.bottom, mMemoryDc.get(), 0, 0, SRCCOPY);
    DrawNeedle(&dc, mGauge);
}

void CompareMeter::OnSize(UINT, int, int)
{
    LayoutButtons();
    RebuildGauge();
}

void CompareMeter::OnMouseMove(UINT, CPoint)
{
    ::PostMessage(mNotify, WM_COMMAND, ID_CLOSE_HINT, 0);
    Default();
}

// Passes the command on to the notify window, the same one that mouse moves over the meter itself
// report to.
void CompareMeter::OnCloseHint() { ::PostMessage(mNotify, WM_COMMAND, ID_CLOSE_HINT, 0); }

// Message form of SetColors: the two colours travel in wParam and lParam.
LRESULT CompareMeter::OnSetColors(WPARAM a, LPARAM b)
{
    SetColors(static_cast<COLORREF>(a), static_cast<COLORREF>(b));
    return 1;
}
