/*
 * Drives the program-wide settings through their free functions: start-up from MRDT.ini, edition,
 * titles, version records, font ranges and the interface language. The fixture records message
 * boxes and exit requests instead of letting them stop the run, so a refused start-up comes back
 * as false and can be inspected. Tests that need working settings call Start, which writes the INI
 * file into a temporary folder and initialises from it; those about finding the file call
 * InitAppGlobals themselves. The settings outlive a single call and are shared by all these
 * functions, so they are freed after each fixture test.
 */
#include "foundation/AppGlobals.h"

#include "foundation/IniFile.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/VersionInfo.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class AppGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recording has to begin before a test calls InitAppGlobals, because a refused start-up
        // shows its box from inside that call.
        platform::MessageBoxScript::Start();
        // The hook replaces the real end of the program: the status is stored and control returns
        // to the caller. An empty mExitStatuses therefore means that no exit was requested.
        SetAppExitHook([this](int status) { mExitStatuses.push_back(status); });
    }
    void TearDown() override
    {
        // Runs after refused start-ups too, and after a test that has already freed the settings,
        // so FreeAppGlobals must tolerate having nothing to release.
        FreeAppGlobals();
        // The hook captured this fixture's address. Left in place, it would write into a destroyed
        // object if a later test asked for an exit.
        SetAppExitHook({});
        platform::MessageBoxScript::Stop();
    }

    // A program folder with a main INI file of the given content.
    bool Start(const std::string& ini = "[@Misc]\r\nmaxX=1024\r\n")
    {
        // A second call in the same test replaces the earlier content, which lets a loop try
        // several INI files in one folder.
        mFolder.Write("MRDT.ini", ini);
        return InitAppGlobals(mFolder.Path() + "/");
    }

    const std::vector<platform::ShownMessageBox>& Shown() const { return platform::MessageBoxScript::Shown(); }

    testsupport::TempFolder mFolder;
    std::vector<int> mExitStatuses;
};

TEST_F(AppGlobalsTest, MissingIniFileShowsItsMessageAndEndsTheProgram)
{
    EXPECT_FALSE(InitAppGlobals(mFolder.Path() + "/"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "No .INI File");
    EXPECT_EQ(Shown()[0].caption, "Error");
    EXPECT_EQ(Shown()[0].type, static_cast<UINT>(MB_OK));
    ASSERT_EQ(mExitStatuses.size(), 1u);
    // The exact status is left open; what matters is that it is not 0, which would report success
    // to the shell.
    EXPECT_NE(mExitStatuses[0], 0);
}

TEST_F(AppGlobalsTest, ReadOnlyIniFileShowsItsMessageAndEndsTheProgram)
{
    const std::string path = mFolder.Write("MRDT.ini", "[@Misc]\r\n");
    // The file exists and can be read, so the attribute alone causes the refusal.
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(InitAppGlobals(mFolder.Path()));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "The .INI File is Read Only");
    EXPECT_EQ(Shown()[0].caption, "Error");
    ASSERT_EQ(mExitStatuses.size(), 1u);
    EXPECT_NE(mExitStatuses[0], 0);
}

TEST_F(AppGlobalsTest, AFolderNamedLikeTheIniFileIsNoIniFile)
{
    // The name is present in the folder, so a mere test for existence would accept it. The result
    // must be the same message as for a missing file.
    std::filesystem::create_directory(mFolder / "MRDT.ini");
    EXPECT_FALSE(InitAppGlobals(mFolder.Path()));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "No .INI File");
}

TEST_F(AppGlobalsTest, StartUpSetsTheDefaults)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(mExitStatuses.empty());
    EXPECT_EQ(GetAppDirectory(), mFolder.Path() + "/");
    EXPECT_EQ(GetEditionCode(), 1000);
    EXPECT_FALSE(IsWebEdition());
    EXPECT_TRUE(IsIntroVideoEdition());
    EXPECT_EQ(GetCurrentTitleCode(), "0");
    EXPECT_EQ(GetPlatformCode(), 0);
    EXPECT_FALSE(IsWin32s());
    int maxX = 0;
    EXPECT_TRUE(ReadMainIniInt("@Misc", "maxX", maxX));
    EXPECT_EQ(maxX, 1024);
    // Reading the same key through the profile call shows that GetMainIniPath names the very file
    // ReadMainIniInt reads.
    EXPECT_EQ(GetPrivateProfileInt("@Misc", "maxX", 0, GetMainIniPath()), 1024u);
}

