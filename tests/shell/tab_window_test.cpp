// The tab bar: its layout from the bar's width, buttons and right reserve, the tab colours, tab
// selection, a click, and a picture of the bar whose selected tab is probed pixel by pixel.
#include "tests/screens/BarTestSupport.h"

#include "platform/gdi/Snapshot.h"
#include "platform/window/Input.h"
#include "shell/TabWindow.h"

namespace {

constexpr const char* kNames[] = {"Theater", "Reading", "Activities", "Pronunciation", "Conversation"};
constexpr int kCommands[] = {1483, 1463, 35034, 1720, 1413};
constexpr int kTips[] = {35783, 35784, 35785, 35786, 35787};

class Tabs : public bartest::BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        bar = std::make_unique<TabWindow>(GetFontManager());
        bar->ShowHelpButton(true);
        bar->ShowExpandButton(false);
        bar->ShowGettingStartedButton(true);
        ASSERT_TRUE(bar->Create(main.get(), main.get()));
        bar->SetBounds(RECT{0, 0, 800, 30}, true);
    }
    void TearDown() override
    {
        bar.reset();
        BarTest::TearDown();
    }
    void FiveTabs(int selected)
    {
        bar->SetupTabs(5, selected, kNames, kCommands, kTips, 12000);
        bar->ShowGettingStartedButton(false);
    }
    RECT TabRect(int index) const { return RectIn(*bar->GetTab(index)); }

    std::unique_ptr<TabWindow> bar;
};

TEST_F(Tabs, BothRightButtonsAndTheReserveBoundTheTabs)
{
    bar->SetupTabs(2, 0, kNames, kCommands, kTips, 4000);
    bar->ShowGettingStartedButton(true);
    const RECT area = bar->TabArea(RECT{0, 0, 800, 30});
    EXPECT_EQ(area.left, 2);
    EXPECT_EQ(area.right, 720);
    bar->SetRightReserve(0.3);
    bar->LayoutTabs(area);
    EXPECT_EQ(TabRect(1).right, 504);
    EXPECT_EQ(TabRect(0).left, 2);
    EXPECT_EQ(TabRect(1).left, TabRect(0).right);
}

TEST_F(Tabs, OnlyTheThirdTabIsGreener)
{
    bar->SetColors(0x404040, 0x404040);
    FiveTabs(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->GetTabColor(i), i == 2 ? 0x406240u : 0x404040u) << i;
    bar->SetupTabs(2, 0, kNames, kCommands, kTips, 4000);
    EXPECT_EQ(bar->GetTabColor(0), 0x404040u);
    EXPECT_EQ(bar->GetTabColor(1), 0x404040u);
}

TEST_F(Tabs, TabColoursRunFromTheFirstColourToTheSecond)
{
    bar->SetColors(0x000000, 0x0000FF);
    FiveTabs(0);
    EXPECT_LT(GetRValue(bar->GetTabColor(0)), GetRValue(bar->GetTabColor(1)));
    EXPECT_LT(GetRValue(bar->GetTabColor(3)), GetRValue(bar->GetTabColor(4)));
}

TEST_F(Tabs, SelectingPastTheLastTabClearsEveryFlagAndKeepsTheIndex)
{
    FiveTabs(3);
    EXPECT_TRUE(bar->GetTab(3)->IsSelected());
    bar->SelectTab(7);
    EXPECT_EQ(bar->GetSelectedIndex(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(bar->GetTab(i)->IsSelected()) << i;
    bar->SelectTab(1);
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    EXPECT_TRUE(bar->GetTab(1)->IsSelected());
}

TEST_F(Tabs, NoTabsLeaveAnEmptyBar)
{
    bar->SetupTabs(0, -1, kNames, kCommands, kTips, 4000);
    EXPECT_EQ(bar->GetTabCount(), 0);
    EXPECT_EQ(bar->GetTab(0), nullptr);
}

TEST_F(Tabs, AClickPostsTheTabCommandAndAReleaseOutsidePostsNothing)
{
    FiveTabs(1);
    platform::DeliverClick(bar->GetTab(4)->m_hWnd, POINT{10, 15});
    platform::PumpMessages();
    EXPECT_EQ(main->Commands(), (std::vector<WPARAM>{1413}));
    main->received.clear();
    OneTab* tab = bar->GetTab(0);
    tab->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 15));
    tab->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2000, 15));
    platform::PumpMessages();
    EXPECT_TRUE(main->Commands().empty());
}

TEST_F(Tabs, TheSelectedTabOpensIntoTheScreenBelow)
{
    bar->SetColors(0xAA4242, 0xAA4242);
    FiveTabs(1);
    bartest::PaintTree(*bar);
    const RECT client{0, 0, 800, 30};
    platform::gdi::PixelBuffer picture(client.right, client.bottom, 0xFFFF00FFu);
    bartest::ComposeTree(*bar, picture, 0, 0);
    const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::gdi::WritePng(picture, client, (folder / "tab_bar.png").string()));

    OneTab* selected = bar->GetTab(1);
    const platform::gdi::PixelBuffer* own = platform::WindowPixels(selected->m_hWnd);
    ASSERT_NE(own, nullptr);
    const int width = own->Width();
    const int height = own->Height();
    ASSERT_EQ(height, 30);
    const auto colour = [&](int x, int y) { return own->At(x, y) & 0xFFFFFFu; };
    const uint32_t outline = 0x111111;
    // The top edge at row 3, the right edge down to row B - 3, the left edge of a later tab.
    EXPECT_EQ(colour(width / 2, 3), outline);
    EXPECT_EQ(colour(width - 1, height - 3), outline);
    EXPECT_EQ(colour(0, 8), outline);
    // The inner highlight of the selected tab and the fill under it.
    EXPECT_EQ(colour(width / 2, 4), 0xDDDDDDu);
    const uint32_t fill = colour(width / 2, height / 2 + 6);
    EXPECT_NE(fill, outline);
    // The two bottom rows are the fill colour, so the tab has no bottom line.
    for (int x = 2; x < width - 2; x += 7) {
        EXPECT_EQ(colour(x, height - 1), fill) << x;
        EXPECT_EQ(colour(x, height - 2), fill) << x;
    }
    // A tab that is not selected keeps the bar's bottom lines under it.
    const platform::gdi::PixelBuffer* other = platform::WindowPixels(bar->GetTab(3)->m_hWnd);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->At(other->Width() / 2, height - 1) & 0xFFFFFFu, fill);
    // The name is drawn in black on the face.
    bool ink = false;
    for (int y = 8; y < height - 2 && !ink; ++y)
        for (int x = 6; x < width - 6 && !ink; ++x)
            ink = colour(x, y) == 0x000000u;
    EXPECT_TRUE(ink);
}

}  // namespace
