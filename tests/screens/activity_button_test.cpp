// The activity button window: which picture each button shows as the mouse moves over, presses
// and releases it, the notifications it ignores, names mode, and its off-screen painting.
#include "screens/ActivityBtnWnd.h"

#include "screens/TransparentBtn.h"
#include "tests/screens/BarTestSupport.h"

#include <gtest/gtest.h>

namespace {

using bartest::BarTest;
using Picture = ActivityBtnWnd::Picture;

// The fourth file name repeats the second, so one _SEL bitmap serves two picture slots. Without
// withDisabled the last name is empty, which leaves that button with no disabled picture instead
// of a failed load.
ActivityButtonPictures Pictures(const std::string& family, bool withDisabled)
{
    const std::string prefix = GetAppDirectory() + "KestrelBitmaps\\";
    return ActivityButtonPictures{prefix,
                                  family + "_RES.BMP",
                                  family + "_SEL.BMP",
                                  family + "_CHK.BMP",
                                  family + "_SEL.BMP",
                                  "",
                                  withDisabled ? family + "_DIS.BMP" : ""};
}

class ActivityButtons : public BarTest {
protected:
    // The base SetUp must run first, because it creates the main window that becomes the parent
    // here. The colour scheme behind GetSchemePalette is already loaded by BarEnvironment for the
    // whole run.
    void SetUp() override
    {
        BarTest::SetUp();
        set.palette = GetSchemePalette();
        for (int i = 0; i < 3; ++i)
            set.buttons.push_back(Pictures("ID_BTN_GRAM", i != 2));
        window = std::make_unique<ActivityBtnWnd>(main.get(), 3, set);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a window
        // that was not created.
        ASSERT_TRUE(window->GetSafeHwnd());
        window->MoveWindow(RECT{0, 0, 120, 150}, FALSE);
    }
    void TearDown() override
    {
        // The button window goes before its parent, since BarTest::TearDown destroys main.
        window.reset();
        BarTest::TearDown();
    }
    // The id is a base plus the button's index: 13800 for hover, 13830 for press and 13860 for
    // release, so 13831 presses button 1. SendMessage returns only after the window has handled
    // it, so the picture can be checked on the next line.
    void Send(UINT id) { window->SendMessage(WM_COMMAND, id, 0); }
    std::vector<Picture> Shown() const
    {
        return {window->GetShownPicture(0), window->GetShownPicture(1), window->GetShownPicture(2)};
    }

    ActivityButtonSet set;
    std::unique_ptr<ActivityBtnWnd> window;
};

TEST_F(ActivityButtons, SetUpGivesEveryButtonItsCommandAndTheNormalPicture)
{
    EXPECT_EQ(window->GetButtonCount(), 3);
    EXPECT_EQ(window->GetRowHeight(), 50);
    for (int i = 0; i < 3; ++i) {
        // SetUp never calls SetButtons, so 1800 to 1802 are the commands the window has from its
        // construction.
        EXPECT_EQ(window->GetCommand(i), 1800 + i);
        EXPECT_EQ(window->GetButton(i)->GetClickMessage(), static_cast<UINT>(1800 + i));
        EXPECT_NE(window->GetPicture(i, ActivityBtnWnd::kHover), nullptr);
    }
    EXPECT_EQ(Shown(),
              (std::vector<Picture>{ActivityBtnWnd::kNormal, ActivityBtnWnd::kNormal, ActivityBtnWnd::kNormal}));
    EXPECT_EQ(window->GetHoverIndex(), -1);
    EXPECT_EQ(window->GetSelectedIndex(), -1);
    // Neither construction nor MoveWindow shows the window, so a test that paints has to call
    // ShowWindow itself.
    EXPECT_FALSE(window->IsWindowVisible());
}

TEST_F(ActivityButtons, HoverPressAndReleaseSwitchThePictures)
{
    Send(13801);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kHover);
    Send(13831);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kDown);
    EXPECT_EQ(window->GetSelectedIndex(), 1);
    Send(13861);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kPressed);
    // A hover over the selected button leaves its picture; moving on restores nothing of it.
    Send(13800);
    // The hover went to button 0 just before, so this is a real change of button and not a repeat
    // of the last hover.
    Send(13801);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kPressed);
    Send(13802);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kPressed);
    EXPECT_EQ(window->GetShownPicture(2), ActivityBtnWnd::kHover);
    // Pressing another button gives the previous selection its normal picture again.
    Send(13830);
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kNormal);
    // No release has followed 13830, so button 0 is still at kDown; 13860 would take it on to
    // kPressed.
    EXPECT_EQ(window->GetShownPicture(0), ActivityBtnWnd::kDown);
}

TEST_F(ActivityButtons, MovingToAnotherButtonRestoresThePreviousHover)
{
    Send(13800);
    Send(13802);
    EXPECT_EQ(Shown(),
              (std::vector<Picture>{ActivityBtnWnd::kNormal, ActivityBtnWnd::kNormal, ActivityBtnWnd::kHover}));
    EXPECT_EQ(window->GetHoverIndex(), 2);
}

TEST_F(ActivityButtons, StateFourIgnoresPressesAndReleases)
{
    window->SetButtonState(4);
    Send(13831);
    Send(13861);
    EXPECT_EQ(window->GetSelectedIndex(), -1);
    // Button 1 does have a disabled picture, yet state 4 leaves it at kNormal. With the same
    // state, button 0 shows kDisabled in AnEmptyDisabledNameGivesNoDisabledPicture.
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kNormal);
}

