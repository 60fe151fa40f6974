/*
 * Plays a title's words and segments, singly or in runs, on request by window message. A request
 * fetches bytes from the delivery, decodes them to a wave, puts that in the native palette and
 * plays it or a slowed copy. The playback-done message then drives the rest: mPlayMode tells its
 * handler whether to wait for the next word, play the prefetched segment or finish. mSequence
 * marks a run in progress, including the silent gaps between words. OnSoundOpen must supply the
 * session record before anything can play.
 */
#include "sound/SegmentPlayer.h"

#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "sound/NetworkSoundDelivery.h"
#include "sound/SlowSoundStretcher.h"
#include "sound/SoundDecoding.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The pause after a word of a word run: the word's length (plus 5 ms) scaled by the word
// spacing (35 is one word length), at least as long as a word of 800 ms would give, plus 300 ms;
// then doubled.
UINT WordPauseMs(const CWave& wave, int32_t wordSpacing)
{
    // A rate of 0 is replaced by 1 to keep the division below defined.
    const float rate = wave.GetFormat().nSamplesPerSec ? static_cast<float>(wave.GetFormat().nSamplesPerSec) : 1.0f;
    // A word of 1000 ms at spacing 35 gives d = 1005 and e of about 1005, so the pause is about 2
    // * 1305 = 2610 ms.
    const float d = static_cast<float>(wave.GetSampleCount()) * 1000.0f / rate + 5.0f;
    float e = static_cast<float>(wordSpacing) * d * 0.028571429f;
    // For short words the length cancels out: at spacing 35 a word of 400 ms gives 405 * 800 / 405
    // = 800, and so does one of 100 ms. The pause is then about 2200 ms.
    if (d < 800.0f)
        e = e * 800.0f / d;
    return static_cast<UINT>(2 * static_cast<int>(e + 300.0f));
}

}  // namespace

BEGIN_MESSAGE_MAP(SegmentPlayer, CWnd)
ON_MESSAGE(WM_SOUND_PLAY_WORDS, OnPlayWords)
ON_MESSAGE(WM_SOUND_PLAY_SEGMENTS_POSTED, OnPlaySegments)
ON_COMMAND(ID_SOUND_STOP, OnStopCommand)
ON_MESSAGE(WM_SOUND_IS_PLAYING, OnIsPlaying)
ON_MESSAGE(WM_SOUND_OPEN, OnSoundOpen)
ON_MESSAGE(WM_SOUND_MEDIA_MISSING, OnMediaMissing)
ON_MESSAGE(WM_SOUND_GET_DELIVERY_STATE, OnGetDeliveryState)
ON_MESSAGE(WM_SOUND_CLOSE, OnSoundClose)
ON_MESSAGE(WM_SOUND_GET_MEDIA_STATE, OnGetMediaState)
ON_MESSAGE(WM_SOUND_RELOCATE_MEDIA, OnRelocateMedia)
ON_MESSAGE(WM_SOUND_GET_VERSION, OnGetVersion)
ON_MESSAGE(WM_SOUND_GET_SEGMENT_VERSION, OnGetSegmentVersion)
ON_MESSAGE(WM_SOUND_HAS_WORD_SOUND, OnHasWordSound)
ON_MESSAGE(WM_SOUND_HAS_SEGMENT_SOUND, OnHasSegmentSound)
ON_MESSAGE(WM_SERVER_UNREACHABLE, OnServerUnreachable)
ON_MESSAGE(MM_WOM_DONE, OnPlaybackDone)
ON_MESSAGE(WM_SOUND_DATA_READY, OnSoundDataReady)
ON_WM_TIMER()
END_MESSAGE_MAP()

SegmentPlayer::SegmentPlayer() = default;

SegmentPlayer::~SegmentPlayer()
{
    // The palettes were given a pointer to this window, so they go first, while its other members
    // still exist.
    mObjects = SoundObjects{};
    mDelivery.reset();
}

void SegmentPlayer::CreatePalettes()
{
    // Without a record the play requests do nothing, so the player stays silent until OnSoundOpen.
    mRecord = nullptr;
    mCurrentSegment = -1;
    mCurrentWord = -1;
    mPlayMode = kIdle;
    mSequence = false;
    ShowWindow(SW_HIDE);
    mDelivery.reset();
    mObjects.native = std::make_unique<SoundPalette>(this, 1);
    mObjects.learner = std::make_unique<SoundPalette>(this, 2);
    mObjects.slow = std::make_unique<SoundPalette>(this, 1);
}

