// The framework's device context, CDC: drawing, text and printing on a context handle.
//
// The GDI meaning is kept exactly where the program depends on it: a line leaves out its end point;
// FillRect leaves out the right column and bottom row; Rectangle and the other shapes drawn with the
// null pen are one pixel smaller on the right and at the bottom; an inside-frame pen stays within
// the shape; colours are 0x00BBGGRR and palette-relative colours resolve through the selected
// palette; text is drawn by the glyph-level device: the codes it is given, left to right, one
// glyph each, measured as the sum of their advances, with no shaping, reordering, kerning or font
// fallback. 8-bit text gives codes 0-255; 16-bit text gives each unit as a code.
//
// Every drawing call is clipped to the context's surface and clip region: a blit, fill or pixel
// that leaves the bitmap changes nothing outside it. A context deleted or released twice, like an
// object deleted while selected, is refused (and reported in debug builds, see GdiObject.h).
#pragma once

#include "platform/Geometry.h"
#include "platform/font/CFont.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PrintJob.h"
#include "platform/gdi/gdidef.h"
#include "platform/windef.h"

#include <string>

namespace platform::gdi {
class DeviceContext;
}

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    // Deletes a context it holds (a memory or printer context it made or was given).
    virtual ~CDC();

    HDC m_hDC;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // A memory context whose surface is the bitmap selected into it (1 by 1 pixel at first).
    BOOL CreateCompatibleDC(CDC* reference);
    // A context on a printer (see PrintJob.h), ready for StartDoc.
    BOOL CreatePrinterDC(const platform::gdi::PrinterSetup& printer);
    BOOL DeleteDC();
    BOOL Attach(HDC dc);
    HDC Detach();
    // The wrapper of a handle: its own object for a context the layer made, which lives as long as
    // the context and never deletes it. Null for an unknown handle.
    static CDC* FromHandle(HDC dc);

    // ---- Objects ----
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Makes a copy of the region the clip region; answers the region kind.
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int object);
    CPen* GetCurrentPen() const;
    CFont* GetCurrentFont() const;
    CPalette* GetCurrentPalette() const;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // Maps the selected palette; on this true-colour layer every entry maps, so the answer is the
    // palette's entry count (0 for the default palette).
    UINT RealizePalette();
    // Saves the attributes and selections; answers the new save level (0 on failure).
    int SaveDC();
    // Restores a saved level (n > 0) or the n-th most recent (n < 0).
    BOOL RestoreDC(int savedLevel);

    // ---- Attributes ----
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    // Only MM_TEXT exists; other modes are refused (answer 0).
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    int GetDeviceCaps(int index) const;
    BOOL IsPrinting() const;

    // ---- Clipping (regions in device coordinates, rectangles in logical ones) ----
    // The smallest rectangle around what may be drawn, in logical coordinates; the region kind.
    int GetClipBox(RECT* rect) const;
    int SelectClipRgn(CRgn* region);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);

    // ---- Lines and shapes ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    BOOL Pie(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    void FillRect(const RECT* rect, CBrush* brush);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL FloodFill(int x, int y, COLORREF border);
    BOOL ExtFloodFill(int x, int y, COLORREF colour, UINT fillType);
    // The colour set, or CLR_INVALID when the point cannot be drawn on.
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT point, COLORREF colour) { return SetPixel(point.x, point.y, colour); }
    // Pixel i of a row from (x, y) rightwards takes colours[i] as SetPixel would set it, for i below
    // `count`, except those whose keep[i] is false (null keeps all); one call for the whole row.
    // Answers the number of pixels set.
    int SetPixelRow(int x, int y, const COLORREF* colours, const bool* keep, int count);
    // CLR_INVALID outside the surface or the clip region.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    void DrawFocusRect(const RECT* rect);

    // ---- Block transfers ----
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Device-independent bitmaps (1, 4, 8, 24 or 32 bits a pixel, uncompressed). The source
    // rectangle counts rows from the bitmap's bottom for a bottom-up bitmap. Answers the number of
    // scan lines drawn (0 on failure).
    int StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
    // `bits` holds `scanCount` rows starting with row `firstScan` (counted from the bottom).
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT firstScan,
                          UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage);

    // ---- Text ----
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const std::string& text) { return TextOut(x, y, text.data(), int(text.size())); }
    BOOL TextOut(int x, int y, const WCHAR* codes, int count);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const WCHAR* codes, UINT count);
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const std::string& text) const { return GetTextExtent(text.data(), int(text.size())); }
    CSize GetTextExtent(const WCHAR* codes, int count) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    int GetTextFace(int count, char* face) const;
    // 8-bit text laid out in the rectangle (count -1: up to the NUL) with the DT_* flags; answers
    // the height of the text (the offset of its bottom from the rectangle's top with DT_VCENTER or
    // DT_BOTTOM), 0 on failure. DT_CALCRECT sets the rectangle's right and bottom and draws nothing.
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    int DrawText(const std::string& text, RECT* rect, UINT format)
    {
        return DrawText(text.data(), int(text.size()), rect, format);
    }

    // ---- Printing ----
    // Answers a job number above 0, or SP_ERROR.
    int StartDoc(const DOCINFO* info);
    int StartDoc(const char* documentName);
    int StartPage();
    // Calls the abort procedure, which may cancel the job (SP_APPABORT), then prints the page.
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int SetAbortProc(ABORTPROC proc);

private:
    bool mBorrowed = false;  // a FromHandle wrapper: never deletes its context
    friend class platform::gdi::DeviceContext;
};

// Context handles as the Windows functions take them.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// A window's client-area context, or the screen's for a null window (it measures and never draws).
// Window contexts come from the window layer (platform/window/Paint.h).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of a kind selected into the context; only OBJ_FONT is answered (null otherwise).
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Fills a rectangle with a brush, right and bottom edges excluded; 0 for an unknown context or brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int GetDeviceCaps(HDC dc, int index);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextExtentPoint32(HDC dc, const WCHAR* codes, int count, SIZE* size);
