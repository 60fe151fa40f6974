#include "shell/ScreenView.h"

#include "platform/Geometry.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Paint.h"

IMPLEMENT_DYNCREATE(BlankScreenView, CView)

BEGIN_MESSAGE_MAP(BlankScreenView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

void BlankScreenView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&client, &white);
}
