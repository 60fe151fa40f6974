/*
 * Looks up resource strings and cuts out their tips, giving an empty string when there is nothing
 * to return.
 */
#include "shell/ResourceText.h"

#include "foundation/ResourceLanguage.h"
#include "platform/resource/Resources.h"

std::string ResourceText(UINT id) { return platform::FindString(GetResourceDll(), id).value_or(std::string()); }

std::string LoadTipText(UINT id) { return TipTextOf(ResourceText(id)); }

std::string TipTextOf(const std::string& text)
{
    // In "Print the text\nPrint" the last break is at 14, so the tip is "Print".
    const size_t lineBreak = text.find_last_of('\n');
    if (lineBreak == std::string::npos || lineBreak == 0)
        return std::string();
    return text.substr(lineBreak + 1);
}
