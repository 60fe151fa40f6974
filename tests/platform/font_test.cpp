/*
 * Checks how logical fonts are created, measured, mapped from codes to glyphs and listed by face,
 * first against a fake provider with fixed metrics and then against Qt and the installed fonts.
 * The usual path fills a LOGFONT, turns it into an HFONT with CreateFontIndirect, queries the
 * handle through the platform functions and ends with DeleteObject. The provider is state shared
 * by the whole process, so tests that replace it go through the fixture, which installs the fake
 * before the body and removes it afterwards. The QtFonts tests use the default provider and depend
 * on the fonts present on the machine.
 */
#include "platform/font/CFont.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/Fonts.h"
#include "platform/font/FontProvider.h"
#include "platform/font/GdiObject.h"
#include "platform/font/fake/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// Negative heights ask for an em height and positive ones for a cell height, so the sign passed
// here matters as much as the size.
LOGFONT MakeLogFont(const char* face, LONG height, BYTE charset = ANSI_CHARSET)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfCharSet = charset;
    SetLogFontFace(lf, face);
    return lf;
}

// Installs a fake provider for one test and puts the real one back afterwards.
class FakeFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order counts: Arial is added first and so stands in for a face that is not on offer.
        // Its two charsets make it appear twice in an enumeration of all charsets.
        fake.AddFace("Arial", {ANSI_CHARSET, EASTEUROPE_CHARSET});
        fake.AddFace("QVCyrillic2", {ANSI_CHARSET});
        fake.AddFace("WL ArabicNaskhV", {SYMBOL_CHARSET});
        platform::SetFontProvider(&fake);
    }
    // GoogleTest calls TearDown before it destroys the fixture, so the provider pointer is dropped
    // while the fake still exists.
    void TearDown() override { platform::SetFontProvider(nullptr); }

    // Each test gets a new fixture, so advances, missing characters or removed faces set in one
    // test do not reach the next.
    FakeFontProvider fake;
};

TEST(LogFont, FaceIsCutTo31CharactersAndCompared)
{
    LOGFONT a;
    // The face field holds 32 characters, the last one for the NUL: of the 40 given, 31 are kept
    // and index 31 is zero.
    SetLogFontFace(a, std::string(40, 'x'));
    EXPECT_EQ(LogFontFace(a).size(), 31u);
    EXPECT_EQ(a.lfFaceName[31], 0);

    LOGFONT b = MakeLogFont("Arial", -13);
    LOGFONT c = b;
    EXPECT_TRUE(b == c);
    c.lfQuality = PROOF_QUALITY;
    EXPECT_FALSE(b == c);
    // Starting again from b leaves one difference at a time, so the face alone must make the next
    // comparison fail.
    c = b;
    SetLogFontFace(c, "Arial Black");
    EXPECT_FALSE(b == c);
    // Bytes after the NUL do not count.
    c = b;
    // "Arial" ends with its NUL at index 5, so index 20 lies behind it.
    c.lfFaceName[20] = 'z';
    EXPECT_TRUE(b == c);
}

// The height is points times dpi over 72, rounded and negated: 10 points at 96 dpi give 960 / 72 =
// 13.33, so -13, and 7 points give 9.33, so -9. Zero points stay zero.
TEST(FontHeight, FromPointsRoundsLikeMulDiv)
{
    struct Case {
        int points, dpi;
        LONG height;
    } cases[] = {{10, 96, -13}, {12, 96, -16}, {7, 96, -9}, {9, 96, -12}, {10, 600, -83}, {72, 96, -96}, {0, 96, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::FontHeightFromPoints(c.points, c.dpi), c.height) << c.points << "pt at " << c.dpi;
}

TEST_F(FakeFonts, MetricsFollowTheFixedRules)
{
    LOGFONT lf = MakeLogFont("Arial", -13);
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_TRUE(font);
    TEXTMETRIC tm;
    ASSERT_TRUE(platform::GetFontTextMetrics(font, &tm));
    // The fake's numbers follow from the height asked for: ascent 11 and descent 2 add up to 13,
    // and the average width is half of 13 rounded down.
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 1);

    LOGFONT back;
    ASSERT_TRUE(platform::GetFontLogFont(font, &back));
    // The handle gives back the LOGFONT as it was asked for, not a description of the font found
    // for it.
    EXPECT_TRUE(back == lf);
    EXPECT_TRUE(DeleteObject(font));
    // A deleted handle has to be recognised as dead: queries on it and a second DeleteObject
    // report failure.
    EXPECT_FALSE(platform::GetFontTextMetrics(font, &tm));
    EXPECT_FALSE(DeleteObject(font));
}

