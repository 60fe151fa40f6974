// Running an activity on the activities screen: the start of a module activity (or the hand-over
// of a built-in dictation to the listen-and-speak screen), the refusals, the commands and messages
// passed between the frame and the module window while it runs, and its end by the module, by
// Cancel or by leaving the screen.
#include "activities/screens/GameView.h"

#include "QVData/QVDoc.h"
#include "activities/DictationRangeSettings.h"
#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "messages/ExerciseMessages.h"
#include "messages/ListMessages.h"
#include "platform/ObjectIds.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/WindowPos.h"
#include "QVData/TitleTables.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/IntroPopupTexts.h"
#include "shell/LessonPanels.h"
#include "shell/FrameServices.h"
#include "shell/TitleSession.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/controls/GradientBoxBtn.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The format text for a corrected range. ChooseStartRange prints four numbers with it, in this
// order: the typed from and to, then the corrected from and to.
constexpr UINT kRangeCorrectedText = 35166;
constexpr UINT kRefusedText = 35179;
// Subtracted from the value the option panel gives for the chosen part of speech; what remains is
// the category code. A value of 12003 gives category 3.
constexpr int kPartOfSpeechBase = 12000;
constexpr int kSupplyWordLongest = 100;
constexpr int kRangeWordLongest = 128;
constexpr int kRunningAccelerators = 4;
constexpr LPARAM kFullDisplayScale = 100;
constexpr UINT kDictationCommandBase = 1819;
constexpr int kDictationDefaultFrom = 1;
constexpr int kDictationDefaultTo = 50;
constexpr int kTranslationScreen = 1;
constexpr const char* kIntroKey = "PopupActivities";

// The four-iterator form of std::equal also compares lengths, so "ab" does not match "abc". The
// characters are taken as unsigned char because std::tolower is undefined for negative values
// other than EOF.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Words of `list` that the title can use in a game.
int CountUsableWords(QVDoc& document, WORDLIST* list)
{
    // No list counts as no words, so HasEnoughToPlay refuses it as soon as the module asks for at
    // least one word.
    if (!list)
        return 0;
    int usable = 0;
    // Get('F') begins the walk and Get('N') continues it until null. The list keeps the position
    // itself, so the loop must not start another walk on the same list.
    for (int32_t* word = list->Get('F'); word; word = list->Get('N'))
        if (!document.IsWordUnfitForGame(*word, 1, kSupplyWordLongest))
            ++usable;
    return usable;
}

// Whether the segments hold one of more than two items with at least `minimumWords` words the
// game can use.
bool RangeHasRichSegment(QVDoc& document, int first, int last, int minimumWords)
{
    for (int segment = first; segment <= last; ++segment) {
        int32_t begin = 0;
        int32_t end = 0;
        // The end is exclusive: begin 10 and end 12 are the two items 10 and 11, which is too few
        // for the test below.
        document.GetSegmentStartEnd(segment, begin, end);
        if (end - begin <= 2)
            continue;
        // The count starts again for each segment. Two segments with three usable words apiece do
        // not meet a minimum of five, because one segment must reach it alone.
        int usable = 0;
        for (int32_t item = begin; item < end; ++item)
            if (document.GetTheItemType(item) == kItemWord && !document.IsWordUnfitForGame(item, 1, kRangeWordLongest))
                ++usable;
        if (usable >= minimumWords)
            return true;
    }
    return false;
}

}  // namespace

// ---- The typed range ----

GameView::StartRange GameView::CorrectTypedRange(int from, int to, int segments)
{
    // Both bounds are 1-based and inclusive here. With 10 segments, 3 to 15 becomes 3 to 10, 0 to
    // 4 becomes 1 to 4, and 12 to 15 becomes 10 to 10.
    StartRange range{from, to, false};
    if (from >= 1 && to <= segments && to >= from)
        return range;
    range.corrected = true;
    // A title without segments still gets an upper bound of 1. std::clamp needs a low bound that
    // does not exceed the high one, and would be undefined with 1 and 0.
    const int last = std::max(1, segments);
    // A reversed pair is not swapped but replaced by the whole title: 8 to 3 of 10 segments
    // becomes 1 to 10.
    if (from > to) {
        range.from = 1;
        range.to = last;
        return range;
    }
    range.from = std::clamp(from, 1, last);
    range.to = std::clamp(to, 1, last);
    return range;
}

