// The score report dialog made from the resource module's template 639 on the started program:
// its views, pages and labels, the details and hints of a result, the show-scores check box,
// closing, and the activities screen opening it with the stored results; the "g" line a result
// leaves in the pending usage file.
#include "activities/screens/BarChartWnd.h"
#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/GameScoresDlg.h"
#include "activities/screens/GameView.h"
#include "activities/screens/PrintDetails.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameScore.h"
#include "foundation/ResourceLanguage.h"
#include "learner/GameScoreTable.h"
#include "learner/LearnerProfile.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/UserInput.h"
#include "platform/gdi/fake/RecordingPrinter.h"
#include "platform/menu/Menu.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "screens/KestrelView.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/resource.h"
#include "tests/activities/TestGames.h"
#include "tests/shell/SharedProgram.h"
#include "ui/FontManager.h"
#include "ui/controls/HintWnd.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A result of `player` with `score` percent, played on segments 5 to 12 (play-on 2).
GameScore* MakeResult(const char* player, int score, int day)
{
    // The caller owns the new result: the suite hands it to a list, while the range test uses it
    // alone and deletes it itself.
    auto* result = new GameScore;
    result->mUser = player;
    result->mGame = "Word Quiz";
    result->mScore = score;
    result->mPlayOn = 2;
    // Segments are stored counted from zero, so 4 and 11 show in the details as "Segments: 5 to
    // 12".
    result->mFromSeg = 4;
    result->mToSeg = 11;
    std::snprintf(result->mDateText, sizeof result->mDateText, "%d March 2006", day);
    std::snprintf(result->mTimeText, sizeof result->mTimeText, "%s", "14:05");
    return result;
}

