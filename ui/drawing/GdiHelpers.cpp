/*
 * Computes colours, paints rounded shapes and selects palettes for other painters. The colour
 * functions work on one 8-bit channel at a time and hold the result in range. The box and edge
 * functions put a shape together from plain rectangles and quarter pies, all drawn with the pen
 * and brush that a scoped helper selects and later takes out again. The colour factors and the
 * palette flags and count are shared by the whole process, so a change affects every later caller.
 */
#include "ui/drawing/GdiHelpers.h"

#include "platform/gdi/DC.h"
#include "ui/drawing/GradientDrawer.h"

#include <algorithm>
#include <array>

namespace {

struct PaletteState {
    UINT realizedCount = 0;
    bool realizeFlag = false;
    bool restoreFlag = false;
};

PaletteState& Palettes()
{
    static PaletteState state;
    return state;
}

std::array<double, 9>& Factors()
{
    static std::array<double, 9> factors{0.3, 1.5, 0.5, 1.3, 1.5, 0.7, 0.7, 0.5, 0.5};
    return factors;
}

int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Linear step from a to b in integer arithmetic; extent must not be 0. A point outside the
// rectangle is held at the nearer end: from 0 to 200 over 100 pixels, p = 150 gives 300 and
// returns 200. The min and max let a be the larger end.
int Between(int a, int b, int p, int extent)
{
    const int value = a + p * (b - a) / extent;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// Selects a solid brush and a 1-pixel pen of one colour for the life of a shape.
class ShapeTools {
public:
    ShapeTools(CDC* dc, COLORREF colour) : mDc(dc), mPen(PS_SOLID, 1, colour), mBrush(colour)
    {
        mOldPen = mDc->SelectObject(&mPen);
        mOldBrush = mDc->SelectObject(&mBrush);
    }
    // A GDI object must not be deleted while it is selected. This body runs before the pen and
    // brush members are destroyed, so both are out of the device context by then.
    ~ShapeTools()
    {
        mDc->SelectObject(mOldPen);
        mDc->SelectObject(mOldBrush);
    }
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;

private:
    CDC* mDc;
    CPen mPen;
    CBrush mBrush;
    CPen* mOldPen = nullptr;
    CBrush* mOldBrush = nullptr;
};

// Quarter-circle pies of radius r whose bounding square has its corner at the named corner.
void PieTopLeft(CDC* dc, int left, int top, int r)
{
    dc->Pie(left, top, left + 2 * r, top + 2 * r, left + r, top, left, top + r);
}
void PieTopRight(CDC* dc, int right, int top, int r)
{
    dc->Pie(right - 2 * r, top, right, top + 2 * r, right, top + r, right - r, top);
}
void PieBottomLeft(CDC* dc, int left, int bottom, int r, int height)
{
    dc->Pie(left, bottom - height, left + 2 * r, bottom, left, bottom - r, left + r, bottom);
}
void PieBottomRight(CDC* dc, int right, int bottom, int r)
{
    dc->Pie(right - 2 * r, bottom - 2 * r, right, bottom, right - r, bottom, right, bottom - r);
}

}  // namespace

COLORREF InterpolateColorInRect(const RECT& rect, POINT point, COLORREF a, COLORREF b, bool vertical)
{
    const int extent = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    // Also keeps the division in Between away from a zero extent.
    if (extent <= 0)
        return a;
    const int p = vertical ? point.y - rect.top : point.x - rect.left;
    return RGB(static_cast<BYTE>(Between(Channel(a, 0), Channel(b, 0), p, extent)),
               static_cast<BYTE>(Between(Channel(a, 8), Channel(b, 8), p, extent)),
               static_cast<BYTE>(Between(Channel(a, 16), Channel(b, 16), p, extent)));
}

COLORREF ScaleColor(COLORREF colour, double factor)
{
    const auto scale = [factor](int channel) {
        const double value = channel * factor;
        // The conversion to int drops the fraction, and the clamp comes before the cast to BYTE
        // because 200 * 1.5 = 300 would otherwise wrap to 44.
        return static_cast<BYTE>(std::clamp(static_cast<int>(value), 0, 255));
    };
    return RGB(scale(Channel(colour, 0)), scale(Channel(colour, 8)), scale(Channel(colour, 16)));
}

// Dividing by 255.0 keeps the fraction; an integer division would give 0 for every level from 0 to
// 254.
COLORREF ScaleColorByLevel(COLORREF colour, int level) { return ScaleColor(colour, level / 255.0); }

COLORREF MakePaletteRGB(const ColorTriple& rgb)
{
    // The high byte 2 marks a palette-relative colour, which GDI matches to the nearest entry of
    // the selected palette. Each channel must lie in 0 to 255, as a larger one carries into the
    // next: red 1, green 2, blue 3 give 0x02030201.
    return 0x02000000u + static_cast<COLORREF>(rgb.blue) * 65536u + static_cast<COLORREF>(rgb.green) * 256u +
           static_cast<COLORREF>(rgb.red);
}

void SplitColorToRGB(COLORREF colour, ColorTriple& out)
{
    out.red = Channel(colour, 0);
    out.green = Channel(colour, 8);
    out.blue = Channel(colour, 16);
}

int ColorSchemeValue(int scheme, int n)
{
    constexpr int kSchemes = 6;
    static constexpr int kTable[4][kSchemes] = {
        {163, 94, 166, 250, 98, 10},
        {175, 137, 209, 252, 135, 53},
        {120, 51, 229, 248, 55, 5},
        {42, 44, 37, 246, 6, 1},
    };
    if (n < 0 || n >= 4)
        return 0;
    if (scheme < 0 || scheme >= kSchemes)
        scheme = 0;
    return kTable[n][scheme];
}

void MakeColorScheme(COLORREF base, ColorSchemeRecord& out)
{
    // Maps each colour to the zero-based index of its factor. With the starting factors, colour 0
    // takes factor 2 (0.5), so a channel of 200 becomes 100; colour 2 takes factor 1 (1.5) and is
    // held at 255.
    static constexpr int kFactorOfColour[9] = {2, 0, 1, 3, 4, 5, 7, 6, 8};
    out.set = 1;
    for (int i = 0; i < 9; ++i)
        SplitColorToRGB(ScaleColor(base, Factors()[kFactorOfColour[i]]), out.colours[i]);
}

void SetColorFactor(int index, double factor)
{
    if (index >= 0 && index < 9)
        Factors()[index] = factor;
}

double GetColorFactor(int index) { return index >= 0 && index < 9 ? Factors()[index] : 0.0; }

void FillRoundedBox(CDC* dc, const RECT& rect, COLORREF colour, int radius, bool filled)
{
    const int r = radius;
    const ShapeTools tools(dc, colour);
    if (filled) {
        // For a box from (0, 0) to (100, 50) with r 10 this fills x 10 to 90 over the full height.
        // The side strips below then cover y 10 to 40, and the pies fill the four corners.
        dc->Rectangle(rect.left + r, rect.top, rect.right - r, rect.bottom);
    } else {
        dc->Rectangle(rect.left + r, rect.top, rect.right - r, rect.top + r);
        dc->Rectangle(rect.left + r, rect.bottom - r, rect.right - r, rect.bottom);
    }
    dc->Rectangle(rect.left, rect.top + r, rect.left + r, rect.bottom - r);
    dc->Rectangle(rect.right - r, rect.top + r, rect.right, rect.bottom - r);
    PieTopLeft(dc, rect.left, rect.top, r);
    PieTopRight(dc, rect.right, rect.top, r);
    PieBottomLeft(dc, rect.left, rect.bottom, r, 2 * r);
    PieBottomRight(dc, rect.right, rect.bottom, r);
}

void FillShadowedRoundedBox(CDC* dc, RECT* rect, COLORREF boxColour, int radius, COLORREF shadowColour, bool filled,
                            bool grow, bool squareCorner)
{
    const int r = radius;
    // Both rectangles are worked out before anything is written back. A rect of (20, 20, 100, 60)
    // with r 5 gives the box (15, 15, 105, 65) and the shadow (20, 20, 110, 70); with grow the
    // caller gets (15, 15, 110, 70).
    const RECT box{rect->left - r, rect->top - r, rect->right + r, rect->bottom + r};
    const RECT shadow{box.left + r, box.top + r, box.right + r, box.bottom + r};
    {
        const ShapeTools tools(dc, shadowColour);
        // Only the bottom and right bands of the shadow are drawn, each 2r thick. The inner half
        // lies under the box, which must be drawn afterwards, and fills the gap behind its rounded
        // corners.
        dc->Rectangle(shadow.left + r, shadow.bottom - 2 * r, shadow.right - r, shadow.bottom);
        dc->Rectangle(shadow.right - 2 * r, shadow.top + r, shadow.right, shadow.bottom - r);
        PieTopRight(dc, shadow.right, shadow.top, r);
        PieBottomRight(dc, shadow.right, shadow.bottom, r);
        if (squareCorner)
            dc->Rectangle(shadow.left, shadow.bottom - 2 * r, shadow.left + 2 * r, shadow.bottom);
        else
            PieBottomLeft(dc, shadow.left, shadow.bottom, r, 2 * r);
    }
    FillRoundedBox(dc, box, boxColour, r, filled);
    if (grow)
        *rect = RECT{box.left, box.top, shadow.right, shadow.bottom};
}

void FillRoundedRightEdge(CDC* dc, const RECT& rect, COLORREF colour, int radius)
{
    const int r = radius;
    const int top = rect.top - 6;
    const int bottom = rect.bottom + 6;
    const ShapeTools tools(dc, colour);
    dc->Rectangle(rect.right, top + r, rect.right + r, bottom - r);
    // The pie's circle is centred on the rectangle's right edge, so its quarter is exactly as wide
    // as the strip.
    PieTopRight(dc, rect.right + r, top, r);
    PieBottomRight(dc, rect.right + r, bottom, r);
}

void FillRoundedBottomEdge(CDC* dc, const RECT& rect, COLORREF colour, int radius)
{
    const int r = radius;
    const RECT b{rect.left - r, rect.top - 6, rect.right + r, rect.bottom + 6};
    const ShapeTools tools(dc, colour);
    // The band starts 2r in from the widened left edge, with the left pie taking the first r. For
    // a rect of (0, 0, 100, 20) and r 5 the bar covers x 10 to 100 and y 21 to 26.
    dc->Rectangle(b.left + 3 * r, b.bottom - r, b.right - r, b.bottom);
    PieBottomRight(dc, b.right, b.bottom, r);
    PieBottomLeft(dc, b.left + 2 * r, b.bottom, r, 2 * r - 1);
}

void DrawGradientBox(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, bool vertical)
{
    GradientDrawer drawer;
    drawer.SetRect(rect);
    drawer.SetStartColor(start);
    drawer.SetEndColor(end);
    drawer.SetVertical(vertical);
    drawer.Draw(dc);
}

CPalette* SelectPaletteCounted(CDC* dc, CPalette* palette, bool background)
{
    // A null palette changes nothing, so the null that a skipped selection returned can be passed
    // back here to restore.
    if (!dc || !palette)
        return nullptr;
    return dc->SelectPalette(palette, background);
}

CPalette* SelectRealizePalette(CDC* dc, CPalette* palette, bool background)
{
    if (!dc || !palette)
        return nullptr;
    CPalette* previous = dc->SelectPalette(palette, background);
    // Realising acts on the palette selected at that moment, so the selection has to come first. A
    // call that returns early leaves the last count in place.
    Palettes().realizedCount = dc->RealizePalette();
    return previous;
}

UINT GetRealizedColorCount() { return Palettes().realizedCount; }

bool GetPaletteRealizeFlag() { return Palettes().realizeFlag; }

bool GetPaletteRestoreFlag() { return Palettes().restoreFlag; }

void SetPaletteSelectionFlags(bool realizeInBackground, bool restoreInBackground)
{
    Palettes().realizeFlag = realizeInBackground;
    Palettes().restoreFlag = restoreInBackground;
}
