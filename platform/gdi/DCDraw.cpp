// CDC: lines, shapes, region fills, pixels, flood fill and the focus rectangle.
#include "platform/Geometry.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using platform::gdi::BrushObject;
using platform::gdi::Canvas;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::PenObject;
using platform::gdi::PixelBuffer;
using platform::gdi::Region;

namespace {

// The pen and brush of a context as they draw: null when they draw nothing.
struct Tools {
    // Both pointers borrow the objects selected into the context, so a Tools is used at once and
    // not kept past a change of selection.
    const PenObject* pen = nullptr;
    const BrushObject* brush = nullptr;
};

Tools ToolsOf(DeviceContext& dc)
{
    Tools tools;
    auto* pen = dynamic_cast<const PenObject*>(dc.Attributes().pen.Object());
    auto* brush = dynamic_cast<const BrushObject*>(dc.Attributes().brush.Object());
    // A selected object that is null, or that the cast does not recognise, ends up as nullptr
    // here, so callers test a single pointer before they draw.
    tools.pen = pen && !pen->IsNull() ? pen : nullptr;
    tools.brush = brush && !brush->IsNull() ? brush : nullptr;
    return tools;
}

// Orders the edges so that corners given in reverse describe the same rectangle: {10, 5, 2, 9}
// becomes {2, 5, 10, 9}.
RECT Normalised(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Fills and outlines a shape whose bounding rectangle is given in buffer coordinates. The null
// pen makes the shape one pixel smaller on the right and at the bottom; an inside-frame pen draws
// its width within the bounds; a plain pen wider than one pixel straddles the bounds.
template <typename MakeShape>
BOOL DrawShape(HDC handle, RECT logical, MakeShape makeShape)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc)
        return FALSE;
    Canvas* canvas = dc->DrawingCanvas();
    // A context without a canvas has nowhere to draw, which counts as success; only an unknown
    // handle makes the shape calls fail here.
    if (!canvas)
        return TRUE;
    const Tools tools = ToolsOf(*dc);
    RECT bounds = Normalised(dc->ToBuffer(logical));
    // A pen whose width is below one still draws one pixel; zero stands for no pen.
    const int width = tools.pen ? std::max(1, tools.pen->Width()) : 0;
    if (!tools.pen) {
        bounds.right -= 1;
        bounds.bottom -= 1;
    } else if (tools.pen->Style() != PS_INSIDEFRAME && width > 1) {
        // The halves are rounded so that the outline centres on the edge pixels. Width 3 turns
        // {10, 10, 20, 20} into {9, 9, 21, 21}; an even width puts its extra pixel at the left and
        // top, so width 4 grows by 2 there and by 1 on the other sides.
        bounds = RECT{bounds.left - width / 2, bounds.top - width / 2, bounds.right + (width - 1) / 2,
                      bounds.bottom + (width - 1) / 2};
    }
    const Region shape = makeShape(bounds);
    const Region* clip = dc->BufferClip();
    // The brush fills the whole shape, including the part under the outline, so the pen's frame
    // has to come second or the fill would cover it.
    if (tools.brush)
        canvas->FillRegion(shape, dc->PixelOf(tools.brush->Colour()), clip);
    if (tools.pen)
        canvas->FillRegion(shape.Frame(width, width), dc->PixelOf(tools.pen->Colour()), clip);
    return TRUE;
}

// Draws the pen's line between two logical points (leaving out the end point).
void PenLine(DeviceContext& dc, POINT from, POINT to)
{
    // A null pen or a missing canvas makes this a quiet no-op, so LineTo, Polyline and Polygon
    // need no such test before calling it.
    const Tools tools = ToolsOf(dc);
    Canvas* canvas = dc.DrawingCanvas();
    if (!tools.pen || !canvas)
        return;
    canvas->DrawLine(dc.ToBuffer(from), dc.ToBuffer(to), tools.pen->Width(), dc.PixelOf(tools.pen->Colour()),
                     dc.BufferClip());
}

// A region given in logical coordinates, moved into buffer coordinates.
Region InBuffer(DeviceContext& dc, const Region& logical)
{
    Region moved = logical;
    // The offset is where the logical origin lands in the buffer, so the mapping is taken to be a
    // plain shift. The shift is made on a copy, which leaves the caller's region object as it was.
    const POINT origin = dc.ToBuffer(POINT{0, 0});
    moved.Offset(origin.x, origin.y);
    return moved;
}

}  // namespace

CPoint CDC::MoveTo(int x, int y)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return POINT{};
    const POINT old = dc->Attributes().position;
    // The position is kept in logical coordinates and is converted only when a line is drawn from
    // it.
    dc->Attributes().position = POINT{x, y};
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    return dc ? dc->Attributes().position : POINT{};
}

