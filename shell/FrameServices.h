// What the screens and the activity screens may ask of the main frame and, through it, of the
// application: the frame as a window (for its messages and as an owner), the title session (the
// open title's document and entry, opening a title) and the title's media, the title catalogues,
// the screen switch, the playback, the menu states a screen changes while it runs, the learner's
// data and names, the help files, and the learner's and the web client's share of an activity.
// The main frame implements it; a screen test implements it with a small fake. A screen reaches
// nothing else of the frame or the application: what is not here goes through the frame's
// messages. UI thread only; the frame outlives every screen that holds it.
#pragma once

#include "platform/window/Wnd.h"

#include <string>
#include <vector>

class LearnerService;
class ScreenView;
class TabWindow;
class TitleList;
class TitleSession;
class LearnerPreferences;
struct FrameActivityInfo;
struct GameMenuStruct;

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // The frame's window: the target of the screens' commands and messages, the owner of their
    // tips and dialogs.
    virtual CWnd* FrameWindow() = 0;

    // The frame that serves the screens while it lives: the screens' way to it before the frame
    // hands them its windows. Null when there is none.
    static FrameServices* Serving();
    static void SetServing(FrameServices* frame);

    // ---- Title ----
    // The open title: its document and entry, opening a title (errors are told to the learner,
    // who is back on the title selection), giving it up and the open's media prompt.
    virtual TitleSession& GetTitleSession() = 0;
    // The title catalogue of the program folder; null without an application.
    virtual TitleList* GetTitleCatalogue() = 0;
    // The web catalogue's titles; null without them.
    virtual TitleList* GetServerTitles() const = 0;
    virtual bool IsSoundAvailable() const = 0;
    virtual bool IsVideoAvailable() const = 0;
    // The title selection's page to show next: 0, or one of these.
    static constexpr int kWebTitlesPage = 1;
    static constexpr int kReferencePage = 4;
    virtual void SetTitleSelMode(int page) = 0;

    // ---- Screens ----
    virtual void SwitchView(int viewId) = 0;
    virtual int GetCurrentViewId() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual TabWindow* GetTabBar() const = 0;
    virtual bool IsIntroVideoPlaying() const = 0;
    // Whether the screens keep the lesson-complete strip's 30 pixels below the story.
    virtual bool HasLessonCompleteReserve() const = 0;
    // Part `index` of `count` equal parts of `source` along x (direction 0) or y (1); the first
    // part begins one unit before the source. False, with `out` the source, for another direction.
    static bool GetRectSlice(const RECT& source, RECT& out, int direction, int count, int index);

    // ---- Sound and video ----
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual HWND GetSoundWindow() const = 0;
    virtual HWND GetVideoControl() const = 0;
    // Whether the video is shown (the learner's video toggle).
    virtual bool IsVideoEnabled() const = 0;
    // The video bar's media mode from the current segment's video state.
    virtual void UpdateVideoButtons() = 0;

    // ---- Menus ----
    virtual void SetMenuForView(int viewId, bool sound, bool video, int unused) = 0;
    virtual void ApplyGameMenuStruct(const GameMenuStruct& record) = 0;
    virtual void EnableOpenTitleItem(bool on) = 0;
    virtual void EnableMediaCopyItems(bool on) = 0;
    virtual void RefreshVideoItems() = 0;
    // While off, the command-update pass leaves the menu items as a screen set them.
    virtual void EnableMenuUpdates(bool on) = 0;
    virtual void GrayTitleMenus() = 0;
    virtual void AddOpenReferenceItem() = 0;

    // ---- Activities, learner and web ----
    // An activity's exercise request: the command picks the exercise kind; the four values go to
    // the listen-and-speak screen.
    virtual void StartListenSpeakExercise(int command, int a, int b, int c, int d) = 0;
    // The frame's share of an activity's exchange record.
    virtual void FillActivityInfo(FrameActivityInfo& info) = 0;
    virtual bool AreHintsOn() const = 0;
    virtual const std::string& GetLearnerName() const = 0;
    // The current learner's data; null before a learner is set or without the learner library.
    virtual LearnerService* GetLearnerProfile() = 0;
    // The learner's preferences; null without an application.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The name of the learner's list `n` (0 check-word, 1 bookmark, 2 note list).
    virtual std::string GetListName(int n) const = 0;
    // The learners of this program folder, and one more.
    virtual std::vector<std::string> GetLearnerNames() = 0;
    virtual void AddLearnerName(const std::string& name) = 0;
    // The interface language's help file with the help command and its data; false when it is not
    // available.
    virtual bool OpenHelpFile(UINT_PTR data, UINT command) = 0;
    // The web client's window, null without a web edition.
    virtual CWnd* GetWebClient() const = 0;
    // How game scores are reported to the web client.
    virtual int GetScoreReportMode() const = 0;
    virtual const std::string& GetTimeStatsFile() const = 0;
};
