// CPoint, CSize and CRect, and the system's rectangle functions they stand on.
#include "platform/Geometry.h"

#include <gtest/gtest.h>

namespace {

// Each case runs through the member functions and through the & and | operators, so both forms
// must give the same rectangle. Right and bottom edges are exclusive: boxes that meet at x = 10 do
// not intersect, yet their union spans 0 to 20.
TEST(Rectangles, IntersectionAndUnionFollowTheSystemsRules)
{
    struct Case {
        const char* what;
        RECT a, b;
        BOOL intersects;
        RECT intersection;
        RECT union_;
    } cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"edges only touch", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {}, {0, 0, 20, 10}},
        {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, FALSE, {}, {0, 0, 6, 6}},
        {"one empty", {0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {}, {0, 0, 10, 10}},
        {"both empty", {4, 4, 4, 4}, {1, 1, 0, 0}, FALSE, {}, {}},
        {"upside down is empty", {10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, {}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        // The 99s make a stale result visible: when nothing intersects, the call must return FALSE
        // and also overwrite the target with zeros.
        CRect r(99, 99, 99, 99);
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects) << c.what;
        EXPECT_EQ(static_cast<RECT>(r), c.intersection) << c.what;
        EXPECT_EQ(CRect(c.a) & c.b, CRect(c.intersection)) << c.what;
        CRect u;
        // The return value tells whether the union has any area, so it is derived from the
        // expected rectangle. Only "both empty" gives FALSE, and its corners (4, 4) and (1, 1)
        // must leave no trace in the result.
        EXPECT_EQ(u.UnionRect(&c.a, &c.b), !IsRectEmpty(&c.union_)) << c.what;
        EXPECT_EQ(static_cast<RECT>(u), c.union_) << c.what;
        EXPECT_EQ(CRect(c.a) | c.b, CRect(c.union_)) << c.what;
    }
}

TEST(Rectangles, APointIsInsideOnTheLeftAndTopEdgesOnly)
{
    // The last point inside is (29, 39), one short of right and bottom.
    const CRect r(10, 20, 30, 40);
    struct Case {
        POINT p;
        BOOL inside;
    } cases[] = {{{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 25}, FALSE}, {{15, 40}, FALSE}, {{9, 25}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(CRect().PtInRect(CPoint(0, 0)));  // an empty rectangle holds nothing
}

TEST(Rectangles, SizesMovesAndNormalising)
{
    CRect r(10, 20, 40, 60);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.Size(), CSize(30, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(40, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(25, 40));

    // From here each step works on the rectangle the previous one left, so the order matters.
    // Inflating by (2, 3) moves both opposite sides outward, turning the width of 30 into 34.
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(15, 15, 45, 55));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(13, 12, 47, 58));
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(15, 15, 45, 55));
    // Each side moves by its own amount: left 15 - 1, top 15 - 2, right 45 + 3, bottom 55 + 4.
    const RECT sides{1, 2, 3, 4};
    r.InflateRect(&sides);
    EXPECT_EQ(r, CRect(14, 13, 48, 59));
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(15, 15, 45, 55));

    // With right below left the width stays signed, 10 - 40 = -30, and the rectangle counts as
    // empty until NormalizeRect swaps the sides.
    CRect flipped(40, 60, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    EXPECT_EQ(flipped.Width(), -30);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(10, 20, 40, 60));
    EXPECT_FALSE(flipped.IsRectEmpty());

    // Null requires all four coordinates to be zero; (0, 0, 0, 1) has no area but is not null.
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
}

TEST(Rectangles, OperatorsMoveByPointsAndSizesAndGrowByRectangles)
{
    const CRect r(0, 0, 10, 10);
    EXPECT_EQ(r + CPoint(3, 4), CRect(3, 4, 13, 14));
    EXPECT_EQ(r - CSize(3, 4), CRect(-3, -4, 7, 6));
    // Passing the address selects growth side by side instead of a move: right becomes 10 + 2 and
    // left 0 - 1.
    const RECT by{1, 1, 2, 2};
    EXPECT_EQ(r + &by, CRect(-1, -1, 12, 12));
    EXPECT_EQ(r - &by, CRect(1, 1, 8, 8));
    CRect m = r;
    m += CSize(1, 1);
    m -= CPoint(2, 2);
    EXPECT_EQ(m, CRect(-1, -1, 9, 9));
    EXPECT_NE(m, r);
    EXPECT_EQ(CPoint(5, 5) + r, CRect(5, 5, 15, 15));
}

TEST(Rectangles, PassWhereTheSystemsRecordsAreExpected)
{
    CRect r;
    // The pointer refers to r itself, so what SetRect writes through it shows up in r.
    RECT* asPointer = r;
    SetRect(asPointer, 1, 2, 3, 4);
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    const RECT& asRecord = r;
    EXPECT_EQ(asRecord.right, 3);
    CPoint p(7, 8);
    POINT* point = &p;
    point->x = 9;
    EXPECT_EQ(p.x, 9);
    // The second argument's type decides its meaning: a size is added to the corner, giving (1 +
    // 3, 2 + 4), while a point is the opposite corner itself.
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
}

TEST(Points, ArithmeticAndPackedMessagePoints)
{
    CPoint p(10, 20);
    EXPECT_EQ(p + CSize(1, 2), CPoint(11, 22));
    EXPECT_EQ(p - CSize(1, 2), CPoint(9, 18));
    EXPECT_EQ(p - CPoint(4, 5), CSize(6, 15));  // the distance between two points is a size
    EXPECT_EQ(-p, CPoint(-10, -20));
    // The three moves cancel out, +1 +1 -2, so p must return to its start.
    p.Offset(1, 1);
    p += CSize(1, 1);
    p -= CPoint(2, 2);
    EXPECT_EQ(p, CPoint(10, 20));
    // Coordinates in an lParam are signed 16-bit numbers.
    EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-5), 7)), CPoint(-5, 7));

    CSize s(3, 4);
    EXPECT_EQ(s + CSize(1, 1), CSize(4, 5));
    EXPECT_EQ(s - CSize(1, 1), CSize(2, 3));
    EXPECT_EQ(-s, CSize(-3, -4));
    EXPECT_EQ(s + CPoint(1, 1), CPoint(4, 5));
}

}  // namespace
