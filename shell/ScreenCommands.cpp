/*
 * Turns command ids into screen switches. OnCmdMsg looks an id up in the screen table and
 * SwitchToScreen runs the check its row names; an id without a row goes on to the message map,
 * where the zoom, theatre and full-screen handlers set a mode and then run a switch command
 * through the same table. The modes and the media blocks outlive a command and steer later ones,
 * while TakeZoomScreen and TakeTheaterScreen bring the modes into line with the screen shown.
 */
#include "shell/ScreenCommands.h"

#include "QVData/CTitleListItem.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "shell/MenuManager.h"
#include "shell/ResourceText.h"
#include "shell/ScreenTable.h"
#include "shell/ScreenView.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"

// The switch command of each screen is found in the screen table (OnCmdMsg); these are the
// commands that set a mode first, pick an activity or a page.
BEGIN_MESSAGE_MAP(ScreenCommands, CCmdTarget)
ON_COMMAND(ID_VIEW_READING_UNZOOMED, OnViewReadingUnzoomed)
ON_COMMAND(ID_VIEW_ZOOM_ON, OnViewZoomOn)
ON_COMMAND(ID_VIEW_THEATER_MENU, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_THEATER_BAR, OnViewTheaterWindowed)
ON_COMMAND(ID_VIEW_FULL_SCREEN_ON, OnViewFullScreenOn)
ON_COMMAND_RANGE(ID_VIEW_GAME_FIRST, ID_VIEW_GAME_LAST, OnViewGameNumber)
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
    const ScreenRow* row = FindScreen(viewId);
    // A view id without a row counts as zoom off.
    mZoomOn = row && row->zoomScreen ? 1 : 0;
    mHost.GetMenus().CheckZoomItem(mZoomOn != 0);
}

void ScreenCommands::TakeTheaterScreen(int viewId)
{
    const ScreenRow* row = FindScreen(viewId);
    // An unknown view leaves the full-screen mode as it was.
    if (!row)
        return;
    if (row->fillsInFullScreenMode)
        mFullScreenMode = false;
    if (row->fullScreen)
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
    // With `video` false an earlier video block stays in force.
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

// Ends a refused command without a switch: the current screen stays and gets the focus back.
void ScreenCommands::GiveUpScreenCommand()
{
    KillWordTimer();
    mHost.RestoreFocus();
}

BOOL ScreenCommands::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // Only CN_COMMAND is looked up, so other notifications, such as the queries that update menu
    // items, go to the base class.
    const ScreenRow* row = code == CN_COMMAND ? FindScreenByCommand(static_cast<int>(id)) : nullptr;
    if (!row)
        return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
    // A caller that passes handlerInfo only wants to know whether a handler exists, so the command
    // is claimed but not run.
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
    }
    SwitchToScreen(*row);
    return TRUE;
}

void ScreenCommands::RunSwitchCommand(int command)
{
    if (const ScreenRow* row = FindScreenByCommand(command))
        SwitchToScreen(*row);
}

void ScreenCommands::SwitchToScreen(const ScreenRow& row)
{
    // Stopped before the checks, so the timer is gone even when the switch is then refused.
    KillScreenTimer();
    switch (row.need) {
    case ScreenNeed::kNothing: SwitchAtOnce(row.viewId); return;
    case ScreenNeed::kVideoOrNotice: SwitchTellingOfVideo(row.viewId); return;
    case ScreenNeed::kVideo: SwitchThroughVideoCheck(row.viewId); return;
    case ScreenNeed::kSound: SwitchThroughSoundCheck(row.viewId); return;
    case ScreenNeed::kSoundOrSay:
        // Cleared here because this path is a plain switch command; an activity's request sets the
        // flag and calls OpenExercises directly, past this case.
        mHost.GetMenus().SetExerciseFromActivity(false);
        OpenExercises(row.viewId);
        return;
    case ScreenNeed::kConversation: SwitchThroughConversationCheck(row.viewId); return;
    case ScreenNeed::kActivities: SwitchThroughActivitiesCheck(row.viewId); return;
    case ScreenNeed::kZoomableScreen: ToggleZoom(row.viewId); return;
    case ScreenNeed::kTitleSelection: ReturnToTitles(); return;
    }
}

void ScreenCommands::SwitchAtOnce(int viewId)
{
    KillWordTimer();
    mHost.StopPlayback();
    mHost.SwitchView(viewId);
}

