// The activities screen (view 9): finds the activities of the program folder each time a title has
// been opened, keeps them in the order the chooser lists them, and shows the chooser (a column of
// activity buttons, the option panel of the chosen activity, Start, Cancel and the player box);
// from there it starts an activity, runs it inside the screen and ends it.
//
// One class over two files, one per concern, as the section headers below show:
// GameViewChooser.cpp (discovery, the chooser, the player box) and GameViewRun.cpp (starting,
// running and ending an activity). The discovery fills the host screen's table of activities
// (DllCommunicationView::Activities). UI thread only.
#pragma once

#include "activities/ActivityDiscovery.h"
#include "activities/screens/DllCommunicationView.h"
#include "activities/screens/GameResultDlg.h"
#include "foundation/GameMenuStruct.h"
#include "foundation/WORDLIST.h"
#include "screens/ActivityBtnWnd.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ActivityBtnWnd;
struct ActivityButtonSet;
class CComboBox;
class GameButton;
class GameOptionsPanel;
class GameScore;
class ListenSpeakOptionsPanel;
class QVDoc;

class GameView : public DllCommunicationView {
    DECLARE_DYNCREATE(GameView)

public:
    // Commands and ids of the chooser.
    // The activity buttons' commands: button i of the row sends the row's first command + i.
    static constexpr UINT kFirstChooseCommand = ActivityBtnWnd::kFirstCommand;
    static constexpr UINT kLastChooseCommand = kFirstChooseCommand + 15;
    static constexpr UINT kStartCommand = 1225;
    static constexpr UINT kPracticeCommand = 1226;
    static constexpr UINT kCancelCommand = 2003;
    static constexpr UINT kPlayerBoxId = 3001;
    static constexpr UINT kHeadingMessage = 1482;  // to the main frame
    static constexpr COLORREF kBackgroundColor = 0xDDDDDD;
    // The score table keeps 31 characters of a player's name.
    static constexpr size_t kPlayerNameLimit = 31;
    static constexpr int kHelpContext = 290;

    GameView();
    ~GameView() override;

    // ---- Discovery and the chooser (GameViewChooser.cpp) ----
    // Lists the program folder's activities (at most 13 modules, then the two dictations) in
    // their sort order.
    void FindActivityDlls() override;
    // The same on another folder (tests, the benchmark); `folder` ends with "/".
    void FindActivityDllsIn(const std::string& folder);
    bool HasActivities() const override { return GetActivityCount() > 0; }
    int GetActivityCount() const { return Activities().Count(); }
    // Prepares and shows the chooser.
    void ActivateScreen() override;
    // The chooser's layout; while an activity runs, the module's DoSize.
    void LayoutScreen() override;
    // 1 while the chooser is shown, else the host record's byte at offset 913.
    bool HandlesFrameNcClick() override;
    // Enter in the chooser: a warning without a chosen activity, else Start.
    void HandleKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    // Command 1800 + i: shows activity i in its option panel.
    void ChooseActivity(int index);

    // ---- Starts asked for by text links (GameViewRun.cpp) ----
    // Private: posted at activation when a link named an activity.
    static constexpr UINT WM_LINK_START = WM_USER + 117;
    static constexpr size_t kStartRequestNameLimit = 63;
    // A start of the activity whose export prefix is `name` (empty: none; the chooser only) on
    // the segments `first` to `last` (from 1), taken when the screen next becomes current.
    void SetStartRequest(const char* name, int first, int last);
    using DllCommunicationView::SetStartRequest;  // the exercise screen's form, unused here
    void SetLinkRequest(const std::string& activity, int first, int last) override;
    bool HasStartRequest() const { return mStartRequested; }
    // The listed activity whose export prefix is `code` (without regard to case); -1 when none.
    int FindActivityByCode(const std::string& code) const;

    int GetChosenActivity() const { return mChosenActivity; }
    int GetCurrentActivity() const { return mCurrentActivity; }
    bool IsChooserShown() const { return mChooserShown != 0; }
    const ActivityEntry& GetActivity(int index) const { return Activities()[index]; }
    const std::string& GetPlayerName() const { return mPlayerName; }
    GameOptionsPanel* OptionPanel() const { return mOptionPanel.get(); }
    ListenSpeakOptionsPanel* DictationOptions() const { return mDictationPanel.get(); }
    CComboBox* PlayerBox() const { return mPlayerBox.get(); }
    ActivityBtnWnd* ActivityButtons() const { return mActivityButtons.get(); }

protected:
    void OnDraw(CDC* dc) override;
    afx_msg void OnChooseCommand(UINT id);
    afx_msg void OnPlayerBoxLeft();
    DECLARE_MESSAGE_MAP()

    // Makes the chooser's controls (the first activation, and every one after the screen was left).
    void CreateChooserControls();
    // Deletes them (leaving the screen); made again at the next activation.
    void DestroyChooserControls();
    // Shows or hides the chooser's own controls (not the activity buttons or the panels).
    void ShowChooserControls(bool show);
    void LayoutChooser();
    // Takes the player box's text (cut to 31 characters) as the player and makes it the last
    // player, adding it as a learner when it is new.
    void TakePlayerName();

    // ---- State of the chooser ----
    int mChosenActivity = -1;
    int mCurrentActivity = -1;
    uint8_t mChooserShown = 0;
    COLORREF mBackground = kBackgroundColor;
    RECT mOptionArea{0, 0, 0, 0};
    int mReturnItem = -1;
    int mStartButtonTop = 64000;
    uint8_t mUsesStandardOptions = 0;
    int mActivityRunning = 0;
    CWnd* mModuleWindow = nullptr;
    GameMenuStruct mMenuRequest;
    std::string mPlayerName;
    std::string mPartOfSpeechListName;

