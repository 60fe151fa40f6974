/*
 * Keeps the open title's current word, the story window, the sound window and the play buttons in
 * step. NewBlock must come before Open, which fills the block and sends its address to the sound
 * window; later changes of speed and spacing are written into the same block. Play and step
 * commands pass a gate that turns a press during playback into a stop. A move changes the document
 * first and is then posted to the story window, whose report leads to OnCurrentWordChanged, where
 * panels, buttons and counters are refreshed. The playing, marker and last-seen fields link these
 * reports.
 */
#include "shell/SoundSession.h"

#include "QVData/ItemRecord.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "shell/LearnerPreferences.h"
#include "messages/ListMessages.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Input.h"
#include "platform/window/Wnd.h"
#include "shell/FrameBars.h"
#include "shell/LessonPanels.h"
#include "shell/ResourceText.h"
#include "shell/ScreenTable.h"
#include "shell/ScreenView.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "messages/SoundSessionBlock.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

#include <exception>
#include <string>

// Several ids share one handler, and the id's name does not always tell the action:
// ID_GATED_PLAY_WORD plays the segments to the end, ID_GATED_PLAY_SEGMENT the words to the end,
// and ID_GATED_RECORD the current segment. Follow the handler, not the id.
BEGIN_MESSAGE_MAP(SoundSession, FrameCommandTarget)
ON_COMMAND(ID_LESSON_PREVIOUS_WORD, OnPreviousWord)
ON_COMMAND(ID_LESSON_NEXT_WORD, OnNextWord)
ON_COMMAND(ID_LESSON_PREVIOUS_SEGMENT, OnPreviousSegment)
ON_COMMAND(ID_LESSON_NEXT_SEGMENT, OnNextSegment)
ON_COMMAND(ID_LESSON_PLAY_WORD, OnPlayWordCommand)
ON_COMMAND(ID_LESSON_PLAY_WORD_MENU, OnPlayWordCommand)
ON_COMMAND(ID_PLAY_WORD_BUTTON, OnPlayWordCommand)
ON_COMMAND(ID_GATED_PLAY, OnPlayWordCommand)
ON_COMMAND(ID_PLAY_SEGMENT_BUTTON, OnPlaySegmentCommand)
ON_COMMAND(ID_LESSON_PLAY_SEGMENT_BUTTON, OnPlaySegmentCommand)
ON_COMMAND(ID_LESSON_PLAY_SEGMENT_MENU, OnPlaySegmentCommand)
ON_COMMAND(ID_GATED_RECORD, OnPlaySegmentCommand)
ON_COMMAND(ID_LESSON_PLAY_WORDS_TO_END, OnPlayWordsToEnd)
ON_COMMAND(ID_LESSON_PLAY_WORDS_MENU, OnPlayWordsToEnd)
ON_COMMAND(ID_GATED_PLAY_SEGMENT, OnPlayWordsToEnd)
ON_COMMAND(ID_PLAY_CURRENT_SEGMENT, OnPlaySegmentsToEnd)
ON_COMMAND(ID_LESSON_PLAY_SEGMENTS_MENU, OnPlaySegmentsToEnd)
ON_COMMAND(ID_GATED_PLAY_WORD, OnPlaySegmentsToEnd)
ON_COMMAND(ID_SOUND_STOPPED, OnPlayButtonsOff)
ON_COMMAND(ID_LESSON_STOP, OnStopCommand)
ON_COMMAND(ID_LESSON_STOP_VIDEO_USER, OnStopCommand)
ON_COMMAND(ID_ESCAPE_PRESSED, OnStopCommand)
ON_COMMAND(ID_TAKE_SCORED, OnTakeScored)
ON_COMMAND(ID_LESSON_TOGGLE_SLOW_SOUND, OnToggleSlowSound)
ON_COMMAND(ID_LESSON_TOGGLE_SLOW_SOUND_KEY, OnToggleSlowSound)
ON_UPDATE_COMMAND_UI(ID_LESSON_TOGGLE_SLOW_SOUND, OnUpdateToggleSlowSound)
ON_COMMAND(ID_SHOW_SLOW_PALETTE, OnSlowSoundPalette)
ON_COMMAND(ID_LESSON_SLOW_PALETTE_KEY, OnSlowSoundPalette)
ON_COMMAND(ID_LESSON_SLOW_PALETTE_BUTTON, OnSlowSoundPalette)
ON_COMMAND(ID_LESSON_WORD_SPACE_PALETTE, OnWordSpacePalette)
ON_MESSAGE(WM_FRAME_PLAY_WORD, OnPlayWordMessage)
ON_MESSAGE(WM_PLAY_SEGMENTS, OnPlaySegments)
ON_MESSAGE(WM_STORY_CURRENT_WORD_CHANGED, OnStoryCurrentWordChanged)
ON_MESSAGE(WM_STORY_WORD_DOUBLE_CLICKED, OnStoryWordDoubleClicked)
ON_MESSAGE(WM_GOTO_ITEM, OnGoToItem)
ON_MESSAGE(WM_STORY_WORD_REPLY, OnStoryWordReply)
ON_MESSAGE(WM_VIDEO_SEGMENT_REACHED, OnSegmentReached)
ON_MESSAGE(WM_SOUND_NEXT_WORD, OnSoundNextWord)
ON_MESSAGE(WM_ADVANCE_SEGMENT, OnAdvanceSegment)
ON_MESSAGE(WM_SOUND_PLAY_DONE, OnSoundRangeDone)
ON_MESSAGE(WM_SET_SLOW_SOUND, OnSetSlowSound)
ON_MESSAGE(WM_SLOW_SPEED_CHANGED, OnSlowSpeedChanged)
ON_MESSAGE(WM_WORD_SPACING_CHANGED, OnWordSpacingChanged)
ON_MESSAGE(WM_FRAME_WORD_SPACING_B, OnWordSpacingChanged)
ON_MESSAGE(WM_FRAME_GET_SLOW_SOUND, OnGetSlowSound)
ON_MESSAGE(WM_SOUND_QUERY_SLOW, OnSlowSoundWanted)
END_MESSAGE_MAP()

