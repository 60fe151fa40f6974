// One way of drawing a script: a font with the code converters of its encoding, the languages it
// serves, its writing direction and whether it is the selected conversion of its script.
#pragma once

#include "foundation/CodeConverter.h"
#include "foundation/GlyphClassTable.h"
#include "foundation/ScriptFont.h"

#include <cstdint>
#include <memory>
#include <string>

class UnicodeString;
struct ScriptDescriptor;

// The converters of an entry. Copies of an entry share them.
class ScriptConverterSet {
public:
    // The converters of an encoding and of its alternative (-1: none); false when the encoding has
    // no table.
    bool Create(int encoding, int alternativeEncoding);
    // The same converters as another set, marked as shared.
    void ShareFrom(const ScriptConverterSet& other);

    CodeConverter* GetConverter() const { return mConverter.get(); }
    CodeConverter* GetAlternative() const { return mAlternative.get(); }
    CodeConverter* GetActive() const { return mMode == 2 && mAlternative ? mAlternative.get() : mConverter.get(); }
    const GlyphClassTable* GetGlyphClasses() const { return mClasses.get(); }
    const std::shared_ptr<CodeConverter>& GetConverterOwner() const { return mConverter; }
    bool IsShared() const { return mShared != 0; }
    // 1: the encoding is active, 2: the alternative (when there is one).
    int GetMode() const { return mMode; }
    void SetMode(int mode) { mMode = mode == 2 && mAlternative ? 2 : 1; }

private:
    std::shared_ptr<CodeConverter> mConverter;
    std::shared_ptr<CodeConverter> mAlternative;  // the same object when both numbers are equal
    std::shared_ptr<const GlyphClassTable> mClasses;
    uint8_t mShared = 0;
    int32_t mMode = 1;
};

class ScriptConversion {
public:
    static constexpr uint16_t kSelectedBits = 0xF000;
    static constexpr uint16_t kNumberMask = 0x0FFF;

    ScriptConversion() = default;
    // A copy shares the converters and copies the font (made again on first use).
    ScriptConversion(const ScriptConversion& other);
    ScriptConversion& operator=(const ScriptConversion&) = delete;

    // Sets the entry up for a row's descriptor; returns whether its font is available.
    bool SetUp(uint32_t scriptFlag, const char* name, int direction, int defaultLanguage,
               const ScriptDescriptor& descriptor, int pointSize);
    // Replaces the font by the system font (none of the script's fonts exists).
    void SetUpFallback(int pointSize);

    // Conversions between 8-bit text and Unicode, always with the first converter.
    void BytesToUnicode(const char* text, UnicodeString& out) const;
    void BytesToUnicode(const char* text, uint32_t length, UnicodeString& out) const;
    // A new zero-terminated 8-bit text.
    std::unique_ptr<char[]> UnicodeToBytes(const UnicodeString& text) const;
    // The first converter has an entry for exactly this unit.
    bool CanShowCharacter(char16_t unit) const;
    // Roman entries serve the Roman language list, the others their descriptor's list.
    bool SupportsLanguage(int language) const;
    bool HasLanguageInList(int language) const;
    bool HasLanguagePair(int titleLanguage, int otherLanguage) const;

    ScriptConverterSet& GetConverterSet() { return mConverters; }
    const ScriptConverterSet& GetConverterSet() const { return mConverters; }
    ScriptFont& GetScriptFont() { return mFont; }
    const ScriptFont& GetScriptFont() const { return mFont; }
    uint32_t GetScriptFlag() const { return mScriptFlag; }
    const std::string& GetScriptName() const { return mScriptName; }
    int GetDirection() const { return mDirection; }
    int GetCurrentLanguage() const { return mCurrentLanguage; }
    void SetCurrentLanguage(int language) { mCurrentLanguage = language; }
    uint16_t GetConversionId() const { return mConversionId; }
    void SetConversionId(uint16_t id) { mConversionId = id; }
    uint16_t GetNumber() const { return mConversionId & kNumberMask; }
    bool IsSelected() const { return (mConversionId & kSelectedBits) != 0; }
    void SetSelected(bool selected)
    {
        mConversionId = selected ? (mConversionId | kSelectedBits) : (mConversionId & ~kSelectedBits);
    }
    bool IsFallback() const { return mFallback != 0; }

private:
    ScriptConverterSet mConverters;
    ScriptFont mFont;
    uint32_t mScriptFlag = 0;
    std::string mScriptName;
    int32_t mDirection = 2;
    int32_t mCurrentLanguage = -1;
    uint16_t mConversionId = 0;
    const int* mLanguagePairs = nullptr;
    const int* mLanguages = nullptr;
    uint8_t mFallback = 0;
};
