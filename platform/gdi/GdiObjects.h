// Pens, brushes, bitmaps, palettes and regions: their objects in the drawing-object handle table,
// the functions that make and read them, and the colour rules.
//
// Colours are 0x00BBGGRR. A palette-relative colour 0x02BBGGRR means the nearest entry of the
// palette selected into the device context (the 20-colour default palette when none is), and a
// palette index 0x0100iiii means that entry; on this true-colour layer both become plain colours
// when something is drawn. Bitmaps are always colour bitmaps of 32 bits a pixel.
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/gdidef.h"
#include "platform/font/GdiObject.h"
#include "platform/windef.h"

#include <memory>
#include <vector>

namespace platform::gdi {

class PenObject : public GdiObject {
public:
    PenObject(int style, int width, COLORREF colour) : mStyle(style), mWidth(width), mColour(colour) {}
    int Style() const { return mStyle; }
    int Width() const { return mWidth; }
    COLORREF Colour() const { return mColour; }
    bool IsNull() const { return mStyle == PS_NULL; }

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override;

private:
    int mStyle;
    int mWidth;
    COLORREF mColour;
};

class BrushObject : public GdiObject {
public:
    BrushObject(UINT style, COLORREF colour) : mStyle(style), mColour(colour) {}
    UINT Style() const { return mStyle; }
    COLORREF Colour() const { return mColour; }
    bool IsNull() const { return mStyle == BS_NULL; }

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override;

private:
    UINT mStyle;
    COLORREF mColour;
};

class BitmapObject : public GdiObject {
public:
    BitmapObject(int width, int height) : mPixels(width, height) {}
    PixelBuffer& Pixels() { return mPixels; }
    // The device context whose current state holds the bitmap (a bitmap is in at most one).
    HDC SelectedInto() const { return mSelectedInto; }
    void SetSelectedInto(HDC dc) { mSelectedInto = dc; }

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override;

private:
    PixelBuffer mPixels;
    HDC mSelectedInto;
};

class PaletteObject : public GdiObject {
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> entries) : mEntries(std::move(entries)) {}
    const std::vector<PALETTEENTRY>& Entries() const { return mEntries; }
    // The entry closest to the colour (least sum of squared channel differences; the first of
    // equals).
    UINT NearestIndex(COLORREF colour) const;
    COLORREF EntryColour(UINT index) const;

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override;

private:
    std::vector<PALETTEENTRY> mEntries;
};

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region region) : mRegion(std::move(region)) {}
    Region& Shape() { return mRegion; }

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override;

private:
    Region mRegion;
};

// The 1 by 1 stock bitmap that a memory context holds before the program selects its own.
HBITMAP DefaultBitmap();

// The plain colour that `colour` stands for with `palette` selected (null: the default palette).
COLORREF ResolveColour(COLORREF colour, const PaletteObject* palette);

}  // namespace platform::gdi

HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
// WHITE_BRUSH ... NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE; a null handle for other numbers.
HGDIOBJ GetStockObject(int object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL, OBJ_REGION; 0 for an unknown handle.
DWORD GetObjectType(HGDIOBJ handle);

// A black colour bitmap of the size; 1 by 1 when a side is 0, none when a side is negative.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Fills `out` for a bitmap; the number of bytes written, 0 for another handle.
int GetBitmapInfo(HBITMAP bitmap, BITMAP* out);

// A palette from 1 to 65535 entries; none for no entries or a null record.
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
// Copies up to `count` entries from `start`; the number copied (the entry count when `out` is null).
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// Sets `destination` to the combination; the kind of the result, RGN_ERROR for unknown handles.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* out);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);

// The framework's classes of the objects above.
class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour)
    {
        return !m_hObject && TakeNew(::CreatePen(style, width, colour));
    }
    operator HPEN() const { return m_hObject; }
    static CPen* FromHandle(HPEN pen) { return dynamic_cast<CPen*>(CGdiObject::FromHandle(pen)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) { return !m_hObject && TakeNew(::CreateSolidBrush(colour)); }
    BOOL CreateStockObject(int object) { return !m_hObject && TakeNew(::GetStockObject(object)); }
    operator HBRUSH() const { return m_hObject; }
    static CBrush* FromHandle(HBRUSH brush) { return dynamic_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CDC;

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* out) const { return GetBitmapInfo(m_hObject, out); }
    operator HBITMAP() const { return m_hObject; }
    static CBitmap* FromHandle(HBITMAP bitmap) { return dynamic_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette) { return !m_hObject && TakeNew(::CreatePalette(palette)); }
    UINT GetNearestPaletteIndex(COLORREF colour) const { return ::GetNearestPaletteIndex(m_hObject, colour); }
    int GetEntryCount() const { return static_cast<int>(::GetPaletteEntries(m_hObject, 0, 0, nullptr)); }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const
    {
        return ::GetPaletteEntries(m_hObject, start, count, out);
    }
    operator HPALETTE() const { return m_hObject; }
    static CPalette* FromHandle(HPALETTE palette) { return dynamic_cast<CPalette*>(CGdiObject::FromHandle(palette)); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom)
    {
        return !m_hObject && TakeNew(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode)
    {
        return !m_hObject && TakeNew(::CreatePolygonRgn(points, count, fillMode));
    }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode)
    {
        return ::CombineRgn(m_hObject, a ? a->m_hObject : HRGN(), b ? b->m_hObject : HRGN(), mode);
    }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
    int GetRgnBox(RECT* out) const { return ::GetRgnBox(m_hObject, out); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    BOOL EqualRgn(const CRgn* other) const { return other && ::EqualRgn(m_hObject, other->m_hObject); }
    operator HRGN() const { return m_hObject; }
    static CRgn* FromHandle(HRGN region) { return dynamic_cast<CRgn*>(CGdiObject::FromHandle(region)); }
};
