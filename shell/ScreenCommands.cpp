#include "shell/ScreenCommands.h"

#include "QVData/CTitleListItem.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "shell/MenuManager.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

BEGIN_MESSAGE_MAP(ScreenCommands, CCmdTarget)
ON_COMMAND(ID_VIEW_TEXT, OnViewText)
ON_COMMAND(ID_VIEW_READING, OnViewReading)
ON_COMMAND(ID_VIEW_READING_UNZOOMED, OnViewReadingUnzoomed)
ON_COMMAND(ID_VIEW_ZOOM_ON, OnViewZoomOn)
ON_COMMAND(ID_VIEW_ZOOM_TOGGLE, OnViewZoomToggle)
ON_COMMAND(ID_VIEW_THEATER, OnViewTheater)
ON_COMMAND(ID_VIEW_THEATER_MENU, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_THEATER_BAR, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_FULL_SCREEN_ON, OnViewFullScreenOn)
ON_COMMAND(ID_VIEW_FULL_SCREEN, OnViewFullScreen)
ON_COMMAND(ID_VIEW_LISTEN_SPEAK, OnViewListenSpeak)
ON_COMMAND(ID_VIEW_EXERCISES, OnViewExercises)
ON_COMMAND(ID_VIEW_CONVERSATION, OnViewConversation)
ON_COMMAND(ID_VIEW_GAME, OnViewGame)
ON_COMMAND_RANGE(ID_VIEW_GAME_FIRST, ID_VIEW_GAME_LAST, OnViewGameNumber)
ON_COMMAND(ID_VIEW_TITLE_SELECTION, OnViewTitleSelection)
ON_COMMAND(ID_VIEW_REFERENCE_PAGE, OnViewReferencePage)
END_MESSAGE_MAP()

ScreenCommands::ScreenCommands(ScreenCommandsHost& host) : mHost(host) {}

ScreenCommands::~ScreenCommands() = default;

bool ScreenCommands::HasWebVideo(const CTitleListItem& entry)
{
    return entry.HasVideoPoster || entry.HasVideoNormal || entry.HasVideoSmall;
}

void ScreenCommands::TakeZoomScreen(int viewId)
{
    mZoomOn = viewId == VIEW_ZOOM ? 1 : 0;
    mHost.GetMenus().CheckZoomItem(mZoomOn != 0);
}

void ScreenCommands::TakeTheaterScreen(int viewId)
{
    if (viewId == VIEW_THEATER)
        mFullScreenMode = false;
    if (viewId == VIEW_FULL_SCREEN)
        mFullScreenMode = true;
}

void ScreenCommands::ResetModes()
{
    mZoomMode = false;
    mFullScreenMode = false;
}

void ScreenCommands::BlockMedia(bool video)
{
    mSoundBlocked = true;
    if (video)
        mVideoBlocked = true;
}

void ScreenCommands::KillScreenTimer()
{
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->GetScreenWindow()->KillTimer(TIMER_SCREEN_516);
}

void ScreenCommands::KillWordTimer()
{
    if (CWnd* frame = mHost.FrameWindow())
        frame->KillTimer(TIMER_GO_TO_CURRENT_WORD);
}

void ScreenCommands::GiveUpScreenCommand()
{
    KillWordTimer();
    mHost.RestoreFocus();
}

void ScreenCommands::OnViewText()
{
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    mHost.SwitchView(VIEW_TEXT);
}

void ScreenCommands::OnViewReading()
{
    KillScreenTimer();
    KillWordTimer();
    if (mHost.GetCurrentViewId() == VIEW_READING)
        return;
    if (mVideoBlocked) {
        GiveUpScreenCommand();
        return;
    }
    mHost.StopPlayback();
    if (!mHost.IsVideoAvailableNow() && mHost.GetTitleEntry().MediaIsOnWeb) {
        const bool webVideo = mHost.IsWebSessionOpen() && HasWebVideo(mHost.GetTitleEntry());
        if (!webVideo)
            mHost.ShowMediaNotice();
    }
    mHost.SwitchView(VIEW_READING);
    mHost.RestoreFocus();
}

void ScreenCommands::OnViewReadingUnzoomed()
{
    mZoomMode = false;
    OnViewReading();
}

void ScreenCommands::OnViewZoomOn()
{
    mZoomMode = true;
    OnViewZoomToggle();
}

void ScreenCommands::OnViewZoomToggle()
{
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    const int current = mHost.GetCurrentViewId();
    if (current != VIEW_TEXT && current != VIEW_READING && current != VIEW_LISTEN_SPEAK && current != VIEW_ZOOM)
        return;
    mZoomOn = mZoomOn ? 0 : 1;
    mZoomMode = current != VIEW_ZOOM;
    if (mZoomOn)
        mHost.SwitchView(VIEW_ZOOM);
    else
        mHost.SwitchView(mHost.GetLastTitleViewId());
    mHost.GetMenus().CheckZoomItem(mZoomOn != 0);
}

bool ScreenCommands::CheckVideoForScreen()
{
    if (mHost.IsVideoAvailableNow())
        return true;
    if (!mHost.GetTitleEntry().MediaIsOnWeb) {
        if (mHost.IsMediaPromptDeclined())
            return false;
        mHost.PromptForMedia();
        return mHost.IsVideoAvailableNow();
    }
    if (!mHost.IsWebSessionOpen()) {
        mHost.ShowMediaNotice();
        return false;
    }
    return HasWebVideo(mHost.GetTitleEntry());
}

