// The framework's font object: owns one font handle, made from a LOGFONT.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/windef.h"

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont();

    // Makes the font; FALSE when one is held already or no font can be made.
    BOOL CreateFontIndirect(const LOGFONT* font);
    // Fills `out` with the LOGFONT the font was made from; 0 when there is no font.
    int GetLogFont(LOGFONT* out) const;
    BOOL DeleteObject();
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    BOOL Attach(HFONT font);
    HFONT Detach();

    HFONT m_hObject;
};
