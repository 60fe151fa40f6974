/*
 * Holds a set of pixels as horizontal bands from top to bottom, each with sorted, separate spans
 * whose right and bottom edges are exclusive. Polygons and curved shapes are sampled at pixel
 * centres row by row, and AppendBand joins the one-row bands again where neighbours match. Combine
 * cuts two regions at all their band edges and merges the spans strip by strip; Shrunk, Frame and
 * FromPie build on it. Contains, Bounds and Kind read the bands as they are, so they depend on
 * this order and on there being no empty band.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/gdidef.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace platform::gdi {

namespace {

using Span = Region::Span;
using Band = Region::Band;

// Sector points and edge crossings fall between pixels, so shapes are worked out in doubles and
// rounded to pixels when spans are made.
struct PointF {
    double x;
    double y;
};

// The first pixel whose centre is at or right of x (a centre exactly on x counts).
int FirstCentreAtOrAfter(double x) { return static_cast<int>(std::ceil(x - 0.5 - 1e-9)); }

// Sorted, merged spans from spans in any order (touching spans join).
std::vector<Span> Normalised(std::vector<Span> spans)
{
    // A span is empty when no pixel centre lies between its edges: 2.6 to 3.4 becomes [3, 3).
    std::erase_if(spans, [](const Span& s) { return s.left >= s.right; });
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.left <= merged.back().right) {
            // The larger right edge is kept because a later span may end inside the one before it.
            merged.back().right = std::max(merged.back().right, s.right);
            continue;
        }
        merged.push_back(s);
    }
    return merged;
}

// Spans of a row from the crossings of its centre line with the polygon edges.
std::vector<Span> RowSpans(std::vector<std::pair<double, int>>& crossings, int fillMode)
{
    std::sort(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Span> spans;
    // Winding fill covers everything between the point where the sum of directions leaves zero and
    // the point where it returns. Crossings at 0, 2, 5 and 8 with directions +1, +1, -1, -1 give
    // [0, 8); the pairing used for the other mode gives [0, 2) and [5, 8).
    if (fillMode == WINDING) {
        int winding = 0;
        double start = 0;
        for (const auto& [x, direction] : crossings) {
            const int before = winding;
            winding += direction;
            if (before == 0 && winding != 0)
                start = x;
            else if (before != 0 && winding == 0)
                spans.push_back(Span{FirstCentreAtOrAfter(start), FirstCentreAtOrAfter(x)});
        }
        return Normalised(std::move(spans));
    }
    // Each pair of neighbouring crossings bounds one covered stretch.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        spans.push_back(Span{FirstCentreAtOrAfter(crossings[i].first), FirstCentreAtOrAfter(crossings[i + 1].first)});
    return Normalised(std::move(spans));
}

Region FromPolygonsF(const std::vector<std::vector<PointF>>& polygons, int fillMode)
{
    // The limits start the wrong way round, so a list without points fails the test below and
    // gives an empty region, as does a polygon with no height.
    double minY = INT_MAX;
    double maxY = INT_MIN;
    for (const auto& polygon : polygons) {
        for (const PointF& p : polygon) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (minY >= maxY)
        return Region();
    const int firstRow = FirstCentreAtOrAfter(minY);
    // Exclusive: with maxY at 10 the last row is 9, whose centre at 9.5 is still above the edge.
    const int endRow = FirstCentreAtOrAfter(maxY);
    std::vector<std::pair<double, int>> crossings;
    std::vector<Band> bands;
    for (int y = firstRow; y < endRow; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const auto& polygon : polygons) {
            const size_t n = polygon.size();
            for (size_t i = 0; i < n; ++i) {
                const PointF& a = polygon[i];
                // The last point connects back to the first, so callers need not repeat it.
                const PointF& b = polygon[(i + 1) % n];
                // A level edge has no single crossing with a row, and its zero height would be the
                // divisor below.
                if (a.y == b.y)
                    continue;
                // The upper end of an edge counts and the lower one does not. Where two edges of
                // an outline meet exactly on a centre line and carry on downward, this gives one
                // crossing instead of two.
                if (yc < std::min(a.y, b.y) || yc >= std::max(a.y, b.y))
                    continue;
                // Interpolates along the edge at the row's centre. For the edge (0,0) to (10,4),
                // row 1 has its centre at 1.5 and crosses at 3.75, so pixel 4 is the first at or
                // right of it.
                const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.emplace_back(x, b.y > a.y ? 1 : -1);
            }
        }
        std::vector<Span> spans = RowSpans(crossings, fillMode);
        if (!spans.empty())
            bands.push_back(Band{y, y + 1, std::move(spans)});
    }
    return Region::FromBands(std::move(bands));
}

// A region made row by row: `spanOf(centreY)` gives the row's one span as two edges in pixel
// coordinates (centres inside [left, right) are covered), or left >= right for none.
template <typename F>
Region FromRows(int top, int bottom, F spanOf)
{
    std::vector<Band> bands;
    for (int y = top; y < bottom; ++y) {
        const auto [left, right] = spanOf(y + 0.5);
        const Span span{FirstCentreAtOrAfter(left), FirstCentreAtOrAfter(right)};
        if (span.left < span.right)
            bands.push_back(Band{y, y + 1, {span}});
    }
    return Region::FromBands(std::move(bands));
}

// The spans of `band` of region `r` that cover row y, or none.
const std::vector<Span>* SpansAt(const std::vector<Band>& bands, size_t& cursor, int y)
{
    // The cursor moves forward and does not go back, so a caller must ask for rows in ascending
    // order. In return a whole pass visits each band once.
    while (cursor < bands.size() && bands[cursor].bottom <= y)
        ++cursor;
    if (cursor < bands.size() && bands[cursor].top <= y)
        return &bands[cursor].spans;
    return nullptr;
}

bool Keep(int mode, bool inA, bool inB)
{
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    // An unknown mode keeps the first region.
    default: return inA;
    }
}

std::vector<Span> CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, int mode)
{
    static const std::vector<Span> kNone;
    const std::vector<Span>& sa = a ? *a : kNone;
    const std::vector<Span>& sb = b ? *b : kNone;
    // Between two neighbouring edges, membership in a and in b cannot change, so testing the left
    // end settles the whole piece. For [0, 10) minus [4, 6) the edges are 0, 4, 6 and 10, and the
    // pieces [0, 4) and [6, 10) are kept.
    std::vector<int> edges;
    edges.reserve(2 * (sa.size() + sb.size()));
    for (const Span& s : sa) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    for (const Span& s : sb) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> result;
    size_t ia = 0;
    size_t ib = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int x = edges[i];
        while (ia < sa.size() && sa[ia].right <= x)
            ++ia;
        while (ib < sb.size() && sb[ib].right <= x)
            ++ib;
        const bool inA = ia < sa.size() && sa[ia].left <= x;
        const bool inB = ib < sb.size() && sb[ib].left <= x;
        if (!Keep(mode, inA, inB))
            continue;
        // Pieces that touch are joined, which keeps spans separate and lets AppendBand compare
        // bands. [0, 5) or [3, 8) is cut into three pieces and comes out as [0, 8).
        if (!result.empty() && result.back().right == x)
            result.back().right = edges[i + 1];
        else
            result.push_back(Span{x, edges[i + 1]});
    }
    return result;
}

}  // namespace

Region::Region(const RECT& rect)
{
    // An empty or reversed rectangle gives an empty region.
    if (rect.left < rect.right && rect.top < rect.bottom)
        mBands.push_back(Band{rect.top, rect.bottom, {Span{rect.left, rect.right}}});
}

Region Region::FromBands(std::vector<Band> bands)
{
    Region region;
    // The bands must come from top to bottom without overlap, as AppendBand compares a new band
    // with the last one and does not sort.
    for (Band& band : bands)
        region.AppendBand(band.top, band.bottom, std::move(band.spans));
    return region;
}

void Region::AppendBand(int top, int bottom, std::vector<Span> spans)
{
    // Keeps empty bands out; Bounds takes the first and last span of each band without a test.
    if (top >= bottom || spans.empty())
        return;
    // Joins a band to the one above when they touch and have equal spans, so four rows of [2, 9)
    // become one band. Kind relies on this to report a rectangle built from rows as simple.
    if (!mBands.empty() && mBands.back().bottom == top && mBands.back().spans == spans) {
        mBands.back().bottom = bottom;
        return;
    }
    mBands.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::FromPolygons(const POINT* points, const int* counts, int polygonCount, int fillMode)
{
    std::vector<std::vector<PointF>> polygons;
    if (!points || !counts)
        return Region();
    for (int p = 0; p < polygonCount; ++p) {
        std::vector<PointF> polygon;
        for (int i = 0; i < counts[p]; ++i)
            polygon.push_back(PointF{static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
        // Moves past this polygon's points even if it is dropped for having fewer than three, so
        // that the next one starts at its own. A negative count is taken as zero.
        points += std::max(0, counts[p]);
        if (polygon.size() >= 3)
            polygons.push_back(std::move(polygon));
    }
    return FromPolygonsF(polygons, fillMode);
}

Region Region::FromPolygon(const POINT* points, int count, int fillMode)
{
    return FromPolygons(points, &count, 1, fillMode);
}

Region Region::FromEllipse(const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return Region();
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    return FromRows(r.top, r.bottom, [&](double yc) {
        // The row's distance from the centre as a fraction of the radius gives half the chord. In
        // a 4 by 4 rectangle at the origin, row 0 has dy -0.75 and half about 1.32, which covers
        // [1, 3); row 1 covers [0, 4).
        const double dy = (yc - cy) / ry;
        const double half = dy * dy < 1 ? rx * std::sqrt(1 - dy * dy) : 0;
        return std::pair{cx - half, cx + half};
    });
}

Region Region::FromRoundRect(const RECT& r, int cornerWidth, int cornerHeight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return Region();
    // The corner sizes are full widths and heights of the corner ellipse, so they are halved into
    // radii. They are limited to the rectangle first: a corner width of 20 on a rectangle 12 wide
    // gives a radius of 6.
    const double rx = std::clamp(cornerWidth, 0, static_cast<int>(r.right - r.left)) / 2.0;
    const double ry = std::clamp(cornerHeight, 0, static_cast<int>(r.bottom - r.top)) / 2.0;
    return FromRows(r.top, r.bottom, [&](double yc) {
        // Stays 0 for rows between the corners, where the inset then comes out as 0. The tests for
        // ry > 0 also keep a square corner from dividing by zero.
        double dy = 0;
        if (ry > 0 && yc < r.top + ry)
            dy = (r.top + ry - yc) / ry;
        else if (ry > 0 && yc > r.bottom - ry)
            dy = (yc - (r.bottom - ry)) / ry;
        const double inset = rx - rx * std::sqrt(std::max(0.0, 1 - dy * dy));
        return std::pair{r.left + inset, r.right - inset};
    });
}

Region Region::FromPie(const RECT& r, POINT start, POINT end)
{
    const Region ellipse = FromEllipse(r);
    if (ellipse.IsEmpty())
        return ellipse;
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    // Screen y grows downward, so it is negated to make the angles grow counter-clockwise as seen.
    // The pie runs that way from start to end.
    const double a1 = std::atan2(cy - start.y, start.x - cx);
    const double a2 = std::atan2(cy - end.y, end.x - cx);
    double sweep = a2 - a1;
    // Brings the sweep above zero. Start and end in the same direction give 0, which becomes a
    // full turn and so the whole ellipse.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    // The small tolerance lets a full turn be recognised despite rounding in the angles.
    if (sweep >= 2 * std::numbers::pi - 1e-12)
        return ellipse;
    // A fan from the centre far beyond the ellipse, cut by it.
    const double reach = 2.0 * ((r.right - r.left) + (r.bottom - r.top)) + 4;
    std::vector<PointF> sector{{cx, cy}};
    // The fan's outer edge is made of chords for steps of about 5 degrees or less, so a sweep of
    // 12 degrees takes 3. One straight chord across a wide sweep would pass through the ellipse
    // and cut part of it away.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 36))));
    for (int i = 0; i <= steps; ++i) {
        const double a = a1 + sweep * i / steps;
        sector.push_back(PointF{cx + reach * std::cos(a), cy - reach * std::sin(a)});
    }
    return Combine(ellipse, FromPolygonsF({sector}, ALTERNATE), RGN_AND);
}

int Region::Kind() const
{
    if (mBands.empty())
        return NULLREGION;
    // One span in one band is a single rectangle, given that matching bands have been joined.
    if (mBands.size() == 1 && mBands.front().spans.size() == 1)
        return SIMPLEREGION;
    return COMPLEXREGION;
}

RECT Region::Bounds() const
{
    if (mBands.empty())
        return RECT{};
    // Top and bottom follow from the band order. Left and right need a look at all bands, but just
    // at the outer spans, since spans are sorted.
    RECT bounds{INT_MAX, mBands.front().top, INT_MIN, mBands.back().bottom};
    for (const Band& band : mBands) {
        bounds.left = std::min<LONG>(bounds.left, band.spans.front().left);
        bounds.right = std::max<LONG>(bounds.right, band.spans.back().right);
    }
    return bounds;
}

bool Region::Contains(int x, int y) const
{
    // Finds the first band that ends below y by binary search; y is covered only if that band has
    // also begun. The spans are then searched in the same way for x.
    auto band =
        std::upper_bound(mBands.begin(), mBands.end(), y, [](int value, const Band& b) { return value < b.bottom; });
    if (band == mBands.end() || band->top > y)
        return false;
    auto span = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                                 [](int value, const Span& s) { return value < s.right; });
    return span != band->spans.end() && span->left <= x;
}

std::vector<RECT> Region::Rects() const
{
    std::vector<RECT> rects;
    for (const Band& band : mBands) {
        for (const Span& span : band.spans)
            rects.push_back(RECT{span.left, band.top, span.right, band.bottom});
    }
    return rects;
}

void Region::Offset(int dx, int dy)
{
    // All coordinates move by the same amount, so order, gaps and joined bands stay valid and
    // nothing needs rebuilding.
    for (Band& band : mBands) {
        band.top += dy;
        band.bottom += dy;
        for (Span& span : band.spans) {
            span.left += dx;
            span.right += dx;
        }
    }
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    // Copy ignores b entirely, including rows that only b covers.
    if (mode == RGN_COPY)
        return a;
    // The rows are cut at all band edges of both regions, so within a strip neither region
    // changes. Bands 0 to 10 and 5 to 15 give the strips 0 to 5, 5 to 10 and 10 to 15.
    std::vector<int> rows;
    for (const Band& band : a.mBands) {
        rows.push_back(band.top);
        rows.push_back(band.bottom);
    }
    for (const Band& band : b.mBands) {
        rows.push_back(band.top);
        rows.push_back(band.bottom);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Region result;
    size_t ca = 0;
    size_t cb = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int y = rows[i];
        const std::vector<Span>* sa = SpansAt(a.mBands, ca, y);
        const std::vector<Span>* sb = SpansAt(b.mBands, cb, y);
        if (!sa && !sb)
            continue;
        // AppendBand drops strips that came out empty and joins those that came out alike, undoing
        // cuts that were not needed.
        result.AppendBand(y, rows[i + 1], CombineSpans(sa, sb, mode));
    }
    return result;
}

Region Region::Shrunk(int dx, int dy) const
{
    Region result = *this;
    // A pixel stays if the pixels up to dx away on its left and right are in the region too, and
    // likewise up to dy above and below. [0, 10) shrunk by 2 becomes [2, 8). Going through all
    // distances, not just the largest, keeps a gap narrower than dx from being stepped over.
    for (int k = 1; k <= dx; ++k) {
        for (int sign : {1, -1}) {
            // The copy is taken from the unchanged region, not from result, so the distances do
            // not add up.
            Region moved = *this;
            moved.Offset(sign * k, 0);
            result = Combine(result, moved, RGN_AND);
        }
    }
    for (int k = 1; k <= dy; ++k) {
        for (int sign : {1, -1}) {
            Region moved = *this;
            moved.Offset(0, sign * k);
            result = Combine(result, moved, RGN_AND);
        }
    }
    return result;
}

// What shrinking takes away is the border, measured inward along rows and columns. If nothing
// survives the shrinking, the frame is the whole region.
Region Region::Frame(int dx, int dy) const { return Combine(*this, Shrunk(dx, dy), RGN_DIFF); }

}  // namespace platform::gdi
