// The frame's deferred set-up of its children and screens, screen switching, what the screen
// commands ask of the frame, and the frame's size, activation, palette
// and key handling.
#include "QVData/MediaLocator.h"
#include "ui/story/StoryWindow.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/ui/MessageBox.h"
#include "platform/resource/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Object.h"
#include "platform/window/WndClass.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/gdi/gdidef.h"
#include "platform/gdi/DC.h"
#include "shell/ColorScheme.h"
#include "shell/MediaPrompt.h"
#include "shell/FrameBars.h"
#include "shell/LessonPanels.h"
#include "foundation/ResourceLanguage.h"
#include <algorithm>
#include <vector>
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/TimeStatsRecorder.h"
#include "foundation/FileHelpers.h"
#include "platform/fs/Paths.h"
#include <fstream>
#include <stdexcept>
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/drawing/GdiHelpers.h"

#include <exception>
#include <stdexcept>

namespace {

// A window object of the class registered under `className`, or null while there is none.
CWnd* CreateWindowObjectByName(const char* className)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    auto* wnd = dynamic_cast<CWnd*>(made);
    // A registered class that is not a window would leak here, since the caller only gets null.
    // Deleting a null pointer does nothing.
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

// The character a key press produces, 0 for a key that produces none (arrows, function keys).
int CharacterOfKey(UINT key)
{
    // The high bit of GetKeyState says the key is down now; the low bit is only the toggle state.
    // With Shift up, 'A' gives 65 - 65 + 97 = 97, which is 'a'.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (key >= 'A' && key <= 'Z')
        return shift ? static_cast<int>(key) : static_cast<int>(key - 'A' + 'a');
    if (key >= '0' && key <= '9' && !shift)
        return static_cast<int>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return static_cast<int>('0' + (key - VK_NUMPAD0));
    switch (key) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE: return static_cast<int>(key);
    default: return 0;
    }
}

}  // namespace

// Ids outside 0 to kViewCount - 1 give null, so the -1 that stands for no screen may be passed in.
// Callers have to test the result.
ScreenView* CMainFrame::GetScreen(int viewId) const
{
    if (viewId < 0 || viewId >= kViewCount)
        return nullptr;
    return mViews[viewId];
}

CWnd* CMainFrame::GetCurrentScreenWindow() const
{
    return mCurrentScreen ? mCurrentScreen->GetScreenWindow() : nullptr;
}

CWnd* CMainFrame::GetStoryPane() const { return mStoryWindow.get(); }

// Makes the video control, the child windows and the screens once, then opens the command-line
// title or shows the title selection. True does not prove that the set-up is finished: it is also
// the answer while the intro still plays.
bool CMainFrame::SetUpViews(bool openCommandLineTitle)
{
    if (mSetUpDone)
        return true;
    const CTitleListItem* titleItem = openCommandLineTitle ? mSession->CommandLineEntry() : nullptr;
    const std::string commandLinePath = titleItem ? titleItem->mPath : std::string();
    if (mIntro->IsPlaying()) {
        // Nothing is created while the intro plays. OnTimerIntroWait sets this timer again until
        // the intro is over, and then calls back into this method.
        SetTimer(TIMER_INTRO_WAIT, 500);
        return true;
    }
    try {
        if (!CreateVideoControl())
            return false;
        mIntro->End();
        ShowWindow(SW_SHOW);
        CreateChildWindows();
        mSound->NewBlock(mWeb->GetMediaLevel());
        CreateScreens();
        mWeb->CloseUnlessWebEdition();
        if (!mWeb->IsOpen())
            mUsageTime->SetSyncMode(0);
        mUsageTime->OpenFile(mLearnerName, mWeb->IsOpen());
        mLists->CreateListManager(mUsageTime->GetSyncMode());
        mUsageTime->Attach(mWeb->GetClientHandle());
        // This is the second call: the one in CreateChildWindows ran before CreateScreens had made
        // any screen to receive the windows.
        HandSharedWindowsToScreens();
    } catch (const std::exception&) {
        // The message was shown where the failure happened; the program ends with a failure.
        if (CKestrelApp* app = App())
            app->MarkStartFailed();
        PostQuitMessage(1);
        return false;
    }
    // Set only once the children and screens exist, so an attempt that waited for the intro or
    // failed does not count as done.
    mSetUpDone = true;
    mWeb->CloseSplash();
    mOpening->SetSelectionPage(mWeb->IsOpen() ? kWebTitlesPage : 0);
    if (ScreenView* selection = GetScreen(VIEW_TITLE_SELECTION))
        selection->GetScreenWindow()->SendMessage(WM_TITLESEL_SET_MODE, static_cast<WPARAM>(mOpening->SelectionPage()),
                                                  0);
    // A refused open-and-go request returns to mPreviousViewId if it is not negative. This gives
    // it a screen to return to before the first switch has recorded one.
    mPreviousViewId = VIEW_TITLE_SELECTION;
    SetMenuForView(VIEW_TITLE_SELECTION, false, false, 0);
    if (!commandLinePath.empty() && titleItem) {
        // The session's entry is filled from the command-line item before Open runs. Returning
        // straight after it leaves out the switch to the title selection below.
        mSession->Entry() = *titleItem;
        mOpening->SetCommandLineUseView(titleItem->UseView);
        mSession->Open(commandLinePath);
        return true;
    }
    SwitchView(VIEW_TITLE_SELECTION);
    return true;
}

