#include "platform/font/CFont.h"

#include "platform/font/Fonts.h"
#include "platform/font/GdiObject.h"

CFont::~CFont() { DeleteObject(); }

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    if (m_hObject || !font)
        return FALSE;
    m_hObject = ::CreateFontIndirect(font);
    return m_hObject ? TRUE : FALSE;
}

int CFont::GetLogFont(LOGFONT* out) const
{
    if (!m_hObject || !out)
        return 0;
    return platform::GetFontLogFont(m_hObject, out) ? static_cast<int>(sizeof(LOGFONT)) : 0;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = HFONT();
    return deleted;
}

BOOL CFont::Attach(HFONT font)
{
    if (m_hObject || !font)
        return FALSE;
    m_hObject = font;
    return TRUE;
}

HFONT CFont::Detach()
{
    const HFONT font = m_hObject;
    m_hObject = HFONT();
    return font;
}
