/*
 * Implements a slider whose knob is dragged vertically beside a scale picture. Setup stores the
 * range, pictures and message before it creates the window, because OnCreate needs them to load
 * the bitmaps and to work out the first layout. A press on the knob sets the anchor, and each move
 * with the button held goes through DragKnob, which shifts and repaints the knob, confines the
 * pointer to it and sends the value to the owner. PixelOfValue and ValueOfPixel convert between
 * the two scales and share mMinimum, mMaximum and the height of the scale picture.
 */
#include "screens/SliderControlWindow.h"

#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "shell/ColorScheme.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/bitmap/Image.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>

namespace {
constexpr UINT kDragCursorId = 1142;
constexpr int kKnobBackgroundIndex = 247;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

BEGIN_MESSAGE_MAP(SliderControlWindow, ControlsWindow)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

SliderControlWindow::SliderControlWindow() = default;
SliderControlWindow::~SliderControlWindow() = default;

BOOL SliderControlWindow::Setup(CWnd* owner, const char* knobPath, const char* scalePath, const RECT& layout, int type,
                                int minimum, int maximum, int value, int scaleOffset, UINT message)
{
    // The fields are filled before Create because OnCreate runs inside that call and reads the
    // paths, the range and the layout.
    mOwner = owner;
    mKnobPath = knobPath ? knobPath : "";
    mScalePath = scalePath ? scalePath : "";
    mLayout = layout;
    mType = type;
    mMinimum = minimum;
    mMaximum = maximum;
    mValue = value;
    mScaleOffset = scaleOffset;
    mMessage = message;
    return Create(owner, 1, false);
}

int SliderControlWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    LoadBitmaps();
    UpdateThumb();
    return 0;
}

void SliderControlWindow::LoadBitmaps()
{
    mKnob.reset();
    mDragCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kDragCursorId));
    mHoverCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HOVER_CURSOR));
    mArrowCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    mCurrentCursor = mArrowCursor;
    const std::string folder = platform::ProgramFolder();
    mKnob = std::make_unique<Image>(folder + mKnobPath, nullptr);
    mKnob->ReplaceColorIndex(15, kKnobBackgroundIndex);
    mScale = std::make_unique<Image>(folder + mScalePath, nullptr);
}

int SliderControlWindow::UpdateThumb()
{
    if (mType == kVertical)
        return ValueToPixel();
    if (mType == 0 || mType == 2) {
        AfxMessageBox("NotDone Yet");
        return 0;
    }
    AfxMessageBox("Undefined Type");
    return 0;
}

int SliderControlWindow::GetScaleHeight() const { return mScale ? mScale->GetHeight() : 0; }

// The step is negative when the minimum lies above the maximum, and the quotient still comes out
// positive. With 90 to 30 on a scale 120 high the step is -0.5, so value 60 gives -30 / -0.5 = 60,
// the middle. Values outside the range are not clamped here.
int SliderControlWindow::PixelOfValue(int value) const
{
    const int height = GetScaleHeight();
    if (mMaximum == mMinimum || height <= 0)
        return 0;
    const float step = static_cast<float>(mMaximum - mMinimum) / static_cast<float>(height);
    return static_cast<int>(static_cast<float>(value - mMinimum) / step);
}

// Inverse of PixelOfValue, but both truncate, so a round trip can lose one. With 1 to 100 on a
// height of 120 the step is 0.825: value 2 goes to pixel 1, and pixel 1 gives 1.825, hence 1.
int SliderControlWindow::ValueOfPixel(int top) const
{
    const int height = GetScaleHeight();
    if (mMaximum == mMinimum || height <= 0)
        return mMinimum;
    const float step = static_cast<float>(mMaximum - mMinimum) / static_cast<float>(height);
    const int value = static_cast<int>(static_cast<float>(mMinimum) + step * static_cast<float>(top));
    // The bounds are sorted first because std::clamp needs the lower one first, and a downward
    // scale has its minimum above its maximum.
    return std::clamp(value, std::min(mMinimum, mMaximum), std::max(mMinimum, mMaximum));
}

