/*
 * Paints and drives two small child windows and makes a scoped cursor change. Both window classes
 * draw in their paint handler from a text and a font kept in members. In the scrolling panel the
 * two handlers depend on each other: painting measures the wrapped text and stores its height, and
 * scrolling uses that height as the upper limit of the position from which the next paint draws.
 */
#include "ui/controls/SmallControls.h"

#include "platform/resource/Cursor.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"

#include <algorithm>

namespace {

// A COLORREF holds blue in its third byte, so this is pure blue, not red.
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr int kRightGap = 4;
constexpr int kPageSteps = 5;

}  // namespace

// ---- LinkLabel ----

BEGIN_MESSAGE_MAP(LinkLabel, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

LinkLabel::LinkLabel() = default;

LinkLabel::~LinkLabel()
{
    if (m_hWnd)
        DestroyWindow();
}

void LinkLabel::SetFontAndText(int commandId, LOGFONT font, const std::string& text)
{
    mCommandId = commandId;
    font.lfUnderline = 1;
    mLogFont = font;
    mFont.DeleteObject();
    mFont.CreateFontIndirect(&mLogFont);
    mText = text;
}

void LinkLabel::OnPaint()
{
    CPaintDC dc(this);
    CFont* old = mFont.m_hObject ? dc.SelectObject(&mFont) : nullptr;
    dc.SetTextColor(kLinkBlue);
    dc.SetBkMode(TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    dc.DrawText(mText, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (old)
        dc.SelectObject(old);
}

void LinkLabel::OnLButtonUp(UINT flags, CPoint point)
{
    // The parent's command handler may destroy this label, so the handle is copied first and
    // tested afterwards, without reading a member again.
    const HWND self = m_hWnd;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(mCommandId), 0);
    if (IsWindow(self))
        Default();
}

void LinkLabel::OnMouseMove(UINT flags, CPoint point)
{
    ::SetCursor(LoadCursor(HINSTANCE(), IDC_CROSS));
    Default();
}

// ---- ScrollingTextPanel ----

BEGIN_MESSAGE_MAP(ScrollingTextPanel, CWnd)
ON_WM_PAINT()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

ScrollingTextPanel::ScrollingTextPanel()
{
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    SetLogFontFace(lf, "Arial");
    mFont.CreateFontIndirect(&lf);
}

ScrollingTextPanel::~ScrollingTextPanel()
{
    if (m_hWnd)
        DestroyWindow();
}

void ScrollingTextPanel::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&client, &white);
    CFont* old = mFont.m_hObject ? dc.SelectObject(&mFont) : nullptr;
    RECT text{client.left, client.top, client.right - kRightGap, client.bottom};
    RECT measured = text;
    // DT_CALCRECT draws nothing; it sets the rectangle's bottom to the height of the wrapped text.
    dc.DrawText(mText, &measured, DT_WORDBREAK | DT_CALCRECT);
    mScrollRange = measured.bottom - measured.top;
    // The scroll bar shows while the text is taller than the panel, so that all of it can be read
    // (the paint that showing or hiding it brings measures the text at the new width).
    const bool taller = mScrollRange > client.bottom - client.top;
    // Showing or hiding the bar changes the client width and so the wrapping. This paint therefore
    // stops, with the old font put back first, and leaves the text to the repaint it asks for.
    if (taller != ((GetStyle() & WS_VSCROLL) != 0)) {
        if (old)
            dc.SelectObject(old);
        SetScrollRange(SB_VERT, 0, mScrollRange, FALSE);
        ShowScrollBar(SB_VERT, taller ? TRUE : FALSE);
        Invalidate(TRUE);
        return;
    }
    // At position 50 the text starts 50 pixels above the panel, and the part above the edge is
    // clipped.
    text.top = -mScrollPos;
    text.bottom = text.top + mScrollRange;
    dc.DrawText(mText, &text, DT_WORDBREAK);
    if (old)
        dc.SelectObject(old);
}

void ScrollingTextPanel::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    SetScrollRange(SB_VERT, 0, mScrollRange, TRUE);
    int position = GetScrollPos(SB_VERT);
    switch (code) {
    case SB_LINEUP: position -= mLineStep; break;
    case SB_LINEDOWN: position += mLineStep; break;
    case SB_PAGEUP: position -= kPageSteps * mLineStep; break;
    case SB_PAGEDOWN: position += kPageSteps * mLineStep; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = mScrollRange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    case SB_ENDSCROLL: return;
    default: break;
    }
    // With a range of 500, a line down from 495 gives 505 and is held at 500; a line up from 5 is
    // held at 0.
    mScrollPos = std::clamp(position, 0, std::max(0, mScrollRange));
    SetScrollPos(SB_VERT, mScrollPos, TRUE);
    Invalidate(TRUE);
}

// ---- StCursor ----

StCursor::StCursor(UINT systemCursorId)
{
    const HCURSOR cursor = LoadCursor(HINSTANCE(), MAKEINTRESOURCE(systemCursorId));
    if (!cursor)
        return;
    mPrevious = ::SetCursor(cursor);
    // The previous cursor can itself be null, so a separate flag tells the destructor whether
    // there is a change to undo.
    mKept = true;
}

StCursor::~StCursor()
{
    if (mKept)
        ::SetCursor(mPrevious);
}
