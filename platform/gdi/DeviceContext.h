// The state behind a device-context handle, and the table of handles (32-bit ids never reused in a
// run, so a released or deleted context is recognised as such).
//
// A context draws on a canvas (Canvas.h): a memory context on the pixels of its selected bitmap, a
// window's context on the window's back buffer, a printer context on the page the print job gives
// it; a screen context has none and only measures. Device coordinates start at the top-left of the surface's
// area; logical coordinates (MM_TEXT) differ from them by the window and viewport origins.
#pragma once

#include "platform/gdi/Canvas.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/PrintJob.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/gdidef.h"
#include "platform/font/GdiObject.h"
#include "platform/windef.h"

#include <memory>
#include <optional>
#include <vector>

class CDC;

namespace platform::gdi {

class PaletteObject;

// Holds a drawing object counted as selected for as long as it is held.
class Selection {
public:
    Selection() = default;
    explicit Selection(HGDIOBJ handle);
    Selection(const Selection& other);
    Selection& operator=(const Selection& other);
    ~Selection();

    HGDIOBJ Handle() const { return mHandle; }
    GdiObject* Object() const { return mObject; }

private:
    void Release();

    HGDIOBJ mHandle;
    GdiObject* mObject = nullptr;
};

// What SaveDC keeps and RestoreDC puts back.
struct DcAttributes {
    Selection pen;
    Selection brush;
    Selection font;  // none: the system font
    Selection bitmap;
    Selection palette;
    bool paletteBackground = false;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    UINT textAlign = TA_TOP | TA_LEFT | TA_NOUPDATECP;
    int polyFillMode = ALTERNATE;
    POINT position;
    POINT viewportOrg;
    POINT windowOrg;
    std::optional<Region> clip;  // device coordinates; none: the whole surface
};

// A window's pixels as its device contexts see them (supplied by the window layer).
class DcSurface {
public:
    virtual ~DcSurface() = default;
    // Null when there is nothing to draw on (the window is gone or has no back buffer).
    virtual PixelBuffer* Pixels() = 0;
    // The part of the pixels the context covers; device (0, 0) is its top-left corner.
    virtual RECT Area() = 0;
};

enum class DcKind { Memory, Screen, Window, Printer };

class DeviceContext {
public:
    explicit DeviceContext(DcKind kind);
    ~DeviceContext();

    DcKind Kind() const { return mKind; }
    HDC Handle() const { return mHandle; }

    DcAttributes& Attributes() { return mAttributes; }
    const DcAttributes& Attributes() const { return mAttributes; }
    std::vector<DcAttributes>& Saved() { return mSaved; }
    // Puts back a whole attribute set (RestoreDC), keeping the bitmap's owner up to date.
    void Restore(DcAttributes attributes);
    // Selects a bitmap into a memory context; false when it is selected into another context.
    bool SelectBitmap(HBITMAP bitmap);

    // What the context draws on, null when nothing (a screen context, a printer between pages).
    Canvas* DrawingCanvas();
    // The pixels drawn on, or null (also for a printed page, which is no pixels); and the area of
    // the canvas that device coordinates cover.
    PixelBuffer* Pixels();
    RECT Area();
    void SetSurface(std::unique_ptr<DcSurface> surface) { mSurface = std::move(surface); }
    // The clip that a paint puts on a window's context (device coordinates).
    void SetSystemClip(std::optional<Region> clip);
    const std::optional<Region>& SystemClip() const { return mSystemClip; }
    // Everything drawing may touch, in buffer coordinates: the area within the pixels, the paint's
    // clip and the program's clip region. Null when that is the whole buffer.
    const Region* BufferClip();
    void ClipChanged() { mClipValid = false; }

    // Logical to buffer coordinates and back.
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    POINT ToBuffer(POINT logical);
    RECT ToBuffer(const RECT& logical);

    // The selected objects. With no font selected, a context draws with the system font: the
    // screen's, or for a printer the system font made for the printer's resolution (as high on
    // paper as the screen's is on the screen).
    HFONT Font() const;
    const PaletteObject* Palette() const;
    // A colour as it is drawn: palette-relative colours resolved through the selected palette.
    COLORREF Resolve(COLORREF colour) const;
    uint32_t PixelOf(COLORREF colour) const;

    // Printing.
    PrinterSetup& Printer() { return mPrinter; }
    std::unique_ptr<PrintJob>& Job() { return mJob; }
    // The page being printed, from StartPage to EndPage; null between pages.
    Canvas*& Page() { return mPage; }
    ABORTPROC& AbortProc() { return mAbortProc; }

    // The wrapper that CDC::FromHandle hands out for this context.
    CDC* Wrapper();

private:
    friend HDC AddDeviceContext(std::unique_ptr<DeviceContext> dc);

    DcKind mKind;
    HDC mHandle;
    DcAttributes mAttributes;
    std::vector<DcAttributes> mSaved;
    std::unique_ptr<DcSurface> mSurface;
    std::optional<Region> mSystemClip;
    bool mClipValid = false;
    bool mClipIsWhole = true;
    Region mClip;
    PrinterSetup mPrinter;
    std::unique_ptr<PrintJob> mJob;
    Canvas* mPage = nullptr;
    std::optional<RasterCanvas> mRaster;
    ABORTPROC mAbortProc = nullptr;
    mutable HFONT mPrinterFont;  // made on first use, deleted with the context
    std::unique_ptr<CDC> mWrapper;
};

HDC AddDeviceContext(std::unique_ptr<DeviceContext> dc);
DeviceContext* FindDeviceContext(HDC dc);
// Removes and destroys the context; false for an unknown handle.
bool RemoveDeviceContext(HDC dc);

}  // namespace platform::gdi
