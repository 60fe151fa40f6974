// Painting through the layer's drawing calls: BeginPaint hands out the update area and empties
// it, and drawing reaches the surface the screen presence has out for the window's paint (the
// headless presence has none, so a headless paint draws nowhere).
#include "WindowTestSupport.h"
#include "platform/font/GdiObject.h"
#include "platform/window/Paint.h"
#include "platform/window/PaintSurface.h"
#include "platform/window/Wnd.h"
#include "platform/window/headless/HeadlessPresence.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fill {
    RECT rect;
    COLORREF color;
    bool operator==(const Fill&) const = default;
};

class RecordingSurface : public platform::PaintSurface {
public:
    std::vector<Fill> fills;
    void FillRect(const RECT& rect, COLORREF color) override { fills.push_back({rect, color}); }
};

// A presence that has a surface out for every window's paint.
class SurfacePresence : public platform::HeadlessPresence {
public:
    RecordingSurface surface;
    platform::PaintSurface* SurfaceBeingPainted(const CWnd*) override { return &surface; }
};

class PaintingWnd : public CWnd {
public:
    PAINTSTRUCT seen;
    int paints = 0;
    RECT fillRect{2, 3, 12, 13};

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        const HDC dc = BeginPaint(m_hWnd, &seen);
        const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &fillRect, blue);
        DeleteObject(blue);
        EndPaint(m_hWnd, &seen);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintingWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class Painting : public windowtest::WindowTest {
protected:
    void TearDown() override
    {
        platform::SetPresence(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(Painting, DrawingReachesTheSurfaceOfThePaintAndBeginPaintEmptiesTheUpdateArea)
{
    SurfacePresence presence;
    platform::SetPresence(&presence);
    PaintingWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
    platform::PumpMessages();
    presence.surface.fills.clear();
    const int paintsBefore = w.paints;

    const RECT part{10, 10, 30, 20};
    w.InvalidateRect(&part, FALSE);
    platform::PumpMessages();

    EXPECT_EQ(w.paints, paintsBefore + 1);
    EXPECT_EQ(w.seen.rcPaint, part);
    EXPECT_FALSE(w.seen.fErase);
    EXPECT_FALSE(w.NeedsPaint());
    EXPECT_EQ(presence.surface.fills, (std::vector<Fill>{{RECT{2, 3, 12, 13}, RGB(0, 0, 255)}}));
}

TEST_F(Painting, AHeadlessPaintDrawsNowhereAndStaleContextsAndBrushesAreRefused)
{
    PaintingWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
    w.Invalidate(TRUE);
    platform::PumpMessages();
    EXPECT_GE(w.paints, 1);
    EXPECT_TRUE(w.seen.fErase);
    EXPECT_EQ(w.seen.rcPaint, (RECT{0, 0, 100, 80}));

    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(w.seen.hdc, &r, brush), 0);  // given back by EndPaint
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(w.m_hWnd, &paint);
    EXPECT_EQ(FillRect(dc, &r, brush), 1);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(FillRect(dc, &r, brush), 0);  // a deleted brush
    EXPECT_TRUE(EndPaint(w.m_hWnd, &paint));
    EXPECT_FALSE(EndPaint(w.m_hWnd, &paint));
    EXPECT_FALSE(BeginPaint(HWND(), &paint));
}

}  // namespace
