// The bitmap tab strip of the lesson panel: three tabs from their pictures, the tip rectangle of
// a hovered tab, clicks on a tab, outside every tab and on the current tab, and a picture of the
// strip.
#include "screens/BitmapTabWnd.h"

#include "platform/gdi/Snapshot.h"
#include "screens/ScreenMessages.h"
#include "screens/TransparentBtn.h"
#include "tests/screens/BarTestSupport.h"

#include <gtest/gtest.h>

namespace {

using bartest::BarTest;

constexpr int kCommands[] = {5937, 5931, 5930};
constexpr float kFractions[] = {0.5f, 0.25f, 0.25f};
constexpr int kTips[] = {35790, 35791, 35792};

// The strip, counting its paints.
class CountingStrip : public BitmapTabWnd {
public:
    using BitmapTabWnd::BitmapTabWnd;
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        return BitmapTabWnd::WindowProc(message, wParam, lParam);
    }
};

class TabStrip : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        for (int i = 0; i < 3; ++i)
            records[i] = TabPictureRecord{GetSchemePalette(), GetAppDirectory(),
                                          "KestrelBitmaps\\newGrammarTab" + std::to_string(i + 1) + ".bmp"};
        strip = std::make_unique<CountingStrip>(main.get(), 3, records);
        ASSERT_TRUE(strip->GetSafeHwnd());
        strip->MoveWindow(RECT{0, 0, 247, 30}, FALSE);
        strip->SetTabs(3, kCommands, kFractions);
        strip->SetTipIds(kTips);
        strip->SetOwner(main.get());
        strip->SetTabCaption(0, "Grammar");
        strip->ShowWindow(SW_SHOW);
        Paint();
        strip->paints = 0;
        main->watched.push_back(WM_TAB_TIP_RECT);
        main->received.clear();
    }
    void TearDown() override
    {
        strip.reset();
        BarTest::TearDown();
    }
    void Paint()
    {
        strip->Invalidate(FALSE);
        strip->UpdateWindow();
    }
    void MoveTo(int x) { strip->GetOverlay()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 10)); }
    // A press and a release at x; the commands the owner got, without the overlay's own 1800.
    std::vector<WPARAM> ClickAt(int x)
    {
        main->received.clear();
        strip->GetOverlay()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        strip->GetOverlay()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        platform::PumpMessages();
        std::vector<WPARAM> commands;
        for (WPARAM id : main->Commands())
            if (id != BitmapTabWnd::kOverlayCommand)
                commands.push_back(id);
        return commands;
    }
    // Whether the strip painted since the last call.
    bool Repainted()
    {
        platform::PumpMessages();
        const bool painted = strip->paints > 0;
        strip->paints = 0;
        return painted;
    }

    TabPictureRecord records[3];
    std::unique_ptr<CountingStrip> strip;
};

TEST_F(TabStrip, StartsWithTheFirstPictureAndNoCurrentTab)
{
    EXPECT_EQ(strip->GetTabCount(), 3);
    EXPECT_EQ(strip->GetCurrentTab(), -1);
    EXPECT_EQ(strip->GetCurrentPicture(), strip->GetTabPicture(0));
    EXPECT_EQ(strip->GetTabRect(1), (RECT{123, 0, 184, 30}));
}

TEST_F(TabStrip, HoverSetsTheTabsTipAndReportsItsScreenRectangle)
{
    MoveTo(130);
    EXPECT_EQ(strip->GetHoveredTab(), 1);
    const auto reports = main->Of(WM_TAB_TIP_RECT);
    ASSERT_EQ(reports.size(), 1u);
    RECT expected{123, 0, 184, 30};
    strip->ClientToScreen(&expected);
    EXPECT_EQ(*reinterpret_cast<const RECT*>(reports[0].lParam), expected);
    EXPECT_EQ(strip->GetTipRect(), expected);
    // Past the last tab nothing is hovered and nothing reported.
    main->received.clear();
    MoveTo(246);
    EXPECT_EQ(strip->GetHoveredTab(), 1);
    EXPECT_TRUE(main->Of(WM_TAB_TIP_RECT).empty());
}

TEST_F(TabStrip, AClickSelectsTheTabAndSendsItsCommand)
{
    EXPECT_EQ(ClickAt(200), std::vector<WPARAM>{5930});
    EXPECT_EQ(strip->GetCurrentTab(), 2);
    EXPECT_EQ(strip->GetCurrentPicture(), strip->GetTabPicture(2));
    EXPECT_TRUE(Repainted());
}

TEST_F(TabStrip, AClickAtX246SendsNothingAndLeavesNoTabCurrent)
{
    ClickAt(10);
    ASSERT_EQ(strip->GetCurrentTab(), 0);
    Repainted();
    EXPECT_TRUE(ClickAt(246).empty());
    EXPECT_EQ(strip->GetCurrentTab(), -1);
    EXPECT_FALSE(Repainted());
}

TEST_F(TabStrip, ClickingTheCurrentTabSendsItsCommandAgainWithoutRepainting)
{
    ClickAt(10);
    EXPECT_TRUE(Repainted());
    EXPECT_EQ(ClickAt(10), std::vector<WPARAM>{5937});
    EXPECT_EQ(strip->GetCurrentTab(), 0);
    EXPECT_FALSE(Repainted());
}

TEST_F(TabStrip, APictureShowsTheSelectedTabsStripAndTheCaption)
{
    ClickAt(130);
    Paint();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(strip->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "screens_pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::gdi::WritePng(*pixels, RECT{0, 0, 247, 30}, (folder / "tab_strip.png").string()));
    // Below the picture (24 high) the background shows; the picture's own pixels differ from it.
    EXPECT_EQ(pixels->At(100, 28), platform::gdi::PixelOf(0xCCCCCC));
    EXPECT_NE(pixels->At(150, 12), platform::gdi::PixelOf(0xCCCCCC));
    // The caption "Grammar" is centred in the first tab: dark pixels near its middle line.
    int dark = 0;
    for (int x = 30; x < 94; ++x)
        for (int y = 8; y < 22; ++y)
            dark += (pixels->At(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 0);
}

}  // namespace