// ---- Start ----

void GameView::OnStartCommand(UINT id)
{
    // Set before the start so that it is in the record while the module loads. Both refusal paths
    // clear it again; a start by a link goes straight to StartActivity and does not set it.
    HostRecord().mStartedByButton = 1;
    StartActivity();
}

// Starts the activity at mCurrentActivity. A nonzero built-in kind goes to the listen-and-speak
// screen through StartDictation, and kind 0 loads a module through StartModuleActivity.
void GameView::StartActivity()
{
    const int index = mCurrentActivity;
    if (index < 0 || index >= Activities().Count())
        return;
    const int kind = Activities()[index].record.mBuiltInKind;
    FrameServices* frame = Frame();
    // A dictation cannot run without sound, so the media is looked for once and the sound tested
    // again. Returning here, before anything is hidden, leaves the chooser as it was.
    if (kind != 0 && frame && !frame->IsSoundAvailable()) {
        frame->GetTitleSession().LocateMedia(0);
        if (!frame->IsSoundAvailable())
            return;
    }
    if (frame)
        frame->EnableMenuUpdates(true);
    BeginWaitCursor();
    HideChooserForStart();
    if (kind != 0)
        StartDictation(kind);
    else
        StartModuleActivity(index);
    EndWaitCursor();
}

// Each window is tested for a live handle first, since a control may not have been made for the
// present activity. The controls are only hidden, not destroyed, so CancelActivity can show them
// again.
void GameView::HideChooserForStart()
{
    if (mActivityButtons && mActivityButtons->GetSafeHwnd())
        mActivityButtons->ShowWindow(SW_HIDE);
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd())
        tabs->ShowWindow(SW_HIDE);
    if (mStartButton && mStartButton->GetSafeHwnd())
        mStartButton->ShowWindow(SW_HIDE);
    if (mOptionPanel && mOptionPanel->GetSafeHwnd())
        mOptionPanel->ShowWindow(SW_HIDE);
    if (ListenSpeakOptionsPanel* dictation = DictationPanel())
        dictation->ShowWindow(SW_HIDE);
    // While this is 0, OnLinkStart ignores further link starts and ShowHelpPopup passes help
    // requests to the module window instead of showing the chooser's own text.
    mChooserShown = 0;
    Invalidate();
}

// No member holds this panel. It is found by its type among the direct children of the view, and
// the result is null when there is none, which callers must expect.
ListenSpeakOptionsPanel* GameView::DictationPanel() const
{
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (auto* panel = dynamic_cast<ListenSpeakOptionsPanel*>(child))
            return panel;
    return nullptr;
}

void GameView::StartDictation(int kind)
{
    int from = kDictationDefaultFrom;
    int to = kDictationDefaultTo;
    int mode = 0;
    // The record's repeat count is the fallback. Without a panel the same number is written back
    // below, so nothing changes.
    int repeat = GetExchangeRecord().mRepeatCount;
    if (ListenSpeakOptionsPanel* dictation = DictationPanel()) {
        dictation->GetFromTo(from, to);
        mode = dictation->GetRangeMode();
        repeat = dictation->GetRepeatCount();
    }
    // The range is handed on twice: through these shared settings and as arguments of the frame
    // call below. Both must carry the same values.
    DictationRangeSettings& settings = DictationRangeSettings::Shared();
    settings.firstSegment = from;
    settings.lastSegment = to;
    settings.rangeMode = mode;
    GetExchangeRecord().mRepeatCount = repeat;
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd()) {
        tabs->SetParent(this);
        tabs->ShowWindow(SW_HIDE);
    }
    // The command is the base plus the kind, so kind 1 gives 1820. Range mode 3 is reduced to a
    // flag of 1, and other modes give 0.
    if (FrameServices* frame = Frame())
        frame->StartListenSpeakExercise(static_cast<int>(kDictationCommandBase) + kind, from, to, mode == 3 ? 1 : 0,
                                        repeat);
}

