/*
 * Checks how Windows-style paths, with drive letters, backslashes and any letter case, are turned
 * into paths on a case-sensitive disk, and how names and paths from outside are kept within a
 * folder. The tests build real trees in a temporary folder and compare the resulting strings
 * exactly, so separators and spelling matter as well as the file reached. The drive table, the
 * program folder and the current folder belong to the whole process, so the fixture puts them back
 * around each test.
 */
#include "platform/fs/Paths.h"

#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before a test can change it, since several tests move into their temporary folder
        // or below it.
        mOldCurrent = std::filesystem::current_path();
        platform::SetDriveMappings("");
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the process has left the temporary
        // folder by the time that object goes.
        std::filesystem::current_path(mOldCurrent);
        platform::SetDriveMappings("");
        platform::SetProgramFolder("");
    }

    testsupport::TempFolder folder;
    std::filesystem::path mOldCurrent;
};

TEST_F(Paths, ComponentsAreFoundWithoutRegardToCase)
{
    folder.Write("kestrelbitmaps/id_btn_next_sel.bmp", "x");
    folder.Write("CfgData/Default/Prefs.ini", "x");
    const std::string base = folder.Path();
    struct Case {
        std::string given;
        std::string expected;
    };
    // Backslashes become slashes, while repeated separators and inner "." components drop out:
    // "//CfgData\\.\Default" after the base gives "/CfgData/Default". A trailing separator is
    // kept, and ".." stays in the text instead of being folded with the component before it.
    const Case cases[] = {
        {base + "\\KestrelBitmaps\\ID_BTN_NEXT_SEL.BMP", base + "/kestrelbitmaps/id_btn_next_sel.bmp"},
        {base + "/cfgdata/DEFAULT/prefs.INI", base + "/CfgData/Default/Prefs.ini"},
        {base + "/CFGDATA\\Default\\", base + "/CfgData/Default/"},
        {base + "//CfgData\\\\.\\Default", base + "/CfgData/Default"},
        // Paths that exist as given come out in the same form.
        {base + "//CfgData\\\\.\\Default\\Prefs.ini", base + "/CfgData/Default/Prefs.ini"},
        {base + "/CfgData/Default/", base + "/CfgData/Default/"},
        {base + "/CfgData/./Default/../Default/Prefs.ini", base + "/CfgData/Default/../Default/Prefs.ini"},
        {base + "/CfgData/Default/../DEFAULT/PREFS.ini", base + "/CfgData/Default/../Default/Prefs.ini"},
        // The first missing component keeps its spelling, and so does everything after it.
        {base + "\\CFGDATA\\Learner\\Prefs.ini", base + "/CfgData/Learner/Prefs.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ResolvePath(c.given), c.expected) << c.given;
    }
}

// The path as spelt, with no look at the disk, is what resolution gives for every path that exists
// as spelt (drives, "." and repeated separators, trailing separators, relative paths), and keeps
// the given case where resolution finds another.
TEST_F(Paths, ThePathAsSpeltIsTheResolvedPathOfOneThatExists)
{
    folder.Write("CfgData/Default/Prefs.ini", "x");
    folder.Write("cd/common/cd.snd", "x");
    // The letter is given in lower case here and used below as both "D:" and "d:", so the table
    // must ignore its case.
    platform::SetDriveFolder('d', folder / "cd");
    std::filesystem::current_path(folder.Path());
    const std::string base = folder.Path();
    const std::string existing[] = {
        base + "//CfgData\\\\.\\Default\\Prefs.ini",
        base + "/CfgData/Default/",
        base + "\\CfgData\\Default\\..\\Default\\Prefs.ini",
        "D:\\common\\cd.snd",
        "d:common",
        "CfgData\\Default",
        ".\\CfgData\\.\\Default\\Prefs.ini",
        "/",
    };
    for (const std::string& path : existing)
        EXPECT_EQ(platform::SpelledPath(path), platform::ResolvePath(path)) << path;

    // Resolution would give "CfgData" here, because that is the folder on disk; the spelt form
    // keeps "CFGDATA".
    EXPECT_EQ(platform::SpelledPath(base + "\\CFGDATA\\Default\\Prefs.ini"), base + "/CFGDATA/Default/Prefs.ini");
    EXPECT_EQ(platform::SpelledPath("D:\\Common\\CD.SND\\"), folder / "cd/Common/CD.SND/");
    EXPECT_EQ(platform::SpelledPath("E:\\Common"), "");  // an unmapped drive
    EXPECT_EQ(platform::SpelledPath(""), "");
}

TEST_F(Paths, UpperCasedAbsolutePathsResolve)
{
    // The program upper-cases the whole path of its INI file.
    const std::string file = folder.Write("Program/MRDT.ini", "x");
    std::string upper = file;
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for bytes above 0x7F.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The temporary folder's own components were upper-cased too, so the search has to correct the
    // case from the root down, not just in the last part.
    EXPECT_EQ(platform::ResolvePath(upper), file);
}

TEST_F(Paths, ExactSpellingWinsElseFirstInByteOrder)
{
    folder.Write("abc", "1");
    folder.Write("ABC", "2");
    folder.Write("aBc", "3");
    const std::string base = folder.Path() + "/";
    EXPECT_EQ(platform::ResolvePath(base + "abc"), base + "abc");
    EXPECT_EQ(platform::ResolvePath(base + "aBc"), base + "aBc");
    // No file is spelt "Abc", so the three candidates are ranked by byte: "ABC" comes before "aBc"
    // and "abc" because upper-case letters have lower codes. A fixed order keeps the result
    // independent of how the folder happens to be listed.
    EXPECT_EQ(platform::ResolvePath(base + "Abc"), base + "ABC");
}

TEST_F(Paths, RelativePathsFollowTheCurrentFolder)
{
    folder.Write("KestrelBitmaps/X.bmp", "x");
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(platform::ResolvePath("kestrelbitmaps\\x.BMP"), "KestrelBitmaps/X.bmp");
    // The file doesn't exist yet, but its folder does: the folder gets its true case and the new
    // name stays as given, so a file created there lands in the existing folder.
    EXPECT_EQ(platform::ResolvePath("KESTRELBITMAPS\\New.bmp"), "KestrelBitmaps/New.bmp");
    // A leading "." is kept, unlike one in the middle of a path.
    EXPECT_EQ(platform::ResolvePath(".\\kestrelbitmaps"), "./KestrelBitmaps");
}

TEST_F(Paths, DriveLettersMapThroughTheTable)
{
    folder.Write("cd/common/cd.snd", "x");
    platform::SetDriveFolder('d', folder / "cd");
    EXPECT_EQ(platform::ResolvePath("D:\\Common\\Cd.Snd"), folder / "cd/common/cd.snd");
    // With no separator after the colon, the path still starts at the drive's mapped folder.
    EXPECT_EQ(platform::ResolvePath("d:Common"), folder / "cd/common");
    EXPECT_EQ(platform::ResolvePath("E:\\Common\\Cd.Snd"), "");  // unmapped: no such drive
    EXPECT_TRUE(platform::DriveExists('D'));
    EXPECT_FALSE(platform::DriveExists('E'));
    platform::SetDriveFolder('E', folder / "gone");
    EXPECT_FALSE(platform::DriveExists('E'));  // mapped, but its folder is missing
    platform::SetDriveFolder('D', "");
    EXPECT_FALSE(platform::DriveExists('D'));
}

TEST_F(Paths, DriveTableComesFromTheEnvironment)
{
    ::setenv("MERIDIAN_DRIVES", ("D=" + folder.Path() + "/;x=/nowhere;bad;Q").c_str(), 1);
    // The variable is read during this call and the table keeps the result, so it can be unset
    // before the checks.
    platform::ReloadDriveMappingsFromEnvironment();
    ::unsetenv("MERIDIAN_DRIVES");
    // The trailing slash of the D entry is dropped, and the lower-case "x" is stored as X. "bad"
    // and "Q" have no "=" and map nothing, yet they don't spoil the entries before them.
    EXPECT_EQ(platform::DriveFolder('D'), folder.Path());
    EXPECT_EQ(platform::DriveFolder('X'), "/nowhere");
    EXPECT_EQ(platform::DriveFolder('Q'), "");
    int existing = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        existing += platform::DriveExists(letter) ? 1 : 0;
    }
    // Only D counts: X has a mapping, but its folder is not on the disk.
    EXPECT_EQ(existing, 1);
}

