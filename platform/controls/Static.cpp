/*
 * A static control that reports a user's click when its style has SS_NOTIFY, and answers
 * WM_GETDLGCODE so that a dialog treats it as static.
 */
#include "platform/controls/Static.h"

IMPLEMENT_DYNCREATE(CStatic, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CStatic, platform::ControlWnd)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kStaticClass, text, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

void CStatic::UserClick()
{
    if (GetStyle() & SS_NOTIFY)
        Notify(STN_CLICKED);
}

LRESULT CStatic::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_STATIC; }
