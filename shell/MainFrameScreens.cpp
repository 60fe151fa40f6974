// The frame's deferred set-up of its children and screens, and screen switching.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/ui/MessageBox.h"
#include "platform/resource/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Object.h"
#include "platform/window/WndClass.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

#include <exception>
#include <stdexcept>

namespace {

struct ViewTableRow {
    int id;
    const char* className;
    const char* windowName;
};

// The screens in the order they are created (the listen-and-speak recording screen third).
constexpr ViewTableRow kViewTable[] = {
    {VIEW_TITLE_SELECTION, "TitleSelViewV2", "TitleSelView"},
    {VIEW_TEXT, "TextView", "TextView"},
    {VIEW_LISTEN_SPEAK, "MMSoundView", "MMSoundView"},
    {VIEW_READING, "MMVideoView", "MMVideoView"},
    {VIEW_THEATER, "MMBigVideoView", "MMBigVideoView"},
    {VIEW_FULL_SCREEN, "MMFullVideoView", "MMFullVideoView"},
    {VIEW_ZOOM, "ZoomView", "ZoomView"},
    {VIEW_GAME, "GameView", "GameView"},
    {VIEW_CONVERSATION, "ConversationView", "ConversationView"},
    {VIEW_EXERCISES, "ListenSpeakView", "ListenSpeakView"},
};

// A window object of the class registered under `className`, or null while there is none.
CWnd* CreateWindowObjectByName(const char* className)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    auto* wnd = dynamic_cast<CWnd*>(made);
    if (!wnd)
        delete made;
    return wnd;
}

void ShowChildFailure(CWnd* owner, const char* detail)
{
    std::string text = ResourceText(IDS_CHILD_WINDOWS_FAILED);
    if (detail) {
        text += "\n";
        text += detail;
    }
    MessageBox(owner ? owner->m_hWnd : HWND(), text.c_str(), "", MB_OK);
}

}  // namespace

ScreenView* CMainFrame::GetScreen(int viewId) const
{
    if (viewId < 0 || viewId >= kViewCount)
        return nullptr;
    return mViews[viewId];
}

bool CMainFrame::SetUpViews(CTitleListItem* titleItem)
{
    if (mSetUpDone)
        return true;
    mCmdLineTitlePath = titleItem ? titleItem->mPath : std::string();
    if (mIntroPlaying) {
        SetTimer(TIMER_INTRO_WAIT, 500);
        return true;
    }
    try {
        if (!CreateVideoControl())
            return false;
        mIntroPlaying = 0;
        ShowWindow(SW_SHOW);
        CreateChildWindows();
        mSoundSession = std::make_unique<SoundSessionBlock>();
        // Zeroed whole: the sound window finds no stale bytes in the fields it owns.
        *mSoundSession = SoundSessionBlock{};
        mSoundSession->mediaLevel = mMediaLevel;
        CreateScreens();
        mWebSessionOpen = IsWebEdition() ? mWebSessionOpen : 0;
    } catch (const std::exception&) {
        // The message was shown where the failure happened; the program ends with a failure.
        if (CKestrelApp* app = App())
            app->MarkStartFailed();
        PostQuitMessage(1);
        return false;
    }
    mSetUpDone = true;
    mTitleSelPage = mWebSessionOpen ? 1 : 0;
    if (ScreenView* selection = GetScreen(VIEW_TITLE_SELECTION))
        selection->GetScreenWindow()->SendMessage(WM_TITLESEL_SET_MODE, static_cast<WPARAM>(mTitleSelPage), 0);
    mPreviousViewId = VIEW_TITLE_SELECTION;
    SetMenuForView(VIEW_TITLE_SELECTION, false, false, 0);
    if (!mCmdLineTitlePath.empty() && titleItem) {
        if (ScreenView* current = mCurrentScreen ? mCurrentScreen : GetScreen(VIEW_TITLE_SELECTION))
            current->StoreCurrentTitle(*titleItem);
        mTitleEntry = *titleItem;
        OpenTitle(mCmdLineTitlePath);
        return true;
    }
    SwitchView(VIEW_TITLE_SELECTION);
    return true;
}