TEST_F(Paths, CurrentDriveFollowsTheCurrentFolder)
{
    std::filesystem::create_directories(folder / "c/sub");
    std::filesystem::create_directories(folder / "d");
    // The / binds tighter than the +, so each folder is joined to its name first and the text is
    // then put together as "C=...;D=...".
    platform::SetDriveMappings("C=" + folder / "c" + ";D=" + folder / "d");
    std::filesystem::current_path(folder / "c/sub");
    // Drives are numbered from A as 1, so C is 3. The current folder is "c/sub", below the mapped
    // folder, and still counts as being on C.
    EXPECT_EQ(platform::_getdrive(), 3);
    EXPECT_EQ(platform::_chdrive(4), 0);
    EXPECT_EQ(platform::_getdrive(), 4);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "d"));
    EXPECT_EQ(platform::_chdrive(5), -1);  // E is not mapped
    EXPECT_EQ(platform::_chdrive(0), -1);
    // The two refused changes left the current drive alone.
    EXPECT_EQ(platform::_getdrive(), 4);
    std::filesystem::current_path(folder.Path());
    // The parent of both mapped folders lies on neither drive, which is reported as 0.
    EXPECT_EQ(platform::_getdrive(), 0);
}

TEST_F(Paths, ProgramFolderIsTheExecutablesFolder)
{
    const std::string program = platform::ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    // Relies on the test program's file name, so renaming the build target means changing this
    // string too.
    EXPECT_TRUE(std::filesystem::exists(program + "platform_paths_test"));
    platform::SetProgramFolder(folder.Path());
    EXPECT_EQ(platform::ProgramFolder(), folder.Path() + "/");
    platform::SetProgramFolder("");
    EXPECT_EQ(platform::ProgramFolder(), program);
}

