// An area of whole pixels, kept as horizontal bands of sorted, disjoint spans (right and bottom
// edges excluded, as every rectangle of the drawing layer).
//
// Shapes become regions by the pixel-centre rule: a pixel belongs to a polygon, an ellipse or a
// rounded rectangle when its centre lies inside it (a point on a left or top edge counts as inside,
// one on a right or bottom edge as outside), so the polygon (0,0) (10,0) (10,10) (0,10) is exactly
// the rectangle (0,0)-(10,10). This is also the shape the painting calls fill.
#pragma once

#include "platform/windef.h"

#include <vector>

namespace platform::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    // Polygons of `counts[i]` points each, filled by ALTERNATE (odd crossings) or WINDING.
    static Region FromPolygons(const POINT* points, const int* counts, int polygonCount, int fillMode);
    static Region FromPolygon(const POINT* points, int count, int fillMode);
    // The ellipse inscribed in the rectangle.
    static Region FromEllipse(const RECT& bounds);
    // The rectangle with corners rounded by an ellipse of `cornerWidth` by `cornerHeight`.
    static Region FromRoundRect(const RECT& bounds, int cornerWidth, int cornerHeight);
    // The part of the inscribed ellipse swept counter-clockwise (as seen on the screen) from the
    // radial through `start` to the radial through `end`; the whole ellipse when they coincide.
    static Region FromPie(const RECT& bounds, POINT start, POINT end);

    bool IsEmpty() const { return mBands.empty(); }
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    // The rectangles, top to bottom and left to right within a band.
    std::vector<RECT> Rects() const;

    void Offset(int dx, int dy);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);
    // What is left after taking away every pixel within `dx` columns or `dy` rows of the outside.
    Region Shrunk(int dx, int dy) const;
    // The border `dx` pixels wide and `dy` high along the inside of the edge.
    Region Frame(int dx, int dy) const;

    bool operator==(const Region& other) const = default;

    struct Span {
        int left = 0;
        int right = 0;
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<Span> spans;
        bool operator==(const Band&) const = default;
    };
    // A region from bands given top to bottom without overlap, each with sorted, disjoint spans;
    // bands with the same spans that touch are merged.
    static Region FromBands(std::vector<Band> bands);

    // Calls f(RECT) for each rectangle of the region inside `within`.
    template <typename F>
    void ForEachRectIn(const RECT& within, F&& f) const
    {
        for (const Band& band : mBands) {
            if (band.bottom <= within.top)
                continue;
            if (band.top >= within.bottom)
                break;
            const int top = band.top > within.top ? band.top : within.top;
            const int bottom = band.bottom < within.bottom ? band.bottom : within.bottom;
            for (const Span& span : band.spans) {
                const int left = span.left > within.left ? span.left : within.left;
                const int right = span.right < within.right ? span.right : within.right;
                if (left < right)
                    f(RECT{left, top, right, bottom});
            }
        }
    }

private:
    // Appends a band below the last one, merging it with the last when their spans are the same.
    void AppendBand(int top, int bottom, std::vector<Span> spans);

    std::vector<Band> mBands;
};

}  // namespace platform::gdi