    // ---- A start asked for by a text link ----
    std::string mStartRequestName;             // the activity's export prefix, at most 63 bytes
    std::array<int, 2> mStartRequestValues{};  // first and last segment, from 1
    bool mStartRequested = false;

    // ---- Controls (made at activation, deleted on leaving) ----
    std::array<std::unique_ptr<CFont>, 3> mFonts;
    std::unique_ptr<GameOptionsPanel> mOptionPanel;
    std::unique_ptr<ListenSpeakOptionsPanel> mDictationPanel;  // the built-in dictations' options
    std::unique_ptr<GameButton> mStartButton;
    std::unique_ptr<GameButton> mPracticeButton;
    std::unique_ptr<GameButton> mCancelButton;
    std::unique_ptr<GameButton> mHeadingButton;
    std::unique_ptr<ActivityBtnWnd> mActivityButtons;
    std::unique_ptr<CComboBox> mPlayerBox;

    // ---- Running an activity (GameViewRun.cpp) ----
public:
    static constexpr int kFromToMode = 2;

    // The range a typed from-to range runs on (1-based): a range the title cannot give is
    // corrected (from after to: the whole title; else each end limited to 1 .. segments).
    struct StartRange {
        int from = 1;
        int to = 1;
        bool corrected = false;
    };
    static StartRange CorrectTypedRange(int from, int to, int segments);

    // Starts the current activity: a built-in dictation goes to the listen-and-speak screen; a
    // module activity is loaded, checked against its requirements and run inside the screen, or
    // refused with 35179 and the chooser.
    void StartActivity();
    // Back to the chooser: the module is closed (once the video player is idle) and the chooser's
    // controls come back.
    void CancelActivity();
    bool IsActivityRunning() const { return mActivityRunning != 0; }
    CWnd* GetActivityWindow() const { return mModuleWindow; }
    const GameMenuStruct& GetMenuRequest() const { return mMenuRequest; }
    int GetReturnItem() const { return mReturnItem; }
    // The words the module met, ascending, each once.
    const WORDLIST& GetReportWords() const { return mReportWords; }

    // Screen operations passed to the running module (nothing without a module window).
    void StopActivity() override;
    void SetSlowSoundState(bool on) override;
    bool GetCtrlState() override;
    void OnToggleCommand() override;
    void OnDisplayOptionChanged(int value) override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    int GetHelpContext(int which) override { return kHelpContext; }
    BOOL PreTranslateMessage(MSG* msg) override;
    void DeactivateScreen(int nextViewId) override;
    void OnTimer(UINT_PTR id) override;

protected:
    afx_msg void OnStartCommand(UINT id);
    afx_msg void OnCancelCommand();
    afx_msg void OnForwardCommand(UINT id);
    afx_msg void OnSoundStoppedCommand();
    afx_msg LRESULT OnCustomOptions(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAppActivated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAppDeactivated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActivityEnded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWordMet(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshVideoItems(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLinkStart(WPARAM wParam, LPARAM lParam);
    // ---- Results (GameViewScores.cpp) ----
    // Message 4164: the dialog when asked for (or for the player "Default" or none), then the
    // result stored; 1.
    afx_msg LRESULT OnResultReady(WPARAM wParam, LPARAM lParam);
    // Command 4002 (the option panel's High Scores): the score report.
    afx_msg void OnHighScores();

private:
    void HideChooserForStart();
    ListenSpeakOptionsPanel* DictationPanel() const;
    void StartDictation(int kind);
    void StartModuleActivity(int index);
    // The range mode of a start: the option panel's, or from-to for a link's start.
    int StartRangeMode() const;
    // The 0-based segments the option panel's range (or a link's) gives (a corrected typed range
    // is told).
    bool ChooseStartRange(QVDoc& document, int& first, int& last);
    void ApplyTranslationLayout();
    // The minimum segments and words of the record against the range and the word lists.
    bool HasEnoughToPlay(QVDoc* document, int first, int last);
    // New, Create, the menus and Show; a failure refuses the start.
    void RunModule(const std::string& displayName);
    // 35179 and the chooser again (the module unloaded when `unload`).
    void RefuseStart(bool unload);
    // 35179, then Cancel (a module that made its window is closed in order).
    void RefuseAndCancel();
    bool HasActivityWindow() const;
    // Leaving the screen: the module closed, the part-of-speech list and the chooser's controls
    // deleted.
    void ReleaseActivity();

    // The end-of-game dialog; its player becomes the screen's and its box sets "ShowScores".
    void AskPlayer();
    // The result as a score of the player's list in the game-score table.
    void RecordScore();
    // What the stored result says beside the record.
    game_result::ScoreFacts ResultFacts() const;
    // Web editions, standard options: the report date, and the score sent to the web client or
    // written to the frame's pending usage file.
    void ReportToWeb(GameScore& score);

public:
    // The score report of the current activity on the open title: the player's results and those
    // of all players, with "ShowScores" handed to it and written back afterwards.
    void ShowScoreReport();

private:
    WORDLIST mReportWords;
    std::unique_ptr<WORDLIST> mPartOfSpeechWords;

private:
    ActivityProbeServices ProbeServices();
    void FillButtonBlocks(ActivityButtonSet& set) const;
};
