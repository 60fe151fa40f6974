/*
 * Makes and places the progress dialog within its constructor, so a constructed object has a
 * window, and destroys that window with the object. The anchor window is looked up before Create,
 * because OnInitDialog runs during Create and reads it.
 */
#include "ui/story/StoryProgressDlg.h"

#include "platform/framework/WinApp.h"
#include "platform/resource/Resources.h"

namespace {

constexpr int kGapBelowAnchor = 5;

std::string LoadText(UINT id)
{
    char buffer[256] = {};
    if (AfxLoadString(id, buffer, sizeof buffer) <= 0)
        return {};
    return buffer;
}

}  // namespace

StoryProgressDlg::StoryProgressDlg(UINT textId, CWnd* parent) : CDialog(IDD_STORY_PROGRESS, parent)
{
    const std::string anchorCaption = LoadText(IDS_STORY_PROGRESS_ANCHOR);
    if (!anchorCaption.empty())
        mAnchor = FindWindow(nullptr, anchorCaption.c_str());
    if (!Create(IDD_STORY_PROGRESS, parent))
        throw story_progress_error("The story progress dialog could not be made");
    SetWindowText(LoadText(textId).c_str());
}

StoryProgressDlg::~StoryProgressDlg()
{
    // The window may already have been destroyed by other means.
    if (m_hWnd)
        DestroyWindow();
}

BOOL StoryProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow(AfxGetMainWnd());
    if (IsWindow(mAnchor)) {
        RECT anchor;
        CWnd::FromHandle(mAnchor)->GetWindowRect(&anchor);
        RECT own;
        GetWindowRect(&own);
        // An anchor whose bottom edge is at 300 puts the top at 305; the centred left edge, size
        // and stacking order stay.
        SetWindowPos(nullptr, own.left, anchor.bottom + kGapBelowAnchor, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

CWnd* StoryProgressDlg::ProgressBar() const { return m_hWnd ? GetDlgItem(IDC_STORY_PROGRESS_BAR) : nullptr; }