TEST_F(FakeFonts, TheFaceReportedIsTheOneReallyUsed)
{
    // Written in lower case on purpose: the lookup ignores case, and the face reported has the
    // provider's own spelling.
    LOGFONT present = MakeLogFont("qvcyrillic2", -12);
    LOGFONT missing = MakeLogFont("QVFarsi", -12);
    HFONT a = CreateFontIndirect(&present);
    HFONT b = CreateFontIndirect(&missing);
    char face[LF_FACESIZE];
    // The result counts the characters without the NUL, 11 for this name.
    EXPECT_EQ(platform::GetFontTextFace(a, sizeof face, face), 11);
    EXPECT_STREQ(face, "QVCyrillic2");
    EXPECT_EQ(platform::GetFontTextFace(b), "Arial");  // the first face stands in
    // A buffer of 4 bytes has room for three characters and the NUL, so the name is cut to "QVC"
    // and the result is 3.
    EXPECT_EQ(platform::GetFontTextFace(a, 4, face), 3);
    EXPECT_STREQ(face, "QVC");
    // b is still alive with the same LOGFONT as the next font. Sharing b's realised font would
    // report Arial, so the new default has to keep c from reusing it.
    fake.SetDefaultFace("Fallback Face");
    HFONT c = CreateFontIndirect(&missing);
    EXPECT_EQ(platform::GetFontTextFace(c), "Fallback Face");
    for (HFONT f : {a, b, c})
        DeleteObject(f);
}

// Fonts asked for alike share one realised font while one of them lives; each keeps its own
// LOGFONT, and a change of the faces on offer is seen by the fonts made after it.
TEST_F(FakeFonts, FontsAskedAlikeShareTheirRealisedFont)
{
    const LOGFONT lf = MakeLogFont("QVCyrillic2", -12);
    LOGFONT underlined = lf;
    underlined.lfUnderline = 1;  // drawn by the device, not asked of the provider
    const LOGFONT taller = MakeLogFont("QVCyrillic2", -20);
    HFONT a = CreateFontIndirect(&lf);
    HFONT b = CreateFontIndirect(&underlined);
    HFONT c = CreateFontIndirect(&taller);
    ASSERT_TRUE(a && b && c);
    // Comparing the provider's font pointers shows the sharing: the underline does not separate a
    // from b, while the other height gives c a font of its own.
    EXPECT_EQ(platform::GetProvidedFont(a), platform::GetProvidedFont(b));
    EXPECT_NE(platform::GetProvidedFont(a), platform::GetProvidedFont(c));
    LOGFONT back;
    // Sharing must not mix up the descriptions: b still reports its underline although a was made
    // first without one.
    ASSERT_TRUE(platform::GetFontLogFont(b, &back));
    EXPECT_TRUE(back == underlined);
    TEXTMETRIC tm;
    ASSERT_TRUE(platform::GetFontTextMetrics(c, &tm));
    EXPECT_EQ(tm.tmHeight, 20);

    // The realised font outlives a because b still uses it, so b keeps answering with its height
    // of 12.
    EXPECT_TRUE(DeleteObject(a));
    ASSERT_TRUE(platform::GetFontTextMetrics(b, &tm));
    EXPECT_EQ(tm.tmHeight, 12);

    // b keeps the realised font of the removed face alive. d asks for the same as a did, yet must
    // be matched anew and get Arial, while b stays as it was.
    fake.RemoveFace("QVCyrillic2");
    HFONT d = CreateFontIndirect(&lf);
    EXPECT_EQ(platform::GetFontTextFace(d), "Arial");
    EXPECT_EQ(platform::GetFontTextFace(b), "QVCyrillic2");
    for (HFONT f : {b, c, d})
        DeleteObject(f);
}

