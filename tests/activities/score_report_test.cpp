// The score report's pieces that need no window: the result's percentage and the player rules,
// the bar chart's geometry on the screen and on a printer page, the hint's placement and the
// table's short date.
#include "activities/screens/BarChartWnd.h"
#include "activities/screens/GameResultDlg.h"
#include "activities/screens/GameScoresDlg.h"
#include "activities/screens/PrintDetails.h"
#include "screens/ActivityExchangeRecord.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameScore.h"
#include "platform/controls/UserInput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "shell/KestrelApp.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "tests/shell/SharedProgram.h"
#include "tests/support/RecordingWnd.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The division drops the fraction: 2 of 3 is 66.67 and gives 66, not 67. With no questions the
// answer is 0 whatever the right answers are, so the 5 of 0 case must not divide.
TEST(GameResult, PercentIsTruncatedAndZeroWithoutQuestions)
{
    EXPECT_EQ(game_result::ScorePercent(3, 4), 75);
    EXPECT_EQ(game_result::ScorePercent(2, 3), 66);
    EXPECT_EQ(game_result::ScorePercent(0, 0), 0);
    EXPECT_EQ(game_result::ScorePercent(5, 0), 0);
    EXPECT_EQ(game_result::ScorePercent(4, 4), 100);
}

// The comparison is exact and respects case. "Default" and the empty name force the dialog, while
// "default" counts as a player's own name just as "Anna" does.
TEST(GameResult, OnlyTheExactDefaultPlayerOrNoneForcesTheDialog)
{
    EXPECT_TRUE(game_result::ForcesDialog("Default"));
    EXPECT_TRUE(game_result::ForcesDialog(""));
    EXPECT_FALSE(game_result::ForcesDialog("default"));
    EXPECT_FALSE(game_result::ForcesDialog("Anna"));
}

// In the web editions a result goes to the usage file offline, and online when the server could
// not take it (so it is sent later); a sent or refused one does not.
TEST(GameResult, OnlyAResultTheServerCouldNotTakeWaitsInTheUsageFile)
{
    // One row of the table below: the mode, the server's answer and whether the result must be
    // kept for later.
    struct Case {
        int mode;
        long answer;
        bool kept;
    };
    // The usage file mode keeps the result with answer 0. The send-now mode drops it for 0 and 403
    // and keeps it for 500 and 12029. Mode 0 keeps nothing, even with the answer 12029 that is
    // kept when sending at once.
    for (const Case& c : {Case{game_result::kUsageFileMode, 0, true}, Case{game_result::kSendNowMode, 0, false},
                          Case{game_result::kSendNowMode, 403, false}, Case{game_result::kSendNowMode, 500, true},
                          Case{game_result::kSendNowMode, 12029, true}, Case{0, 12029, false}})
        EXPECT_EQ(game_result::KeepsForLater(c.mode, c.answer), c.kept) << c.mode << " " << c.answer;
}

// Both sides of the limit are tested, so moving it by one in either direction fails here.
TEST(GameResult, NamesOfNineteenCharactersAreTakenAndTwentyRefused)
{
    EXPECT_TRUE(game_result::IsNameAccepted(std::string(19, 'n')));
    EXPECT_FALSE(game_result::IsNameAccepted(std::string(20, 'n')));
}

// A newest-first list of results dated day 1 (oldest) to day `count` (newest).
void FillByDate(GameScoreList& scores, int count)
{
    // Days are added oldest first, so the newest-first order that the tests see comes from
    // AddSorted and not from the order of the calls.
    for (int day = 1; day <= count; ++day) {
        // The list takes the pointer through AddSorted, and nothing in these tests deletes it.
        auto* score = new GameScore;
        char date[16];
        // Months of 28 days keep the date strings rising with the day: day 27 is 20060128, day 28
        // is 20060201 and day 30 is 20060203. Both parts are padded to two digits, because without
        // that the text order would not be the date order.
        std::snprintf(date, sizeof date, "2006%02d%02d", 1 + day / 28, 1 + day % 28);
        score->mDate = date;
        // The score doubles as the day number, so that a test can tell from the scores alone which
        // results are left.
        score->mScore = day;
        scores.AddSorted(score);
    }
}

