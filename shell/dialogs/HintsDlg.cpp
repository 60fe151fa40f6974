/*
 * Shows hint texts in a modeless window that also decides how long the object lives.
 * CreateModeless makes the window, OnInitDialog builds its contents, and OnNextHint advances the
 * shared Hints object and copies the new text into the display. OK and Cancel only send the parent
 * a message and leave the closing to it. Teardown passes through OnDestroy and then PostNcDestroy,
 * where the Hints object is told unless Close has already cut the link.
 */
#include "shell/dialogs/HintsDlg.h"

#include "platform/controls/ControlMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndMessageMap.h"
#include "shell/Hints.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/UnicodeStatic.h"

IMPLEMENT_DYNAMIC(HintsDlg, CDialog)

BEGIN_MESSAGE_MAP(HintsDlg, CDialog)
ON_BN_CLICKED(IDC_HINTS_NEXT, OnNextHint)
ON_MESSAGE(WM_HINTS_PUMP, OnPump)
ON_WM_DESTROY()
END_MESSAGE_MAP()

HintsDlg::HintsDlg(Hints& hints, CWnd* parent, int showFlag, uint32_t scriptMask)
    : CDialog(IDD_HINTS, parent), mHints(&hints), mParent(parent), mShowFlag(showFlag), mScriptMask(scriptMask)
{
}

HintsDlg::~HintsDlg() = default;

bool HintsDlg::CreateModeless() { return Create(IDD_HINTS, mParent) != FALSE; }

void HintsDlg::Close()
{
    if (m_hWnd) {
        // Deleted when the window goes: from here nothing reaches the hints any more.
        mHints = nullptr;
        m_bAutoDelete = true;
        DestroyWindow();
        return;
    }
    // With no window there will be no PostNcDestroy to delete the object, so it is deleted here.
    // The object must therefore come from new, and the caller must not use its pointer after
    // Close.
    delete this;
}

int HintsDlg::GetShowFlag() const
{
    if (!m_hWnd)
        return mShowFlag;
    return IsDlgButtonChecked(IDC_HINTS_KEEP_SHOWING) != 0 ? 1 : 0;
}

BOOL HintsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Once the window exists it owns this object.
    m_bAutoDelete = true;
    SetWindowText(ResourceText(IDS_PROGRESS_WINDOW_CAPTION).c_str());
    CenterWindow(AfxGetMainWnd());
    CheckDlgButton(IDC_HINTS_KEEP_SHOWING, mShowFlag ? BST_CHECKED : BST_UNCHECKED);
    CRect client;
    GetClientRect(&client);
    // Used when the template has no OK button. Otherwise the display ends 5 pixels above the
    // button, so a button top of 200 gives a bottom of 195.
    int bottom = client.bottom - 5;
    if (CWnd* ok = GetDlgItem(IDOK)) {
        CRect button;
        ok->GetWindowRect(&button);
        ScreenToClient(&button);
        bottom = button.top - 5;
    }
    const CRect place(5, 5, client.Width() - 5, bottom);
    // The reference keeps the chosen text alive to the end of the function, even when it is the
    // empty temporary.
    const UnicodeString& text = mHints ? mHints->GetText() : UnicodeString();
    auto display = std::make_unique<UnicodeStatic>();
    // mDisplay is set only when the child window was made; the other methods test it for null
    // before using it.
    if (display->CreateWithText(text.GetData(), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, place, this,
                                IDC_HINTS_TEXT)) {
        display->SendMessage(WM_DISPLAY_SET_SCRIPT_MASK, mScriptMask, 0);
        mDisplay = std::move(display);
    }
    return TRUE;
}

void HintsDlg::OnNextHint()
{
    if (!mHints)
        return;
    mHints->NextHint(true);
    if (mDisplay && mDisplay->GetSafeHwnd())
        mDisplay->SetText(mHints->GetText().GetData());
}

void HintsDlg::AskFrameToClose()
{
    if (mParent && mParent->GetSafeHwnd())
        mParent->SendMessage(WM_HINTS_CLOSED, 0, 0);
}

void HintsDlg::OnOK() { AskFrameToClose(); }

void HintsDlg::OnCancel() { AskFrameToClose(); }

LRESULT HintsDlg::OnPump(WPARAM, LPARAM)
{
    UpdateWindow();
    // Only this dialog's messages; each one is taken out before it is handled.
    MSG msg;
    // A dispatched message may destroy this window, so the loop tests a copy of the handle and
    // touches no member.
    const HWND self = m_hWnd;
    while (IsWindow(self) && ::PeekMessage(&msg, self, 0, 0, PM_NOREMOVE)) {
        if (!::PeekMessage(&msg, self, 0, 0, PM_REMOVE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return 0;
}

void HintsDlg::OnDestroy()
{
    // The child window goes first, while the C++ object behind it still exists to handle its last
    // messages.
    if (mDisplay && mDisplay->GetSafeHwnd())
        mDisplay->DestroyWindow();
    mDisplay.reset();
    CDialog::OnDestroy();
}

void HintsDlg::PostNcDestroy()
{
    if (mHints) {
        mHints->ForgetDialog(this);
        mHints = nullptr;
    }
    CDialog::PostNcDestroy();
}
