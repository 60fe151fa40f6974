/*
 * Accepts a code only as one path component without "]".
 */
#include "QVData/TitleCode.h"

#include "platform/fs/Paths.h"

bool IsSafeTitleCode(std::string_view code)
{
    return platform::IsSafeComponent(code) && code.find(']') == std::string_view::npos;
}
