/*
 * Puts window timers on a virtual clock and checks which ticks reach which window, and at what
 * time. Each test starts at time 0 with the scheduler and message queue emptied and two
 * message-only windows, whose OnTimer records the ticks they receive. AdvanceTime moves the clock
 * and dispatches what falls due, while Clock::AdvanceVirtual moves time alone and leaves the ticks
 * to be fetched. Some tests post or send WM_TIMER by hand to check the queue and the direct send
 * apart from the timers.
 */
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Timers.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records (time, id) of every tick; can run work inside a tick.
class TickWnd : public CWnd {
public:
    std::vector<std::pair<uint64_t, UINT_PTR>> ticks;
    std::function<void(UINT_PTR)> onTick;
    void OnTimer(UINT_PTR id)
    {
        // The time is read when the tick is handled, so a tick dispatched late would be recorded
        // at the later time.
        ticks.emplace_back(platform::Clock::NowMs(), id);
        if (onTick)
            onTick(id);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TickWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        // Scheduler and queue are shared by the whole process; work left by an earlier test would
        // otherwise tick here.
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        ASSERT_TRUE(w.CreateMessageOnly());
        ASSERT_TRUE(other.CreateMessageOnly());
    }
    TickWnd w;
    TickWnd other;
};

std::vector<UINT_PTR> Ids(const TickWnd& w)
{
    std::vector<UINT_PTR> ids;
    for (const auto& t : w.ticks)
        ids.push_back(t.second);
    return ids;
}

TEST_F(Timers, FireAtTheirPeriodsInOrderOnTheVirtualClock)
{
    w.SetTimer(1, 300);
    w.SetTimer(2, 200);
    platform::AdvanceTime(650);
    // Period 200 gives 200, 400 and 600, period 300 gives 300 and 600; the next ones, 800 and 900,
    // lie beyond 650.
    const std::vector<std::pair<uint64_t, UINT_PTR>> expected{{200, 2}, {300, 1}, {400, 2}, {600, 1}, {600, 2}};
    EXPECT_EQ(w.ticks, expected);
}

TEST_F(Timers, AKilledTimerNeverFires)
{
    w.SetTimer(1, 100);
    platform::AdvanceTime(50);
    EXPECT_TRUE(w.KillTimer(1));
    platform::AdvanceTime(1000);
    EXPECT_TRUE(w.ticks.empty());
    EXPECT_FALSE(w.KillTimer(1));  // no such timer any more
}

TEST_F(Timers, KillingRemovesOnlyThatTimersQueuedTicks)
{
    // Ticks 2, 3, 2, 7 queued (posted by hand, as a forced tick would be).
    for (UINT_PTR id : {2, 3, 2, 7})
        w.PostMessage(WM_TIMER, id, 0);
    // No timer 2 was ever set here, yet the kill must still drop both queued ticks of that id.
    w.KillTimer(2);
    platform::PumpMessages();
    EXPECT_EQ(Ids(w), (std::vector<UINT_PTR>{3, 7}));
}

TEST_F(Timers, SettingAnIdAgainRestartsItsPeriod)
{
    w.SetTimer(1, 100);
    platform::AdvanceTime(90);
    w.SetTimer(1, 100);  // restart: next tick at 190, not 100
    // Time reaches 90 + 110 = 200. The first schedule would have ticked at 100 and 200, the
    // restarted one ticks once.
    platform::AdvanceTime(110);
    ASSERT_EQ(w.ticks.size(), 1u);
    EXPECT_EQ(w.ticks[0].first, 190u);
}

TEST_F(Timers, SameIdOnTwoWindowsAreIndependent)
{
    w.SetTimer(116, 100);
    other.SetTimer(116, 250);
    w.KillTimer(116);
    platform::AdvanceTime(300);
    EXPECT_TRUE(w.ticks.empty());
    ASSERT_EQ(other.ticks.size(), 1u);
    EXPECT_EQ(other.ticks[0].first, 250u);
}

TEST_F(Timers, DueTicksCoalesceIntoOnePendingMessage)
{
    w.SetTimer(1, 100);
    platform::Clock::AdvanceVirtual(1000);  // time moves, nothing dispatched
    MSG m;
    int queued = 0;
    // Ten periods have passed, but the missed ticks are not made up one by one.
    while (PeekMessage(&m, w.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        ++queued;
    EXPECT_EQ(queued, 1);
}

TEST_F(Timers, AZeroTimerFiresAfterTheCurrentHandlerReturns)
{
    bool inHandler = false;
    bool firedInside = false;
    other.onTick = [&](UINT_PTR) {
        inHandler = true;
        w.SetTimer(208, 0);
        platform::Scheduler::RunDue(platform::Clock::NowMs());  // due, but only queued
        firedInside = !w.ticks.empty();
        other.KillTimer(1);
        inHandler = false;
    };
    w.onTick = [&](UINT_PTR id) { w.KillTimer(id); };  // one-shot use
    other.SetTimer(1, 100);
    platform::AdvanceTime(100);
    EXPECT_FALSE(firedInside);
    ASSERT_EQ(w.ticks.size(), 1u);
    EXPECT_EQ(w.ticks[0], (std::pair<uint64_t, UINT_PTR>{100, 208}));
}

TEST_F(Timers, DestroyingAWindowKillsItsTimers)
{
    TickWnd temp;
    ASSERT_TRUE(temp.CreateMessageOnly());
    // Copied before the destroy, so the checks below can still name the window that is gone.
    const HWND h = temp.m_hWnd;
    temp.SetTimer(5, 10);
    temp.DestroyWindow();
    EXPECT_FALSE(platform::TimerExists(h, 5));
    EXPECT_EQ(SetTimer(h, 5, 10), 0u);  // no timers on a stale window
}

TEST_F(Timers, FiringNowIsASynchronousSendThatQueuesNothing)
{
    w.SetTimer(3, 500);
    EXPECT_EQ(w.SendMessage(WM_TIMER, 3, 0), 0);
    ASSERT_EQ(Ids(w), std::vector<UINT_PTR>{3});  // ran before SendMessage returned
    EXPECT_EQ(w.ticks[0].first, 0u);
    EXPECT_TRUE(platform::MessageQueue::Empty());
    platform::AdvanceTime(500);  // the timer's own period is untouched
    EXPECT_EQ(Ids(w), (std::vector<UINT_PTR>{3, 3}));
    EXPECT_EQ(w.ticks[1].first, 500u);
}

TEST_F(Timers, PurgingOneTimersTicksByPeekingKeepsTheOthersInOrder)
{
    // A timer's stop takes every WM_TIMER of its window from the queue and posts back the ticks of
    // the other ids, in the order taken; another window's ticks are not touched.
    for (UINT_PTR id : {2, 3, 2, 7})
        w.PostMessage(WM_TIMER, id, 0);
    other.PostMessage(WM_TIMER, 2, 0);
    std::vector<MSG> kept;
    MSG m;
    while (PeekMessage(&m, w.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (m.wParam != 2)
            kept.push_back(m);
    // Posting waits until the peek loop has ended: posted inside it, the kept ticks would be taken
    // again and the loop would never finish.
    for (const MSG& k : kept)
        w.PostMessage(WM_TIMER, k.wParam, k.lParam);
    platform::PumpMessages();
    EXPECT_EQ(Ids(w), (std::vector<UINT_PTR>{3, 7}));
    EXPECT_EQ(Ids(other), std::vector<UINT_PTR>{2});
}

}  // namespace
