// CDC: making and deleting contexts, selecting objects, attributes, coordinates and clipping.
#include "platform/gdi/DC.h"

#include "platform/font/Fonts.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <mutex>

using platform::gdi::DcAttributes;
using platform::gdi::DcKind;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::Region;
using platform::gdi::Selection;

namespace platform::gdi {

namespace {

// The one record of screen capabilities, built on first use, so it is ready even for a caller that
// runs during static initialisation.
ScreenCaps& Caps()
{
    static ScreenCaps caps;
    return caps;
}

}  // namespace

// Answers a copy: a later SetScreenCaps does not change values a caller already holds.
ScreenCaps GetScreenCaps() { return Caps(); }
void SetScreenCaps(const ScreenCaps& caps) { Caps() = caps; }

}  // namespace platform::gdi

namespace {

// The extent of device coordinates: the surface's area, the screen, or the printable page.
RECT DeviceExtent(DeviceContext& dc)
{
    if (dc.Kind() == DcKind::Printer)
        return RECT{0, 0, dc.Printer().printableWidth, dc.Printer().printableHeight};
    if (dc.Kind() == DcKind::Screen) {
        const platform::gdi::ScreenCaps caps = platform::gdi::GetScreenCaps();
        return RECT{0, 0, caps.width, caps.height};
    }
    // The area is moved to the origin, since device coordinates count from the surface's own
    // corner: (100, 50)-(300, 200) becomes (0, 0)-(200, 150).
    const RECT area = dc.Area();
    return RECT{0, 0, area.right - area.left, area.bottom - area.top};
}

// The clip region in device coordinates: the program's clip within the device extent and a paint's
// clip.
Region DeviceClip(DeviceContext& dc)
{
    // Starts from the whole extent and only ever intersects, so the result never reaches past the
    // surface, even when the program's stored clip does.
    Region clip(DeviceExtent(dc));
    if (dc.SystemClip())
        clip = Region::Combine(clip, *dc.SystemClip(), RGN_AND);
    if (dc.Attributes().clip)
        clip = Region::Combine(clip, *dc.Attributes().clip, RGN_AND);
    return clip;
}

// Finds the object's kind by trying each in turn and answers the handle it replaces, which is read
// before the new selection overwrites it. Palettes have no branch here and go through
// CDC::SelectPalette; regions are taken out earlier by ::SelectObject. A handle of no listed kind
// changes nothing and answers null.
HGDIOBJ SelectInto(DeviceContext& dc, HGDIOBJ handle)
{
    DcAttributes& a = dc.Attributes();
    HGDIOBJ old;
    if (platform::FindGdiObjectOf<platform::gdi::PenObject>(handle)) {
        old = a.pen.Handle();
        a.pen = Selection(handle);
    } else if (platform::FindGdiObjectOf<platform::gdi::BrushObject>(handle)) {
        old = a.brush.Handle();
        a.brush = Selection(handle);
    } else if (platform::IsFont(handle)) {
        old = dc.Font();
        a.font = Selection(handle);
    } else if (platform::FindGdiObjectOf<platform::gdi::BitmapObject>(handle)) {
        old = a.bitmap.Handle();
        // A bitmap is the drawing surface as well as an attribute, so the context makes the change
        // itself and may refuse it; the answer is then null, not the old bitmap.
        if (!dc.SelectBitmap(handle))
            return HGDIOBJ();
    }
    return old;
}

// The checked cast turns a missing wrapper, or one of another class, into null instead of a
// pointer of the wrong type.
template <typename T>
T* WrapperOf(HGDIOBJ handle)
{
    return dynamic_cast<T*>(CGdiObject::FromHandle(handle));
}

}  // namespace

CDC::~CDC()
{
    // A borrowed wrapper belongs to its context, so it must not delete that context when it goes.
    if (m_hDC && !mBorrowed)
        DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* reference)
{
    // Refused while a context is held; overwriting the handle would leave the first context with
    // nobody to delete it.
    if (m_hDC)
        return FALSE;
    // A null reference, or one that holds no context, passes a null handle, which is accepted. An
    // unknown handle makes the call fail.
    m_hDC = ::CreateCompatibleDC(reference ? reference->m_hDC : HDC());
    return m_hDC ? TRUE : FALSE;
}

