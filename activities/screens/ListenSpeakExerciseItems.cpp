// The items of an exercise: drawing the next one, playing the native recording, and checking a typed
// dictation answer.
#include "activities/screens/ListenSpeakExerciseWnd.h"

#include "QVData/QVDoc.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/AnswerEdit.h"
#include "activities/ElementPool.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "activities/screens/Z3GraphWindow.h"
#include "foundation/UnicodeCharDatabase.h"
#include "messages/ListMessages.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "messages/ExerciseMessages.h"
#include "platform/ui/MessageBox.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/PronunciationStoryCtl.h"
#include "messages/SoundMessages.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"

#include <cstdio>

namespace {

constexpr UINT IDS_ITEM_LIMIT_REACHED = 35497;
constexpr WPARAM kAllSound = static_cast<WPARAM>(-1);
constexpr LPARAM kAllSoundL = -1;

// What the answer check leaves out at the ends of both texts.
bool IsEndFiller(char16_t unit)
{
    // Digits count too, so "3. Hello!" is compared as "Hello"; inside the text nothing is left
    // out.
    return UnicodeCharDatabase::IsPunctuationOrSymbol(unit) || UnicodeCharDatabase::IsWhitespace(unit) ||
           UnicodeCharDatabase::IsNumber(unit);
}

// Narrows the range [first, last) from the front and, when `end` is set, from the back. Both loops
// stop when the range is empty, so a text of filler alone gives an empty string.
UnicodeString TrimFiller(const UnicodeString& text, bool end)
{
    int first = 0;
    int last = static_cast<int>(text.GetLength());
    while (first < last && IsEndFiller(text.GetAt(static_cast<uint32_t>(first))))
        ++first;
    while (end && last > first && IsEndFiller(text.GetAt(static_cast<uint32_t>(last - 1))))
        --last;
    UnicodeString out;
    text.Mid(first, last - first, out);
    return out;
}

}  // namespace

// Both texts go through the same trimming and upper-casing, so case and outer punctuation do not
// count. With "Anna: Hello there." expected and "hello there" typed, the whole texts differ; the
// part after the colon, " HELLO THERE", then loses its leading space and matches.
bool ListenSpeakExerciseWnd::AnswerMatches(const UnicodeString& typed, const UnicodeString& expected)
{
    UnicodeString answer = TrimFiller(typed, true);
    UnicodeString wanted = TrimFiller(expected, true);
    answer.MakeUpper();
    wanted.MakeUpper();
    if (answer == wanted)
        return true;
    // A sentence that opens with a speaker's name: the words after the first colon will do.
    const int colon = wanted.Find(u':');
    if (colon < 0)
        return false;
    UnicodeString after;
    wanted.Mid(colon + 1, static_cast<int>(wanted.GetLength()) - colon - 1, after);
    // The end was already trimmed with the whole sentence, so only the front is left to do.
    return TrimFiller(after, false) == answer;
}

void ListenSpeakExerciseWnd::LockAnswer(bool locked)
{
    if (mAnswerBox)
        mAnswerBox->SetLocked(locked);
}

// ---- The next item ----