// Builds the windows that the screens share, so it has to run before CreateScreens. A failure is
// reported here, where its detail is known, and thrown on so that SetUpViews can end the start.
void CMainFrame::CreateChildWindows()
{
    try {
        mUsageTime->Create(this, mLearnerName);
        mOpening->CreateMediaRecords(mWeb->GetClient());
        // The shared children, in order: text strip, story window, sound window, panels, bars.
        CreateTextStrip();
        CreateStoryWindow();
        CreateSoundWindow();
        mTips->CreateHintWindow();
        mLessonWindows->CreatePanels(this);
        // The lists menu starts on the note lists.
        CheckShownListsItems(true);
        mLessonWindows->CreateBars(this);
        CreateTabBar();
        HandSharedWindowsToScreens();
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
        // SetUpViews catches only std::exception. Anything else thrown is turned into a
        // runtime_error here, or it would pass that handler and the start would not be marked as
        // failed.
        throw std::runtime_error("a child window of the frame could not be made");
    }
}

void CMainFrame::CreateScreens()
{
    for (const ScreenRow& row : kScreens)
        RegisterView(row.viewId, row.className, row.windowName);
}

void CMainFrame::RegisterView(int viewId, const char* className, const char* windowName)
{
    CWnd* made = CreateWindowObjectByName(className);
    auto* screen = dynamic_cast<ScreenView*>(made);
    // An unknown class name, or a class that makes no ScreenView, gets a blank screen instead. Its
    // view id can then still be switched to and the start goes on.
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
    // Stored only after the window was created, so GetScreen does not hand out a screen whose
    // creation failed.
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
    // Only the sizes are compared. If both areas are 800 by 600 nothing is moved, which saves a
    // needless size message and repaint; a window of the right size at another position therefore
    // stays where it is.
    if (current.Width() != client.Width() || current.Height() != client.Height())
        wnd->MoveWindow(client, TRUE);
}

void CMainFrame::CreateTabBar()
{
    auto tabs = std::make_unique<TabWindow>(GetFontManager());
    tabs->ShowHelpButton(true);
    tabs->ShowExpandButton(false);
    tabs->ShowGettingStartedButton(true);
    // On failure the local pointer still owns the bar and frees it. The exception goes to
    // CreateChildWindows, which shows the message.
    if (!tabs->Create(this, this))
        throw std::runtime_error(ResourceText(IDS_CHILD_WINDOWS_FAILED));
    CRect client;
    GetClientRect(&client);
    tabs->SetBounds(CRect(0, 0, client.Width(), kTabBarHeight), true);
    // mTabBar takes ownership before SetTabWindow is given the plain pointer, so that pointer
    // refers to an object the frame keeps alive.
    mTabBar = std::move(tabs);
    SetTabWindow(mTabBar.get());
}