BOOL CDC::CreatePrinterDC(const platform::gdi::PrinterSetup& printer)
{
    if (m_hDC)
        return FALSE;
    auto dc = std::make_unique<DeviceContext>(DcKind::Printer);
    // The setup is stored before the context is registered, so no handle ever leads to a printer
    // context without its page measures.
    dc->Printer() = printer;
    m_hDC = platform::gdi::AddDeviceContext(std::move(dc));
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC || mBorrowed)
        return FALSE;
    const BOOL deleted = ::DeleteDC(m_hDC);
    // Cleared even when the handle function refuses, as it does for a window's context. The object
    // is then empty and can take another context, and a second DeleteDC answers FALSE without a
    // misuse report.
    m_hDC = HDC();
    return deleted;
}

BOOL CDC::Attach(HDC dc)
{
    if (m_hDC || !dc)
        return FALSE;
    // From here on the destructor deletes the context, unless Detach takes the handle back first.
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC dc = m_hDC;
    // With the handle gone the destructor does nothing, so deleting the context becomes the
    // caller's task.
    m_hDC = HDC();
    return dc;
}

CDC* CDC::FromHandle(HDC dc)
{
    DeviceContext* context = FindDeviceContext(dc);
    return context ? context->Wrapper() : nullptr;
}

// ---- Objects ----

CPen* CDC::SelectObject(CPen* pen) { return pen ? WrapperOf<CPen>(::SelectObject(m_hDC, pen->m_hObject)) : nullptr; }

CBrush* CDC::SelectObject(CBrush* brush)
{
    // The handle function answers the brush that was replaced, and its wrapper is what the caller
    // selects back later. A null argument leaves the selection as it is.
    return brush ? WrapperOf<CBrush>(::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? WrapperOf<CFont>(::SelectObject(m_hDC, font->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Null is also the answer when the context refuses the bitmap, so a caller should test it
    // before drawing.
    return bitmap ? WrapperOf<CBitmap>(::SelectObject(m_hDC, bitmap->m_hObject)) : nullptr;
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    // Regions must be caught here: for them ::SelectObject answers a region kind in the form of a
    // handle, which FromHandle would wrongly look up as an object.
    if (auto* region = dynamic_cast<CRgn*>(object)) {
        SelectClipRgn(region);
        return nullptr;
    }
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(object)));
}

CPen* CDC::GetCurrentPen() const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc ? WrapperOf<CPen>(dc->Attributes().pen.Handle()) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc ? WrapperOf<CFont>(dc->Font()) : nullptr;
}

CPalette* CDC::GetCurrentPalette() const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc ? WrapperOf<CPalette>(dc->Attributes().palette.Handle()) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    // All checks come before the first change, so a null or non-palette argument leaves both the
    // palette and its background flag alone.
    if (!dc || !palette || !platform::FindGdiObjectOf<platform::gdi::PaletteObject>(palette->m_hObject))
        return nullptr;
    const HGDIOBJ old = dc->Attributes().palette.Handle();
    dc->Attributes().palette = Selection(palette->m_hObject);
    dc->Attributes().paletteBackground = forceBackground != FALSE;
    return WrapperOf<CPalette>(old);
}

UINT CDC::RealizePalette()
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    // The default palette counts as nothing to realize. For another palette the full entry count
    // comes back on every call, not just the first: a palette of 256 entries answers 256 each
    // time.
    if (!dc || dc->Attributes().palette.Handle() == GetStockObject(DEFAULT_PALETTE))
        return 0;
    const platform::gdi::PaletteObject* palette = dc->Palette();
    return palette ? static_cast<UINT>(palette->Entries().size()) : 0;
}

int CDC::SaveDC()
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return 0;
    // Pushes a copy and leaves the current state in force. The level is the stack's size after the
    // push, so the first save answers 1 and the next 2.
    dc->Saved().push_back(dc->Attributes());
    return static_cast<int>(dc->Saved().size());
}