void ScreenCommands::SwitchThroughVideoCheck(int target)
{
    if (mVideoBlocked) {
        GiveUpScreenCommand();
        return;
    }
    KillWordTimer();
    mHost.StopPlayback();
    if (CheckVideoForScreen())
        mHost.SwitchView(target);
    else
        mHost.RestoreFocus();
}

void ScreenCommands::OnViewTheater()
{
    KillScreenTimer();
    SwitchThroughVideoCheck(VIEW_THEATER);
}

void ScreenCommands::OnViewTheaterWindowed()
{
    mFullScreenMode = false;
    OnViewTheater();
}

void ScreenCommands::OnViewFullScreenOn()
{
    mFullScreenMode = true;
    OnViewFullScreen();
}

void ScreenCommands::OnViewFullScreen()
{
    KillScreenTimer();
    SwitchThroughVideoCheck(VIEW_FULL_SCREEN);
}

void ScreenCommands::OnViewListenSpeak()
{
    KillScreenTimer();
    if (mHost.GetMediaLevel() <= 0)
        mSoundBlocked = true;
    if (mSoundBlocked) {
        GiveUpScreenCommand();
        return;
    }
    KillWordTimer();
    mHost.StopPlayback();
    if (!mHost.IsSoundAvailable())
        mHost.LocateTitleMedia(0);
    if (!mHost.IsSoundAvailable()) {
        mHost.RestoreFocus();
        return;
    }
    mHost.SwitchView(VIEW_LISTEN_SPEAK);
}

void ScreenCommands::OnViewExercises()
{
    mHost.GetMenus().SetExerciseFromActivity(false);
    OpenExercises();
}

void ScreenCommands::OpenExercises()
{
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    if (!mHost.IsSoundAvailable())
        mHost.LocateTitleMedia(0);
    if (!mHost.IsSoundAvailable()) {
        GiveUpScreenCommand();
        mHost.ShowFrameMessage(IDS_EXERCISE_SOUND_MISSING);
        return;
    }
    mHost.SwitchView(VIEW_EXERCISES);
}

void ScreenCommands::OnViewConversation()
{
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    mHost.CurrentTitleEntry();
    if (!mHost.IsSoundAvailable())
        mHost.LocateTitleMedia(0);
    const bool conversationFile = mHost.HasConversationFile();
    if (mHost.IsSoundAvailable() && conversationFile) {
        mHost.SwitchView(VIEW_CONVERSATION);
        return;
    }
    mHost.ShowFrameMessage(mHost.IsSoundAvailable() ? IDS_CONVERSATION_FILE_MISSING : IDS_CONVERSATION_NO_SOUND);
    GiveUpScreenCommand();
}

void ScreenCommands::OnViewGame()
{
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    ScreenView* game = mHost.GetScreen(VIEW_GAME);
    if (!game || !game->HasActivities()) {
        CWnd* frame = mHost.FrameWindow();
        ::MessageBox(frame ? frame->m_hWnd : HWND(), ResourceText(IDS_NO_ACTIVITIES).c_str(), "", MB_OK);
        mHost.RestoreFocus();
        return;
    }
    mHost.ForgetResizeAnswer();
    mHost.SwitchView(VIEW_GAME);
}

void ScreenCommands::OnViewGameNumber(UINT id)
{
    KillScreenTimer();
    ScreenView* game = mHost.GetScreen(VIEW_GAME);
    if (!game || !game->HasActivities())
        return;
    game->SetGameNumber(static_cast<int>(id) - ID_VIEW_GAME_FIRST);
    mHost.ForgetResizeAnswer();
    mHost.SwitchView(VIEW_GAME);
}

void ScreenCommands::OnViewTitleSelection()
{
    KillScreenTimer();
    CWaitCursor wait;
    const int page = mHost.GetTitleSelMode();
    if (mHost.GetCurrentViewId() == VIEW_TITLE_SELECTION && (page == 0 || page == 1))
        return;
    mHost.SetTitleSelMode(0);
    mHost.ReturnToTitleSelection();
}

void ScreenCommands::OnViewReferencePage()
{
    KillScreenTimer();
    CWaitCursor wait;
    if (mHost.GetCurrentViewId() == VIEW_TEXT && mHost.GetTitleSelMode() == 4)
        return;
    mHost.SetTitleSelMode(4);
    mHost.ReturnToTitleSelection();
}

void ScreenCommands::StartListenSpeakExercise(int command, int a, int b, int c, int d)
{
    ScreenView* exercises = mHost.GetScreen(VIEW_EXERCISES);
    if (exercises)
        exercises->SetExerciseKind(0);
    if (!mHost.IsSoundAvailable())
        mHost.LocateTitleMedia(0);
    if (!mHost.IsSoundAvailable())
        return;
    int kind = 0;
    int exercise = 0;
    switch (command) {
    case ID_EXERCISE_PRONUNCIATION: exercise = ID_EXERCISE_START_9951; break;
    case ID_EXERCISE_PRONUNCIATION_2:
        kind = 1;
        exercise = ID_EXERCISE_START_9951;
        break;
    case ID_EXERCISE_DICTATION_WORDS:
        kind = 3;
        exercise = ID_EXERCISE_START_9953;
        break;
    case ID_EXERCISE_DICTATION_SENTENCES:
        kind = 4;
        exercise = ID_EXERCISE_START_9954;
        break;
    default: break;
    }
    if (exercises) {
        exercises->SetExerciseKind(kind);
        exercises->SetStartRequest(exercise, a, b, c, d);
    }
    mHost.GetMenus().SetExerciseFromActivity(true);
    OpenExercises();
}
