// The interface language switch with real language modules (built for these tests: English and
// French complete, German without its string module), and a font manager provider that records
// what it was asked for.
#include "foundation/AppGlobals.h"
#include "foundation/FontManagerProvider.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/VersionInfo.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// This test links no UI library: the font manager is a stand-in that records how it was made.
class FontManager {
public:
    // Create fills these members by position through aggregate initialization, so their order must
    // stay folder, code, base size.
    std::string folder;
    std::string code;
    // Counted in tenths of a point: BasePntSize=14 in the ini arrives here as 140.
    int baseSize = 0;
};

namespace {

// What the message says while no language module can give its text.
constexpr const char* kNoModuleText = "Meridian Tongues cannot show its menus and texts in the chosen interface "
                                      "language: its language file is missing or cannot be read.";

// Makes each manager on the heap and counts both directions. TearDown compares the two counts, so
// a manager that is leaked or released twice fails the test even when the test itself never looks
// at fonts.
class RecordingProvider : public FontManagerProvider {
public:
    FontManager* Create(const std::string& programFolder, const std::string& languageCode, int baseSizeTenths) override
    {
        ++created;
        return new FontManager{programFolder, languageCode, baseSizeTenths};
    }
    // The count goes up before the delete and without a look at the pointer. A call with null
    // would therefore still be counted, and would upset the balance that TearDown checks.
    void Destroy(FontManager* manager) override
    {
        ++destroyed;
        delete manager;
    }

    int created = 0;
    int destroyed = 0;
};

// Gives each test a program folder of its own with copies of the modules, so a test can add files
// or look modules up by path without disturbing another. A test calls Start, or InitAppGlobals
// itself, before it loads a language.
class ResourceLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GerGRES.DLL is left out on purpose: German then finds its first module and fails at the
        // second, while Spanish, which has neither, fails at the first.
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "FreRes.DLL", "FreGRES.DLL", "GerRes.DLL"})
            std::filesystem::copy_file(std::filesystem::path(TEST_MODULE_DIR) / name, mFolder / name);
        // Recording has to be on before the first load, because failed loads report through a
        // message box and the tests read it back with Shown().
        platform::MessageBoxScript::Start();
        // A failed language load must return false and leave the program running. If it reached
        // the exit hook instead, the test would fail here.
        SetAppExitHook([](int) { FAIL() << "the program ended"; });
        SetFontManagerProvider(&mProvider);
    }
    // FreeAppGlobals comes first, while the provider is still registered, so that the last font
    // manager goes back to it. Tests that have already called FreeAppGlobals run it a second time
    // here, so it has to tolerate repetition without another Destroy.
    void TearDown() override
    {
        FreeAppGlobals();
        SetFontManagerProvider(nullptr);
        SetAppExitHook({});
        platform::MessageBoxScript::Stop();
        EXPECT_EQ(mProvider.created, mProvider.destroyed);
    }

    // The ini must exist before InitAppGlobals is given the folder. The ASSERT inside ends only
    // this helper, not the calling test, so a failed start shows up as further failures in the
    // test. The folder is passed with its trailing slash.
    void Start(const std::string& ini = "[@Misc]\r\nBasePntSize=0\r\n")
    {
        mFolder.Write("MRDT.ini", ini);
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
    }

    std::string Path(const char* name) const { return mFolder.Path() + "/" + name; }
    // Asks with the full path in this test's folder, the same form that ModuleFileName gives back
    // for a loaded module.
    bool IsLoaded(const char* name) const { return platform::FindLoadedModule(Path(name)) != HMODULE{}; }
    const std::vector<platform::ShownMessageBox>& Shown() const { return platform::MessageBoxScript::Shown(); }

    testsupport::TempFolder mFolder;
    // Its address is registered globally in SetUp, so TearDown has to clear the registration
    // before the fixture is destroyed.
    RecordingProvider mProvider;
};

