/*
 * Runs a screen that is either a chooser or one running exercise; mChooserShown says which, and
 * layout, drawing, the Enter key and help follow it. Activation builds the child windows, then
 * either waits for a choice or posts the start command for a pending request, so both ways meet in
 * OnStartCommand. From there TakeRange settles the segment range in the exchange record and the
 * document, and StartExercise swaps the chooser for the exercise window. OnBackFromExercise
 * reverses that or leaves the screen. DeactivateScreen destroys the children, so command handlers
 * test mExercise before using it.
 */
#include "activities/screens/ListenSpeakView.h"

#include "QVData/QVDoc.h"
#include "activities/DictationRangeSettings.h"
#include "messages/ExerciseMessages.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameMenuStruct.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerHost.h"
#include "messages/ListMessages.h"
#include "platform/font/CFont.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/IntroPopupDlg.h"
#include "screens/IntroPopupTexts.h"
#include "screens/VideoCtl.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr UINT kRangeCorrected = 35166;
constexpr UINT kChooserFailed = 35376;
constexpr UINT kNoRecordingDetail = 59048;
constexpr UINT kViewStartCaption = 35223;
// The selector row's three buttons carry the row's first three commands.
constexpr UINT kSelectorFirst = ActivityBtnWnd::kFirstCommand;
// OnSelectorButton subtracts kSelectorFirst to get the kind, so the three ids must stay
// consecutive and in the order of kinds 0, 1 and 2.
constexpr UINT kSelectorLast = kSelectorFirst + 2;
constexpr int kChooserHelpContext = 300;
// The corner radius of the box around the options panel.
constexpr int kPanelBoxRadius = 6;
constexpr char kProduct[] = "Meridian Tongues";
constexpr char kChooserPopupKey[] = "PopupPronunciation";

// A string the resources lack comes back empty, so callers need no check of their own.
std::string LoadText(UINT id) { return platform::FindString(AfxGetResourceHandle(), id).value_or(""); }

// The n-th 32-bit value of the language's layout block; `fallback` where the module left it unset.
int ViewLayoutValue(int n, int fallback)
{
    // The values start at byte offset 1 and are four bytes apart: n = 11 reads offset 45, n = 15
    // reads offset 61.
    const int32_t value = GetResourceLayoutInfo().Int(1 + 4 * static_cast<size_t>(n));
    return value == ResourceLayoutInfo::kUnset ? fallback : value;
}

