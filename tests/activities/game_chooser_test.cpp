// The activities screen's discovery and chooser on the started program with the demo title: the
// order of the listed activities, the chooser's controls after activation, choosing an activity,
// Enter without a choice, and the player box.
#include "activities/screens/GameView.h"

#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "activities/screens/ListenSpeakView.h"
#include "foundation/AppGlobals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ObjectIds.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Snapshot.h"
#include "platform/window/Paint.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/VideoCtl.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "tests/activities/TestGames.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Draws a window and its visible children (bottom of the z-order first) into `picture`, the
// window's client origin at `origin`.
void Compose(CWnd& window, platform::gdi::PixelBuffer& picture, POINT origin)
{
    // A window without pixels of its own adds nothing here, but its children are still drawn
    // below.
    if (const platform::gdi::PixelBuffer* own = platform::WindowPixels(window.m_hWnd)) {
        for (int y = 0; y < own->Height(); ++y)
            for (int x = 0; x < own->Width(); ++x)
                if (picture.Contains(origin.x + x, origin.y + y))
                    picture.Row(origin.y + y)[origin.x + x] = own->Row(y)[x];
    }
    // GetTopWindow gives the topmost child and GW_HWNDNEXT walks downwards, so the list is
    // reversed before drawing. Otherwise a lower sibling would paint over the one that covers it.
    std::vector<CWnd*> children;
    for (CWnd* child = window.GetTopWindow(); child; child = child->GetNextWindow(GW_HWNDNEXT))
        children.push_back(child);
    std::reverse(children.begin(), children.end());
    for (CWnd* child : children) {
        // A hidden child is skipped with everything inside it, since the recursion never reaches
        // its children.
        if (!child->IsWindowVisible())
            continue;
        // The child's screen position is turned into this window's client coordinates and added to
        // the origin. A child at (10, 20) in a window drawn at (100, 50) starts at (110, 70) of
        // the picture.
        RECT rect{};
        child->GetWindowRect(&rect);
        window.ScreenToClient(&rect);
        Compose(*child, picture, POINT{origin.x + rect.left, origin.y + rect.top});
    }
}

class GameChooser : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        platform::AdvanceTime(300);
        view = dynamic_cast<GameView*>(Running().GetScreen(VIEW_GAME));
        ASSERT_NE(view, nullptr) << "the frame makes the activities screen by its class name";
    }
    void TearDown() override
    {
        // The base class takes the program down first and the state the screens share is reset
        // afterwards. SetUp resets it as well, so no test depends on the one before it.
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }
    // Each installed file is the same complete test module under another name. The settings are
    // "Key=value" lines, and with none the module keeps its defaults.
    void Install(const std::string& file, const std::string& settings = {})
    {
        testgames::Install(folder, testgames::kComplete, file, settings);
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        // The built-in dictations have no file name, so they appear under their display name and
        // the modules under their file.
        for (int i = 0; i < view->GetActivityCount(); ++i)
            names.push_back(view->GetActivity(i).fileName.empty() ? view->GetActivity(i).displayName
                                                                  : view->GetActivity(i).fileName);
        return names;
    }
    bool Warned(const std::string& text) const
    {
        // The whole text must match; a box that only contains it does not count.
        for (const auto& shown : platform::MessageBoxScript::Shown())
            if (shown.text == text)
                return true;
        return false;
    }

    GameView* view = nullptr;
};

TEST_F(GameChooser, TheTitleOpenFindsTheTwoDictationsInAFolderWithoutModules)
{
    EXPECT_TRUE(view->HasActivities());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Word Dictation", "Sentence Dictation"}));
}

TEST_F(GameChooser, SortKeysPlaceTheModulesAroundTheDictations)
{
    // QVGC with key 10 comes first. QVGA and QVGB both keep the default key, and of these equals
    // the later name stands in front. Word Dictation follows them, QVGE with key 50 comes after
    // it, and Sentence Dictation closes the list. QVGQUIZD.DLL is installed too but must not be
    // listed.
    Install("QVGA.dll");
    Install("QVGB.dll");
    Install("QVGC.dll", "SortKey=10\n");
    Install("QVGE.dll", "SortKey=50\n");
    Install("QVGQUIZD.DLL");
    view->FindActivityDlls();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"QVGC.dll", "QVGB.dll", "QVGA.dll", "Word Dictation", "QVGE.dll",
                                                  "Sentence Dictation"}));
    EXPECT_EQ(view->GetActivity(0).displayName, "Sample Activity");
    EXPECT_EQ(view->GetActivity(0).rangeFlags, 15);
    // The unary plus hands the macro a plain value instead of a reference to the record's field;
    // the other checks of record fields do the same.
    EXPECT_EQ(+view->GetActivity(2).record.mSortKey, 20) << "the default key, on the screen's zero-filled host record";
    EXPECT_EQ(+view->GetActivity(3).record.mBuiltInKind, 3);
    EXPECT_FALSE(view->IsModuleLoaded()) << "every module is unloaded after its probe";
}