bool CMainFrame::ShowTabBar(bool show)
{
    if (!mTabBar || !mTabBar->GetSafeHwnd())
        return false;
    // HandSharedWindowsOver makes the bar a child of the current screen. It has to come back to
    // the frame first, because the bounds set below are measured in the frame's client area.
    mTabBar->SetParent(this);
    if (!show) {
        // The hidden bar is also parked: its rectangle has no width and ends at the top edge of
        // the client area.
        mTabBar->SetBounds(CRect(0, -kTabBarHeight, 0, 0), false);
        mTabBar->ShowWindow(SW_HIDE);
        return true;
    }
    CRect client;
    GetClientRect(&client);
    mTabBar->SetBounds(CRect(0, 0, client.Width(), kTabBarHeight), true);
    mTabBar->ShowWindow(SW_SHOW);
    return true;
}

void CMainFrame::SelectTabsForSwitch(int viewId)
{
    if (!mTabBar)
        return;
    // A screen an activity opened keeps the activity screen's tabs.
    const ScreenRow* row = FindScreen(viewId);
    const int from = row ? row->openedFromView : -1;
    ScreenView* next = GetScreen(viewId);
    // This relies on mCurrentViewId still naming the screen being left, so the method has to run
    // before MakeScreenCurrent changes it. The activity screen's tabs stay only when the switch
    // starts from that very screen and the next one holds exercises.
    if (from >= 0 && mCurrentViewId == from && next && next->HoldsExercises()) {
        SetTabsForView(from);
        mTabBar->SelectTab(TabOfScreen(from));
    } else {
        mTabBar->SelectTab(3);
        SetTabsForView(viewId);
    }
    // Read after both branches, since the base colour follows the tab that has just been selected.
    if (QvColorScheme* scheme = GetColorScheme())
        scheme->SetBaseColor(mTabBar->GetTabColor(mTabBar->GetSelectedIndex()));
}

int CMainFrame::TitleLanguageId() const
{
    QVDoc* document = mSession->IsOpen() ? mSession->Document() : nullptr;
    return document ? document->GetTitleLanguage() : -1;
}

void CMainFrame::SwitchView(int viewId)
{
    RunTitleStep([&] { SwitchViewSteps(viewId); });
}

// Carries out a switch in a fixed order: leave the old screen, hand over the shared windows, end
// its media, then make the new screen current, show it and finish. The first three steps still
// read mCurrentScreen and mCurrentViewId as the old screen, so they cannot move behind
// MakeScreenCurrent.
void CMainFrame::SwitchViewSteps(int viewId)
{
    // The zoom and full-screen modes pick the screen; the title selection is always re-entered.
    viewId = ScreenForModes(viewId);
    // Compared after the modes have had their say: a request that they turn into the screen
    // already showing does nothing.
    if (viewId == mCurrentViewId && viewId != VIEW_TITLE_SELECTION)
        return;
    // Looked up before any step runs, so an id without a screen leaves the present screen
    // untouched.
    ScreenView* next = GetScreen(viewId);
    if (!next)
        return;
    // The frame's windows move and redraw many times on the way: they paint once, at the end.
    const platform::DeferredRepaints paintOnce(this);
    CView* oldView = LeaveCurrentScreen(viewId);
    HandSharedWindowsOver(next->GetScreenWindow());
    EndCurrentScreenMedia();
    MakeScreenCurrent(viewId, next, oldView);
    ShowCurrentScreen(viewId);
    FinishSwitch(viewId);
}

