/*
 * Paints a one-line warning in the largest font that fits its window, and builds the font that
 * other web dialogs use for their labels. SetText stores the text, shows or hides the window and
 * forces the paint at once. OnPaint searches for the font height afresh each time, so nothing has
 * to be recalculated when the text or size changes.
 */
#include "web/ErrorWindow.h"

#include "foundation/ResourceLanguage.h"
#include "platform/font/CFont.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "ui/FontManager.h"
#include "web/ResourceText.h"

LOGFONT MakeInterfaceLogFont(int height, int weight)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Arial must be set first: it remains when there is no font manager, and otherwise
    // ApplyFaceType works on top of it.
    SetLogFontFace(font, "Arial");
    if (const FontManager* fonts = GetFontManager())
        fonts->ApplyFaceType('S', font);
    return font;
}

BEGIN_MESSAGE_MAP(ErrorWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL ErrorWindow::Create(CWnd* parent, const RECT& rect, UINT id)
{
    mText.clear();
    return CreateEx(0, AfxRegisterWndClass(0), "ErrorWindow", WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

void ErrorWindow::SetText(const std::string& text)
{
    mText = text;
    if (mText.empty()) {
        ShowWindow(SW_HIDE);
    } else {
        MessageBeep(MB_ICONWARNING);
        ShowWindow(SW_SHOW);
    }
    Invalidate();
    UpdateWindow();
}

void ErrorWindow::SetText(UINT stringId) { SetText(web::LoadResourceText(stringId)); }

void ErrorWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush grey(RGB(192, 192, 192));
    dc.FillRect(&client, &grey);
    RECT inner{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
    const int room = inner.right - inner.left;
    // The largest font, 2 units at a time, whose line fits; texts that never fit stop at the smallest.
    CFont font;
    // A line that first fits at 20 is tried at 24, 22 and 20. At 8 the next step would be 6, so
    // the loop ends whatever the width. Each trial font is deselected again because GDI cannot
    // delete an object that is still selected.
    for (int height = kStartHeight;; height -= 2) {
        font.DeleteObject();
        const LOGFONT wanted = MakeInterfaceLogFont(height, kWeight);
        font.CreateFontIndirect(&wanted);
        mDrawnHeight = height;
        CFont* old = dc.SelectObject(&font);
        const int width = dc.GetTextExtent(mText).cx;
        dc.SelectObject(old);
        if (width <= room || height - 2 < kSmallestHeight)
            break;
    }
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(mTextColour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(mText, &inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.SelectObject(old);
}
