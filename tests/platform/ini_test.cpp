/*
 * Checks the private-profile calls, the snapshots and ProfileDocument by writing INI text to a
 * temporary folder, calling them, and comparing the returned text, its length, the last error and
 * the file's bytes. Most tests use a fixture with a folder of its own and one file, test.ini,
 * while the wider sets of rules are tables of cases run in a loop. Later parts change files behind
 * the reader's back, fork a second writer and parse random bytes. Because every profile call sets
 * the last error, a test must read it before it makes the next call.
 */
#include "platform/LastError.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/fs/Paths.h"
#include "platform/ini/ProfileDocument.h"
#include "platform/winconst.h"

#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Each test gets a new folder, so no file is carried from one to another. Make replaces the whole
// of test.ini, while FilePath names it whether or not it exists, which lets a test begin with a
// missing file.
class Ini : public ::testing::Test {
protected:
    testsupport::TempFolder folder;

    std::string Make(const std::string& bytes) { return folder.Write("test.ini", bytes); }
    std::string Read() const { return folder.Read("test.ini"); }
    std::string FilePath() const { return folder / "test.ini"; }

    // Reads one value from test.ini and returns the bytes the call counted. Tests look at
    // GetLastError after it, so no other profile call may follow the read in here.
    std::string Get(const char* section, const char* key, const char* def = "DEF", DWORD size = 256)
    {
        // One byte more than the call is told of, so that data() points at real storage even for a
        // size of 0.
        std::vector<char> buffer(size + 1, 'X');
        const DWORD length = GetPrivateProfileString(section, key, def, buffer.data(), size, FilePath().c_str());
        return std::string(buffer.data(), length);
    }

    // A NUL-separated list as its items.
    static std::vector<std::string> Split(const char* buffer, DWORD length)
    {
        // A NUL closes an item, so two in a row give an empty one; bytes after the last NUL become
        // an item of their own.
        std::vector<std::string> items;
        std::string current;
        for (DWORD i = 0; i < length; ++i) {
            if (buffer[i] == '\0') {
                items.push_back(current);
                current.clear();
            } else {
                current += buffer[i];
            }
        }
        if (!current.empty()) {
            items.push_back(current);
        }
        return items;
    }
};

TEST_F(Ini, ReadsTrimmedValuesWithoutRegardToCase)
{
    // One pair of equal quotes around the whole value is taken off, and the blanks inside it stay.
    // A pair that does not match and quotes within the text are part of the value.
    Make("[@Misc]\r\n  Volume =   75  \r\nName=\"  quoted  \"\r\nSingle='x'\r\nMixed=\"x'\r\nInner=a \"b\" c\r\n");
    EXPECT_EQ(Get("@misc", "VOLUME"), "75");
    EXPECT_EQ(Get("@MISC", "name"), "  quoted  ");
    EXPECT_EQ(Get("@Misc", "Single"), "x");
    EXPECT_EQ(Get("@Misc", "Mixed"), "\"x'");
    EXPECT_EQ(Get("@Misc", "Inner"), "a \"b\" c");
}

TEST_F(Ini, MissingFileSectionOrKeyGivesDefault)
{
    // No file has been made yet: the default comes back, together with the error that tells a
    // missing file from a missing key's text.
    EXPECT_EQ(Get("@Misc", "Volume", "NotFound"), "NotFound");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Make("[@Misc]\nVolume=1\n");
    EXPECT_EQ(Get("@Other", "Volume", "NotFound"), "NotFound");
    EXPECT_EQ(Get("@Misc", "Missing", "NotFound"), "NotFound");
    // A null default counts as an empty one.
    EXPECT_EQ(Get("@Misc", "Missing", nullptr), "");
    EXPECT_EQ(Get("@Misc", "Missing", "dflt   "), "dflt");  // trailing blanks of a default go
    EXPECT_EQ(Get("@Misc", "Volume", "NotFound"), "1");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST_F(Ini, ResultIsCutToTheBufferLessOne)
{
    Make("[P]\nCap=1100\nEmpty=\n");
    struct Case {
        DWORD size;
        std::string expected;
    };
    // The value has 4 characters and needs 5 bytes with its NUL. Size 4 leaves room for "110", and
    // size 1 for the NUL alone.
    for (const Case& c : {Case{5, "1100"}, Case{4, "110"}, Case{3, "11"}, Case{1, ""}}) {
        EXPECT_EQ(Get("P", "Cap", "NotFound", c.size), c.expected) << c.size;
    }
    // With size 0 not even a NUL may be written, so the one byte must keep its X.
    char untouched = 'X';
    EXPECT_EQ(GetPrivateProfileString("P", "Cap", "", &untouched, 0, FilePath().c_str()), 0u);
    EXPECT_EQ(untouched, 'X');
    // A key with nothing after the equals sign is found, so its empty value wins over the default.
    EXPECT_EQ(Get("P", "Empty", "NotFound"), "");
}

TEST_F(Ini, CommentsAndLinesOutsideSectionsAreNoKeys)
{
    // A semicolon makes a line a comment, but two slashes do not: the line with +Text+ has an
    // equals sign and is a key like any other.
    Make("orphan=1\n[A]\nno equals sign\n; Key=comment\n  // +Text+ = kept\nKey=ok\n");
    EXPECT_EQ(Get("A", "Key"), "ok");
    EXPECT_EQ(Get("A", "// +Text+"), "kept");
    EXPECT_EQ(Get("A", "; Key"), "DEF");
    EXPECT_EQ(Get("A", "no equals sign"), "DEF");
    EXPECT_EQ(Get("A", "orphan"), "DEF");
    char buffer[256];
    const DWORD length = GetPrivateProfileString("A", nullptr, "", buffer, sizeof buffer, FilePath().c_str());
    // The key list leaves out the comment, the line without an equals sign and the key that stands
    // before the first header.
    EXPECT_EQ(Split(buffer, length), (std::vector<std::string>{"// +Text+", "Key"}));
}

TEST_F(Ini, FirstOccurrenceWins)
{
    // Sections and keys are both searched for their first match. The second [s] is not looked into
    // at all, so its key "other" is not found even though the first section lacks it.
    Make("[S]\nk=first\nK=second\n[s]\nk=third\nother=x\n[ Spaced ]\nk=y\n");
    EXPECT_EQ(Get("S", "k"), "first");
    EXPECT_EQ(Get(" spaced", "k"), "y");
    EXPECT_EQ(Get("S", "other"), "DEF");
}

TEST_F(Ini, LineEndsOfEveryKindAndByteOrderMark)
{
    // The byte order mark must be skipped, or the first header would not start its line. CR, LF
    // and CR LF each end a line, and the last line needs no end.
    Make("\xEF\xBB\xBF[A]\rx=1\ry=2\n[B]\r\nz=3");
    EXPECT_EQ(Get("A", "x"), "1");
    EXPECT_EQ(Get("A", "y"), "2");
    EXPECT_EQ(Get("B", "z"), "3");
}

TEST_F(Ini, RawEightBitBytesAreKept)
{
    // The byte B6 is no valid UTF-8 by itself. It must pass through names and values unchanged,
    // and the folding of letter case must still match the ASCII letters around it.
    ASSERT_TRUE(WritePrivateProfileString("L\xB6st", "K\xB6y", "caf\xC3\xA9 \xB6", FilePath().c_str()));
    EXPECT_EQ(Get("l\xB6ST", "k\xB6Y"), "caf\xC3\xA9 \xB6");
    EXPECT_EQ(Read(), "[L\xB6st]\r\nK\xB6y=caf\xC3\xA9 \xB6\r\n");
}

TEST_F(Ini, ReadsIntegersLikeAtoi)
{
    Make("[N]\na=12abc\nb=abc\nc=  -5\nd=\ne=\"42\"\nf=+7\n");
    struct Case {
        const char* key;
        UINT expected;
    };
    // Digits count up to the first other character, so "12abc" gives 12, and text without digits
    // gives 0 and not the default. The default of 99 is for a missing key and for an empty value.
    // -5 comes back as its unsigned pattern, 4294967291.
    for (const Case& c : {Case{"a", 12}, Case{"b", 0}, Case{"c", static_cast<UINT>(-5)}, Case{"d", 99}, Case{"e", 42},
                          Case{"f", 7}, Case{"missing", 99}}) {
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, FilePath().c_str()), c.expected) << c.key;
    }
    EXPECT_EQ(GetPrivateProfileInt("N", "a", 99, (folder / "none.ini").c_str()), 99u);
}