CView* CMainFrame::LeaveCurrentScreen(int viewId)
{
    // The shared video window hidden, the tab bar back on the frame with the screen's tabs.
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
    ShowTabBar(true);
    SelectTabsForSwitch(viewId);
    // Playback stopped, the old screen told, the shared windows back on the frame.
    mNextViewId = viewId;
    StopPlayback();
    if (mCurrentScreen)
        mCurrentScreen->BeforeLeaveScreen(viewId);
    // Follows BeforeLeaveScreen, so the old screen is told while the shared windows are still
    // where it had them. Afterwards they no longer hang on a window that is about to be hidden.
    ReparentSharedWindows();
    // Taken now because ShowCurrentScreen makes the new view the active one. MakeScreenCurrent
    // needs the old view in order to hide it.
    CView* oldView = GetActiveView();
    if (mhSoundWindow) {
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_CLEAR_STATE, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_A, 0, 0);
    }
    // The lesson-complete button stays with the screen it was made for.
    mLessonComplete->Destroy();
    return oldView;
}

void CMainFrame::HandSharedWindowsOver(CView* nextView)
{
    // The video control and the tab bar go onto the new screen.
    if (mVideoControl && mVideoControl->GetSafeHwnd())
        mVideoControl->SetParent(nextView);
    if (mTabBar && mTabBar->GetSafeHwnd())
        mTabBar->SetParent(nextView);
    // The translation panel back in its plain arrangement; no hint stays up.
    if (auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp()))
        translation->SetScreenMode(TranslationPanel::kReading, TranslationPanel::kPlainColumnPercent);
    StopPlayback();
    mTips->CloseHint();
    // The control's parent is now the new screen, but the owner it is told about remains the
    // frame, as in ReparentSharedWindows.
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(m_hWnd.id));
    if (mhSoundWindow) {
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_C, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_LEAVE_VIEW_A, 0, 0);
    }
}

void CMainFrame::EndCurrentScreenMedia()
{
    // The listening palettes close and slow sound ends with the screen.
    HideListeningPalettes();
    mSound->ApplySlowSound(false);
    // The last title screen is what the zoom toggle returns to.
    if (const ScreenRow* left = FindScreen(mCurrentViewId); left && left->titleScreen)
        mLastTitleViewId = mCurrentViewId;
}

void CMainFrame::MakeScreenCurrent(int viewId, ScreenView* next, CView* oldView)
{
    CView* nextView = next->GetScreenWindow();
    ScreenView* old = mCurrentScreen;
    // The old screen is deactivated while the frame's ids and mCurrentScreen still describe it.
    if (old)
        old->DeactivateScreen(viewId);
    // The order of these two lines matters: the id being left is saved before it is overwritten.
    // Going from the title selection to the exercises leaves VIEW_TITLE_SELECTION as the screen
    // that a refusal returns to.
    mPreviousViewId = mCurrentViewId;
    mCurrentViewId = viewId;
    // Normally the active view is the one to hide. If there is none, or it is already the new
    // view, the old screen's window is hidden instead. Re-entering the same screen hides nothing
    // here.
    if (oldView && oldView != nextView)
        oldView->ShowWindow(SW_HIDE);
    else if (old && old != next)
        old->GetScreenWindow()->ShowWindow(SW_HIDE);
    mCurrentScreen = next;
    // An open-and-go request is still pending, so the new view is kept hidden; ShowCurrentScreen
    // makes the same test before it shows the view.
    if (mOpenAndGo->GetPendingView() >= 0)
        nextView->ShowWindow(SW_HIDE);
    // The menu bar for the screen.
    const int videoState =
        mhVideoControl ? static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_QUERY_SEGMENT, 0, 0)) : 0;
    SetTitleSelectionPage(mOpening->SelectionPage());
    SetMenuForView(viewId, mSoundAvailable, mVideoAvailable, videoState);
    RefreshFirstMenu();
}

