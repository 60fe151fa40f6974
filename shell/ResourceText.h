// Texts of the interface language's resource module by number, for the shell's messages.
#pragma once

#include "platform/windef.h"

#include <string>

// String `id` of the interface language's resource module; empty when it has none.
std::string ResourceText(UINT id);

// The part of a resource string after its last line break (the tip of a "prompt\ntip" string);
// empty without a line break or with only one at its start.
std::string LoadTipText(UINT id);
std::string TipTextOf(const std::string& text);
