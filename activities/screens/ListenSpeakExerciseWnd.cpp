/*
 * Runs one exercise window for four kinds of practice: pronouncing or taking dictation of words or
 * sentences. SetupExercise is the way in: it builds the controls, settles which part of the title
 * to practise, fills a pool of elements from it and clears the idle flag, or ends the exercise
 * with a message. After that the window is driven by commands, timers and the Return key, which
 * move to the next item, check an answer or pass sound requests on to a separate sound window.
 * Handlers for the end of sound undo the answer lock and button states set when it began.
 */
#include "activities/screens/ListenSpeakExerciseWnd.h"

#include "QVData/QVDoc.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/AnswerEdit.h"
#include "activities/DictationRangeSettings.h"
#include "activities/ElementPool.h"
#include "messages/ExerciseMessages.h"
#include "activities/ExerciseScreenLink.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "activities/screens/Z3GraphWindow.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/WORDLIST.h"
#include "messages/ListMessages.h"
#include "platform/ObjectIds.h"
#include "platform/framework/File.h"
#include "platform/framework/WinApp.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/BarMessages.h"
#include "screens/KestrelView.h"
#include "screens/PronunciationStoryCtl.h"
#include "messages/SoundMessages.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT IDS_CONTROLS_FILE_ERROR = 35278;
constexpr UINT IDS_CONTROLS_ERROR = 35279;

// Per kind: the exercise-name string, the caption above the element, the Continue tip and the story bar kind.
struct KindTexts {
    UINT nameId;
    const char* caption;
    int continueTip;
    int storyBarKind;
};
// Indexed directly by mKind, so the rows must stay in the order of the kind constants.
// PrepareExercise rejects a kind outside that range before the table is read.
constexpr KindTexts kKindTexts[] = {
    {35119, "Pronounce the word", 35168, 1},
    {35120, "Pronounce the Sentence", 35169, 2},
    {35346, "", 35168, 3},
    {35118, "", 35169, 4},
};

constexpr UINT kTitleLineHeight = 240;
constexpr int kTitleLineWeight = 700;
constexpr int kTitleLineSize = 16;

}  // namespace

// An id without a string yields empty text instead of an error, so callers can use the result
// unchecked.
std::string ListenSpeakExerciseWnd::LoadText(UINT id)
{
    return platform::FindString(AfxGetResourceHandle(), id).value_or("");
}

// Several ids share a handler, and the handlers take no arguments. OnPlayNativeCommand, for one,
// cannot tell which of its three play ids arrived.
BEGIN_MESSAGE_MAP(ListenSpeakExerciseWnd, CQVWnd)
ON_COMMAND(ID_NEXT_ITEM, OnNextItemCommand)
ON_COMMAND(ID_NEXT_ITEM_B, OnNextItemCommand)
ON_COMMAND(ID_CHECK_SPELLING, OnCheckCommand)
ON_COMMAND(ID_CHECK_ANSWER, OnEnterCommand)
ON_COMMAND(ID_PLAY_NATIVE, OnPlayNativeCommand)
ON_COMMAND(ID_PLAY_SEGMENT_BUTTON, OnPlayNativeCommand)
ON_COMMAND(ID_LESSON_PLAY_WORD, OnPlayNativeCommand)
ON_COMMAND(ID_SLOW_SOUND_BUTTON, OnSlowSoundCommand)
ON_COMMAND(ID_LESSON_TOGGLE_SLOW_SOUND, OnSlowSoundCommand)
ON_COMMAND(ID_SHOW_SLOW_PALETTE, OnSlowSoundRightCommand)
ON_COMMAND(ID_RECORD_DOWN, OnRecordDown)
ON_COMMAND(ID_RECORD_UP, OnRecordUp)
ON_COMMAND(ID_PLAY_TAKE_B, OnPlayVoice)
ON_COMMAND(ID_TAKE_SCORED, OnTakeScored)
ON_COMMAND(ID_SOUND_STOPPED, OnPlaybackStopped)
ON_COMMAND(ID_LESSON_STOP_ACTIVITY, OnSoundEnded)
ON_COMMAND(ID_EXERCISE_HELP_BUTTON, OnHelpButton)
ON_COMMAND(ID_EXERCISE_EXIT, OnExitButton)
ON_COMMAND(ID_FOLD_STATE_CHANGED, OnFoldChanged)
ON_COMMAND(ID_CONTROL_CLICKED, OnControlClicked)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

