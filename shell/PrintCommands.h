// The print commands: the print set-up dialog, and the text, check-word and note printing that the
// current screen carries out. Playback stops first.
//
// A helper command target of the frame: the frame routes these commands to it through OnCmdMsg.
// What it needs of the frame it asks through PrintCommandsHost, so a test runs it on a small fake
// host.
#pragma once

#include "platform/windef.h"
#include "platform/window/CmdTarget.h"

class CWnd;

// What the print commands ask of the main frame. UI thread only.
class PrintCommandsHost {
public:
    virtual ~PrintCommandsHost() = default;

    // The frame's window: the set-up dialog's parent.
    virtual CWnd* FrameWindow() = 0;
    // The current screen's window, which prints; null without a screen.
    virtual CWnd* GetCurrentScreenWindow() const = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
};

class PrintCommands : public CCmdTarget {
public:
    // The set-up dialog's flags besides PD_PRINTSETUP.
    static constexpr DWORD kPrintSetupFlags = 0x0014000C;

    explicit PrintCommands(PrintCommandsHost& host);
    ~PrintCommands() override;

    afx_msg void OnPrintSetup();
    afx_msg void OnPrintCommand(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    PrintCommandsHost& mHost;
};
