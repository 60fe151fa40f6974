// Texts of the interface language's resource module by number, for the shell's messages.
#pragma once

#include "platform/windef.h"

#include <string>

// String `id` of the interface language's resource module; empty when it has none.
std::string ResourceText(UINT id);