// Returns the scores in list order. Get('F') starts at the first result and Get('N') steps on
// until it gives null, so an empty list gives an empty vector.
std::vector<int> Days(GameScoreList& scores)
{
    std::vector<int> days;
    for (GameScore* s = scores.Get('F'); s; s = scores.Get('N'))
        days.push_back(s->mScore);
    return days;
}

TEST(GameResult, TrimmingKeepsTheNewestResults)
{
    GameScoreList scores;
    FillByDate(scores, 25);
    // The order is checked before trimming, since the front and back checks below mean newest and
    // oldest only if it holds.
    ASSERT_EQ(Days(scores).front(), 25) << "newest first";
    game_result::TrimToNewest(scores);
    const std::vector<int> days = Days(scores);
    // An assertion that ends the test, because front() and back() on an empty vector would be
    // undefined.
    ASSERT_EQ(days.size(), 20u);
    EXPECT_EQ(days.front(), 25);
    EXPECT_EQ(days.back(), 6) << "days 1 to 5, the oldest, are gone";
}

// One case of trimming and then adding: the results stored beforehand, the count after both steps,
// and the score at the end of the list, which for a filled list is the day number of the oldest
// one left.
struct StoredCase {
    int stored;
    size_t after;
    int oldestLeft;
};

class TrimBeforeAdding : public ::testing::TestWithParam<StoredCase> {};

// The order of the two steps is what matters here: trimming comes first and the new result is
// added afterwards, so the list may hold 21 results, one more than the trim leaves.
TEST_P(TrimBeforeAdding, TheNewResultIsKeptAndTheCountStaysAsStored)
{
    GameScoreList scores;
    FillByDate(scores, GetParam().stored);
    game_result::TrimToNewest(scores);
    auto* latest = new GameScore;
    // A date in 2007 is later than each date FillByDate makes for these counts, so this result
    // sorts to the front. The score 99 is above the highest day used, 30, and cannot be mistaken
    // for one.
    latest->mDate = "20071231";
    latest->mScore = 99;
    scores.AddSorted(latest);
    const std::vector<int> days = Days(scores);
    EXPECT_EQ(days.size(), GetParam().after);
    EXPECT_EQ(days.front(), 99) << "the latest result is never the one removed";
    EXPECT_EQ(days.back(), GetParam().oldestLeft);
}

// The counts lie around the limit of 20. With 20 stored nothing is trimmed and the new result
// makes 21, with day 1 still last. With 21 stored day 1 goes, and with 30 stored days 1 to 10 go,
// leaving 11 as the oldest. With none stored the new result is both first and last.
INSTANTIATE_TEST_SUITE_P(Counts, TrimBeforeAdding,
                         ::testing::Values(StoredCase{0, 1, 99}, StoredCase{19, 20, 1}, StoredCase{20, 21, 1},
                                           StoredCase{21, 21, 2}, StoredCase{30, 21, 11}));

TEST(GameResult, TheScoreTakesTheRecordsResultAndRange)
{
    ActivityExchangeRecord record;
    // Five bytes, so that the terminating zero is copied along with the four characters.
    std::memcpy(record.mResultText, "QZ12", 5);
    // The values differ on purpose from field to field, so that a mix-up shows. The score's mScore
    // is the percentage worked out from 3 of 4, which is 75, while the record's own mScore of 1234
    // ends up in mCorrect.
    record.mRightAnswers = 3;
    record.mQuestions = 4;
    record.mScore = 1234;
    record.mRangeMode = 3;
    record.mFirstSegment = 2;
    record.mLastSegment = 9;
    GameScore score;
    // Eighty characters are longer than mOtherLabel can hold. The check below expects the text cut
    // to one less than the field's size, which leaves room for the terminating zero.
    const std::string longHeading(80, 'h');
    game_result::FillScore(score, record, {"FE01DEMO", "Word Quiz", "Anna", "My words", longHeading, "Beginner"});
    EXPECT_STREQ(score.mCode, "QZ12");
    EXPECT_EQ(score.mTitle, "FE01DEMO");
    EXPECT_EQ(score.mGame, "Word Quiz");
    EXPECT_EQ(score.mUser, "Anna");
    EXPECT_EQ(score.mLevel, -1);
    EXPECT_EQ(score.mScore, 75);
    EXPECT_EQ(score.mCorrect, 1234);
    EXPECT_EQ(score.mNew, 1);
    EXPECT_EQ(score.mPlayOn, 3);
    EXPECT_EQ(score.mFromSeg, 2);
    EXPECT_EQ(score.mToSeg, 9);
    EXPECT_STREQ(score.mListName, "My words");
    EXPECT_EQ(std::strlen(score.mOtherLabel), sizeof score.mOtherLabel - 1) << "cut to the field";
    EXPECT_STREQ(score.mLeftOption, "Beginner");
}

