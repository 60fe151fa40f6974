// What a device context draws on. A bitmap's or a window's context draws on pixels (RasterCanvas);
// a printer's context draws on the page the print job gives it, which a real printer fills with
// text, lines, fills and pictures of its own (a PDF holds the text, not a picture of it).
//
// Coordinates are the surface's own pixels (a printed page: printer pixels of the printable area);
// a clip (null: none) is in the same coordinates. The device context works out what every call
// covers by its own rules (which pixels a line, a filled rectangle or a shape takes, where each
// glyph goes) before it reaches the canvas, so a page prints the shapes the same calls draw on the
// screen. Nothing is drawn outside Bounds().
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Region.h"
#include "platform/windef.h"

#include <cstdint>

namespace platform::gdi {

struct GlyphRun;

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual RECT Bounds() const = 0;
    // The pixels drawn on, for what reads them back (GetPixel, flood fills, the focus rectangle,
    // raster operations that combine with what is there); null for a page that is not pixels.
    virtual PixelBuffer* Pixels() = 0;

    virtual void FillRect(const RECT& rect, uint32_t pixel, const Region* clip) = 0;
    virtual void FillRegion(const Region& area, uint32_t pixel, const Region* clip) = 0;
    // A line as Raster.h's DrawLine draws it: one pixel wide it leaves out `to`; wider, each point
    // is a square of the width and both ends are drawn.
    virtual void DrawLine(POINT from, POINT to, int width, uint32_t pixel, const Region* clip) = 0;
    // Draws the run (and its underline when its LOGFONT asks for one); false when the font has no
    // outlines to draw, and nothing was drawn.
    virtual bool DrawGlyphs(const GlyphRun& run, const Region* clip) = 0;
    // The part `from` of the image scaled to `to` (nearest pixel). Image pixels whose top byte is 0
    // are left out; the others are drawn opaque.
    virtual void DrawImage(const RECT& to, const PixelBuffer& image, const RECT& from, const Region* clip) = 0;
};

// Drawing on pixels with Raster.h and the font backend's glyph rasterizer.
class RasterCanvas final : public Canvas {
public:
    explicit RasterCanvas(PixelBuffer& pixels) : mPixels(&pixels) {}

    RECT Bounds() const override { return mPixels->Bounds(); }
    PixelBuffer* Pixels() override { return mPixels; }
    void FillRect(const RECT& rect, uint32_t pixel, const Region* clip) override;
    void FillRegion(const Region& area, uint32_t pixel, const Region* clip) override;
    void DrawLine(POINT from, POINT to, int width, uint32_t pixel, const Region* clip) override;
    bool DrawGlyphs(const GlyphRun& run, const Region* clip) override;
    void DrawImage(const RECT& to, const PixelBuffer& image, const RECT& from, const Region* clip) override;

private:
    PixelBuffer* mPixels;
};

}  // namespace platform::gdi
