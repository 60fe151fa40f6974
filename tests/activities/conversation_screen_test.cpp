// The conversation practice screen on the started program with the demo title: the start of the
// stand-in "ConPrac.dll" and what it is handed, the screen without a usable module, the tab
// bar request, the sound window's leave sequence, the return to the item, and the close that
// waits for a busy video player.
#include "activities/screens/ConversationView.h"

#include "QVData/QVDoc.h"
#include "learner/ListManager.h"
#include "platform/gdi/TextWatch.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "tests/activities/TestGames.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr UINT kVideoIsOpen = 5000;
// A nonzero answer means busy, zero means that the close may go on.
constexpr UINT kVideoPlayerState = 5106;

// Where a child window lies in its parent's client coordinates.
RECT RectIn(CWnd& child, CWnd& parent)
{
    // GetWindowRect answers in screen coordinates. Subtracting the parent's client origin turns a
    // child placed 26 pixels below the parent's client top into top 26, wherever the frame stands.
    RECT rect{};
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// Compares whole lines, so an expected line must carry its arguments exactly as logged.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs each test on the frame's own conversation screen, with a recording window in place of the
// sound window. A test installs its module first and then activates the screen, because activation
// is what loads it.
class ConversationScreen : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        // The shared windows belong to the class and not to one view, so they are reset here and
        // in TearDown; otherwise a handle from one test would reach the next.
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::AdvanceTime(300);
        view = dynamic_cast<ConversationView*>(Running().GetScreen(VIEW_CONVERSATION));
        ASSERT_NE(view, nullptr) << "the frame makes the conversation screen by its class name";

        ASSERT_TRUE(sound.CreateMessageOnly());
        sound.watched = {WM_SOUNDWINDOW_SET_MODE, WM_SOUNDWINDOW_LEAVE_VIEW_C, WM_SOUNDWINDOW_LEAVE_VIEW_B,
                         WM_SOUNDWINDOW_LEAVE_VIEW_A, WM_SOUNDWINDOW_SET_LAYOUT};
        // Takes a copy of the set, replaces one handle and stores it back, so the frame's other
        // windows, such as the tab bar, stay in place.
        FrameSharedWindows shared = CKestrelView::SharedWindows();
        shared.soundWindow = sound.m_hWnd;
        CKestrelView::SetSharedWindows(shared);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion ended SetUp early, so the view may be
        // null and the windows may not exist. The activity is closed first, while the sound and
        // video windows can still answer it.
        if (view)
            view->CloseActivity();
        if (sound.GetSafeHwnd())
            sound.DestroyWindow();
        if (video.GetSafeHwnd())
            video.DestroyWindow();
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    std::string InstallConversation(const std::string& variant = testgames::kConversation)
    {
        // Keeps the path as well as returning it, since the log checks find the module's log
        // through modulePath.
        return modulePath = testgames::Install(folder, variant, "ConPrac.dll");
    }

    // A video control whose player answers busy to the first `busyAsks` asks.
    void UseVideoControl(int busyAsks)
    {
        ASSERT_TRUE(video.CreateMessageOnly());
        video.answers[kVideoIsOpen] = 1;
        // Each state question raises the counter and sets the answer: with busyAsks 3, questions 1
        // to 3 get 1 and the fourth gets 0.
        video.onMessage = [this, busyAsks](UINT message, WPARAM, LPARAM) {
            if (message == kVideoPlayerState)
                video.answers[kVideoPlayerState] = ++playerAsks > busyAsks ? 1 : 0;
        };
        FrameSharedWindows shared = CKestrelView::SharedWindows();
        shared.videoControl = video.m_hWnd;
        CKestrelView::SetSharedWindows(shared);
    }

    // Read from the module's log and not from the view, so it still works after a screen is gone.
    int DelCalls() const { return static_cast<int>(testgames::LogLines(modulePath, "Del").size()); }

    ConversationView* view = nullptr;
    testsupport::RecordingWnd sound;
    testsupport::RecordingWnd video;
    int playerAsks = 0;
    std::string modulePath;
};

