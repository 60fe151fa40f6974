#include "platform/app/SingleInstance.h"

#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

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
// made closed to others; when that name is another user's, open to others or a link, into one in
// the user's cache folder; with neither, no lock is taken, and nobody is said to hold it.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockIsInAPrivateFolder)
{
    testsupport::TempFolder temp;
    testsupport::TempFolder home;
    const char* realHome = std::getenv("HOME");
    const std::string savedHome = realHome ? realHome : "";
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    const std::string own = temp / ("meridian-" + std::to_string(::getuid()));
    const std::string cache = home / ".cache/meridian";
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

    // The temp folder's name made open to others, replaced by a link, or taken by another user
    // first: the lock is in the cache folder, and the program's first copy gets it.
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    const struct {
        const char* what;
        std::function<bool()> spoil;  // false when this user cannot make the case
    } takenNames[] = {
        {"open to others", [&] { return ::chmod(own.c_str(), 0777) == 0; }},
        {"a link",
         [&] {
             std::filesystem::remove_all(own);
             std::filesystem::create_directory_symlink(folder.Path(), own);
             return true;
         }},
        // Giving a folder away takes the superuser, as the test suite runs in CI.
        {"another user's", [&] { return ::chown(own.c_str(), ::getuid() + 1, ::getgid()) == 0; }},
    };
    for (const auto& taken : takenNames) {
        SCOPED_TRACE(taken.what);
        std::filesystem::remove_all(own);
        std::filesystem::create_directory(own);
        if (!taken.spoil())
            continue;
        platform::SingleInstance lock("Meridian Tongues");
        EXPECT_EQ(lock.LockPath().rfind(cache + "/", 0), 0u);
        EXPECT_TRUE(lock.Acquire());
        EXPECT_FALSE(platform::SingleInstance("Meridian Tongues").Acquire());
        ASSERT_EQ(::lstat(cache.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        std::filesystem::remove(own);
    }

    // Neither folder the user's own: no lock, and no other holder either.
    std::filesystem::create_directory(own);
    ::chmod(own.c_str(), 0777);
    ::unsetenv("HOME");
    platform::SingleInstance none("Meridian Tongues");
    EXPECT_TRUE(none.LockPath().empty());
    EXPECT_FALSE(none.Acquire());
    EXPECT_FALSE(none.HeldByAnother());
    ::chmod(own.c_str(), 0700);
    ::unsetenv("TMPDIR");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilRelease)
{
    platform::SingleInstance first("Meridian Tongues");
    platform::SingleInstance second("Meridian Tongues");
    platform::SingleInstance other("Another Title");
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire());  // holding it already
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.HeldByAnother());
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
