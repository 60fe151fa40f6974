// Fills a rectangle with a colour gradient: a colour of its own for each line on displays of 24 bits a
// pixel or more; on fewer, in bands of 13 lines dithered with random masks towards the band's end colour
// and tiled across the rectangle 80 pixels at a time. Equal start and end colours fill solidly.
#pragma once

#include "platform/windef.h"

#include <cstdint>

class CDC;

class GradientDrawer {
public:
    GradientDrawer() = default;
    virtual ~GradientDrawer() = default;

    // True (the default): the colour changes from top to bottom; false: from left to right.
    virtual void SetVertical(bool vertical);
    virtual void SetStartColor(COLORREF colour);
    virtual void SetEndColor(COLORREF colour);
    virtual void SetRect(const RECT& rect);
    virtual void Draw(CDC* dc);
    // Makes the two process-wide lists of 20 masks of 100 bytes: list A mask i is set where a
    // random number is divisible by i + 2, list B mask j where it is not divisible by j + 2.
    virtual void BuildDitherMasks();
    virtual void DrawDithered(CDC* dc);

    static constexpr int kMaskCount = 20;
    static constexpr int kMaskLength = 100;
    // Mask i of list A (`second` false) or B; null before the masks are made.
    static const uint8_t* DitherMask(bool second, int index);

private:
    void StartLines();
    COLORREF CurrentColour() const;
    void Advance(int lines);

    RECT mRect{0, 0, 0, 0};
    COLORREF mStart = 0x11000000;
    COLORREF mEnd = 0x11000000;
    bool mVertical = true;
    int mFirstLine = 0;
    int mEndLine = 0;
    double mRed = 0, mGreen = 0, mBlue = 0;
    double mRedStep = 0, mGreenStep = 0, mBlueStep = 0;
};
