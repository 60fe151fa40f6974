/*
 * Shows dialog pages behind a tab control, modal with OK, Cancel and Apply buttons or modeless
 * without them. Build sizes the window for the largest page template, makes the tabs and opens the
 * start page; other pages get their windows when first shown and are then hidden and shown again.
 * mActive is the index of the page on view and mDisplay the area it fills, and a tab has the same
 * index as its page. Tab clicks, SetActivePage and Apply first ask the current page's
 * OnKillActive, which can refuse.
 */
#include "platform/dialog/PropertySheet.h"

#include "platform/controls/AnsiText.h"
#include "platform/controls/Button.h"
#include "platform/resource/DialogTemplate.h"
#include "platform/resource/Resources.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

constexpr int kMargin = 7;  // dialog units around the tab control and between the buttons
// Button sizes are in dialog units too; Build converts them to pixels.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

// Searches in the same order as CDialog does for its own templates.
std::optional<platform::DialogTemplate> PageTemplate(UINT id)
{
    if (auto tpl = platform::LoadDialogTemplate(AfxGetResourceHandle(), id))
        return tpl;
    return AfxGetResourceHandle() ? platform::LoadDialogTemplate(HINSTANCE(), id) : std::nullopt;
}

}  // namespace

// ---- pages ----

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), mCaptionId(captionId) {}

// The sheet ignores this answer; a page cannot refuse to be shown.
BOOL CPropertyPage::OnSetActive() { return TRUE; }

// Leaving a page reads its controls into its members; a failed check keeps the page in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Replaces CDialog::OnOK without ending anything, because the sheet decides when to close. The
// data has already been read by OnKillActive.
void CPropertyPage::OnOK() { mModified = false; }

// Empty on purpose of the sheet's flow: the base version would call EndDialog, which hides a
// window that is not modal.
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

std::string CPropertyPage::TabCaption() const
{
    // A caption string from the resources comes before the template's caption. An id whose string
    // is missing falls through to the template.
    if (mCaptionId)
        if (auto text = platform::FindString(AfxGetResourceHandle(), mCaptionId))
            return *text;
    const auto tpl = PageTemplate(mTemplateId);
    return tpl ? platform::ToAnsi(tpl->caption) : std::string();
}

