// The listening aids of an analysis: its pitch as a hum, its fricatives alone, and its spectral
// peak tracks as a chord of tones.
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/analysis/ToneGenerator.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads 8-bit samples as signed, so such a wave must be in its signed state. The 16-bit value is
// built from single bytes, low byte first: 0x34, 0x12 gives 0x1234.
int32_t GetSample(const CWave& w, int64_t i)
{
    if (w.GetFormat().wBitsPerSample == 8)
        return static_cast<int8_t>(w.GetData()[i]);
    const BYTE* p = w.GetData() + 2 * i;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Clamping makes amplified or summed samples flatten at the limit; a plain cast would wrap them to
// the opposite sign.
void SetSample(CWave& w, int64_t i, int32_t v)
{
    if (w.GetFormat().wBitsPerSample == 8) {
        w.GetData()[i] = static_cast<BYTE>(static_cast<int8_t>(std::clamp(v, -128, 127)));
        return;
    }
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    w.GetData()[2 * i] = static_cast<BYTE>(u);
    w.GetData()[2 * i + 1] = static_cast<BYTE>(u >> 8);
}

}  // namespace

std::unique_ptr<CWave> SpeechAnalysis::MakeHum() const
{
    if (mRecords.empty())
        return nullptr;
    // The contour starts at sample 0 and not at the start mark, so frames ahead of the analysed
    // part enter as zeros and the timing follows the wave.
    return MakeTone(GetPitchContour(0, mSampleCount - 1), 0.85);
}

std::unique_ptr<CWave> SpeechAnalysis::MakeFricativeCopy(const CWave& wave) const
{
    const int bits = wave.GetFormat().wBitsPerSample;
    if (mRecords.empty() || (bits != 8 && bits != 16) || !wave.GetData())
        return nullptr;
    auto copy = std::make_unique<CWave>();
    if (!copy->WaveAlloc(wave.GetSize()))
        return nullptr;
    std::memcpy(copy->GetData(), wave.GetData(), static_cast<size_t>(wave.GetSize()));
    copy->SetFormat(wave.GetFormat());
    const int32_t count = wave.SamplesHeld();
    copy->SetSampleCount(count);
    // The marks are limited to the samples held, because they serve as loop bounds and as the
    // origin of the frames below.
    const int32_t start = std::clamp<int32_t>(wave.GetStartMark(), 0, count);
    const int32_t end = std::clamp<int32_t>(wave.GetEndMark(), 0, std::max(count - 1, 0));
    copy->SetStartMark(start);
    copy->SetEndMark(end);
    // The copied bytes are still in the source's state, so that state has to be set before the
    // conversion. GetSample and SetSample need signed 8-bit data.
    copy->SetSignState(wave.GetSignState());
    copy->ToSigned();

    CWave& w = *copy;
    for (int32_t i = 0; i < start; ++i)
        SetSample(w, i, 0);
    for (int32_t i = end; i < count; ++i)
        SetSample(w, i, 0);

    // At 16000 Hz a frame has 160 samples and a fade 16.
    const int32_t frame = static_cast<int32_t>(wave.GetFormat().nSamplesPerSec * 10 / 1000);
    const int32_t fade = static_cast<int32_t>(frame * 0.1);
    int32_t j = start;
    bool inside = false;
    for (size_t i = 0; i < mRecords.size(); ++i) {
        // Record i covers the frame that ends here. j runs on across the records, so a fade uses
        // up the first samples of its frame and the next loop continues behind it.
        const int32_t e = std::min<int32_t>(static_cast<int32_t>((i + 1) * frame + start), count);
        const FrameRecord& r = mRecords[i];
        const bool fricative = r.level >= 50.0f && r.zeroCrossings >= 50;
        if (fricative) {
            if (!inside) {
                // The gain climbs from 1/16 to 15/16 of 2.5 when fade is 16: at k = 8 a sample of
                // 100 becomes 125. Starting at full gain would click.
                for (int32_t k = 1; k < fade && j < e; ++k, ++j)
                    SetSample(w, j, static_cast<int32_t>(k * GetSample(w, j) * 2.5) / fade);
                inside = true;
            }
            for (; j < e; ++j)
                SetSample(w, j, static_cast<int32_t>(GetSample(w, j) * 2.5));
        } else {
            if (inside) {
                // The fade-out lies in the first frame after the fricative, whose remaining
                // samples are then silenced.
                for (int32_t k = 1; k < fade && j < e; ++k, ++j)
                    SetSample(w, j, static_cast<int32_t>((fade - k) * GetSample(w, j) * 2.5) / fade);
            }
            for (; j < e; ++j)
                SetSample(w, j, 0);
            inside = false;
        }
    }
    return copy;
}

std::unique_ptr<CWave> SpeechAnalysis::MakeTrackSound()
{
    const PeakTrackSet* set = GetSpectralPeaks();
    if (!set || set->tracks.empty() || mFrameLength <= 0)
        return nullptr;
    // Weakens the lowest bins: bin 0 counts a sixth, bin 4 a half, and from bin 5 on the amplitude
    // is unchanged.
    auto taper = [](const SpectralPeak& p) { return p.bin < 5 ? p.amplitude / (6 - p.bin) : p.amplitude; };
    double m = 0.0;
    for (int f = set->GetFirstFrame(); f < set->GetLastFrame(); ++f) {
        double sum = 0.0;
        for (const SpectralPeak& p : set->GetPeaksAtFrame(f))
            sum += taper(p);
        m = std::max(m, sum);
    }
    // Nothing to scale by: no chord.
    if (m <= 0.0)
        return nullptr;
    // The largest frame sum maps to 29490, which leaves headroom below the 16-bit limit when the
    // tracks sound together. A sum of 1000 turns a peak of 500 into 14745.
    const double scale = 29490.3 / m;
    const int32_t n = mSampleCount / mFrameLength;
    const int32_t s = mFirstSample / mFrameLength;
    if (n <= 0)
        return nullptr;

    std::unique_ptr<CWave> result;
    for (const PeakTrack& track : set->tracks) {
        std::vector<ToneEntry> entries(static_cast<size_t>(n));
        for (const SpectralPeak& p : track) {
            // Peaks are counted from the first analysed frame; adding s places them on the wave's
            // own time line.
            const int32_t at = p.frameIndex + s;
            if (at < 0 || at >= n)
                continue;
            uint16_t pitch = static_cast<uint16_t>(p.bin * 96);
            // Bin 0 would give a pitch of zero, so it gets 50 instead.
            if (pitch == 0)
                pitch = 50;
            entries[static_cast<size_t>(at)] = {pitch, static_cast<int32_t>(taper(p) * scale)};
        }
        auto tone = SynthesizeTones(entries);
        if (!tone)
            return nullptr;
        if (!result) {
            result = std::move(tone);
            continue;
        }
        // The tones are summed and clipped to 16 bits.
        const int64_t count = std::min(result->SamplesHeld(), tone->SamplesHeld());
        for (int64_t i = 0; i < count; ++i)
            SetSample(*result, i, GetSample(*result, i) + GetSample(*tone, i));
    }
    return result;
}