ListenSpeakExerciseWnd::ListenSpeakExerciseWnd(CKestrelView& screen, ActivityExchangeRecord& record, QVDoc& doc)
    : mScreen(screen), mRecord(record), mDoc(doc)
{
}

ListenSpeakExerciseWnd::~ListenSpeakExerciseWnd()
{
    // The borrowed windows go back first, so that destroying this window's children spares them: the meter
    // and the graphs to the sound window, the sound window itself to the screen.
    ToSound(WM_SOUNDWINDOW_ADOPT_CHILDREN, 1, 0);
    // Only a sound window that is a child of this one now is moved. The m_hWnd test comes first
    // because GetParent returns null for a window without a parent, which would match a null
    // m_hWnd.
    if (m_hWnd && ::GetParent(SoundWindow()) == m_hWnd) {
        ::ShowWindow(SoundWindow(), SW_HIDE);
        ::SetParent(SoundWindow(), mScreen.m_hWnd);
    }
    mPool.reset();
    mStoryBar.reset();
    mTextWindow.reset();
    mGraphHost.reset();
    for (auto& button : mButtons)
        if (button) {
            button->DestroyWindow();
            button.reset();
        }
    mHelpButton.reset();
    mExitButton.reset();
    mAnswerBox.reset();
    mElementText.reset();
    mTitleLine.reset();
    mRightPicture.reset();
    mWrongPicture.reset();
    // Fonts go after the controls and the text window, which was handed a pointer into mFonts.
    // Only the first mFontsMade entries are deleted, so a set-up that stopped early is cleaned up
    // to match.
    if (FontManager* fonts = GetFontManager())
        for (int i = 0; i < mFontsMade; ++i)
            fonts->DeleteFont(&mFonts[static_cast<size_t>(i)]);
    if (m_hWnd)
        DestroyWindow();
}

// Created with no size and without WS_VISIBLE, so nothing appears until the window is sized and
// shown.
BOOL ListenSpeakExerciseWnd::Create(CWnd* parent)
{
    return CWnd::Create(nullptr, "ListSpk", WS_CHILD | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, parent, 0);
}

// ---- Handles and messages ----

HWND ListenSpeakExerciseWnd::SoundWindow() const { return HWND(mRecord.mSoundWindow); }

// Both handles are read from the record at each use and not cached, so a change in the record
// takes effect at the next message.
HWND ListenSpeakExerciseWnd::MainWindow() const { return HWND(mRecord.mMainWindow); }

void ListenSpeakExerciseWnd::ToSound(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::SendMessage(SoundWindow(), message, wParam, lParam);
}

void ListenSpeakExerciseWnd::SoundCommand(UINT command) { ::SendMessage(SoundWindow(), WM_COMMAND, command, 0); }

void ListenSpeakExerciseWnd::FrameCommand(UINT command) { ::SendMessage(MainWindow(), WM_COMMAND, command, 0); }

// Buttons that were not created are skipped, so callers may set states at any stage of set-up or
// teardown. The redraw leaves the background unerased.
void ListenSpeakExerciseWnd::SetButtonState(Button which, int state)
{
    if (ActivityBtnWnd* button = mButtons[which].get()) {
        button->SetButtonState(state);
        button->Invalidate(FALSE);
    }
}

