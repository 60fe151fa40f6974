// CDC: the glyph-level text device. Codes are drawn as given, one glyph each, left to right along
// the font's escapement; the cell (advances by the font's height) is filled with the background
// colour in OPAQUE mode; TA_UPDATECP starts each run where the last one ended.
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GlyphRasterizer.h"
#include "platform/gdi/TextDevice.h"
#include "platform/gdi/TextWatch.h"

#include "platform/font/Fonts.h"

#include <cmath>
#include <algorithm>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

using platform::gdi::Canvas;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::PixelBuffer;
using platform::gdi::Region;

namespace platform::gdi {

namespace {

// Two unit vectors in buffer coordinates, where y grows downwards. The defaults describe ordinary
// horizontal text.
struct Direction {
    double ux = 1;  // along the baseline
    double uy = 0;
    double vx = 0;  // down the glyphs
    double vy = 1;
    bool upright = true;
};

Direction DirectionOf(const LOGFONT& lf)
{
    Direction d;
    // The escapement is in tenths of a degree, so whole turns count as upright and keep the exact
    // default vectors instead of rounded sines.
    if (lf.lfEscapement % 3600 == 0)
        return d;
    const double angle = lf.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    d.ux = std::cos(angle);
    // The sine is negated because angles run counter-clockwise while y grows downwards. An
    // escapement of 900 gives u = (0, -1) and v = (1, 0): the text climbs, and the glyphs' down
    // side faces right.
    d.uy = -std::sin(angle);
    d.vx = std::sin(angle);
    d.vy = std::cos(angle);
    d.upright = false;
    return d;
}

// Fills the box [along0, along1) x [down0, down1) of run coordinates starting at (ox, oy).
void FillRunBox(Canvas& canvas, const Region* clip, const Direction& d, double ox, double oy, double along0,
                double along1, double down0, double down1, uint32_t pixel)
{
    // Each edge is rounded on its own, rather than a rounded width being added, so boxes that
    // share an edge meet without a gap or an overlap.
    if (d.upright) {
        const RECT r{static_cast<LONG>(std::lround(ox + along0)), static_cast<LONG>(std::lround(oy + down0)),
                     static_cast<LONG>(std::lround(ox + along1)), static_cast<LONG>(std::lround(oy + down1))};
        canvas.FillRect(r, pixel, clip);
        return;
    }
    auto corner = [&](double a, double b) {
        return POINT{static_cast<LONG>(std::lround(ox + a * d.ux + b * d.vx)),
                     static_cast<LONG>(std::lround(oy + a * d.uy + b * d.vy))};
    };
    // The corners must go round the box in order; swapping the last two would make the polygon
    // cross itself.
    const POINT corners[4] = {corner(along0, down0), corner(along1, down0), corner(along1, down1),
                              corner(along0, down1)};
    canvas.FillRegion(Region::FromPolygon(corners, 4, ALTERNATE), pixel, clip);
}

// The one watcher for the whole process, created on first use and empty until WatchDrawnText sets
// it.
TextWatcher& Watcher()
{
    static TextWatcher watcher;
    return watcher;
}

// The bounds of a run's ink, relative to its cell's top-left corner: the run drawn again on scratch
// pixels with room around the cell, faint edge pixels of the smoothing left out. Null when the
// rasterizer cannot draw the font or nothing shows.
std::optional<RECT> InkBox(const GlyphRun& run, const TEXTMETRIC& tm, double cellX, double cellY)
{
    // One cell height of room on every side catches ink that hangs out of the cell.
    const int pad = tm.tmHeight;
    PixelBuffer scratch(run.width + 2 * pad, tm.tmHeight + 2 * pad, 0);
    GlyphRun shifted = run;
    // The run is moved so that its cell's corner lands on (pad, pad). With pad 16, a cell at (50,
    // 100) and a baseline start at (50, 112), the shifted origin is (16, 28).
    shifted.originX = run.originX - cellX + pad;
    shifted.originY = run.originY - cellY + pad;
    shifted.pixel = 0xFFFFFFFFu;
    // No clip is passed, so the box covers the full ink even where the real drawing is cut off.
    if (!run.font || !GetGlyphRasterizer().Draw(scratch, nullptr, shifted))
        return std::nullopt;
    // The box starts inside out, so the first pixel found sets all four edges; if none is found,
    // right stays below left and the test after the loops reports no ink.
    RECT ink{scratch.Width(), scratch.Height(), 0, 0};
    // White on black makes the low byte a measure of coverage, and pixels under 0x40, about a
    // quarter of full strength, are skipped.
    for (int y = 0; y < scratch.Height(); ++y)
        for (int x = 0; x < scratch.Width(); ++x)
            if ((scratch.At(x, y) & 0xFF) >= 0x40) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    if (ink.right <= ink.left)
        return std::nullopt;
    OffsetRect(&ink, -pad, -pad);
    return ink;
}

// Tells the watcher of an upright run whose cell starts at (cellX, cellY) of the buffer.
void TellWatcher(HFONT font, const TEXTMETRIC& tm, const GlyphRun& run, double cellX, double cellY,
                 const uint16_t* codes, int count, const RECT& bounds, const Region* clip)
{
    // Spaces at either end show nothing, so they are left out of the box, though the codes passed
    // on keep them. A run of spaces alone is not reported.
    int first = 0;
    while (first < count && codes[first] == ' ')
        ++first;
    int last = count;
    while (last > first && codes[last - 1] == ' ')
        --last;
    if (first == last)
        return;
    DrawnText text;
    text.codes.assign(codes, codes + count);
    // Leading spaces push the box along by their extent: two of them 4 pixels wide put its left
    // edge at 8.
    const int left = GetFontCodesExtent(font, codes, first).cx;
    const RECT cell{left, 0, left + GetFontCodesExtent(font, codes + first, last - first).cx, tm.tmHeight};
    // The cell serves as the box when InkBox finds nothing to measure.
    text.box = cell;
    if (const std::optional<RECT> ink = InkBox(run, tm, cellX, cellY)) {
        // Ink beyond the cell (an accent over a capital rising above the ascent) is the font's own.
        const RECT inCell{ink->left, std::max(ink->top, cell.top), ink->right, std::min(ink->bottom, cell.bottom)};
        text.box = inCell;
    }
    // Until here the box was relative to the cell; now it shares buffer coordinates with the room.
    OffsetRect(&text.box, static_cast<int>(std::lround(cellX)), static_cast<int>(std::lround(cellY)));
    text.room = bounds;
    if (clip) {
        const RECT clipBounds = clip->Bounds();
        IntersectRect(&text.room, &text.room, &clipBounds);
    }
    Watcher()(text);
}

}  // namespace

// The previous watcher is handed back so that the caller can restore it later. Passing an empty
// one turns watching off.
TextWatcher WatchDrawnText(TextWatcher watcher)
{
    std::swap(Watcher(), watcher);
    return watcher;
}

// The clip is a parameter, not read from the context, because ExtTextOut may have narrowed it for
// this call.
BOOL DrawCodes(DeviceContext& dc, int x, int y, UINT align, const uint16_t* codes, int count, const Region* clip)
{
    const HFONT font = dc.Font();
    TEXTMETRIC tm;
    LOGFONT lf;
    if (!GetFontTextMetrics(font, &tm) || !GetFontLogFont(font, &lf))
        return FALSE;
    const int width = GetFontCodesExtent(font, codes, count).cx;
    const Direction d = DirectionOf(lf);
    DcAttributes& a = dc.Attributes();
    // With TA_UPDATECP the x and y arguments are ignored and the run starts at the current
    // position.
    const POINT reference = (align & TA_UPDATECP) ? a.position : POINT{x, y};
    // TA_CENTER includes the bit of TA_RIGHT, so it serves as the mask and the result is compared
    // for equality; testing the TA_RIGHT bit alone would also match centred text. TA_BASELINE and
    // TA_BOTTOM are related in the same way below.
    const UINT horizontal = align & TA_CENTER;
    const int along = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? -width / 2 : 0;
    const UINT vertical = align & TA_BASELINE;
    const int down = vertical == TA_BASELINE ? -tm.tmAscent : vertical == TA_BOTTOM ? -tm.tmHeight : 0;

    Canvas* canvas = dc.DrawingCanvas();
    if (canvas) {
        const POINT start = dc.ToBuffer(reference);
        // The cell's top-left corner, and the baseline's start.
        const double cx = start.x + along * d.ux + down * d.vx;
        const double cy = start.y + along * d.uy + down * d.vy;
        // The baseline lies one ascent down from the cell's corner. For upright text with
        // TA_BASELINE the two steps cancel out: start.y 100 and ascent 12 give cy 88 and by 100.
        const double bx = cx + tm.tmAscent * d.vx;
        const double by = cy + tm.tmAscent * d.vy;
        // The background goes first, or it would cover the glyphs.
        if (a.backMode == OPAQUE)
            FillRunBox(*canvas, clip, d, cx, cy, 0, width, 0, tm.tmHeight, dc.PixelOf(a.backColour));
        const uint32_t ink = dc.PixelOf(a.textColour);
        // The run only points into this vector and at lf, so both must stay alive until the
        // drawing is done.
        const std::vector<PlacedGlyph> glyphs = GetFontCodeGlyphs(font, codes, count);
        GlyphRun run;
        run.font = GetProvidedFont(font);
        run.logFont = &lf;
        run.glyphs = glyphs.data();
        run.count = static_cast<int>(glyphs.size());
        run.width = width;
        run.originX = bx;
        run.originY = by;
        run.angle = lf.lfEscapement / 10.0;
        run.pixel = ink;
        // Measuring the ink draws the run a second time, so this happens only when someone is
        // watching. Turned text is left out because the reported box is parallel to the axes.
        if (Watcher() && d.upright)
            TellWatcher(font, tm, run, cx, cy, codes, count, canvas->Bounds(), clip);
        // The boxes are a fallback for a font that is there but cannot be drawn as glyphs; when
        // run.font is null, neither is drawn.
        if (run.font && !canvas->DrawGlyphs(run, clip)) {
            // A font without outlines: each visible code is a solid box one pixel narrower than its
            // advance, as high as the ascent.
            int pen = 0;
            for (int i = 0; i < count; ++i) {
                const int advance = GetFontCodeAdvance(font, codes[i]);
                // Spaces and control codes move the pen without leaving a box. An advance of 8
                // gives a box 7 wide, and an advance of 1 still gives one pixel.
                if (codes[i] > 0x20 && advance > 0)
                    FillRunBox(*canvas, clip, d, bx, by, pen, pen + std::max(1, advance - 1), -tm.tmAscent, 0, ink);
                pen += advance;
            }
            if (lf.lfUnderline) {
                // The line sits half the descent below the baseline but never on it: a descent of
                // 4 puts it 2 pixels down, and a descent of 1 puts it 1 down.
                const int offset = std::max<int>(1, tm.tmDescent / 2);
                FillRunBox(*canvas, clip, d, bx, by, 0, width, offset, offset + 1, ink);
            }
        }
    }
    // This runs even without a canvas, so the position advances as if the text had been drawn.
    if (align & TA_UPDATECP) {
        // Right-aligned text ends at its reference, so the next run continues to its left; centred
        // text leaves the position alone. At an escapement of 900, a left-aligned run 40 wide
        // moves it up by 40.
        const int step = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? 0 : width;
        a.position = POINT{reference.x + static_cast<LONG>(std::lround(step * d.ux)),
                           reference.y + static_cast<LONG>(std::lround(step * d.uy))};
    }
    return TRUE;
}

std::vector<uint16_t> CodesOf(const char* text, int count)
{
    std::vector<uint16_t> codes;
    if (!text || count <= 0)
        return codes;
    codes.reserve(count);
    // The cast keeps bytes above 0x7F positive where char is signed; otherwise 0xE9 would become
    // the code 0xFFE9.
    for (int i = 0; i < count; ++i)
        codes.push_back(static_cast<unsigned char>(text[i]));
    return codes;
}

std::vector<uint16_t> CodesOf(const WCHAR* text, int count)
{
    std::vector<uint16_t> codes;
    if (!text || count <= 0)
        return codes;
    codes.assign(text, text + count);
    return codes;
}

}  // namespace platform::gdi