SoundSession::SoundSession(SoundSessionHost& host) : mHost(host) {}

SoundSession::~SoundSession() = default;

TranslationPanel* SoundSession::Translation() const
{
    // Null both when there is no such window and when it is not a TranslationPanel, so callers
    // test the result each time.
    return dynamic_cast<TranslationPanel*>(mHost.GetTranslationHelp());
}

void SoundSession::NewBlock(int mediaLevel)
{
    // Zeroed whole: the sound window finds no stale bytes in the fields it owns.
    mBlock = std::make_unique<SoundSessionBlock>();
    *mBlock = SoundSessionBlock{};
    // Set after the zeroing, which would wipe it.
    mBlock->mediaLevel = mediaLevel;
}

void SoundSession::CloseBlock() { mBlock.reset(); }

// True needs two things: SendBlock could fill the block, and the sound window then answers with a
// delivery state other than 0.
bool SoundSession::Open()
{
    if (!SendBlock())
        return false;
    return SoundWindow() && ::SendMessage(SoundWindow(), WM_SOUND_GET_DELIVERY_STATE, 0, 0) != 0;
}

void SoundSession::TakePlaybackSettings(int slowSoundSpeed, int wordSpacing)
{
    // Nothing is lost without a block: SendBlock reads both values from the preferences when the
    // next one is filled.
    if (!mBlock)
        return;
    mBlock->slowSoundSpeed = slowSoundSpeed;
    mBlock->timeBetweenWords = wordSpacing;
}

bool SoundSession::SendBlock()
{
    SoundSessionBlock* block = mBlock.get();
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (!block || !prefs)
        return false;
    const std::string wordSoundFile = GetAppDirectory() + GetCurrentTitleCode() + ".WSN";
    // Stands in when the host has no media paths; it is a named local because `paths` refers to it
    // until the end of the method.
    const TitleMediaPaths empty;
    const TitleMediaPaths& paths = mHost.GetMediaPaths() ? *mHost.GetMediaPaths() : empty;
    constexpr size_t kPath = SoundSessionBlock::kPathSize;
    // A path that does not fit its field is never cut: the title then has no sound.
    const bool fits = SoundSessionBlock::SetText(block->soundPath1, kPath, paths.mSoundDataPath) &&
                      SoundSessionBlock::SetText(block->soundPath2, kPath, paths.mWordIndexPath) &&
                      SoundSessionBlock::SetText(block->soundPath3, kPath, paths.mSegmentPath) &&
                      SoundSessionBlock::SetText(block->soundPath4, kPath, paths.mSegmentIndexPath) &&
                      SoundSessionBlock::SetText(block->titleCode, kPath, mHost.GetTitleSession().Entry().mTitleCode) &&
                      SoundSessionBlock::SetText(block->wordSoundFile, kPath, wordSoundFile);
    // The chain above stops at the first text that does not fit, so the block may be half filled
    // here; it is not sent in that state.
    if (!fits)
        return false;
    block->webClientWindow = mHost.IsWebSessionOpen() ? mHost.GetWebClientHandle().id : 0;
    block->mediaLocatorWindow = mHost.GetMediaLocatorWindow().id;
    QVDoc* document = mHost.GetTitleSession().Document();
    // An existing file is reused, not written again. A new one must be complete before
    // WM_SOUND_OPEN, since the block carries its path.
    if (document && !FileExists(wordSoundFile))
        document->WriteWordSoundFile(wordSoundFile);
    // Both conditions are needed: the "-NetFile" marker in place of a sound path, and a title from
    // the web catalogue.
    block->networkSound = (paths.mSoundDataPath == "-NetFile" && mHost.IsWebCatalogueTitle()) ? 1 : 0;
    block->lastItem = document ? document->GetLastValidItem() : 0;
    block->lastSegment = document ? document->GetLastSegment() : 0;
    block->soundVersion = 301;
    block->timeBetweenWords = prefs->mWordSpacing;
    block->slowSoundSpeed = prefs->mSlowFactor;
    // The sound window is given the message numbers for its calls back. The message map leads
    // these three to OnSoundNextWord, OnStoryWordReply and OnAdvanceSegment, so a change here
    // needs the same change there.
    block->nextWordMessage = WM_SOUND_NEXT_WORD;
    block->wordMessage = WM_STORY_WORD_REPLY;
    block->advanceSegmentMessage = WM_ADVANCE_SEGMENT;
    // Unlike a path, a caption that is too long is cut, to one character less than the field so
    // that the terminator fits.
    SoundSessionBlock::SetText(block->caption, SoundSessionBlock::kCaptionSize,
                               ResourceText(IDS_SOUND_CAPTION).substr(0, SoundSessionBlock::kCaptionSize - 1));
    block->command1 = ID_PLAY_SEGMENT_BUTTON;
    block->command2 = ID_SHOW_SLOW_PALETTE;
    block->helpMessage = WM_SHOW_HELP_TOPIC;
    block->command3 = ID_PLAY_WORD_BUTTON;
    // Cleared before each send: the same block can be sent again, and a failure left from the last
    // time would show the dialog once more.
    block->openResult = 0;
    if (SoundWindow())
        ::SendMessage(SoundWindow(), WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(block));
    // The answer can be read at once because SendMessage returns only after the sound window has
    // handled the block.
    if (block->openResult == SoundSessionBlock::kOpenFailed) {
        mHost.NoteNoSoundShown();
        CDialog noSound(IDD_NO_SOUND, mHost.FrameWindow());
        noSound.DoModal();
    }
    // True says that the block was filled, not that the sound opened; Open asks for the delivery
    // state to learn that.
    return true;
}

