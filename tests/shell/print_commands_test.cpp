// The print commands on a fake host, without a frame: playback stops first; the set-up dialog runs
// with its flags; the printing commands go to the current screen, and to nothing without one.
#include "platform/Geometry.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "shell/PrintCommands.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DialogScript;
using Steps = std::vector<std::string>;

// The frame's side: a frame window and a screen window that records its commands.
class FakeHost : public PrintCommandsHost {
public:
    Steps steps;
    testsupport::RecordingWnd frame;
    testsupport::RecordingWnd screen;
    bool hasScreen = true;

    CWnd* FrameWindow() override { return &frame; }
    CWnd* GetCurrentScreenWindow() const override
    {
        return hasScreen ? const_cast<testsupport::RecordingWnd*>(&screen) : nullptr;
    }
    void StopPlayback(bool) override { steps.push_back("stop"); }
};

class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialogs answer from the script, which runs while the message box script does.
        platform::MessageBoxScript::Start();
        host.screen.watched = {WM_COMMAND};
        ASSERT_TRUE(host.frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 640, 480), HWND(), 0));
        ASSERT_TRUE(
            host.screen.CreateEx(0, nullptr, "screen", WS_CHILD, CRect(0, 0, 640, 480), host.frame.GetSafeHwnd(), 1));
    }
    void TearDown() override
    {
        host.screen.DestroyWindow();
        host.frame.DestroyWindow();
        platform::MessageBoxScript::Stop();
    }
    void Command(UINT id)
    {
        host.steps.clear();
        EXPECT_TRUE(commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    }

    FakeHost host;
    PrintCommands commands{host};
};

TEST_F(PrintCommandsTest, TheSetUpDialogRunsWithItsFlags)
{
    DWORD flags = 0;
    DialogScript::Add({[&](CDialog& dialog) {
        flags = dynamic_cast<CPrintDialog&>(dialog).m_pd.Flags;
        dialog.EndDialog(IDCANCEL);
    }});
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(host.steps, Steps{"stop"});
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].caption, "Print Setup");
    EXPECT_EQ(flags & PrintCommands::kPrintSetupFlags, PrintCommands::kPrintSetupFlags);
    EXPECT_TRUE(flags & PD_PRINTSETUP);
    EXPECT_TRUE(host.screen.Received().empty());
}

TEST_F(PrintCommandsTest, ThePrintingCommandsGoToTheCurrentScreen)
{
    for (UINT id : {UINT{ID_PRINT_TEXT}, UINT{ID_PRINT_NOTES}}) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_EQ(host.steps, Steps{"stop"});
        ASSERT_FALSE(host.screen.Received().empty());
        EXPECT_EQ(host.screen.Received().back().message, UINT{WM_COMMAND});
        EXPECT_EQ(host.screen.Received().back().wParam, WPARAM{id});
    }
    // Without a screen only the playback stops.
    const size_t received = host.screen.Received().size();
    host.hasScreen = false;
    Command(ID_PRINT_TEXT);
    EXPECT_EQ(host.steps, Steps{"stop"});
    EXPECT_EQ(host.screen.Received().size(), received);
}

}  // namespace