TEST_F(ResourceLanguageTest, EnglishLoadsBothModulesAndMakesTheFirstTheResourceSource)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(GetResourceDll(), HMODULE{});
    EXPECT_NE(GetExtraStringsDll(), HMODULE{});
    EXPECT_EQ(platform::ModuleFileName(GetResourceDll()), Path("EngRes.DLL"));
    EXPECT_EQ(platform::ModuleFileName(GetExtraStringsDll()), Path("EngGRES.DLL"));
    // Framework resource lookups must go to the first module, not to the extra strings module.
    EXPECT_EQ(AfxGetResourceHandle(), GetResourceDll());
    EXPECT_EQ(GetResourceLanguageId(), 3);
    EXPECT_EQ(GetResourceLanguage(), "English");
    EXPECT_EQ(InterfaceLanguageCode(), "Eng");
    // The display name depends on the interface language as well as on the id: here 4 gives
    // "French", and under the French modules 3 gives "Anglais".
    EXPECT_EQ(GetLanguageTable().LoadDisplayName(4), "French");

    EXPECT_STREQ(GetVersionInfoSlot(1).ProductName, "Test English resources");
    EXPECT_STREQ(GetResourceVersionInfo().CompanyName, "Meridian Tongues tests");
    EXPECT_STREQ(GetVersionInfoSlot(1).ProductVersion, "1.0");

    std::string path;
    // Both paths are the program folder, the three-letter code and a fixed name. The help path
    // stops at its base, without an extension.
    EXPECT_TRUE(GetHelpFileBasePath(path));
    EXPECT_EQ(path, Path("EngMRDT4"));
    EXPECT_TRUE(GetHintListPath(path));
    EXPECT_EQ(path, Path("EngMRDTHINTLIST.UNI"));
}

TEST_F(ResourceLanguageTest, LayoutBlockIsPresetThenFilledByTheModule)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    const ResourceLayoutInfo& layout = GetResourceLayoutInfo();
    // The block gets its preset values first and the module then overwrites some of them. Entries
    // the module leaves alone must keep the preset, which is 1 for the bytes checked here and
    // 77777 or 7777 for the integers.
    EXPECT_EQ(layout.Int(ResourceLayoutInfo::kCounterFontHeight), 103);  // set by the module
    EXPECT_EQ(layout.Byte(86), 0);                                       // set by the module
    EXPECT_EQ(layout.Byte(0), 1);
    // Bytes 85 and 87 lie on either side of the byte the module sets. Both still being 1 shows
    // that the write touched only byte 86.
    EXPECT_EQ(layout.Byte(85), 1);
    EXPECT_EQ(layout.Byte(87), 1);
    EXPECT_EQ(layout.Int(1), 77777);
    EXPECT_EQ(layout.Int(88), 77777);
    EXPECT_EQ(layout.Int(384), 7777);
    EXPECT_EQ(layout.Int(388), 7777);
    EXPECT_EQ(layout.Int(396), 77777);
}

TEST_F(ResourceLanguageTest, FontManagerIsMadeForTheLanguageWithTheBaseSize)
{
    struct Case {
        const char* ini;
        int baseSize;
    };
    // A value of 0 and a missing key both fall back to 120. Any other value is multiplied by ten,
    // as 14 becomes 140.
    const Case cases[] = {
        {"[@Misc]\r\nBasePntSize=0\r\n", 120},
        {"[@Misc]\r\n", 120},
        {"[@Misc]\r\nBasePntSize=14\r\n", 140},
    };
    // Each round is a full start and exit: Start rewrites the ini, and FreeAppGlobals at the end
    // drops the language, so the next load makes a new manager with the new size.
    for (const Case& c : cases) {
        Start(c.ini);
        ASSERT_TRUE(LoadResourceLanguage("English"));
        ASSERT_NE(GetFontManager(), nullptr);
        EXPECT_EQ(GetFontManager()->baseSize, c.baseSize) << c.ini;
        EXPECT_EQ(GetFontManager()->code, "Eng");
        EXPECT_EQ(GetFontManager()->folder, mFolder.Path() + "/");
        FreeAppGlobals();
        EXPECT_EQ(GetFontManager(), nullptr);
    }
}

TEST_F(ResourceLanguageTest, LoadingTheSameLanguageAgainLoadsNothing)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    // The handle and the pointer are noted to be compared later. An equal pointer alone would
    // prove little, since a new manager could land at the same address, so the count of created
    // managers is checked too.
    const HMODULE resource = GetResourceDll();
    FontManager* fonts = GetFontManager();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    // A name with the same code finds the modules loaded from the same path.
    ASSERT_TRUE(LoadResourceLanguage("Eng"));
    // The remembered name changes to the one last asked for, even though no module was loaded for
    // it.
    EXPECT_EQ(GetResourceLanguage(), "Eng");
    EXPECT_EQ(GetResourceDll(), resource);
    EXPECT_EQ(GetFontManager(), fonts);
    EXPECT_EQ(mProvider.created, 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ResourceLanguageTest, SwitchingLanguageReplacesModulesAndFontManager)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    ASSERT_TRUE(LoadResourceLanguage("French"));
    // Both modules of the old language must be released, not just replaced as the current ones.
    EXPECT_FALSE(IsLoaded("EngRes.DLL"));
    EXPECT_FALSE(IsLoaded("EngGRES.DLL"));
    EXPECT_TRUE(IsLoaded("FreRes.DLL"));
    EXPECT_TRUE(IsLoaded("FreGRES.DLL"));
    EXPECT_EQ(AfxGetResourceHandle(), GetResourceDll());
    EXPECT_EQ(GetResourceLanguageId(), 4);
    EXPECT_EQ(InterfaceLanguageCode(), "Fre");
    EXPECT_EQ(GetLanguageTable().LoadDisplayName(3), "Anglais");
    EXPECT_STREQ(GetVersionInfoSlot(1).ProductName, "Test French resources");
    EXPECT_EQ(GetResourceLayoutInfo().Int(ResourceLayoutInfo::kCounterFontHeight), 104);
    // English made the first manager and French the second. Only the first has been destroyed by
    // now; the second is left for TearDown.
    EXPECT_EQ(mProvider.created, 2);
    EXPECT_EQ(mProvider.destroyed, 1);
    ASSERT_NE(GetFontManager(), nullptr);
    EXPECT_EQ(GetFontManager()->code, "Fre");
}