BOOL CDC::RestoreDC(int savedLevel)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return FALSE;
    auto& saved = dc->Saved();
    // Turns either form of level into a stack index. With three saved states, -1 gives 3 - 1 = 2
    // (the latest), 1 gives 0 (the oldest), and -4 gives -1, which is refused below.
    const int index = savedLevel < 0 ? static_cast<int>(saved.size()) + savedLevel : savedLevel - 1;
    if (savedLevel == 0 || index < 0 || index >= static_cast<int>(saved.size()))
        return FALSE;
    // Moved out before the resize, which destroys this entry and all later ones. Restoring level 1
    // of 3 therefore leaves no saved state, and levels 2 and 3 can no longer be restored.
    DcAttributes attributes = std::move(saved[index]);
    saved.resize(index);
    dc->Restore(std::move(attributes));
    return TRUE;
}

// ---- Attributes ----

namespace {

// Swaps one attribute, chosen by member pointer, and answers its old value, or `failed` for an
// unknown context. T is deduced from both `value` and `failed`, so the two must have the same
// type.
template <typename T, typename Member>
T SetAttribute(HDC handle, Member member, T value, T failed)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return failed;
    T old = dc->Attributes().*member;
    dc->Attributes().*member = value;
    return old;
}

// T comes from `failed` alone, so the type of that constant decides the type of the answer.
template <typename T, typename Member>
T GetAttribute(HDC handle, Member member, T failed)
{
    DeviceContext* dc = FindDeviceContext(handle);
    return dc ? dc->Attributes().*member : failed;
}

}  // namespace

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return SetAttribute(m_hDC, &DcAttributes::textColour, colour, CLR_INVALID);
}

COLORREF CDC::GetTextColor() const { return GetAttribute(m_hDC, &DcAttributes::textColour, CLR_INVALID); }

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return SetAttribute(m_hDC, &DcAttributes::backColour, colour, CLR_INVALID);
}

COLORREF CDC::GetBkColor() const { return GetAttribute(m_hDC, &DcAttributes::backColour, CLR_INVALID); }

int CDC::SetBkMode(int mode)
{
    // Checked before storing, so the attribute takes no other value through this call. 0 is
    // neither mode and can stand for failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SetAttribute(m_hDC, &DcAttributes::backMode, mode, 0);
}

int CDC::GetBkMode() const { return GetAttribute(m_hDC, &DcAttributes::backMode, 0); }

// Failure is GDI_ERROR and not 0, because 0 is a valid alignment (left and top). The flags are
// stored unchecked.
UINT CDC::SetTextAlign(UINT flags) { return SetAttribute(m_hDC, &DcAttributes::textAlign, flags, GDI_ERROR); }

int CDC::SetMapMode(int mode)
{
    // Nothing needs storing: the only mode accepted is the one already in force, so the previous
    // mode is MM_TEXT too.
    if (mode != MM_TEXT || !FindDeviceContext(m_hDC))
        return 0;
    return MM_TEXT;
}

int CDC::GetMapMode() const { return FindDeviceContext(m_hDC) ? MM_TEXT : 0; }

CPoint CDC::SetViewportOrg(int x, int y)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return POINT{};
    const POINT old = dc->Attributes().viewportOrg;
    // The clip region stays where it is on the surface, since it is kept in device coordinates;
    // that is why ClipChanged is not called here.
    dc->Attributes().viewportOrg = POINT{x, y};
    return old;
}

CPoint CDC::GetViewportOrg() const { return GetAttribute(m_hDC, &DcAttributes::viewportOrg, POINT{}); }

CPoint CDC::SetWindowOrg(int x, int y)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return POINT{};
    const POINT old = dc->Attributes().windowOrg;
    dc->Attributes().windowOrg = POINT{x, y};
    return old;
}

void CDC::LPtoDP(POINT* points, int count) const
{
    // An unknown context or null `points` stops the loop before its first step, and the points
    // keep their logical values.
    DeviceContext* dc = FindDeviceContext(m_hDC);
    for (int i = 0; dc && points && i < count; ++i)
        points[i] = dc->ToDevice(points[i]);
}