// Asks the device and not mPlayMode; callers that must also catch the pause between two words of a
// run test mSequence as well.
bool SegmentPlayer::IsBusy() { return GetSoundDeviceState() != 0; }

LRESULT SegmentPlayer::ToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(mFrame, message, wParam, lParam);
}

void SegmentPlayer::ShowWait() { ::SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT)); }

void SegmentPlayer::ShowArrow() { ::SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW)); }

void SegmentPlayer::NameToWebClient()
{
    if (mWebClient)
        ::SendMessage(mWebClient, WM_WEB_SET_SOUND_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
}

// ---- sound objects ----

void SegmentPlayer::ReleaseNativeSounds()
{
    // The slow copy, the listening aids and the analysis derive from the native wave, so they are
    // dropped together with it; one left behind would belong to the previous sound.
    if (mObjects.native)
        mObjects.native->ReleaseWave();
    if (mObjects.slow)
        mObjects.slow->ReleaseWave();
    // 0 lies outside the range -100 to -10 that MakeSlowSound uses, so it matches no real factor.
    mObjects.slowFactor = 0;
    for (auto& palette : mObjects.nativeSide)
        if (palette)
            palette->ReleaseWave();
    if (mObjects.nativeAnalysis) {
        mObjects.nativeAnalysis.reset();
        OnAnalysisReleased();
    }
}

void SegmentPlayer::ReleaseLearnerSounds()
{
    if (mObjects.learner)
        mObjects.learner->ReleaseWave();
    for (auto& palette : mObjects.learnerSide)
        if (palette)
            palette->ReleaseWave();
    if (mObjects.learnerAnalysis) {
        mObjects.learnerAnalysis.reset();
        OnAnalysisReleased();
    }
}

// ---- opening and closing the title's sound ----

LRESULT SegmentPlayer::OnSoundOpen(WPARAM, LPARAM record)
{
    mMediaState = 0;
    // The record stays the sender's and is used through this pointer from now on, so it must
    // outlive its use here. A null record just closes the previous delivery.
    mRecord = reinterpret_cast<SoundSessionBlock*>(record);
    if (mDelivery) {
        mDelivery->Close();
        mDelivery.reset();
    }
    if (!mRecord)
        return 1;
    mMedia = MediaPartOf(*mRecord);
    if (mRecord->networkSound)
        mDelivery = std::make_unique<NetworkSoundDelivery>();
    else
        mDelivery = std::make_unique<LocalSoundDelivery>();
    mDelivery->SetTargetWindow(m_hWnd);
    mDelivery->SetServerNoticeWindow(mFrame);
    mDelivery->CreateDelivery(this);
    mWebClient = mMedia.webClientWindow;
    // OpenMedia runs only when mediaLevel is above 0. The resulting flag is what the play handlers
    // test, and the version below is read afterwards because opening the media can set it.
    mRecord->soundAvailable = mDelivery && mRecord->mediaLevel > 0 && mDelivery->OpenMedia(&mMedia) ? 1 : 0;

    const int version = mDelivery ? mDelivery->GetWordVersion() : 0;
    // The title's word version picks the preferred recording format: 602 tries type 1 first. If
    // that is not accepted, the loop takes the first type that is, in the order 2, 3, 4, 5, 0, 1.
    const int first = (version == 501 || version == 601) ? 3 : version == 602 ? 1 : 2;
    if (mObjects.learner && !mObjects.learner->SelectRecordingFormat(first)) {
        for (int type : {2, 3, 4, 5, 0, 1})
            if (mObjects.learner->SelectRecordingFormat(type))
                break;
    }
    return 1;
}

LRESULT SegmentPlayer::OnSoundClose(WPARAM, LPARAM)
{
    mPrefetched.reset();
    if (mDelivery)
        mDelivery->Close();
    // The delivery object and the record are kept; clearing the flag is what makes later play
    // requests do nothing.
    if (mRecord)
        mRecord->soundAvailable = 0;
    return 1;
}

// The web client names this window for its sound replies: the bytes belong to the delivery that
// asked for them. 0 (not taken) when there is none.
LRESULT SegmentPlayer::OnSoundDataReady(WPARAM length, LPARAM buffer)
{
    if (!mDelivery || !::IsWindow(mDelivery->m_hWnd))
        return 0;
    // Sent and not posted: the delivery picks the bytes up as soon as its own request returns, so
    // they must be there by then.
    return mDelivery->SendMessage(WM_SOUND_DATA_READY, length, buffer);
}

LRESULT SegmentPlayer::OnMediaMissing(WPARAM, LPARAM)
{
    // A nonzero media state also keeps PrefetchSegment from asking for more segments.
    mMediaState = 2;
    ToFrame(WM_SOUND_MEDIA_MISSING);
    return 1;
}

LRESULT SegmentPlayer::OnGetDeliveryState(WPARAM, LPARAM clearFirst)
{
    if (!mRecord)
        return 0;
    // With lParam 1 the query also switches the sound off, and the answer is then 0.
    if (clearFirst == 1)
        mRecord->soundAvailable = 0;
    return mRecord->soundAvailable;
}

LRESULT SegmentPlayer::OnGetMediaState(WPARAM, LPARAM) { return mMediaState; }

LRESULT SegmentPlayer::OnRelocateMedia(WPARAM, LPARAM)
{
    const HWND locator = mRecord ? mMedia.mediaLocatorWindow : HWND();
    mMediaState = ::SendMessage(locator, WM_LOCATE_MEDIA, 0, 0) ? 0 : 2;
    return 1;
}

LRESULT SegmentPlayer::OnGetVersion(WPARAM, LPARAM) { return mDelivery ? mDelivery->GetWordVersion() : 0; }

LRESULT SegmentPlayer::OnGetSegmentVersion(WPARAM, LPARAM) { return mDelivery ? mDelivery->GetSegmentVersion() : 0; }

LRESULT SegmentPlayer::OnHasWordSound(WPARAM, LPARAM item)
{
    if (!mRecord)
        return 0;
    // With no open source there is nothing to look the word up in, and the answer is 1.
    if (!mRecord->soundAvailable || !mDelivery)
        return 1;
    const LRESULT answer = mDelivery->HasWordSound(static_cast<int>(item)) ? 1 : 0;
    SendMessage(WM_SOUND_WORD_SOUND_STATE, 0, answer);
    return answer;
}

LRESULT SegmentPlayer::OnHasSegmentSound(WPARAM, LPARAM segment)
{
    if (!mRecord)
        return 0;
    if (!mRecord->soundAvailable || !mDelivery)
        return 1;
    return mDelivery->HasSegmentSound(static_cast<int>(segment)) ? 1 : 0;
}

LRESULT SegmentPlayer::OnServerUnreachable(WPARAM, LPARAM)
{
    mSequence = false;
    return 1;
}

LRESULT SegmentPlayer::OnIsPlaying(WPARAM, LPARAM) { return IsBusy() ? 1 : 0; }

// ---- requests ----

LRESULT SegmentPlayer::OnPlayWords(WPARAM first, LPARAM last)
{
    NameToWebClient();
    // A request that arrives during playback, or in the pause of a run, acts as a stop and does
    // not start the new word.
    if (IsBusy() || mSequence) {
        Stop();
        return 1;
    }
    mLastWord = static_cast<int>(last);
    const bool single = static_cast<LPARAM>(first) == last;
    mPlayMode = single ? kSingleWord : kWordRun;
    mSequence = !single;
    PlayWord(static_cast<int>(first));
    return 1;
}

LRESULT SegmentPlayer::OnPlaySegments(WPARAM wParam, LPARAM lParam)
{
    NameToWebClient();
    if (!mRecord)
        return 0;
    // -1 tells the caller that the title has no sound available, as against 0 for a request that
    // was not carried out.
    if (!mRecord->soundAvailable)
        return -1;
    if (IsBusy() || mSequence) {
        Stop();
        return 0;
    }
    // The range is clamped to the title: 3 to 99 with lastSegment 12 plays 3 to 12. The cast
    // through INT_PTR keeps a negative start negative, so that it is raised to 0.
    const int first = std::max(static_cast<int>(static_cast<INT_PTR>(wParam)), 0);
    const int last = std::min(static_cast<int>(lParam), static_cast<int>(mRecord->lastSegment));
    if (first > last)
        return 0;
    mLastSegment = last;
    if (first < last) {
        mPlayMode = kSegmentRun;
        mSequence = true;
        mNextSegment = first + 1;
    } else {
        mPlayMode = kSingleSegment;
        mSequence = false;
        mNextSegment = -1;
    }
    PlaySegment(first);
    // Tested again because PlaySegment calls Stop, which sets the mode to idle, when the first
    // segment cannot be fetched or decoded.
    if (mPlayMode == kSegmentRun)
        PrefetchSegment();
    return 1;
}

void SegmentPlayer::OnStopCommand() { Stop(); }

void SegmentPlayer::Stop()
{
    if (IsBusy() || mSequence) {
        // The state is cleared before the output stops, so a completion message caused by stopping
        // finds the idle mode and starts nothing.
        mSequence = false;
        KillTimer(kNextWordTimer);
        mPlayMode = kIdle;
        StopSoundOutput();
        ShowArrow();
        ToFrame(WM_COMMAND, ID_SOUND_STOPPED, 0);
    }
    // Done even when nothing was playing, since a failed fetch also ends up here and may leave an
    // earlier prefetched wave behind.
    mPrefetched.reset();
    mPlayMode = kIdle;
    ShowArrow();
}

// ---- fetching and playing ----

std::unique_ptr<CWave> SegmentPlayer::MakeWave(SoundBytes bytes, int version)
{
    auto wave = std::make_unique<CWave>();
    // The version sets the format that the decoder reads from the wave, so this comes before
    // decoding.
    SetSoundVersionFormat(version, *wave);
    wave->AttachBuffer(std::move(bytes.data));
    // AttachBuffer leaves the size unset, so it has to be given here.
    wave->SetSize(bytes.length);
    // Version 301 is used as it came, without decoding, one sample per byte: 8000 bytes become
    // 8000 samples with marks 0 and 7999.
    if (version == 301) {
        wave->SetFilled(wave->GetSize());
        return wave;
    }
    // The decoded sound is a separate wave; the encoded one is freed on return. Callers must check
    // for null.
    return DecodeToPcm(*wave, WAVE_FORMAT_PCM);
}

void SegmentPlayer::PlaySegment(int segment)
{
    if (!mRecord || !mRecord->soundAvailable || !mDelivery)
        return;
    const int previous = mCurrentSegment;
    mCurrentSegment = segment;
    ShowWait();
    // A repeated request skips fetching and decoding. The kind must match as well as the number,
    // because a word played in between (kind 1) has replaced the segment's wave.
    if (mPlayKind == 2 && segment == previous) {
        PlayCurrent(false);
        return;
    }
    ReleaseNativeSounds();
    SoundBytes bytes = mDelivery->GetSegmentSound(segment, segment);
    if (!bytes) {
        Stop();
        return;
    }
    auto wave = MakeWave(std::move(bytes), mDelivery->GetSegmentVersion());
    if (!wave) {
        Stop();
        return;
    }
    mPlayKind = 2;
    PlayWave(std::move(wave));
}

void SegmentPlayer::PlayWord(int word)
{
    if (!mRecord || !mRecord->soundAvailable || !mDelivery)
        return;
    const int previous = mCurrentWord;
    mCurrentWord = word;
    ShowWait();
    // Compares index entries and not item numbers, so two items that share one entry replay the
    // same sound. The test for previous >= 0 covers the first word, when there is no earlier one.
    if (mPlayKind == 1 && previous >= 0 && mDelivery->GetWordEntry(previous) == mDelivery->GetWordEntry(word)) {
        PlayCurrent(false);
        return;
    }
    ReleaseNativeSounds();
    SoundBytes bytes = mDelivery->GetWordSound(word);
    std::unique_ptr<CWave> wave = bytes ? MakeWave(std::move(bytes), mDelivery->GetWordVersion()) : nullptr;
    if (!wave) {
        // Nothing plays, so no completion would ever move a run on: the run ends here (also when
        // the word was to be the run's last, the title's last word).
        if (mSequence)
            EndRun();
        ShowArrow();
        return;
    }
    mPlayKind = 1;
    PlayWave(std::move(wave));
}

void SegmentPlayer::PlayWave(std::unique_ptr<CWave> wave)
{
    // Needed for prefetched segments, which come here with the previous segment's sounds still in
    // place; PlaySegment and PlayWord have already released theirs.
    ReleaseNativeSounds();
    if (mObjects.native)
        mObjects.native->SetWave(std::move(wave));
    PlayCurrent(false);
}

void SegmentPlayer::PlayCurrent(bool learner)
{
    if (learner) {
        // With no learner recording there will be no playback to complete, so the frame is told at
        // once that it is done.
        if (mObjects.learner && mObjects.learner->HasWave())
            mObjects.learner->Play();
        else
            ToFrame(WM_SOUND_PLAY_DONE);
        return;
    }
    // The frame is asked at each native playback, so a replay follows the current slow setting
    // without a new fetch.
    if (ToFrame(WM_SOUND_QUERY_SLOW) == 0) {
        if (mObjects.native)
            mObjects.native->Play();
        return;
    }
    MakeSlowSound();
    if (mObjects.slow && mObjects.slow->HasWave())
        mObjects.slow->Play();
}

void SegmentPlayer::MakeSlowSound()
{
    if (!mRecord || !mObjects.native || !mObjects.slow || !mObjects.native->HasWave())
        return;
    ShowWait();
    // Keeps the factor within -100 to -10: -5 becomes -10 and -250 becomes -100.
    const int32_t factor = std::clamp(static_cast<int32_t>(mRecord->slowSoundSpeed), -100, -10);
    // The slow copy is reused while the factor is unchanged; a new native wave has already emptied
    // this palette through ReleaseNativeSounds.
    if (mObjects.slow->HasWave() && mObjects.slowFactor == factor)
        return;
    mObjects.slowFactor = factor;
    mObjects.slow->ReleaseWave();
    CWave& native = *mObjects.native->GetWave();
    // The analysis is shared with the listening aids, so it is built once per native wave by
    // whichever needs it first here and then kept.
    if (!mObjects.nativeAnalysis) {
        try {
            mObjects.nativeAnalysis = std::make_unique<SpeechAnalysis>(&native);
        } catch (const std::exception&) {
            // A failed analysis leaves the slow palette empty and keeps the exception from leaving
            // the message handler.
            return;
        }
    }
    const std::vector<int16_t> contour = mObjects.nativeAnalysis->GetPitchContour(0, native.GetSampleCount());
    const std::vector<uint16_t> pitch(contour.begin(), contour.end());
    SlowSoundStretcher stretcher;
    stretcher.Reset();
    std::unique_ptr<CWave> slow = stretcher.Stretch(native, pitch, factor);
    if (!slow) {
        char text[256] = {};
        AfxLoadString(IDS_SLOW_SOUND_FAILED, text, sizeof text);
        AfxMessageBox(text, MB_OK);
        return;
    }
    // The end mark is the index of the last sample, not a count.
    slow->SetEndMark(slow->GetSampleCount() - 1);
    mObjects.slow->SetWave(std::move(slow));
}

// ---- completion and runs ----

LRESULT SegmentPlayer::OnPlaybackDone(WPARAM, LPARAM)
{
    // Between the items of a run the frame is not told; a single segment is reported by EndRun
    // below.
    if (!mSequence && mPlayMode != kSingleSegment)
        ToFrame(WM_SOUND_PLAY_DONE);
    switch (mPlayMode) {
    case kWordRun: {
        mSequence = true;
        const CWave* wave = mObjects.native ? mObjects.native->GetWave() : nullptr;
        // The pause is measured on the native wave even if the slow copy was heard. Without a wave
        // or record no timer would start, so the run ends instead.
        if (wave && mRecord)
            SetTimer(kNextWordTimer, WordPauseMs(*wave, mRecord->timeBetweenWords));
        else
            EndRun();
        break;
    }
    case kSingleWord:
        mPlayMode = kIdle;
        ToFrame(WM_SOUND_PLAY_DONE);
        mSequence = false;
        ShowArrow();
        break;
    case kSegmentRun: PlayPrefetchedSegment(); break;
    case kLastSegmentOfRun:
    case kSingleSegment:
        mPrefetched.reset();
        EndRun();
        break;
    default: break;
    }
    return 1;
}

// Lets the current item play out by turning the run into a single item, which OnPlaybackDone then
// finishes. Stop, by contrast, cuts the sound off. The result tells whether a run was in progress.
bool SegmentPlayer::EndRunAfterCurrent()
{
    const bool ended = mSequence;
    mSequence = false;
    if (mPlayMode == kSegmentRun)
        mPlayMode = kSingleSegment;
    else if (mPlayMode == kWordRun) {
        mPlayMode = kSingleWord;
        // Cancels a next word that is already waiting for its pause to end.
        KillTimer(kNextWordTimer);
    }
    ToFrame(WM_COMMAND, ID_SOUND_STOPPED, 0);
    return ended;
}

void SegmentPlayer::EndRun()
{
    // ToFrame returns only after the frame has handled the message, so it comes last: a play
    // request made from that handler finds no run in progress, and its state is not overwritten
    // here.
    mPlayMode = kIdle;
    mSequence = false;
    ShowArrow();
    ToFrame(WM_SOUND_PLAY_DONE);
}

void SegmentPlayer::OnTimer(UINT_PTR id)
{
    // Window timers repeat until killed; killing it first makes this a single shot.
    KillTimer(id);
    if (id == kPrefetchTimer)
        PlayPrefetchedSegment();
    else if (id == kNextWordTimer)
        PlayNextWord();
}

void SegmentPlayer::PlayNextWord()
{
    mPlayMode = kWordRun;
    if (!mRecord || !mDelivery) {
        EndRun();
        return;
    }
    LRESULT answer = 0;
    // Asks the frame for the next word until one has sound or the answer is negative. Passing the
    // rejected word back lets the frame move on: it answers 14, which has no sound, is sent 14 and
    // may answer 15.
    for (bool firstAsk = true;; firstAsk = false) {
        answer = ToFrame(mRecord->nextWordMessage, firstAsk ? 0 : static_cast<WPARAM>(answer), 0);
        if (answer < 0)
            break;
        if (mDelivery->HasWordSound(static_cast<int>(answer)))
            break;
    }
    const int word = static_cast<int>(answer);
    if (answer < 0 || word > mLastWord) {
        EndRun();
        return;
    }
    if (word == mRecord->lastItem)
        mPlayMode = kSingleWord;  // the title's last word ends the run
    PlayWord(word);
}

void SegmentPlayer::PlayPrefetchedSegment()
{
    if (!mPrefetched) {
        // Fetching is done before the current segment ends; nothing fetched means the next
        // segment has no sound, and waiting would never end the run.
        EndRun();
        return;
    }
    std::unique_ptr<CWave> wave = std::move(mPrefetched);
    mCurrentSegment = mNextSegment;
    // The wave starts before the frame is asked and the following segment is fetched, so that this
    // work happens while sound is already playing.
    PlayWave(std::move(wave));
    // Tells the frame which segment has started; its answer plus 1 is the next to fetch, so an
    // answer of 5 gives 6.
    if (mNextSegment >= 0 && mRecord)
        mNextSegment = static_cast<int>(ToFrame(mRecord->advanceSegmentMessage, 0, mNextSegment)) + 1;
    // With the media missing nothing more is fetched, and the next completion finds no prefetched
    // wave and ends the run.
    if (mMediaState != 0)
        return;
    // Past the last segment the mode changes, so that the completion of the current one ends the
    // run.
    if (mNextSegment > mLastSegment)
        mPlayMode = kLastSegmentOfRun;
    else
        PrefetchSegment();
}

void SegmentPlayer::PrefetchSegment()
{
    if (mPlayMode != kSegmentRun)
        return;
    mPrefetched.reset();
    if (mMediaState != 0 || !mDelivery)
        return;
    SoundBytes bytes = mDelivery->GetSegmentSound(mNextSegment, mNextSegment);
    if (!bytes) {
        // The run ends with the segment that plays now.
        mPlayMode = kLastSegmentOfRun;
        return;
    }
    mPrefetched = MakeWave(std::move(bytes), mDelivery->GetSegmentVersion());
    // Bytes that came but cannot be decoded stop the playback at once, whereas a segment without
    // bytes lets the current one finish.
    if (!mPrefetched)
        Stop();
}
