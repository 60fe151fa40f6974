// The usage-time recorder as a web edition runs it, on the virtual clock with a fixed calendar
// and a recording window for the web client: the spans of each activity kind with the idle
// time-out and the pauses, the totals as pending "u" lines or as the list sent to the web client,
// a span counted once, the pending lines handed over at attach, and the local edition's silence.
#include "shell/TimeStatsRecorder.h"

#include "foundation/AppGlobals.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/WallClock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class UsageTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        folder.Write("MRDT.ini", "[@Misc]\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        SetEditionCode(400);
        platform::SetFixedLocalTime(2026, 12, 15, 10, 0, 0);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 200, 200), HWND(), 0));
        web.name = "web";
        web.watched = {WM_WEB_SEND_USAGE_STATS, WM_WEB_SEND_STORED_STATS, WM_WEB_SEND_SCORES};
        ASSERT_TRUE(web.CreateEx(0, nullptr, "web", WS_OVERLAPPED, CRect(0, 0, 10, 10), HWND(), 0));
        pending = folder / "pending.txt";
    }

    void TearDown() override
    {
        recorder.reset();
        web.DestroyWindow();
        frame.DestroyWindow();
        platform::ClearFixedLocalTime();
        FreeAppGlobals();
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
    }

    TimeStatsRecorder& Make(int mode)
    {
        recorder = std::make_unique<TimeStatsRecorder>("Anna");
        EXPECT_TRUE(recorder->Create(&frame, IDC_TIME_STATS));
        recorder->Attach(mode, web.m_hWnd, pending);
        recorder->SetTitle("FE01");
        return *recorder;
    }

    static void Seconds(int seconds) { platform::AdvanceTime(static_cast<uint64_t>(seconds) * 1000); }

    // Game from 0 s, reading with activity at 100 s, the next activity at 300 s, leaving at 360 s.
    void RunGameThenReading(TimeStatsRecorder& stats)
    {
        stats.ViewStarted(9);
        Seconds(100);
        stats.ViewStarted(3);
        stats.NoteActivity();
        Seconds(200);
        stats.NoteActivity();
        Seconds(60);
        stats.ViewEnded();
    }

    std::string Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempFolder folder;
    CWnd frame;
    testsupport::RecordingWnd web;
    std::unique_ptr<TimeStatsRecorder> recorder;
    std::string pending;
};

TEST_F(UsageTime, IdleMinutesAreNotCountedAndTotalsBecomePendingLines)
{
    TimeStatsRecorder& stats = Make(1);
    RunGameThenReading(stats);
    EXPECT_EQ(stats.GetCounter(4), 100);
    EXPECT_EQ(stats.GetCounter(1), 60);
    stats.SendTimes();
    EXPECT_EQ(Read(pending), "u\tAnna\t1\t60\t2026-12-15\tFE01\nu\tAnna\t4\t100\t2026-12-15\tFE01\n");
    EXPECT_EQ(stats.GetCounter(1), 0);
    const std::string log = Read(folder / "TimeStats.txt");
    EXPECT_NE(log.find("Program Started 12/15/26 10 00 00 \n"), std::string::npos);
    EXPECT_NE(log.find("Time Out -  12/15/26 10 03 40 \n"), std::string::npos);
    EXPECT_NE(log.find("Time Span = 60   mTotalTime = 0 \n"), std::string::npos);
    EXPECT_NE(log.find("Sending Time 12/15/26 10 06 00 1 60 \n"), std::string::npos);
    EXPECT_TRUE(web.Received().empty());
}

TEST_F(UsageTime, OnlineTheTotalsGoToTheWebClientAsOneList)
{
    web.answers[WM_WEB_SEND_USAGE_STATS] = 200;
    TimeStatsRecorder& stats = Make(2);
    std::vector<std::pair<int, int>> sent;
    web.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_WEB_SEND_USAGE_STATS)
            return;
        auto* list = reinterpret_cast<UsageTimeList*>(lParam);
        for (UsageTimeRecord* record = list->Get('F'); record; record = list->Get('N')) {
            sent.emplace_back(record->mKind, record->mSeconds);
            EXPECT_STREQ(record->mLearner, "Anna");
            EXPECT_STREQ(record->mDate, "2026-12-15");
        }
    };
    RunGameThenReading(stats);
    stats.SendTimes();
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{1, 60}, {4, 100}}));
    EXPECT_EQ(Read(pending), "");
}