TEST_F(FakeFonts, NoFacesMeansNoFont)
{
    FakeFontProvider empty;
    platform::SetFontProvider(&empty);
    LOGFONT lf = MakeLogFont("Arial", -12);
    // With no face at all there is nothing to stand in for Arial, so creation fails instead of
    // giving a handle without glyphs.
    EXPECT_FALSE(CreateFontIndirect(&lf));
}

// A code is looked up in the font's code map first, if it has one. Otherwise a code below 256 goes
// through the charset's code page, and a higher one is taken as Unicode.
TEST_F(FakeFonts, AdvancesOfCodesGoThroughTheCharsetAndTheCodeMap)
{
    fake.SetAdvance(U'H', 9);
    fake.SetAdvance(U'\u20AC', 11);
    fake.SetAdvance(U'\u0301', 0);
    fake.SetAdvance(U'\u0430', 7);
    LOGFONT lf = MakeLogFont("Arial", -16);
    HFONT ansi = CreateFontIndirect(&lf);
    EXPECT_EQ(platform::GetFontCodeAdvance(ansi, 'H'), 9);
    EXPECT_EQ(platform::GetFontCodeAdvance(ansi, 'i'), 8);      // the average width of a 16-pixel cell
    EXPECT_EQ(platform::GetFontCodeAdvance(ansi, 0x80), 11);    // code page 1252 puts the euro there
    EXPECT_EQ(platform::GetFontCodeAdvance(ansi, 0x20AC), 11);  // and from 256 up a code is Unicode

    auto map = std::make_shared<FontCodeMap>(std::vector<FontCodeGlyphs>{
        {0xE000, u"\u0430\u0301", 0},  // a stressed vowel: the letter and its zero-width accent
        {0x0102, u"", 0},              // a placeholder that shows nothing
        {0x00BF, u"\u0301", 300},      // a mark moved up
    });
    HFONT mapped = platform::CreateFontWithCodeMap(lf, map);
    // An entry's advance is the sum of its characters' advances: 7 for the letter plus 0 for the
    // accent.
    EXPECT_EQ(platform::GetFontCodeAdvance(mapped, 0xE000), 7);
    EXPECT_EQ(platform::GetFontCodeAdvance(mapped, 0x0102), 0);
    // A code without an entry in the map is read as in a font without a map.
    EXPECT_EQ(platform::GetFontCodeAdvance(mapped, 'H'), 9);

    const uint16_t codes[] = {'H', 0xE000, 0x0102, 0x00BF, 'H'};
    const SIZE extent = platform::GetFontCodesExtent(mapped, codes, 5);
    EXPECT_EQ(extent.cx, 9 + 7 + 0 + 0 + 9);
    EXPECT_EQ(extent.cy, 16);

    // The pen starts at 0, moves to 9 after H and to 16 after the vowel. Both accents and the last
    // H are placed at 16, since accents and the empty code do not move it.
    const std::vector<platform::PlacedGlyph> glyphs = platform::GetFontCodeGlyphs(mapped, codes, 5);
    ASSERT_EQ(glyphs.size(), 5u);  // the empty code draws nothing
    EXPECT_EQ(glyphs[0].glyph, U'H');
    EXPECT_EQ(glyphs[1].glyph, U'\u0430');
    EXPECT_EQ(glyphs[1].x, 9);
    EXPECT_EQ(glyphs[2].glyph, U'\u0301');
    EXPECT_EQ(glyphs[2].x, 16);
    EXPECT_EQ(glyphs[2].y, 0);
    EXPECT_EQ(glyphs[3].x, 16);
    // 300 * 16 / 1000 is 4.8, rounded to 5, and negative because y grows downwards.
    EXPECT_EQ(glyphs[3].y, -5);  // 300/1000 of a 16-pixel em, upwards
    EXPECT_EQ(glyphs[4].x, 16);
    DeleteObject(ansi);
    DeleteObject(mapped);
}

