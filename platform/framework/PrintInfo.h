// The framework's print job state that views receive while printing: the pages to print, the page
// being printed and whether printing goes on.
#pragma once

#include "platform/windef.h"

class CPrintInfo {
public:
    void SetMinPage(UINT page) { m_minPage = page; }
    void SetMaxPage(UINT page) { m_maxPage = page; }
    UINT GetMinPage() const { return m_minPage; }
    // 0xFFFF until the view knows how many pages there are.
    UINT GetMaxPage() const { return m_maxPage; }

    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;

private:
    UINT m_minPage = 1;
    UINT m_maxPage = 0xFFFF;
};