// Totals the server did not take (in trouble, or gone) wait as pending lines; the next totals it
// takes bring them along as stored records, and the file is empty again.
TEST_F(UsageTime, OnlineTotalsTheServerDidNotTakeWaitForTheNextThatItTakes)
{
    std::vector<std::string> stored;
    web.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_WEB_SEND_STORED_STATS) {
            const auto* record = reinterpret_cast<UsageTimeRecord*>(lParam);
            stored.push_back(std::to_string(record->mKind) + "/" + std::to_string(record->mSeconds) + "/" +
                             record->mTitleCode);
        }
    };
    TimeStatsRecorder& stats = Make(2);
    web.answers[WM_WEB_SEND_USAGE_STATS] = 500;
    RunGameThenReading(stats);
    stats.SendTimes();
    EXPECT_EQ(Read(pending), "u\tAnna\t1\t60\t2026-12-15\tFE01\nu\tAnna\t4\t100\t2026-12-15\tFE01\n");
    web.answers[WM_WEB_SEND_USAGE_STATS] = 200;
    web.answers[WM_WEB_SEND_STORED_STATS] = 200;
    stats.ViewStarted(3);
    stats.NoteActivity();
    Seconds(30);
    stats.ViewEnded();
    stats.SendTimes();
    EXPECT_EQ(stored, (std::vector<std::string>{"1/60/FE01", "4/100/FE01"}));
    EXPECT_EQ(Read(pending), "");
}

TEST_F(UsageTime, AZeroCounterWritesNothing)
{
    TimeStatsRecorder& stats = Make(1);
    stats.ViewStarted(3);
    stats.ViewEnded();
    stats.SendTimes();
    EXPECT_EQ(Read(pending), "");
}

TEST_F(UsageTime, ASpanIsCountedOnceWhenAScreenSwitchFollowsTheClose)
{
    TimeStatsRecorder& stats = Make(1);
    stats.ViewStarted(10);
    Seconds(50);
    // The title's close: the span, then the totals.
    stats.ViewEnded();
    stats.SendTimes();
    EXPECT_EQ(Read(pending), "u\tAnna\t3\t50\t2026-12-15\tFE01\n");
    // Back to the title selection, then another title: nothing more of the old span.
    Seconds(30);
    stats.ViewStarted(2);
    stats.SetTitle("XY02");
    for (int kind = 0; kind < TimeStatsRecorder::kKindCount; ++kind)
        EXPECT_EQ(stats.GetCounter(kind), 0) << kind;
    stats.SendTimes();
    EXPECT_EQ(Read(pending), "u\tAnna\t3\t50\t2026-12-15\tFE01\n");
}

TEST_F(UsageTime, ADeactivatedProgramPausesTheCount)
{
    TimeStatsRecorder& stats = Make(1);
    stats.ViewStarted(7);
    stats.NoteActivity();
    Seconds(30);
    stats.StartPause();
    EXPECT_TRUE(stats.IsPaused());
    Seconds(100);
    stats.EndPause();
    Seconds(20);
    stats.ViewEnded();
    EXPECT_EQ(stats.GetCounter(1), 50);
}

// Time on the title selection (view 2) counts for nothing, also when the program was left and
// came back there, or idled there, before the title's reading screen began.
TEST_F(UsageTime, TimeOnTheTitleSelectionIsNotCountedAsReading)
{
    TimeStatsRecorder& stats = Make(1);
    stats.ViewStarted(2);
    stats.NoteActivity();
    Seconds(400);
    stats.StartPause();
    Seconds(50);
    stats.EndPause();
    Seconds(300);
    stats.ViewStarted(3);
    stats.NoteActivity();
    Seconds(53);
    stats.ViewEnded();
    EXPECT_EQ(stats.GetCounter(1), 53);
    for (int kind : {0, 2, 3, 4})
        EXPECT_EQ(stats.GetCounter(kind), 0) << kind;

    // Back on the title selection after the title: again nothing, and the next title starts anew.
    stats.SendTimes();
    stats.ViewStarted(2);
    Seconds(30);
    stats.StartPause();
    Seconds(10);
    stats.EndPause();
    stats.ViewStarted(9);
    Seconds(20);
    stats.ViewEnded();
    EXPECT_EQ(stats.GetCounter(4), 20);
    EXPECT_EQ(stats.GetCounter(1), 0);
}

