// Running an activity on the started program with a title of twelve segments and the test modules: the
// minimum segments against a from-to range, a corrected typed range, the refusals of a module that
// throws or fails its start, the words met, the return to the item, the frame's keyboard and hints
// commands reaching the running activity, and the keyboard callback, which never outlives its
// module, and a result the learners' folder refuses.
#include "activities/screens/GameView.h"

#include "QVData/QVDoc.h"
#include "activities/CFromToBox.h"
#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/GameResultDlg.h"
#include "dbase/d4all.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameScore.h"
#include "learner/GameScoreTable.h"
#include "shell/LearnerPreferences.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "platform/controls/UserInput.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "tests/activities/TestGames.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FailingFolders.h"
#include "tests/support/RecordingWnd.h"
#include "tools/titlewriter/TitleDescription.h"
#include "ui/keyboard/InputServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// This is the same command that a from-to box posts when it takes the focus.
constexpr UINT kFromToRange = 9602;
// This and the next number are ids of texts in the program's resources, read through ResourceText.
constexpr UINT kRefused = 35179;
constexpr UINT kRangeCorrected = 35166;
constexpr int kTitleSegments = 12;

// A title of twelve segments of three words each.
std::string LongTitleDescription()
{
    std::string text = "version 3\nshort \"Douze\"\nname \"Douze\"\nlanguage \"French\"\ntarget \"English\"\n";
    // Segments are named from 1, as a learner types them, while the document and the record count
    // them from 0.
    for (int segment = 1; segment <= kTitleSegments; ++segment) {
        const std::string n = std::to_string(segment);
        text += "segment \"Segment " + n + "\"\n";
        text += "word \"un" + n + "\" meaning \"one\"\nspace\nword \"deux" + n + "\" meaning \"two\"\nspace\n";
        text += "word \"trois" + n + "\" meaning \"three\"\npunct \".\"\npara\n";
    }
    return text;
}

class GameRun : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        MakeProgramFolder(false);
        const std::string title = programFolder + "/FE01LONG.QV6";
        ASSERT_TRUE(titlewriter::WriteTitleFile(titlewriter::ParseDescription(LongTitleDescription()), title));
        ASSERT_TRUE(Start({"FE01LONG.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::AdvanceTime(300);
        view = dynamic_cast<GameView*>(Running().GetScreen(VIEW_GAME));
        ASSERT_NE(view, nullptr) << "the frame makes the activities screen by its class name";
        // The document gives the index of the last segment, counted from 0, so one is added: 11
        // becomes 12.
        segments = app->GetTitleSession().Document()->GetLastSegment() + 1;
    }
    void TearDown() override
    {
        // The view is null when SetUp stopped early. Otherwise a running activity is ended while
        // the program and its windows still exist.
        if (view)
            view->CancelActivity();
        // The callback is shared by the whole process, so it is cleared here and cannot reach into
        // the next test.
        SetKeyboardVisibilityCallback(nullptr);
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    // Lists `variant` as the only module and shows it in the chooser.
    void Choose(const std::string& variant, const std::string& settings = {})
    {
        // The variant's name also serves as its file name. The path is kept because Calls reads
        // the module's log through it, even after the module is unloaded.
        modulePath = testgames::Install(folder, variant, variant, settings);
        view->FindActivityDllsIn(programFolder + "/");
        view->ActivateScreen();
        platform::PumpMessages();
        // The dictations have no file name, so the loop passes over them and chooses the module
        // wherever its sort key has put it.
        for (int i = 0; i < view->Activities().Count(); ++i)
            if (!view->Activities()[i].fileName.empty())
                view->ChooseActivity(i);
        // A failed ASSERT leaves only this helper and the calling test runs on, so the tests check
        // the running state for themselves.
        ASSERT_GE(view->GetCurrentActivity(), 0) << "the module is listed";
    }
    void TypeRange(int from, int to)
    {
        GameOptionsPanel* panel = view->OptionPanel();
        ASSERT_NE(panel, nullptr);
        // The from-to choice is made first, because the texts alone do not change the range mode.
        // Nothing here leaves a field, so a wrong range stays as typed until Start.
        panel->SendMessage(WM_COMMAND, kFromToRange, 0);
        panel->FromBox()->SetWindowText(std::to_string(from).c_str());
        panel->ToBox()->SetWindowText(std::to_string(to).c_str());
    }
    // The command is sent and not posted, so the start or its refusal is complete when this
    // returns.
    void PressStart() { view->SendMessage(WM_COMMAND, GameView::kStartCommand, 0); }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::MessageBoxScript::Shown())
            texts.push_back(box.text);
        return texts;
    }
    bool WasShown(UINT id) const
    {
        // The text is compared whole, so this suits only messages without numbers filled in. The
        // message about a corrected range has to be built first.
        const std::vector<std::string> texts = Shown();
        return std::find(texts.begin(), texts.end(), ResourceText(id)) != texts.end();
    }
    // The count runs over the module's whole log, so a later check in the same test sees the
    // earlier calls as well.
    int Calls(const std::string& start) const
    {
        return static_cast<int>(testgames::LogLines(modulePath, start).size());
    }

    GameView* view = nullptr;
    std::string modulePath;
    int segments = 0;
};