BOOL CDC::LineTo(int x, int y)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return FALSE;
    // The line has to be drawn before the position is overwritten, since the old position is its
    // start. The position moves even if the pen is null or there is no canvas. The end pixel left
    // out here is drawn by the next LineTo, as its start.
    PenLine(*dc, dc->Attributes().position, POINT{x, y});
    dc->Attributes().position = POINT{x, y};
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || !points || count < 2)
        return FALSE;
    // The current position is neither read nor moved. Each segment leaves its end point to the
    // next one, so the last point of the whole line stays undrawn.
    for (int i = 1; i < count; ++i)
        PenLine(*dc, points[i - 1], points[i]);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || !points || count < 2)
        return FALSE;
    Canvas* canvas = dc->DrawingCanvas();
    if (!canvas)
        return TRUE;
    const Tools tools = ToolsOf(*dc);
    if (tools.brush) {
        // The points are converted in a copy because the caller's array is const and the outline
        // below still needs them in logical coordinates.
        std::vector<POINT> device(points, points + count);
        for (POINT& p : device)
            p = dc->ToBuffer(p);
        const Region shape = Region::FromPolygon(device.data(), count, dc->Attributes().polyFillMode);
        canvas->FillRegion(shape, dc->PixelOf(tools.brush->Colour()), dc->BufferClip());
    }
    for (int i = 0; i < count; ++i)
        PenLine(*dc, points[i], points[(i + 1) % count]);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return DrawShape(m_hDC, RECT{left, top, right, bottom}, [](const RECT& r) { return Region(r); });
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    // The corner sizes go through unconverted because they are lengths, not points; only the
    // bounds are moved into the buffer.
    return DrawShape(m_hDC, RECT{left, top, right, bottom},
                     [&](const RECT& r) { return Region::FromRoundRect(r, cornerWidth, cornerHeight); });
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc)
        return FALSE;
    // DrawShape hands its callback bounds in buffer coordinates, so the two points that limit the
    // slice must be converted to match. They are not adjusted for the pen's width as the bounds
    // are.
    const POINT start = dc->ToBuffer(POINT{startX, startY});
    const POINT end = dc->ToBuffer(POINT{endX, endY});
    return DrawShape(m_hDC, RECT{left, top, right, bottom},
                     [&](const RECT& r) { return Region::FromPie(r, start, end); });
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || !rect || !brush)
        return;
    // The brush comes from the argument, and the one selected in the context plays no part. An
    // unknown handle or a null brush leaves the canvas untouched.
    auto* object = platform::FindGdiObjectOf<BrushObject>(brush->m_hObject);
    Canvas* canvas = dc->DrawingCanvas();
    if (!object || object->IsNull() || !canvas)
        return;
    canvas->FillRect(Normalised(dc->ToBuffer(*rect)), dc->PixelOf(object->Colour()), dc->BufferClip());
}

namespace {

// Fills the shape that `shapeOf` makes of a region (logical coordinates) with a brush.
template <typename ShapeOf>
BOOL PaintRegion(HDC handle, CRgn* region, CBrush* brush, ShapeOf shapeOf)
{
    DeviceContext* dc = FindDeviceContext(handle);
    if (!dc || !region || !brush)
        return FALSE;
    // Both handles are looked up by kind, so passing a handle to some other kind of object ends in
    // FALSE.
    auto* shape = platform::FindGdiObjectOf<platform::gdi::RegionObject>(region->m_hObject);
    auto* object = platform::FindGdiObjectOf<BrushObject>(brush->m_hObject);
    if (!shape || !object)
        return FALSE;
    Canvas* canvas = dc->DrawingCanvas();
    // The region is moved first, so shapeOf works in buffer coordinates. A null brush or a missing
    // canvas draws nothing and still returns TRUE.
    if (canvas && !object->IsNull())
        canvas->FillRegion(shapeOf(InBuffer(*dc, shape->Shape())), dc->PixelOf(object->Colour()), dc->BufferClip());
    return TRUE;
}

}  // namespace

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return PaintRegion(m_hDC, region, brush, [](Region shape) { return shape; });
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    // A frame thinner than one pixel in either direction is refused before the handles are looked
    // at.
    if (width < 1 || height < 1)
        return FALSE;
    return PaintRegion(m_hDC, region, brush, [&](const Region& shape) { return shape.Frame(width, height); });
}

// The colour given here is the boundary at which the fill stops, not the colour of the area being
// filled.
BOOL CDC::FloodFill(int x, int y, COLORREF border) { return ExtFloodFill(x, y, border, FLOODFILLBORDER); }

BOOL CDC::ExtFloodFill(int x, int y, COLORREF colour, UINT fillType)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || (fillType != FLOODFILLBORDER && fillType != FLOODFILLSURFACE))
        return FALSE;
    PixelBuffer* pixels = dc->Pixels();
    const Tools tools = ToolsOf(*dc);
    // Filling has to read what is already drawn, so it fails on a page that is no pixels. A null
    // brush also fails here, whereas PaintRegion returns TRUE for one.
    if (!pixels || !tools.brush)
        return FALSE;
    // The colour to look for is converted with PixelOf, as the brush's is, so that it can be
    // compared with stored pixels.
    return platform::gdi::FloodFill(*pixels, dc->ToBuffer(POINT{x, y}), dc->PixelOf(colour), fillType,
                                    dc->PixelOf(tools.brush->Colour()), dc->BufferClip())
               ? TRUE
               : FALSE;
}