// The box is the text's size plus 8 across and 2 down, so 100 by 16 becomes 108 by 18. Half of 108
// on each side of x 300 gives 246 to 354, and the bottom edge at 195 lies 5 above the cursor.
TEST(ScoreReportHint, IsCentredAboveTheCursor)
{
    const RECT hint = score_report::PlaceHint(SIZE{100, 16}, POINT{300, 200}, RECT{0, 0, 640, 480});
    EXPECT_EQ(hint, (RECT{246, 177, 354, 195}));
}

TEST(ScoreReportHint, NeverLeavesTheDialog)
{
    const RECT dialog{100, 50, 500, 400};
    // The cursors press against the right, left, top and bottom edges in turn, and the last lies
    // outside the dialog both to the right and above. At x 495, for example, a centred box would
    // run from 441 to 549 and pass the right edge at 500.
    for (const POINT cursor : {POINT{495, 200}, POINT{105, 200}, POINT{300, 55}, POINT{300, 600}, POINT{600, 10}}) {
        const RECT hint = score_report::PlaceHint(SIZE{100, 16}, cursor, dialog);
        EXPECT_GE(hint.left, dialog.left) << cursor.x << "," << cursor.y;
        EXPECT_GE(hint.top, dialog.top) << cursor.x << "," << cursor.y;
        EXPECT_LE(hint.right, dialog.right) << cursor.x << "," << cursor.y;
        EXPECT_LE(hint.bottom, dialog.bottom) << cursor.x << "," << cursor.y;
        // The box is moved back inside and not made smaller, so the size stays 108 by 18 at each
        // cursor.
        EXPECT_EQ(hint.right - hint.left, 108);
        EXPECT_EQ(hint.bottom - hint.top, 18);
    }
}

// Only the year's century is dropped and the text before it stays. A text without a year, and an
// empty one, come back unchanged.
TEST(ScoreTable, TheYearShowsWithTwoDigits)
{
    EXPECT_EQ(score_table::ShortDate("15 March 2006"), "15 March 06");
    EXPECT_EQ(score_table::ShortDate("2006"), "06");
    EXPECT_EQ(score_table::ShortDate("abc"), "abc");
    EXPECT_EQ(score_table::ShortDate(""), "");
}

TEST(ScoreChartGeometry, FiveResultsOnTheScreen)
{
    const bar_chart::Layout layout = bar_chart::ComputeLayout(600, 400, 5, bar_chart::Scale{});
    EXPECT_EQ(layout.barWidth, 40) << "(600 - 40) / 8 is capped at 40";
    // Bar i starts at 600 * (i + 1) / 7 in whole numbers, where 7 is the five bars plus 2: bar 0
    // at 85 and bar 4 at 428. The right edge is the left one plus the width of 40.
    const RECT first = bar_chart::BarRect(layout, 0, 50);
    const RECT last = bar_chart::BarRect(layout, 4, 50);
    EXPECT_EQ(first.left, 85);
    EXPECT_EQ(first.right, 125);
    EXPECT_EQ(last.left, 428);
    EXPECT_EQ(first.bottom, 380);
    // A score of 50 is 185 pixels high, and 380 - 185 = 195.
    EXPECT_EQ(first.top, 195) << "50 percent of 3.7 pixels";
}