// ---- The current word and its playback ----

QVDoc* SoundSession::OpenDocument() const
{
    QVDoc* document = mHost.GetTitleSession().Document();
    // A document whose title is not open counts as none, so callers need to test only one pointer.
    return document && document->IsTitleOpen() ? document : nullptr;
}

int SoundSession::CurrentItem() const
{
    QVDoc* document = OpenDocument();
    // -1 means that no title is open; WordHasSound refuses it like any negative item.
    return document ? document->GetCurrentItem().mItem : -1;
}

int SoundSession::CurrentSegment() const
{
    QVDoc* document = OpenDocument();
    if (!document || document->GetCurrentItem().mItem < 0)
        return -1;
    // The lookup can throw for an item the title does not hold; callers see -1, the same as for no
    // current word.
    try {
        return document->GetSegmentOfWord(document->GetCurrentItem().mItem);
    } catch (const std::exception&) {
        return -1;
    }
}

bool SoundSession::IsTitleRightToLeft() const
{
    QVDoc* document = OpenDocument();
    return document && GetLanguageTable().IsRightToLeft(document->GetTitleLanguage());
}

// ---- Title media step: the sound window's word and segment sound ----
bool SoundSession::HasWordSound(int word) const
{
    return SoundWindow() && ::SendMessage(SoundWindow(), WM_SOUND_HAS_WORD_SOUND, 0, static_cast<LPARAM>(word)) != 0;
}

bool SoundSession::HasSegmentSound(int segment) const
{
    return SoundWindow() &&
           ::SendMessage(SoundWindow(), WM_SOUND_HAS_SEGMENT_SOUND, 0, static_cast<LPARAM>(segment)) != 0;
}

// Judges by the document's record, while HasWordSound asks the sound window. The item must be a
// word with a sound reference of 0 or more; a reference of -1, a different item type or a failed
// lookup counts as silent.
bool SoundSession::WordHasSound(int item) const
{
    QVDoc* document = OpenDocument();
    if (!document || item < 0)
        return false;
    try {
        ItemRecord record;
        document->ExtractItem(item, record);
        return record.GetType() == kItemWord && record.GetSoundRef() >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool SoundSession::IsSoundBusy() const
{
    // Only the answer 1 counts as playing here, while the video check below accepts any answer
    // other than 0.
    return SoundWindow() && ::SendMessage(SoundWindow(), WM_SOUND_IS_PLAYING, 0, 0) == 1;
}

bool SoundSession::IsVideoPlaying() const
{
    return VideoControl() && ::SendMessage(VideoControl(), WM_VIDEO_IS_PLAYING, 0, 0) != 0;
}

bool SoundSession::IsActivityScreen() const
{
    const ScreenRow* row = FindScreen(mHost.GetCurrentViewId());
    // A view id without a row in the screen table counts as no activity screen.
    return row && row->activityScreen;
}

// Makes the play commands work as toggles. Sound that is playing is stopped and false tells the
// caller to start nothing; a playing video is stopped too, but the command goes on.
bool SoundSession::PassSoundGate()
{
    if (IsSoundBusy()) {
        mHost.StopPlayback();
        return false;
    }
    if (IsVideoPlaying())
        mHost.StopPlayback();
    return true;
}

// The mirror of PassSoundGate: sound is stopped and the command goes on, while a playing video is
// stopped and ends the command.
bool SoundSession::PassVideoGate()
{
    if (IsSoundBusy())
        mHost.StopPlayback();
    if (IsVideoPlaying()) {
        mHost.StopPlayback();
        return false;
    }
    return true;
}

void SoundSession::SendSoundStop()
{
    // The id is itself the message number here, not the parameter of a WM_COMMAND.
    if (SoundWindow())
        ::SendMessage(SoundWindow(), ID_SOUND_STOP, 0, 0);
}

void SoundSession::SetStoryButton(int button, int state)
{
    if (Bars())
        Bars()->SetStoryButtonState(static_cast<FrameBars::StoryButton>(button), state);
}

// Tells only the story window; the document is not moved, so callers that need the new word at
// once move the document first. The message is posted, and the story window takes it after the
// present handler is done. The answer is 0 only while the frame closes, and 1 even without a story
// window.
int SoundSession::SetCurrentWord(int item)
{
    if (mHost.IsClosing())
        return 0;
    if (mHost.GetStoryWindow() && mHost.GetStoryWindow()->GetSafeHwnd())
        mHost.GetStoryWindow()->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(item), 0);
    return 1;
}

void SoundSession::PlayCurrentWord() { PlayWord(CurrentItem()); }

void SoundSession::PlayWord(int item)
{
    // A current item of -1 ends here as well, because WordHasSound refuses it.
    if (!mHost.IsSoundAvailable() || !WordHasSound(item)) {
        SetStoryButton(static_cast<int>(FrameBars::StoryButton::NextWord), 0);
        mHost.RestoreFocus();
        return;
    }
    if (Screen())
        Screen()->SetControlState2(1);
    if (auto* translation = Translation())
        translation->SetWordPlayState(1);
    // A playing video keeps its sound: the word is not started and the story button stays as it
    // was. A sound window that is already busy is not interrupted either.
    if (!IsVideoPlaying()) {
        SetStoryButton(static_cast<int>(FrameBars::StoryButton::CurrentWord), 1);
        // The two parameters are the first and last item, so the same item twice plays a single
        // word.
        if (SoundWindow() && !IsSoundBusy())
            ::SendMessage(SoundWindow(), WM_SOUND_PLAY_WORDS, static_cast<WPARAM>(item), static_cast<LPARAM>(item));
    }
    mHost.RestoreFocus();
}

void SoundSession::PlayCurrentSegment()
{
    if (!mHost.IsSoundAvailable())
        return;
    const int segment = CurrentSegment();
    // Uses the message handler with equal ends, so mPlayingSegments is not set and playback stops
    // after this one segment. The handler passes the sound gate itself.
    OnPlaySegments(static_cast<WPARAM>(segment), static_cast<LPARAM>(segment));
}

// False covers no open title, a step the document refuses and a lookup that throws. Callers treat
// all three as the end of the title.
bool SoundSession::MoveCurrent(bool bySegment, bool forward)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return false;
    try {
        if (bySegment)
            return forward ? document->GoToNextSegment() : document->GoToPreviousSegment();
        return forward ? document->GoToNextWord() : document->GoToPreviousWord();
    } catch (const std::exception&) {
        return false;
    }
}