namespace {

// The pixel at a logical point, or null when the context cannot draw there.
uint32_t* PixelAt(HDC handle, int x, int y, DeviceContext** context)
{
    DeviceContext* dc = FindDeviceContext(handle);
    PixelBuffer* pixels = dc ? dc->Pixels() : nullptr;
    if (!pixels)
        return nullptr;
    const POINT p = dc->ToBuffer(POINT{x, y});
    // The clip takes part in this test, so GetPixel answers CLR_INVALID for a point the context
    // may not draw on. The row address is formed only after the test, and *context is set only on
    // success.
    if (!platform::gdi::IsWritable(*pixels, p.x, p.y, dc->BufferClip()))
        return nullptr;
    *context = dc;
    return pixels->Row(p.y) + p.x;
}

}  // namespace

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    // Going through SetPixelRow with a count of one makes this work on printed pages too. Any
    // result but 1 means that the point was outside the bounds or the clip.
    if (!dc || SetPixelRow(x, y, &colour, nullptr, 1) != 1)
        return CLR_INVALID;
    // The caller gets the colour after resolution by the context, which may differ from the one
    // passed in.
    return dc->Resolve(colour);
}

// Returns how many pixels were set once the bounds, the clip and the mask have taken their share.
// Both arrays are indexed from x, whatever is cut off at the left.
int CDC::SetPixelRow(int x, int y, const COLORREF* colours, const bool* keep, int count)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    Canvas* canvas = dc ? dc->DrawingCanvas() : nullptr;
    if (!canvas || !colours || count <= 0)
        return 0;
    const POINT start = dc->ToBuffer(POINT{x, y});
    const RECT bounds = canvas->Bounds();
    // The sum is made in 64 bits because a large count could overflow an int; the cap at
    // bounds.right makes the cast back fit.
    const int64_t end = std::min<int64_t>(int64_t{start.x} + count, bounds.right);
    const RECT inside = Intersect(RECT{start.x, start.y, static_cast<LONG>(end), start.y + 1}, bounds);
    if (IsRectEmpty(&inside))
        return 0;
    const platform::gdi::PaletteObject* palette = dc->Palette();
    // The index counts from the unclipped start: with start.x at -5 the first visible pixel, 0,
    // takes colours[5].
    const auto pixelAt = [&](int px) {
        return platform::gdi::PixelOf(platform::gdi::ResolveColour(colours[px - start.x], palette));
    };
    const auto kept = [&](int px) { return !keep || keep[px - start.x]; };
    PixelBuffer* pixels = canvas->Pixels();
    int set = 0;
    const auto write = [&](const RECT& span) {
        if (pixels) {
            uint32_t* row = pixels->Row(start.y);
            for (int px = span.left; px < span.right; ++px) {
                if (kept(px)) {
                    row[px] = pixelAt(px);
                    ++set;
                }
            }
            return;
        }
        // A page that is no pixels takes each run of one colour as a rectangle.
        for (int px = span.left; px < span.right;) {
            // A pixel that is not kept ends the run before it and belongs to none.
            if (!kept(px)) {
                ++px;
                continue;
            }
            // Runs compare resolved pixels, so different COLORREF values that resolve alike share
            // a rectangle. Pixels A A B from column 10 give the rectangles [10, 12) and [12, 13).
            const uint32_t pixel = pixelAt(px);
            int runEnd = px + 1;
            while (runEnd < span.right && kept(runEnd) && pixelAt(runEnd) == pixel)
                ++runEnd;
            // No clip is passed because the span already lies within it.
            canvas->FillRect(RECT{px, start.y, runEnd, start.y + 1}, pixel, nullptr);
            set += runEnd - px;
            px = runEnd;
        }
    };
    // With a clip, write runs once for each part of the row inside it, and set adds up over those
    // calls.
    if (const Region* clip = dc->BufferClip())
        clip->ForEachRectIn(inside, write);
    else
        write(inside);
    return set;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DeviceContext* dc = nullptr;
    const uint32_t* pixel = PixelAt(m_hDC, x, y, &dc);
    return pixel ? platform::gdi::ColorOf(*pixel) : CLR_INVALID;
}

void CDC::DrawFocusRect(const RECT* rect)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    PixelBuffer* pixels = dc ? dc->Pixels() : nullptr;
    if (!pixels || !rect)
        return;
    // The rectangle is inverted rather than painted, so drawing the same one again removes it.
    // That needs existing pixels, hence the early return on a page without them.
    platform::gdi::InvertFocusRect(*pixels, Normalised(dc->ToBuffer(*rect)), dc->BufferClip());
}