TEST_F(UsageTime, AttachOnlineHandsOverThePendingLinesAndKeepsWhatWasNotTaken)
{
    std::ofstream(pending, std::ios::binary)
        << "u\tBert\t2\t75\t2026-12-14\tFE01\n"
        << "g\tBert\tFE01\t2026-12-14\tCR\t85\n"
        << "u\tBert\tnot a number\t75\t2026-12-14\tFE01\n"
        << "x\tsomething else\n"
        << "u\t" << std::string(200, 'N') << "\t1\t5\t" << std::string(40, 'D') << "\t" << std::string(40, 'C') << "\n";
    std::vector<UsageTimeRecord> records;
    std::vector<GameScore> scores;
    // The usage lines are sent (200); the score's server cannot be reached (12029).
    web.answers[WM_WEB_SEND_STORED_STATS] = 200;
    web.answers[WM_WEB_SEND_SCORES] = 12029;
    web.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_WEB_SEND_STORED_STATS)
            records.push_back(*reinterpret_cast<UsageTimeRecord*>(lParam));
        if (message == WM_WEB_SEND_SCORES)
            scores.push_back(*reinterpret_cast<GameScore*>(lParam));
    };
    Make(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[0].mLearner, "Bert");
    EXPECT_EQ(records[0].mKind, 2);
    EXPECT_EQ(records[0].mSeconds, 75);
    EXPECT_STREQ(records[0].mTitleCode, "FE01");
    EXPECT_EQ(std::string(records[1].mLearner), std::string(35, 'N'));
    EXPECT_EQ(std::string(records[1].mDate), std::string(11, 'D'));
    EXPECT_EQ(std::string(records[1].mTitleCode), std::string(11, 'C'));
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_STREQ(scores[0].mCode, "CR");
    EXPECT_STREQ(scores[0].mReportDate, "2026-12-14");
    EXPECT_EQ(scores[0].mTitle, "FE01");
    EXPECT_EQ(scores[0].mScore, 85);
    // The score the web client did not take waits for the next time.
    EXPECT_EQ(Read(pending), "g\tBert\tFE01\t2026-12-14\tCR\t85\n");
}

TEST_F(UsageTime, TheLocalEditionWritesAndSendsNothing)
{
    SetEditionCode(1000);
    std::ofstream(pending, std::ios::binary) << "u\tBert\t2\t75\t2026-12-14\tFE01\n";
    TimeStatsRecorder& stats = Make(2);
    RunGameThenReading(stats);
    stats.SendTimes();
    EXPECT_EQ(stats.GetCounter(4), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "TimeStats.txt"));
    EXPECT_EQ(Read(pending), "u\tBert\t2\t75\t2026-12-14\tFE01\n");
    EXPECT_TRUE(web.Received().empty());
}

struct LineCase {
    const char* line;
    bool readable;
};

class PendingUsageLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PendingUsageLine, NeedsFiveFieldsWithWholeNumbers)
{
    UsageTimeRecord record;
    EXPECT_EQ(ParsePendingUsageLine(GetParam().line, record), GetParam().readable) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PendingUsageLine,
    ::testing::Values(LineCase{"u\tA\t1\t5\t2026-01-01\tFE01\n", true}, LineCase{"u\tA\t1\t5\t2026-01-01\tFE01", true},
                      LineCase{"u\t\t1\t5\t\t\n", true}, LineCase{"u\tA\t1\t5\t2026-01-01\n", false},
                      LineCase{"u\tA\t1\t5\t2026\tFE01\textra\n", false}, LineCase{"u\tA\t1x\t5\t2026\tFE01\n", false},
                      LineCase{"u\tA\t1\t99999999999\t2026\tFE01\n", false}, LineCase{"uA\t1\t5\t2026\tFE01\n", false},
                      LineCase{"", false}, LineCase{"g\tA\tB\tC\tD\t5\n", false}));

}  // namespace
