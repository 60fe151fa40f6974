// The base of every screen: the operations the main frame calls when it switches, lays out or
// drives screens (each with the base behaviour a screen keeps unless it overrides it), the
// references to the frame-owned windows that every screen borrows, the background gradient of the
// colour scheme, the placement of the story window and its bar, and the forwarding of keys, mouse
// moves and private messages to the frame. The plain screen (the document template's view) shows
// the start-up logo until the frame has made the real screens.
//
// The shared references, the current title, the fold flags and the client rectangle are one set
// for all screens (ScreenShared). The fold flags are shared-owned: every screen and panel that
// uses them holds them, and they are freed once, when the last holder is gone.
//
// The frame is reached through its public operations and its messages (resource.h); a screen
// without a frame does nothing in its key, mouse, help and forwarding handlers. UI thread only.
#pragma once

#include "QVData/CTitleListItem.h"
#include "screens/ActivityExchangeRecord.h"
#include "platform/framework/WinApp.h"
#include "shell/ScreenView.h"
#include "shell/SharedWindows.h"
#include "ui/story/StoryMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ActivityBtnWnd;
class BookmarkCtl;
class CheckwordSelectList;
class CPrintInfo;
class HintList;
class UnicodeDisplay;
class CFont;
class FrameServices;
class ControlsWindow;
class QVDoc;
struct FrameActivityInfo;
class CQVWnd;
class Image;
class StoryCtl;
class StoryWindow;
class TitleSession;
class VideoCtl;

// What a child that paints its own background takes from the screen: the gradient's colours at
// its top and bottom edge, so that it continues the screen's background.
class GradientBackgroundChild {
public:
    virtual ~GradientBackgroundChild() = default;
    virtual void SetBackgroundColors(COLORREF top, COLORREF bottom) = 0;
};

// Where PlaceStoryWindow puts the story and its bar: the requested rectangle's bottom cut to a
// whole number of lines (not cut when the line height is not above 0), 30 pixels less with the
// lesson-complete reserve and 18 less unless the screen keeps them (recording layout, zoom); the
// bar 3 pixels below the story, 26 high, as wide as the story.
struct StoryPlacement {
    RECT story;
    RECT bar;
};
StoryPlacement ComputeStoryPlacement(const RECT& requested, int lineHeight, bool lessonCompleteReserve,
                                     bool keepBottomSpace);

class CKestrelView : public CView, public ScreenView {
    DECLARE_DYNCREATE(CKestrelView)

public:
    using FoldFlags = std::array<uint8_t, 25>;
    static constexpr int kGradientTopOffset = 30;
    static constexpr int kStorySpacing = 6;
    static constexpr UINT_PTR kVideoTimer = 517;
    static constexpr UINT_PTR kHelpTimer = 516;
    static constexpr int kBaseHelpContext = 570;
    static constexpr COLORREF kPlainGradientTop = 0x66CCCC;
    static constexpr COLORREF kPlainGradientBottom = 0x222266;

    CKestrelView();
    ~CKestrelView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- Screen operations (called by the frame) ----
    CView* GetScreenWindow() override { return this; }
    // Invalidates the whole client.
    void ActivateScreen() override;
    void BeforeLeaveScreen(int nextViewId) override {}
    void DeactivateScreen(int nextViewId) override {}
    void LayoutScreen() override {}
    bool HandlesFrameNcClick() override { return true; }
    virtual void SpareOperation() {}
    virtual void PlaceStoryWindows() {}
    void OnFrameLayoutChanged() override { LayoutScreen(); }
    void OnFrameSettingsChanged() override { LayoutScreen(); }
    void OnDisplayOptionChanged(int value) override {}
    int OnCurrentItemChanged(int item) override { return 1; }
    void StopActivity() override {}
    void SetControlState1(int value) override {}
    void SetControlState2(int value) override {}
    void SetControlState3(int value) override {}
    void SetControlState4(int value) override {}
    void SetControlState5(int value) override {}
    void SetControlState6(int value) override {}
    void ApplyPreferences(int value) override {}
    // A message box with the text, the caption and a warning icon; 1.
    virtual int ShowWarning(const char* text, const char* caption);
    void OnToggleCommand() override {}
    // An empty rectangle; 0.
    virtual int ClearRect(RECT* rect);
    // The story bar's slow toggle on or off.
    void SetSlowSoundState(bool on) override;
    void SetSegmentRange(int first, int last) override {}
    void RefreshAfterRange() override {}
    // Sets the closing flag and hides the window.
    void PrepareToClose() override;
    // True while the Ctrl key is physically down.
    bool GetCtrlState() override;
    void OnVideoShown() override {}
    void OnVideoHidden() override {}
    // Clears the recording and the zoom layout flags (the frame, on every switch).
    void ClearLayoutFlags() override;
    void ShowHelpPopup(bool automatic) override {}
    // Timer 517, 500 ms.
    virtual void StartVideoTimer();
    // Every screen timer is one-shot: the base kills it (WM_TIMER).
    virtual void OnTimer(UINT_PTR id);
    virtual void PlaceTitleWindows(int ignored) {}
    virtual int GetHelpContext(int which) { return kBaseHelpContext; }
    virtual bool IsZoomed() { return false; }
    virtual bool KeepsExtraPanel() { return false; }
    // Ctrl does nothing more, Escape stops playback, other keys get the default handling.
    virtual void HandleKeyUp(UINT key, UINT repeatCount, UINT flags);

