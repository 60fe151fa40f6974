// Reading the sound of a WAVE file: the format and the sample bytes of a one-channel PCM file of
// 8 or 16 bits (what the program records, plays, draws and analyses). The sound code wraps the
// result in its wave type; the virtual sound device records from it.
#pragma once

#include "platform/audio/WaveFormat.h"
#include "platform/windef.h"

#include <memory>
#include <string>

struct WaveFileData {
    WAVEFORMATEX format;
    std::unique_ptr<BYTE[]> samples;  // the first data chunk, as stored (8-bit samples unsigned)
    LONG bytes = 0;
};

// Null on success; otherwise the failure text ("Cannot open file", "Not a valid wave file",
// "Invalid file chunk size", "Cannot read format information", "No format information before data",
// "Unsupported format tag", "Unsupported channel count", "Unsupported sample size",
// "Unsupported sample rate" (0), "Unsupported block align" (0), "Cannot seek in file",
// "Cannot read data", "No data chunk") and `out` is left empty.
const char* ReadWaveFileData(const std::string& path, WaveFileData& out);
