/*
 * Checks how the font manager turns sections of a fonts file into log fonts and GDI fonts, using a
 * fake font provider and a temporary folder. A record is read from its section, then the section's
 * face type and the language prefix choose the face name and character set. Fonts made on request
 * go through the manager's live and peak counts and are given back with DeleteFont, while style
 * fonts stay with the manager. The last two tests leave the small sample file: one walks the
 * program's own fonts file, the other has the configuration globals make the manager as the
 * language loads.
 */
#include "ui/FontManager.h"

#include "foundation/AppGlobals.h"
#include "foundation/FontManagerProvider.h"
#include "foundation/ResourceLanguage.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The prefix "Fre" picks the face and the charset; "FreTitle" is the face for type T. Several
// sections leave keys out on purpose, since a missing number reads as 0. lfItalic=257 does not fit
// in a byte, and FaceType appears as a capital, a small letter and a whole word to try the
// matching.
constexpr char kFontsIni[] = "[FaceName]\r\n"
                             "Fre=Arial\r\n"
                             "FreTitle=Times New Roman\r\n"
                             "[Charset]\r\n"
                             "Fre=238\r\n"
                             "[StandardDisplayFont]\r\n"
                             "lfHeight=-16\r\n"
                             "lfWeight=400\r\n"
                             "lfPitchAndFamily=34\r\n"
                             "FaceType=S\r\n"
                             "[StandardTitleFont]\r\n"
                             "lfHeight=-20\r\n"
                             "lfWeight=700\r\n"
                             "FaceType=T\r\n"
                             "[RotatedLabelFont]\r\n"
                             "lfHeight=-12\r\n"
                             "lfWidth=5\r\n"
                             "lfEscapement=900\r\n"
                             "lfOrientation=900\r\n"
                             "lfItalic=257\r\n"
                             "lfUnderline=1\r\n"
                             "lfStrikeOut=1\r\n"
                             "lfOutPrecision=4\r\n"
                             "lfClipPrecision=2\r\n"
                             "lfQuality=3\r\n"
                             "FaceType=s\r\n"
                             "[PrintScoreFont]\r\n"
                             "lfHeight=-11\r\n"
                             "FaceType=Title\r\n"
                             "[styleType_TitleList]\r\n"
                             "lfHeight=-14\r\n"
                             "FaceType=S\r\n"
                             "[styleType_DefaultStory]\r\n"
                             "lfHeight=-18\r\n"
                             "lfWeight=400\r\n"
                             "FaceType=T\r\n";

// Gives each test its own fonts file and a provider that has only the faces added here. Tests that
// change or remove the file do so in their own folder.
class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFake.AddFace("Arial");
        mFake.AddFace("Times New Roman");
        platform::SetFontProvider(&mFake);
        mFolder.Write("KestrelFonts.ini", kFontsIni);
    }
    // The provider is held by pointer, so it is taken out before mFake is destroyed with the
    // fixture.
    void TearDown() override { platform::SetFontProvider(nullptr); }

    // Ends with a slash, as the manager and the globals are passed a folder in that form.
    std::string Folder() const { return mFolder.Path() + "/"; }

    // Reads back what the font object really holds, not the record it was made from. GetLogFont
    // returns 0 on failure, which fails the test.
    static LOGFONT LogFontOf(const CFont& font)
    {
        LOGFONT logFont;
        EXPECT_NE(font.GetLogFont(&logFont), 0);
        return logFont;
    }

    FakeFontProvider mFake;
    testsupport::TempFolder mFolder;
};

