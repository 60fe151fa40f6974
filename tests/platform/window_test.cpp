/*
 * Tests how windows live and talk to each other: sent and posted messages, creation and
 * destruction, command routing, modal and busy waits, painting, searching and visibility. Most of
 * the windows write short entries such as "a:1" to the fixture's log, and the order of those
 * entries is what a test compares. The fixture starts each test on a virtual clock at 0 with an
 * empty schedule and message queue, because those are shared by the whole process. Tests that need
 * real time switch the virtual clock off and turn it on again at their end.
 */
#include "platform/framework/WinApp.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Timers.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Both numbers lie above WM_USER, out of the range of the system's own messages.
constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_LOG = WM_USER + 2;

// Records what it is sent.
class LogWnd : public CWnd {
public:
    // Null means that the window records nothing, which some tests use for windows that only serve
    // as parents.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Returned from OnCreate; -1 makes CreateEx fail.
    LRESULT createAnswer = 0;
    void* seenCreateParam = nullptr;

    // Both parameters go into the result, so one number shows that each arrived and that the
    // answer came back: 4 and 2 give 42.
    LRESULT OnTest(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp * 10 + lp); }
    LRESULT OnLog(WPARAM wp, LPARAM)
    {
        if (log)
            log->push_back(name + ":" + std::to_string(wp));
        return 0;
    }
    // The parameter is noted before the answer is given, so a test can read it even when that
    // answer aborts the creation.
    int OnCreate(CREATESTRUCT* cs)
    {
        seenCreateParam = cs->lpCreateParams;
        return static_cast<int>(createAnswer);
    }
    // The entry shows when a window's turn comes while a tree of windows is being destroyed.
    void OnDestroy()
    {
        if (log)
            log->push_back(name + ":destroy");
    }
    void OnCmd() { Note("cmd"); }
    void Note(const std::string& what)
    {
        if (log)
            log->push_back(name + ":" + what);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LogWnd, CWnd)
ON_MESSAGE(WM_TEST, OnTest)
ON_MESSAGE(WM_LOG, OnLog)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class Fixture : public ::testing::Test {
protected:
    // Clears what an earlier test may have left behind; the clock's start at 0 lets a test compare
    // absolute times, such as 500.
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
    }
    // Runs before the fixture's members are destroyed, so no queued message or scheduled work is
    // left when the windows in owned go.
    void TearDown() override
    {
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }

    // Without a parent the window is message-only, so a test that needs a real top-level window
    // has to create one itself. With a parent it is a child with the given id.
    LogWnd* Make(const std::string& name, CWnd* parent = nullptr, int id = 0)
    {
        auto* w = new LogWnd;
        w->log = &log;
        w->name = name;
        const HWND parentHwnd = parent ? parent->m_hWnd : HWND_MESSAGE;
        // An ASSERT macro returns without a value and can't stand in a function that returns a
        // pointer, hence EXPECT.
        EXPECT_TRUE(w->CreateEx(0, "Test", name.c_str(), parent ? WS_CHILD : 0, RECT{0, 0, 100, 50}, parentHwnd,
                                static_cast<UINT>(id)));
        // The fixture keeps the object, so the returned pointer stays valid until the test ends,
        // even after its window has been destroyed.
        owned.emplace_back(w);
        return w;
    }

    // Declared before owned and therefore destroyed after it, so that the windows never hold a
    // pointer to a log that is gone.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<LogWnd>> owned;
};

using Messages = Fixture;

TEST_F(Messages, SendReturnsTheHandlersResultAndPostReturnsAtOnce)
{
    LogWnd* w = Make("a");
    EXPECT_EQ(::SendMessage(w->m_hWnd, WM_TEST, 4, 2), 42);
    EXPECT_TRUE(::PostMessage(w->m_hWnd, WM_LOG, 1, 0));
    EXPECT_TRUE(log.empty());  // nothing ran yet
    // The result counts the messages handled, here the one that was posted.
    EXPECT_EQ(platform::PumpMessages(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"a:1"});
}

TEST_F(Messages, PostedMessagesArriveInOrderAcrossWindows)
{
    LogWnd* a = Make("a");
    LogWnd* b = Make("b");
    a->PostMessage(WM_LOG, 1);
    b->PostMessage(WM_LOG, 2);
    a->PostMessage(WM_LOG, 3);
    platform::PumpMessages();
    // The order is that of the posting over all windows, not one window's messages after the
    // other's.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2", "a:3"}));
}