void ListenSpeakExerciseWnd::ShowButton(Button which, bool show)
{
    if (ActivityBtnWnd* button = mButtons[which].get(); button && button->m_hWnd)
        button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---- Set-up ----

void ListenSpeakExerciseWnd::SetupExercise(int kind, bool start)
{
    try {
        PrepareExercise(kind, start);
    } catch (const CFileException&) {
        AfxMessageBox(LoadText(IDS_CONTROLS_FILE_ERROR).c_str());
        EndExercise();
    } catch (...) {
        AfxMessageBox(LoadText(IDS_CONTROLS_ERROR).c_str());
        EndExercise();
    }
}

// With start false this only makes sure the controls exist and leaves mSettingUp at 1; a later
// call with start true clears it and prepares the items. The steps depend on each other: the title
// line needs the exercise name from MakePerExerciseObjects, and the pool needs the range mode and
// document range.
void ListenSpeakExerciseWnd::PrepareExercise(int kind, bool start)
{
    if (kind < kWordPronunciation || kind > kSentenceDictation)
        throw std::invalid_argument("No exercise of kind " + std::to_string(kind));
    mKind = kind;
    mItemCount = 0;
    if (!mControlsCreated)
        CreateControls();
    // Set only after CreateControls returns, so a throw leaves it at 0 and the next set-up tries
    // again.
    mControlsCreated = 1;
    mSettingUp = 1;
    if (!start)
        return;
    mRangeMode = IsDictation() ? DictationRangeSettings::Shared().rangeMode : mRecord.mRangeMode;
    mSettingUp = 0;
    mItemLimit = kUnlimited;
    // Below edition code 500 the exercise has no item limit. With code 500 and a repeat count of
    // 10 the limit becomes 10.
    if (GetEditionCode() >= 500)
        mItemLimit = mRecord.mRepeatCount;
    mPool.reset();
    // EndExercise clears this flag, so the next start builds a text window and story bar that fit
    // its own kind.
    if (!mPerExerciseCreated)
        MakePerExerciseObjects();
    SetTitleLine();
    try {
        SetDocumentRange();
        RebuildPool();
    } catch (const std::exception&) {
        // A fill that fails finds nothing to practise.
        mPool.reset();
    }
    if (!mPool || mPool->Size() == 0) {
        AfxMessageBox(LoadText(IDS_NOTHING_TO_PRACTISE).c_str());
        EndExercise();
        return;
    }
    // Cleared last, once there is at least one element to practise; the early returns above leave
    // it alone or go through EndExercise, which sets it.
    mIdle = 0;
}

void ListenSpeakExerciseWnd::MakePerExerciseObjects()
{
    mTextWindow.reset();
    mStoryBar.reset();
    ::SendMessage(MainWindow(), WM_SET_SLOW_SOUND, 0, 0);
    mStoryBar = std::make_unique<PronunciationStoryCtl>();
    mStoryBar->CreateCtl(this, RECT{0, 0, 500, 27});
    mStoryBar->SetSoundAvailable(1);
    mStoryBar->ShowWindow(SW_HIDE);
    // Set before the text window is built. If a later step throws, SetupExercise catches it and
    // EndExercise clears the flag again.
    mPerExerciseCreated = 1;
    const KindTexts& texts = kKindTexts[mKind];
    // The pointer leads into a static table, so it stays valid however long the button keeps it.
    if (ActivityBtnWnd* next = mButtons[kContinue].get())
        next->SetTipIds(&texts.continueTip);
    mExerciseName = LoadText(texts.nameId);
    mTextWindow = MakeTextWindow(mKind, dynamic_cast<ExerciseScreenLink*>(&mScreen));
    mTextWindow->ApplyFoldFlags();
    mCaption = texts.caption;
    mStoryBar->SetExerciseKind(texts.storyBarKind);
}

std::unique_ptr<ListSpkTextWndWindow> ListenSpeakExerciseWnd::MakeTextWindow(int kind, ExerciseScreenLink* link)
{
    // The text window borrows this font from mFonts; it must be destroyed before the fonts are, as
    // the destructor does.
    CFont* captions = &mFonts[2];
    switch (kind) {
    case kWordPronunciation: return std::make_unique<WordPronunciationTextWnd>(this, link, captions, &mDoc);
    case kSentencePronunciation: return std::make_unique<SentencePronunciationTextWnd>(this, link, captions, &mDoc);
    case kWordDictation: return std::make_unique<WordDictationTextWnd>(this, link, captions, &mDoc);
    default: return std::make_unique<SentenceDictationTextWnd>(this, link, captions, &mDoc);
    }
}

void ListenSpeakExerciseWnd::SetTitleLine()
{
    if (!mTitleLine)
        return;
    // Starts from a copy of the first font's description and overrides only height and weight, so
    // the typeface stays the same. SendMessage returns after the message is handled, so passing
    // the address of a local is fine.
    LOGFONT font{};
    mFonts[0].GetLogFont(&font);
    font.lfHeight = kTitleLineHeight;
    font.lfWeight = kTitleLineWeight;
    mTitleLine->SendMessage(WM_DISPLAY_SET_LOGFONT, 0, reinterpret_cast<LPARAM>(&font));
    mTitleLine->SendMessage(WM_DISPLAY_SET_FONT_SIZE, kTitleLineSize, 0);
    UnicodeString text;
    ConvertLanguageTextToUnicode(mExerciseName.c_str(), text, mRecord.mInterfaceLanguageId);
    UnicodeString name;
    try {
        mDoc.GetPoolString(mDoc.GetHeaderStrings()[1], name);
    } catch (const std::exception&) {
        // A title without a readable name shows the exercise's name alone.
    }
    text += name;
    mTitleLine->SetText(text.GetData());
    mTitleLine->Invalidate();
}

// Must run before FillPool, because it may change mRangeMode, which FillPool uses to choose the
// source of elements.
void ListenSpeakExerciseWnd::SetDocumentRange()
{
    switch (mRangeMode) {
    case kUpToCurrent: mDoc.SetSegmentRange(0, mDoc.GetCurrentItem().GetSegment()); break;
    // The record counts segments from 1 and the document from 0: a choice of 3 to 5 becomes the
    // range 2 to 4.
    case kFromTo: mDoc.SetSegmentRange(mRecord.mFirstSegment - 1, mRecord.mLastSegment - 1); break;
    case kCheckWords:
        // Words come from the check list in FillPool, so the document's range is left as it was.
        if (IsWordKind())
            break;
        // Sentences cannot come from a word list: the whole title, for the rest of the exercise.
        mRangeMode = kEntireTitle;
        [[fallthrough]];
    default: mDoc.SetSegmentRange(0, mDoc.GetLastSegment()); break;
    }
}

void ListenSpeakExerciseWnd::RebuildPool()
{
    // The old pool is released before the new one is constructed, so two never exist together, and
    // a constructor that throws leaves mPool null.
    mPool.reset();
    if (IsWordKind())
        mPool = std::make_unique<WordPool>(mDoc, SoundWindow());
    else
        mPool = std::make_unique<SentencePool>(mDoc, SoundWindow());
    FillPool();
}

void ListenSpeakExerciseWnd::FillPool()
{
    if (mRangeMode != kCheckWords) {
        mPool->Fill();
        return;
    }
    std::vector<int32_t> words;
    // The record holds an id, not a pointer. An id that resolves to no list gives an empty vector,
    // and null entries are skipped.
    if (auto* list = platform::ObjectFromId<WORDLIST>(mRecord.mCheckWordList))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const int32_t* word = list->GetNth(i))
                words.push_back(*word);
    mPool->FillFrom(words);
}