void CMainFrame::ShowCurrentScreen(int viewId)
{
    // The new screen shown over the client area; the layout flags of the screen left end first.
    CView* nextView = mCurrentScreen->GetScreenWindow();
    mCurrentScreen->ClearLayoutFlags();
    mCurrentScreen->ActivateScreen();
    // Sized while it is not yet shown by this switch, so the screen comes up at the size of the
    // client area.
    MoveOntoClient(nextView);
    SetActiveView(nextView);
    if (TimeStatsRecorder* recorder = mUsageTime->GetRecorder())
        recorder->ViewStarted(viewId);
    RefreshMenusAfterSwitch(viewId);
    // Shown unless an open-and-go request holds it back; the focus back.
    if (mOpenAndGo->GetPendingView() < 0)
        nextView->ShowWindow(SW_SHOW);
    // Has to come after the view is shown: RestoreFocus picks the story window only if it is
    // visible, and a child of a hidden window does not count as visible.
    RestoreFocus();
    // The bars go with the screen.
    if (GetBars())
        for (CWnd* bar : {GetBars()->VideoBar(), GetBars()->StoryBar(), GetBars()->PlainBar()})
            if (bar && bar->GetSafeHwnd())
                bar->SetParent(nextView);
}

void CMainFrame::FinishSwitch(int viewId)
{
    const bool titleOpen = mSession->IsOpen();
    // The story window shows the title's current word.
    if (titleOpen)
        if (CWnd* story = CWnd::FromHandle(FindStoryWindow()))
            story->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(mSession->Document()->GetCurrentItem().mItem),
                               0);
    // Lifts the fixed frame size that OnGetMinMaxInfo may have imposed for the screen before. That
    // method sets the lock again whenever its own condition holds.
    mLockSize = 0;
    mScreenCommands->TakeTheaterScreen(viewId);
    if (titleOpen)
        mSettings->ApplyLearnerFontSize();
    // Until the first switch gets this far, OnSize ignores minimising and the two non-client mouse
    // handlers swallow their clicks.
    mViewShown = true;
}

// Swaps the requested screen for the zoom or full-screen one when that mode is on and the screen's
// row allows it. An id without a row, or a mode without a matching screen, leaves the id as it
// was.
int CMainFrame::ScreenForModes(int viewId) const
{
    const ScreenRow* row = FindScreen(viewId);
    if (!row)
        return viewId;
    const ScreenRow* instead = nullptr;
    if (row->zoomsInZoomMode && mScreenCommands->IsZoomMode())
        instead = FindScreenWith(&ScreenRow::zoomScreen);
    // Tested second, so full screen wins over zoom when both modes apply.
    if (row->fillsInFullScreenMode && mScreenCommands->IsFullScreenMode())
        instead = FindScreenWith(&ScreenRow::fullScreen);
    return instead ? instead->viewId : viewId;
}

int CMainFrame::TabOfScreen(int viewId)
{
    const ScreenRow* row = FindScreen(viewId);
    return row ? row->tab : 0;
}

bool CMainFrame::IsActivityScreenCurrent() const
{
    const ScreenRow* row = FindScreen(mCurrentViewId);
    return row && row->activityScreen;
}

void CMainFrame::HideListeningPalettes()
{
    if (!GetBars())
        return;
    for (CWnd* palette : {GetBars()->SlowSoundPalette(), GetBars()->WordSpacingPalette()})
        if (palette && palette->GetSafeHwnd())
            palette->ShowWindow(SW_HIDE);
}

void CMainFrame::RefreshMenusAfterSwitch(int viewId)
{
    CKestrelApp* app = App();
    const bool titleOpen = mSession->IsOpen();
    UpdateLanguageItems(TitleLanguageId());
    if (titleOpen)
        if (CWnd* story = CWnd::FromHandle(FindStoryWindow()))
            story->SendMessage(WM_DISPLAY_SHOW_STRESS, app->GetPreferences().mShowStress, 0);
    if (app)
        AddTitleMenu(app->GetTitles());
    RefreshToolItems();
    CheckLessonToolsItem();
    if (app)
        CheckKeyboardItem(app->GetPreferences().mShowKeyboard != 0);
    mScreenCommands->TakeZoomScreen(viewId);
    if (app) {
        CheckHighlightSegmentItem(app->GetPreferences().mHighlightSegment != 0);
        CheckHighlightPhraseItem(app->GetPreferences().mHighlightPhrase != 0);
    }
    // Slow sound stays off on the new screen.
    mSound->ApplySlowSound(false);
}

