/*
 * Handles a few frame commands by asking the host for the tab bar, the current screen, the
 * preferences or the menus at the moment a command arrives. Nothing obtained from the host is kept
 * between commands, so a screen or tab bar that comes and goes needs no notice here; where one is
 * missing, its command does nothing. The only state is the pair of tab indexes.
 */
#include "shell/TabAndPanelCommands.h"

#include "platform/window/CmdUI.h"
#include "shell/LearnerPreferences.h"
#include "shell/LessonPanels.h"
#include "shell/MenuManager.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"

BEGIN_MESSAGE_MAP(TabAndPanelCommands, FrameCommandTarget)
ON_MESSAGE(WM_ENABLE_OPEN_TITLE_ITEM, OnEnableOpenTitleItem)
ON_COMMAND(ID_SELECT_STORED_TAB, OnSelectStoredTab)
ON_COMMAND(ID_HELP_POPUP_OF_VIEW, OnHelpPopupOfView)
ON_UPDATE_COMMAND_UI(ID_HELP_POPUP_OF_VIEW, OnUpdateHelpPopupOfView)
ON_UPDATE_COMMAND_UI(ID_TITLE_LIST_ITEM, OnUpdateTitleListItem)
ON_COMMAND(ID_PANEL_LAYOUT_CHANGED, OnLayoutChanged)
ON_COMMAND(ID_PANEL_SETTINGS_CHANGED, OnSettingsChanged)
END_MESSAGE_MAP()

TabAndPanelCommands::TabAndPanelCommands(TabAndPanelCommandsHost& host) : mHost(host) {}

TabAndPanelCommands::~TabAndPanelCommands() = default;

LRESULT TabAndPanelCommands::OnEnableOpenTitleItem(WPARAM wParam, LPARAM)
{
    mHost.GetMenus().EnableOpenTitleItem(wParam != 0);
    return 1;
}

// The stored index is not used up: a repeated command selects the same tab again. With no stored
// tab or no tab bar, the current tab also stays as it was.
void TabAndPanelCommands::OnSelectStoredTab()
{
    TabWindow* tabs = mHost.GetTabBar();
    if (mStoredTab == -1 || !tabs)
        return;
    tabs->SelectTab(mStoredTab);
    mCurrentTab = mStoredTab;
    tabs->Invalidate();
}

void TabAndPanelCommands::OnHelpPopupOfView()
{
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->ShowHelpPopup(false);
}

// Grayed on a screen without an introduction; otherwise the menu manager's state stands.
void TabAndPanelCommands::OnUpdateHelpPopupOfView(CCmdUI* cmdUI)
{
    ScreenView* screen = mHost.GetCurrentScreen();
    if (!screen || !screen->HasHelpPopup())
        cmdUI->Enable(FALSE);
}

// Asked only while the item is a command: where it did not become the list of titles (the
// local edition) it has nothing to show.
void TabAndPanelCommands::OnUpdateTitleListItem(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

void TabAndPanelCommands::OnLayoutChanged()
{
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->OnFrameLayoutChanged();
}

void TabAndPanelCommands::OnSettingsChanged()
{
    LearnerPreferences* preferences = mHost.GetLearnerPreferences();
    // Done before the screen is told, so that a screen reading the preferences finds the new
    // value. The cast gives null for a missing panel or one of another class, and the preference
    // then stays unchanged.
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp()); grammar && preferences)
        preferences->mGrammarComments = grammar->CloseLabel();
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->OnFrameSettingsChanged();
}
