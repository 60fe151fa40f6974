// Open-and-go requests: open a title and go straight to the conversation, exercise or activity
// screen, or say why not and go back to the screen before.
#include "shell/MainFrame.h"

#include "platform/ui/MessageBox.h"
#include "shell/KestrelApp.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

// Serves requests to open a title and land straight on one screen. Each handler stops the screen
// timer, has the shared helper open the path if one was given, and answers -1 when no title is
// open afterwards. It then tests what its screen needs: sound and a conversation file, sound
// alone, or activities. A failed test shows a message and goes back to the previous screen, if
// there is one.
bool CMainFrame::OpenForOpenAndGo(LPARAM path, int viewId)
{
    if (path) {
        // The wanted view stands only while OpenTitle runs; afterwards -1 again means that no view
        // is asked for.
        mOpenAndGoView = viewId;
        OpenTitle(reinterpret_cast<const char*>(path));
        mOpenAndGoView = -1;
    }
    CKestrelApp* app = App();
    if (app && app->IsTitleOpen())
        return true;
    SwitchView(VIEW_TITLE_SELECTION);
    return false;
}

void CMainFrame::RefuseOpenAndGo(UINT stringId)
{
    ShowFrameMessage(stringId);
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    RestoreFocus();
    if (mPreviousViewId >= 0)
        SwitchView(mPreviousViewId);
}

LRESULT CMainFrame::OnOpenAndGoConversation(WPARAM, LPARAM path)
{
    mScreenCommands->KillScreenTimer();
    if (!OpenForOpenAndGo(path, VIEW_CONVERSATION))
        return -1;
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    StopPlayback();
    RefreshTitleEntry();
    LocateSound();
    const bool conversationFile = HasConversationFile();
    if (!mSoundAvailable || !conversationFile) {
        // Missing sound is named first: with both sound and file absent, the sound message is
        // shown.
        RefuseOpenAndGo(mSoundAvailable ? IDS_CONVERSATION_FILE_MISSING : IDS_CONVERSATION_NO_SOUND);
        return 0;
    }
    if (ScreenView* conversation = GetScreen(VIEW_CONVERSATION))
        conversation->SetRequestedDialog(nullptr);
    SwitchView(VIEW_CONVERSATION);
    return 1;
}

LRESULT CMainFrame::OnOpenAndGoExercises(WPARAM, LPARAM path)
{
    mScreenCommands->KillScreenTimer();
    StopPlayback();
    if (!OpenForOpenAndGo(path, VIEW_EXERCISES))
        return -1;
    if (mSoundAvailable)
        SwitchView(VIEW_EXERCISES);
    else
        RefuseOpenAndGo(IDS_EXERCISE_SOUND_MISSING);
    // 1 is also the answer after a refusal; only a title that is not open gives -1.
    return 1;
}

LRESULT CMainFrame::OnOpenAndGoGame(WPARAM, LPARAM path)
{
    mScreenCommands->KillScreenTimer();
    StopPlayback();
    mResizeAnswer = false;
    if (!OpenForOpenAndGo(path, VIEW_GAME))
        return -1;
    ScreenView* game = GetScreen(VIEW_GAME);
    if (!game || !game->HasActivities()) {
        ::MessageBox(m_hWnd, ResourceText(IDS_NO_ACTIVITIES).c_str(), "", MB_OK);
        KillTimer(TIMER_GO_TO_CURRENT_WORD);
        RestoreFocus();
        if (mPreviousViewId >= 0)
            SwitchView(mPreviousViewId);
        return 1;
    }
    SwitchView(VIEW_GAME);
    return 1;
}
