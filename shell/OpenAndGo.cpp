/*
 * Runs the three open-and-go messages along one path: stop what the current screen is doing, open
 * the title the request names, check what the target screen needs, then switch to it or show a
 * message and return to the previous screen. The pending view is set only around the title
 * session's open call, so code that runs inside that call can ask where the request is heading.
 */
#include "shell/OpenAndGo.h"

#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"

BEGIN_MESSAGE_MAP(OpenAndGo, FrameCommandTarget)
ON_MESSAGE(WM_OPEN_AND_GO_CONVERSATION, OnOpenAndGoConversation)
ON_MESSAGE(WM_OPEN_AND_GO_EXERCISES, OnOpenAndGoExercises)
ON_MESSAGE(WM_OPEN_AND_GO_GAME, OnOpenAndGoGame)
END_MESSAGE_MAP()

OpenAndGo::OpenAndGo(OpenAndGoHost& host) : mHost(host) {}

OpenAndGo::~OpenAndGo() = default;

void OpenAndGo::KillWordTimer()
{
    if (CWnd* frame = mHost.FrameWindow())
        frame->KillTimer(TIMER_GO_TO_CURRENT_WORD);
}

bool OpenAndGo::Open(LPARAM path, int viewId)
{
    if (path) {
        mPendingView = viewId;
        mHost.GetTitleSession().Open(reinterpret_cast<const char*>(path));
        mPendingView = -1;
    }
    // Asks the session instead of relying on the open above, so a request without a path goes
    // ahead on the title already open.
    if (mHost.GetTitleSession().IsOpen())
        return true;
    mHost.SwitchView(VIEW_TITLE_SELECTION);
    return false;
}

void OpenAndGo::GoBack()
{
    KillWordTimer();
    mHost.RestoreFocus();
    // With no previous screen the id is -1 and the current screen stays.
    if (const int previous = mHost.GetPreviousViewId(); previous >= 0)
        mHost.SwitchView(previous);
}

LRESULT OpenAndGo::OnOpenAndGoConversation(WPARAM, LPARAM path)
{
    mHost.KillScreenTimer();
    if (!Open(path, VIEW_CONVERSATION))
        return -1;
    KillWordTimer();
    mHost.StopPlayback();
    mHost.LocateSound();
    const bool conversationFile = mHost.HasConversationFile();
    const bool sound = mHost.IsSoundAvailable();
    // When both are missing, the message names the sound.
    if (!sound || !conversationFile) {
        mHost.ShowFrameMessage(sound ? IDS_CONVERSATION_FILE_MISSING : IDS_CONVERSATION_NO_SOUND);
        GoBack();
        return 0;
    }
    // Drops a dialog requested earlier, before the screen is shown.
    if (ScreenView* conversation = mHost.GetScreen(VIEW_CONVERSATION))
        conversation->SetRequestedDialog(nullptr);
    mHost.SwitchView(VIEW_CONVERSATION);
    return 1;
}

LRESULT OpenAndGo::OnOpenAndGoExercises(WPARAM, LPARAM path)
{
    mHost.KillScreenTimer();
    mHost.StopPlayback();
    if (!Open(path, VIEW_EXERCISES))
        return -1;
    if (mHost.IsSoundAvailable()) {
        mHost.SwitchView(VIEW_EXERCISES);
    } else {
        mHost.ShowFrameMessage(IDS_EXERCISE_SOUND_MISSING);
        GoBack();
    }
    // A refusal for missing sound also answers 1; only the conversation request tells the two
    // apart.
    return 1;
}

LRESULT OpenAndGo::OnOpenAndGoGame(WPARAM, LPARAM path)
{
    mHost.KillScreenTimer();
    mHost.StopPlayback();
    mHost.ForgetResizeAnswer();
    if (!Open(path, VIEW_GAME))
        return -1;
    ScreenView* game = mHost.GetScreen(VIEW_GAME);
    if (!game || !game->HasActivities()) {
        CWnd* frame = mHost.FrameWindow();
        ::MessageBox(frame ? frame->GetSafeHwnd() : HWND(), ResourceText(IDS_NO_ACTIVITIES).c_str(), "", MB_OK);
        GoBack();
        return 1;
    }
    mHost.SwitchView(VIEW_GAME);
    return 1;
}
