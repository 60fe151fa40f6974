// The main frame's screens, one row each: the view id the frame, the resource script, the INI
// files and the command line know it by, the class its window is made of, the command that
// switches to it, what that command checks of the open title first, the tab and the menu set it
// shows, and the steps the frame takes for it on a switch. Everything that treats one screen
// differently from another reads its row: the frame making its screens and switching between
// them, the screen commands, the menu manager and the screenshot tool.
//
// Adding a screen: its view id (and switch command) in resource.h, its row here, its own files
// and its tests. The view ids keep their values: the resources and the learners' files hold them.
#pragma once

#include "shell/resource.h"

#include <iterator>

// What a screen's switch command checks of the open title before it switches.
enum class ScreenNeed {
    kNothing,         // switches at once
    kVideoOrNotice,   // switches in every case; a title whose video is on the web and out of
                      // reach is told of it first
    kVideo,           // only with the title's video, located first when missing
    kSound,           // only with the title's sound, located first when missing
    kSoundOrSay,      // as kSound, and says so when the sound stays missing
    kConversation,    // the sound and a conversation-practice file, or says which is missing
    kActivities,      // activity modules found, or says there are none
    kZoomableScreen,  // a toggle: on from a screen that may zoom, off back to the last one
    kTitleSelection,  // always there; the titles page
};

// The view menu's first item as a screen shows it.
enum class ViewMenuFirstItem {
    kAsLoaded,
    kZoomVideo,    // "&Zoom Video", going to the full screen
    kZoomVideoOn,  // "&Zoom Video", checked, going back to the theatre
    kZoomTitleOn,  // "&Zoom Title", checked, going back to the reading screen
};

// The menu bar's command gates a screen opens (see MenuManager::Gate).
struct ScreenGates {
    bool recordItems = false;
    bool videoItems = false;
    bool segment = false;
    bool play = false;
    bool record = false;
    bool helpPanels = false;
};

// How the menu manager sets the menu bar for a screen, in the order it applies them.
struct ScreenMenuSet {
    // The title selection's own items: the title menus grayed but for opening, installing and
    // removing titles, the reference menu's title items removed.
    bool titleSelectionItems = false;
    // The activity screens: the title, edit, lesson and view menus grayed.
    bool grayTitleMenus = false;
    // The sound menu's play and record items follow the title's sound (and, with `videoItems`,
    // its video items follow the title's video).
    bool soundItems = false;
    bool videoItems = false;
    // The sound menu's video items grayed whatever the title has.
    bool grayVideoItems = false;
    ViewMenuFirstItem firstViewItem = ViewMenuFirstItem::kAsLoaded;
    // The screen shows no help panels: their reset item is grayed; `grayScreenHelp` grays the
    // screen's introduction.
    bool grayResetHelpPanels = false;
    bool grayScreenHelp = false;
    // False: the selected tab stays as the tab bar's switch left it.
    bool selectsTab = true;
    int accelerators = IDR_ACCEL_TITLE_SCREENS;
    ScreenGates gates{};
};

inline constexpr int kTitleSelectionTabs = -1;

struct ScreenRow {
    int viewId = -1;
    // The run-time class the frame makes the screen's window of, and the window's name.
    const char* className = "";
    const char* windowName = "";
    // The command of the menus and tabs that switches to the screen.
    int switchCommand = 0;
    // The "UseView" letter of a title entry (or the command line's view code) that opens the
    // title on this screen; 0: none does.
    char useView = 0;
    ScreenNeed need = ScreenNeed::kNothing;
    // The tab of the title screens' tab set the screen selects; kTitleSelectionTabs: the title
    // selection's own set.
    int tab = 0;
    ScreenMenuSet menus;
    // A screen of the open title's text, the one the zoom toggle returns to when it ends.
    bool titleScreen = false;
    // The screen shows the open title itself (its text, sound, video or zoom), not an activity of
    // it: the media prompt knows the learner is on the title, and a prompt refused there goes back
    // to the title open before.
    bool ofOpenTitle = false;
    // The zoom toggle turns zoom on from this screen.
    bool zoomable = false;
    // The screen the zoom mode shows in place of the reading screen, and the one the full-screen
    // mode shows in place of the theatre.
    bool zoomScreen = false;
    bool fullScreen = false;
    // With zoom mode on, or full-screen mode on, a switch to this screen shows that screen instead.
    bool zoomsInZoomMode = false;
    bool fillsInFullScreenMode = false;
    // The activity screens: told when the program is left or comes back, they keep the shared
    // windows only while current.
    bool activityScreen = false;
    // The screen is laid out at each size while the frame's border is dragged; the frame lays
    // itself out once the drag ends.
    bool sizesAfterDrag = false;
    // The title's movie shows on the screen.
    bool showsMovie = false;
    // The screen takes the keyboard focus itself, after the story window.
    bool takesFocus = false;
    // Opened by an activity of this screen, the screen keeps that screen's tabs (-1: none).
    int openedFromView = -1;
};