TEST_F(GameRun, AModuleWantingTenSegmentsIsRefusedOnNineAndStartedOnTen)
{
    ASSERT_EQ(segments, kTitleSegments);
    // The word minimum is set to 0 so that only the number of segments can cause the refusal.
    Choose(testgames::kComplete, "MinimumSegments=10\nMinimumWords=0\n");
    TypeRange(1, 9);
    PressStart();
    EXPECT_TRUE(WasShown(kRefused));
    EXPECT_FALSE(view->IsActivityRunning());
    EXPECT_TRUE(view->IsChooserShown());
    // The module is not left loaded after the refusal, and the chooser stays usable: the second
    // start below works from the same panel.
    EXPECT_FALSE(view->IsModuleLoaded());
    EXPECT_EQ(Calls("New"), 0) << "a refused module is never made";

    TypeRange(1, 10);
    PressStart();
    EXPECT_TRUE(view->IsActivityRunning());
    EXPECT_FALSE(view->IsChooserShown());
    ASSERT_NE(view->GetActivityWindow(), nullptr);
    EXPECT_EQ(view->GetActivityWindow()->GetDlgCtrlID(), 1314);
    EXPECT_EQ(+view->HostRecord().mRangeMode, 2);
    // The typed 1 to 10 is kept as 0 to 9, counted from 0 and with both ends included. That makes
    // exactly the ten segments asked for.
    EXPECT_EQ(+view->HostRecord().mFirstSegment, 0);
    EXPECT_EQ(+view->HostRecord().mLastSegment, 9);
    EXPECT_EQ(+view->HostRecord().mStartedByButton, 1);
    EXPECT_EQ(+view->GetMenuRequest().mEnablePlay, 1) << "the module's menu request";
    EXPECT_EQ(+view->GetMenuRequest().mAccelerators, 4);
    EXPECT_EQ(Calls("Show 5 0 0 (null)"), 1);
}

TEST_F(GameRun, AReversedTypedRangeRunsOnTheWholeTitleAfterTheMessage)
{
    Choose(testgames::kComplete, "MinimumWords=0\n");
    TypeRange(5, 3);
    PressStart();
    const std::vector<std::string> texts = Shown();
    ASSERT_EQ(texts.size(), 1u);
    char expected[256];
    // The text is filled with the range as typed and then the range used instead: 5, 3, 1 and 12.
    std::snprintf(expected, sizeof expected, ResourceText(kRangeCorrected).c_str(), 5, 3, 1, segments);
    EXPECT_EQ(texts[0], expected);
    ASSERT_TRUE(view->IsActivityRunning());
    EXPECT_EQ(+view->HostRecord().mFirstSegment, 0);
    EXPECT_EQ(+view->HostRecord().mLastSegment, segments - 1);
    // The corrected range must reach the document too and not only the record given to the module.
    EXPECT_EQ(app->GetTitleSession().Document()->GetRangeFirstSegment(), 0);
    EXPECT_EQ(app->GetTitleSession().Document()->GetRangeLastSegment(), segments - 1);
}

