/*
 * Turns mouse input on a button that shows nothing of its own into WM_COMMAND messages, and draws
 * pictures with captions for the window underneath. Moves, presses and releases reach
 * SendParentCommand, which sends synchronously, so the parent has acted before the handler goes
 * on. Drawing takes a separate path: DrawItem works on the DC it is given and keeps only the
 * random shift from one drawing to the next.
 */
#include "screens/TransparentBtn.h"

#include "platform/crt/Crt.h"
#include "platform/gdi/DC.h"
#include "platform/window/Input.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/ButtonMessages.h"

namespace {

constexpr DWORD kButtonStyle = 0x50000008;  // child, visible, bit 0x8
constexpr int kGap = 5;                     // between the picture and the caption
constexpr int kMaxShift = 40;
constexpr int kCaptionDrop = 20;
constexpr int kTransparentIndex = 15;

}  // namespace

BEGIN_MESSAGE_MAP(TransparentBtn, CPictBtn)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_PAINT()
END_MESSAGE_MAP()

TransparentBtn::TransparentBtn(CWnd* parent)
{
    Create("TransparentBtn", kButtonStyle, RECT{0, 0, 0, 0}, parent, parent, 0);
}

void TransparentBtn::SendParentCommand(int command)
{
    if (mParent && IsWindow(mParent->m_hWnd))
        mParent->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void TransparentBtn::OnMouseMove(UINT flags, CPoint point)
{
    mLastPoint = point;
    // The handle is copied first because the parent may destroy this button while it handles the
    // command; the test afterwards must then not read a member.
    const HWND self = m_hWnd;
    SendParentCommand(static_cast<int>(mClickMessage) + kHoverOffset);
    if (!IsWindow(self))
        return;
    CCtlButt::OnMouseMove(flags, point);
}

void TransparentBtn::OnLButtonDown(UINT flags, CPoint point)
{
    if (mState == 4 || mState == 2)
        return;
    const HWND self = m_hWnd;
    SendParentCommand(kPressBase + mIndexValue);
    if (!IsWindow(self))
        return;
    HandleButtonDown(flags, point);
}

void TransparentBtn::OnLButtonUp(UINT flags, CPoint point)
{
    if (!EndPress())
        return;
    mLastPoint = point;
    HideTip();
    KillTimer(kTipDelayTimer);
    if (!IsInside(point)) {
        SetState(mSavedState);
        return;
    }
    SetState(8);
    // Without a click message the parent would otherwise receive the bare offset 12060 as a
    // command.
    if (mClickMessage == 0)
        return;
    // Posted, so it waits in the queue while the release command sent below is handled at once.
    if (mNotify && IsWindow(mNotify->m_hWnd))
        mNotify->PostMessage(WM_COMMAND, static_cast<WPARAM>(mClickMessage), 0);
    SendParentCommand(static_cast<int>(mClickMessage) + kReleaseOffset);
}

void TransparentBtn::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (mState == 4)
        return;
    mLastPoint = point;
}

// Validating is needed although nothing is drawn: Windows keeps sending WM_PAINT while an update
// region remains.
void TransparentBtn::OnPaint() { ValidateRect(nullptr); }

void TransparentBtn::DrawItem(CDC* dc, const RECT& rect, Image* picture, const std::string& caption, bool left)
{
    const int saved = dc->SaveDC();
    SetButtonRect(rect);

    const CSize extent = dc->GetTextExtent(caption);
    const bool shifted = extent.cx != 0;  // an empty caption still has a height
    // The shift is drawn once for the button: drawn anew at each paint, the learner's click (which
    // repaints) would make the picture and its caption jump.
    if (shifted && mShift < 0)
        mShift = static_cast<double>(platform::rand()) / platform::RandMax;
    const double j = shifted ? mShift : 0.0;
    const int pictureWidth = picture ? picture->GetWidth() : 0;
    const int captionWidth = static_cast<int>(extent.cx);
    const int width = static_cast<int>(rect.right - rect.left);

    int pictureX = 0;
    int captionX = 0;
    if (left) {
        // The loop takes back as much of the shift as the caption needs. With left 0, width 200,
        // picture 60, caption 100 and j = 1, x falls from 40 to 34 and the caption runs from 99 to
        // 199.
        int x = static_cast<int>(rect.left) + static_cast<int>(j * kMaxShift);
        while (x > 0 && captionWidth + x + pictureWidth + kGap >= width)
            --x;
        pictureX = x;
        captionX = x + pictureWidth + kGap;
    } else {
        // Here e is the picture's right edge. With the same numbers it rises from 160 to 166,
        // which puts the picture at 106 and the caption at 1.
        int e = static_cast<int>(rect.right) + static_cast<int>(j * -kMaxShift);
        while (e < width && e - captionWidth - pictureWidth - kGap <= 0)
            ++e;
        pictureX = e - pictureWidth;
        captionX = e - pictureWidth - captionWidth - kGap;
    }

    if (picture)
        picture->DrawTransparent(kTransparentIndex, dc, pictureX, static_cast<int>(rect.top));
    dc->TextOut(captionX, static_cast<int>(rect.top) + kCaptionDrop, caption);
    dc->RestoreDC(saved);
}
