// Trimming and lower-casing of UTF-16 standard strings.
#pragma once

#include <string>

// A copy without leading and trailing units of category Zs.
std::u16string TrimWideString(const std::u16string& text);
// A copy with every unit mapped by UnicodeCharDatabase::ToLower.
std::u16string LowerCaseWideString(const std::u16string& text);