// Called for a normal exit as well as after failures, possibly before the controls exist, hence
// the checks on the text and on the sound window. The pool and the per-exercise windows are left
// in place; the next start replaces them.
void ListenSpeakExerciseWnd::EndExercise()
{
    mPerExerciseCreated = 0;
    mIdle = 1;
    if (mElementText && mElementText->m_hWnd)
        mElementText->SetText(u"");
    if (::IsWindow(SoundWindow()))
        SoundCommand(ID_SOUND_STOP);
    // Posted, not sent, so the screen acts on it after the current handler has returned and not in
    // the middle of it.
    mScreen.PostMessage(WM_COMMAND, ID_EXERCISE_ENDED, 0);
}

// ---- Operations of the screen ----

void ListenSpeakExerciseWnd::Relayout()
{
    if (!mControlsCreated)
        return;
    LayoutForKind();
    // In dictation the learner types the element, so its text is hidden and the keyboard focus
    // goes to the answer box.
    if (IsDictation()) {
        if (mElementText)
            mElementText->ShowWindow(SW_HIDE);
        if (mAnswerBox)
            mAnswerBox->SetFocus();
    }
    Invalidate();
}

void ListenSpeakExerciseWnd::SetSlowSoundState(bool on)
{
    SetButtonState(kSlowSound, on ? 8 : 0);
    if (mStoryBar)
        mStoryBar->SetSlowSoundState(on);
}

