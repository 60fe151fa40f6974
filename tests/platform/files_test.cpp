/*
 * Checks the Windows file calls, the C runtime descriptors and the per-user store against a real
 * file system with POSIX permissions. Tests make files in a temporary folder, reach them under
 * other spellings and with backslashes, and then look at the disk directly to see which entry was
 * used. Error codes are read straight after the failing call, since a later call may replace them.
 * The second fixture adds a program folder declared unwritable: reads fall back to it, changes
 * land in a store below the user's data home, and its teardown checks that the program folder kept
 * its contents.
 */
#include "platform/LastError.h"
#include "platform/fs/CrtIo.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserStore.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/winconst.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

namespace {

// Gives each test its own temporary folder and puts back the process-wide settings that a test may
// change: the current folder, the drive mappings and the source of disk space figures.
class Files : public ::testing::Test {
protected:
    void SetUp() override { mOldCurrent = std::filesystem::current_path(); }
    void TearDown() override
    {
        std::filesystem::current_path(mOldCurrent);
        platform::SetDriveMappings("");
        // A provider may hold references to a test's local variables, so it must not stay
        // installed once the test has returned.
        platform::SetDiskSpaceProvider(nullptr);
    }

    // The names of a listing, in order.
    static std::vector<std::string> List(const std::string& pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA data;
        HFINDFILE find = FindFirstFile(pattern.c_str(), &data);
        // No handle was opened, so there is nothing to close and the list stays empty.
        if (!find) {
            return names;
        }
        do {
            names.push_back(data.cFileName);
        } while (FindNextFile(find, &data));
        // Read before FindClose, which could set the last error itself. It tells the normal end of
        // a listing from a failure part way.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    testsupport::TempFolder folder;
    std::filesystem::path mOldCurrent;
};

using Names = std::vector<std::string>;

TEST_F(Files, AttributesAndReadOnly)
{
    const std::string file = folder.Write("Data/File.txt", "abc");
    // The file was written as Data/File.txt. The lookup ignores case in the folder as well as in
    // the file name, and takes a backslash as a separator.
    EXPECT_EQ(GetFileAttributes((folder / "DATA\\FILE.TXT").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributes((folder / "data").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes((folder / "data/none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Here the folder itself is missing, which gives a different error from a missing last name in
    // a folder that exists.
    EXPECT_EQ(GetFileAttributes((folder / "none/none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // Only the read-only flag was set, yet the archive flag is still reported for an ordinary
    // file.
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // 0222 covers the write bits of owner, group and others, so read-only takes the right to write
    // from all three.
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_FALSE(DeleteFile(file.c_str()));  // read-only files are not deleted
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(DeleteFile((folder / "data/file.TXT").c_str()));
    EXPECT_FALSE(platform::FileExists(file));
    EXPECT_FALSE(DeleteFile(file.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile((folder / "data").c_str()));  // not for folders
}

TEST_F(Files, CreateDirectoryMakesOneLevel)
{
    EXPECT_TRUE(CreateDirectory((folder / "CfgData").c_str()));
    // The parent is found under another spelling, and the trailing backslash does not count as a
    // further, empty name.
    EXPECT_TRUE(CreateDirectory((folder / "cfgdata\\Default\\").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "CfgData/Default"));
    EXPECT_FALSE(CreateDirectory((folder / "CFGDATA\\DEFAULT").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The parent "a" does not exist and is not made along the way.
    EXPECT_FALSE(CreateDirectory((folder / "a\\b").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Backslashes separate; no name ever holds one.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos);
    }
}

TEST_F(Files, CopyFileKeepsBytesAndPermissions)
{
    // The length is given because the data holds a zero byte, at which a plain C string would
    // stop.
    const std::string source = folder.Write("src.bin", std::string("a\0b\xFF", 4));
    ::chmod(source.c_str(), 0444);
    // The last argument is TRUE to refuse an existing target and FALSE to overwrite it.
    ASSERT_TRUE(CopyFile((folder / "SRC.BIN").c_str(), (folder / "copy.bin").c_str(), TRUE));
    EXPECT_EQ(folder.Read("copy.bin"), std::string("a\0b\xFF", 4));
    EXPECT_NE(GetFileAttributes((folder / "copy.bin").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // The target is spelled differently from copy.bin but counts as the same file, so it exists
    // already.
    EXPECT_FALSE(CopyFile(source.c_str(), (folder / "Copy.Bin").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // Overwriting is allowed this time, but copy.bin took over mode 0444 from its source and is
    // itself read-only.
    EXPECT_FALSE(CopyFile(source.c_str(), (folder / "copy.bin").c_str(), FALSE));  // read-only target
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    folder.Write("other.bin", "old content that is longer");
    ASSERT_TRUE(CopyFile(source.c_str(), (folder / "OTHER.bin").c_str(), FALSE));  // reuses the entry
    // The four new bytes replace a longer text, so the old tail must be cut off and not left
    // behind them.
    EXPECT_EQ(folder.Read("other.bin"), std::string("a\0b\xFF", 4));
    EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.bin"));
    // Copying a file onto itself (another spelling of its name) must not truncate it.
    EXPECT_FALSE(CopyFile(source.c_str(), (folder / "Src.Bin").c_str(), FALSE));
    EXPECT_EQ(folder.Read("src.bin"), std::string("a\0b\xFF", 4));
    EXPECT_FALSE(CopyFile((folder / "missing").c_str(), (folder / "x").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A copy keeps the source's permissions but never gets more than the umask lets a new file have:
// a learner's files made from shared ones stay as private as the learner asked.
TEST_F(Files, CopyFileNeverWidensPermissionsBeyondTheUmask)
{
    struct Case {
        mode_t umask;
        mode_t source;
        mode_t copy;
    };
    // The expected mode is the source's permission bits less those in the umask: 0666 under 022
    // gives 0644, and 0600 stays 0600 because nothing is added. The set-user-ID bit is dropped, so
    // 04755 becomes 0755.
    const Case cases[] = {
        {077, 0644, 0600}, {077, 0755, 0700}, {022, 0666, 0644},
        {022, 0600, 0600}, {002, 0664, 0664}, {022, 04755, 0755},
    };
    for (const Case& c : cases) {
        const std::string source = folder.Write("shared.ini", "[s]\r\n");
        // chmod sets the exact mode whatever the umask is, which creating the file would not.
        ASSERT_EQ(::chmod(source.c_str(), c.source), 0);
        // The copy from the previous case has to go, since the call below refuses an existing
        // target.
        std::filesystem::remove(folder / "mine.ini");
        // The umask belongs to the whole process, so it is changed for the copy alone and put back
        // before an assertion can leave the test.
        const mode_t saved = ::umask(c.umask);
        const BOOL copied = CopyFile(source.c_str(), (folder / "mine.ini").c_str(), TRUE);
        ::umask(saved);
        ASSERT_TRUE(copied);
        struct stat info {};
        ASSERT_EQ(::stat((folder / "mine.ini").c_str(), &info), 0);
        // The mask 07777 also takes in the set-user-ID, set-group-ID and sticky bits, so one that
        // was copied by mistake would show.
        EXPECT_EQ(info.st_mode & 07777, c.copy) << std::oct << "umask " << c.umask << ", source " << c.source;
    }
}

TEST_F(Files, MoveFileRefusesAnExistingTarget)
{
    folder.Write("a.txt", "a");
    folder.Write("b.txt", "b");
    // B.TXT names the existing b.txt, so the move is refused instead of making a second file that
    // differs in case.
    EXPECT_FALSE(MoveFile((folder / "a.txt").c_str(), (folder / "B.TXT").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(MoveFile((folder / "A.TXT").c_str(), (folder / "c.txt").c_str()));
    EXPECT_EQ(folder.Read("c.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists(folder / "a.txt"));
    // Another spelling of the same name renames it.
    ASSERT_TRUE(MoveFile((folder / "c.txt").c_str(), (folder / "C.Txt").c_str()));
    EXPECT_TRUE(std::filesystem::exists(folder / "C.Txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.txt"));
}

TEST_F(Files, WildcardsFollowWindowsRules)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.QV?", "x.qv4", true},
        {"*.QV?", "Title.QV6", true},
        {"*.QV?", "x.qv", true},
        {"*.QV?", "x.qv45", false},
        {"*.QV?", "x.qva.bak", false},
        {"*.qv?", "a.b.QV4", true},
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*", ".hidden", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"*.dll", "EngRes.DLL", true},
        {"QVG*.dll", "qvgames.dll", true},
        {"QVG*.dll", "conprac.dll", false},
        {"*.MOV", "clip.mov", true},
        {"*.MOV", "clip.movie", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "a.c", false},
        {"??.txt", "a.txt", true},
        {"sENF*", "senf017.mov", true},
        {"*.SND", "Cd.Snd", true},
        {"exact.txt", "EXACT.TXT", true},
        {"*.QV?", ".", false},
        {"*.*", ".", true},
        {"*", "..", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST_F(Files, ListingsAreSortedWithoutRegardToCase)
{
    for (const char* name : {"b.qv4", "A.QV6", "c.QV4", "a.qv5", "note.txt", "x.qv1", "X.QV1"}) {
        folder.Write(std::string("Titles/") + name, name);
    }
    std::filesystem::create_directories(folder / "Titles/Sub.QV1");
    // Order ignores case, and names equal but for case are ordered by their bytes, so X.QV1 comes
    // before x.qv1. The folder Sub.QV1 is listed like a file. The dot entries are absent because
    // they do not match the pattern.
    EXPECT_EQ(List(folder / "TITLES\\*.QV?"), (Names{"a.qv5", "A.QV6", "b.qv4", "c.QV4", "Sub.QV1", "X.QV1", "x.qv1"}));
    EXPECT_EQ(List(folder / "titles/*.*"),
              (Names{".", "..", "a.qv5", "A.QV6", "b.qv4", "c.QV4", "note.txt", "Sub.QV1", "X.QV1", "x.qv1"}));
    // A pattern without wildcards finds a single name and reports it as it is spelled on disk.
    EXPECT_EQ(List(folder / "titles/NOTE.TXT"), (Names{"note.txt"}));
    std::filesystem::current_path(folder / "Titles");
    // A pattern without a folder is looked up in the current folder.
    EXPECT_EQ(List("*.txt"), (Names{"note.txt"}));
}

TEST_F(Files, ListingEntriesCarrySizesTimesAndFlags)
{
    folder.Write("m/big.mov", std::string(5000, 'x'));
    std::filesystem::create_directories(folder / "m/folder");
    // Two days back sets the last write well apart from the moment the file was made, so the two
    // times can be told apart where the file system keeps both.
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(folder / "m/big.mov", when);
    WIN32_FIND_DATA data;
    HFINDFILE find = FindFirstFile((folder / "m/BIG.MOV").c_str(), &data);
    ASSERT_TRUE(find);
    EXPECT_EQ(data.cFileName, "big.mov");
    EXPECT_EQ(data.nFileSizeLow, 5000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    struct stat info;
    ASSERT_EQ(::stat((folder / "m/big.mov").c_str(), &info), 0);
    // Compared in whole seconds, because the conversion to Unix time drops the fraction.
    EXPECT_EQ(platform::FileTimeToUnixTime(data.ftLastWriteTime), info.st_mtim.tv_sec);
    // The creation time is the birth time (today) where kept, else the last write.
    EXPECT_GE(CompareFileTime(&data.ftCreationTime, &data.ftLastWriteTime), 0);
    EXPECT_FALSE(FindNextFile(find, &data));
    FindClose(find);
    EXPECT_FALSE(FindNextFile(find, &data));  // a closed listing is a stale handle
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(find));

    // A folder named without a wildcard is returned as an entry itself; its contents are not
    // listed.
    find = FindFirstFile((folder / "m/Folder").c_str(), &data);
    ASSERT_TRUE(find);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
}

TEST_F(Files, FailedListingsSayWhy)
{
    WIN32_FIND_DATA data;
    std::filesystem::create_directories(folder / "empty");
    // The folder exists but nothing in it matches, which is a missing file. A missing folder, or a
    // drive letter with no mapping, is a missing path.
    EXPECT_FALSE(FindFirstFile((folder / "empty/*.QV?").c_str(), &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FindFirstFile((folder / "missing/*.*").c_str(), &data));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(FindFirstFile("Q:\\*.*", &data));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, DriveRootsListNoDotEntries)
{
    folder.Write("cd/Common/x.snd", "x");
    // The slash binds more tightly than the plus, so this is "D=" followed by the full path of the
    // cd folder.
    platform::SetDriveMappings("D=" + folder / "cd");
    // A drive root has no parent, so it lists no dot entries, although the mapped folder on disk
    // does have one. The folder below it lists both.
    EXPECT_EQ(List("D:\\*.*"), (Names{"Common"}));
    EXPECT_EQ(List("d:\\common\\*.*"), (Names{".", "..", "x.snd"}));
}

TEST_F(Files, FreeDiskSpaceCanBeInjected)
{
    uint64_t free = 0;
    uint64_t total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(folder.Path().c_str(), &free, &total, nullptr));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);

    std::string asked;
    // The provider stands in for the real disk. It records the path it was asked about and gives
    // different figures for the caller's free space and the total free space, 37 and 40 units, so
    // that swapping them would show.
    platform::SetDiskSpaceProvider([&](const std::string& path, platform::DiskSpace& answer) {
        asked = path;
        answer.freeToCaller = 1024000ull * 37;
        answer.total = 1ull << 40;
        answer.totalFree = 1024000ull * 40;
        return true;
    });
    uint64_t totalFree = 0;
    // A null pointer marks a figure the caller does not want.
    ASSERT_TRUE(GetDiskFreeSpaceEx((folder / "").c_str(), &free, nullptr, &totalFree));
    EXPECT_EQ(free / 1024000, 37u);
    EXPECT_EQ(totalFree / 1024000, 40u);
    EXPECT_EQ(asked, folder.Path() + "/");
    // When the provider returns false, the call itself fails.
    platform::SetDiskSpaceProvider([](const std::string&, platform::DiskSpace&) { return false; });
    EXPECT_FALSE(GetDiskFreeSpaceEx(folder.Path().c_str(), &free, nullptr, nullptr));
}

TEST_F(Files, CurrentFolderCanBeReadAndSet)
{
    std::filesystem::create_directories(folder / "Work");
    ASSERT_TRUE(SetCurrentDirectory((folder / "WORK").c_str()));
    char buffer[4096];
    const DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
    // The folder was set as WORK but is reported with its spelling on disk. The returned length
    // leaves out the terminating zero.
    EXPECT_EQ(std::string(buffer, length), folder / "Work");
    char tiny[4] = "xyz";
    // When the buffer is too small, the result counts the terminating zero as well, and the buffer
    // is left untouched, as the next check shows.
    EXPECT_EQ(GetCurrentDirectory(sizeof tiny, tiny), length + 1);  // the size needed
    EXPECT_STREQ(tiny, "xyz");
    EXPECT_EQ(platform::CurrentDirectory(), folder / "Work");
    EXPECT_FALSE(SetCurrentDirectory((folder / "none").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, FileTimesConvertBothWays)
{
    const FILETIME epoch = platform::UnixTimeToFileTime(0);
    // FILETIME counts steps of 100 nanoseconds from 1601. The 11644473600 seconds up to 1970,
    // times 10000000, give this value.
    EXPECT_EQ((static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime, 116444736000000000ull);
    const FILETIME later = platform::UnixTimeToFileTime(1000000000, 500);
    // The extra 500 amounts to less than a second, so it is lost on the way back.
    EXPECT_EQ(platform::FileTimeToUnixTime(later), 1000000000);
    EXPECT_EQ(CompareFileTime(&epoch, &later), -1);
    EXPECT_EQ(CompareFileTime(&later, &epoch), 1);
    EXPECT_EQ(CompareFileTime(&later, &later), 0);
    // One second before 1970 is 116444735990000000 steps, less than the value for 1970, so the
    // difference must be taken as signed or it would wrap round.
    EXPECT_EQ(platform::FileTimeToUnixTime(platform::UnixTimeToFileTime(-1)), -1);
}

TEST_F(Files, CrtDescriptorsReadWriteAndSeek)
{
    const std::string path = folder / "Sound.Dat";
    int fd = platform::_creat(path.c_str(), platform::_S_IREAD | platform::_S_IWRITE);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(platform::_write(fd, "0123456789", 10), 10);
    EXPECT_EQ(platform::_tell(fd), 10);
    EXPECT_EQ(platform::_close(fd), 0);

    fd = platform::_open((folder / "SOUND.DAT").c_str(), platform::_O_RDWR | platform::_O_BINARY);
    ASSERT_GE(fd, 0);
    // Origin 2 is the end of the file: 10 - 4 = 6, which leaves the four bytes "6789" to read.
    EXPECT_EQ(platform::_lseek(fd, -4, 2), 6);
    char buffer[16] = {};
    EXPECT_EQ(platform::_read(fd, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read returns 0, which is not an error.
    EXPECT_EQ(platform::_read(fd, buffer, sizeof buffer), 0);
    EXPECT_EQ(platform::_lseek(fd, 2, 0), 2);
    EXPECT_EQ(platform::_write(fd, "ab", 2), 2);
    // Origin 1 is the current position. Writing two bytes at 2 moved it to 4, and one back is 3.
    EXPECT_EQ(platform::_lseek(fd, -1, 1), 3);
    // The target would lie before the start of the file, so the seek is refused. The next call is
    // refused because 7 is not one of the origins 0, 1 and 2.
    EXPECT_EQ(platform::_lseek(fd, -100, 1), -1);
    EXPECT_EQ(platform::_lseek(fd, 0, 7), -1);
    EXPECT_EQ(platform::_close(fd), 0);
    EXPECT_EQ(folder.Read("Sound.Dat"), "01ab456789");
    EXPECT_EQ(platform::_close(-1), -1);
    EXPECT_EQ(platform::_read(-1, buffer, 1), -1);

    // Cleared first so that the ENOENT checked below must come from this open.
    errno = 0;
    EXPECT_EQ(platform::_open((folder / "missing.dat").c_str(), platform::_O_RDONLY | platform::_O_BINARY), -1);
    EXPECT_EQ(errno, ENOENT);
    fd = platform::_open((folder / "new.dat").c_str(), platform::_O_WRONLY | platform::_O_CREAT | platform::_O_EXCL);
    ASSERT_GE(fd, 0);
    platform::_close(fd);
    EXPECT_EQ(
        platform::_open((folder / "NEW.dat").c_str(), platform::_O_WRONLY | platform::_O_CREAT | platform::_O_EXCL),
        -1);
    // The exclusive open failed because new.dat exists under another spelling. Without the lookup
    // that ignores case, a second file would have been made.
    EXPECT_EQ(errno, EEXIST);

    // Created without _S_IWRITE, the file is read-only once made (the descriptor still writes).
    fd = platform::_creat((folder / "ro.dat").c_str(), platform::_S_IREAD);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(platform::_write(fd, "x", 1), 1);
    platform::_close(fd);
    EXPECT_NE(GetFileAttributes((folder / "ro.dat").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// A program folder its user cannot write, and the user's data home that the store goes into. Root
// may write any folder, so the folder is declared unwritable rather than made so; the journeys run
// the program as a user who really cannot write it.
class UserStore : public Files {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because it saves the current folder that its own teardown
        // puts back.
        Files::SetUp();
        folder.Write("program/MRDT.ini", "[@Misc]\r\nLockSize=0\r\n");
        folder.Write("program/CfgData/DefPref.ini", "[DEFAULT]\r\nTitleFontSize=14\r\n");
        folder.Write("program/FE01DEMO.QV6", "title");
        std::filesystem::permissions(folder / "program/MRDT.ini", std::filesystem::perms(0444));
        // Saved before UseDataHome replaces it, so that teardown can put the caller's value back.
        mOldDataHome = Environment("XDG_DATA_HOME");
        UseDataHome("home");
        platform::SetProgramFolder(Program());
        platform::SetProgramFolderWritable(false);
        // Taken last, once the program folder is complete, since teardown compares against it.
        mBefore = Contents(Program());
    }
    void TearDown() override
    {
        // Runs after each test of this fixture, so a write that went to the program folder instead
        // of the store fails here. It compares names and bytes, not permissions, and needs the
        // folder as it was: a test that adds something to it must remove it again.
        EXPECT_EQ(Contents(Program()), mBefore) << "the program folder was changed";
        // An empty optional withdraws the declaration, unlike true or false, which would each go
        // on forcing an answer.
        platform::SetProgramFolderWritable(std::nullopt);
        platform::SetProgramFolder("");
        // A variable that was not set must be unset again, as an empty value is not the same as
        // none.
        if (mOldDataHome)
            setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Files::TearDown();
    }

    static std::optional<std::string> Environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    void UseDataHome(const std::string& name) const { setenv("XDG_DATA_HOME", (folder / name).c_str(), 1); }
    std::string Program() const { return folder / "program"; }
    std::string In(const std::string& relative) const { return Program() + "/" + relative; }
    // Where the store of the data home `home` keeps the program folder's `relative`.
    std::string Stored(const std::string& relative, const std::string& home = "home") const
    {
        // The program folder's full path is repeated below the store, so programs installed in
        // different places do not share files. With the program in /tmp/t/program, MRDT.ini is
        // kept under a path ending in /tmp/t/program/MRDT.ini. The path is made canonical, so
        // links in it are resolved, and the folder must exist.
        return folder / home + "/meridian-tongues" + std::filesystem::canonical(Program()).string() + "/" + relative;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file and folder below `root` with its bytes ("/" for a folder).
    static std::map<std::string, std::string> Contents(const std::string& root)
    {
        // A sorted map, so two snapshots compare equal whatever order the folders were walked in.
        std::map<std::string, std::string> contents;
        for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
            const std::string relative = std::filesystem::relative(item.path(), root).string();
            contents[relative] = item.is_directory() ? "/" : ReadAll(item.path());
        }
        return contents;
    }
    // A missing file, section or key gives an empty string, because that is the default passed in.
    // A value longer than 63 characters is cut off.
    static std::string Ini(const std::string& path, const char* section, const char* key)
    {
        char buffer[64] = {};
        GetPrivateProfileString(section, key, "", buffer, sizeof buffer, path.c_str());
        return buffer;
    }

    std::optional<std::string> mOldDataHome;
    std::map<std::string, std::string> mBefore;
};

TEST_F(UserStore, AnIniFileIsReadFromTheProgramFolderUntilAChangeCopiesItToTheStore)
{
    // With an empty relative name the expected path ends in a slash, and so does the store folder.
    EXPECT_EQ(platform::UserStoreFolder(), Stored(""));
    // Read-only in the program folder, yet its user may change it.
    EXPECT_EQ(GetFileAttributes(In("MRDT.ini").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(Ini(In("MRDT.ini"), "@Misc", "LockSize"), "0");
    ASSERT_TRUE(WritePrivateProfileString("@Misc", "LockSize", "1", In("mrdt.INI").c_str())) << GetLastError();
    // The copy carries the file's spelling in the program folder, not the mrdt.INI that the call
    // used.
    EXPECT_EQ(ReadAll(Stored("MRDT.ini")), "[@Misc]\r\nLockSize=1\r\n");
    // Read back from the store, under the name read before the copy was made, and any spelling.
    EXPECT_EQ(Ini(In("MRDT.ini"), "@Misc", "LockSize"), "1");
    // The section and the key are found without regard to case, like the file name.
    EXPECT_EQ(Ini(In("MRDT.INI"), "@MISC", "lOCKsIZE"), "1");
    // A new INI file, in a folder the program folder has, is made in the store; in a folder that
    // neither has, it is not made.
    EXPECT_FALSE(WritePrivateProfileString("DEFAULT", "Volume", "7", In("CfgData\\Default\\Prefs.ini").c_str()));
    ASSERT_TRUE(WritePrivateProfileString("DEFAULT", "Volume", "7", In("cfgdata\\Prefs.ini").c_str()));
    // The store had no CfgData folder until now. It is made along with the file because the
    // program folder has one.
    EXPECT_TRUE(std::filesystem::exists(Stored("CfgData/Prefs.ini")));
    EXPECT_EQ(Ini(In("CfgData/Prefs.ini"), "DEFAULT", "Volume"), "7");
}

TEST_F(UserStore, NewFilesAndFoldersGoToTheStoreAndListingsShowBoth)
{
    // CfgData exists only in the program folder so far, so the store needs its own CfgData before
    // it can hold Bob.
    ASSERT_TRUE(CreateDirectory(In("CfgData\\Bob").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(Stored("CfgData/Bob")));
    EXPECT_FALSE(CreateDirectory(In("cfgdata").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The source is read from the program folder while the target's folder exists only in the
    // store, so each path is resolved on its own.
    ASSERT_TRUE(CopyFile(In("CfgData/DefPref.ini").c_str(), In("CfgData/Bob/Prefs.ini").c_str(), TRUE));
    EXPECT_EQ(GetFileAttributes(In("CfgData/Bob/Prefs.ini").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    const int fd = platform::_open(In("TimeStats.txt").c_str(), platform::_O_WRONLY | platform::_O_CREAT);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(platform::_write(fd, "log", 3), 3);
    platform::_close(fd);
    EXPECT_EQ(ReadAll(Stored("TimeStats.txt")), "log");
    // The program's name for the file leads to the place in the store, with the spelling it was
    // created under.
    EXPECT_EQ(platform::ResolvePath(In("timestats.TXT")), Stored("TimeStats.txt"));
    // A changed program folder file is the store's copy from then on; listings show it once.
    const int title = platform::_open(In("FE01DEMO.QV6").c_str(), platform::_O_RDWR);
    ASSERT_GE(title, 0);
    EXPECT_EQ(platform::_write(title, "T", 1), 1);
    platform::_close(title);
    // Just one byte was written. The other four are there because the whole file was copied to the
    // store before it was opened for writing.
    EXPECT_EQ(ReadAll(Stored("FE01DEMO.QV6")), "Title");
    // CfgData and FE01DEMO.QV6 are in both places and appear once, MRDT.ini is only in the program
    // folder and TimeStats.txt only in the store.
    EXPECT_EQ(List(In("*.*")), (Names{".", "..", "CfgData", "FE01DEMO.QV6", "MRDT.ini", "TimeStats.txt"}));
    EXPECT_EQ(List(In("CfgData/*.*")), (Names{".", "..", "Bob", "DefPref.ini"}));
    EXPECT_EQ(List(In("CfgData/Bob/*.ini")), (Names{"Prefs.ini"}));
}

// A path built from outside text is checked against the folder it is meant for as the program
// names them, wherever the store keeps the one or the other.
TEST_F(UserStore, APathInsideTheProgramFolderIsInsideItWhereverTheStoreKeepsIt)
{
    // Bob exists only in the store, yet the checks below treat it as lying in the program folder's
    // CfgData.
    ASSERT_TRUE(CreateDirectory(In("CfgData/Bob").c_str()));
    EXPECT_TRUE(platform::IsPathInside(Program(), In("FE01DEMO.QV6")));
    EXPECT_TRUE(platform::IsPathInside(Program(), In("CfgData/Bob")));
    EXPECT_TRUE(platform::IsPathInside(In("CfgData"), In("CfgData/DefPref.ini")));
    // The .. is followed before the comparison: the path starts with the folder's name but ends up
    // beside it, in CfgData.
    EXPECT_FALSE(platform::IsPathInside(In("CfgData/Bob"), In("CfgData/Bob/../DefPref.ini")));
    EXPECT_FALSE(platform::IsPathInside(Program(), folder / "home"));
}

TEST_F(UserStore, TheProgramFoldersFilesAreNeverDeletedOrMoved)
{
    // Nothing has changed this file yet, so it has no copy in the store that could be deleted in
    // its place.
    EXPECT_FALSE(DeleteFile(In("CfgData/DefPref.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(MoveFile(In("FE01DEMO.QV6").c_str(), In("Moved.QV6").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The store's own copy may go; the program folder's file shows again.
    ASSERT_TRUE(SetFileAttributes(In("CfgData/DefPref.ini").c_str(), FILE_ATTRIBUTE_NORMAL));
    // Setting attributes counts as a change, so the call above made the store's copy even though
    // the bytes stayed the same.
    ASSERT_TRUE(std::filesystem::exists(Stored("CfgData/DefPref.ini")));
    EXPECT_TRUE(DeleteFile(In("CfgData/DefPref.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Stored("CfgData/DefPref.ini")));
    // With the copy gone, the name resolves to the program folder again.
    EXPECT_EQ(platform::ResolvePath(In("CfgData/DefPref.ini")), In("CfgData/DefPref.ini"));
}

TEST_F(UserStore, EachUserKeepsTheirOwnStore)
{
    ASSERT_TRUE(WritePrivateProfileString("Learners", "LastPlayer", "Ann", In("MRDT.ini").c_str()));
    // The data home is switched in the middle of the test to act as a second user, and the store
    // follows at once.
    UseDataHome("other");
    EXPECT_EQ(platform::UserStoreFolder(), Stored("", "other"));
    // This store has no copy of the INI file yet, so the read falls back to the program folder's,
    // which has no such section.
    EXPECT_EQ(Ini(In("MRDT.ini"), "Learners", "LastPlayer"), "");
    ASSERT_TRUE(WritePrivateProfileString("Learners", "LastPlayer", "Bob", In("MRDT.ini").c_str()));
    UseDataHome("home");
    // Both users wrote the same key of the same file, and the first still reads Ann, so the second
    // write did not reach this store.
    EXPECT_EQ(Ini(In("MRDT.ini"), "Learners", "LastPlayer"), "Ann");
}

TEST_F(UserStore, AWritableProgramFolderIsWrittenAsAlways)
{
    platform::SetProgramFolderWritable(true);
    // An empty name means that no store is in use, so paths go straight to the program folder.
    EXPECT_EQ(platform::UserStoreFolder(), "");
    ASSERT_TRUE(CreateDirectory(In("CfgData/Bob").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(In("CfgData/Bob")));
    // With no store to take a changed copy, the file's own 0444 mode shows as read-only again.
    EXPECT_EQ(GetFileAttributes(In("MRDT.ini").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(std::filesystem::exists(folder / "home"));
    // Put back by hand, because teardown compares the program folder with its contents at the
    // start.
    std::filesystem::remove(In("CfgData/Bob"));
}

}  // namespace