    // ---- Shared references and state ----
    // Takes the frame and the windows it offers (sound window, video control).
    static void SetSharedWindows(FrameServices* frame);
    // Replaces the whole record (the owner of the shared windows, tests).
    static void SetSharedWindows(const FrameSharedWindows& windows);
    // The frame's shared windows as it hands them to every screen: kept as the shared record.
    void TakeSharedWindows(const FrameSharedWindows& shared) override;
    static void SetSharedVideoCtrl(HWND videoControl);
    // The frame's windows that all screens borrow. Null (or an empty handle) where a window does
    // not exist; every step that uses one is skipped without it.
    static const FrameSharedWindows& SharedWindows();
    // The record's windows in the type the screens use: the frame's bars as the screens' bar
    // classes, the sound window as a window object. Null where there is none.
    static VideoCtl* SharedVideoBar();
    static StoryCtl* SharedStoryBar();
    static BookmarkCtl* SharedBookmarkBar();
    static ControlsWindow* SharedPlainBar();
    static CWnd* SharedSoundWnd();
    static StoryWindow* GetStoryWindow();
    std::string GetViewName() const { return mViewName; }
    // The fold flags for a screen or panel to hold; null before the plain screen made them.
    static std::shared_ptr<FoldFlags> GetFoldFlags();
    // Reads the 25 fold flags from the learner's "[FolderStatus]" (the frame, when it opens a title).
    void LoadFolderStatus() override;
    void ReleaseStartupItems() override;
    // The recording screen's layout keeps the 18 pixels below the story.
    static void SetRecordingLayout(bool on);
    static bool IsRecordingLayout();
    // Back to the start: no shared windows, no title, no fold flags, first screen to come (tests).
    static void ResetSharedState();
    static RECT GetCurrentClientRect();
    // The plain screen's start-up logo; null once the frame released it.
    static ActivityBtnWnd* GetLogoWindow();

    // ---- Story display ----
    void FillStoryDisplaySettings(StoryDisplaySettings& settings, bool print);
    void ApplyStoryDisplaySettings();

    // ---- Background gradient ----
    void LoadBackgroundColor();
    void GetGradientColors(COLORREF& top, COLORREF& bottom);
    void GetGradientColorsAt(const RECT& rect, COLORREF& top, COLORREF& bottom);
    void GetGradientPaletteIndicesAt(const RECT& rect, int& top, int& bottom);
    void ColorChildBackground(CWnd* child);
    void PaintBackground(CDC* dc);
    COLORREF GetBackgroundColor() const { return mBackgroundColor; }

    // ---- Placement helpers for the screens' layouts ----
    void MoveCtl(CQVWnd* control, int left, int top, int right, int bottom);
    void HideVideoArea();
    void HideStoryWindows();
    void TakeStoryWindows();
    void TakeVideoWindows();
    void PlaceStoryWindow(const RECT& rect);
    void PlaceStoryBar(const RECT& rect);