TEST_F(GameChooser, FindingAgainKeepsOneOwnerOfEachSharedInputRecord)
{
    Install("QVGA.dll");
    view->FindActivityDlls();
    // The id is kept from the first run because the second run replaces the list it came from. An
    // id of 0 means there was no shared record, and then there is nothing to look up.
    const uint32_t first = view->GetActivity(0).record.mSharedInput;
    view->FindActivityDlls();
    if (first != 0) {
        EXPECT_EQ(platform::ObjectFromId<SharedInputRecord>(first), nullptr) << "the first run's copy is freed";
    }
    // Every entry that refers to a shared record must also be marked as its owner after the second
    // run.
    for (int i = 0; i < view->GetActivityCount(); ++i) {
        if (view->GetActivity(i).record.mSharedInput != 0) {
            EXPECT_EQ(+view->GetActivity(i).record.mOwnsSharedInput, 1) << i;
        }
    }
}

TEST_F(GameChooser, ActivationShowsTheChooserWithItsFirstText)
{
    Install("QVGA.dll");
    view->FindActivityDlls();
    Services()->SwitchView(VIEW_GAME);
    platform::PumpMessages();
    EXPECT_TRUE(view->IsChooserShown());
    EXPECT_TRUE(view->HandlesFrameNcClick());
    // -1 means that no activity is chosen; a chosen one is given by its index from 0.
    EXPECT_EQ(view->GetChosenActivity(), -1);
    ASSERT_NE(view->OptionPanel(), nullptr);
    EXPECT_TRUE(view->OptionPanel()->IsWindowVisible());
    EXPECT_EQ(view->OptionPanel()->GetRangeFlags(), 0) << "the first text offers no range";
    ASSERT_NE(view->ActivityButtons(), nullptr);
    // One module and the two dictations make three buttons, so index 2 is the last.
    EXPECT_EQ(view->ActivityButtons()->GetButtonCount(), 3);
    EXPECT_EQ(view->ActivityButtons()->GetCommand(2), 1802);
    EXPECT_EQ(+view->HostRecord().mStartedByButton, 0);
}

TEST_F(GameChooser, ChoosingAnActivityShowsItInTheOptionPanel)
{
    Install("QVGA.dll", "RangeFlags=3\n");
    view->FindActivityDlls();
    Services()->SwitchView(VIEW_GAME);
    // The command is the first choose command plus the activity's index. The module sorts before
    // the dictations, so 0 is QVGA and 1 is Word Dictation.
    view->SendMessage(WM_COMMAND, GameView::kFirstChooseCommand + 0, 0);
    EXPECT_EQ(view->GetChosenActivity(), 0);
    EXPECT_EQ(view->GetCurrentActivity(), 0);
    EXPECT_EQ(view->OptionPanel()->GetRangeFlags(), 3);
    // A dictation takes its options on the dictation panel.
    view->SendMessage(WM_COMMAND, GameView::kFirstChooseCommand + 1, 0);
    EXPECT_EQ(view->GetChosenActivity(), 1);
    EXPECT_FALSE(view->OptionPanel()->IsWindowVisible());
    ASSERT_NE(view->DictationOptions(), nullptr);
    EXPECT_TRUE(view->DictationOptions()->IsWindowVisible());
    // The page has the same number that the Word Dictation entry carries as its mBuiltInKind.
    EXPECT_EQ(view->DictationOptions()->GetPage(), 3);
    // Going back to the module must swap the two panels again, so that they are not both left
    // showing.
    view->SendMessage(WM_COMMAND, GameView::kFirstChooseCommand + 0, 0);
    EXPECT_TRUE(view->OptionPanel()->IsWindowVisible());
    EXPECT_FALSE(view->DictationOptions()->IsWindowVisible());
}

// A picture of the chooser with four test modules, the first chosen, for a person to look at.
TEST_F(GameChooser, WritesAPictureOfTheChooser)
{
    Install("QVGA.dll");
    Install("QVGB.dll");
    Install("QVGC.dll", "SortKey=10\n");
    Install("QVGE.dll", "SortKey=50\n");
    view->FindActivityDlls();
    Services()->SwitchView(VIEW_GAME);
    view->SendMessage(WM_COMMAND, GameView::kFirstChooseCommand + 0, 0);
    platform::PumpMessages();
    // Pending painting is finished here, because Compose only copies pixels that are already
    // drawn.
    view->UpdateWindow();
    RECT client{};
    view->GetClientRect(&client);
    // Without a client area there would be no picture to write, so the test stops here.
    ASSERT_GT(client.right, 0);
    platform::gdi::PixelBuffer picture(client.right, client.bottom);
    Compose(*view, picture, POINT{0, 0});
    const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "activities_chooser.png").string();
    EXPECT_TRUE(platform::gdi::WritePng(picture, picture.Bounds(), path));
    // The test checks only that a file with some content was written; no pixel is compared.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

