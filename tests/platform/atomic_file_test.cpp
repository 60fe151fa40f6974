/*
 * Exercises AtomicFile against a real temporary folder, checking both what the target holds and
 * which names are left beside it. A writer opens a temporary file in the target's folder, takes
 * bytes through Write and puts them in place on Commit; destroyed without Commit, it drops them.
 * Planted links, a write that fails part-way, permission bits and a folder that does not exist are
 * tried as well. The umask, the file-size limit and the handling of one signal belong to the whole
 * process, so the tests that change them also restore them.
 */
#include "platform/fs/AtomicFile.h"

#include "tests/support/SyncRecorder.h"
#include "tests/support/TempFolder.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

class AtomicFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;

    // The chain stops at the first step that fails, so Commit is reached only after a full write.
    // The writer is destroyed on return, so callers look at the folder once it is gone.
    bool WriteWhole(const std::string& path, const std::string& bytes)
    {
        AtomicFile file(path);
        return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit();
    }

    // The names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, and the result is compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // lstat reads the name itself, so a link would show its own mode. The mask drops the file-type
    // bits. If lstat fails, the zeroed info gives 0, which no caller expects.
    static mode_t ModeOf(const std::string& path)
    {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetAndLeavesNoTemporaryFile)
{
    folder.Write("a.ini", "old");
    ASSERT_TRUE(WriteWhole(folder / "a.ini", "new content"));
    EXPECT_EQ(folder.Read("a.ini"), "new content");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});

    ASSERT_TRUE(WriteWhole(folder / "made.ini", "made"));
    EXPECT_EQ(folder.Read("made.ini"), "made");
}

TEST_F(AtomicFileTest, TheTemporaryFileIsRemovedWithoutCommit)
{
    folder.Write("a.ini", "old");
    // Declared outside the block because the path is needed after the writer's destructor has run.
    std::string temp;
    {
        AtomicFile file(folder / "a.ini");
        ASSERT_TRUE(file.IsOpen());
        temp = file.TempPath();
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(folder.Path()));
        ASSERT_TRUE(file.Write("abandoned", 9));
        EXPECT_TRUE(fs::exists(temp));
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(folder.Read("a.ini"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(AtomicFileTest, ACommittedFileIsFlushedToDiskUnderItsOwnNameAndAnAbandonedOneIsNot)
{
    testsupport::SyncRecorder flushed;
    {
        AtomicFile file(folder / "abandoned.ini");
        ASSERT_TRUE(file.Write("x", 1));
    }
    // Checked between the two writers, so a flush made for the abandoned file cannot be mistaken
    // for one made by the commit.
    EXPECT_TRUE(flushed.Names().empty());
    ASSERT_TRUE(WriteWhole(folder / "a.ini", "new content"));
    EXPECT_EQ(flushed.Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(AtomicFileTest, LinksPlantedAtTemporaryNamesOrTheTargetAreNotFollowed)
{
    const std::string victim = folder.Write("victim", "precious");
    // Links at the names a writer with a fixed temporary name would use.
    for (const char* name : {"a.ini.tmp", ".a.ini.tmp", "a.ini~", ".a.ini.XXXXXX", "a.$$$"}) {
        fs::create_symlink(victim, folder / name);
    }
    fs::create_symlink(victim, folder / "a.ini");

    AtomicFile file(folder / "a.ini");
    ASSERT_TRUE(file.IsOpen());
    struct stat info {};
    // stat would follow a link and report a regular file; lstat would show the link. A link count
    // of 1 means no second name shares the file.
    ASSERT_EQ(::lstat(file.TempPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(folder.Read("victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(folder / "a.ini"));
    EXPECT_EQ(folder.Read("a.ini"), "new");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldTargetWhole)
{
    const std::string old(2044, 'r');
    folder.Write("take.wav", old);
    // A file-size limit makes the write fail part-way (EFBIG instead of the signal).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit is
    // lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    {
        AtomicFile file(folder / "take.wav");
        ASSERT_TRUE(file.IsOpen());
        struct rlimit small = saved;
        // Only the soft limit drops, so it can be raised again without privileges. Just 44 of the
        // 4096 bytes fit under it.
        small.rlim_cur = 44;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string bigger(4096, 'n');
        EXPECT_FALSE(file.Write(bigger.data(), bigger.size()));
        // The limit is lifted first, so the refusals below come from the remembered failure and
        // not from a new one.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(file.Error(), EFBIG);
        EXPECT_FALSE(file.Write("x", 1));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), EFBIG);  // the first failure is the one kept
    }
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(folder.Read("take.wav"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"take.wav"});
}

TEST_F(AtomicFileTest, KeepsTheTargetsPermissionsAndGivesNewFilesTheUmasksOnes)
{
    const std::string existing = folder.Write("private.ini", "old");
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWhole(existing, "new"));
    EXPECT_EQ(ModeOf(existing), 0640u);

    const mode_t saved = ::umask(027);
    // The result is asserted after the umask is restored, since a failed ASSERT leaves the test at
    // once. Mode 0666 without the bits of 027 is 0640.
    const bool made = WriteWhole(folder / "fresh.ini", "x");
    ::umask(saved);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(folder / "fresh.ini"), 0640u);
}

TEST_F(AtomicFileTest, AMissingFolderFailsWithItsError)
{
    AtomicFile file(folder / "missing/a.ini");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), ENOENT);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Commit());
}

}  // namespace