    void ReturnToPreviousView();
    // The screen's share of the exchange record handed to activity modules: whether the video
    // control has a movie open, the sound window, the sound delivery state, the video control and
    // the main frame's window (none without a frame), after the application's share.
    void FillExchangeRecord();
    // The application's share that the record carries: the learner's check-word list and the
    // interface language (id and code).
    static void CopyApplicationShare(const FrameActivityInfo& info, ActivityExchangeRecord& record);
    ActivityExchangeRecord& GetExchangeRecord() { return mExchange; }
    // The introduction popup of show-again key `key` with the screen's texts: when automatic, at
    // most once per screen and only while "ShowPopup" `key` is not 0; after OK the key becomes 0
    // when the learner ticked "Don't show..." and 1 otherwise. The popup's result; 0 when it was
    // not shown.
    INT_PTR RunIntroPopup(const char* key, const std::string& body, const std::string& link, bool automatic);
    bool IsClosing() const { return mClosing != 0; }
    int GetStoryBottomMargin() const { return mStoryBottomMargin; }
    void SetStoryBottomMargin(int margin) { mStoryBottomMargin = margin; }

    // The frame: the shared reference, else the frame that serves the screens (then kept). The
    // screens' and their dialogs' one way to the frame and the application.
    static FrameServices* Frame();
    // The frame's title session (the open title's document and entry); null without a frame.
    static TitleSession* Session();
    // The session's title document, open or not; null without a frame.
    static QVDoc* SessionDocument();

protected:
    // The frame's window, null without a frame.
    CWnd* FrameWnd();
    // Asks the frame to close the hint popup.
    void CloseHint();
    // The plain screen's drawing; screens that draw themselves override it.
    virtual void OnDraw(CDC* dc);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnMoving(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGotoItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPlaySegments(WPARAM wParam, LPARAM lParam);
    // The video control tells the screen (its notify window) that the movie went: the frame acts.
    afx_msg LRESULT OnVideoMediaMissing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTipButtonEntered(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerZero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIsCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckwordPopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextNote(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowHelpMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowWarningMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHelpCommand();
    afx_msg void OnCloseHintCommand();
    afx_msg void OnStartVideoTimer();
    // ID_PRINT_TEXT, ID_PRINT_CHECKWORDS, ID_PRINT_NOTES.
    afx_msg void OnPrintCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    int mGradientTopOffset = kGradientTopOffset;
    int mStoryBottomMargin = 0;

private:
    // Both key messages: Ctrl stops here, Escape stops playback, other keys get the default.
    void HandleKey(UINT key);
    static void SetCurrentClientRect(const RECT& rect);
    void CreateStartupItems();
    void PlaceLogo();
    // Gives the logo window the gradient's colours at its edges; false without a logo window.
    bool DrawLogoBackground(const RECT& client);
    // The client rectangle with its top moved down by the gradient top offset.
    RECT GradientRect() const;
    // The frame stops playback and lets its current screen lay itself out again.
    void RelayoutCurrentView();
    void ShowHelp();
    bool IsCheckword(int item);
    // The current word of the open title; -1 with none.
    int CurrentWord() const;
    void ToggleCheckword();
    void DrawPlainScreen(CDC* dc);
    // ---- Printing (KestrelViewPrint.cpp) ----
    // The print dialog, then the document page by page on the chosen printer.
    void RunPrintJob();
    void BeginPrinting();
    // The page's area; printing stops once the last line is drawn.
    void PreparePrintPage(CDC* dc, CPrintInfo* info);
    // The area less half an inch on every side; the print window on the first page; the page.
    void PrintPage(CDC* dc, CPrintInfo* info);
    void PrintPageContent(CDC* dc, int page);
    bool MakePrintWindow(CDC* dc);
    UnicodeDisplay* PrintWindow() const;
    // Destroys the print windows.
    void EndPrinting();

    std::unique_ptr<CPalette> mLogoPalette;
    std::unique_ptr<Image> mLogoPicture;
    std::string mViewName;
    ActivityExchangeRecord mExchange;
    COLORREF mBackgroundColor = 0;
    RECT mStoryRect{0, 0, 0, 0};
    RECT mStoryBarRect{0, 0, 0, 0};
    int mNextPrintLine = 0;
    std::unique_ptr<StoryWindow> mPrintStory;
    std::unique_ptr<CheckwordSelectList> mPrintCheckwords;
    std::unique_ptr<HintList> mPrintNotes;
    RECT mPrintArea{0, 0, 0, 0};
    int mPrintKind = 0;
    uint8_t mPrintFinished = 0;
    uint8_t mClosing = 0;
    bool mIntroShown = false;
    std::shared_ptr<FoldFlags> mFoldFlags;
};
