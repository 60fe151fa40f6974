// Painting windows on their back buffers: BeginPaint hands out the update area, empties it and
// erases with the class brush when asked; what a paint or a window context draws stays in the
// window's pixels (headless as on a screen); scrolling moves them and asks for the strip it
// uncovers; contexts and brushes given back are refused.
#include "WindowTestSupport.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

namespace {

using platform::gdi::PixelOf;

class PaintingWnd : public CWnd {
public:
    PAINTSTRUCT seen;
    RECT clipBox;
    int paints = 0;
    RECT fillRect{2, 3, 12, 13};

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        const HDC dc = BeginPaint(m_hWnd, &seen);
        CDC::FromHandle(dc)->GetClipBox(&clipBox);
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

COLORREF PixelAt(HWND hwnd, int x, int y)
{
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(hwnd);
    if (!pixels || !pixels->Contains(x, y))
        return CLR_INVALID;
    return platform::gdi::ColorOf(pixels->At(x, y));
}

constexpr COLORREF kBlue = RGB(0, 0, 255);

class Painting : public windowtest::WindowTest {
protected:
    void TearDown() override
    {
        UnregisterClass("Tinted", HINSTANCE());
        WindowTest::TearDown();
    }

    // A class whose background is the tooltip colour (a system colour index + 1).
    static const char* TintedClass()
    {
        WNDCLASS cls;
        cls.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_INFOBK + 1));
        cls.lpszClassName = "Tinted";
        RegisterClass(&cls);
        return "Tinted";
    }
};

TEST_F(Painting, APaintDrawsOnlyInsideTheUpdateAreaAndEmptiesIt)
{
    PaintingWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
    platform::PumpMessages();
    w.fillRect = RECT{0, 0, 100, 80};
    const int paintsBefore = w.paints;
    const RECT part{10, 10, 30, 20};
    w.InvalidateRect(&part, FALSE);
    platform::PumpMessages();

    EXPECT_EQ(w.paints, paintsBefore + 1);
    EXPECT_EQ(w.seen.rcPaint, part);
    EXPECT_EQ(w.clipBox, part);
    EXPECT_FALSE(w.seen.fErase);
    EXPECT_FALSE(w.NeedsPaint());
    EXPECT_EQ(PixelAt(w.m_hWnd, 10, 10), kBlue);
    EXPECT_EQ(PixelAt(w.m_hWnd, 29, 19), kBlue);
    EXPECT_NE(PixelAt(w.m_hWnd, 30, 19), kBlue);  // clipped to the update area
    EXPECT_NE(PixelAt(w.m_hWnd, 20, 20), kBlue);
}

