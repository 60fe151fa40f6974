/*
 * Looks for speech by energy, frame by frame: one scan forward from the beginning for the start,
 * then one backward from the last frame for the end. Begin must run before Process, since it sets
 * the frame length, the sample width and the noise base that both scans use. Process may be called
 * again as the wave grows: a start once found is kept, while the end is searched anew. GetBounds
 * hands over the result and ends the search.
 */
#include "sound/analysis/SpeechBounds.h"

#include <algorithm>

namespace {
constexpr size_t kHistory = 50;
}

void SpeechBoundsDetector::Measure(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const
{
    if (mEightBit)
        stats.Measure8(reinterpret_cast<const int8_t*>(wave.GetData()) + sample, mFrameLength, index);
    else
        stats.Measure16(reinterpret_cast<const int16_t*>(wave.GetData()) + sample, mFrameLength, index);
}

void SpeechBoundsDetector::Begin(const CWave& wave)
{
    const WAVEFORMATEX& f = wave.GetFormat();
    mEightBit = f.wBitsPerSample == 8;
    // Samples in 10 ms, from the byte rate: 88200 bytes per second at 16 bits give 88200 * 10 /
    // 2000 = 441.
    mFrameLength = static_cast<int32_t>(f.nAvgBytesPerSec * 10 / (mEightBit ? 1000 : 2000));
    mThreshold.SetBase(262144.0f);
    mHistory.clear();
    mState = kLooking;
    mStart = mEnd = -1;

    // Only samples the buffer holds are looked at.
    const int32_t held = wave.SamplesHeld();
    if (mFrameLength <= 0 || held < mFrameLength)
        return;
    FrameStats a;
    Measure(wave, 0, 0, a);
    float x = a.energy;
    if (held >= 2 * mFrameLength) {
        FrameStats b;
        Measure(wave, mFrameLength, 1, b);
        x = std::min(x, b.energy);
    }
    // The quieter of the first two frames stands for the background, so a click in one of them
    // does not raise the base. The clamp keeps digital silence from setting it to zero.
    mThreshold.SetBase(std::clamp(x, 16384.0f, 262144.0f));
}

int SpeechBoundsDetector::Process(const CWave& wave)
{
    mFrameCount = mFrameLength > 0 ? wave.SamplesHeld() / mFrameLength : 0;
    if (mFrameCount < 5)
        return mState;
    if (mState == kLooking) {
        const int32_t p = ScanFrames(wave, 0, mFrameCount);
        if (p != -1) {
            mStart = p;
            mState = kStartFound;
        }
    }
    if (mState == kStartFound || mState == kBothFound) {
        const int32_t q = ScanFrames(wave, mFrameCount - 1, mStart / mFrameLength);
        if (q != -1) {
            // The scan gives the first sample of the last frame; the end mark is inclusive, so
            // 8820 with 441-sample frames becomes 9260.
            mEnd = q + mFrameLength - 1;
            mState = kBothFound;
        }
    }
    return mState;
}

void SpeechBoundsDetector::GetBounds(int32_t& start, int32_t& end)
{
    start = mState >= kStartFound ? mStart : -1;
    end = mState == kBothFound ? mEnd : -1;
    mState = kIdle;
}

bool SpeechBoundsDetector::Detect(CWave& wave)
{
    // 8-bit samples are measured in signed form; the wave is given back in the form it came in.
    const int32_t sign = wave.GetSignState();
    // Measure reads 8-bit data as int8_t, so the conversion must come before Begin, and the way
    // back before any return.
    wave.ToSigned();
    Begin(wave);
    const int state = Process(wave);
    if (sign == CWave::kUnsigned)
        wave.ToUnsigned();
    if (state != kBothFound)
        return false;
    int32_t start = -1;
    int32_t end = -1;
    GetBounds(start, end);
    wave.SetStartMark(start);
    wave.SetEndMark(std::min(end, wave.GetSampleCount() - 1));
    return true;
}

int32_t SpeechBoundsDetector::ScanFrames(const CWave& wave, int32_t from, int32_t to)
{
    mHistory.clear();
    const int step = to < from ? -1 : 1;
    const int32_t frames = mFrameLength > 0 ? wave.SamplesHeld() / mFrameLength : 0;
    int run = 0;
    int32_t first = -1;
    int64_t sum = 0;
    int examined = 0;
    for (int32_t d = from; d != to; d += step) {
        if (d < 0 || d >= frames)
            break;
        const int32_t pos = d * mFrameLength;
        FrameStats stats;
        // The position also serves as the index, because RefineStart finds the run by comparing
        // frameIndex with a sample position.
        Measure(wave, pos, pos, stats);
        mThreshold.Classify(stats);
        if (stats.frameClass == 2) {
            ++run;
            if (run == 1)
                first = pos;
            if (run == 6)
                return RefineStart(first);
        } else {
            run = 0;
        }
        if (!mNoAdaptation) {
            sum += static_cast<int64_t>(stats.energy);
            if (++examined % 2 == 0) {
                // The threshold follows the mean energy of each pair of frames, and the backward
                // scan goes on with what the forward one left.
                mThreshold.Update(static_cast<int32_t>(std::min<int64_t>(sum / 2, INT32_MAX)));
                sum = 0;
            }
        }
        if (mHistory.size() == kHistory)
            mHistory.pop_front();
        mHistory.push_back(stats);
    }
    return -1;
}

int32_t SpeechBoundsDetector::RefineStart(int32_t first) const
{
    int32_t result = first;
    bool passed = false;
    int row = 0;
    // Walks from the newest entry back past the run, so outward from the speech in either scan
    // direction. With the run at frame 20 and frames 19, 18 and 17 noisy, the result moves to
    // frame 17; two noisy frames alone move nothing.
    for (auto it = mHistory.rbegin(); it != mHistory.rend(); ++it) {
        if (!passed) {
            passed = it->frameIndex == first;
            continue;
        }
        if (it->zeroCrossings >= 50 && it->frameClass != 0) {
            if (++row >= 3)
                result = it->frameIndex;
        } else {
            row = 0;
        }
    }
    return result;
}

void TrimToSpeech(CWave& wave)
{
    SpeechBoundsDetector detector(true);
    detector.Detect(wave);
}