void SoundSession::StepWord(bool forward)
{
    using Button = FrameBars::StoryButton;
    // A press while sound is playing only stops it; the current word does not move.
    if (!PassSoundGate()) {
        mHost.RestoreFocus();
        return;
    }
    if (!MoveCurrent(false, forward)) {
        SendSoundStop();
        mHost.RestoreFocus();
        return;
    }
    const bool rightToLeft = IsTitleRightToLeft();
    // The story window takes the word later, but PlayCurrentWord reads it from the document, which
    // MoveCurrent has already moved.
    SetCurrentWord(CurrentItem());
    PlayCurrentWord();
    // The buttons go by direction on the screen, not in the text. A forward step lights NextWord
    // in a left-to-right title and PreviousWord in a right-to-left one.
    const bool towardsNext = forward != rightToLeft;
    SetStoryButton(static_cast<int>(towardsNext ? Button::NextWord : Button::PreviousWord), 1);
    // PlayWord has just shown the current-word button as pressed. After a forward step that is
    // taken back, so that the step button is the one left pressed.
    if (forward && mHost.IsSoundAvailable() && WordHasSound(CurrentItem())) {
        if (rightToLeft) {
            if (Screen())
                Screen()->SetControlState2(0);
            SetStoryButton(static_cast<int>(Button::PreviousWord), 1);
        } else {
            if (Screen()) {
                Screen()->SetControlState6(0);
                Screen()->SetControlState2(0);
            }
            SetStoryButton(static_cast<int>(Button::CurrentWord), 0);
            SetStoryButton(static_cast<int>(Button::NextWord), 1);
        }
    }
    mHost.RestoreFocus();
}

void SoundSession::StepSegment(bool forward)
{
    using Button = FrameBars::StoryButton;
    if (!PassSoundGate()) {
        mHost.RestoreFocus();
        return;
    }
    // With no segment to move to, whatever still sounds is stopped and the buttons stay as they
    // are.
    if (!MoveCurrent(true, forward)) {
        SendSoundStop();
        mHost.RestoreFocus();
        return;
    }
    const bool rightToLeft = IsTitleRightToLeft();
    const Button button = (forward != rightToLeft) ? Button::NextSegment : Button::PreviousSegment;
    SetCurrentWord(CurrentItem());
    // A step back skips the state choice below: its button is shown pressed whether or not there
    // is sound, and PlayCurrentSegment returns by itself without sound.
    if (!forward) {
        PlayCurrentSegment();
        SetStoryButton(static_cast<int>(button), 1);
        mHost.RestoreFocus();
        return;
    }
    int buttonState = 0;
    int screenState = 0;
    if (mHost.IsSoundAvailable()) {
        PlayCurrentSegment();
        buttonState = 1;
    } else {
        // Without sound the step button only shows whether a further step is possible: with a last
        // segment of 12 it is disabled (4) on segment 12 and normal (0) on 11. The document is
        // still open here, since MoveCurrent succeeded.
        buttonState = CurrentSegment() >= OpenDocument()->GetLastSegment() ? 4 : 0;
        screenState = 4;
    }
    SetStoryButton(static_cast<int>(button), buttonState);
    if (Bars())
        Bars()->SetVideoSegmentStepButtonsState(buttonState);
    if (Screen())
        Screen()->SetControlState5(buttonState);
    // This panel takes screenState, not the buttons' state: 0 with sound and 4, disabled, without.
    if (auto* translation = Translation())
        translation->SetSegmentPlayState(screenState);
    mHost.RestoreFocus();
}

void SoundSession::OnPreviousWord() { StepWord(false); }
void SoundSession::OnNextWord() { StepWord(true); }
void SoundSession::OnPreviousSegment() { StepSegment(false); }
void SoundSession::OnNextSegment() { StepSegment(true); }

void SoundSession::OnPlayWordCommand()
{
    // PlayCurrentWord has no gate of its own, so a second press has to be turned into a stop here.
    if (PassSoundGate())
        PlayCurrentWord();
    mHost.RestoreFocus();
}

void SoundSession::PlaySegmentButtons()
{
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::CurrentSegment), 1);
    if (Screen())
        Screen()->SetControlState1(1);
    if (auto* translation = Translation())
        translation->SetSegmentPlayState(1);
}

void SoundSession::OnPlaySegmentCommand()
{
    if (PassSoundGate()) {
        PlaySegmentButtons();
        PlayCurrentSegment();
        PlaySegmentButtons();
    }
    mHost.RestoreFocus();
}