TEST_F(FontManagerTest, NamedLogFontTakesTheSectionFaceTypeAndLanguageCharset)
{
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    // Index 0 leads to [StandardDisplayFont]. Its type S selects the "Fre" face, and the charset
    // 238 comes from [Charset], not from the font's section.
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 0));
    EXPECT_EQ(logFont.lfHeight, -16);
    EXPECT_EQ(logFont.lfWeight, 400);
    EXPECT_EQ(logFont.lfPitchAndFamily, 34);
    EXPECT_EQ(logFont.lfCharSet, 238);
    EXPECT_EQ(LogFontFace(logFont), "Arial");

    // Index 1 is [StandardTitleFont], whose type T selects the "FreTitle" face. The record is
    // reused, so each checked field must be written anew.
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 1));
    EXPECT_EQ(logFont.lfHeight, -20);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(LogFontFace(logFont), "Times New Roman");

    // Only the first letter counts.
    LOGFONT print;
    // Index 24, the last one, is [PrintScoreFont]. Its FaceType is "Title", and the T alone makes
    // it a title face.
    ASSERT_TRUE(fonts.ReadNamedLogFont(print, 24));
    EXPECT_EQ(print.lfHeight, -11);
    EXPECT_EQ(LogFontFace(print), "Times New Roman");
}

TEST_F(FontManagerTest, AllTwelveFieldsAreReadAndByteFieldsKeepTheLowByte)
{
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    // Index 9 is [RotatedLabelFont], the section that sets the fields the others leave out.
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 9));
    EXPECT_EQ(logFont.lfHeight, -12);
    EXPECT_EQ(logFont.lfWidth, 5);
    EXPECT_EQ(logFont.lfEscapement, 900);
    EXPECT_EQ(logFont.lfOrientation, 900);
    // The section has no lfWeight, so the weight is 0; the same holds for lfPitchAndFamily below.
    EXPECT_EQ(logFont.lfWeight, 0);
    // 257 is 0x101, and the byte field keeps 0x01.
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 1);
    EXPECT_EQ(logFont.lfOutPrecision, 4);
    EXPECT_EQ(logFont.lfClipPrecision, 2);
    EXPECT_EQ(logFont.lfQuality, 3);
    EXPECT_EQ(logFont.lfPitchAndFamily, 0);
}

TEST_F(FontManagerTest, LowerCaseFaceTypeLeavesTheFaceAlone)
{
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 9));
    // The match is case-sensitive: a small s is neither S nor T, so no face is written. The
    // charset is still set, because it depends on the language and not on the face type.
    EXPECT_EQ(LogFontFace(logFont), "");
    EXPECT_EQ(logFont.lfCharSet, 238);

    // A name put in beforehand survives the second read, so the read does not clear the face. A
    // caller that reuses a record must expect the old name to stay.
    SetLogFontFace(logFont, "Courier New");
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 9));
    EXPECT_EQ(LogFontFace(logFont), "Courier New");
}

TEST_F(FontManagerTest, IndexesAndIdsOutsideTheTablesAreRefused)
{
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    // A marker value: a refused call must leave the caller's record untouched.
    logFont.lfHeight = 77;
    // Valid indexes run from 0 to 24, so 25 is the first one too many.
    for (int index : {-1, 25, 1000})
        EXPECT_FALSE(fonts.ReadNamedLogFont(logFont, index)) << index;
    // Style ids run from 100 to 114; 99 and 115 stand just outside on either side.
    for (int id : {99, 115, 0})
        EXPECT_FALSE(fonts.ReadStyleLogFont(id, logFont)) << id;
    EXPECT_EQ(logFont.lfHeight, 77);
    CFont font;
    EXPECT_FALSE(fonts.CreateNamedFont(font, 25));
    // A refused creation must not raise the live count, or it would never return to 0.
    EXPECT_EQ(fonts.GetLiveFontCount(), 0);
}

TEST_F(FontManagerTest, FaceNamesAreCutToThirtyOneCharacters)
{
    // A log font's face field has 32 characters including the final null, so 40 letters are cut to
    // 31.
    const std::string longFace(40, 'F');
    WritePrivateProfileString("FaceName", "Fre", longFace.c_str(), (mFolder / "KestrelFonts.ini").c_str());
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    fonts.ApplyFaceType('S', logFont);
    EXPECT_EQ(LogFontFace(logFont), longFace.substr(0, 31));
}