void ListenSpeakExerciseWnd::NextItem()
{
    // The old item's mark is cleared before the sound test, so it goes even when the press does no
    // more than silence the sound.
    LockAnswer(true);
    mCheckResult = 0;
    if (m_hWnd)
        InvalidateRect(&mPictureRect, TRUE);
    if (::SendMessage(SoundWindow(), WM_SOUND_IS_PLAYING, 0, 0) != 0) {
        // The press only silences the sound.
        SoundCommand(ID_SOUND_STOP);
        return;
    }
    ToSound(WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
    SetButtonState(kPlayVoice, 4);
    mRecordingAvailable = 0;
    // The count is that of items already begun: with a limit of 10 the tenth item raises it to 10
    // and the next call ends the exercise. A limit of kEndingLimitBelow or more does not end it.
    if (mItemLimit < kEndingLimitBelow && mItemCount >= mItemLimit) {
        char text[512] = {};
        // The loaded text is the format and gets the item count as its one argument; what goes
        // past 511 characters is cut.
        std::snprintf(text, sizeof(text), LoadText(IDS_ITEM_LIMIT_REACHED).c_str(), mItemCount);
        AfxMessageBox(text);
        EndExercise();
        return;
    }
    ++mItemCount;
    if (mGraphHost)
        mGraphHost->Activate();
    FrameCommand(ID_USAGE_NOTICE);
    // A failed pick refills the pool and tries again, so an empty or used-up pool is filled here.
    // The exercise ends after kMaxPicks failures, or at the first one when mStop is set.
    for (int failures = 0;;) {
        const bool picked = IsWordKind() ? PickWord() : PickSentence();
        if (picked)
            break;
        ++failures;
        if (mStop || failures >= kMaxPicks) {
            EndExercise();
            return;
        }
        try {
            RebuildPool();
        } catch (const std::exception&) {
            // A fill that fails is one more failed pick; the pool keeps what it found.
        }
    }
    if (mStoryBar)
        mStoryBar->SetCounterText(mCurrentWordOffset, mCurrentSegment);
    if (!IsDictation())
        return;
    if (mAnswerBox) {
        mAnswerBox->SetText(u"");
        mAnswerBox->SetFocus();
    }
    mEnterAction = 1;
    SetButtonState(kContinue, 0);
    SetButtonState(kCheck, 0);
}

bool ListenSpeakExerciseWnd::PickWord()
{
    ToSound(WM_SOUNDWINDOW_STOP_ALL, kAllSound, kAllSoundL);
    try {
        if (!mPool || mPool->Size() == 0)
            return false;
        int32_t element = -1;
        bool sounded = false;
        // Draws leave the element in the pool, so one without a sound can come up again; the limit
        // on draws keeps the loop finite.
        for (int draw = 0; draw < kMaxSoundDraws && !sounded; ++draw) {
            element = mPool->PickRandom();
            sounded = ::SendMessage(SoundWindow(), WM_SOUND_HAS_WORD_SOUND, 0, element) != 0;
        }
        if (!sounded)
            return false;
        // Taken out before anything is shown, so it cannot be drawn again until the pool is
        // refilled, even when a later step fails.
        mPool->Remove(element);
        ::SendMessage(MainWindow(), WM_GOTO_ITEM, static_cast<WPARAM>(element), 0);
        // WM_GOTO_ITEM is sent, not posted, and has to come first: the panels and the calls below
        // read the document's current item.
        if (mTextWindow)
            mTextWindow->UpdateTexts(element);
        mDoc.CheckCurrentItem();
        UnicodeString word;
        mDoc.GetRecordText(mDoc.GetCurrentItem(), word);
        mDoc.CheckCurrentItem();
        // The dictation layout hides this control, so the word does not give the answer away.
        if (mElementText)
            mElementText->SetText(word.GetData());
        PlayNative();
        RefreshGraph();
        SetButtonState(kPlayNativeWord, 1);
        mAutoPlayed = 1;
        mStop = 0;
        ItemRecord record;
        mDoc.ExtractItem(element, record);
        mCurrentSegment = record.GetSegment();
        mCurrentWordOffset = mDoc.GetTheWordOffsetInSegment(record);
        return true;
    } catch (...) {
        return false;
    }
}

bool ListenSpeakExerciseWnd::PickSentence()
{
    ToSound(WM_SOUNDWINDOW_STOP_ALL, kAllSound, kAllSoundL);
    try {
        if (!mPool || mPool->Size() == 0)
            return false;
        // For the sentence kinds the pool holds segment numbers, and the segment's first word, at
        // offset 0, stands for it as the document's item. No test for a recording is made here.
        const int32_t segment = mPool->PickRandom();
        mCurrentSegment = segment;
        mCurrentWordOffset = 0;
        mPool->Remove(segment);
        const int32_t item = mDoc.GetWordFromSegmentAndOffset(segment, 0);
        ItemRecord record;
        mDoc.ExtractItem(item, record);
        UnicodeString text;
        mDoc.GetSegmentText(record.GetSegment(), text);
        if (mElementText)
            mElementText->SetText(text.GetData());
        ::SendMessage(MainWindow(), WM_GOTO_ITEM, static_cast<WPARAM>(item), 0);
        if (mTextWindow)
            mTextWindow->UpdateTexts(item);
        PlayNative();
        RefreshGraph();
        SetButtonState(kPlayNativeSentence, 1);
        mAutoPlayed = 1;
        mStop = 0;
        return true;
    } catch (const std::exception&) {
        // mStop makes NextItem end after this one message instead of retrying and perhaps showing
        // it again. Other exceptions are silent and count as an ordinary failed pick.
        AfxMessageBox(LoadText(IDS_NOTHING_TO_PRACTISE).c_str());
        mStop = 1;
        return false;
    } catch (...) {
        return false;
    }
}

void ListenSpeakExerciseWnd::PlayNative() { FrameCommand(IsWordKind() ? ID_PLAY_WORD_BUTTON : ID_PLAY_SEGMENT_BUTTON); }

void ListenSpeakExerciseWnd::RefreshGraph()
{
    if (mGraphHost)
        mGraphHost->ShowMode();
    ToSound(WM_PAINT, 0, 0);
}

// ---- Checking a dictation ----

void ListenSpeakExerciseWnd::CheckSpelling()
{
    if (!IsDictation())
        return;
    const int32_t item = mDoc.GetCurrentItem().mItem;
    // Shown whether the answer is right or wrong; the next UpdateTexts hides it again.
    if (mTextWindow)
        mTextWindow->RevealAnswer(item);
    UnicodeString typed;
    if (mAnswerBox)
        mAnswerBox->GetText(typed);
    UnicodeString expected;
    mDoc.CheckCurrentItem();
    if (mKind == kWordDictation)
        mDoc.GetRecordText(mDoc.GetCurrentItem(), expected);
    else
        mDoc.GetSegmentText(mDoc.GetCurrentItem().GetSegment(), expected);
    // A wrong answer leaves the item and the typed text as they are and does not play the
    // recording.
    if (!AnswerMatches(typed, expected)) {
        mEnterAction = 1;
        SetButtonState(kContinue, 0);
        SetButtonState(kCheck, 0);
        ShowAnswerPicture(-1);
        return;
    }
    PlayNative();
    SetButtonState(kPlayNativeWord, 1);
    SetButtonState(kPlayNativeSentence, 1);
    if (mAnswerBox)
        mAnswerBox->SetFocus();
    mEnterAction = 0;
    SetButtonState(kCheck, 0);
    ShowAnswerPicture(1);
}

// Keeps the result for OnPaint and also draws at once, without waiting for a repaint. Callers pass
// 1 or -1; a 0 would draw the wrong-answer picture here but none in OnPaint.
void ListenSpeakExerciseWnd::ShowAnswerPicture(int result)
{
    mCheckResult = result;
    Image* picture = result > 0 ? mRightPicture.get() : mWrongPicture.get();
    if (!m_hWnd || !picture)
        return;
    CClientDC dc(this);
    const RECT source{0, 0, picture->GetWidth(), picture->GetHeight()};
    // mPictureRect has the right-answer picture's size, so the other one is stretched to it.
    picture->StretchDraw(&dc, mPictureRect, source, SRCCOPY);
}