void SoundSession::PlayWordsToEnd()
{
    QVDoc* document = OpenDocument();
    // The gate stands last because it stops what is playing; without a title or sound, the command
    // must leave that alone.
    if (!document || !mHost.IsSoundAvailable() || !PassSoundGate())
        return;
    mPlayingWords = true;
    const int item = CurrentItem();
    SetCurrentWord(item);
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllWords), 1);
    if (auto* translation = Translation())
        translation->SetWordPlayState(1);
    // Hands over the whole range from the current word to the last valid item.
    if (SoundWindow())
        ::SendMessage(SoundWindow(), WM_SOUND_PLAY_WORDS, static_cast<WPARAM>(item),
                      static_cast<LPARAM>(document->GetLastValidItem()));
}

void SoundSession::OnPlayWordsToEnd()
{
    PlayWordsToEnd();
    mHost.RestoreFocus();
}

void SoundSession::PlaySegmentsToEnd()
{
    QVDoc* document = OpenDocument();
    if (!document || !mHost.IsSoundAvailable() || !PassSoundGate())
        return;
    mPlayingSegments = true;
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 1);
    if (auto* translation = Translation())
        translation->SetSegmentPlayState(1);
    // Posted, so the sound window starts the run only after this handler has returned. The range
    // goes from the current segment to the last one.
    if (SoundWindow())
        ::PostMessage(SoundWindow(), WM_SOUND_PLAY_SEGMENTS_POSTED, static_cast<WPARAM>(CurrentSegment()),
                      static_cast<LPARAM>(document->GetLastSegment()));
}

void SoundSession::OnPlaySegmentsToEnd()
{
    PlaySegmentsToEnd();
    mHost.RestoreFocus();
}

// Ends only the run of words. mPlayingSegments stays as it is and is cleared elsewhere, for
// example in OnSoundRangeDone.
void SoundSession::OnPlayButtonsOff()
{
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllWords), 0);
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 0);
    if (auto* translation = Translation()) {
        translation->SetWordPlayState(0);
        translation->SetSegmentPlayState(0);
    }
    mPlayingWords = false;
}

void SoundSession::OnStopCommand() { mHost.StopPlayback(true); }

void SoundSession::OnTakeScored()
{
    // Passed on to the screen's window as a posted command, so this handler returns before the
    // screen acts on it.
    if (Screen())
        Screen()->GetScreenWindow()->PostMessage(WM_COMMAND, ID_TAKE_SCORED, 0);
}

LRESULT SoundSession::OnPlayWordMessage(WPARAM, LPARAM lParam)
{
    // The item comes in lParam. There is no gate here, so a request during playback does not stop
    // the sound; PlayWord just starts nothing.
    PlayWord(static_cast<int>(lParam));
    return 1;
}

LRESULT SoundSession::OnPlaySegments(WPARAM wParam, LPARAM lParam)
{
    const int first = static_cast<int>(wParam);
    const int last = static_cast<int>(lParam);
    QVDoc* document = OpenDocument();
    // A request while sound is playing counts as a stop: the gate halts the sound and the new
    // range is dropped.
    if (document && PassSoundGate() && mHost.IsSoundAvailable()) {
        // The gate has already asked a playing video to stop; if it still reports that it plays,
        // it is stopped again and the range is not started.
        if (IsVideoPlaying()) {
            mHost.StopPlayback();
        } else {
            try {
                const int word = document->GetWordFromSegmentAndOffset(first, 0);
                // The first word decides for the whole range: when it has no sound, nothing is
                // played and the current word stays where it is.
                if (WordHasSound(word)) {
                    document->SetCurrentItem(word);
                    SetCurrentWord(word);
                    // Only a real range counts as a run: 5 to 9 sets mPlayingSegments, 5 to 5
                    // plays one segment and leaves it alone.
                    if (first < last) {
                        if (auto* translation = Translation())
                            translation->SetSegmentPlayState(1);
                        SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 1);
                        mPlayingSegments = true;
                    }
                    if (SoundWindow())
                        ::PostMessage(SoundWindow(), WM_SOUND_PLAY_SEGMENTS_POSTED, wParam, lParam);
                }
            } catch (const qvdoc_error& error) {
                MessageBox(mHost.FrameWindow()->m_hWnd, error.what(), "", MB_OK);
            }
        }
    }
    mHost.RestoreFocus();
    return 1;
}

// ---- Reports of the story window ----

LRESULT SoundSession::OnStoryCurrentWordChanged(WPARAM wParam, LPARAM)
{
    // OnAdvanceSegment has already refreshed the display for its own move. Its echo is dropped
    // once, because handling it as a new move would stop the segments that are playing.
    if (mEchoPending) {
        mEchoPending = false;
        return 1;
    }
    if (!IsActivityScreen()) {
        // Kept in a local because the field is cleared before the choice below: a run of segments
        // gets a 250 ms timer, a busy video gets its continuous flag set after the stop.
        const bool segmentsWerePlaying = mPlayingSegments;
        const bool videoBusy = VideoControl() && ::SendMessage(VideoControl(), WM_VIDEO_IS_BUSY, 0, 0) != 0;
        if (segmentsWerePlaying || videoBusy) {
            mPlayingSegments = false;
            mHost.StopPlayback();
            if (segmentsWerePlaying)
                mHost.FrameWindow()->SetTimer(TIMER_PLAY_PENDING_SEGMENT, 250);
            else
                mHost.GetSegmentVideo().SetContinuousVideo(1);
        }
    }
    OnCurrentWordChanged(static_cast<int>(wParam));
    return 1;
}

