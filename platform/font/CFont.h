// The framework's font object: owns one font handle, made from a LOGFONT.
#pragma once

#include "platform/font/GdiObject.h"
#include "platform/font/LogFont.h"
#include "platform/windef.h"

class CFont : public CGdiObject {
public:
    // Makes the font; FALSE when one is held already or no font can be made.
    BOOL CreateFontIndirect(const LOGFONT* font);
    // Fills `out` with the LOGFONT the font was made from; 0 when there is no font.
    int GetLogFont(LOGFONT* out) const;
    operator HFONT() const { return m_hObject; }
    static CFont* FromHandle(HFONT font) { return dynamic_cast<CFont*>(CGdiObject::FromHandle(font)); }
};