int GameView::StartRangeMode() const
{
    // A link's start runs on the segments the link gave.
    if (mStartRequested)
        return kFromToMode;
    // Without an option panel the mode is 0, which ChooseStartRange treats as the whole title.
    return mOptionPanel ? mOptionPanel->GetRangeMode() : 0;
}

// Turns the range mode into a 0-based, inclusive pair of segments. The pair always comes back
// through first and last, and the result is true on each path. Only the from-to mode can bring up
// the message about a corrected range.
bool GameView::ChooseStartRange(QVDoc& document, int& first, int& last)
{
    // GetLastSegment gives a 0-based index, so one more is the count. With no segments the default
    // range below is still 0 to 0, not a negative end.
    const int segments = document.GetLastSegment() + 1;
    const int mode = StartRangeMode();
    first = 0;
    last = std::max(0, segments - 1);
    // Mode 1 runs from the start of the title up to the segment of the current item. A negative
    // item means there is no current one, and only segment 0 is used.
    if (mode == 1) {
        const int item = document.GetCurrentItem().mItem;
        last = item >= 0 ? document.GetSegmentOfWord(item) : 0;
    }
    if (mode != kFromToMode)
        return true;
    int from = 1;
    int to = segments;
    // A link's values win over the panel's. They count from 1 like typed ones and go through the
    // same correction.
    if (mStartRequested) {
        from = mStartRequestValues[0];
        to = mStartRequestValues[1];
    } else if (mOptionPanel) {
        mOptionPanel->GetFromTo(from, to);
    } else {
        return true;
    }
    const StartRange range = CorrectTypedRange(from, to, segments);
    if (range.corrected) {
        char text[512] = {};
        std::snprintf(text, sizeof text, ResourceText(kRangeCorrectedText).c_str(), from, to, range.from, range.to);
        MessageBox(m_hWnd, text, "", MB_OK);
    }
    // From the 1-based numbers the learner sees to the document's 0-based ones: 3 to 7 becomes 2
    // to 6.
    first = range.from - 1;
    last = range.to - 1;
    return true;
}

// Prepares the exchange record and the document, loads the module and checks that the title offers
// enough before RunModule makes the window. A failure in here happens before the module has a
// window, so it ends in RefuseStart.
void GameView::StartModuleActivity(int index)
{
    if (mPlayerBox && mPlayerBox->GetSafeHwnd())
        mPlayerBox->ShowWindow(SW_HIDE);
    QVDoc* document = TitleDocument();
    ActivityExchangeRecord& record = HostRecord();
    const int mode = StartRangeMode();
    // Mode 4 plays the words of one part of speech. The list is built here for this start, and the
    // chosen name is kept for the score's range text.
    if (mode == 4 && document && mOptionPanel) {
        std::string name;
        const int code = mOptionPanel->GetPartOfSpeechList(name) - kPartOfSpeechBase;
        mPartOfSpeechListName = name;
        mPartOfSpeechWords = std::make_unique<WORDLIST>();
        document->FillWordListByCategory(code, *mPartOfSpeechWords, false);
        // The record holds an id, not a pointer, so mPartOfSpeechWords must keep the list alive
        // for as long as the module may look it up. ReleaseActivity clears the id before it frees
        // the list.
        record.mPartOfSpeechList = platform::ObjectId(mPartOfSpeechWords.get());
    }
    int first = 0;
    int last = 0;
    if (document)
        ChooseStartRange(*document, first, last);
    record.mRangeMode = mode;
    record.mFirstSegment = first;
    record.mLastSegment = last;
    // Limits the document to the chosen segments. DeactivateScreen sets the full range again when
    // the learner leaves for most other screens.
    if (document)
        document->SetSegmentRange(first, last);

    ShowChooserControls(false);
    // Set before the module is loaded, so each refusal has to reset it; RefuseStart and
    // CancelActivity both do.
    mActivityRunning = 1;
    Invalidate();
    record.mLevel = mOptionPanel ? mOptionPanel->GetLevel() : 0;
    mUsesStandardOptions = mOptionPanel && mOptionPanel->UsesStandardOptions() ? 1 : 0;

    const ActivityEntry& entry = Activities()[index];
    if (!LoadActivityModule(GetAppDirectory() + entry.fileName)) {
        // A module that no longer loads or lacks an export is never called.
        RefuseStart(true);
        return;
    }
    FillHostRecord();
    // Empties the words reported in the previous run before the list is offered to the module
    // again. OnWordMet finds the list through this id.
    mReportWords.DeleteAll();
    record.mReportWordList = platform::ObjectId(&mReportWords);
    record.mFirstStart = entry.record.mFirstStart;
    // The look-up must come before the test of the export on the next line, which would otherwise
    // not see it. A module without this export is accepted and goes on.
    Module().LookUpGameRequirements();
    if (Module().Exports().getGameRequirements && !CallGetGameRequirements()) {
        RefuseStart(true);
        return;
    }
    ApplyTranslationLayout();
    // Checked after the requirements call, because the minimums are read from the record that the
    // module shares.
    if (!HasEnoughToPlay(document, first, last)) {
        RefuseStart(true);
        return;
    }
    RunModule(entry.displayName);
}

