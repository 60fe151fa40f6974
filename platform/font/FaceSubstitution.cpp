#include "platform/font/FaceSubstitution.h"

#include "platform/font/LogFont.h"
#include "platform/fs/Paths.h"

#include <strings.h>

namespace {

constexpr BYTE kSymbol[] = {SYMBOL_CHARSET};
constexpr BYTE kAnsi[] = {ANSI_CHARSET};

// The script faces keep their purpose: Arabic Naskh faces go to Noto Naskh Arabic, the Hebrew face
// to Liberation Serif (pointed Hebrew and its presentation forms), the Greek and Vietnamese serif
// faces to Liberation Serif, the Armenian and the wide Latin faces to DejaVu Sans, which covers
// the most letters with marks. A script face keeps the character set of the font it stands for:
// the Arabic faces were ANSI fonts, and the one of the symbol character set a symbol font.
constexpr FaceSubstitute kSubstitutes[] = {
    {"Arial", "Liberation Sans", true, nullptr, 0},
    {"Times New Roman", "Liberation Serif", true, nullptr, 0},
    {"Courier New", "Liberation Mono", true, nullptr, 0},
    {"MS Sans Serif", "Liberation Sans", true, nullptr, 0},
    {"System", "DejaVu Sans", true, nullptr, 0},
    {"New Times Roman", "Liberation Serif", false, nullptr, 0},
    {"QVCyrillic2", "Liberation Sans", true, nullptr, 0},
    {"QV Naskh2", "Noto Naskh Arabic", true, kAnsi, 1},
    {"WL ArabicNaskhV", "Noto Naskh Arabic", true, kSymbol, 1},
    {"QVFarsi", "Noto Naskh Arabic", true, kAnsi, 1},
    {"RamahMod", "Liberation Serif", true, nullptr, 0},
    {"QVCentralEurope", "Liberation Sans", true, nullptr, 0},
    {"QVTurkish", "Liberation Sans", true, nullptr, 0},
    {"QVAsian2", "DejaVu Sans", true, nullptr, 0},
    {"QVEastEurope3", "DejaVu Sans", true, nullptr, 0},
    {"QVBaltic", "Liberation Sans", true, nullptr, 0},
    {"QVExtendedLatin2", "DejaVu Sans", true, nullptr, 0},
    {"QVAfricanLatin", "DejaVu Sans", true, nullptr, 0},
    {"Arial LatArm", "DejaVu Sans", true, nullptr, 0},
    {"VI Times (QV)", "Liberation Serif", true, nullptr, 0},
    {"Olympus", "Liberation Serif", true, nullptr, 0},
};

}  // namespace

namespace platform {

std::span<const FaceSubstitute> FaceSubstitutes() { return kSubstitutes; }

const FaceSubstitute* FindFaceSubstitute(std::string_view face)
{
    for (const FaceSubstitute& entry : kSubstitutes) {
        if (EqualNamesNoCase(face, entry.face))
            return &entry;
    }
    return nullptr;
}

const char* DefaultFaceForPitchAndFamily(BYTE pitchAndFamily)
{
    const BYTE family = pitchAndFamily & 0xF0;
    if (family == FF_ROMAN)
        return "Times New Roman";
    if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
        return "Courier New";
    return "Arial";
}

}  // namespace platform
