#include "shell/dialogs/ProgressDlg.h"

#include "platform/Geometry.h"
#include "platform/controls/ControlMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"

ProgressDlg::ProgressDlg(CWnd* parent, CWnd* anchor) : CDialog(IDD_PROGRESS, parent), mAnchor(anchor)
{
    Create(IDD_PROGRESS, parent);
}

ProgressDlg::~ProgressDlg()
{
    if (!m_hWnd)
        return;
    // The activation goes back to the main window while this window still exists, so that no
    // activation change is left pending for a window that is gone.
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->SetActiveWindow();
    platform::PumpMessages();
    ShowWindow(SW_HIDE);
    platform::PumpMessages();
    DestroyWindow();
}

BOOL ProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow(AfxGetMainWnd());
    CenterWindow(GetParent());
    if (mAnchor && mAnchor->GetSafeHwnd()) {
        CRect anchor;
        mAnchor->GetWindowRect(&anchor);
        CRect own;
        GetWindowRect(&own);
        MoveWindow(own.left, anchor.bottom + 5, own.Width(), own.Height());
    }
    // Shown without taking the activation: the frame stays the active window under it.
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void ProgressDlg::SetPosition(int position)
{
    mPosition = position;
    if (CWnd* bar = GetDlgItem(IDC_PROGRESS_BAR))
        bar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
}

void ProgressDlg::SetStep(UINT textId, int position) { SetText(ResourceText(textId), position); }

void ProgressDlg::SetText(const std::string& text, int position)
{
    if (m_hWnd)
        SetWindowText(text.c_str());
    SetPosition(position);
}