TEST(ScoreChartGeometry, ManyBarsGetNarrowerAndAScoreOfZeroHasNoFrontHeight)
{
    const bar_chart::Layout layout = bar_chart::ComputeLayout(600, 400, 20, bar_chart::Scale{});
    // With 20 bars the 560 pixels are divided by 23, which gives 24, now below the cap of 40.
    EXPECT_EQ(layout.barWidth, 24);
    const RECT zero = bar_chart::BarRect(layout, 19, 0);
    EXPECT_EQ(zero.top, zero.bottom);
    EXPECT_EQ(zero.left, 600 * 20 / 22);
    // More results than 20 do not give more bars; the layout itself stops at 20.
    EXPECT_EQ(bar_chart::ComputeLayout(600, 400, 25, bar_chart::Scale{}).barCount, 20);
}

// The chart's window, the page in printer dots and its resolution, followed by the expected chart
// height, scale, offset and label height.
struct PrintCase {
    RECT client;
    int pageWidth;
    int pageHeight;
    int dpi;
    int chartHeight;
    double scale;
    int offset;
    int labelHeight;
};

class ScoreChartPrint : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ScoreChartPrint, TakesThePageWidthAndKeepsTheProportions)
{
    const PrintCase& c = GetParam();
    // One resolution is passed for both directions, which is why the same scale is expected for x
    // and y.
    const bar_chart::Scale s = bar_chart::ComputePrintScale(c.client, c.pageWidth, c.pageHeight, c.dpi, c.dpi);
    EXPECT_EQ(s.chartHeight, c.chartHeight);
    EXPECT_DOUBLE_EQ(s.x, c.scale);
    EXPECT_DOUBLE_EQ(s.y, c.scale);
    EXPECT_EQ(s.printOffset, c.offset);
    EXPECT_EQ(s.labelFontHeight, c.labelHeight);
}

// In the first case 4800 / 600 gives the scale 8, so the chart is 400 * 8 = 3200 high and a label
// of 12 becomes 96. The offset of 1360 is two fifths of the 3400 dots of page height that the
// chart leaves over. The second case doubles the page and the resolution, and each expected result
// doubles with them.
INSTANTIATE_TEST_SUITE_P(Pages, ScoreChartPrint,
                         ::testing::Values(PrintCase{{0, 0, 600, 400}, 4800, 6600, 600, 3200, 8.0, 1360, 96},
                                           // 1,200 dpi: 400 x 1200 x 9600 does not fit in 32 bits.
                                           PrintCase{{0, 0, 600, 400}, 9600, 13200, 1200, 6400, 16.0, 2720, 192},
                                           // An empty window prints at the screen's scale rather than dividing by zero.
                                           PrintCase{{0, 0, 0, 0}, 4800, 6600, 600, 0, 1.0, 0, 12}));

}  // namespace

// ---- The end-of-game dialog on the started program ----