TEST_F(ConversationScreen, StartsTheModuleInTheScreenBelowTheTabBar)
{
    InstallConversation();
    view->ActivateScreen();
    ASSERT_TRUE(view->IsModuleLoaded());
    ASSERT_NE(view->GetPracticeWindow(), nullptr);
    EXPECT_TRUE(Contains(testgames::Log(modulePath), "Create ConversationPractice 1314"));
    EXPECT_EQ(view->GetPracticeWindow()->GetDlgCtrlID(), 1314);
    EXPECT_EQ(RectIn(*view->GetPracticeWindow(), *view).top, ConversationView::kTabBarHeight);
    // The sound window takes the practice layout before the module loads.
    ASSERT_FALSE(sound.Received().empty());
    EXPECT_EQ(sound.Received().front().message, WM_SOUNDWINDOW_SET_LAYOUT);
    EXPECT_EQ(sound.Received().front().lParam, 4);
    // Noted at the start; leaving compares the document's current item with it to decide whether
    // to go back.
    EXPECT_EQ(view->GetReturnItem(), app->GetTitleSession().Document()->GetCurrentItem().mItem);
    EXPECT_EQ(view->HostRecord().mFirstStart, 0) << "cleared once the module was shown";
}

TEST_F(ConversationScreen, TheRequestedDialogGoesToShowOnceThenNoTextIsPassed)
{
    InstallConversation();
    view->SetRequestedDialog(u"Greetings");
    view->ActivateScreen();
    view->DeactivateScreen(VIEW_TEXT);
    EXPECT_EQ(view->GetRequestedDialog(), nullptr) << "freed when the screen is left";
    view->ActivateScreen();
    view->DeactivateScreen(VIEW_TEXT);
    view->ActivateScreen();
    // One line for each of the three activations. Only the first carries the text, because leaving
    // the screen drops the request.
    EXPECT_EQ(testgames::LogLines(modulePath, "Show"),
              (std::vector<std::string>{"Show 5 0 0 Greetings", "Show 5 0 0 (null)", "Show 5 0 0 (null)"}));
}

// Without a usable module the start stops once it found none: no window, nothing left loaded; the
// screen says that conversation practice is not installed, whole, and the tab bar shows again, the
// learner's way to another screen.
struct MissingCase {
    const char* variant;  // null: no "ConPrac.dll" at all
    const char* why;
};

class MissingModule : public ConversationScreen, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingModule, SaysSoAndShowsTheTabBar)
{
    // With a null variant nothing is installed, so the screen finds no file at all.
    if (GetParam().variant)
        InstallConversation(GetParam().variant);
    view->ActivateScreen();
    EXPECT_FALSE(view->IsModuleLoaded()) << GetParam().why;
    EXPECT_EQ(view->GetPracticeWindow(), nullptr) << GetParam().why;
    // Looks for the child by its id as well, which would find a window left behind after the view
    // had dropped its pointer.
    EXPECT_EQ(view->GetDlgItem(1314), nullptr) << GetParam().why;
    CWnd* tabs = CKestrelView::SharedWindows().tabBar;
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsWindowVisible()) << GetParam().why;

    std::u16string drawn;
    bool cut = false;
    // Marks the whole client area for drawing, so the paint message below has something to draw.
    view->InvalidateRect(nullptr, TRUE);
    // The watcher holds references to the locals above, so the previous one must be put back
    // before this test returns.
    platform::gdi::TextWatcher previous = platform::gdi::WatchDrawnText([&](const platform::gdi::DrawnText& text) {
        drawn.append(text.codes.begin(), text.codes.end());
        // A space after each piece lets a sentence drawn word by word still be found as a whole.
        drawn += u' ';
        cut = cut || text.Cut();
    });
    view->SendMessage(WM_PAINT);
    platform::gdi::WatchDrawnText(std::move(previous));
    EXPECT_NE(drawn.find(u"Conversation practice is not installed."), std::u16string::npos) << GetParam().why;
    EXPECT_FALSE(cut) << GetParam().why;

    // Leaving the screen still restores the sound window.
    view->DeactivateScreen(VIEW_TEXT);
    EXPECT_EQ(sound.Messages().back(), static_cast<UINT>(WM_SOUNDWINDOW_SET_LAYOUT));
}