void CMainFrame::RefreshToolItems()
{
    SetUpReferenceMenu(mLinks->GetToolFound(0) != 0, mLinks->GetToolFound(1) != 0, mLinks->GetToolFound(2) != 0,
                       GetReferenceServerState());
}

// ---- What the screen commands ask of the frame ----

void CMainFrame::ShowMediaNotice()
{
    const bool hasTitle = !mOpening->IsOpenInProgress() && mSession->IsOpen();
    if (mOpening->Prompt())
        mOpening->Prompt()->ShowMediaNotice(hasTitle, mVideoAvailable, mSoundAvailable);
}

// More than a query: it overwrites mVideoAvailable with the control's present answer, so later
// tests of that flag in the frame see the new value.
bool CMainFrame::IsVideoAvailableNow()
{
    const bool open = mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_IS_OPEN, 0, 0) != 0;
    mVideoAvailable = open;
    return mVideoAvailable;
}

bool CMainFrame::HasConversationFile()
{
    return mOpening->Locator() && mOpening->Locator()->FindConPracFile(mOpening->Path());
}

void CMainFrame::StartListenSpeakExercise(int command, int a, int b, int c, int d)
{
    mScreenCommands->StartListenSpeakExercise(command, a, b, c, d);
}

void CMainFrame::ShowFrameMessage(UINT stringId)
{
    ::MessageBox(m_hWnd, ResourceText(stringId).c_str(), GetAppTitle().c_str(), MB_OK);
}

// ---- Size, activation, palette and keys ----

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // The lock is set here and not only read: it applies before any screen is current and while
    // the title selection is the target of a switch.
    if (IsTargetLanguageEdition() && (mCurrentViewId == -1 || mNextViewId == VIEW_TITLE_SELECTION))
        mLockSize = 2;
    const RECT work = platform::WorkArea();
    int maxX = 1024;
    int maxY = 768;
    ReadMainIniInt("@Misc", "maxX", maxX);
    ReadMainIniInt("@Misc", "maxY", maxY);
    // The smaller of the work area and the configured limit counts. With limits of 1024 by 768, a
    // work area of 1920 by 1040 gives 1024 by 768.
    const int width = std::min<int>(work.right - work.left, maxX);
    const int height = std::min<int>(work.bottom - work.top, maxY);
    const auto lock = [&](int lockWidth, int lockHeight) {
        if (m_hWnd)
            ModifyStyleEx(WS_EX_STATICEDGE, 0);
        const POINT size{std::min(width, lockWidth), std::min(height, lockHeight)};
        // Equal minimum and maximum track sizes are what keep the user from resizing the frame.
        info->ptMinTrackSize = size;
        info->ptMaxTrackSize = size;
        // This message can arrive during creation, before there is a handle. An existing window
        // keeps its top left corner; otherwise the frame is centred, so a lock width of 800 in a
        // work area 1280 wide starts (1280 - 800) / 2 = 240 from its left edge.
        if (m_hWnd) {
            CRect window;
            GetWindowRect(&window);
            info->ptMaxPosition = POINT{window.left, window.top};
        } else {
            info->ptMaxPosition = POINT{work.left + (work.right - work.left - size.x) / 2,
                                        work.top + (work.bottom - work.top - size.y) / 2};
        }
    };
    if (mLockSize == 1) {
        lock(800, 600);
    } else if (mLockSize == 2) {
        if (m_hWnd)
            ModifyStyleEx(WS_EX_STATICEDGE, 0);
        lock(640, 480);
    } else if (GetEditionCode() >= 500) {
        info->ptMinTrackSize = POINT{std::min(width, 800), std::min(height, 600)};
        info->ptMaxTrackSize = POINT{width, height};
    } else {
        info->ptMinTrackSize = POINT{std::min(width, 640), std::min(height, 480)};
    }
}