TEST(GameRunRange, TypedRangesAreCorrectedToTheTitle)
{
    struct Case {
        int from, to, segments, wantFrom, wantTo;
        bool corrected;
    };
    // An end outside the title is moved to the nearest segment: 0 to 4 becomes 1 to 4, and 3 to 12
    // becomes 3 to 10. A reversed range is not swapped but replaced by the whole title, so 5 to 3
    // becomes 1 to 10. 10 to 10 is a single segment and stays as it is.
    for (const Case c :
         {Case{2, 5, 10, 2, 5, false}, Case{5, 3, 10, 1, 10, true}, Case{0, 4, 10, 1, 4, true},
          Case{3, 12, 10, 3, 10, true}, Case{-2, 40, 10, 1, 10, true}, Case{10, 10, 10, 10, 10, false}}) {
        const GameView::StartRange r = GameView::CorrectTypedRange(c.from, c.to, c.segments);
        EXPECT_EQ(r.from, c.wantFrom) << c.from << "-" << c.to;
        EXPECT_EQ(r.to, c.wantTo) << c.from << "-" << c.to;
        EXPECT_EQ(r.corrected, c.corrected) << c.from << "-" << c.to;
    }
}

struct RefusalCase {
    const char* variant;
    bool created;
};

// GameRun is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class StartRefusal : public GameRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StartRefusal, ShowsTheMessageAndTheChooserWithNothingLoaded)
{
    Choose(GetParam().variant, "MinimumWords=0\n");
    PressStart();
    EXPECT_TRUE(WasShown(kRefused));
    EXPECT_FALSE(view->IsActivityRunning());
    EXPECT_TRUE(view->IsChooserShown());
    EXPECT_FALSE(view->IsModuleLoaded());
    EXPECT_EQ(view->GetActivityWindow(), nullptr);
    // Whichever way the module fails, the start must stop before its window is created.
    EXPECT_EQ(Calls("Create"), 0) << "never created";
    // The mark of a start by the button must be 0 again, as it was before the start was tried.
    EXPECT_EQ(+view->HostRecord().mStartedByButton, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, StartRefusal,
                         ::testing::Values(RefusalCase{testgames::kThrows, false},
                                           RefusalCase{testgames::kStartFails, false}));

TEST_F(GameRun, AWordMetTwiceIsReportedOnce)
{
    Choose(testgames::kComplete, "MinimumWords=0\n");
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    // The repeated 12 is answered with 1 like the others; only the list shows that it was already
    // known.
    for (LPARAM word : {12, 7, 12})
        EXPECT_EQ(view->SendMessage(activity_host::WM_WORD_MET, 0, word), 1);
    std::vector<int32_t> words;
    // Walking the list moves its current position, 'F' going to the first word and 'N' to the
    // next, so the const has to be cast away.
    WORDLIST& list = const_cast<WORDLIST&>(view->GetReportWords());
    for (int32_t* w = list.Get('F'); w; w = list.Get('N'))
        words.push_back(*w);
    // The words come back in ascending order and not in the order in which they were met.
    EXPECT_EQ(words, (std::vector<int32_t>{7, 12}));
}

TEST_F(GameRun, TheModulesEndWithoutAnItemGoesBackToTheItemOfTheActivation)
{
    QVDoc* document = app->GetTitleSession().Document();
    Choose(testgames::kComplete, "MinimumWords=0\n");
    const int activated = view->GetReturnItem();
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    // The document is moved on to another word, so that the item of the activation and the current
    // item differ. Otherwise the test could not tell which of the two the view went back to.
    int32_t moved = document->GetCurrentItem().mItem;
    ASSERT_TRUE(document->FindNextWord(moved));
    document->SetCurrentItem(moved);
    testsupport::RecordingWnd main;
    ASSERT_TRUE(main.CreateMessageOnly());
    main.watched = {WM_GOTO_ITEM};
    CWnd* frame = app->m_pMainWnd;
    // The recording window stands in as the main window for this one message, so the request to go
    // to an item lands in its log instead of moving the real frame.
    app->m_pMainWnd = &main;
    EXPECT_EQ(view->SendMessage(activity_host::WM_ACTIVITY_ENDED, 0, 0), 1);
    // The real frame is put back before the next ASSERT; a failure there would otherwise leave the
    // program pointing at a local window that is gone.
    app->m_pMainWnd = frame;
    ASSERT_EQ(main.Received().size(), 1u);
    EXPECT_EQ(main.Received()[0].lParam, activated);
    EXPECT_FALSE(view->IsActivityRunning());
    EXPECT_TRUE(view->IsChooserShown());
    EXPECT_FALSE(view->IsModuleLoaded());
    EXPECT_EQ(Calls("Del"), 1);
    main.DestroyWindow();
}

// The frame's keyboard and hints commands on the activities screen reach the running activity:
// the keyboard's new value with 6593, the hints' new state in its record and 6592.
TEST_F(GameRun, TheFramesKeyboardAndHintsCommandsReachTheRunningActivity)
{
    // Choose talks to the view directly. The frame has to be switched as well, because its
    // commands must go to the screen it holds as current.
    Services()->SwitchView(VIEW_GAME);
    platform::PumpMessages();
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_GAME);
    Choose(testgames::kComplete, "MinimumWords=0\n");
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    LearnerPreferences& preferences = app->GetPreferences();
    // The expected value is the opposite of the present one, so the test works with the keyboard
    // shown or hidden at the start.
    const int keyboard = preferences.mShowKeyboard == 1 ? 0 : 1;
    Running().Window().SendMessage(WM_COMMAND, ID_TOGGLE_KEYBOARD, 0);
    ASSERT_EQ(preferences.mShowKeyboard, keyboard);
    EXPECT_EQ(Calls("Message 6593 0 " + std::to_string(keyboard)), 1);

    ASSERT_TRUE(Services()->AreHintsOn());
    // The record has to start at 1, or the 0 checked after the command would prove nothing.
    ASSERT_EQ(+view->HostRecord().mToggle1397, 1) << "the frame's hints state when the activity started";
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_TOOLS, 0);
    EXPECT_FALSE(Services()->AreHintsOn());
    EXPECT_EQ(+view->HostRecord().mToggle1397, 0);
    // The hints message carries no state, only the record does. Both switches therefore leave the
    // same line in the log, and the second one raises the count from 1 to 2.
    EXPECT_EQ(Calls("Message 6592 0 0"), 1);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_TOOLS, 0);
    EXPECT_EQ(+view->HostRecord().mToggle1397, 1);
    EXPECT_EQ(Calls("Message 6592 0 0"), 2);
}

