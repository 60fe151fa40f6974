// The graph host on stand-ins of the sound window and its graphs window: what it asks and tells
// them, in order, when it is made, placed, shown and used, and that without a sound window it is
// an empty child window whose graph calls do nothing.
#include "screens/ActivityExchangeRecord.h"
#include "activities/screens/Z3GraphWindow.h"
#include "screens/GraphHostWindow.h"

#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using windowtest::RecordingWnd;

// The recording windows form a tree: screen and sound lie in main, and graph lies in sound. That
// makes the graph's parent a direct sign of who holds it: sound after creation, the host once the
// graph is used. A test changes record first and then calls MakeHost.
class GraphHostTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        main = Top("main", RECT{0, 0, 800, 600});
        screen = Child("screen", main, RECT{0, 0, 800, 600});
        sound = Child("sound", main, RECT{0, 0, 300, 200});
        graph = Child("graph", sound, RECT{0, 0, 100, 100}, 0, 0);
        sound->watched = {WM_SOUNDWINDOW_GET_GRAPH, WM_SOUNDWINDOW_ADOPT_CHILDREN};
        // The question is answered through lParam, which points to the HWND to fill. A sound
        // window that leaves it unfilled gives the host no graph, as the last test of this file
        // shows.
        sound->onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_SOUNDWINDOW_GET_GRAPH && lParam)
                *reinterpret_cast<HWND*>(lParam) = graph->m_hWnd;
        };
        graph->watched = {WM_GRAPH_CREATE_PANES, WM_GRAPH_CLEAR_PANES, WM_GRAPH_SHOW_MODE, WM_GRAPH_SET_RECT};
        graph->onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            // The rectangle is copied while the message is handled, because lParam only points to
            // it and the tests read the numbers later.
            if (message == WM_GRAPH_SET_RECT)
                graphRects.push_back(*reinterpret_cast<const RECT*>(lParam));
        };
        record.mSoundWindow = sound->m_hWnd.id;
        record.mMainWindow = main->m_hWnd.id;
    }
    void TearDown() override
    {
        // The host is a child of screen, so it goes before the base class tears down.
        host.reset();
        WindowTest::TearDown();
    }

    // The fixture keeps the host, so the reference holds until TearDown or the next call, which
    // replaces the host.
    Z3GraphWindow& MakeHost(const RECT& rect = RECT{450, 75, 750, 600})
    {
        host = std::make_unique<Z3GraphWindow>(record);
        EXPECT_TRUE(host->Create(screen, rect));
        return *host;
    }
    // Keeps only what the graph received, in order, so that a test can compare it without the
    // messages to the sound window.
    std::vector<UINT> GraphMessages() const
    {
        std::vector<UINT> out;
        for (const auto& sent : log)
            if (sent.window == "graph")
                out.push_back(sent.message);
        return out;
    }

    ActivityExchangeRecord record;
    RecordingWnd* main = nullptr;
    RecordingWnd* screen = nullptr;
    RecordingWnd* sound = nullptr;
    RecordingWnd* graph = nullptr;
    std::vector<RECT> graphRects;
    std::unique_ptr<Z3GraphWindow> host;
};

TEST_F(GraphHostTest, CreationBorrowsTheGraphsAndHasThemMadeForTheMainWindow)
{
    Z3GraphWindow& made = MakeHost();

    EXPECT_EQ(made.GetDlgCtrlID(), 1001);
    EXPECT_EQ(made.GetParent(), screen);
    EXPECT_FALSE(made.IsWindowVisible());
    EXPECT_EQ(made.GetGraphWindow(), graph->m_hWnd);
    // An assertion, since the indexes below need three entries. The order is fixed: ask for the
    // graph, have its panes made, then tell the sound window about its children.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].window, "sound");
    EXPECT_EQ(log[0].message, WM_SOUNDWINDOW_GET_GRAPH);
    EXPECT_EQ(log[1].window, "graph");
    EXPECT_EQ(log[1].message, WM_GRAPH_CREATE_PANES);
    EXPECT_EQ(log[1].wParam, 1u);
    // The panes are made for the main window named in the record, not for the host or its parent.
    EXPECT_EQ(log[1].lParam, static_cast<LPARAM>(main->m_hWnd.id));
    EXPECT_EQ(log[2].window, "sound");
    EXPECT_EQ(log[2].message, WM_SOUNDWINDOW_ADOPT_CHILDREN);
    EXPECT_EQ(log[2].wParam, 0u);
    EXPECT_EQ(log[2].lParam, 1);
    // Borrowed only when used.
    EXPECT_EQ(::GetParent(graph->m_hWnd), sound->m_hWnd);
}

