#include "platform/app/SingleInstance.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

    // Runs `body` in a child process and returns its exit code.
    template <typename Body>
    static int InChild(Body body)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testsupport::TempFolder folder;
};

TEST_F(SingleInstanceTest, LockLivesInTheRuntimeFolder)
{
    platform::SingleInstance lock("Meridian Tongues / Deluxe");
    EXPECT_EQ(lock.LockPath().rfind(folder.Path() + "/", 0), 0u);
    EXPECT_EQ(lock.LockPath().find('/', folder.Path().size() + 1), std::string::npos);  // one file name
}

// Without a usable runtime folder the lock goes into a folder of the user's own in the temp folder,
// made closed to others; one that others can write, or that is a link, takes no lock.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockIsInAPrivateFolder)
{
    testsupport::TempFolder temp;
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    const std::string own = temp / ("meridian-" + std::to_string(::getuid()));
    for (const char* runtime : {"", "relative/folder", "/no/such/folder"}) {
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        platform::SingleInstance lock("Meridian Tongues");
        EXPECT_EQ(lock.LockPath().rfind(own + "/", 0), 0u) << runtime;
        EXPECT_TRUE(lock.Acquire()) << runtime;
    }
    struct stat info;
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A runtime folder open to others is not used either.
    ::chmod(folder.Path().c_str(), 0777);
    ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    EXPECT_EQ(platform::SingleInstance("Meridian Tongues").LockPath().rfind(own + "/", 0), 0u);
    ::chmod(folder.Path().c_str(), 0700);

    // A private folder someone made open to others, or replaced by a link, is refused.
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    ::chmod(own.c_str(), 0777);
    platform::SingleInstance open("Meridian Tongues");
    EXPECT_TRUE(open.LockPath().empty());
    EXPECT_FALSE(open.Acquire());
    ::chmod(own.c_str(), 0700);
    std::filesystem::remove_all(own);
    std::filesystem::create_directory_symlink(folder.Path(), own);
    EXPECT_FALSE(platform::SingleInstance("Meridian Tongues").Acquire());
    ::unsetenv("TMPDIR");
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilRelease)
{
    platform::SingleInstance first("Meridian Tongues");
    platform::SingleInstance second("Meridian Tongues");
    platform::SingleInstance other("Another Title");
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire());  // holding it already
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(other.Acquire());
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(second.Acquire());
}

TEST_F(SingleInstanceTest, AnotherLiveProcessHoldsIt)
{
    platform::SingleInstance mine("Meridian Tongues");
    ASSERT_TRUE(mine.Acquire());
    EXPECT_EQ(InChild([] { return platform::SingleInstance("Meridian Tongues").Acquire() ? 1 : 0; }), 0);
    mine.Release();
    EXPECT_EQ(InChild([] { return platform::SingleInstance("Meridian Tongues").Acquire() ? 1 : 0; }), 1);
}

TEST_F(SingleInstanceTest, LockGoesAwayWhenItsProcessEnds)
{
    // A child takes the lock and ends without releasing it.
    EXPECT_EQ(InChild([] {
                  auto* leaked = new platform::SingleInstance("Meridian Tongues");
                  return leaked->Acquire() ? 1 : 0;
              }),
              1);
    platform::SingleInstance mine("Meridian Tongues");
    EXPECT_TRUE(mine.Acquire());
}

}  // namespace