// Sizes the current screen and the tab bar to the frame. Nothing happens while the intro plays or
// before there is a current screen, and a minimised frame skips the screen's layout because its
// client area is empty.
void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED && !mViewShown)
        return;
    if (mIntro->IsPlaying() || !mCurrentScreen)
        return;
    if (type == SIZE_MINIMIZED && IsActivityScreenCurrent())
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_APP_DEACTIVATED, 0, 0);
    StopPlayback();
    if (const ScreenRow* row = FindScreen(mCurrentViewId); row && row->sizesAfterDrag) {
        // Type, width and height are kept so that OnTimerDragDone can repeat the last size message
        // once the drag is over.
        mGameSizeType = type;
        if (type != SIZE_MINIMIZED) {
            MoveOntoClient(mCurrentScreen->GetScreenWindow());
            mCurrentScreen->LayoutScreen();
            RestoreFocus();
        }
        mGameSizeWidth = cx;
        mGameSizeHeight = cy;
        // During the drag only the screen itself is laid out. The base class and the tab bar get
        // their turn when the saved size is replayed with the flag cleared.
        if (mDragActive)
            return;
    }
    CFrameWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED) {
        MoveOntoClient(mCurrentScreen->GetScreenWindow());
        mCurrentScreen->LayoutScreen();
        RestoreFocus();
    }
    if (mTabBar && mTabBar->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        mTabBar->SetBounds(CRect(0, 0, client.Width(), kTabBarHeight), true);
    }
}

LRESULT CMainFrame::OnNcLButtonDown(WPARAM hitTest, LPARAM)
{
    if (mIntro->IsPlaying() || !mCurrentScreen || !mViewShown)
        return 0;
    if (mVideoAvailable && mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_GET_PLAYER_STATE, 0, 0) == 0)
        StopPlayback(false);
    const int hit = static_cast<int>(hitTest);
    // Tested before mClosing and the resize question, so neither of them can swallow a click on
    // the close button.
    if (hit == HTCLOSE)
        return Default();
    if (mClosing)
        return 0;
    if (mCurrentScreen->HandlesFrameNcClick())
        return Default();
    // The hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the borders and
    // corners. A click elsewhere, such as on the caption, takes the default course without the
    // question.
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT)
        return Default();
    // Only a sizing drag marks the drag active: a flag left set by another click would cut the
    // game screen's sizing short for the rest of the run.
    if (!mResizeAnswer) {
        // The click that raises the question is used up whatever the answer, so sizing starts with
        // the next one. Cancel leaves the flag false and the question returns; OnOpenAndGoGame
        // also clears it.
        mResizeAnswer =
            ::MessageBox(m_hWnd, ResourceText(IDS_RESIZE_QUESTION).c_str(), GetAppTitle().c_str(), MB_OKCANCEL) == IDOK;
        return 0;
    }
    mDragActive = true;
    // The default handling runs the system's sizing loop and returns only when the drag ends. The
    // size messages sent meanwhile therefore find mDragActive set.
    const LRESULT result = Default();
    SetTimer(TIMER_DRAG_DONE, 10);
    return result;
}

LRESULT CMainFrame::OnNcLButtonUp(WPARAM, LPARAM)
{
    if (mIntro->IsPlaying() || !mViewShown)
        return 0;
    return Default();
}

// Clears the flag before calling OnSize, which would otherwise stop early again for a screen that
// sizes after the drag.
void CMainFrame::OnTimerDragDone()
{
    mDragActive = false;
    OnSize(mGameSizeType, mGameSizeWidth, mGameSizeHeight);
}

