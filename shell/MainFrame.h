// The main frame: the program's only top-level window. It owns every long-lived child window and
// the ten screens for the whole run, opens and closes titles, switches screens and runs the close
// sequence. What it calls of the subsystems above it (screens, sound window, video control, list
// manager, web client) it reaches by run-time class name and by messages: until a neighbour's
// class is registered a stand-in answers as if nothing were loaded (no sound, no movie, may close,
// a blank view per screen).
//
// The declaration is grouped by concern; each section's handlers live in MainFrame<Concern>.cpp
// (construction, creation, destruction and the message map in MainFrame.cpp).
#pragma once

#include "QVData/CTitleListItem.h"
#include "foundation/UnicodeString.h"
#include "platform/framework/WinApp.h"
#include "shell/MenuManager.h"
#include "sound/SoundSessionBlock.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKestrelApp;
class MediaLocator;
class MediaPrompt;
class ProgressDlg;
class QVDoc;
class ScreenView;
class TabWindow;
class TitleList;
struct TitleMediaPaths;

class CMainFrame : public CFrameWnd, public MenuManager {
    DECLARE_DYNCREATE(CMainFrame)

public:
    static constexpr int kViewCount = 12;  // view ids 0-11; 0 and 1 stay empty
    static constexpr size_t kPathSize = 260;
    static constexpr int kTabBarHeight = 30;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL DestroyWindow() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The frame's accelerator table (the menu manager's) takes keys first.
    BOOL PreTranslateMessage(MSG* msg) override;
    const std::string& GetCaptionText() const { return mBaseCaption; }

    // ---- Title (MainFrameTitle.cpp) ----
    void OpenTitle(const std::string& path);
    int PrepareTitle(const std::string& path, ProgressDlg* progress);
    void FinishTitleOpen(int viewId);
    void CloseTitleSession();
    void GiveUpTitle();
    void ReturnToTitleSelection();
    // The media-location prompt of a title open: 0 when nothing more is to be done, 2001 when the
    // learner cancelled; 0 while no prompt is installed.
    int LocateTitleMedia(int mode);
    void SetMediaPrompt(MediaPrompt* prompt) { mMediaPrompt = prompt; }
    // The first screen for a catalogue entry's "UseView" letter.
    static int FirstViewForUseView(uint8_t useView, bool videoAvailable, int proposedView);
    const CTitleListItem& GetTitleEntry() const { return mTitleEntry; }
    int GetTitleType() const { return mTitleType; }
    bool IsSoundAvailable() const { return mSoundAvailable; }
    bool IsVideoAvailable() const { return mVideoAvailable; }

    // ---- Navigation (MainFrameNavigation.cpp) ----
    // 1 when closing may go on, 0 when the video control refuses, -1 when it refuses on the game
    // or conversation screen; once it said 1 or refused, later calls answer 1.
    int CanClose();
    void StopPlayback(bool restoreFocus = false);
    // Starts the intro clip named by [@IntroVideo] "IntroVideo" when the file exists.
    void StartIntroVideo();
    void StopIntroVideo();
    bool IsClosing() const { return mClosing; }
    // Gives the keyboard focus back to the story window (or the exercises screen) after a command.
    void RestoreFocus();
    bool IsDragActive() const { return mDragActive; }
    bool HasResizeAnswer() const { return mResizeAnswer; }
    const POINT& GetMinTrackSize() const { return mMinTrackSize; }

    // ---- Screens (MainFrameScreens.cpp) ----
    bool SetUpViews(CTitleListItem* titleItem);
    void SwitchView(int viewId);
    int GetCurrentViewId() const { return mCurrentViewId; }
    int GetPreviousViewId() const { return mPreviousViewId; }
    ScreenView* GetScreen(int viewId) const;
    ScreenView* GetCurrentScreen() const { return mCurrentScreen; }
    bool IsSetUp() const { return mSetUpDone; }
    bool IsOpenInProgress() const { return mOpenInProgress; }
    // What the screen base reads of the frame: the intro clip still playing, and the reserve
    // below the story for the lesson-complete panel (30 pixels).
    bool IsIntroVideoPlaying() const { return mIntroPlaying != 0; }
    bool HasLessonCompleteReserve() const { return mLessonCompleteReserve; }
    void SetLessonCompleteReserve(bool on) { mLessonCompleteReserve = on; }
    // Shows the tab bar over the top 30 pixels of the client area, or hides it; false without one.
    bool ShowTabBar(bool show);
    TabWindow* GetTabBar() const { return mTabBar.get(); }
    void RelayoutCurrentView();
    virtual void OnLayoutChanged();
    virtual void OnSettingsChanged();
    // An activity's exercise request: the command picks the exercise kind; the four values go to
    // the listen-and-speak screen.
    void StartListenSpeakExercise(int command, int a, int b, int c, int d);
    bool IsZoomMode() const { return mZoomMode; }
    bool IsFullScreenMode() const { return mFullScreenMode; }
    bool IsZoomOn() const { return mZoomOn != 0; }
    int GetLastTitleViewId() const { return mLastTitleViewId; }
    bool IsGameMenuKept() const { return mKeepGameMenu; }

    // ---- Sound (MainFrameSound.cpp) ----
    // Fills the block for the open title and sends it; false, sending nothing, when a path does
    // not fit its field.
    bool SendSoundSession();
    bool LocateSound();
    const SoundSessionBlock* GetSoundSession() const { return mSoundSession.get(); }
    HWND GetSoundWindow() const { return mhSoundWindow; }

    // ---- Video (MainFrameVideo.cpp) ----
    bool CreateVideoControl();
    HWND GetVideoControl() const { return mhVideoControl; }

    // ---- Learner (MainFrameLearner.cpp) ----
    void ApplyLearnerRules();
    // Loads the interface language's modules; on failure the old modules stay and the frame
    // stays closable. An empty name reads "ResourceLanguage".
    BOOL SetResourceLanguage(const std::string& name);
    const std::string& GetLearnerName() const { return mLearnerName; }
    bool MayChangePreferences() const { return mMayChangePreferences; }

    // ---- Web (MainFrameWeb.cpp) ----
    // The start step before the message loop: colour scheme, web connection, deferred start.
    // False when the start failed.
    bool PrepareRun();
    void ConnectWeb();
    bool IsWebSessionOpen() const { return mWebSessionOpen != 0; }

    // ---- Title selection (what the title selection screen asks of the frame) ----
    // The page handed to the title selection screen with WM_TITLESEL_SET_MODE when it is shown again.
    void SetTitleSelMode(int page) { mTitleSelPage = page; }
    int GetTitleSelMode() const { return mTitleSelPage; }
    // The web client window; null until it exists.
    CWnd* GetWebClient() const { return mWebClient; }

    // ---- Settings (MainFrameSettings.cpp) ----
    bool StartColorScheme();
    // The title language's font size range in points; the maximum is at most 30 while the client
    // area is less than 700 pixels high.
    void GetFontSizeRange(int& minSize, int& maxSize) const;
    // Sets the title text size (tenths of a point, held within the range), the learner's title
    // and reference sizes, the story window's font and the text-size menu items.
    void SetTitleFontSize(int size);
    // Part `index` of `count` equal parts of `source` along x (direction 0) or y (1); the first
    // part begins one unit before the source. False, with `out` the source, for another direction.
    static bool GetRectSlice(const RECT& source, RECT& out, int direction, int count, int index);
    // Writes the colour factors of the current screen kind and tab to "ModifyColors.ini".
    static void WriteColorFactors(bool titleSelection, int tab, double factorA, double factorB);
    // The go-to-segment dialog on the current word; the word chosen, or -1 when none was (a
    // title-document error is told in a message box).
    int ChooseSegmentWord();
    // The search by word category over `codes` (the grammar window's codes of the title): the
    // dialog, then the next (OK) or previous word with every checked category becomes current.
    void RunCategorySearch(const std::vector<int32_t>& codes);
    // The text kept from the last search by text or form, for the repeat search.
    const UnicodeString& GetSearchText() const { return mSearchText; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAppExit();
    afx_msg void OnIntroVideoDone();
    afx_msg LRESULT OnSessionReady(WPARAM wParam, LPARAM lParam);
    // Screens: the screen commands.
    afx_msg void OnViewText();
    afx_msg void OnViewReading();
    afx_msg void OnViewReadingUnzoomed();
    afx_msg void OnViewZoomOn();
    afx_msg void OnViewZoomToggle();
    afx_msg void OnViewTheater();
    afx_msg void OnViewTheaterWindowed();
    afx_msg void OnViewFullScreenOn();
    afx_msg void OnViewFullScreen();
    afx_msg void OnViewListenSpeak();
    afx_msg void OnViewExercises();
    afx_msg void OnViewConversation();
    afx_msg void OnViewGame();
    afx_msg void OnViewGameNumber(UINT id);
    afx_msg void OnViewTitleSelection();
    afx_msg void OnViewReferencePage();
    // Screens: size, activation, palette and keys.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnNcLButtonDown(WPARAM hitTest, LPARAM point);
    afx_msg LRESULT OnNcLButtonUp(WPARAM hitTest, LPARAM point);
    afx_msg void OnActivateApp(BOOL active, DWORD thread);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg LRESULT OnPaletteIsChanging(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    // ---- Settings ----
    afx_msg void OnTextLarger();
    afx_msg void OnTextSmaller();
    afx_msg void OnTextStandard();
    afx_msg void OnTextSmallest();
    afx_msg void OnTextLargest();
    afx_msg void OnColorFactors();
    afx_msg void OnPlaybackSettings();
    afx_msg void OnGoToSegment();
    afx_msg void OnTitleIntroduction();
    afx_msg void OnTitleInformation();
    afx_msg void OnFindText();
    afx_msg void OnFindWordForm();
    DECLARE_MESSAGE_MAP()

private:
    // ---- Title ----
    void RefreshTitleEntry();
    void StoreTitleEntry();
    void SetTitleCaption();
    std::string TitleSectionName() const;
    // ---- Navigation ----
    void OnTimerGoToCurrentWord();
    void OnTimerIntroWait();
    void OnTimerCloseFrame();
    void OnTimerDragDone();
    void OnTimerQuit();
    void OnConnectionLost();
    void OnTimerShowVideoSegment();
    void OnTimerRepeatCommand(UINT command);
    void ReparentSharedWindows();
    // ---- Screens ----
    void CreateChildWindows();
    void RegisterView(int viewId, const char* className, const char* windowName);
    void CreateScreens();
    void MoveOntoClient(CWnd* wnd);
    void CreateTabBar();
    void SelectTabsForSwitch(int viewId);
    void RefreshMenusAfterSwitch(int viewId);
    void ApplyTitleFontSize();
    // The screen commands' shared steps.
    void GiveUpScreenCommand();
    void OpenExercises();
    void KillScreenTimer();
    bool CheckVideoForScreen();
    void SwitchThroughVideoCheck(int target);
    void ShowMediaNotice();
    int TitleLanguageId() const;
    bool IsVideoAvailableNow();
    bool WebVideoPresent() const;
    void ShowFrameMessage(UINT stringId);
    void CheckByZoom();
    // ---- Sound ----
    void CreateSoundWindow();
    // ---- Video ----
    // A child window of the class registered under `className`, else the stand-in; null when
    // its window cannot be made.
    CWnd* CreateNeighbour(const char* className, const std::function<CWnd*()>& makeStandIn, UINT id);
    // ---- Web ----
    void RunDeferredStart(bool loggedOn);
    // ---- Settings ----
    // The story window, a child of the frame or of the current screen; null when there is none.
    HWND FindStoryWindow() const;
    // The title language's standard size in points.
    int StandardFontSize() const;
    QVDoc* TitleDocument() const;
    // The current word's item number; -1 without one.
    int CurrentWordItem() const;
    // Makes the word current as a chosen list row does (WM_GOTO_ITEM).
    void GoToWord(int item);
    void FindWord(bool byForm);
    // Gives the focus back to the current screen after a dialog.
    void FocusCurrentScreen();

    CKestrelApp* App() const;

    // ---- Creation ----
    std::string mBaseCaption;
    bool mSetUpDone = false;
    bool mStartPending = true;
    int mDestroyed = 0;
    bool mClosing = false;
    int mLockSize = 0;
    int mTitleMenuRows = 25;
    int mIntroPlaying = 0;
    bool mViewShown = false;

    // ---- Title ----
    CTitleListItem mTitleEntry;
    CTitleListItem mOpenTitleEntry;  // the entry of the title last opened, for a reopen
    std::string mTitlePath;
    std::string mCmdLineTitlePath;
    int mTitleType = 0;
    int mProposedView = 0;
    bool mOpenInProgress = false;
    bool mSoundDialogShown = false;
    bool mSearchDone = false;
    bool mMediaRetry = false;
    std::unique_ptr<TitleMediaPaths> mMediaPaths;
    std::unique_ptr<MediaLocator> mMediaLocator;
    int mOpenAndGoView = -1;
    MediaPrompt* mMediaPrompt = nullptr;

    // ---- Navigation ----
    int mCloseAnswer = -2;  // CanClose's first answer; -2 until asked
    int mVideoSegmentAnswer = 0;
    UINT mRepeatVideoCommand = 0;  // the video step command timer 143 runs again

    // ---- Screens ----
    std::array<ScreenView*, kViewCount> mViews{};
    ScreenView* mCurrentScreen = nullptr;
    int mCurrentViewId = -1;
    int mPreviousViewId = -1;
    int mNextViewId = 2;
    int mLastTitleViewId = -1;
    int mTitleSelPage = 0;
    bool mZoomMode = false;
    bool mFullScreenMode = false;
    bool mLessonCompleteReserve = false;
    int mZoomOn = 0;
    bool mKeepGameMenu = false;
    bool mLessonButtonExisted = false;
    bool mVideoBlocked = false;
    bool mSoundBlocked = false;
    std::unique_ptr<TabWindow> mTabBar;
    // Size and activation: the game screen's stored WM_SIZE, the border-drag question's answer.
    UINT mGameSizeType = 0;
    int mGameSizeWidth = 0;
    int mGameSizeHeight = 0;
    bool mDragActive = false;
    bool mDragDone = false;
    bool mResizeAnswer = false;
    UINT mActivateState = 0;
    POINT mMinTrackSize{0, 0};

    // ---- Sound ----
    std::unique_ptr<SoundSessionBlock> mSoundSession;
    CWnd* mSoundWindow = nullptr;  // a child: deleted by DestroyWindow
    HWND mhSoundWindow;
    bool mSoundAvailable = false;
    int mMediaLevel = 4;

    // ---- Video ----
    CWnd* mVideoControl = nullptr;  // a child: deleted by DestroyWindow
    HWND mhVideoControl;
    bool mVideoAvailable = false;

    // ---- Lists ----
    CWnd* mListManager = nullptr;

    // ---- Learner ----
    std::string mLearnerName = "DEFAULT";
    std::string mLearnerPassword;
    bool mMayChangePreferences = true;

    // ---- Web ----
    int mWebSessionOpen = 0;
    bool mLoggedOn = false;
    CWnd* mWebClient = nullptr;
    HWND mhWebClient;
    std::map<std::u16string, int> mProgramLinks;

    // ---- Settings ----
    UnicodeString mSearchText;
};