TEST_F(Messages, NullAndStaleHandlesAreHarmless)
{
    EXPECT_EQ(::SendMessage(HWND(), WM_TEST, 1, 1), 0);
    LogWnd* w = Make("a");
    const HWND old = w->m_hWnd;
    w->DestroyWindow();
    EXPECT_FALSE(IsWindow(old));
    // Sending to a handle whose window is gone answers 0, the same as for a null handle, while
    // posting reports failure.
    EXPECT_EQ(::SendMessage(old, WM_TEST, 1, 1), 0);
    EXPECT_FALSE(::PostMessage(old, WM_LOG, 1, 0));
    LogWnd* again = Make("b");
    EXPECT_NE(again->m_hWnd, old);  // handles are never reused
}

TEST_F(Messages, CreateSeesItsParameterAndMinusOneAbortsIt)
{
    int token = 0;
    auto w = std::make_unique<LogWnd>();
    w->createAnswer = -1;
    // The last argument travels to OnCreate as lpCreateParams; a local's address serves as a value
    // that can be recognised.
    EXPECT_FALSE(w->CreateEx(0, "Test", "x", 0, RECT{}, HWND_MESSAGE, 0, &token));
    EXPECT_EQ(w->seenCreateParam, &token);
    // An aborted creation leaves the object without a handle.
    EXPECT_FALSE(w->m_hWnd);
}

TEST_F(Messages, DestroyingAParentDestroysItsChildrenAndMakesThemStale)
{
    auto* top = new LogWnd;
    top->log = &log;
    top->name = "top";
    ASSERT_TRUE(top->CreateEx(0, "Test", "top", 0, RECT{0, 0, 200, 200}, HWND(), 0));
    owned.emplace_back(top);
    LogWnd* child = Make("child", top, 5);
    LogWnd* grandchild = Make("grand", child, 6);
    // The handles are copied first, to be asked about after the destruction.
    const HWND c = child->m_hWnd;
    const HWND g = grandchild->m_hWnd;
    EXPECT_EQ(top->GetDlgItem(5), child);
    top->DestroyWindow();
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(IsWindow(g));
    // Each parent gets its message before its children, so a parent's OnDestroy can still reach
    // them.
    EXPECT_EQ(log, (std::vector<std::string>{"top:destroy", "child:destroy", "grand:destroy"}));
}

TEST_F(Messages, SetParentKeepsHandleIdAndTimers)
{
    auto* a = new LogWnd;
    ASSERT_TRUE(a->CreateEx(0, "Test", "a", 0, RECT{0, 0, 100, 100}, HWND(), 0));
    owned.emplace_back(a);
    auto* b = new LogWnd;
    ASSERT_TRUE(b->CreateEx(0, "Test", "b", 0, RECT{0, 0, 100, 100}, HWND(), 0));
    owned.emplace_back(b);
    LogWnd* shared = Make("shared", a, 77);
    const HWND h = shared->m_hWnd;
    // Set while the window still hangs under a, to show that the timer belongs to the handle and
    // not to the place in the tree.
    shared->SetTimer(3, 100);
    shared->SetParent(b);
    EXPECT_EQ(shared->m_hWnd, h);
    EXPECT_EQ(shared->GetDlgCtrlID(), 77);
    EXPECT_EQ(b->GetDlgItem(77), shared);
    // The lookup by id follows the tree: the child is found under its new parent and no longer
    // under the old one.
    EXPECT_EQ(a->GetDlgItem(77), nullptr);
    EXPECT_TRUE(platform::TimerExists(h, 3));
}

