// The range of the last built-in dictation that the activity screen started: first and last
// segment (1-based) and range mode (0 entire title, 1 up to the current segment, 2 from-to, 3 the
// check-word list). One set lives as long as the program runs: the activity screen writes it from
// its dictation panel when it starts a dictation, the listen-and-speak screen reads the first and
// last segment for the dictation kinds, and the exercise window reads the range mode.
#pragma once

#include <cstdint>

struct DictationRangeSettings {
    int32_t firstSegment = 1;
    int32_t lastSegment = 1;
    int32_t rangeMode = 1;

    // The program's one set.
    static DictationRangeSettings& Shared();
    // Back to the values at start (tests).
    static void Reset() { Shared() = DictationRangeSettings{}; }
};
