// The menu commands that bring the media-location dialog back over the open title.
#include "platform/window/CmdUI.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"

void CMainFrame::OnLocateMissingSound()
{
    if (mSoundAvailable)
        return;
    OnMediaLocation();
}

void CMainFrame::OnMediaLocation()
{
    // The dialog works on the open title's entry; without a title there is nothing to locate.
    if (!mSession->IsOpen())
        return;
    StopPlayback();
    LocateTitleMedia(0);
    RestoreFocus();
}

void CMainFrame::OnUpdateMediaLocation(CCmdUI* cmdUI)
{
    // As the sound menu shows it: offered while sound or video is still missing.
    cmdUI->Enable(!(mSoundAvailable && mVideoAvailable) ? TRUE : FALSE);
}