// The module's keyboard callback is taken away before its module goes, however it goes.
class KeyboardCallback : public GameRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyboardCallback, IsRemovedBeforeTheModuleIsUnloaded)
{
    Choose(testgames::kComplete, "MinimumWords=0\n");
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    // The call reaches the module through the callback and leaves one line in its log. This shows
    // that the callback was installed, without which the later check would pass for nothing.
    ShowKeyboard(true, false);
    EXPECT_EQ(Calls("KeyboardVisibilityOverride"), 1) << "installed while the activity runs";
    const std::string way = GetParam();
    // The module goes in three ways: the learner cancels, the module reports its end, or the
    // screen is left for another one.
    if (way == "cancel")
        view->SendMessage(WM_COMMAND, GameView::kCancelCommand, 0);
    else if (way == "ended")
        view->SendMessage(activity_host::WM_ACTIVITY_ENDED, 0, 0);
    else
        view->DeactivateScreen(VIEW_TEXT);
    // The test stops here if the module is still loaded, since the next call tells something only
    // once it is gone.
    ASSERT_FALSE(view->IsModuleLoaded());
    ShowKeyboard(false, false);  // would call into the unloaded module
    EXPECT_EQ(Calls("KeyboardVisibilityOverride"), 1);
}

// A finished activity's result: the dialog for the player "Default" (or none, or when asked for),
// and the result stored for the player either way.
struct ResultCase {
    const char* lastPlayer;
    int showScores;
    bool dialog;
    // When the dialog appears, the name typed into it wins over the last player, so even Bert's
    // result goes to Anna. Without a dialog the last player gets it.
    const char* storedFor;
};