void GameView::ApplyTranslationLayout()
{
    // Room for two characters and the closing null. The buffer starts zeroed, so an empty setting
    // reads as 0.
    char value[3] = {};
    ReadMainIniString("@Misc", "ShowSeg", value, sizeof value);
    const int showSeg = std::atoi(value);
    // dynamic_cast gives null both for a missing window and for one of another type, so the layout
    // is then left alone.
    CWnd* translation = SharedWindows().translationHelp;
    if (auto* panel = dynamic_cast<TranslationPanel*>(translation))
        panel->SetScreenMode(kTranslationScreen, showSeg);
}

bool GameView::HasEnoughToPlay(QVDoc* document, int first, int last)
{
    const ActivityExchangeRecord& record = HostRecord();
    const int minimumWords = record.mMinimumWords;
    const int minimumSegments = record.mMinimumSegments;
    // Both ends count: segments 2 to 4 are three, which satisfies a minimum of 3 but not of 4. A
    // minimum of 0 or less skips the test.
    if (minimumSegments > 0 && last - first + 1 < minimumSegments)
        return false;
    // Without a document there are no words to count, so only a module that asks for none may
    // start.
    if (!document)
        return minimumWords < 1;
    // Modes 3 and 4 play words from a list, and the list must hold enough usable ones. Passing
    // this is not sufficient: the segment test below applies to these modes as well.
    if (record.mRangeMode == 3 || record.mRangeMode == 4) {
        const uint32_t id = record.mRangeMode == 3 ? record.mCheckWordList : record.mPartOfSpeechList;
        if (CountUsableWords(*document, platform::ObjectFromId<WORDLIST>(id)) < minimumWords)
            return false;
    }
    if (minimumWords >= 1 && !RangeHasRichSegment(*document, first, last, minimumWords))
        return false;
    return true;
}

// Takes the module through New, Create, the menu request and Show, in that order. Until New has
// succeeded a failure goes to RefuseStart; afterwards it goes to RefuseAndCancel, because there is
// now a module window to close.
void GameView::RunModule(const std::string& displayName)
{
    ActivityExchangeRecord& record = HostRecord();
    if (Module().Exports().getGameRequirements && !CallGetGameRequirements()) {
        RefuseStart(true);
        return;
    }
    bool made = false;
    mModuleWindow = CallNew(TitleDocument(), made);
    if (!made) {
        // New threw: nothing of the module's exists to delete.
        RefuseStart(true);
        return;
    }
    RECT client{};
    GetClientRect(&client);
    // The module can report failure through the record even when the call itself succeeds. If New
    // did so, Create is skipped and the test below refuses the start.
    if (record.mStartFailed == 0 && !CallCreate(displayName.c_str(), client)) {
        RefuseAndCancel();
        return;
    }
    if (record.mStartFailed != 0) {
        RefuseAndCancel();
        return;
    }
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd())
        tabs->SetParent(this);
    InstallKeyboardCallback();
    // Reset first, so that a module without the menu export does not inherit the request of the
    // one before it.
    mMenuRequest = GameMenuStruct{};
    if (ActivityGetGameMenuStructFn menu = Module().LookUpGameMenuStruct()) {
        if (!CallModule([&] { menu(&mMenuRequest); })) {
            RefuseAndCancel();
            return;
        }
    }
    if (!CallShow(nullptr) || record.mStartFailed != 0) {
        RefuseAndCancel();
        return;
    }
    mActivityRunning = 1;
    // Written after the module has filled the request, so these three fields hold the frame's
    // values whatever the module put there.
    mMenuRequest.mAccelerators = kRunningAccelerators;
    mMenuRequest.mSegmentGate = 0;
    mMenuRequest.mHelpPanelGate = 0;
    if (FrameServices* frame = Frame()) {
        frame->ApplyGameMenuStruct(mMenuRequest);
        frame->EnableOpenTitleItem(false);
        // WM_NCACTIVATE with TRUE draws the frame's title bar as active.
        frame->FrameWindow()->SendMessage(WM_NCACTIVATE, TRUE, 0);
    }
    // Cleared only once Show has succeeded, so a refused start still counts as the first one at
    // the next try.
    if (mCurrentActivity >= 0 && mCurrentActivity < Activities().Count())
        Activities()[mCurrentActivity].record.mFirstStart = 0;
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd())
        tabs->ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    Invalidate();
}