// The cases fail at different depths: no file to load, a module that Load refuses but keeps
// loaded, and one that loads well and fails only when its window is made. All must end with
// nothing loaded.
INSTANTIATE_TEST_SUITE_P(Cases, MissingModule,
                         ::testing::Values(MissingCase{nullptr, "no file"},
                                           MissingCase{testgames::kNoDoSize, "a required export is missing"},
                                           MissingCase{testgames::kThrows, "New throws"}));

TEST_F(ConversationScreen, TheTabBarRequestMovesThePracticeWindow)
{
    InstallConversation();
    view->ActivateScreen();
    ASSERT_NE(view->GetPracticeWindow(), nullptr);
    CWnd* tabs = CKestrelView::SharedWindows().tabBar;
    struct Step {
        WPARAM show;
        int top;
    };
    // Hiding, showing and hiding again checks both directions: the practice window goes to 0, down
    // to 26, and back to 0.
    for (const Step step : {Step{0, 0}, Step{1, 26}, Step{0, 0}}) {
        EXPECT_EQ(view->SendMessage(activity_host::WM_SET_TAB_BAR_VISIBLE, step.show, 0), 1);
        EXPECT_EQ(RectIn(*view->GetPracticeWindow(), *view).top, step.top) << step.show;
        if (tabs) {
            EXPECT_EQ(tabs->IsWindowVisible() != FALSE, step.show != 0);
        }
    }
}

TEST_F(ConversationScreen, LeavingRestoresTheSoundWindowInOrderAndSkipsAnUnchangedItem)
{
    InstallConversation();
    view->ActivateScreen();
    testsupport::RecordingWnd main;
    ASSERT_TRUE(main.CreateMessageOnly());
    main.watched = {WM_GOTO_ITEM};
    CWnd* frame = app->m_pMainWnd;
    // The recorder stands in for the main window only during the leave. No assertion may come
    // between the swap and the restore, since an early return would leave the application pointing
    // at a destroyed local.
    app->m_pMainWnd = &main;
    sound.log = nullptr;
    // Messages from the activation are already recorded; counting from here keeps only those sent
    // by the leave.
    const size_t before = sound.Received().size();
    view->DeactivateScreen(VIEW_TEXT);
    app->m_pMainWnd = frame;

    std::vector<UINT> leave;
    for (size_t i = before; i < sound.Received().size(); ++i)
        leave.push_back(sound.Received()[i].message);
    EXPECT_EQ(leave, (std::vector<UINT>{5739, 5732, 5728, 5725, 5742}));
    EXPECT_EQ(sound.Received()[before].wParam, 1u) << "mode 1 after the practice";
    // Layout 0 undoes the practice layout 4 that the start had set.
    EXPECT_EQ(sound.Received().back().lParam, 0);
    EXPECT_TRUE(main.Received().empty()) << "the item did not change";
    EXPECT_FALSE(view->IsModuleLoaded());
    EXPECT_EQ(DelCalls(), 1);
    main.DestroyWindow();
}

