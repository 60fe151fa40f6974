/*
 * Puts a small set of free functions over the script conversion list and its converters. The
 * lookups return a pointer that may be null. The text functions then work either on a conversion
 * entry, passed by reference and so tested beforehand by the caller, or on a bare converter
 * pointer, where null selects a plain ASCII fallback.
 */
#include "QVData/TitleTextConversion.h"

#include "foundation/CodeConverter.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"

#include <memory>

namespace title_text {

CodeConverter* DefaultConverter()
{
    ScriptConversion* roman = FindConversionByScript(1);
    return roman ? roman->GetConverterSet().GetConverter() : nullptr;
}

ScriptConversion* FindForLanguage(int32_t language) { return FindConversionByLanguage(language); }

ScriptConversion* FindForLanguagePair(int32_t titleLanguage, int32_t otherLanguage)
{
    return FindConversionByLanguagePair(titleLanguage, otherLanguage);
}

bool IsFallback(const ScriptConversion& conversion) { return conversion.IsFallback(); }

void BytesToUnicode(ScriptConversion& conversion, const unsigned char* bytes, int32_t count, UnicodeString& out)
{
    conversion.BytesToUnicode(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(count), out);
}

void BytesToUnicode(CodeConverter* converter, const unsigned char* bytes, int32_t count, UnicodeString& out)
{
    if (converter) {
        converter->BytesToUnicode(bytes, static_cast<uint32_t>(count), out);
        return;
    }
    // The output is emptied first because AppendChar only adds to it. Bytes 41 42 E9 43 give "AB":
    // the loop stops at E9, so the 43 after it is dropped too.
    out.Empty();
    for (int32_t i = 0; i < count && bytes[i] < 0x80; ++i)
        out.AppendChar(bytes[i]);
}

std::string UnicodeToBytes(CodeConverter* converter, const char16_t* units, int32_t count)
{
    if (converter) {
        uint32_t length = 0;
        // The converter hands over a new array, which the unique_ptr frees; the string is built
        // with the reported length, so zero bytes inside the text survive.
        const std::unique_ptr<char[]> bytes(converter->UnicodeToNewBytes(units, static_cast<uint32_t>(count), length));
        return std::string(bytes.get(), length);
    }
    std::string bytes;
    for (int32_t i = 0; i < count; ++i)
        bytes.push_back(units[i] < 0x80 ? static_cast<char>(units[i]) : '?');
    return bytes;
}

bool CanShowCharacter(ScriptConversion& conversion, char16_t unit) { return conversion.CanShowCharacter(unit); }

}  // namespace title_text