// State 4 reaches the story bar only, and the large button keeps the state it had; state 0, for
// example, goes to both. SetWordButtonState follows the same rule.
void ListenSpeakExerciseWnd::SetSegmentButtonState(int state)
{
    if (mStoryBar)
        mStoryBar->SetCurSegBtnState(state);
    if (state != 4)
        SetButtonState(kPlayNativeSentence, state);
}

void ListenSpeakExerciseWnd::SetWordButtonState(int state)
{
    if (mStoryBar)
        mStoryBar->SetCurWordBtnState(state);
    if (state != 4)
        SetButtonState(kPlayNativeWord, state);
}

void ListenSpeakExerciseWnd::ShowIntroPopup(bool automatic)
{
    if (mTextWindow)
        mTextWindow->ShowHelpPopup(automatic);
    // An automatic popup also starts the exercise: when the timer fires, OnTimer calls
    // OnNextItemCommand for the first item. A popup shown on request starts nothing.
    if (automatic)
        SetTimer(kFirstItemTimer, kFirstItemDelay);
}

void ListenSpeakExerciseWnd::ApplyPreferences(const LearnerPreferences& preferences)
{
    if (mTextWindow)
        mTextWindow->ApplyFoldPreferences(preferences);
}

void ListenSpeakExerciseWnd::SetRecordingAvailable(bool available)
{
    // Remembered because OnSoundEnded restores the voice button from it after each sound.
    mRecordingAvailable = available ? 1 : 0;
    SetButtonState(kPlayVoice, available ? 0 : 4);
}

// ---- Commands ----

namespace {

// Runs a handler's work so that no exception leaves it: a failure ends the running exercise.
template <typename Work, typename End>
void Guard(Work&& work, End&& end) noexcept
{
    try {
        work();
    } catch (...) {
        // Guard is noexcept, so an exception escaping from the end step would terminate the
        // program; it is swallowed here.
        try {
            end();
        } catch (...) {
        }
    }
}

}  // namespace

void ListenSpeakExerciseWnd::OnNextItemCommand()
{
    Guard([this] { NextItem(); }, [this] { EndExercise(); });
}

void ListenSpeakExerciseWnd::OnCheckCommand()
{
    Guard([this] { CheckSpelling(); }, [this] { EndExercise(); });
}

// Serves both the ID_CHECK_ANSWER command and the release of Return. mEnterAction decides the
// meaning: 0 moves on, anything else checks the spelling.
void ListenSpeakExerciseWnd::OnEnterCommand()
{
    if (mEnterAction == 0)
        OnNextItemCommand();
    else
        OnCheckCommand();
}

void ListenSpeakExerciseWnd::OnPlayNativeCommand()
{
    // The answer stays locked during playback; OnPlaybackStopped or OnSoundEnded unlocks it.
    LockAnswer(true);
    // Marks this playback as asked for by the learner, so that OnPlaybackStopped resets the native
    // buttons afterwards.
    mAutoPlayed = 0;
    // The empty end step means that a failed playback does not end the exercise.
    Guard([this] { PlayNative(); }, [] {});
}

void ListenSpeakExerciseWnd::OnSlowSoundCommand()
{
    FrameCommand(ID_LESSON_TOGGLE_SLOW_SOUND);
    // Focus goes back to the answer box so that typing can continue after the click.
    if (IsDictation() && mAnswerBox)
        mAnswerBox->SetFocus();
}

void ListenSpeakExerciseWnd::OnSlowSoundRightCommand()
{
    FrameCommand(ID_SHOW_SLOW_PALETTE);
    if (IsDictation() && mAnswerBox)
        mAnswerBox->SetFocus();
}

