/*
 * Routes font creation and LOGFONT lookup to the handle functions, checking the held handle first
 * so none is overwritten.
 */
#include "platform/font/CFont.h"

#include "platform/font/Fonts.h"

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    if (m_hObject || !font)
        return FALSE;
    return TakeNew(::CreateFontIndirect(font));
}

int CFont::GetLogFont(LOGFONT* out) const
{
    if (!m_hObject || !out)
        return 0;
    return platform::GetFontLogFont(m_hObject, out) ? static_cast<int>(sizeof(LOGFONT)) : 0;
}