TEST_F(Paths, OutsideComponentsAreChecked)
{
    struct Case {
        const char* component;
        bool safe;
    };
    // Separators, colons, control characters and ".." are refused, the last even inside a name
    // such as "a..b". A single dot within a name passes, and so do bytes above ASCII, as in the
    // UTF-8 "é".
    const Case cases[] = {
        {"ENF017", true}, {"Ann Smith", true}, {"caf\xC3\xA9", true}, {"a.b", true},      {"..\\..\\etc", false},
        {"..", false},    {".", false},        {"", false},           {"a/b", false},     {"a\\b", false},
        {"C:x", false},   {"a..b", false},     {"tab\there", false},  {"del\x7F", false}, {"nl\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsSafeComponent(c.component), c.safe) << c.component;
        // A marker value, to show that a refused join leaves the caller's string as it was.
        std::string out = "untouched";
        EXPECT_EQ(platform::SafeJoin("CfgData\\", c.component, out), c.safe) << c.component;
        if (!c.safe) {
            EXPECT_EQ(out, "untouched");
        }
    }
    std::string out;
    ASSERT_TRUE(platform::SafeJoin("CfgData", "Ann", out));
    EXPECT_EQ(out, "CfgData/Ann");
    // The separator put in follows the folder's own style: a backslash after "C:\Titles", a slash
    // after plain "CfgData". A folder that already ends in a slash gets no second one.
    ASSERT_TRUE(platform::SafeJoin("C:\\Titles", "ENF017", out));
    EXPECT_EQ(out, "C:\\Titles\\ENF017");
    ASSERT_TRUE(platform::SafeJoin("/srv/media/", "x", out));
    EXPECT_EQ(out, "/srv/media/x");
}

TEST_F(Paths, BuiltPathsMustStayInsideTheirFolder)
{
    std::filesystem::create_directories(folder / "TempMedia/sub");
    std::filesystem::create_directories(folder / "outside");
    std::filesystem::create_symlink(folder / "outside", folder / "TempMedia/escape");
    const std::string media = folder / "TempMedia";
    struct Case {
        std::string path;
        bool inside;
    };
    // A path need not exist to be inside, and case is ignored as in resolution. What counts is
    // where the path leads: "/sub/.." comes back to the folder itself, so it is refused like the
    // folder.
    const Case cases[] = {
        {media + "/sub/file.mov", true},
        {media + "\\new.mov", true},
        {folder / "tempmedia\\SUB\\x", true},
        {media + "/../outside/x", false},
        {media + "\\..\\..\\etc\\passwd", false},
        {media + "/escape/x", false},  // a link that leads out
        {media, false},                // the folder itself is not inside it
        {media + "/sub/..", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsPathInside(media, c.path), c.inside) << c.path;
    }
    platform::SetDriveMappings("M=" + media);
    EXPECT_TRUE(platform::IsPathInside("M:\\", "M:\\sub\\y"));
    // N has no mapping, so the path leads nowhere and can't be inside.
    EXPECT_FALSE(platform::IsPathInside("M:\\", "N:\\sub\\y"));
}

TEST_F(Paths, NamesCompareWithAsciiFolding)
{
    EXPECT_EQ(platform::CompareNamesNoCase("EngRes.DLL", "engres.dll"), 0);
    // Holds only with folding: by raw bytes "a" (0x61) would come after "B" (0x42).
    EXPECT_LT(platform::CompareNamesNoCase("a", "B"), 0);
    // When one name is the start of the other, the longer one sorts later.
    EXPECT_GT(platform::CompareNamesNoCase("ab", "A"), 0);
    EXPECT_NE(platform::CompareNamesNoCase("\xC9", "\xE9"), 0);  // only ASCII letters fold
}

}  // namespace
