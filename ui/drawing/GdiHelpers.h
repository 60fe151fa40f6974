// Drawing helpers that screens, panels and popups paint their backgrounds with: colours derived
// from one base colour, colours between two colours, rounded boxes, boxes with a drop shadow, tab
// edges, gradient boxes, and the palette selection that every painter shares.
//
// Shapes create a brush and a 1-pixel pen of their colour, select them, and put the previous ones
// back and delete theirs afterwards. Painters select the program's palette with
// SelectRealizePalette, passing the program-wide realise flag as its background argument, and put
// their previous palette back with SelectPaletteCounted and the restore flag (the colour scheme
// window sets the two flags to 1 and 0).
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/windef.h"

class CDC;

// Red, green and blue as ints.
struct ColorTriple {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Nine colours derived from one base colour (MakeColorScheme).
struct ColorSchemeRecord {
    int set = 0;
    ColorTriple colours[9];
};

// ---- Colours ----
// The colour at `point` between colour `a` (at the rectangle's top, or left) and `b` (at its
// bottom, or right), the point taken relative to the rectangle; each channel is held within its
// two ends, and a rectangle with no extent gives `a`.
COLORREF InterpolateColorInRect(const RECT& rect, POINT point, COLORREF a, COLORREF b, bool vertical);
// Each channel times the factor, truncated, at most 255.
COLORREF ScaleColor(COLORREF colour, double factor);
// ScaleColor with level / 255 (level 0 to 255).
COLORREF ScaleColorByLevel(COLORREF colour, int level);
// The palette-relative colour 0x02BBGGRR.
COLORREF MakePaletteRGB(const ColorTriple& rgb);
void SplitColorToRGB(COLORREF colour, ColorTriple& out);
// Palette index n (0-3) of colour scheme `scheme` (0-5; others take scheme 0): the background
// index, then three panel colours. 0 for an n outside 0-3.
int ColorSchemeValue(int scheme, int n);
// Set flag 1 and nine colours: the base scaled by the stored factors 3, 1, 2, 4, 5, 6, 8, 7 and 9.
void MakeColorScheme(COLORREF base, ColorSchemeRecord& out);
// The nine colour factors (index 0 to 8). The main frame sets them when it is made: 0.3, 1.5,
// 0.5, 1.3, 1.5, 0.7, 0.7, 0.5, and the ninth from the main INI file (0.5 by default); those are
// also their values at start.
void SetColorFactor(int index, double factor);
double GetColorFactor(int index);

// ---- Shapes ----
// A box with rounded corners of radius r; unfilled it is a frame r wide.
void FillRoundedBox(CDC* dc, const RECT& rect, COLORREF colour, int radius, bool filled);
// The rectangle grown by r as a rounded box over a shadow moved by (r, r); with `grow` the
// rectangle becomes the union of the box and the shadow's bands. `squareCorner` gives the
// shadow a square bottom-left corner.
void FillShadowedRoundedBox(CDC* dc, RECT* rect, COLORREF boxColour, int radius, COLORREF shadowColour, bool filled,
                            bool grow, bool squareCorner);
// A strip r wide beyond the rectangle's right edge, 6 pixels higher and lower, rounded at its ends.
void FillRoundedRightEdge(CDC* dc, const RECT& rect, COLORREF colour, int radius);
// A band r high below a tab, with rounded ends.
void FillRoundedBottomEdge(CDC* dc, const RECT& rect, COLORREF colour, int radius);
// A gradient from the start to the end colour (top to bottom when vertical, else left to right).
void DrawGradientBox(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, bool vertical);

// ---- Palettes ----
// Selects the palette (as a background palette or not) when one is given; the previous palette.
CPalette* SelectPaletteCounted(CDC* dc, CPalette* palette, bool background);
// Selects and realises the palette, keeping the number of entries mapped; the previous palette.
CPalette* SelectRealizePalette(CDC* dc, CPalette* palette, bool background);
// The number of entries the last SelectRealizePalette mapped.
UINT GetRealizedColorCount();
// The program-wide palette-selection flags (both false at start).
bool GetPaletteRealizeFlag();
bool GetPaletteRestoreFlag();
void SetPaletteSelectionFlags(bool realizeInBackground, bool restoreInBackground);