namespace {

class ResultDialog : public shelltest::SharedProgramSuite {
protected:
    // Reads the last player from the main settings file. The buffer starts zeroed, so it is a
    // valid empty string even if nothing is written to it.
    std::string LastPlayer()
    {
        char last[40] = {};
        ReadMainIniString("Learners", "LastPlayer", last, sizeof last);
        return last;
    }
    // Asks the running program for its learner names and looks for an exact match.
    bool IsLearner(const std::string& name)
    {
        const std::vector<std::string>& names = Program()->App()->GetLearnerNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Runs the dialog for a free player who types `name` and presses OK (then closes it).
    INT_PTR RunTyping(const std::string& name, bool tickDontShow, GameResultDlg& dialog)
    {
        // The steps must be queued before RunWithScore, which runs the dialog and returns only
        // when it is over. If the steps run out while the dialog is still open, the result is
        // IDCANCEL, and the tests of refused names rely on that.
        platform::DialogScript::Add({[=](CDialog& d) {
            platform::TypeText(d, GameResultDlg::kPlayerBox, name);
            if (tickDontShow)
                platform::ClickDialogButton(d, GameResultDlg::kDontShowBox);
            platform::ClickDialogButton(d, IDOK);
        }});
        return dialog.RunWithScore(false, "", 75, 3, 4);
    }
};

TEST_F(ResultDialog, ShowsTheResultAndTakesANewPlayer)
{
    GameResultDlg dialog(Services()->FrameWindow());
    std::string right;
    std::string percent;
    // The texts are copied out while the dialog is up and checked after it has closed. They are
    // read before OK is pressed, since that ends the dialog.
    platform::DialogScript::Add({[&](CDialog& d) {
        right = d.GetDlgItemTextString(GameResultDlg::kRightOfTotal);
        percent = d.GetDlgItemTextString(GameResultDlg::kPercent);
        // The name is exactly 19 characters long, the longest that is accepted.
        platform::TypeText(d, GameResultDlg::kPlayerBox, "Nineteen characters");
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.RunWithScore(false, "", 75, 3, 4), IDOK);
    EXPECT_NE(right.find("3 of 4"), std::string::npos) << right;
    EXPECT_NE(percent.find("75%"), std::string::npos) << percent;
    EXPECT_EQ(dialog.GetPlayerName(), "Nineteen characters");
    EXPECT_EQ(LastPlayer(), "Nineteen characters");
    EXPECT_TRUE(IsLearner("Nineteen characters"));
    EXPECT_FALSE(dialog.IsDontShowChecked());
}

TEST_F(ResultDialog, ANameOfTwentyCharactersIsRefusedAndTheDialogStaysOpen)
{
    GameResultDlg dialog(Services()->FrameWindow());
    // The last player is read beforehand and compared afterwards, so the test does not depend on
    // who played before it.
    const std::string before = LastPlayer();
    EXPECT_EQ(RunTyping("Twenty characters!!!", false, dialog), IDCANCEL) << "still open when the steps ran out";
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(platform::MessageBoxScript::Shown().back().text, GameResultDlg::kNameRefused);
    EXPECT_EQ(LastPlayer(), before);
    EXPECT_FALSE(IsLearner("Twenty characters!!!"));
}

TEST_F(ResultDialog, ANameThatCannotBeALearnersIsRefusedAndJoinsNoList)
{
    // Blanks would list as an empty learner name, ending the list there.
    for (const std::string name : {" ", "   ", "", "GAMESC.DBF"}) {
        SCOPED_TRACE("[" + name + "]");
        // The record is emptied for each name, so that the check for exactly one message box
        // counts only this round.
        platform::MessageBoxScript::ClearRecord();
        // The whole list of learners is compared, not just the refused name, so a blank entry or a
        // lost learner would also show.
        const std::vector<std::string> learners = Program()->App()->GetLearnerNames();
        const std::string before = LastPlayer();
        GameResultDlg dialog(Services()->FrameWindow());
        platform::DialogScript::Add({[=](CDialog& d) {
            // Sets the whole text at once, replacing whatever the box held, so that the empty name
            // is really tried as empty.
            d.SetDlgItemText(GameResultDlg::kPlayerBox, name.c_str());
            platform::ClickDialogButton(d, IDOK);
        }});
        EXPECT_EQ(dialog.RunWithScore(false, "", 75, 3, 4), IDCANCEL) << "still open when the steps ran out";
        ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
        EXPECT_EQ(platform::MessageBoxScript::Shown().back().text, "Please type your user name.");
        EXPECT_EQ(Program()->App()->GetLearnerNames(), learners);
        EXPECT_EQ(LastPlayer(), before);
    }
}

// With a fixed player the name is shown as text and the box for typing is hidden. The name handed
// in is also the one returned, and the tick must still be readable after the dialog has closed.
TEST_F(ResultDialog, AFixedPlayerIsShownAndTheCheckBoxIsKept)
{
    GameResultDlg dialog(Services()->FrameWindow());
    bool boxHidden = false;
    std::string shown;
    platform::DialogScript::Add({[&](CDialog& d) {
        boxHidden = !d.GetDlgItem(GameResultDlg::kPlayerBox)->IsWindowVisible();
        shown = d.GetDlgItemTextString(GameResultDlg::kFixedPlayer);
        platform::ClickDialogButton(d, GameResultDlg::kDontShowBox);
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.RunWithScore(true, "webuser", 50, 1, 2), IDOK);
    EXPECT_TRUE(boxHidden);
    EXPECT_EQ(shown, "webuser");
    EXPECT_EQ(dialog.GetPlayerName(), "webuser");
    EXPECT_TRUE(dialog.IsDontShowChecked());
}

}  // namespace

// ---- The bar chart window: its bars, clicks and the hint wait ----

namespace {

// A chart inside a parent window that records the chart's messages. Time is virtual, so the hint's
// wait passes only when a test advances it.
class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 1000);
        // Timers and messages left over from an earlier test would be counted in this one.
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        dialog.watched = {BarChartWnd::WM_SCORES_BAR_CLICKED, BarChartWnd::WM_SCORES_BAR_HOVERED,
                          BarChartWnd::WM_SCORES_BAR_HINT, BarChartWnd::WM_SCORES_HINT_ENDED};
        ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{0, 0, 640, 480}, HWND(), 0));
        // The client size of 600 by 400 is the one used in the geometry tests, so their numbers,
        // such as the base line at 380, hold here too.
        ASSERT_TRUE(chart.Create(AfxRegisterWndClass(0), "BarChartWnd", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400},
                                 &dialog, 1000));
    }
    void TearDown() override
    {
        // The child goes before its parent, and the queues are emptied last so that nothing still
        // waiting reaches the next test.
        chart.DestroyWindow();
        dialog.DestroyWindow();
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }
    // `count` results, the first the best (score 100 - index).
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* score = new GameScore;
            // The scores fall by one from 90, so with five results they are 90 to 86 and each bar
            // reaches well above the heights at which the tests point the mouse.
            score->mScore = 90 - i;
            scores.Append(score);
        }
        chart.SetList(&scores, 1);
        chart.Invalidate(TRUE);
        // Paints at once instead of waiting for the message loop, so the chart has been drawn
        // before a test asks for its bars.
        chart.UpdateWindow();
    }
    void MoveTo(int x, int y)
    {
        chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        // The queue is run dry, so that messages the chart posts have also reached the parent
        // before a test counts them.
        platform::PumpMessages();
    }
    // Counts since the parent was created and not since the last call, so a test that wants the
    // change must note the number before.
    int Count(UINT message) const
    {
        const std::vector<UINT> got = dialog.Messages();
        return static_cast<int>(std::count(got.begin(), got.end(), message));
    }
    int CentreOf(int bar) const
    {
        const RECT& r = chart.GetBarRect(bar);
        return (r.left + r.right) / 2;
    }

    // Declared before the chart, which is given a pointer to this list: members are destroyed in
    // reverse order, so the list outlives the chart.
    GameScoreList scores;
    testsupport::RecordingWnd dialog;
    BarChartWnd chart;
};