namespace {

BOOL TextOutCodes(HDC handle, int x, int y, const std::vector<uint16_t>& codes)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return FALSE;
    return platform::gdi::DrawCodes(*dc, x, y, dc->Attributes().textAlign, codes.data(), static_cast<int>(codes.size()),
                                    dc->BufferClip());
}

BOOL ExtTextOutCodes(HDC handle, int x, int y, UINT options, const RECT* rect, const std::vector<uint16_t>& codes)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return FALSE;
    Canvas* canvas = dc->DrawingCanvas();
    const Region* clip = dc->BufferClip();
    // Declared out here because clip may point to it until DrawCodes has returned.
    Region clipped;
    if (rect && canvas) {
        const RECT area = dc->ToBuffer(*rect);
        // This fill depends on the option alone, not on the background mode, and comes before the
        // text so that it lies underneath. It uses the clip before any narrowing.
        if (options & ETO_OPAQUE)
            canvas->FillRect(area, dc->PixelOf(dc->Attributes().backColour), clip);
        if (options & ETO_CLIPPED) {
            // The rectangle can only narrow the context's own clip; without one, it becomes the
            // clip by itself.
            clipped = clip ? Region::Combine(*clip, Region(area), RGN_AND) : Region(area);
            clip = &clipped;
        }
    }
    // An empty text with ETO_OPAQUE is a way to fill a rectangle, so it succeeds without reaching
    // the font.
    if (codes.empty())
        return TRUE;
    return platform::gdi::DrawCodes(*dc, x, y, dc->Attributes().textAlign, codes.data(), static_cast<int>(codes.size()),
                                    clip);
}

