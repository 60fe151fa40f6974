// What the main frame calls of a screen. The screens (the title selection, the title screens, the
// activity screens) implement this interface beside their window class and register that class
// by its run-time class name; the frame creates each screen by the class name of its row of the
// screen table (ScreenTable.h). Until a screen's class is registered, the frame creates
// BlankScreenView in its place: an empty window that answers as if nothing were loaded.
#pragma once

#include "QVData/CTitleListItem.h"
#include "platform/framework/WinApp.h"

#include <string>

struct FrameSharedWindows;

class ScreenView {
public:
    virtual ~ScreenView() = default;

    // The window of the screen.
    virtual CView* GetScreenWindow() = 0;
    // Screen switching: the screen is left for `nextViewId`, stops being current, becomes current.
    virtual void BeforeLeaveScreen(int nextViewId) = 0;
    virtual void DeactivateScreen(int nextViewId) = 0;
    virtual void ActivateScreen() = 0;
    virtual void LayoutScreen() = 0;
    virtual void PrepareToClose() = 0;
    virtual void LoadFolderStatus() = 0;
    virtual void ReleaseStartupItems() = 0;
    // Activity screens: whether the game screen found activity modules, the game it starts with,
    // and the listen-and-speak exercises an activity asked for.
    virtual bool HasActivities() const { return false; }
    // The game screen lists the activities of the program folder again (each title opened).
    virtual void FindActivityDlls() {}
    virtual void SetGameNumber(int number) { (void)number; }
    virtual bool HoldsExercises() const { return false; }
    virtual void SetExerciseKind(int kind) { (void)kind; }
    virtual void SetStartRequest(int exercise, int a, int b, int c, int d)
    {
        (void)exercise;
        (void)a;
        (void)b;
        (void)c;
        (void)d;
    }
    // Links of a title's text: the game screen starts `activity` (empty: the screen's choice) on
    // the segments `first` to `last` (from 1); the conversation screen opens the named dialog
    // (null: its own choice).
    virtual void SetLinkRequest(const std::string& activity, int first, int last)
    {
        (void)activity;
        (void)first;
        (void)last;
    }
    virtual void SetRequestedDialog(const std::u16string* dialogName) { (void)dialogName; }
    // Links to an exercise: the listen-and-speak screen starts `command` (9951-9954; 0 clears a
    // pending start) on the segments `first` to `last` (from 1) when it next becomes current.
    virtual void SetLinkStartRequest(int command, int first, int last)
    {
        (void)command;
        (void)first;
        (void)last;
    }
    // True when the screen handles clicks on the frame's border and caption itself.
    virtual bool HandlesFrameNcClick() { return false; }
    // The frame's shared windows, copied into the screens' shared table.
    virtual void TakeSharedWindows(const FrameSharedWindows& shared) {}
    // ---- Video screens ----
    // The layout flags that last only while one screen is current (the recording screen's, the
    // zoom screen's): cleared by the frame on every switch, before the new screen activates.
    virtual void ClearLayoutFlags() {}
    // The frame showed or hid the video area.
    virtual void OnVideoShown() {}
    virtual void OnVideoHidden() {}
    // ---- Panel changes and the screen's help popup ----
    // A help panel folded or changed its layout (5920), or its settings (5921).
    virtual void OnFrameLayoutChanged() {}
    virtual void OnFrameSettingsChanged() {}
    // The screen's introduction popup (command 1509 asks for it with `automatic` false).
    virtual void ShowHelpPopup(bool automatic) { (void)automatic; }
    // Whether the screen has an introduction to show (the frame grays command 1509 otherwise).
    virtual bool HasHelpPopup() const { return false; }
    // ---- Help panels ----
    // The learner's help-panel preferences changed (the frame's help-panel commands).
    virtual void ApplyPreferences(int value) { (void)value; }
    // ---- The current word and its playback ----
    // The learner's keyboard preference changed (command 644): its new value.
    virtual void OnDisplayOptionChanged(int value) { (void)value; }
    // The sound window moved the title on to a new segment; the answer is not used.
    virtual int OnCurrentItemChanged(int item)
    {
        (void)item;
        return 1;
    }
    // The sound window reported that a word or segment range ended.
    virtual void StopActivity() {}
    // The states (0 normal, 1 pressed, 4 disabled) of the screen's own play buttons: 1 the current
    // segment, 2 the current word, 3 all segments, 4 all words, 5 the segment steps, 6 the word steps.
    virtual void SetControlState1(int value) { (void)value; }
    virtual void SetControlState2(int value) { (void)value; }
    virtual void SetControlState3(int value) { (void)value; }
    virtual void SetControlState4(int value) { (void)value; }
    virtual void SetControlState5(int value) { (void)value; }
    virtual void SetControlState6(int value) { (void)value; }
    // The frame toggled the hints (command 1397) while this screen is current.
    virtual void OnToggleCommand() {}
    virtual void SetSlowSoundState(bool on) { (void)on; }
    // The current word changed: its offset in its segment and the segment, then the refresh.
    virtual void SetSegmentRange(int first, int last)
    {
        (void)first;
        (void)last;
    }
    virtual void RefreshAfterRange() {}
    // Whether the screen holds the Ctrl state that lets the sound window go on (5755).
    virtual bool GetCtrlState() { return false; }
};

// The stand-in screen: a blank child window.
class BlankScreenView : public CView, public ScreenView {
    DECLARE_DYNCREATE(BlankScreenView)

public:
    BlankScreenView() { m_bAutoDelete = true; }
    CView* GetScreenWindow() override { return this; }
    void BeforeLeaveScreen(int) override {}
    void DeactivateScreen(int) override {}
    void ActivateScreen() override {}
    void LayoutScreen() override {}
    void PrepareToClose() override {}
    void LoadFolderStatus() override {}
    void ReleaseStartupItems() override {}

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
