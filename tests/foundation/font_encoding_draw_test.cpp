// The font encodings draw with the installed fonts that stand for the program's script faces:
// every character a code shows is in the font, so no code of a script draws the missing-glyph box.
#include "foundation/CodeConverter.h"
#include "foundation/UnicodeCharDatabase.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/GdiObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct ScriptFace {
    int encoding;
    const char* face;
    BYTE charset;
};

TEST(FontEncodings, EveryCodeDrawsWithTheScriptFont)
{
    const ScriptFace faces[] = {
        {5, "Arial", 0},           {15, "Arial", 238},         {2, "QVCyrillic2", 0},    {6, "QVCyrillic2", 0},
        {8, "QVCyrillic2", 0},     {11, "WL ArabicNaskhV", 2}, {12, "QV Naskh2", 0},     {13, "QV Naskh2", 0},
        {14, "QVFarsi", 0},        {16, "QVCentralEurope", 0}, {18, "QVTurkish", 0},     {19, "QVAsian2", 0},
        {23, "QVEastEurope3", 0},  {24, "RamahMod", 0},        {25, "QVBaltic", 0},      {26, "QVExtendedLatin2", 0},
        {27, "QVAfricanLatin", 0}, {28, "Arial LatArm", 0},    {29, "VI Times (QV)", 0}, {30, "Olympus", 0},
    };
    for (const ScriptFace& script : faces) {
        // The converter comes back through a raw pointer, which the unique_ptr takes over at once.
        // It must live to the end of the pass, because the table and its entries are read through
        // it.
        CodeConverter* raw = nullptr;
        ASSERT_TRUE(CreateCodeConverter(script.encoding, raw));
        std::unique_ptr<CodeConverter> converter(raw);
        LOGFONT lf;
        lf.lfHeight = -20;
        lf.lfCharSet = script.charset;
        SetLogFontFace(lf, script.face);
        HFONT font = platform::CreateFontWithCodeMap(lf, converter->GetFontCodeMap(script.charset));
        ASSERT_TRUE(font) << script.face;
        // The font that is opened may carry another name than the script face, so its real name is
        // compared with the substitute chosen for that face.
        EXPECT_EQ(platform::GetFontTextFace(font), platform::SubstituteFontFace(script.face));
        const ProvidedFont* provided = platform::GetProvidedFont(font);
        const CharMapTable& table = converter->GetTable();
        int missing = 0;
        for (uint32_t i = 0; i < table.GetCodeIndexSize(); ++i) {
            const CharMapEntry* entry = table.GetEntry(i);
            // Only the first character decides whether a code is skipped.
            const char16_t first = entry->unicode.GetData()[0];
            if (first == 0xFFFF || first == 0x2029 || UnicodeCharDatabase::IsControl(first))
                continue;  // undefined codes, line breaks and controls are never drawn
            // One code can need several characters to draw, so each is looked up by itself and
            // `missing` counts characters, not codes.
            for (char16_t ch : platform::FontCharactersOfCode(font, entry->Code())) {
                if (provided->HasCharacter(ch))
                    continue;
                // Five failures per table are spelled out. The count goes on after that, so with
                // eight missing characters five are named and the check after the loop reports 8.
                if (++missing <= 5)
                    ADD_FAILURE() << "table " << script.encoding << " code 0x" << std::hex << entry->Code()
                                  << " needs U+" << int(ch) << " which " << script.face << " lacks";
            }
        }
        EXPECT_EQ(missing, 0) << "table " << script.encoding;
        DeleteObject(font);
    }
}

}  // namespace