TEST_F(ActivityButtons, NotificationsNamingNoButtonInUseAreIgnored)
{
    // The range ends, and the fourth button of three.
    for (UINT id : {13820u, 13850u, 13880u, 13803u, 13833u, 13863u, 13819u, 13849u, 13879u})
        Send(id);
    // Valid indexes are 0 to 2. Id 13803 would give index 3 and 13819 index 19, so both must be
    // dropped before they are used to look up a button.
    EXPECT_EQ(window->GetHoverIndex(), -1);
    EXPECT_EQ(window->GetSelectedIndex(), -1);
    EXPECT_EQ(Shown(),
              (std::vector<Picture>{ActivityBtnWnd::kNormal, ActivityBtnWnd::kNormal, ActivityBtnWnd::kNormal}));
}

TEST_F(ActivityButtons, AnEmptyDisabledNameGivesNoDisabledPicture)
{
    EXPECT_NE(window->GetPicture(0, ActivityBtnWnd::kDisabled), nullptr);
    // SetUp passes withDisabled as i != 2, so only the third button has the empty name.
    EXPECT_EQ(window->GetPicture(2, ActivityBtnWnd::kDisabled), nullptr);
    window->SetButtonState(4);
    EXPECT_EQ(window->GetShownPicture(0), ActivityBtnWnd::kDisabled);
    // States 8 and 1 change button 0's picture directly, with no press or release sent, and each
    // replaces the picture of the state before.
    window->SetButtonState(8);
    EXPECT_EQ(window->GetShownPicture(0), ActivityBtnWnd::kDown);
    window->SetButtonState(1);
    EXPECT_EQ(window->GetShownPicture(0), ActivityBtnWnd::kPressed);
}

TEST_F(ActivityButtons, SetButtonsWithoutCommandsLeavesThemZero)
{
    const char* names[] = {"One", "Two"};
    // A null command array sets the commands to 0 and does not keep the earlier 1800 and 1801.
    window->SetButtons(2, 0, names, nullptr);
    EXPECT_EQ(window->GetButtonCount(), 2);
    EXPECT_EQ(window->GetCommand(0), 0);
    EXPECT_EQ(window->GetCommand(1), 0);
    const int commands[] = {1805, 1806};
    window->SetButtons(2, 0, nullptr, commands);
    EXPECT_EQ(window->GetCommand(1), 1806);
    EXPECT_EQ(window->GetButton(1)->GetClickMessage(), 1806u);
    // The third button is no longer in use.
    Send(13802);
    // Id 13802 means index 2, which was valid with three buttons but lies outside a count of two.
    EXPECT_EQ(window->GetHoverIndex(), -1);
}

TEST_F(ActivityButtons, AReleaseInNamesModeSendsTheCommandOfTheNameUnderTheMouse)
{
    const int commands[] = {4001, 4002, 4003};
    window->SetButtons(3, 0, nullptr, commands);
    window->SetNamesMode(true);
    window->SetName(0, "First", RECT{0, 0, 100, 20});
    window->SetName(1, "Second", RECT{0, 20, 100, 40});
    // The point (10, 25) falls in the second name's rectangle, rows 20 to 40, although the message
    // goes to button 0. It has to come before the release, which carries no position of its own.
    window->GetButton(0)->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 25));
    // Whatever the main window recorded up to now is dropped, so Commands() below holds only what
    // the release sends.
    main->received.clear();
    Send(13860);
    // The release names button 0, but the command follows the mouse point: the second name has
    // index 1, and commands[1] is 4002.
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{4002});
    EXPECT_EQ(window->GetShownPicture(1), ActivityBtnWnd::kNormal);
    // The selection follows the button in the message, not the name that supplied the command.
    EXPECT_EQ(window->GetSelectedIndex(), 0);
}

TEST_F(ActivityButtons, APanelButtonRowIsAsHighAsItsPicture)
{
    ActivityButtonSet one;
    one.palette = GetSchemePalette();
    one.buttons.push_back(Pictures("ID_BTN_GRAM", true));
    // This constructor takes no count, and the single entry in the set gives one button. The panel
    // is a local, so it is destroyed before TearDown frees its parent.
    ActivityBtnWnd panel(main.get(), one);
    ASSERT_NE(panel.GetPicture(0, ActivityBtnWnd::kNormal), nullptr);
    EXPECT_EQ(panel.GetRowHeight(), panel.GetPicture(0, ActivityBtnWnd::kNormal)->GetHeight());
    EXPECT_EQ(panel.GetButtonCount(), 1);
}

TEST_F(ActivityButtons, PaintsTheGradientWithTheButtonsOverIt)
{
    // Both ends of the gradient are the same blue, so the background has one exact value to
    // compare with.
    window->SetBackgroundColors(RGB(0, 0, 255), RGB(0, 0, 255));
    window->ShowWindow(SW_SHOW);
    window->Invalidate(FALSE);
    window->UpdateWindow();
    // These are the window's own pixels, without its child windows, so the pictures must be drawn
    // by the window itself to be found here.
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(window->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    // Beside the pictures the background shows; on the first picture it does not.
    EXPECT_EQ(pixels->At(119, 149), platform::gdi::PixelOf(RGB(0, 0, 255)));
    const Image* picture = window->GetPicture(0, ActivityBtnWnd::kNormal);
    ASSERT_NE(picture, nullptr);
    int covered = 0;
    for (int y = 1; y <= picture->GetHeight(); ++y)
        for (int x = 0; x < picture->GetWidth(); ++x)
            covered += pixels->At(x, y) != platform::gdi::PixelOf(RGB(0, 0, 255));
    // One pixel that differs from the background is enough; the picture's exact position and
    // content are not checked.
    EXPECT_GT(covered, 0);
}

}  // namespace
