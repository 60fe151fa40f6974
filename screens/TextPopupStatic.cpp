/*
 * Creates the popup's bordered child window; the constructor that takes a parent goes through
 * CreatePanel and drops the result it returns.
 */
#include "screens/TextPopupStatic.h"

#include "shell/resource.h"

IMPLEMENT_DYNCREATE(TextPopupStatic, TransparentUnicodeStatic)

TextPopupStatic::TextPopupStatic(CWnd* parent, const UnicodeString& text) { CreatePanel(parent, text); }

bool TextPopupStatic::CreatePanel(CWnd* parent, const UnicodeString& text)
{
    return CreateWithText(text.GetData(), WS_CHILD | WS_BORDER, RECT{450, 400, 600, 445}, parent, IDC_LESSON_PANEL) !=
           FALSE;
}
