/*
 * Turns a list of pitches and peaks into sound with one oscillator that runs through all the
 * blocks. Its value and direction carry over from one sounding block to the next, so a change of
 * pitch bends the wave without a jump. Each block has two parts, a ramp to its own peak and then a
 * hold or a fade, and both call the oscillator once per sample. MakeTone only translates a contour
 * into entries for SynthesizeTones.
 */
#include "sound/analysis/ToneGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBlock = 441;
constexpr int kRampUp = 220;
constexpr int kRampDown = 221;

// The oscillator of one synthesis.
struct Oscillator {
    int direction = 1;
    float value = 0.0f;
    int32_t amplitude = 0;
    float period = 0.0f;

    int16_t Next(int32_t amp)
    {
        // One cycle covers four times the peak: up, down twice, and up again. At 100 Hz the period
        // is 441 samples, so a peak of 4410 gives steps of 40.
        const float step = 4.0f * static_cast<float>(amp) / period;
        int32_t s = static_cast<int32_t>(static_cast<float>(direction) * step + value);
        if (s > amp) {
            direction = -1;
            // Folds the overshoot back: with peak 1000, value 900 and step 300, 1200 becomes 800.
            s = static_cast<int32_t>(2.0f * static_cast<float>(amp) - step - value);
        } else if (s < -amp) {
            direction = 1;
            s = static_cast<int32_t>(step - value - 2.0f * static_cast<float>(amp));
        } else {
            // Keeps the fraction that the returned sample loses, so small steps still add up.
            value = static_cast<float>(direction) * step + value;
            return static_cast<int16_t>(s);
        }
        // A reflection past the other side (a step wider than the whole swing) is held in range.
        s = std::clamp(s, -amp, amp);
        value = static_cast<float>(s);
        return static_cast<int16_t>(s);
    }
};

void Put(BYTE* data, int64_t index, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v);
    data[2 * index] = static_cast<BYTE>(u);
    data[2 * index + 1] = static_cast<BYTE>(u >> 8);
}

}  // namespace

std::unique_ptr<CWave> SynthesizeTones(const std::vector<ToneEntry>& entries)
{
    const int64_t n = static_cast<int64_t>(entries.size());
    // Counted in 64 bits so that the byte size, 882 per entry, is checked before it is narrowed to
    // LONG.
    if (n == 0 || n * kBlock * 2 > 0x7FFFFFFF)
        return nullptr;
    auto wave = std::make_unique<CWave>();
    if (!wave->WaveAlloc(static_cast<LONG>(n * kBlock * 2)))
        return nullptr;
    wave->SetFormat(MakePcmFormat(44100, 16));
    wave->SetFilled(static_cast<LONG>(n * kBlock));
    wave->SetSignState(CWave::kSigned);
    BYTE* data = wave->GetData();

    Oscillator osc;
    int64_t out = 0;
    for (int64_t i = 0; i < n; ++i) {
        const ToneEntry& e = entries[static_cast<size_t>(i)];
        // Past the last entry stands a silent one, which makes the final block fade out.
        const ToneEntry next = i + 1 < n ? entries[static_cast<size_t>(i + 1)] : ToneEntry{};
        const int32_t h = std::clamp(e.amplitude, 0, 32767);
        if (e.pitch == 0 || h == 0) {
            osc.amplitude = 0;
            osc.value = 0.0f;
            for (int k = 0; k < kBlock; ++k)
                Put(data, out++, 0);
            continue;
        }
        // Whole samples only: 440 Hz gives a period of 100, which sounds at 441 Hz.
        osc.period = static_cast<float>(44100 / e.pitch);
        const int32_t a = osc.amplitude;
        for (int k = 1; k <= kRampUp; ++k) {
            const int32_t amp = h == a ? a : a + (h - a) * k / kRampUp;
            Put(data, out++, osc.Next(amp));
        }
        osc.amplitude = h;
        const bool fade = next.pitch == 0 || next.amplitude == 0;
        for (int k = 1; k <= kRampDown; ++k) {
            // At k = 221 the peak reaches 0, so the block ends on a zero sample and meets the
            // silence without a click.
            const int32_t amp = fade ? h - h * k / kRampDown : h;
            Put(data, out++, osc.Next(amp));
        }
        if (fade)
            osc.amplitude = 0;
    }
    return wave;
}

std::unique_ptr<CWave> MakeTone(const std::vector<int16_t>& contour, double amplitude)
{
    if (contour.empty() || amplitude == 0.0)
        return nullptr;
    const int32_t peak = static_cast<int32_t>(amplitude * 32767);
    std::vector<ToneEntry> entries;
    entries.reserve(contour.size());
    for (int16_t p : contour)
        entries.push_back(p != 0 ? ToneEntry{static_cast<uint16_t>(p), peak} : ToneEntry{});
    return SynthesizeTones(entries);
}
