// The started program with its real screens on a fresh program folder, as shipped: the hint of the
// day and the screen's introduction open by themselves, and the help menu offers a screen's
// introduction only where there is one.
#include "platform/ini/PrivateProfile.h"
#include "platform/window/CmdUI.h"
#include "platform/window/MessageLoop.h"
#include "screens/IntroPopupDlg.h"
#include "shell/TipsAndHints.h"
#include "shell/Hints.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "tests/support/CommandUpdate.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FirstVisit : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        keepIntroductions = true;
        MakeProgramFolder(true);
        // As shipped: the fixture turns the hint off for other tests.
        WritePrivateProfileString("Hints", "ShowHint", "1", Ini().c_str());
        IntroPopupDlg::SetAnswerHook([this](IntroPopupDlg& popup) {
            ++popups;
            popup.SendMessage(WM_COMMAND, IDOK, 0);
        });
    }
    void TearDown() override
    {
        IntroPopupDlg::SetAnswerHook({});
        ShellAppTest::TearDown();
    }
    std::string Ini() const { return programFolder + "/MRDT.ini"; }
    // What the menu's update pass answers for the command (true when it leaves the item alone).
    bool CommandEnabled(UINT id) const { return testsupport::CommandEnabled(&Running().Window(), id); }
    int popups = 0;
};

TEST_F(FirstVisit, TheHintAndTheScreensIntroductionOpenByThemselves)
{
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_NE(Running().Tips().GetHints(), nullptr);
    ASSERT_NE(Running().Tips().GetHints()->GetDialog(), nullptr);
    EXPECT_TRUE(Running().Tips().GetHints()->GetDialog()->IsWindowVisible());
    platform::AdvanceTime(1000);
    platform::PumpMessages();
    const int view = Services()->GetCurrentViewId();
    ASSERT_TRUE(view == VIEW_READING || view == VIEW_THEATER) << view;
    EXPECT_EQ(popups, 1);
    // OK with the box clear keeps it showing on the next visit; this visit shows it once.
    platform::AdvanceTime(1000);
    platform::PumpMessages();
    EXPECT_EQ(popups, 1);
    char value[8] = {};
    GetPrivateProfileString("ShowPopup", view == VIEW_READING ? "PopupReading" : "PopupTheater", "", value,
                            sizeof value, Ini().c_str());
    EXPECT_STREQ(value, "1");
}

TEST_F(FirstVisit, TheScreensIntroductionItemIsGrayedWhereThereIsNone)
{
    WritePrivateProfileString("Hints", "ShowHint", "0", Ini().c_str());
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    platform::AdvanceTime(1000);
    platform::PumpMessages();
    EXPECT_TRUE(CommandEnabled(ID_HELP_POPUP_OF_VIEW)) << Services()->GetCurrentViewId();
    Services()->SwitchView(VIEW_TEXT);
    platform::PumpMessages();
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    EXPECT_FALSE(CommandEnabled(ID_HELP_POPUP_OF_VIEW));
    Services()->SwitchView(VIEW_READING);
    platform::PumpMessages();
    EXPECT_TRUE(CommandEnabled(ID_HELP_POPUP_OF_VIEW));
}

}  // namespace
