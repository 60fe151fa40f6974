#include "shell/ResourceText.h"

#include "foundation/ResourceLanguage.h"
#include "platform/resource/Resources.h"

std::string ResourceText(UINT id) { return platform::FindString(GetResourceDll(), id).value_or(std::string()); }
