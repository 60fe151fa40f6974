// What the title document takes from the script conversion list: the converter of the selected
// Roman conversion, the conversion entries of languages and language pairs, and the conversions
// between a title's 8-bit text and Unicode.
#pragma once

#include "foundation/UnicodeString.h"

#include <cstdint>
#include <string>

class CodeConverter;
class ScriptConversion;

namespace title_text {

// The code converter of the selected conversion of the Roman script (flag 1); null when the list
// has none.
CodeConverter* DefaultConverter();
// The selected conversion serving the language, or the language pair; null when none does.
ScriptConversion* FindForLanguage(int32_t language);
ScriptConversion* FindForLanguagePair(int32_t titleLanguage, int32_t otherLanguage);
// Whether the entry was made from the system font because none of its script's fonts exists.
bool IsFallback(const ScriptConversion& conversion);
// Decodes 8-bit text with the conversion's first converter.
void BytesToUnicode(ScriptConversion& conversion, const unsigned char* bytes, int32_t count, UnicodeString& out);
// Decodes 8-bit text with a converter; without one, the bytes up to the first above 0x7F are
// taken as they are.
void BytesToUnicode(CodeConverter* converter, const unsigned char* bytes, int32_t count, UnicodeString& out);
// Encodes Unicode as 8-bit text with a converter; without one, units below 0x80 are kept and
// others become '?'.
std::string UnicodeToBytes(CodeConverter* converter, const char16_t* units, int32_t count);
// Whether the conversion's first converter has an entry for exactly this unit.
bool CanShowCharacter(ScriptConversion& conversion, char16_t unit);

}  // namespace title_text