TEST_F(Ini, WriteCreatesFileAndSectionWithCrLf)
{
    // Neither file nor section exists yet; the first write makes both. An empty value stores the
    // key with nothing after the equals sign, whereas a null one would delete the key.
    ASSERT_TRUE(WritePrivateProfileString("@Misc", "Volume", "75", FilePath().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("@Misc", "Speed", "", FilePath().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Learners", "Ann", "1", FilePath().c_str()));
    EXPECT_EQ(Read(), "[@Misc]\r\nVolume=75\r\nSpeed=\r\n[Learners]\r\nAnn=1\r\n");
    EXPECT_EQ(Get("@misc", "speed", "NotFound"), "");
}

TEST_F(Ini, WriteKeepsTheRestOfTheFileByteForByte)
{
    // Mixes what a careless rewrite would lose: comments, blank lines, spaces around an equals
    // sign, LF line ends and a last line without any.
    const std::string original =
        "; settings\n[A]  ; trailing\n  one = 1\n\n; about B\n[B]\ntwo=2\n; last words\n\n[C]\nthree = 3";
    Make(original);
    ASSERT_TRUE(WritePrivateProfileString("b", "TWO", "22", FilePath().c_str()));  // replace
    ASSERT_TRUE(WritePrivateProfileString("B", "new1", "x", FilePath().c_str()));  // append after last entry
    ASSERT_TRUE(WritePrivateProfileString("B", "new2", "y", FilePath().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "four", "4", FilePath().c_str()));  // unterminated last line
    // The replaced line keeps its LF, while added lines get CR LF. New keys go after the section's
    // last entry and so before the comment "; last words". The unterminated last line is given an
    // end first, or "four=4" would run on from it.
    EXPECT_EQ(Read(),
              "; settings\n[A]  ; trailing\n  one = 1\n\n; about B\n[B]\ntwo=22\nnew1=x\r\nnew2=y\r\n; last words\n\n"
              "[C]\nthree = 3\r\nfour=4\r\n");
    EXPECT_EQ(Get("A", "one"), "1");
}

TEST_F(Ini, ReplacedLineTakesTheProgramsOwnForm)
{
    const std::string original = "[A]\n  one = 1  \n";
    Make(original);
    // The value is the same as before, yet the line is still written anew, without its blanks;
    // just its LF is kept.
    ASSERT_TRUE(WritePrivateProfileString("A", "one", "1", FilePath().c_str()));
    EXPECT_EQ(Read(), "[A]\none=1\n");
}

TEST_F(Ini, DeletesKeysAndSections)
{
    Make("[A]\nk=1\nj=2\n[B]\nx=1\n[a]\nk=3\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "K", nullptr, FilePath().c_str()));
    // Deleting a key touches the first matching section alone: the k in the later [a] stays.
    EXPECT_EQ(Read(), "[A]\nj=2\n[B]\nx=1\n[a]\nk=3\n");
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, FilePath().c_str()));
    // Deleting a section removes each section of that name, so both [A] and the later [a] are
    // gone.
    EXPECT_EQ(Read(), "[B]\nx=1\n");
    EXPECT_EQ(Get("A", "j"), "DEF");
    // Deleting what is not there succeeds and makes no file.
    const std::string other = folder / "other.ini";
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, other.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, other.c_str()));
    struct stat info;
    EXPECT_NE(::stat(other.c_str(), &info), 0);
}

