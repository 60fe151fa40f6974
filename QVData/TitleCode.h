// Title codes come from file names and servers; they become file names (the media files of a
// title) and INI section and key names (the title's cache section, the remembered media
// locations). A code is used that way only when it is a single plain name.
#pragma once

#include <string_view>

// False when the code is empty, ".", holds "..", a path or drive separator ("\", "/", ":"), a
// "]" (it would end an INI section name), a line break or another control character.
bool IsSafeTitleCode(std::string_view code);