// The player box is a drop-down box: its window is its selection field, which stays in the row
// above the activity buttons (the 250 it is made with is its list's height).
TEST_F(GameChooser, ThePlayerBoxStaysInTheRowAboveTheActivityButtons)
{
    Services()->SwitchView(VIEW_GAME);
    platform::PumpMessages();
    ASSERT_NE(view->PlayerBox(), nullptr);
    ASSERT_NE(view->ActivityButtons(), nullptr);
    // Both windows are measured in the view's client coordinates, so their edges can be compared
    // with each other.
    const auto placed = [this](CWnd& child) {
        RECT rect{};
        child.GetWindowRect(&rect);
        view->ScreenToClient(&rect);
        return rect;
    };
    const RECT box = placed(*view->PlayerBox());
    EXPECT_TRUE(view->PlayerBox()->IsWindowVisible());
    EXPECT_EQ(box.top, 32);
    EXPECT_EQ(box.right - box.left, 136);
    // The bottom of a RECT lies just outside the window, so an equal value means that the two
    // touch without overlapping.
    EXPECT_LE(box.bottom, placed(*view->ActivityButtons()).top);
}

// The exercises chooser (view 11) after the reading screen: its selector shows, and the video bar
// that the frame brings along stays hidden.
TEST_F(GameChooser, TheExercisesChooserShowsItsSelectorAndNoVideoBar)
{
    // All the screens use this one bar. It is first seen visible on the reading screen, so that
    // finding it hidden later shows a change and not a bar that never appeared.
    VideoCtl* bar = CKestrelView::SharedVideoBar();
    ASSERT_NE(bar, nullptr);
    Services()->SwitchView(4);
    platform::PumpMessages();
    ASSERT_TRUE(bar->IsWindowVisible()) << "the reading screen shows its video bar";
    Services()->SwitchView(VIEW_EXERCISES);
    platform::PumpMessages();
    auto* exercises = dynamic_cast<ListenSpeakView*>(Running().GetScreen(VIEW_EXERCISES));
    ASSERT_NE(exercises, nullptr);
    ASSERT_NE(exercises->GetSelector(), nullptr);
    EXPECT_TRUE(exercises->GetSelector()->IsWindowVisible());
    // The bar has moved to the exercises screen as its child, so it is hidden there and not merely
    // left behind on the reading screen.
    EXPECT_EQ(bar->GetParent(), exercises);
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(GameChooser, EnterBeforeChoosingAsksForAnActivity)
{
    Services()->SwitchView(VIEW_GAME);
    // The key is handed straight to the view, so the test does not depend on which window has the
    // focus.
    view->HandleKeyUp(VK_RETURN, 1, 0);
    EXPECT_TRUE(Warned("Please Select an Activity"));
}

TEST_F(GameChooser, ANewPlayerIsCutToWhatTheScoreTableKeepsAndBecomesTheLastPlayer)
{
    Services()->SwitchView(VIEW_GAME);
    ASSERT_NE(view->PlayerBox(), nullptr);
    // The name has 40 characters; the first 31 are "Alexandrina Victoria of Kent-Sa".
    const std::string longName = "Alexandrina Victoria of Kent-Saxe-Coburg";
    view->PlayerBox()->SetWindowText(longName.c_str());
    // Setting the text does not move the focus, so the test sends the notification itself: the
    // control's id in the low word and the code in the high word.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(GameView::kPlayerBoxId, CBN_KILLFOCUS), 0);
    EXPECT_EQ(view->GetPlayerName(), longName.substr(0, 31));
    char last[64] = {};
    ReadMainIniString("Learners", "LastPlayer", last, sizeof last);
    EXPECT_EQ(std::string(last), longName.substr(0, 31));
    bool added = false;
    for (const std::string& name : app->GetLearnerNames())
        added = added || name == longName.substr(0, 31);
    EXPECT_TRUE(added);
}

TEST_F(GameChooser, APlayerNameThatCannotBeALearnersJoinsNoList)
{
    Services()->SwitchView(VIEW_GAME);
    ASSERT_NE(view->PlayerBox(), nullptr);
    // Blanks, an empty text and the name of a table file are refused alike. The learners are read
    // before and after each one, so an added entry as well as a lost one would show.
    for (const char* name : {" ", "  ", "", "GAMESC.DBF"}) {
        // The brackets make blank names visible in a failure message.
        SCOPED_TRACE(std::string("[") + name + "]");
        const std::vector<std::string> learners = app->GetLearnerNames();
        view->PlayerBox()->SetWindowText(name);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(GameView::kPlayerBoxId, CBN_KILLFOCUS), 0);
        EXPECT_EQ(app->GetLearnerNames(), learners);
    }
}

}  // namespace