// Measuring needs a font but no canvas. An unknown handle gives a zero size, the same as empty
// text would.
SIZE Extent(HDC handle, const std::vector<uint16_t>& codes)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return SIZE{};
    return platform::GetFontCodesExtent(dc->Font(), codes.data(), static_cast<int>(codes.size()));
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    return TextOutCodes(m_hDC, x, y, platform::gdi::CodesOf(text, count));
}

BOOL CDC::TextOut(int x, int y, const WCHAR* codes, int count)
{
    return TextOutCodes(m_hDC, x, y, platform::gdi::CodesOf(codes, count));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count)
{
    // A count too large for an int turns negative in the cast, and CodesOf then yields no codes.
    return ExtTextOutCodes(m_hDC, x, y, options, rect, platform::gdi::CodesOf(text, static_cast<int>(count)));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const WCHAR* codes, UINT count)
{
    return ExtTextOutCodes(m_hDC, x, y, options, rect, platform::gdi::CodesOf(codes, static_cast<int>(count)));
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    return Extent(m_hDC, platform::gdi::CodesOf(text, count));
}

CSize CDC::GetTextExtent(const WCHAR* codes, int count) const
{
    return Extent(m_hDC, platform::gdi::CodesOf(codes, count));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc && platform::GetFontTextMetrics(dc->Font(), metrics) ? TRUE : FALSE;
}

int CDC::GetTextFace(int count, char* face) const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc ? platform::GetFontTextFace(dc->Font(), count, face) : 0;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size)
{
    // The handle is checked here because Extent's zero size would not reveal a bad one. On failure
    // the caller's size is left untouched.
    if (!size || !FindDeviceContext(dc))
        return FALSE;
    *size = Extent(dc, platform::gdi::CodesOf(text, count));
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const WCHAR* codes, int count, SIZE* size)
{
    if (!size || !FindDeviceContext(dc))
        return FALSE;
    *size = Extent(dc, platform::gdi::CodesOf(codes, count));
    return TRUE;
}
