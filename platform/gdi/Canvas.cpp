/*
 * Passes each drawing call on with the pixel buffer added; the canvas keeps a plain pointer, so
 * that buffer must outlive it.
 */
#include "platform/gdi/Canvas.h"

#include "platform/gdi/GlyphRasterizer.h"
#include "platform/gdi/Raster.h"

namespace platform::gdi {

void RasterCanvas::FillRect(const RECT& rect, uint32_t pixel, const Region* clip)
{
    // The gdi:: is needed: a bare FillRect would find this member instead of Raster.h's function.
    gdi::FillRect(*mPixels, rect, pixel, clip);
}

void RasterCanvas::FillRegion(const Region& area, uint32_t pixel, const Region* clip)
{
    gdi::FillRegion(*mPixels, area, pixel, clip);
}

void RasterCanvas::DrawLine(POINT from, POINT to, int width, uint32_t pixel, const Region* clip)
{
    gdi::DrawLine(*mPixels, from, to, width, pixel, clip);
}

bool RasterCanvas::DrawGlyphs(const GlyphRun& run, const Region* clip)
{
    // The font is tested first, so a run without one draws nothing and answers false.
    return run.font && GetGlyphRasterizer().Draw(*mPixels, clip, run);
}

void RasterCanvas::DrawImage(const RECT& to, const PixelBuffer& image, const RECT& from, const Region* clip)
{
    gdi::DrawImage(*mPixels, to, image, from, clip);
}

}  // namespace platform::gdi
