// The script conversion list through which the title document reads 8-bit text and finds the
// conversions of the title's languages, built on a fake font provider that has every face of the
// script table, so that every script has its own entry and none falls back to the system font.
#pragma once

#include "foundation/DefaultConversionList.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"

namespace qvdata_test {

// Installs the provider and makes the global list at `pointSize`; the provider must outlive the list.
inline void BuildConversionList(FakeFontProvider& fonts, int pointSize = 10)
{
    const char* const faces[] = {"QVCyrillic2",  "QV Naskh2",     "QVFarsi",  "RamahMod",         "QVTurkish",
                                 "QVAsian2",     "QVEastEurope3", "QVBaltic", "QVExtendedLatin2", "QVAfricanLatin",
                                 "Arial LatArm", "VI Times (QV)", "Olympus",  "QVCentralEurope"};
    fonts.AddFace("Arial", {ANSI_CHARSET, EASTEUROPE_CHARSET});
    for (const char* face : faces)
        fonts.AddFace(face, {ANSI_CHARSET});
    fonts.AddFace("WL ArabicNaskhV", {ANSI_CHARSET, SYMBOL_CHARSET});
    fonts.AddFace("System", {ANSI_CHARSET});
    fonts.SetDefaultFace("System");
    platform::SetFontProvider(&fonts);
    platform::SetScreenPixelsPerInch(96);
    DefaultConversionList::InitializeList(pointSize, 0x1FFFFF, 0);
}

}  // namespace qvdata_test