TEST_F(FontManagerTest, MissingFileGivesZerosAndTheMappersDefault)
{
    std::filesystem::remove(mFolder / "KestrelFonts.ini");
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    // A valid index succeeds even with no file: each number reads as 0 and the face stays empty.
    // True here says that the index is known, not that settings were found.
    ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, 0));
    EXPECT_EQ(logFont, LOGFONT{});
    CFont font;
    // An all-zero record with no face still makes a font, because the font mapper picks one. The
    // text face is therefore not empty.
    ASSERT_TRUE(fonts.CreateNamedFont(font, 0));
    EXPECT_FALSE(platform::GetFontTextFace(font).empty());
    CFont* style = nullptr;
    // Style fonts get the same treatment: without their section a usable handle still comes back.
    ASSERT_TRUE(fonts.GetStyleFont(100, style));
    EXPECT_NE(style->GetSafeHandle(), HFONT{});
    fonts.DeleteFont(&font);
}

TEST_F(FontManagerTest, DisplayAndTitleFontsReplaceHeightAndWeight)
{
    FontManager fonts(Folder(), "Fre");
    // A row holds the height and weight asked for and the values expected in the display font and
    // in the title font.
    struct Case {
        int height;
        int weight;
        LONG displayHeight;
        LONG displayWeight;
        LONG titleHeight;
        LONG titleWeight;
    };
    // A height or weight of 0 keeps the file's value, so {0, 300} gives -16 and 300 for display,
    // -20 and 300 for title. A positive height replaces both fonts' heights: 14 gives 14 in each.
    const Case cases[] = {
        {-12, 0, -12, 400, -20, 700},  // a negative height counts for the display font only
        {14, 0, 14, 400, 14, 700},
        {0, 700, -16, 700, -20, 700},
        {0, 300, -16, 300, -20, 300},
    };
    for (const Case& c : cases) {
        CFont display;
        CFont title;
        ASSERT_TRUE(fonts.CreateDisplayFont(c.height, c.weight, display));
        ASSERT_TRUE(fonts.CreateTitleFont(c.height, c.weight, title));
        const LOGFONT d = LogFontOf(display);
        const LOGFONT t = LogFontOf(title);
        EXPECT_EQ(d.lfHeight, c.displayHeight) << c.height;
        EXPECT_EQ(d.lfWeight, c.displayWeight) << c.weight;
        EXPECT_EQ(LogFontFace(d), "Arial");
        EXPECT_EQ(t.lfHeight, c.titleHeight) << c.height;
        EXPECT_EQ(t.lfWeight, c.titleWeight) << c.weight;
        EXPECT_EQ(LogFontFace(t), "Times New Roman");
        // Both fonts are given back in each round, so the count after the loop must be 0.
        fonts.DeleteFont(&display);
        fonts.DeleteFont(&title);
    }
    EXPECT_EQ(fonts.GetLiveFontCount(), 0);
}

TEST_F(FontManagerTest, DisplayLogFontTakesOnlyAPositiveHeight)
{
    FontManager fonts(Folder(), "Fre");
    LOGFONT logFont;
    // Unlike CreateDisplayFont, this call ignores a negative height: -12 leaves the file's -16,
    // and weight 0 leaves 400. The 13 below is positive and is taken over.
    fonts.GetDisplayLogFont(-12, 0, logFont);
    EXPECT_EQ(logFont.lfHeight, -16);
    EXPECT_EQ(logFont.lfWeight, 400);
    fonts.GetDisplayLogFont(13, 700, logFont);
    EXPECT_EQ(logFont.lfHeight, 13);
    EXPECT_EQ(logFont.lfWeight, 700);
}

