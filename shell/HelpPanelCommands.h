// The help panels' menu commands: the translation panel's segment, word-meaning and phrase parts
// shown or hidden, the folds opened or closed, and every part back to the panels' defaults. None
// acts while the learner's help settings are forced or the current screen has no help panels.
//
// A helper command target of the frame: the frame routes these commands to it through OnCmdMsg.
// What it needs of the frame it asks through HelpPanelCommandsHost, so a test runs it on a small
// fake host.
#pragma once

#include "platform/window/CmdTarget.h"

#include <cstdint>

class CWnd;
class LearnerPreferences;
class ScreenView;
class TabWindow;
class TranslationPanel;

// What the help-panel commands ask of the main frame. UI thread only.
class HelpPanelCommandsHost {
public:
    virtual ~HelpPanelCommandsHost() = default;

    // False while the learner's help settings are forced.
    virtual bool MayChangeHelpSettings() = 0;
    // The menu's gate of the help-panel commands: closed on screens without help panels.
    virtual bool IsHelpPanelGateOpen() const = 0;
    // The learner's preferences; null before the learner is known.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The panels' fold flags, one a part; 1 open.
    virtual uint8_t* GetFoldFlags() = 0;
    virtual CWnd* GetTranslationHelp() const = 0;
    virtual CWnd* GetCheckWords() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual TabWindow* GetTabBar() const = 0;
    virtual void UpdateVideoButtons() = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
};

class HelpPanelCommands : public CCmdTarget {
public:
    explicit HelpPanelCommands(HelpPanelCommandsHost& host);
    ~HelpPanelCommands() override;

    afx_msg void OnHelpPanelSegments();
    afx_msg void OnHelpPanelWordMeaning();
    afx_msg void OnHelpPanelPhrase();
    afx_msg void OnFoldsOpenAll();
    afx_msg void OnFoldsCloseAll();
    afx_msg void OnResetHelpPanels();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The shared start of the help-panel commands: false (nothing done) while the learner's help
    // settings are forced or the menu's gate is closed; else playback stops.
    bool BeginHelpPanelCommand();
    // A help-panel command: the translation panel's change (none for opening the folds), then the
    // current screen applies the preferences.
    void RunHelpPanelCommand(void (TranslationPanel::*change)());

    HelpPanelCommandsHost& mHost;
};