class ActivityResult : public GameRun, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ActivityResult, IsStoredAfterTheDialogWhenItIsDue)
{
    const ResultCase& c = GetParam();
    WriteMainIniString("Learners", "LastPlayer", c.lastPlayer);
    WriteMainIniInt("@Misc", "ShowScores", c.showScores);
    Choose(testgames::kComplete, "MinimumWords=0\n");
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    ActivityExchangeRecord& record = view->HostRecord();
    // Two right answers out of three are 66.67 percent, stored as 66: the fraction is cut off, not
    // rounded.
    record.mRightAnswers = 2;
    record.mQuestions = 3;
    // The script is prepared for every case, also for those in which no dialog may appear. It
    // types a name, ticks the box that stops the dialog and closes with OK.
    platform::DialogScript::Add({[](CDialog& d) {
        platform::TypeText(d, GameResultDlg::kPlayerBox, "Anna");
        platform::ClickDialogButton(d, GameResultDlg::kDontShowBox);
        platform::ClickDialogButton(d, IDOK);
    }});
    // Only dialogs shown after this point count, so the size of the record is compared and not its
    // content.
    const size_t before = platform::DialogScript::Shown().size();
    EXPECT_EQ(view->SendMessage(activity_host::WM_RESULT_READY), 1);
    const bool shown = platform::DialogScript::Shown().size() > before;
    EXPECT_EQ(shown, c.dialog);
    if (shown) {
        int showScores = -1;
        ReadMainIniInt("@Misc", "ShowScores", showScores);
        EXPECT_EQ(showScores, 0) << "the learner ticked the box";
    }
    GameScoreList scores;
    app->GetLearnerProfile()->GetGameScores().ReadLearnerScores(
        view->Activities()[view->GetCurrentActivity()].displayName, GetCurrentTitleCode(), c.storedFor, scores);
    ASSERT_EQ(scores.GetCount(), 1);
    EXPECT_EQ(scores.Get('F')->mScore, 66);
    EXPECT_EQ(scores.Get('F')->mPlayOn, 0);
}

// A result that the learners' folder refuses to take (a folder made read-only to this learner):
// the learner is told once, the result waits, and the next result stores both.
TEST_F(GameRun, AResultTheFolderRefusesIsToldOnceAndStoredWithTheNextOne)
{
    WriteMainIniString("Learners", "LastPlayer", "Bert");
    WriteMainIniInt("@Misc", "ShowScores", 0);
    Choose(testgames::kComplete, "MinimumWords=0\n");
    PressStart();
    ASSERT_TRUE(view->IsActivityRunning());
    ActivityExchangeRecord& record = view->HostRecord();
    record.mRightAnswers = 2;
    record.mQuestions = 3;
    const std::string game = view->Activities()[view->GetCurrentActivity()].displayName;
    // The table is a parameter because the scores are read twice: first through the learner's
    // profile, later through a table opened afresh on the folder.
    auto stored = [&](GameScoreStore& table) {
        GameScoreList scores;
        table.ReadLearnerScores(game, GetCurrentTitleCode(), "Bert", scores);
        std::vector<int> percents;
        for (GameScore* s = scores.Get('F'); s; s = scores.Get('N'))
            percents.push_back(s->mScore);
        // The percents are sorted so that the check does not depend on the order in which the
        // scores are kept.
        std::sort(percents.begin(), percents.end());
        return percents;
    };
    const size_t boxesBefore = Shown().size();
    {
        // The folder refuses only inside this block; when the object goes, the next result can be
        // written.
        testsupport::RefusingFolder refusing(programFolder + "/CfgData");
        // If the folder still took files the test would prove nothing, so it stops here.
        ASSERT_TRUE(refusing.Refuses());
        EXPECT_EQ(view->SendMessage(activity_host::WM_RESULT_READY), 1);
    }
    const std::vector<std::string> shown = Shown();
    // Only the boxes that came after the start are looked at, and there must be exactly one.
    const std::vector<std::string> boxes(shown.begin() + static_cast<std::ptrdiff_t>(boxesBefore), shown.end());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Your score could not be saved in the folder\n", 0), 0u) << boxes[0];
    // The result did not reach the folder, yet reading through the profile gives it back, so the
    // learner sees it as if it were saved.
    EXPECT_EQ(stored(app->GetLearnerProfile()->GetGameScores()), (std::vector<int>{66})) << "read as saved";

    // Three out of three gives 100, and saving it has to bring the waiting 66 along.
    record.mRightAnswers = 3;
    EXPECT_EQ(view->SendMessage(activity_host::WM_RESULT_READY), 1);
    EXPECT_EQ(Shown().size(), boxesBefore + 1) << "the second save told nothing";
    // A separate engine and table read what is really in the folder, past anything the profile
    // still holds in memory.
    CODE4 engine;
    code4initLow(&engine, nullptr, 6001);
    {
        // The table lives in an inner block so that it is gone before its engine is shut down
        // below.
        GameScoreTable table;
        table.SetEngine(&engine);
        ASSERT_TRUE(table.Open(programFolder + "/CfgData/"));
        EXPECT_EQ(stored(table), (std::vector<int>{66, 100}));
    }
    code4initUndo(&engine);
}

