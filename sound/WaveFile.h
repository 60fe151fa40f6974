// Saving a recording as a RIFF WAVE file and loading one back. An object is made for one read
// or write and keeps the text of its last failure.
#pragma once

#include "sound/CWave.h"

#include <memory>
#include <string>

class WaveFile {
public:
    WaveFile() = default;

    // The wave of a WAVE file, or null with the failure text kept. Only one-channel PCM of 8 or 16
    // bits is read (other formats are refused with a text naming what is wrong); the first data
    // chunk is the sound.
    std::unique_ptr<CWave> ReadWave(const std::string& path);
    // Writes a PCM wave as a 44-byte-header WAVE file; 8-bit samples are left unsigned. The file
    // is written beside the path and renamed over it when complete, so a failure leaves the old
    // file whole and a link at the path is replaced, never followed.
    bool WriteWave(CWave& wave, const std::string& path);

    void Reset() { mError[0] = '\0'; }
    void SetError(const char* text);
    const char* GetError() const { return mError; }

private:
    char mError[64] = {};
};
