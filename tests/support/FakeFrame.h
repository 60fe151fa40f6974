// A main frame for tests of screens and activity screens: it answers the frame's services from
// fields the test sets and writes down what a screen asked of it ("SwitchView 3",
// "EnableMenuUpdates 0"), while a window of the test's own (usually a RecordingWnd) takes the
// messages a screen sends its frame. No menu, no sound, no learner: only what the test gives it; the
// title session is its own (a test may open a document in it), its open steps recorded as calls.
#pragma once

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "shell/FrameServices.h"
#include "shell/LearnerPreferences.h"
#include "shell/TitleSession.h"

#include <string>
#include <vector>

namespace testsupport {

// Takes the place of a frame and of a session's open steps in one object. Queries mostly return
// public fields as the test left them, while requests append a line to calls and change none of
// those fields: after SwitchView(3) the current view id is still the one the test set. A test
// therefore sets the fields, runs the screen, and compares calls, whose order holds across all
// recorded methods. AddLearnerName differs, as it changes learnerNames and records nothing.
class FakeFrame : public FrameServices, public TitleOpenSteps {
public:
    // The session gets this object as its open steps, which is why the class derives from
    // TitleOpenSteps too. Members are built before the constructor body runs, so the session
    // already exists here.
    FakeFrame() { session.SetOpenSteps(this); }

    // The plain pointers among these fields are not owned: the frame never deletes them, so the
    // test keeps their objects alive while a screen may ask for them.
    CWnd* window = nullptr;
    HWND soundWindow;
    HWND videoControl;
    CWnd* webClient = nullptr;
    TabWindow* tabs = nullptr;
    ScreenView* currentScreen = nullptr;
    TitleSession session;
    TitleList catalogue;
    // Null unless the test sets it, unlike the catalogue, which is a member and is handed out by
    // address.
    TitleList* serverTitles = nullptr;
    LearnerPreferences preferences;
    std::vector<std::string> learnerNames;
    std::string learnerName;
    std::string timeStatsFile;
    int currentViewId = 0;
    int scoreReportMode = 0;
    int locateAnswer = 0;
    bool soundAvailable = false;
    bool videoAvailable = false;
    bool videoEnabled = false;
    bool introPlaying = false;
    bool lessonCompleteReserve = false;
    bool hintsOn = false;
    // What the screens asked, in order.
    std::vector<std::string> calls;

    CWnd* FrameWindow() override { return window; }
    TitleSession& GetTitleSession() override { return session; }
    TitleList* GetTitleCatalogue() override { return &catalogue; }
    TitleList* GetServerTitles() const override { return serverTitles; }
    // The recorded word is not the method's name: a path "a" gives "OpenTitle a".
    void StartTitleOpen(const std::string& path) override { Note("OpenTitle " + path); }
    void LeaveTitleForSelection() override { Note("GiveUpTitle"); }
    // The answer is locateAnswer whatever the mode, and mode 2 is recorded as "LocateTitleMedia
    // 2".
    int PromptForTitleMedia(int mode) override
    {
        Note("LocateTitleMedia", mode);
        return locateAnswer;
    }
    bool IsSoundAvailable() const override { return soundAvailable; }
    bool IsVideoAvailable() const override { return videoAvailable; }
    void SetTitleSelMode(int page) override { Note("SetTitleSelMode", page); }
    void SwitchView(int viewId) override { Note("SwitchView", viewId); }
    int GetCurrentViewId() const override { return currentViewId; }
    ScreenView* GetCurrentScreen() const override { return currentScreen; }
    TabWindow* GetTabBar() const override { return tabs; }
    bool IsIntroVideoPlaying() const override { return introPlaying; }
    bool HasLessonCompleteReserve() const override { return lessonCompleteReserve; }
    // Without an argument this records "StopPlayback 0". A default argument follows the static
    // type of the call, so a call through FrameServices uses the default declared there.
    void StopPlayback(bool restoreFocus = false) override { Note("StopPlayback", restoreFocus ? 1 : 0); }
    HWND GetSoundWindow() const override { return soundWindow; }
    HWND GetVideoControl() const override { return videoControl; }
    bool IsVideoEnabled() const override { return videoEnabled; }
    void UpdateVideoButtons() override { Note("UpdateVideoButtons"); }
    // Only the view id reaches calls, so a test cannot check the other three arguments through it.
    void SetMenuForView(int viewId, bool sound, bool video, int unused) override { Note("SetMenuForView", viewId); }
    void ApplyGameMenuStruct(const GameMenuStruct& record) override { Note("ApplyGameMenuStruct"); }
    void EnableOpenTitleItem(bool on) override { Note("EnableOpenTitleItem", on ? 1 : 0); }
    void EnableMediaCopyItems(bool on) override { Note("EnableMediaCopyItems", on ? 1 : 0); }
    void RefreshVideoItems() override { Note("RefreshVideoItems"); }
    void EnableMenuUpdates(bool on) override { Note("EnableMenuUpdates", on ? 1 : 0); }
    void GrayTitleMenus() override { Note("GrayTitleMenus"); }
    void AddOpenReferenceItem() override { Note("AddOpenReferenceItem"); }
    void StartListenSpeakExercise(int command, int a, int b, int c, int d) override
    {
        Note("StartListenSpeakExercise", command);
    }
    // The record is left untouched, so the caller reads back what it held before the call.
    void FillActivityInfo(FrameActivityInfo& info) override { Note("FillActivityInfo"); }
    bool AreHintsOn() const override { return hintsOn; }
    const std::string& GetLearnerName() const override { return learnerName; }
    LearnerService* GetLearnerProfile() override { return nullptr; }
    LearnerPreferences* GetLearnerPreferences() override { return &preferences; }
    std::string GetListName(int n) const override { return "list " + std::to_string(n); }
    std::vector<std::string> GetLearnerNames() override { return learnerNames; }
    // Adds at the end without looking for duplicates; the next GetLearnerNames returns a copy with
    // the new name in it.
    void AddLearnerName(const std::string& name) override { learnerNames.push_back(name); }
    // Records the data value narrowed to int and drops the command; the answer is success each
    // time.
    bool OpenHelpFile(UINT_PTR data, UINT command) override
    {
        Note("OpenHelpFile", static_cast<int>(data));
        return true;
    }
    CWnd* GetWebClient() const override { return webClient; }
    int GetScoreReportMode() const override { return scoreReportMode; }
    const std::string& GetTimeStatsFile() const override { return timeStatsFile; }

private:
    void Note(const std::string& call) { calls.push_back(call); }
    // A space separates name and value, so Note("SetTitleSelMode", 2) stores "SetTitleSelMode 2".
    void Note(const std::string& call, int value) { calls.push_back(call + " " + std::to_string(value)); }
};

}  // namespace testsupport
