/*
 * Stores a frame number in a picture as black and white squares and reads it back by sampling the
 * centre of each. Drawing and reading share FrameNumberCell, so a picture must be read at the size
 * it was drawn.
 */
#include "platform/video/testing/FrameNumber.h"

namespace platform::video::testing {

RECT FrameNumberCell(int bit, int width, int height)
{
    // Width 320 gives 32-pixel cells and width 200 gives 16 (20 rounded down); below 160 the side
    // would be 0.
    const int side = (width / kFrameNumberBits) & ~15;
    const int top = (height / 2) & ~15;
    return RECT{bit * side, top, (bit + 1) * side, top + side};
}

void DrawFrameNumber(int number, MovieFrame& frame)
{
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, kGround);
    for (int bit = 0; bit < kFrameNumberBits; ++bit) {
        const RECT cell = FrameNumberCell(bit, frame.width, frame.height);
        // Bits above the tenth are dropped, so 1024 reads back as 0.
        const uint32_t colour = (number >> bit) & 1 ? 0xFFFFFF : 0x000000;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                frame.pixels[static_cast<size_t>(y) * frame.width + x] = colour;
    }
}

int ReadFrameNumber(const MovieFrame& frame)
{
    if (frame.width < 160 || frame.height < 64 || frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height)
        return -1;
    int number = 0;
    for (int bit = 0; bit < kFrameNumberBits; ++bit) {
        const RECT cell = FrameNumberCell(bit, frame.width, frame.height);
        const uint32_t p = frame.Pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        const int level = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        // Bare ground averages 128 and falls in the rejected band from 64 to 192.
        if (level > 192)
            number |= 1 << bit;
        else if (level >= 64)
            return -1;
    }
    return number;
}

}  // namespace platform::video::testing