LRESULT SoundSession::OnStoryWordDoubleClicked(WPARAM wParam, LPARAM)
{
    // A double click during the video only stops it; the word is neither taken nor played.
    if (IsVideoPlaying()) {
        mHost.StopPlayback();
        return 1;
    }
    try {
        mPlayingSegments = false;
        OnCurrentWordChanged(static_cast<int>(wParam));
        // Plays the document's current item, not wParam, so the document must already stand on the
        // clicked word when this report arrives.
        PlayCurrentWord();
    } catch (const std::exception&) {
        // The title's media are no longer usable: the frame goes on with the text alone.
        mHost.ReleaseLostMedia();
    }
    return 1;
}

LRESULT SoundSession::OnGoToItem(WPARAM wParam, LPARAM)
{
    const int item = static_cast<int>(wParam);
    // The document takes the word at once: the sender goes on with it as the current word (an
    // exercise plays it and checks the answer against it) before the story window takes the post.
    if (QVDoc* document = OpenDocument()) {
        try {
            document->SetCurrentItem(item);
            // The story window's report of this word is the echo of this move: it must not stop
            // what the sender starts with the word meanwhile (an exercise plays it at once).
            mLastItemSeen = item;
            // Read after the document has moved, so it is the new word's segment.
            // OnCurrentWordChanged stops the sound window unless both last-seen values match.
            mLastSegmentSeen = CurrentSegment();
        } catch (const std::exception&) {
            // Not an item of the title: the story window decides what becomes current.
        }
    }
    // Posted even when the document refused the item.
    SetCurrentWord(item);
    mHost.RestoreFocus();
    return 1;
}

LRESULT SoundSession::OnStoryWordReply(WPARAM wParam, LPARAM)
{
    // Leaves the document alone; the word goes on to the story window just as the sound window
    // sent it.
    if (mHost.GetStoryWindow() && mHost.GetStoryWindow()->GetSafeHwnd())
        mHost.GetStoryWindow()->PostMessage(WM_STORY_GO_TO_WORD, wParam, 0);
    return 1;
}

LRESULT SoundSession::OnSegmentReached(WPARAM wParam, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return 0;
    try {
        // The document moves first, because the item posted below is read back from it. A segment
        // that the title does not hold is answered with 1 and changes nothing.
        document->GoToSegment(static_cast<int32_t>(wParam));
    } catch (const std::exception&) {
        return 1;
    }
    if (mHost.GetStoryWindow() && mHost.GetStoryWindow()->GetSafeHwnd())
        mHost.GetStoryWindow()->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(CurrentItem()), 0);
    return 1;
}

// ---- Reports of the sound window ----

LRESULT SoundSession::OnSoundNextWord(WPARAM, LPARAM)
{
    // The sound window gets the new item as the answer, or -1 when there is no further word.
    if (!MoveCurrent(false, true))
        return -1;
    SetCurrentWord(CurrentItem());
    return CurrentItem();
}

LRESULT SoundSession::OnAdvanceSegment(WPARAM, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return -1;
    if (MoveCurrent(true, true)) {
        // Set before the word is posted, so that the story window's report of this move finds it.
        mEchoPending = true;
        SetCurrentWord(CurrentItem());
        if (Screen())
            Screen()->OnCurrentItemChanged(CurrentSegment());
        UpdateWordDisplayAfterAdvance();
    } else {
        // No segment follows: the marker notes the end of the title and the video side is told
        // that playback stopped.
        mSegmentMarker = 1;
        mHost.GetSegmentVideo().OnVideoStoppedCore(false);
    }
    mHost.RestoreFocus();
    // At the end of the title this is the segment that was current before, not -1.
    return CurrentSegment();
}

// Three cases meet here. In a run of segments the video control shows the new segment. In
// continuous video nothing is stopped or shown. Otherwise playback is stopped, and an activity
// screen then keeps its panels and counters as they are.
void SoundSession::UpdateWordDisplayAfterAdvance()
{
    if (!mHost.GetSegmentVideo().ContinuousVideo() && !mPlayingSegments)
        mHost.StopPlayback();
    if (mPlayingSegments) {
        if (VideoControl())
            mHost.GetSegmentVideo().SetSegmentVideoState(
                static_cast<int>(::SendMessage(VideoControl(), WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment())));
    } else if (!mHost.GetSegmentVideo().ContinuousVideo()) {
        if (IsActivityScreen())
            return;
        mHost.StopPlayback();
    }
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp()))
        grammar->ClearText();
    if (auto* translation = Translation()) {
        translation->ClearTexts();
        translation->UpdateForWord(1, CurrentItem());
    }
    QVDoc* document = OpenDocument();
    if (!document || !Bars())
        return;
    // The counters show the word's offset within its segment, not its number in the title.
    const int offset = document->GetWordOffsetOfItem(CurrentItem());
    Bars()->SetStoryCounter(offset, CurrentSegment());
    Bars()->SetVideoCounter(offset, CurrentSegment());
}