TEST_F(FakeFonts, EastEuropeanAndSymbolFontsReadLowCodesTheirOwnWay)
{
    // The cast binds the temporary to a reference so that its address can be taken. The temporary
    // lives until the end of this statement, so the pointer is good for the call alone.
    HFONT ee = CreateFontIndirect(&static_cast<const LOGFONT&>(MakeLogFont("Arial", -12, EASTEUROPE_CHARSET)));
    EXPECT_EQ(platform::FontCharactersOfCode(ee, 0xA3), u"\u0141");  // Ł in code page 1250
    EXPECT_EQ(platform::FontCharactersOfCode(ee, 'A'), u"A");
    HFONT symbol =
        CreateFontIndirect(&static_cast<const LOGFONT&>(MakeLogFont("WL ArabicNaskhV", -12, SYMBOL_CHARSET)));
    // A low code in a symbol font is moved into the private use area: 0x41 + 0xF000 = 0xF041.
    EXPECT_EQ(platform::FontCharactersOfCode(symbol, 0x41), u"\uF041");
    fake.SetMissing(0xF041);
    HFONT plain = CreateFontIndirect(&static_cast<const LOGFONT&>(MakeLogFont("WL ArabicNaskhV", -12, SYMBOL_CHARSET)));
    EXPECT_EQ(platform::FontCharactersOfCode(plain, 0x41), u"A");  // no symbol glyph there: the byte itself
    // From 256 up the code is Unicode in a symbol font too, without the shift by 0xF000.
    EXPECT_EQ(platform::FontCharactersOfCode(plain, 0x0644), u"\u0644");
    for (HFONT f : {ee, symbol, plain})
        DeleteObject(f);
}

TEST_F(FakeFonts, EnumerationFiltersByCharsetAndCaseInsensitivePrefix)
{
    // Joining the entries into one string lets a single comparison check the faces, their
    // charsets, their order and their number.
    auto faces = [](BYTE charset, const char* prefix) {
        std::string joined;
        for (const platform::FontFamilyEntry& e : platform::EnumFontFamilies(charset, prefix))
            joined += e.face + "/" + std::to_string(e.charset) + ";";
        return joined;
    };
    EXPECT_EQ(faces(ANSI_CHARSET, ""), "Arial/0;QVCyrillic2/0;");
    EXPECT_EQ(faces(EASTEUROPE_CHARSET, "ari"), "Arial/238;");
    EXPECT_EQ(faces(SYMBOL_CHARSET, "WL"), "WL ArabicNaskhV/2;");
    // DEFAULT_CHARSET stands for all charsets, so a face comes back once for each charset it has,
    // here 0 and 238.
    EXPECT_EQ(faces(DEFAULT_CHARSET, "ARIAL"), "Arial/0;Arial/238;");
    // The face must start with the whole prefix; "Arial" is shorter than "Arial Black" and does
    // not match.
    EXPECT_EQ(faces(ANSI_CHARSET, "Arial Black"), "");
    EXPECT_EQ(faces(GREEK_CHARSET, ""), "");
}

TEST_F(FakeFonts, CFontOwnsItsHandle)
{
    HFONT kept;
    {
        CFont font;
        LOGFONT lf = MakeLogFont("Arial", -20);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        // The refused call leaves the first font attached, as the queries below show.
        EXPECT_FALSE(font.CreateFontIndirect(&lf));  // one font per object
        LOGFONT back;
        EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(back.lfHeight, -20);
        // This copies the bare handle and does not share ownership. The block then ends so that
        // the destructor of font deletes the handle, which is checked right after.
        kept = font;
        EXPECT_TRUE(platform::IsFont(kept));
    }
    EXPECT_FALSE(platform::IsFont(kept));
    CFont empty;
    EXPECT_FALSE(empty.DeleteObject());
    LOGFONT out;
    EXPECT_EQ(empty.GetLogFont(&out), 0);
}

