/*
 * Stops playback for a print command, then either runs the set-up dialog modally or sends the
 * command id on to the current screen's window.
 */
#include "shell/PrintCommands.h"

#include "platform/dialog/CommonDialogs.h"
#include "platform/window/Wnd.h"
#include "shell/resource.h"

BEGIN_MESSAGE_MAP(PrintCommands, CCmdTarget)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
ON_COMMAND_RANGE(ID_PRINT_TEXT, ID_PRINT_NOTES, OnPrintCommand)
END_MESSAGE_MAP()

PrintCommands::PrintCommands(PrintCommandsHost& host) : mHost(host) {}

PrintCommands::~PrintCommands() = default;

void PrintCommands::OnPrintSetup()
{
    mHost.StopPlayback();
    // TRUE makes this the set-up dialog and not the print dialog.
    CPrintDialog setup(TRUE, kPrintSetupFlags, mHost.FrameWindow());
    setup.DoModal();
}

void PrintCommands::OnPrintCommand(UINT id)
{
    mHost.StopPlayback();
    // Without a current screen the command ends here.
    if (CWnd* screen = mHost.GetCurrentScreenWindow())
        screen->SendMessage(WM_COMMAND, id, 0);
}