void ScreenCommands::SwitchTellingOfVideo(int viewId)
{
    KillWordTimer();
    // Already on this screen, so playback is left running and only the word timer has stopped.
    if (mHost.GetCurrentViewId() == viewId)
        return;
    if (mVideoBlocked) {
        GiveUpScreenCommand();
        return;
    }
    mHost.StopPlayback();
    // The notice appears only for web media that can't be reached: no web session, or an entry
    // that names no movie. The switch below follows either way.
    if (!mHost.IsVideoAvailableNow() && mHost.GetTitleSession().Entry().MediaIsOnWeb) {
        const bool webVideo = mHost.IsWebSessionOpen() && HasWebVideo(mHost.GetTitleSession().Entry());
        if (!webVideo)
            mHost.ShowMediaNotice();
    }
    mHost.SwitchView(viewId);
    mHost.RestoreFocus();
}

void ScreenCommands::OnViewReadingUnzoomed()
{
    // Cleared before the switch, because the reading screen's row has it replaced by the zoom
    // screen while zoom mode is on.
    mZoomMode = false;
    RunSwitchCommand(ID_VIEW_READING);
}

void ScreenCommands::OnViewZoomOn()
{
    mZoomMode = true;
    RunSwitchCommand(ID_VIEW_ZOOM_TOGGLE);
}

// Flips zoom according to the current screen. From the text screen mZoomOn goes from 0 to 1, zoom
// mode turns on and the zoom screen opens; from the zoom screen it goes from 1 to 0, zoom mode
// turns off and the last title screen returns.
void ScreenCommands::ToggleZoom(int zoomViewId)
{
    KillWordTimer();
    mHost.StopPlayback();
    const ScreenRow* current = FindScreen(mHost.GetCurrentViewId());
    // Screens that neither zoom nor are the zoom screen, such as the theatre, stay as they are;
    // only the timer and playback have stopped.
    if (!current || !(current->zoomable || current->zoomScreen))
        return;
    mZoomOn = mZoomOn ? 0 : 1;
    mZoomMode = !current->zoomScreen;
    if (mZoomOn)
        mHost.SwitchView(zoomViewId);
    else
        mHost.SwitchView(mHost.GetLastTitleViewId());
    mHost.GetMenus().CheckZoomItem(mZoomOn != 0);
}

// Decides in order: video already open, then media that is not on the web, which the prompt may
// locate, then web media, which needs an open session and an entry that names a movie.
bool ScreenCommands::CheckVideoForScreen()
{
    if (mHost.IsVideoAvailableNow())
        return true;
    if (!mHost.GetTitleSession().Entry().MediaIsOnWeb) {
        if (mHost.IsMediaPromptDeclined())
            return false;
        mHost.PromptForMedia();
        // The prompt's return value is not used; asking again shows whether it brought the video
        // within reach.
        return mHost.IsVideoAvailableNow();
    }
    if (!mHost.IsWebSessionOpen()) {
        mHost.ShowMediaNotice();
        return false;
    }
    return HasWebVideo(mHost.GetTitleSession().Entry());
}