TEST_F(FontManagerTest, ReferenceLogFont)
{
    FontManager fonts(Folder(), "Fre");
    // The body and title references are kept apart: the title's name and size set next must not
    // show up in the record read below.
    fonts.SetReferenceFont("Courier New", 14);
    fonts.SetTitleReferenceFont("Times New Roman", 20);
    EXPECT_STREQ(fonts.GetTitleReferenceFaceName(), "Times New Roman");
    EXPECT_EQ(fonts.GetTitleReferenceSize(), 20);
    LOGFONT logFont;
    fonts.GetReferenceLogFont(logFont);
    // The size goes into lfHeight as it is, a positive 14, with a fixed weight of 400. The charset
    // still follows the language.
    EXPECT_EQ(logFont.lfHeight, 14);
    EXPECT_EQ(logFont.lfWeight, 400);
    EXPECT_EQ(logFont.lfCharSet, 238);
    EXPECT_EQ(LogFontFace(logFont), "Courier New");
}

TEST_F(FontManagerTest, StyleFonts)
{
    FontManager fonts(Folder(), "Fre");
    CFont* titleList = nullptr;
    // Id 100 belongs to [styleType_TitleList], height -14 and type S.
    ASSERT_TRUE(fonts.GetStyleFont(100, titleList));
    EXPECT_EQ(LogFontOf(*titleList).lfHeight, -14);
    EXPECT_EQ(LogFontFace(LogFontOf(*titleList)), "Arial");

    CFont* story = nullptr;
    // Id 106 belongs to [styleType_DefaultStory]. This pointer is kept for the comparison in the
    // loop below.
    ASSERT_TRUE(fonts.GetStyleFont(106, story));
    EXPECT_EQ(LogFontOf(*story).lfHeight, -18);

    for (int id : {99, 115, -1}) {
        CFont* other = nullptr;
        // An unknown id returns false but still sets the pointer, to the very font of id 106. A
        // caller that ignores the result thus draws with the default story font and not through a
        // null pointer.
        EXPECT_FALSE(fonts.GetStyleFont(id, other)) << id;
        EXPECT_EQ(other, story) << id;
    }
    CFont* last = nullptr;
    // The sample file has no section for most styles, yet the last id must still give a real font.
    ASSERT_TRUE(fonts.GetStyleFont(114, last));
    EXPECT_NE(last->GetSafeHandle(), HFONT{});
    // Style fonts are not counted as fonts made on request.
    EXPECT_EQ(fonts.GetLiveFontCount(), 0);
}

TEST_F(FontManagerTest, LiveAndPeakCounts)
{
    FontManager fonts(Folder(), "Fre");
    CFont first;
    CFont second;
    ASSERT_TRUE(fonts.CreateNamedFont(first, 5));
    ASSERT_TRUE(fonts.CreateNamedFont(second, 23));
    // Two fonts were live at once, so after one deletion the live count is 1 while the peak stays
    // at 2.
    fonts.DeleteFont(&first);
    EXPECT_EQ(fonts.GetLiveFontCount(), 1);
    EXPECT_EQ(fonts.GetPeakFontCount(), 2);
    EXPECT_EQ(first.GetSafeHandle(), HFONT{});

    // Empty and null objects are left alone.
    fonts.DeleteFont(&first);
    fonts.DeleteFont(nullptr);
    EXPECT_EQ(fonts.GetLiveFontCount(), 1);

    // A font object that already holds a font takes no second one and is not counted.
    EXPECT_FALSE(fonts.CreateNamedFont(second, 0));
    EXPECT_EQ(fonts.GetLiveFontCount(), 1);
    fonts.DeleteFont(&second);
    EXPECT_EQ(fonts.GetLiveFontCount(), 0);
    // The peak is a high-water mark: it stays at 2 after the last font is gone.
    EXPECT_EQ(fonts.GetPeakFontCount(), 2);
}

TEST_F(FontManagerTest, BaseSizeStartsAt120WithEachManager)
{
    // The base size is static, shared by all managers, and the constructor sets it back: the 90
    // given here is lost and 120 is read. A size has to be set after the manager is made, as with
    // 140 below.
    FontManager::SetBaseSize(90);
    FontManager fonts(Folder(), "Fre");
    EXPECT_EQ(FontManager::GetBaseSize(), 120);
    FontManager::SetBaseSize(140);
    EXPECT_EQ(FontManager::GetBaseSize(), 140);
}

