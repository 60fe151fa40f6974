/*
 * Keeps device contexts in one table keyed by handle id and works out what a context draws on,
 * where, and with which objects. AddDeviceContext gives a context its handle, FindDeviceContext
 * looks it up and RemoveDeviceContext destroys it. Drawing passes from logical coordinates through
 * ToBuffer onto DrawingCanvas, limited by BufferClip, whose result is cached until ClipChanged.
 * Selected objects are held through Selection, which keeps their selection counts right while
 * attribute sets are copied, restored and destroyed.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/Geometry.h"
#include "platform/crt/Crt.h"
#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

#include <mutex>
#include <unordered_map>

namespace platform::gdi {

namespace {

struct Table {
    std::mutex lock;
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, std::unique_ptr<DeviceContext>> contexts;
};

Table& GetTable()
{
    static Table table;
    return table;
}

}  // namespace

Selection::Selection(HGDIOBJ handle) : mHandle(handle), mObject(FindGdiObject(handle))
{
    if (mObject)
        mObject->AddSelection();
}

// A copy counts as a selection of its own, so an object held by a saved attribute set stays
// counted after another one replaces it in the current set.
Selection::Selection(const Selection& other) : mHandle(other.mHandle), mObject(other.mObject)
{
    if (mObject)
        mObject->AddSelection();
}

Selection& Selection::operator=(const Selection& other)
{
    if (this == &other)
        return *this;
    // Counted before the old object is released, so when both sides hold the same object its count
    // cannot touch zero in between.
    if (other.mObject)
        other.mObject->AddSelection();
    Release();
    mHandle = other.mHandle;
    mObject = other.mObject;
    return *this;
}

Selection::~Selection() { Release(); }

void Selection::Release()
{
    if (mObject)
        mObject->RemoveSelection();
    mObject = nullptr;
    mHandle = HGDIOBJ();
}

// Font and bitmap stay empty: Font() supplies the system font when asked, and a memory context has
// no pixels until SelectBitmap succeeds.
DeviceContext::DeviceContext(DcKind kind) : mKind(kind)
{
    mAttributes.pen = Selection(GetStockObject(BLACK_PEN));
    mAttributes.brush = Selection(GetStockObject(WHITE_BRUSH));
    mAttributes.palette = Selection(GetStockObject(DEFAULT_PALETTE));
}

DeviceContext::~DeviceContext()
{
    // Font() hands this handle out, so the saved sets as well as the current one may hold it; both
    // let go before DeleteObject.
    if (mPrinterFont) {
        // Not selected any more when it is deleted.
        mSaved.clear();
        mAttributes.font = Selection();
        DeleteObject(mPrinterFont);
    }
    // Clears the owner mark, or SelectBitmap would go on refusing this bitmap to other contexts.
    if (auto* bitmap = dynamic_cast<BitmapObject*>(mAttributes.bitmap.Object()); bitmap && !bitmap->IsStock())
        bitmap->SetSelectedInto(HDC());
}

void DeviceContext::Restore(DcAttributes attributes)
{
    auto* before = dynamic_cast<BitmapObject*>(mAttributes.bitmap.Object());
    auto* after = dynamic_cast<BitmapObject*>(attributes.bitmap.Object());
    // Saved sets hold the bitmap but not its owner mark. If A was saved and B then selected, A's
    // mark was cleared; restoring clears B's and sets A's again.
    if (before && before != after && !before->IsStock())
        before->SetSelectedInto(HDC());
    if (after && !after->IsStock())
        after->SetSelectedInto(mHandle);
    // Selection declares a copy but no move, so this move still copies the selections; the
    // parameter gives up its own counts on return.
    mAttributes = std::move(attributes);
    ClipChanged();
}

bool DeviceContext::SelectBitmap(HBITMAP handle)
{
    auto* bitmap = FindGdiObjectOf<BitmapObject>(handle);
    if (!bitmap || mKind != DcKind::Memory)
        return false;
    // A bitmap belongs to one context at a time. Stock bitmaps are exempt and carry no owner,
    // since many contexts may share one.
    if (!bitmap->IsStock() && bitmap->SelectedInto() && bitmap->SelectedInto() != mHandle)
        return false;
    if (auto* before = dynamic_cast<BitmapObject*>(mAttributes.bitmap.Object()); before && before != bitmap)
        before->SetSelectedInto(HDC());
    if (!bitmap->IsStock())
        bitmap->SetSelectedInto(mHandle);
    mAttributes.bitmap = Selection(handle);
    ClipChanged();
    return true;
}

PixelBuffer* DeviceContext::Pixels()
{
    switch (mKind) {
    case DcKind::Memory: {
        // Only bitmaps are ever selected as the bitmap.
        auto* bitmap = static_cast<BitmapObject*>(mAttributes.bitmap.Object());
        return bitmap ? &bitmap->Pixels() : nullptr;
    }
    case DcKind::Window: return mSurface ? mSurface->Pixels() : nullptr;
    case DcKind::Printer:
    case DcKind::Screen: return nullptr;
    }
    return nullptr;
}

Canvas* DeviceContext::DrawingCanvas()
{
    if (mKind == DcKind::Printer)
        return mPage;
    PixelBuffer* pixels = Pixels();
    if (!pixels)
        return nullptr;
    // The raster canvas is tied to one buffer, so it is rebuilt when another bitmap or back buffer
    // has taken that buffer's place, and reused otherwise.
    if (!mRaster || mRaster->Pixels() != pixels)
        mRaster.emplace(*pixels);
    return &*mRaster;
}

RECT DeviceContext::Area()
{
    if (mKind == DcKind::Window && mSurface)
        return mSurface->Area();
    Canvas* canvas = DrawingCanvas();
    return canvas ? canvas->Bounds() : RECT{};
}

void DeviceContext::SetSystemClip(std::optional<Region> clip)
{
    mSystemClip = std::move(clip);
    ClipChanged();
}

const Region* DeviceContext::BufferClip()
{
    // A null result means no clipping is needed, not that nothing may be drawn.
    if (mClipValid)
        return mClipIsWhole ? nullptr : &mClip;
    mClipValid = true;
    Canvas* canvas = DrawingCanvas();
    const RECT area = Area();
    const RECT bounds = canvas ? canvas->Bounds() : RECT{};
    Region clip(Intersect(area, bounds));
    for (const std::optional<Region>* extra : {&mSystemClip, &mAttributes.clip}) {
        if (!extra->has_value())
            continue;
        // Both extra clips are in device coordinates, so they move by the area's corner. With the
        // area at (10, 20), a clip of (0, 0, 50, 50) becomes (10, 20, 60, 70) in the buffer.
        Region moved = **extra;
        moved.Offset(area.left, area.top);
        clip = Region::Combine(clip, moved, RGN_AND);
    }
    mClipIsWhole = clip == Region(bounds);
    mClip = std::move(clip);
    return mClipIsWhole ? nullptr : &mClip;
}

POINT DeviceContext::ToDevice(POINT p) const
{
    // With windowOrg.x 100 and viewportOrg.x 20, logical x 130 becomes device x 50; ToLogical
    // reverses this, and ToBuffer then adds the area's corner.
    return POINT{p.x - mAttributes.windowOrg.x + mAttributes.viewportOrg.x,
                 p.y - mAttributes.windowOrg.y + mAttributes.viewportOrg.y};
}

POINT DeviceContext::ToLogical(POINT p) const
{
    return POINT{p.x - mAttributes.viewportOrg.x + mAttributes.windowOrg.x,
                 p.y - mAttributes.viewportOrg.y + mAttributes.windowOrg.y};
}

POINT DeviceContext::ToBuffer(POINT logical)
{
    const POINT device = ToDevice(logical);
    const RECT area = Area();
    return POINT{device.x + area.left, device.y + area.top};
}

RECT DeviceContext::ToBuffer(const RECT& logical)
{
    const RECT area = Area();
    const POINT a = ToDevice(POINT{logical.left, logical.top});
    const POINT b = ToDevice(POINT{logical.right, logical.bottom});
    return RECT{a.x + area.left, a.y + area.top, b.x + area.left, b.y + area.top};
}

HFONT DeviceContext::Font() const
{
    // The system font is made on first use, so contexts that draw no text never realise it.
    if (mAttributes.font.Handle())
        return mAttributes.font.Handle();
    if (mKind == DcKind::Printer && !mPrinterFont && mPrinter.dpi > 0) {
        LOGFONT font;
        GetSystemFontLogFont(&font);
        const int screen = GetScreenPixelsPerInch();
        // Scales from screen to printer resolution: a height of -16 at 96 pixels per inch becomes
        // -100 at 600.
        font.lfHeight = MulDiv(font.lfHeight, mPrinter.dpi, screen);
        font.lfWidth = MulDiv(font.lfWidth, mPrinter.dpi, screen);
        mPrinterFont = CreateFontIndirect(&font);
    }
    return mPrinterFont ? mPrinterFont : GetStockObject(SYSTEM_FONT);
}

const PaletteObject* DeviceContext::Palette() const
{
    return dynamic_cast<const PaletteObject*>(mAttributes.palette.Object());
}

COLORREF DeviceContext::Resolve(COLORREF colour) const { return ResolveColour(colour, Palette()); }

// The namespace is spelled out because this method hides the free function of the same name.
uint32_t DeviceContext::PixelOf(COLORREF colour) const { return gdi::PixelOf(Resolve(colour)); }

CDC* DeviceContext::Wrapper()
{
    if (!mWrapper) {
        // Built once and owned by the context, so callers get the same pointer each time and must
        // not use it after the context is destroyed.
        mWrapper = std::make_unique<CDC>();
        mWrapper->mBorrowed = true;
        mWrapper->m_hDC = mHandle;
    }
    return mWrapper.get();
}

HDC AddDeviceContext(std::unique_ptr<DeviceContext> dc)
{
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    const HDC handle(table.nextId++);
    // SelectBitmap records mHandle as the owner, so a context must be added here before a bitmap
    // is selected into it.
    dc->mHandle = handle;
    table.contexts.emplace(handle.id, std::move(dc));
    return handle;
}

// The lock covers only the lookup. The returned pointer stays owned by the table and ends with
// RemoveDeviceContext.
DeviceContext* FindDeviceContext(HDC dc)
{
    if (!dc)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard guard(table.lock);
    auto it = table.contexts.find(dc.id);
    return it == table.contexts.end() ? nullptr : it->second.get();
}

bool RemoveDeviceContext(HDC dc)
{
    std::unique_ptr<DeviceContext> doomed;
    {
        Table& table = GetTable();
        std::lock_guard guard(table.lock);
        auto it = table.contexts.find(dc.id);
        if (it == table.contexts.end())
            return false;
        doomed = std::move(it->second);
        table.contexts.erase(it);
    }
    return true;  // destroyed outside the lock: it releases its selections
}

}  // namespace platform::gdi
