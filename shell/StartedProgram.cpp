/*
 * Forwards each call to the application's main frame, or to a helper that the frame holds, and
 * adds no state of its own. Every call but HasFrame goes through Main(), which looks the frame up
 * anew and throws when there is none. References and pointers handed out still belong to the
 * frame, so they should not be kept beyond its life.
 */
#include "shell/StartedProgram.h"

#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"

#include <stdexcept>

// The one null check for all the accessors below: without a frame they end in this exception
// instead of dereferencing null.
CMainFrame& StartedProgram::Main() const
{
    CMainFrame* frame = mApp.GetMainFrame();
    if (!frame)
        throw std::logic_error("the program has no main frame");
    return *frame;
}

// Asks the application directly, because Main() would answer a missing frame with an exception
// instead of false.
bool StartedProgram::HasFrame() const { return mApp.GetMainFrame() != nullptr; }
// This and the next three return the same frame object, seen through different base classes.
FrameServices& StartedProgram::Frame() const { return Main(); }
LessonPanelHost& StartedProgram::Panels() const { return Main(); }
MenuManager& StartedProgram::Menus() const { return Main(); }
CFrameWnd& StartedProgram::Window() const { return Main(); }
FrameSharedWindows StartedProgram::Windows() const { return Main().GetSharedWindows(); }
// Only the frame is checked, not the pointer it returns: the caller must know that the sound
// session exists. The same holds for the other accessors here that dereference a pointer or a
// member of the frame.
SoundSession& StartedProgram::Sound() const { return *Main().GetSound(); }
WebSession& StartedProgram::Web() const { return *Main().GetWeb(); }
TipsAndHints& StartedProgram::Tips() const { return *Main().mTips; }
ListService& StartedProgram::Lists() const { return *Main().GetListService(); }
IntroClip& StartedProgram::Intro() const { return *Main().mIntro; }
LinksAndHelp& StartedProgram::Links() const { return *Main().GetLinks(); }
TitleSearch& StartedProgram::Search() const { return *Main().mSearch; }
ListCommands& StartedProgram::ListActions() const { return *Main().mLists; }
SettingsCommands& StartedProgram::Settings() const { return *Main().mSettings; }
ScreenCommands& StartedProgram::ScreenActions() const { return *Main().mScreenCommands; }
LessonCommands& StartedProgram::LessonActions() const { return *Main().mLessonCommands; }
LessonCompleteButton& StartedProgram::LessonComplete() const { return *Main().mLessonComplete; }
TabAndPanelCommands& StartedProgram::TabsAndPanels() const { return *Main().mTabAndPanel; }
VideoPlayback& StartedProgram::Video() const { return *Main().mVideo; }
MediaManagement& StartedProgram::Media() const { return *Main().mMediaManagement; }
// Stays a pointer, unlike its neighbours, so that a caller can test for a recorder that is not
// there yet.
TimeStatsRecorder* StartedProgram::TimeStats() const { return Main().GetTimeStats(); }
bool StartedProgram::PrepareRun() const { return Main().PrepareRun(); }
bool StartedProgram::ConnectWeb() const { return Main().ConnectWeb(); }
bool StartedProgram::SetUpViews() const { return Main().SetUpViews(false); }
bool StartedProgram::IsSetUp() const { return Main().mSetUpDone; }
bool StartedProgram::IsOpenInProgress() const { return Main().mOpening->IsOpenInProgress(); }
bool StartedProgram::IsClosing() const { return Main().IsClosing(); }
bool StartedProgram::MayChangePreferences() const { return Main().mMayChangePreferences; }
ScreenView* StartedProgram::GetScreen(int viewId) const { return Main().GetScreen(viewId); }
void StartedProgram::ReturnToTitleSelection() const { Main().ReturnToTitleSelection(); }
void StartedProgram::GiveUpTitle() const { Main().GiveUpTitle(); }
void StartedProgram::SetMediaPrompt(MediaPrompt* prompt) const { Main().mOpening->SetMediaPrompt(prompt); }
int StartedProgram::PreviousViewId() const { return Main().GetPreviousViewId(); }
int StartedProgram::TitleSelPage() const { return Main().GetTitleSelMode(); }
void StartedProgram::ShowSegmentListDlg(WORDLIST* words) const { Main().ShowSegmentListDlg(words); }
void StartedProgram::ReadStoryFonts() const { Main().ReadStoryFonts(); }
int StartedProgram::ReferenceServerState() const { return Main().GetReferenceServerState(); }
bool StartedProgram::IsDragActive() const { return Main().mDragActive; }
bool StartedProgram::HasResizeAnswer() const { return Main().mResizeAnswer; }
bool StartedProgram::SetResourceLanguage(const std::string& name) const
{
    // BOOL is an integer, so any nonzero answer counts as success.
    return Main().SetResourceLanguage(name) != FALSE;
}
