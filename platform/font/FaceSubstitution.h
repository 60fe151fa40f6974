// The face names the program asks for, and the installed fonts of equal purpose that stand for
// them on this system (DejaVu, Liberation and Noto, which the setup script installs).
#pragma once

#include "platform/windef.h"

#include <span>
#include <string_view>

struct FaceSubstitute {
    const char* face;       // as the program names it
    const char* installed;  // the installed family that draws it
    bool listed;            // shown by enumeration (false: only the font mapper knows it)
    // Character sets the face covers besides those of the installed family.
    const BYTE* charsets;
    int charsetCount;
};

namespace platform {

// The whole table.
std::span<const FaceSubstitute> FaceSubstitutes();
// The entry for `face`, compared without case; null when the face is not in the table.
const FaceSubstitute* FindFaceSubstitute(std::string_view face);
// The face that stands in for a missing face: "Times New Roman" for the roman family, "Courier New"
// for fixed pitch and the modern family, otherwise "Arial" (all three through the table above).
const char* DefaultFaceForPitchAndFamily(BYTE pitchAndFamily);

}  // namespace platform
