// How test movies carry each picture's frame number in its pixels: ten cells in a row across the
// middle of the picture, white for a set bit and black for a clear one (bit 0 on the left), on a
// grey ground. Cells lie on 16-pixel blocks, so a lossy codec keeps them readable.
#pragma once

#include "platform/video/MovieSource.h"
#include "platform/windef.h"

namespace platform::video::testing {

constexpr int kFrameNumberBits = 10;
constexpr uint32_t kGround = 0x808080;

// The cell of `bit` in a picture of this size (at least 160 x 64).
RECT FrameNumberCell(int bit, int width, int height);

// Fills `frame` (already sized) with the pattern of frame `number`.
void DrawFrameNumber(int number, MovieFrame& frame);

// The number a picture carries; -1 when a cell is neither clearly white nor clearly black.
int ReadFrameNumber(const MovieFrame& frame);

// The sample value of the sound during frame `number` of a test movie.
inline int16_t FrameSoundLevel(int number) { return static_cast<int16_t>((number + 1) * 16); }

}  // namespace platform::video::testing