// The demo title with two bytes of its header damaged opens, but its current word is not valid:
// leaving the activities screen, which reads it, shows the error once and takes the learner back
// to the title selection with the program whole, its tab bar and menu bar as after any return
// there.
class DamagedTitle : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }
    // Each top-level menu item's text and whether it is grayed.
    std::vector<std::string> MenuBar() const
    {
        std::vector<std::string> items;
        const HMENU bar = ::GetMenu(Running().Window().GetSafeHwnd());
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            char text[64] = {};
            ::GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            // The grayed state becomes part of the text, so one comparison of two lists covers
            // both the names and the states of the menus.
            const bool grayed = (::GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
            items.push_back(std::string(text) + (grayed ? " (grayed)" : ""));
        }
        return items;
    }
};

TEST_F(DamagedTitle, LeavingTheActivitiesScreenShowsTheErrorOnceAndTheTitleSelectionWhole)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    // The entry is copied, because the session gives up its title next and the copy is needed to
    // open it again.
    const CTitleListItem entry = Services()->GetTitleSession().Entry();
    Running().GiveUpTitle();
    // The menu bar is recorded once after an ordinary return to the title selection; the return
    // after the error is measured against it.
    const std::vector<std::string> selectionMenus = MenuBar();
    {
        // Opening for both reading and writing keeps the existing content, so two bytes are
        // replaced in place and the file keeps its length. The block closes the stream, so the
        // change is in the file before the title is opened again.
        std::fstream title(programFolder + "/FE01DEMO.QV6", std::ios::in | std::ios::out | std::ios::binary);
        title.seekp(212);
        title.write("\x0b\x0b", 2);
        ASSERT_TRUE(title.good());
    }
    Services()->GetTitleSession().Entry() = entry;
    Services()->GetTitleSession().Open(entry.mPath);
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen()) << "the damage shows only later";

    // The record is cleared so that the single box expected below can only come from entering and
    // leaving the screen.
    platform::MessageBoxScript::ClearRecord();
    Services()->SwitchView(VIEW_GAME);
    platform::PumpMessages();
    Services()->SwitchView(VIEW_READING);
    platform::PumpMessages();
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // Only the beginning of the text is compared, so whatever follows it in the box is left open.
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text.rfind("Current word not valid!", 0), 0u);
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    // A modal box disables its owner while it shows; the frame has to be usable again afterwards.
    EXPECT_TRUE(Running().Window().IsWindowEnabled());
    CWnd* tabs = Running().Windows().tabBar;
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsWindowVisible());
    // The tab bar has to be a child of the title selection's window again and not stay with the
    // screen that was left.
    EXPECT_EQ(tabs->GetParent(), Running().GetScreen(VIEW_TITLE_SELECTION)->GetScreenWindow());
    EXPECT_EQ(MenuBar(), selectionMenus);
    // The error must not end the program, so no exit status may have been recorded.
    EXPECT_TRUE(exitStatuses.empty());
}

// "Default" counts only in exactly this spelling: "default" is a player like any other and gets no
// dialog. Bert is asked only when ShowScores is 1.
INSTANTIATE_TEST_SUITE_P(Players, ActivityResult,
                         ::testing::Values(ResultCase{"Default", 0, true, "Anna"}, ResultCase{"", 0, true, "Anna"},
                                           ResultCase{"default", 0, false, "default"},
                                           ResultCase{"Bert", 1, true, "Anna"}, ResultCase{"Bert", 0, false, "Bert"}));

INSTANTIATE_TEST_SUITE_P(Ways, KeyboardCallback, ::testing::Values("cancel", "ended", "leave"));

}  // namespace