// Sizes the window from the pictures and places knob and scale in client coordinates. With a knob
// 30 high, a scale 120 high and an offset of 12, the window is 150 high and the scale runs from 18
// to 138. The knob's top can then travel from 0 to 120 and its bottom just reaches the window's
// edge.
int SliderControlWindow::ValueToPixel()
{
    const int knobWidth = mKnob ? mKnob->GetWidth() : 0;
    const int knobHeight = mKnob ? mKnob->GetHeight() : 0;
    const int scaleWidth = mScale ? mScale->GetWidth() : 0;
    const int scaleHeight = GetScaleHeight();
    mLayout.right = mLayout.left + scaleWidth + knobWidth;
    mLayout.bottom = mLayout.top + knobHeight + scaleHeight;
    const int pos = PixelOfValue(mValue);
    mKnobRect = RECT{scaleWidth, pos, scaleWidth + knobWidth, pos + knobHeight};
    mScaleRect = RECT{0, knobHeight - mScaleOffset, scaleWidth, knobHeight + scaleHeight - mScaleOffset};
    CQVWnd::MoveTo(mLayout);
    return 1;
}

void SliderControlWindow::SetBackground(CPalette* palette, COLORREF colour)
{
    mEraseBrush.DeleteObject();
    mEraseBrush.CreateSolidBrush(colour);
    mPalette = palette;
}

// The value is kept as given, without a clamp to the range, and no message goes to the owner. The
// knob keeps the height that ValueToPixel gave it.
void SliderControlWindow::SetValue(int value)
{
    mValue = value;
    const int pos = std::max(0, PixelOfValue(value));
    const int knobHeight = mKnobRect.bottom - mKnobRect.top;
    mKnobRect.top = pos;
    mKnobRect.bottom = pos + knobHeight;
}

void SliderControlWindow::OnPaint()
{
    CPaintDC dc(this);
    // From the first paint on, mLayout holds the client rectangle and no longer the place passed
    // to Setup.
    GetClientRect(&mLayout);
    // Without a palette from SetBackground, the one of the colour scheme in use is taken and kept
    // for later drags.
    if (!mPalette)
        mPalette = SchemeInUse() ? SchemeInUse()->GetPalette() : nullptr;
    CPalette* previousPalette = mPalette ? SelectRealizePalette(&dc, mPalette, false) : nullptr;
    CBrush* previousBrush = mEraseBrush.m_hObject ? dc.SelectObject(&mEraseBrush) : nullptr;
    if (mKnob)
        mKnob->DrawUnscaled(&dc, mKnobRect);
    if (mScale)
        mScale->DrawUnscaled(&dc, mScaleRect);
    if (previousBrush)
        dc.SelectObject(previousBrush);
    if (previousPalette)
        SelectPaletteCounted(&dc, previousPalette, true);
}

BOOL SliderControlWindow::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(mCurrentCursor);
    // TRUE ends the handling of the message, so the default processing does not put the class
    // cursor back.
    return TRUE;
}

HCURSOR SliderControlWindow::CursorAt(POINT point) const
{
    return Inside(mKnobRect, point) ? mHoverCursor : mArrowCursor;
}

void SliderControlWindow::OnLButtonDown(UINT flags, CPoint point)
{
    if (Inside(mKnobRect, point)) {
        mDragging = 1;
        // DragKnob measures each move from this point, so the knob follows the pointer without
        // jumping to it.
        mAnchor = point;
        RECT screen = mKnobRect;
        ClientToScreen(&screen);
        // The pointer is held within the knob from the press on; ClipCursor wants screen
        // coordinates, hence the conversion.
        ClipCursor(&screen);
        mCurrentCursor = mDragCursor;
    } else {
        mDragging = 0;
    }
    CQVWnd::OnLButtonDown(flags, point);
}

void SliderControlWindow::OnLButtonUp(UINT flags, CPoint point)
{
    // The clip applies to the whole screen, so it has to be lifted here or the pointer would stay
    // caught after the release.
    ClipCursor(nullptr);
    mCurrentCursor = CursorAt(point);
    CQVWnd::OnLButtonUp(flags, point);
}