void ScreenCommands::SwitchThroughVideoCheck(int target)
{
    // Refused before StopPlayback, so what is playing goes on.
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

void ScreenCommands::OnViewTheaterWindowed()
{
    // Must precede the switch: the theatre's row gives way to the full screen while this mode is
    // on.
    mFullScreenMode = false;
    RunSwitchCommand(ID_VIEW_THEATER);
}

void ScreenCommands::OnViewFullScreenOn()
{
    mFullScreenMode = true;
    RunSwitchCommand(ID_VIEW_FULL_SCREEN);
}

void ScreenCommands::SwitchThroughSoundCheck(int viewId)
{
    // Kept in the member, so a level of 0 or less also refuses later listen-and-speak commands.
    if (mHost.GetMediaLevel() <= 0)
        mSoundBlocked = true;
    if (mSoundBlocked) {
        GiveUpScreenCommand();
        return;
    }
    KillWordTimer();
    mHost.StopPlayback();
    // LocateMedia may find the sound, hence the second test below instead of a look at its result.
    if (!mHost.IsSoundAvailable())
        mHost.GetTitleSession().LocateMedia(0);
    if (!mHost.IsSoundAvailable()) {
        mHost.RestoreFocus();
        return;
    }
    mHost.SwitchView(viewId);
}

// Shared by the table's switch command and an activity's exercise request.
void ScreenCommands::OpenExercises(int viewId)
{
    // SwitchToScreen has already done this for a switch command, but an activity's request does
    // not pass through it.
    KillScreenTimer();
    KillWordTimer();
    mHost.StopPlayback();
    if (!mHost.IsSoundAvailable())
        mHost.GetTitleSession().LocateMedia(0);
    if (!mHost.IsSoundAvailable()) {
        GiveUpScreenCommand();
        mHost.ShowFrameMessage(IDS_EXERCISE_SOUND_MISSING);
        return;
    }
    mHost.SwitchView(viewId);
}

void ScreenCommands::SwitchThroughConversationCheck(int viewId)
{
    KillWordTimer();
    mHost.StopPlayback();
    if (!mHost.IsSoundAvailable())
        mHost.GetTitleSession().LocateMedia(0);
    const bool conversationFile = mHost.HasConversationFile();
    if (mHost.IsSoundAvailable() && conversationFile) {
        mHost.SwitchView(viewId);
        return;
    }
    // Sound is named first: the missing file is reported only when the sound is there.
    mHost.ShowFrameMessage(mHost.IsSoundAvailable() ? IDS_CONVERSATION_FILE_MISSING : IDS_CONVERSATION_NO_SOUND);
    GiveUpScreenCommand();
}

void ScreenCommands::SwitchThroughActivitiesCheck(int viewId)
{
    KillWordTimer();
    mHost.StopPlayback();
    ScreenView* game = mHost.GetScreen(viewId);
    if (!game || !game->HasActivities()) {
        CWnd* frame = mHost.FrameWindow();
        ::MessageBox(frame ? frame->m_hWnd : HWND(), ResourceText(IDS_NO_ACTIVITIES).c_str(), "", MB_OK);
        mHost.RestoreFocus();
        return;
    }
    // Reached only when the switch goes ahead; a refusal keeps the earlier answer.
    mHost.ForgetResizeAnswer();
    mHost.SwitchView(viewId);
}

void ScreenCommands::OnViewGameNumber(UINT id)
{
    // Commands handled through the message map bypass SwitchToScreen, so the timer is stopped
    // here.
    KillScreenTimer();
    ScreenView* game = mHost.GetScreen(VIEW_GAME);
    if (!game || !game->HasActivities())
        return;
    // Activities count from 0: ID_VIEW_GAME_FIRST + 2 picks number 2. The number is set before the
    // switch so that the screen has it when shown.
    game->SetGameNumber(static_cast<int>(id) - ID_VIEW_GAME_FIRST);
    mHost.ForgetResizeAnswer();
    mHost.SwitchView(VIEW_GAME);
}

void ScreenCommands::ReturnToTitles()
{
    // The wait cursor lasts until the method returns.
    CWaitCursor wait;
    const int page = mHost.GetTitleSelMode();
    // Pages 0 and 1 both count as being there already; from page 4 the command goes on and chooses
    // page 0.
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
    // Reset before the sound is checked, so a request that ends for lack of sound leaves kind 0
    // behind.
    if (exercises)
        exercises->SetExerciseKind(0);
    if (!mHost.IsSoundAvailable())
        mHost.GetTitleSession().LocateMedia(0);
    if (!mHost.IsSoundAvailable())
        return;
    // A command not listed below keeps both at 0 and still opens the screen. The two pronunciation
    // commands share a start command and differ only in kind, 0 or 1.
    int kind = 0;
    int exercise = 0;
    switch (command) {
    case ID_EXERCISE_PRONUNCIATION: exercise = ID_START_WORD_PRONUNCIATION; break;
    case ID_EXERCISE_PRONUNCIATION_2:
        kind = 1;
        exercise = ID_START_WORD_PRONUNCIATION;
        break;
    case ID_EXERCISE_DICTATION_WORDS:
        kind = 3;
        exercise = ID_START_WORD_DICTATION;
        break;
    case ID_EXERCISE_DICTATION_SENTENCES:
        kind = 4;
        exercise = ID_START_SENTENCE_DICTATION;
        break;
    default: break;
    }
    // Handed over before OpenExercises switches, so the request is in place when the screen
    // appears.
    if (exercises) {
        exercises->SetExerciseKind(kind);
        exercises->SetStartRequest(exercise, a, b, c, d);
    }
    // Set before the direct call to OpenExercises; going through the switch command would clear it
    // again.
    mHost.GetMenus().SetExerciseFromActivity(true);
    OpenExercises(VIEW_EXERCISES);
}
