#include "shell/MainFrame.h"

#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "messages/ExerciseMessages.h"
#include "messages/GraphMessages.h"
#include "platform/Geometry.h"
#include "platform/dialog/Dialog.h"
#include "platform/menu/Accelerator.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndMessageMap.h"
#include "shell/KestrelApp.h"
#include "shell/KestrelDoc.h"
#include "shell/LessonCompleteButton.h"
#include "shell/MediaManagement.h"
#include "shell/SoundSession.h"
#include "shell/WebSession.h"
#include "shell/TitleMediaStep.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/FrameBars.h"
#include "shell/Hints.h"
#include "shell/IntroVidWindow.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/SharedWindows.h"
#include "messages/ListMessages.h"
#include "shell/ListService.h"
#include "ui/CQVWnd.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/controls/HintWnd.h"
#include "platform/menu/Menu.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/resource.h"
#include "ui/drawing/GdiHelpers.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

// One map for the whole frame, grouped by the file that holds the handlers.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
// Creation and destruction (MainFrame.cpp); the intro clip's end goes to its helper (IntroClip.cpp)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_APP_EXIT, OnAppExit)
// Title media: the media-location dialog's proposal (TitleMediaStep.cpp); commands 35046 and 1383
// go to the media management helper through OnCmdMsg
ON_MESSAGE(WM_MEDIA_CHOSEN, OnMediaChosen)
// Navigation: closing and the frame timers (MainFrameNavigation.cpp)
ON_WM_CLOSE()
ON_WM_TIMER()
// Screens: switching, size, activation, palette and keys (MainFrameScreens.cpp)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
ON_MESSAGE(WM_NCLBUTTONUP, OnNcLButtonUp)
ON_WM_ACTIVATEAPP()
ON_WM_ACTIVATE()
ON_MESSAGE(WM_PALETTEISCHANGING, OnPaletteIsChanging)
ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
// The screen commands go to the screen commands helper (ScreenCommands.cpp)
// Settings: text size, colour factors, playback settings, the title's introduction and
// information and the video segment's text go to the settings helper (SettingsCommands.cpp)
// Sound: the current word and its playback go to the sound session (SoundSession.cpp)
// Video playback: the commands and the video control's reports go to the video helper
// (VideoPlayback.cpp)
// Lists: the choosers, saving as text, the lists' changes and queries, walking and toggling them
// go to the lists helper (ListCommands.cpp)
// Open and go: the requests go to the open-and-go helper (OpenAndGo.cpp)
// Learner: the small lesson commands (MainFrameLearner.cpp); the lesson-complete button's command
// goes to its helper (LessonCompleteButton.cpp)
ON_COMMAND(ID_RELOCATE_MEDIA, OnRelocateMedia)
ON_COMMAND(ID_NEXT_EXERCISE_ITEM, OnNextExerciseItem)
// Title: returning to the title selection and small commands (MainFrameTitle.cpp)
ON_COMMAND(ID_SHOW_REFERENCE_PAGE, OnShowReferencePage)
ON_COMMAND(ID_RETURN_TO_PREVIOUS_VIEW, OnReturnToPreviousView)
// Title: lost media and an unreachable server (MainFrameTitle.cpp)
ON_MESSAGE(WM_VIDEO_MEDIA_MISSING, OnMediaMissing)
ON_MESSAGE(WM_SOUND_MEDIA_MISSING, OnMediaMissing)
ON_MESSAGE(WM_SERVER_UNREACHABLE, OnServerUnreachable)
ON_MESSAGE(WM_FRAME_NOTICE_1127, OnMediaGoneNotice)
ON_MESSAGE(WM_FRAME_NOTICE_1132, OnServerNotice)
ON_MESSAGE(WM_FRAME_NOTICE_1133, OnServerNotice)
// Title: a damaged title met after its open (MainFrameTitle.cpp)
ON_MESSAGE(WM_TITLE_FAILED, OnTitleFailed)
// Web: the web session's commands and the web client's reports go to the web session (WebSession.cpp)
// The neighbours' questions and the reports taken without action go to FrameQueries.cpp
// The display options, copying and the right-button menu go to LessonCommands.cpp
// Go to a segment, the searches and their repeats go to the search helper (TitleSearch.cpp)
// Tips, the hints switch and the hint of the day go to the tips helper (TipsAndHints.cpp)
// Links, web links, external programs and help files: the commands and the link and help-topic
// messages go to the links helper (LinksAndHelp.cpp)
// Help panels and their folds go to the help-panel commands helper (HelpPanelCommands.cpp)
// Media location commands (MainFrameMediaCommands.cpp)
ON_COMMAND(ID_LOCATE_MISSING_SOUND, OnLocateMissingSound)
ON_COMMAND(ID_MEDIA_LOCATION, OnMediaLocation)
ON_UPDATE_COMMAND_UI(ID_MEDIA_LOCATION, OnUpdateMediaLocation)
// The usage-time recorder's command goes to its helper (UsageTimeRecording.cpp)
// Window helpers (MainFrameHelpers.cpp); the stored tab, the screen's help popup, the panels'
// changes and the title items go to their helper (TabAndPanelCommands.cpp)
ON_MESSAGE(WM_MOVING, OnMoving)
// Print: set-up and the screen's printing go to the print helper (PrintCommands.cpp)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // The colour factors of the scheme maker; the ninth is [@Misc] DSPercentage / 100.
    const double factors[8] = {0.3, 1.5, 0.5, 1.3, 1.5, 0.7, 0.7, 0.5};
    for (int i = 0; i < 8; ++i)
        SetColorFactor(i, factors[i]);
    char percentage[5] = "50";
    ReadMainIniString("@Misc", "DSPercentage", percentage, sizeof percentage);
    SetColorFactor(8, std::atof(percentage) / 100.0);
    if (CKestrelApp* app = App()) {
        mSession = &app->GetTitleSession();
    } else {
        mOwnSession = std::make_unique<TitleSession>();
        mSession = mOwnSession.get();
    }
    mSession->SetOpenSteps(this);
    mSession->Sequence().SetHost(this);
    FrameServices::SetServing(this);
    mOpening = std::make_unique<TitleOpening>(*this, *mSession);
    // ---- Title media step and media management ----
    mTitleMediaStep = TitleMediaStep::ForFrame(*this);
    mOpening->SetMediaPrompt(mTitleMediaStep.get());
    mMediaManagement = std::make_unique<MediaManagement>(*this);
    mSound = std::make_unique<SoundSession>(*this);
    mWeb = std::make_unique<WebSession>(*this);
    mLinks = std::make_unique<LinksAndHelp>(*this);
    mTips = std::make_unique<TipsAndHints>(*this);
    mSearch = std::make_unique<TitleSearch>(*this);
    mLessonCommands = std::make_unique<LessonCommands>(*this);
    mQueries = std::make_unique<FrameQueries>(*this);
    mVideo = std::make_unique<VideoPlayback>(*this);
    mHelpPanels = std::make_unique<HelpPanelCommands>(*this);
    mLists = std::make_unique<ListCommands>(*this);
    mSettings = std::make_unique<SettingsCommands>(*this);
    mScreenCommands = std::make_unique<ScreenCommands>(*this);
    mUsageTime = std::make_unique<UsageTimeRecording>();
    mIntro = std::make_unique<IntroClip>();
    mLessonComplete = std::make_unique<LessonCompleteButton>(*this);
    mLessonWindows = std::make_unique<LessonWindows>();
    mOpenAndGo = std::make_unique<OpenAndGo>(*this);
    mPrint = std::make_unique<PrintCommands>(*this);
    mTabAndPanel = std::make_unique<TabAndPanelCommands>(*this);
}

