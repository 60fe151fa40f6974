// The settings and the dialogs over the open title: the title text size (within the title
// language's range, smaller in a low window) with the learner's title and reference sizes, the tab
// bar's colour factors, the learner's playback settings, the title's introduction and information
// and the video segment's text.
//
// A helper command target of the frame: the frame routes these commands to it through OnCmdMsg.
// What it needs of the frame it asks through SettingsCommandsHost, so a test runs it on a small
// fake host.
#pragma once

#include "platform/windef.h"
#include "platform/window/CmdTarget.h"

class CWnd;
class LearnerPreferences;
class LearnerService;
class MenuManager;
class ScreenView;
class SoundSession;
class TitleSession;

// What the settings ask of the main frame. UI thread only.
class SettingsCommandsHost {
public:
    virtual ~SettingsCommandsHost() = default;

    // The frame's window: the dialogs' owner, whose client area limits the text size.
    virtual CWnd* FrameWindow() = 0;
    // The learner's data and preferences; null before the learner is known.
    virtual LearnerService* GetLearnerProfile() = 0;
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The open title (its document null without one).
    virtual TitleSession& GetTitleSession() = 0;
    virtual SoundSession* GetSound() const = 0;
    virtual HWND GetVideoControl() const = 0;
    // The video control's last answer for the segment it showed: 2 a picture.
    virtual int GetVideoSegmentAnswer() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    // The story window, a child of the frame or of the current screen; null when there is none.
    virtual HWND FindStoryWindow() const = 0;
    // The menu bar: the text-size items, the tab bar's colour factors and the menus' screen.
    virtual MenuManager& GetMenus() = 0;
    // The learner's reference font to the panels, after the text size changed.
    virtual void ApplyPanelFonts() = 0;
    // Hides the slow-sound and word-spacing palettes.
    virtual void HideListeningPalettes() = 0;
    virtual void SwitchView(int viewId) = 0;
    virtual void RestoreFocus() = 0;
};

class SettingsCommands : public CCmdTarget {
public:
    explicit SettingsCommands(SettingsCommandsHost& host);
    ~SettingsCommands() override;

    // The title language's font size range in points; the maximum is at most 30 while the client
    // area is less than 700 pixels high.
    void GetFontSizeRange(int& minSize, int& maxSize) const;
    // Sets the title text size (tenths of a point, held within the range), the learner's title
    // and reference sizes, the story window's font and the text-size menu items.
    void SetTitleFontSize(int size);
    // The learner's title text size, when it is within the range's lower end.
    void ApplyLearnerFontSize();
    // Writes the colour factors of the current screen kind and tab to "ModifyColors.ini".
    static void WriteColorFactors(bool titleSelection, int tab, double factorA, double factorB);

    afx_msg void OnTextLarger();
    afx_msg void OnTextSmaller();
    afx_msg void OnTextStandard();
    afx_msg void OnTextSmallest();
    afx_msg void OnTextLargest();
    afx_msg void OnColorFactors();
    afx_msg void OnPlaybackSettings();
    afx_msg void OnTitleIntroduction();
    afx_msg void OnTitleInformation();
    afx_msg void OnVideoSegmentText();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The title language's standard size in points.
    int StandardFontSize() const;
    // Gives the focus back to the current screen after a dialog.
    void FocusCurrentScreen();

    SettingsCommandsHost& mHost;
};
