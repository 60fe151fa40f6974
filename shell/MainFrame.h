// The main frame: the program's only top-level window. It owns every long-lived child window and
// the ten screens for the whole run, opens and closes titles, switches screens and runs the close
// sequence. What it calls of the subsystems above it (screens, sound window, video control, list
// manager, web client) it reaches by run-time class name and by messages. The sound window and the
// video control must be registered (the start fails without them); until a screen's class is
// registered a blank view stands in for it.
//
// The declaration is grouped by concern; each section's handlers live in MainFrame<Concern>.cpp
// (construction, creation, destruction and the message map in MainFrame.cpp).
#pragma once

#include "QVData/CTitleListItem.h"
#include "foundation/UnicodeString.h"
#include "platform/framework/WinApp.h"
#include "shell/FrameQueries.h"
#include "shell/FrameServices.h"
#include "shell/HelpPanelCommands.h"
#include "shell/IntroClip.h"
#include "shell/LessonCommands.h"
#include "shell/LessonCompleteButton.h"
#include "shell/LessonPanels.h"
#include "shell/LessonWindows.h"
#include "shell/LinksAndHelp.h"
#include "shell/ListCommands.h"
#include "shell/MenuManager.h"
#include "shell/OpenAndGo.h"
#include "shell/PrintCommands.h"
#include "shell/ScreenCommands.h"
#include "shell/ScreenTable.h"
#include "shell/SettingsCommands.h"
#include "shell/SoundSession.h"
#include "shell/TabAndPanelCommands.h"
#include "shell/TipsAndHints.h"
#include "shell/TitleOpening.h"
#include "shell/TitleSearch.h"
#include "shell/TitleSession.h"
#include "shell/UsageTimeRecording.h"
#include "shell/VideoPlayback.h"
#include "shell/WebSession.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CKestrelApp;
class FrameBars;
class ListService;
class StoryWindow;
struct FrameActivityInfo;
struct FrameSharedWindows;
class MediaManagement;
class TitleMediaStep;
class CWaitCursor;
class ProgressDlg;
class QVDoc;
class CCmdUI;
class WebClientLink;
class TimeStatsRecorder;
class ScreenView;
class TabWindow;
class TitleList;
struct TitleMediaPaths;
class WORDLIST;