TEST_F(Painting, TheBackgroundIsErasedWithTheClassBrushOrLeftToTheHandler)
{
    PaintingWnd tinted;
    ASSERT_TRUE(tinted.CreateEx(0, TintedClass(), "t", WS_VISIBLE, RECT{0, 0, 40, 40}, HWND(), 0));
    tinted.Invalidate(TRUE);
    platform::PumpMessages();
    EXPECT_FALSE(tinted.seen.fErase);  // the default erase did it
    EXPECT_EQ(PixelAt(tinted.m_hWnd, 30, 30), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(PixelAt(tinted.m_hWnd, 5, 5), kBlue);

    PaintingWnd plain;  // a class without a background
    ASSERT_TRUE(plain.CreateEx(0, "Test", "p", WS_VISIBLE, RECT{0, 0, 40, 40}, HWND(), 0));
    plain.Invalidate(TRUE);
    platform::PumpMessages();
    EXPECT_TRUE(plain.seen.fErase);

    // A window without a paint handler is erased by the default one.
    CWnd bare;
    ASSERT_TRUE(bare.CreateEx(0, TintedClass(), "b", WS_VISIBLE, RECT{0, 0, 20, 20}, HWND(), 0));
    bare.Invalidate(TRUE);
    platform::PumpMessages();
    EXPECT_FALSE(bare.NeedsPaint());
    EXPECT_EQ(PixelAt(bare.m_hWnd, 19, 19), GetSysColor(COLOR_INFOBK));
}

// Hiding a window gives its pixels back, by ShowWindow or by SetWindowPos; shown again, it is
// painted whole.
TEST_F(Painting, AHiddenWindowGivesItsPixelsBackAndIsPaintedWholeWhenShown)
{
    for (const bool byPosition : {false, true}) {
        SCOPED_TRACE(byPosition ? "SetWindowPos" : "ShowWindow");
        PaintingWnd w;
        ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
        w.fillRect = RECT{0, 0, 100, 80};
        platform::PumpMessages();
        ASSERT_EQ(PixelAt(w.m_hWnd, 99, 79), kBlue);

        if (byPosition)
            w.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        else
            w.ShowWindow(SW_HIDE);
        EXPECT_EQ(platform::WindowPixels(w.m_hWnd), nullptr);

        const int paintsBefore = w.paints;
        if (byPosition)
            w.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        else
            w.ShowWindow(SW_SHOW);
        platform::PumpMessages();
        EXPECT_EQ(w.paints, paintsBefore + 1);
        EXPECT_EQ(w.seen.rcPaint, (RECT{0, 0, 100, 80}));
        EXPECT_EQ(PixelAt(w.m_hWnd, 0, 0), kBlue);
        EXPECT_EQ(PixelAt(w.m_hWnd, 99, 79), kBlue);
    }
}

TEST_F(Painting, WindowContextsDrawOutsidePaintsEvenOnHiddenWindows)
{
    CWnd hidden;
    ASSERT_TRUE(hidden.CreateEx(0, "Test", "h", WS_BORDER, RECT{0, 0, 50, 40}, HWND(), 0));
    {
        CClientDC dc(&hidden);
        CBrush red(RGB(255, 0, 0));
        const RECT r{0, 0, 5, 5};
        dc.FillRect(&r, &red);
    }
    EXPECT_EQ(PixelAt(hidden.m_hWnd, 4, 4), RGB(255, 0, 0));

    // The whole window's context starts at the frame: its (1, 1) is the client's (0, 0) under a
    // one-pixel border, and the frame itself has no pixels to change.
    RECT client;
    hidden.GetClientRect(&client);
    CWindowDC whole(&hidden);
    EXPECT_EQ(whole.SetPixel(1, 1, RGB(0, 255, 0)), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(hidden.m_hWnd, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(whole.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(client.right, 48);
}

// A window made after another of its size was destroyed may get the same memory for its pixels:
// they start in the window colour all the same.
TEST_F(Painting, ANewWindowNeverShowsAGoneWindowsPixels)
{
    const RECT frame{0, 0, 60, 30};
    {
        CWnd gone;
        ASSERT_TRUE(gone.CreateEx(0, "Test", "g", 0, frame, HWND(), 0));
        CClientDC dc(&gone);
        CBrush red(RGB(255, 0, 0));
        const RECT all{0, 0, 60, 30};
        dc.FillRect(&all, &red);
        ASSERT_EQ(PixelAt(gone.m_hWnd, 59, 29), RGB(255, 0, 0));
    }
    CWnd next;
    ASSERT_TRUE(next.CreateEx(0, "Test", "n", 0, frame, HWND(), 0));
    {
        CClientDC dc(&next);
        dc.SetPixel(0, 0, kBlue);
    }
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(next.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->Width(), 60);
    const uint32_t window = PixelOf(GetSysColor(COLOR_WINDOW));
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            ASSERT_EQ(pixels->At(x, y), x == 0 && y == 0 ? PixelOf(kBlue) : window) << x << "," << y;
}

TEST_F(Painting, ADeferringScopeLeavesItsWindowsRepaintsToTheLoop)
{
    PaintingWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Test", "top", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
    PaintingWnd child;
    ASSERT_TRUE(child.CreateEx(0, "Test", "c", WS_CHILD | WS_VISIBLE, RECT{0, 0, 60, 40}, top.m_hWnd, 1));
    PaintingWnd grandchild;
    ASSERT_TRUE(grandchild.CreateEx(0, "Test", "g", WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, child.m_hWnd, 2));
    PaintingWnd other;  // another top-level window, a wait box say
    ASSERT_TRUE(other.CreateEx(0, "Test", "o", WS_VISIBLE, RECT{0, 0, 30, 30}, HWND(), 0));
    platform::PumpMessages();
    const int childPaints = child.paints;
    const int grandchildPaints = grandchild.paints;
    const int otherPaints = other.paints;
    {
        const platform::DeferredRepaints scope(&top);
        for (int i = 0; i < 3; ++i) {
            child.Invalidate(FALSE);
            child.UpdateWindow();
            grandchild.Invalidate(FALSE);
            grandchild.UpdateWindow();
        }
        EXPECT_EQ(child.paints, childPaints);
        EXPECT_EQ(grandchild.paints, grandchildPaints);
        EXPECT_TRUE(child.NeedsPaint());
        other.Invalidate(FALSE);
        other.UpdateWindow();
        EXPECT_EQ(other.paints, otherPaints + 1);
    }
    // The loop paints each deferred window once; without a scope UpdateWindow paints at once.
    platform::PumpMessages();
    EXPECT_EQ(child.paints, childPaints + 1);
    EXPECT_EQ(grandchild.paints, grandchildPaints + 1);
    child.Invalidate(FALSE);
    child.UpdateWindow();
    EXPECT_EQ(child.paints, childPaints + 2);
}

TEST_F(Painting, ScrollingMovesThePixelsAndAsksForTheUncoveredStrip)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 30, 30}, HWND(), 0));
    platform::PumpMessages();
    {
        CClientDC dc(&w);
        dc.SetPixel(5, 10, kBlue);
        dc.SetPixel(5, 25, kBlue);
    }
    w.ScrollWindow(0, -8);
    EXPECT_EQ(PixelAt(w.m_hWnd, 5, 2), kBlue);
    EXPECT_EQ(PixelAt(w.m_hWnd, 5, 17), kBlue);
    RECT update;
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, (RECT{0, 22, 30, 30}));

    w.ValidateRect(nullptr);
    w.ScrollWindow(4, 0);
    EXPECT_EQ(PixelAt(w.m_hWnd, 9, 2), kBlue);
    ASSERT_TRUE(w.GetUpdateRect(&update));
    EXPECT_EQ(update, (RECT{0, 0, 4, 30}));
}

TEST_F(Painting, ContextsAndBrushesGivenBackOrOfGoneWindowsAreRefused)
{
    PaintingWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 80}, HWND(), 0));
    w.Invalidate(TRUE);
    platform::PumpMessages();
    ASSERT_GE(w.paints, 1);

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
    EXPECT_FALSE(GetDC(HWND(12345)));

    // A context kept past its window draws nowhere, and the window's pixels go with it.
    const HDC kept = GetDC(w.m_hWnd);
    const HWND gone = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(platform::WindowPixels(gone), nullptr);
    EXPECT_EQ(CDC::FromHandle(kept)->SetPixel(0, 0, kBlue), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(gone, kept), 1);
    EXPECT_EQ(ReleaseDC(gone, kept), 0);
}

}  // namespace