// The bars run against the list: with 20 bars, bar b shows result 19 - b. Results 20 to 24 have no
// bar.
TEST_F(ChartWindow, TwentyFiveResultsGiveTwentyBarsWithTheFirstResultOnTheRight)
{
    Fill(25);
    ASSERT_EQ(chart.GetBarCount(), 20);
    EXPECT_EQ(chart.GetBarResult(0), 19);
    EXPECT_EQ(chart.GetBarResult(19), 0);
    EXPECT_LT(chart.GetBarRect(0).left, chart.GetBarRect(19).left);
    // The best result has 90 points and a height of 333 pixels, which puts its top at 47.
    EXPECT_EQ(chart.GetBarRect(19).top, 380 - static_cast<int>(90 * 3.7));
}

TEST_F(ChartWindow, AClickOnABarReportsItsResult)
{
    Fill(5);
    // Bar 1 shows a score of 87 and spans y 59 to 380, so a click at y 100 falls on its face.
    chart.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(CentreOf(1), 100));
    ASSERT_EQ(Count(BarChartWnd::WM_SCORES_BAR_CLICKED), 1);
    EXPECT_EQ(dialog.Received().back().wParam, 3u) << "bar 1 of 5 shows result 3";
    EXPECT_EQ(chart.GetHighlight(), 1);
}

