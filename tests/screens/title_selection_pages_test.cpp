// The title selection's pages on the started program: the reference page selects the second tab,
// takes that tab's colour into the colour scheme and grays the media-copy items of the first
// menu; the local titles page brings the first tab, its colour and the items back.
#include "screens/TitleSelIds.h"
#include "screens/TitleSelViewV2.h"
#include "platform/menu/Menu.h"
#include "shell/ColorScheme.h"
#include "shell/MenuManager.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace {

class TitleSelectionPages : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(false);
        ASSERT_TRUE(Start());
        ScreenView* screen = Running().GetScreen(VIEW_TITLE_SELECTION);
        ASSERT_NE(screen, nullptr);
        view = dynamic_cast<TitleSelViewV2*>(screen->GetScreenWindow());
        ASSERT_NE(view, nullptr);
        tabs = Services()->GetTabBar();
        ASSERT_NE(tabs, nullptr);
    }

    bool MediaCopyEnabled(UINT command) const
    {
        const UINT state = GetMenuState(Running().Menus().GetTopMenu(MenuManager::kTitleMenu), command, MF_BYCOMMAND);
        return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    COLORREF SchemeBase() const { return GetColorScheme() ? GetColorScheme()->GetColor(0) : 0; }

    TitleSelViewV2* view = nullptr;
    TabWindow* tabs = nullptr;
};

TEST_F(TitleSelectionPages, EachPageTakesItsTabAndItsColours)
{
    ASSERT_NE(GetColorScheme(), nullptr);
    view->SendMessage(WM_COMMAND, ID_TAB_REFERENCE_TOOLS, 0);
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    const COLORREF reference = SchemeBase();
    for (UINT command : {1383u, 35046u})
        EXPECT_FALSE(MediaCopyEnabled(command)) << command;
    // The reference menu's first item opens the reference page.
    HMENU referenceMenu = Running().Menus().GetTopMenu(MenuManager::kReferenceMenu);
    ASSERT_NE(referenceMenu, HMENU());
    EXPECT_EQ(GetMenuItemID(referenceMenu, 0), ID_TAB_REFERENCE_TOOLS);

    view->SendMessage(WM_COMMAND, ID_TAB_TITLES, 0);
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    for (UINT command : {1383u, 35046u})
        EXPECT_TRUE(MediaCopyEnabled(command)) << command;
    ASSERT_NE(tabs->GetTabColor(0), tabs->GetTabColor(1));
    EXPECT_NE(SchemeBase(), reference) << "the scheme follows the selected tab";
}

}  // namespace