// Reads the rectangle as two points, (left, top) and (right, bottom), which relies on RECT holding
// its four members in that order. A null rectangle is ignored by the loop above.
void CDC::LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }

void CDC::DPtoLP(POINT* points, int count) const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    for (int i = 0; dc && points && i < count; ++i)
        points[i] = dc->ToLogical(points[i]);
}

void CDC::DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

BOOL CDC::IsPrinting() const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc && dc->Kind() == DcKind::Printer ? TRUE : FALSE;
}

// ---- Clipping ----

int CDC::GetClipBox(RECT* rect) const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || !rect)
        return RGN_ERROR;
    const Region clip = DeviceClip(*dc);
    // The box is found in device coordinates and its corners are then converted. An empty clip
    // gives an all-zero rectangle, not an empty one shifted by the origins.
    const RECT box = clip.Bounds();
    const POINT a = dc->ToLogical(POINT{box.left, box.top});
    const POINT b = dc->ToLogical(POINT{box.right, box.bottom});
    *rect = clip.IsEmpty() ? RECT{} : RECT{a.x, a.y, b.x, b.y};
    return clip.Kind();
}

int CDC::SelectClipRgn(CRgn* region)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return RGN_ERROR;
    // A null region removes the program's clip only; the surface's extent and a paint's clip still
    // apply through DeviceClip.
    if (!region) {
        dc->Attributes().clip.reset();
    } else {
        auto* object = platform::FindGdiObjectOf<platform::gdi::RegionObject>(region->m_hObject);
        if (!object)
            return RGN_ERROR;
        // Stores the shape and not the handle, so the region object may be changed or deleted
        // afterwards.
        dc->Attributes().clip = object->Shape();
    }
    // The clip was written straight into the attributes, so the context has to be told of the
    // change.
    dc->ClipChanged();
    // The kind describes what can really be drawn on: a region that lies wholly off the surface is
    // reported as empty.
    return DeviceClip(*dc).Kind();
}

namespace {

int ChangeClip(HDC handle, RECT logical, int mode)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return RGN_ERROR;
    // Converted with the origins of this moment; moving an origin later does not move the clip.
    const POINT a = dc->ToDevice(POINT{logical.left, logical.top});
    const POINT b = dc->ToDevice(POINT{logical.right, logical.bottom});
    const Region rect(RECT{a.x, a.y, b.x, b.y});
    std::optional<Region>& clip = dc->Attributes().clip;
    // Without a clip the whole extent is the start, as RGN_DIFF needs something to take from:
    // excluding (0, 0)-(50, 100) on a 200 by 100 surface leaves (50, 0)-(200, 100). A paint's clip
    // is left out of the stored region, because DeviceClip adds it each time.
    const Region current = clip ? *clip : Region(DeviceExtent(*dc));
    clip = Region::Combine(current, rect, mode);
    dc->ClipChanged();
    return DeviceClip(*dc).Kind();
}

}  // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return ChangeClip(m_hDC, RECT{left, top, right, bottom}, RGN_AND);
}

int CDC::IntersectClipRect(const RECT* rect)
{
    // A null rectangle answers an error and leaves the clip untouched.
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ChangeClip(m_hDC, RECT{left, top, right, bottom}, RGN_DIFF);
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // The test for a held object comes first, so no bitmap is made that this wrapper could not
    // take.
    return !m_hObject && TakeNew(::CreateCompatibleBitmap(dc ? dc->m_hDC : HDC(), width, height));
}

// ---- Handle functions ----

HDC CreateCompatibleDC(HDC reference)
{
    // The reference is only checked for existence; the new context takes no attributes or
    // selections from it.
    if (reference && !FindDeviceContext(reference))
        return HDC();
    auto dc = std::make_unique<DeviceContext>(DcKind::Memory);
    // A memory context starts with the shared 1 by 1 stock bitmap, as on Windows.
    dc->SelectBitmap(platform::gdi::DefaultBitmap());
    return platform::gdi::AddDeviceContext(std::move(dc));
}