namespace screentable {

inline constexpr ScreenGates kAllOpen{true, true, true, true, true, true};
inline constexpr ScreenGates kNoHelpPanels{true, true, true, true, true, false};

}  // namespace screentable

// The screens in the order the frame makes them (the listen-and-speak recording screen third).
inline constexpr ScreenRow kScreens[] = {
    {.viewId = VIEW_TITLE_SELECTION,
     .className = "TitleSelViewV2",
     .windowName = "TitleSelView",
     .switchCommand = ID_VIEW_TITLE_SELECTION,
     .need = ScreenNeed::kTitleSelection,
     .tab = kTitleSelectionTabs,
     .menus = {.titleSelectionItems = true, .accelerators = IDR_ACCEL_TITLE_SELECTION}},
    {.viewId = VIEW_TEXT,
     .className = "TextView",
     .windowName = "TextView",
     .switchCommand = ID_VIEW_TEXT,
     .useView = 'T',
     .need = ScreenNeed::kNothing,
     .tab = 1,
     .menus = {.soundItems = true, .gates = screentable::kNoHelpPanels},
     .titleScreen = true,
     .ofOpenTitle = true,
     .zoomable = true},
    {.viewId = VIEW_LISTEN_SPEAK,
     .className = "MMSoundView",
     .windowName = "MMSoundView",
     .switchCommand = ID_VIEW_LISTEN_SPEAK,
     .useView = 'S',
     .need = ScreenNeed::kSound,
     .tab = 3,
     .menus = {.grayVideoItems = true,
               .grayResetHelpPanels = true,
               .selectsTab = false,
               .gates = {true, false, true, true, true, true}},
     .titleScreen = true,
     .ofOpenTitle = true,
     .zoomable = true},
    {.viewId = VIEW_READING,
     .className = "MMVideoView",
     .windowName = "MMVideoView",
     .switchCommand = ID_VIEW_READING,
     .useView = 'V',
     .need = ScreenNeed::kVideoOrNotice,
     .tab = 1,
     .menus = {.gates = screentable::kAllOpen},
     .titleScreen = true,
     .ofOpenTitle = true,
     .zoomable = true,
     .zoomsInZoomMode = true,
     .showsMovie = true},
    {.viewId = VIEW_THEATER,
     .className = "MMBigVideoView",
     .windowName = "MMBigVideoView",
     .switchCommand = ID_VIEW_THEATER,
     .useView = 'B',
     .need = ScreenNeed::kVideo,
     .tab = 0,
     .menus = {.firstViewItem = ViewMenuFirstItem::kZoomVideo,
               .grayResetHelpPanels = true,
               .gates = screentable::kAllOpen},
     .titleScreen = true,
     .ofOpenTitle = true,
     .fillsInFullScreenMode = true,
     .showsMovie = true},
    {.viewId = VIEW_FULL_SCREEN,
     .className = "MMFullVideoView",
     .windowName = "MMFullVideoView",
     .switchCommand = ID_VIEW_FULL_SCREEN,
     .need = ScreenNeed::kVideo,
     .tab = 0,
     .menus = {.soundItems = true,
               .videoItems = true,
               .firstViewItem = ViewMenuFirstItem::kZoomVideoOn,
               .grayResetHelpPanels = true,
               .grayScreenHelp = true,
               .gates = screentable::kNoHelpPanels},
     .titleScreen = true,
     .ofOpenTitle = true,
     .fullScreen = true,
     .showsMovie = true},
    {.viewId = VIEW_ZOOM,
     .className = "ZoomView",
     .windowName = "ZoomView",
     .switchCommand = ID_VIEW_ZOOM_TOGGLE,
     .useView = 'Z',
     .need = ScreenNeed::kZoomableScreen,
     .tab = 1,
     .menus = {.firstViewItem = ViewMenuFirstItem::kZoomTitleOn,
               .grayResetHelpPanels = true,
               .grayScreenHelp = true,
               .gates = screentable::kNoHelpPanels},
     .ofOpenTitle = true,
     .zoomScreen = true},
    {.viewId = VIEW_GAME,
     .className = "GameView",
     .windowName = "GameView",
     .switchCommand = ID_VIEW_GAME,
     .useView = 'G',
     .need = ScreenNeed::kActivities,
     .tab = 2,
     .menus = {.grayTitleMenus = true, .accelerators = IDR_ACCEL_TITLE_SELECTION},
     .activityScreen = true,
     .sizesAfterDrag = true},
    {.viewId = VIEW_CONVERSATION,
     .className = "ConversationView",
     .windowName = "ConversationView",
     .switchCommand = ID_VIEW_CONVERSATION,
     .useView = 'C',
     .need = ScreenNeed::kConversation,
     .tab = 4,
     .menus = {.grayTitleMenus = true, .accelerators = IDR_ACCEL_TITLE_SELECTION},
     .activityScreen = true},
    {.viewId = VIEW_EXERCISES,
     .className = "ListenSpeakView",
     .windowName = "ListenSpeakView",
     .switchCommand = ID_VIEW_EXERCISES,
     .useView = 'L',
     .need = ScreenNeed::kSoundOrSay,
     .tab = 3,
     .menus = {.grayTitleMenus = true,
               .accelerators = IDR_ACCEL_TITLE_SELECTION,
               .gates = {false, false, true, false, false, false}},
     .takesFocus = true,
     .openedFromView = VIEW_GAME},
};