// Refuses a start for which no module window exists, and puts the chooser back without going
// through CloseActivity. RefuseAndCancel is its counterpart for the time after New.
void GameView::RefuseStart(bool unload)
{
    if (unload)
        UnloadActivityModule();
    mModuleWindow = nullptr;
    MessageBox(m_hWnd, ResourceText(kRefusedText).c_str(), "", MB_OK);
    HostRecord().mStartedByButton = 0;
    ShowChooserControls(true);
    mActivityRunning = 0;
    mChooserShown = 1;
    Invalidate();
}

// The message comes first, then CancelActivity closes what the module has made and brings the
// chooser back.
void GameView::RefuseAndCancel()
{
    MessageBox(m_hWnd, ResourceText(kRefusedText).c_str(), "", MB_OK);
    HostRecord().mStartedByButton = 0;
    CancelActivity();
}

// ---- Starts asked for by text links ----

void GameView::SetStartRequest(const char* name, int first, int last)
{
    // A null name becomes an empty one, which FindActivityByCode answers with -1, so the request
    // is later dropped without a start.
    mStartRequestName.assign(name ? name : "");
    if (mStartRequestName.size() > kStartRequestNameLimit)
        mStartRequestName.resize(kStartRequestNameLimit);
    mStartRequestValues = {first, last};
    mStartRequested = true;
}

void GameView::SetLinkRequest(const std::string& activity, int first, int last)
{
    SetStartRequest(activity.c_str(), first, last);
}

// The first entry with this code wins, whatever its case. An empty code is turned away first,
// since it would otherwise match an entry that has no code.
int GameView::FindActivityByCode(const std::string& code) const
{
    if (code.empty())
        return -1;
    for (int i = 0; i < GetActivityCount(); ++i)
        if (EqualsNoCase(Activities()[i].code, code))
            return i;
    return -1;
}

LRESULT GameView::OnLinkStart(WPARAM wParam, LPARAM lParam)
{
    // Answers 0 without dropping the request when the chooser is not up or an activity is running.
    // The answer 1 below means a start was tried, not that it succeeded.
    if (!mStartRequested || !mChooserShown || mActivityRunning)
        return 0;
    const int index = FindActivityByCode(mStartRequestName);
    if (index < 0) {
        // No listed activity has that name: the chooser stays, as after any activation.
        mStartRequested = false;
        return 0;
    }
    // StartActivity works on the current activity, so the choice has to come first.
    ChooseActivity(index);
    StartActivity();
    // The request must survive the start, because StartRangeMode and ChooseStartRange read it. It
    // is dropped here after a refusal or a dictation, which does not set mActivityRunning; for a
    // running module it lasts until the end.
    if (!mActivityRunning)
        mStartRequested = false;
    return 1;
}

// ---- While it runs ----

bool GameView::HasActivityWindow() const { return mModuleWindow && ::IsWindow(mModuleWindow->GetSafeHwnd()); }