void CMainFrame::OnActivateApp(BOOL active, DWORD thread)
{
    CFrameWnd::OnActivateApp(active, thread);
    if (mClosing)
        return;
    mTips->CloseHint();
    if (!mCurrentScreen)
        return;
    // Time during which another application is active is recorded as a pause.
    if (TimeStatsRecorder* recorder = mUsageTime->GetRecorder()) {
        if (active)
            recorder->EndPause();
        else
            recorder->StartPause();
    }
    const bool activityScreen = IsActivityScreenCurrent();
    CWnd* screen = mCurrentScreen->GetScreenWindow();
    if (active) {
        // The timer leads to OnTimerShowVideoSegment, which brings the current word's segment back
        // into the video. Leaving the application again before it fires cancels it, since
        // StopPlayback kills that timer.
        if (mSession->IsOpen())
            SetTimer(TIMER_SHOW_VIDEO_SEGMENT, 100);
        if (activityScreen)
            screen->SendMessage(WM_APP_ACTIVATED, 0, 0);
        return;
    }
    StopPlayback();
    HideListeningPalettes();
    if (activityScreen)
        screen->SendMessage(WM_APP_DEACTIVATED, 0, 0);
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CFrameWnd::OnActivate(state, other, minimized);
    // Kept for RestoreFocus, which must not pull the focus back while the frame is inactive.
    mActivateState = state;
}

LRESULT CMainFrame::OnPaletteIsChanging(WPARAM, LPARAM) { return Default(); }

LRESULT CMainFrame::OnPaletteChanged(WPARAM, LPARAM)
{
    if (!mCurrentScreen)
        return 0;
    mCurrentScreen->GetScreenWindow()->Invalidate();
    SetFocus();
    return Default();
}

LRESULT CMainFrame::OnQueryNewPalette(WPARAM, LPARAM)
{
    // The window handle is tested as well, because the screen object can exist without a live
    // window.
    if (!mCurrentScreen || !IsWindow(mCurrentScreen->GetScreenWindow()->m_hWnd))
        return 0;
    if (mCurrentViewId == VIEW_TITLE_SELECTION) {
        mCurrentScreen->GetScreenWindow()->Invalidate();
        return 1;
    }
    // On a true-colour raster realising maps nothing; the selection is kept for its bookkeeping.
    CClientDC dc(this);
    CPalette* previous = dc.SelectPalette(GetSchemePalette(), FALSE);
    dc.RealizePalette();
    // The earlier palette goes back before the device context is released, so the scheme palette
    // does not stay selected in it.
    if (previous)
        dc.SelectPalette(previous, FALSE);
    return 1;
}

// Passes keys typed at the frame on to the story window and moves the focus there. Control, a
// missing or hidden story window, and a story window that already has the focus are left to the
// default handling.
void CMainFrame::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CWnd* story = CWnd::FromHandle(FindStoryWindow());
    if (key == VK_CONTROL || !story || !story->IsWindowVisible() || CWnd::GetFocus() == story) {
        Default();
        return;
    }
    story->SetFocus();
    // Rebuilds the message's parameter from its parts, the repeat count in the low word and the
    // flags in the high word: a count of 1 with flags 0x1E gives 0x001E0001.
    const LPARAM lParam = static_cast<LPARAM>((static_cast<DWORD>(flags) << 16) | (repeat & 0xFFFF));
    story->SendMessage(WM_KEYDOWN, key, lParam);
    // A key that makes a character is followed by that character, never by its key code.
    const int character = CharacterOfKey(key);
    // A key message sent directly does not pass through TranslateMessage, so the story window
    // would get no character of its own from it.
    if (character != 0)
        story->SendMessage(WM_CHAR, static_cast<WPARAM>(character), lParam);
}

void CMainFrame::OnKeyUp(UINT key, UINT, UINT)
{
    if (key != VK_CONTROL)
        Default();
}

// Does nothing while the frame is closing or inactive, so a caller need not test for that before
// asking.
void CMainFrame::RestoreFocus()
{
    if (mClosing || mActivateState == WA_INACTIVE || !mCurrentScreen)
        return;
    if (CWnd* story = CWnd::FromHandle(FindStoryWindow()); story && story->IsWindowVisible())
        story->SetFocus();
    // Comes after the story window on purpose of order: when both conditions hold, the screen's
    // own window ends up with the focus.
    if (const ScreenRow* row = FindScreen(mCurrentViewId); row && row->takesFocus)
        mCurrentScreen->GetScreenWindow()->SetFocus();
}