BOOL DeleteDC(HDC handle)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc) {
        platform::ReportGdiMisuse("DeleteDC: device context " + std::to_string(handle.id) +
                                  " does not exist (deleted or released already)");
        return FALSE;
    }
    // These contexts are refused before anything is changed, so the window can go on using its
    // context.
    if (dc->Kind() == DcKind::Window || dc->Kind() == DcKind::Screen) {
        platform::ReportGdiMisuse("DeleteDC: device context " + std::to_string(handle.id) +
                                  " belongs to a window; ReleaseDC gives it back");
        return FALSE;
    }
    // A job still attached is aborted before the removal, while the handle still leads to the
    // context.
    if (dc->Job())
        dc->Job()->Abort();
    platform::gdi::RemoveDeviceContext(handle);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    CDC* context = CDC::FromHandle(dc);
    CBrush* fill = CBrush::FromHandle(brush);
    if (!context || !fill || !rect)
        return 0;
    // CDC::FillRect answers nothing, so the 1 below says that context, brush and rectangle were
    // given, not that any pixel changed.
    context->FillRect(rect, fill);
    return 1;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc || type != OBJ_FONT)
        return HGDIOBJ();
    return dc->Font();
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc || !object)
        return HGDIOBJ();
    if (auto* region = platform::FindGdiObjectOf<platform::gdi::RegionObject>(object)) {
        dc->Attributes().clip = region->Shape();
        dc->ClipChanged();
        // The number in this handle is a region kind, such as 2 for SIMPLEREGION, and not an
        // object; callers must not select it back.
        return HGDIOBJ(static_cast<uint32_t>(DeviceClip(*dc).Kind()));
    }
    return SelectInto(*dc, object);
}

int GetDeviceCaps(HDC handle, int index)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return 0;
    if (dc->Kind() == DcKind::Printer) {
        const platform::gdi::PrinterSetup& p = dc->Printer();
        switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZRES: return p.printableWidth;
        case VERTRES: return p.printableHeight;
        // Pixels to millimetres at 25.4 to the inch, rounded to the nearest: 4800 pixels at 600
        // dpi give 203.2, so 203. The dpi must not be 0.
        case HORZSIZE: return static_cast<int>(std::lround(p.printableWidth * 25.4 / p.dpi));
        case VERTSIZE: return static_cast<int>(std::lround(p.printableHeight * 25.4 / p.dpi));
        case LOGPIXELSX:
        case LOGPIXELSY: return p.dpi;
        // The whole sheet, while HORZRES and VERTRES give only the printable part; the two offsets
        // below say where that part starts on the sheet.
        case PHYSICALWIDTH: return p.pageWidth;
        case PHYSICALHEIGHT: return p.pageHeight;
        case PHYSICALOFFSETX: return p.offsetX;
        case PHYSICALOFFSETY: return p.offsetY;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        // RC_FLOODFILL is missing here, unlike for the screen: a flood fill reads pixels back, and
        // a page need not have any.
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DIBTODEV;
        default: return 0;
        }
    }
    // Window, memory and screen contexts all answer for the screen, so a memory context with a 16
    // by 16 bitmap still gives the screen's width for HORZRES.
    const platform::gdi::ScreenCaps caps = platform::gdi::GetScreenCaps();
    const int dpi = platform::GetScreenPixelsPerInch();
    // At 8 bits or fewer the screen reports a palette: 8 bits give 1 << 8 = 256 palette entries
    // and set RC_PALETTE, while 24 bits give 0 entries and -1 colours.
    const bool paletted = caps.bitsPerPixel <= 8;
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return caps.width;
    case VERTRES: return caps.height;
    case HORZSIZE: return static_cast<int>(std::lround(caps.width * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(caps.height * 25.4 / dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return caps.bitsPerPixel;
    case PLANES: return 1;
    case NUMCOLORS: return paletted ? 20 : -1;
    case SIZEPALETTE: return paletted ? 1 << caps.bitsPerPixel : 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | RC_DIBTODEV | (paletted ? RC_PALETTE : 0);
    default: return 0;
    }
}
