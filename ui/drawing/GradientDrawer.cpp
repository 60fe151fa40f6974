/*
 * Fills a rectangle with a gradient, going line by line from the start colour towards the end
 * colour. Draw picks the way: one fill for equal colours, random dithering for devices below 24
 * bits per pixel, otherwise solid runs of lines. Both gradient paths set up a running colour with
 * StartLines, then read it and move it on, so the order of reads and advances decides which line
 * gets which colour. The dither masks are built once and shared by all drawers.
 */
#include "ui/drawing/GradientDrawer.h"

#include "platform/crt/Crt.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kBandLines = 13;
constexpr int kTile = 80;

using Mask = std::array<uint8_t, GradientDrawer::kMaskLength>;

// The two mask lists, made on first use and freed with the process.
struct DitherMasks {
    std::vector<Mask> a;
    std::vector<Mask> b;
};

DitherMasks& Masks()
{
    static DitherMasks masks;
    return masks;
}

int ColourChannel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

void GradientDrawer::SetVertical(bool vertical) { mVertical = vertical; }
void GradientDrawer::SetStartColor(COLORREF colour) { mStart = colour; }
void GradientDrawer::SetEndColor(COLORREF colour) { mEnd = colour; }
void GradientDrawer::SetRect(const RECT& rect) { mRect = rect; }

// Gives null for an index outside the list, and so for every index until the masks are built; the
// dithering loop takes null as a row without dots.
const uint8_t* GradientDrawer::DitherMask(bool second, int index)
{
    const std::vector<Mask>& list = second ? Masks().b : Masks().a;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[index].data();
}

void GradientDrawer::BuildDitherMasks()
{
    DitherMasks& masks = Masks();
    masks.a.assign(kMaskCount, Mask{});
    masks.b.assign(kMaskCount, Mask{});
    for (int i = 0; i < kMaskCount; ++i) {
        for (int k = 0; k < kMaskLength; ++k)
            masks.a[i][k] = platform::rand() % (i + 2) == 0 ? 1 : 0;
    }
    for (int j = 0; j < kMaskCount; ++j) {
        for (int k = 0; k < kMaskLength; ++k)
            masks.b[j][k] = platform::rand() % (j + 2) != 0 ? 1 : 0;
    }
}

void GradientDrawer::StartLines()
{
    mFirstLine = mVertical ? mRect.top : mRect.left;
    mEndLine = mVertical ? mRect.bottom : mRect.right;
    mRed = ColourChannel(mStart, 0);
    mGreen = ColourChannel(mStart, 8);
    mBlue = ColourChannel(mStart, 16);
    // Kept as a double so that the steps keep their fractions. It must not be 0, which the callers
    // ensure by turning away empty rectangles. From 0 to 100 over 50 lines the step is 2, so the
    // last line gets 98 and the end colour itself would fall one line beyond.
    const double lines = mEndLine - mFirstLine;
    mRedStep = (ColourChannel(mEnd, 0) - mRed) / lines;
    mGreenStep = (ColourChannel(mEnd, 8) - mGreen) / lines;
    mBlueStep = (ColourChannel(mEnd, 16) - mBlue) / lines;
}

COLORREF GradientDrawer::CurrentColour() const
{
    const auto channel = [](double value) { return static_cast<BYTE>(std::clamp(static_cast<int>(value), 0, 255)); };
    return RGB(channel(mRed), channel(mGreen), channel(mBlue));
}

void GradientDrawer::Advance(int lines)
{
    mRed += mRedStep * lines;
    mGreen += mGreenStep * lines;
    mBlue += mBlueStep * lines;
}

void GradientDrawer::Draw(CDC* dc)
{
    if (!dc || mRect.right <= mRect.left || mRect.bottom <= mRect.top)
        return;
    if (mStart == mEnd) {
        CBrush brush(mStart);
        dc->FillRect(&mRect, &brush);
        return;
    }
    if (dc->GetDeviceCaps(BITSPIXEL) < 24) {
        DrawDithered(dc);
        return;
    }
    StartLines();
    // Neighbouring lines often come out in the same colour: each run of them is one fill.
    for (int line = mFirstLine; line < mEndLine;) {
        const COLORREF colour = CurrentColour();
        int end = line + 1;
        Advance(1);
        // On leaving this loop the running colour belongs to line `end`, where the next run
        // starts. With a channel at 10 and a step of 0.25, four lines truncate to 10 and become
        // one fill.
        for (; end < mEndLine && CurrentColour() == colour; ++end)
            Advance(1);
        CBrush brush(colour);
        const RECT band =
            mVertical ? RECT{mRect.left, line, mRect.right, end} : RECT{line, mRect.top, end, mRect.bottom};
        dc->FillRect(&band, &brush);
        line = end;
    }
}

void GradientDrawer::DrawDithered(CDC* dc)
{
    if (!dc || mRect.right <= mRect.left || mRect.bottom <= mRect.top)
        return;
    if (Masks().a.empty())
        BuildDitherMasks();
    StartLines();

    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    const int bitmapWidth = mVertical ? kTile : kBandLines;
    const int bitmapHeight = mVertical ? kBandLines : kTile;
    // Made compatible with the target, because a new memory context holds a monochrome bitmap and
    // would give a bitmap without colours.
    bitmap.CreateCompatibleBitmap(dc, bitmapWidth, bitmapHeight);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);

    COLORREF bandStart = CurrentColour();
    for (int line = mFirstLine; line < mEndLine; line += kBandLines) {
        // The last band may be shorter: 30 lines give bands of 13, 13 and 4.
        const int bandLines = std::min(kBandLines, mEndLine - line);
        const int u = bandLines - 1;
        Advance(u + 1);
        const COLORREF bandEnd = CurrentColour();

        CBrush fill(bandStart);
        const RECT all{0, 0, bitmapWidth, bitmapHeight};
        memory.FillRect(&all, &fill);
        const int h = (u + 1) / 2;
        for (int k = 1; k <= u; ++k) {
            const uint8_t* mask = k > h ? DitherMask(true, k - h - 1) : DitherMask(false, h - k);
            // A random starting point keeps the dots of lines that share a mask from lining up.
            int at = platform::rand() % kMaskLength;
            for (int p = 0; p < kTile; ++p, at = (at + 1) % kMaskLength) {
                if (!mask || !mask[at])
                    continue;
                if (mVertical)
                    memory.SetPixel(p, k, bandEnd);
                else
                    memory.SetPixel(k, p, bandEnd);
            }
        }

        if (mVertical) {
            for (int x = mRect.left; x < mRect.right; x += kTile)
                dc->BitBlt(x, line, std::min<int>(kTile, mRect.right - x), bandLines, &memory, 0, 0, SRCCOPY);
        } else {
            // Tiles are laid from the bottom up, and a cut tile at the top shows its lower part.
            // For a height of 200 the last piece is 40 high and is copied from row 40 of the tile.
            for (int y = mRect.bottom; y > mRect.top; y -= kTile) {
                const int top = std::max<int>(mRect.top, y - kTile);
                dc->BitBlt(line, top, bandLines, y - top, &memory, 0, kTile - (y - top), SRCCOPY);
            }
        }
        bandStart = bandEnd;
    }
    // The bitmap is destroyed before the memory context, so it has to be deselected here.
    memory.SelectObject(oldBitmap);
}
