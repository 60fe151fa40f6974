// The menu-bar manager, the main frame's second base: it will own the menu bar and rebuild it for
// each screen. Until the menus are built, its operations are the call points the frame uses and
// only remember what they were told.
#pragma once

class TitleList;

class MenuManager {
public:
    virtual ~MenuManager() = default;

    // The menu bar of the title selection, at start-up.
    void SetUpMenu() { mMenuSetUp = true; }
    // The menu bar for a screen, from the title's sound and video.
    void SetMenuForView(int viewId, bool sound, bool video, int videoState)
    {
        mMenuViewId = viewId;
        mMenuSound = sound;
        mMenuVideo = video;
        (void)videoState;
    }
    void AddTitleMenu(TitleList&) {}
    int GetMenuViewId() const { return mMenuViewId; }
    bool IsMenuSetUp() const { return mMenuSetUp; }

private:
    bool mMenuSetUp = false;
    int mMenuViewId = -1;
    bool mMenuSound = false;
    bool mMenuVideo = false;
};
