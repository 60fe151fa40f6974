// A triangle-wave tone generator: one 10 ms block of 441 samples per entry into a 44100 Hz,
// 16-bit, one-channel wave. The hum and the formant chord are made with it.
#pragma once

#include "sound/CWave.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ToneEntry {
    uint16_t pitch = 0;     // Hz; 0 is silence
    int32_t amplitude = 0;  // peak, 0 .. 32767
};

// The tones of the entries, with 5 ms ramps where the amplitude changes and a fade before
// silence; null when there are no entries or no memory.
std::unique_ptr<CWave> SynthesizeTones(const std::vector<ToneEntry>& entries);

// A tone following a pitch contour at a fraction of full scale; null when the contour is empty
// or the amplitude is 0.
std::unique_ptr<CWave> MakeTone(const std::vector<int16_t>& contour, double amplitude);