TEST_F(Messages, BroadcastReachesHiddenDescendants)
{
    auto* top = new LogWnd;
    ASSERT_TRUE(top->CreateEx(0, "Test", "top", 0, RECT{0, 0, 100, 100}, HWND(), 0));
    owned.emplace_back(top);
    LogWnd* c1 = Make("c1", top);
    Make("c2", c1);
    // Hiding c1 hides c2 with it, so both entries in the log come from windows that can't be seen.
    c1->ShowWindow(SW_HIDE);
    SendMessageToDescendants(top->m_hWnd, WM_LOG, 9, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c1:9", "c2:9"}));
}

// A window that destroys itself inside its own handler and deletes itself afterwards.
class SelfDestroying : public CWnd {
public:
    // Has to be set before the object can die, since the destructor writes through it without a
    // check.
    bool* deleted = nullptr;
    int seenAfterDestroy = 0;
    // Makes the object delete itself once its window is gone, so nobody else may own it.
    SelfDestroying() { m_bAutoDelete = true; }
    ~SelfDestroying() override { *deleted = true; }
    LRESULT OnTest(WPARAM, LPARAM)
    {
        // Ends the window while its own handler is still running. The deletion has to wait for the
        // handler to return, or the next line would write to freed memory.
        DestroyWindow();
        seenAfterDestroy = 1;  // the object is still alive here
        return seenAfterDestroy;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDestroying, CWnd)
ON_MESSAGE(WM_TEST, OnTest)
END_MESSAGE_MAP()

TEST_F(Messages, AnObjectIsDeletedOnlyAfterItsRunningHandlerReturns)
{
    bool deleted = false;
    // Kept out of owned on purpose: the object deletes itself, and a second owner would delete it
    // again.
    auto* w = new SelfDestroying;
    w->deleted = &deleted;
    ASSERT_TRUE(w->CreateMessageOnly());
    const HWND h = w->m_hWnd;
    // The 1 is read from a member after DestroyWindow, so it shows that the handler ran to its end
    // on a living object.
    EXPECT_EQ(::SendMessage(h, WM_TEST), 1);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(h));
}

// Command routing: the active view first, then the frame, then the application.
class TestApp : public CWinApp {
public:
    std::vector<std::string>* log = nullptr;
    void OnAppCmd() { log->push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
// Command 300 is found in neither the view's map nor the frame's, so it gets here only after both
// have passed it on.
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(300, OnAppCmd)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
public:
    std::vector<std::string>* log = nullptr;
    void OnFrameCmd() { log->push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
// Command 100 is in the view's map too; if the frame were asked first, the log would show "frame"
// in its place.
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(200, OnFrameCmd)
ON_COMMAND(100, OnFrameCmd)
END_MESSAGE_MAP()

class TestView : public CView {
public:
    std::vector<std::string>* log = nullptr;
    void OnViewCmd() { log->push_back("view"); }
    void OnRange(UINT id) { log->push_back("range" + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};
// Both ends of the range belong to it, and one handler serves all of its ids, so it is told which
// one was meant.
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(100, OnViewCmd)
ON_COMMAND_RANGE(400, 410, OnRange)
END_MESSAGE_MAP()

TEST_F(Messages, CommandsRouteViewThenFrameThenApplication)
{
    TestApp app;
    app.log = &log;
    TestFrame frame;
    frame.log = &log;
    ASSERT_TRUE(frame.CreateEx(0, "Frame", "f", 0, RECT{0, 0, 300, 300}, HWND(), 0));
    TestView view;
    view.log = &log;
    ASSERT_TRUE(view.Create("View", "v", 0, RECT{0, 0, 300, 300}, &frame, 1));
    // Routing goes to the active view; being a child of the frame is not what makes it so.
    frame.SetActiveView(&view);

    // The id sits in the low word. A zero in the high word and in lParam marks a command from a
    // menu and not a control's notification.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(200, 0), 0);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(300, 0), 0);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(405, 0), 0);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(999, 0), 0);  // nobody: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"view", "frame", "app", "range405"}));
}

TEST_F(Messages, ModalLoopEndsOnItsConditionOrOnQuitWhichStaysQueued)
{
    LogWnd* w = Make("a");
    w->PostMessage(WM_LOG, 1);
    w->PostMessage(WM_LOG, 2);
    // The loop returns true when its condition holds, here after both posted messages have been
    // handled.
    EXPECT_TRUE(platform::RunModalLoop([&] { return log.size() == 2; }));

    w->SetTimer(1, 100);
    PostQuitMessage(7);
    // The condition never holds and the timer would go on firing, so it is the quit that ends the
    // loop, which then returns false.
    EXPECT_FALSE(platform::RunModalLoop([] { return false; }));
    int code = 0;
    // Asking does not take the quit away. An outer loop must still find it, as GetMessage does
    // below.
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 7);
    MSG m;
    // GetMessage returns false for the quit message and leaves the exit code in wParam.
    EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(Messages, WaitingForOneMessageLeavesTheOthersQueued)
{
    LogWnd* w = Make("a");
    w->PostMessage(WM_LOG, 1);
    // The awaited message comes later, from work scheduled on the clock.
    platform::Scheduler::Schedule(500, [h = w->m_hWnd] { ::PostMessage(h, WM_LOG, 99, 0); });
    // Only message 99 is dispatched by the wait; message 1 is still queued.
    ASSERT_TRUE(platform::MessageQueue::Contains([](const MSG& m) { return m.wParam == 1; }));
    // The wait goes by window and message number and not by wParam, so message 1, already queued,
    // satisfies it at once.
    EXPECT_TRUE(platform::WaitForMessage(w->m_hWnd, WM_LOG));
    EXPECT_EQ(log, std::vector<std::string>{"a:1"});  // the first WM_LOG queued is the one taken
    log.clear();
    // Nothing suitable is queued now. The wait moves the virtual clock on to the scheduled work at
    // 500, which posts 99 and so ends it.
    EXPECT_TRUE(platform::WaitForMessage(w->m_hWnd, WM_LOG));
    EXPECT_EQ(log, std::vector<std::string>{"a:99"});
    EXPECT_EQ(platform::Clock::NowMs(), 500u);
    // Nothing scheduled and nothing queued: the wait gives up instead of hanging.
    EXPECT_FALSE(platform::WaitForMessage(w->m_hWnd, WM_LOG));
}

// On the real clock a message that never comes ends the wait at its time-out, not never.
TEST_F(Messages, OnTheRealClockAWaitGivesUpAtItsTimeout)
{
    LogWnd* w = Make("a");
    platform::Clock::UseVirtual(false);
    // A limit of 20 ms. On the real clock no wait can jump ahead to the next scheduled work, so
    // time has to run out.
    EXPECT_FALSE(platform::WaitForMessage(w->m_hWnd, WM_LOG, 20));
    w->PostMessage(WM_LOG, 3);
    // A message that is already queued is taken within the same limit.
    EXPECT_TRUE(platform::WaitForMessage(w->m_hWnd, WM_LOG, 20));
    platform::Clock::UseVirtual(true, 0);
    EXPECT_EQ(log, std::vector<std::string>{"a:3"});
}

class Painter : public CWnd {
public:
    int paints = 0;
    void OnPaint()
    {
        ++paints;
        // Marks the whole window as painted. Without it the window would stay invalid and be asked
        // to paint again and again.
        ValidateRect(nullptr);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Painter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(Messages, InvalidationPaintsOnceWhenTheQueueIsEmpty)
{
    Painter p;
    ASSERT_TRUE(p.CreateEx(0, "P", "p", WS_VISIBLE, RECT{0, 0, 10, 10}, HWND(), 0));
    p.InvalidateRect(nullptr);
    p.InvalidateRect(nullptr);
    RECT r;
    EXPECT_TRUE(p.GetUpdateRect(&r));
    // Two invalidations merge into one update area, so a single paint answers both.
    EXPECT_EQ(r, (RECT{0, 0, 10, 10}));
    platform::PumpMessages();
    EXPECT_EQ(p.paints, 1);
    p.Invalidate();
    // Paints at once instead of waiting for the queue to run dry, which leaves nothing for the
    // pump that follows.
    p.UpdateWindow();
    EXPECT_EQ(p.paints, 2);
    platform::PumpMessages();
    EXPECT_EQ(p.paints, 2);

    // A hidden window is not painted until it shows again.
    p.ShowWindow(SW_HIDE);
    p.Invalidate();
    p.UpdateWindow();
    platform::PumpMessages();
    EXPECT_EQ(p.paints, 2);
    // The area invalidated while hidden was kept, so showing the window leads to the paint that
    // was held back.
    p.ShowWindow(SW_SHOW);
    platform::PumpMessages();
    EXPECT_EQ(p.paints, 3);
}

TEST_F(Messages, GeometryConvertsBetweenClientAndScreen)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "T", "t", 0, RECT{100, 50, 500, 450}, HWND(), 0));
    CWnd child;
    ASSERT_TRUE(child.Create("C", "c", 0, RECT{10, 20, 60, 70}, &top, 3));
    POINT p{1, 2};
    child.ClientToScreen(&p);
    // Neither window has a frame, so the offsets simply add up: 100 + 10 + 1 = 111 and 50 + 20 + 2
    // = 72.
    EXPECT_EQ(p, (POINT{111, 72}));
    child.ScreenToClient(&p);
    EXPECT_EQ(p, (POINT{1, 2}));
    RECT wr;
    child.GetWindowRect(&wr);
    EXPECT_EQ(wr, (RECT{110, 70, 160, 120}));
    RECT cr;
    child.GetClientRect(&cr);
    EXPECT_EQ(cr, (RECT{0, 0, 50, 50}));
    child.MoveWindow(0, 0, 20, 30);
    // The client rectangle starts at 0, 0 wherever the window lies, and follows the new size.
    child.GetClientRect(&cr);
    EXPECT_EQ(cr, (RECT{0, 0, 20, 30}));
}

TEST_F(Messages, FindWindowLooksAtTopLevelCaptions)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Frame", "Meridian Tongues", 0, RECT{}, HWND(), 0));
    CWnd child;
    ASSERT_TRUE(child.Create("Child", "Inner", 0, RECT{}, &top, 1));
    CWnd service;
    ASSERT_TRUE(service.CreateEx(0, "Svc", "Hidden service", 0, RECT{}, HWND_MESSAGE, 0));
    // A null argument matches anything, so a window can be looked up by its caption alone or by
    // its class alone.
    EXPECT_EQ(FindWindow(nullptr, "Meridian Tongues"), top.m_hWnd);
    EXPECT_EQ(FindWindow("Frame", nullptr), top.m_hWnd);
    // The caption exists, but on a child; the search does not go below the top level, and it
    // passes over message-only windows too.
    EXPECT_FALSE(FindWindow(nullptr, "Inner"));
    EXPECT_FALSE(FindWindow(nullptr, "Hidden service"));
    EXPECT_FALSE(FindWindow(nullptr, "Lexiwing"));
}

TEST_F(Messages, VisibilityFollowsTheParents)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "T", "t", WS_VISIBLE, RECT{0, 0, 10, 10}, HWND(), 0));
    CWnd child;
    ASSERT_TRUE(child.Create("C", "c", WS_VISIBLE, RECT{0, 0, 5, 5}, &top, 1));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(top.ShowWindow(SW_HIDE));  // it was visible
    // The child keeps its own visible style. The answer takes its ancestors into account, so it
    // changes back as soon as the parent is shown.
    EXPECT_FALSE(child.IsWindowVisible());
    // ShowWindow answers whether the window was visible before the call, so showing a hidden one
    // gives false.
    EXPECT_FALSE(top.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.IsWindowVisible());
}

}  // namespace

