/*
 * Shows a borrowed graphs window inside a child window of its own, keeping just its handle and
 * driving it by messages. Create must come first, as it fetches that handle from the sound window.
 * Mode, activation and sizing calls then pull the graphs window in before messaging it, since it
 * may have been re-parented elsewhere meanwhile.
 */
#include "activities/screens/Z3GraphWindow.h"

#include "screens/ActivityExchangeRecord.h"
#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"

#include <memory>

namespace {

// Activating the graphs window clears its panes for a new item.
constexpr UINT kGraphActivate = WM_GRAPH_CLEAR_PANES;
constexpr WPARAM kBoldPaneFont = 1;
constexpr WPARAM kKeepChildren = 0;
constexpr LPARAM kAllGraphs = 1;

// The recording screen makes its graph host through the screens' factory.
const bool kHostRegistered = [] {
    RegisterGraphHostFactory([](ActivityExchangeRecord& owner) -> std::unique_ptr<GraphHostWindow> {
        return std::make_unique<Z3GraphWindow>(owner);
    });
    return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(Z3GraphWindow, CWnd)
END_MESSAGE_MAP()

Z3GraphWindow::Z3GraphWindow(const ActivityExchangeRecord& owner) : mOwner(owner) {}

Z3GraphWindow::~Z3GraphWindow()
{
    if (m_hWnd)
        DestroyWindow();
}

// A handle given to SetSoundWindow wins; while that is null, the owner's record is read at each
// call, so a later change there takes effect.
HWND Z3GraphWindow::SoundWindow() const { return mSoundWindow ? mSoundWindow : HWND(mOwner.mSoundWindow); }

HWND Z3GraphWindow::MainWindow() const { return HWND(mOwner.mMainWindow); }

BOOL Z3GraphWindow::Create(CWnd* parent, const RECT& rect)
{
    if (!CWnd::Create(nullptr, "Z3GraphWindow", WS_CHILD, rect, parent, kWindowId))
        return FALSE;
    // Cleared first because the answer is written through the pointer in lParam; with no answer
    // the handle stays null instead of keeping one from an earlier Create.
    mGraph = HWND();
    ::SendMessage(SoundWindow(), WM_SOUNDWINDOW_GET_GRAPH, 0, reinterpret_cast<LPARAM>(&mGraph));
    ::SendMessage(mGraph, WM_GRAPH_CREATE_PANES, kBoldPaneFont, static_cast<LPARAM>(MainWindow().id));
    ::SendMessage(SoundWindow(), WM_SOUNDWINDOW_ADOPT_CHILDREN, kKeepChildren, kAllGraphs);
    return TRUE;
}

bool Z3GraphWindow::Create(CWnd* parent, const RECT& rect, CFont* font)
{
    if (!Create(parent, rect))
        return false;
    if (font)
        SetFont(font, FALSE);
    return true;
}

void Z3GraphWindow::TakeGraph()
{
    // IsWindow turns away both a null handle and one whose window has been destroyed.
    if (m_hWnd && ::IsWindow(mGraph))
        ::SetParent(mGraph, m_hWnd);
}

void Z3GraphWindow::ShowGraph()
{
    ::ShowWindow(mGraph, SW_SHOW);
    TakeGraph();
}

void Z3GraphWindow::ShowMode()
{
    TakeGraph();
    ::SendMessage(mGraph, WM_GRAPH_SHOW_MODE, 0, 0);
}

void Z3GraphWindow::Activate()
{
    TakeGraph();
    ::SendMessage(mGraph, kGraphActivate, 0, 0);
}

void Z3GraphWindow::SetRect(const RECT& rect)
{
    Activate();
    if (m_hWnd)
        MoveWindow(rect, TRUE);
    TakeGraph();
    // Child coordinates start at the host's corner, so only the size carries over: {10, 20, 310,
    // 220} becomes {0, 0, 300, 200}.
    RECT inside{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    ::SendMessage(mGraph, WM_GRAPH_SET_RECT, 0, reinterpret_cast<LPARAM>(&inside));
    ::ShowWindow(mGraph, SW_SHOW);
}

void Z3GraphWindow::ShowWithGraph(int showCommand)
{
    if (m_hWnd)
        ShowWindow(showCommand);
    ::ShowWindow(mGraph, showCommand);
}