class CMainFrame : public CFrameWnd,
                   public MenuManager,
                   public LessonPanelHost,
                   public FrameServices,
                   public SoundSessionHost,
                   public WebSessionHost,
                   public LinksAndHelpHost,
                   public TipsAndHintsHost,
                   public TitleSearchHost,
                   public LessonCommandsHost,
                   public FrameQueriesHost,
                   public VideoPlaybackHost,
                   public HelpPanelCommandsHost,
                   public ListCommandsHost,
                   public SettingsCommandsHost,
                   public ScreenCommandsHost,
                   public LessonCompleteButtonHost,
                   public OpenAndGoHost,
                   public PrintCommandsHost,
                   public TabAndPanelCommandsHost,
                   public TitleOpeningHost,
                   public TitleOpenSteps,
                   public TitleSequenceHost {
    DECLARE_DYNCREATE(CMainFrame)
    // The media step reaches the frame's windows and records through its host; tests, benches
    // and tools reach the frame's helpers and states through the started program.
    friend class FrameTitleMediaHost;
    friend class StartedProgram;

public:
    static constexpr int kViewCount = ScreenViewIdLimit();  // indexed by view id; ids no screen has stay empty
    static constexpr int kTabBarHeight = 30;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL DestroyWindow() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The helpers' window messages go to them; the rest to the frame's map.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The frame's accelerator table (the menu manager's) takes keys first.
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* FrameWindow() override { return this; }
    // The menu operations the screens use, as the menu manager has them.
    void SetMenuForView(int viewId, bool sound, bool video, int unused) override
    {
        MenuManager::SetMenuForView(viewId, sound, video, unused);
    }
    void ApplyGameMenuStruct(const GameMenuStruct& record) override { MenuManager::ApplyGameMenuStruct(record); }
    void EnableOpenTitleItem(bool on) override { MenuManager::EnableOpenTitleItem(on); }
    void EnableMediaCopyItems(bool on) override { MenuManager::EnableMediaCopyItems(on); }
    void RefreshVideoItems() override { MenuManager::RefreshVideoItems(); }
    void EnableMenuUpdates(bool on) override { MenuManager::EnableMenuUpdates(on); }
    void GrayTitleMenus() override { MenuManager::GrayTitleMenus(); }
    void AddOpenReferenceItem() override { MenuManager::AddOpenReferenceItem(); }
    // The shared windows as the screens receive them, and handing them to every screen.
    FrameSharedWindows GetSharedWindows() const;
    void HandSharedWindowsToScreens() override;

    // ---- Title (MainFrameTitle.cpp; the order in TitleOpenSequence.cpp, the state in TitleOpening.cpp) ----
    // Opens a title. A title whose reading fails anywhere on the way (the title document's
    // exceptions, a text too long to convert) is shown as the error's text in a box captioned
    // "Error", closed, and the learner is back on the title selection.
    void OpenTitle(const std::string& path);
    void FinishTitleOpen(int viewId);
    // The title session's sequence: closing, giving up, going back to the title selection.
    void CloseTitleSession();
    void GiveUpTitle();
    void ReturnToTitleSelection() override;
    // The word list's dialog (none: no rows) over the previous screen; a chosen row's word becomes
    // the current word.
    void ShowSegmentListDlg(WORDLIST* words = nullptr);
    int LocateTitleMedia(int mode) { return mOpening->LocateMedia(mode); }
    TitleSession& GetTitleSession() override { return *mSession; }
    TitleList* GetTitleCatalogue() override;
    // The session's way to the frame's open, give-up and media prompt.
    void StartTitleOpen(const std::string& path) override { OpenTitle(path); }
    void LeaveTitleForSelection() override { GiveUpTitle(); }
    int PromptForTitleMedia(int mode) override { return LocateTitleMedia(mode); }
    std::string TitleSectionName() const override { return mOpening->SectionName(); }
    bool IsSoundAvailable() const override { return mSoundAvailable; }
    bool IsVideoAvailable() const override { return mVideoAvailable; }

    // ---- Navigation (MainFrameNavigation.cpp) ----
    // 1 when closing may go on, 0 when the video control refuses, -1 when it refuses on the game
    // or conversation screen; once it said 1 or refused, later calls answer 1.
    int CanClose();
    void StopPlayback(bool restoreFocus = false) override;
    void StopIntroVideo() override { mIntro->Stop(); }
    bool IsClosing() const override { return mClosing; }
    // Gives the keyboard focus back to the story window (or the exercises screen) after a command.
    void RestoreFocus() override;

    // ---- Screens (MainFrameScreens.cpp) ----
    // Makes the screens once; with `openCommandLineTitle`, the command line's title opens.
    bool SetUpViews(bool openCommandLineTitle);
    // Makes the screen current. What fails on the way (a damaged title read by a screen it
    // leaves or enters) is shown once and the learner is back on the title selection, the
    // program whole (RunTitleStep).
    void SwitchView(int viewId) override;
    int GetCurrentViewId() const override { return mCurrentViewId; }
    int GetPreviousViewId() const override { return mPreviousViewId; }
    ScreenView* GetScreen(int viewId) const override;
    ScreenView* GetCurrentScreen() const override { return mCurrentScreen; }
    // What the screen base reads of the frame: the intro clip still playing, and the reserve
    // below the story for the lesson-complete panel (30 pixels).
    bool IsIntroVideoPlaying() const override { return mIntro->IsPlaying(); }
    bool HasLessonCompleteReserve() const override { return mLessonComplete->HasReserve(); }
    // Shows the tab bar over the top 30 pixels of the client area, or hides it; false without one.
    bool ShowTabBar(bool show);
    TabWindow* GetTabBar() const override { return mTabBar.get(); }
    // The reference menu's tool items from the tools found for the title and the reference
    // server's state (at every switch and when the title's media are located).
    void RefreshToolItems();
    // The lesson-complete button (LessonCompleteButton.cpp).
    void ShowLessonCompleteButton() override { mLessonComplete->Show(); }
    // An activity's exercise request: the command picks the exercise kind; the four values go to
    // the listen-and-speak screen.
    void StartListenSpeakExercise(int command, int a, int b, int c, int d) override;
    // A resource string in a box captioned with the program's title.
    void ShowFrameMessage(UINT stringId) override;
    int GetLastTitleViewId() const override { return mLastTitleViewId; }

    // ---- Sound (MainFrameSound.cpp; the session's commands and messages in SoundSession.cpp) ----
    SoundSession* GetSound() const override { return mSound.get(); }
    // Locates the title's sound and opens the sound session; true when the title has sound.
    bool LocateSound() override;
    HWND GetSoundWindow() const override { return mhSoundWindow; }
    StoryWindow* GetStoryWindow() const override { return mStoryWindow.get(); }

    // ---- Video (MainFrameVideo.cpp) ----
    bool CreateVideoControl();
    HWND GetVideoControl() const override { return mhVideoControl; }
    void UpdateVideoButtons() override { mVideo->UpdateVideoButtons(); }
    bool IsVideoEnabled() const override { return mVideo->IsVideoEnabled(); }

    // ---- Lists (ListCommands.cpp) ----
    ListService* GetListService() const { return mLists->GetListService(); }

    // ---- Learner (MainFrameLearner.cpp) ----
    // The lesson panels and the control bars (LessonWindows.cpp).
    FrameBars* GetBars() const override { return mLessonWindows->GetBars(); }
    CWnd* GetTranslationHelp() const override { return mLessonWindows->GetTranslationHelp(); }
    CWnd* GetGrammarHelp() const override { return mLessonWindows->GetGrammarHelp(); }
    CWnd* GetCheckWords() const override { return mLessonWindows->GetCheckWords(); }
    // ---- What the lesson panels ask of the frame (LessonPanelHost) ----
    bool MayChangeHelpSettings() override;
    bool HasGrammarHelpFile() override;
    uint8_t* GetFoldFlags() override;
    QVDoc* GetTitleDocument() override;
    LearnerService* GetLearnerProfile() override;
    LearnerPreferences* GetLearnerPreferences() override;
    // What the screens ask of the application's learner data and help files (FrameServices).
    std::string GetListName(int n) const override;
    std::vector<std::string> GetLearnerNames() override;
    void AddLearnerName(const std::string& name) override;
    bool OpenHelpFile(UINT_PTR data, UINT command) override;
    void EnableCheckwordNavigation(bool atFirst, bool atLast) override;
    void EnableNoteNavigation(bool atFirst, bool atLast) override;
    // The frame's share of an activity's exchange record.
    void FillActivityInfo(FrameActivityInfo& info) override;
    // Property 1 of the reference server; 0 without one.
    int GetReferenceServerState() const override;
    bool AreHintsOn() const override { return mTips->AreHintsOn(); }
    void ApplyLearnerRules();
    // Loads the interface language's modules; on failure the old modules stay and the frame
    // stays closable. An empty name reads "ResourceLanguage".
    BOOL SetResourceLanguage(const std::string& name) override;
    const std::string& GetLearnerName() const override { return mLearnerName; }

    // ---- Web (MainFrameWeb.cpp; the session's commands and messages in WebSession.cpp) ----
    WebSession* GetWeb() const { return mWeb.get(); }
    // The start step before the message loop: colour scheme, web connection, deferred start.
    // False when the start failed.
    bool PrepareRun();
    // False when the learner quit at a web edition's logon: the frame is destroyed then.
    bool ConnectWeb();
    void QuitProgram() override;
    // ---- Web titles (MainFrameWebTitle.cpp) ----
    // A title of the web catalogue: its files are asked of the web client; the open goes on when
    // the client reports them stored.
    bool DownloadTitle() override;
    void OpenDownloadedTitle(bool withExtension) override;
    void OpenDownloadedMovie() override;
    bool IsWebSessionOpen() const override { return mWeb->IsOpen(); }
    bool OffersServerTitles() const override { return mWeb->IsOpen(); }
    bool HasServerAccount() const override { return mWeb->IsOpen(); }
    HWND GetWebClientHandle() const override { return mWeb->GetClientHandle(); }

    // ---- Title selection (what the title selection screen asks of the frame) ----
    // The page handed to the title selection screen with WM_TITLESEL_SET_MODE when it is shown again.
    void SetTitleSelMode(int page) override { mOpening->SetSelectionPage(page); }
    int GetTitleSelMode() const override { return mOpening->SelectionPage(); }
    // The web client window; null until it exists.
    CWnd* GetWebClient() const override { return mWeb->GetClient(); }
    // ---- Activity results (what the activities screen asks of the frame) ----
    // How a finished activity's result is reported: 2 sent to the server, 1 the usage log, 0 none.
    int GetScoreReportMode() const override { return mUsageTime->GetSyncMode(); }

    // ---- Links, web links, external programs and help files (LinksAndHelp.cpp) ----
    LinksAndHelp* GetLinks() const { return mLinks.get(); }

    // ---- Window helpers (MainFrameHelpers.cpp) ----
    // False, after telling the learner, when the open title's translation language is one the
    // interface cannot show (Korean, Chinese, Japanese); the open then gives the title up.
    bool AcceptTranslationLanguage() override;
    // ---- Help panels and panel fonts (MainFramePanels.cpp) ----
    // The learner's reference font to the check-words, grammar and translation panels, and, when
    // it lies outside the title language's range, the limited size for that language's scripts.
    void ApplyPanelFonts() override;
    // The story window's font and the translation panel's word-pane font for the title language's
    // scripts become the learner's text and reference fonts.
    void ReadStoryFonts();

    // ---- Usage-time recorder (UsageTimeRecording.cpp) ----
    TimeStatsRecorder* GetTimeStats() const override { return mUsageTime->GetRecorder(); }
    // The pending usage file of the web editions ("CfgData\<learner>\TimeStats.txt"); empty
    // in the local edition.
    const std::string& GetTimeStatsFile() const override { return mUsageTime->GetFile(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAppExit();
    // Title media: the media-location dialog's proposal (1268).
    afx_msg LRESULT OnMediaChosen(WPARAM wParam, LPARAM lParam);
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
    DECLARE_MESSAGE_MAP()

private:
    // ---- Title ----
    // Runs a step over the open title (a screen switch). An exception that leaves it shows its
    // text once, in a box captioned "Error" (or calls `tell` instead, when given), and the title
    // is given up (FailTitle); inside another step or a title's open, the outer one answers for
    // it, telling it as the inner step's `tell` says.
    void RunTitleStep(const std::function<void()>& step, const std::function<void()>& tell = nullptr);
    // Shows `text` (or calls `tell`) and leaves the title as a failed open leaves it; a failure
    // met meanwhile is only traced, so the learner sees one message.
    void FailTitle(const std::string& text, const std::function<void()>& tell = nullptr);
    // OpenTitle, with `tell` saying a failure in place of the reader's text.
    void OpenTitleTelling(const std::string& path, const std::function<void()>& tell);
    // The answer to an exception a window's handler let escape (asked by the layer's barrier
    // from its catch block): the title document's errors while a title is open end the title
    // once the handler is done (WM_TITLE_FAILED), without a box of the barrier's; true for them,
    // and for those met after a failed title was left, before the next open.
    bool TakeEscapedTitleError();
    afx_msg LRESULT OnTitleFailed(WPARAM wParam, LPARAM lParam);
    // The steps of a title's preparation that follow its video: the alphabet program, the panels'
    // fonts and preferences, the bars' sound and media mode, the story's scripts.
    void PrepareTitleTools();
    // The title's first header text in the text strip.
    void ShowTitleHeader();
    // A keyboard preference never chosen (-1) becomes whether the title's keyboard can be toggled.
    void ApplyKeyboardPreference();
    bool IsWebCatalogueTitle() const override { return mOpening->IsWebCatalogueTitle(); }
    int PromptForMedia() override { return mOpening->PromptForMedia(); }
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
    // Hides the shared bars, the lesson panels, the text strip, the story window, the sound window
    // and the video control's window (when the bars exist), as the frame closes.
    void HideBarsAndPopups();
    // ---- Screens ----
    // The steps of SwitchView: the old screen left and the shared windows handed to the new one,
    // the media of the old one ended, the new one made current with its menu bar, shown, and the
    // switch finished (the current word, the modes, the text size).
    void SwitchViewSteps(int viewId);
    CView* LeaveCurrentScreen(int viewId);
    void HandSharedWindowsOver(CView* nextView);
    void EndCurrentScreenMedia();
    void MakeScreenCurrent(int viewId, ScreenView* next, CView* oldView);
    void ShowCurrentScreen(int viewId);
    void FinishSwitch(int viewId);
    // The screen the zoom and full-screen modes show for `viewId`.
    int ScreenForModes(int viewId) const;
    static int TabOfScreen(int viewId);
    bool IsActivityScreenCurrent() const;
    void CreateChildWindows();
    void RegisterView(int viewId, const char* className, const char* windowName);
    void CreateScreens();
    void MoveOntoClient(CWnd* wnd);
    void CreateTabBar();
    void SelectTabsForSwitch(int viewId);
    void HideListeningPalettes() override;
    void RefreshMenusAfterSwitch(int viewId);
    // What the lesson-complete button and the print commands ask of the frame besides its public
    // members.
    CWnd* GetCurrentScreenWindow() const override;
    CWnd* GetStoryPane() const override;
    int TitleLanguageId() const;
    // ---- What the screen commands ask of the frame besides its public members (ScreenCommandsHost) ----
    void ShowMediaNotice() override;
    bool IsVideoAvailableNow() override;
    bool IsMediaPromptDeclined() const override { return mOpening->IsMediaPromptDeclined(); }
    int GetMediaLevel() const override { return mWeb->GetMediaLevel(); }
    bool HasConversationFile() override;
    void ForgetResizeAnswer() override { mResizeAnswer = false; }
    // ---- Sound ----
    void CreateSoundWindow();
    void CreateTextStrip();
    void CreateStoryWindow();
    QVDoc* OpenDocument() const;
    // What the sound session asks of the frame besides its public members.
    const TitleMediaPaths* GetMediaPaths() const override;
    HWND GetMediaLocatorWindow() const override;
    void NoteNoSoundShown() override { mOpening->NoteSoundDialogShown(); }
    SegmentVideo& GetSegmentVideo() override { return *mVideo; }
    void UpdateSoundItemsForWord(bool wordHasSound, bool segmentHasSound) override;
    // ---- Video ----
    // A child window of the class registered under `className`; null when no such class is
    // registered or its window cannot be made.
    CWnd* CreateNeighbour(const char* className, UINT id);
    // ---- Title ----
    // Stops everything of the open title and closes its session (timers, playback, movie).
    void LeaveTitle();
    // A downloaded title's file at `path` and the files stored beside it (`stem` and their kinds).
    static std::vector<std::string> DownloadedFiles(const std::string& path, const std::string& stem,
                                                    const CTitleListItem& entry);
    // ---- The window work of the title session's open and close (TitleSequenceHost) ----
    bool CanOpenTitle() const override;
    void ShowWaitCursor(bool on) override;
    void ResetWindowsForTitle() override;
    bool IsServerOpen() const override;
    void TellServerTitle() override;
    void StopPreviousTitle() override;
    void ShowOpenProgress() override;
    void HideOpenProgress() override;
    void EndOpen() override;
    void ShowProgramCaption() override;
    bool IsOnTitleScreen() const override;
    std::string PreviousTitlePath() const override;
    void TakeOpenDocument() override;
    int PrepareTitle(const std::string& path) override;
    void ShowOpenedTitle(int viewId) override;
    void StopTitleWindows() override;
    void ReleaseTitleMedia() override;
    void SyncListsAtTitleClose() override;
    void ForgetTitleMedia() override;
    void ShowTitleSelection() override;
    // Gives up a title whose reading failed: its document is closed before anything else so
    // that nothing asks it again, then the title is left as GiveUpTitle leaves it.
    void DropUnreadableTitle();
    // Empties the panels that show the open title's translation, grammar and check words.
    void ClearTitlePanels() override;
    // The title's media are gone: sound and video are closed and forgotten, the story bar has no
    // sound, and the title goes on in the text screen.
    void ReleaseLostMedia() override;
    afx_msg LRESULT OnMediaMissing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerUnreachable(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMediaGoneNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerNotice(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowReferencePage();
    afx_msg void OnReturnToPreviousView();
    // ---- Lists: what the lists ask of the frame besides its public members (ListCommandsHost) ----
    void UpdateBookmarkState(int item) override { mLists->UpdateBookmarkState(item); }
    void SetListName(int index, const std::string& name) override;
    MenuManager& GetMenus() override { return *this; }
    // ---- Open and go (OpenAndGo.cpp): what the requests ask of the frame besides its public members ----
    void KillScreenTimer() override { mScreenCommands->KillScreenTimer(); }
    // ---- What the answers to the neighbours ask of the frame (FrameQueriesHost) ----
    CFont* GetPanelFont(bool second) const override { return mLessonWindows->GetPanelFont(second); }
    afx_msg void OnRelocateMedia();
    afx_msg void OnNextExerciseItem();
    // ---- What the links and help files ask of the frame (LinksAndHelpHost) ----
    const std::string& GetTitlePath() const override { return mOpening->Path(); }
    void MakeWordCurrent(int item) override;
    void MinimizeFrame() override;
    std::string GetReferenceCode(size_t index) const override;
    // ---- What the searches ask of the frame (TitleSearchHost) ----
    void EnableRepeatSearch() override { EnableFindAgainItem(true); }
    // ---- What the tips ask of the frame (TipsAndHintsHost) ----
    bool IsPlaybackBusy() const override;
    // ---- What the help-panel commands ask of the frame (HelpPanelCommandsHost) ----
    bool IsHelpPanelGateOpen() const override { return IsGateOpen(kHelpPanelGate); }
    // ---- Media location commands (MainFrameMediaCommands.cpp) ----
    afx_msg void OnLocateMissingSound();
    afx_msg void OnMediaLocation();
    afx_msg void OnUpdateMediaLocation(CCmdUI* cmdUI);
    // ---- Web: what the web session asks of the frame besides its public members ----
    void RunDeferredStart(bool loggedOn) override;
    TitleList* GetServerTitles() const override;
    void ApplyMediaLevel(int level) override;
    void OnLanguagePairsChanged(WebClientLink& client) override;
    // ---- What the settings ask of the frame besides its public members (SettingsCommandsHost) ----
    HWND FindStoryWindow() const override;
    int GetVideoSegmentAnswer() const override { return mVideoSegmentAnswer; }
    // ---- Window helpers ----
    afx_msg LRESULT OnMoving(WPARAM wParam, LPARAM lParam);

    CKestrelApp* App() const;

    // ---- Creation ----
    bool mSetUpDone = false;
    bool mStartPending = true;
    int mDestroyed = 0;
    bool mClosing = false;
    int mLockSize = 0;
    std::unique_ptr<IntroClip> mIntro;
    bool mViewShown = false;
    // Title failures: steps under way (RunTitleStep), how an inner step that failed wants its
    // failure told, a failure being shown and left, a title left after its failure (until the
    // next open), and one waiting for WM_TITLE_FAILED with its text.
    int mTitleSteps = 0;
    std::function<void()> mInnerFailureTell;
    bool mTitleFailing = false;
    bool mTitleLeftFailing = false;
    bool mTitleFailurePosted = false;
    std::string mTitleFailureText;

    // ---- Title ----
    // The application's title session; the frame's own where there is no application.
    std::unique_ptr<TitleSession> mOwnSession;
    TitleSession* mSession = nullptr;
    std::unique_ptr<TitleOpening> mOpening;
    std::unique_ptr<OpenAndGo> mOpenAndGo;
    // The progress of each open under way (an open may run inside another's step) and the wait
    // cursors the session's sequence has shown.
    std::vector<std::unique_ptr<ProgressDlg>> mOpenProgress;
    std::vector<std::unique_ptr<CWaitCursor>> mWaitCursors;
    // ---- Title media step and media management ----
    std::unique_ptr<TitleMediaStep> mTitleMediaStep;
    std::unique_ptr<MediaManagement> mMediaManagement;

    // ---- Navigation ----
    int mCloseAnswer = -2;  // CanClose's first answer; -2 until asked
    int mVideoSegmentAnswer = 0;

    // ---- Screens ----
    std::array<ScreenView*, kViewCount> mViews{};
    ScreenView* mCurrentScreen = nullptr;
    int mCurrentViewId = -1;
    int mPreviousViewId = -1;
    int mNextViewId = 2;
    int mLastTitleViewId = -1;
    std::unique_ptr<LessonCompleteButton> mLessonComplete;
    // ---- Print ----
    std::unique_ptr<PrintCommands> mPrint;
    std::unique_ptr<TabWindow> mTabBar;
    // Size and activation: the game screen's stored WM_SIZE, the border-drag question's answer.
    UINT mGameSizeType = 0;
    int mGameSizeWidth = 0;
    int mGameSizeHeight = 0;
    bool mDragActive = false;
    bool mResizeAnswer = false;
    UINT mActivateState = 0;

    // ---- Sound ----
    std::unique_ptr<SoundSession> mSound;
    CWnd* mSoundWindow = nullptr;  // a child: deleted by DestroyWindow
    HWND mhSoundWindow;
    bool mSoundAvailable = false;
    std::unique_ptr<StoryWindow> mStoryWindow;
    std::unique_ptr<CWnd> mTextStrip;

    // ---- Video ----
    CWnd* mVideoControl = nullptr;  // a child: deleted by DestroyWindow
    HWND mhVideoControl;
    bool mVideoAvailable = false;

    // ---- Lists ----
    std::unique_ptr<ListCommands> mLists;
    // ---- Settings and the dialogs over the open title ----
    std::unique_ptr<SettingsCommands> mSettings;
    // ---- The screen commands ----
    std::unique_ptr<ScreenCommands> mScreenCommands;
    // ---- The usage-time recorder (child 3001), its pending usage file and the synchronisation mode ----
    std::unique_ptr<UsageTimeRecording> mUsageTime;

    // ---- Learner ----
    std::string mLearnerName = "DEFAULT";
    bool mMayChangePreferences = true;
    std::unique_ptr<LessonWindows> mLessonWindows;

    // ---- Web ----
    std::unique_ptr<WebSession> mWeb;
    // ---- Video playback ----
    std::unique_ptr<VideoPlayback> mVideo;
    // ---- Links, web links, external programs and help files ----
    std::unique_ptr<LinksAndHelp> mLinks;
    // ---- Tips and the hint of the day ----
    std::unique_ptr<TipsAndHints> mTips;
    // ---- Go to a segment and the searches ----
    std::unique_ptr<TitleSearch> mSearch;
    // ---- Display options, copying and the right-button menu ----
    std::unique_ptr<LessonCommands> mLessonCommands;
    // ---- The answers to the neighbours' questions ----
    std::unique_ptr<FrameQueries> mQueries;
    // ---- The help panels' commands ----
    std::unique_ptr<HelpPanelCommands> mHelpPanels;

    // ---- The stored tab, the screen's help popup and the panels' changes ----
    std::unique_ptr<TabAndPanelCommands> mTabAndPanel;
};