// One more than the largest view id: the size of a table indexed by view id.
constexpr int ScreenViewIdLimit()
{
    int limit = 0;
    for (const ScreenRow& row : kScreens)
        limit = row.viewId + 1 > limit ? row.viewId + 1 : limit;
    return limit;
}

// The index in kScreens of the row with a view id, a switch command, a "UseView" letter (never
// 0) or a flag set (the zoom screen, the full-screen theatre); -1 when no row has it.
constexpr int ScreenIndex(int viewId)
{
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i)
        if (kScreens[i].viewId == viewId)
            return i;
    return -1;
}

constexpr int ScreenIndexByCommand(int command)
{
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i)
        if (kScreens[i].switchCommand == command)
            return i;
    return -1;
}

constexpr int ScreenIndexByUseView(char letter)
{
    for (int i = 0; letter != 0 && i < static_cast<int>(std::size(kScreens)); ++i)
        if (kScreens[i].useView == letter)
            return i;
    return -1;
}

constexpr int ScreenIndexWith(bool ScreenRow::*flag)
{
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i)
        if (kScreens[i].*flag)
            return i;
    return -1;
}

// The rows themselves, null where the index is -1.
inline const ScreenRow* ScreenAt(int index) { return index < 0 ? nullptr : &kScreens[index]; }
inline const ScreenRow* FindScreen(int viewId) { return ScreenAt(ScreenIndex(viewId)); }
inline const ScreenRow* FindScreenByCommand(int command) { return ScreenAt(ScreenIndexByCommand(command)); }
inline const ScreenRow* FindScreenByUseView(char letter) { return ScreenAt(ScreenIndexByUseView(letter)); }
inline const ScreenRow* FindScreenWith(bool ScreenRow::*flag) { return ScreenAt(ScreenIndexWith(flag)); }

// A new row must not share a view id, a switch command or a "UseView" letter with another, and
// every screen a row refers to must have a row.
constexpr bool ScreenTableIsConsistent()
{
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i) {
        const ScreenRow& row = kScreens[i];
        if (ScreenIndex(row.viewId) != i || ScreenIndexByCommand(row.switchCommand) != i)
            return false;
        if (row.useView != 0 && ScreenIndexByUseView(row.useView) != i)
            return false;
        if (row.openedFromView >= 0 && ScreenIndex(row.openedFromView) < 0)
            return false;
        if (row.zoomsInZoomMode && ScreenIndexWith(&ScreenRow::zoomScreen) < 0)
            return false;
        if (row.fillsInFullScreenMode && ScreenIndexWith(&ScreenRow::fullScreen) < 0)
            return false;
    }
    return true;
}
static_assert(ScreenTableIsConsistent(),
              "two screens share a view id, a command or a letter, or a row names a missing screen");