// The checks are read from the dialog's menu, not from its buttons; a dialog without a menu counts
// as unchecked.
bool IsChecked(CDialog& dialog, UINT id)
{
    CMenu* menu = dialog.GetMenu();
    return menu && (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// A control that does not exist counts as hidden, so a false result alone does not prove that the
// control is there.
bool IsShown(CDialog& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
    return control && control->IsWindowVisible();
}

// Each test starts from the same two lists, and their order matters: the tests name results by
// index, so index 1 of Anna's list is her 75% of 14 March. A change to the values or the order in
// SetUp changes the texts, bar counts and indices expected below.
class ScoreReport : public shelltest::SharedProgramSuite {
protected:
    // The report takes its fonts from the font manager that the language module's loading makes.
    static void SetUpTestSuite()
    {
        // Has to come before the base class starts the program, because the language module is
        // loaded there and its fonts need a manager to go into.
        InstallFontManager();
        SharedProgramSuite::SetUpTestSuite();
    }

    void SetUp() override
    {
        SharedProgramSuite::SetUp();
        // The player's results newest first (15, 14, 13 March); all players' best first.
        playerScores.Append(MakeResult("Anna", 60, 15));
        playerScores.Append(MakeResult("Anna", 75, 14));
        playerScores.Append(MakeResult("Anna", 50, 13));
        // The blanks around the name are there for the status bar test, which expects "Player:
        // Bert;" without them.
        titleScores.Append(MakeResult("  Bert  ", 95, 10));
        titleScores.Append(MakeResult("Anna", 75, 14));
    }

    // Runs the report with the steps, then closes it with 1150 when it is still open.
    INT_PTR Run(GameScoresDlg& report, const std::function<void(GameScoresDlg&)>& step)
    {
        // The script is queued before the report runs, because Run is modal and comes back only
        // when the report has closed. That is also why a step can capture the test's locals by
        // reference: they are still alive when it runs, and filled in when Run returns.
        platform::DialogScript::Add({[=](CDialog& d) {
            auto& shown = dynamic_cast<GameScoresDlg&>(d);
            step(shown);
            // A step may have ended the report already, as the closing tests do; a click on 1150
            // after that would disturb the result code they check.
            if (shown.InModalLoop())
                platform::ClickDialogButton(d, GameScoresDlg::kClose);
        }});
        return report.Run("Word Quiz", "Demo Title", "Anna", titleScores, playerScores);
    }

    // The report works on these lists themselves, not on copies: the tests compare its shown list
    // with their addresses. As members of the fixture they outlive the report made in a test.
    GameScoreList playerScores;
    GameScoreList titleScores;
};

TEST_F(ScoreReport, OpensOnThePlayersChartWithLabelsAndNewestResultOnTheRight)
{
    GameScoresDlg report(Services()->FrameWindow());
    // The expectations sit inside the step, so a report that never opened would pass them all
    // unseen; this flag catches that.
    bool ran = false;
    Run(report, [&](GameScoresDlg& d) {
        ran = true;
        EXPECT_EQ(d.GetView(), GameScoresDlg::kPlayer);
        EXPECT_EQ(d.GetPage(), GameScoresDlg::kChart);
        EXPECT_EQ(d.GetShownList(), &playerScores);
        EXPECT_EQ(d.GetCaptionLine1(), "Scores of Anna");
        EXPECT_EQ(d.GetCaptionLine2(), "Activity: Word Quiz");
        for (UINT id : {GameScoresDlg::kPlayerView, GameScoresDlg::kLabelsOn, GameScoresDlg::kChartPage})
            EXPECT_TRUE(IsChecked(d, id)) << id;
        for (UINT id : {GameScoresDlg::kAllPlayersView, GameScoresDlg::kLabelsOff, GameScoresDlg::kTablePage})
            EXPECT_FALSE(IsChecked(d, id)) << id;
        EXPECT_FALSE(IsShown(d, GameScoresDlg::kPlayerView)) << "only the button to the other view shows";
        EXPECT_TRUE(IsShown(d, GameScoresDlg::kAllPlayersView));
        ASSERT_NE(d.Chart(), nullptr);
        EXPECT_TRUE(d.Chart()->IsWindowVisible());
        EXPECT_FALSE(d.Table()->IsWindowVisible());
        EXPECT_TRUE(d.Chart()->AreLabelsShown());
        ASSERT_EQ(d.Chart()->GetBarCount(), 3);
        // Bars count from the left and results from the newest, so with three bars the last one,
        // bar 2, holds result 0.
        EXPECT_EQ(d.Chart()->GetBarResult(2), 0) << "the newest result is the rightmost bar";
        // The chart lies between the captions and the buttons, above the status bar.
        RECT chart;
        // Both rectangles are in screen coordinates, so their edges can be compared directly.
        d.Chart()->GetWindowRect(&chart);
        RECT bar;
        d.StatusBar()->GetWindowRect(&bar);
        EXPECT_LT(chart.bottom, bar.top);
        EXPECT_TRUE(d.StatusBar()->IsWindowVisible());
    });
    EXPECT_TRUE(ran);
}

// One run of menu commands on a freshly opened report, which starts in the player view, on the
// chart, with labels on. The other fields are the state expected after the last command; whatever
// the commands do not touch must still have its opening value.
struct CommandCase {
    std::vector<UINT> commands;
    int view;
    int page;
    bool labels;
    std::vector<UINT> checked;
    std::vector<UINT> unchecked;
};

class ScoreReportCommands : public ScoreReport, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ScoreReportCommands, SwitchViewsPagesAndLabelsWithOneCheckedItemEach)
{
    const CommandCase& c = GetParam();
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        // SendMessage returns only after the command has been handled, so the state can be read
        // right after the loop.
        for (UINT command : c.commands)
            d.SendMessage(WM_COMMAND, command, 0);
        EXPECT_EQ(d.GetView(), c.view);
        EXPECT_EQ(d.GetPage(), c.page);
        EXPECT_EQ(d.Chart()->AreLabelsShown(), c.labels);
        EXPECT_EQ(d.Chart()->IsWindowVisible(), c.page == GameScoresDlg::kChart);
        EXPECT_EQ(d.Table()->IsWindowVisible(), c.page == GameScoresDlg::kTable);
        for (UINT id : c.checked)
            EXPECT_TRUE(IsChecked(d, id)) << id;
        for (UINT id : c.unchecked)
            EXPECT_FALSE(IsChecked(d, id)) << id;
        EXPECT_EQ(d.GetShownList(), c.view == GameScoresDlg::kPlayer ? &playerScores : &titleScores);
        // The hidden page has to follow as well: in the cases that stay on the chart, the table
        // must still have been given the new view's list and mode, or a later switch to it would
        // show the old results.
        EXPECT_EQ(d.Table()->GetList(), d.GetShownList()) << "the table shows the same results";
        EXPECT_EQ(d.Table()->GetListMode(), c.view == GameScoresDlg::kAllPlayers ? 1 : 0);
    });
}