int HelpContextOfKind(int kind)
{
    // Meant for a running exercise; OnHelpCommand passes the chooser's own context while the
    // chooser shows.
    switch (kind) {
    case 1: return 120;
    case 2: return 680;
    case 3: return 110;
    case 4: return 660;
    default: return kChooserHelpContext;
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(ListenSpeakView, CKestrelView)

BEGIN_MESSAGE_MAP(ListenSpeakView, CKestrelView)
ON_COMMAND(ID_LISTSPK_START, OnStartCommand)
ON_COMMAND_RANGE(kSelectorFirst, kSelectorLast, OnSelectorButton)
ON_COMMAND(ID_EXERCISE_ENDED, OnBackFromExercise)
ON_COMMAND(ID_RETURN_TO_PREVIOUS_VIEW, OnBackFromExercise)
ON_COMMAND(ID_TAKE_SCORED, OnTakeScored)
ON_COMMAND(ID_SOUND_STOPPED, OnPassLessonCommand)
ON_COMMAND(ID_LESSON_STOP_ACTIVITY, OnStopCommand)
ON_COMMAND(ID_NEXT_EXERCISE_ITEM, OnNextItemCommand)
ON_COMMAND(ID_EXERCISE_HELP, OnHelpCommand)
ON_COMMAND(ID_HELP_INDEX, OnHelpCommand)
END_MESSAGE_MAP()

ListenSpeakView::ListenSpeakView() { m_bAutoDelete = true; }

// Defined here because the header only forward-declares the child window types, and unique_ptr
// needs them complete to delete them.
ListenSpeakView::~ListenSpeakView() = default;

// ---- Activation ----

void ListenSpeakView::ActivateScreen()
{
    CKestrelView::ActivateScreen();
    QVDoc* doc = TitleDocument();
    // Kept before anything on this screen can move the current item; DeactivateScreen sends it
    // back to the frame.
    mSavedItem = doc ? doc->GetCurrentItem().mItem : -1;
    TakeSharedWindowsIntoScreen();
    CreateChooserControls();
    mChooserShown = 1;
    // The panel does not exist yet, so this call only places the tab bar and returns. The full
    // layout comes from the later call in the branch without a pending start.
    LayoutChooser();
    // The record is filled before the exercise window and the panel are made, as both are handed
    // it.
    FillExchangeRecord();
    CreateExerciseWindow();
    // The fonts come before the panel, which receives raw pointers to them.
    CreateFonts();
    CreatePanel();
    Invalidate();
    HideStoryWindows();
    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    CWnd* const soundWnd = SharedSoundWnd();
    // The two shared bars come into the screen hidden: the story bar (above) and the video bar,
    // which the frame brings along from a media screen.
    if (videoBar) {
        videoBar->SetParentWnd(this);
        videoBar->Show(SW_HIDE);
    }
    if (soundWnd)
        soundWnd->SetParent(this);
    // Cleared on each activation, so the automatic popups can appear once per visit to the screen.
    for (bool& shown : mPopupShown)
        shown = false;

    mKind = -1;
    if (mPending) {
        // Kinds are the command's distance from kStartBase: 9953 - 9950 gives kind 3. The kind is
        // worked out again here because SetLinkStartRequest does not set it.
        mKind = mPendingCommand - kStartBase;
        if (shared.tabBar)
            shared.tabBar->ShowWindow(SW_HIDE);
        mSelector->ShowWindow(SW_HIDE);
        // Posted rather than called, so the rest of the activation runs before StartExercise hides
        // the chooser and lays out the exercise.
        if (mPendingCommand != 0)
            PostMessage(WM_COMMAND, ID_LISTSPK_START, 0);
        Invalidate();
    } else {
        LayoutChooser();
        mSelector->ShowWindow(SW_SHOW);
        // Leads through OnTimer to the chooser's popup. A pending start sets no timer here, since
        // StartExercise sets its own.
        SetTimer(kHelpTimer, kHelpDelay);
    }
    if (FrameServices* frame = Frame()) {
        frame->EnableOpenTitleItem(true);
        frame->EnableMediaCopyItems(false);
    }
}

void ListenSpeakView::TakeSharedWindowsIntoScreen()
{
    // These windows belong to the frame: the screen re-parents and hides them but does not own
    // them, and DestroyChildren leaves them alone.
    const FrameSharedWindows& shared = SharedWindows();
    CWnd* const soundWnd = SharedSoundWnd();
    if (soundWnd) {
        soundWnd->SetParent(this);
        soundWnd->ShowWindow(SW_HIDE);
    }
    SendSoundWindow(WM_SOUNDWINDOW_SET_LAYOUT, 0, 1);
    if (shared.videoControl) {
        ::SendMessage(shared.videoControl, WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
        ::SendMessage(shared.videoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
    }
    for (CWnd* panel : {shared.translationHelp, shared.grammarHelp}) {
        if (!panel)
            continue;
        panel->SetParent(this);
        panel->ShowWindow(SW_HIDE);
    }
    if (shared.textStrip)
        shared.textStrip->ShowWindow(SW_HIDE);
    TakeStoryWindows();
}

void ListenSpeakView::CreateChooserControls()
{
    try {
        ActivityButtonSet set;
        set.palette = GetSchemePalette();
        const std::string folder = GetAppDirectory() + "KestrelBitmaps\\";
        // The same bitmap fills four picture slots of a button. The order here must match kNames
        // and kCommands below, and with them the kinds 0 to 2.
        for (const char* picture : {"Listen&Speak.bmp", "Words.bmp", "Sentences.bmp"})
            set.buttons.push_back(ActivityButtonPictures{folder, picture, picture, picture, picture, "", ""});
        mSelector = std::make_unique<ActivityBtnWnd>(this, 3, set);
        static const char* const kNames[] = {"Listen & Speak", "Words", "Sentences"};
        static const int kCommands[] = {kSelectorFirst, kSelectorFirst + 1, kSelectorFirst + 2};
        mSelector->SetButtons(3, 0, kNames, kCommands);

        // This class never shows the button. It serves as a measure: LayoutChooser takes its
        // bitmap size to decide where the selector and the panel end.
        mStartAnchor = std::make_unique<CPictBtn>();
        mStartAnchor->Create("StartBtn", WS_CHILD, RECT{0, 0, 0, 0}, this, this, 0);
        mStartAnchor->LoadBitmaps("KestrelBitmaps\\ID_GAMEBTN_LOKAY_RES.BMP",
                                  "KestrelBitmaps\\ID_GAMEBTN_LOKAY_SEL.BMP", "", "", "", "", 15, 15);
        mStartAnchor->SetClickMessages(0, ID_LISTSPK_START, 0);
        mStartAnchor->SetCaptionId(kViewStartCaption, SharedWindows().buttonFont);
        mStartAnchor->ShowWindow(SW_HIDE);
    } catch (const std::exception&) {
        AfxMessageBox(LoadText(kChooserFailed).c_str());
        // The exception goes on after the message, so ActivateScreen stops here instead of using a
        // half-built selector further down.
        throw;
    }
}

void ListenSpeakView::CreateExerciseWindow()
{
    QVDoc* doc = TitleDocument();
    // Without an open title there is no exercise window. The screen still comes up, and with
    // mExercise null the help popup and the forwarded commands do nothing.
    if (!doc)
        return;
    mExercise = std::make_unique<ListenSpeakExerciseWnd>(*this, GetExchangeRecord(), *doc);
    mExercise->Create(this);
    // A first setup with false; StartExercise calls it again with the chosen exercise and true.
    mExercise->SetupExercise(0, false);
    mExercise->SetFocus();
}

void ListenSpeakView::CreateFonts()
{
    FontManager* fonts = GetFontManager();
    // Each pair holds the layout value numbers for one font: font 0 uses values 11 and 15, font 2
    // uses 13 and 17. An unset value is passed on as 0.
    const int values[3][2] = {{11, 15}, {12, 16}, {13, 17}};
    for (int i = 0; i < 3; ++i) {
        mFonts[i] = std::make_unique<CFont>();
        if (fonts)
            fonts->CreateDisplayFont(ViewLayoutValue(values[i][0], 0), ViewLayoutValue(values[i][1], 0), *mFonts[i]);
    }
}

void ListenSpeakView::CreatePanel()
{
    mPanel = std::make_unique<ListenSpeakOptionsPanel>(&GetExchangeRecord(), TitleDocument(), mFonts[0].get(),
                                                       mFonts[1].get(), mFonts[2].get());
    mPanel->SetBackgroundColor(kBackground);
    mPanel->Create(nullptr, "ListenSpeakIntro", WS_CHILD, RECT{0, 0, 0, 0}, this, 0);
    mPanel->CreateControls(ListenSpeakOptionsPanel::kIntroPage, mFonts[2].get());
    // The introduction page stays until OnSelectorButton puts the page of the chosen exercise in
    // its place.
    mPanel->SetPage(ListenSpeakOptionsPanel::kIntroPage);
}

// ---- Layout and drawing ----

void ListenSpeakView::LayoutScreen()
{
    // StartExercise clears mChooserShown before it calls this, so that the exercise window gets
    // the whole client area.
    if (!mChooserShown) {
        if (!mExercise)
            return;
        RECT client;
        GetClientRect(&client);
        mExercise->MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
        mExercise->Relayout();
        return;
    }
    LayoutChooser();
}

void ListenSpeakView::LayoutChooser()
{
    RECT client;
    GetClientRect(&client);
    if (CWnd* tabs = SharedWindows().tabBar)
        if (auto* tabBar = dynamic_cast<TabWindow*>(tabs))
            tabBar->SetBounds(RECT{0, 0, client.right, 30}, true);
    // All three controls are needed: the anchor gives the sizes, the other two are placed by them.
    // During activation this runs before the panel is made.
    if (!mStartAnchor || !mSelector || !mPanel)
        return;
    const int width = mStartAnchor->GetBitmapWidth();
    const int height = mStartAnchor->GetBitmapHeight();
    // Everything hangs on this value. In a client area of 800 by 600 with an anchor bitmap of 100
    // by 30 it is 562: the selector and the panel start at 60 and are 412 high, the panel is 510
    // wide, and the drawn box ends at 532.
    mStartTop = client.bottom - 8 - height;
    mStartAnchor->MoveWindow(client.right - 15 - width, mStartTop, width, height, TRUE);
    // The lower bound of 0 keeps the height from going negative when the window is very small.
    mSelector->MoveWindow(20, 60, 250, std::max(0, mStartTop - 90 - 60), TRUE);
    mPanel->MoveWindow(270, 60, std::max(0, client.right - 20 - 270), std::max(0, mStartTop - 90 - 60), TRUE);
    mPanel->Layout();
    mPanel->ShowWindow(SW_SHOW);
    // The box is drawn grown by its corner radius; on the left it starts where the panel does, as
    // the selector beside it covers whatever the screen paints under it.
    mPanelBox = RECT{270 + kPanelBoxRadius, 60, client.right - 20, mStartTop - 30};
}

void ListenSpeakView::OnDraw(CDC* dc)
{
    PaintBackground(dc);
    if (!mChooserShown)
        return;
    // The selector is a window of its own, so it has to be told which part of the screen's
    // gradient lies behind it. GetWindowRect gives screen coordinates, hence the conversion first.
    if (mSelector) {
        RECT at;
        mSelector->GetWindowRect(&at);
        ScreenToClient(&at);
        COLORREF top = 0;
        COLORREF bottom = 0;
        GetGradientColorsAt(at, top, bottom);
        mSelector->SetBackgroundColors(top, bottom);
    }
    // The drawing call gets a pointer, so it is given a copy and mPanelBox stays as LayoutChooser
    // set it.
    RECT box = mPanelBox;
    const QvColorScheme* scheme = GetColorScheme();
    const COLORREF shadow = scheme ? scheme->GetColor(2) : RGB(153, 153, 153);
    FillShadowedRoundedBox(dc, &box, kBackground, kPanelBoxRadius, shadow, true, false, false);
}

// ---- Starting ----

void ListenSpeakView::OnStartCommand()
{
    // Paired with the call in OnBackFromExercise, which turns the updates off again.
    if (FrameServices* frame = Frame())
        frame->EnableMenuUpdates(true);
    if (mKind == 0) {
        // The free recording screen: the chooser stays as it is.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_VIEW_LISTEN_SPEAK, 0);
        return;
    }
    // Covers -1, where nothing has been chosen yet. The kinds past this point are also used as
    // index and offset further on.
    if (mKind < 1 || mKind > 4)
        return;
    if (!TakeRange())
        return;
    StartExercise();
}

// Works in segment numbers counted from 1. A learner's wrong range is corrected and refused, while
// a pending start has no learner at the panel to confirm it and goes on with the corrected range.
bool ListenSpeakView::TakeRange()
{
    QVDoc* doc = TitleDocument();
    ActivityExchangeRecord& record = GetExchangeRecord();
    // Without a document the count is 0, so the full range 1 to 0 counts as wrong and a correction
    // gives 1 to 1.
    const int count = doc ? doc->GetLastSegment() + 1 : 0;
    int first = 1;
    int last = count;
    // Dictations take their range from the shared settings, even when the start request carried
    // one. The pronunciation kinds read the panel, also for a pending start.
    if (mKind == 3 || mKind == 4) {
        first = DictationRangeSettings::Shared().firstSegment;
        last = DictationRangeSettings::Shared().lastSegment;
    } else if (mPanel) {
        mPanel->GetFromTo(first, last);
    }
    mPendingFirst = first;
    mPendingLast = last;

    bool wrong = first < 1 || last > count || first > last;
    // For a start from the chooser, the panel's own check replaces the plain comparison above.
    if (!mPending && mPanel) {
        record.mRepeatCount = mPanel->GetRepeatCount();
        record.mRangeMode = mPanel->GetRangeMode();
        wrong = !mPanel->ValidateRange(first, last);
    }
    if (wrong) {
        // A reversed range becomes the whole title; both ends stay inside the title.
        const int top = std::max(1, count);
        // With 20 segments, 15 to 30 becomes 15 to 20, 25 to 30 becomes 20 to 20, and the reversed
        // 12 to 5 becomes 1 to 20.
        const int goodFirst = first > last ? 1 : std::clamp(first, 1, top);
        const int goodLast = first > last ? top : std::max(goodFirst, std::clamp(last, 1, top));
        char text[512] = {};
        // The resource text is the format string and has to take four integers in this order: the
        // range as given, then the corrected one.
        std::snprintf(text, sizeof text, LoadText(kRangeCorrected).c_str(), first, last, goodFirst, goodLast);
        AfxMessageBox(text);
        first = goodFirst;
        last = goodLast;
        // The record and the document keep their old range here; the learner sees the corrected
        // numbers and has to start again.
        if (!mPending) {
            if (mPanel)
                mPanel->SetFromTo(first, last);
            Invalidate();
            return false;
        }
    }
    record.mFirstSegment = first;
    record.mLastSegment = last;
    mPendingFirst = first;
    mPendingLast = last;
    // The document counts segments from 0, the record from 1: a range of 3 to 7 is set as 2 to 6.
    if (doc)
        doc->SetSegmentRange(first - 1, last - 1);
    // A request's item limit replaces whatever the record held. Its check-words flag can only
    // switch that mode on; when clear, the record's range mode stays.
    if (mPending) {
        record.mRepeatCount = mPendingItemLimit;
        if (mPendingCheckwords)
            record.mRangeMode = ListenSpeakOptionsPanel::kCheckwords;
    }
    return true;
}

void ListenSpeakView::ApplyExerciseMenus()
{
    GameMenuStruct menus;
    menus.mCommand = ID_PLAY_SEGMENT_BUTTON;
    menus.mAccelerators = 4;
    menus.mSegmentGate = 0;
    menus.mHelpPanelGate = 0;
    menus.mKeepListsMenu = 0;
    menus.mGrayViewItems = 1;
    menus.mEnableVideoItems = 0;
    menus.mEnableVideoMenu = 0;
    // Word pronunciation enables play only, kinds 2 and 4 record only, and word dictation both.
    menus.mEnablePlay = mKind == 1 || mKind == 3 ? 1 : 0;
    menus.mEnableRecord = mKind == 1 ? 0 : 1;
    menus.mEnableRecordMenu = 0;
    if (FrameServices* frame = Frame())
        frame->ApplyGameMenuStruct(menus);
    // The sound window gets layout 1 for kind 1, layout 2 for kind 2 and layout 3 for both
    // dictations.
    SendSoundWindow(WM_SOUNDWINDOW_SET_LAYOUT, 0, mKind == 1 ? 1 : mKind == 2 ? 2 : 3);
}

void ListenSpeakView::StartExercise()
{
    const FrameSharedWindows& shared = SharedWindows();
    if (shared.tabBar)
        shared.tabBar->ShowWindow(SW_HIDE);
    if (shared.textStrip)
        shared.textStrip->ShowWindow(SW_HIDE);
    for (CWnd* child : {static_cast<CWnd*>(mSelector.get()), static_cast<CWnd*>(mExercise.get()),
                        static_cast<CWnd*>(mPanel.get()), static_cast<CWnd*>(mStartAnchor.get())})
        if (child)
            child->ShowWindow(SW_HIDE);
    // Has to change before LayoutScreen below, which would otherwise lay out the chooser and show
    // the panel again.
    mChooserShown = 0;
    ApplyExerciseMenus();
    if (!mExercise)
        return;
    mExercise->ShowWindow(SW_SHOW);
    // The exercise window counts from 0, so kinds 1 to 4 become 0 to 3.
    mExercise->SetupExercise(mKind - 1, true);
    LayoutScreen();
    // When it fires, ShowHelpPopup either opens the introduction of this kind or, if that was
    // already shown, starts the first item's timer.
    SetTimer(kHelpTimer, kHelpDelay);
}

// ---- Back, deactivation and closing ----

void ListenSpeakView::OnBackFromExercise()
{
    if (FrameServices* frame = Frame())
        frame->EnableMenuUpdates(false);
    // Dictations cannot be chosen in the selector, so there is no chooser to go back to and the
    // screen itself is left.
    if (mKind == 3 || mKind == 4) {
        ReturnToPreviousView();
        return;
    }
    // Cleared so that the next start counts as the learner's own, with the panel's settings and
    // its range check. mKind stays, so Enter can start the same exercise again.
    mPending = 0;
    mChooserShown = 1;
    if (CWnd* tabs = SharedWindows().tabBar)
        tabs->ShowWindow(SW_SHOW);
    if (mSelector)
        mSelector->ShowWindow(SW_SHOW);
    if (mExercise)
        mExercise->ShowWindow(SW_HIDE);
    if (mStartAnchor)
        mStartAnchor->ShowWindow(SW_HIDE);
    // Also brings the panel back, which StartExercise hid and nothing above shows.
    LayoutChooser();
    Invalidate();
}

BOOL ListenSpeakView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The frame's "previous view" command ends a pronunciation exercise here; while the chooser
    // shows, and for the dictations (whose end goes back to the activity screen through this very
    // command), the frame handles it.
    const bool endsExercise = !mChooserShown && (mKind == 1 || mKind == 2);
    // FALSE reports the command as not handled, so routing goes on. ID_EXERCISE_ENDED is not held
    // back, so OnBackFromExercise can still be reached for a dictation.
    if (id == ID_RETURN_TO_PREVIOUS_VIEW && code == CN_COMMAND && !endsExercise)
        return FALSE;
    return CKestrelView::OnCmdMsg(id, code, extra, handlerInfo);
}

void ListenSpeakView::DeactivateScreen(int nextViewId)
{
    if (mExercise)
        mExercise->ShowWindow(SW_HIDE);
    for (auto& font : mFonts)
        font.reset();
    if (CWnd* sound = SharedSoundWnd())
        sound->ShowWindow(SW_HIDE);
    QVDoc* doc = TitleDocument();
    // For ids 2 and -1 the current item and the range stay as they are. Otherwise the item is sent
    // back, not posted, so the frame has dealt with it before the range is widened to the whole
    // title.
    if (nextViewId != 2 && nextViewId != -1 && doc) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_GOTO_ITEM, static_cast<WPARAM>(mSavedItem), 0);
        doc->SetSegmentRange(0, doc->GetLastSegment());
    }
    DestroyChildren();
    mPending = 0;
    mPendingCommand = 0;
}

void ListenSpeakView::DestroyChildren()
{
    // Resetting leaves the pointers null, which the checks in the other methods depend on until
    // the next activation builds new children.
    mExercise.reset();
    mPanel.reset();
    mSelector.reset();
    mStartAnchor.reset();
}

void ListenSpeakView::PrepareToClose()
{
    if (mExercise)
        mExercise->ShowWindow(SW_HIDE);
    CKestrelView::PrepareToClose();
}

// ---- Start requests ----

void ListenSpeakView::SetStartRequest(int command, int first, int last, int checkwords, int itemLimit)
{
    mPendingCommand = command;
    mPendingFirst = first;
    mPendingLast = last;
    mPendingCheckwords = checkwords ? 1 : 0;
    mPendingItemLimit = itemLimit;
    // Command 9952 gives kind 2 and a pending start. ActivateScreen sets the kind again, to -1 if
    // nothing is pending.
    mKind = command - kStartBase;
    mPending = command != 0 ? 1 : 0;
}

void ListenSpeakView::SetLinkStartRequest(int command, int first, int last)
{
    // Leaves mKind, the item limit and the check-words flag untouched; the kind follows from the
    // command at activation.
    mPendingCommand = command;
    mPendingFirst = first;
    mPendingLast = last;
    mPending = command != 0 ? 1 : 0;
}

// ---- Commands passed on ----

void ListenSpeakView::OnSelectorButton(UINT id)
{
    // The offset serves both as the panel's page and as the kind, so the pages must keep the order
    // of the buttons.
    const int choice = static_cast<int>(id - kSelectorFirst);
    if (mPanel) {
        mPanel->SetPage(choice);
        mPanel->ShowWindow(SW_SHOW);
    }
    mKind = choice;
}

void ListenSpeakView::OnTakeScored()
{
    const HWND sound = SharedWindows().soundWindow;
    // Without a sound window the state counts as 0, and the learner gets the warning that nothing
    // was recorded.
    const LRESULT state = sound ? ::SendMessage(sound, WM_SOUNDWINDOW_GET_STATE_B, 0, 0) : 0;
    if (state != 0) {
        if (mExercise) {
            // The command waits in the queue while SetRecordingAvailable runs at once, so the
            // exercise normally knows of the recording before it handles the take.
            mExercise->PostMessage(WM_COMMAND, ID_TAKE_SCORED, 0);
            mExercise->SetRecordingAvailable(true);
        }
        return;
    }
    if (mExercise)
        mExercise->SetRecordingAvailable(false);
    const std::string text = "Warning - No recording was made\n\n" + LoadText(kNoRecordingDetail);
    ::MessageBox(m_hWnd, text.c_str(), kProduct, MB_OK);
}

void ListenSpeakView::OnPassLessonCommand()
{
    if (mExercise)
        mExercise->PostMessage(WM_COMMAND, ID_SOUND_STOPPED, 0);
}

void ListenSpeakView::OnStopCommand() { StopActivity(); }

void ListenSpeakView::OnNextItemCommand()
{
    // The frame's command is translated: the exercise window listens for ID_NEXT_ITEM, not for the
    // id that arrived here.
    if (mExercise)
        mExercise->PostMessage(WM_COMMAND, ID_NEXT_ITEM, 0);
}

void ListenSpeakView::OnHelpCommand()
{
    const int context = mChooserShown ? kChooserHelpContext : HelpContextOfKind(mKind);
    if (FrameServices* frame = Frame())
        frame->OpenHelpFile(static_cast<UINT_PTR>(context), 1);
}

void ListenSpeakView::StopActivity()
{
    // In MFC, -1 takes back one earlier wait cursor request.
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
    if (mExercise)
        mExercise->PostMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
}

void ListenSpeakView::SetControlState1(int state)
{
    if (mExercise)
        mExercise->SetSegmentButtonState(state);
}

void ListenSpeakView::SetControlState2(int state)
{
    if (mExercise)
        mExercise->SetWordButtonState(state);
}

void ListenSpeakView::ApplyPreferences(int)
{
    LearnerHost* host = GetLearnerHost();
    if (mExercise && host)
        mExercise->ApplyPreferences(host->GetPreferences());
}

void ListenSpeakView::SetSlowSoundState(bool on)
{
    CKestrelView::SetSlowSoundState(on);
    if (mExercise)
        mExercise->SetSlowSoundState(on);
}

// ---- Keys, timers and popups ----

void ListenSpeakView::HandleKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_RETURN && mChooserShown) {
        // Kind 0 is a real choice that leads to the free recording screen, so only negative kinds
        // bring the warning.
        if (mKind < 0)
            ShowWarning("Please Select an Pronunciation Exercise", kProduct);
        else
            OnStartCommand();
    }
    CKestrelView::HandleKeyUp(key, repeatCount, flags);
}