void CMainFrame::CreateChildWindows()
{
    try {
        mMediaPaths = std::make_unique<TitleMediaPaths>();
        mMediaPaths->Clear();
        mMediaLocator = std::make_unique<MediaLocator>(mWebClient);
        mMediaLocator->CreateLocatorWindow();
        CreateSoundWindow();
        if (CView* view = GetActiveView()) {
            // The plain first screen gives up its start-up logo; no later screen makes one.
            if (auto* first = dynamic_cast<ScreenView*>(view))
                first->ReleaseStartupItems();
            view->ShowWindow(SW_HIDE);
        }
    } catch (const std::exception& error) {
        ShowChildFailure(this, error.what());
        throw;
    } catch (...) {
        ShowChildFailure(this, nullptr);
        throw std::runtime_error("a child window of the frame could not be made");
    }
}

void CMainFrame::CreateScreens()
{
    for (const ViewTableRow& row : kViewTable)
        RegisterView(row.id, row.className, row.windowName);
}

void CMainFrame::RegisterView(int viewId, const char* className, const char* windowName)
{
    CWnd* made = CreateWindowObjectByName(className);
    auto* screen = dynamic_cast<ScreenView*>(made);
    if (!screen) {
        delete made;
        auto* blank = new BlankScreenView;
        screen = blank;
    }
    CView* view = screen->GetScreenWindow();
    CRect client;
    GetClientRect(&client);
    const char* windowClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW));
    if (!view->Create(windowClass, windowName, WS_CHILD, client, this, static_cast<UINT>(viewId))) {
        // Screens delete themselves when a creation they began fails; the start ends here.
        ShowChildFailure(this, windowName);
        throw std::runtime_error(std::string("the screen could not be made: ") + windowName);
    }
    mViews[viewId] = screen;
}

void CMainFrame::MoveOntoClient(CWnd* wnd)
{
    if (!wnd)
        return;
    CRect client;
    GetClientRect(&client);
    CRect current;
    wnd->GetClientRect(&current);
    if (current.Width() != client.Width() || current.Height() != client.Height())
        wnd->MoveWindow(client, TRUE);
}

void CMainFrame::SwitchView(int viewId)
{
    if (viewId == VIEW_READING && mZoomMode)
        viewId = VIEW_ZOOM;
    if (viewId == VIEW_THEATER && mFullScreenMode)
        viewId = VIEW_FULL_SCREEN;
    if (viewId == mCurrentViewId && viewId != VIEW_TITLE_SELECTION)
        return;
    ScreenView* next = GetScreen(viewId);
    if (!next)
        return;
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
    mNextViewId = viewId;
    StopPlayback();
    if (mCurrentScreen)
        mCurrentScreen->BeforeLeaveScreen(viewId);
    ReparentSharedWindows();
    if (mhSoundWindow) {
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_CLEAR_STATE, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_A, 0, 0);
    }
    CView* nextView = next->GetScreenWindow();
    if (mVideoControl && mVideoControl->GetSafeHwnd())
        mVideoControl->SetParent(nextView);
    StopPlayback();
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(m_hWnd.id));
    if (mhSoundWindow) {
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_C, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_A, 0, 0);
    }
    if (mCurrentViewId > VIEW_TITLE_SELECTION && mCurrentViewId < VIEW_ZOOM)
        mLastTitleViewId = mCurrentViewId;

    ScreenView* old = mCurrentScreen;
    if (old)
        old->DeactivateScreen(viewId);
    mPreviousViewId = mCurrentViewId;
    mCurrentViewId = viewId;
    if (old && old != next)
        old->GetScreenWindow()->ShowWindow(SW_HIDE);
    mCurrentScreen = next;

    const int videoState =
        mhVideoControl ? static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_QUERY_SEGMENT, 0, 0)) : 0;
    SetMenuForView(viewId, mSoundAvailable, mVideoAvailable, videoState);
    next->ActivateScreen();
    MoveOntoClient(nextView);
    SetActiveView(nextView);
    if (mOpenAndGoView < 0)
        nextView->ShowWindow(SW_SHOW);
    mLockSize = 0;
    if (viewId == VIEW_THEATER)
        mFullScreenMode = false;
    if (viewId == VIEW_FULL_SCREEN)
        mFullScreenMode = true;
    mViewShown = true;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || !mCurrentScreen)
        return;
    MoveOntoClient(mCurrentScreen->GetScreenWindow());
    mCurrentScreen->LayoutScreen();
}
