// The usage-time recording without a frame: the web editions' pending usage file is made in the
// learner's folder under "CfgData" (never for a name that would leave it, never in the local
// edition), kept as it was when it exists, and the synchronisation mode follows the web session.
#include "foundation/AppGlobals.h"
#include "messages/ExerciseMessages.h"
#include "shell/UsageTimeRecording.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class UsageTimeRecordingTest : public ::testing::Test {
protected:
    void Start(int edition)
    {
        folder.Write("MRDT.ini", "[@QvConfig]\nEdition=" + std::to_string(edition) + "\n");
        std::filesystem::create_directories(folder / "CfgData");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        ASSERT_EQ(IsWebEdition(), edition != 1000);
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(folder / relative); }

    testsupport::TempFolder folder;
    UsageTimeRecording usage;
};

TEST_F(UsageTimeRecordingTest, AWebEditionKeepsThePendingFileInTheLearnersFolder)
{
    Start(400);
    usage.OpenFile("Anna", false);
    EXPECT_EQ(usage.GetFile(), GetAppDirectory() + "CfgData\\Anna\\TimeStats.txt");
    EXPECT_TRUE(Exists("CfgData/Anna/TimeStats.txt"));
    EXPECT_EQ(usage.GetSyncMode(), 1);
    // A file that exists keeps its lines for the web client.
    folder.Write("CfgData/Anna/TimeStats.txt", "u\tAnna\t1\t60\t20260101\tT1\n");
    usage.OpenFile("Anna", true);
    EXPECT_EQ(folder.Read("CfgData/Anna/TimeStats.txt"), "u\tAnna\t1\t60\t20260101\tT1\n");
    EXPECT_EQ(usage.GetSyncMode(), 2);
}

TEST_F(UsageTimeRecordingTest, NoFileForANameThatWouldLeaveTheFolderOrInTheLocalEdition)
{
    Start(400);
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:x"}) {
        SCOPED_TRACE(name);
        usage.SetSyncMode(0);
        usage.OpenFile(name, true);
        EXPECT_TRUE(usage.GetFile().empty());
        EXPECT_EQ(usage.GetSyncMode(), 0);
    }
    EXPECT_FALSE(Exists("TimeStats.txt"));
    EXPECT_FALSE(Exists("CfgData/TimeStats.txt"));
    Start(1000);
    usage.OpenFile("Anna", true);
    EXPECT_TRUE(usage.GetFile().empty());
    EXPECT_FALSE(Exists("CfgData/Anna"));
    EXPECT_EQ(usage.GetSyncMode(), 0);
}

TEST_F(UsageTimeRecordingTest, WithoutARecorderItsCommandAndDestroyDoNothing)
{
    EXPECT_TRUE(usage.OnCmdMsg(ID_USAGE_NOTICE, CN_COMMAND, nullptr, nullptr));
    usage.Attach(HWND());
    usage.Destroy();
    EXPECT_EQ(usage.GetRecorder(), nullptr);
}

}  // namespace