LRESULT SoundSession::OnSoundRangeDone(WPARAM wParam, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!Screen() || !document)
        return 0;
    Screen()->StopActivity();
    if (auto* translation = Translation())
        translation->EnableSoundButtons();
    const int item = CurrentItem();
    const int segment = CurrentSegment();
    // Reaching the last segment or the last word ends the matching run and sets its marker to 1,
    // which the button updates below read. A marker is not set back here; SetPositionMarkers does
    // that on the next move.
    if (segment >= document->GetLastSegment()) {
        mPlayingSegments = false;
        mSegmentMarker = 1;
    }
    if (item >= document->GetLastValidItem()) {
        mPlayingWords = false;
        mItemMarker = 1;
    }
    mHost.UpdateVideoButtons();
    // The segment marker goes in with 100 added, so -1, 0 and 1 arrive as 99, 100 and 101. The
    // other calls pass it plain.
    if (Bars())
        Bars()->UpdateStoryNavButtons(document->GetWordOffsetOfItem(item), segment, mSegmentMarker + 100, mItemMarker,
                                      WordHasSound(item));
    UpdateLessonButtons(item, segment);
    // While the sound window is still playing, only the buttons are updated; the run goes on and
    // the screen gets no stop command.
    if (IsSoundBusy())
        return 1;
    // A wParam of 0 ends the run of segments even before the last segment.
    if (wParam == 0)
        mPlayingSegments = false;
    // An activity screen keeps the focus where it is.
    if (!IsActivityScreen())
        mHost.RestoreFocus();
    Screen()->GetScreenWindow()->PostMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
    return 1;
}

// ---- Slow sound and word spacing ----

void SoundSession::ApplySlowSound(bool on)
{
    // Both fields change together here but serve different questions: mSlowSound drives the
    // toggle, the menu check and OnGetSlowSound, while mSlowSoundSent answers the sound window in
    // OnSlowSoundWanted.
    mSlowSound = on;
    mSlowSoundSent = on;
    if (Screen())
        Screen()->SetSlowSoundState(on);
    // The sound window takes the flag in lParam, the palette below in wParam.
    if (SoundWindow())
        ::SendMessage(SoundWindow(), WM_SET_SLOW_SOUND, 0, on ? 1 : 0);
    if (Bars() && Bars()->SlowSoundPalette() && Bars()->SlowSoundPalette()->GetSafeHwnd())
        Bars()->SlowSoundPalette()->SendMessage(WM_SLOWCTL_SET_TOGGLE, on ? 1 : 0, 0);
}

LRESULT SoundSession::OnSetSlowSound(WPARAM, LPARAM lParam)
{
    ApplySlowSound(lParam != 0);
    return 1;
}

void SoundSession::OnToggleSlowSound() { ApplySlowSound(!mSlowSound); }

void SoundSession::OnUpdateToggleSlowSound(CCmdUI* cmdUI) { cmdUI->SetCheck(mSlowSound ? 1 : 0); }

void SoundSession::OnSlowSoundPalette()
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (Bars() && prefs)
        Bars()->ToggleSlowSoundPalette(prefs->mSlowFactor);
}

void SoundSession::OnWordSpacePalette()
{
    if (Bars())
        Bars()->ToggleWordSpacingPalette();
}

LRESULT SoundSession::OnSlowSpeedChanged(WPARAM wParam, LPARAM)
{
    // The sender adds 100 to the speed: a wParam of 80 means -20, 100 means 0 and 130 means 30.
    const int speed = static_cast<int>(wParam) - 100;
    if (LearnerPreferences* prefs = mHost.GetLearnerPreferences())
        prefs->mSlowFactor = speed;
    // Written into the shared block as well as the preferences, so both hold the same speed.
    // Nothing is saved to a file here.
    if (mBlock)
        mBlock->slowSoundSpeed = speed;
    return 1;
}

LRESULT SoundSession::OnWordSpacingChanged(WPARAM wParam, LPARAM)
{
    // Arrives as it is, without the offset of 100 that the slow speed has. Two messages lead here.
    const int spacing = static_cast<int>(wParam);
    if (LearnerPreferences* prefs = mHost.GetLearnerPreferences())
        prefs->mWordSpacing = spacing;
    if (mBlock)
        mBlock->timeBetweenWords = spacing;
    return 1;
}

LRESULT SoundSession::OnGetSlowSound(WPARAM, LPARAM) { return mSlowSound ? 1 : 0; }

LRESULT SoundSession::OnSlowSoundWanted(WPARAM, LPARAM)
{
    // The high bit of GetKeyState means that the key is down, so holding Ctrl asks for slow sound
    // without changing the toggle.
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool screenControl = Screen() && Screen()->GetCtrlState();
    // The view test applies to all three conditions: the conversation screen gets 0 even while
    // Ctrl is held.
    return (control || screenControl || mSlowSoundSent) && mHost.GetCurrentViewId() != VIEW_CONVERSATION ? 1 : 0;
}

// ---- The lesson controls ----

void SoundSession::SetPositionMarkers(int item, int segment)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    // -1 is the start, 0 the middle and 1 the end. With a last segment of 9, segment 0 gives -1, 4
    // gives 0 and 9 gives 1. The start is tested first, so a title whose only segment is 0 gives
    // -1. Items follow the same rule between the first and last valid item.
    mSegmentMarker = segment <= 0 ? -1 : (segment >= document->GetLastSegment() ? 1 : 0);
    mItemMarker = item <= document->GetFirstValidItem() ? -1 : (item >= document->GetLastValidItem() ? 1 : 0);
}

