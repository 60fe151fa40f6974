// Text encodings the resource compiler meets: UTF-8 and code page 1252 scripts in, UTF-16 and
// code page 1252 out.
#pragma once

#include <string>
#include <string_view>

namespace rc {

// The Unicode character of a code page 1252 byte (the five unassigned bytes map to themselves).
char16_t Cp1252ToUnicode(unsigned char byte);
// The code page 1252 byte of a UTF-16 unit, '?' when the page lacks it.
char UnicodeToCp1252(char16_t unit);
std::string ToCp1252(std::u16string_view text);

// Decodes one UTF-8 sequence at `pos` into UTF-16 (a surrogate pair above U+FFFF) and moves `pos`
// past it. Returns false on a malformed sequence.
bool DecodeUtf8(std::string_view text, size_t& pos, std::u16string& out);

std::string ToUtf8(std::u16string_view text);

}  // namespace rc
