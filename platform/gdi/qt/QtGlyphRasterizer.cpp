// Glyphs of the Qt font provider's fonts drawn with QPainter::drawGlyphRun onto a QImage that
// shares the PixelBuffer's memory. The painter stays open on the buffer between runs (as an
// attachment of the buffer), since opening one costs more than drawing a short run.
#include "platform/gdi/GlyphRasterizer.h"

#include "platform/font/LogFont.h"
#include "platform/gdi/gdidef.h"
#include "platform/font/qt/QtFontProvider.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace platform::gdi {

namespace {

class PainterAttachment : public PixelBuffer::Attachment {
public:
    explicit PainterAttachment(PixelBuffer& pixels)
        : mImage(reinterpret_cast<uchar*>(pixels.Data()), pixels.Width(), pixels.Height(), pixels.StrideBytes(),
                 QImage::Format_RGB32),
          mPainter(&mImage)
    {
    }
    QPainter& Painter() { return mPainter; }

private:
    QImage mImage;
    QPainter mPainter;  // after the image: ends before it goes
};

QPainter* PainterFor(PixelBuffer& pixels)
{
    if (pixels.Width() == 0 || pixels.Height() == 0)
        return nullptr;
    auto* attachment = dynamic_cast<PainterAttachment*>(pixels.GetAttachment());
    if (!attachment) {
        auto made = std::make_unique<PainterAttachment>(pixels);
        attachment = made.get();
        pixels.SetAttachment(std::move(made));
    }
    QPainter& painter = attachment->Painter();
    return painter.isActive() ? &painter : nullptr;
}

void ApplyClip(QPainter& painter, const Region* clip)
{
    if (!clip) {
        painter.setClipping(false);
        return;
    }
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

class QtGlyphRasterizer : public GlyphRasterizer {
public:
    bool Draw(PixelBuffer& pixels, const Region* clip, const GlyphRun& run) override
    {
        const auto* font = dynamic_cast<const QtProvidedFont*>(run.font);
        if (!font)
            return false;
        QPainter* painter = PainterFor(pixels);
        if (!painter)
            return true;
        const LOGFONT& lf = *run.logFont;
        const QRawFont& raw = font->Raw();
        const double scale = font->HorizontalScale() > 0 ? font->HorizontalScale() : 1.0;

        ApplyClip(*painter, clip);
        painter->setRenderHint(QPainter::TextAntialiasing, lf.lfQuality != NONANTIALIASED_QUALITY);
        painter->setRenderHint(QPainter::Antialiasing, false);
        QTransform transform;
        transform.translate(run.originX, run.originY);
        if (run.angle != 0)
            transform.rotate(-run.angle);
        if (lf.lfItalic && raw.style() == QFont::StyleNormal)
            transform.shear(-0.2, 0);
        if (scale != 1.0)
            transform.scale(scale, 1.0);
        painter->setWorldTransform(transform);
        const QColor colour = QColor::fromRgb(run.pixel);
        painter->setPen(colour);

        QList<quint32> indexes(run.count);
        QList<QPointF> positions(run.count);
        for (int i = 0; i < run.count; ++i) {
            indexes[i] = run.glyphs[i].glyph;
            positions[i] = QPointF(run.glyphs[i].x / scale, run.glyphs[i].y);
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(raw);
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        painter->drawGlyphRun(QPointF(0, 0), glyphs);
        if (lf.lfWeight >= FW_SEMIBOLD && raw.weight() < QFont::DemiBold)
            painter->drawGlyphRun(QPointF(1.0 / scale, 0), glyphs);  // a bold face made by doubling
        if (lf.lfUnderline) {
            const double thickness = std::max(1.0, std::round(raw.lineThickness()));
            const double offset = std::max(1.0, std::round(raw.underlinePosition()));
            painter->fillRect(QRectF(0, offset, run.width / scale, thickness), colour);
        }
        painter->resetTransform();
        return true;
    }
};

}  // namespace

GlyphRasterizer& GetGlyphRasterizer()
{
    static QtGlyphRasterizer rasterizer;
    return rasterizer;
}

}  // namespace platform::gdi
