/*
 * Creates the pens, brushes, bitmaps, palettes and regions behind GDI handles and answers queries
 * about them. Create functions wrap a new object and register it with AddGdiObject; the others
 * turn a handle back into its typed object and report failure when there is none. GetStockObject
 * makes the shared objects on first use, among them the default palette that ResolveColour falls
 * back on when it is given no palette.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/font/CFont.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace platform::gdi {

namespace {

// The palette a device context has before the program selects one: the twenty colours every
// display can show.
const std::vector<PALETTEENTRY>& DefaultPaletteEntries()
{
    static const std::vector<PALETTEENTRY> entries = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return entries;
}

// The lookup and cast run once, on the first call; later calls reuse the pointer, so resolving a
// colour does not take the stock lock each time.
const PaletteObject& DefaultPalette()
{
    static const PaletteObject* palette = [] {
        auto* object = dynamic_cast<PaletteObject*>(FindGdiObject(GetStockObject(DEFAULT_PALETTE)));
        return object;
    }();
    return *palette;
}

template <typename T>
T* Find(HGDIOBJ handle)
{
    return FindGdiObjectOf<T>(handle);
}

HGDIOBJ AddStock(std::unique_ptr<GdiObject> object)
{
    // Marked before it is registered, so no lookup can find the object without its stock mark.
    object->MarkStock();
    return AddGdiObject(std::move(object));
}

}  // namespace

// Each kind of object names the MFC class that wraps it, returned through the common CGdiObject
// base.
std::unique_ptr<CGdiObject> PenObject::MakeWrapper() { return std::make_unique<CPen>(); }
std::unique_ptr<CGdiObject> BrushObject::MakeWrapper() { return std::make_unique<CBrush>(); }
std::unique_ptr<CGdiObject> BitmapObject::MakeWrapper() { return std::make_unique<CBitmap>(); }
std::unique_ptr<CGdiObject> PaletteObject::MakeWrapper() { return std::make_unique<CPalette>(); }
std::unique_ptr<CGdiObject> RegionObject::MakeWrapper() { return std::make_unique<CRgn>(); }

// Compares squared distances in red, green and blue, which need no square root to rank. In the
// default palette RGB(130, 10, 0) gives index 1, (128, 0, 0), at 4 + 100 = 104. An empty palette
// gives 0.
UINT PaletteObject::NearestIndex(COLORREF colour) const
{
    UINT best = 0;
    // Negative means no entry has been measured yet, so the first one is taken whatever its
    // distance.
    long bestDistance = -1;
    for (UINT i = 0; i < mEntries.size(); ++i) {
        const PALETTEENTRY& e = mEntries[i];
        const long dr = long(e.peRed) - GetRValue(colour);
        const long dg = long(e.peGreen) - GetGValue(colour);
        const long db = long(e.peBlue) - GetBValue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when two entries are equally near.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

COLORREF PaletteObject::EntryColour(UINT index) const
{
    if (mEntries.empty())
        return 0;
    // An index past the end falls back to entry 0 instead of failing.
    const PALETTEENTRY& e = mEntries[index < mEntries.size() ? index : 0];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// One shared 1 by 1 bitmap, made on the first call. Its stock mark exempts it from the rule that a
// bitmap is selected into one context at a time.
HBITMAP DefaultBitmap()
{
    static const HBITMAP bitmap = AddStock(std::make_unique<BitmapObject>(1, 1));
    return bitmap;
}

// The top byte selects the meaning: 1 is a palette index, 2 asks for the nearest palette entry,
// and other values are dropped to leave plain RGB. With no palette given, 0x01000003 becomes
// RGB(128, 128, 0), and 0x02000A82, which is RGB(130, 10, 0), becomes RGB(128, 0, 0).
COLORREF ResolveColour(COLORREF colour, const PaletteObject* palette)
{
    const unsigned kind = colour >> 24;
    if (kind != 1 && kind != 2)
        return colour & 0x00FFFFFFu;
    const PaletteObject& table = palette ? *palette : DefaultPalette();
    if (kind == 1)
        return table.EntryColour(colour & 0xFFFF);
    return table.EntryColour(table.NearestIndex(colour & 0x00FFFFFFu));
}

}  // namespace platform::gdi

using namespace platform::gdi;

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return HPEN();
    // Widths of zero or less become one pixel.
    return platform::AddGdiObject(std::make_unique<PenObject>(style, std::max(1, width), colour));
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return platform::AddGdiObject(std::make_unique<BrushObject>(BS_SOLID, colour));
}

// Hands out the same handle on each call for the same object. Numbers outside the range, and those
// inside it that have no case below, give an empty handle.
HGDIOBJ GetStockObject(int object)
{
    static std::mutex lock;
    static std::array<HGDIOBJ, DEFAULT_PALETTE + 1> made{};
    // The system font belongs to the font provider in use, so a test's fake provider has its own.
    static std::map<const FontProvider*, HGDIOBJ> systemFonts;
    // Held while objects are created as well. The mutex is not recursive, so nothing called from
    // here may ask for a stock object again.
    std::lock_guard guard(lock);
    // Handled before the array lookup because this font is kept per provider, not once per number.
    if (object == SYSTEM_FONT) {
        const FontProvider* provider = &platform::GetFontProvider();
        HGDIOBJ& font = systemFonts[provider];
        if (!font) {
            LOGFONT lf;
            platform::GetSystemFontLogFont(&lf);
            font = ::CreateFontIndirect(&lf);
            // CreateFontIndirect registers the font itself, so AddStock cannot be used and the
            // mark is set afterwards.
            if (GdiObject* stock = platform::FindGdiObject(font))
                stock->MarkStock();
        }
        return font;
    }
    if (object < 0 || object > DEFAULT_PALETTE)
        return HGDIOBJ();
    HGDIOBJ& handle = made[object];
    if (handle)
        return handle;
    switch (object) {
    case WHITE_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_SOLID, RGB(255, 255, 255))); break;
    case LTGRAY_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_SOLID, RGB(192, 192, 192))); break;
    case GRAY_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_SOLID, RGB(128, 128, 128))); break;
    case DKGRAY_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_SOLID, RGB(64, 64, 64))); break;
    case BLACK_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_SOLID, RGB(0, 0, 0))); break;
    case NULL_BRUSH: handle = AddStock(std::make_unique<BrushObject>(BS_NULL, 0)); break;
    case WHITE_PEN: handle = AddStock(std::make_unique<PenObject>(PS_SOLID, 1, RGB(255, 255, 255))); break;
    case BLACK_PEN: handle = AddStock(std::make_unique<PenObject>(PS_SOLID, 1, RGB(0, 0, 0))); break;
    case NULL_PEN: handle = AddStock(std::make_unique<PenObject>(PS_NULL, 1, 0)); break;
    case DEFAULT_PALETTE: handle = AddStock(std::make_unique<PaletteObject>(DefaultPaletteEntries())); break;
    default: break;
    }
    return handle;
}

// Tries the object classes in turn and returns 0 when the handle is unknown or its kind is not
// listed here. Fonts are recognised through IsFont, which takes the handle.
DWORD GetObjectType(HGDIOBJ handle)
{
    GdiObject* object = platform::FindGdiObject(handle);
    if (!object)
        return 0;
    if (dynamic_cast<PenObject*>(object))
        return OBJ_PEN;
    if (dynamic_cast<BrushObject*>(object))
        return OBJ_BRUSH;
    if (dynamic_cast<BitmapObject*>(object))
        return OBJ_BITMAP;
    if (dynamic_cast<PaletteObject*>(object))
        return OBJ_PAL;
    if (dynamic_cast<RegionObject*>(object))
        return OBJ_REGION;
    if (platform::IsFont(handle))
        return OBJ_FONT;
    return 0;
}

// The context is ignored, since bitmaps here share one pixel format whatever they are meant to
// match.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0)
        return HBITMAP();
    // If either side is zero both become 1, so 0 by 50 gives 1 by 1 and not 1 by 50.
    if (width == 0 || height == 0)
        width = height = 1;
    return platform::AddGdiObject(std::make_unique<BitmapObject>(width, height));
}

// Returns the size of BITMAP on success and 0 on failure, in the manner of GetObject.
int GetBitmapInfo(HBITMAP bitmap, BITMAP* out)
{
    BitmapObject* object = Find<BitmapObject>(bitmap);
    if (!object || !out)
        return 0;
    *out = BITMAP{};
    out->bmWidth = object->Pixels().Width();
    out->bmHeight = object->Pixels().Height();
    out->bmWidthBytes = object->Pixels().StrideBytes();
    // Describes the buffer's 32-bit pixels, not the 24 bits that ScreenCaps reports for the screen
    // by default.
    out->bmBitsPixel = 32;
    return static_cast<int>(sizeof(BITMAP));
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // An empty palette is refused, so one made here has the entry 0 that EntryColour falls back
    // on.
    if (!palette || palette->palNumEntries == 0)
        return HPALETTE();
    // LOGPALETTE ends in an array that runs on past the struct, so the entries are reached by byte
    // offset. The caller's block must really hold palNumEntries of them.
    const auto* first = reinterpret_cast<const PALETTEENTRY*>(reinterpret_cast<const BYTE*>(palette) +
                                                              offsetof(LOGPALETTE, palPalEntry));
    std::vector<PALETTEENTRY> entries(first, first + palette->palNumEntries);
    return platform::AddGdiObject(std::make_unique<PaletteObject>(std::move(entries)));
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    PaletteObject* object = Find<PaletteObject>(palette);
    // Failure is CLR_INVALID because 0 is a valid index.
    if (!object)
        return CLR_INVALID;
    return object->NearestIndex(colour & 0x00FFFFFFu);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out)
{
    PaletteObject* object = Find<PaletteObject>(palette);
    if (!object)
        return 0;
    const auto& entries = object->Entries();
    // Without an output array the call only asks for the total, and start and count are ignored.
    if (!out)
        return static_cast<UINT>(entries.size());
    if (start >= entries.size())
        return 0;
    // The check above keeps this subtraction from wrapping. With 20 entries, start 18 and count 5
    // copy 2.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(entries.size()) - start);
    std::copy_n(entries.begin() + start, n, out);
    return n;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Windows takes the corners in any order.
    const RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return platform::AddGdiObject(std::make_unique<RegionObject>(Region(r)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2)
        return HRGN();
    return platform::AddGdiObject(std::make_unique<RegionObject>(Region::FromPolygon(points, count, fillMode)));
}

// The destination must be an existing region, whose shape is replaced. It may also be one of the
// sources, because the result is computed before it is assigned.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode)
{
    RegionObject* out = Find<RegionObject>(destination);
    RegionObject* first = Find<RegionObject>(a);
    // A copy reads only the first source, so b may be an empty handle; first stands in for it to
    // pass the check below.
    RegionObject* second = mode == RGN_COPY ? first : Find<RegionObject>(b);
    if (!out || !first || !second || mode < RGN_AND || mode > RGN_COPY)
        return RGN_ERROR;
    out->Shape() = Region::Combine(first->Shape(), second->Shape(), mode);
    return out->Shape().Kind();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RegionObject* object = Find<RegionObject>(region);
    if (!object)
        return RGN_ERROR;
    // Moves the shape in place, so the handle stays the same and later calls see the moved region.
    object->Shape().Offset(dx, dy);
    return object->Shape().Kind();
}

int GetRgnBox(HRGN region, RECT* out)
{
    RegionObject* object = Find<RegionObject>(region);
    if (!object || !out)
        return RGN_ERROR;
    *out = object->Shape().Bounds();
    return object->Shape().Kind();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RegionObject* object = Find<RegionObject>(region);
    return object && object->Shape().Contains(x, y) ? TRUE : FALSE;
}

// Compares shapes, not handles, so two separate regions covering the same area are equal. An
// unknown handle equals nothing, not even itself.
BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObject* first = Find<RegionObject>(a);
    RegionObject* second = Find<RegionObject>(b);
    return first && second && first->Shape() == second->Shape() ? TRUE : FALSE;
}
