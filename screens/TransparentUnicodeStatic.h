// A Unicode static that draws its text on a transparent background: whatever the parent painted
// behind the text shows between the glyphs. Only the DC preparation differs from the static's: the
// background mode becomes transparent before the display's own preparation runs. The text popup
// of the main frame derives from it.
#pragma once

#include "ui/UnicodeStatic.h"

#include <cstdint>

class TransparentUnicodeStatic : public UnicodeStatic {
    DECLARE_DYNCREATE(TransparentUnicodeStatic)

public:
    explicit TransparentUnicodeStatic(const DefaultConversionList* conversions = nullptr);

    void OnPrepareDC(CDC* dc, CPrintInfo* printInfo) override;

protected:
    // Two words the class carries for its subclasses; zero after construction.
    int32_t mReservedA = 0;
    int32_t mReservedB = 0;
};
