// The frame's small window helpers: the video hidden while the frame is dragged, the check of a
// title whose translation language the interface cannot show, and finding the story window.
#include "QVData/QVDoc.h"
#include "foundation/LanguageTable.h"
#include "platform/ui/MessageBox.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"

#include "platform/window/CmdUI.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"

#include <array>
#include <strings.h>

// The movie is not drawn while the frame moves: its window is hidden and the video control told.
LRESULT CMainFrame::OnMoving(WPARAM wParam, LPARAM lParam)
{
    if (mVideoAvailable && mVideoControl && mVideoControl->IsWindowVisible()) {
        mVideoControl->ShowWindow(SW_HIDE);
        ::SendMessage(mhVideoControl, WM_VIDEO_SUSPEND, 0, 0);
    }
    return DefWindowProc(WM_MOVING, wParam, lParam);
}

bool CMainFrame::AcceptTranslationLanguage()
{
    QVDoc* document = OpenDocument();
    if (!document)
        return true;
    // Interfaces of 8-bit resources cannot show explanations in these scripts.
    const std::string code = GetLanguageTable().GetCode(document->GetTargetLanguage());
    constexpr std::array<const char*, 3> kUnshown = {"Kor", "Chi", "Jpn"};
    bool unshown = false;
    for (const char* other : kUnshown)
        unshown = unshown || strcasecmp(code.c_str(), other) == 0;
    if (!unshown)
        return true;
    const std::string text = ResourceText(IDS_TRANSLATION_LANGUAGE_A) + ResourceText(IDS_TRANSLATION_LANGUAGE_B) +
                             ResourceText(IDS_TRANSLATION_LANGUAGE_C);
    ::MessageBox(m_hWnd, text.c_str(), "", MB_OK);
    return false;
}

HWND CMainFrame::FindStoryWindow() const
{
    if (HWND story = ::GetDlgItem(m_hWnd, IDC_STORY_WINDOW))
        return story;
    CView* screen = mCurrentScreen ? mCurrentScreen->GetScreenWindow() : nullptr;
    return screen ? ::GetDlgItem(screen->GetSafeHwnd(), IDC_STORY_WINDOW) : HWND();
}