CMainFrame::~CMainFrame()
{
    // The application's session outlives the frame unless the application went first.
    CKestrelApp* app = App();
    const bool sessionLives = mOwnSession || (app && &app->GetTitleSession() == mSession);
    if (sessionLives && mSession->OpenSteps() == this) {
        mSession->SetOpenSteps(nullptr);
        mSession->Sequence().SetHost(nullptr);
    }
    if (FrameServices::Serving() == this)
        FrameServices::SetServing(nullptr);
}

CKestrelApp* CMainFrame::App() const { return GetKestrelApp(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(0x01CF0000);  // overlapped window, maximized
    ReadMainIniInt("@Misc", "LockSize", mLockSize);
    int maxX = 1024;
    int maxY = 768;
    ReadMainIniInt("@Misc", "maxX", maxX);
    ReadMainIniInt("@Misc", "maxY", maxY);
    CRect work(0, 0, 1024, 768);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    int width = IsTargetLanguageEdition() ? 640 : work.Width();
    int height = IsTargetLanguageEdition() ? 480 : work.Height();
    if (maxX > 0)
        width = std::min(width, maxX);
    if (maxY > 0)
        height = std::min(height, maxY);
    cs.cx = width;
    cs.cy = height;
    cs.x = work.left + (work.Width() - width) / 2;
    cs.y = work.top + (work.Height() - height) / 2;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (mLockSize != 0) {
        cs->cx = 800;
        cs->cy = 600;
    }
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    SetMenuWindow(this);
    // A damaged title met by any window's handler ends the title, not the program's wholeness.
    platform::SetUncaughtExceptionHandler([this](HWND, UINT) { return TakeEscapedTitleError(); });
    CenterWindow();
    if (CView* view = GetActiveView())
        view->UpdateWindow();
    SetWindowText(GetAppTitle().c_str());
    if (IsIntroVideoEdition())
        mIntro->Start(this);
    return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (HACCEL table = GetAcceleratorTable(); table && TranslateAccelerator(m_hWnd, table, msg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The current screen first, then the helpers, then the active view, then the helpers that took
    // over the frame's own commands (which the active view could take before them), then the frame,
    // then the application.
    if (mCurrentScreen)
        if (CView* view = mCurrentScreen->GetScreenWindow())
            if (view->OnCmdMsg(id, code, extra, handlerInfo))
                return TRUE;
    CCmdTarget* const helpers[] = {mMediaManagement.get(), mSound.get(), mWeb.get(),
                                   mLinks.get(),           mTips.get(),  mSearch.get(),
                                   mLessonCommands.get(),  mVideo.get(), mHelpPanels.get()};
    for (CCmdTarget* helper : helpers)
        if (helper && helper->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    CCmdTarget* const frameHelpers[] = {mLists.get(), mSettings.get(),       mScreenCommands.get(), mUsageTime.get(),
                                        mIntro.get(), mLessonComplete.get(), mPrint.get(),          mTabAndPanel.get()};
    for (CCmdTarget* helper : frameHelpers)
        if (helper && helper->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The helpers' window messages: each is in one map only, the frame's or a helper's.
    FrameCommandTarget* const helpers[] = {mSound.get(),          mWeb.get(),        mLinks.get(),   mTips.get(),
                                           mLessonCommands.get(), mVideo.get(),      mQueries.get(), mLists.get(),
                                           mOpenAndGo.get(),      mTabAndPanel.get()};
    LRESULT result = 0;
    for (FrameCommandTarget* helper : helpers)
        if (helper && helper->TakeMessage(message, wParam, lParam, result))
            return result;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnAppExit() { PostMessage(WM_CLOSE); }

BOOL CMainFrame::DestroyWindow()
{
    if (mDestroyed > 0 || !m_hWnd)
        return TRUE;
    // The video control may refuse; it is asked before any child goes, so a refused close leaves
    // every child in place.
    if (mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_TRY_CLOSE, 0, 0) == 0)
        return FALSE;
    if (IsActivityScreenCurrent())
        ReparentSharedWindows();
    if (mVideoControl) {
        CWnd* video = mVideoControl;
        mVideoControl = nullptr;
        mhVideoControl = HWND();
        video->DestroyWindow();
        delete video;
    }
    CloseTitleSession();
    mUsageTime->Destroy();
    mClosing = true;
    mLessonComplete->Destroy();
    mWeb->DestroyClient();
    if (mCurrentScreen) {
        mCurrentScreen->PrepareToClose();
        mCurrentScreen->DeactivateScreen(-1);
        mCurrentScreen = nullptr;
    }
    mSound->CloseBlock();
    mOpening->DestroyMediaRecords();
    mLists->DestroyListManager();
    if (mStoryWindow) {
        mStoryWindow->DestroyWindow();
        mStoryWindow.reset();
    }
    if (mSoundWindow) {
        CWnd* sound = mSoundWindow;
        mSoundWindow = nullptr;
        mhSoundWindow = HWND();
        sound->DestroyWindow();
        delete sound;
    }
    mLessonWindows->Destroy();
    mIntro->DestroyBackdrop();
    mTips->Destroy();
    mDestroyed = 1;
    mViews.fill(nullptr);
    SetTabWindow(nullptr);
    mTabBar.reset();
    DestroyMenuBar();
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy()
{
    platform::SetUncaughtExceptionHandler({});
    CFrameWnd::OnDestroy();
}

// ---- Shared windows (handed to the screens) ----

FrameSharedWindows CMainFrame::GetSharedWindows() const
{
    FrameSharedWindows shared;
    shared.frame = const_cast<CMainFrame*>(this);
    shared.storyWindow = mStoryWindow.get();
    shared.soundWindow = mhSoundWindow;
    shared.videoControl = mhVideoControl;
    shared.webClient = mWeb->GetClientHandle();
    shared.textStrip = mTextStrip.get();
    shared.translationHelp = GetTranslationHelp();
    shared.grammarHelp = GetGrammarHelp();
    shared.checkWords = GetCheckWords();
    shared.tabBar = mTabBar.get();
    shared.bars = GetBars();
    shared.buttonFont = GetPanelFont(false);
    shared.listManager = mLists->GetListManagerWindow();
    shared.lists = mLists->GetListService();
    return shared;
}

void CMainFrame::HandSharedWindowsToScreens()
{
    const FrameSharedWindows shared = GetSharedWindows();
    for (ScreenView* screen : mViews)
        if (screen)
            screen->TakeSharedWindows(shared);
}
