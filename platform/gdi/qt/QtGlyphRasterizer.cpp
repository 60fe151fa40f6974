// Glyphs of the Qt font provider's fonts painted (QtGlyphPainting.h) onto a QImage that shares the
// PixelBuffer's memory. The painter stays open on the buffer between runs (as an
// attachment of the buffer), since opening one costs more than drawing a short run.
#include "platform/gdi/GlyphRasterizer.h"

#include "platform/font/qt/QtFontProvider.h"
#include "platform/gdi/qt/QtGlyphPainting.h"

#include <QImage>
#include <QPainter>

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

class QtGlyphRasterizer : public GlyphRasterizer {
public:
    bool Draw(PixelBuffer& pixels, const Region* clip, const GlyphRun& run) override
    {
        if (!dynamic_cast<const QtProvidedFont*>(run.font))
            return false;
        QPainter* painter = PainterFor(pixels);
        if (!painter)
            return true;
        ApplyClip(*painter, clip);
        return PaintGlyphRun(*painter, QTransform(), run);
    }
};

}  // namespace

GlyphRasterizer& GetGlyphRasterizer()
{
    static QtGlyphRasterizer rasterizer;
    return rasterizer;
}

}  // namespace platform::gdi
