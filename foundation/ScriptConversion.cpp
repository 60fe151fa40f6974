/*
 * Builds the converters and the font of one way of drawing a script, and converts text between
 * 8-bit codes and Unicode with them. SetUp must succeed in creating the converters before the font
 * is tried, because the font draws with the first converter's code map. A copied entry holds the
 * same converter objects but has its own mode, languages and font. The conversions use the first
 * converter whatever the mode is.
 */
#include "foundation/ScriptConversion.h"

#include "foundation/ScriptTable.h"
#include "foundation/UnicodeString.h"

#include <cstring>

bool ScriptConverterSet::Create(int encoding, int alternativeEncoding)
{
    CodeConverter* converter = nullptr;
    // Nothing has been changed yet, so on failure the set keeps its earlier converters, classes
    // and mode.
    if (!CreateCodeConverter(encoding, converter))
        return false;
    mConverter.reset(converter);
    mAlternative.reset();
    // With encoding 3 and alternative 3, one converter serves as both; with alternative -1,
    // neither branch runs and SetMode(2) falls back to 1.
    if (alternativeEncoding == encoding) {
        mAlternative = mConverter;
    } else if (alternativeEncoding >= 0) {
        CodeConverter* alternative = nullptr;
        // A failure here is not reported: the set works with its first converter alone.
        if (CreateCodeConverter(alternativeEncoding, alternative))
            mAlternative.reset(alternative);
    }
    mClasses = std::make_shared<const GlyphClassTable>(*mConverter);
    mShared = 0;
    mMode = 1;
    return true;
}

void ScriptConverterSet::ShareFrom(const ScriptConverterSet& other)
{
    mConverter = other.mConverter;
    mAlternative = other.mAlternative;
    mClasses = other.mClasses;
    mMode = other.mMode;
    mShared = 1;
}

ScriptConversion::ScriptConversion(const ScriptConversion& other)
    : mFont(other.mFont), mScriptFlag(other.mScriptFlag), mScriptName(other.mScriptName), mDirection(other.mDirection),
      mCurrentLanguage(other.mCurrentLanguage), mConversionId(other.mConversionId),
      mLanguagePairs(other.mLanguagePairs), mLanguages(other.mLanguages), mFallback(other.mFallback)
{
    mConverters.ShareFrom(other.mConverters);
}

bool ScriptConversion::SetUp(uint32_t scriptFlag, const char* name, int direction, int defaultLanguage,
                             const ScriptDescriptor& descriptor, int pointSize)
{
    mScriptFlag = scriptFlag;
    mScriptName = name;
    mDirection = direction;
    mCurrentLanguage = defaultLanguage;
    mLanguagePairs = descriptor.languagePairs;
    mLanguages = descriptor.languages;
    mFallback = 0;
    if (!mConverters.Create(descriptor.encoding, descriptor.alternativeEncoding))
        return false;
    // SetFromDescriptor releases the fonts already made whether or not it succeeds, so the next
    // ones are made with this converter's code map.
    mFont.SetCodeSource(mConverters.GetConverterOwner());
    return mFont.SetFromDescriptor(descriptor, pointSize);
}

void ScriptConversion::SetUpFallback(int pointSize)
{
    // The code source given in SetUp stays in place, so the system font is also made with the
    // converter's code map.
    mFont.SetSystemFontFallback(pointSize);
    mFallback = 1;
}

void ScriptConversion::BytesToUnicode(const char* text, UnicodeString& out) const
{
    // A null text gets length 0 here and leaves `out` empty in the overload.
    BytesToUnicode(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0, out);
}

void ScriptConversion::BytesToUnicode(const char* text, uint32_t length, UnicodeString& out) const
{
    CodeConverter* converter = mConverters.GetConverter();
    if (!converter || !text) {
        out.Empty();
        return;
    }
    converter->BytesToUnicode(text, length, out);
}

std::unique_ptr<char[]> ScriptConversion::UnicodeToBytes(const UnicodeString& text) const
{
    CodeConverter* converter = mConverters.GetConverter();
    if (!converter) {
        // Without a converter the caller still gets a terminated, empty text rather than null.
        auto empty = std::make_unique<char[]>(1);
        empty[0] = 0;
        return empty;
    }
    uint32_t length = 0;
    return std::unique_ptr<char[]>(converter->UnicodeToNewBytes(text.GetData(), text.GetLength(), length));
}

bool ScriptConversion::CanShowCharacter(char16_t unit) const
{
    const CodeConverter* converter = mConverters.GetConverter();
    // One UTF-16 unit is tested alone, so a sequence of several units cannot be asked about here.
    return converter && converter->CanEncode(&unit, 1);
}

bool ScriptConversion::SupportsLanguage(int language) const
{
    if (mScriptFlag == kScriptRoman)
        return ListHasLanguage(GetRomanLanguageList(), language);
    return ListHasLanguage(mLanguages, language);
}

bool ScriptConversion::HasLanguageInList(int language) const { return ListHasLanguage(mLanguages, language); }

bool ScriptConversion::HasLanguagePair(int titleLanguage, int otherLanguage) const
{
    return ListHasLanguagePair(mLanguagePairs, titleLanguage, otherLanguage);
}
