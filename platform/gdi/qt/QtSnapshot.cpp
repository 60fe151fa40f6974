/*
 * Saves part of a pixel buffer as a PNG file: the handle form finds a device context's pixels and
 * area and passes them to the buffer form, which clips and saves.
 */
#include "platform/gdi/Snapshot.h"

#include "platform/gdi/DeviceContext.h"

#include <QImage>

namespace platform::gdi {

bool WritePng(const PixelBuffer& pixels, const RECT& area, const std::string& path)
{
    // Borrows the buffer's memory without copying it.
    const QImage whole(reinterpret_cast<const uchar*>(pixels.Data()), pixels.Width(), pixels.Height(),
                       pixels.StrideBytes(), QImage::Format_RGB32);
    // Clipping example: left -5 and right 10 leave x 0, width 10.
    const QRect part = QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) & whole.rect();
    if (part.isEmpty())
        return false;
    return whole.copy(part).save(QString::fromStdString(path), "PNG");
}

bool WriteDcPng(HDC handle, const std::string& path)
{
    DeviceContext* dc = FindDeviceContext(handle);
    PixelBuffer* pixels = dc ? dc->Pixels() : nullptr;
    if (!pixels)
        return false;
    return WritePng(*pixels, dc->Area(), path);
}

}  // namespace platform::gdi