BOOL CPropertyPage::CreatePage(CPropertySheet& sheet, const RECT& display)
{
    auto tpl = PageTemplate(mTemplateId);
    if (!tpl)
        return FALSE;
    // A page is an enabled child of the sheet without a frame of its own, whatever its template says
    // (page templates are commonly made disabled).
    tpl->style =
        (tpl->style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE | WS_SYSMENU | WS_DISABLED)) | WS_CHILD;
    // The real position and size are set below from `display`.
    tpl->x = 0;
    tpl->y = 0;
    mModal = false;
    mEnded = false;
    // As a child, the page gets no menu, owner offset or centring here. OnInitDialog has run by
    // the time this returns, and the window is still hidden; the caller shows it.
    if (!CreateFromTemplate(*tpl, &sheet))
        return FALSE;
    // Above the tab control, whose display area it fills: a new child goes below its siblings, and
    // the tab control would otherwise take the clicks meant for the page's controls.
    SetWindowPos(&CWnd::wndTop, display.left, display.top, display.right - display.left, display.bottom - display.top,
                 SWP_NOACTIVATE);
    return TRUE;
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
ON_MESSAGE(WM_NOTIFY, OnNotify)
ON_COMMAND(IDOK, OnSheetOK)
ON_COMMAND(IDCANCEL, OnSheetCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), mCaption(platform::FindString(AfxGetResourceHandle(), captionId).value_or("")),
      mStartPage(selectPage)
{
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), mCaption(caption ? caption : ""), mStartPage(selectPage)
{
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    // Only the pointer is stored, so the page has to live as long as the sheet uses it.
    mPages.push_back(page);
    // On a sheet already built, the tab is added at once: the third page gets index 2. Pages added
    // earlier get their tabs in Build.
    if (mTabs)
        mTabs->InsertItem(GetPageCount() - 1, page->TabCaption().c_str());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Every index may be asked for: -1, which GetPageIndex gives for an unknown page, yields null.
    return index >= 0 && index < GetPageCount() ? mPages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    const auto it = std::find(mPages.begin(), mPages.end(), page);
    return it == mPages.end() ? -1 : static_cast<int>(it - mPages.begin());
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* next = GetPage(index);
    if (!next || !m_hWnd)
        return FALSE;
    // Selecting the current page again neither validates it nor calls OnSetActive.
    if (index == mActive)
        return TRUE;
    if (CPropertyPage* current = GetActivePage(); current && current->m_hWnd) {
        // Asked before anything changes, so a refusal leaves page, tab and mActive as they were.
        if (!current->OnKillActive())
            return FALSE;
        current->ShowWindow(SW_HIDE);
    }
    if (!next->m_hWnd && !next->CreatePage(*this, mDisplay))
        return FALSE;
    mActive = index;
    if (mTabs)
        mTabs->SetCurSel(index);
    // Called while the page is still hidden, so changes it makes to its controls are there when it
    // appears.
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::Build(CWnd* parent, DWORD style, DWORD exStyle, bool withButtons)
{
    // The display area fits the largest page.
    RECT page{0, 0, 0, 0};
    for (CPropertyPage* p : mPages)
        if (const auto tpl = PageTemplate(p->TemplateId())) {
            page.right = std::max<LONG>(page.right, tpl->cx);
            page.bottom = std::max<LONG>(page.bottom, tpl->cy);
        }
    const RECT pagePixels = platform::DialogUnitsToPixels(page);
    const RECT margin = platform::DialogUnitsToPixels(RECT{0, 0, kMargin, kMargin});
    const RECT button = platform::DialogUnitsToPixels(RECT{0, 0, kButtonWidth, kButtonHeight});
    CTabCtrl probe;  // the tab control's own margins
    RECT tabs{0, 0, pagePixels.right, pagePixels.bottom};
    // TRUE turns a display area into the tab control's window rectangle; the FALSE call further
    // down goes the other way to get mDisplay.
    probe.AdjustRect(TRUE, &tabs);
    const int tabWidth = tabs.right - tabs.left;
    const int tabHeight = tabs.bottom - tabs.top;
    const int clientWidth = tabWidth + 2 * margin.right;
    // With base units of 8 by 16 the margin is 14 pixels and a button 28 high, so a tab control of
    // 300 needs 300 + 28 + 28 + 14 = 370 with buttons and 328 without.
    const int clientHeight = tabHeight + 2 * margin.bottom + (withButtons ? button.bottom + margin.bottom : 0);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    if (!CreateEx(WindowExStyle(style, exStyle), platform::kDialogClass, mCaption.c_str(), style & ~WS_VISIBLE,
                  RECT{0, 0, frame.right - frame.left, frame.bottom - frame.top}, parent ? parent->m_hWnd : HWND(), 0))
        return FALSE;
    platform::RegisterStandardControls();
    const RECT tabRect{margin.right, margin.bottom, margin.right + tabWidth, margin.bottom + tabHeight};
    const HWND tabWindow =
        CreateWindowEx(0, kTabControlClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, tabRect.left, tabRect.top, tabWidth,
                       tabHeight, m_hWnd, HMENU(AFX_IDC_TAB_CONTROL), HINSTANCE(), nullptr);
    // Null when the window could not be made or is not a tab control; either way the sheet is
    // given up.
    mTabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(tabWindow));
    if (!mTabs) {
        DestroyWindow();
        return FALSE;
    }
    mDisplay = tabRect;
    mTabs->AdjustRect(FALSE, &mDisplay);
    for (int i = 0; i < GetPageCount(); ++i)
        mTabs->InsertItem(i, mPages[static_cast<size_t>(i)]->TabCaption().c_str());
    if (withButtons) {
        const int top = clientHeight - margin.bottom - button.bottom;
        int x = clientWidth - margin.right - button.right;
        // Placed from the right edge leftwards, so the row reads OK, Cancel, Apply. With buttons
        // 100 wide and a margin of 14, each step is 100 + 7 = 107 pixels.
        for (auto [id, text] :
             {std::pair{ID_APPLY_NOW, "&Apply"}, std::pair{UINT(IDCANCEL), "Cancel"}, std::pair{UINT(IDOK), "OK"}}) {
            const DWORD kind = id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            CreateWindowEx(0, kButtonClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x, top, button.right,
                           button.bottom, m_hWnd, HMENU(id), HINSTANCE(), nullptr);
            x -= button.right + margin.right / 2;
        }
    }
    // Clamps the start page: with three pages, 5 becomes 2. Without pages the index is 0, which
    // SetActivePage refuses, and the sheet opens empty.
    SetActivePage(static_cast<int>(std::min<UINT>(mStartPage, static_cast<UINT>(std::max(GetPageCount() - 1, 0)))));
    CenterWindow();
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    // A style of -1 asks for the default one.
    if (style == static_cast<DWORD>(-1))
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    if (parent)
        mParent = parent;
    mModal = false;
    mEnded = false;
    if (!Build(mParent, style, exStyle, false))
        return FALSE;
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    return RunModalWith([&](CWnd* owner) { return Build(owner, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true); });
}

