// The colour scheme at start-up.
#include "foundation/AppGlobals.h"
#include "shell/ColorScheme.h"
#include "shell/MainFrame.h"

bool CMainFrame::StartColorScheme()
{
    int scheme = 0;
    ReadMainIniInt("@Misc", "ColorScheme", scheme);
    return CreateColorScheme(scheme);
}