// The cases come in pairs for view, page and labels: one command alone, then the same command
// followed by its opposite, which must bring the report back to its opening state.
INSTANTIATE_TEST_SUITE_P(Commands, ScoreReportCommands,
                         ::testing::Values(CommandCase{{GameScoresDlg::kAllPlayersView},
                                                       GameScoresDlg::kAllPlayers,
                                                       GameScoresDlg::kChart,
                                                       true,
                                                       {GameScoresDlg::kAllPlayersView},
                                                       {GameScoresDlg::kPlayerView}},
                                           CommandCase{{GameScoresDlg::kAllPlayersView, GameScoresDlg::kPlayerView},
                                                       GameScoresDlg::kPlayer,
                                                       GameScoresDlg::kChart,
                                                       true,
                                                       {GameScoresDlg::kPlayerView},
                                                       {GameScoresDlg::kAllPlayersView}},
                                           CommandCase{{GameScoresDlg::kTablePage},
                                                       GameScoresDlg::kPlayer,
                                                       GameScoresDlg::kTable,
                                                       true,
                                                       {GameScoresDlg::kTablePage},
                                                       {GameScoresDlg::kChartPage}},
                                           CommandCase{{GameScoresDlg::kTablePage, GameScoresDlg::kChartPage},
                                                       GameScoresDlg::kPlayer,
                                                       GameScoresDlg::kChart,
                                                       true,
                                                       {GameScoresDlg::kChartPage},
                                                       {GameScoresDlg::kTablePage}},
                                           CommandCase{{GameScoresDlg::kLabelsOff},
                                                       GameScoresDlg::kPlayer,
                                                       GameScoresDlg::kChart,
                                                       false,
                                                       {GameScoresDlg::kLabelsOff},
                                                       {GameScoresDlg::kLabelsOn}},
                                           CommandCase{{GameScoresDlg::kLabelsOff, GameScoresDlg::kLabelsOn},
                                                       GameScoresDlg::kPlayer,
                                                       GameScoresDlg::kChart,
                                                       true,
                                                       {GameScoresDlg::kLabelsOn},
                                                       {GameScoresDlg::kLabelsOff}}));

TEST_F(ScoreReport, TheAllPlayersViewShowsTheBestResultOnTheRightWithoutASecondCaption)
{
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        d.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        // In this view the activity's name moves up from the second caption line to the first,
        // which leaves the second empty.
        EXPECT_EQ(d.GetCaptionLine1(), "All players: Word Quiz");
        EXPECT_EQ(d.GetCaptionLine2(), "");
        ASSERT_EQ(d.Chart()->GetBarCount(), 2);
        // The same rule as in the player view, with two bars: bar 1 is the last and holds result
        // 0, here Bert's 95%.
        EXPECT_EQ(d.Chart()->GetBarResult(1), 0) << "the best result is the rightmost bar";
        EXPECT_TRUE(IsShown(d, GameScoresDlg::kPlayerView));
        EXPECT_FALSE(IsShown(d, GameScoresDlg::kAllPlayersView));
    });
}

TEST_F(ScoreReport, LongNamesAreKeptWholeInTheCaptions)
{
    // A name of 300 characters shows any cut that a shorter fixed buffer would make.
    const std::string activity(300, 'a');
    GameScoresDlg report(Services()->FrameWindow());
    std::string line1;
    std::string line2;
    // The fixture's Run always passes "Word Quiz", so this test queues its own script and runs the
    // report itself.
    platform::DialogScript::Add({[&](CDialog& d) {
        auto& shown = dynamic_cast<GameScoresDlg&>(d);
        // The second line is read first, because the activity's name stands there only in the
        // player view; the switch below moves it to the first line.
        line2 = shown.GetCaptionLine2();
        shown.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        line1 = shown.GetCaptionLine1();
    }});
    report.Run(activity, "Demo Title", "Anna", titleScores, playerScores);
    EXPECT_EQ(line2, "Activity: " + activity);
    EXPECT_EQ(line1, "All players: " + activity);
}