TEST_F(ConversationScreen, LeavingAfterTheItemMovedGoesBackToIt)
{
    InstallConversation();
    view->ActivateScreen();
    QVDoc* document = app->GetTitleSession().Document();
    const int started = document->GetCurrentItem().mItem;
    // FindNextWord changes its argument, so it gets a copy and the starting item stays available
    // for the comparison.
    int32_t moved = started;
    ASSERT_TRUE(document->FindNextWord(moved));
    // Must follow the activation: moved earlier, the new item would itself become the return item
    // and no request would be sent.
    document->SetCurrentItem(moved);
    testsupport::RecordingWnd main;
    ASSERT_TRUE(main.CreateMessageOnly());
    main.watched = {WM_GOTO_ITEM};
    CWnd* frame = app->m_pMainWnd;
    app->m_pMainWnd = &main;
    view->DeactivateScreen(VIEW_TEXT);
    app->m_pMainWnd = frame;
    ASSERT_EQ(main.Received().size(), 1u);
    EXPECT_EQ(main.Received()[0].lParam, started);
    main.DestroyWindow();
}

TEST_F(ConversationScreen, ABusyVideoPlayerPostponesTheCloseToTheThirdTick)
{
    UseVideoControl(3);
    InstallConversation();
    view->ActivateScreen();
    ASSERT_TRUE(view->IsModuleLoaded());
    // Questions asked during the start do not count, so the three busy answers all fall on the
    // close.
    playerAsks = 0;
    // Asks once, hears busy and returns with the module still loaded; the retries then come with
    // the timer.
    view->CloseActivity();
    EXPECT_EQ(DelCalls(), 0);
    for (int tick = 1; tick <= 2; ++tick) {
        platform::AdvanceTime(100);
        EXPECT_EQ(DelCalls(), 0) << "tick " << tick;
        EXPECT_TRUE(view->IsModuleLoaded()) << "tick " << tick;
    }
    platform::AdvanceTime(100);
    EXPECT_EQ(DelCalls(), 1);
    EXPECT_FALSE(view->IsModuleLoaded());
    // One question at the close and one at each of the three ticks: busy, busy, busy, free.
    EXPECT_EQ(playerAsks, 4);
    // Enough time for five more ticks, so a timer left running would have its chance to delete
    // twice.
    platform::AdvanceTime(500);
    EXPECT_EQ(DelCalls(), 1) << "no further retry";
}

TEST_F(ConversationScreen, MessagesReachThePracticeWindow)
{
    InstallConversation();
    view->ActivateScreen();
    ASSERT_NE(view->GetPracticeWindow(), nullptr);
    EXPECT_EQ(view->SendMessage(WM_APP_ACTIVATED), 1);
    EXPECT_EQ(view->SendMessage(WM_APP_DEACTIVATED), 1);
    view->ShowHelpPopup(false);
    view->PostPositionChanged();
    view->StopActivity();
    // Delivers what was posted and not sent, so the log is complete before it is read.
    platform::PumpMessages();
    const std::vector<std::string> messages = testgames::LogLines(modulePath, "Message");
    for (const char* expected :
         {"Message 3043 0 0", "Message 6589 0 0", "Message 1509 0 0", "Message 5088 0 0", "Message 5711 0 0"})
        EXPECT_TRUE(Contains(messages, expected)) << expected;
    EXPECT_EQ(view->GetHelpContext(0), 270);
}

}  // namespace

namespace {

TEST_F(ConversationScreen, AScreenDestroyedWhileItsModuleRunsDeletesWhatTheModuleMade)
{
    InstallConversation();
    // A second screen beside the fixture's own, which stays inactive here, so the one Del line can
    // only come from this screen.
    auto* screen = new ConversationView;  // deleted with its window
    ASSERT_TRUE(screen->Create(AfxRegisterWndClass(CS_DBLCLKS), "Practice", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300},
                               Services()->FrameWindow(), 61));
    screen->ActivateScreen();
    ASSERT_TRUE(screen->IsModuleLoaded());
    // The pointer is dangling after this call, so what follows reads only the log.
    screen->DestroyWindow();
    EXPECT_EQ(DelCalls(), 1);
}

}  // namespace
