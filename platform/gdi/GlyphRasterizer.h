// Draws the glyphs of a font onto pixels: the part of the glyph-level text device that needs the
// font's outlines. The Qt backend (qt/QtGlyphRasterizer.cpp) draws fonts of the Qt font provider;
// a font it cannot draw (the fixed-advance test font) is left to the device, which draws each glyph
// as a solid box.
#pragma once

#include "platform/font/Fonts.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Region.h"

class ProvidedFont;

namespace platform::gdi {

struct GlyphRun {
    const ProvidedFont* font = nullptr;
    const LOGFONT* logFont = nullptr;  // for the style asked for: synthetic bold and italic, underline
    const PlacedGlyph* glyphs = nullptr;
    int count = 0;
    int width = 0;       // the run's advance, for the underline
    double originX = 0;  // where the baseline starts, in buffer pixels
    double originY = 0;
    double angle = 0;  // degrees counter-clockwise
    uint32_t pixel = 0;
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // Draws the run (and its underline when the LOGFONT asks for one); false when the font is not
    // one this rasterizer can draw, and nothing was drawn.
    virtual bool Draw(PixelBuffer& buffer, const Region* clip, const GlyphRun& run) = 0;
};

// The rasterizer of the platform's font backend.
GlyphRasterizer& GetGlyphRasterizer();

}  // namespace platform::gdi