TEST_F(ScoreReport, AClickedBarShowsAllOfItsResultAndThenNoBarIsHighlighted)
{
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        // The click message is sent straight to the report without a mouse on the chart, so the
        // highlight is set by hand to give the report something to take away.
        d.Chart()->SetHighlight(1);
        // The message carries the index of a result in the shown list, so 1 is Anna's 75% of 14
        // March.
        d.SendMessage(BarChartWnd::WM_SCORES_BAR_CLICKED, 1, 0);
        EXPECT_EQ(d.GetSelected(), playerScores.GetNth(1));
        EXPECT_EQ(d.Chart()->GetHighlight(), -1);
    });
    // The box is looked at after the report has closed; the check for an empty record comes first
    // because back() on an empty one is undefined.
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    const platform::ShownMessageBox& box = platform::MessageBoxScript::Shown().back();
    EXPECT_EQ(box.caption, "Score Details");
    EXPECT_EQ(box.text, "Title: Demo Title\nActivity: Word Quiz\nPlayer: Anna\nDate: 14 March 2006\nTime: 14:05\n"
                        "Score: 75%\nSegments: 5 to 12\n")
        << "the range's first and last segment plus 1";
}

// The play-on value chooses the last line of the details: 0 and 1 give the segments, as 2 does in
// the clicked bar test, 3 and 4 a list name under two different labels, and the other values tried
// here no line at all.
struct RangeCase {
    int playOn;
    const char* line;  // the details' last line; empty: no range line
};

class ScoreDetailsRange : public ScoreReport, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScoreDetailsRange, FollowsThePlayOnValue)
{
    GameScore* result = MakeResult("Anna", 40, 1);
    result->mPlayOn = GetParam().playOn;
    // The list name is set in every case, so the cases without it show that the play-on value
    // decides, not whether a name is present.
    std::snprintf(result->mListName, sizeof result->mListName, "%s", "My words");
    GameScoresDlg report(Services()->FrameWindow());
    // The text is made without running the dialog, from the result and the title, activity or
    // player the report holds at this point; only the last line is compared.
    const std::string text = report.DetailsText(*result);
    delete result;
    // The text ends with a line feed, so the search starts one character before it to find the end
    // of the line above. In "Score: 40%\nSegments: 5 to 12\n", 29 characters, it starts at 27,
    // finds the line feed at 10 and takes the text from 11 on.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    // Without a range line the score is the last line, so finding it there proves that nothing was
    // added after it.
    const std::string expected = *GetParam().line ? std::string(GetParam().line) + "\n" : "Score: 40%\n";
    EXPECT_EQ(last, expected) << text;
}

INSTANTIATE_TEST_SUITE_P(PlayOn, ScoreDetailsRange,
                         ::testing::Values(RangeCase{0, "Segments: 5 to 12"}, RangeCase{1, "Segments: 5 to 12"},
                                           RangeCase{3, "Check-word list: My words"},
                                           RangeCase{4, "Word list: My words"}, RangeCase{5, ""}, RangeCase{-1, ""}));

TEST_F(ScoreReport, TheStatusBarFollowsTheHoveredBarInEachView)
{
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        // The player view names the score and the date, the all-players view the player and the
        // score; hovering also selects the result, as a click does.
        d.SendMessage(BarChartWnd::WM_SCORES_BAR_HOVERED, 1, 0);
        EXPECT_EQ(d.StatusBar()->GetPaneText(0), "Score: 75%    Date: 14 March 2006");
        d.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        d.SendMessage(BarChartWnd::WM_SCORES_BAR_HOVERED, 0, 0);
        EXPECT_EQ(d.StatusBar()->GetPaneText(0), "Player: Bert;    Score: 95%") << "the name without its blanks";
        EXPECT_EQ(d.GetSelected(), titleScores.GetNth(0));
        EXPECT_EQ(d.BarText(-1), "");
        // Index 2 would be valid in Anna's list of three, but the list shown now has two results,
        // so the limit must come from the current view.
        EXPECT_EQ(d.BarText(2), "") << "no third result in this view";
    });
}

