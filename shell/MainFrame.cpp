#include "shell/MainFrame.h"

#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/Geometry.h"
#include "platform/menu/Accelerator.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndMessageMap.h"
#include "shell/KestrelApp.h"
#include "shell/KestrelDoc.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/drawing/GdiHelpers.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

// One map for the whole frame, grouped by the file that holds the handlers.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
// Creation and destruction (MainFrame.cpp)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_INTRO_VIDEO_DONE, OnIntroVideoDone)
// Navigation: closing and the frame timers (MainFrameNavigation.cpp)
ON_WM_CLOSE()
ON_WM_TIMER()
// Screens: switching, screen commands, size, activation, palette and keys (MainFrameScreens.cpp)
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
ON_COMMAND(ID_VIEW_TEXT, OnViewText)
ON_COMMAND(ID_VIEW_READING, OnViewReading)
ON_COMMAND(ID_VIEW_READING_UNZOOMED, OnViewReadingUnzoomed)
ON_COMMAND(ID_VIEW_ZOOM_ON, OnViewZoomOn)
ON_COMMAND(ID_VIEW_ZOOM_TOGGLE, OnViewZoomToggle)
ON_COMMAND(ID_VIEW_THEATER, OnViewTheater)
ON_COMMAND(ID_VIEW_THEATER_MENU, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_THEATER_BAR, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_FULL_SCREEN_ON, OnViewFullScreenOn)
ON_COMMAND(ID_VIEW_FULL_SCREEN, OnViewFullScreen)
ON_COMMAND(ID_VIEW_LISTEN_SPEAK, OnViewListenSpeak)
ON_COMMAND(ID_VIEW_EXERCISES, OnViewExercises)
ON_COMMAND(ID_VIEW_CONVERSATION, OnViewConversation)
ON_COMMAND(ID_VIEW_GAME, OnViewGame)
ON_COMMAND_RANGE(ID_VIEW_GAME_FIRST, ID_VIEW_GAME_LAST, OnViewGameNumber)
ON_COMMAND(ID_VIEW_TITLE_SELECTION, OnViewTitleSelection)
ON_COMMAND(ID_VIEW_REFERENCE_PAGE, OnViewReferencePage)
// Web (MainFrameWeb.cpp)
ON_MESSAGE(WM_SESSION_READY, OnSessionReady)
// Settings: text size, colour factors and playback settings (MainFrameSettings.cpp)
ON_COMMAND(ID_TEXT_LARGER, OnTextLarger)
ON_COMMAND(ID_TEXT_SMALLER, OnTextSmaller)
ON_COMMAND(ID_TEXT_STANDARD, OnTextStandard)
ON_COMMAND(ID_TEXT_SMALLEST, OnTextSmallest)
ON_COMMAND(ID_TEXT_LARGEST, OnTextLargest)
ON_COMMAND(ID_COLOR_FACTORS, OnColorFactors)
ON_COMMAND(ID_PLAYBACK_SETTINGS, OnPlaybackSettings)
ON_COMMAND(ID_GO_TO_SEGMENT_MENU, OnGoToSegment)
ON_COMMAND(ID_GO_TO_SEGMENT_BUTTON, OnGoToSegment)
ON_COMMAND(ID_TITLE_INTRODUCTION, OnTitleIntroduction)
ON_COMMAND(ID_TITLE_INFORMATION, OnTitleInformation)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_FIND_WORD_FORM, OnFindWordForm)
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
    mProgramLinks[u"alphabetreference"] = 1461;
}

CMainFrame::~CMainFrame() = default;

CKestrelApp* CMainFrame::App() const { return GetKestrelApp(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    mCmdLineTitlePath.clear();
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
    CenterWindow();
    if (CView* view = GetActiveView())
        view->UpdateWindow();
    mBaseCaption = GetAppTitle();
    SetWindowText(mBaseCaption.c_str());
    mIntroPlaying = 0;
    if (IsIntroVideoEdition())
        StartIntroVideo();
    return 0;
}

void CMainFrame::StartIntroVideo()
{
    char name[16] = {};
    ReadMainIniString("@IntroVideo", "IntroVideo", name, sizeof name);
    if (name[0] == 0 || !FileExists(GetAppDirectory() + name))
        return;
    // The clip plays in the intro video window; until that window exists no clip is started and
    // the set-up goes on at once.
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (HACCEL table = GetAcceleratorTable(); table && TranslateAccelerator(m_hWnd, table, msg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The current screen first, then the frame, then the application.
    if (mCurrentScreen)
        if (CView* view = mCurrentScreen->GetScreenWindow())
            if (view->OnCmdMsg(id, code, extra, handlerInfo))
                return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMainFrame::OnAppExit() { PostMessage(WM_CLOSE); }

void CMainFrame::OnIntroVideoDone() { mIntroPlaying = 0; }

BOOL CMainFrame::DestroyWindow()
{
    if (mDestroyed > 0 || !m_hWnd)
        return TRUE;
    // The video control may refuse; it is asked before any child goes, so a refused close leaves
    // every child in place.
    if (mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_TRY_CLOSE, 0, 0) == 0)
        return FALSE;
    if (mCurrentViewId == VIEW_GAME || mCurrentViewId == VIEW_CONVERSATION)
        ReparentSharedWindows();
    if (mVideoControl) {
        CWnd* video = mVideoControl;
        mVideoControl = nullptr;
        mhVideoControl = HWND();
        video->DestroyWindow();
        delete video;
    }
    CloseTitleSession();
    mClosing = true;
    if (mWebClient) {
        mWebClient->DestroyWindow();
        mWebClient = nullptr;
        mhWebClient = HWND();
    }
    if (mCurrentScreen) {
        mCurrentScreen->PrepareToClose();
        mCurrentScreen->DeactivateScreen(-1);
        mCurrentScreen = nullptr;
    }
    mSoundSession.reset();
    mMediaPaths.reset();
    if (mMediaLocator) {
        mMediaLocator->DestroyWindow();
        mMediaLocator.reset();
    }
    if (mListManager) {
        mListManager->DestroyWindow();
        mListManager = nullptr;
    }
    if (mSoundWindow) {
        CWnd* sound = mSoundWindow;
        mSoundWindow = nullptr;
        mhSoundWindow = HWND();
        sound->DestroyWindow();
        delete sound;
    }
    mDestroyed = 1;
    mViews.fill(nullptr);
    SetTabWindow(nullptr);
    mTabBar.reset();
    DestroyMenuBar();
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy() { CFrameWnd::OnDestroy(); }