// A switch whose string module is missing must leave the interface on the language it had, with
// the framework's resources still coming from a loaded module.
TEST_F(ResourceLanguageTest, FailedSwitchKeepsThePreviousLanguageInUse)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    const HMODULE resource = GetResourceDll();
    const HMODULE strings = GetExtraStringsDll();
    FontManager* fonts = GetFontManager();

    // GerRes.DLL loads and GerGRES.DLL is missing, so the switch fails halfway, after the first
    // new module is already in memory.
    EXPECT_FALSE(LoadResourceLanguage("German"));
    ASSERT_EQ(Shown().size(), 1u);
    // The text comes from the English module, which is still in use, and the path names the file
    // that failed. No system reason follows here, unlike the case where the first module is
    // missing.
    EXPECT_EQ(Shown()[0].text, "English modules failed.\nPath = " + Path("GerGRES.DLL"));
    EXPECT_EQ(Shown()[0].caption, "Meridian Tongues");

    // The half that did load has to be let go again, or each failed attempt would leave a module
    // behind.
    EXPECT_FALSE(IsLoaded("GerRes.DLL"));
    EXPECT_EQ(GetResourceDll(), resource);
    EXPECT_EQ(GetExtraStringsDll(), strings);
    EXPECT_TRUE(IsLoaded("EngRes.DLL"));
    EXPECT_TRUE(IsLoaded("EngGRES.DLL"));
    EXPECT_EQ(AfxGetResourceHandle(), resource);
    EXPECT_EQ(GetResourceLanguageId(), 3);
    EXPECT_EQ(GetResourceLanguage(), "English");
    EXPECT_EQ(InterfaceLanguageCode(), "Eng");
    EXPECT_EQ(GetLanguageTable().LoadDisplayName(3), "English");
    // The font manager may be replaced only once both new modules are in. Replacing it earlier
    // would leave English running with German fonts.
    EXPECT_EQ(GetFontManager(), fonts);
    EXPECT_EQ(mProvider.destroyed, 0);
    EXPECT_STREQ(GetVersionInfoSlot(1).ProductName, "Test English resources");

    // The language is still usable, and the next switch works.
    ASSERT_TRUE(LoadResourceLanguage("English"));
    // Still one manager: the failed switch did not make the program forget that English is loaded.
    EXPECT_EQ(mProvider.created, 1);
    ASSERT_TRUE(LoadResourceLanguage("French"));
    EXPECT_EQ(GetResourceLanguageId(), 4);
}

TEST_F(ResourceLanguageTest, FailedSwitchToAMissingModuleKeepsThePreviousLanguage)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("French"));
    // Neither Spanish module exists, so this stops at SpaRes.DLL and never gets as far as the
    // strings module.
    EXPECT_FALSE(LoadResourceLanguage("Spanish"));
    // One box, in the language in use, with the system's reason.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text,
              "Echec des modules.\nPath = " + Path("SpaRes.DLL") + "\n\nThe specified module could not be found.");
    EXPECT_EQ(GetResourceLanguageId(), 4);
    EXPECT_EQ(AfxGetResourceHandle(), GetResourceDll());
    EXPECT_EQ(InterfaceLanguageCode(), "Fre");
}