bool SoundSession::ResetLessonControls(bool refocus)
{
    // Done before the screen test, so an introduction video stops even when there is no current
    // screen.
    if (mHost.IsIntroVideoPlaying())
        mHost.StopIntroVideo();
    if (!Screen())
        return false;
    Screen()->GetScreenWindow()->PostMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
    // The run flags are cleared before the video and sound windows are told to stop, so a report
    // that comes in meanwhile finds no run to resume.
    mPlayingWords = false;
    mPlayingSegments = false;
    mHost.GetSegmentVideo().SetContinuousVideo(0);
    mHost.GetSegmentVideo().StopStepping();
    if (VideoControl())
        ::SendMessage(VideoControl(), WM_VIDEO_STOP, 0, 0);
    if (Bars())
        Bars()->SetStorySoundAvailable(mHost.IsSoundAvailable());
    QVDoc* document = OpenDocument();
    // Markers, counters and lesson buttons are worked out again only with both a sound window and
    // an open title; otherwise they keep their last state.
    if (SoundWindow() && document) {
        SendSoundStop();
        if (Bars())
            Bars()->SetStorySoundAvailable(mHost.IsSoundAvailable());
        const int item = CurrentItem();
        const int segment = CurrentSegment();
        // Must come before the button updates below, which read both markers.
        SetPositionMarkers(item, segment);
        const int offset = document->GetWordOffsetOfItem(item);
        if (Bars()) {
            Bars()->UpdateStoryNavButtons(offset, segment, mSegmentMarker, mItemMarker, WordHasSound(item));
            Bars()->SetVideoCounter(offset, segment);
        }
        UpdateLessonButtons(item, segment);
    }
    if (!Bars() && !document)
        return false;
    // True only when the focus was really given back: the caller asked for it and the screen's
    // window is visible.
    if (refocus && Screen()->GetScreenWindow()->IsWindowVisible()) {
        mHost.RestoreFocus();
        return true;
    }
    return false;
}

void SoundSession::UpdateLessonButtons(int item, int segment)
{
    // Asked once, so the screen's and the translation panel's segment buttons follow the same
    // answer.
    const bool busy = IsSoundBusy();
    // Without sound the buttons are left as they are, not disabled here.
    if (!mHost.IsSoundAvailable())
        return;
    const bool wordPlayable = WordHasSound(item);
    const bool segmentPlayable = segment >= 0;
    if (Bars()) {
        Bars()->EnableVideoSegmentButtons(wordPlayable, segmentPlayable);
        // 0 shows the button as normal and 4 as disabled. A segment counts as playable as soon as
        // there is one; a word also needs its own sound.
        Bars()->SetStoryButtonState(FrameBars::StoryButton::CurrentWord, wordPlayable ? 0 : 4);
        Bars()->SetStoryButtonState(FrameBars::StoryButton::CurrentSegment, segmentPlayable ? 0 : 4);
    }
    if (Screen()) {
        Screen()->SetControlState2(wordPlayable ? 0 : 4);
        // A segment still playing keeps the screen's segment button as it is.
        if (!busy)
            Screen()->SetControlState1(segmentPlayable ? 0 : 4);
    }
    // The two marker tests allow a step to the next word or segment unless the title's end is
    // reached, so the markers must be up to date before this method is called.
    if (auto* translation = Translation())
        translation->SetSoundButtonsState(wordPlayable, mItemMarker != 1, segmentPlayable && !busy,
                                          mSegmentMarker != 1);
}

void SoundSession::OnCurrentWordChanged(int item)
{
    if (mHost.GetTimeStats())
        mHost.GetTimeStats()->NoteActivity();
    // The help panels are updated before the document test below, so they hear of the item even
    // when no title is open.
    if (auto* translation = Translation())
        translation->UpdateForWord(1, item);
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp()))
        grammar->UpdateForWord(item, OpenDocument());
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->UpdateForWord(item);
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    const int segment = CurrentSegment();
    const int offset = document->GetWordOffsetOfItem(item);
    // A playing video is stopped in any case. The sound window is stopped only when the word or
    // segment differs from the last one seen, so a repeated report does not cut off sound just
    // started. Its wParam is 1 for a change of segment and 0 for a new word in the same one.
    if (IsVideoPlaying()) {
        mHost.StopPlayback();
    } else if (SoundWindow() && (item != mLastItemSeen || segment != mLastSegmentSeen)) {
        ::SendMessage(SoundWindow(), WM_SOUNDWINDOW_STOP_ALL, segment != mLastSegmentSeen ? 1 : 0, 0);
    }
    // Stored only after the comparison above, which needs the earlier values.
    mLastItemSeen = item;
    mLastSegmentSeen = segment;
    // Comes before the lesson and navigation buttons, which take their end-of-title state from the
    // markers.
    SetPositionMarkers(item, segment);
    if (mSegmentMarker == 1)
        mHost.ShowLessonCompleteButton();  // the end of the title
    // While the video steps or runs on, the lesson buttons keep their state instead of changing
    // with each word it passes.
    if (!mHost.GetSegmentVideo().IsStepping() && !mHost.GetSegmentVideo().ContinuousVideo())
        UpdateLessonButtons(item, segment);
    if (Bars())
        Bars()->UpdateStoryNavButtons(offset, segment, mSegmentMarker, mItemMarker, WordHasSound(item));
    if (Screen()) {
        // The arguments are the word's offset and its segment, not the two ends of a range. The
        // refresh follows because the screen needs both first.
        Screen()->SetSegmentRange(offset, segment);
        Screen()->RefreshAfterRange();
    }
    if (Bars())
        Bars()->SetVideoCounter(offset, segment);
    // The segment item needs only available sound and a segment; the word item also needs a sound
    // for this very word.
    mHost.UpdateSoundItemsForWord(mHost.IsSoundAvailable() && WordHasSound(item),
                                  mHost.IsSoundAvailable() && segment >= 0);
    const ScreenRow* screen = FindScreen(mHost.GetCurrentViewId());
    // The segment is left to a timer, which fires from the message loop after this method has
    // returned. Setting the same timer again replaces the waiting one, so quick moves do not pile
    // up.
    if (screen && screen->showsMovie && !mHost.GetSegmentVideo().ContinuousVideo())
        mHost.FrameWindow()->SetTimer(TIMER_SHOW_VIDEO_SEGMENT, 0);
    if (mHost.IsVideoEnabled())
        mHost.UpdateVideoButtons();
    // Not reached without an open title, so the bookmark state then stays as it was.
    mHost.UpdateBookmarkState(item);
}
