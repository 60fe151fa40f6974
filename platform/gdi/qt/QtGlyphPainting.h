// Glyph runs and clips painted with a QPainter: the one way the Qt backend draws text, shared by the
// glyph rasterizer (a painter on a window's or a bitmap's pixels) and the printer (a painter on the
// QPrinter, which keeps the text as text).
#pragma once

#include "platform/gdi/GlyphRasterizer.h"
#include "platform/gdi/Region.h"

#include <QPainter>
#include <QTransform>

namespace platform::gdi {

// Paints the run (synthetic bold and italic, the underline) with `painter`; `base` maps buffer
// coordinates onto the painter's device and is its world transform again afterwards. False when the
// run's font is not one of the Qt font provider's, and nothing was painted.
bool PaintGlyphRun(QPainter& painter, const QTransform& base, const GlyphRun& run);

// Clips the painter to `clip` (buffer coordinates under its world transform; null: no clip).
void ApplyClip(QPainter& painter, const Region* clip);

}  // namespace platform::gdi