namespace {

// A notice that invalidates a window at each word it is told, notes how often the window has
// painted by then and what the log held, and lets the waiting work go on after `ticks` words.
class TickingNotice : public platform::BusyNotice {
public:
    // Window and log are held by reference, so both have to outlive the notice.
    TickingNotice(Painter& window, const std::vector<std::string>& log, int ticks)
        : mWindow(window), mLog(log), mTicks(ticks)
    {
    }
    // The paints are counted before the window is invalidated again, so a rise between two words
    // means that the earlier invalidation was painted in the meantime. Only elapsed is shared with
    // Work, so only it is touched under the mutex.
    void StillBusy(uint64_t elapsedMs) override
    {
        paintsSeen.push_back(mWindow.paints);
        logSizes.push_back(mLog.size());
        mWindow.InvalidateRect(nullptr);
        std::lock_guard lock(mMutex);
        elapsed.push_back(elapsedMs);
        if (static_cast<int>(elapsed.size()) >= mTicks)
            mEnough.notify_all();
    }
    // The blocking work: ends once the notice has been told enough (or, failing that, after a
    // while, so that the test fails instead of hanging).
    void Work()
    {
        // The predicate is tested under the lock before waiting and after each wake-up, so a
        // notification that came early or a spurious wake-up does no harm.
        std::unique_lock lock(mMutex);
        mEnough.wait_for(lock, std::chrono::seconds(20), [this] { return static_cast<int>(elapsed.size()) >= mTicks; });
    }