void GameView::OnForwardCommand(UINT id)
{
    if (!HasActivityWindow())
        return;
    // Translates the frame's play and video commands into the module's own. The segment commands
    // use the number the module gave in its menu request; other ids pass unchanged.
    UINT command = id;
    if (id == ID_PLAY_WORD_BUTTON)
        command = activity_host::ID_MODULE_PLAY_WORD;
    else if (id == ID_PLAY_SEGMENT_BUTTON || id == ID_PLAY_CURRENT_SEGMENT)
        command = static_cast<UINT>(mMenuRequest.mCommand);
    else if (id == ID_VIDEO_CURRENT_SEGMENT)
        command = activity_host::ID_MODULE_CURRENT_VIDEO_SEGMENT;
    mModuleWindow->SendMessage(WM_COMMAND, command, 0);
}

void GameView::OnSoundStoppedCommand()
{
    // Posted, not sent, so the caller does not wait while the module deals with the stopped sound.
    if (HasActivityWindow())
        mModuleWindow->PostMessage(ID_SOUND_STOPPED);
}

LRESULT GameView::OnAppActivated(WPARAM wParam, LPARAM lParam)
{
    if (HostRecord().mStartFailed != 0 || !HasActivityWindow())
        return 0;
    return mModuleWindow->SendMessage(WM_APP_ACTIVATED, wParam, lParam);
}

LRESULT GameView::OnAppDeactivated(WPARAM wParam, LPARAM lParam)
{
    if (!HasActivityWindow())
        return 0;
    return mModuleWindow->SendMessage(WM_APP_DEACTIVATED, wParam, lParam);
}

LRESULT GameView::OnCustomOptions(WPARAM wParam, LPARAM lParam)
{
    if (mPracticeButton && mPracticeButton->GetSafeHwnd())
        mPracticeButton->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
    return 1;
}

// Adds a word to the list for this run, once only. The usage notice goes out before the duplicate
// test, so it is sent for a repeated word too.
LRESULT GameView::OnWordMet(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_USAGE_NOTICE, 0);
    WORDLIST* words = platform::ObjectFromId<WORDLIST>(HostRecord().mReportWordList);
    if (!words)
        return 1;
    const int32_t word = static_cast<int32_t>(lParam);
    for (int32_t* known = words->Get('F'); known; known = words->Get('N'))
        if (*known == word)
            return 1;
    // The list is given its own heap copy, since the local value ends with this call.
    // StartModuleActivity empties the list before the next run.
    words->InsertSorted(new int32_t(word));
    return 1;
}

LRESULT GameView::OnRefreshVideoItems(WPARAM wParam, LPARAM lParam)
{
    if (FrameServices* frame = Frame())
        frame->RefreshVideoItems();
    return 1;
}

// Only asks the module to stop. The message is posted, so the activity is still open when this
// returns.
void GameView::StopActivity()
{
    if (HasActivityWindow())
        mModuleWindow->PostMessage(activity_host::WM_STOP_ACTIVITY);
}

void GameView::SetSlowSoundState(bool on)
{
    if (HasActivityWindow())
        mModuleWindow->SendMessage(WM_SET_SLOW_SOUND, 0, on ? 1 : 0);
}

bool GameView::GetCtrlState()
{
    // With no module window the keyboard is asked directly; the 0x8000 bit is set while the key is
    // down. Otherwise the module's answer counts, even if it differs from the keyboard.
    if (!HasActivityWindow())
        return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    const LRESULT answer = mModuleWindow->SendMessage(activity_host::WM_CTRL_STATE);
    return answer != 0;
}

void GameView::OnToggleCommand()
{
    // The module reads the frame's new hints state from its record.
    if (FrameServices* frame = Frame())
        HostRecord().mToggle1397 = frame->AreHintsOn() ? 1 : 0;
    if (HasActivityWindow())
        mModuleWindow->SendMessage(activity_host::WM_TOGGLE_COMMAND);
}

void GameView::OnDisplayOptionChanged(int value)
{
    if (HasActivityWindow())
        mModuleWindow->SendMessage(activity_host::WM_DISPLAY_OPTION, 0, value);
}

BOOL GameView::PreTranslateMessage(MSG* msg)
{
    ActivityPreTranslateMessageFn filter = Module().Exports().preTranslateMessage;
    BOOL consumed = FALSE;
    // The message counts as handled only if the module's filter was called successfully and said
    // so. After a failed call, or without a filter, it takes the normal route.
    if (filter && CallModule([&] { consumed = filter(msg); }) && consumed)
        return TRUE;
    return DllCommunicationView::PreTranslateMessage(msg);
}

