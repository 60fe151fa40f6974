/*
 * Keeps a button's check and pushed state and turns clicks into BN_CLICKED. The setters send BM_*
 * messages to the button's own window, and the handlers behind them change the state and call
 * StateChanged, so a call and a message from elsewhere take the same path. BM_CLICK leads to
 * UserClick, which updates the automatic kinds before the parent hears of the click.
 */
#include "platform/controls/Button.h"

#include "platform/window/Paint.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CButton, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CButton, platform::ControlWnd)
ON_MESSAGE(BM_GETCHECK, OnGetCheck)
ON_MESSAGE(BM_SETCHECK, OnSetCheck)
ON_MESSAGE(BM_GETSTATE, OnGetState)
ON_MESSAGE(BM_SETSTATE, OnSetState)
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_MESSAGE(BM_CLICK, OnClick)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

bool IsCheckKind(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioKind(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

}  // namespace

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kButtonClass, caption, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

// The check value takes the low two bits and BST_PUSHED is 4, so a checked button held down gives
// 1 | 4 = 5.
UINT CButton::GetState() const { return static_cast<UINT>(mCheck) | (mPushed ? BST_PUSHED : 0); }

void CButton::SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }

void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }

// The kinds that are not automatic change nothing here; their parent gets BN_CLICKED and decides
// the check itself. A disabled button ignores the click.
void CButton::UserClick()
{
    if (!IsWindowEnabled())
        return;
    // The handle is copied because SetCheck runs message handlers, after which the window may be
    // gone; the test before Notify uses the copy.
    const HWND self = m_hWnd;
    // A three-state box steps 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. An automatic radio
    // button already checked stays so and only notifies.
    const DWORD type = GetButtonStyle();
    if (type == BS_AUTOCHECKBOX)
        SetCheck(mCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (type == BS_AUTO3STATE)
        SetCheck((mCheck + 1) % 3);
    else if (type == BS_AUTORADIOBUTTON && mCheck != BST_CHECKED) {
        // The others are cleared first, so the group does not show two checked buttons in between.
        ClearGroupRadios();
        SetCheck(BST_CHECKED);
    }
    if (IsWindow(self))
        Notify(BN_CLICKED);
}

void CButton::ClearGroupRadios()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The group runs from the nearest sibling with WS_GROUP at or before this button to the next one.
    const std::vector<HWND>& siblings = parent->Children();
    auto self = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (self == siblings.end())
        return;
    auto first = self;
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, clears A
    // and B, and stops at D. Without any WS_GROUP the group is all the siblings.
    while (first != siblings.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP))
        --first;
    for (auto it = first; it != siblings.end(); ++it) {
        // The first sibling usually carries WS_GROUP itself, so it must not end the loop.
        if (it != first && (GetWindowLong(*it, GWL_STYLE) & WS_GROUP))
            break;
        // Other control classes in the group give null here and are passed over.
        auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(*it));
        if (button && button != this && button->GetButtonStyle() == BS_AUTORADIOBUTTON)
            button->SetCheck(BST_UNCHECKED);
    }
}

// Takes over the check and pushed state from another button; a control of another class leaves
// this one's state as it is.
void CButton::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CButton*>(&previous)) {
        mCheck = other->mCheck;
        mPushed = other->mPushed;
    }
}

LRESULT CButton::OnGetCheck(WPARAM, LPARAM) { return mCheck; }

LRESULT CButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    const DWORD type = GetButtonStyle();
    if (!IsCheckKind(type) && !IsRadioKind(type))
        return 0;
    int check = static_cast<int>(wParam);
    // Only the three-state kinds can be indeterminate; the others take it as checked.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check != mCheck) {
        mCheck = check;
        StateChanged();
    }
    return 0;
}

LRESULT CButton::OnGetState(WPARAM, LPARAM) { return static_cast<LRESULT>(GetState()); }

LRESULT CButton::OnSetState(WPARAM wParam, LPARAM)
{
    mPushed = wParam != 0;
    StateChanged();
    return 0;
}

LRESULT CButton::OnSetStyle(WPARAM wParam, LPARAM)
{
    // Only the type bits are exchanged; the rest of the window style stays.
    ModifyStyle(BS_TYPEMASK, static_cast<DWORD>(wParam) & BS_TYPEMASK);
    StateChanged();
    return 0;
}

LRESULT CButton::OnClick(WPARAM, LPARAM)
{
    UserClick();
    return 0;
}

LRESULT CButton::OnGetDlgCode(WPARAM, LPARAM)
{
    switch (GetButtonStyle()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    // A group box answers as a static, as it takes no input.
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

void CButton::OnPaint()
{
    if (GetButtonStyle() != BS_OWNERDRAW) {
        ControlWnd::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CWnd* parent = GetParent();
    if (!parent)
        return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    // The flags add up: a pushed button with the focus gives 0x1 | 0x10 = 0x11.
    item.itemState =
        (mPushed ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED) | (GetFocus() == this ? ODS_FOCUS : 0);
    item.hwndItem = m_hWnd;
    item.hDC = dc.GetSafeHdc();
    GetClientRect(&item.rcItem);
    // The record and its device context live only for this call, so the parent must draw before it
    // returns and keep neither.
    parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&item));
}