void CPropertySheet::PostNcDestroy()
{
    mTabs = nullptr;  // it went with the window
    // Without this reset, a second run would find its start page already active in SetActivePage
    // and return before making its window.
    mActive = -1;
    CDialog::PostNcDestroy();
}

bool CPropertySheet::Apply()
{
    CPropertyPage* active = GetActivePage();
    // Only the page on view needs checking; the others passed OnKillActive when they were left.
    if (active && !active->OnKillActive())
        return false;
    // Pages never opened have no window and nothing to apply. The first refusal stops the round,
    // and pages applied before it stay applied.
    for (CPropertyPage* page : mPages)
        if (page->m_hWnd && !page->OnApply())
            return false;
    return true;
}

void CPropertySheet::OnSheetOK()
{
    if (Apply())
        EndDialog(IDOK);
}

void CPropertySheet::OnSheetCancel()
{
    for (CPropertyPage* page : mPages)
        if (page->m_hWnd)
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow() { Apply(); }

// Sends the command a click would send, so it takes the same path through the message map and
// works on a modeless sheet, which has no buttons.
BOOL CPropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_OK: SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); return TRUE;
    case PSBTN_CANCEL: SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); return TRUE;
    case PSBTN_APPLYNOW: SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED)); return TRUE;
    default: return FALSE;
    }
}

LRESULT CPropertySheet::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || !mTabs || header->hwndFrom != mTabs->m_hWnd)
        return 0;
    // A click on a tab arrives in two steps. TCN_SELCHANGING comes while the old tab is still
    // selected, and TRUE forbids the change; TCN_SELCHANGE follows once the new tab is selected.
    if (header->code == TCN_SELCHANGING) {
        // The page being left keeps the tab when its data fails.
        CPropertyPage* current = GetActivePage();
        return current && current->m_hWnd && !current->OnKillActive() ? TRUE : FALSE;
    }
    if (header->code == TCN_SELCHANGE) {
        const int index = mTabs->GetCurSel();
        CPropertyPage* next = GetPage(index);
        // OnKillActive is not called again here, since TCN_SELCHANGING has already asked it.
        if (CPropertyPage* current = GetActivePage(); current && current != next && current->m_hWnd)
            current->ShowWindow(SW_HIDE);
        if (next && !next->m_hWnd && !next->CreatePage(*this, mDisplay))
            return 0;
        mActive = index;
        if (next) {
            next->OnSetActive();
            next->ShowWindow(SW_SHOW);
        }
    }
    return 0;
}