TEST_F(ScoreReport, TheHintStaysInsideTheDialogAndGoesOnRequest)
{
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        RECT window;
        // The cursor goes 2 pixels inside the bottom right corner, where a hint placed beside it
        // would stick out unless the report moves it back.
        d.GetWindowRect(&window);
        ::SetCursorPos(window.right - 2, window.bottom - 2);
        EXPECT_EQ(d.SendMessage(BarChartWnd::WM_SCORES_BAR_HINT, 0, 0), 1);
        ASSERT_NE(d.Hint(), nullptr);
        EXPECT_TRUE(d.Hint()->IsWindowVisible());
        EXPECT_EQ(d.Hint()->GetText(), "Score: 60%    Date: 15 March 2006");
        RECT hint;
        d.Hint()->GetWindowRect(&hint);
        EXPECT_LE(hint.right, window.right);
        EXPECT_LE(hint.bottom, window.bottom);
        // The hint must fit by being moved, not by being squeezed to almost nothing.
        EXPECT_GT(hint.right - hint.left, 8);
        EXPECT_EQ(d.SendMessage(BarChartWnd::WM_SCORES_HINT_ENDED, 0, 0), 1);
        EXPECT_FALSE(d.Hint()->IsWindowVisible());
        // Anna has results 0 to 2, so 7 is refused with 0 and must not bring the hidden hint back.
        EXPECT_EQ(d.SendMessage(BarChartWnd::WM_SCORES_BAR_HINT, 7, 0), 0) << "no such result";
        EXPECT_FALSE(d.Hint()->IsWindowVisible());
    });
}

TEST_F(ScoreReport, APlayerWithoutResultsGetsAnEmptyChartWhereClicksDoNothing)
{
    // Emptied before the report is made, so that it opens on no results instead of losing them
    // while open.
    playerScores.DeleteAll();
    GameScoresDlg report(Services()->FrameWindow());
    // The boxes are counted before and after, so any recorded earlier do not matter.
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    Run(report, [&](GameScoresDlg& d) {
        EXPECT_EQ(d.Chart()->GetBarCount(), 0);
        // Two ways to click are tried: a real mouse message on the chart, which has no bar to hit,
        // and the chart's own message with index 0, which is out of range in an empty list.
        d.Chart()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
        d.SendMessage(BarChartWnd::WM_SCORES_BAR_CLICKED, 0, 0);
        // Delivers anything the clicks have posted while the report is still open; without it a
        // box opened by a posted message could be missed.
        platform::PumpMessages();
    });
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), boxes);
}

TEST_F(ScoreReport, TheCheckBoxAndItsLabelSetTheShowScoresFlag)
{
    GameScoresDlg report(Services()->FrameWindow());
    // Set before the report runs, because the box takes its tick from this flag when the dialog
    // opens.
    report.SetShowScores(true);
    Run(report, [&](GameScoresDlg& d) {
        CWnd* box = d.GetDlgItem(GameScoresDlg::kShowScoresBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_CHECKED) << "ticked from the flag";
        EXPECT_EQ(box->GetWindowTextString(), "") << "its text is painted beside it";
        // Paints at once, so that the label's rectangle is read after the label has been drawn.
        d.Invalidate(TRUE);
        d.UpdateWindow();
        const RECT label = d.GetLabelRect();
        ASSERT_GT(label.right, label.left);
        const POINT middle{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        // The click goes to the dialog, not to the check box: the label is only painted, so the
        // dialog itself must see that the point lies in it and change both flag and tick.
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
        EXPECT_FALSE(d.GetShowScores());
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_UNCHECKED);
        // The same x but 30 pixels below the label, so only the height puts this click outside.
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, label.bottom + 30));
        EXPECT_FALSE(d.GetShowScores()) << "a click beside the label changes nothing";
        // The flag has gone from true to false through the label and stayed there; this click on
        // the box itself turns it back to true.
        platform::ClickDialogButton(d, GameScoresDlg::kShowScoresBox);
    });
    EXPECT_TRUE(report.GetShowScores()) << "ticked again before closing";
}