// The program folder's own fonts file names faces that this system has, through the face
// substitution table, for every font the program asks for.
TEST(ProgramFontsFile, EveryFontGetsTheFaceItNames)
{
    const std::string folder = std::string(MT_SOURCE_DIR) + "/data/program/";
    FontManager fonts(folder, "Eng");
    // An ASSERT inside the lambda leaves only the lambda, so the loops go on and a bad entry does
    // not hide later ones. The label in `what` tells which font failed.
    auto check = [](const LOGFONT& logFont, const std::string& what) {
        ASSERT_FALSE(LogFontFace(logFont).empty()) << what;
        EXPECT_NE(logFont.lfHeight, 0) << what;
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont)) << what;
        // The system may offer a named face under another name, so the expected name goes through
        // the substitution table before it is compared with the face really in use.
        EXPECT_EQ(platform::GetFontTextFace(font), platform::SubstituteFontFace(LogFontFace(logFont))) << what;
    };
    // The bounds come from the class's constants, so the loop follows them when fonts are added;
    // the style loop below does the same.
    for (int index = 0; index < FontManager::kNamedFontCount; ++index) {
        LOGFONT logFont;
        ASSERT_TRUE(fonts.ReadNamedLogFont(logFont, index));
        check(logFont, "named font " + std::to_string(index));
    }
    for (int id = FontManager::kFirstStyleId; id <= FontManager::kLastStyleId; ++id) {
        LOGFONT logFont;
        ASSERT_TRUE(fonts.ReadStyleLogFont(id, logFont));
        check(logFont, "style font " + std::to_string(id));
    }
}

// The configuration globals make the font manager through the installed provider when the
// interface language loads.
TEST_F(FontManagerTest, InterfaceLanguageGetsItsFontManager)
{
    // The folder passed to InitAppGlobals must hold the resource modules of both languages, as the
    // test loads French first and then English.
    for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "FreRes.DLL", "FreGRES.DLL"})
        std::filesystem::copy_file(std::filesystem::path(TEST_MODULE_DIR) / name, mFolder / name);
    mFolder.Write("MRDT.ini", "[@Misc]\r\nBasePntSize=0\r\n");
    platform::MessageBoxScript::Start();
    // The provider has to be in place before the language loads, since that load is what makes the
    // manager.
    InstallFontManager();
    ASSERT_TRUE(InitAppGlobals(Folder()));
    ASSERT_TRUE(LoadResourceLanguage("French"));
    ASSERT_NE(GetFontManager(), nullptr);
    // BasePntSize=0 in the settings file leaves the constructor's 120 alone.
    EXPECT_EQ(FontManager::GetBaseSize(), 120);
    LOGFONT logFont;
    GetFontManager()->ApplyFaceType('T', logFont);
    EXPECT_EQ(LogFontFace(logFont), "Times New Roman");
    EXPECT_EQ(logFont.lfCharSet, 238);

    WritePrivateProfileString("@Misc", "BasePntSize", "10", (mFolder / "MRDT.ini").c_str());
    ASSERT_TRUE(LoadResourceLanguage("English"));
    // The setting is multiplied by ten: 10 gives 100. It was written before the language load,
    // which is when it is taken up.
    EXPECT_EQ(FontManager::GetBaseSize(), 100);
    // The manager is fetched again because the language load sets it up anew. The record still
    // holds "Times New Roman", so the empty result shows that type T writes the face even when the
    // file names none.
    GetFontManager()->ApplyFaceType('T', logFont);
    EXPECT_EQ(LogFontFace(logFont), "");  // no English faces in this fonts file

    // Freeing the globals also drops the manager. The provider is taken out afterwards so that
    // later tests start without one.
    FreeAppGlobals();
    EXPECT_EQ(GetFontManager(), nullptr);
    SetFontManagerProvider(nullptr);
    platform::MessageBoxScript::Stop();
}

}  // namespace
