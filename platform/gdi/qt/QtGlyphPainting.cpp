/*
 * Paints a glyph run by building one transform from the run's origin, angle and font traits, then
 * drawing glyphs and underline in that run-local space. Clipping is set separately, and since a
 * painter may be reused between runs, both functions set the state they rely on each time.
 */
#include "platform/gdi/qt/QtGlyphPainting.h"

#include "platform/font/LogFont.h"
#include "platform/font/qt/QtFontProvider.h"
#include "platform/gdi/gdidef.h"

#include <QGlyphRun>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

bool PaintGlyphRun(QPainter& painter, const QTransform& base, const GlyphRun& run)
{
    const auto* font = dynamic_cast<const QtProvidedFont*>(run.font);
    if (!font)
        return false;
    const LOGFONT& lf = *run.logFont;
    const QRawFont& raw = font->Raw();
    const double scale = font->HorizontalScale() > 0 ? font->HorizontalScale() : 1.0;

    painter.setRenderHint(QPainter::TextAntialiasing, lf.lfQuality != NONANTIALIASED_QUALITY);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Points meet these steps in reverse order of the calls: widened, slanted, turned, then moved
    // to the origin.
    QTransform transform;
    transform.translate(run.originX, run.originY);
    if (run.angle != 0)
        transform.rotate(-run.angle);
    // Slants only a face that is not already italic; a point 10 above the baseline moves 2 to the
    // right.
    if (lf.lfItalic && raw.style() == QFont::StyleNormal)
        transform.shear(-0.2, 0);
    if (scale != 1.0)
        transform.scale(scale, 1.0);
    painter.setWorldTransform(transform * base);
    const QColor colour = QColor::fromRgb(run.pixel);
    painter.setPen(colour);

    QList<quint32> indexes(run.count);
    QList<QPointF> positions(run.count);
    for (int i = 0; i < run.count; ++i) {
        indexes[i] = run.glyphs[i].glyph;
        // Undoes the horizontal scale in advance: with scale 1.5, x 30 becomes 20 and lands on 30
        // again.
        positions[i] = QPointF(run.glyphs[i].x / scale, run.glyphs[i].y);
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(raw);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), glyphs);
    if (lf.lfWeight >= FW_SEMIBOLD && raw.weight() < QFont::DemiBold)
        painter.drawGlyphRun(QPointF(1.0 / scale, 0), glyphs);  // a bold face made by doubling
    if (lf.lfUnderline) {
        const double thickness = std::max(1.0, std::round(raw.lineThickness()));
        const double offset = std::max(1.0, std::round(raw.underlinePosition()));
        painter.fillRect(QRectF(0, offset, run.width / scale, thickness), colour);
    }
    painter.setWorldTransform(base);
    return true;
}

void ApplyClip(QPainter& painter, const Region* clip)
{
    if (!clip) {
        painter.setClipping(false);
        return;
    }
    // An empty region takes this path too, so it is not treated like null, which turns clipping
    // off.
    if (clip->Kind() <= SIMPLEREGION) {
        const RECT r = clip->Bounds();
        painter.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        return;
    }
    QRegion region;
    for (const RECT& r : clip->Rects())
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    painter.setClipRegion(region);
}

}  // namespace platform::gdi