    // Guarded by mMutex while the work runs; the test reads it without the lock once RunBusy has
    // returned.
    std::vector<uint64_t> elapsed;
    std::vector<int> paintsSeen;
    std::vector<std::size_t> logSizes;

private:
    Painter& mWindow;
    const std::vector<std::string>& mLog;
    int mTicks;
    std::mutex mMutex;
    std::condition_variable mEnough;
};

// While blocking work runs, its waiter keeps the windows painted and hears how long it has
// waited; no posted message or timer runs until the wait is over.
TEST_F(Messages, ABusyWaitPaintsAndTellsItsNoticeButRunsNothingElse)
{
    platform::Clock::UseVirtual(false);
    Painter painter;
    ASSERT_TRUE(painter.CreateEx(0, "P", "p", WS_VISIBLE, RECT{0, 0, 10, 10}, HWND(), 0));
    // Gets the first paint out of the way before the wait begins.
    platform::PumpMessages();
    LogWnd* w = Make("a");
    // The message is queued and the timer falls due after 1 ms, so both would run during the wait
    // if it dispatched anything but paints.
    w->PostMessage(WM_LOG, 1);
    w->SetTimer(7, 1);
    TickingNotice notice(painter, log, 4);
    platform::RunBusy([&] { notice.Work(); }, &notice);

    // The fourth word lets the work end, and no further word follows it.
    ASSERT_EQ(notice.elapsed.size(), 4u);
    // Starts at the second word, because each one is compared with the word before it.
    for (std::size_t i = 1; i < notice.elapsed.size(); ++i) {
        EXPECT_GT(notice.elapsed[i], notice.elapsed[i - 1]);
        // The window invalidated at the word before was painted by this one.
        EXPECT_GT(notice.paintsSeen[i], notice.paintsSeen[i - 1]) << i;
    }
    for (std::size_t size : notice.logSizes)
        EXPECT_EQ(size, 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(platform::IsBusyWaiting());
    // Once the wait is over, the message and the timer run.
    EXPECT_TRUE(platform::RunModalLoop([&] { return log.size() >= 1; }));
    // The message was queued before the wait and comes first, whatever else has been logged since.
    EXPECT_EQ(log.front(), "a:1");
    w->KillTimer(7);
    platform::Clock::UseVirtual(true, 0);
}

TEST_F(Messages, ABusyWaitThrowsWhatItsWorkThrewAndANestedOneWorksAtOnce)
{
    platform::Clock::UseVirtual(false);
    // What the work throws comes out of RunBusy in the caller, with its type kept.
    EXPECT_THROW(platform::RunBusy([] { throw std::runtime_error("refused"); }), std::runtime_error);
    // A wait that ends in an exception must not leave the busy state behind.
    EXPECT_FALSE(platform::IsBusyWaiting());

    // A wait begun inside another (a paint's, here the notice's) does its work then and there.
    struct NestingNotice : platform::BusyNotice {
        void StillBusy(uint64_t) override
        {
            bool ran = false;
            // This runs inside the outer wait's call to its notice, while the outer work is still
            // waiting to be told. The inner work has to be done by the time the call returns.
            platform::RunBusy([&] { ran = true; });
            innerWasAtOnce = ran;
            // Taken only after the inner wait is over, so the lock is not held across it.
            std::lock_guard lock(mutex);
            told = true;
            toldOnce.notify_all();
        }
        bool innerWasAtOnce = false;
        bool told = false;
        std::mutex mutex;
        std::condition_variable toldOnce;
    } notice;
    platform::RunBusy(
        [&] {
            std::unique_lock lock(notice.mutex);
            // The time limit turns a notice that is never called into a failed expectation instead
            // of a hang.
            notice.toldOnce.wait_for(lock, std::chrono::seconds(20), [&] { return notice.told; });
        },
        &notice);
    const bool innerWasAtOnce = notice.innerWasAtOnce;
    EXPECT_TRUE(innerWasAtOnce);
    platform::Clock::UseVirtual(true, 0);
}

}  // namespace
