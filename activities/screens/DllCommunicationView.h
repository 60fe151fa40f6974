// The screen base of the two screens that run code from an activity module: the activities screen
// (GameView) and the conversation practice screen (ConversationView). It keeps the tables of the
// discovered activities, loads one module at a time and looks up its exports (ActivityModule),
// fills the exchange record handed to the module, gives the module window the screen's client
// rectangle, and closes a running module in order: the shared lesson panels go back to their
// owners, and while the video control's player is busy the close is retried every 100 ms (timer
// 316) before the module's Del export runs and the module is unloaded.
//
// Every call into a module goes through CallModule, so no exception of a module passes the host.
// The floating keyboard's visibility callback that a module gave is removed before that module is
// unloaded, whichever way it is unloaded. The screen is never created on its own (it has a run-time
// class but no creation function). UI thread only.
#pragma once

#include "activities/ActivityDiscovery.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/ActivityModule.h"
#include "screens/KestrelView.h"

#include <string>

class QVDoc;

// Messages between the activity screens, their modules and the frame.
namespace activity_host {
constexpr UINT WM_ACTIVITY_ENDED = 1312;                // from a module: lParam the item to return to
constexpr UINT WM_RESULT_READY = 4164;                  // from a module: a result is in the record
constexpr UINT WM_REFRESH_VIDEO_ITEMS = 4168;           // from a module: lParam for the menu manager
constexpr UINT WM_OPEN_HELP = 6539;                     // wParam the help context
constexpr UINT WM_WORD_MET = 6548;                      // from a module: lParam the word's number
constexpr UINT WM_CTRL_STATE = 6591;                    // to the module window
constexpr UINT WM_TOGGLE_COMMAND = 6592;                // to the module window
constexpr UINT WM_DISPLAY_OPTION = 6593;                // to the module window: lParam the value
constexpr UINT ID_MODULE_PLAY_WORD = 6594;              // WM_COMMAND to the module window: the play-word button
constexpr UINT ID_MODULE_CURRENT_VIDEO_SEGMENT = 4109;  // WM_COMMAND to the module window: the segment's video
constexpr UINT WM_SET_TAB_BAR_VISIBLE = 6599;           // from a module: wParam show
constexpr UINT WM_POSITION_CHANGED = 5088;              // to the practice window
constexpr UINT WM_STOP_ACTIVITY = 5711;                 // to the module window
constexpr UINT WM_MODULE_HELP_POPUP = 1509;             // to the module window: wParam automatic
constexpr UINT WM_MODULE_APP_ACTIVATED = 3043;          // to the practice window
constexpr UINT ID_LEAVE_CONVERSATION = 3003;            // the conversation screen's leave command
constexpr UINT_PTR kCloseTimer = 316;
constexpr UINT kCloseRetryMs = 100;
}  // namespace activity_host

class DllCommunicationView : public CKestrelView {
    DECLARE_DYNAMIC(DllCommunicationView)

public:
    DllCommunicationView();
    ~DllCommunicationView() override;

    // ---- The loaded module ----
    // Loads the module at `path` (a program path) and looks up its exports; true when it is
    // usable. A false result may leave the library loaded: the caller unloads it.
    bool LoadActivityModule(const std::string& path);
    // Removes the module's keyboard callback when this screen installed it, then frees the module
    // and nulls every export slot; the result of freeing, 0 when nothing was loaded.
    BOOL UnloadActivityModule();
    bool IsModuleLoaded() const { return mModule.IsLoaded(); }
    const ActivityModule& Module() const { return mModule; }
    ActivityModule& Module() { return mModule; }
    // The export with that ordinal, else by name; null when neither exists.
    FARPROC FindExport(int ordinal, const char* name) const { return mModule.FindExport(ordinal, name); }

    // ---- The exchange record ----
    // The frame's, the application's and the host's fills of the host record, in that order; the
    // open title document (null when none).
    QVDoc* FillHostRecord();
    ActivityExchangeRecord& HostRecord() { return mHostRecord; }

    // ---- Screen operations ----
    // While a module is loaded, hands the client rectangle to its DoSize.
    void LayoutScreen() override;
    // Timer 316 retries the close.
    void OnTimer(UINT_PTR id) override;
    // Does nothing here; the conversation screen shows or hides the tab bar. 0.
    virtual int SetTabBarVisible(bool show, LPARAM extra);
    // Ends the running module: the shared lesson panels go back; while the video player is busy the
    // close waits for timer 316; otherwise Del runs and the module is unloaded.
    virtual void CloseActivity();

    // ---- The discovered activities ----
    ActivityTable& Activities() { return mActivities; }
    const ActivityTable& Activities() const { return mActivities; }

protected:
    // ---- Calls into the loaded module, each behind the exception barrier ----
    // False when the export is missing or threw.
    bool CallDel();
    bool CallDoSize(const RECT& rect);
    bool CallGetGameRequirements();
    bool CallShow(const char16_t* text);
    // The module's window object (null when it made none); `ok` false when New was missing or threw.
    CWnd* CallNew(QVDoc* document, bool& ok);
    bool CallCreate(const char* windowName, const RECT& rect);
    // Installs the module's keyboard visibility callback (when it has one) and remembers it.
    void InstallKeyboardCallback();
    // Removes the callback when this screen installed it.
    void RemoveKeyboardCallback();
    // The window class of module windows: arrow cursor, light-grey background.
    static LPCSTR ModuleWindowClass();

    // ---- Title helpers ----
    // The open title document; null when none.
    static QVDoc* TitleDocument();
    // The title's current item; -1 without an open title.
    static int TitleCurrentItem();
    // WM_GOTO_ITEM with the item to the application's main window.
    void SendGotoItem(int item);

    afx_msg LRESULT OnSoundIsPlaying(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The grammar panel back into the check-word panel, the translation panel back to the frame
    // (hidden).
    void HandBackLessonPanels();
    // True when the host record names a video control whose player is busy.
    bool IsVideoPlayerBusy() const;
    // The frame's and the application's shares, copied into the host record.
    void CopyFrameShare();

    // The activities the discovery listed (file and display names, descriptions, ranges, levels
    // and each one's record).
    ActivityTable mActivities;
    ActivityExchangeRecord mHostRecord;
    ActivityModule mModule;
    bool mKeyboardCallbackInstalled = false;
};