TEST_F(GraphHostTest, SetRectMovesTheHostAndGivesTheGraphsItsWholeClientArea)
{
    Z3GraphWindow& made = MakeHost();
    // Drops the three messages of creation, so that the log holds only what SetRect causes.
    log.clear();

    made.SetRect(RECT{20, 300, 780, 546});

    RECT placed{};
    made.GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates, and SetRect took coordinates of the parent's client
    // area, so they are converted back before comparing.
    screen->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 20);
    EXPECT_EQ(placed.top, 300);
    EXPECT_EQ(placed.right, 780);
    EXPECT_EQ(placed.bottom, 546);
    EXPECT_EQ(GraphMessages(), (std::vector<UINT>{WM_GRAPH_CLEAR_PANES, WM_GRAPH_SET_RECT}));
    ASSERT_EQ(graphRects.size(), 1u);
    EXPECT_EQ(graphRects[0].left, 0);
    EXPECT_EQ(graphRects[0].top, 0);
    // The graph's rectangle is relative to the host, so it starts at 0, 0 and has the host's size:
    // 780 - 20 = 760 wide and 546 - 300 = 246 high.
    EXPECT_EQ(graphRects[0].right, 760);
    EXPECT_EQ(graphRects[0].bottom, 246);
    EXPECT_EQ(::GetParent(graph->m_hWnd), made.m_hWnd);
    EXPECT_TRUE(graph->GetStyle() & WS_VISIBLE);
}

TEST_F(GraphHostTest, ShowModeAndActivateTakeTheGraphsBeforeTellingThem)
{
    Z3GraphWindow& made = MakeHost();
    log.clear();

    made.ShowMode();
    EXPECT_EQ(::GetParent(graph->m_hWnd), made.m_hWnd);
    ::SetParent(graph->m_hWnd, sound->m_hWnd);  // the sound window took them back meanwhile
    // The graph has just been moved back to sound, so this passes only if Activate takes it again
    // instead of relying on the earlier ShowMode.
    made.Activate();
    EXPECT_EQ(::GetParent(graph->m_hWnd), made.m_hWnd);

    EXPECT_EQ(GraphMessages(), (std::vector<UINT>{WM_GRAPH_SHOW_MODE, WM_GRAPH_CLEAR_PANES}));
}

TEST_F(GraphHostTest, HostAndGraphsShowAndHideTogether)
{
    Z3GraphWindow& made = MakeHost();

    made.ShowWithGraph(SW_SHOW);
    EXPECT_TRUE(made.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(graph->GetStyle() & WS_VISIBLE);

    made.ShowWithGraph(SW_HIDE);
    // The style bit is read instead of IsWindowVisible, which is also false for a window whose
    // parent is hidden. The graph lies in the host by now, so only its own bit proves that it was
    // hidden too.
    EXPECT_FALSE(made.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(graph->GetStyle() & WS_VISIBLE);

    made.ShowGraph();
    EXPECT_TRUE(graph->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(::GetParent(graph->m_hWnd), made.m_hWnd);
}

TEST_F(GraphHostTest, WithoutSoundWindowTheHostIsAnEmptyChildWindow)
{
    // Cleared before MakeHost, because the host asks for the graph while it is being created.
    record.mSoundWindow = 0;
    Z3GraphWindow& made = MakeHost();

    EXPECT_FALSE(made.GetGraphWindow());
    made.SetRect(RECT{10, 10, 110, 60});
    made.ShowMode();
    made.ShowGraph();
    made.ShowWithGraph(SW_SHOW);

    EXPECT_TRUE(made.IsWindowVisible());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(::GetParent(graph->m_hWnd), sound->m_hWnd);
}

}  // namespace

namespace {

TEST_F(GraphHostTest, TheRecordingScreenMakesThisHostThroughTheScreensFactory)
{
    std::unique_ptr<GraphHostWindow> made = MakeGraphHost(record);
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<Z3GraphWindow*>(made.get()));
    // The factory makes only the object; its window exists from Create on.
    EXPECT_FALSE(made->GetHostWindow());
    ASSERT_TRUE(made->Create(screen, RECT{0, 0, 200, 100}, nullptr));
    EXPECT_EQ(made->GetHostWindow()->GetParent(), screen);
    EXPECT_EQ(static_cast<Z3GraphWindow*>(made.get())->GetGraphWindow(), graph->m_hWnd);
    made->SetRect(RECT{0, 0, 100, 50});
    made->ShowWithGraph(SW_SHOW);
    EXPECT_TRUE(made->GetHostWindow()->IsWindowVisible());
    EXPECT_EQ(::GetParent(graph->m_hWnd), made->GetHostWindow()->m_hWnd);
}

TEST_F(GraphHostTest, ASoundWindowTheScreenNamesTakesTheRecordsPlace)
{
    RecordingWnd* other = Child("other", main, RECT{0, 0, 10, 10});
    other->watched = {WM_SOUNDWINDOW_GET_GRAPH, WM_SOUNDWINDOW_ADOPT_CHILDREN};
    std::unique_ptr<GraphHostWindow> made = MakeGraphHost(record);
    // The record still names sound. The other window has to be set before Create, which is when
    // the questions are sent.
    made->SetSoundWindow(other->m_hWnd);
    log.clear();
    ASSERT_TRUE(made->Create(screen, RECT{0, 0, 200, 100}, nullptr));
    // Two messages instead of three: other has no handler that fills in a graph, so there is none
    // to send WM_GRAPH_CREATE_PANES to.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].window, "other");
    EXPECT_EQ(log[1].window, "other");
    EXPECT_FALSE(static_cast<Z3GraphWindow*>(made.get())->GetGraphWindow());
}

}  // namespace