TEST_F(ScoreReport, ThePrintItemsPrintTheShownResultsAndShowThePagePrinted)
{
    platform::gdi::RecordingPrinter printer;
    // The backend is a plain pointer to this local printer, so it is set back to null before the
    // test ends.
    platform::gdi::SetPrinterBackend(&printer);
    GameScoresDlg report(Services()->FrameWindow());
    int pageAfterTable = 0;
    int pageAfterChart = 0;
    bool labelsAfterChart = false;
    Run(report, [&](GameScoresDlg& d) {
        d.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        // The print command opens a modal print dialog inside the report's own script, so its
        // answer must be queued first, one for each print.
        platform::DialogScript::Add({[](CDialog& print) { print.EndDialog(IDOK); }});
        d.SendMessage(WM_COMMAND, GameScoresDlg::kPrintTable, 0);
        pageAfterTable = d.GetPage();
        EXPECT_EQ(d.Table()->GetList(), &titleScores);
        // The labels are switched off so that the chart print has to turn them on again by itself.
        d.SendMessage(WM_COMMAND, GameScoresDlg::kLabelsOff, 0);
        platform::DialogScript::Add({[](CDialog& print) { print.EndDialog(IDOK); }});
        d.SendMessage(WM_COMMAND, GameScoresDlg::kPrintChart, 0);
        pageAfterChart = d.GetPage();
        labelsAfterChart = d.Chart()->AreLabelsShown();
    });
    platform::gdi::SetPrinterBackend(nullptr);
    EXPECT_EQ(pageAfterTable, GameScoresDlg::kTable);
    EXPECT_EQ(pageAfterChart, GameScoresDlg::kChart);
    EXPECT_TRUE(labelsAfterChart) << "the chart prints with its labels";
    ASSERT_EQ(printer.Documents().size(), 2u);
    EXPECT_EQ(printer.Documents()[0]->pages.size(), 1u) << "two results fit on one page";
    EXPECT_EQ(printer.Documents()[1]->pages.size(), 1u);
}

TEST_F(ScoreReport, TheHelpButtonOpensHelpContext440)
{
    // The calls are kept in a record outside the report, so it is cleared to make sure the last
    // one comes from this test.
    platform::ClearHelpCalls();
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) { d.SendMessage(WM_COMMAND, ID_HELP_INDEX, 0); });
    ASSERT_FALSE(platform::HelpCalls().empty());
    EXPECT_EQ(platform::HelpCalls().back().command, HELP_CONTEXT);
    EXPECT_EQ(platform::HelpCalls().back().data, 440u);
}

struct CloseCase {
    // Picks the way of closing in the test below; a text without a branch of its own, such as
    // "ended", falls to the last one, which ends the dialog directly.
    const char* how;
    UINT resultCode;
};

class ScoreReportClosing : public ScoreReport, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ScoreReportClosing, SetsTheResultCodeAndGivesTheFontsBack)
{
    const std::string how = GetParam().how;
    FontManager* fonts = GetFontManager();
    ASSERT_NE(fonts, nullptr);
    // Counted before the report exists, so the fonts it takes are not in the number.
    const int before = fonts->GetLiveFontCount();
    GameScoresDlg report(Services()->FrameWindow());
    Run(report, [&](GameScoresDlg& d) {
        EXPECT_TRUE(d.HoldsFonts());
        if (how == "1205")
            d.SendMessage(WM_COMMAND, GameScoresDlg::kCloseOther, 0);
        else if (how == "1150")
            platform::ClickDialogButton(d, GameScoresDlg::kClose);
        else if (how == "escape")
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        else if (how == "close box")
            d.SendMessage(WM_CLOSE);
        else
            d.EndDialog(IDCANCEL);
    });
    // The two close commands leave their own numbers as the result code, and the other ways leave
    // IDCANCEL.
    EXPECT_EQ(report.GetResultCode(), GetParam().resultCode);
    // The report object still exists here, so the fonts must be given back by the closing itself
    // and not by the destructor.
    EXPECT_FALSE(report.HoldsFonts());
    EXPECT_EQ(fonts->GetLiveFontCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScoreReportClosing,
                         ::testing::Values(CloseCase{"1205", 1205}, CloseCase{"1150", 1150},
                                           CloseCase{"escape", IDCANCEL}, CloseCase{"close box", IDCANCEL},
                                           CloseCase{"ended", IDCANCEL}));

TEST(PendingScoreLine, IsReadBackAsItWasWritten)
{
    GameScore score;
    std::snprintf(score.mCode, sizeof score.mCode, "%s", "CR");
    std::snprintf(score.mReportDate, sizeof score.mReportDate, "%s", "2026-12-15");
    score.mScore = 66;
    // The player and the title code are passed beside the score and come before its own fields in
    // the line; mUser of the score stays unset.
    const std::string line = FormatPendingScoreLine("web\tuser", std::string(40, 'T'), score);
    EXPECT_EQ(line, "g\tweb user\t" + std::string(35, 'T') + "\t2026-12-15\tCR\t66\n")
        << "a tab in a text would shift the fields; the title code keeps 35 characters";
    GameScore back;
    ASSERT_TRUE(ParsePendingScoreLine(line, back));
    // The tab was written as a blank, so the name comes back with the blank: that change is not
    // undone by reading.
    EXPECT_EQ(back.mUser, "web user");
    EXPECT_STREQ(back.mReportDate, "2026-12-15");
    EXPECT_STREQ(back.mCode, "CR");
    EXPECT_EQ(back.mScore, 66);
}

}  // namespace

