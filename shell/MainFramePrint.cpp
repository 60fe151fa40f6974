// The frame's print commands: print set-up, and the print commands the current screen carries out.
#include "platform/dialog/CommonDialogs.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

void CMainFrame::OnPrintSetup()
{
    StopPlayback();
    CPrintDialog setup(TRUE, kPrintSetupFlags, this);
    setup.DoModal();
}

void CMainFrame::OnPrintCommand(UINT id)
{
    StopPlayback();
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, id, 0);
}
