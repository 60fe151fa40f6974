#include "platform/app/SingleInstance.h"

#include "tests/support/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
    ::unsetenv("XDG_RUNTIME_DIR");
    platform::SingleInstance fallback("Meridian Tongues");
    EXPECT_EQ(fallback.LockPath().rfind("/tmp/", 0), 0u);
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