// The edition is the program folder's choice; anything but a known edition keeps the local one.
TEST_F(AppGlobalsTest, EditionIsReadFromTheMainIniFile)
{
    // The last five rows all end at 1000: key absent, value empty, a near miss (701), text, and a
    // known number with a minus sign (-700).
    const struct {
        const char* ini;
        int edition;
    } cases[] = {
        {"[@QvConfig]\r\nEdition=700\r\n", 700},  {"[@QvConfig]\r\nEdition=400\r\n", 400},
        {"[@QvConfig]\r\nEdition=950\r\n", 950},  {"[@QvConfig]\r\nTarget=French\r\n", 1000},
        {"[@QvConfig]\r\nEdition=\r\n", 1000},    {"[@QvConfig]\r\nEdition=701\r\n", 1000},
        {"[@QvConfig]\r\nEdition=web\r\n", 1000}, {"[@QvConfig]\r\nEdition=-700\r\n", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        ASSERT_TRUE(Start(c.ini));
        EXPECT_EQ(GetEditionCode(), c.edition);
        // Frees the settings inside the loop so that the next Start does not initialise on top of
        // the previous case's edition.
        FreeAppGlobals();
    }
}

TEST_F(AppGlobalsTest, FolderWithoutFinalSeparatorGetsOne)
{
    mFolder.Write("mrdt.INI", "");  // found without regard to case
    ASSERT_TRUE(InitAppGlobals(mFolder.Path()));
    EXPECT_EQ(GetAppDirectory(), mFolder.Path() + "/");
}

// Linux paths pass the 260 bytes of the old fixed buffers; nothing may be cut.
TEST_F(AppGlobalsTest, LongProgramFolderAndTitleCodeAreKeptWhole)
{
    std::string relative;
    // Ten parts of 28 characters and two of 29 give 338, so the path passes 300 whatever the
    // length of the temporary folder's own name.
    for (int i = 0; i < 12; ++i)
        relative += "a-rather-long-folder-name-" + std::to_string(i) + "/";
    mFolder.Write(relative + "MRDT.ini", "[@Misc]\r\nLockSize=1\r\n");
    const std::string folder = mFolder.Path() + "/" + relative;
    ASSERT_GT(folder.size(), 300u);
    ASSERT_TRUE(InitAppGlobals(folder));
    EXPECT_EQ(GetAppDirectory(), folder);
    int lockSize = 0;
    EXPECT_TRUE(ReadMainIniInt("@Misc", "LockSize", lockSize));
    EXPECT_EQ(lockSize, 1);
    // Writing and then reading back proves that both directions use the whole path; a cut one
    // would name another file.
    EXPECT_TRUE(WriteMainIniString("@Misc", "DSPercentage", "40"));
    char text[8] = {};
    EXPECT_TRUE(ReadMainIniString("@Misc", "DSPercentage", text, sizeof text));
    EXPECT_STREQ(text, "40");

    // This code has 44 characters and must come back complete, changed in case alone.
    const std::string code = "ab-title-code-longer-than-twenty-eight-bytes";
    SetCurrentTitleCode(code);
    EXPECT_EQ(GetCurrentTitleCode(), "AB-TITLE-CODE-LONGER-THAN-TWENTY-EIGHT-BYTES");

    std::string help;
    EXPECT_TRUE(GetHelpFileBasePath(help));
    // The help path is a base: folder and stem, without an extension.
    EXPECT_EQ(help, folder + "MRDT4");
}

TEST_F(AppGlobalsTest, MainIniReadersAndWriters)
{
    ASSERT_TRUE(Start("[Force]\r\nColor=0\r\nSound=-1\r\n"));
    // Starts at 7, a value the reader never yields here, so the 0 below must have been stored by
    // the call.
    BYTE flag = 7;
    EXPECT_TRUE(ReadMainIniBool("Force", "Color", flag));
    EXPECT_EQ(flag, 0);
    // A nonzero number is reduced to 1: the file holds -1, the flag becomes 1.
    EXPECT_TRUE(ReadMainIniBool("Force", "Sound", flag));
    EXPECT_EQ(flag, 1);
    // For a missing key the flag reader returns false and still overwrites its output, here from 1
    // to 0.
    EXPECT_FALSE(ReadMainIniBool("Force", "Font", flag));
    EXPECT_EQ(flag, 0);

    int value = 55;
    // The integer reader differs: on a missing key it leaves the caller's value alone, so a
    // default can be set beforehand.
    EXPECT_FALSE(ReadMainIniInt("Force", "Font", value));
    EXPECT_EQ(value, 55);
    EXPECT_TRUE(WriteMainIniInt("Force", "Font", -5));
    EXPECT_TRUE(ReadMainIniInt("Force", "Font", value));
    EXPECT_EQ(value, -5);

    char text[16] = "x";
    // The string reader empties the buffer when the key is missing, so an earlier text does not
    // survive.
    EXPECT_FALSE(ReadMainIniString("Hints", "NextHint", text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST_F(AppGlobalsTest, ShowPopupFlags)
{
    ASSERT_TRUE(Start("[ShowPopup]\r\nPopupTheater=2\r\nPopupReading=0\r\n"));
    // Any nonzero number counts as set, as the 2 here shows, while an absent key counts as not
    // set.
    EXPECT_TRUE(ReadShowPopupFlag("PopupTheater"));
    EXPECT_FALSE(ReadShowPopupFlag("PopupReading"));
    EXPECT_FALSE(ReadShowPopupFlag("Checkword"));
    EXPECT_TRUE(WriteShowPopupFlag("Checkword", true));
    EXPECT_TRUE(ReadShowPopupFlag("Checkword"));
    // The fallback 9 tells a stored 1 apart from a key that was never written.
    EXPECT_EQ(GetPrivateProfileInt("ShowPopup", "Checkword", 9, GetMainIniPath()), 1u);
    EXPECT_TRUE(WriteShowPopupFlag("PopupTheater", false));
    EXPECT_FALSE(ReadShowPopupFlag("PopupTheater"));
}

TEST_F(AppGlobalsTest, EditionTests)
{
    ASSERT_TRUE(Start());
    struct Case {
        int edition;
        bool web;
        bool targetLanguage;
        bool introVideo;
    };
    // In these rows the intro video goes with editions that are neither web nor target-language,
    // except 300, which has none of the three. The setter takes 401 as given, unlike the INI
    // reader, which turns an unknown number into 1000.
    const Case cases[] = {
        {1000, false, false, true}, {400, true, false, false}, {700, true, false, false},
        {950, true, false, false},  {200, false, true, false}, {800, false, true, false},
        {300, false, false, false}, {600, false, false, true}, {401, false, false, true},
    };
    for (const Case& c : cases) {
        SetEditionCode(c.edition);
        EXPECT_EQ(GetEditionCode(), c.edition);
        EXPECT_EQ(IsWebEdition(), c.web) << c.edition;
        EXPECT_EQ(IsTargetLanguageEdition(), c.targetLanguage) << c.edition;
        EXPECT_EQ(IsIntroVideoEdition(), c.introVideo) << c.edition;
    }
}

TEST_F(AppGlobalsTest, ApplicationTitle)
{
    ASSERT_TRUE(Start("[@QvConfig]\r\nTarget=Spanish\r\n"));
    // Edition 1000 ignores Target although the INI file supplies one; 200 and 800 append it.
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues");

    SetEditionCode(200);
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues Spanish");
    SetEditionCode(800);
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues Spanish");
    EXPECT_TRUE(Shown().empty());

    SetEditionCode(600);
    SetTitleLanguages(3, 3);
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues");  // no title open
    // With edition 600, equal languages blank the title once a title is open. Before that, the
    // same pair 3 and 3 has no effect.
    SetTitleOpenFlag(true);
    EXPECT_EQ(GetAppTitle(), "");
    SetTitleLanguages(3, 4);
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues");
}

TEST_F(AppGlobalsTest, MissingTargetIsReportedAndTheTitleBuiltWithoutIt)
{
    ASSERT_TRUE(Start());
    SetEditionCode(800);
    // The space before the missing language stays at the end. The box is a report, not a refusal:
    // no exit is requested.
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues ");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "You Must supply Target \nin the @QvConfig section\nThis is the Language");
    EXPECT_TRUE(mExitStatuses.empty());
}

TEST_F(AppGlobalsTest, TargetIsCutAtSixtyFourCharacters)
{
    const std::string target(80, 'x');
    ASSERT_TRUE(Start("[@QvConfig]\r\nTarget=" + target + "\r\n"));
    SetEditionCode(200);
    // Of the 80 characters 64 remain, so the whole title is 16 + 1 + 64 = 81 characters long.
    EXPECT_EQ(GetAppTitle(), "Meridian Tongues " + target.substr(0, 64));
}

TEST_F(AppGlobalsTest, SameLanguageTitleOnlyWhileATitleIsOpen)
{
    ASSERT_TRUE(Start());
    SetTitleLanguages(3, 3);
    EXPECT_FALSE(IsSameLanguageTitle());
    SetTitleOpenFlag(true);
    EXPECT_TRUE(IsSameLanguageTitle());
    // Two equal values of -1 do not count as the same language, so comparing the pair for equality
    // is not enough.
    SetTitleLanguages(-1, -1);
    EXPECT_FALSE(IsSameLanguageTitle());
    SetTitleLanguages(3, 4);
    EXPECT_FALSE(IsSameLanguageTitle());
    SetTitleLanguages(3, 3);
    SetTitleOpenFlag(false);
    EXPECT_FALSE(IsSameLanguageTitle());
}

TEST_F(AppGlobalsTest, TitleCodeIsUpperCased)
{
    ASSERT_TRUE(Start());
    SetCurrentTitleCode("fe01demo");
    EXPECT_EQ(GetCurrentTitleCode(), "FE01DEMO");
}

TEST_F(AppGlobalsTest, LogonUserName)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetLogonUserName(), "DEFAULT");
    SetLogonUserName("maria");
    EXPECT_EQ(GetLogonUserName(), "maria");
}

TEST(AppGlobalsLanguages, CoreEuropeanLanguagesAreTwoToSix)
{
    // The range reaches below zero and far past 6, so both edges are tested from each side: 1 and
    // 7 fail, 2 and 6 pass.
    for (int id = -1; id < 140; ++id)
        EXPECT_EQ(IsCoreEuropeanLanguage(id), id >= 2 && id <= 6) << id;
}

TEST(AppGlobalsProduct, FixedTexts)
{
    EXPECT_STREQ(GetProductName(), "Meridian Tongues");
    EXPECT_STREQ(GetVersionText(), "v4.000");
    EXPECT_EQ(GetVersionSuffixNumber(), 9);
    EXPECT_STRNE(GetCopyrightText(), "");
    std::string name = "x";
    EXPECT_TRUE(GetReferenceProgramName(name));
    EXPECT_FALSE(name.empty());
    // Succeeds with an empty name, so callers cannot take true to mean that there is text. The
    // name left by the previous call must be cleared.
    EXPECT_TRUE(GetOptionalProgramName(name));
    EXPECT_EQ(name, "");
}

TEST_F(AppGlobalsTest, VersionTableBounds)
{
    ASSERT_TRUE(Start());
    // Slots run from 0 to 14: 15 is the first index past the end, and -1 must be refused rather
    // than wrap round.
    for (int n : {15, -1, 100}) {
        try {
            GetVersionInfoSlot(n);
            // Reached when the call did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << n;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        EXPECT_THROW(SetVersionInfoSlot(n, VersionInfo{}), std::out_of_range);
    }
    const VersionInfo& last = GetVersionInfoSlot(14);
    const VersionInfo zero;
    // An unused slot equals a default-made record byte for byte, including whatever follows the
    // terminators in its text fields.
    EXPECT_EQ(std::memcmp(&last, &zero, sizeof zero), 0);

    VersionInfo activity;
    std::strcpy(activity.ProductName, "Word Match");
    SetVersionInfoSlot(2, activity);
    EXPECT_STREQ(GetVersionInfoSlot(2).ProductName, "Word Match");
    // Equal addresses show that the getter hands out the stored slot rather than a fresh copy.
    EXPECT_EQ(&GetVersionInfoSlot(2), &GetVersionInfoSlot(2));
}

TEST_F(AppGlobalsTest, ProgramWithoutVersionResourceHasAnEmptyRecord)
{
    ASSERT_TRUE(Start());
    EXPECT_STREQ(GetAppVersionInfo().ProductName, "");
    EXPECT_STREQ(GetVersionInfoSlot(0).ProductVersion, "");
    VersionInfo record;
    // Filled beforehand to show that a failed read clears the record instead of leaving old text
    // in it.
    std::strcpy(record.CompanyName, "stale");
    EXPECT_FALSE(ReadVersionInfo(HMODULE{12345}, record));
    EXPECT_STREQ(record.CompanyName, "");
}

TEST_F(AppGlobalsTest, FontRangeDefaults)
{
    ASSERT_TRUE(Start());
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(3, minSize, maxSize);
    EXPECT_EQ(minSize, 8);
    EXPECT_EQ(maxSize, 30);
    EXPECT_EQ(GetStandardFontSize(3), 12);
    EXPECT_EQ(ClampFontSize(4, 3), 8);
    EXPECT_EQ(ClampFontSize(40, 3), 30);
    EXPECT_EQ(ClampFontSize(14, 3), 14);
}

TEST_F(AppGlobalsTest, FontRangeFromDefaultKeysIsPutInOrder)
{
    // Minimum and maximum are given the wrong way round and get swapped to 20 and 40. The standard
    // size 16 is returned as written, although it lies below that range.
    ASSERT_TRUE(Start("[FontRanges]\r\nDefaultMinSize=40\r\nDefaultMaxSize=20\r\nDefaultStdSize=16\r\n"));
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(3, minSize, maxSize);
    EXPECT_EQ(minSize, 20);
    EXPECT_EQ(maxSize, 40);
    EXPECT_EQ(GetStandardFontSize(3), 16);
    EXPECT_EQ(ClampFontSize(10, 3), 20);
    EXPECT_EQ(ClampFontSize(50, 3), 40);
}

TEST_F(AppGlobalsTest, JapaneseInterfaceIsRefused)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(LoadResourceLanguage("Japanese"));
    ASSERT_EQ(Shown().size(), 1u);
    const std::string& text = Shown()[0].text;
    const std::string tail = "\nPath = " + mFolder.Path() + "/JpnRes.DLL";
    // Guards the subtraction below: with a shorter text it would wrap round and substr would
    // throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // No language module is loaded yet: the box still says what went wrong.
    EXPECT_NE(text.find("interface language"), std::string::npos) << text;
    EXPECT_EQ(Shown()[0].caption, "Meridian Tongues");
    EXPECT_EQ(GetResourceDll(), HMODULE{});
    // The refusal leaves no trace: no module, no language code and no request to exit.
    EXPECT_EQ(InterfaceLanguageCode(), "");
    EXPECT_TRUE(mExitStatuses.empty());
}

TEST_F(AppGlobalsTest, KoreanAndChineseInterfacesAreRefusedInAnyCase)
{
    ASSERT_TRUE(Start());
    for (const char* name : {"KOREAN", "chinese", "jAPANESE"}) {
        // Clears the boxes of the previous name, so the count of 1 holds for each name separately.
        platform::MessageBoxScript::ClearRecord();
        EXPECT_FALSE(LoadResourceLanguage(name)) << name;
        EXPECT_EQ(Shown().size(), 1u) << name;
    }
}

TEST_F(AppGlobalsTest, MissingResourceModuleIsReportedInOneBoxWithTheSystemsReason)
{
    ASSERT_TRUE(Start());
    // The temporary folder holds no EngRes.DLL, so this supported language fails at loading the
    // module, not at the choice of language.
    EXPECT_FALSE(LoadResourceLanguage("English"));
    ASSERT_EQ(Shown().size(), 1u);
    const std::string path = mFolder.Path() + "/EngRes.DLL";
    const std::string& text = Shown()[0].text;
    EXPECT_EQ(Shown()[0].caption, "Meridian Tongues");
    // A match at position 0 means that the text begins with this sentence; the path and the
    // system's reason follow it in the same box.
    EXPECT_EQ(text.rfind("Meridian Tongues cannot show its menus", 0), 0u) << text;
    EXPECT_NE(text.find("\nPath = " + path + "\n\nThe specified module could not be found."), std::string::npos)
        << text;
    EXPECT_EQ(GetResourceDll(), HMODULE{});
    EXPECT_EQ(GetResourceLanguageId(), -1);
}

}  // namespace
