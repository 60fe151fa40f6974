// What the screen reports through GetDeviceCaps: 24 bits a pixel (so the program draws true-colour
// gradients), the screen's size in pixels and the font layer's pixels per inch (96 unless a test
// sets another value). Tests set other values to take the program's other paths.
#pragma once

namespace platform::gdi {

struct ScreenCaps {
    int bitsPerPixel = 24;
    int width = 1024;
    int height = 768;
};

ScreenCaps GetScreenCaps();
void SetScreenCaps(const ScreenCaps& caps);

}  // namespace platform::gdi
