// The title document's side of the script conversion list. The list and its code converters are
// not part of the foundation yet; until they are, every language id of the language table has a
// conversion (none a fallback), 8-bit title text is read as ISO 8859-1, and the conversion can
// show every unit below U+0100.
#include "QVData/TitleTextConversion.h"

#include "foundation/LanguageTable.h"

namespace {

// Stands for the conversion entry of every known language until the list exists.
unsigned char gLatinConversion = 0;

ScriptConversion* LatinConversion()
{
    return reinterpret_cast<ScriptConversion*>(&gLatinConversion);
}

}  // namespace

namespace title_text {

CodeConverter* DefaultConverter()
{
    return nullptr;
}

ScriptConversion* FindForLanguage(int32_t language)
{
    return LanguageTable::IsValidId(language) ? LatinConversion() : nullptr;
}

ScriptConversion* FindForLanguagePair(int32_t titleLanguage, int32_t otherLanguage)
{
    return LanguageTable::IsValidId(titleLanguage) && LanguageTable::IsValidId(otherLanguage) ? LatinConversion()
                                                                                              : nullptr;
}

bool IsFallback(const ScriptConversion&)
{
    return false;
}

void BytesToUnicode(ScriptConversion&, const unsigned char* bytes, int32_t count, UnicodeString& out)
{
    std::u16string units(bytes, bytes + count);
    out.AssignCopy(units.data(), static_cast<uint32_t>(units.size()));
}

void BytesToUnicode(CodeConverter*, const unsigned char* bytes, int32_t count, UnicodeString& out)
{
    std::u16string units(bytes, bytes + count);
    out.AssignCopy(units.data(), static_cast<uint32_t>(units.size()));
}

std::string UnicodeToBytes(CodeConverter*, const char16_t* units, int32_t count)
{
    std::string bytes;
    for (int32_t i = 0; i < count; ++i)
        bytes.push_back(units[i] < 0x80 ? static_cast<char>(units[i]) : '?');
    return bytes;
}

bool CanShowCharacter(ScriptConversion&, char16_t unit)
{
    return unit < 0x100;
}

}  // namespace title_text
