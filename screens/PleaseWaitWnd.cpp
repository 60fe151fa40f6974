/*
 * Draws a small framed box with two lines of text and fits its size to them. SetTexts does all the
 * measuring: it stores the lines, resizes and centres the window and keeps a rectangle for each
 * line. OnPaint only draws the frame, the fill and the stored lines, so SetTexts must run before
 * the box is shown, and the owner must have it repainted after a change of text.
 */
#include "screens/PleaseWaitWnd.h"

#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"

#include <algorithm>

namespace {

// The whole allowance for both sides together, so 20 pixels remain on each side of the wider line.
constexpr int kMargin = 40;
constexpr COLORREF kGrey = 0x999999;
constexpr COLORREF kFill = 0xDDDDDD;

}  // namespace

BEGIN_MESSAGE_MAP(PleaseWaitWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

PleaseWaitWnd::PleaseWaitWnd(CWnd* parent)
{
    const char* windowClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW));
    CreateEx(WS_EX_TRANSPARENT, windowClass, "ControlsWindow", WS_CHILD | 0x8, RECT{0, 0, 2, 2},
             parent ? parent->m_hWnd : HWND(), 0);
}

void PleaseWaitWnd::SetTexts(const std::string& first, const std::string& second)
{
    mFirst = first;
    mSecond = second;
    // Neither this context nor the one in OnPaint has a font selected, so measuring and drawing
    // use the same default font.
    CClientDC dc(this);
    RECT one{0, 0, 800, 600};
    RECT two{0, 0, 800, 600};
    // DT_CALCRECT draws nothing; it only sets the rectangle to the size of the text.
    dc.DrawText(mFirst, &one, DT_CALCRECT);
    dc.DrawText(mSecond, &two, DT_CALCRECT);
    const int w1 = one.right - one.left;
    const int h1 = one.bottom - one.top;
    const int w2 = two.right - two.left;
    const int h2 = two.bottom - two.top;
    const int width = std::max(w1, w2) + kMargin;
    const int height = h1 + h2 + kMargin;
    MoveWindow(RECT{0, 0, width, height}, FALSE);
    // Centring depends on the window's size, so it follows the resize.
    CenterWindow();
    mFirstRect = RECT{(width - w1) / 2, (height - 2 * h1) / 2, (width - w1) / 2 + w1, height / 2};
    mSecondRect = RECT{(width - w2) / 2, height / 2, (width - w2) / 2 + w2, height / 2 + h2};
}

void PleaseWaitWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT rect;
    GetClientRect(&rect);
    CPen grey(PS_SOLID, 1, kGrey);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    // With the null brush, Rectangle draws an outline only.
    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    CPen* previousPen = dc.SelectObject(&grey);
    // Three nested outlines, each one pixel further in. A 200 by 72 box leaves (3, 3, 197, 69) for
    // the fill.
    for (CPen* pen : {&grey, &white, &grey}) {
        dc.SelectObject(pen);
        dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        InflateRect(&rect, -1, -1);
    }
    // The pens are destroyed before the context, so none of them may still be selected at the end.
    dc.SelectObject(previousPen);
    dc.SelectObject(previousBrush);
    CBrush fill(kFill);
    dc.FillRect(&rect, &fill);
    RECT first = mFirstRect;
    RECT second = mSecondRect;
    // Format 0 draws from the top left, so the centring comes entirely from the rectangles.
    dc.DrawText(mFirst, &first, 0);
    dc.DrawText(mSecond, &second, 0);
}