void SliderControlWindow::OnMouseMove(UINT flags, CPoint point)
{
    // The handle is copied because the owner's answer to the value message may destroy this
    // window; after that no member may be touched.
    const HWND self = m_hWnd;
    if (mDragging && (flags & MK_LBUTTON)) {
        DragKnob(point.x, point.y);
        if (!IsWindow(self))
            return;
        mCurrentCursor = mDragCursor;
    } else {
        mCurrentCursor = CursorAt(point);
    }
    ::SetCursor(mCurrentCursor);
    ControlsWindow::OnMouseMove(flags, point);
}

// Moves the knob by the distance from the anchor, limited to the client area. With a client height
// of 150 and a knob 30 high at top 110, a move of 20 gives bottom 160, cut to 150, and top 120.
void SliderControlWindow::DragKnob(int x, int y)
{
    ClipCursor(nullptr);
    const int dy = y - mAnchor.y;
    GetClientRect(&mLayout);
    const RECT client = mLayout;
    const int knobHeight = mKnob ? mKnob->GetHeight() : 0;

    RECT moved = mKnobRect;
    moved.top += dy;
    moved.bottom += dy;
    moved.bottom = std::min<LONG>(moved.bottom, client.bottom);
    moved.bottom = std::max<LONG>(moved.bottom, client.top);
    moved.bottom = std::max<LONG>(moved.bottom, client.top + knobHeight);
    moved.top = moved.bottom - knobHeight;

    {
        // The inner block releases the device context before the owner is called, whose handler
        // may draw or close windows.
        CClientDC dc(this);
        CPalette* previousPalette = mPalette ? SelectRealizePalette(&dc, mPalette, false) : nullptr;
        const RECT both{std::min(mKnobRect.left, moved.left), std::min(mKnobRect.top, moved.top),
                        std::max(mKnobRect.right, moved.right), std::max(mKnobRect.bottom, moved.bottom)};
        // Only the strip the knob has left is erased, which avoids flicker. A knob 30 high going
        // from 40 to 46 leaves 40 to 46; going back it leaves 70 to 76. Without movement the strip
        // is empty and the fill is skipped.
        RECT vacated = both;
        if (moved.top > mKnobRect.top)
            vacated.bottom = moved.top;
        else
            vacated.top = moved.bottom;
        if (mEraseBrush.m_hObject && vacated.bottom > vacated.top)
            dc.FillRect(&vacated, &mEraseBrush);
        if (previousPalette)
            SelectPaletteCounted(&dc, previousPalette, true);
        if (mKnob)
            mKnob->DrawUnscaled(&dc, moved);
    }

    // Anchor, knob and pointer clip are all up to date before the message goes out, since the
    // owner's handler runs inside SendMessage and may call SetValue. Nothing follows the call
    // because the window may be gone by then.
    mAnchor = POINT{x, y};
    mKnobRect = moved;
    ConfineCursor(client);

    const int value = ValueOfPixel(moved.top);
    if (mOwner)
        mOwner->SendMessage(mMessage, static_cast<WPARAM>(value), 0);
}

// Limits the pointer to the knob's new place, less a margin at the client edges of a third of the
// knob's width. For a knob 30 wide at the very top, the pointer gets no higher than 10. It must
// run after mKnobRect has changed, or the clip would hold the pointer at the old place.
void SliderControlWindow::ConfineCursor(const RECT& client)
{
    const int inset = (mKnob ? mKnob->GetWidth() : 0) / 3;
    RECT confine = mKnobRect;
    confine.bottom = std::min<LONG>(confine.bottom, client.bottom - inset);
    confine.right = std::min<LONG>(confine.right, client.right - inset);
    confine.top = std::max<LONG>(confine.top, client.top + inset);
    confine.left = std::max<LONG>(confine.left, client.left + inset);
    ClientToScreen(&confine);
    ClipCursor(&confine);
}