// ---- The end ----

LRESULT GameView::OnActivityEnded(WPARAM wParam, LPARAM lParam)
{
    mStartRequested = false;
    mChooserShown = 1;
    TakeVideoWindows();
    // An item of 1 or more is where the learner should return to. With 0 or less the item
    // remembered earlier stays in force.
    if (lParam >= 1)
        mReturnItem = static_cast<int>(lParam);
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_GOTO_ITEM, 0, mReturnItem);
    if (FrameServices* frame = Frame()) {
        frame->GrayTitleMenus();
        frame->EnableOpenTitleItem(true);
        frame->FrameWindow()->SendMessage(WM_NCACTIVATE, TRUE, 0);
        frame->FrameWindow()->SendMessage(WM_SET_SLOW_SOUND, 0, 0);
    }
    CancelActivity();
    return 1;
}

void GameView::OnCancelCommand() { CancelActivity(); }

// The common end for Cancel, for a module that finished and for a start refused after New. It
// closes the module but keeps the screen, and returns to the chooser.
void GameView::CancelActivity()
{
    if (FrameServices* frame = Frame())
        frame->EnableMenuUpdates(false);
    mStartRequested = false;
    TakeVideoWindows();
    // The video control's notifications are directed to this view before the module closes, so
    // they do not go to a window that is about to vanish.
    if (const HWND video = SharedWindows().videoControl)
        ::SendMessage(video, WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    CloseActivity();
    // Cleared straight after the close, so HasActivityWindow is false for whatever messages the
    // steps below bring.
    mModuleWindow = nullptr;
    ShowChooserControls(true);
    if (mActivityButtons && mActivityButtons->GetSafeHwnd())
        mActivityButtons->ShowWindow(SW_SHOW);
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd()) {
        tabs->SetParent(this);
        tabs->ShowWindow(SW_SHOW);
    }
    mActivityRunning = 0;
    mChooserShown = 1;
    LayoutScreen();
    Invalidate();
}

void GameView::DeactivateScreen(int nextViewId)
{
    RemoveKeyboardCallback();
    // For the title selection and for -1 the return to the item and the reset of the range are
    // both left out. The module is released in either case.
    if (nextViewId != VIEW_TITLE_SELECTION && nextViewId != -1) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_GOTO_ITEM, 0, mReturnItem);
        if (QVDoc* document = TitleDocument())
            document->SetSegmentRange(0, document->GetLastSegment());
    }
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_SET_SLOW_SOUND, 0, 0);
    ReleaseActivity();
}

// The end used when the screen is left. Unlike CancelActivity it destroys the chooser controls
// instead of showing them, and it touches the module and the video only if an activity is running.
void GameView::ReleaseActivity()
{
    mStartRequested = false;
    if (mActivityRunning) {
        TakeVideoWindows();
        if (const HWND video = SharedWindows().videoControl) {
            ::SendMessage(video, WM_VIDEO_SET_DISPLAY_SCALE, 0, kFullDisplayScale);
            ::SendMessage(video, WM_VIDEO_IGNORED, 0, 0);
        }
        CloseActivity();
        mModuleWindow = nullptr;
    }
    // The id goes before the list it names, so the record does not refer to a freed list.
    HostRecord().mPartOfSpeechList = 0;
    mPartOfSpeechWords.reset();
    DestroyChooserControls();
    mActivityRunning = 0;
}

void GameView::OnTimer(UINT_PTR id)
{
    DllCommunicationView::OnTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}

void GameView::ShowHelpPopup(bool automatic)
{
    // With the chooser hidden, help belongs to the module. The request travels as a WM_COMMAND
    // whose lParam says whether the timer or the learner asked for it.
    if (!mChooserShown) {
        if (HasActivityWindow())
            mModuleWindow->SendMessage(WM_COMMAND, activity_host::WM_MODULE_HELP_POPUP, automatic ? 1 : 0);
        return;
    }
    if (const IntroPopupText* text = FindIntroPopupText(kIntroKey))
        RunIntroPopup(kIntroKey, text->body, text->link, automatic);
}