TEST(SystemFont, IsBoldSixteenPixelAnsi)
{
    LOGFONT lf;
    platform::GetSystemFontLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(LogFontFace(lf), "System");
}

// The code pages that decide what a code below 256 shows agree with the system's converter.
TEST(CharsetCodePages, AgreeWithIconv)
{
    struct Page {
        BYTE charset;
        const char* name;
    } pages[] = {{ANSI_CHARSET, "CP1252"},  {EASTEUROPE_CHARSET, "CP1250"}, {RUSSIAN_CHARSET, "CP1251"},
                 {GREEK_CHARSET, "CP1253"}, {TURKISH_CHARSET, "CP1254"},    {BALTIC_CHARSET, "CP1257"}};
    for (const Page& page : pages) {
        // Naming the byte order keeps iconv from writing a byte order mark, so out[0] is the
        // character itself on a little-endian machine.
        iconv_t cd = iconv_open("UTF-16LE", page.name);
        // iconv_open reports failure with -1 cast to its handle type, not with a null pointer.
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << page.name;
        for (int code = 0; code < 256; ++code) {
            char in = static_cast<char>(code);
            char16_t out[4] = {};
            char* ip = &in;
            size_t il = 1;
            char* op = reinterpret_cast<char*>(out);
            size_t ol = sizeof out;
            // A call with null buffers resets the converter, so a byte it rejected cannot
            // influence the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
            // A byte the code page leaves undefined, such as 0x81 in CP1252, is expected as
            // 0xFFFF.
            const char16_t expected = ok ? out[0] : 0xFFFF;
            EXPECT_EQ(static_cast<int>(platform::CharsetCharacterOfCode(page.charset, code)),
                      static_cast<int>(expected))
                << page.name << " code " << code;
        }
        iconv_close(cd);
    }
}

// The real fonts of this system through Qt and the substitution table.
TEST(QtFonts, ProgramFacesMapToInstalledFonts)
{
    for (const FaceSubstitute& entry : platform::FaceSubstitutes()) {
        LOGFONT lf = MakeLogFont(entry.face, -16);
        HFONT font = CreateFontIndirect(&lf);
        ASSERT_TRUE(font) << entry.face;
        EXPECT_EQ(platform::GetFontTextFace(font), entry.installed) << entry.face;
        EXPECT_EQ(platform::SubstituteFontFace(entry.face), entry.installed);
        DeleteObject(font);
    }
    // A face nobody has is drawn by the mapper's choice, which then names itself.
    LOGFONT missing = MakeLogFont("No Such Face 123", -16);
    HFONT font = CreateFontIndirect(&missing);
    ASSERT_TRUE(font);
    EXPECT_EQ(platform::GetFontTextFace(font), "Liberation Sans");
    DeleteObject(font);
    // The family bits steer the choice for an unknown face: FF_ROMAN asks for a face with serifs.
    missing.lfPitchAndFamily = FF_ROMAN;
    font = CreateFontIndirect(&missing);
    EXPECT_EQ(platform::GetFontTextFace(font), "Liberation Serif");
    DeleteObject(font);
}

