// The process-wide list of frame analysers, one per wave format and pitch hint, shared by every
// speech analysis; the analysers live until the program ends.
#pragma once

#include "sound/WaveFormat.h"
#include "sound/analysis/FrameAnalyzer.h"

#include <cstddef>
#include <cstdint>

class AnalyzerCache {
public:
    // The first cached analyser that matches, or a new one configured and added; null when the
    // format cannot be analysed.
    static FrameAnalyzer* GetAnalyzer(const WAVEFORMATEX& format, int16_t hint);
    static size_t GetCount();
    // Deletes every analyser (at exit).
    static void Clear();
};