TEST_F(Ini, RefusesTextsThatWouldNotReadBack)
{
    Make("[A]\nk=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each text would change meaning when read back: a line break starts a new line, ] closes the
    // header early, = splits the key sooner, and a key starting with [ or, after blanks, with a
    // semicolon would be read as a header or a comment. An empty key is refused for writing too,
    // though reading knows such keys.
    for (const Case& c : {Case{"A", "k", "1\r\n[Evil]"}, Case{"A", "k", "a\nb"}, Case{"A", "k\r", "1"},
                          Case{"A\n", "k", "1"}, Case{"A]x", "k", "1"}, Case{"A", "k=2", "1"}, Case{"A", "[B]", "1"},
                          Case{"A", " ;c", "1"}, Case{"A", "", "1"}}) {
        // Cleared first, so that the error checked below must come from this call.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, FilePath().c_str()))
            << (c.section ? c.section : "null") << "/" << c.key << "/" << c.value;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(Read(), "[A]\nk=1\n");
}

TEST_F(Ini, ReadOnlyFileIsNotChanged)
{
    Make("[A]\nk=1\n");
    // The folder remains writable, so renaming a new file over this one would work; the write must
    // heed the file's own mode and refuse.
    ASSERT_EQ(::chmod(FilePath().c_str(), 0444), 0);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", FilePath().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read(), "[A]\nk=1\n");
    EXPECT_EQ(Get("A", "k"), "1");
}

TEST_F(Ini, WriteReplacesTheFileAndKeepsItsMode)
{
    Make("[A]\nk=1\n");
    ASSERT_EQ(::chmod(FilePath().c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(FilePath().c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", FilePath().c_str()));
    struct stat after;
    ASSERT_EQ(::stat(FilePath().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
    // The mask strips the file type and leaves the permission bits. A new file has its own mode,
    // so the old 0640 has to be carried over to it.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // No temporary file is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    // One entry means that neither a temporary nor a lock file outlived the write.
    EXPECT_EQ(files, 1u);
}

TEST_F(Ini, WriteIntoMissingFolderFails)
{
    // Missing folders are not created on the way, and the error names the path and not the file.
    const std::string path = folder / "no/such/folder.ini";
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Ini, FileNameIsFoundWithoutRegardToCase)
{
    folder.Write("CfgData/Default/Prefs.ini", "[P]\nk=v\n");
    // The folders and the file are spelled in other letters and joined by backslashes, so nothing
    // after the temporary folder's own path matches the disk as it stands.
    std::string upper = folder.Path() + "/CFGDATA\\DEFAULT\\PREFS.INI";
    EXPECT_EQ(GetPrivateProfileInt("P", "missing", 3, upper.c_str()), 3u);
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("p", "K", "", buffer, sizeof buffer, upper.c_str()), 1u);
    EXPECT_STREQ(buffer, "v");
    ASSERT_TRUE(WritePrivateProfileString("P", "k", "w", upper.c_str()));
    // The write must go to the file found and not make a second one under the spelling asked for.
    EXPECT_EQ(folder.Read("CfgData/Default/Prefs.ini"), "[P]\nk=w\n");
}

TEST_F(Ini, ChangesMadeByOthersAreSeen)
{
    Make("[A]\nk=1\n");
    EXPECT_EQ(Get("A", "k"), "1");
    // The length does not change, so a reader that keeps a parsed copy and compares sizes alone
    // would still answer 1 here.
    Make("[A]\nk=2\n");  // same size, rewritten in place
    EXPECT_EQ(Get("A", "k"), "2");
    Make("[A]\nk=333\n");
    EXPECT_EQ(Get("A", "k"), "333");
    std::filesystem::remove(FilePath());
    EXPECT_EQ(Get("A", "k"), "DEF");
}

// A snapshot is the file as the read functions see it at that moment, and stays so: a write or a
// change by others shows in the next snapshot, not in one taken before.
TEST_F(Ini, ASnapshotHoldsTheFileAsItWasRead)
{
    Make("[A]\nk=1\n[B]\nx=y\n");
    const std::shared_ptr<const platform::ProfileDocument> first = platform::ReadProfileSnapshot(FilePath().c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(first->Value("a", "K"), "1");
    EXPECT_EQ(first->SectionEntries("B"), std::vector<std::string>{"x=y"});
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", FilePath().c_str()));
    // The write made a new state of the file; the snapshot taken before it still answers 1, and
    // the next one 2.
    EXPECT_EQ(first->Value("A", "k"), "1");
    EXPECT_EQ(platform::ReadProfileSnapshot(FilePath().c_str())->Value("A", "k"), "2");
    Make("[A]\nk=3\n");  // changed by another writer
    EXPECT_EQ(platform::ReadProfileSnapshot(FilePath().c_str())->Value("A", "k"), "3");
    std::filesystem::remove(FilePath());
    // A missing file gives a null pointer with the last error set, and so does a null name below.
    EXPECT_EQ(platform::ReadProfileSnapshot(FilePath().c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::ReadProfileSnapshot(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The snapshot owns its text: it still answers after the file has been removed.
    EXPECT_EQ(first->Value("B", "x"), "y");
}

// Reads from a snapshot answer as the file functions do: values, defaults, cut texts, numbers and
// the last error, for a file and for a missing one.
TEST_F(Ini, SnapshotReadsAnswerAsTheFileReadsDo)
{
    // Sizes 0, 1 and 4 are the buffer edges: "abcdefgh" into 4 bytes leaves "abc". Names with
    // blanks or other letters, a missing key and a missing section cover the lookup.
    const struct {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        INT defaultNumber;
    } cases[] = {
        {"A", "plain", "DEF", 256, 7},      {"a", " QUOTED ", "DEF", 256, 7}, {"A", "blank", "DEF", 256, 7},
        {"A", "number", "DEF", 256, 7},     {"A", "negative", "DEF", 256, 7}, {"A", "long", "DEF", 4, 7},
        {"A", "missing", "dflt  ", 256, 7}, {"B", "plain", "", 256, -1},      {"A", "plain", "DEF", 0, 7},
        {"A", "long", "DEF", 1, 7},
    };
    Make("[A]\nplain = text here \nquoted=\" 12 \"\nblank=\nnumber= 42x\nnegative=-5\nlong=abcdefgh\n");
    // The second pass removes the file. The snapshot is then null, and the snapshot functions must
    // take that and answer with the defaults, as the file functions do for a missing file.
    for (bool present : {true, false}) {
        if (!present)
            std::filesystem::remove(FilePath());
        const std::shared_ptr<const platform::ProfileDocument> snapshot =
            platform::ReadProfileSnapshot(FilePath().c_str());
        ASSERT_EQ(snapshot != nullptr, present);
        for (const auto& c : cases) {
            const std::string what = std::string(c.section) + "/" + c.key + " " + std::to_string(c.size);
            // One byte longer than the call is told and filled with X. The buffers are compared
            // whole, so a byte written past the end by one side alone shows up.
            std::vector<char> fromFile(c.size + 1, 'X');
            std::vector<char> fromSnapshot(c.size + 1, 'X');
            const DWORD fileLength =
                GetPrivateProfileString(c.section, c.key, c.def, fromFile.data(), c.size, FilePath().c_str());
            // Kept at once, because the snapshot call that follows sets the last error anew.
            const DWORD fileError = GetLastError();
            const DWORD snapshotLength =
                platform::SnapshotString(snapshot.get(), c.section, c.key, c.def, fromSnapshot.data(), c.size);
            EXPECT_EQ(snapshotLength, fileLength) << what;
            EXPECT_EQ(GetLastError(), fileError) << what;
            EXPECT_EQ(fromSnapshot, fromFile) << what;

            const UINT fileNumber = GetPrivateProfileInt(c.section, c.key, c.defaultNumber, FilePath().c_str());
            const DWORD fileNumberError = GetLastError();
            EXPECT_EQ(platform::SnapshotInt(snapshot.get(), c.section, c.key, c.defaultNumber), fileNumber) << what;
            EXPECT_EQ(GetLastError(), fileNumberError) << what;
        }
    }
    char buffer[4] = {'X', 'X', 'X', 'X'};
    // A null section does not list the names here as it does for GetPrivateProfileString: it is
    // refused, and the buffer is left holding an empty text.
    EXPECT_EQ(platform::SnapshotString(nullptr, nullptr, "k", "d", buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A null key yields the caller's default.
    EXPECT_EQ(platform::SnapshotInt(nullptr, "A", nullptr, 9), 9u);
}

// A name read before is not resolved again while its file is unchanged; every change of where it
// leads, or of what is there, is seen by the next read.
struct LeadCase {
    const char* what;
    const char* name;  // read, inside the case's folder
    // Gets the case's own folder and alters the disk directly, without the profile functions, so
    // the reader is not told of it.
    std::function<void(const std::filesystem::path&)> change;
    const char* expected;  // the value of [A] k after the change
};

TEST_F(Ini, ReadAgainSeesWhereTheNameLeadsNow)
{
    namespace fs = std::filesystem;
    const std::vector<LeadCase> cases = {
        {"replaced through a rename by another writer", "SUB/PREFS.INI",
         [](const fs::path& at) {
             // The stream is a temporary and closes at the end of the statement, so the text is on
             // disk before the rename puts it in place.
             std::ofstream(at / "Sub/new.tmp") << "[A]\nk=2\n";
             fs::rename(at / "Sub/new.tmp", at / "Sub/Prefs.ini");
         },
         "2"},
        {"rewritten in place with another length", "SUB/PREFS.INI",
         [](const fs::path& at) { std::ofstream(at / "Sub/Prefs.ini") << "[A]\nk=22\n"; }, "22"},
        {"removed", "SUB/PREFS.INI", [](const fs::path& at) { fs::remove(at / "Sub/Prefs.ini"); }, "DEF"},
        {"folder renamed away", "SUB/PREFS.INI", [](const fs::path& at) { fs::rename(at / "Sub", at / "Gone"); },
         "DEF"},
        {"folder replaced by another of the same name", "SUB/PREFS.INI",
         [](const fs::path& at) {
             fs::rename(at / "Sub", at / "Old");
             // The new folder is "sub" and its file "PREFS.ini", while the name read is
             // SUB/PREFS.INI. Neither the old path nor the name as given leads there, so it takes
             // a new search without regard to case.
             fs::create_directory(at / "sub");
             std::ofstream(at / "sub/PREFS.ini") << "[A]\nk=3\n";
         },
         "3"},
        {"symbolic link pointed at another file", "Sub/link.ini",
         [](const fs::path& at) {
             fs::remove(at / "Sub/link.ini");
             // The link's target is relative to Sub, so it now leads to Other.ini, which holds 4.
             // Prefs.ini is left as it was, and watching that file alone would miss the change.
             fs::create_symlink("Other.ini", at / "Sub/link.ini");
         },
         "4"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const LeadCase& c = cases[i];
        SCOPED_TRACE(c.what);
        // A folder for each case, so that no name remembered from an earlier one can play a part.
        const fs::path at = folder / ("case" + std::to_string(i));
        folder.Write("case" + std::to_string(i) + "/Sub/Prefs.ini", "[A]\nk=1\n");
        folder.Write("case" + std::to_string(i) + "/Sub/Other.ini", "[A]\nk=4\n");
        fs::create_symlink("Prefs.ini", at / "Sub/link.ini");
        const std::string name = (at / c.name).string();
        char buffer[16];
        // The first read resolves the name and the second repeats it on an unchanged file, so the
        // change below meets a name that has been read before.
        for (int read = 0; read < 2; ++read) {
            GetPrivateProfileString("A", "k", "DEF", buffer, sizeof buffer, name.c_str());
            EXPECT_STREQ(buffer, "1");
        }
        c.change(at);
        GetPrivateProfileString("A", "k", "DEF", buffer, sizeof buffer, name.c_str());
        EXPECT_STREQ(buffer, c.expected);
        // The comparison is of the texts and not of pointers. The default is expected exactly
        // where the file can no longer be reached, so it goes with ERROR_FILE_NOT_FOUND.
        EXPECT_EQ(GetLastError(), std::string_view(c.expected) == "DEF" ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
    }
}

// A missing file is remembered with its folder; a file that appears there afterwards, in any
// spelling and by any writer, is read. The folder's time is set back so that the folder counts as
// settled, as a program folder at start-up is.
struct AppearCase {
    const char* what;
    // Makes the file in the given folder after the failed reads, in a spelling other than the
    // USER.INI that is asked for.
    std::function<void(const std::string& folder)> make;
};

TEST_F(Ini, FileMadeAfterAFailedReadIsFound)
{
    const std::vector<AppearCase> cases = {
        {"written by another writer", [](const std::string& at) { std::ofstream(at + "/user.INI") << "[A]\nk=5\n"; }},
        {"renamed into the folder",
         [](const std::string& at) {
             // Written in the parent folder and then moved, so the file enters the watched folder
             // complete and by a rename alone.
             std::ofstream(at + "/../made.tmp") << "[A]\nk=5\n";
             std::filesystem::rename(at + "/../made.tmp", at + "/User.ini");
         }},
        {"written by this program under another spelling",
         [](const std::string& at) { WritePrivateProfileString("A", "k", "5", (at + "/user.ini").c_str()); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string at = folder / ("settled" + std::to_string(i));
        std::filesystem::create_directories(at);
        const timespec hourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        // Must come after the folder is made and before the first read. The later creation of the
        // file then moves the folder's time forward by an hour, a change that cannot be lost in a
        // coarse clock.
        ASSERT_EQ(::utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
        const std::string name = at + "/USER.INI";
        // The first read finds nothing and the second asks again with nothing changed; both must
        // give the default and the same error.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, name.c_str()), 7u);
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        }
        cases[i].make(at);
        EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, name.c_str()), 5u);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
}

// The same relative or drive name read again follows the current folder and the drive table.
TEST_F(Ini, RelativeAndDriveNamesFollowTheCurrentFolderAndDrives)
{
    folder.Write("one/x.ini", "[A]\nk=1\n");
    folder.Write("two/X.INI", "[A]\nk=2\n");
    // The current folder belongs to the whole process. The results are therefore kept and the old
    // folder restored before anything is checked, so a failing check cannot leave later tests
    // elsewhere.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder / "one");
    const UINT inOne = GetPrivateProfileInt("A", "k", 0, "x.ini");
    std::filesystem::current_path(folder / "two");
    const UINT inTwo = GetPrivateProfileInt("A", "k", 0, "x.ini");
    std::filesystem::current_path(before);
    EXPECT_EQ(inOne, 1u);
    EXPECT_EQ(inTwo, 2u);

    // The name stays the same through all three reads and the drive's folder changes under it. An
    // empty folder at the end takes the drive away, and the default 0 comes back.
    platform::SetDriveFolder('Q', folder / "one");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "Q:\\x.ini"), 1u);
    platform::SetDriveFolder('Q', folder / "two");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "Q:\\x.ini"), 2u);
    platform::SetDriveFolder('Q', "");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "Q:\\x.ini"), 0u);
}

TEST_F(Ini, ListsSectionsAndKeysAsWindowsDoes)
{
    Make("[One]\na=1\nB=2\n[Two]\n");
    char buffer[64];
    DWORD length = GetPrivateProfileSectionNames(buffer, sizeof buffer, FilePath().c_str());
    EXPECT_EQ(length, 8u);  // "One\0Two\0" and the final NUL not counted
    // One byte more than the result is compared, to show the final NUL that the count leaves out.
    EXPECT_EQ(std::string(buffer, length + 1), std::string("One\0Two\0\0", 9));
    // A null section asks for the section names and the key is ignored; a null key, as below, asks
    // for the keys of the section.
    length = GetPrivateProfileString(nullptr, "ignored", "d", buffer, sizeof buffer, FilePath().c_str());
    EXPECT_EQ(length, 8u);
    length = GetPrivateProfileString("ONE", nullptr, "d", buffer, sizeof buffer, FilePath().c_str());
    EXPECT_EQ(std::string(buffer, length + 1), std::string("a\0B\0\0", 5));
    length = GetPrivateProfileString("Two", nullptr, "d", buffer, sizeof buffer, FilePath().c_str());
    // An existing section without keys gives an empty list, which is still closed by two NULs, and
    // not the default.
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
    // Cut lists: the last name is cut and two NULs end the buffer; the result is size-2.
    char small[7];
    // Of 7 bytes, two go to the closing NULs. The other 5 hold "One", its NUL and the T of "Two",
    // so 5 is the result.
    length = GetPrivateProfileSectionNames(small, sizeof small, FilePath().c_str());
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(small, 7), std::string("One\0T\0\0", 7));
}

// The edges where Windows' answers are its own: a key line without a name is listed as it
// stands; the section names fill no buffer exactly (one that the names and the final NUL would
// just fill is too small); a missing file gives one NUL; a key written in other letters keeps
// the file's spelling. Each case runs on a fresh file and gives the call's result, the bytes it
// left (the buffer's, or the file's after a write) and the last error.
TEST_F(Ini, ListEdgesAndKeySpellingAsWindowsHasThem)
{
    const std::string file = "[One]\r\n=value\r\nKey=1\r\n[Two]\r\n";
    // What a call leaves behind. It is gathered in one piece because the last error has to be
    // taken straight after the call, before the file is read or another call made.
    struct Answer {
        DWORD result;
        std::string bytes;
        DWORD error;
    };
    struct Case {
        const char* what;
        std::function<Answer(char* buffer)> call;
        Answer expected;
    };
    const std::string path = FilePath();
    // Makes the call for one buffer size and says how many bytes to compare. The inner function
    // copies what it uses, since size and shown are gone by the time the case runs.
    auto names = [&](DWORD size, size_t shown) {
        return [=](char* buffer) {
            const DWORD result = GetPrivateProfileSectionNames(buffer, size, path.c_str());
            return Answer{result, std::string(buffer, shown), GetLastError()};
        };
    };
    // The two names with their NULs take 8 bytes and the final NUL makes 9. A buffer of 10 gives 8
    // and success; one of 9 holds the very same bytes, yet gives 7, the size less two, with
    // ERROR_MORE_DATA. The section's lines count 7 for "=value" and 6 for "Key=1" with their NULs,
    // 13 in all.
    const Case cases[] = {
        {"a key line without a name",
         [&](char* buffer) {
             const DWORD result = GetPrivateProfileSection("One", buffer, 32, path.c_str());
             return Answer{result, std::string(buffer, result + 1), GetLastError()};
         },
         {13, std::string("=value\0Key=1\0\0", 14), ERROR_SUCCESS}},
        {"names with room to spare", names(10, 9), {8, std::string("One\0Two\0\0", 9), ERROR_SUCCESS}},
        {"names and final NUL filling the buffer", names(9, 9), {7, std::string("One\0Two\0\0", 9), ERROR_MORE_DATA}},
        {"names cut", names(8, 8), {6, std::string("One\0Tw\0\0", 8), ERROR_MORE_DATA}},
        {"names of a missing file",
         [&](char* buffer) {
             const DWORD result = GetPrivateProfileSectionNames(buffer, 32, (folder / "missing.ini").c_str());
             // Two bytes are shown so that the X in the second proves that a single NUL was
             // written, not the pair that ends a list.
             return Answer{result, std::string(buffer, 2), GetLastError()};
         },
         {0, std::string("\0X", 2), ERROR_FILE_NOT_FOUND}},
        {"a key written in other letters",
         [&](char*) {
             const BOOL result = WritePrivateProfileString("one", "KEY", "2", path.c_str());
             return Answer{static_cast<DWORD>(result), Read(), GetLastError()};
         },
         {TRUE, "[One]\r\n=value\r\nKey=2\r\n[Two]\r\n", ERROR_SUCCESS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(file);
        char buffer[32];
        // The fill makes untouched bytes visible; without it a missing second NUL could go
        // unnoticed.
        std::memset(buffer, 'X', sizeof buffer);
        const Answer answer = c.call(buffer);
        EXPECT_EQ(answer.result, c.expected.result);
        EXPECT_EQ(answer.bytes, c.expected.bytes);
        EXPECT_EQ(answer.error, c.expected.error);
    }
}

TEST_F(Ini, ReadsAndReplacesWholeSections)
{
    Make("[Learners]\n; who\n Ann = \"1\" \nBob=2\n\n[Next]\nx=1\n");
    char buffer[64];
    DWORD length = GetPrivateProfileSection("LEARNERS", buffer, sizeof buffer, FilePath().c_str());
    // A section's entries are given as key=value without the blanks around either part and without
    // comments. The quotes stay, unlike in the read of a single value.
    EXPECT_EQ(Split(buffer, length), (std::vector<std::string>{"Ann=\"1\"", "Bob=2"}));
    EXPECT_EQ(GetPrivateProfileSection("None", buffer, sizeof buffer, FilePath().c_str()), 0u);
    char small[8];
    // The list is cut to the size less two, 8 - 2 = 6.
    EXPECT_EQ(GetPrivateProfileSection("Learners", small, sizeof small, FilePath().c_str()), 6u);

    // The list ends at an empty entry: the NUL written in the literal closes the last entry, and
    // the one the compiler adds closes the list.
    ASSERT_TRUE(WritePrivateProfileSection("learners", "Cy=3\0Dee=a=b\0", FilePath().c_str()));
    // The old entries and the comment among them are gone, but the header keeps its spelling and
    // the blank line before [Next] stays.
    EXPECT_EQ(Read(), "[Learners]\nCy=3\r\nDee=a=b\r\n\n[Next]\nx=1\n");
    EXPECT_EQ(Get("Learners", "Dee"), "a=b");  // entries split at the first "="
    EXPECT_EQ(Get("Learners", "Ann"), "DEF");

    ASSERT_TRUE(WritePrivateProfileSection("New", "k=v\0", FilePath().c_str()));
    EXPECT_EQ(Get("New", "k"), "v");
    // An empty list clears the section and leaves its header; the null passed for [Next] further
    // down removes header and all.
    ASSERT_TRUE(WritePrivateProfileSection("New", "\0", FilePath().c_str()));
    EXPECT_EQ(Read(), "[Learners]\nCy=3\r\nDee=a=b\r\n\n[Next]\nx=1\n[New]\r\n");
    EXPECT_FALSE(WritePrivateProfileSection("New", "a=1\nb\0", FilePath().c_str()));
    EXPECT_FALSE(WritePrivateProfileSection("New", "[Evil]\0", FilePath().c_str()));
    ASSERT_TRUE(WritePrivateProfileSection("Next", nullptr, FilePath().c_str()));
    // [New] is as empty as before, so the two refused calls stored nothing, not even the valid
    // "a=1" ahead of the line break.
    EXPECT_EQ(Read(), "[Learners]\nCy=3\r\nDee=a=b\r\n\n[New]\r\n");
}

// An INI file its user may write, in a folder that refuses them new files (another user's): neither
// the lock file nor the replacement can be made beside it, so the change goes into the file
// itself. Root may make files anywhere: as root the writer is a child process of another user.
TEST_F(Ini, AWritableFileInAFolderThatRefusesNewFilesIsChangedInPlace)
{
    const std::string path = Make("[A]\r\nk=1\r\n; kept\r\n[B]\r\n");
    const bool root = ::geteuid() == 0;
    std::filesystem::permissions(path, std::filesystem::perms(0666), std::filesystem::perm_options::replace);
    // Run as an ordinary user, the folder loses its write bit. As root it can keep 0755, since the
    // child becomes another user, to whom that mode gives no right to add files.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(root ? 0755 : 0555),
                                 std::filesystem::perm_options::replace);
    // The change of user cannot be undone in the process that makes it, so it is left to a child.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kOtherUser = 61010;
        // The groups are given up before the user id, because afterwards the process would no
        // longer have the right to change them. Exit code 3 marks a failure here and cannot be
        // mistaken for a failed write, whose codes start at 10.
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                     ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
            ::_exit(3);
        // The second write runs just when the first succeeded, so the last error in the exit code
        // belongs to the write that failed. The second adds a key, which makes the file longer and
        // moves the text behind it.
        const bool changed = WritePrivateProfileString("A", "k", "22", path.c_str()) &&
                             WritePrivateProfileString("a", "j", "2", path.c_str());
        ::_exit(changed ? 0 : 10 + static_cast<int>(GetLastError()));
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Restored before the child's result is checked, so a failed check does not leave behind a
    // folder from which nothing can be removed.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed; 10 + its last error";
    EXPECT_EQ(Read(), "[A]\r\nk=22\r\nj=2\r\n; kept\r\n[B]\r\n");
    // Nothing was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(Ini, LastErrorIsClearedByEveryCall)
{
    Make("[A]\nk=1\n");
    // A leftover value that the call has to replace even though it succeeds.
    SetLastError(1234);
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, FilePath().c_str()), 1u);
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(1234);
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", FilePath().c_str()));
    EXPECT_EQ(GetLastError(), 0u);
}

// Reads as Windows answers them: what the file's lines mean, how names and defaults are trimmed,
// and the last error of each answer.
struct ReadCase {
    const char* what;
    std::string_view file;  // a null view: no file
    // Value, Keys and Sections all go through GetPrivateProfileString, where a null key or a null
    // section turns the read into a list. Entries goes through GetPrivateProfileSection and uses
    // neither key nor default.
    enum Call { Value, Keys, Sections, Entries } call;
    const char* section;
    const char* key;
    const char* defaultValue;
    DWORD size;
    std::string expected;  // the bytes the result counts, NULs included
    DWORD error;
};

// Expected lists are built with an explicit length because they contain NULs. In "a cut section" a
// buffer of 8 leaves 6 bytes: "ab=1", its NUL and the c of the next entry; the length 6 cuts the d
// off the literal as well.
const ReadCase kReadCases[] = {
    {"=value is a key with an empty name", "[s]\r\n=val_no_key\r\n", ReadCase::Value, "s", "", "d", 64, "val_no_key",
     ERROR_SUCCESS},
    {"a line without = is listed with its section", "[s]\r\nname1=v1\r\nname2=\r\nname3\r\nname4=v4\r\n",
     ReadCase::Entries, "s", nullptr, nullptr, 64, std::string("name1=v1\0name2=\0name3\0name4=v4\0", 31),
     ERROR_SUCCESS},
    {"a line without = is no key", "[s]\r\nname1=v1\r\nname3\r\nname4=v4\r\n", ReadCase::Keys, "s", nullptr, "d", 64,
     std::string("name1\0name4\0", 12), ERROR_SUCCESS},
    {"a line without = has no value", "[s]\r\nname3\r\n", ReadCase::Value, "s", "name3", "d", 64, "d",
     ERROR_FILE_NOT_FOUND},
    {"duplicate sections are listed", "[A]\r\n[B]\r\n[a]\r\n", ReadCase::Sections, nullptr, nullptr, "d", 64,
     std::string("A\0B\0a\0", 6), ERROR_SUCCESS},
    {"duplicate keys are listed", "[S]\r\nk=1\r\nj=2\r\nK=3\r\n", ReadCase::Keys, "S", nullptr, "d", 64,
     std::string("k\0j\0K\0", 6), ERROR_SUCCESS},
    {"keys of the first of duplicate sections", "[S]\r\nk=1\r\n[s]\r\nx=2\r\n", ReadCase::Keys, "s", nullptr, "d", 64,
     std::string("k\0", 2), ERROR_SUCCESS},
    {"a header lacking ] opens its section", "[broken\r\nk=v\r\n", ReadCase::Value, "broken", "k", "d", 64, "v",
     ERROR_SUCCESS},
    {"a header lacking ] is listed", "[ broken \r\n[B] after\r\n", ReadCase::Sections, nullptr, nullptr, "d", 64,
     std::string("broken\0B\0", 9), ERROR_SUCCESS},
    {"spaces around names are not part of them", "[S]\r\nk=1\r\n", ReadCase::Value, "  S ", " k  ", "d", 64, "1",
     ERROR_SUCCESS},
    {"a tab in a section name is part of it", "[S]\r\nk=1\r\n", ReadCase::Value, "\tS", "k", "d", 64, "d",
     ERROR_FILE_NOT_FOUND},
    {"a tab in a key name is part of it", "[S]\r\nk=1\r\n", ReadCase::Value, "S", "k\t", "d", 64, "d",
     ERROR_FILE_NOT_FOUND},
    {"a default loses its trailing spaces only", "[S]\r\n", ReadCase::Value, "S", "k", " d\t  ", 64, " d\t",
     ERROR_FILE_NOT_FOUND},
    {"a default ending in a tab keeps it", {}, ReadCase::Value, "S", "k", "d \t", 64, "d \t", ERROR_FILE_NOT_FOUND},
    {"a value that fits", "[P]\r\nCap=1100\r\n", ReadCase::Value, "P", "Cap", "d", 5, "1100", ERROR_SUCCESS},
    {"a cut value", "[P]\r\nCap=1100\r\n", ReadCase::Value, "P", "Cap", "d", 3, "11", ERROR_MORE_DATA},
    {"a zero-size buffer", "[P]\r\nCap=1100\r\n", ReadCase::Value, "P", "Cap", "d", 0, "", ERROR_MORE_DATA},
    {"a cut list", "[One]\r\n[Two]\r\n", ReadCase::Sections, nullptr, nullptr, "d", 7, std::string("One\0T\0", 5),
     ERROR_MORE_DATA},
    {"a cut section", "[s]\r\nab=1\r\ncd=2\r\n", ReadCase::Entries, "s", nullptr, nullptr, 8,
     std::string("ab=1\0cd", 6), ERROR_MORE_DATA},
    {"a NUL byte after the last line ends the file", "[section1]\r\nk=v\r\n[section3]\r\n=val5\r\n\0"sv,
     ReadCase::Entries, "section3", nullptr, nullptr, 64, std::string("=val5\0", 6), ERROR_SUCCESS},
};

TEST_F(Ini, ReadsAsWindowsDoes)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        // The file of the case before must go, or a case that wants no file would read it.
        std::filesystem::remove(FilePath());
        // The test is on the pointer, not the length: a null view means no file, while an empty
        // text would make an empty one.
        if (c.file.data()) {
            Make(std::string(c.file));
        }
        // Eight spare bytes keep buffer[0] valid for a size of 0.
        std::vector<char> buffer(c.size + 8, 'X');
        SetLastError(1234);
        DWORD length = 0;
        switch (c.call) {
        case ReadCase::Value:
        case ReadCase::Keys:
        case ReadCase::Sections:
            length =
                GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer.data(), c.size, FilePath().c_str());
            break;
        case ReadCase::Entries:
            length = GetPrivateProfileSection(c.section, buffer.data(), c.size, FilePath().c_str());
            break;
        }
        EXPECT_EQ(GetLastError(), c.error);
        // The length is held to the buffer's size, so a wrong result fails the comparison instead
        // of reading beyond the buffer.
        EXPECT_EQ(std::string(buffer.data(), std::min<DWORD>(length, c.size)), c.expected);
        if (c.size == 0) {
            EXPECT_EQ(buffer[0], 'X');  // nothing written
        } else if (length < c.size) {
            EXPECT_EQ(buffer[length], '\0');
        }
    }
}

TEST_F(Ini, LastErrorsOfBadArgumentsAreWindowsOwn)
{
    Make("[A]\r\nk=1\r\n");
    const std::string path = FilePath();
    char buffer[16] = "untouched";
    struct Case {
        const char* what;
        std::function<DWORD()> call;
        DWORD result;
        DWORD error;
    };
    // The same null section gives different errors: an invalid parameter when a section is read,
    // file not found when writing. With a file name that is empty, null or a folder, a read still
    // copies the default, so the result is 2, the length of "dd".
    const Case cases[] = {
        {"null buffer", [&] { return GetPrivateProfileString("A", "k", "d", nullptr, 16, path.c_str()); }, 0,
         ERROR_INVALID_PARAMETER},
        {"null buffer for a list", [&] { return GetPrivateProfileSectionNames(nullptr, 16, path.c_str()); }, 0,
         ERROR_INVALID_PARAMETER},
        {"null buffer for a section", [&] { return GetPrivateProfileSection("A", nullptr, 16, path.c_str()); }, 0,
         ERROR_INVALID_PARAMETER},
        {"null section to read", [&] { return GetPrivateProfileSection(nullptr, buffer, 16, path.c_str()); }, 0,
         ERROR_INVALID_PARAMETER},
        {"null section to write",
         [&] { return static_cast<DWORD>(WritePrivateProfileString(nullptr, "k", "2", path.c_str())); }, FALSE,
         ERROR_FILE_NOT_FOUND},
        {"null section to replace",
         [&] { return static_cast<DWORD>(WritePrivateProfileSection(nullptr, "k=2\0", path.c_str())); }, FALSE,
         ERROR_FILE_NOT_FOUND},
        {"empty file name to read", [&] { return GetPrivateProfileString("A", "k", "dd", buffer, 16, ""); }, 2,
         ERROR_ACCESS_DENIED},
        {"empty file name to write", [&] { return static_cast<DWORD>(WritePrivateProfileString("A", "k", "2", "")); },
         FALSE, ERROR_ACCESS_DENIED},
        {"a folder to read", [&] { return GetPrivateProfileString("A", "k", "dd", buffer, 16, folder.Path().c_str()); },
         2, ERROR_ACCESS_DENIED},
        {"null file name to read", [&] { return GetPrivateProfileString("A", "k", "dd", buffer, 16, nullptr); }, 2,
         ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(1234);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // None of the refused writes reached the file.
    EXPECT_EQ(Read(), "[A]\r\nk=1\r\n");
}

// Writes as Windows makes them: each case starts from `before` and expects `after`.
struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;  // null: delete the section
    const char* value;
    const char* after;
};

// A replaced line keeps its own line end, LF or CR, and gets CR LF where it had none. Deleting [A]
// in the case with comments removes the header, k=1 and the bare line; both comments and the blank
// line stay. A header without its ] is found like any other and is not repaired when a key is
// added.
const WriteCase kWriteCases[] = {
    {"a new section is stored trimmed of spaces", "", "  New Section  ", "k", "v", "[New Section]\r\nk=v\r\n"},
    {"a trimmed name finds its section", "[S]\r\nk=1\r\n", " S ", "j", "2", "[S]\r\nk=1\r\nj=2\r\n"},
    {"a key is stored trimmed of spaces", "[S]\r\n", "S", "  key ", "v", "[S]\r\nkey=v\r\n"},
    {"an update of the unterminated last line ends it, in the file's spelling", "[SectionName]\r\nTestKey=TestValue",
     "SectionName", "TESTKEY", "TestValue2", "[SectionName]\r\nTestKey=TestValue2\r\n"},
    {"an update of the last line ended by LF", "[A]\nk=1\n", "A", "k", "22", "[A]\nk=22\n"},
    {"an update of the last line ended by CR", "[A]\rk=1\r", "A", "K", "2", "[A]\rk=2\r"},
    {"an update of an empty key's line", "[A]\r\n=1\r\nk=1", "A", "k", "2", "[A]\r\n=1\r\nk=2\r\n"},
    {"a deleted section keeps its comments", "[A]\r\n; about k\r\nk=1\r\nbare line\r\n\r\n; about B\r\n[B]\r\nx=1\r\n",
     "a", nullptr, nullptr, "; about k\r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
    {"a header lacking ] is the section deleted", "[A\r\nk=1\r\n[B]\r\n", "A", nullptr, nullptr, "[B]\r\n"},
    {"a header lacking ] takes new keys", "[A\r\nk=1\r\n", "A", "j", "2", "[A\r\nk=1\r\nj=2\r\n"},
};

TEST_F(Ini, WritesAsWindowsDoes)
{
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        // An empty text here still makes a file, so the first case starts from an empty file and
        // not a missing one.
        Make(c.before);
        SetLastError(1234);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, FilePath().c_str()));
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_EQ(Read(), c.after);
    }
}

// Two processes writing different keys of one file at once: the lock over each read-modify-write
// keeps every key.
// A write killed before its replacement took the name leaves ".NAME.XXXXXX" beside the file; the
// next write removes such files of its own pattern, and nothing else.
TEST_F(Ini, AWriteRemovesTheTemporariesThatKilledWritesLeft)
{
    Make("[s]\r\nk=1\r\n");
    folder.Write("other.ini", "[s]\r\n");
    struct Case {
        const char* name;
        // True when the next write to test.ini must remove the file.
        bool stale;
    };
    // The pattern is a dot, the file's own name, another dot and exactly six letters or digits.
    // The others each miss it in one way: 3, 7 or 4 characters, a hyphen, another file's name, or
    // no leading dot.
    const Case cases[] = {
        {".test.ini.a1B2c3", true},   {".test.ini.ZZ09yy", true},  {".test.ini.abc", false},
        {".test.ini.a1B2c3d", false}, {".test.ini.a1-2c3", false}, {".other.ini.a1B2c3", false},
        {"test.ini.a1B2c3", false},   {".test.ini.a1B2", false},
    };
    for (const Case& c : cases)
        folder.Write(c.name, "half");
    // A link of the pattern is not a file that a write left; it stays.
    ASSERT_EQ(::symlink("other.ini", (folder / ".test.ini.linked").c_str()), 0);

    // One ordinary write does the clearing, and it must still store its value.
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", FilePath().c_str()));
    EXPECT_EQ(Get("s", "k"), "2");
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.stale) << c.name;
    // The ending "linked" has six letters and so fits the pattern; being a link is what spares it.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / ".test.ini.linked"));
    EXPECT_EQ(folder.Read("other.ini"), "[s]\r\n");
}

// Parent and child add 60 keys each to one file that does not exist at the start, so they may also
// meet in creating it. Were the file read before the lock is held, the later replacement would
// drop the keys the other had just added.
TEST_F(Ini, WritersInTwoProcessesLoseNothing)
{
    constexpr int kKeys = 60;
    const std::string path = FilePath();
    const auto writeKeys = [&](const char* prefix) {
        bool ok = true;
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = prefix + std::to_string(i);
            // The write stands before the && so that it is made even after an earlier one failed.
            ok = WritePrivateProfileString("Keys", key.c_str(), "1", path.c_str()) && ok;
        }
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(writeKeys("child") ? 0 : 1);
    }
    // The parent writes while the child runs; waiting for the child first would put the writers
    // one after the other and test nothing.
    const bool parentWrote = writeKeys("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentWrote);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    int missing = 0;
    for (const char* prefix : {"parent", "child"}) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = prefix + std::to_string(i);
            // Every key was written as 1 and the default is 0, so a lost key counts as missing.
            // The sum is checked once, in place of 120 separate checks.
            missing += GetPrivateProfileInt("Keys", key.c_str(), 0, path.c_str()) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              1);  // no lock or temporary file left behind
}

// Any bytes parse, and an unchanged document writes back exactly the bytes it was read from.
TEST(ProfileDocument, ParseAndSerializeRoundTripAnyBytes)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The characters that mean something to the parser, with a few that do not. The length of 14
    // is needed to take in the NUL at the end.
    const std::string alphabet("[]=; \t\r\n\"'ab\xB6\0", 14);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // From 0 to 79 bytes, so the empty document is among them.
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            bytes += alphabet[random() % alphabet.size()];
        }
        platform::ProfileDocument document = platform::ProfileDocument::Parse(bytes);
        ASSERT_EQ(document.Serialize(), bytes);
        // Both names are made of letters from the alphabet, so the random text may already hold
        // the section or the key, and the call may replace as well as add.
        document.SetValue("a", "b", "c");
        // The changed document is written out and parsed again, so the new value must survive next
        // to whatever broken lines stand around it, and be found under other letters.
        ASSERT_EQ(platform::ProfileDocument::Parse(document.Serialize()).Value("A", "B"),
                  std::optional<std::string>("c"));
    }
}

}  // namespace