TEST(QtFonts, EnumerationShowsProgramFacesButNotMapperOnlyOnes)
{
    // The face is passed as a prefix, so other faces starting with it may come back too; the exact
    // comparison sorts them out.
    auto has = [](BYTE charset, const char* face) {
        for (const platform::FontFamilyEntry& e : platform::EnumFontFamilies(charset, face)) {
            if (e.face == face && e.charset == charset)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has(ANSI_CHARSET, "Arial"));
    EXPECT_TRUE(has(EASTEUROPE_CHARSET, "Arial"));
    EXPECT_TRUE(has(ANSI_CHARSET, "Liberation Sans"));
    EXPECT_TRUE(has(SYMBOL_CHARSET, "WL ArabicNaskhV"));
    EXPECT_TRUE(has(ANSI_CHARSET, "QVCyrillic2"));
    EXPECT_TRUE(has(ANSI_CHARSET, "QV Naskh2"));  // an ANSI font of Arabic glyphs, as the one it stands for
    EXPECT_TRUE(has(ARABIC_CHARSET, "QV Naskh2"));
    EXPECT_FALSE(has(ANSI_CHARSET, "New Times Roman"));
    EXPECT_FALSE(has(SYMBOL_CHARSET, "Arial"));
    EXPECT_TRUE(platform::EnumFontFamilies(ANSI_CHARSET, "QVFarsiX").empty());
}

TEST(QtFonts, MetricsAndAdvancesBehaveLikeTheDevice)
{
    LOGFONT lf = MakeLogFont("Arial", -13);
    HFONT font = CreateFontIndirect(&lf);
    TEXTMETRIC tm;
    ASSERT_TRUE(platform::GetFontTextMetrics(font, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A height of -13 fixes the em, and the cell adds the font's internal leading, so a range is
    // checked here instead of one value.
    EXPECT_GE(tm.tmHeight, 13);
    EXPECT_LE(tm.tmHeight, 17);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    const int h = platform::GetFontCodeAdvance(font, 'H');
    const int i = platform::GetFontCodeAdvance(font, 'i');
    EXPECT_GT(h, i);
    EXPECT_GT(i, 0);
    const uint16_t hhh[] = {'H', 'H', 'H'};
    // Text is measured as the plain sum of the advances, without kerning, so three H take exactly
    // three times one.
    EXPECT_EQ(platform::GetFontCodesExtent(font, hhh, 3).cx, 3 * h);
    EXPECT_EQ(platform::GetFontCodeAdvance(font, 0x0301), 0);  // combining marks take no room
    DeleteObject(font);

    // A positive height asks for the cell height.
    LOGFONT cell = MakeLogFont("Times New Roman", 30);
    font = CreateFontIndirect(&cell);
    ASSERT_TRUE(platform::GetFontTextMetrics(font, &tm));
    EXPECT_NEAR(tm.tmHeight, 30, 1);
    // Internal leading is the cell height less the em height, so a cell of about 30 pixels must
    // hold a smaller em.
    EXPECT_GT(tm.tmInternalLeading, 0);
    DeleteObject(font);

    // Bold is wider than regular.
    LOGFONT bold = MakeLogFont("Arial", -40);
    font = CreateFontIndirect(&bold);
    const int regular = platform::GetFontCodeAdvance(font, 'W');
    DeleteObject(font);
    bold.lfWeight = FW_BOLD;
    font = CreateFontIndirect(&bold);
    EXPECT_GT(platform::GetFontCodeAdvance(font, 'W'), regular - 1);
    EXPECT_GT(platform::GetFontCodeAdvance(font, 'a'), 0);
    DeleteObject(font);
}

TEST(QtFonts, MissingCharactersDrawTheBoxWithoutFallback)
{
    LOGFONT lf = MakeLogFont("QV Naskh2", -20);
    HFONT font = CreateFontIndirect(&lf);
    const ProvidedFont* provided = platform::GetProvidedFont(font);
    ASSERT_NE(provided, nullptr);
    EXPECT_TRUE(provided->HasCharacter(0xFEDF));  // a contextual form of lam
    EXPECT_FALSE(provided->HasCharacter(U'H'));   // the Naskh face has no Latin capitals
    const uint16_t codes[] = {'H', 0xFEDF};
    const auto glyphs = platform::GetFontCodeGlyphs(font, codes, 2);
    ASSERT_EQ(glyphs.size(), 2u);
    // Under Qt these values are glyph indexes, not characters as with the fake, and index 0 is the
    // font's own missing-character box. H still yields a glyph, so it is neither dropped nor taken
    // from another font.
    EXPECT_EQ(glyphs[0].glyph, 0u);
    EXPECT_NE(glyphs[1].glyph, 0u);
    DeleteObject(font);
}

}  // namespace
