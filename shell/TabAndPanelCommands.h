// The small commands around the current screen: the tab that command 1999 selects (stored before),
// the screen's help popup, the help panels' changes passed on to the screen, and the title items of
// the menu that the frame only answers for (the open-title item asked for by message, the title
// list item that has nothing to show).
//
// A helper command target of the frame: the frame routes these commands to it through OnCmdMsg and
// offers it the open-title item's message through TakeMessage. What it needs of the frame it asks
// through TabAndPanelCommandsHost, so a test runs it on a small fake host.
#pragma once

#include "shell/FrameCommandTarget.h"

class CCmdUI;
class CWnd;
class LearnerPreferences;
class MenuManager;
class ScreenView;
class TabWindow;

// What these commands ask of the main frame. UI thread only.
class TabAndPanelCommandsHost {
public:
    virtual ~TabAndPanelCommandsHost() = default;

    // The tab bar; null until it exists.
    virtual TabWindow* GetTabBar() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    // The grammar panel, whose label state the learner's grammar comments follow.
    virtual CWnd* GetGrammarHelp() const = 0;
    // The learner's preferences; null before the learner is known.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    virtual MenuManager& GetMenus() = 0;
};

class TabAndPanelCommands : public FrameCommandTarget {
public:
    explicit TabAndPanelCommands(TabAndPanelCommandsHost& host);
    ~TabAndPanelCommands() override;

    // The tab command 1999 selects; -1: none.
    void SetStoredTab(int index) { mStoredTab = index; }
    // The tab the last command 1999 selected; -1 until one did.
    int GetCurrentTab() const { return mCurrentTab; }

    // A help panel folded (5920) or toggled its label (5921): the current screen lays itself out
    // anew, or takes the settings (the grammar label's state first becomes the learner's).
    void OnLayoutChanged();
    void OnSettingsChanged();

    afx_msg void OnSelectStoredTab();
    afx_msg void OnHelpPopupOfView();
    afx_msg void OnUpdateHelpPopupOfView(CCmdUI* cmdUI);
    afx_msg void OnUpdateTitleListItem(CCmdUI* cmdUI);
    afx_msg LRESULT OnEnableOpenTitleItem(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    TabAndPanelCommandsHost& mHost;
    int mStoredTab = -1;
    int mCurrentTab = -1;
};