void ListenSpeakView::OnTimer(UINT_PTR id)
{
    // Makes every timer of this screen fire once. It is stopped before the popup opens, because a
    // modal dialog keeps handling messages and the timer could fire again under it.
    KillTimer(id);
    if (id == kHelpTimer && mExercise)
        ShowHelpPopup(true);
}

void ListenSpeakView::ShowHelpPopup(bool automatic)
{
    if (!mExercise)
        return;
    if (mChooserShown) {
        ShowChooserPopup(automatic);
        return;
    }
    if (mKind < 1 || mKind > 4)
        return;
    // The introduction is skipped the second time, and the exercise window's own timer starts its
    // first item after 500 ms instead. A request that is not automatic shows the introduction
    // again.
    if (automatic && mPopupShown[mKind]) {
        mExercise->SetTimer(kFirstItemTimer, kFirstItemDelay);
        return;
    }
    // Entries 1 to 4 belong to the exercise kinds and entry 0 to the chooser, so the range check
    // above also keeps the index inside the array.
    mPopupShown[mKind] = true;
    mExercise->ShowIntroPopup(automatic);
}

void ListenSpeakView::ShowChooserPopup(bool automatic)
{
    // The stored flag and the once-per-visit rule hold back only the automatic popup; help asked
    // for by the learner gets past both.
    if (automatic && (mPopupShown[0] || !ReadShowPopupFlag(kChooserPopupKey)))
        return;
    mPopupShown[0] = true;
    const IntroPopupText* texts = FindIntroPopupText(kChooserPopupKey);
    if (!texts)
        return;
    IntroPopupDlg popup(this, GetAppDirectory());
    const INT_PTR result = popup.DoModalWithTexts(texts->body, texts->link);
    // The choice is stored only on OK; closing the dialog another way leaves the flag as it was.
    // The flag means "show", so it is the reverse of the dialog's state.
    if (result == IDOK)
        WriteShowPopupFlag(kChooserPopupKey, popup.GetDontShowState() == 0);
}

// ---- For the exercise controls ----

QVDoc* ListenSpeakView::TitleDocument() { return SessionDocument(); }

UnicodeDisplay* ListenSpeakView::GetStoryDisplay() { return GetStoryWindow(); }

int ListenSpeakView::GetButtonBackgroundIndex()
{
    // 15 is the result if the lookup leaves its values unset. The sample is the top left 20 by 20
    // pixels, and only the upper colour's index is returned.
    int top = 15;
    int bottom = 15;
    GetGradientPaletteIndicesAt(RECT{0, 0, 20, 20}, top, bottom);
    return top;
}

void ListenSpeakView::SendSoundWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const HWND sound = SharedWindows().soundWindow)
        ::SendMessage(sound, message, wParam, lParam);
}
