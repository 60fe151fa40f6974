// The transparent Unicode static: only its DC preparation is its own.
#include "screens/TransparentUnicodeStatic.h"

#include "platform/gdi/DC.h"

IMPLEMENT_DYNCREATE(TransparentUnicodeStatic, UnicodeStatic)

TransparentUnicodeStatic::TransparentUnicodeStatic(const DefaultConversionList* conversions)
    : UnicodeStatic(conversions)
{
}

void TransparentUnicodeStatic::OnPrepareDC(CDC* dc, CPrintInfo* printInfo)
{
    if (dc)
        dc->SetBkMode(TRANSPARENT);
    UnicodeStatic::OnPrepareDC(dc, printInfo);
}