// Recording lasts from press to release: this command and OnRecordUp are passed to the sound
// window as a pair, and OnTakeScored later resets the record button.
void ListenSpeakExerciseWnd::OnRecordDown()
{
    LockAnswer(true);
    SoundCommand(ID_RECORD_DOWN);
}

void ListenSpeakExerciseWnd::OnRecordUp() { SoundCommand(ID_RECORD_UP); }

void ListenSpeakExerciseWnd::OnPlayVoice()
{
    LockAnswer(true);
    SoundCommand(ID_PLAY_TAKE_B);
}

void ListenSpeakExerciseWnd::OnTakeScored()
{
    SetButtonState(kRecord, 0);
    if (mGraphHost)
        mGraphHost->ShowMode();
    ::ShowCursor(TRUE);
}

void ListenSpeakExerciseWnd::OnPlaybackStopped()
{
    LockAnswer(false);
    if (!mAutoPlayed) {
        SetButtonState(kPlayNativeWord, 0);
        SetButtonState(kPlayNativeSentence, 0);
    }
    // The automatic mark covers one playback only, so it is cleared at every stop.
    mAutoPlayed = 0;
}

void ListenSpeakExerciseWnd::OnSoundEnded()
{
    LockAnswer(false);
    // Without a story bar no exercise has been built, so unlocking the answer is all there is to
    // do.
    if (!mStoryBar)
        return;
    if (IsDictation() && mAnswerBox)
        mAnswerBox->SetFocus();
    else
        SetFocus();
    for (Button which : {kPlayNativeWord, kPlayNativeSentence, kRecord, kContinue})
        SetButtonState(which, 0);
    // Handled apart from the loop above, since this button returns to 0 only when there is a
    // recording to play, and to 4 otherwise.
    SetButtonState(kPlayVoice, mRecordingAvailable ? 0 : 4);
    mStoryBar->SetCurWordBtnState(0);
    mStoryBar->SetCurSegBtnState(0);
    // Takes back one wait-cursor request.
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
    ::ShowCursor(TRUE);
    // The arrow is set once more after a short delay, in OnTimer.
    SetTimer(kCursorTimer, kCursorDelay);
}

void ListenSpeakExerciseWnd::OnHelpButton() { mScreen.SendMessage(WM_COMMAND, ID_EXERCISE_HELP, 0); }

void ListenSpeakExerciseWnd::OnExitButton() { EndExercise(); }

void ListenSpeakExerciseWnd::OnFoldChanged()
{
    Guard([this] { LayoutForKind(); }, [] {});
}

void ListenSpeakExerciseWnd::OnControlClicked() { mScreen.SendMessage(WM_COMMAND, ID_CLOSE_HINT_POPUP, 0); }

void ListenSpeakExerciseWnd::OnTimer(UINT_PTR id)
{
    if (id == kFirstItemTimer) {
        // Window timers repeat until killed. Killing this one before the work makes it fire once,
        // even if the work itself runs a message loop.
        KillTimer(id);
        OnNextItemCommand();
        return;
    }
    if (id == kCursorTimer) {
        KillTimer(id);
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
        ::ShowCursor(TRUE);
    }
}

// Return is swallowed on the way down and acted on in OnKeyUp. A held key repeats its down message
// but is released once, so one press gives one action and cannot skip through several items.
void ListenSpeakExerciseWnd::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_RETURN)
        return;
    CQVWnd::OnKeyDown(key, repeatCount, flags);
}

void ListenSpeakExerciseWnd::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_RETURN) {
        OnEnterCommand();
        return;
    }
    CQVWnd::OnKeyUp(key, repeatCount, flags);
}

void ListenSpeakExerciseWnd::OnMouseMove(UINT flags, CPoint point)
{
    ::ShowCursor(TRUE);
    ::SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    // Any movement of the mouse over this window closes an open hint popup.
    mScreen.SendMessage(WM_COMMAND, ID_CLOSE_HINT_POPUP, 0);
    CQVWnd::OnMouseMove(flags, point);
}