// ---- The activities screen opens the report with the stored results ----

namespace {

class ScoreReportFromScreen : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        // This state outlives a single program run, so it is reset before the start and again
        // after the program has been taken down, for the tests that follow.
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        view = dynamic_cast<GameView*>(Running().GetScreen(VIEW_GAME));
        ASSERT_NE(view, nullptr);
        // The activities must lie in the folder before it is searched, and the last player must be
        // in the settings before the screen is activated.
        testgames::Install(folder, testgames::kComplete, testgames::kComplete);
        WriteMainIniString("Learners", "LastPlayer", "Anna");
        view->FindActivityDllsIn(programFolder + "/");
        view->ActivateScreen();
        platform::PumpMessages();
        // Entries without a file name are passed over; each of the others is chosen in turn, so
        // the last one stays the current activity.
        for (int i = 0; i < view->Activities().Count(); ++i)
            if (!view->Activities()[i].fileName.empty())
                view->ChooseActivity(i);
        // Store uses this number as an index into the activities, so a negative one must stop the
        // test here.
        ASSERT_GE(view->GetCurrentActivity(), 0);
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }
    // Adds one result to those already stored: the player's list is read, the new result is sorted
    // in and the whole list is written back. Game name and title code are taken from the screen,
    // so that its report looks for the same ones.
    void Store(const char* player, int score)
    {
        GameScoreStore& table = app->GetLearnerProfile()->GetGameScores();
        GameScoreList scores;
        const std::string game = view->Activities()[view->GetCurrentActivity()].displayName;
        table.ReadLearnerScores(game, GetCurrentTitleCode(), player, scores);
        auto* result = new GameScore;
        result->mGame = game;
        result->mTitle = GetCurrentTitleCode();
        result->mUser = player;
        result->mScore = score;
        // Stamped before it is added, so that the sorting sees the finished result.
        table.StampScore(*result);
        scores.AddSorted(result);
        table.WriteScores(scores);
    }

    // Belongs to the running program and is only looked up here, so it must not be deleted or used
    // after TearDown.
    GameView* view = nullptr;
};

TEST_F(ScoreReportFromScreen, HighScoresOpensTheReportOnTheStoredResultsAndKeepsTheCheckBox)
{
    Store("Anna", 40);
    Store("Anna", 70);
    Store("Bert", 90);
    WriteMainIniInt("@Misc", "ShowScores", 1);
    // The starting values cannot come from a working report, so a script that never ran fails the
    // checks below.
    int playerResults = -1;
    int allResults = -1;
    bool ticked = false;
    platform::DialogScript::Add({[&](CDialog& d) {
        auto& report = dynamic_cast<GameScoresDlg&>(d);
        playerResults = report.GetShownList()->GetCount();
        report.SendMessage(WM_COMMAND, GameScoresDlg::kAllPlayersView, 0);
        allResults = report.GetShownList()->GetCount();
        ticked = report.GetDlgItem(GameScoresDlg::kShowScoresBox)->SendMessage(BM_GETCHECK) == BST_CHECKED;
        // The box is cleared before the report closes, because the screen writes the setting from
        // the flag the closed report leaves.
        platform::ClickDialogButton(d, GameScoresDlg::kShowScoresBox);
        platform::ClickDialogButton(d, GameScoresDlg::kClose);
    }});
    // Returns only when the scripted report has closed, so the captured values and the setting can
    // be checked at once.
    view->SendMessage(WM_COMMAND, GameOptionsPanel::kHighScoresCommand, 0);
    ASSERT_FALSE(platform::DialogScript::Shown().empty());
    EXPECT_EQ(platform::DialogScript::Shown().back().templateId, GameScoresDlg::kTemplate);
    EXPECT_EQ(playerResults, 2) << "Anna's results";
    EXPECT_EQ(allResults, 3);
    EXPECT_TRUE(ticked) << "from \"ShowScores\"";
    // Starts at -1 so that a missing entry is not taken for the 0 expected.
    int showScores = -1;
    ReadMainIniInt("@Misc", "ShowScores", showScores);
    EXPECT_EQ(showScores, 0) << "written back from the cleared box";
}

}  // namespace