TEST_F(ResourceLanguageTest, ALanguageNameCannotLeadOutOfTheProgramFolder)
{
    // Modules planted beside the program folder, where a name beginning "../" would lead.
    std::filesystem::copy_file(Path("EngRes.DLL"), Path("Res.DLL"));
    // With both files planted, "../English" would find a complete pair: its first three characters
    // are "../", which makes the path program/../Res.DLL. A refusal therefore has to come from the
    // name and not from a missing file.
    std::filesystem::copy_file(Path("EngGRES.DLL"), Path("GRES.DLL"));
    mFolder.Write("program/MRDT.ini", "[@Misc]\r\nBasePntSize=0\r\n");
    ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/program/"));
    // Each name has something other than a letter among its first three characters, the part that
    // goes into the file name.
    const char* const names[] = {"../English", "..\\English", "/..", "E1glish", "E g"};
    for (const char* name : names)
        EXPECT_FALSE(LoadResourceLanguage(name)) << name;
    EXPECT_FALSE(IsLoaded("Res.DLL"));
    EXPECT_FALSE(IsLoaded("GRES.DLL"));
    EXPECT_EQ(GetResourceDll(), HMODULE{});
    // One box for each refused name, with no second box for the strings module.
    EXPECT_EQ(Shown().size(), std::size(names));
    EXPECT_EQ(Shown()[0].text, std::string(kNoModuleText) + "\nPath = " + mFolder.Path() + "/program/../Res.DLL");
}

TEST_F(ResourceLanguageTest, FirstLoadWithoutStringModuleLoadsNothing)
{
    Start();
    EXPECT_FALSE(LoadResourceLanguage("German"));
    ASSERT_EQ(Shown().size(), 1u);
    // No module gives the message its text yet: the English one stands in.
    EXPECT_EQ(Shown()[0].text, std::string(kNoModuleText) + "\nPath = " + Path("GerGRES.DLL"));
    // GerRes.DLL was found, yet it must not stay as the resource source without its partner.
    EXPECT_EQ(GetResourceDll(), HMODULE{});
    EXPECT_FALSE(IsLoaded("GerRes.DLL"));
    EXPECT_EQ(GetFontManager(), nullptr);
    // The id is -1 while no language has been loaded.
    EXPECT_EQ(GetResourceLanguageId(), -1);
}

TEST_F(ResourceLanguageTest, ExitFreesModulesAndFontManager)
{
    Start();
    ASSERT_TRUE(LoadResourceLanguage("English"));
    FreeAppGlobals();
    EXPECT_FALSE(IsLoaded("EngRes.DLL"));
    EXPECT_FALSE(IsLoaded("EngGRES.DLL"));
    EXPECT_EQ(GetResourceDll(), HMODULE{});
    EXPECT_EQ(GetExtraStringsDll(), HMODULE{});
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));  // back to the program
    EXPECT_EQ(GetFontManager(), nullptr);
    EXPECT_EQ(mProvider.destroyed, 1);
    EXPECT_EQ(InterfaceLanguageCode(), "");
}

// The [FontRanges] keys are the language's display name in the interface language.
TEST_F(ResourceLanguageTest, FontRangeKeysFollowTheInterfaceLanguage)
{
    // The English and French names of language 3 both appear, with different values, so the
    // results show which name was used to build the key.
    Start("[FontRanges]\r\nEnglishMinSize=10\r\nEnglishMaxSize=20\r\nEnglishStdSize=14\r\n"
          "AnglaisMinSize=16\r\nDefaultMaxSize=26\r\n");
    ASSERT_TRUE(LoadResourceLanguage("English"));
    int minSize = 0;
    int maxSize = 0;
    // Under English, language 3 is called "English", so EnglishMinSize and EnglishMaxSize apply.
    GetFontSizeRange(3, minSize, maxSize);
    EXPECT_EQ(minSize, 10);
    EXPECT_EQ(maxSize, 20);
    EXPECT_EQ(GetStandardFontSize(3), 14);
    // 25 is above the maximum of 20 and comes down to it.
    EXPECT_EQ(ClampFontSize(25, 3), 20);
    // With no French keys, the maximum comes from DefaultMaxSize, 26. There is no DefaultMinSize
    // either, so the minimum is the built-in 8.
    GetFontSizeRange(4, minSize, maxSize);  // "FrenchMinSize" is not there
    EXPECT_EQ(minSize, 8);
    EXPECT_EQ(maxSize, 26);

    ASSERT_TRUE(LoadResourceLanguage("French"));
    // Language 3 is now "Anglais": AnglaisMinSize gives 16, and the maximum falls back to
    // DefaultMaxSize because EnglishMaxSize no longer matches.
    GetFontSizeRange(3, minSize, maxSize);
    EXPECT_EQ(minSize, 16);
    EXPECT_EQ(maxSize, 26);
    // There is no AnglaisStdSize, so this is the built-in 12. It is returned as it stands, not
    // raised to the minimum of 16.
    EXPECT_EQ(GetStandardFontSize(3), 12);
}

}  // namespace
