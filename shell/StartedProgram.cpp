#include "shell/StartedProgram.h"

#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"

#include <stdexcept>

CMainFrame& StartedProgram::Main() const
{
    CMainFrame* frame = mApp.GetMainFrame();
    if (!frame)
        throw std::logic_error("the program has no main frame");
    return *frame;
}

bool StartedProgram::HasFrame() const { return mApp.GetMainFrame() != nullptr; }
FrameServices& StartedProgram::Frame() const { return Main(); }
LessonPanelHost& StartedProgram::Panels() const { return Main(); }
MenuManager& StartedProgram::Menus() const { return Main(); }
CFrameWnd& StartedProgram::Window() const { return Main(); }
FrameSharedWindows StartedProgram::Windows() const { return Main().GetSharedWindows(); }
SoundSession& StartedProgram::Sound() const { return *Main().GetSound(); }
WebSession& StartedProgram::Web() const { return *Main().GetWeb(); }
TipsAndHints& StartedProgram::Tips() const { return *Main().GetTips(); }
ListService& StartedProgram::Lists() const { return *Main().GetListService(); }
bool StartedProgram::PrepareRun() const { return Main().PrepareRun(); }
bool StartedProgram::IsSetUp() const { return Main().IsSetUp(); }
bool StartedProgram::IsOpenInProgress() const { return Main().IsOpenInProgress(); }
bool StartedProgram::IsClosing() const { return Main().IsClosing(); }
bool StartedProgram::MayChangePreferences() const { return Main().MayChangePreferences(); }
ScreenView* StartedProgram::GetScreen(int viewId) const { return Main().GetScreen(viewId); }
void StartedProgram::ReturnToTitleSelection() const { Main().ReturnToTitleSelection(); }
bool StartedProgram::SetResourceLanguage(const std::string& name) const
{
    return Main().SetResourceLanguage(name) != FALSE;
}