TEST_F(ChartWindow, WithLabelsOffEachNewBarRestartsTheHintWaitAndLeavingHidesAtOnce)
{
    Fill(5);
    chart.HideLabels();
    MoveTo(CentreOf(0), 300);
    platform::AdvanceTime(700);
    MoveTo(CentreOf(1), 300);
    platform::AdvanceTime(700);
    // In all 1400 milliseconds have passed, but only 700 since the mouse reached bar 1. The hint
    // comes within the next 50, so the wait is longer than 700 and at most 750.
    EXPECT_EQ(Count(BarChartWnd::WM_SCORES_BAR_HINT), 0) << "the wait began again at bar 1";
    platform::AdvanceTime(50);
    platform::PumpMessages();
    ASSERT_EQ(Count(BarChartWnd::WM_SCORES_BAR_HINT), 1);
    // The hovered value is the result's index and not the bar's: bar 1 of five shows result 3.
    EXPECT_EQ(chart.GetHovered(), 3);
    const int hidesBefore = Count(BarChartWnd::WM_SCORES_HINT_ENDED);
    // The last bar ends at 468, so x 599 is inside the chart but on no bar.
    MoveTo(599, 300);
    EXPECT_EQ(Count(BarChartWnd::WM_SCORES_HINT_ENDED), hidesBefore + 1) << "leaving the bars hides the hint";
    EXPECT_EQ(chart.GetHovered(), -1);
    // Entering a bar and leaving it before the wait is over must cancel the hint, so even 2000
    // milliseconds later the count is still 1.
    MoveTo(CentreOf(2), 300);
    MoveTo(599, 300);
    platform::AdvanceTime(2000);
    EXPECT_EQ(Count(BarChartWnd::WM_SCORES_BAR_HINT), 1) << "the wait stopped when the mouse left";
}

// The labels are on unless HideLabels is called. Each of the two bars entered sends one hover
// message, but no hint follows however long the mouse rests.
TEST_F(ChartWindow, WithLabelsOnTheStatusFollowsButNoHintIsDue)
{
    Fill(5);
    MoveTo(CentreOf(0), 300);
    MoveTo(CentreOf(4), 300);
    platform::AdvanceTime(2000);
    EXPECT_EQ(Count(BarChartWnd::WM_SCORES_BAR_HOVERED), 2);
    EXPECT_EQ(Count(BarChartWnd::WM_SCORES_BAR_HINT), 0);
}

}  // namespace

// ---- The score table's rows and pages ----

namespace {

TEST(ScoreTableRows, TheColumnsOfAResult)
{
    GameScore score;
    score.mUser = "  Anna  ";
    score.mScore = 75;
    std::snprintf(score.mDateText, sizeof score.mDateText, "%s", "15 March 2006");
    std::snprintf(score.mTimeText, sizeof score.mTimeText, "%s", "14:05");
    std::snprintf(score.mLeftOption, sizeof score.mLeftOption, "%s", "Beginner");
    // The segments are stored counting from 0 and shown counting from 1, so 0 and 9 read as "1 to
    // 10".
    score.mFromSeg = 0;
    score.mToSeg = 9;
    const score_table::RowTexts all = score_table::RowTextsOf(score, 1, "to");
    EXPECT_EQ(all, (score_table::RowTexts{"Anna", "75%", "15 March 06", "14:05", "Beginner", "1 to 10"}));
    const score_table::RowTexts own = score_table::RowTextsOf(score, 0, "to");
    EXPECT_EQ(own[0], "") << "no player column in the player's own view";
    // The last column depends on mPlayOn: a fresh score shows the segment range, 3 shows the
    // list's name and 5 leaves the column empty, although the name is still set.
    score.mPlayOn = 3;
    std::snprintf(score.mListName, sizeof score.mListName, "%s", "My words");
    EXPECT_EQ(score_table::RowTextsOf(score, 0, "to")[5], "My words");
    score.mPlayOn = 5;
    EXPECT_EQ(score_table::RowTextsOf(score, 0, "to")[5], "");
}

TEST(ScoreTablePages, EveryRowOnExactlyOnePage)
{
    // Twelve rows of 100 where a page holds eight below the header: one and a half pages.
    const std::vector<int> twelve = score_table::PageStarts(12, 100, 300, 300, 1000);
    // The result holds the first row of each page, so the second page starts at row 8 and takes
    // rows 8 to 11. Without rows there is no page at all.
    EXPECT_EQ(twelve, (std::vector<int>{0, 8}));
    EXPECT_EQ(score_table::PageStarts(1, 100, 300, 300, 1000), (std::vector<int>{0}));
    EXPECT_TRUE(score_table::PageStarts(0, 100, 300, 300, 1000).empty());
    // A row taller than a page still prints, one a page, never lost or repeated.
    EXPECT_EQ(score_table::PageStarts(3, 5000, 300, 300, 1000), (std::vector<int>{0, 1, 2}));
}

}  // namespace
